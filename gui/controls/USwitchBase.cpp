/*
 * Turns clicks and the keyboard's "Hit" into changes of a bound value, with the switch type
 * deciding how. A mouse press passes a row of early exits, may be tracked until release, and then
 * acts by type; "Hit" takes a shorter path through the same helpers and replaces the held button
 * with a brief sleep. The pressed look is the view's marked flag, which getSubState combines with
 * value, style and hover to choose the look. Waiting loops and sleeps run inside the handlers, so
 * these hold references to the switch and its value.
 */
#include "gui/controls/USwitchBase.h"

#include "base/FMessage.h"
#include "base/FMessenger.h"
#include "core/ProcessClock.h"
#include "graphics/UCachedBitmap.h"
#include "gui/app/UController.h"
#include "gui/commands/GCommand.h"
#include "gui/controls/PopupTemplate.h"
#include "gui/menus/UOptionMenu.h"
#include "gui/window/UWindow.h"

#include <algorithm>

namespace Quillmark {

namespace USwitchBaseDetail {

constexpr uint32 kRightButton = 4;
constexpr uint32 kControlModifier = 8;
constexpr float kDesaturatedGray = 0.5f;
constexpr float kDesaturatedAlpha = 0.5f;

// Objects hear the message through their notify; other listeners are not told.
int32 notifyListener(FUnknown* listener, FMessage* message)
{
	// A listener that is no CmObject cannot be told this way and counts as answering 0.
	CmObject* object = CmObject::fromUnknown(listener);
	return object ? object->notify(message) : 0;
}

bool buttonDown()
{
	return UController::instance().getMouseButtons() != 0;
}

} // namespace USwitchBaseDetail

USwitchBase::USwitchBase() = default;

USwitchBase::USwitchBase(const Rect& rect, UBitmap* stateBitmap, int32 style)
: USwitchBase(rect, nullptr, stateBitmap, style)
{
}

// The temporary reference to a newly made value ends with the UControl initializer, so the control
// has to hold its own by then.
USwitchBase::USwitchBase(const Rect& rect, Binding::Value* value, UBitmap* stateBitmap, int32 style)
: UControl(rect, nullptr, value ? value : owned(new Binding::Value).get(), style), bitmap(stateBitmap)
{
	setFocusEnabled(true);
}

USwitchBase::USwitchBase(const USwitchBase& other)
: UControl(other), bitmap(other.bitmap), desaturated(other.desaturated)
{
}

USwitchBase::~USwitchBase()
{
	dropDesaturated();
	bitmap.reset();
}

void USwitchBase::dropDesaturated()
{
	desaturated.reset();
}

UBitmap* USwitchBase::getDesaturatedBitmap()
{
	// Built on first request and kept until dropDesaturated, so the conversion does not run on
	// each disabled draw.
	if(!desaturated && bitmap)
		desaturated = owned(UCachedBitmap::getDesaturated(bitmap, USwitchBaseDetail::kDesaturatedGray,
		                                                  USwitchBaseDetail::kDesaturatedAlpha));
	return desaturated.get();
}

void USwitchBase::setBitmap(UBitmap* newBitmap)
{
	// The desaturated copy was derived from the old bitmap; left in place, the disabled look would
	// go on showing it.
	dropDesaturated();
	bitmap = newBitmap;
	invalid();
}

void USwitchBase::setOpacity(int32 opacity)
{
	if(!bitmap)
		return;
	const int32 clamped = std::clamp(opacity, 0, 255);
	// The alpha goes on a copy because other holders may share the current bitmap. An opacity of
	// 128 gives 128 / 255, about 0.502; 300 is clamped to 255 and gives 1.0.
	IPtr<UBitmap> faded = owned(new UBitmap(*bitmap));
	faded->setAlpha(double(clamped) / 255.0);
	setBitmap(faded);
}

void USwitchBase::setPressed(bool on)
{
	// Tracking calls this on each pass of its loop, so an unchanged state must not cause a redraw.
	if(isPressed() == on)
		return;
	setMarked(on);
	invalidRect(getClientBounds());
}

bool USwitchBase::usesSteps()
{
	Binding::Value* value = getValue();
	const int64 minimum = value->getMin();
	const int64 maximum = value->getMax();
	const int32 type = getType();
	// A range of 0..1 pulses (0 < 0 fails) except for the increment and decrement types, which
	// step through it. A range of 0..2 steps for every type but repeat, which always pulses.
	return (type != kRepeat && minimum < maximum - 1) || ((type == kIncrement || type == kDecrement) && minimum < maximum);
}

int32 USwitchBase::getSubState()
{
	Binding::Value* value = getValue();
	// The order sets the priority: disabled hides pressed, and pressed hides mouse over. Last,
	// push, off and menu switches look pressed while their value is above its minimum.
	if((getStyle() & kDimmable) && !value->isEnabled())
		return kDisabled;
	if(isPressed())
		return kPressed;
	if((getStyle() & kRollover) && hasFlag(kMouseInside))
		return kMouseOver;
	const int32 type = getType();
	if((type == kPush || type == kOff || type == kMenu) && value->getValue() > value->getMin())
		return kPressed;
	return kNormal;
}

bool USwitchBase::sendControlMessage()
{
	Binding::Value* value = getValue();
	FUnknown* listener = value->getListener();
	if(!listener || !value->isEnabled())
		return false;
	const int32 type = getType();
	if(type == kPostMessage)
	{
		FMessenger* messenger = FMessenger::instance();
		if(!messenger)
			return false;
		auto* message = new FMessage("Control Mouse Down");
		message->setInt("Tag", value->getTag());
		// The message may wait longer than the switch or the value would live without it.
		message->setObject("Value", value, 2);
		message->setObject("Control", this, 2);
		messenger->postMessage(listener, message, false, 0);
		return true;
	}
	if(type == kNotify)
	{
		FMessage message("Control Mouse Down");
		message.setInt("Tag", value->getTag());
		message.setObject("Value", value, 0);
		message.setObject("Control", this, 0);
		// The listener's own handler may drop the last other reference to it.
		IPtr<FUnknown> keep(listener);
		return USwitchBaseDetail::notifyListener(listener, &message) != 0;
	}
	return false;
}

void USwitchBase::update(CmObject* changed, int32 message)
{
	Binding::Value* value = getValue();
	if(changed == value && message == kChanged && (getStyle() & kFireCommand))
	{
		// The command may release the value, which is still needed for the reset. The reset comes
		// after the command, and an update arriving with the value at 0 runs no command.
		IPtr<Binding::Value> keep(value);
		if(value->getValue() != 0)
		{
			String category, name;
			if(getAssignedCommand(category, name))
			{
				IPtr<GCommand> command = owned(new GCommand(category.text8(), name.text8()));
				command->execute(0);
			}
		}
		value->setValue(0);
	}
	UControl::update(changed, message);
}

bool USwitchBase::onMouseEnter(const Point&)
{
	const bool rollover = (getStyle() & kRollover) != 0;
	if(rollover)
	{
		setMouseInside(true);
		invalidRect(getClientBounds());
	}
	return rollover;
}

bool USwitchBase::onMouseExit(const Point&)
{
	if(getStyle() & kRollover)
	{
		setMouseInside(false);
		invalidRect(getClientBounds());
	}
	return true;
}

bool USwitchBase::removed(UView* parent)
{
	// The hover flag is cleared here so that a switch put back into a view does not start out in
	// its mouse-over look.
	if(getStyle() & kRollover)
		setMouseInside(false);
	if(getStyle() & kOffOnRemove)
		getValue()->setValue(getValue()->getMin());
	return UControl::removed(parent);
}

bool USwitchBase::keepWaiting() const
{
	// The window check ends a wait when an event served by the loop takes the switch out of its
	// window.
	UController& controller = UController::instance();
	return controller.getMouseButtons() != 0 && !controller.isQuitting() && getWindow() != nullptr;
}

bool USwitchBase::mayTrack() const
{
	// The types listed here act on the press itself; the others wait for a release over the
	// switch.
	switch(getType())
	{
	case kOff:
	case kMenu:
	case kCommandMenu:
	case kRepeat:
	case kNotify:
	case kPostMessage: return false;
	default: return true;
	}
}

void USwitchBase::popUpMenu()
{
	setPressed(true);
	Point corner(0, getHeight());
	localToScreen(corner);
	const bool commandMenu = getType() == kCommandMenu;
	UOptionMenu::popupValueMenu(corner, getValue(), 0, commandMenu);
	invalidRect(getClientBounds());
	// A command menu keeps no choice: its value returns to 0 once the menu closes.
	if(commandMenu)
		getValue()->setValue(0);
	setPressed(false);
}

void USwitchBase::stepOrPulse(Binding::Value* value)
{
	// Steps wrap at the ends: with 0..2, incrementing gives 0, 1, 2, 0, and decrementing from 0
	// gives 2. A pulse only goes up to the maximum; the caller brings it back down.
	if(usesSteps())
	{
		if(getType() == kDecrement)
		{
			if(value->getValue() == value->getMin())
				value->performEdit(value->getMax());
			else
				value->decrement();
		}
		else if(value->getValue() == value->getMax())
			value->performEdit(value->getMin());
		else
			value->increment();
	}
	else
		value->performEdit(value->getMax());
}

bool USwitchBase::onMouseDown(const Point& where)
{
	UController& controller = UController::instance();
	if((controller.getMouseButtons() & USwitchBaseDetail::kRightButton) ||
	   (controller.getModifiers() & USwitchBaseDetail::kControlModifier))
		return false;
	// The handler serves events: the switch may leave its window or go while it runs.
	IPtr<UView> keepSwitch(this);
	IPtr<Binding::Value> value(getValue());
	// A disabled switch still consumes the click.
	if(!value->isEnabled())
		return true;
	const int32 style = getStyle();
	const int32 type = getType();
	const bool clickThrough = (style & kClickThrough) != 0;
	// The result once the switch has acted: a click-through switch reports the click as unhandled
	// unless it also has the modified-click style.
	const bool handled = !clickThrough || (style & kModifiedClick);
	if((style & kModifiedClick) && controller.getModifiers() == 0)
		return false;
	if(style & kDoubleClick)
	{
		UWindow* window = getWindow();
		if(!window || window->getClickCount() != 2)
			return !clickThrough;
	}
	if((style & kDragTransparent) && controller.detectDrag())
		return false;
	// A popup template replaces the type's action altogether.
	if(getPopupTemplateName(this))
	{
		setPressed(true);
		const bool opened = openPopupTemplate(this);
		setPressed(false);
		return opened;
	}

	const bool bracket = value->isEditBracketed();
	bool releasedDuringTracking = false;
	// Tracking delays the change until release. A bracketed value skips it because its edit has to
	// span the time the button is held.
	if(!(style & (kImmediate | kClickThrough)) && !bracket && mayTrack())
	{
		setPressed(true);
		// If the button is already up, the press counts as a complete click and goes on to the
		// action.
		if(USwitchBaseDetail::buttonDown())
		{
			bool inside = true;
			while(keepWaiting())
			{
				controller.processPendingEvents();
				Point mouse;
				if(getMouseLocation(mouse))
					inside = hitTest(mouse);
				setPressed(inside);
			}
			setPressed(false);
			// Releasing outside the switch cancels the click and leaves the value alone.
			if(!inside)
				return handled;
		}
		setPressed(false);
		releasedDuringTracking = true;
	}

	switch(type)
	{
	case kOff:
		value->performEdit(value->getMin());
		invalid();
		break;
	case kOn:
		value->performEdit(value->getMax());
		invalid();
		break;
	case kOnOff:
		if(bracket)
			value->beginEdit();
		// Any value other than the minimum goes to the minimum: with 0..10, 5 becomes 0 and 0
		// becomes 10.
		value->performEdit(value->getValue() == value->getMin() ? value->getMax() : value->getMin());
		if(bracket)
		{
			invalid();
			// The edit stays open until the button is released.
			while(keepWaiting())
				controller.processPendingEvents();
			value->endEdit(true);
		}
		break;
	case kMenu:
	case kCommandMenu: popUpMenu(); break;
	case kNotify:
	case kPostMessage:
		setPressed(true);
		sendControlMessage();
		while(keepWaiting())
			controller.processPendingEvents();
		setPressed(false);
		break;
	default:
	{
		setPressed(true);
		if(bracket)
			value->beginEdit();
		stepOrPulse(value);
		const bool steps = usesSteps();
		// After tracking the button is already up, so there is no hold left to wait for.
		if(!releasedDuringTracking)
		{
			if(type == kRepeat)
			{
				// For a press at 1000 ms the first repetition comes at 1651 at the earliest, the
				// next at 1702. Each interval counts from the last repetition, so a slow pass is
				// not made up with extra ones.
				const uint32 start = Time::getProcessMilliseconds();
				uint32 last = start;
				bool repeating = false;
				while(keepWaiting())
				{
					controller.processPendingEvents();
					const uint32 now = Time::getProcessMilliseconds();
					// Unsigned differences: right across the wrap of the process clock.
					if(repeating ? now - last > kRepeatInterval : now - start > kRepeatDelay)
					{
						value->performEdit(value->getMax());
						last = now;
						repeating = true;
					}
				}
			}
			else
				while(keepWaiting())
					controller.processPendingEvents();
		}
		// Ends the pulse; a stepped value keeps its new position. With the fire-command style the
		// reset is left to update.
		if(!steps && !(style & kFireCommand))
		{
			if(type == kButton)
				value->setValue(value->getMin());
			else
				value->performEdit(value->getMin());
		}
		if(bracket)
			value->endEdit(true);
		setPressed(false);
		break;
	}
	}
	return handled;
}

Structures::UInt32List USwitchBase::getFocusActions()
{
	if(!getValue()->isEnabled())
		return {};
	return {kHitAction};
}

tresult USwitchBase::handleFocusAction(uint32 action)
{
	IPtr<Binding::Value> value(getValue());
	if(action != kHitAction || !value->isEnabled())
		return ResultFalse;
	IPtr<UView> keepSwitch(this);
	UController& controller = UController::instance();
	const bool bracket = value->isEditBracketed();
	const int32 type = getType();
	if(getPopupTemplateName(this))
	{
		setPressed(true);
		openPopupTemplate(this);
		setPressed(false);
		return ResultOk;
	}
	switch(type)
	{
	case kOnOff:
		if(bracket)
			value->beginEdit();
		value->performEdit(value->getValue() == value->getMin() ? value->getMax() : value->getMin());
		if(bracket)
		{
			invalid();
			// Stands in for the time a mouse button would be held, keeping the edit open
			// meanwhile.
			controller.sleep(kHitMilliseconds);
			value->endEdit(true);
		}
		break;
	case kPush:
	case kOn:
	case kButton:
	case kIncrement:
	case kDecrement:
	case kRepeat:
		setPressed(true);
		if(bracket)
			value->beginEdit();
		stepOrPulse(value);
		controller.sleep(kHitMilliseconds);
		if(!usesSteps())
		{
			if(type == kButton)
				value->setValue(value->getMin());
			else
				value->performEdit(value->getMin());
		}
		if(bracket)
			value->endEdit(true);
		setPressed(false);
		break;
	case kNotify:
	case kPostMessage:
	{
		setPressed(true);
		const uint32 start = Time::getProcessMilliseconds();
		sendControlMessage();
		// The listener's own time counts towards the pressed look: after 50 ms in the handler 80
		// ms remain, and after 130 or more there is no sleep.
		const uint32 spent = Time::getProcessMilliseconds() - start;
		if(spent < uint32(kHitMilliseconds))
			controller.sleep(kHitMilliseconds - int32(spent));
		setPressed(false);
		break;
	}
	case kMenu:
	case kCommandMenu: popUpMenu(); break;
	default: break;
	}
	return ResultOk;
}

} // namespace Quillmark
