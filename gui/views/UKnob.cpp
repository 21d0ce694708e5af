#include "gui/views/UKnob.h"

#include "base/FMessage.h"
#include "graphics/gtk/Pen.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/app/UController.h"
#include "gui/controls/UPopupSlider.h"
#include "gui/window/UWindow.h"

#include <atomic>
#include <cmath>
#include <numbers>

namespace Quillmark {

namespace UKnobDetail {

constexpr double kPi = std::numbers::pi;
constexpr uint32 kLeftButton = 1;
constexpr uint32 kRightButton = 4;
constexpr uint32 kShift = 1;
constexpr uint32 kOption = 2;
constexpr float kLinearScale = 0.005f;
constexpr float kFineScale = 0.0005f;
constexpr int32 kHorizontalAxis = 2;

std::atomic<int16>& knobMode()
{
	static std::atomic<int16> mode{UKnob::kLinearMode};
	return mode;
}

bool shiftHeld()
{
	return (UController::instance().getModifiers() & kShift) != 0;
}

GTK::Pen circlePen(bool enabled)
{
	GTK::Color gray(GTK::kGray70Color);
	gray.alpha = enabled ? 0xFFFF : 0x4CCC;
	return GTK::Pen(gray, 3, true);
}

} // namespace UKnobDetail

UKnob::UKnob() : drag(std::make_unique<DragState>())
{
}

UKnob::UKnob(const Rect& rect, int32 style, Binding::Value* value)
: UControl(rect, nullptr, value, style), radius((rect.right - rect.left) / 2), drag(std::make_unique<DragState>())
{
}

UKnob::UKnob(const UKnob& other)
: UControl(other), lastHandlePoint(other.lastHandlePoint), radius(other.radius), dragging(other.dragging),
  drag(std::make_unique<DragState>())
{
	// The copy runs no drag of its own: it holds no edit and no place on the capture stack.
	dragging = false;
}

UKnob::~UKnob()
{
	if(dragging)
		endDrag();
}

int16 UKnob::getKnobMode()
{
	return UKnobDetail::knobMode().load();
}

void UKnob::setKnobMode(int16 mode)
{
	UKnobDetail::knobMode().store(mode);
}

// ---- geometry ----

bool UKnob::isFullCircle()
{
	return (getStyle() & kAlphaDial) || getValue()->isWrapping();
}

float UKnob::getNormalizedValue(Binding::Value* value)
{
	const float position = value->getNormalized();
	return (getStyle() & kInvert) ? 1.0f - position : position;
}

float UKnob::angleOf(float position, bool fullCircle)
{
	const float start = fullCircle ? float(UKnobDetail::kPi) : float(5 * UKnobDetail::kPi / 4);
	const float sweep = fullCircle ? float(2 * UKnobDetail::kPi) : float(3 * UKnobDetail::kPi / 2);
	return position * sweep + start;
}

Point UKnob::handlePointOf(float position, bool fullCircle, int32 r)
{
	const float angle = angleOf(position, fullCircle);
	return Point(int32(std::lround(std::sin(angle) * r + r)), int32(std::lround(r - std::cos(angle) * r)));
}

Point UKnob::getHandlePoint()
{
	return handlePointOf(getNormalizedValue(getValue()), isFullCircle(), radius);
}

float UKnob::valueOfPoint(double x, double y, int32 r, bool fullCircle)
{
	using UKnobDetail::kPi;
	const double dx = x - r, dy = r - y;
	double t;
	if(dy != 0)
		t = kPi / 2 - std::atan(dx / dy);
	else
		t = dx > 0 ? 0 : kPi;
	if(dy < 0)
		t += kPi;
	const double h = t / (2 * kPi);
	double v;
	if(fullCircle)
		v = h < 0.75 ? 1 - (h + 0.25) : 1 - (h - 0.75);
	else if(h > 0.625 && h < 0.875)
		v = h < 0.75 ? 0 : 1;
	else
		v = h < 0.875 ? 1 - 4.0 / 3.0 * (h + 0.125) : 1 - 4.0 / 3.0 * (h - 0.875);
	return float(v);
}

bool UKnob::hitTest(const Point& point) const
{
	const double half = getWidth() / 2.0;
	const double dx = point.x - half, dy = point.y - getHeight() / 2.0;
	return std::sqrt(dx * dx + dy * dy) <= half;
}

bool UKnob::onSized(const Rect& oldClient)
{
	radius = getClientRect().right / 2;
	return UControl::onSized(oldClient);
}

// ---- drawing ----

int32 UKnob::draw(const Rect& updateRect)
{
	GTK::PortDevice port(this);
	const Point handle = getHandlePoint();
	drawBackground(port, false);
	drawHandle(port, handle);
	return UControl::draw(updateRect);
}

void UKnob::eraseHandle(GTK::IDevice& device, bool)
{
	drawBackground(device, true);
}

void UKnob::drawBackground(GTK::IDevice& device, bool)
{
	if(getStyle() & kNoDraw)
		return;
	device.setPen(UKnobDetail::circlePen(getValue()->isEnabled()));
	Rect bounds = getClientBounds();
	bounds.inset(2);
	device.frameArc(bounds, 0, float(2 * UKnobDetail::kPi));
}

void UKnob::drawHandle(GTK::IDevice& device, const Point& point)
{
	if(!(getStyle() & kNoDraw) && getValue()->isEnabled())
	{
		device.setPen(UKnobDetail::circlePen(true));
		device.moveTo(Point(getWidth() / 2, getHeight() / 2));
		device.lineTo(point);
	}
	lastHandlePoint = point;
}

// ---- the mouse ----

bool UKnob::onMouseDown(const Point& where)
{
	UController& controller = UController::instance();
	const uint32 buttons = controller.getMouseButtons();
	if(buttons & UKnobDetail::kRightButton)
		return false;
	if(dragging)
		return true;
	if(handleResetToDefault())
		return true;
	if((getStyle() & kPopupSlider) &&
	   (controller.getMouseDownButtons() == UKnobDetail::kLeftButton || controller.getModifiers() == UKnobDetail::kOption))
	{
		Point anchor(getWidth() + 1, getClientRect().top + getHeight() / 2);
		localToScreen(anchor);
		UPopupSlider::open(this, anchor, getValue(), UPopupSlider::kVertical);
		return true;
	}
	startDrag(where);
	// The window hands the knob every move until the drag ends, wherever the mouse goes.
	if(UWindow* window = getWindow(); window && window->getMouseCaptureView() != this)
		window->setMouseCaptureView(this);
	dragging = true;
	captureMouse(true);
	moveStep();
	return true;
}

void UKnob::startDrag(const Point& where)
{
	using namespace UKnobDetail;
	DragState& state = *drag;
	state.lastMouse = Point(-1, -1);
	getValue()->beginEdit();
	const int16 mode = getKnobMode();
	state.linear = state.fine = state.relative = false;
	if(mode == kLinearMode || (getStyle() & kLinear))
		state.linear = true;
	else if(mode == kRelativeCircular)
		state.relative = true;
	if(shiftHeld())
	{
		state.fine = true;
		state.relative = mode == kCircular;
	}
	if(getStyle() & kAlphaDial)
		state.linear = false;
	state.anchor = where;
	state.rotationCos = state.rotationSin = 0;
	state.pixelScale = 1.0f;
	state.firstMove = true;
	state.lastAngleValue = state.maximumJump = 0;
	state.anchorValue = state.currentValue = getNormalizedValue(getValue());
	if(state.linear)
	{
		state.pixelScale = state.fine ? kFineScale : kLinearScale;
		return;
	}
	state.maximumJump = 0.5f;
	state.lastAngleValue = state.relative ? state.currentValue : valueOfPoint(where.x, where.y, radius, isFullCircle());
}

void UKnob::writePosition(float position)
{
	getValue()->setNormalizedValue((getStyle() & kInvert) ? 1.0f - position : position, true);
}

void UKnob::moveStep()
{
	using namespace UKnobDetail;
	DragState& state = *drag;
	Point mouse;
	if(!getMouseLocation(mouse) || mouse == state.lastMouse)
		return;
	state.lastMouse = mouse;
	float e = state.currentValue;
	bool circular = false;
	if(state.linear)
	{
		const bool shift = shiftHeld();
		if(shift != state.fine)
		{
			state.fine = shift;
			state.pixelScale = shift ? kFineScale : kLinearScale;
			state.anchorValue = state.currentValue;
			state.anchor = mouse;
		}
		e = float((double(mouse.x - state.anchor.x) + double(state.anchor.y - mouse.y)) * state.pixelScale + state.anchorValue);
	}
	else if(!state.relative)
	{
		circular = true;
		e = valueOfPoint(mouse.x, mouse.y, radius, isFullCircle());
	}
	else if(state.firstMove)
	{
		const float m = std::atan2(float(radius - mouse.y), float(mouse.x - radius));
		const Point handle = handlePointOf(state.currentValue, isFullCircle(), radius);
		state.anchor = handle;
		const float k = std::atan2(float(radius - handle.y), float(handle.x - radius));
		state.rotationCos = std::cos(k - m);
		state.rotationSin = std::sin(k - m);
		e = state.currentValue;
	}
	else
	{
		circular = true;
		const double dx = mouse.x - radius, dy = radius - mouse.y;
		const int32 turnedX = int32(radius + state.rotationCos * dx - state.rotationSin * dy);
		const int32 turnedY = int32(radius - (state.rotationSin * dx + state.rotationCos * dy));
		e = valueOfPoint(turnedX, turnedY, radius, isFullCircle());
	}
	if(circular && !isFullCircle())
	{
		if(state.lastAngleValue - e > state.maximumJump)
			e = 1;
		else if(e - state.lastAngleValue > state.maximumJump)
			e = 0;
		else
			state.lastAngleValue = e;
	}
	if(e != state.currentValue)
	{
		writePosition(e);
		state.currentValue = e;
	}
	state.firstMove = false;
}

void UKnob::endDrag()
{
	dragging = false;
	captureMouse(false);
	if(UWindow* window = getWindow(); window && window->getMouseCaptureView() == this)
		window->releaseMouseCapture(this);
	getValue()->endEdit(true);
}

bool UKnob::onMouseMoved(const Point&)
{
	if(dragging)
	{
		IPtr<UView> keep(this);
		moveStep();
	}
	return true;
}

bool UKnob::onMouseUp(const Point&)
{
	if(dragging)
		endDrag();
	return true;
}

void UKnob::onIdle()
{
	if(dragging && UController::instance().getMouseButtons() == 0)
		endDrag();
}

bool UKnob::removed(UView* parent)
{
	if(dragging)
		endDrag();
	return UControl::removed(parent);
}

int32 UKnob::notify(FMessage* message)
{
	if(message && message->nameEquals("Wheel") && message->getInt("Axis") == UKnobDetail::kHorizontalAxis)
	{
		IPtr<FMessage> vertical = owned(new FMessage("Wheel"));
		vertical->setFloat("Distance", message->getFloat("Distance"));
		vertical->setInt("Inverted", message->getInt("Inverted"));
		vertical->setInt("Axis", 1);
		return UControl::notify(vertical);
	}
	return UControl::notify(message);
}

} // namespace Quillmark
