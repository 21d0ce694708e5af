// The meter that sweeps on its own and the value box: its stepper with the repeat timeline, the
// focus actions, the drag on the field and the text edit after a click on it.

#include "ValueBehaviorTestSupport.h"

#include "base/values/IntValue.h"
#include "gui/appui/controls/IndeterminateMeterScaler.h"
#include "gui/appui/controls/InteractionTiming.h"
#include "gui/appui/controls/ValueBox.h"

#include <vector>

namespace Quillmark::AppUI::Controls {
namespace ValueBoxTesting {

using namespace Behaviors;
using ControlTesting::ValueBehaviorTest;

using AppUIMeterTest = ValueBehaviorTest;

// A step falls every 20 ms of the test's timers. Each reading is taken exactly on a step, so a
// step that came early, late or twice would show up in the recorded sequence.
TEST_F(AppUIMeterTest, BouncesBetweenTheEnds)
{
	struct Case
	{
		const char* what;
		int32 minimum, maximum, start;
		std::vector<int32> ticks;
	};
	// From 1 in 0..3 the value climbs to 3, turns and falls to 0, then turns again. An end is
	// shown for one tick only, so 3 is followed by 2 and not by a second 3. With 5..5 there is no
	// room either way, and the ticks must leave the value alone.
	const Case cases[] = {
	    {"from the middle upwards first", 0, 3, 1, {2, 3, 2, 1, 0, 1}},
	    {"a value without range stays", 5, 5, 5, {5, 5, 5}},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		IPtr<Binding::IntValue> value = owned(new Binding::IntValue(c.minimum, c.maximum));
		value->setValue(c.start);
		auto meter = Core::ReferencePtr<IndeterminateMeterScaler>::adopt(new IndeterminateMeterScaler);
		openControl(value, meter);
		timers.advance(19);
		EXPECT_EQ(value->getValue(), c.start) << "no step at once";
		std::vector<int32> seen;
		for(size_t i = 0; i < c.ticks.size(); ++i)
		{
			// The 19 ms already passed leave 1 ms of the first period; every later reading needs a
			// full 20 ms.
			timers.advance(i == 0 ? 1 : 20);
			seen.push_back(value->getValue());
		}
		EXPECT_EQ(seen, c.ticks);
		closeWindow();
	}
}

TEST_F(AppUIMeterTest, OutsideChangesAndTheReset)
{
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 10));
	value->setValue(5);
	auto meter = Core::ReferencePtr<IndeterminateMeterScaler>::adopt(new IndeterminateMeterScaler);
	openControl(value, meter);
	timers.advance(20);
	EXPECT_EQ(value->getValue(), 6);
	value->setValue(2);
	timers.advance(20);
	EXPECT_EQ(value->getValue(), 3) << "on from the new value in the same direction";
	// The meter was moving upwards when the value was put on its maximum. There is no room above
	// 10, so the next step turns and gives 9.
	value->setValue(10);
	timers.advance(20);
	EXPECT_EQ(value->getValue(), 9) << "reversed at the end";
	meter->resetState();
	// 200 ms would be ten periods, so a timer still running after the reset could not go
	// unnoticed.
	timers.advance(200);
	EXPECT_EQ(value->getValue(), 9) << "a reset stops it";
}

// Keeps the box in a member so that the tests can send it pointer and focus calls directly. Part 6
// covers x 170 to 200 over the full height: a press at x 180 lands on the stepper, one at x 50 on
// the field.
class AppUIValueBoxTest : public ValueBehaviorTest
{
protected:
	// A 200 × 40 field whose stepper is the right 30 pixels.
	UniControl* open(Binding::Value* value, uint8 options = 0)
	{
		TextCapture::Params params;
		params.options = options;
		box = Core::ReferencePtr<ValueBox>::adopt(new ValueBox(params));
		return openControl(value, box, Rect(0, 0, 200, 40), {{6, Rect(170, 0, 200, 40)}});
	}
	// Counts the UPlugView views below the given view; the tests read 1 as an open text edit and 0
	// as none.
	size_t plugViews(UView* view) { return view->findViewsOfClass("UPlugView", true).size(); }
	Core::ReferencePtr<ValueBox> box;
};

TEST_F(AppUIValueBoxTest, HeldStepperRepeatsAfterTheDelay)
{
	// The advances below are split around these two numbers (749 + 1, 165 + 1). With other
	// intervals they would prove nothing, so the test stops here instead of going on.
	ASSERT_EQ(repeatDelay(), 750) << "a double-click time of 500 ms";
	ASSERT_EQ(repeatInterval(), 166);
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 100));
	open(value);
	listenTo(value);
	down(*box, 180, 10);
	EXPECT_EQ(value->getValue(), 1) << "one step at once";
	timers.advance(749);
	EXPECT_EQ(value->getValue(), 1);
	timers.advance(1);
	EXPECT_EQ(value->getValue(), 2) << "at 750 ms";
	timers.advance(165);
	EXPECT_EQ(value->getValue(), 2);
	timers.advance(1);
	EXPECT_EQ(value->getValue(), 3) << "166 ms later";
	timers.advance(166);
	EXPECT_EQ(value->getValue(), 4);
	// No time passes between this move and the release, so only the movement itself could change
	// the value here.
	drag(*box, 100, 10);
	EXPECT_EQ(value->getValue(), 4) << "moving while held changes nothing";
	up(*box, 100, 10);
	timers.advance(1000);
	EXPECT_EQ(value->getValue(), 4);
	// Compares the two counts with each other, not with a number: however many edits the steps
	// open, each must be closed again.
	EXPECT_EQ(recorder->count("BeginEdit"), recorder->count("EndEdit"));
	EXPECT_EQ(plugViews(controlWindow), 0u) << "the stepper never opens the text edit";

	// The stepper is 40 pixels high, and y 20 is exactly its middle. The middle belongs to the
	// lower half, which steps down from 4 to 3.
	down(*box, 180, 20);
	EXPECT_EQ(value->getValue(), 3) << "half the height is the lower half";
	up(*box, 180, 20);

	value->setValue(100);
	down(*box, 180, 5);
	// Covers the first delay and one repeat, so the value is asked to go beyond 100 on the press
	// and on both timer steps.
	timers.advance(750 + 166);
	EXPECT_EQ(value->getValue(), 100) << "at the maximum nothing changes";
	// Has to be read before the release, while the button is still held.
	EXPECT_GT(timers.countRunning(), 0u) << "the repeat cycle runs all the same";
	up(*box, 180, 5);
}

TEST_F(AppUIValueBoxTest, FocusActions)
{
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 100));
	value->setValue(50);
	UniControl* control = open(value);
	EXPECT_EQ(box->getFocusActions(), (Structures::UInt32List{4, 5, 6}));
	EXPECT_EQ(box->performFocusAction(5, 0), 0);
	EXPECT_EQ(value->getValue(), 51);
	EXPECT_EQ(box->performFocusAction(6, 0), 0);
	EXPECT_EQ(value->getValue(), 50);
	// 7 is not among the listed actions: the call answers 2 instead of 0 and leaves the value at
	// 50.
	EXPECT_EQ(box->performFocusAction(7, 0), 2);
	EXPECT_EQ(value->getValue(), 50);
	EXPECT_EQ(box->performFocusAction(4, 0), 0);
	EXPECT_EQ(plugViews(control), 1u) << "action 4 edits the text";
	box->focusLost(0);
	EXPECT_EQ(plugViews(control), 0u);
}

TEST_F(AppUIValueBoxTest, TheFieldDragsAtOnceAndEditsOnAClick)
{
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 100));
	value->setValue(50);
	UniControl* control = open(value);
	down(*box, 50, 20);
	drag(*box, 60, 20);
	// The move from 50 to 60 only opens the drag, and its 10 pixels are not counted. The next 10
	// pixels give 2 of 100, which is 0.002 of the range for each pixel.
	EXPECT_EQ(value->getValue(), 50) << "the drag starts at the first movement";
	drag(*box, 70, 20);
	EXPECT_EQ(value->getValue(), 52) << "10 pixels at the precise scale";
	up(*box, 70, 20);
	EXPECT_EQ(plugViews(control), 0u) << "a drag opens no text edit";

	down(*box, 50, 20);
	// The press was on the field, but both moves lie at x 170 or beyond. Since no drag begins
	// there, the gesture still counts as a click when it is released at x 50.
	drag(*box, 180, 20);
	drag(*box, 185, 20);
	EXPECT_EQ(value->getValue(), 52) << "over the stepper no drag starts";
	up(*box, 50, 20);
	EXPECT_EQ(plugViews(control), 1u) << "released on the field: the text edit opens";
}

} // namespace ValueBoxTesting
} // namespace Quillmark::AppUI::Controls
