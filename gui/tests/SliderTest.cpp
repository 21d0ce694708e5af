// The linear slider control: style to logic, handle sizes, light strips, popup anchors, wheel
// and focus actions, copies, a scripted drag and the pixels of a lit track.

#include "ValueTestSupport.h"

#include "base/FMessage.h"
#include "base/values/IntValue.h"
#include "core/ComponentContext.h"
#include "gui/app/UController.h"
#include "gui/controls/SliderLogicImpl.h"
#include "gui/controls/USlider.h"
#include "gui/view/UScheme.h"
#include "platform/headless/tests/HeadlessTestSupport.h"
#include "ui/platform/IWindowPeer.h"


namespace Quillmark::HeadlessTesting {

namespace SliderControlTesting {

// The returned pointer holds the only reference taken here, so the slider lives as long as the
// caller keeps it. Sliders meant for a window are made with plain new instead. With a null value
// the slider still has a value to work on: the popup test calls getValue()->isEditing() on such a
// one.
IPtr<USlider> makeSlider(const Rect& rect, int32 style, Binding::Value* value = nullptr)
{
	return owned(new USlider(rect, style, value));
}

// Builds the message by hand so that a test can pass it straight to notify(), without a window or
// a platform event. A distance of 1.0 moves a 0..100 value by one.
IPtr<FMessage> wheel(int64 axis, double distance)
{
	IPtr<FMessage> message = owned(new FMessage("Wheel"));
	message->setInt("Axis", axis);
	message->setFloat("Distance", distance);
	message->setInt("Inverted", 0);
	return message;
}

// What the last popup request carried. The pointers are borrowed and tell only which objects were
// passed.
struct OpenedPopup
{
	UView* control = nullptr;
	Point anchor;
	Binding::Value* value = nullptr;
	int32 orientation = 0;
	int32 calls = 0;
};

// The opener is installed as a plain function with no context argument, so the record has to be
// static. It outlives each test and must be cleared before use, or calls would count on from
// earlier.
OpenedPopup& lastPopup()
{
	static OpenedPopup popup;
	return popup;
}

void recordPopup(UView* control, const Point& anchor, Binding::Value* value, int32 orientation)
{
	OpenedPopup& popup = lastPopup();
	popup.control = control;
	popup.anchor = anchor;
	popup.value = value;
	popup.orientation = orientation;
	popup.calls++;
}

class SliderControlTest : public HeadlessTest
{
protected:
	// The popup opener and the modifiers belong to the class and the controller instance, not to
	// the fixture, so they are put back here; otherwise they would carry over into the next test.
	void TearDown() override
	{
		USlider::setPopupOpener(nullptr);
		UController::instance().setModifiers(0);
		// Tests that never call openWith() have no window. An open one has to go before the base
		// class ends the headless set-up.
		if(window)
			window->closeAndRelease();
		window.reset();
		HeadlessTest::TearDown();
	}

	// A window 200 × 60 with the slider placed in it, open and drawn.
	void openWith(USlider* slider)
	{
		window = owned(new UWindow(Rect(100, 100, 300, 160), 0, u"slider"));
		// Callers pass a slider made with new and never release it: the window takes over that
		// reference, and the pointer is good only while the window lives.
		window->addView(slider);
		window->open();
		platform = platformOf(*window);
		// Draws what is pending, so that pixels can be read as soon as this returns.
		controller->flush();
	}
	// Posts one event and processes the queue at once, so its effects can be checked on the next
	// line. Positions are in window coordinates: 40, 20 over a slider placed at 20, 10 is 20, 10
	// inside it. The buttons are those held after the event: 1 for a press or a drag, 0 for a
	// release.
	void mouse(int32 kind, double x, double y, uint16 buttons)
	{
		controller->postMouse(platform, kind, x, y, buttons, 0);
		controller->processAll();
	}
	void savePicture(const char* name) { HeadlessTest::savePicture(platform, name); }

	IPtr<UWindow> window;
	HeadlessWindow* platform = nullptr;
};

TEST_F(SliderControlTest, StyleConfiguresTheLogicAndTheHandleSize)
{
	struct Case
	{
		int32 style;
		Rect rect;
		int16 mode;
		int32 handleSize;
	};
	// With several mode bits set, one wins: jump over ramp, touch over relative, relative over
	// ramp. With none, the logic follows the preference. Plain sliders get a handle of 10, while
	// light strip and popup styles take the size across the track: 16 for 200 × 16, 12 for 12 ×
	// 90.
	const Case cases[] = {
	    {USlider::kHorizontal, Rect(0, 0, 100, 20), SliderLogicImpl::kFollowPreference, 10},
	    {USlider::kHorizontal | USlider::kJump | USlider::kRamp, Rect(0, 0, 100, 20), SliderLogicImpl::kJump, 10},
	    {USlider::kHorizontal | USlider::kTouch | USlider::kRelative, Rect(0, 0, 100, 20), SliderLogicImpl::kTouch, 10},
	    {USlider::kHorizontal | USlider::kRelative | USlider::kRamp, Rect(0, 0, 100, 20), SliderLogicImpl::kRelative, 10},
	    {USlider::kHorizontal | USlider::kRamp, Rect(0, 0, 100, 20), SliderLogicImpl::kRamp, 10},
	    {USlider::kHorizontal | USlider::kLightStripLinear, Rect(0, 0, 200, 16), SliderLogicImpl::kFollowPreference, 16},
	    {USlider::kVertical | USlider::kPopup, Rect(0, 0, 12, 90), SliderLogicImpl::kFollowPreference, 12},
	    {USlider::kVertical | USlider::kLightStripAuto, Rect(0, 0, 20, 100), SliderLogicImpl::kFollowPreference, 20},
	};
	for(const Case& c : cases)
	{
		IPtr<USlider> slider = SliderControlTesting::makeSlider(c.rect, c.style);
		EXPECT_EQ(slider->getLogic()->getModeSetting(), c.mode) << std::hex << c.style;
		EXPECT_EQ(slider->getHandleSize(), c.handleSize) << std::hex << c.style;
		EXPECT_EQ(slider->getLogic()->getComponent(), static_cast<ISliderComponent*>(slider.get()));
	}

	// The client area loses two points on every side with a border.
	IPtr<USlider> bordered = SliderControlTesting::makeSlider(Rect(0, 0, 100, 20), USlider::kHorizontal | USlider::kBorder);
	EXPECT_EQ(bordered->getBounds(), Rect(0, 0, 96, 16));
	EXPECT_EQ(bordered->getHandleThickness(10), 10);
	// With this style an asked size of 10 comes out as 6, the width of the handle 40..46 that
	// LightStripRectangles uses for the same style.
	IPtr<USlider> lit = SliderControlTesting::makeSlider(Rect(0, 0, 100, 20), USlider::kHorizontal | USlider::kLightStripHandle);
	EXPECT_EQ(lit->getHandleThickness(10), 6);
}

TEST_F(SliderControlTest, ANewStyleResetsHandleSizeAndColoursAndReversesTheValue)
{
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 100));
	IPtr<USlider> slider = SliderControlTesting::makeSlider(Rect(0, 0, 100, 20), USlider::kHorizontal, value);
	// A scheme without the slider colours gives green.
	EXPECT_EQ(slider->getForegroundColor(), GTK::Color(GTK::kGreenColor));
	EXPECT_EQ(slider->getHandleColor(), GTK::Color(GTK::kGreenColor));

	slider->setHandleSize(30);
	slider->setForegroundColor(GTK::Color(0xFF123456u));
	EXPECT_EQ(slider->getHandleSize(), 30);
	// Held, so that the new logic cannot be given the old one's address.
	SliderLogicImpl* before = slider->getLogic();
	before->retain();
	// Setting even the same style again builds a new logic and brings back the defaults: the
	// handle goes from 30 to 10 and the colour to green. Custom sizes and colours therefore have
	// to be set after the style.
	slider->setStyle(USlider::kHorizontal);
	EXPECT_NE(slider->getLogic(), before);
	before->release();
	EXPECT_EQ(slider->getHandleSize(), 10);
	EXPECT_EQ(slider->getForegroundColor(), GTK::Color(GTK::kGreenColor));

	// Negative sizes are clamped to zero.
	slider->setHandleSize(-7);
	EXPECT_EQ(slider->getHandleSize(), 0);

	EXPECT_EQ(value->getFlags() & USlider::kValueReversed, 0u);
	// The reversed style is written into the flags of the value object itself, so it is visible to
	// whoever else holds that value.
	slider->setStyle(USlider::kHorizontal | USlider::kReversed);
	EXPECT_EQ(value->getFlags() & USlider::kValueReversed, USlider::kValueReversed);
}

TEST_F(SliderControlTest, LightStripRectangles)
{
	IPtr<Binding::IntValue> plain = owned(new Binding::IntValue(0, 100));
	IPtr<Binding::IntValue> bipolar = owned(new Binding::IntValue(-50, 50));
	bipolar->setFlags(USlider::kValueBipolar, true);
	const int32 h = USlider::kHorizontal;
	const int32 v = USlider::kVertical;
	// One style with a given handle position and the strip expected for it. Linear lights from the
	// start to the handle, 0..60 for a handle at 60..76; the max variant lights from its far edge
	// to the end, 76..200. Bilinear lights between the handle and the middle at 100: 56..100 for a
	// handle at 40..56, 100..150 for one at 150..166. Vertical tracks start at the bottom, so
	// linear lights 76..200 there. A style with neither orientation lights the whole area.
	struct Case
	{
		int32 style;
		// Matters for the auto style alone, which acts as linear on the plain value and as
		// bilinear on the bipolar one.
		Binding::Value* value;
		Rect handle;
		Rect lit;
	};
	// Horizontal sliders are 200 × 16 (handle size 16), vertical ones 16 × 200.
	const Case cases[] = {
	    {h | USlider::kLightStripLinear, plain, Rect(60, 0, 76, 16), Rect(0, 0, 60, 16)},
	    {h | USlider::kPopup, plain, Rect(60, 0, 76, 16), Rect(0, 0, 60, 16)},
	    {h | USlider::kLightStripLinearMax, plain, Rect(60, 0, 76, 16), Rect(76, 0, 200, 16)},
	    {h | USlider::kLightStripBilinear, plain, Rect(40, 0, 56, 16), Rect(56, 0, 100, 16)},
	    {h | USlider::kLightStripBilinear | USlider::kLightStripHandle, plain, Rect(40, 0, 46, 16), Rect(46, 0, 100, 16)},
	    {h | USlider::kLightStripBilinear, plain, Rect(150, 0, 166, 16), Rect(100, 0, 150, 16)},
	    {h | USlider::kLightStripAuto, plain, Rect(150, 0, 166, 16), Rect(0, 0, 150, 16)},
	    {h | USlider::kLightStripAuto, bipolar, Rect(150, 0, 166, 16), Rect(100, 0, 150, 16)},
	    {v | USlider::kLightStripLinear, plain, Rect(0, 60, 16, 76), Rect(0, 76, 16, 200)},
	    {v | USlider::kLightStripLinearMax, plain, Rect(0, 60, 16, 76), Rect(0, 0, 16, 60)},
	    {v | USlider::kLightStripBilinear, plain, Rect(0, 40, 16, 56), Rect(0, 56, 16, 100)},
	    {v | USlider::kLightStripBilinear, plain, Rect(0, 150, 16, 166), Rect(0, 100, 16, 150)},
	    {USlider::kLightStripLinear, plain, Rect(60, 0, 76, 16), Rect(0, 0, 200, 16)},
	};
	for(const Case& c : cases)
	{
		const bool vertical = (c.style & v) != 0;
		IPtr<USlider> slider =
		    SliderControlTesting::makeSlider(vertical ? Rect(0, 0, 16, 200) : Rect(0, 0, 200, 16), c.style, c.value);
		Rect lit;
		// The handle rectangle is passed in, so the strip does not depend on where the value
		// stands.
		EXPECT_TRUE(slider->getLightStripRect(c.handle, lit));
		EXPECT_EQ(lit, c.lit) << std::hex << c.style << " handle " << std::dec << c.handle.left << "," << c.handle.top;
	}
}

TEST_F(SliderControlTest, PopupStyleOpensThePopupBesideTheSlider)
{
	// The anchor lies at the middle of the length and just outside the slider: 5 below the bottom
	// edge at 20 here, 10 beyond the right edge at 20 for the vertical one.
	IPtr<USlider> horizontal = SliderControlTesting::makeSlider(Rect(0, 0, 100, 20), USlider::kHorizontal | USlider::kPopup);
	EXPECT_EQ(horizontal->getPopupAnchor(), Point(50, 25));
	IPtr<USlider> vertical = SliderControlTesting::makeSlider(Rect(0, 0, 20, 100), USlider::kVertical | USlider::kPopup);
	EXPECT_EQ(vertical->getPopupAnchor(), Point(30, 50));

	// With no button down the popup slider that the press opens closes at once; the press is taken.
	EXPECT_TRUE(horizontal->onMouseDown(Point(10, 10)));

	USlider* slider = new USlider(Rect(20, 10, 120, 30), USlider::kHorizontal | USlider::kPopup, nullptr);
	openWith(slider);
	// From here on a press is only recorded and no real popup opens.
	USlider::setPopupOpener(&SliderControlTesting::recordPopup);
	SliderControlTesting::lastPopup() = {};
	Point expected(50, 25);
	// Converts the point in place: the opener is given its anchor in screen coordinates, while
	// getPopupAnchor() answers in the slider's own.
	slider->localToScreen(expected);
	mouse(UI::Platform::MouseEventRecord::kMove, 40, 20, 0);
	mouse(UI::Platform::MouseEventRecord::kDown, 40, 20, 1);
	mouse(UI::Platform::MouseEventRecord::kUp, 40, 20, 0);
	const SliderControlTesting::OpenedPopup& popup = SliderControlTesting::lastPopup();
	EXPECT_EQ(popup.calls, 1);
	EXPECT_EQ(popup.control, slider);
	EXPECT_EQ(popup.anchor, expected);
	EXPECT_EQ(popup.value, slider->getValue());
	EXPECT_EQ(popup.orientation, 2);
	// Handing the press to the popup must not leave an edit of the slider's value open.
	EXPECT_FALSE(slider->getValue()->isEditing());
}

TEST_F(SliderControlTest, FocusActionsStepTheValue)
{
	// The third number is the default, which action 3 restores in the last case below.
	IPtr<Binding::IntDefValue> value = owned(new Binding::IntDefValue(0, 100, 40));
	IPtr<USlider> slider = SliderControlTesting::makeSlider(Rect(0, 0, 100, 20), USlider::kHorizontal, value);
	EXPECT_EQ(slider->getFocusActions(), (Structures::UInt32List{3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
	struct Case
	{
		int32 start;
		uint32 action;
		int32 result;
	};
	// Actions 5, 8 and 9 add one and 6, 7 and 10 take one away; 11 goes to the maximum and 12 to
	// the minimum. Action 13 adds ten, 50 to 60, but stops at the limit, 95 to 100; 14 stops at 0
	// in the same way.
	const Case cases[] = {{95, 13, 100}, {5, 14, 0}, {50, 13, 60}, {50, 5, 51}, {50, 8, 51}, {50, 9, 51},
	                      {50, 6, 49},   {50, 7, 49}, {50, 10, 49}, {100, 5, 100}, {0, 6, 0}, {20, 11, 100},
	                      {20, 12, 0},   {70, 3, 40}};
	for(const Case& c : cases)
	{
		value->setValue(c.start);
		EXPECT_EQ(slider->handleFocusAction(c.action), ResultOk) << c.action;
		EXPECT_EQ(value->getValue(), c.result) << "action " << c.action << " from " << c.start;
	}
	// The numbers tried next are not in the list from getFocusActions(); they are refused and
	// leave the 50 in place, which the disabled check at the end relies on.
	value->setValue(50);
	for(uint32 action : {1u, 2u, 4u, 15u, 99u})
		EXPECT_EQ(slider->handleFocusAction(action), ResultFalse) << action;

	value->setEnabled(false);
	EXPECT_TRUE(slider->getFocusActions().empty());
	EXPECT_EQ(slider->handleFocusAction(5), ResultFalse);
	EXPECT_EQ(value->getValue(), 50);
}

TEST_F(SliderControlTest, WheelFollowsOrientationAndTheReversedLook)
{
	struct Case
	{
		int32 style;
		int64 axis;
		int32 result;
	};
	// A horizontal slider follows both axes, a vertical one ignores axis 2. Reversing turns 51
	// into 49 unless kNoReverse is set too. The rectangle is the same for all cases, so the style
	// decides the orientation, not the shape.
	const Case cases[] = {
	    {USlider::kHorizontal, 1, 51},
	    {USlider::kHorizontal, 2, 51},
	    {USlider::kVertical, 1, 51},
	    {USlider::kVertical, 2, 50},
	    {USlider::kHorizontal | USlider::kReversed, 1, 49},
	    {USlider::kHorizontal | USlider::kReversed | USlider::kNoReverse, 1, 51},
	};
	for(const Case& c : cases)
	{
		// A new value for each case, because a reversed style leaves its flag on the value and
		// could turn the direction of the next case.
		IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 100));
		value->setValue(50);
		IPtr<USlider> slider = SliderControlTesting::makeSlider(Rect(0, 0, 100, 20), c.style, value);
		slider->notify(SliderControlTesting::wheel(c.axis, 1.0));
		EXPECT_EQ(value->getValue(), c.result) << std::hex << c.style << " axis " << c.axis;
	}
}

TEST_F(SliderControlTest, ACopyDrivesItsOwnLogicAndOutlivesTheOriginal)
{
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 100));
	IPtr<USlider> original = SliderControlTesting::makeSlider(Rect(0, 0, 110, 20), USlider::kHorizontal | USlider::kJump, value);
	original->setHandleSize(20);
	original->setHandleColor(GTK::Color(0xFF00FFFFu));
	IPtr<USlider> copy = owned(static_cast<USlider*>(original->clone()));
	EXPECT_NE(copy->getLogic(), original->getLogic());
	// The logic holds a pointer to its slider. If the copy's logic still pointed to the original,
	// it would be left dangling when the original goes below.
	EXPECT_EQ(copy->getLogic()->getComponent(), static_cast<ISliderComponent*>(copy.get()));
	EXPECT_EQ(copy->getHandleSize(), 20);
	EXPECT_EQ(copy->getHandleColor(), GTK::Color(0xFF00FFFFu));
	// The value is shared, not duplicated: both sliders edit the same object.
	EXPECT_EQ(copy->getValue(), value.get());
	original = nullptr;

	// The copy's logic maps positions on the copy: a jump to the middle of a 90-point track.
	copy->getLogic()->attached();
	copy->onMouseDown(Point(54, 10));
	// The release closes the edit that the press opened, as the isEditing() check confirms.
	copy->onMouseUp(Point(54, 10));
	EXPECT_EQ(value->getValue(), 50);
	EXPECT_FALSE(value->isEditing());
}

TEST_F(SliderControlTest, AScriptedDragEditsTheValueInOneBracket)
{
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 100));
	IPtr<Testing::RecordingListener> listener = owned(new Testing::RecordingListener);
	value->setListener(static_cast<IDependent*>(static_cast<FObject*>(listener.get())), 0, false);
	// Lets the value report the start and end of an edit, which the message list below needs.
	value->setSendEditMessages(true);
	auto* slider = new USlider(Rect(20, 10, 130, 30), USlider::kHorizontal | USlider::kJump, value);
	openWith(slider);

	// Grab the handle at its middle and pull it to the middle of the 100-point track.
	mouse(UI::Platform::MouseEventRecord::kMove, 25, 20, 0);
	// The slider starts at 20 and its handle is 10 wide, so at value 0 the handle covers 20..30
	// and 25 is its middle. The track is 110 - 10 = 100 points long, so the pull from 25 to 75 is
	// worth 50.
	mouse(UI::Platform::MouseEventRecord::kDown, 25, 20, 1);
	EXPECT_TRUE(value->isEditing());
	mouse(UI::Platform::MouseEventRecord::kMove, 75, 20, 1);
	mouse(UI::Platform::MouseEventRecord::kUp, 75, 20, 0);
	EXPECT_FALSE(value->isEditing());
	EXPECT_EQ(value->getValue(), 50);
	// The whole list is compared, so a second bracket opened by the move would fail. The number of
	// commits is left open beyond the first.
	EXPECT_EQ(listener->messages, (std::vector<std::string>{"BeginEdit", "EndEdit"}));
	EXPECT_GE(listener->commits, 1);
	// The listener goes out of scope here, while the slider and its window stay until TearDown, so
	// the value must not keep pointing to it.
	value->setListener(nullptr, 0, false);
}

TEST_F(SliderControlTest, ALitTrackShowsStripHandleAndBackground)
{
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 100));
	value->setValue(50);
	auto* slider = new USlider(Rect(20, 20, 180, 36), USlider::kHorizontal | USlider::kLightStripLinear, value);
	slider->setForegroundColor(GTK::Color(0xFFFF0000u));
	slider->setHandleColor(GTK::Color(0xFF0000FFu));
	slider->setBackgroundColor(GTK::Color(0xFF00FF00u));
	openWith(slider);
	ASSERT_NE(platform, nullptr);
	savePicture("slider-light-strip.png");
	// The handle (16 wide) sits at the middle of the 144-point track: 72..88 in the slider.
	EXPECT_EQ(platform->pixelAt(30, 28), 0xFFFF0000u);
	// The slider starts at 20, so its handle covers 92..108 in the window: 90 is still strip, 93
	// and 106 are handle, 110 is background.
	EXPECT_EQ(platform->pixelAt(90, 28), 0xFFFF0000u);
	EXPECT_EQ(platform->pixelAt(93, 28), 0xFF0000FFu);
	EXPECT_EQ(platform->pixelAt(106, 28), 0xFF0000FFu);
	EXPECT_EQ(platform->pixelAt(110, 28), 0xFF00FF00u);
	EXPECT_EQ(platform->pixelAt(170, 28), 0xFF00FF00u);

	// A disabled value shows the track alone.
	value->setEnabled(false);
	// Pending notifications are delivered first, then the slider is marked for drawing and
	// flushed; without the redraw the pixels would still show the enabled state.
	Testing::deliverDeferred();
	slider->invalid();
	controller->flush();
	EXPECT_EQ(platform->pixelAt(30, 28), 0xFF00FF00u);
	// This spot was covered by the handle before, so the handle is gone as well as the strip.
	EXPECT_EQ(platform->pixelAt(100, 28), 0xFF00FF00u);
}

TEST_F(SliderControlTest, SchemesMakeTheSliderAsKindFive)
{
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 10));
	// The scheme returns a new view whose reference is taken over here; the cast below checks that
	// kind 5 really gives this class.
	IPtr<UView> made = owned(UScheme::getDefault()->createControl(5, Rect(0, 0, 100, 20), USlider::kHorizontal | USlider::kRamp, value, nullptr));
	auto* slider = castTo<USlider>(made.get());
	ASSERT_NE(slider, nullptr);
	EXPECT_EQ(slider->getValue(), value.get());
	EXPECT_EQ(slider->getLogic()->getModeSetting(), SliderLogicImpl::kRamp);
}

} // namespace SliderControlTesting

} // namespace Quillmark::HeadlessTesting
