#pragma once
// Switches that act when the button is let go inside the control: the press shows the pressed
// look while the pointer stays inside, and the release hands the switch's operation to the
// control, which runs it once the release is dispatched. Worked from the keyboard, the
// operation runs at once.
#include "gui/appui/controls/CaptureStateBase.h"
#include "gui/appui/controls/CommonSwitchBase.h"

namespace Quillmark::AppUI::Controls::Behaviors {

class ReleaseSwitchBase : public CommonSwitchBase
{
public:
	class NeutralState : public CaptureStateBase
	{
	public:
		void mouseDown(Behavior& behavior, Event& event) override;
		Structures::UInt32List getFocusActions() override;
		int32 performFocusAction(Behavior& behavior, int32 action, int32 flags) override;
	};
	class TouchedState : public StateBase
	{
	public:
		void stateOpened(Behavior& behavior, Event& event) override;
		void stateClosed(Behavior& behavior, Event& event) override;
		void mouseDragged(Behavior& behavior, Event& event) override;
		void mouseUp(Behavior& behavior, Event& event) override;
	};

	void initState() override;
	void resetState() override;
	bool wantsMotionListener() override { return true; }
	void handleMouseRelease(UI::MouseEvent& event) override;
};

class OnOffSwitch : public ReleaseSwitchBase
{
public:
	ControlAction getSwitchAction() override { return toggleValue; }
};

// Skips a value already on.
class OnSwitch : public ReleaseSwitchBase
{
public:
	ControlAction getSwitchAction() override;
};

// Skips a value already off.
class OffSwitch : public ReleaseSwitchBase
{
public:
	ControlAction getSwitchAction() override;
};

// Pulses the value, or runs the skin's command when the control names one.
class PushSwitch : public ReleaseSwitchBase
{
public:
	ControlAction getSwitchAction() override { return pushValue; }
	void handleMouseRelease(UI::MouseEvent& event) override;
	int32 getFocusFlashState() override { return 512; }
};

// Hands every release to application code, also an Option-click.
class PushSwitchCustom : public ReleaseSwitchBase
{
public:
	ControlAction getSwitchAction() override;
	void handleMouseRelease(UI::MouseEvent& event) override;
	int32 getFocusFlashState() override { return 512; }
};

class NotifySwitch : public ReleaseSwitchBase
{
public:
	ControlAction getSwitchAction() override;
	int32 getFocusFlashState() override { return 512; }
};

// Steps up, from the maximum back to the minimum.
class IncrementSwitch : public ReleaseSwitchBase
{
public:
	ControlAction getSwitchAction() override;
};

// Switches on; once on, an aux value offers its options.
class ZoneTabSwitch : public ReleaseSwitchBase
{
public:
	ControlAction getSwitchAction() override;
};

// The control's custom action, as a value operation.
void sendCustomAction(const IConnect& connect);

} // namespace Quillmark::AppUI::Controls::Behaviors
