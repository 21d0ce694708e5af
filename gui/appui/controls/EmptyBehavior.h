#pragma once
// The behaviour of controls that only show: not interactive, no hover look and no toast. With
// custom params it takes presses: it offers them to the receiver, and the modifier clicks work
// on those the receiver leaves.

#include "gui/appui/controls/BehaviorCommon.h"
#include "gui/appui/controls/CaptureStateBase.h"

namespace Quillmark::AppUI::Controls::Behaviors {

class EmptyBehavior : public BehaviorCommon
{
public:
	class NeutralState : public CaptureStateBase
	{
	public:
		void mouseDown(Behavior& behavior, Event& event) override;
	};

	bool isInteractive() override { return false; }
	bool acceptsMouse() override;
	void mouseEntered(UI::MouseEvent&) override {}
	void mouseExited(UI::MouseEvent&) override {}
	void initState() override;
	void resetState() override;
};

} // namespace Quillmark::AppUI::Controls::Behaviors
