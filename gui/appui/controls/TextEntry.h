#pragma once
// The behaviour of text-entry controls: while the control holds the keyboard focus its bound
// value is edited in place, the edit starting when the focus comes and committed when it goes.
// startTextCapture is how every text-capturing focus state opens that edit.

#include "gui/appui/controls/BehaviorCommon.h"

namespace Quillmark::AppUI::TextCapture {
class Agent;
}

namespace Quillmark::AppUI::Controls::Behaviors {

// Opens the agent's in-place edit of the behaviour's companion (else of the bound value) with
// its text options, in the application's font of role 1 sized to the edit rectangle.
void startTextCapture(TextCapture::Agent& agent, BehaviorCommon& behavior);

} // namespace Quillmark::AppUI::Controls::Behaviors
