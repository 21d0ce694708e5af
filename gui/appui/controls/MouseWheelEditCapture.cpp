#include "gui/appui/controls/MouseWheelEditCapture.h"

#include "base/FMessage.h"
#include "core/ProcessClock.h"
#include "gui/app/UController.h"
#include "gui/appui/builder/CreatorParamParsing.h"
#include "gui/appui/core/IProduct.h"
#include "gui/appui/renderers/IRenderer.h"
#include "gui/preferences/MouseWheelMode.h"
#include "gui/values/FloatValue.h"
#include "gui/view/UView.h"
#include "ui/context/UIEvents.h"

#include <algorithm>
#include <bit>
#include <cmath>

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

// What one step may change: the integer, the position within the range and a float's own
// value, compared bit for bit so that a value that is not a number still equals itself.
struct WheelState
{
	int32 integer = 0;
	uint32 normalized = 0;
	uint32 exact = 0;

	bool operator==(const WheelState&) const = default;
};

WheelState wheelStateOf(Binding::Value& value)
{
	WheelState state;
	state.integer = value.getValue();
	state.normalized = std::bit_cast<uint32>(value.getNormalized());
	if(auto* floatValue = castTo<Binding::FloatValue>(&value))
		state.exact = std::bit_cast<uint32>(floatValue->getFloat());
	return state;
}

void stepValue(Binding::Value& value, double t)
{
	if(std::abs(t) < 1)
		t = t < 0 ? -1 : 1;
	// n of the value's own steps, each as one increment or decrement takes it. A huge n stops
	// once the value stops moving; a wrapping value comes round on an orbit whose period need
	// not be its range over its step (a start off the grid, a step that does not divide the
	// span), so the steps go on until a state comes back and then only n modulo the period
	// found counts. The period is found as the steps are taken, with one state kept (Brent's
	// search), so a value that would need n steps anyway takes no extra ones.
	const double n = std::floor(std::abs(t));
	auto step = [&] { t < 0 ? value.decrement() : value.increment(); };
	WheelState kept = wheelStateOf(value);
	double taken = 0;
	int64 power = 1;
	int64 period = 0;
	while(taken < n)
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
			// Both n and the steps taken are whole numbers, so their remainders are exact.
			const double length = double(period);
			double left = std::fmod(n, length) - std::fmod(taken, length);
			if(left < 0)
				left += length;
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
