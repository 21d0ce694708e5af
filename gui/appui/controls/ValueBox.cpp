/*
 * Turns presses, drags, wheel turns and focus actions on a value box into changes of the bound
 * value. The behaviour moves between state objects: neutral sorts a press into the touched state
 * or a once state, a once state hands over to its repeat state when the timer fires, and a release
 * in any of these leads back to neutral. Steps reach the value through stepUp and stepDown, while
 * the wheel, the field drag and the text edit use shared helpers.
 */
#include "gui/appui/controls/ValueBox.h"

#include "gui/appui/builder/CreatorParamParsing.h"
#include "gui/appui/controls/InteractionTiming.h"
#include "gui/appui/controls/MouseValueDragStockStateBase.h"
#include "gui/appui/controls/MouseWheelEditCapture.h"
#include "gui/appui/controls/TextCaptureNeutralStateBase.h"
#include "gui/appui/controls/TimerStateBase.h"
#include "gui/appui/controls/ValueBehaviorSupport.h"
#include "gui/appui/controls/ValueHorizScaler.h"
#include "gui/appui/core/FocusPrimer.h"
#include "gui/appui/renderers/IRenderer.h"

namespace Quillmark::AppUI::Controls::Behaviors {

namespace Support = ValueBehaviorSupport;

namespace ValueBoxDetail {

constexpr uint8 kStepperPart = 6;

bool onField(BehaviorCommon& behavior, const UI::MouseEvent& event)
{
	// The stepper is tested first, so a point inside both parts counts as stepper.
	return !behavior.hitRect(kStepperPart, event) && behavior.hitRect(Renderers::kGadgetPart, event);
}

ValueBox& boxOf(BehaviorCommon& behavior)
{
	// The cast is unchecked: the states that use it must be given to a ValueBox and to no other
	// behaviour.
	return static_cast<ValueBox&>(behavior);
}

} // namespace ValueBoxDetail

class ValueBox::NeutralState : public TextCaptureNeutralStateBase<CaptureStateBase>
{
public:
	void mouseDown(Behavior& behavior, Event& event) override;
	void mouseWheel(Behavior& behavior, Event& event) override { behavior.handleMouseWheel(event); }
	Structures::UInt32List getFocusActions() override { return {kEditAction, kStepUpAction, kStepDownAction}; }
	int32 performFocusAction(Behavior& behavior, int32 action, int32) override
	{
		switch(action)
		{
		case kStepDownAction:
			ValueBoxDetail::boxOf(behavior).stepDown();
			return 0;
		case kStepUpAction:
			ValueBoxDetail::boxOf(behavior).stepUp();
			return 0;
		case kEditAction:
			startValueTextEdit(*textCapture, behavior);
			return 0;
		default:
			return 2;
		}
	}
	void focusGained(Behavior& behavior, int32 reason) override
	{
		// Reason 0 is also what the touched state passes after a click, so clicking the field and
		// gaining the focus open the text edit the same way.
		if(reason == 0 || reason == 2)
			startValueTextEdit(*textCapture, behavior);
	}
	void focusLost(Behavior&, int32) override { textCapture->finished(TextCapture::kOk, TextCapture::kOtherMethod); }
};

// Entered by a press off the stepper, even one beside the field. What counts is where the pointer
// is later: moving on the field starts the drag, releasing on it is a click.
class ValueBox::TouchedState : public StateBase
{
public:
	void mouseDragged(Behavior& behavior, Event& event) override
	{
		// No threshold: the field's drag starts with the first movement off the stepper.
		if(ValueBoxDetail::onField(behavior, event))
			Support::changeTo<MouseValueDragBidirectionalStockState>(behavior, event);
	}
	void mouseUp(Behavior& behavior, Event& event) override
	{
		Core::ReferencePtr<BehaviorCommon> keep(&behavior);
		// The change may destroy this state, so the code below uses the arguments and not the
		// object's members.
		Support::changeTo<NeutralState>(behavior, event);
		if(ValueBoxDetail::onField(behavior, event))
		{
			// The state is read anew and held, since focusGained may replace it while it runs.
			Core::ReferencePtr<StateBase> now(&behavior.getState());
			now->focusGained(behavior, 0);
		}
	}
};

// One step at once, another after the repeat delay, then one every repeat interval.
template <bool up, bool repeating>
class ValueBoxStepState : public std::conditional_t<repeating, RepeatTimerStateBase, OneShotTimerStateBase>
{
public:
	using Behavior = StateBase::Behavior;
	using Event = StateBase::Event;
	using TickArgument = TimerStateBase::TickArgument;

	void stateOpened(Behavior& behavior, Event&) override
	{
		// With delay D and interval I, a held press steps at 0 and, in the repeat state, at D, D +
		// I, D + 2I and so on. The step at D comes from opening the repeat state, not from its
		// timer.
		step(behavior);
		this->startTimer(behavior, uint32(repeating ? repeatInterval() : repeatDelay()));
	}
	void timerFired(Behavior& behavior, const TickArgument&) override;
	void mouseUp(Behavior& behavior, Event& event) override { Support::changeTo<ValueBox::NeutralState>(behavior, event); }

private:
	static void step(Behavior& behavior)
	{
		up ? ValueBoxDetail::boxOf(behavior).stepUp() : ValueBoxDetail::boxOf(behavior).stepDown();
	}
};

class ValueBox::IncrementOnceState : public ValueBoxStepState<true, false>
{
};
class ValueBox::DecrementOnceState : public ValueBoxStepState<false, false>
{
};
class ValueBox::IncrementRepeatState : public ValueBoxStepState<true, true>
{
};
class ValueBox::DecrementRepeatState : public ValueBoxStepState<false, true>
{
};

template <bool up, bool repeating>
void ValueBoxStepState<up, repeating>::timerFired(Behavior& behavior, const TickArgument&)
{
	// A one-shot tick does not step itself, as the state it opens does so. A timer has no mouse
	// event, so resetTo supplies a synthetic one.
	if constexpr(repeating)
		step(behavior);
	else if constexpr(up)
		Support::resetTo<ValueBox::IncrementRepeatState>(behavior);
	else
		Support::resetTo<ValueBox::DecrementRepeatState>(behavior);
}

void ValueBox::NeutralState::mouseDown(Behavior& behavior, Event& event)
{
	if(!behavior.hitRect(ValueBoxDetail::kStepperPart, event))
	{
		Support::changeTo<TouchedState>(behavior, event);
		return;
	}
	IProduct* product = behavior.getConnect();
	// Half of the whole product's height, not of the stepper part: a height of 21 gives 10, so y 9
	// steps up and y 10 steps down.
	const int32 half = product ? product->getSize().y / 2 : 0;
	// A press exactly at half the height counts as the lower half.
	if(Support::pointOf(event).y < half)
		Support::changeTo<IncrementOnceState>(behavior, event);
	else
		Support::changeTo<DecrementOnceState>(behavior, event);
}

// ---- the behaviour ----

void ValueBox::connect(IProduct* product)
{
	BehaviorCommon::connect(product);
	// The base is connected first, and a null product, which disconnects, is not primed.
	if(product && (params.options & TextCapture::Params::kPrime))
		Helpers::FocusPrimer::prime(product->getView());
}

void ValueBox::initState()
{
	setInitialState(Core::ReferencePtr<NeutralState>::adopt(new NeutralState));
}

void ValueBox::resetState()
{
	Support::resetTo<NeutralState>(*this);
}

void ValueBox::handleMouseWheel(UI::MouseEvent& event)
{
	if(product_)
		editValueByWheel(*product_, event, nullptr, false);
}

void ValueBox::stepUp()
{
	Binding::Value* value = Support::valueOf(*this);
	if(!value)
		return;
	// Held through the whole gesture, because whoever hears of the change may drop the value
	// before endValueEdit is reached.
	IPtr<Binding::Value> keep(value);
	beginValueEdit(value);
	value->increment();
	endValueEdit(value);
}

void ValueBox::stepDown()
{
	Binding::Value* value = Support::valueOf(*this);
	if(!value)
		return;
	IPtr<Binding::Value> keep(value);
	beginValueEdit(value);
	value->decrement();
	endValueEdit(value);
}

} // namespace Quillmark::AppUI::Controls::Behaviors
