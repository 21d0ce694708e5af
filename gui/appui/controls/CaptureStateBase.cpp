/*
 * Pairs what is taken on leaving the neutral state with what is given up on return: closing
 * captures and opening releases, leaving begins the edit gesture and entering ends it.
 */
#include "gui/appui/controls/CaptureStateBase.h"

#include "gui/appui/controls/BehaviorCommon.h"
#include "gui/appui/core/IProduct.h"

namespace Quillmark::AppUI::Controls::Behaviors {

void CaptureStateBase::stateOpened(Behavior& behavior, Event& event)
{
	if(!BehaviorCommon::isSynthetic(event))
		behavior.releaseMouse(event);
	behavior.setProductState(kStateMouseInside, false);
}

void CaptureStateBase::stateClosed(Behavior& behavior, Event& event)
{
	// A synthetic event names no view to capture for.
	if(!BehaviorCommon::isSynthetic(event))
		behavior.captureMouse(event);
	behavior.setProductState(kStateMouseInside, true);
}

void CaptureStateBase::stateEntered(Behavior& behavior, Event&)
{
	behavior.endEditGesture();
}

void CaptureStateBase::stateLeft(Behavior& behavior, Event&)
{
	behavior.beginEditGesture();
}

} // namespace Quillmark::AppUI::Controls::Behaviors
