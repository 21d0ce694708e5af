// The state bases of the behaviours: one edit bracket per gesture (also when the control is
// bound to another value mid-gesture), the value drag in its stepped, continuous, fine and
// inverted forms, the one-shot and repeating timer states, and the behaviour of display-only
// controls.

#include "ControlWindowTestSupport.h"
#include "GadgetLayout.h"

#include "base/FMessage.h"
#include "base/values/IntValue.h"
#include "gui/app/UController.h"
#include "gui/appui/builder/CreatorParamParsing.h"
#include "gui/appui/controls/CaptureStateBase.h"
#include "gui/appui/controls/EmptyBehavior.h"
#include "gui/appui/controls/KeyEventListenerStateBase.h"
#include "gui/appui/controls/MouseValueDragStockStateBase.h"
#include "gui/appui/controls/TimerStateBase.h"
#include "gui/appui/controls/UniControl.h"
#include "gui/appui/core/Params.h"
#include "gui/appui/layouts/ILayout.h"
#include "gui/appui/renderers/RendererBase.h"
#include "gui/menus/UKeyCode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Quillmark::AppUI::Controls {
namespace BehaviorStatesTesting {

using namespace Behaviors;
using Log = std::vector<std::string>;

using ControlTesting::GadgetLayout;
using ControlTesting::PartRenderer;

// The messages a value sends its listener: "BeginEdit", "EndEdit".
class EditListener : public CmObject
{
public:
	SW_OBJECT_CLASS(EditListener, CmObject)
	CmObject* clone() const override { return nullptr; }
	void update(FUnknown*, int32) override {}
	int32 notify(FMessage* message) override
	{
		// Other messages are left out, so the tests can compare the whole list and catch a
		// missing, doubled or misplaced bracket.
		if(message && (message->nameEquals("BeginEdit") || message->nameEquals("EndEdit")))
			messages.push_back(message->getName());
		return 0;
	}
	Log messages;
};

// Adds nothing to its base. It is the state the behaviour rests in between gestures.
class NeutralState : public CaptureStateBase
{
};

// A capture neutral state and a drag state made on each press.
class DragBehavior : public BehaviorCommon
{
public:
	bool isInteractive() override { return true; }
	void initState() override { setInitialState(Core::ReferencePtr<NeutralState>::adopt(new NeutralState)); }
	void resetState() override
	{
		// changeState() needs an event, and a reset has no real one to pass on.
		UI::MouseEvent event = makeSyntheticEvent();
		changeState(Core::ReferencePtr<NeutralState>::adopt(new NeutralState), event);
	}
	// Enters the drag state directly instead of through a press, so the tests do not depend on how
	// a press picks its state. The event's position is the point from which the drag is measured.
	void startDragAt(int32 x, int32 y)
	{
		UI::MouseEvent event;
		event.viewId = 1;
		event.position = {double(x), double(y)};
		changeState(Core::ReferencePtr<MouseValueDragBidirectionalStockState>::adopt(new MouseValueDragBidirectionalStockState), event);
	}
	// The coordinates are absolute, not distances: after a start at (10, 10), dragTo(20, 10) is a
	// move of ten pixels.
	void dragTo(int32 x, int32 y)
	{
		UI::MouseEvent event;
		event.viewId = 1;
		event.position = {double(x), double(y)};
		event.buttons = 1;
		mouseDragged(event);
	}
	void releaseAt()
	{
		UI::MouseEvent event;
		event.viewId = 1;
		mouseUp(event);
	}
};

class BehaviorStatesTest : public HeadlessTesting::ControlWindowTest
{
protected:
	void TearDown() override
	{
		// Null in a test that binds a value of its own. The listener is taken off before the base
		// class tears down the window, so closing it sends nothing to the recorder.
		if(value)
			value->setListener(nullptr, 0, false);
		ControlWindowTest::TearDown();
	}
	IPtr<Binding::IntValue> makeValue(int32 minimum, int32 maximum, int32 start)
	{
		IPtr<Binding::IntValue> made = owned(new Binding::IntValue(minimum, maximum));
		made->setValue(start);
		return made;
	}
	void listenTo(Binding::IntValue* watched)
	{
		// Both calls are needed for the tests: the listener receives the messages, and the flag
		// makes the value send them.
		watched->setListener(edits, 0, false);
		watched->setSendEditMessages(true);
	}
	// Returns a new control whose reference the caller takes over, with owned() or by handing it
	// to a window. The caller's reference to the behaviour stays the caller's.
	UniControl* makeControl(Binding::Value* bound, BehaviorCommon* behaviour)
	{
		auto* control = new UniControl(bound);
		control->setRect(Rect(0, 0, 100, 40), false);
		control->createDefaults();
		control->setLayout(Core::ReferencePtr<GadgetLayout>::adopt(new GadgetLayout));
		control->addRenderer(Core::ReferencePtr<PartRenderer>::adopt(new PartRenderer));
		// The gadget part covers the whole control, so every position within its 100 by 40 pixels
		// lies on it.
		control->setPartRect(Renderers::kGadgetPart, Rect(0, 0, 100, 40));
		control->setBehavior(behaviour);
		// The control leaves its building state with layout, renderer and behaviour in place, and
		// the behaviour enters its first state after that, on a finished control.
		control->setStateDirect(kStateBuilding, false);
		behaviour->initState();
		return control;
	}

	IPtr<EditListener> edits = owned(new EditListener);
	IPtr<Binding::IntValue> value;
};

// The scope over a control brackets the value it was bound to when the scope began.
TEST_F(BehaviorStatesTest, AnEditScopeOverAControlBracketsItsValue)
{
	value = makeValue(0, 10, 5);
	listenTo(value);
	IPtr<UniControl> control = owned(makeControl(value, Core::ReferencePtr<DragBehavior>::adopt(new DragBehavior)));
	{
		ValueEditScope scope(static_cast<const IConnect&>(*control));
		EXPECT_EQ(edits->messages, (Log{"BeginEdit"}));
		// The scope has to remember the value from its start. If it asked the control again at its
		// end, EndEdit would go to the new value and the first edit would stay open.
		control->setValue(owned(new Binding::IntValue(0, 1)));
	}
	EXPECT_EQ(edits->messages, (Log{"BeginEdit", "EndEdit"}));
	control->setValue(nullptr);
	// With no value bound there is nothing to bracket, and the scope must cope with null. The
	// count stays at the two messages from before.
	ValueEditScope unbound(static_cast<const IConnect&>(*control));
	EXPECT_EQ(edits->messages.size(), 2u);
}

TEST_F(BehaviorStatesTest, EveryGestureIsOneEditBracket)
{
	value = makeValue(0, 1000, 500);
	listenTo(value);
	auto behavior = Core::ReferencePtr<DragBehavior>::adopt(new DragBehavior);
	IPtr<UniControl> control = owned(makeControl(value, behavior));
	behavior->startDragAt(10, 10);
	EXPECT_TRUE(behavior->isCapturing());
	// The capture and the forced state both begin with the gesture. Both are checked again after
	// the release, since one left behind would outlast the drag.
	EXPECT_TRUE(control->hasForcedOn(kStateMouseInside));
	// The two moves send no messages of their own, so the whole gesture leaves one BeginEdit and
	// one EndEdit.
	behavior->dragTo(20, 10);
	behavior->dragTo(30, 10);
	behavior->releaseAt();
	EXPECT_EQ(edits->messages, (Log{"BeginEdit", "EndEdit"}));
	EXPECT_FALSE(behavior->isCapturing());
	EXPECT_FALSE(control->hasForcedOn(kStateMouseInside));
}

// The gesture ends on the value it began on, even when the control was bound to another.
TEST_F(BehaviorStatesTest, ValueReplacedMidGestureStillEndsItsEdit)
{
	value = makeValue(0, 1000, 500);
	listenTo(value);
	auto behavior = Core::ReferencePtr<DragBehavior>::adopt(new DragBehavior);
	IPtr<UniControl> control = owned(makeControl(value, behavior));
	behavior->startDragAt(10, 10);
	IPtr<Binding::IntValue> other = makeValue(0, 10, 0);
	IPtr<EditListener> otherEdits = owned(new EditListener);
	other->setListener(otherEdits, 0, false);
	other->setSendEditMessages(true);
	// The new value has its own recorder, so a stray EndEdit on a value that had no BeginEdit
	// would show up there.
	control->setValue(other);
	behavior->releaseAt();
	EXPECT_EQ(edits->messages, (Log{"BeginEdit", "EndEdit"}));
	EXPECT_TRUE(otherEdits->messages.empty());
	// TearDown() detaches the listener of the member value alone, so this one is detached by hand.
	other->setListener(nullptr, 0, false);
}

TEST_F(BehaviorStatesTest, DragMovesTheValue)
{
	struct Move
	{
		int32 x, y;
		int16 modifiers;
	};
	struct Case
	{
		const char* what;
		int32 maximum;
		// True counts whole steps, so one pixel is one step. False moves by a share of the range
		// per pixel: 0.01 at the normal scale, so 50 pixels over a range of 1000 add 500 to the
		// starting 500.
		bool stepped;
		int32 type;
		std::vector<Move> moves;
		// The continuous Shift rows add up move by move: 20 pixels * 0.01 * 1000 takes 500 to 700,
		// the first move with Shift re-bases and keeps 700, and ten more pixels at 0.002 add 20.
		// For range 150 the start is 75 and 100 pixels would add 150, so the value stops at its
		// maximum.
		int32 expected;
	};
	const Case cases[] = {
	    {"one pixel, one step", 1000, true, 0, {{11, 10, 0}}, 501},
	    {"ten pixels at once, eight steps", 1000, true, 0, {{20, 10, 0}}, 508},
	    {"ten fine pixels, two steps", 1000, true, 0, {{20, 10, 1}}, 502},
	    {"up counts like right", 1000, true, 0, {{10, 0, 0}}, 508},
	    {"a diagonal that cancels, no step", 1000, true, 0, {{15, 15, 0}}, 500},
	    {"type 4 moves the other way", 1000, true, 4, {{20, 10, 0}}, 492},
	    {"a jump of 10^9 pixels ends at the maximum", 1000, true, 0, {{1000000000, 10, 0}}, 1000},
	    {"range 1000, the normal scale", 1000, false, 0, {{60, 10, 0}}, 1000},
	    {"range 150, the normal scale", 150, false, 0, {{110, 10, 0}}, 150},
	    {"range 149, the precise scale", 149, false, 0, {{110, 10, 0}}, 104},
	    // Shift re-bases where it starts: that move itself changes nothing.
	    {"Shift without a jump", 1000, false, 0, {{30, 10, 0}, {40, 10, 1}}, 700},
	    {"Shift, then fine", 1000, false, 0, {{30, 10, 0}, {40, 10, 1}, {50, 10, 1}}, 720},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		// The start is half the maximum in whole numbers: 500, 75 or 74. The flag and the type are
		// set before the control is made and the drag begins.
		value = makeValue(0, c.maximum, c.maximum / 2);
		value->setClientFlagA(c.stepped);
		value->setType(c.type);
		auto behavior = Core::ReferencePtr<DragBehavior>::adopt(new DragBehavior);
		IPtr<UniControl> control = owned(makeControl(value, behavior));
		behavior->startDragAt(10, 10);
		for(const Move& move : c.moves)
		{
			// The drag takes the modifiers from the controller, as the event made by dragTo()
			// carries none, so they must be set before each move.
			UController::instance().setModifiers(uint32(move.modifiers));
			behavior->dragTo(move.x, move.y);
		}
		// The controller is one shared instance, so modifiers left set would leak into the next
		// case.
		UController::instance().setModifiers(0);
		behavior->releaseAt();
		// The precise scale gives a fraction: 0.002 * 100 * 149 = 29.8. The cast cuts it to 29, so
		// 103 is the centre and one unit either way allows for the rounding in the drag.
		if(c.maximum == 149)
			EXPECT_NEAR(value->getValue(), 74 + int32(0.002 * 100 * 149), 1);
		else
			EXPECT_EQ(value->getValue(), c.expected);
	}
}

// The tick's handler and the record of what it saw.
template <class Base>
class CountingTimerState : public Base
{
public:
	explicit CountingTimerState(uint32 period) : period(period) {}
	// The timer starts as the state is entered, so changeState() is enough to set it going. The
	// base is a template parameter, hence the this-> to find startTimer().
	void stateOpened(StateBase::Behavior& behavior, StateBase::Event&) override { this->startTimer(behavior, period); }
	void timerFired(StateBase::Behavior& behavior, const TimerStateBase::TickArgument&) override
	{
		// Counted before the handler runs, because the handler may close the window or leave the
		// state. No member is read after it returns.
		++ticks;
		if(onTick)
			onTick(behavior);
	}
	int32 ticks = 0;
	std::function<void(StateBase::Behavior&)> onTick;

private:
	uint32 period;
};

TEST_F(BehaviorStatesTest, OneShotFiresOnceAndRepeatUntilLeft)
{
	value = makeValue(0, 10, 0);
	auto behavior = Core::ReferencePtr<DragBehavior>::adopt(new DragBehavior);
	IPtr<UniControl> control = owned(makeControl(value, behavior));
	UI::MouseEvent event;
	event.viewId = 1;

	auto once = Core::ReferencePtr<CountingTimerState<OneShotTimerStateBase>>::adopt(new CountingTimerState<OneShotTimerStateBase>(100));
	behavior->changeState(once, event);
	// Ten periods pass, so a timer that did not stop after its first tick would show a higher
	// count.
	timers.advance(1000);
	EXPECT_EQ(once->ticks, 1);

	auto repeat = Core::ReferencePtr<CountingTimerState<RepeatTimerStateBase>>::adopt(new CountingTimerState<RepeatTimerStateBase>(100));
	behavior->changeState(repeat, event);
	// With a period of 100 the ticks fall at 100, 200 and 300. The test's own reference to the
	// state lets it read the count after the behaviour has moved on.
	timers.advance(350);
	EXPECT_EQ(repeat->ticks, 3);
	behavior->resetState();
	timers.advance(1000);
	EXPECT_EQ(repeat->ticks, 3);
}

// A tick whose action closes the control's window: the state and behaviour stay alive through
// the handler, and the timer stops.
TEST_F(BehaviorStatesTest, TickThatClosesTheWindow)
{
	value = makeValue(0, 10, 0);
	auto* behavior = new DragBehavior;
	UniControl* control = openInWindow(makeControl(value, behavior), 200, 100);
	// Gives up the test's reference once the control has its own, and the state is released in the
	// same way below. With no reference left in the test, closing the window really can destroy
	// them, unless the timer code holds them through the tick.
	behavior->release();
	auto* repeat = new CountingTimerState<RepeatTimerStateBase>(100);
	repeat->onTick = [this](StateBase::Behavior& b) {
		// The window goes first, so resetState() runs on a behaviour whose control has already
		// been closed.
		closeWindow();
		b.resetState();
	};
	UI::MouseEvent event;
	event.viewId = 1;
	behavior->changeState(repeat, event);
	repeat->release();
	(void)control;
	// The state may be gone after the first tick, so its count cannot be read here. The test
	// passes by getting through ten periods.
	timers.advance(1000);
}

// A control destroyed while its behaviour sits in a timer state: the state lets go of both.
TEST_F(BehaviorStatesTest, ControlDestroyedInATimerState)
{
	value = makeValue(0, 10, 0);
	auto behavior = Core::ReferencePtr<DragBehavior>::adopt(new DragBehavior);
	IPtr<UniControl> control = owned(makeControl(value, behavior));
	auto repeat = Core::ReferencePtr<CountingTimerState<RepeatTimerStateBase>>::adopt(new CountingTimerState<RepeatTimerStateBase>(100));
	UI::MouseEvent event;
	event.viewId = 1;
	behavior->changeState(repeat, event);
	// The test still holds the behaviour and the state, but not the control they worked for. The
	// timer has to stop with the control, so ten periods later there has been no tick.
	control.reset();
	timers.advance(1000);
	EXPECT_EQ(repeat->ticks, 0);
}

class KeyState : public KeyEventListenerStateBase
{
public:
	explicit KeyState(Log& log) : log(log) {}
	bool keyDown(Behavior& behavior, const UKeyCode& key) override
	{
		log.push_back(std::string("down ") + char(key.character));
		// A key that ends the state from inside its own handler.
		if(key.character == 'x')
			behavior.resetState();
		return true;
	}

private:
	Log& log;
};

TEST_F(BehaviorStatesTest, KeyStateHearsKeysWhileOpen)
{
	value = makeValue(0, 10, 0);
	auto behavior = Core::ReferencePtr<DragBehavior>::adopt(new DragBehavior);
	IPtr<UniControl> control = owned(makeControl(value, behavior));
	Log log;
	UI::MouseEvent event;
	event.viewId = 1;
	// The temporary pointer leaves the behaviour as the state's holder, so the 'x' key gives up
	// that reference from inside the handler. The key dispatch has to survive this.
	behavior->changeState(Core::ReferencePtr<KeyState>::adopt(new KeyState(log)), event);
	EXPECT_TRUE(UController::instance().keyDown(UKeyCode(u'a', 0, 0)));
	UController::instance().keyUp(UKeyCode(u'a', 0, 0));
	EXPECT_TRUE(UController::instance().keyDown(UKeyCode(u'x', 0, 0)));
	UController::instance().keyUp(UKeyCode(u'x', 0, 0));
	// Closed by the last key: the next goes past it.
	UController::instance().keyDown(UKeyCode(u'b', 0, 0));
	UController::instance().keyUp(UKeyCode(u'b', 0, 0));
	EXPECT_EQ(log, (Log{"down a", "down x"}));
}

// One entry that matches no text, hash or number. It makes the parameters count as present without
// selecting anything specific.
class OneEntry : public Core::ReferenceImpl<IParams, std::atomic<int>>
{
public:
	bool hasEntries() const override { return true; }
	int32 count() const override { return 1; }
	bool textEquals(uint32, std::string_view) const override { return false; }
	bool hashEquals(uint32, int32) const override { return false; }
	bool numberEquals(uint32, int64) const override { return false; }
	std::string_view getText(uint32) const override { return "x"; }
	int32 getHash(uint32) const override { return 0; }
	int64 getNumber(uint32) const override { return 0; }
};

TEST_F(BehaviorStatesTest, EmptyBehaviourTakesPressesOnlyWithCustomParams)
{
	// The default is 3 and the current value 7, so the reset by the press below can be seen in the
	// value.
	auto defaulted = owned(new Binding::IntDefValue(0, 10, 3));
	defaulted->setValue(7);
	auto behavior = Core::ReferencePtr<EmptyBehavior>::adopt(new EmptyBehavior);
	IPtr<UniControl> control = owned(makeControl(defaulted, behavior));
	EXPECT_FALSE(behavior->isInteractive());
	EXPECT_FALSE(behavior->acceptsMouse());
	control->setCustomParams(Core::ReferencePtr<OneEntry>::adopt(new OneEntry));
	EXPECT_TRUE(behavior->acceptsMouse());

	// The neutral state itself offers the press to the modifier clicks.
	UController::instance().setModifiers(4);
	UI::MouseEvent event;
	event.viewId = 1;
	event.position = {10, 10};
	// Calls the state itself and not the behaviour, to show that the state alone handles the
	// press: the value returns to its default of 3 and the event is marked as consumed.
	behavior->getState().mouseDown(*behavior, event);
	EXPECT_EQ(defaulted->getValue(), 3);
	EXPECT_EQ(event.consumed, 1);
}

} // namespace BehaviorStatesTesting
} // namespace Quillmark::AppUI::Controls
