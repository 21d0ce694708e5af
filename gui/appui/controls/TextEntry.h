#pragma once
// The behaviour of text-entry controls: while the control holds the keyboard focus its bound
// value is edited in place, the edit starting when the focus comes and committed when it goes;
// a press while focused and not editing starts it again. With the "prime" option the control
// takes the focus when its window becomes key. startTextCapture is how every text-capturing
// focus state opens its edit.

#include "gui/appui/controls/BehaviorCommon.h"
#include "gui/appui/controls/TextCaptureParams.h"

namespace Quillmark::AppUI::TextCapture {
class Agent;
}

namespace Quillmark::AppUI::Controls::Behaviors {

// Opens the agent's in-place edit of the behaviour's companion (else of the bound value) with
// its text options, in the application's font of role 1 sized to the edit rectangle.
void startTextCapture(TextCapture::Agent& agent, BehaviorCommon& behavior);

class TextEntry : public BehaviorCommon
{
public:
	explicit TextEntry(const TextCapture::Params& params) : params(params) {}

	void connect(IProduct* product) override;
	bool isInteractive() override { return true; }
	const TextCapture::Params* getTextOptions() override { return &params; }
	void initState() override;
	void resetState() override;

	class NeutralState;
	class FocusState;

private:
	TextCapture::Params params;
};

} // namespace Quillmark::AppUI::Controls::Behaviors
