#pragma once
// The behaviour of rotary dials: a press turns the value to the angle of the pointer around the
// dial's ring (the "Dial Mode" preference 2 asks for straight drags instead), the wheel steps
// it. The geometry is shared with the knob's drawing, so the pointer drawn and the drag agree:
// the sweep is 270 degrees from the lower left through the top to the lower right, and the
// 45 degrees at the bottom belong to no value.

#include "base/Point.h"
#include "core/Geometry.h"
#include "gui/appui/controls/BehaviorCommon.h"
#include "gui/appui/controls/TextCaptureParams.h"

namespace Quillmark::AppUI::Controls::Behaviors {

// What dialValueFromPoint answers for the gap at the bottom.
constexpr float kNoDialValue = -1000.0f;

// Radians, measured clockwise from the top.
double dialAngle(double value);
// The same direction in degrees measured clockwise from 3 o'clock.
double dialAngleDegrees(double value);
Geometry::Point dialPoint(const Geometry::Point& centre, double angle, double radius);
// 0..1, or kNoDialValue for the gap; the two bands beside the gap snap to 0 and 1.
float dialValueFromPoint(const Point& point, const Point& centre);

class ValueDialer : public BehaviorCommon
{
public:
	explicit ValueDialer(const TextCapture::Params& params) : params(params) {}

	bool isInteractive() override { return true; }
	bool wantsValueToast() override { return true; }
	// No toast for a dial without a title.
	int32 getDefaultToastPosition() override;
	bool followsControlPreferences() override { return true; }
	bool wantsMotionListener() override { return true; }
	const TextCapture::Params* getTextOptions() override { return &params; }
	void initState() override;
	void resetState() override;
	// 12 on the pointer handle, 6 inside the dial, else 0.
	uint8 hitPart(const UI::MouseEvent& event) override;
	void handleMouseWheel(UI::MouseEvent& event) override;

	// The pointer line of the knob, from 0.2 to 0.5 of the radius along the value's angle.
	bool hitsPointerHandle(const Point& point);

	class NeutralState;
	class TouchedState;
	class WaitDragState;
	class DraggingRingState;

private:
	TextCapture::Params params;
};

} // namespace Quillmark::AppUI::Controls::Behaviors
