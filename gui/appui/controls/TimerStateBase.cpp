/*
 * Gives a state a timer whose ticks pass from onTimer through fire() to timerFired, with the
 * one-shot kind stopping its timer first.
 */
#include "gui/appui/controls/TimerStateBase.h"

#include "gui/appui/controls/BehaviorCommon.h"
#include "gui/controls/ControlTimer.h"

namespace Quillmark::AppUI::Controls::Behaviors {

TimerStateBase::~TimerStateBase()
{
	stopTimer();
}

void TimerStateBase::stateClosed(Behavior&, Event&)
{
	// A state no longer current must not tick on, nor keep its behaviour alive.
	stopTimer();
	behavior.reset();
}

void TimerStateBase::startTimer(Behavior& given, uint32 periodMilliseconds)
{
	stopTimer();
	timer = owned(ControlTimer::create(this, periodMilliseconds));
	behavior = &given;
	tickArgument = TickArgument();
}

void TimerStateBase::stopTimer()
{
	if(IPtr<Timer> running = std::move(timer))
		running->stop();
}

void TimerStateBase::fire()
{
	Core::ReferencePtr<StateBase> keepState(this);
	Core::ReferencePtr<Behavior> keepBehavior = behavior;
	// A tick is dropped once the behaviour has no control.
	if(!keepBehavior || !keepBehavior->getConnect())
		return;
	// Copied because a handler that restarts the timer resets tickArgument while still using its
	// argument.
	const TickArgument argument = tickArgument;
	timerFired(*keepBehavior, argument);
}

void OneShotTimerStateBase::onTimer(Timer* fired)
{
	// Ticks from a timer that was replaced or stopped do not match and are ignored.
	if(!fired || fired != timer.get())
		return;
	stopTimer();
	fire();
}

void RepeatTimerStateBase::onTimer(Timer* fired)
{
	if(fired && fired == timer.get())
		fire();
}

} // namespace Quillmark::AppUI::Controls::Behaviors
