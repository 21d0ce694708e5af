#pragma once
// The behaviours of horizontal and vertical sliders: a press on the handle drags it along the
// track (a press beside the handle centres it on the pointer), a press elsewhere on the gadget
// followed by more than 3 pixels of movement drags the value relative to the movement, and the
// wheel steps the value. The horizontal slider also edits its value as text in place, after a
// click on the gadget outside the handle or when it gains the keyboard focus.

#include "gui/appui/controls/BehaviorCommon.h"
#include "gui/appui/controls/CaptureStateBase.h"
#include "gui/appui/controls/TextCaptureNeutralStateBase.h"
#include "gui/appui/controls/TextCaptureParams.h"

namespace Quillmark::AppUI::Controls::Behaviors {

// Opens the in-place text edit of the control's value with the behaviour's text options over
// the text-entry rectangle (part 10), else over the gadget less part 8; false when the agent
// refused.
bool startValueTextEdit(TextCapture::Agent& agent, BehaviorCommon& behavior);
// The same edit in the given font, sized to the edit rectangle.
bool startTextEdit(TextCapture::Agent& agent, BehaviorCommon& behavior, const GTK::Font& baseFont);

// The edit rectangle and the left text inset of an in-place value edit.
Rect valueTextEditRect(IProduct& connect, double scale, int32& inset);

class ValueScalerBase : public BehaviorCommon
{
public:
	explicit ValueScalerBase(const TextCapture::Params& params) : params(params) {}

	bool isInteractive() override { return true; }
	bool wantsValueToast() override { return true; }
	bool wantsMotionListener() override { return true; }
	const TextCapture::Params* getTextOptions() override { return &params; }

private:
	TextCapture::Params params;
};

class ValueHorizScaler : public ValueScalerBase
{
public:
	using ValueScalerBase::ValueScalerBase;

	void initState() override;
	void resetState() override;
	void handleMouseWheel(UI::MouseEvent& event) override;

	class NeutralState;
	class TouchedState;
	class WaitDragDirectionState;
	class DraggingState;
};

class ValueVertiScaler : public ValueScalerBase
{
public:
	using ValueScalerBase::ValueScalerBase;

	void initState() override;
	void resetState() override;
	void handleMouseWheel(UI::MouseEvent& event) override;
	// A click on the gadget; nothing here.
	virtual void clicked() {}

	class NeutralState;
	class TouchedState;
	class WaitDragDirectionState;
	class DraggingState;
};

} // namespace Quillmark::AppUI::Controls::Behaviors
