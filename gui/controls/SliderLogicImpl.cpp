/*
 * Turns mouse input on a linear slider into edits of its value, and works out the handle's
 * rectangle from that value. onMouseDown picks the mode, records where the handle was grabbed and
 * begins an edit; the gesture then goes on as a drag through dragMove or as a timed ramp through
 * rampStep. In the modal style it runs to its end in a loop inside onMouseDown; otherwise the
 * mouse, idle and removal calls drive it and endGesture closes it. Both ways rely on handleRect,
 * trackLength and trackStart, which handleRectForValue refreshes as the value moves.
 */
#include "gui/controls/SliderLogicImpl.h"

#include "base/values/Value.h"
#include "core/ProcessClock.h"
#include "gui/app/UController.h"
#include "gui/controls/UControl.h"
#include "gui/preferences/PreferenceManager.h"
#include "gui/values/FloatValue.h"
#include "gui/view/UView.h"
#include "gui/window/UWindow.h"

#include <algorithm>
#include <cmath>

namespace Quillmark {

namespace SliderLogicDetail {

constexpr uint32 kShift = 0x1;
constexpr uint32 kAlt = 0x2;
constexpr uint32 kFirstInterval = 500;
constexpr uint32 kRepeatInterval = 50;

float clampUnit(float x)
{
	return std::clamp(x, 0.f, 1.f);
}

Binding::FloatValue* asFloatValue(Binding::Value* value)
{
	return value && value->isTypeOf("Binding::FloatValue", true) ? static_cast<Binding::FloatValue*>(value) : nullptr;
}

// Halves round upwards.
int32 roundHalfUp(double x)
{
	return int32(std::floor(x + 0.5));
}

} // namespace SliderLogicDetail

SliderLogicImpl::SliderLogicImpl(int32 style, int16 modeSetting) : style(style), modeSetting(modeSetting) {}

SliderLogicImpl::~SliderLogicImpl() = default;

bool SliderLogicImpl::reverses() const
{
	// Without the style bit the value's type is ignored and the slider runs in its normal
	// direction.
	if(!(style & kHonourReverse) || !component || !component->getValue())
		return false;
	return (component->getValue()->getType() & 4) != 0;
}

uint32 SliderLogicImpl::now() const
{
	// Ramps are timed by the application's process clock, which wraps at 2^32.
	return Time::getProcessMilliseconds();
}

uint32 SliderLogicImpl::modifiers() const
{
	return UController::instance().getModifiers();
}

int16 SliderLogicImpl::currentModeSetting() const
{
	// onMouseDown asks anew for each gesture, so a changed preference takes effect at the next
	// press. A missing preference reads as 0, and a number outside the known modes becomes kJump.
	if(modeSetting != kFollowPreference)
		return modeSetting;
	Preferences::IManager* manager = Preferences::getManager();
	std::optional<Preferences::Value> setting = manager ? manager->getValue(Preferences::sliderModePath()) : std::nullopt;
	int32 chosen = setting ? setting->getInt() : 0;
	return int16(chosen >= kJump && chosen <= kRelative ? chosen : kJump);
}

float SliderLogicImpl::normalizedPosition(Binding::Value* value) const
{
	if(!value)
		return 0;
	float x = value->getNormalized();
	// Has to come before the clamp, because std::clamp lets a NaN through.
	if(!std::isfinite(x))
		x = 0;
	return stateOf(SliderLogicDetail::clampUnit(x));
}

void SliderLogicImpl::setHandleSize(int32 size)
{
	// A size of -1 leaves the current handle size as it is.
	if(size == -1)
		return;
	handleSize = size;
	recomputeHandle();
}

void SliderLogicImpl::setHandleMargin(int32 margin)
{
	handleMargin = margin;
	recomputeHandle();
}

void SliderLogicImpl::recomputeHandle()
{
	if(!component)
		return;
	bounds = component->getBounds();
	handleRect = handleRectForValue(normalizedPosition(component->getValue()), trackLength, trackStart);
}

void SliderLogicImpl::attached()
{
	if(!component)
		return;
	bounds = component->getBounds();
	// A margin that was set beforehand is kept. Otherwise it becomes two thirds of the slider's
	// breadth: a horizontal slider 24 high gets 16. It must be known before the handle is
	// computed.
	if((style & kHandleMargin) && handleMargin == 0)
		handleMargin = (isVertical() ? bounds.getWidth() : bounds.getHeight()) * 2 / 3;
	recomputeHandle();
	Binding::Value* value = component->getValue();
	// -1 stands for a missing or disabled value.
	cachedPosition = value && value->isEnabled() ? normalizedPosition(value) : -1.f;
}

void SliderLogicImpl::sizeChanged()
{
	recomputeHandle();
}

void SliderLogicImpl::syncFromValue()
{
	if(!component)
		return;
	Binding::Value* value = component->getValue();
	// A disabled value leaves the cached position unchanged, while the handle is still recomputed.
	if(value && value->isEnabled())
		cachedPosition = normalizedPosition(value);
	recomputeHandle();
}

// The track is what remains of the bounds after the handle and both margins, so its length is the
// distance the handle can travel. With bounds from 0 to 220, a thickness of 20 and no margin, the
// length is 200, and x = 0.25 puts a horizontal handle at 50 to 70.
Rect SliderLogicImpl::handleRectForValue(float x, int32& outTrackLength, int32& outTrackStart)
{
	if(!std::isfinite(x))
		x = 0;
	x = SliderLogicDetail::clampUnit(x);
	const int32 thickness = component ? component->getHandleThickness(handleSize) : handleSize;
	const bool margin = (style & kHandleMargin) != 0;
	const bool reversed = reverses();
	Rect rect = bounds;
	if(!isVertical())
	{
		outTrackStart = bounds.left;
		outTrackLength = bounds.right - thickness - outTrackStart - (margin ? 2 * handleMargin : 0);
		double offset = double(x) * outTrackLength;
		if(reversed)
			offset = outTrackLength - offset;
		rect.left = SliderLogicDetail::roundHalfUp(offset) + bounds.left + (margin ? handleMargin : 0);
		rect.right = rect.left + thickness;
	}
	else
	{
		outTrackStart = bounds.top;
		outTrackLength = bounds.bottom - thickness - outTrackStart - (margin ? 2 * handleMargin : 0);
		double offset = double(x) * outTrackLength;
		// Screen coordinates grow downwards but a vertical slider grows upwards, so here the
		// normal direction is the one that is turned round. In the same 220 units x = 0.25 gives a
		// top of 150.
		if(!reversed)
			offset = outTrackLength - offset;
		rect.top = SliderLogicDetail::roundHalfUp(offset) + bounds.top + (margin ? handleMargin : 0);
		rect.bottom = rect.top + thickness;
	}
	return rect;
}

float SliderLogicImpl::valueForPosition(const Point& point, int32 length, bool fine, int32 grabOffset, float start)
{
	// A control no longer than its handle has no track to map onto.
	if(length <= 0)
		return start;
	// The inverse of handleRectForValue: taking off the grab offset gives the handle's near edge.
	// With a length of 200 and an offset of 10, x = 60 gives 0.25. In fine mode with a start of
	// 0.5 that becomes 0.5 - 0.25 / 10 = 0.475.
	const double u = double(isVertical() ? point.y : point.x) - grabOffset;
	double w = u / length;
	if(isVertical())
		w = 1.0 - w;
	if(reverses())
		w = 1.0 - w;
	if(fine)
		w = start + (w - start) / 10.0;
	return SliderLogicDetail::clampUnit(float(w));
}

float SliderLogicImpl::gridOffset() const
{
	Binding::FloatValue* value = SliderLogicDetail::asFloatValue(component ? component->getValue() : nullptr);
	if(!value)
		return 0;
	const float range = value->getFloatMax() - value->getFloatMin();
	return range != 0 ? value->getFloatMin() / range : 0.f;
}

float SliderLogicImpl::snapToGrid(float x) const
{
	// The grid is laid where the plain value is a multiple of the step: shifted by the
	// minimum's share of the range. The shift comes before the rounding on purpose: rounding the
	// unshifted position to a multiple of the step's share and subtracting the minimum's share
	// only afterwards also lands on a multiple of the step, but on one that is off from the
	// pointer by the minimum; shifted first, the value snaps to the multiple nearest the pointer.
	const double offset = gridOffset();
	// With a range of 1 to 11 and a step of 2, the offset is 0.1 and the quantum 0.2. A position
	// of 0.34 (plain 4.4) shifts to 0.44, rounds to 0.4 and comes back as 0.3, which is plain 4.
	const double shifted = x + offset;
	double remainder = std::fmod(shifted, double(quantum));
	// fmod takes the sign of its first operand, so a negative minimum can give a negative
	// remainder.
	if(remainder < 0)
		remainder += quantum;
	double snapped = shifted - remainder + (remainder > quantum / 2.0 ? quantum : 0.0);
	return SliderLogicDetail::clampUnit(float(snapped - offset));
}

void SliderLogicImpl::setPosition(float x)
{
	Binding::Value* value = component ? component->getValue() : nullptr;
	if(!value || !std::isfinite(x))
		return;
	value->setNormalizedValue(stateOf(x), true);
}

void SliderLogicImpl::readMouse()
{
	UView* control = component ? component->getControl() : nullptr;
	Point where;
	if(control && control->getMouseLocation(where))
		mouse = where;
}

bool SliderLogicImpl::controlInWindow() const
{
	UView* control = component ? component->getControl() : nullptr;
	return control && control->getWindow() != nullptr;
}

bool SliderLogicImpl::onMouseDown(const Point& point)
{
	if(!component || !component->getValue())
		return false;
	Binding::Value* value = component->getValue();
	// The step as a share of the range; 0 means that there is no grid, which is also the case for
	// values that are not float values.
	quantum = 0;
	if(Binding::FloatValue* floatValue = SliderLogicDetail::asFloatValue(value))
	{
		const float range = floatValue->getFloatMax() - floatValue->getFloatMin();
		// An empty range has no steps.
		if(range != 0 && std::isfinite(range))
			quantum = std::fabs(floatValue->getStep() / range);
		if(!std::isfinite(quantum))
			quantum = 0;
	}
	// A press during a gesture or on a disabled value is taken but changes nothing.
	if(tracking || !value->isEnabled())
		return true;
	if(UControl* control = castTo<UControl>(component->getControl()))
		if(control->handleResetToDefault())
			return true;

	const uint32 keys = modifiers();
	bounds = component->getBounds();
	handleRect = handleRectForValue(normalizedPosition(value), trackLength, trackStart);
	clickOnHandle = handleRect.pointInside(point);
	// No edit has begun yet, so the press can be refused without anything to undo.
	if((style & kHandleOnly) && !clickOnHandle)
		return false;

	mode = currentModeSetting();
	const bool vertical = isVertical();
	if(style & kHandleMargin)
	{
		const int32 m = handleMargin + (handleMargin >= handleSize ? 2 : 0);
		Rect shrunk = bounds;
		if(vertical)
		{
			shrunk.top += m;
			shrunk.bottom -= m;
		}
		else
		{
			shrunk.left += m;
			shrunk.right -= m;
		}
		// A press between the margins jumps whatever mode was chosen; the set mode holds only near
		// the ends.
		if(shrunk.pointInside(point))
			mode = kJump;
	}
	// In touch mode a press beside the handle is swallowed. Alt lifts this, as does a handle
	// smaller than 5, which would be hard to hit.
	if(mode == kTouch && !clickOnHandle && !(keys & SliderLogicDetail::kAlt) && handleSize >= 5)
		return true;

	const int32 half = handleSize / 2;
	mouse = point;
	// The distance from the handle's near edge to the pointer. On the handle it becomes the grab
	// offset, so the handle does not jump: pressed at 57 with its left edge at 50, it stays 7
	// behind the pointer. Beside the handle, half the handle size is used to centre it on the
	// pointer.
	const int32 c = (vertical ? point.y : point.x) - trackStart - (vertical ? handleRect.top : handleRect.left);
	if(!vertical)
		handleCenter = clickOnHandle ? c : half + trackStart - 1;
	else
		handleCenter = clickOnHandle ? c - 1 : half + trackStart;
	clickOffset = 0;
	if(mode == kRelative)
	{
		if(clickOnHandle)
			mode = kTouch;
		else
		{
			// Shifts the pointer by its distance from the handle's middle, so the drag goes on as
			// if the handle had been grabbed there. With clickOnHandle set, dragMove then ignores
			// the press itself and reacts only to movement.
			clickOffset = c - half;
			mouse = Point(mouse.x - clickOffset, mouse.y - clickOffset);
			handleCenter = half - 1;
			clickOnHandle = true;
		}
	}
	if(style & kHandleMargin)
		handleCenter += handleMargin;

	startValue = lastValue = normalizedPosition(value);
	snapToDefault = false;
	if(SliderLogicDetail::asFloatValue(value))
	{
		float normalizedDefault = 0;
		if(value->getNormalizedDefault(normalizedDefault) && std::isfinite(normalizedDefault))
		{
			defaultPosition = stateOf(normalizedDefault);
			snapToDefault = true;
		}
	}
	else
	{
		int32 defaultValue = 0;
		const int32 minimum = value->getMin();
		const int32 maximum = value->getMax();
		// The test on the range also keeps the division below from dividing by zero.
		if(value->getDefault(defaultValue) && maximum > minimum)
		{
			defaultPosition = stateOf(float((double(defaultValue) - minimum) / (double(maximum) - minimum)));
			snapToDefault = true;
		}
	}

	// A thin handle is widened to 9 units for this test, so that a near miss does not start a
	// ramp. A width of 4 grows by 2 on the left and 3 on the right.
	Rect enlarged = handleRect;
	if(enlarged.getWidth() < 9)
	{
		const int32 grow = 9 - enlarged.getWidth();
		enlarged.left -= grow / 2;
		enlarged.right += grow - grow / 2;
	}
	if(enlarged.getHeight() < 9)
	{
		const int32 grow = 9 - enlarged.getHeight();
		enlarged.top -= grow / 2;
		enlarged.bottom += grow - grow / 2;
	}
	ramping = !(keys & SliderLogicDetail::kAlt) && mode == kRamp && !enlarged.pointInside(point);
	if(ramping)
	{
		// The ramp counts in screen direction, rightwards or upwards, and rampStep turns the
		// result back for a reversed slider. The signs of the steps can therefore depend on the
		// pointer's side alone.
		current = reverses() ? 1.f - startValue : startValue;
		smallStep = 1.f / 300.f;
		largeStep = 3.f / 300.f;
		const bool before = vertical ? point.y >= handleRect.bottom : point.x < handleRect.left;
		if(!SliderLogicDetail::asFloatValue(value))
		{
			// A step covers at least one unit of a whole-number value: with 10 units both steps
			// become 0.1.
			const int32 units = value->getMax() - value->getMin();
			if(units > 0)
			{
				smallStep = std::max(smallStep, 1.f / float(units));
				largeStep = std::max(largeStep, 1.f / float(units));
			}
		}
		if(before)
		{
			smallStep = -smallStep;
			largeStep = -largeStep;
		}
		lastStepTime = lastCallTime = now();
		stepInterval = SliderLogicDetail::kFirstInterval;
		firstStep = true;
	}

	// From here on the edit is open, and editing tells endGesture that it still has to be closed.
	value->beginEdit();
	editing = true;
	if(style & kModal)
	{
		runModalGesture();
		return true;
	}
	UView* control = component->getControl();
	if(UWindow* window = control ? control->getWindow() : nullptr)
		window->setMouseCaptureView(control);
	// Capture keeps the moves and the release coming to this control when the pointer leaves it.
	if(control)
		control->captureMouse(true);
	tracking = true;
	if(ramping)
	{
		if(rampStep())
			endGesture();
	}
	else
		dragMove(point);
	return true;
}

void SliderLogicImpl::runModalGesture()
{
	UController& controller = UController::instance();
	// The control may go while events are served: keep it until the edit has ended.
	IPtr<UView> keep(component->getControl());
	IPtr<Binding::Value> value(component->getValue());
	// The body runs before the buttons are tested, so even a very short click takes effect once.
	do
	{
		if(ramping)
		{
			if(rampStep())
				break;
		}
		else
		{
			// Read into a point of its own: the drag compares it with the last position it took.
			Point where = mouse;
			if(UView* control = component ? component->getControl() : nullptr)
				control->getMouseLocation(where);
			dragMove(where);
		}
		controller.processPendingEvents();
	} while(controller.getMouseButtons() != 0 && !controller.isQuitting() && controlInWindow());
	ramping = false;
	editing = false;
	value->endEdit(true);
}

void SliderLogicImpl::dragMove(const Point& where)
{
	Binding::Value* value = component ? component->getValue() : nullptr;
	if(!value)
		return;
	Point p = where;
	if(mode == kRelative)
		p = Point(p.x - clickOffset, p.y - clickOffset);
	const bool vertical = isVertical();
	// Movement across the slider's axis, or none at all, leaves a grabbed handle alone.
	if(clickOnHandle && (vertical ? p.y == mouse.y : p.x == mouse.x))
		return;
	mouse = p;
	const bool fine = modifiers() == SliderLogicDetail::kShift;
	float w = valueForPosition(p, trackLength, fine, handleCenter, startValue);
	// Makes the default easy to hit by looking one pixel further along the movement. With the
	// default at 0.5, a length of 100 and a move from 0.48 to 0.495, the look-ahead of 0.505 has
	// crossed it, so 0.5 is taken. Once the value sits on the default the test is off, so the drag
	// can leave it again.
	if(snapToDefault && w != lastValue && lastValue != defaultPosition && trackLength > 0)
	{
		const float pixel = 1.f / float(trackLength);
		const float further = w + (w > lastValue ? pixel : -pixel);
		if((lastValue - defaultPosition) * (further - defaultPosition) <= 0)
			w = defaultPosition;
	}
	// Follows coarse movement, so pressing Shift later scales from the latest position and not
	// from where the drag began.
	if(!fine)
		startValue = w;
	if(w == lastValue)
		return;
	if((style & kStepped) && quantum > 0 && SliderLogicDetail::asFloatValue(value))
		w = snapToGrid(w);
	if(!std::isfinite(w))
		return;
	setPosition(w);
	lastValue = w;
	handleRect = handleRectForValue(normalizedPosition(value), trackLength, trackStart);
}

bool SliderLogicImpl::handleReachedMouse() const
{
	// Both steps have the same sign, so one of them is enough to tell the direction.
	const bool forward = largeStep > 0;
	if(!isVertical())
		return forward ? handleRect.right > mouse.x : handleRect.left <= mouse.x;
	// Upwards is forward on a vertical slider.
	return forward ? handleRect.top <= mouse.y : handleRect.bottom > mouse.y;
}

bool SliderLogicImpl::rampStep()
{
	const uint32 time = now();
	const uint32 previousCall = lastCallTime;
	// A pause is measured up to the previous call, not this one. The first step comes at once, the
	// second after the long interval and further ones after the short interval. True means that
	// the ramp is over and the caller has to end the gesture.
	lastCallTime = time;
	// Unsigned differences stay right when the millisecond clock wraps.
	if(!firstStep && previousCall - lastStepTime < stepInterval)
		return false;
	if(handleReachedMouse())
		return true;
	Binding::Value* value = component ? component->getValue() : nullptr;
	if(!value)
		return true;
	const float step = modifiers() == SliderLogicDetail::kShift ? smallStep : largeStep;
	float next = current + step;
	if((style & kStepped) && quantum > 0 && SliderLogicDetail::asFloatValue(value))
	{
		const double offset = gridOffset();
		const double position = (current + offset) / quantum;
		const double onGrid = std::round(position);
		const bool onLine = std::fabs(position - onGrid) < 1e-4;
		double target = step > 0 ? (onLine ? onGrid + 1 : std::ceil(position)) : (onLine ? onGrid - 1 : std::floor(position));
		next = float(target * quantum - offset);
	}
	current = SliderLogicDetail::clampUnit(next);
	setPosition(reverses() ? 1.f - current : current);
	// The target is read anew, so the ramp follows a pointer that moves while the button is held.
	readMouse();
	if(firstStep)
		firstStep = false;
	else
	{
		stepInterval = SliderLogicDetail::kRepeatInterval;
		lastStepTime = previousCall;
	}
	handleRect = handleRectForValue(normalizedPosition(value), trackLength, trackStart);
	return false;
}

bool SliderLogicImpl::onMouseMoved(const Point& point)
{
	if(!tracking || (style & kModal))
		return false;
	if(ramping)
	{
		mouse = point;
		if(rampStep())
			endGesture();
	}
	else
		dragMove(point);
	return true;
}

bool SliderLogicImpl::onIdle()
{
	if(!tracking || (style & kModal))
		return false;
	// Ends the gesture when the button was released without a mouse-up arriving here, and keeps a
	// ramp going while the pointer rests.
	if(UController::instance().getMouseButtons() == 0)
		endGesture();
	else if(ramping && rampStep())
		endGesture();
	return true;
}

bool SliderLogicImpl::onMouseUp(const Point&)
{
	if(!tracking || (style & kModal))
		return false;
	endGesture();
	return true;
}

bool SliderLogicImpl::removed()
{
	endGesture();
	return true;
}

void SliderLogicImpl::endGesture()
{
	if(!tracking && !editing)
		return;
	const bool wasTracking = tracking;
	// Cleared before the capture is released, so that a nested call does not release it again.
	tracking = false;
	ramping = false;
	UView* control = component ? component->getControl() : nullptr;
	IPtr<UView> keep(control);
	if(wasTracking && control)
	{
		if(UWindow* window = control->getWindow())
			window->releaseMouseCapture(control);
		control->captureMouse(false);
	}
	if(editing)
	{
		// Cleared before endEdit, so that a listener that leads back here does not end the same
		// edit twice.
		editing = false;
		if(Binding::Value* value = component ? component->getValue() : nullptr)
			value->endEdit(true);
	}
}

} // namespace Quillmark
