// The view inspector: its keys, its window, the red outline on the test clock, the mouse, its
// hold on the selected view and on the views its tree lists, and its stored settings.

#include "ManualTimers.h"

#include "base/UpdateHandler.h"
#include "components/FDefaults.h"
#include "core/ComponentContext.h"
#include "gui/app/UEventHandlerRegistry.h"
#include "gui/controls/UValueBox.h"
#include "gui/menus/UKeyCode.h"
#include "gui/values/FloatValue.h"
#include "gui/view/UView.h"
#include "gui/views/OverlayHandler.h"
#include "gui/views/UISpy.h"
#include "gui/views/UISpySettings.h"
#include "gui/views/UISpyView.h"
#include "gui/views/UViewTreeInformer.h"
#include "gui/window/UOverlayDrawing.h"
#include "gui/window/UWindow.h"
#include "platform/headless/tests/HeadlessTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Quillmark::HeadlessTesting {

namespace {

UKeyCode spyKey(uint8 virtualKey, uint8 modifiers = UISpy::kSpyModifiers)
{
	return UKeyCode(0, virtualKey, modifiers);
}

const UKeyCode kSpyS(u's', 0, UISpy::kSpyModifiers);

} // namespace

class UISpyTest : public HeadlessTest
{
protected:
	void SetUp() override
	{
		HeadlessTest::SetUp();
		// Dependents hear of their objects through the update handler.
		UpdateHandler::instance(true);
		Time::installDefaultProcessClock();
		application->registry().set(Core::makeBorrowedRecord<Time::IProcessClock>(&timers));
		UISpySettings::getGroup()->removeAll();
		// A window at (100, 100): parent (20, 30, 220, 180) holding view (10, 10, 60, 30).
		host = owned(new UWindow(Rect(100, 100, 400, 300), 0, u"host"));
		parent = new UView(Rect(20, 30, 220, 180), nullptr);
		host->addView(parent);
		view = new UView(Rect(10, 10, 60, 30), nullptr);
		parent->addView(view);
		host->open();
	}
	void TearDown() override
	{
		UISpy::releaseInstance();
		if(host->isWindowLive())
			host->closeAndRelease();
		host.reset();
		UISpySettings::getGroup()->removeAll();
		HeadlessTest::TearDown();
		Time::installDefaultProcessClock();
	}
	uint32 hostPixel(int32 x, int32 y) { return platformOf(*host)->pixelAt(x, y); }

	Testing::ManualTimers timers;
	IPtr<UWindow> host;
	UView* parent = nullptr;
	UView* view = nullptr;
};

TEST_F(UISpyTest, NudgesTheSelectedViewOnlyWithExactlyOptionAndCommand)
{
	EXPECT_EQ(UISpy::instance(false), nullptr);
	UISpy* spy = UISpy::instance(true);
	ASSERT_NE(spy, nullptr);
	EXPECT_FALSE(spy->onKeyDown(spyKey(UKeyCode::kRightArrow)));
	spy->selectView(view);

	const struct
	{
		UKeyCode key;
		bool handled;
		Rect after;
	} cases[] = {
	    {spyKey(UKeyCode::kRightArrow), true, Rect(11, 10, 61, 30)},
	    {spyKey(UKeyCode::kDownArrow), true, Rect(11, 11, 61, 31)},
	    {spyKey(UKeyCode::kLeftArrow), true, Rect(10, 11, 60, 31)},
	    {spyKey(UKeyCode::kUpArrow), true, Rect(10, 10, 60, 30)},
	    {spyKey(UKeyCode::kRightArrow, UISpy::kSpyModifiers | UKeyCode::kShift), false, Rect(10, 10, 60, 30)},
	    {spyKey(UKeyCode::kRightArrow, UKeyCode::kCommand), false, Rect(10, 10, 60, 30)},
	};
	for(const auto& c : cases)
	{
		EXPECT_EQ(spy->onKeyDown(c.key), c.handled);
		EXPECT_EQ(view->getFrameRect(), c.after);
	}
}

TEST_F(UISpyTest, AltCtrlSOpensTheInspectorOnceOverTheActiveWindow)
{
	host->activate();
	UISpy* spy = UISpy::instance(true);
	EXPECT_FALSE(spy->onKeyDown(UKeyCode(u'S', 0, UISpy::kSpyModifiers | UKeyCode::kShift)));
	EXPECT_EQ(UISpy::getSpyView(), nullptr);

	// The spy hears the keys as a registered event handler.
	ASSERT_NE(UEventHandler::getRegistry(), nullptr);
	EXPECT_TRUE(UEventHandler::getRegistry()->onKeyDown(kSpyS));
	UISpyView* spyView = UISpy::getSpyView();
	ASSERT_NE(spyView, nullptr);
	UWindow* window = spyView->getOwnWindow();
	ASSERT_NE(window, nullptr);
	EXPECT_TRUE(window->isWindowLive());
	EXPECT_STREQ(window->getTitle().text8(), "Spy");
	EXPECT_EQ(window->getWindowTypeName(), "UISpy");
	EXPECT_EQ(spyView->getWindowStyle(), UISpyView::kWindowStyle | UISpy::kWindowStyleBits);
	int32 limits[4] = {};
	spyView->getSizeLimits(limits);
	EXPECT_EQ(limits[0], spyView->getWidth());
	EXPECT_EQ(limits[1], spyView->getHeight());
	EXPECT_EQ(limits[2], std::numeric_limits<int32>::max());
	EXPECT_EQ(spyView->getInformer()->getRootView(), host.get());

	// Open, S is one more key for the selected view, and no arrow.
	spy->selectView(view);
	EXPECT_FALSE(spy->onKeyDown(kSpyS));
	EXPECT_EQ(UISpy::getSpyView(), spyView);
	EXPECT_EQ(view->getFrameRect(), Rect(10, 10, 60, 30));

	spy->showWindow(false);
	EXPECT_EQ(UISpy::getSpyView(), nullptr);
	// Closed by the user, the window's root view goes and the spy forgets it.
	EXPECT_TRUE(spy->onKeyDown(kSpyS));
	ASSERT_NE(UISpy::getSpyView(), nullptr);
	UISpy::getSpyView()->closeWindow();
	EXPECT_EQ(UISpy::getSpyView(), nullptr);
	// The spy's end closes the window it opened.
	EXPECT_TRUE(spy->onKeyDown(kSpyS));
	UISpy::releaseInstance();
	EXPECT_EQ(UISpy::getSpyView(), nullptr);
}

TEST_F(UISpyTest, TheWholeDurationTitleShowsInsideTheWindow)
{
	host->activate();
	UISpy::instance(true)->showWindow(true);
	UISpyView* spyView = UISpy::getSpyView();
	ASSERT_NE(spyView, nullptr);
	UValueBox* box = nullptr;
	for(int32 i = 0; UView* child = spyView->getChild(i); i++)
		if(auto* each = castTo<UValueBox>(child); each && std::string(each->getName().text8()) == "Overlay Duration (sec)")
			box = each;
	ASSERT_NE(box, nullptr);
	const Rect frame = box->getFrameRect();
	HeadlessWindow* shown = platformOf(*spyView->getOwnWindow());
	ASSERT_NE(shown, nullptr);
	shown->capture();
	// The margin left of the title stays plain; the title's ink lies between it and the field.
	const int32 m = spyView->getChild(0)->getFrameRect().left;
	const uint32 plain = shown->pixelAt(0, frame.top);
	bool inked = false;
	for(int32 y = frame.top; y < frame.bottom; y++)
	{
		for(int32 x = 0; x < m; x++)
			ASSERT_EQ(shown->pixelAt(x, y), plain) << x << "," << y;
		for(int32 x = m; x < frame.left + box->getClientRect().left && !inked; x++)
			inked = shown->pixelAt(x, y) != plain;
	}
	EXPECT_TRUE(inked) << "the title is drawn";
}

TEST_F(UISpyTest, TheRedOutlineStaysForTheOverlayDurationAndGoesWithTheNextSelection)
{
	UISpySettings::setOverlayDuration(1500);
	UISpy* spy = UISpy::instance(true);
	spy->showWindow(true);
	UISpyView* spyView = UISpy::getSpyView();
	ASSERT_NE(spyView, nullptr);
	EXPECT_FLOAT_EQ(spyView->getDurationValue()->getFloatValue(), 1.5f);

	// The view's left edge in the window: parent (20, 30) + view (10, 10).
	const uint32 plain = hostPixel(30, 45);
	spy->selectView(view);
	OverlayHandler* handler = spyView->getOverlayHandler();
	ASSERT_NE(handler, nullptr);
	ASSERT_NE(handler->getDrawing(), nullptr);
	EXPECT_EQ(handler->getDrawing()->getDirtyRect(), Rect(26, 36, 84, 64)) << "the frame grown by 4";
	const uint32 outlined = hostPixel(30, 45);
	EXPECT_NE(outlined, plain);
	EXPECT_GT((outlined >> 16) & 0xFF, (outlined >> 8) & 0xFF) << std::hex << outlined;
	EXPECT_EQ(hostPixel(45, 45), plain) << "only the outline, one pixel wide";

	timers.advance(1499);
	EXPECT_NE(handler->getDrawing(), nullptr);
	timers.advance(1);
	EXPECT_EQ(handler->getDrawing(), nullptr);
	EXPECT_EQ(hostPixel(30, 45), plain);

	// Another selection removes the outline at once.
	spy->selectView(view);
	ASSERT_NE(spyView->getOverlayHandler(), nullptr);
	EXPECT_NE(hostPixel(30, 45), plain);
	spy->selectView(parent);
	EXPECT_EQ(hostPixel(30, 45), plain);
	EXPECT_NE(spyView->getOverlayHandler()->getDrawing(), nullptr);

	// Without an inspector window nothing stays drawn.
	spy->showWindow(false);
	spy->selectView(view);
	EXPECT_EQ(hostPixel(30, 45), plain);
}

TEST_F(UISpyTest, MouseMovesShowTheDeepestViewUnderThePointerAndAreNeverConsumed)
{
	UISpy* spy = UISpy::instance(true);
	Point screen(5, 5);
	view->localToScreen(screen);
	controller->setMousePosition({double(screen.x), double(screen.y)});
	EXPECT_FALSE(spy->onMouseMoved(host));

	spy->showWindow(true);
	UISpyView* spyView = UISpy::getSpyView();
	ASSERT_NE(spyView, nullptr);
	EXPECT_FALSE(spy->onMouseMoved(host));
	EXPECT_EQ(spyView->getMouseScreenPosition(), screen);
	EXPECT_EQ(spyView->getMouseLocalPosition(), Point(5, 5));

	// Moves over the inspector's own window are its own business.
	controller->setMousePosition({double(screen.x + 1), double(screen.y)});
	EXPECT_FALSE(spy->onMouseMoved(spyView->getOwnWindow()));
	EXPECT_EQ(spyView->getMouseScreenPosition(), screen);
}

// Neither order of destruction leaves a link to a freed object.
TEST_F(UISpyTest, SelectionEndsWithTheViewAndTheSpyLeavesItsView)
{
	UISpy* spy = UISpy::instance(true);
	IPtr<UView> loose = owned(new UView(Rect(10, 10, 60, 30), nullptr));
	spy->selectView(loose.get());
	loose.reset();
	EXPECT_EQ(spy->getSelectedView(), nullptr);
	EXPECT_FALSE(spy->onKeyDown(spyKey(UKeyCode::kRightArrow)));

	IPtr<UView> kept = owned(new UView(Rect(0, 0, 5, 5), nullptr));
	spy->selectView(kept.get());
	// A copy has the selected view and holds it as the spy does.
	IPtr<UISpy> copy = owned(static_cast<UISpy*>(spy->clone()));
	EXPECT_EQ(copy->getSelectedView(), kept.get());
	UISpy::releaseInstance();
	EXPECT_EQ(UISpy::instance(false), nullptr);
	kept.reset();
	EXPECT_EQ(copy->getSelectedView(), nullptr);
}

// The spy goes with the singletons at exit, while the windows it listens to may still live.
TEST_F(UISpyTest, TheSpyLeavesTheViewsItListensToAndForgetsDestroyedOnes)
{
	UISpy* spy = UISpy::instance(true);
	spy->listenTo(parent);
	spy->listenTo(view);
	spy->listenTo(view);
	EXPECT_EQ(spy->countListened(), 2);
	IPtr<UView> gone = owned(new UView(Rect(), nullptr));
	spy->listenTo(gone.get());
	gone.reset();
	EXPECT_EQ(spy->countListened(), 2);
	UISpy::releaseInstance();
	// Under ASan a listener left behind would be called here, freed.
	ASSERT_TRUE(parent->removeView(view));
	view->release();
	view = nullptr;
}

TEST_F(UISpyTest, StoredSettingsOutsideTheirRangesReadAsTheDefaults)
{
	EXPECT_EQ(UISpySettings::getMagnifierZoom(), 4);
	EXPECT_EQ(UISpySettings::getOverlayDuration(), 400);
	UISpySettings::registerDefaults();
	FDefaults* group = UISpySettings::getGroup();
	EXPECT_EQ(group->getIntValue("MagnifierZoom"), 4);
	double stored = 0;
	EXPECT_TRUE(group->getFloat("OverlayDuration", stored));
	EXPECT_EQ(stored, 400);

	const struct
	{
		int32 stored;
		int32 read;
	} zooms[] = {{0, 4}, {-3, 4}, {51, 4}, {1, 1}, {50, 50}, {8, 8}};
	for(const auto& c : zooms)
	{
		group->setInt("MagnifierZoom", c.stored);
		EXPECT_EQ(UISpySettings::getMagnifierZoom(), c.read) << c.stored;
	}
	const struct
	{
		double stored;
		double read;
	} durations[] = {{std::nan(""), 400},  {INFINITY, 400}, {-1, 400}, {600001, 400},
	                 {0, 0},              {600000, 600000}, {1500, 1500}};
	for(const auto& c : durations)
	{
		group->setFloat("OverlayDuration", c.stored);
		EXPECT_EQ(UISpySettings::getOverlayDuration(), c.read) << c.stored;
	}
	// Stored ones are not overwritten by the start-up registration.
	UISpySettings::registerDefaults();
	EXPECT_EQ(UISpySettings::getOverlayDuration(), 1500);

	// The window's duration value writes the setting in milliseconds.
	UISpy::instance(true)->showWindow(true);
	ASSERT_NE(UISpy::getSpyView(), nullptr);
	Binding::FloatValue* value = UISpy::getSpyView()->getDurationValue();
	value->setFloatValue(2.25f, true);
	EXPECT_EQ(UISpySettings::getOverlayDuration(), 2250);
}

TEST_F(UISpyTest, SetSizeReadsTwoNumbersSeparatedByACommaWithinRange)
{
	const struct
	{
		const char8* text;
		bool read;
		Point size;
	} cases[] = {
	    {"640, 480", true, Point(640, 480)},
	    {"640,480", true, Point(640, 480)},
	    {" 1,  32767", true, Point(1, 32767)},
	    {"640x480", false, Point()},
	    {"640 480", false, Point()},
	    {"0, 480", false, Point()},
	    {"640, 32768", false, Point()},
	    {"-640, 480", false, Point()},
	    {"99999999999999999999, 1", false, Point()},
	    {"640,", false, Point()},
	    {"", false, Point()},
	};
	for(const auto& c : cases)
	{
		Point size;
		EXPECT_EQ(UISpySettings::readSetSize(String(c.text), size), c.read) << c.text;
		EXPECT_EQ(size, c.size) << c.text;
	}
}

} // namespace Quillmark::HeadlessTesting
