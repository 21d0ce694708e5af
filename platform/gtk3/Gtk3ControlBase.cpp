/*
 * Wraps one GTK widget as a plug view and turns its focus, press and key events into calls on the
 * control. A subclass hands over its widget through setWidget, which connects the handlers; from
 * then on attaching, sizing and detaching work on that widget, and without one they return an
 * error. Focus events and detaching both end in evaluateFocus, which tells the listener about real
 * changes only. Handlers carry a plain pointer to the control, so they have to be disconnected
 * before it goes.
 */
#include "platform/gtk3/Gtk3ControlBase.h"

#include "platform/gtk3/Gtk3BaseWindow.h"
#include "platform/gtk3/Gtk3ChildWindow.h"
#include "platform/gtk3/Gtk3LiveObjects.h"
#include "platform/gtk3/Gtk3View.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cstring>

namespace Quillmark::UI::Platform::Gtk3 {

namespace Gtk3ControlBaseDetail {

int marginOf(int32 value)
{
	return int(std::clamp<int32>(value, 0, 1000000));
}

// Subtracts in 64 bits because the difference of two 32-bit edges can overflow. An inverted pair
// such as 50 and 20 gives 0 instead of -30; GTK size requests accept no negative value but -1,
// which means unset.
int extentOf(int32 from, int32 to)
{
	const int64 extent = int64(to) - int64(from);
	return int(std::clamp<int64>(extent, 0, 1000000));
}

} // namespace Gtk3ControlBaseDetail

using namespace Gtk3ControlBaseDetail;

struct Gtk3ControlBaseSignals
{
	static gboolean focusIn(GtkWidget*, GdkEventFocus*, gpointer self)
	{
		static_cast<Gtk3ControlBase*>(self)->evaluateFocus(true);
		return false;
	}
	static gboolean focusOut(GtkWidget*, GdkEventFocus*, gpointer self)
	{
		static_cast<Gtk3ControlBase*>(self)->evaluateFocus(false);
		return false;
	}
	static gboolean buttonPress(GtkWidget*, GdkEventButton* event, gpointer self)
	{
		// GDK reports a double click as an extra event of another type, so the type test makes
		// each physical press count once. Returning false leaves the press to the widget's own
		// handling.
		if(event->type == GDK_BUTTON_PRESS && event->button == 1)
			static_cast<Gtk3ControlBase*>(self)->pressed();
		return false;
	}
	static gboolean key(GtkWidget*, GdkEventKey* event, gpointer self)
	{
		// True stops GTK's handling: the filter dropped the key.
		return !static_cast<Gtk3ControlBase*>(self)->filterKey(*event);
	}
};

Gtk3ControlBase::~Gtk3ControlBase()
{
	// Comes first because destroying a focused widget can emit focus-out, which would otherwise
	// call into a control that is half destroyed.
	disconnectSignals();
	if(widget)
	{
		gtk_widget_destroy(widget);
		g_object_unref(widget);
	}
	widget = nullptr;
	focusWidget = nullptr;
}

tresult Gtk3ControlBase::queryInterface(const FUID& iid, void** object)
{
	if(!object)
		return ResultInvalidArgument;
	if(iid == IPlugView::iid || iid == FUnknown::iid)
		return answer(static_cast<IPlugView*>(this), object);
	return refuse(object);
}

void Gtk3ControlBase::setWidget(GtkWidget* made, GtkWidget* inside)
{
	widget = made;
	// Takes the reference that the destructor gives back; it also keeps the widget alive while it
	// is in no container.
	g_object_ref_sink(widget);
	registerLiveObject(G_OBJECT(widget));
	focusWidget = inside ? inside : made;
	// Placed at the parent's top left corner by margins: that works in every container.
	gtk_widget_set_halign(widget, GTK_ALIGN_START);
	gtk_widget_set_valign(widget, GTK_ALIGN_START);
	gtk_widget_add_events(focusWidget, GDK_BUTTON_PRESS_MASK | GDK_FOCUS_CHANGE_MASK | GDK_KEY_PRESS_MASK |
	                                       GDK_KEY_RELEASE_MASK);
	connectSignal(focusWidget, "focus-in-event", G_CALLBACK(Gtk3ControlBaseSignals::focusIn));
	connectSignal(focusWidget, "focus-out-event", G_CALLBACK(Gtk3ControlBaseSignals::focusOut));
	connectSignal(focusWidget, "button-press-event", G_CALLBACK(Gtk3ControlBaseSignals::buttonPress));
	connectKeyFilters();
}

unsigned long Gtk3ControlBase::connectSignal(void* instance, const char* signal, void (*callback)(), bool after)
{
	if(!instance)
		return 0;
	// Each instance is listed once, since disconnecting by data removes all of this control's
	// handlers on it in one call.
	if(std::find(connectedInstances.begin(), connectedInstances.end(), instance) == connectedInstances.end())
		connectedInstances.push_back(instance);
	if(after)
		return g_signal_connect_after(instance, signal, callback, this);
	return connectLiveHandler(G_OBJECT(instance), signal, callback, this);
}

void Gtk3ControlBase::disconnectSignals()
{
	for(void* instance : connectedInstances)
		g_signal_handlers_disconnect_by_data(instance, this);
	connectedInstances.clear();
	// Lets a later addEventFilter connect the key handlers again.
	keyFiltersConnected = false;
}

GtkWidget* Gtk3ControlBase::topLevel() const
{
	if(!widget)
		return nullptr;
	GtkWidget* top = gtk_widget_get_toplevel(widget);
	// GTK returns the topmost ancestor even when the widget is in no window, so the result counts
	// only if it is a real GtkWindow.
	return top && gtk_widget_is_toplevel(top) && GTK_IS_WINDOW(top) ? top : nullptr;
}

bool Gtk3ControlBase::isAttached() const
{
	return widget && gtk_widget_get_parent(widget);
}

tresult Gtk3ControlBase::supportsPlatformType(const char8* type)
{
	return type && std::strcmp(type, kPlatformTypeNSView) == 0 ? ResultOk : ResultFalse;
}

tresult Gtk3ControlBase::attachToParent(void* parent, const char8* type)
{
	if(supportsPlatformType(type) != ResultOk)
		return ResultInvalidArgument;
	if(!widget)
		return ResultInternalError;
	if(gtk_widget_get_parent(widget))
		return ResultFalse;
	// The handle is only compared: a container that is not ours is refused untouched.
	auto* container = static_cast<GtkWidget*>(parent);
	if(!Gtk3ChildWindow::isHostContainer(container))
		return ResultInvalidArgument;
	gtk_container_add(GTK_CONTAINER(container), widget);
	gtk_widget_show_all(widget);
	return ResultOk;
}

tresult Gtk3ControlBase::detachFromParent()
{
	if(!widget)
		return ResultInternalError;
	GtkWidget* parent = gtk_widget_get_parent(widget);
	if(!parent)
		return ResultOk;
	// Focus inside the control is moved away while the widget is still in its window: to the
	// view's widget if there is one, else to nothing.
	if(GtkWidget* top = topLevel())
	{
		GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(top));
		if(focus && (focus == widget || gtk_widget_is_ancestor(focus, widget)))
		{
			Gtk3BaseWindow* window = Gtk3BaseWindow::fromGtkWindow(GTK_WINDOW(top));
			Gtk3View* view = window ? window->getView() : nullptr;
			if(view && view->getWidget())
				gtk_widget_grab_focus(view->getWidget());
			else
				gtk_window_set_focus(GTK_WINDOW(top), nullptr);
		}
	}
	// Drops only the container's reference; ours remains, so the control can be attached again.
	gtk_container_remove(GTK_CONTAINER(parent), widget);
	// Out of every window, the control has no focus.
	evaluateFocus(false);
	return ResultOk;
}

tresult Gtk3ControlBase::querySize(PlugViewRect* rect)
{
	if(!widget)
		return ResultInternalError;
	if(rect)
		*rect = size;
	return ResultOk;
}

tresult Gtk3ControlBase::applySize(PlugViewRect* rect)
{
	if(!widget)
		return ResultInternalError;
	if(!rect)
		return ResultInvalidArgument;
	size = *rect;
	// The position is made of margins, so a negative left or top places the widget at 0, while the
	// stored size keeps the caller's values. A rect of 10, 20, 110, 50 gives margins 10 and 20 and
	// a request of 100 by 30.
	gtk_widget_set_margin_start(widget, marginOf(size.left));
	gtk_widget_set_margin_top(widget, marginOf(size.top));
	gtk_widget_set_size_request(widget, extentOf(size.left, size.right), extentOf(size.top, size.bottom));
	return ResultOk;
}

tresult Gtk3ControlBase::focusChanged(bool gained)
{
	if(!widget)
		return ResultInternalError;
	if(gained)
	{
		// A control that cannot take focus, for example after disableFocusOnClick, ignores the
		// request and still reports success.
		if(gtk_widget_get_can_focus(focusWidget))
			gtk_widget_grab_focus(focusWidget);
		return ResultOk;
	}
	GtkWidget* top = topLevel();
	GtkWidget* focus = top ? gtk_window_get_focus(GTK_WINDOW(top)) : nullptr;
	// Losing focus acts only when the focus is inside this control, so focus that has already
	// moved elsewhere in the window is not pulled back.
	if(focus && (focus == widget || gtk_widget_is_ancestor(focus, widget)))
	{
		Gtk3BaseWindow* window = Gtk3BaseWindow::fromGtkWindow(GTK_WINDOW(top));
		Gtk3View* view = window ? window->getView() : nullptr;
		if(view && view->getWidget())
			gtk_widget_grab_focus(view->getWidget());
	}
	return ResultOk;
}

tresult Gtk3ControlBase::assignFrame(IPlugFrame* frame)
{
	plugFrame = frame;
	return ResultOk;
}

void Gtk3ControlBase::addEventFilter(int32 eventType, KeyFilter filter)
{
	if(eventType == GDK_KEY_PRESS)
		pressFilter = std::move(filter);
	else if(eventType == GDK_KEY_RELEASE)
		releaseFilter = std::move(filter);
	connectKeyFilters();
}

void Gtk3ControlBase::connectKeyFilters()
{
	// Called from both setWidget and addEventFilter, so the two may come in either order; the
	// handlers are connected once, when a widget and at least one filter exist.
	if(keyFiltersConnected || !focusWidget || (!pressFilter && !releaseFilter))
		return;
	keyFiltersConnected = true;
	connectSignal(focusWidget, "key-press-event", G_CALLBACK(Gtk3ControlBaseSignals::key));
	connectSignal(focusWidget, "key-release-event", G_CALLBACK(Gtk3ControlBaseSignals::key));
}

bool Gtk3ControlBase::filterKey(const GdkEventKey& event)
{
	const KeyFilter& filter = event.type == GDK_KEY_RELEASE ? releaseFilter : pressFilter;
	// Both key signals are connected even if only one filter is set, so a key without a filter
	// passes through.
	if(!filter)
		return true;
	// The filter may tell a listener that releases the last reference to the control.
	IPtr<IPlugView> held(this);
	return filter(event);
}

void Gtk3ControlBase::disableFocusOnClick()
{
	focusOnClick = false;
	if(focusWidget)
	{
		gtk_widget_set_focus_on_click(focusWidget, false);
		gtk_widget_set_can_focus(focusWidget, false);
	}
}

void Gtk3ControlBase::pressed()
{
	// A control that already has the focus is left alone: grabbing again can make a GtkEntry
	// select its whole text.
	if(focusOnClick && focusWidget && gtk_widget_get_can_focus(focusWidget) && !gtk_widget_has_focus(focusWidget))
		gtk_widget_grab_focus(focusWidget);
}

void Gtk3ControlBase::evaluateFocus(bool inside)
{
	if(inside == focused)
		return;
	// Stored before the listener runs, so a nested call sees the new state. When a detach has
	// already caused a focus-out, the explicit call that follows finds no change and the listener
	// hears it once.
	focused = inside;
	if(!controlListener)
		return;
	IPtr<IPlugView> held(this);
	controlListener->onFocusChanged(this, inside);
}

} // namespace Quillmark::UI::Platform::Gtk3
