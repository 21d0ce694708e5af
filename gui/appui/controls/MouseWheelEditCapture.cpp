#include "gui/appui/controls/MouseWheelEditCapture.h"

#include "base/FMessage.h"
#include "base/values/IntValue.h"
#include "core/ProcessClock.h"
#include "core/ProgressHook.h"
#include "gui/app/UController.h"
#include "gui/appui/builder/CreatorParamParsing.h"
#include "gui/appui/core/IProduct.h"
#include "gui/appui/renderers/IRenderer.h"
#include "gui/controls/UZoomValue.h"
#include "gui/menus/UMenuValue.h"
#include "gui/plugview/UPluginValue.h"
#include "gui/preferences/MouseWheelMode.h"
#include "gui/undo/GMaxUndoValue.h"
#include "gui/values/FloatValue.h"
#include "gui/values/RationalValue.h"
#include "gui/values/StringListValue.h"
#include "gui/values/UColorValue.h"
#include "gui/values/UFormatedValue.h"
#include "gui/values/ValueProxy.h"
#include "gui/view/UScrollValue.h"
#include "gui/view/UView.h"
#include "ui/context/UIEvents.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <initializer_list>
#include <typeinfo>

namespace Quillmark::AppUI::Controls::Behaviors {

namespace MouseWheelDetail {

constexpr double kEpsilon = 2.220446049250313e-16;
constexpr uint32 kInScrollView = 0x20000;

bool inside(const Rect& rect, int32 x, int32 y)
{
	return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

double finiteOrZero(double delta)
{
	return std::isfinite(delta) ? delta : 0;
}

bool isContinuous(Binding::Value& value)
{
	if(value.getClientFlagA())
		return false;
	if(auto* floatValue = castTo<Binding::FloatValue>(&value); floatValue && floatValue->getIntegerStep() > 0)
		return true;
	return int64(value.getMax()) - int64(value.getMin()) > 149;
}

// What one step may change: the integer, the position within the range, a float's own value
// and a fraction's numerator and denominator (its integer holds only 16 bits of each), compared
// bit for bit so that a value that is not a number still equals itself.
struct WheelState
{
	int32 integer = 0;
	uint32 normalized = 0;
	uint32 exact = 0;
	int32 numerator = 0;
	int32 denominator = 0;

	bool operator==(const WheelState&) const = default;
};

WheelState wheelStateOf(Binding::Value& value)
{
	WheelState state;
	state.integer = value.getValue();
	state.normalized = std::bit_cast<uint32>(value.getNormalized());
	if(auto* floatValue = castTo<Binding::FloatValue>(&value))
		state.exact = std::bit_cast<uint32>(floatValue->getFloat());
	if(auto* rational = castTo<Binding::RationalValue>(&value))
	{
		state.numerator = rational->getNumerator();
		state.denominator = rational->getDenominator();
	}
	return state;
}

// The steps of a wheel event still to go: n less those taken singly. Beyond 2^53 their
// difference is not exact, so a turn takes the remainders of both.
struct Steps
{
	double n;
	double taken;

	double left() const { return n - taken; }
	double modulo(double period) const
	{
		const double moved = std::fmod(n, period) - std::fmod(taken, period);
		return moved < 0 ? moved + period : moved;
	}
};

// The offset within a turn of the period that the steps, up or down, leave: the offset and the
// period lie below 2^33 and the steps are whole numbers, so every remainder is exact.
double offsetAfter(double offset, const Steps& steps, double period, bool up)
{
	const double moved = steps.modulo(period);
	double left = std::fmod(up ? offset + moved : offset - moved, period);
	return left < 0 ? left + period : left;
}

// Only the classes whose step rules are known here leap: a subclass may step its own way.
bool isExactly(Binding::Value& value, std::initializer_list<const std::type_info*> types)
{
	return std::any_of(types.begin(), types.end(), [&](const std::type_info* type) { return typeid(value) == *type; });
}

// The value's range and where it stands, when it stands within it (else it is walked).
struct Standing
{
	double low, high, current;

	// Where n steps end when the value is held at its ends.
	double heldAfter(const Steps& steps, bool up) const
	{
		const double n = steps.left();
		return up ? std::min(current + n, high) : std::max(current - n, low);
	}
};

bool standingOf(Binding::Value& value, Standing& standing)
{
	standing = {double(value.getMin()), double(value.getMax()), double(value.getValue())};
	return standing.low <= standing.current && standing.current <= standing.high;
}

// An integer steps by one, held at its ends or, wrapping, from one end to the other: a turn is
// every value of the range, the full int32 range included. So do the classes that keep the
// integer value's steps: the lists, the formatted, maximum-undo, progress and zoom values, and a
// scroll value whose positions snap to no provider's steps (one that does is walked).
bool leapInteger(Binding::Value& value, const Steps& steps, bool up)
{
	if(!isExactly(value, {&typeid(Binding::IntValue), &typeid(Binding::IntDefValue), &typeid(Binding::StringListValue),
	                      &typeid(Binding::RecentStringListValue), &typeid(UFormatedValue), &typeid(GMaxUndoValue),
	                      &typeid(ProgressIntValue), &typeid(UZoomValue), &typeid(UScrollValue)}))
		return false;
	if(auto* scroll = castTo<UScrollValue>(&value); scroll && scroll->getStepProvider())
		return false;
	Standing at;
	if(!standingOf(value, at))
		return false;
	double target = at.heldAfter(steps, up);
	if(value.isWrapping() && at.low < at.high)
		target = at.low + offsetAfter(at.current - at.low, steps, at.high - at.low + 1, up);
	value.performEdit(int32(target));
	return true;
}

// The values of the base rules step by one until they stand at their maximum or minimum, where
// a step does nothing, and hold any integer of their range they are given: the colour value's
// packed colour and a plug-in's parameter.
bool leapHeld(Binding::Value& value, const Steps& steps, bool up)
{
	if(!isExactly(value, {&typeid(UColorValue), &typeid(UPluginValue)}))
		return false;
	Standing at;
	if(!standingOf(value, at))
		return false;
	if(at.current != (up ? at.high : at.low))
		value.performEdit(int32(at.heldAfter(steps, up)));
	return true;
}

// A float's steps are added up by the value itself, on its own float grid and turn.
bool leapFloat(Binding::Value& value, const Steps& steps, bool up)
{
	if(!isExactly(value, {&typeid(Binding::FloatValue), &typeid(Binding::FloatDefValue), &typeid(Binding::FloatTransformValue)}))
		return false;
	// Leaps come before any single step, so no steps are taken yet and n is exact.
	if(steps.taken != 0)
		return false;
	auto& number = static_cast<Binding::FloatValue&>(value);
	number.performEditFloat(number.floatAfterSteps(steps.n, up));
	return true;
}

// A fraction steps its numerator by one with the denominator kept, by its own rules.
bool leapRational(Binding::Value& value, const Steps& steps, bool up)
{
	if(!isExactly(value, {&typeid(Binding::RationalValue)}))
		return false;
	auto& fraction = static_cast<Binding::RationalValue&>(value);
	int32 numerator = 0;
	int32 denominator = 0;
	fraction.fractionAfterSteps(steps.left(), up, numerator, denominator);
	fraction.performEditRational(numerator, denominator);
	return true;
}

// A menu value steps from item to item up to the last that can be taken, or round a repeated
// tag; a step that does not move it commits nothing.
bool leapMenu(Binding::Value& value, const Steps& steps, bool up)
{
	if(!isExactly(value, {&typeid(UMenuValue)}))
		return false;
	auto& menu = static_cast<UMenuValue&>(value);
	int32 result = 0;
	if(menu.valueAfterSteps(steps.left(), up, result))
		menu.performEdit(result);
	return true;
}

// A proxy's steps are its target's, through a chain of proxies; a chain that does not end (a
// circle) is walked as it is.
Binding::Value& steppedValueOf(Binding::Value& value)
{
	Binding::Value* at = &value;
	for(int32 depth = 0; depth < 64; depth++)
	{
		auto* proxy = castTo<Binding::ValueProxy>(at);
		if(!proxy || !proxy->getStepTarget())
			return *at;
		at = proxy->getStepTarget();
	}
	return value;
}

bool leap(Binding::Value& wheeled, const Steps& steps, bool up)
{
	Binding::Value& value = steppedValueOf(wheeled);
	// The edit's listener may point the proxy elsewhere, which would release its target.
	IPtr<Binding::Value> keep(&value);
	return leapInteger(value, steps, up) || leapHeld(value, steps, up) ||
	       leapFloat(value, steps, up) || leapRational(value, steps, up) || leapMenu(value, steps, up);
}

// Steps of other values are walked. A huge n stops once the value stops moving; a wrapping
// value comes round on an orbit whose period need not be its range over its step (a start off
// the grid, a step that does not divide the span), so the steps go on until a state comes back
// and then only the rest modulo the period found counts. The period is found as the steps are
// taken, with one state kept (Brent's search), so a value that would need n steps anyway takes
// no extra ones; past kWalkLimit steps without one the walk ends where it is, so that no event
// runs on, whatever n and the range.
constexpr double kWalkLimit = 1 << 18;

template <class Step>
void walkValue(Binding::Value& value, Steps steps, const Step& step)
{
	WheelState kept = wheelStateOf(value);
	const double limit = steps.taken + kWalkLimit;
	double& taken = steps.taken;
	const double n = steps.n;
	int64 power = 1;
	int64 period = 0;
	while(taken < n && taken < limit)
	{
		const WheelState before = wheelStateOf(value);
		step();
		taken += 1;
		period++;
		const WheelState after = wheelStateOf(value);
		if(after == before)
			return;
		if(after == kept)
		{
			const double left = steps.modulo(double(period));
			for(int64 i = 0; i < int64(left); ++i)
				step();
			return;
		}
		if(period == power)
		{
			kept = after;
			power *= 2;
			period = 0;
		}
	}
}

void stepValue(Binding::Value& value, double t)
{
	if(std::abs(t) < 1)
		t = t < 0 ? -1 : 1;
	// n of the value's own steps, each as one increment or decrement takes it. Values whose
	// steps add up go the n steps at once; a state their rules would change first (outside
	// its range, a fraction not in its own form) takes single steps until it is regular.
	const double n = std::floor(std::abs(t));
	const bool up = t > 0;
	auto step = [&] { up ? value.increment() : value.decrement(); };
	Steps steps{n, 0};
	for(int32 single = 0;; single++)
	{
		if(leap(value, steps, up))
			return;
		if(single == 2)
			break;
		const WheelState before = wheelStateOf(value);
		step();
		steps.taken += 1;
		if(steps.taken >= n || wheelStateOf(value) == before)
			return;
	}
	walkValue(value, steps, step);
}

void slideValue(Binding::Value& value, double delta, bool fine)
{
	const double scale = fine ? 0.002 : 0.01;
	double x = delta * scale + value.getNormalized();
	if(value.isWrapping())
	{
		// Far outside the range only the position within one turn counts.
		if(std::abs(x) > 2)
			x = std::fmod(x, 1.0);
	}
	else
		x = std::clamp(x, 0.0, 1.0);
	value.setNormalized(float(x));
	value.commit();
}

} // namespace MouseWheelDetail


bool editValueByWheel(IProduct& connect, UI::MouseEvent& event, Binding::Value* valueOverride, bool acceptHorizontal)
{
	if(MouseWheelMode::isDisabled(connect.hasState(MouseWheelDetail::kInScrollView)))
		return false;
	const int32 x = Binding::truncateToInt32(event.position.x);
	const int32 y = Binding::truncateToInt32(event.position.y);
	Rect gadget;
	connect.getPartRect(Renderers::kGadgetPart, gadget);
	if(!MouseWheelDetail::inside(gadget, x, y))
		return false;
	const double dx = MouseWheelDetail::finiteOrZero(event.deltaX);
	const double dy = MouseWheelDetail::finiteOrZero(event.deltaY);
	if(std::abs(dx) > MouseWheelDetail::kEpsilon && !acceptHorizontal)
	{
		event.consumed = 1;
		return false;
	}
	Binding::Value* value = valueOverride ? valueOverride : connect.getValue();
	double delta = std::abs(dy) > MouseWheelDetail::kEpsilon ? dy : dx;
	if(delta == 0 || !value)
	{
		event.consumed = 1;
		return false;
	}
	IPtr<Binding::Value> keep(value);
	MouseWheelEditCapture::instance().track(connect, gadget);
	if(event.wheelFlags & UI::MouseEvent::kWheelInverted)
		delta = -delta;
	if(value->getType() == 4)
		delta = -delta;
	const bool fine = isShiftKeyOnly();
	if(MouseWheelDetail::isContinuous(*value))
		MouseWheelDetail::slideValue(*value, delta, fine);
	else
		MouseWheelDetail::stepValue(*value, delta * (fine ? 0.2 : 1.0));
	event.consumed = 1;
	return true;
}

bool editValueByWheelInverted(IProduct& connect, UI::MouseEvent& event, Binding::Value* value)
{
	UI::MouseEvent copy = event;
	copy.wheelFlags ^= UI::MouseEvent::kWheelInverted;
	const bool stepped = editValueByWheel(connect, copy, value, false);
	if(copy.consumed)
		event.consumed = 1;
	return stepped;
}

bool editControlValueByWheelInverted(IProduct& connect, UI::MouseEvent& event)
{
	Binding::Value* value = connect.getValue();
	if(!value || !value->getClientFlagA())
		return false;
	return editValueByWheelInverted(connect, event, nullptr);
}

// ---- the session ----

MouseWheelEditCapture& MouseWheelEditCapture::instance()
{
	static MouseWheelEditCapture capture;
	return capture;
}

MouseWheelEditCapture::MouseWheelEditCapture()
{
	// Made after the controller, so that it goes before it.
	UController::instance();
}

MouseWheelEditCapture::~MouseWheelEditCapture()
{
	finish();
	if(registered)
		UController::instance().removeListener(this);
	registered = false;
}

void MouseWheelEditCapture::forgetView()
{
	if(UView* view = watched)
	{
		watched = nullptr;
		view->removeViewListener(this);
	}
}

void MouseWheelEditCapture::track(IProduct& connect, const Rect& gadget)
{
	Binding::Value* value = connect.getValue();
	if(value)
	{
		const int64 now = Time::getSystemMilliseconds();
		if(value == captured.get())
		{
			hoverDeadline = now + kHoverTimeout;
			endDeadline = now + kEndTimeout;
		}
		else
		{
			finish();
			if(takesPartInEdits(value))
				if(UView* view = connect.getView())
				{
					watched = view;
					view->addViewListener(this);
					captured = value;
					Point origin(gadget.left, gadget.top);
					view->localToScreen(origin);
					sessionRect = gadget;
					sessionRect.moveTo(origin);
					hoverDeadline = now + kHoverTimeout;
					endDeadline = now + kEndTimeout;
					beginValueEdit(value);
				}
		}
	}
	updateRegistration();
}

void MouseWheelEditCapture::updateRegistration()
{
	if(captured && !registered)
	{
		UController::instance().addListener(this);
		registered = true;
	}
	else if(!captured && registered)
	{
		UController::instance().removeListener(this);
		registered = false;
	}
}

int32 MouseWheelEditCapture::notify(FMessage* message)
{
	if(message && message->nameEquals("Idle"))
		checkTimeout(Time::getSystemMilliseconds());
	return 1;
}

void MouseWheelEditCapture::checkTimeout(int64 now)
{
	if(captured && now > endDeadline)
		finish();
	if(captured && now > hoverDeadline)
	{
		Geometry::Point where;
		if(UController::instance().getMousePosition(where))
		{
			const int32 x = Binding::truncateToInt32(where.x);
			const int32 y = Binding::truncateToInt32(where.y);
			if(!MouseWheelDetail::inside(sessionRect, x, y))
				finish();
		}
	}
	updateRegistration();
}

void MouseWheelEditCapture::finish()
{
	IPtr<Binding::Value> value = std::move(captured);
	forgetView();
	if(value)
		endValueEdit(value);
}

} // namespace Quillmark::AppUI::Controls::Behaviors
