#pragma once
// The base of every neutral state: leaving it captures the mouse, keeps the hover look and
// opens one edit gesture on the bound value; returning to it ends the gesture, releases the
// mouse and gives the hover look back. Synthetic events (resets) touch no capture.

#include "gui/appui/controls/StateBase.h"

namespace Quillmark::AppUI::Controls::Behaviors {

class CaptureStateBase : public StateBase
{
public:
	void stateOpened(Behavior& behavior, Event& event) override;
	void stateClosed(Behavior& behavior, Event& event) override;
	void stateEntered(Behavior& behavior, Event& event) override;
	void stateLeft(Behavior& behavior, Event& event) override;
};

} // namespace Quillmark::AppUI::Controls::Behaviors
