/*
 * Maps a dial's value to angles and points and back, and uses that mapping to edit the value with
 * the mouse. A press goes one of two ways by the dial mode: in mode 2 it passes through the
 * touched and waiting states into the stock relative drag, otherwise the ring state sets the value
 * from the pointer's direction at once. Hit testing relies on the same mapping, so the forward and
 * inverse formulas must be changed together.
 */
#include "gui/appui/controls/ValueDialer.h"

#include "gui/appui/controls/CaptureStateBase.h"
#include "gui/appui/controls/MouseValueDragStockStateBase.h"
#include "gui/appui/controls/MouseWheelEditCapture.h"
#include "gui/appui/controls/ValueBehaviorSupport.h"
#include "gui/appui/core/IProduct.h"
#include "gui/appui/renderers/IRenderer.h"
#include "ui/context/UIEvents.h"

#include <cmath>
#include <numbers>

namespace Quillmark::AppUI::Controls::Behaviors {

namespace Support = ValueBehaviorSupport;

constexpr double kDialPi = std::numbers::pi;

// ---- geometry ----

double dialAngle(double value)
{
	// Radians, clockwise from the top: 0 gives 225 degrees at the lower left, 0.5 gives 360 at the
	// top and 1 gives 495, which is the lower right. The range is not wrapped, so angles grow with
	// the value.
	return value * 3 * kDialPi / 2 + 5 * kDialPi / 4;
}

double dialAngleDegrees(double value)
{
	// The quarter turn taken off moves the zero direction from the top to the right: 0.5 gives
	// 270.
	return dialAngle(value) * 180 / kDialPi - 90;
}

Geometry::Point dialPoint(const Geometry::Point& centre, double angle, double radius)
{
	// The cosine is subtracted because y grows downwards; angle 0 therefore lies straight above
	// the centre.
	return {centre.x + radius * std::sin(angle), centre.y - radius * std::cos(angle)};
}

float dialValueFromPoint(const Point& point, const Point& centre)
{
	const double dx = double(point.x) - centre.x;
	const double dy = double(point.y) - centre.y;
	double theta = 0;
	// Handled apart to avoid dividing by zero. The centre itself falls in here and reads as a
	// point to the left.
	if(dy == 0)
		theta = dx > 0 ? -kDialPi / 2 : kDialPi / 2;
	else
		theta = -std::atan(dx / -dy);
	theta += kDialPi / 2;
	// A fraction of a turn, counterclockwise from the right: right is 0, top 0.25, left 0.5 and
	// bottom 0.75. The half turn is added because atan alone cannot tell a point below from its
	// opposite above.
	const float t = float((dy > 0 ? theta + kDialPi : theta) / (2 * kDialPi));
	if(t > 0.6875f && t < 0.8125f)
		return kNoDialValue;
	// The gap at the bottom spans a quarter turn. Its middle half has given no value above; the
	// strips left over snap to the nearer end, so 0.65 gives 0 and 0.85 gives 1.
	if(t > 0.625f && t < 0.875f)
		return t < 0.75f ? 0.0f : 1.0f;
	constexpr float kFactor = -1.3333334f;
	// The top, 0.25, gives 0.5 and the left, 0.5, gives about 0.167. The branch below carries on
	// across the right-hand side, and both give about 0.833 where the turn wraps.
	if(t < 0.875f)
		return (t + 0.125f) * kFactor + 1;
	return (t - 0.875f) * kFactor + 1;
}

// ---- states ----

class ValueDialer::NeutralState : public CaptureStateBase
{
public:
	void mouseDown(Behavior& behavior, Event& event) override;
	void mouseWheel(Behavior& behavior, Event& event) override { behavior.handleMouseWheel(event); }
};

class ValueDialer::TouchedState : public StateBase
{
public:
	void mouseDragged(Behavior& behavior, Event& event) override;
	void mouseUp(Behavior& behavior, Event& event) override { Support::changeTo<NeutralState>(behavior, event); }
};

class ValueDialer::WaitDragState : public StateBase
{
public:
	// The start is the first movement after the press, not the press itself. From there a move by
	// 3 and 0 is still waiting, while 3 and 1, about 3.16, starts the drag.
	void stateOpened(Behavior&, Event& event) override { start = Support::pointOf(event); }
	void mouseDragged(Behavior& behavior, Event& event) override
	{
		const double dx = event.position.x - start.x;
		const double dy = event.position.y - start.y;
		if(std::sqrt(dx * dx + dy * dy) > 3)
			Support::changeTo<MouseValueDragBidirectionalStockState>(behavior, event);
	}
	void mouseUp(Behavior& behavior, Event& event) override { Support::changeTo<NeutralState>(behavior, event); }

private:
	Point start;
};

class ValueDialer::DraggingRingState : public StateBase
{
public:
	void stateOpened(Behavior& behavior, Event& event) override
	{
		const Rect gadget = Support::partOf(behavior, Renderers::kGadgetPart);
		centre = Point(gadget.left + (gadget.right - gadget.left) / 2, gadget.top + (gadget.bottom - gadget.top) / 2);
		// Near the centre a tiny movement would swing the angle widely, so positions closer than
		// an eighth of the width are ignored: 10 for a width of 80.
		deadRadius = gadget.getWidth() * 0.125;
		// The press is treated as a first movement, so the value jumps to the pointer without
		// waiting for a drag.
		mouseDragged(behavior, event);
	}
	void mouseDragged(Behavior& behavior, Event& event) override
	{
		const double dx = event.position.x - centre.x;
		const double dy = event.position.y - centre.y;
		if(deadRadius > std::sqrt(dx * dx + dy * dy))
			return;
		float v = dialValueFromPoint(Support::pointOf(event), centre);
		Binding::Value* value = Support::valueOf(behavior);
		// Written as a negated comparison so that a NaN is rejected too.
		if(!(v > -1) || !value)
			return;
		// Rounding in the mapping can leave a result just outside the range at its ends.
		v = std::clamp(v, 0.0f, 1.0f);
		IPtr<Binding::Value> keep(value);
		value->setNormalized(v);
		value->commit();
	}
	void mouseUp(Behavior& behavior, Event& event) override { Support::changeTo<NeutralState>(behavior, event); }

private:
	Point centre;
	double deadRadius = 0;
};

void ValueDialer::NeutralState::mouseDown(Behavior& behavior, Event& event)
{
	if(!Support::valueOf(behavior))
		return;
	if(behavior.getDialMode() == 2)
		Support::changeTo<TouchedState>(behavior, event);
	else
		Support::changeTo<DraggingRingState>(behavior, event);
}

void ValueDialer::TouchedState::mouseDragged(Behavior& behavior, Event& event)
{
	// Without a value the state stays as it is until the button is released.
	if(Support::valueOf(behavior))
		Support::changeTo<WaitDragState>(behavior, event);
}

// ---- the behaviour ----

int32 ValueDialer::getDefaultToastPosition()
{
	Rect title;
	if(product_)
		product_->getPartRect(Renderers::kTitlePart, title);
	return title.isEmpty() ? 10 : 1;
}

void ValueDialer::initState()
{
	setInitialState(Core::ReferencePtr<NeutralState>::adopt(new NeutralState));
}

void ValueDialer::resetState()
{
	UI::MouseEvent event = makeSyntheticEvent();
	Support::changeTo<NeutralState>(*this, event);
}

void ValueDialer::handleMouseWheel(UI::MouseEvent& event)
{
	if(product_)
		editValueByWheel(*product_, event, nullptr, false);
}

bool ValueDialer::hitsPointerHandle(const Point& point)
{
	Rect ring = Support::partOf(*this, Renderers::kGadgetPart);
	ring.inset(int32(ring.getWidth() * 0.5 * 0.125));
	const Point centre(ring.left + (ring.right - ring.left) / 2, ring.top + (ring.bottom - ring.top) / 2);
	// Taken after the inset, so the limits below are relative to the reduced ring.
	const double radius = ring.getWidth() * 0.5;
	Binding::Value* value = Support::valueOf(*this);
	const double valueAngle = dialAngle(value ? value->getNormalized() : 0);
	const float pointed = dialValueFromPoint(point, centre);
	if(pointed == kNoDialValue)
		return false;
	// Both angles come from dialAngle and share its unwrapped range, so they can be compared
	// without regard to a full turn.
	const double pointerAngle = dialAngle(pointed);
	const double dx = double(point.x) - centre.x;
	const double dy = double(point.y) - centre.y;
	const double distance = std::sqrt(dx * dx + dy * dy);
	// The centre itself lies on every angle: it is no hit.
	if(distance > radius || distance <= 0)
		return false;
	const double band = 0.15 * radius;
	// For a radius of 100 the band is 15, and distances from 12.5 to 57.5 are accepted.
	if(distance > 0.5 * radius + band / 2 || distance < 0.2 * radius - band / 2)
		return false;
	// The angle narrows with distance to keep the handle about equally wide along its length: a
	// band of 15 at distance 50 allows 0.15 radians to either side.
	const double tolerance = band / distance * 0.5;
	return valueAngle - tolerance <= pointerAngle && pointerAngle <= valueAngle + tolerance;
}

uint8 ValueDialer::hitPart(const UI::MouseEvent& event)
{
	const Point point = Support::pointOf(event);
	// Asked first, because the handle lies inside the circle tested below.
	if(hitsPointerHandle(point))
		return 12;
	const Rect gadget = Support::partOf(*this, Renderers::kGadgetPart);
	const int64 cx = gadget.left + (gadget.right - gadget.left) / 2;
	const int64 cy = gadget.top + (gadget.bottom - gadget.top) / 2;
	const int64 c = (int64(gadget.right) - gadget.left) / 2;
	const int64 dx = point.x - cx;
	const int64 dy = point.y - cy;
	// Squares are compared in 64 bits, which avoids a root and overflow. The rim is outside: a
	// gadget 100 wide has c 50, and an offset of 30 and 40 gives 2500 on both sides, so 0.
	return c * c > dx * dx + dy * dy ? 6 : 0;
}

} // namespace Quillmark::AppUI::Controls::Behaviors
