#include "platform/gtk3/Gtk3BaseWindow.h"
#include "platform/gtk3/Gtk3EventHandler.h"
#include "platform/gtk3/Gtk3Factory.h"
#include "platform/gtk3/Gtk3Keys.h"
#include "platform/gtk3/Gtk3View.h"
#include "platform/gtk3/Gtk3Window.h"
#include "ui/platform/IContext.h"
#include "ui/platform/KeyCode.h"

#include <gtk/gtk.h>

#include <cmath>

namespace Quillmark::UI::Platform::Gtk3 {

namespace Gtk3ViewInputDetail {

bool pressDispatching = false;

Gtk3EventHandler* inputEventHandler()
{
	Gtk3Factory* factory = Gtk3Factory::get();
	return factory ? &factory->getGtk3EventHandler() : nullptr;
}

// GDK's buttons 1, 2, 3 are the toolkit's left 1, middle 2 and right 4.
uint16 buttonBit(uint32 button)
{
	switch(button)
	{
	case 1: return 1;
	case 2: return 2;
	case 3: return 4;
	default: return 0;
	}
}

uint16 buttonsFromState(uint32 state)
{
	uint16 buttons = 0;
	if(state & GDK_BUTTON1_MASK)
		buttons |= 1;
	if(state & GDK_BUTTON2_MASK)
		buttons |= 2;
	if(state & GDK_BUTTON3_MASK)
		buttons |= 4;
	return buttons;
}

bool isKeypadKey(uint32 keyValue)
{
	return keyValue >= GDK_KEY_KP_Space && keyValue <= GDK_KEY_KP_9;
}

// The pointer itself crossed (also when a press's grab ended outside); GTK's own grabs move
// nothing.
bool isPointerCrossing(int32 mode)
{
	return mode == GDK_CROSSING_NORMAL || mode == GDK_CROSSING_UNGRAB;
}

MouseEventRecord mouseRecord(int32 kind, double x, double y, uint16 buttons, uint32 state, uint32 clicks, uint32 time)
{
	MouseEventRecord record;
	record.kind = kind;
	record.x = x;
	record.y = y;
	record.buttons = buttons;
	record.modifiers = int16(pointerModifiersFromState(state));
	record.flags = clicks;
	record.time = time;
	return record;
}

constexpr double kWheelEpsilon = 2.220446049250313e-16;

} // namespace Gtk3ViewInputDetail

using namespace Gtk3ViewInputDetail;

bool Gtk3View::isPressBeingDispatched()
{
	return pressDispatching;
}

int32 Gtk3View::modifiersNow() const
{
	Gtk3EventHandler* handler = inputEventHandler();
	return handler ? int32(handler->getModifiers()) : 0;
}

int32 Gtk3View::dispatchMouse(MouseEventRecord record)
{
	IPtr<Gtk3BaseWindow> own(&window);
	IPtr<IWindowPeer> target(peerOrNull());
	Gtk3BaseWindow* tracking = Gtk3BaseWindow::getMouseTrackingWindow();
	IPtr<Gtk3BaseWindow> other;
	if(tracking && tracking != &window && tracking->getView())
	{
		// Another window tracks the press: it hears the event in its own view's coordinates.
		Geometry::Point point{record.x, record.y};
		if(viewToScreen(point) && tracking->getView()->screenToView(point))
		{
			record.x = point.x;
			record.y = point.y;
		}
		other = tracking;
		target = tracking->getView()->peerOrNull();
	}
	if(!target || target->onMouseEvent(record) != ResultOk)
		return 0;
	return other ? 2 : 1;
}

bool Gtk3View::onButtonPress(const GdkEventButton& event)
{
	// GTK's own double and triple clicks are not passed on: the toolkit counts clicks itself.
	if(event.type != GDK_BUTTON_PRESS || !peerOrNull())
		return event.type != GDK_BUTTON_PRESS && peerOrNull();
	IPtr<Gtk3BaseWindow> keep(&window);
	if(!gtk_widget_has_focus(widget))
		gtk_widget_grab_focus(widget);
	const MouseEventRecord record =
	    mouseRecord(MouseEventRecord::kDown, event.x, event.y, buttonBit(event.button), event.state, 1, event.time);
	Gtk3BaseWindow::setMouseTrackingWindow(&window);
	const bool outer = pressDispatching;
	pressDispatching = true;
	const int32 result = dispatchMouse(record);
	// The press may have closed the window and destroyed this view with it: from here on only
	// the held window is read.
	if(keep->getView() == this)
		pressDispatching = outer;
	// A popup opened by the press keeps the mouse; otherwise tracking starts with a drag.
	if(Gtk3BaseWindow::getMouseTrackingWindow() == keep.get())
		Gtk3BaseWindow::setMouseTrackingWindow(nullptr);
	return result != 0;
}

bool Gtk3View::onButtonRelease(const GdkEventButton& event)
{
	if(!peerOrNull())
		return false;
	IPtr<Gtk3BaseWindow> keep(&window);
	const MouseEventRecord record =
	    mouseRecord(MouseEventRecord::kUp, event.x, event.y, buttonBit(event.button), event.state, 1, event.time);
	const int32 result = dispatchMouse(record);
	// A release that closed the window (a dialog's drawn button) destroyed this view with it:
	// then nothing of the view is read again.
	if(keep->getView() == this && inside && result != 2 && !torn)
	{
		const Geometry::Size size = getSize();
		if(event.x < 0 || event.y < 0 || event.x >= size.width || event.y >= size.height)
		{
			inside = false;
			MouseEventRecord left = record;
			left.kind = MouseEventRecord::kLeave;
			left.buttons = 0;
			left.flags = uint32(-1);
			if(IWindowPeer* peer = peerOrNull())
				IPtr<IWindowPeer>(peer)->onMouseEvent(left);
		}
	}
	// The last button up ends the tracking.
	if((buttonsFromState(event.state) & ~record.buttons) == 0)
		Gtk3BaseWindow::setMouseTrackingWindow(nullptr);
	return result != 0;
}

bool Gtk3View::onMotion(const GdkEventMotion& event)
{
	if(!peerOrNull())
		return false;
	IPtr<Gtk3BaseWindow> keep(&window);
	const MouseEventRecord record =
	    mouseRecord(MouseEventRecord::kMove, event.x, event.y, buttonsFromState(event.state), event.state, 0, event.time);
	if(record.buttons != 0)
	{
		const int32 result = dispatchMouse(record);
		if(result == 1 && !Gtk3BaseWindow::getMouseTrackingWindow())
			Gtk3BaseWindow::setMouseTrackingWindow(&window);
		return result != 0;
	}
	if(!inside)
	{
		const Geometry::Size size = getSize();
		inside = event.x >= 0 && event.y >= 0 && event.x < size.width && event.y < size.height;
		if(!inside && !Gtk3BaseWindow::getMouseTrackingWindow())
			return false;
	}
	return dispatchMouse(record) != 0;
}

bool Gtk3View::onEnter(const GdkEventCrossing& event)
{
	if(!peerOrNull() || !isPointerCrossing(event.mode) || event.detail == GDK_NOTIFY_INFERIOR)
		return false;
	if(Gtk3BaseWindow::getMouseTrackingWindow() == &window)
		return false;
	inside = true;
	return dispatchMouse(mouseRecord(MouseEventRecord::kMove, event.x, event.y, 0, event.state, 0, event.time)) != 0;
}

bool Gtk3View::onLeave(const GdkEventCrossing& event)
{
	if(!peerOrNull() || !isPointerCrossing(event.mode) || event.detail == GDK_NOTIFY_INFERIOR)
		return false;
	Gtk3BaseWindow* tracking = Gtk3BaseWindow::getMouseTrackingWindow();
	if(tracking == &window)
		return false;
	// A pointer that leaves with a button of the press held, before its first motion: the
	// press's implicit grab keeps it for this window, which tracks it as that motion would
	// have started; the release then reaches the window (and the leave follows it).
	if(!tracking && event.mode == GDK_CROSSING_NORMAL && buttonsFromState(event.state) != 0)
	{
		Gtk3BaseWindow::setMouseTrackingWindow(&window);
		return false;
	}
	// The grab of a press released outside ends after the release told of the leave already.
	if(event.mode == GDK_CROSSING_UNGRAB && !inside)
		return false;
	inside = false;
	if(tracking)
		return false;
	IPtr<IWindowPeer> peer(peerOrNull());
	return peer->onMouseEvent(
	           mouseRecord(MouseEventRecord::kLeave, event.x, event.y, 0, event.state, uint32(-1), event.time)) == ResultOk;
}

void Gtk3View::mapped()
{
	IWindowPeer* peer = peerOrNull();
	GdkWindow* own = widget ? gtk_widget_get_window(widget) : nullptr;
	GdkDisplay* display = gdk_display_get_default();
	GdkSeat* seat = display ? gdk_display_get_default_seat(display) : nullptr;
	if(!peer || !own || !seat)
		return;
	double x = 0;
	double y = 0;
	GdkModifierType mask{};
	gdk_window_get_device_position_double(own, gdk_seat_get_pointer(seat), &x, &y, &mask);
	const Geometry::Size size = getSize();
	if(x < 0 || y < 0 || x >= size.width || y >= size.height)
		return;
	// The pointer is inside already: no crossing will tell.
	inside = true;
	MouseEventRecord record;
	record.kind = MouseEventRecord::kMove;
	record.x = x;
	record.y = y;
	record.time = gtk_get_current_event_time();
	IPtr<Gtk3BaseWindow> keep(&window);
	IPtr<IWindowPeer>(peer)->onMouseEvent(record);
}

bool Gtk3View::onScroll(const GdkEventScroll& event)
{
	IWindowPeer* peer = peerOrNull();
	if(!peer)
		return false;
	// The discrete events GDK makes up from smooth ones come twice otherwise.
	if(event.direction != GDK_SCROLL_SMOOTH && gdk_event_get_pointer_emulated(reinterpret_cast<GdkEvent*>(const_cast<GdkEventScroll*>(&event))))
		return true;
	// dX grows to the right, dY away from the user.
	double dX = 0;
	double dY = 0;
	bool precise = false;
	switch(event.direction)
	{
	case GDK_SCROLL_UP: dY = 1; break;
	case GDK_SCROLL_DOWN: dY = -1; break;
	case GDK_SCROLL_LEFT: dX = -1; break;
	case GDK_SCROLL_RIGHT: dX = 1; break;
	case GDK_SCROLL_SMOOTH:
	{
		dX = event.delta_x;
		dY = -event.delta_y;
		GdkDevice* source = gdk_event_get_source_device(reinterpret_cast<const GdkEvent*>(&event));
		precise = source && gdk_device_get_source(source) == GDK_SOURCE_TOUCHPAD;
		break;
	}
	default: return false;
	}
	if(!std::isfinite(dX) || !std::isfinite(dY) || (std::abs(dX) <= kWheelEpsilon && std::abs(dY) <= kWheelEpsilon))
		return true;
	const uint8 modifiers = modifiersFromState(event.state);
	const bool shift = (modifiers & kShift) != 0;
	WheelEventRecord record;
	if(shift && !precise)
	{
		// A plain wheel with Shift scrolls sideways.
		record.deltaX = dY;
		record.deltaY = -dX;
	}
	else
	{
		record.deltaX = -dX;
		record.deltaY = dY;
	}
	record.preciseDeltaX = record.deltaX;
	record.preciseDeltaY = record.deltaY;
	record.x = event.x;
	record.y = event.y;
	record.phase = uint8((shift ? 2 : 0) | (precise ? 4 : 0));
	record.modifiers = modifiers;
	record.time = event.time;
	IPtr<Gtk3BaseWindow> keep(&window);
	IPtr<IWindowPeer>(peer)->onMouseWheel(record);
	return true;
}

void Gtk3View::onPinch(double scaleChange, double x, double y)
{
	IWindowPeer* peer = peerOrNull();
	if(!peer || !std::isfinite(scaleChange))
		return;
	Gtk3Factory* factory = Gtk3Factory::get();
	IContext* context = factory ? factory->getContext() : nullptr;
	// A zoom gesture is a Command wheel for the toolkit.
	if(context)
		context->setModifiers(kCommand);
	WheelEventRecord record;
	record.deltaY = scaleChange;
	record.preciseDeltaY = scaleChange * 100.0;
	record.x = x;
	record.y = y;
	record.phase = 4;
	record.modifiers = kCommand;
	record.time = gtk_get_current_event_time();
	IPtr<Gtk3BaseWindow> keep(&window);
	IPtr<IWindowPeer>(peer)->onMouseWheel(record);
	if(context)
		context->setModifiers(uint32(modifiersNow()));
}

void Gtk3View::sendFlagsChanged(uint32 time)
{
	Gtk3EventHandler* handler = inputEventHandler();
	IWindowPeer* peer = peerOrNull();
	if(!handler || !peer)
		return;
	const uint32 before = handler->getPreviousModifiers();
	const uint32 now = handler->getCurrentModifiers();
	IPtr<Gtk3BaseWindow> keep(&window);
	IPtr<IWindowPeer> held(peer);
	struct ModifierKey
	{
		uint32 bit;
		uint8 virtualKey;
	};
	constexpr ModifierKey keys[] = {{kShift, 54}, {kOption, 56}, {kCommand, 55}, {kControl, 77}};
	for(const ModifierKey& key : keys)
	{
		if(((before ^ now) & key.bit) == 0)
			continue;
		KeyEventRecord record;
		record.kind = (now & key.bit) ? KeyEventRecord::kDown : KeyEventRecord::kUp;
		record.key = KeyCode{0, key.virtualKey, uint8(now)}.toNumber();
		record.time = time;
		held->onKeyEvent(record);
		if(torn)
			return;
	}
}

bool Gtk3View::onKey(const GdkEventKey& event)
{
	IWindowPeer* peer = peerOrNull();
	if(!peer)
		return false;
	if(modifierOfKeyValue(event.keyval))
	{
		// Modifier keys come as changes of the modifier state.
		sendFlagsChanged(event.time);
		return false;
	}
	GdkKeymapLookup keymap;
	const bool release = event.type == GDK_KEY_RELEASE;
	const KeyCode code = keyCodeFromKey(
	    {event.keyval, event.hardware_keycode, uint32(event.state), int32(event.group), release}, &keymap);
	KeyEventRecord record;
	record.kind = release ? KeyEventRecord::kUp : KeyEventRecord::kDown;
	record.key = code.toNumber();
	record.time = event.time;
	IPtr<Gtk3BaseWindow> keep(&window);
	return IPtr<IWindowPeer>(peer)->onKeyEvent(record) == ResultOk;
}

bool Gtk3View::onKeyBeforeAccelerators(const GdkEventKey& event)
{
	if(!peerOrNull() || !widget || modifierOfKeyValue(event.keyval))
		return false;
	// Tab belongs to the toolkit's focus navigation, which knows every control of the window,
	// also while a native control has GTK's focus: GTK's own moves only among its widgets. The
	// focused native control hears the key first (a text field's listener may take it), and
	// where the toolkit does not navigate GTK's own binding moves the focus, without handing the
	// key to the control a second time.
	if(event.keyval == GDK_KEY_Tab || event.keyval == GDK_KEY_ISO_Left_Tab)
	{
		GtkWidget* top = gtk_widget_get_toplevel(widget);
		if(!GTK_IS_WINDOW(top))
			return false;
		GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(top));
		auto* key = const_cast<GdkEventKey*>(&event);
		if(focus && focus != widget && gtk_window_propagate_key_event(GTK_WINDOW(top), key))
			return true;
		IPtr<Gtk3BaseWindow> keep(&window);
		if(onKey(event))
			return true;
		return gtk_bindings_activate_event(G_OBJECT(top), key);
	}
	if(!gtk_widget_has_focus(widget))
		return false;
	Gtk3EventHandler* handler = inputEventHandler();
	// Menus see keys first, except keypad keys and keys during a modal phase.
	if(!isKeypadKey(event.keyval) && !(handler && handler->isInModalMode()))
		return false;
	return onKey(event);
}

bool Gtk3View::onKeyNotTaken(const GdkEventKey& event)
{
	// A native control has the focus (a dialog's button, at first, or a text field) and neither
	// it nor GTK's window wanted the key: Escape cancels the toolkit's dialog and the page, Home
	// and End keys scroll its lists, and the application's shortcuts (Quit among them) act, as
	// while the view has the focus. A text field keeps the keys it edits with: it took them.
	const bool shortcut = (event.state & (GDK_CONTROL_MASK | GDK_MOD1_MASK)) != 0 && !modifierOfKeyValue(event.keyval);
	switch(event.keyval)
	{
		case GDK_KEY_Escape:
		case GDK_KEY_Page_Up:
		case GDK_KEY_Page_Down:
		case GDK_KEY_Home:
		case GDK_KEY_End: break;
		default:
			if(!shortcut)
				return false;
			break;
	}
	if(!peerOrNull() || !widget || gtk_widget_has_focus(widget))
		return false;
	return onKey(event);
}

} // namespace Quillmark::UI::Platform::Gtk3
