#pragma once
// Switches that act as soon as the button goes down, whatever happens afterwards: the press
// hands the operation to the control, which runs it right after the press is dispatched. They
// do not follow the pointer and never show the pressed look.
#include "gui/appui/controls/CaptureStateBase.h"
#include "gui/appui/controls/CommonSwitchBase.h"

namespace Quillmark::AppUI::Controls::Behaviors {

class ImmediateSwitchBase : public CommonSwitchBase
{
public:
	class NeutralState : public CaptureStateBase
	{
	public:
		void mouseDown(Behavior& behavior, Event& event) override;
		Structures::UInt32List getFocusActions() override;
		int32 performFocusAction(Behavior& behavior, int32 action, int32 flags) override;
	};
	class ActionState : public StateBase
	{
	public:
		void stateOpened(Behavior& behavior, Event& event) override;
		void stateClosed(Behavior& behavior, Event& event) override;
		void mouseUp(Behavior& behavior, Event& event) override;
	};

	void initState() override;
	void resetState() override;
	void handleMousePress(UI::MouseEvent& event) override;
};

class OnOffSwitchImmediate : public ImmediateSwitchBase
{
public:
	ControlAction getSwitchAction() override { return toggleValue; }
};

// Unlike the release form, also a value already on is edited.
class OnSwitchImmediate : public ImmediateSwitchBase
{
public:
	ControlAction getSwitchAction() override { return switchValueOn; }
};

class OnAlwaysSwitchImmediate : public ImmediateSwitchBase
{
public:
	ControlAction getSwitchAction() override { return switchValueOn; }
};

class OffSwitchImmediate : public ImmediateSwitchBase
{
public:
	ControlAction getSwitchAction() override { return switchValueOff; }
};

// On at the press, off at the release wherever it happens; from the keyboard both at once.
class PushSwitchImmediate : public ImmediateSwitchBase
{
public:
	ControlAction getSwitchAction() override { return switchValueOn; }
	void handleMouseRelease(UI::MouseEvent& event) override;
	int32 performFocusAction(int32 action, int32 flags) override;
	int32 getFocusFlashState() override { return 512; }
};

} // namespace Quillmark::AppUI::Controls::Behaviors
