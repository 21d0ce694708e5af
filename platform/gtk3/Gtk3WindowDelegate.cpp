/*
 * Turns GTK signals of a native window into calls on its Gtk3Window and on that window's peer.
 * Small static handlers unpack each event and forward it to a method here; the methods update the
 * window's flags and then tell the peer about frames, states, activation, scale and close
 * requests. Sizes announced through expectSize are matched against later configure events, so that
 * other size changes count as sizing by the user, bracketed by onSizingBegin and onSizingEnd.
 * After disconnect the event methods return without touching the window.
 */
#include "platform/gtk3/Gtk3WindowDelegate.h"

#include "platform/gtk3/Gtk3LiveObjects.h"
#include "platform/gtk3/Gtk3PopupWatch.h"
#include "platform/gtk3/Gtk3View.h"
#include "platform/gtk3/Gtk3Window.h"

#include <gtk/gtk.h>

#include <algorithm>

namespace Quillmark::UI::Platform::Gtk3 {

namespace Gtk3WindowDelegateDetail {

gboolean onConfigure(GtkWidget*, GdkEventConfigure* event, gpointer self)
{
	static_cast<Gtk3WindowDelegate*>(self)->configured(event->width, event->height);
	// False lets GTK's own handling of the event go on.
	return false;
}

gboolean onWindowState(GtkWidget*, GdkEventWindowState* event, gpointer self)
{
	static_cast<Gtk3WindowDelegate*>(self)->stateChanged(event->changed_mask, event->new_window_state);
	return false;
}

gboolean onDelete(GtkWidget*, GdkEvent*, gpointer self)
{
	return static_cast<Gtk3WindowDelegate*>(self)->closeRequested();
}

void onActive(GObject* object, GParamSpec*, gpointer self)
{
	static_cast<Gtk3WindowDelegate*>(self)->activeChanged(gtk_window_is_active(GTK_WINDOW(object)));
}

void onScale(GObject*, GParamSpec*, gpointer self)
{
	static_cast<Gtk3WindowDelegate*>(self)->scaleChanged();
}

gboolean onVisibility(GtkWidget*, GdkEventVisibility* event, gpointer self)
{
	static_cast<Gtk3WindowDelegate*>(self)->obscured(event->state == GDK_VISIBILITY_FULLY_OBSCURED);
	return false;
}

} // namespace Gtk3WindowDelegateDetail

using namespace Gtk3WindowDelegateDetail;

Gtk3WindowDelegate::Gtk3WindowDelegate(Gtk3Window& owner, GtkWindow* nativeWindow) : window(owner), native(nativeWindow)
{
	GObject* object = G_OBJECT(native);
	// The visibility handler gets events only if the widget's event mask asks for them.
	gtk_widget_add_events(GTK_WIDGET(native), GDK_STRUCTURE_MASK | GDK_VISIBILITY_NOTIFY_MASK);
	connectLiveHandler(object, "configure-event", G_CALLBACK(onConfigure), this);
	connectLiveHandler(object, "window-state-event", G_CALLBACK(onWindowState), this);
	connectLiveHandler(object, "delete-event", G_CALLBACK(onDelete), this);
	connectLiveHandler(object, "notify::is-active", G_CALLBACK(onActive), this);
	connectLiveHandler(object, "notify::scale-factor", G_CALLBACK(onScale), this);
	connectLiveHandler(object, "visibility-notify-event", G_CALLBACK(onVisibility), this);
}

Gtk3WindowDelegate::~Gtk3WindowDelegate()
{
	disconnect();
}

// May run more than once: the first call clears the timer, the flag and the pointer, so a later
// one, such as the destructor's, finds nothing to do. The timer has to go because its callback
// captures this object.
void Gtk3WindowDelegate::disconnect()
{
	if(sizingTimer)
		Host::RunLoop::main().removeTimer(sizingTimer);
	sizingTimer = 0;
	if(connected && native)
		g_signal_handlers_disconnect_by_data(native, this);
	connected = false;
	native = nullptr;
}

// Keeps the newest eight sizes at most, so requests that never come back as a configure event
// cannot pile up.
void Gtk3WindowDelegate::expectSize(int32 width, int32 height)
{
	expectedSizes.emplace_back(width, height);
	if(expectedSizes.size() > 8)
		expectedSizes.erase(expectedSizes.begin());
}

// Also runs for plain moves, which leave the size alone and go straight to the frame report. The
// first size to arrive never counts as sizing by the user.
void Gtk3WindowDelegate::configured(int32 width, int32 height)
{
	if(!connected)
		return;
	const bool sized = width != lastWidth || height != lastHeight;
	const bool first = lastWidth < 0;
	lastWidth = width;
	lastHeight = height;
	if(sized && !first)
	{
		auto asked = std::find(expectedSizes.begin(), expectedSizes.end(), std::make_pair(width, height));
		// Older requests go together with the matched one, as an event may answer only the latest.
		// With 800x600 and 640x480 waiting, an event of 640x480 empties the list.
		if(asked != expectedSizes.end())
			expectedSizes.erase(expectedSizes.begin(), asked + 1);
		else if(IWindowPeer* peer = window.getPeer())
		{
			// A size nobody asked for: the user sizes the window.
			if(!sizing)
			{
				sizing = true;
				IPtr<IWindowPeer>(peer)->onSizingBegin();
			}
			Host::RunLoop& loop = Host::RunLoop::main();
			// Each further size restarts the wait, so a long drag gives one begin and one end, the
			// end coming once the sizes pause.
			if(sizingTimer)
				loop.removeTimer(sizingTimer);
			sizingTimer = loop.addTimer(std::chrono::milliseconds(kSizingEndMilliseconds), std::chrono::milliseconds(0),
			                            [this] {
				                            sizingTimer = 0;
				                            endSizing();
			                            });
		}
	}
	window.checkZoomState();
	window.reportFrame(true);
}

void Gtk3WindowDelegate::endSizing()
{
	if(!sizing)
		return;
	sizing = false;
	if(IWindowPeer* peer = window.getPeer())
		IPtr<IWindowPeer>(peer)->onSizingEnd();
}

void Gtk3WindowDelegate::stateChanged(uint32 changed, uint32 state)
{
	if(!connected)
		return;
	// The window owns this delegate and peer calls may release it, so the reference keeps both
	// until the method returns.
	IPtr<Gtk3Window> keep(&window);
	if(changed & GDK_WINDOW_STATE_FULLSCREEN)
	{
		const bool on = (state & GDK_WINDOW_STATE_FULLSCREEN) != 0;
		// Entering: the frame first, then the flag; leaving the other way round.
		if(!on)
			window.setInFullScreen(false);
		window.reportFrame(true);
		if(on)
			window.setInFullScreen(true);
	}
	if(changed & (GDK_WINDOW_STATE_ICONIFIED | GDK_WINDOW_STATE_WITHDRAWN))
		window.setOccludedState((state & (GDK_WINDOW_STATE_ICONIFIED | GDK_WINDOW_STATE_WITHDRAWN)) != 0);
	if(changed & GDK_WINDOW_STATE_ICONIFIED)
	{
		const bool iconified = (state & GDK_WINDOW_STATE_ICONIFIED) != 0;
		window.setMinimized(iconified);
		// The peer hears 1 for minimised, 2 for zoomed and 0 for normal; a window restored from
		// minimised to its zoomed size reports 2.
		if(IWindowPeer* peer = window.getPeer())
			IPtr<IWindowPeer>(peer)->onWindowStateChanged(iconified ? 1 : window.isZoomed() ? 2 : 0, 0);
	}
	// A maximise change while minimised is not passed on, since it would replace the 1 the peer
	// was told.
	if((changed & GDK_WINDOW_STATE_MAXIMIZED) && !(state & GDK_WINDOW_STATE_ICONIFIED))
		if(IWindowPeer* peer = window.getPeer())
			IPtr<IWindowPeer>(peer)->onWindowStateChanged((state & GDK_WINDOW_STATE_MAXIMIZED) ? 2 : 0, 0);
}

// Returns true on every path, which stops GTK's default destroy.
bool Gtk3WindowDelegate::closeRequested()
{
	// GTK never destroys the window by itself: the toolkit closes it (or refuses), or, without
	// a peer, it is only hidden.
	if(!connected)
		return true;
	IPtr<Gtk3Window> keep(&window);
	IWindowPeer* peer = window.getPeer();
	if(!peer)
	{
		window.show(false, 0);
		return true;
	}
	IPtr<IWindowPeer>(peer)->onCloseRequest();
	return true;
}

void Gtk3WindowDelegate::activeChanged(bool active)
{
	if(!connected)
		return;
	IPtr<Gtk3Window> keep(&window);
	if(active)
	{
		Gtk3BaseWindow::moveToFront(&window);
		// A floating window that wants the normal level goes behind the others when it becomes key.
		if(window.getKind() == kWindowKindPanel && window.hasFlag(kWindowNormalLevel))
			if(GdkWindow* own = native ? gtk_widget_get_window(GTK_WIDGET(native)) : nullptr)
				gdk_window_lower(own);
	}
	if(IWindowPeer* peer = window.getPeer())
		IPtr<IWindowPeer>(peer)->onActivate(active);
	// The view is fetched after onActivate, as the peer may have changed it in that call.
	if(Gtk3View* view = window.getView())
		if(active)
			view->refreshActions();
}

void Gtk3WindowDelegate::scaleChanged()
{
	if(!connected)
		return;
	if(IWindowPeer* peer = window.getPeer())
		IPtr<IWindowPeer>(peer)->onBackingScaleChanged(window.getBackingScaleFactor());
}

void Gtk3WindowDelegate::obscured(bool fully)
{
	// While minimised the window stays marked as occluded, whatever visibility events say.
	if(connected && !window.isMinimized())
		window.setOccludedState(fully);
}

} // namespace Quillmark::UI::Platform::Gtk3
