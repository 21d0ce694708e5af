#pragma once
// The behaviour of value boxes: a press on the upper half of the stepper steps the value up, on
// the lower half down, and holding it repeats the step after a delay; a drag on the field edits
// the value by the stock relative drag at once, a click on the field opens the in-place text
// edit, and the wheel and the keyboard-focus actions step or edit it.

#include "gui/appui/controls/BehaviorCommon.h"
#include "gui/appui/controls/TextCaptureParams.h"

namespace Quillmark::AppUI::Controls::Behaviors {

class ValueBox : public BehaviorCommon
{
public:
	// Focus actions: edit, step up, step down.
	enum FocusAction : int32
	{
		kEditAction = 4,
		kStepUpAction = 5,
		kStepDownAction = 6
	};

	explicit ValueBox(const TextCapture::Params& params) : params(params) {}

	// With the "prime" option the view is primed for the focus.
	void connect(IProduct* product) override;
	bool isInteractive() override { return true; }
	bool wantsMotionListener() override { return true; }
	const TextCapture::Params* getTextOptions() override { return &params; }
	void initState() override;
	void resetState() override;
	void handleMouseWheel(UI::MouseEvent& event) override;

	// Each step is an edit gesture of its own; nothing without a value.
	void stepUp();
	void stepDown();

	class NeutralState;
	class TouchedState;
	class IncrementOnceState;
	class DecrementOnceState;
	class IncrementRepeatState;
	class DecrementRepeatState;

private:
	TextCapture::Params params;
};

} // namespace Quillmark::AppUI::Controls::Behaviors
