#include "platform/gtk3/Gtk3PopupWatch.h"

#include "platform/gtk3/Gtk3LiveObjects.h"
#include "platform/gtk3/Gtk3Window.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <vector>

namespace Quillmark::UI::Platform::Gtk3 {

namespace Gtk3PopupWatchDetail {

std::vector<Gtk3PopupWatch*>& watches()
{
	static std::vector<Gtk3PopupWatch*> list;
	return list;
}

GdkSeat* defaultSeat()
{
	GdkDisplay* display = gdk_display_get_default();
	return display ? gdk_display_get_default_seat(display) : nullptr;
}

// How long a popup waits for the keyboard to come back after its drag; its grab brings it
// within a round trip to the X server.
constexpr guint kRegainMs = 1000;

} // namespace Gtk3PopupWatchDetail

using namespace Gtk3PopupWatchDetail;

struct Gtk3PopupWatchSignals
{
	static gboolean focusOut(GtkWidget*, GdkEvent*, gpointer self)
	{
		auto* watch = static_cast<Gtk3PopupWatch*>(self);
		// The popup's own drag takes the grab away for its while.
		if(!watch->isHeldByDrag())
			watch->closePopup();
		return false;
	}
	static gboolean mapped(GtkWidget* widget, GdkEvent*, gpointer)
	{
		grabKeyboard(widget);
		return false;
	}
	// The keyboard comes to a popup by a grab: the window manager never gives it the focus.
	static bool grabKeyboard(GtkWidget* widget)
	{
		GdkSeat* seat = defaultSeat();
		GdkWindow* window = gtk_widget_get_window(widget);
		return seat && window &&
		       gdk_seat_grab(seat, window, GDK_SEAT_CAPABILITY_KEYBOARD, true, nullptr, nullptr, nullptr, nullptr) ==
		           GDK_GRAB_SUCCESS;
	}
	static gboolean regainTimedOut(gpointer self)
	{
		auto* watch = static_cast<Gtk3PopupWatch*>(self);
		watch->regainTimer = 0;
		watch->regaining = false;
		return G_SOURCE_REMOVE;
	}
};

Gtk3PopupWatch::Gtk3PopupWatch(Gtk3Window& window) : popup(window) {}

Gtk3PopupWatch::~Gtk3PopupWatch()
{
	close();
}

void Gtk3PopupWatch::setUp()
{
	setUps++;
	GtkWindow* native = popup.getNativeWindow();
	// A later showing keeps what the first one connected.
	if(watching || !native)
		return;
	watching = true;
	watches().push_back(this);
	keyboard = popup.canBeKey();
	if(!keyboard)
		return;
	GObject* object = G_OBJECT(native);
	focusHandler = connectLiveHandler(object, "focus-out-event", G_CALLBACK(Gtk3PopupWatchSignals::focusOut), this);
	grabHandler = connectLiveHandler(object, "grab-broken-event", G_CALLBACK(Gtk3PopupWatchSignals::focusOut), this);
	mapHandler = connectLiveHandler(object, "map-event", G_CALLBACK(Gtk3PopupWatchSignals::mapped), this);
	if(GdkWindow* own = gtk_widget_get_window(GTK_WIDGET(native)))
		if(gdk_window_is_viewable(own))
			Gtk3PopupWatchSignals::mapped(GTK_WIDGET(native), nullptr, this);
}

void Gtk3PopupWatch::close()
{
	if(!watching)
		return;
	watching = false;
	auto& list = watches();
	list.erase(std::remove(list.begin(), list.end(), this), list.end());
	dragging = false;
	stopRegaining();
	GtkWindow* native = popup.getNativeWindow();
	for(unsigned long* handler : {&focusHandler, &grabHandler, &mapHandler})
	{
		if(*handler && native)
			g_signal_handler_disconnect(native, *handler);
		*handler = 0;
	}
	if(keyboard)
		if(GdkSeat* seat = defaultSeat())
			gdk_seat_ungrab(seat);
	keyboard = false;
}

void Gtk3PopupWatch::stopRegaining()
{
	regaining = false;
	if(regainTimer)
		g_source_remove(regainTimer);
	regainTimer = 0;
}

void Gtk3PopupWatch::closePopup()
{
	if(watching)
		popup.popupClosed();
}

namespace Gtk3PopupWatchDetail {

template <class Filter>
void closeWatched(Filter filter)
{
	std::vector<IPtr<Gtk3Window>> closing;
	for(Gtk3PopupWatch* watch : watches())
		if(filter(*watch))
			closing.emplace_back(&watch->getPopup());
	for(IPtr<Gtk3Window>& popup : closing)
		popup->popupClosed();
}

} // namespace Gtk3PopupWatchDetail

void Gtk3PopupWatch::menuBarActivated()
{
	closeWatched([](Gtk3PopupWatch&) { return true; });
}

void Gtk3PopupWatch::applicationDeactivated()
{
	closeWatched([](Gtk3PopupWatch&) { return true; });
}

void Gtk3PopupWatch::pressIn(GtkWindow* window)
{
	if(!window || !Gtk3BaseWindow::fromGtkWindow(window))
		return;
	closeWatched([window](Gtk3PopupWatch& watch) {
		return !watch.hasKeyboard() && watch.getPopup().getNativeWindow() != window;
	});
}

namespace Gtk3PopupWatchDetail {

// The watch of the popup that has the keyboard and holds the view.
Gtk3PopupWatch* keyboardWatchOf(GtkWidget* view)
{
	GtkWidget* top = view ? gtk_widget_get_toplevel(view) : nullptr;
	for(Gtk3PopupWatch* watch : watches())
		if(watch->hasKeyboard() && top && GTK_WIDGET(watch->getPopup().getNativeWindow()) == top)
			return watch;
	return nullptr;
}

} // namespace Gtk3PopupWatchDetail

void Gtk3PopupWatch::dragStarted(GtkWidget* view)
{
	if(Gtk3PopupWatch* watch = keyboardWatchOf(view))
	{
		watch->stopRegaining();
		watch->dragging = true;
	}
}

void Gtk3PopupWatch::dragEnded(GtkWidget* view)
{
	Gtk3PopupWatch* watch = keyboardWatchOf(view);
	if(!watch || !watch->dragging)
		return;
	watch->dragging = false;
	// GTK has let go of the grabs by now; a popup that cannot take the keyboard back has lost it.
	if(!Gtk3PopupWatchSignals::grabKeyboard(GTK_WIDGET(watch->getPopup().getNativeWindow())))
	{
		watch->closePopup();
		return;
	}
	watch->regaining = true;
	watch->regainTimer = g_timeout_add(kRegainMs, &Gtk3PopupWatchSignals::regainTimedOut, watch);
}

bool Gtk3PopupWatch::holdsFocusChange(const GdkEventFocus& event)
{
	for(Gtk3PopupWatch* watch : watches())
	{
		if(!watch->isHeldByDrag())
			continue;
		// The popup's focus coming back ends it: the popup never saw it go.
		GdkWindow* own = gtk_widget_get_window(GTK_WIDGET(watch->getPopup().getNativeWindow()));
		if(watch->regaining && event.in && event.window && gdk_window_get_toplevel(event.window) == own)
		{
			watch->stopRegaining();
			return false;
		}
		return true;
	}
	return false;
}

int32 Gtk3PopupWatch::getWatchCount()
{
	return int32(watches().size());
}

} // namespace Quillmark::UI::Platform::Gtk3
