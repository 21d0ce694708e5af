// The popup slider: where it opens on the work area, where the pointer goes and comes back,
// the hidden cursor, a drag through the popup, a second popup closing the first, a value of
// tag 1 closing it, the skin template and a popup-style slider opening it.

#include "ValueTestSupport.h"

#include "base/FMessage.h"
#include "base/FMessenger.h"
#include "base/ToUtf8String.h"
#include "base/values/IntValue.h"
#include "gui/app/UController.h"
#include "gui/controls/SliderLogicImpl.h"
#include "gui/controls/UPopupSlider.h"
#include "gui/controls/USlider.h"
#include "gui/skin/UIWizard.h"
#include "platform/headless/tests/HeadlessTestSupport.h"
#include "ui/platform/IWindowPeer.h"


namespace Quillmark::HeadlessTesting {

namespace PopupSliderTesting {

// Lets the mouse buttons go at the first change of the value it watches, or when the messenger
// delivers the message it posted.
class PopupSliderRelease : public CmObject
{
public:
	explicit PopupSliderRelease(Controller* controller) : controller(controller) {}
	using CmObject::update;
	void update(CmObject*, int32 message) override
	{
		if(message == kChanged)
			controller->setMouseButtons(0);
	}
	int32 notify(FMessage*) override
	{
		controller->setMouseButtons(0);
		return 1;
	}
	void post(int32 delay)
	{
		FMessenger::instance()->postMessage(static_cast<IDependent*>(static_cast<FObject*>(this)), new FMessage("Release"),
		                                    false, delay);
	}

private:
	Controller* controller;
};

class PopupSliderTest : public HeadlessTest
{
protected:
	void SetUp() override
	{
		HeadlessTest::SetUp();
		UController::instance().setModifiers(0);
		controller->setMousePosition({700, 700});
	}
	void TearDown() override
	{
		controller->setMouseButtons(0);
		HeadlessTest::TearDown();
	}

	static UPopupSlider* openPopup()
	{
		return static_cast<UPopupSlider*>(UDesktop::getInstance()->findWindowByClassAndModel("UPopupSlider", nullptr));
	}

	// What the open popup looks like while its drag runs.
	struct Seen
	{
		Rect frame;
		Geometry::Point pointer;
		int32 hideDepth = 0;
		bool hadSlider = false;
		Rect sliderFrame;
	};
	// Opens the popup with a button held; the job looks at it and lets the button go.
	Seen openAndLook(const Point& anchor, Binding::Value* value, int32 style)
	{
		Seen seen;
		controller->setMouseButtons(1);
		controller->postJob([&] {
			if(UPopupSlider* popup = openPopup())
			{
				seen.frame = popup->getFrameRect();
				seen.hadSlider = popup->getInnerSlider() != nullptr;
				if(seen.hadSlider)
					seen.sliderFrame = popup->getInnerSlider()->getFrameRect();
			}
			seen.pointer = controller->getMousePosition();
			seen.hideDepth = controller->getCursorHideDepth();
			controller->setMouseButtons(0);
		});
		UPopupSlider::open(nullptr, anchor, value, style);
		return seen;
	}
};

TEST_F(PopupSliderTest, OpensBesideTheAnchorOnTheWorkAreaAndGivesThePointerBack)
{
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 100));
	value->setValue(50);
	struct Case
	{
		Point anchor;
		int32 style;
		Rect frame;
	};
	const Case cases[] = {
	    {Point(500, 300), 0, Rect(425, 300, 575, 320)},
	    // 10 from the right edge: pulled left to end 4 before it; y is not held.
	    {Point(1910, 1075), 0, Rect(1766, 1075, 1916, 1095)},
	    {Point(3, 300), 0, Rect(4, 300, 154, 320)},
	    {Point(500, 300), UPopupSlider::kVertical, Rect(500, 225, 520, 375)},
	    {Point(500, 1070), UPopupSlider::kVertical, Rect(500, 926, 520, 1076)},
	};
	for(const Case& c : cases)
	{
		Seen seen = openAndLook(c.anchor, value, c.style);
		EXPECT_EQ(seen.frame, c.frame) << c.anchor.x << "," << c.anchor.y;
		EXPECT_TRUE(seen.hadSlider);
		EXPECT_EQ(seen.hideDepth, 1) << "the cursor hides while the popup is open";
		EXPECT_EQ(controller->getCursorHideDepth(), 0);
		EXPECT_EQ(controller->getMousePosition(), (Geometry::Point{700, 700})) << "the pointer comes back";
		EXPECT_EQ(openPopup(), nullptr);
	}

	// The pointer lands on the handle: the middle of a 144-point track with a handle of 10.
	Seen middle = openAndLook(Point(500, 300), value, 0);
	EXPECT_EQ(middle.sliderFrame, Rect(3, 3, 147, 17));
	EXPECT_EQ(middle.pointer, (Geometry::Point{425 + 3 + 67 + 5 - 1, 300 + 3 + 10}));
}

TEST_F(PopupSliderTest, ThePointerFollowsTheValueAndItsReverseFlag)
{
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 100));
	value->setValue(100);
	// Vertical at the maximum: near the top of the 144-point track (slider 3..147).
	Seen top = openAndLook(Point(500, 300), value, UPopupSlider::kVertical);
	EXPECT_EQ(top.pointer, (Geometry::Point{500 + 3 + 10, 225 + 147 - (134 + 5) - 1}));
	// A reversed value shows at the other end of a vertical popup.
	value->setFlags(USlider::kValueReversed, true);
	Seen bottom = openAndLook(Point(500, 300), value, UPopupSlider::kVertical);
	EXPECT_EQ(bottom.pointer, (Geometry::Point{500 + 3 + 10, 225 + 147 - 5 - 1}));
	// A horizontal popup's slider ignores the reverse flag: the plain position.
	Seen plain = openAndLook(Point(500, 300), value, 0);
	EXPECT_EQ(plain.pointer, (Geometry::Point{425 + 3 + 134 + 5 - 1, 313}));
}

TEST_F(PopupSliderTest, ADragThroughThePopupEditsTheValueInOneBracket)
{
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 100));
	value->setValue(50);
	IPtr<Testing::RecordingListener> listener = owned(new Testing::RecordingListener);
	value->setListener(static_cast<IDependent*>(static_cast<FObject*>(listener.get())), 0, false);
	value->setSendEditMessages(true);
	// The first edit of the drag lets the button go; a later round does it when none comes.
	value->setImmediateUpdate(true);
	IPtr<PopupSliderRelease> release = owned(new PopupSliderRelease(controller));
	value->addDependent(static_cast<FObject*>(release.get()));
	controller->setMouseButtons(1);
	controller->postJob([&] {
		Geometry::Point pointer = controller->getMousePosition();
		controller->setMousePosition({pointer.x + 67, pointer.y});
		release->post(5);
	});
	UPopupSlider::open(nullptr, Point(500, 300), value, 0);
	EXPECT_NEAR(value->getValue(), 100, 1);
	EXPECT_EQ(listener->messages, (std::vector<std::string>{"BeginEdit", "EndEdit"}));
	EXPECT_FALSE(value->isEditing());
	EXPECT_EQ(controller->getMousePosition(), (Geometry::Point{700, 700}));
	value->removeDependent(static_cast<FObject*>(release.get()));
	FMessenger::instance()->removeMessages(static_cast<IDependent*>(static_cast<FObject*>(release.get())));
	value->setListener(nullptr, 0, false);
}

TEST_F(PopupSliderTest, ASecondPopupClosesTheFirstWhoseDragStillRuns)
{
	IPtr<Binding::IntValue> first = owned(new Binding::IntValue(0, 100));
	IPtr<Binding::IntValue> second = owned(new Binding::IntValue(0, 100));
	UPopupSlider* firstPopup = nullptr;
	bool firstGone = false;
	controller->setMouseButtons(1);
	controller->postJob([&] {
		firstPopup = openPopup();
		// The second popup opens from inside the first one's drag, with the button up.
		controller->setMouseButtons(0);
		controller->postJob([&] { firstGone = openPopup() != firstPopup; });
		UPopupSlider::open(nullptr, Point(800, 400), second, 0);
	});
	UPopupSlider::open(nullptr, Point(500, 300), first, 0);
	EXPECT_NE(firstPopup, nullptr);
	EXPECT_TRUE(firstGone) << "the first popup closed when the second opened";
	EXPECT_EQ(openPopup(), nullptr);
	EXPECT_EQ(controller->getCursorHideDepth(), 0);
	EXPECT_EQ(controller->getMousePosition(), (Geometry::Point{700, 700}));
}

TEST_F(PopupSliderTest, AValueOfTagOneClosesThePopupAndPopupsAreNotCopied)
{
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 100));
	IPtr<Binding::IntValue> done = owned(new Binding::IntValue(0, 1));
	done->setTag(1);
	IPtr<Binding::IntValue> other = owned(new Binding::IntValue(0, 1));
	bool closedByOther = true;
	controller->setMouseButtons(1);
	controller->postJob([&] {
		UPopupSlider* popup = openPopup();
		ASSERT_NE(popup, nullptr);
		EXPECT_EQ(popup->clone(), nullptr);
		popup->update(other, 1);
		closedByOther = openPopup() == nullptr;
		popup->update(done, 1);
		// Closed while its drag runs: the drag still ends cleanly.
		EXPECT_EQ(openPopup(), nullptr);
		controller->setMouseButtons(0);
	});
	UPopupSlider::open(nullptr, Point(500, 300), value, 0);
	EXPECT_FALSE(closedByOther);
	EXPECT_EQ(controller->getMousePosition(), (Geometry::Point{700, 700}));
}

TEST_F(PopupSliderTest, ATemplateGivesTheContentAndAPopupStyleSliderOpensIt)
{
	UIWizard wizard;
	ASSERT_TRUE(wizard.parseDescription(
	    "<skin><templates><template name='PopupSliderHorizontal' size='0,0,200,30'>"
	    "<slider name='popupSlider' size='5,5,195,25' style='horizontal lightstriplinear'/>"
	    "</template></templates></skin>"))
	    << toUtf8String(wizard.getErrorText());
	UIWizard::AlternateWizard current(&wizard);

	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 100));
	Seen seen = openAndLook(Point(500, 300), value, 0);
	EXPECT_EQ(seen.frame, Rect(400, 300, 600, 330)) << "the template's size";
	EXPECT_EQ(seen.sliderFrame, Rect(5, 5, 200, 30));

	// A popup-style slider in a window opens the popup below itself.
	IPtr<UWindow> shown = owned(new UWindow(Rect(100, 100, 300, 160), 0, u"slider"));
	auto* slider = new USlider(Rect(20, 10, 120, 30), USlider::kHorizontal | USlider::kPopup, value);
	shown->addView(slider);
	shown->open();
	HeadlessWindow* platform = platformOf(*shown);
	Rect opened;
	controller->postMouse(platform, UI::Platform::MouseEventRecord::kMove, 40, 20, 0, 0);
	controller->postMouse(platform, UI::Platform::MouseEventRecord::kDown, 40, 20, 1, 0);
	controller->postJob([&] {
		if(UPopupSlider* popup = openPopup())
		{
			opened = popup->getFrameRect();
			EXPECT_EQ(popup->getEditedValue(), value.get());
		}
		controller->setMouseButtons(0);
	});
	controller->processAll();
	Point anchor(50, 25);
	slider->localToScreen(anchor);
	EXPECT_EQ(opened, Rect(anchor.x - 100, anchor.y, anchor.x + 100, anchor.y + 30));
	shown->closeAndRelease();
}

} // namespace PopupSliderTesting

} // namespace Quillmark::HeadlessTesting
