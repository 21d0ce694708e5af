// The numeric field: construction, geometry, stepping by wheel, arrows and focus actions, the
// value bar's pixels and presses, the popup paths, the three mouse-editing gestures on a test
// clock, and value brackets that survive a rebinding or the box's end.

#include "ControlWindowTestSupport.h"
#include "ValueTestSupport.h"

#include "base/FMessage.h"
#include "base/values/IntValue.h"
#include "gui/controls/USlider.h"
#include "gui/controls/UValueBox.h"
#include "gui/controls/ValueBoxMouseEditing.h"
#include "gui/preferences/PreferenceManager.h"
#include "gui/view/UScheme.h"

#include <limits>

namespace Quillmark::HeadlessTesting {

namespace ValueBoxTesting {

// The last popup request and the number of requests since the last reset. Orientation 1 is the
// vertical slider, 2 the horizontal one.
struct PopupCall
{
	UView* control = nullptr;
	Point anchor;
	int32 orientation = 0;
	int32 calls = 0;
};

PopupCall& popups()
{
	// Static because USlider calls a plain function as opener, which has no fixture to write to;
	// SetUp resets it for each test.
	static PopupCall call;
	return call;
}

void recordPopup(UView* control, const Point& anchor, Binding::Value*, int32 orientation)
{
	// Opens nothing and returns at once, so a press in a test does not enter the popup's own drag.
	popups().control = control;
	popups().anchor = anchor;
	popups().orientation = orientation;
	popups().calls++;
}

IPtr<FMessage> wheel(int64 axis, double distance, int64 inverted = 0)
{
	IPtr<FMessage> message = owned(new FMessage("Wheel"));
	message->setInt("Axis", axis);
	message->setFloat("Distance", distance);
	message->setInt("Inverted", inverted);
	return message;
}

IPtr<Binding::IntValue> intValue(int32 minimum, int32 maximum, int32 start)
{
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(minimum, maximum));
	value->setValue(start);
	return value;
}

class ValueBoxTest : public ControlWindowTest
{
protected:
	void SetUp() override
	{
		ControlWindowTest::SetUp();
		// Mouse mode and popup opener are static and shared by all boxes, so both are set here and
		// put back in TearDown.
		UValueBox::setMouseMode(UValueBox::kTextInputOnClick);
		USlider::setPopupOpener(&recordPopup);
		popups() = {};
	}
	void TearDown() override
	{
		USlider::setPopupOpener(nullptr);
		UValueBox::setMouseMode(UValueBox::kTextInputOnClick);
		if(listened)
			listened->setListener(nullptr, 0, false);
		ControlWindowTest::TearDown();
	}

	// The box in a window 200 × 100.
	UValueBox* openBox(const Rect& frame, int32 style, Binding::Value* value)
	{
		// Mouse positions in the tests are window positions: with the usual frame (20, 10, 80, 30)
		// a press at (30, 20) is point (10, 10) of the box, and the arrow gadget covers x 70 to
		// 80.
		return openInWindow(new UValueBox(frame, style, value, nullptr), 200, 100);
	}
	Testing::RecordingListener* listen(Binding::Value* value)
	{
		listener = owned(new Testing::RecordingListener);
		value->setListener(static_cast<IDependent*>(static_cast<FObject*>(listener.get())), 0, false);
		value->setSendEditMessages(true);
		// Keeps the value alive, so TearDown can detach the listener after the test's own pointer
		// is gone. It remembers one value; a test that listens to two has to detach the first
		// itself.
		listened = value;
		return listener.get();
	}

	IPtr<Testing::RecordingListener> listener;
	IPtr<Binding::Value> listened;
};

TEST_F(ValueBoxTest, ConstructionBindsARangeWithoutAQueuedChange)
{
	IPtr<UValueBox> ranged = owned(new UValueBox(Rect(0, 0, 60, 20), 0, 15, 10, 20, nullptr));
	String text;
	ranged->getText(text);
	EXPECT_EQ(std::u16string(text.text16()), u"15");
	// Added after construction: a change still queued by the constructor would reach this watcher
	// at the delivery and raise the count.
	IPtr<Testing::RecordingDependent> watcher = owned(new Testing::RecordingDependent);
	ranged->getValue()->addDependent(watcher);
	Testing::deliverDeferred();
	EXPECT_EQ(watcher->count(1), 0);
	ranged->getValue()->removeDependent(watcher);
	EXPECT_EQ(ranged->getValue()->getMin(), 10);
	EXPECT_EQ(ranged->getValue()->getMax(), 20);

	// Given no value, the box makes its own integer value with a maximum of 100.
	IPtr<UValueBox> plain = owned(new UValueBox(Rect(0, 0, 60, 20), 0, nullptr, nullptr));
	EXPECT_TRUE(plain->getValue()->isTypeOf("Binding::IntValue", false));
	EXPECT_EQ(plain->getValue()->getMax(), 100);
	EXPECT_STREQ(plain->isA(), "UValueBox");
	EXPECT_TRUE(plain->isTypeOf("UTextEdit", true));
	EXPECT_EQ(plain->clone(), nullptr);
	EXPECT_TRUE(plain->isFocusEnabled());
	EXPECT_TRUE(plain->hasFlag(UView::kWantsRightMouse));

	// The gadget takes 10 points (7 with the LED look) off the client; the bar 2 above, 4 below.
	struct Case
	{
		int32 style;
		Rect client;
	};
	const Case cases[] = {
	    {0, Rect(0, 0, 50, 20)},
	    {UValueBox::kNoUpDown, Rect(0, 0, 60, 20)},
	    {UValueBox::kLedLook, Rect(0, 0, 53, 20)},
	    {UValueBox::kValueBar, Rect(0, 2, 50, 16)},
	    {UValueBox::kBorder, Rect(2, 2, 48, 18)},
	};
	for(const Case& c : cases)
	{
		// A border takes 2 points off each side, on top of the gadget: the right edge is 60 - 10 -
		// 2 = 48.
		IPtr<UValueBox> box = owned(new UValueBox(Rect(0, 0, 60, 20), c.style, nullptr, nullptr));
		EXPECT_EQ(box->getClientRect(), c.client) << std::hex << c.style;
	}
}

TEST_F(ValueBoxTest, SizeToFitWithAValueBarGrowsSevenPointsEachRun)
{
	IPtr<UValueBox> box = owned(new UValueBox(Rect(0, 0, 60, 20), UValueBox::kValueBar, nullptr, u"Gain"));
	const int32 width = box->getFrameRect().getWidth();
	const int32 height = box->getFrameRect().getHeight();
	// The 7 points are added to the current height at each call, so sizeToFit is not idempotent:
	// calling it again to settle a layout makes the box taller still.
	box->sizeToFit(0, 0);
	EXPECT_EQ(box->getFrameRect().getHeight(), height + 7);
	box->sizeToFit(0, 0);
	EXPECT_EQ(box->getFrameRect().getHeight(), height + 14);
	EXPECT_EQ(box->getFrameRect().getWidth(), width);
	// Without a title nothing is fitted.
	IPtr<UValueBox> untitled = owned(new UValueBox(Rect(0, 0, 60, 20), UValueBox::kValueBar, nullptr, nullptr));
	untitled->sizeToFit(0, 0);
	EXPECT_EQ(untitled->getFrameRect(), Rect(0, 0, 60, 20));
}

TEST_F(ValueBoxTest, TheWheelStepsByOnePercentOfWideRangesAndByOneOnNarrowOnes)
{
	struct Case
	{
		int32 minimum, maximum, start;
		int64 axis;
		double distance;
		int64 inverted;
		uint32 modifiers;
		bool reversed;
		int32 result;
	};
	// A step is 1 % of the range: 10 of 1000, 1 of 100. Modifier 1, Shift, cuts it to 0.2 %, here
	// 2. The distance gives just the direction, so -3.0 is still one step, while a tiny one gives
	// none. Inverted and a reversed value each turn the direction. Axis 2 is ignored, and a value
	// at its maximum stays there.
	const Case cases[] = {
	    {0, 1000, 500, 1, 1.0, 0, 0, false, 510},
	    {0, 1000, 500, 1, -3.0, 0, 0, false, 490},
	    {0, 1000, 500, 1, 1.0, 0, 1, false, 502},
	    {0, 100, 50, 1, 1.0, 0, 0, false, 51},
	    {0, 100, 50, 1, 1.0, 1, 0, false, 49},
	    {0, 100, 50, 1, 1.0, 0, 0, true, 49},
	    {0, 100, 50, 2, 1.0, 0, 0, false, 50},
	    {0, 100, 50, 1, 0.000001, 0, 0, false, 50},
	    {0, 1000, 1000, 1, 1.0, 0, 0, false, 1000},
	};
	for(const Case& c : cases)
	{
		IPtr<Binding::IntValue> value = intValue(c.minimum, c.maximum, c.start);
		if(c.reversed)
			value->setType(4);
		IPtr<UValueBox> box = owned(new UValueBox(Rect(0, 0, 60, 20), 0, value, nullptr));
		// The modifiers are state of the one controller, so a case without Shift has to set 0.
		UController::instance().setModifiers(c.modifiers);
		// The answer is 1 even when nothing moves: the box takes the wheel message in any case.
		EXPECT_EQ(box->notify(wheel(c.axis, c.distance, c.inverted)), 1);
		EXPECT_EQ(value->getValue(), c.result) << c.maximum << " distance " << c.distance;
	}
	// The fine-range flag takes a twentieth; the whole-step flag steps by one.
	IPtr<Binding::IntValue> fine = intValue(0, 10000, 5000);
	// 1 % of 10000 is 100, and a twentieth of that is 5.
	fine->setFlags(0x40000, true);
	UController::instance().setModifiers(0);
	UValueBox::stepValue(1, fine, false);
	EXPECT_EQ(fine->getValue(), 5005);
	IPtr<Binding::IntValue> whole = intValue(0, 1000, 500);
	// Without the flag one step here would be 10; with it the first argument is the signed number
	// of units.
	whole->setFlags(0x8000, true);
	UValueBox::stepValue(-1, whole, false);
	EXPECT_EQ(whole->getValue(), 499);
	UValueBox::stepValue(5, whole, false);
	EXPECT_EQ(whole->getValue(), 504);
	// A disabled value takes nothing.
	IPtr<Binding::IntValue> disabled = intValue(0, 100, 50);
	disabled->setEnabled(false);
	IPtr<UValueBox> box = owned(new UValueBox(Rect(0, 0, 60, 20), 0, disabled, nullptr));
	EXPECT_EQ(box->notify(wheel(1, 1.0)), 1);
	EXPECT_EQ(disabled->getValue(), 50);
}

// A value whose position in its range is not a number.
class UnplacedValue : public Binding::IntValue
{
public:
	UnplacedValue() : Binding::IntValue(0, 100) {}
	// NaN fails every ordered comparison, so a plain clamp may let it through, and converting it
	// to an integer is undefined behaviour in C++.
	float getNormalized() override { return std::numeric_limits<float>::quiet_NaN(); }
};

TEST_F(ValueBoxTest, FullRangesAndUnplacedValuesStayInBounds)
{
	// The widest range steps by its share without overflowing.
	IPtr<Binding::IntValue> full = intValue(INT32_MIN, INT32_MAX, 0);
	// The range spans 4294967295, more than an int32 holds, so its share needs a wider type. Three
	// steps of 1 % make about 128.8 million; a thousand steps back would go far below the minimum
	// and must stop at it.
	UValueBox::stepValue(3, full, false);
	EXPECT_GT(full->getValue(), 0);
	UValueBox::stepValue(-1000, full, false);
	EXPECT_EQ(full->getValue(), INT32_MIN);

	// Without a position the bar's handle stands at its start and a step starts from there.
	IPtr<UnplacedValue> unplaced = owned(new UnplacedValue);
	IPtr<UValueBox> box = owned(new UValueBox(Rect(0, 0, 101, 24), UValueBox::kValueBar, unplaced, nullptr));
	const Rect handle = box->getValueBarHandle();
	EXPECT_EQ(handle.left, 1);
	EXPECT_EQ(handle.getWidth(), 3);
	IPtr<Binding::IntValue> plain = intValue(0, 1000, 0);
	IPtr<UValueBox> drawn = owned(new UValueBox(Rect(0, 0, 101, 24), UValueBox::kValueBar, plain, nullptr));
	EXPECT_EQ(drawn->getValueBarHandle(), handle);
}

TEST_F(ValueBoxTest, FocusActionsStepInOneBracket)
{
	IPtr<Binding::IntValue> value = intValue(0, 100, 50);
	Testing::RecordingListener* heard = listen(value);
	IPtr<UValueBox> box = owned(new UValueBox(Rect(0, 0, 60, 20), 0, value, nullptr));
	// Actions 5 and 9 go up by one, 6 and 10 down by one; 13 and 14 move by ten, here 50 to 60 and
	// at the end 60 to 50.
	EXPECT_EQ(box->getFocusActions(), (Structures::UInt32List{5, 6, 9, 10, 13, 14}));
	EXPECT_EQ(box->handleFocusAction(13), ResultOk);
	EXPECT_EQ(value->getValue(), 60);
	EXPECT_EQ(heard->messages, (std::vector<std::string>{"BeginEdit", "EndEdit"}));
	struct Case
	{
		uint32 action;
		int32 result;
	};
	const Case cases[] = {{5, 61}, {9, 62}, {6, 61}, {10, 60}, {14, 50}};
	for(const Case& c : cases)
	{
		EXPECT_EQ(box->handleFocusAction(c.action), ResultOk);
		EXPECT_EQ(value->getValue(), c.result) << c.action;
	}
	// Left and Right are not the box's; a reversed value does not swap the actions.
	EXPECT_EQ(box->performFocusAction(7), 2);
	EXPECT_EQ(box->performFocusAction(8), 2);
	value->setType(4);
	// The wheel would go down to 49 on a reversed value; action 5 still goes up to 51.
	box->handleFocusAction(5);
	EXPECT_EQ(value->getValue(), 51);
}

TEST_F(ValueBoxTest, AHeldArrowRepeatsPausesOffTheArrowAndClosesItsBracket)
{
	IPtr<Binding::IntValue> value = intValue(0, 100, 50);
	Testing::RecordingListener* heard = listen(value);
	UValueBox* box = openBox(Rect(20, 10, 80, 30), 0, value);
	// Upper arrow at (70..80, 10..20) in the window. The clock moves on by itself while the
	// arrow repeat waits; sideways off the gadget the steps go on.
	bool released = false, sideways = false;
	// The press below does not return until the arrow is let go, so no line after it could send
	// the release. The clock hook sends it from inside: each read moves the time by one, and the
	// flags let each event go out once.
	timers.stepPerRead = 1;
	timers.onRead = [&](uint64 now) {
		if(!sideways && now >= 100)
		{
			sideways = true;
			controller->postMouse(platform, Record::kMove, 150, 15, 1, 0);
		}
		if(!released && now >= 330)
		{
			released = true;
			controller->postMouse(platform, Record::kUp, 150, 15, 0, 0);
		}
	};
	press(75, 15);
	timers.stepPerRead = 0;
	timers.onRead = nullptr;
	EXPECT_TRUE(released);
	// One step at the press and three repeats, all inside a single bracket.
	EXPECT_EQ(value->getValue(), 54);
	EXPECT_EQ(box->getArrowState(), UValueBox::kNoArrow);
	EXPECT_FALSE(value->isEditing());
	EXPECT_EQ(heard->messages, (std::vector<std::string>{"BeginEdit", "EndEdit"}));

	// Below the gadget the steps pause and resume on return; a reversed value swaps the arrows.
	value->setValue(50);
	value->setType(4);
	// The click on the gadget focused the box and opened its field, which shows the new value.
	Testing::deliverDeferred();
	bool away = false, back = false;
	released = false;
	// The clock has already passed 330, so the times of this second hold count from here.
	const uint64 start = timers.now;
	timers.stepPerRead = 1;
	timers.onRead = [&](uint64 now) {
		if(!away && now >= start + 110)
		{
			away = true;
			controller->postMouse(platform, Record::kMove, 75, 60, 1, 0);
		}
		if(!back && now >= start + 370)
		{
			back = true;
			controller->postMouse(platform, Record::kMove, 75, 15, 1, 0);
		}
		if(!released && now >= start + 430)
		{
			released = true;
			controller->postMouse(platform, Record::kUp, 75, 15, 0, 0);
		}
	};
	press(75, 15);
	timers.stepPerRead = 0;
	timers.onRead = nullptr;
	// One step at the press, none while away, one at the next tick after the return.
	EXPECT_EQ(value->getValue(), 48);
}

TEST_F(ValueBoxTest, AnArrowRepeatEndsWhenTheWindowClosesUnderIt)
{
	IPtr<Binding::IntValue> value = intValue(0, 100, 50);
	Testing::RecordingListener* heard = listen(value);
	openBox(Rect(20, 10, 80, 30), 0, value);
	bool closing = false;
	const uint64 start = timers.now;
	timers.stepPerRead = 1;
	timers.onRead = [&](uint64 now) {
		if(!closing && now >= start + 260)
		{
			closing = true;
			// Posted, not called: the job runs while the press is still in its repeat loop, so the
			// box loses its window under the running loop.
			controller->postJob([this] { controlWindow->closeAndRelease(); });
		}
	};
	press(75, 15);
	timers.stepPerRead = 0;
	timers.onRead = nullptr;
	// The button is still down: the loop ended because the box left its window.
	EXPECT_TRUE(closing);
	EXPECT_FALSE(controlWindow->isWindowLive());
	EXPECT_FALSE(value->isEditing());
	EXPECT_EQ(value->getValue(), 53);
	EXPECT_EQ(heard->messages, (std::vector<std::string>{"BeginEdit", "EndEdit"}));
	controlWindow.reset();
	controller->setMouseButtons(0);
}

TEST_F(ValueBoxTest, TheValueBarFillsFromTheLeftOrFromItsMiddle)
{
	// A copy, so the default scheme stays as it is. The three colours are opaque and distinct,
	// which lets one pixel tell back, bar and handle apart; ScopedCurrent keeps the copy in force
	// until the test ends.
	IPtr<UScheme> scheme = owned(static_cast<UScheme*>(UScheme::getDefault()->clone()));
	scheme->setNamedColor("valuebarback", GTK::Color(0xFFFF0000u));
	scheme->setNamedColor("valuebar", GTK::Color(0xFF0000FFu));
	scheme->setNamedColor("valuebarhandle", GTK::Color(0xFFFFFF00u));
	UScheme::ScopedCurrent current(scheme);
	const uint32 back = 0xFFFF0000u, bar = 0xFF0000FFu, handle = 0xFFFFFF00u;
	// A frame 101 wide: a stripe 89 wide (x 1..89 in the box), handle travel w = 86; the stripe
	// is on rows 21 and 22 of the box.
	struct Case
	{
		int32 style;
		int32 value;
		int32 x;
		uint32 pixel;
	};
	const int32 plain = UValueBox::kValueBar;
	const int32 bilinear = UValueBox::kValueBar | UValueBox::kBilinear;
	// The handle is 3 wide and starts at 1 + 86 × position: x 44 to 46 at value 50, 1 to 3 at 0,
	// 87 to 89 at 100. The plain bar fills from the left up to it. The bilinear one fills between
	// the middle and the handle, so at 50 nothing but the handle stands out.
	const Case cases[] = {
	    {plain, 50, 20, bar},      {plain, 50, 45, handle},    {plain, 50, 60, back},
	    {bilinear, 50, 20, back},  {bilinear, 50, 43, back},   {bilinear, 50, 45, handle}, {bilinear, 50, 48, back},
	    {bilinear, 0, 2, handle},  {bilinear, 0, 10, bar},     {bilinear, 0, 43, bar},     {bilinear, 0, 45, back},
	    {bilinear, 100, 40, back}, {bilinear, 100, 50, bar},   {bilinear, 100, 88, handle},
	};
	for(const Case& c : cases)
	{
		IPtr<Binding::IntValue> value = intValue(0, 100, c.value);
		UValueBox* box = openBox(Rect(20, 10, 121, 34), c.style, value);
		if(c.style == bilinear && c.value == 0)
			savePicture(platform, "valuebox-bilinear-minimum.png");
		EXPECT_EQ(box->getValueBarHandle().top, 21);
		// Box rows 21 and 22 are window rows 31 and 32, as the frame starts at y 10.
		EXPECT_EQ(platform->pixelAt(20 + c.x, 31), c.pixel) << std::hex << c.style << std::dec << " at " << c.value << " x " << c.x;
		EXPECT_EQ(platform->pixelAt(20 + c.x, 32), c.pixel) << std::hex << c.style << std::dec << " at " << c.value << " x " << c.x;
		closeWindow();
	}
}

TEST_F(ValueBoxTest, ValueBarPressesOpenThePopupUnlessTouchMissesTheHandle)
{
	IPtr<Binding::IntValue> value = intValue(0, 100, 0);
	UValueBox* box = openBox(Rect(20, 10, 121, 34), UValueBox::kValueBar, value);
	// A press on the strip beside the handle opens the horizontal popup below the client.
	press(80, 32);
	mouse(Record::kUp, 80, 32, 0);
	EXPECT_EQ(popups().calls, 1);
	EXPECT_EQ(popups().orientation, 2);
	// In box coordinates: x is half of the client's 91 points, 101 less the gadget's 10, rounded
	// down; y lies just below the box's height of 24. frameToScreen converts the point in place.
	Point anchor(45, 25);
	box->frameToScreen(anchor);
	EXPECT_EQ(popups().anchor, anchor);

	// With the global slider mode "Touch" only the handle opens it.
	IPtr<Preferences::Manager> manager = owned(new Preferences::Manager);
	Preferences::setManager(manager);
	// Value 1 is the index of Touch in the items, counted from 0.
	Preferences::Definition mode{Preferences::Value(int32(1))};
	mode.items = {u"Jump", u"Touch", u"Ramp", u"Relative"};
	manager->addPreference(mode, Preferences::sliderModePath());
	press(80, 32);
	mouse(Record::kUp, 80, 32, 0);
	EXPECT_EQ(popups().calls, 1);
	press(22, 32);
	mouse(Record::kUp, 22, 32, 0);
	EXPECT_EQ(popups().calls, 2);
	// The manager is global; left in place, its Touch setting would reach beyond this test.
	Preferences::setManager(nullptr);
}

TEST_F(ValueBoxTest, PopupStylesAndOptionClicksOpenTheirSliders)
{
	struct Case
	{
		int32 mode;
		int32 style;
		uint32 modifiers;
		int32 orientation; // 0: no popup
	};
	// Modifier 2 is Option. It opens the vertical slider unless the style asks for the horizontal
	// one or forbids it. On a box whose plain press opens the popup it works the other way round
	// and opens none.
	const Case cases[] = {
	    {0, UValueBox::kPopupSlider, 0, 2},
	    {0, UValueBox::kPopupVerticalSlider, 0, 1},
	    {0, 0, 2, 1},
	    {0, UValueBox::kAltPopupHorizontalSlider, 2, 2},
	    {0, UValueBox::kNoSlider, 2, 0},
	    {0, UValueBox::kPopupSlider, 2, 0},
	    {0, 0, 0, 0},
	    {1, 0, 2, 1},
	    {2, UValueBox::kAltPopupHorizontalSlider, 2, 2},
	    {2, UValueBox::kNoSlider, 2, 0},
	};
	for(const Case& c : cases)
	{
		UValueBox::setMouseMode(c.mode);
		popups() = {};
		IPtr<Binding::IntValue> value = intValue(0, 100, 50);
		UValueBox* box = openBox(Rect(20, 10, 80, 30), c.style, value);
		press(30, 20, 1, int16(c.modifiers));
		mouse(Record::kUp, 30, 20, 0);
		EXPECT_EQ(popups().calls, c.orientation ? 1 : 0) << "mode " << c.mode << std::hex << " style " << c.style;
		if(c.orientation)
		{
			EXPECT_EQ(popups().orientation, c.orientation);
			EXPECT_EQ(popups().control, box);
		}
		EXPECT_FALSE(value->isEditing());
		closeWindow();
	}
}

TEST_F(ValueBoxTest, APopupStyleBoxOpensTheToolkitsPopupSlider)
{
	USlider::setPopupOpener(nullptr);
	IPtr<Binding::IntValue> value = intValue(0, 100, 50);
	openBox(Rect(20, 10, 80, 30), UValueBox::kPopupSlider, value);
	// The press opens the popup, whose drag runs the queued job: it looks and lets go.
	bool sawPopup = false;
	controller->advanceTime(2000);
	controller->postMouse(platform, Record::kMove, 30, 20, 0, 0);
	controller->postMouse(platform, Record::kDown, 30, 20, 1, 0);
	// Queued before processAll, since that call stays in the popup's drag while the button is
	// down; the job clears the button and so ends the drag.
	controller->postJob([&] {
		sawPopup = controller->getFrontPopup() != nullptr;
		controller->setMouseButtons(0);
	});
	controller->processAll();
	mouse(Record::kUp, 30, 20, 0);
	EXPECT_TRUE(sawPopup);
	EXPECT_EQ(controller->getFrontPopup(), nullptr);
	EXPECT_FALSE(value->isEditing());
	EXPECT_EQ(controller->getCursorHideDepth(), 0);
}

TEST_F(ValueBoxTest, HoldingTheLeftButtonInModeOneStepsDownAfterTheDoubleClickInterval)
{
	UValueBox::setMouseMode(UValueBox::kStepOnLeftRightClick);
	IPtr<Binding::IntValue> value = intValue(0, 100, 50);
	Testing::RecordingListener* heard = listen(value);
	UValueBox* box = openBox(Rect(20, 10, 80, 30), 0, value);
	const uint32 d = UController::instance().getDoubleClickTime();
	// A zero interval would let the first step come at once and leave no time for the short click
	// below.
	ASSERT_GT(d, 0u);
	press(30, 20);
	EXPECT_FALSE(box->isEditing());
	EXPECT_EQ(value->getValue(), 50);
	// The repeats speed up: two steps come in the first 2d + 250 ms, one in each of the next 50
	// and 100 ms, then three in 90 ms, which makes 50 - 7 = 43.
	timers.advance(2 * d + 250);
	EXPECT_EQ(value->getValue(), 48);
	timers.advance(50);
	EXPECT_EQ(value->getValue(), 47);
	timers.advance(100);
	EXPECT_EQ(value->getValue(), 46);
	timers.advance(90);
	EXPECT_EQ(value->getValue(), 43);
	mouse(Record::kUp, 30, 20, 0);
	EXPECT_EQ(heard->messages, (std::vector<std::string>{"BeginEdit", "EndEdit"}));
	timers.advance(1000);
	EXPECT_EQ(value->getValue(), 43);

	// A right click shorter than the interval changes nothing but still makes one bracket.
	heard->messages.clear();
	press(30, 20, 4);
	// Stops 10 ms short of the first step, which is due at d. The bracket opens at the press, so
	// it is there even without a step.
	timers.advance(d - 10);
	mouse(Record::kUp, 30, 20, 0);
	EXPECT_EQ(value->getValue(), 43);
	EXPECT_EQ(heard->messages, (std::vector<std::string>{"BeginEdit", "EndEdit"}));
	// Held, the right button steps up.
	press(30, 20, 4);
	timers.advance(d);
	mouse(Record::kUp, 30, 20, 0);
	EXPECT_EQ(value->getValue(), 44);
}

TEST_F(ValueBoxTest, DraggingInModeTwoStepsAtTheFirstPixelThenEveryThird)
{
	UValueBox::setMouseMode(UValueBox::kStepOnClickAndDrag);
	IPtr<Binding::IntValue> value = intValue(0, 100, 50);
	Testing::RecordingListener* heard = listen(value);
	openBox(Rect(20, 10, 80, 30), 0, value);
	press(30, 20);
	// Steps fall at pixels 1, 3 and 6 above the press point; the sideways movement does not count.
	const int32 expected[] = {51, 51, 52, 52, 52, 53};
	for(int32 i = 0; i < 6; i++)
	{
		mouse(Record::kMove, 30 + i, 19 - i, 1);
		EXPECT_EQ(value->getValue(), expected[i]) << "pixel " << i + 1;
	}
	// Seven pixels down in one event: two steps down.
	mouse(Record::kMove, 40, 21, 1);
	EXPECT_EQ(value->getValue(), 51);
	mouse(Record::kUp, 40, 21, 0);
	EXPECT_EQ(heard->messages, (std::vector<std::string>{"BeginEdit", "EndEdit"}));

	// The same seven pixels one at a time.
	value->setValue(50);
	press(30, 20);
	for(int32 y = 19; y >= 17; y--)
		mouse(Record::kMove, 30, y, 1);
	EXPECT_EQ(value->getValue(), 52);
	for(int32 y = 18; y <= 24; y++)
		mouse(Record::kMove, 30, y, 1);
	EXPECT_EQ(value->getValue(), 50);
	mouse(Record::kUp, 30, 24, 0);

	// A wide range moves by 1 % per step, 0.2 % with Shift.
	IPtr<Binding::IntValue> wide = intValue(0, 1000, 500);
	UValueBox* box = openBox(Rect(20, 10, 80, 30), 0, wide);
	press(30, 20);
	mouse(Record::kMove, 30, 19, 1);
	EXPECT_EQ(wide->getValue(), 510);
	// Pixel 3 is passed on the way from 1 to 4, which makes one step; Shift is down for this
	// event, so it is 2 and not 10.
	mouse(Record::kMove, 30, 16, 1, 1);
	EXPECT_EQ(wide->getValue(), 512);
	mouse(Record::kUp, 30, 16, 0);
	EXPECT_FALSE(box->isEditing());
}

TEST_F(ValueBoxTest, OptionDuringADragOpensThePopupOnceAndLeavesTheValue)
{
	UValueBox::setMouseMode(UValueBox::kStepOnClickAndDrag);
	IPtr<Binding::IntValue> value = intValue(0, 100, 50);
	UValueBox* box = openBox(Rect(20, 10, 80, 30), UValueBox::kNoSlider, value);
	press(30, 20);
	// Five moves with Option held, 17 pixels in all, give one popup and no step. The style
	// kNoSlider, which blocks the popup at an Option press, does not block it here.
	for(int32 y = 19; y > 0; y -= 4)
		mouse(Record::kMove, 30, y, 1, 2);
	mouse(Record::kUp, 30, 3, 0);
	EXPECT_EQ(value->getValue(), 50);
	EXPECT_EQ(popups().calls, 1);
	EXPECT_EQ(popups().control, box);
	EXPECT_EQ(popups().orientation, 1);
}

TEST_F(ValueBoxTest, TheMiddleButtonIsASpringLoadedLever)
{
	IPtr<Binding::IntValue> value = intValue(0, 1000, 500);
	// Steps of one instead of 1 % make the ticks countable: 10 in 160 ms is one per 16 ms.
	value->setFlags(0x8000, true);
	Testing::RecordingListener* heard = listen(value);
	openBox(Rect(20, 10, 80, 30), 0, value);
	press(30, 20, 2);
	// No step before the pointer moves.
	timers.advance(100);
	EXPECT_EQ(value->getValue(), 500);
	mouse(Record::kMove, 30, 21, 2);
	timers.advance(160);
	EXPECT_EQ(value->getValue(), 510);
	// Above the press point it falls; Shift doubles the steps.
	mouse(Record::kMove, 30, 12, 2);
	// Eight pixels above run at the same rate as one pixel below: three ticks in 48 ms.
	timers.advance(48);
	EXPECT_EQ(value->getValue(), 507);
	UController::instance().setModifiers(1);
	// No mouse event is sent after the modifier change, so the tick itself has to read it: two
	// ticks of two steps, 507 to 503.
	timers.advance(32);
	EXPECT_EQ(value->getValue(), 503);
	UController::instance().setModifiers(0);
	mouse(Record::kUp, 30, 12, 0);
	timers.advance(160);
	EXPECT_EQ(value->getValue(), 503);
	EXPECT_EQ(heard->messages, (std::vector<std::string>{"BeginEdit", "EndEdit"}));
}

TEST_F(ValueBoxTest, CloseAfterChangeClosesTheWindowAfterEveryGesture)
{
	UValueBox::setMouseMode(UValueBox::kStepOnClickAndDrag);
	IPtr<Binding::IntValue> value = intValue(0, 100, 50);
	openBox(Rect(20, 10, 80, 30), UValueBox::kCloseAfterChange, value);
	press(30, 20);
	// Nothing was moved or changed: the end of the gesture is what closes the window. Pending
	// events are run before looking, and the box must not be used after that.
	mouse(Record::kUp, 30, 20, 0);
	UController::instance().processPendingEvents();
	EXPECT_EQ(value->getValue(), 50);
	EXPECT_FALSE(controlWindow->isWindowLive());
}

TEST_F(ValueBoxTest, AGestureClosesItsBracketOnItsOwnValueWhenTheBoxIsReboundOrGoes)
{
	UValueBox::setMouseMode(UValueBox::kStepOnClickAndDrag);
	IPtr<Binding::IntValue> first = intValue(0, 100, 50);
	Testing::RecordingListener* heard = listen(first);
	IPtr<Binding::IntValue> second = intValue(0, 100, 50);
	UValueBox* box = openBox(Rect(20, 10, 80, 30), 0, first);
	press(30, 20);
	EXPECT_TRUE(first->isEditing());
	// Rebinding must end the bracket on the value it began on; left open, first would stay in
	// editing with no gesture to close it.
	box->setValue(second);
	EXPECT_FALSE(first->isEditing());
	EXPECT_FALSE(second->isEditing());
	EXPECT_EQ(heard->messages, (std::vector<std::string>{"BeginEdit", "EndEdit"}));
	mouse(Record::kUp, 30, 20, 0);
	ASSERT_NE(box->getMouseEditing(), nullptr);
	EXPECT_EQ(box->getMouseEditing()->getValue(), second.get());

	// The box goes during a gesture while a timer runs: the bracket closes, no tick comes late.
	UValueBox::setMouseMode(UValueBox::kStepOnLeftRightClick);
	press(30, 20);
	EXPECT_TRUE(second->isEditing());
	closeWindow();
	EXPECT_FALSE(second->isEditing());
	// Far beyond the double-click interval: a timer still running would step second down from 50
	// on behalf of a box that is gone.
	timers.advance(2000);
	EXPECT_EQ(second->getValue(), 50);
}

TEST_F(ValueBoxTest, TheMouseModeFollowsItsPreference)
{
	UValueBox::initMouseModePreference();
	// No manager is set yet, and the mode has to work without one.
	UValueBox::setMouseMode(2);
	EXPECT_EQ(UValueBox::getMouseMode(), 2);
	UValueBox::setMouseMode(0);

	IPtr<Preferences::Manager> manager = owned(new Preferences::Manager);
	Preferences::setManager(manager);
	UValueBox::initMouseModePreference();
	const Preferences::Path& path = UValueBox::mouseModePath();
	EXPECT_EQ(path.getName(), u"Value Box Mode");
	ASSERT_NE(manager->findPreference(path), nullptr);
	std::optional<Preferences::Value> stored = manager->getValue(path);
	ASSERT_TRUE(stored.has_value());
	EXPECT_EQ(stored->getInt(), 0);
	UValueBox::setMouseMode(1);
	EXPECT_EQ(UValueBox::getMouseMode(), 1);
	EXPECT_EQ(manager->getValue(path)->getInt(), 1);
	// 7 is no mode. The manager may refuse it or take it; the check fails if the box class follows
	// it.
	EXPECT_FALSE(manager->setValue(path, Preferences::Value(int32(7))) && UValueBox::getMouseMode() == 7);
	// Back to 0 before the manager goes, as the mode is static and outlives both manager and test.
	UValueBox::setMouseMode(0);
	Preferences::setManager(nullptr);
	EXPECT_EQ(UValueBox::getMouseMode(), 0);
}

} // namespace ValueBoxTesting

} // namespace Quillmark::HeadlessTesting
