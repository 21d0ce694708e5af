#pragma once
// The behaviour of horizontal sliders that show two values, the control's main value and the
// first aux value of its proxy. A gesture moves one of them, or both together while the
// vertical distance from the grab row stretches (below) or shrinks (above) their distance;
// vertical drags and the wheel choose the value by the side of the slider.

#include "gui/appui/controls/BehaviorCommon.h"
#include "gui/appui/controls/TextCaptureParams.h"

namespace Quillmark::AppUI::Controls::Behaviors {

// The stretch of the distance between the two values at a vertical offset from the grab row:
// 1 on the row, 8 from 200 pixels below, 0 about 38.6 pixels above.
double duoSpreadFactor(int32 offset);

class ValueDuoHorizScalerBase : public BehaviorCommon
{
public:
	explicit ValueDuoHorizScalerBase(const TextCapture::Params& params) : params(params) {}

	bool isInteractive() override { return true; }
	bool wantsValueToast() override { return true; }
	bool wantsMotionListener() override { return true; }
	int32 getDefaultToastPosition() override { return 10; }
	const TextCapture::Params* getTextOptions() override { return &params; }
	bool usesHoldTimer() override = 0;
	void initState() override;
	void resetState() override;
	// Command alone resets the main value and, only when that worked, the aux value.
	bool resetValueOnClick(UI::MouseEvent& event) override;
	void handleMouseWheel(UI::MouseEvent& event) override;

	class NeutralState;
	class TouchedState;
	class WaitDragDirectionState;
	class DraggingState;
	class DraggingGadgetState;
	class DraggingWidgetState;
	class ValueDragState;

private:
	TextCapture::Params params;
};

class ValueDuoHorizScaler : public ValueDuoHorizScalerBase
{
public:
	using ValueDuoHorizScalerBase::ValueDuoHorizScalerBase;
	bool usesHoldTimer() override { return false; }
};

} // namespace Quillmark::AppUI::Controls::Behaviors
