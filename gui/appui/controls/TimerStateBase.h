#pragma once
// States that act on a timer: the concrete state starts it when it opens. While current, the
// state holds its behaviour, so a tick whose action closes the control's window still runs on
// a live behaviour; leaving the state releases the timer (which stops it) and the behaviour.

#include "base/Timer.h"
#include "core/IReference.h"
#include "gui/appui/controls/BehaviorCommon.h"
#include "gui/appui/controls/StateBase.h"

#include <string>

namespace Quillmark::AppUI::Controls::Behaviors {

class TimerStateBase : public StateBase, public ITimerCallback
{
public:
	struct TickArgument
	{
		int64 number = 0;
		std::string text;
	};

	~TimerStateBase() override;

	virtual void timerFired(Behavior& behavior, const TickArgument& argument) = 0;
	void stateClosed(Behavior& behavior, Event& event) override;

protected:
	// Replaces a running timer and the held behaviour.
	void startTimer(Behavior& behavior, uint32 periodMilliseconds);
	// Fires with the state and its behaviour held: the handler may leave the state.
	void fire();
	void stopTimer();

	IPtr<Timer> timer;
	Core::ReferencePtr<Behavior> behavior;
	TickArgument tickArgument;
};

// Fires once: the timer is gone before the state hears of it.
class OneShotTimerStateBase : public TimerStateBase
{
public:
	void onTimer(Timer* fired) override;
};

// Fires on every tick until the state is left.
class RepeatTimerStateBase : public TimerStateBase
{
public:
	void onTimer(Timer* fired) override;
};

} // namespace Quillmark::AppUI::Controls::Behaviors
