// The view inspector's panels on the headless platform: the lines a view gives, the buttons and
// the thumbnail of the selected-view panel, the typed window size, and the mouse panel's
// captures of the screen, its idle refresh and its stored zoom.

#include "gui/tests/ValueTestSupport.h"
#include "gui/tests/WindowTestSupport.h"

#include "base/values/IntValue.h"
#include "components/FDefaults.h"
#include "core/ProcessClock.h"
#include "graphics/UBitmap.h"
#include "gui/app/UBaseView.h"
#include "gui/controls/UTextEdit.h"
#include "gui/controls/UTextView.h"
#include "gui/dialogs/UModalDialog.h"
#include "gui/view/UScheme.h"
#include "gui/menus/UKeyCode.h"
#include "gui/views/UISpy.h"
#include "gui/views/UISpyImageMagnifierView.h"
#include "gui/views/UISpySettings.h"
#include "gui/views/UISpyView.h"
#include "gui/views/UImage.h"
#include "gui/views/ULabel.h"
#include "gui/views/UMouseInfo.h"
#include "gui/views/UViewInfo.h"
#include "gui/views/UViewTreeInformer.h"
#include "ui/layout/Mapping.h"
#include "ui/platform/IPlugView.h"

#include <functional>
#include <string>
#include <vector>

namespace Quillmark::WindowTesting {

namespace ViewInspectorPanelsTesting {

// A clock that moves only when a test assigns now, so the idle refresh can be checked at 499 and
// at 500 milliseconds without waiting. All three readings derive from the one millisecond count
// and so agree with each other; processMilliseconds keeps its low 32 bits.
struct TestClock : Time::IProcessClock
{
	int64 now = 10000;
	int64 nanoseconds() override { return now * 1000000; }
	int64 milliseconds() override { return now; }
	uint32 processMilliseconds() override { return uint32(now); }
};

// A describer for the tree informer. For a view named knob it fills both outputs and returns true,
// which adds the tag to the panel's class line and fills the description. For other views it
// returns false and leaves the outputs untouched.
bool tagsKnobs(UView* view, Core::String& tag, Core::String& description)
{
	if(std::string(view->getName().text8()) != "knob")
		return false;
	tag = "Knob";
	description = "turns";
	return true;
}

// Keeps the low byte of each UTF-16 unit, which is enough for the ASCII texts compared here and
// would garble others. A null pointer reads as an empty string.
std::string narrow(const char16* text)
{
	std::string out;
	for(const char16* c = text ? text : u""; *c; c++)
		out += char(*c);
	return out;
}

// The panels' labels carry their text as the view name, so reading the name reads the shown line.
// A null view gives a marker text, which keeps a missing label apart from an emptied one.
std::string textOf(const UView* view)
{
	return view ? narrow(view->getName().text16()) : "<none>";
}

// Coordinates count the bitmap's own pixels, so a magnified capture is probed at coordinates
// multiplied by the zoom.
uint32 pixelOf(UBitmap* bitmap, int32 x, int32 y)
{
	return GTK::Testing::pixelAt(bitmap->getDefaultRepresentation().bitmap, x, y);
}

constexpr uint32 kBlue = 0xFF0000FFu;
constexpr uint32 kRed = 0xFFFF0000u;

} // namespace ViewInspectorPanelsTesting

using namespace ViewInspectorPanelsTesting;

// Runs each test with the fake clock and empty inspector settings and undoes both afterwards. The
// helpers read the panels' texts, answer the size dialog and place the pointer.
class ViewInspectorPanelsTest : public WindowCoreTest
{
protected:
	void SetUp() override
	{
		WindowCoreTest::SetUp();
		UISpySettings::getGroup()->removeAll();
		Time::installDefaultProcessClock();
		// Registered after the default clock is installed, so that the fake is the one in place
		// when the test runs. The record only borrows the member and does not keep it alive.
		application->registry().set(Core::makeBorrowedRecord<Time::IProcessClock>(&clock));
	}
	void TearDown() override
	{
		// Dialogs go from the top of the stack down, and the loop ends because closing one takes
		// it off the stack. This catches a dialog left open by a test that stopped early.
		while(!desktop->getModalStack().empty())
			desktop->getModalStack().back()->closeAndRelease();
		UISpy::releaseInstance();
		// Emptied here as well as in SetUp, so that a zoom stored by one test is not read by
		// another.
		UISpySettings::getGroup()->removeAll();
		WindowCoreTest::TearDown();
		// The registered record points into this fixture, which is destroyed after TearDown, so
		// the default clock has to take over again.
		Time::installDefaultProcessClock();
	}
	std::vector<std::string> lines(UViewInfo& info)
	{
		std::vector<std::string> out;
		for(int32 i = 0; i < UViewInfo::kLineCount; i++)
			out.push_back(textOf(info.getLine(i)));
		return out;
	}
	// Types the answer into the input dialog's field and confirms it.
	void answerDialog(std::u16string text)
	{
		// The text is captured by value because the job can run after this method has returned.
		// Call answerDialog before pressing the button, so that both jobs are already queued when
		// the dialog opens. An ASSERT that fails in here leaves only this lambda; the second job
		// still runs.
		controller->postJob([this, text] {
			const auto& stack = desktop->getModalStack();
			auto* dialog = stack.empty() ? nullptr : castTo<UModalDialog>(stack.back());
			ASSERT_NE(dialog, nullptr);
			UView* found = nullptr;
			// A search that ends with a hit returns false here and hands the view back through
			// found.
			ASSERT_FALSE(findChildViewOfClass(dialog, ViewClassFilter{"UTextEdit"}, found));
			auto* edit = castTo<UTextEdit>(found);
			edit->beginEdit();
			ASSERT_NE(edit->getField(), nullptr);
			// Zeroed and one longer than the length passed in, so narrow finds a terminator even
			// when all 63 characters are used.
			char16 shown[64] = {};
			uint32 length = 63;
			edit->getField()->getText(shown, &length);
			asked = narrow(shown);
			edit->getField()->setText(text.c_str(), uint32(text.size()));
			void* object = nullptr;
			ASSERT_EQ(edit->getField()->queryInterface(IPlugView::iid, &object), ResultOk);
			auto* plugView = static_cast<IPlugView*>(object);
			// The query handed out a reference of its own, which is given back at once. The
			// pointer stays usable because the field itself keeps the object alive.
			plugView->release();
			plugView->handleKeyDown(0, 4, 0);
			// The stack is looked at again because the key sent to the field may already have
			// closed the dialog, and the pointer must not be used then.
			if(!desktop->getModalStack().empty())
				dialog->onKeyDown(UKeyCode(0, 4, 0));
		});
		// A dialog that is still open, because the first job stopped early or the answer was not
		// taken, is closed here. Otherwise it would stay on the modal stack and be met by the next
		// answer.
		controller->postJob([this] {
			if(!desktop->getModalStack().empty())
				castTo<UModalDialog>(desktop->getModalStack().back())->requestClose();
		});
	}
	// The window under the pointer reports it at the point (window coordinates).
	void pointAt(UWindow* under, const Point& where)
	{
		under->setLastMouse(where, 0);
		desktop->setMouseWindow(under);
	}

	TestClock clock;
	// What the input field held before the answer was typed, kept so that the test can check the
	// offered size after the dialog has gone.
	std::string asked;
};

TEST_F(ViewInspectorPanelsTest, LinesDescribeTheView)
{
	// Registered by function pointer and taken out by the same pointer at the end. This test uses
	// EXPECT throughout, so it reaches that line; an ASSERT that failed in between would leave the
	// describer registered for later tests.
	UViewTreeInformer::registerDescriber(&tagsKnobs);
	IPtr<UViewInfo> info = owned(new UViewInfo(Point(0, 0), u"Selected View", true, true));

	IPtr<UView> plain = owned(new UView(Rect(10, 20, 60, 50), nullptr));
	plain->setAttachFlags(UView::kAttachLeft | UView::kAttachBottom);
	IPtr<UView> knob = owned(new UView(Rect(0, 0, 8, 9), nullptr));
	knob->setName(u"knob");
	knob->setAttachFlags(UView::kAttachMask);
	UI::SizeLimits limits;
	limits.minSize = {20, 10};
	// The fractions show the rounding: the panel gives 300.4 as 300 and 200.6 as 201.
	limits.maxSize = {300.4, 200.6};
	UI::ViewContext::setSizeLimits(*knob->getCore(), limits);
	knob->getCore()->sizingDimensions = UI::kDimensionVertical;
	// The mapping's number is what the last line prints, here 7. The plain view has no mapping set
	// and reads as undefined.
	UI::ViewContext::setMapping(*knob->getCore(), UI::Layout::MappingRef::adopt(new UI::Layout::FlowMapping(7u)));
	IPtr<UBaseView> titled = owned(new UBaseView(Rect(0, 0, 40, 30), 0, u"Mixer"));
	IPtr<UBaseView> controlled = owned(new UBaseView(Rect(0, 0, 40, 30), 0, u"Mixer"));
	IPtr<RecordingController> recording = owned(new RecordingController);
	// This view has the same title as the one above, yet its line must show the controller's class
	// instead: the controller takes precedence.
	controlled->setController(recording);

	const std::string undefined = "Sizing Prio: <undefined>";
	const struct
	{
		UView* view;
		std::vector<std::string> lines;
		std::string description;
	} cases[] = {
	    {plain,
	     {"UView", "(10,20,60,50) (50x30)", "left bottom ", "Defined limits: (0,0,1000000,1000000)",
	      "Adaptive limits: (0,0,1000000,1000000)", "Resizable: both", undefined},
	     ""},
	    {knob,
	     {"UView | Knob (knob)", "(0,0,8,9) (8x9)", "all", "Defined limits: (20,10,300,201)",
	      "Adaptive limits: (20,10,300,201)", "Resizable: vertical", "Sizing Prio: 7"},
	     "turns"},
	};
	for(const auto& each : cases)
	{
		SCOPED_TRACE(each.lines[0]);
		info->setView(each.view);
		EXPECT_EQ(lines(*info), each.lines);
		EXPECT_EQ(textOf(info->getDescriptionView()), each.description);
	}
	// A root view adds its controller's class, else its title (which is its name too).
	info->setView(titled);
	EXPECT_EQ(textOf(info->getLine(0)), "UBaseView - 'Mixer' (Mixer)");
	info->setView(controlled);
	EXPECT_EQ(textOf(info->getLine(0)), std::string("UBaseView - ") + recording->isA() + " (Mixer)");

	// No view: the class, frame and attach lines and the descriptions are emptied.
	info->setView(knob);
	// The knob is set just before, so the lines have something to lose. Only the first three are
	// checked for being emptied.
	info->setView(nullptr);
	std::vector<std::string> shown = lines(*info);
	EXPECT_EQ(shown[0], "");
	EXPECT_EQ(shown[1], "");
	EXPECT_EQ(shown[2], "");
	EXPECT_EQ(textOf(info->getDescriptionView()), "");
	EXPECT_FALSE(info->getParentValue()->isEnabled());
	UViewTreeInformer::unregisterDescriber(&tagsKnobs);
}

TEST_F(ViewInspectorPanelsTest, PanelsAreLaidOutFromTheSchemeMargin)
{
	IPtr<UViewInfo> info = owned(new UViewInfo(Point(5, 7), u"Selected View", true, true));
	// Half the margin is the gap around and between the 12 pixel high lines, so line i starts at d
	// + i * (d + 12). With d = 5 the third line would start at 5 + 2 * 17 = 39.
	const int32 d = info->getScheme()->getMetric(UScheme::findMetricIndex("margin")) / 2;
	ASSERT_GT(d, 0);
	EXPECT_EQ(info->getFrameRect().left, 5);
	EXPECT_EQ(info->getFrameRect().top, 7);
	for(int32 i = 0; i < UViewInfo::kLineCount; i++)
		EXPECT_EQ(info->getLine(i)->getFrameRect().top, d + i * (d + 12)) << i;
	EXPECT_EQ(info->getLine(0)->getFont().getStyle() & GTK::Font::kBold, GTK::Font::kBold);
	EXPECT_EQ(info->getLine(1)->getFont().getStyle() & GTK::Font::kBold, 0);
	const Rect text = info->getDescriptionView()->getFrameRect();
	EXPECT_EQ(text.top, d + 7 * (d + 12));
	EXPECT_EQ(text.getHeight(), 36);
	// The image starts at the panel's top edge and is as high as the seven lines with their gaps:
	// 7 * d + 84 is 7 * (d + 12).
	EXPECT_EQ(info->getImageView()->getFrameRect(), Rect(d + 150, 0, d + 200, 7 * d + 84));
	EXPECT_EQ(info->getImageView()->getAttachFlags(), uint32(UView::kAttachLeft | UView::kAttachTop | UView::kAttachRight));
	// The buttons start disabled, side by side below the descriptions.
	ASSERT_NE(info->getParentValue(), nullptr);
	ASSERT_NE(info->getSetSizeValue(), nullptr);
	EXPECT_FALSE(info->getParentValue()->isEnabled());
	EXPECT_FALSE(info->getSetSizeValue()->isEnabled());
	// The buttons are found by index, behind the seven lines and the descriptions. A child added
	// ahead of them shifts both numbers.
	const Rect parentButton = info->getChild(8)->getFrameRect();
	const Rect sizeButton = info->getChild(9)->getFrameRect();
	EXPECT_EQ(parentButton.top, text.bottom + d);
	EXPECT_EQ(sizeButton.left, parentButton.right + d);

	// Without buttons and image only the lines and the descriptions.
	IPtr<UViewInfo> plain = owned(new UViewInfo(Point(0, 0), u"Mouse View", false, false));
	EXPECT_EQ(plain->getChildCount(), UViewInfo::kLineCount + 1);
	EXPECT_EQ(plain->getParentValue(), nullptr);
	EXPECT_EQ(plain->getImageView(), nullptr);

	// The mouse panel: the coordinates, the zoom box beside them and the magnifier below.
	IPtr<UMouseInfo> mouse = owned(new UMouseInfo(Point(3, 4)));
	// Twice the halved margin, not the margin itself: an odd 7 would give d = 3 and m = 6.
	const int32 m = 2 * d;
	const int32 h = mouse->getScheme()->getMetric(UScheme::findMetricIndex("datafieldheight"));
	EXPECT_EQ(mouse->getMagnifier()->getFrameRect(), Rect(0, m + h, 380, m + h + 200));
	EXPECT_EQ(mouse->getChild(1)->getFrameRect().right, m + 230);
	EXPECT_EQ(textOf(mouse->getChild(1)), "Zoom");
	// The magnifier's rectangle is relative to the panel, the panel's own to its origin (3,4). So
	// the 380 wide magnifier puts the panel's right edge at 383.
	EXPECT_EQ(mouse->getFrameRect(), Rect(3, 4, 383, 4 + m + h + 200));
	EXPECT_TRUE(desktop->isMouseInfoView(mouse));
	EXPECT_EQ(mouse->getMagnifier()->clone(), nullptr);
	// Kept only as an address to ask the desktop about. Once the reference is dropped the panel is
	// destroyed and the pointer must not be followed.
	UMouseInfo* gone = mouse;
	mouse.reset();
	EXPECT_FALSE(desktop->isMouseInfoView(gone));
}

TEST_F(ViewInspectorPanelsTest, ButtonsFollowTheViewAndActOnTheSelection)
{
	IPtr<UViewInfo> info = owned(new UViewInfo(Point(0, 0), u"Selected View", true, true));
	UView* child = add(window, Rect(10, 10, 60, 40), "child", kBlue);

	info->setView(child);
	EXPECT_TRUE(info->getParentValue()->isEnabled());
	EXPECT_FALSE(info->getSetSizeValue()->isEnabled());
	info->setView(window);
	EXPECT_FALSE(info->getParentValue()->isEnabled());
	EXPECT_TRUE(info->getSetSizeValue()->isEnabled());

	// "Parent" selects the parent of the inspector's selected view.
	UISpy* spy = UISpy::instance(true);
	// Selection and panel are set separately, since the panel made here is not the spy window's
	// own. The panel's view decides whether the button is enabled, the spy's selection whose
	// parent is taken.
	spy->selectView(child);
	info->setView(child);
	info->getParentValue()->performEdit(1);
	EXPECT_EQ(spy->getSelectedView(), window.get());
	// A disabled button does nothing.
	spy->selectView(child);
	info->setView(window);
	// The selected child does have a parent, so the selection would change if the press went
	// through. Only the disabled state, which comes from the panel showing the window, holds it
	// back.
	info->getParentValue()->performEdit(1);
	EXPECT_EQ(spy->getSelectedView(), child);
}

TEST_F(ViewInspectorPanelsTest, SetSizeResizesTheWindowFor640Comma480OnlyAndNotOutsideTheSizeRange)
{
	IPtr<UViewInfo> info = owned(new UViewInfo(Point(0, 0), u"Selected View", true, true));
	UView* child = add(window, Rect(10, 10, 60, 40), "child");
	// The selection is a child while the panel shows the window; the button resizes the window
	// that child lies in.
	UISpy::instance(true)->selectView(child);
	info->setView(window);
	const Point before = window->getSize();

	const struct
	{
		const char16* typed;
		// The accepted answer has to come last. It changes the window's size, and both the
		// expected size of the refused answers and the offered text rely on the size read before
		// the loop.
		Point size;
	} answers[] = {{u"640x480", before}, {u"40000, 480", before}, {u"0, 480", before}, {u"640, 480", Point(640, 480)}};
	for(const auto& each : answers)
	{
		SCOPED_TRACE(narrow(each.typed));
		answerDialog(each.typed);
		info->getSetSizeValue()->performEdit(1);
		controller->processAll();
		EXPECT_EQ(asked, std::to_string(before.x) + ", " + std::to_string(before.y)) << "the window's size is offered";
		EXPECT_EQ(window->getSize(), each.size);
	}
}

TEST_F(ViewInspectorPanelsTest, ThumbnailOnlyForViewsUpToFourThousandPixels)
{
	IPtr<UViewInfo> info = owned(new UViewInfo(Point(0, 0), u"Selected View", true, true));
	UView* child = add(window, Rect(10, 10, 60, 40), "child", kBlue);
	info->setView(child);
	ASSERT_NE(info->getImageView()->getBitmap(), nullptr);
	EXPECT_EQ(pixelOf(info->getImageView()->getBitmap(), 25, 15), kBlue);

	// Either dimension alone is enough to refuse the thumbnail, and 4001 is already too much while
	// 4000 below is accepted. The panel is given the view again after each change of size, since
	// that is when it decides.
	for(const Rect& frame : {Rect(0, 0, 5000, 20), Rect(0, 0, 20, 4001)})
	{
		child->setRect(frame, false);
		info->setView(child);
		EXPECT_EQ(info->getImageView()->getBitmap(), nullptr) << frame.getWidth() << "x" << frame.getHeight();
	}
	child->setRect(Rect(0, 0, 4000, 20), false);
	info->setView(child);
	EXPECT_NE(info->getImageView()->getBitmap(), nullptr);
	info->setView(nullptr);
	EXPECT_EQ(info->getImageView()->getBitmap(), nullptr);
}

TEST_F(ViewInspectorPanelsTest, CapturesAreEvenSizedAroundThePointerAndShownMagnified)
{
	const struct
	{
		int32 zoom;
		// The size divided by the zoom is rounded up to an even number and halved to each side of
		// the pointer. At zoom 4, 380 / 4 = 95 becomes 96, giving 250 - 48 = 202 to 298; at zoom
		// 3, 126.7 becomes 128 and 66.7 becomes 68.
		Rect capture;
	} rects[] = {{4, Rect(202, 175, 298, 225)}, {50, Rect(246, 198, 254, 202)}, {3, Rect(186, 166, 314, 234)},
	             {1, Rect(60, 100, 440, 300)}};
	for(const auto& each : rects)
		EXPECT_EQ(UMouseInfo::captureRect(Point(250, 200), Point(380, 200), each.zoom), each.capture) << each.zoom;

	// A window at (100, 100) on the screen, blue all over.
	IPtr<UWindow> blue = owned(new UWindow(Rect(100, 100, 400, 300), 0, u"blue"));
	add(blue, blue->getClientBounds(), "blue", kBlue);
	blue->open();
	IPtr<UMouseInfo> mouse = owned(new UMouseInfo(Point(0, 0)));
	mouse->setPosition(Point(250, 200), Point(150, 100));
	EXPECT_EQ(textOf(mouse->getCoordinatesLabel()), "Mouse: (250,200) (150,100)");
	UBitmap* image = mouse->getMagnifier()->getImage();
	ASSERT_NE(image, nullptr);
	// 96 captured pixels at zoom 4, which is 4 more than the magnifier's width of 380. The 50 rows
	// give 200 exactly.
	EXPECT_EQ(image->getWidth(), 384);
	EXPECT_EQ(image->getHeight(), 200);
	// Capture pixel (x, y) covers (4x .. 4x + 3, 4y .. 4y + 3); the pointer's pixel (48, 25) is
	// framed in red.
	const struct
	{
		// The pointer's pixel is 250 - 202 = 48 across and 200 - 175 = 25 down. The probes take
		// two outer corners of the frame, at (188,96) and (199,107), then the pixel inside it and
		// pixels just beyond it, which must stay blue.
		int32 x;
		int32 y;
		uint32 argb;
	} pixels[] = {{0, 0, kBlue},       {47 * 4, 24 * 4, kRed},     {49 * 4 + 3, 26 * 4 + 3, kRed},
	              {48 * 4, 25 * 4, kBlue}, {50 * 4, 27 * 4, kBlue}, {46 * 4 + 3, 25 * 4, kBlue}};
	for(const auto& each : pixels)
		EXPECT_EQ(pixelOf(image, each.x, each.y), each.argb) << each.x << "," << each.y;

	// At zoom 50: 8 × 4 pixels, shown at 400 × 200.
	mouse->getZoomValue()->setValue(50);
	// The panel hears of the new zoom through a deferred update, so nothing has changed before
	// this call.
	Testing::deliverDeferred();
	EXPECT_EQ(mouse->getMagnifier()->getImage(), nullptr) << "a zoom change drops the old capture";
	mouse->setPosition(Point(250, 200), Point(150, 100));
	image = mouse->getMagnifier()->getImage();
	ASSERT_NE(image, nullptr);
	EXPECT_EQ(image->getWidth(), 400);
	EXPECT_EQ(image->getHeight(), 200);
	blue->closeAndRelease();
}

TEST_F(ViewInspectorPanelsTest, MagnifierCentresItsImage)
{
	auto* magnifier = new UISpyImageMagnifierView(Rect(0, 0, 100, 60));
	window->addView(magnifier);
	IPtr<UBitmap> red = owned(UBitmap::create(10, 20, 1.0));
	{
		// The inner scope lets go of the drawing device before the bitmap is handed to the
		// magnifier.
		auto device = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(red.get()));
		device->setBrush(GTK::Brush(GTK::Color(kRed)));
		device->fillRect(Rect(0, 0, 10, 20));
	}
	magnifier->setImage(red);
	GTK::Bitmap picture(300, 200, 0, 1.0);
	ViewTesting::renderWindow(*window, picture);
	// The 10 by 20 image in a 100 by 60 view starts at (45,20) and ends before (55,40). The first
	// and last pixel inside are probed, then neighbours just outside.
	EXPECT_EQ(ViewTesting::pixelOf(picture, 45, 20), kRed);
	EXPECT_EQ(ViewTesting::pixelOf(picture, 54, 39), kRed);
	EXPECT_NE(ViewTesting::pixelOf(picture, 44, 20), kRed);
	EXPECT_NE(ViewTesting::pixelOf(picture, 55, 40), kRed);
}

TEST_F(ViewInspectorPanelsTest, IdleRefreshesAtMostEveryHalfSecondFromAnotherWindow)
{
	auto* mouse = new UMouseInfo(Point(0, 0));
	IPtr<UWindow> own = owned(new UWindow(Rect(500, 100, 900, 400), 0, u"Spy"));
	own->addView(mouse);
	own->open();
	add(window, window->getClientBounds(), "blue", kBlue);

	// Its own window under the pointer: nothing.
	pointAt(own, Point(5, 5));
	desktop->idle();
	EXPECT_EQ(textOf(mouse->getCoordinatesLabel()), "");

	pointAt(window, Point(20, 30));
	desktop->idle();
	// The window's origin on the screen is (100,100), which the first pair includes and the second
	// does not.
	EXPECT_EQ(textOf(mouse->getCoordinatesLabel()), "Mouse: (120,130) (20,30)");
	const struct
	{
		int64 after;
		Point where;
		std::string shown;
	} steps[] = {{499, {40, 50}, "Mouse: (120,130) (20,30)"},
	             {500, {40, 50}, "Mouse: (140,150) (40,50)"},
	             {100, {60, 70}, "Mouse: (140,150) (40,50)"}};
	int64 start = clock.now;
	for(const auto& step : steps)
	{
		// Time is counted from the last refresh, not from the last step. The refresh at 10500
		// becomes the new start, so the third step is at 10600 and still shows the older point.
		clock.now = start + step.after;
		pointAt(window, step.where);
		desktop->idle();
		EXPECT_EQ(textOf(mouse->getCoordinatesLabel()), step.shown) << step.after;
		if(step.after >= UMouseInfo::kRefreshInterval)
			start = clock.now;
	}
	own->closeAndRelease();
}

TEST_F(ViewInspectorPanelsTest, StoredZoomOutsideItsRangeReadsAsFourAndChangesAreStored)
{
	const struct
	{
		bool stored;
		int32 value;
		// Stored values of 0 and 51 both read as 4: a value outside the range is replaced by the
		// default, not moved to the nearest bound.
		int32 zoom;
	} cases[] = {{false, 0, 4}, {true, 0, 4}, {true, 51, 4}, {true, 12, 12}};
	for(const auto& each : cases)
	{
		SCOPED_TRACE(each.value);
		UISpySettings::getGroup()->removeAll();
		if(each.stored)
			UISpySettings::getGroup()->setInt("MagnifierZoom", each.value);
		IPtr<UMouseInfo> mouse = owned(new UMouseInfo(Point(0, 0)));
		EXPECT_EQ(mouse->getZoom(), each.zoom);
		EXPECT_EQ(mouse->getZoomValue()->getValue(), each.zoom);
		// A capture at a zoom read from the settings never divides by zero.
		mouse->setPosition(Point(250, 200), Point(0, 0));
	}

	IPtr<UMouseInfo> mouse = owned(new UMouseInfo(Point(0, 0)));
	mouse->getZoomValue()->setValue(7);
	// Without delivering the deferred update neither the panel's zoom nor the stored setting would
	// have followed the value. The last case left 12 in the settings, so 7 can only come from this
	// change.
	Testing::deliverDeferred();
	EXPECT_EQ(mouse->getZoom(), 7);
	EXPECT_EQ(UISpySettings::getGroup()->getIntValue("MagnifierZoom"), 7);
}

TEST_F(ViewInspectorPanelsTest, TheInspectorWindowFillsItsPanelsFromTheSpy)
{
	IPtr<UWindow> host = owned(new UWindow(Rect(100, 100, 400, 300), 0, u"host"));
	UView* view = add(host, Rect(10, 10, 60, 30), "view", kBlue);
	view->setName(u"target");
	host->open();
	UISpy* spy = UISpy::instance(true);
	spy->showWindow(true);
	UISpyView* spyView = UISpy::getSpyView();
	ASSERT_NE(spyView, nullptr);
	auto* mouseView = castTo<UViewInfo>(spyView->getMouseViewPanel());
	auto* selectedView = castTo<UViewInfo>(spyView->getSelectedViewPanel());
	auto* mouse = castTo<UMouseInfo>(spyView->getMouseInfoPanel());
	ASSERT_NE(mouseView, nullptr);
	ASSERT_NE(selectedView, nullptr);
	ASSERT_NE(mouse, nullptr);
	EXPECT_EQ(mouseView->getParentValue(), nullptr);
	EXPECT_NE(selectedView->getParentValue(), nullptr);
	EXPECT_GE(spyView->getWidth(), mouse->getFrameRect().right);

	spy->selectView(view);
	EXPECT_EQ(textOf(selectedView->getLine(0)), "UView (target)");
	EXPECT_NE(selectedView->getImageView()->getBitmap(), nullptr);
	spy->selectView(nullptr);
	EXPECT_EQ(textOf(selectedView->getLine(0)), "");

	Point screen(5, 5);
	view->localToScreen(screen);
	// onMouseMoved is told only the window, so the pointer's position has to be in place on the
	// platform before the call.
	controller->setMousePosition({double(screen.x), double(screen.y)});
	spy->onMouseMoved(host);
	EXPECT_EQ(textOf(mouseView->getLine(1)), "(10,10,60,30) (50x20)");
	// The second pair is relative to the view under the pointer: (5,5), although the same point is
	// (15,15) in the host's content.
	EXPECT_EQ(textOf(mouse->getCoordinatesLabel()), "Mouse: (" + std::to_string(screen.x) + "," + std::to_string(screen.y) + ") (5,5)");
	ASSERT_NE(mouse->getMagnifier()->getImage(), nullptr);
	// The pointer's own pixel, inside the red frame, is the view's.
	EXPECT_EQ(pixelOf(mouse->getMagnifier()->getImage(), 48 * 4 + 1, 25 * 4 + 1), kBlue);

	// A selected view that goes empties its panel, which would otherwise still describe it.
	spy->selectView(view);
	host->removeView(view);
	// removeView leaves the view's reference with the caller. This release gives it up while the
	// spy still has the view selected, which is the case being checked.
	view->release();
	EXPECT_EQ(textOf(selectedView->getLine(0)), "");
	spy->showWindow(false);
	host->closeAndRelease();
}

} // namespace Quillmark::WindowTesting
