// The sliders' mouse logic on a slider stand-in: handle rectangles, the four modes, fine
// dragging, snapping to the default and the step grid, ramps on a test clock, controls without
// a track, and a scripted drag drawn in a headless window.

#include "base/values/IntValue.h"
#include "core/ComponentContext.h"
#include "core/ProcessClock.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/app/UController.h"
#include "gui/controls/SliderLogicImpl.h"
#include "gui/values/FloatValue.h"
#include "platform/headless/tests/HeadlessTestSupport.h"
#include "ui/platform/IWindowPeer.h"

#include <cmath>

namespace Quillmark::HeadlessTesting {

namespace SliderLogicTesting {

// A slider control as the controls layer makes one: it owns its logic, hands it its events and
// draws a white track with a black handle where the logic says.
class SliderStandIn : public UView, public ISliderComponent
{
public:
	// The logic is built last, in the body, because replaceLogic reads handle and hands the logic
	// a pointer to this object.
	SliderStandIn(const Rect& rect, Binding::Value* value, int32 style, int16 mode, int32 handle)
	: UView(rect, u"slider"), value(value), handle(handle)
	{
		replaceLogic(style, mode);
	}
	// The gesture ends while value and the view are still alive, so an open edit can be closed.
	// Detaching afterwards matters because the logic is reference counted and must not keep a
	// pointer to a destroyed control.
	~SliderStandIn() override
	{
		logic->endGesture();
		logic->setComponent(nullptr);
	}

	// A new style replaces the logic; a gesture in progress ends first.
	void replaceLogic(int32 style, int16 mode)
	{
		if(logic)
		{
			logic->endGesture();
			logic->setComponent(nullptr);
		}
		// From here the order counts: attached() needs the component for its bounds, from which it
		// can derive a margin, so the component and the handle size go in first.
		logic = Core::ReferencePtr<SliderLogicImpl>::adopt(new SliderLogicImpl(style, mode));
		logic->setComponent(this);
		logic->setHandleSize(handle);
		logic->attached();
	}

	UView* getControl() override { return this; }
	Binding::Value* getValue() override { return value; }
	// Client coordinates, so every handle rectangle is relative to the slider's own corner. A
	// handle at 45..55 here shows at 65..75 in a window that holds the slider at x = 20.
	Rect getBounds() override { return getClientBounds(); }
	// The requested size is used unchanged; the expected rectangles in the tests rely on a handle
	// of exactly 10.
	int32 getHandleThickness(int32 handleSize) override { return handleSize; }

	bool onMouseDown(const Point& where) override { return logic->onMouseDown(where); }
	bool onMouseMoved(const Point& where) override { return logic->onMouseMoved(where); }
	bool onMouseUp(const Point& where) override { return logic->onMouseUp(where); }
	void onIdle() override { logic->onIdle(); }
	// The logic was already told once in replaceLogic, before the view had a parent; it is told
	// again now that the view really sits in one.
	bool attached(UView* parent) override
	{
		bool result = UView::attached(parent);
		logic->attached();
		return result;
	}
	int32 draw(const Rect& updateRect) override
	{
		// Reads the value first, so that the handle is painted where the value is now and not
		// where the last mouse event left it.
		logic->syncFromValue();
		GTK::PortDevice port(this);
		port.setBrush(GTK::Brush(GTK::Color(0xFFFFFFFFu)));
		port.fillRect(getClientBounds());
		port.setBrush(GTK::Brush(GTK::Color(0xFF000000u)));
		port.fillRect(logic->getHandleRect());
		return UView::draw(updateRect);
	}

	SliderLogicImpl& getLogic() { return *logic; }

private:
	// A counted reference: a test may pass a temporary value, which then lives only through the
	// slider.
	IPtr<Binding::Value> value;
	// Kept so that a logic created later by replaceLogic gets the same handle size as the first
	// one.
	int32 handle;
	Core::ReferencePtr<SliderLogicImpl> logic;
};

// Time stands still until a test writes to now, which makes ramp timing exact and independent of
// the machine's speed.
struct TestClock : Time::IProcessClock
{
	uint32 now = 0;
	// Widened before the multiplication: 5000 ms is 5000000000 ns, which no longer fits 32 bits.
	int64 nanoseconds() override { return int64(now) * 1000000; }
	int64 milliseconds() override { return now; }
	uint32 processMilliseconds() override { return now; }
};

// Swaps the process clock for one the test sets by hand and starts and ends each test with no
// modifier keys held, since the controller is a shared instance.
class SliderLogicTest : public HeadlessTest
{
protected:
	void SetUp() override
	{
		HeadlessTest::SetUp();
		Time::installDefaultProcessClock();
		// Set after the default clock so that this one wins. The record only borrows the clock,
		// which remains a member of the fixture.
		application->registry().set(Core::makeBorrowedRecord<Time::IProcessClock>(&clock));
		UController::instance().setModifiers(0);
	}
	void TearDown() override
	{
		UController::instance().setModifiers(0);
		HeadlessTest::TearDown();
		// The borrowed clock dies with the fixture object, so the default one takes its place
		// before that happens.
		Time::installDefaultProcessClock();
	}

	// A horizontal float slider 100 × 20 with a handle of 10 (unless said otherwise), not in a
	// window.
	IPtr<SliderStandIn> makeSlider(Binding::Value* value, int32 style, int16 mode, const Rect& rect = Rect(0, 0, 100, 20),
	                               int32 handle = 10)
	{
		return owned(new SliderStandIn(rect, value, style, mode, handle));
	}
	// The start value is plain, not normalized: 2 in a range of 0..10 reads back as 0.2
	// normalized.
	static IPtr<Binding::FloatValue> floatValue(float start, float minimum = 0.f, float maximum = 1.f)
	{
		IPtr<Binding::FloatValue> value = owned(new Binding::FloatValue(minimum, maximum));
		value->setFloat(start);
		return value;
	}

	TestClock clock;
};

// The handle travels the length minus its own size: 100 - 10 = 90 points. A value of 0.25 inverted
// becomes 0.75, which is 67.5 and rounds to 68.
TEST_F(SliderLogicTest, HandleRectanglesFollowOrientationReverseInversionAndMargins)
{
	struct Case
	{
		const char* what;
		int32 style;
		// Sets bit 4 in the value's type. The rows show that the direction flips only when this
		// and style 0x2 are both present.
		bool reverseType;
		// Taken off both ends, and only under style 0x8: with 5 the travel is 100 - 10 - 10 = 80,
		// so the maximum puts the handle at 5 + 80 = 85.
		int32 margin;
		Rect bounds;
		float value;
		Rect handle;
	};
	const Rect wide(0, 0, 100, 20);
	const Rect tall(0, 0, 20, 100);
	const Case cases[] = {
	    {"middle", 0, false, 0, wide, 0.5f, Rect(45, 0, 55, 20)},
	    {"maximum", 0, false, 0, wide, 1.f, Rect(90, 0, 100, 20)},
	    {"minimum", 0, false, 0, wide, 0.f, Rect(0, 0, 10, 20)},
	    {"a third rounds to the nearest pixel", 0, false, 0, wide, 1.f / 3.f, Rect(30, 0, 40, 20)},
	    {"vertical maximum at the top", 0x1, false, 0, tall, 1.f, Rect(0, 0, 20, 10)},
	    {"vertical minimum at the bottom", 0x1, false, 0, tall, 0.f, Rect(0, 90, 20, 100)},
	    {"reversed value", 0x2, true, 0, wide, 1.f, Rect(0, 0, 10, 20)},
	    {"reverse flag not honoured", 0, true, 0, wide, 1.f, Rect(90, 0, 100, 20)},
	    {"reverse style without the flag", 0x2, false, 0, wide, 1.f, Rect(90, 0, 100, 20)},
	    {"vertical reversed", 0x3, true, 0, tall, 1.f, Rect(0, 90, 20, 100)},
	    {"inverted", 0x4, false, 0, wide, 1.f, Rect(0, 0, 10, 20)},
	    {"inverted quarter", 0x4, false, 0, wide, 0.25f, Rect(68, 0, 78, 20)},
	    {"margin 5 middle", 0x8, false, 5, wide, 0.5f, Rect(45, 0, 55, 20)},
	    {"margin 5 maximum", 0x8, false, 5, wide, 1.f, Rect(85, 0, 95, 20)},
	    {"margin without its style", 0, false, 5, wide, 1.f, Rect(90, 0, 100, 20)},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		IPtr<Binding::FloatValue> value = floatValue(c.value);
		if(c.reverseType)
			value->setType(value->getType() | 4);
		IPtr<SliderStandIn> slider = makeSlider(value, c.style, 0, c.bounds);
		// Replaces any margin that attaching worked out from the control's thickness; the sync
		// that follows places the handle with the new one.
		slider->getLogic().setHandleMargin(c.margin);
		slider->getLogic().syncFromValue();
		EXPECT_EQ(slider->getLogic().getHandleRect(), c.handle);
	}
	// With the margin style and no margin yet, attaching takes two thirds of the thickness.
	IPtr<SliderStandIn> slider = makeSlider(floatValue(0), 0x8, 0, Rect(0, 0, 100, 30));
	EXPECT_EQ(slider->getLogic().getHandleMargin(), 20);
	// A handle size of -1 is ignored.
	slider->getLogic().setHandleSize(-1);
	EXPECT_EQ(slider->getLogic().getHandleSize(), 10);
}

// Presses, moves once and releases per row. A press on the track puts the handle's near edge 4
// points before the pointer when horizontal (80 gives 76) and 5 when vertical (20 gives 15); a
// press on the handle keeps the distance to its edge.
TEST_F(SliderLogicTest, ClicksAndDragsFollowTheMode)
{
	struct Case
	{
		const char* what;
		int16 mode;
		int32 style;
		// Held from before the press until after the release, since the press already picks its
		// behaviour by them.
		uint32 modifiers;
		Rect bounds;
		Point down;
		// What the press returns. A press can be handled and still change nothing, as in touch
		// mode beside the handle; only the handle-only style turns it down.
		bool handled;
		float afterDown;
		Point move;
		float afterMove;
	};
	const Rect wide(0, 0, 100, 20);
	const Rect tall(0, 0, 20, 100);
	// The value starts at 0.5: the handle spans 45..55 (horizontal) or 45..55 from the top.
	const Case cases[] = {
	    {"jump: the grab point goes under the pointer", 0, 0, 0, wide, Point(80, 10), true, 76.f / 90, Point(85, 10), 81.f / 90},
	    {"jump on the handle keeps the offset", 0, 0, 0, wide, Point(50, 10), true, 0.5f, Point(59, 10), 54.f / 90},
	    {"touch beside the handle does nothing", 1, 0, 0, wide, Point(80, 10), true, 0.5f, Point(85, 10), 0.5f},
	    {"touch with Alt jumps", 1, 0, 0x2, wide, Point(80, 10), true, 76.f / 90, Point(85, 10), 81.f / 90},
	    {"touch on the handle drags", 1, 0, 0, wide, Point(50, 10), true, 0.5f, Point(59, 10), 54.f / 90},
	    {"relative beside the handle moves from where it was", 3, 0, 0, wide, Point(80, 10), true, 0.5f, Point(90, 10),
	     56.f / 90},
	    {"handle only refuses a click beside it", 0, 0x20, 0, wide, Point(80, 10), false, 0.5f, Point(85, 10), 0.5f},
	    {"vertical jump", 0, 0x1, 0, tall, Point(10, 20), true, 1.f - 15.f / 90, Point(10, 30), 1.f - 25.f / 90},
	    {"inverted jump", 0, 0x4, 0, wide, Point(80, 10), true, 1.f - 76.f / 90, Point(85, 10), 1.f - 81.f / 90},
	    {"modal jump ends its edit at once", 0, 0x10, 0, wide, Point(80, 10), true, 76.f / 90, Point(85, 10), 76.f / 90},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		IPtr<Binding::FloatValue> value = floatValue(0.5f);
		IPtr<SliderStandIn> slider = makeSlider(value, c.style, 0, c.bounds);
		// The slider was made with mode 0; swapping the logic here also runs the replacement path
		// in every row.
		slider->replaceLogic(c.style, c.mode);
		UController::instance().setModifiers(c.modifiers);
		EXPECT_EQ(slider->onMouseDown(c.down), c.handled);
		EXPECT_NEAR(value->getNormalized(), c.afterDown, 1e-5);
		slider->onMouseMoved(c.move);
		EXPECT_NEAR(value->getNormalized(), c.afterMove, 1e-5);
		slider->onMouseUp(c.move);
		// Holds for the refused press and for the modal row too: whatever the press did, no
		// gesture or edit may remain open after the release.
		EXPECT_FALSE(slider->getLogic().isTracking());
		EXPECT_FALSE(value->isEditing());
		UController::instance().setModifiers(0);
	}
}

// The press at 50 grabs the handle 5 points from its edge, so a pointer at 59 means 54 / 90 = 0.6.
// Fine mode takes a tenth of the way from 0.5, which gives 0.51.
TEST_F(SliderLogicTest, ShiftMovesATenthAndReleasingItContinuesFromThePointer)
{
	IPtr<Binding::FloatValue> value = floatValue(0.5f);
	IPtr<SliderStandIn> slider = makeSlider(value, 0, SliderLogicImpl::kTouch);
	ASSERT_TRUE(slider->onMouseDown(Point(50, 10)));
	UController::instance().setModifiers(0x1);
	slider->onMouseMoved(Point(59, 10));
	EXPECT_NEAR(value->getNormalized(), 0.5f + (54.f / 90 - 0.5f) / 10, 1e-5);
	slider->onMouseMoved(Point(68, 10));
	// Measured from the start of the drag and not from the last fine position: 0.5 + (0.7 - 0.5) /
	// 10 = 0.52.
	EXPECT_NEAR(value->getNormalized(), 0.5f + (63.f / 90 - 0.5f) / 10, 1e-5);
	// Shift with another key is not fine mode.
	UController::instance().setModifiers(0x1 | 0x8);
	slider->onMouseMoved(Point(69, 10));
	// Leaving fine mode drops the scaled distance, so the value jumps from 0.52 to the pointer's
	// own place, 64 / 90 or about 0.71.
	EXPECT_NEAR(value->getNormalized(), 64.f / 90, 1e-5);
	UController::instance().setModifiers(0);
	slider->onMouseMoved(Point(70, 10));
	EXPECT_NEAR(value->getNormalized(), 65.f / 90, 1e-5);
	slider->onMouseUp(Point(70, 10));
}

TEST_F(SliderLogicTest, DraggingAcrossTheDefaultStopsOnItAndStepsSnapToTheGrid)
{
	IPtr<Binding::FloatDefValue> value = owned(new Binding::FloatDefValue(0.f, 10.f, 5.f));
	value->setFloat(2.f);
	IPtr<SliderStandIn> slider = makeSlider(value, 0, SliderLogicImpl::kJump);
	// Handle at 18..28; grab it in its middle and pull across the default.
	ASSERT_TRUE(slider->onMouseDown(Point(23, 10)));
	slider->onMouseMoved(Point(80, 10));
	EXPECT_FLOAT_EQ(value->getFloat(), 5.f);
	slider->onMouseMoved(Point(81, 10));
	// The stop lasts for one move: starting from the default itself, the next point is followed
	// freely.
	EXPECT_NEAR(value->getNormalized(), 76.f / 90, 1e-5);
	slider->onMouseUp(Point(81, 10));

	struct Case
	{
		float minimum, maximum, step;
		// Pointer position of the move. The grab is 4 points into the handle, so x = 32 means 28 /
		// 90 of the range, or 3.11 in 0..10.
		int32 x;
		float expected;
	};
	// The last row goes past the end: 98 - 4 = 94 exceeds the travel of 90 and is held at the
	// maximum.
	const Case cases[] = {
	    {0.f, 10.f, 2.5f, 32, 2.5f}, // 3.11: the nearest multiple is 2.5
	    {0.f, 10.f, 2.5f, 40, 5.f},  // 4.0 rounds up
	    {-1.f, 1.f, 0.5f, 54, 0.f},   // the grid lies where the plain value is a multiple
	    {-1.f, 1.f, 0.5f, 76, 0.5f},
	    {-1.f, 1.f, 0.5f, 98, 1.f},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(std::to_string(c.minimum) + ".." + std::to_string(c.maximum) + " x " + std::to_string(c.x));
		IPtr<Binding::FloatValue> stepped = floatValue(c.minimum, c.minimum, c.maximum);
		stepped->setStep(c.step);
		IPtr<SliderStandIn> grid = makeSlider(stepped, SliderLogicImpl::kStepped, SliderLogicImpl::kJump);
		// The handle is at 0..10: a click at 4 grabs it without moving it.
		ASSERT_TRUE(grid->onMouseDown(Point(4, 10)));
		grid->onMouseMoved(Point(c.x, 10));
		// Checked before the release, which is sent at the origin and not at the place of the last
		// move.
		EXPECT_NEAR(stepped->getFloat(), c.expected, 1e-4);
		grid->onMouseUp(Point(0, 0));
	}
}

TEST_F(SliderLogicTest, ControlsWithoutATrackAndEmptyRangesLeaveTheValue)
{
	// Narrower than its handle: no track to map onto.
	IPtr<Binding::FloatValue> value = floatValue(0.3f);
	// The travel would be 8 - 10 = -2 points. Moves in both directions check that neither end of
	// the range is forced onto the value.
	IPtr<SliderStandIn> narrow = makeSlider(value, 0, SliderLogicImpl::kJump, Rect(0, 0, 8, 20));
	EXPECT_TRUE(narrow->onMouseDown(Point(6, 10)));
	narrow->onMouseMoved(Point(7, 10));
	narrow->onMouseMoved(Point(1, 10));
	narrow->onMouseUp(Point(1, 10));
	EXPECT_FLOAT_EQ(value->getFloat(), 0.3f);
	// As tall as its handle in the vertical style, so the travel is exactly 0, the case where a
	// division by it would show.
	IPtr<SliderStandIn> exact = makeSlider(value, 0x1, SliderLogicImpl::kJump, Rect(0, 0, 20, 10));
	EXPECT_TRUE(exact->onMouseDown(Point(5, 2)));
	exact->onMouseMoved(Point(5, 9));
	exact->onMouseUp(Point(5, 9));
	EXPECT_FLOAT_EQ(value->getFloat(), 0.3f);

	// An empty float range has no steps, and nothing divides by it.
	IPtr<Binding::FloatValue> empty = floatValue(0.5f, 0.5f, 0.5f);
	empty->setStep(0.1f);
	// The two modes reach the step by different ways: jumping maps a position onto the grid,
	// ramping adds a step to the value.
	for(int16 mode : {SliderLogicImpl::kJump, SliderLogicImpl::kRamp})
	{
		IPtr<SliderStandIn> slider = makeSlider(empty, SliderLogicImpl::kStepped, mode);
		EXPECT_TRUE(slider->onMouseDown(Point(90, 10)));
		slider->onMouseMoved(Point(95, 10));
		slider->onMouseUp(Point(95, 10));
		EXPECT_FLOAT_EQ(empty->getFloat(), 0.5f);
	}

	// A disabled value ignores clicks.
	IPtr<Binding::FloatValue> disabled = floatValue(0.5f);
	disabled->setEnabled(false);
	IPtr<SliderStandIn> off = makeSlider(disabled, 0, SliderLogicImpl::kJump);
	// The click still counts as handled, although no gesture starts.
	EXPECT_TRUE(off->onMouseDown(Point(90, 10)));
	EXPECT_FALSE(off->getLogic().isTracking());
	EXPECT_FLOAT_EQ(disabled->getFloat(), 0.5f);
	// The cached position still reads -1, so the ignored click did not store one.
	EXPECT_EQ(off->getLogic().getCachedPosition(), -1.f);
}

// The times (ms after the press) at which a held ramp changed the value, polling every 10 ms.
std::vector<uint32> rampStepTimes(SliderStandIn& slider, Binding::Value& value, TestClock& clock, const Point& at,
                                  uint32 start, uint32 until, std::vector<float>* values = nullptr)
{
	std::vector<uint32> times;
	// Taken before the press, so that a step made by the press itself is recorded at time 0.
	float last = value.getNormalized();
	clock.now = start;
	EXPECT_TRUE(slider.onMouseDown(at));
	// Ends early when the ramp finishes by itself; until only bounds the wait.
	for(uint32 elapsed = 0; elapsed <= until && slider.getLogic().isTracking(); elapsed += 10)
	{
		// Unsigned addition wraps. From 0xFFFFFF00 the poll at 250 ms is still below the top and
		// the one at 260 ms reads 4, so the ramp's interval has to survive the jump back.
		clock.now = start + elapsed;
		// The press already stands for time 0. Later polls repeat the same point, so a change in
		// the value comes from time passing and not from movement.
		if(elapsed > 0)
			slider.onMouseMoved(at);
		if(value.getNormalized() != last)
		{
			times.push_back(elapsed);
			last = value.getNormalized();
			if(values)
				values->push_back(last);
		}
	}
	return times;
}

// The pointer stays at 95 while four steps from 0.2 bring the handle only to about 22..32, so the
// ramp cannot reach it and stop during the measurement.
TEST_F(SliderLogicTest, RampsStepAtOnceAfterHalfASecondThenEveryFiftyMilliseconds)
{
	struct Case
	{
		const char* what;
		uint32 startTime;
		uint32 modifiers;
		float step;
	};
	const Case cases[] = {
	    {"plain", 1000, 0, 0.01f},
	    {"with Shift", 1000, 0x1, 1.f / 300},
	    {"across the clock's wrap", 0xFFFFFF00u, 0, 0.01f},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		IPtr<Binding::FloatValue> value = floatValue(0.2f);
		IPtr<SliderStandIn> slider = makeSlider(value, 0, SliderLogicImpl::kRamp);
		UController::instance().setModifiers(c.modifiers);
		std::vector<float> values;
		// 640 lies between the fourth change at 610 and the next one due at 660, so exactly four
		// are seen.
		std::vector<uint32> times = rampStepTimes(*slider, *value, clock, Point(95, 10), c.startTime, 640, &values);
		// The check of the interval looks at the previous call's time, one poll late.
		EXPECT_EQ(times, (std::vector<uint32>{0, 510, 560, 610}));
		ASSERT_EQ(values.size(), 4u);
		for(size_t i = 0; i < values.size(); i++)
			EXPECT_NEAR(values[i], 0.2f + c.step * float(i + 1), 1e-5) << i;
		slider->onMouseUp(Point(95, 10));
		UController::instance().setModifiers(0);
	}

	// A ramp to the left steps down; one on an integer value 0..10 steps a whole unit.
	IPtr<Binding::FloatValue> down = floatValue(0.5f);
	IPtr<SliderStandIn> left = makeSlider(down, 0, SliderLogicImpl::kRamp);
	clock.now = 0;
	ASSERT_TRUE(left->onMouseDown(Point(5, 10)));
	EXPECT_NEAR(down->getNormalized(), 0.49f, 1e-5);
	left->onMouseUp(Point(5, 10));
	IPtr<Binding::IntValue> units = owned(new Binding::IntValue(0, 10));
	units->setValue(2);
	IPtr<SliderStandIn> integer = makeSlider(units, 0, SliderLogicImpl::kRamp);
	ASSERT_TRUE(integer->onMouseDown(Point(95, 10)));
	// One unit of 0..10 is 0.1 normalized, ten times the step of the float value above.
	EXPECT_EQ(units->getValue(), 3);
	integer->onMouseUp(Point(95, 10));
	// With Alt the click jumps instead of ramping.
	UController::instance().setModifiers(0x2);
	IPtr<Binding::FloatValue> jumped = floatValue(0.2f);
	IPtr<SliderStandIn> alt = makeSlider(jumped, 0, SliderLogicImpl::kRamp);
	// The handle's edge would go to 95 - 4 = 91, beyond the travel of 90, hence exactly the
	// maximum.
	ASSERT_TRUE(alt->onMouseDown(Point(95, 10)));
	EXPECT_FALSE(alt->getLogic().isRamping());
	EXPECT_NEAR(jumped->getNormalized(), 1.f, 1e-5);
	alt->onMouseUp(Point(95, 10));
}

TEST_F(SliderLogicTest, ARampStopsWhenTheHandleReachesThePointer)
{
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 10));
	value->setValue(1);
	IPtr<SliderStandIn> slider = makeSlider(value, 0, SliderLogicImpl::kRamp);
	// The changes need well under 3000 ms; the limit only keeps a ramp that fails to stop from
	// looping forever.
	std::vector<uint32> times = rampStepTimes(*slider, *value, clock, Point(60, 10), 0, 3000);
	// No release is sent in this test: the ramp itself must end both the gesture and the value's
	// edit.
	EXPECT_FALSE(slider->getLogic().isTracking());
	EXPECT_FALSE(value->isEditing());
	// Handle 54..64 at 6 covers the pointer at 60: five steps from 1.
	EXPECT_EQ(value->getValue(), 6);
	EXPECT_EQ(times.size(), 5u);
}

// Puts the slider into a real window of the headless platform, so that events pass through the
// window's mouse capture and the drawing can be read back as pixels.
class SliderWindowTest : public SliderLogicTest
{
protected:
	// The window closes while the test clock is still installed and the harness still runs; the
	// base class takes those down afterwards.
	void TearDown() override
	{
		if(subject)
			subject->closeAndRelease();
		subject.reset();
		SliderLogicTest::TearDown();
	}
	// A window with the slider at (20, 20), 100 × 20, handle 10.
	SliderStandIn* openWithSlider(Binding::Value* value, int32 style, int16 mode)
	{
		subject = owned(new UWindow(Rect(100, 100, 260, 160), 0, u"slider"));
		auto* slider = new SliderStandIn(Rect(20, 20, 120, 40), value, style, mode, 10);
		subject->addView(slider);
		subject->open();
		platform = platformOf(*subject);
		// Carries out the pending drawing, so a test can read pixels as soon as this returns.
		controller->flush();
		return slider;
	}
	// Coordinates are the window's: x = 25 is 5 in the slider. The queue is emptied before
	// returning, so the effects can be checked on the next line.
	void mouse(int32 kind, double x, double y, uint16 buttons)
	{
		controller->postMouse(platform, kind, x, y, buttons, 0);
		controller->processAll();
	}
	void savePicture(const char* name) { HeadlessTest::savePicture(platform, name); }

	IPtr<UWindow> subject;
	HeadlessWindow* platform = nullptr;
};

TEST_F(SliderWindowTest, AScriptedDragDrawsTheHandleWhereThePointerLeftIt)
{
	IPtr<Binding::FloatValue> value = floatValue(0.f);
	SliderStandIn* slider = openWithSlider(value, 0, SliderLogicImpl::kJump);
	ASSERT_NE(platform, nullptr);
	// At the minimum the handle covers 20..30 in the window, so 25 is black and 80 is bare track.
	EXPECT_EQ(platform->pixelAt(25, 30), 0xFF000000u);
	EXPECT_EQ(platform->pixelAt(80, 30), 0xFFFFFFFFu);

	// Grab the handle at its middle and pull it 45 points to the right.
	mouse(UI::Platform::MouseEventRecord::kMove, 25, 30, 0);
	mouse(UI::Platform::MouseEventRecord::kDown, 25, 30, 1);
	EXPECT_TRUE(slider->getLogic().isTracking());
	// The capture keeps later moves coming to the slider even where the pointer leaves it.
	EXPECT_EQ(subject->getMouseCaptureView(), slider);
	mouse(UI::Platform::MouseEventRecord::kMove, 50, 30, 1);
	mouse(UI::Platform::MouseEventRecord::kMove, 70, 30, 1);
	mouse(UI::Platform::MouseEventRecord::kUp, 70, 30, 0);
	EXPECT_FALSE(slider->getLogic().isTracking());
	EXPECT_FALSE(value->isEditing());
	EXPECT_NEAR(value->getNormalized(), 45.f / 90, 1e-5);
	// Asks for a full repaint and carries it out, so that the pixels below show the final value.
	slider->invalid();
	controller->flush();
	savePicture("slider-after-drag.png");
	// The handle spans 65..75 in the window (45..55 in the slider).
	EXPECT_EQ(platform->pixelAt(66, 30), 0xFF000000u);
	EXPECT_EQ(platform->pixelAt(74, 30), 0xFF000000u);
	EXPECT_EQ(platform->pixelAt(63, 30), 0xFFFFFFFFu);
	EXPECT_EQ(platform->pixelAt(76, 30), 0xFFFFFFFFu);
	// The old place of the handle must be white again, which shows that the track was repainted
	// under it.
	EXPECT_EQ(platform->pixelAt(25, 30), 0xFFFFFFFFu);
}

// Checks the two ways a gesture ends without a release: replacing the logic, and telling the logic
// that its control was removed.
TEST_F(SliderWindowTest, ANewStyleDuringAGestureEndsIt)
{
	IPtr<Binding::FloatValue> value = floatValue(0.f);
	SliderStandIn* slider = openWithSlider(value, 0, SliderLogicImpl::kJump);
	mouse(UI::Platform::MouseEventRecord::kMove, 25, 30, 0);
	mouse(UI::Platform::MouseEventRecord::kDown, 25, 30, 1);
	ASSERT_TRUE(value->isEditing());
	slider->replaceLogic(SliderLogicImpl::kVertical, SliderLogicImpl::kJump);
	EXPECT_FALSE(value->isEditing());
	// Ending the gesture must also give up the mouse capture, or the window would go on sending
	// events to a slider that tracks nothing.
	EXPECT_EQ(subject->getMouseCaptureView(), nullptr);
	// This release reaches the new logic, which never saw the press.
	mouse(UI::Platform::MouseEventRecord::kUp, 25, 30, 0);
	// A control leaving its window ends its gesture too.
	slider->replaceLogic(0, SliderLogicImpl::kJump);
	mouse(UI::Platform::MouseEventRecord::kDown, 25, 30, 1);
	ASSERT_TRUE(slider->getLogic().isTracking());
	// Called directly on the logic while the view stays in its window, so the next release still
	// has somewhere to go.
	slider->getLogic().removed();
	EXPECT_FALSE(slider->getLogic().isTracking());
	EXPECT_FALSE(value->isEditing());
	mouse(UI::Platform::MouseEventRecord::kUp, 25, 30, 0);
}

} // namespace SliderLogicTesting

} // namespace Quillmark::HeadlessTesting
