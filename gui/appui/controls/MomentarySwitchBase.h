#pragma once
// Switches whose value follows the button: one operation at the press, another at the release
// wherever the pointer is let go, so the value never stays on after the button is up. Not
// worked from the keyboard.
#include "gui/appui/controls/CaptureStateBase.h"
#include "gui/appui/controls/CommonSwitchBase.h"

namespace Quillmark::AppUI::Controls::Behaviors {

class MomentarySwitchBase : public CommonSwitchBase
{
public:
	class NeutralState : public CaptureStateBase
	{
	public:
		void mouseDown(Behavior& behavior, Event& event) override;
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
	void handleMousePress(UI::MouseEvent& event) override = 0;
	void handleMouseRelease(UI::MouseEvent& event) override = 0;
};

class OnOffSwitchMomentary : public MomentarySwitchBase
{
public:
	void handleMousePress(UI::MouseEvent& event) override;
	void handleMouseRelease(UI::MouseEvent& event) override;
};

} // namespace Quillmark::AppUI::Controls::Behaviors
