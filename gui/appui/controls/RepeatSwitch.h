#pragma once
// The auto-repeat button: while held, the bound value is set to its maximum again and again as
// committed edits (the commit of an unchanged maximum is the repeated trigger), first at the
// press, then after the repeat delay and at every repeat interval; the neutral state sets the
// minimum back when it opens. The pointer position never matters.
#include "gui/appui/controls/CaptureStateBase.h"
#include "gui/appui/controls/CommonSwitchBase.h"
#include "gui/appui/controls/TimerStateBase.h"

namespace Quillmark::AppUI::Controls::Behaviors {

class RepeatSwitch : public CommonSwitchBase
{
public:
	class NeutralState : public CaptureStateBase
	{
	public:
		void stateOpened(Behavior& behavior, Event& event) override;
		void mouseDown(Behavior& behavior, Event& event) override;
	};
	class SetMaxOnceState : public OneShotTimerStateBase
	{
	public:
		void stateOpened(Behavior& behavior, Event& event) override;
		void mouseUp(Behavior& behavior, Event& event) override;
		void timerFired(Behavior& behavior, const TickArgument& argument) override;
	};
	class SetMaxRepeatState : public RepeatTimerStateBase
	{
	public:
		void stateOpened(Behavior& behavior, Event& event) override;
		void mouseUp(Behavior& behavior, Event& event) override;
		void timerFired(Behavior& behavior, const TickArgument& argument) override;
	};

	void initState() override;
	void resetState() override;
};

} // namespace Quillmark::AppUI::Controls::Behaviors
