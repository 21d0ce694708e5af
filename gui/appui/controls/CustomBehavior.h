#pragma once
// The behaviour of controls whose click application code handles through their custom params:
// the release runs the control's custom action once the mouse event is over, unless the
// receiver took an Option-click. One state, no capture, no hover look and no toast.

#include "gui/appui/controls/BehaviorCommon.h"
#include "gui/appui/controls/CaptureStateBase.h"

namespace Quillmark::AppUI::Controls::Behaviors {

class CustomBehavior : public BehaviorCommon
{
public:
	class NeutralState : public CaptureStateBase
	{
	public:
		void mouseUp(Behavior& behavior, Event& event) override;
	};

	bool isInteractive() override { return true; }
	void initState() override;
	void resetState() override;
	void mouseEntered(UI::MouseEvent&) override {}
	void mouseExited(UI::MouseEvent&) override {}
	void handleMouseRelease(UI::MouseEvent& event) override;
};

} // namespace Quillmark::AppUI::Controls::Behaviors
