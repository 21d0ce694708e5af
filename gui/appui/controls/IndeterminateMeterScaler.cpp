/*
 * Sweeps the bound value back and forth with a repeating timer. Attaching opens the timer state,
 * each tick moves the value by one step, and a reset goes to an empty neutral state.
 */
#include "gui/appui/controls/IndeterminateMeterScaler.h"

#include "gui/appui/controls/CaptureStateBase.h"
#include "gui/appui/controls/TimerStateBase.h"
#include "gui/appui/controls/ValueBehaviorSupport.h"

namespace Quillmark::AppUI::Controls::Behaviors {

namespace Support = ValueBehaviorSupport;

class IndeterminateMeterScaler::NeutralState : public CaptureStateBase
{
};

class IndeterminateMeterScaler::IndeterminateRepeatState : public RepeatTimerStateBase
{
public:
	void stateOpened(Behavior& behavior, Event&) override { startTimer(behavior, kStepPeriod); }
	void timerFired(Behavior& behavior, const TickArgument&) override
	{
		Binding::Value* value = Support::valueOf(behavior);
		if(!value)
			return;
		IPtr<Binding::Value> keep(value);
		const int32 current = value->getValue();
		// The direction turns only at an end: over 0..3 in steps of one, the ticks from 0 give 1,
		// 2, 3, 2, 1, 0, 1. Where both ends are equal the first test wins and the tick decrements.
		if(current == value->getMax())
			up = false;
		else if(current == value->getMin())
			up = true;
		up ? value->increment() : value->decrement();
	}

private:
	bool up = true;
};

void IndeterminateMeterScaler::attach()
{
	BehaviorCommon::attach();
	if(product_)
		Support::resetTo<IndeterminateRepeatState>(*this);
}

void IndeterminateMeterScaler::initState()
{
	setInitialState(Core::ReferencePtr<NeutralState>::adopt(new NeutralState));
}

void IndeterminateMeterScaler::resetState()
{
	Support::resetTo<NeutralState>(*this);
}

} // namespace Quillmark::AppUI::Controls::Behaviors
