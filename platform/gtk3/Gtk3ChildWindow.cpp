/*
 * Places a toolkit child's view widget inside a container it does not own and keeps the peer
 * informed of the child's frame. Creation resolves the parent handle to a host, inserts the
 * widget, then connects to the host's destruction, to changes of the widget's ancestry and to the
 * configure events of the surrounding top-level window. Those signals arrive through the static
 * handlers and end in reportFrame, hostGone or onViewMovedToWindow. The frame member is the one
 * source of position and size: place applies it to the widget and reportFrame passes it to the
 * peer. Teardown runs the other way, handlers before widget, so that taking the widget out calls
 * nothing back.
 */
#include "platform/gtk3/Gtk3ChildWindow.h"

#include "platform/gtk3/Gtk3Factory.h"
#include "platform/gtk3/Gtk3FrameMath.h"
#include "platform/gtk3/Gtk3LiveObjects.h"
#include "platform/gtk3/Gtk3View.h"
#include "platform/gtk3/Gtk3Window.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Quillmark::UI::Platform::Gtk3 {

namespace Gtk3ChildWindowDetail {

std::vector<GtkWidget*>& hostContainers()
{
	static std::vector<GtkWidget*> list;
	return list;
}

// Runs as a weak notification while the container is being disposed of, and is also called by hand
// from unregisterHostContainer. It uses the pointer as an address to compare and does not touch
// the object.
void containerFinalized(gpointer, GObject* gone)
{
	auto& list = hostContainers();
	list.erase(std::remove(list.begin(), list.end(), reinterpret_cast<GtkWidget*>(gone)), list.end());
}

// The host a parent handle names: the plug layer of one of our top-level windows, or a
// registered container.
GtkWidget* hostFor(void* handle)
{
	if(!handle)
		return nullptr;
	// One of our windows that is not a top-level falls through to the list of registered
	// containers, like any other handle.
	if(Gtk3BaseWindow* ours = Gtk3BaseWindow::fromNativeHandle(handle))
		if(Gtk3Window* topLevel = ours->asGtk3Window())
			return topLevel->getPlugLayer();
	auto* widget = static_cast<GtkWidget*>(handle);
	return Gtk3ChildWindow::isHostContainer(widget) ? widget : nullptr;
}

// Rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3. The limit of 1e9 either way fits
// an int, which keeps the conversion defined; infinities and NaN give 0.
int clampedPixels(double value)
{
	if(!std::isfinite(value))
		return 0;
	return int(std::clamp(std::round(value), -1e9, 1e9));
}

} // namespace Gtk3ChildWindowDetail

using namespace Gtk3ChildWindowDetail;

struct Gtk3ChildWindowSignals
{
	static gboolean configured(GtkWidget*, GdkEventConfigure*, gpointer self)
	{
		// Returning false lets the window's other configure handlers run as well.
		static_cast<Gtk3ChildWindow*>(self)->reportFrame();
		return false;
	}
	static void hierarchyChanged(GtkWidget*, GtkWidget*, gpointer self)
	{
		static_cast<Gtk3ChildWindow*>(self)->onViewMovedToWindow();
	}
	static void hostDestroyed(GtkWidget*, gpointer self) { static_cast<Gtk3ChildWindow*>(self)->hostGone(); }
};

void Gtk3ChildWindow::registerHostContainer(GtkWidget* container)
{
	// A container is listed once, with one weak reference; a second registration would need a
	// second unref to undo.
	if(!container || isHostContainer(container))
		return;
	hostContainers().push_back(container);
	g_object_weak_ref(G_OBJECT(container), containerFinalized, nullptr);
}

void Gtk3ChildWindow::unregisterHostContainer(GtkWidget* container)
{
	if(!isHostContainer(container))
		return;
	// The weak reference goes together with the entry. The unref must name the same function and
	// data as the registration, or GLib does not find it.
	g_object_weak_unref(G_OBJECT(container), containerFinalized, nullptr);
	containerFinalized(nullptr, G_OBJECT(container));
}

bool Gtk3ChildWindow::isHostContainer(GtkWidget* container)
{
	const auto& list = hostContainers();
	return container && std::find(list.begin(), list.end(), container) != list.end();
}

Gtk3ChildWindow* Gtk3ChildWindow::create(const WindowDescription& description)
{
	GtkWidget* host = hostFor(description.parent);
	if(!host || !GTK_IS_CONTAINER(host))
		return nullptr;
	return new Gtk3ChildWindow(description, host);
}

Gtk3ChildWindow::Gtk3ChildWindow(const WindowDescription& description, GtkWidget* givenHost)
: Gtk3BaseWindow(description.peer, kWindowKindChild, uint32(description.style)), host(givenHost)
{
	// The frame's corner with the client's size.
	frame = {description.frame.origin, description.client.size};
	// The frame must be set by now, because place reads it further down.
	view = std::make_unique<Gtk3View>(*this);
	GtkWidget* widget = view->getWidget();
	// Setting the flags explicitly, even to false, stops an expand wish inside the view from
	// spreading to the host's layout.
	gtk_widget_set_hexpand(widget, false);
	gtk_widget_set_vexpand(widget, false);
	if(GTK_IS_FIXED(host))
		gtk_fixed_put(GTK_FIXED(host), widget, clampedPixels(frame.origin.x), clampedPixels(frame.origin.y));
	else
		gtk_container_add(GTK_CONTAINER(host), widget);
	// In a GtkFixed the frame gives position and size. Any other container chooses the position
	// itself, and just the size request has an effect.
	place();
	gtk_widget_show(widget);
	hostDestroyHandler = connectLiveHandler(G_OBJECT(host), "destroy", G_CALLBACK(Gtk3ChildWindowSignals::hostDestroyed), this);
	connectLiveHandler(G_OBJECT(widget), "hierarchy-changed", G_CALLBACK(Gtk3ChildWindowSignals::hierarchyChanged), this);
	// The widget was inserted before its hierarchy handler was connected, so a host already inside
	// a window has to be looked up here. The topmost ancestor need not be a window, hence the type
	// check.
	GtkWidget* topLevel = gtk_widget_get_toplevel(widget);
	if(GTK_IS_WINDOW(topLevel))
		watch(GTK_WINDOW(topLevel));
}

Gtk3ChildWindow::~Gtk3ChildWindow()
{
	destroy();
}

void Gtk3ChildWindow::destroy()
{
	unwatch();
	if(view)
	{
		GtkWidget* widget = view->getWidget();
		// Taking the widget out of its parent emits "hierarchy-changed"; with the handlers gone
		// first, that does not reach an object being torn down.
		g_signal_handlers_disconnect_by_data(widget, this);
		Gtk3BaseWindow::destroy();
		if(GtkWidget* parent = gtk_widget_get_parent(widget))
			gtk_container_remove(GTK_CONTAINER(parent), widget);
	}
	else
		Gtk3BaseWindow::destroy();
	if(host && hostDestroyHandler)
		g_signal_handler_disconnect(host, hostDestroyHandler);
	hostDestroyHandler = 0;
	host = nullptr;
}

void Gtk3ChildWindow::hostGone()
{
	// The host's children go with it: ours is taken out first, and waits for its destroy.
	unwatch();
	if(host && hostDestroyHandler)
		g_signal_handler_disconnect(host, hostDestroyHandler);
	hostDestroyHandler = 0;
	if(view)
	{
		GtkWidget* widget = view->getWidget();
		if(GtkWidget* parent = gtk_widget_get_parent(widget))
		{
			// The removal below emits "hierarchy-changed". The handler is blocked for that one
			// call and stays connected, so a later insertion elsewhere is still noticed.
			g_signal_handlers_block_by_func(widget, reinterpret_cast<gpointer>(Gtk3ChildWindowSignals::hierarchyChanged),
			                                this);
			gtk_container_remove(GTK_CONTAINER(parent), widget);
			g_signal_handlers_unblock_by_func(widget,
			                                  reinterpret_cast<gpointer>(Gtk3ChildWindowSignals::hierarchyChanged), this);
		}
	}
	host = nullptr;
}

void Gtk3ChildWindow::watch(GtkWindow* topLevel)
{
	// Dropping the earlier watch first keeps at most one configure handler, and it must come
	// before the assignment because unwatch clears hostWindow.
	unwatch();
	hostWindow = topLevel;
	configureHandler = connectLiveHandler(G_OBJECT(topLevel), "configure-event",
	                                      G_CALLBACK(Gtk3ChildWindowSignals::configured), this);
}

void Gtk3ChildWindow::unwatch()
{
	if(hostWindow && configureHandler)
		g_signal_handler_disconnect(hostWindow, configureHandler);
	configureHandler = 0;
	hostWindow = nullptr;
}

void Gtk3ChildWindow::onViewMovedToWindow()
{
	if(!view || tornDown)
		return;
	GtkWidget* topLevel = gtk_widget_get_toplevel(view->getWidget());
	GtkWindow* now = GTK_IS_WINDOW(topLevel) ? GTK_WINDOW(topLevel) : nullptr;
	// The signal also comes for moves within the same window; these need neither a new watch nor a
	// report.
	if(now == hostWindow)
		return;
	if(!now)
	{
		unwatch();
		return;
	}
	// The watch follows the view into its new window.
	watch(now);
	reportFrame();
}

void Gtk3ChildWindow::reportFrame()
{
	if(!peer || !view || tornDown)
		return;
	// The child has no decoration, so the client area is the whole frame seen from its own corner:
	// a frame at 10, 20 of 300 by 200 gives a client at 0, 0 of 300 by 200.
	const Geometry::Rect client{{0, 0}, frame.size};
	IPtr<IWindowPeer>(peer)->onFrameChanged(frame, client);
}

void Gtk3ChildWindow::place()
{
	if(!view)
		return;
	GtkWidget* widget = view->getWidget();
	// The request is at least one pixel each way: a width of 0.4 rounds to 0 and is raised to 1.
	// The frame itself keeps 0.4.
	gtk_widget_set_size_request(widget, std::max(clampedPixels(frame.size.width), 1),
	                            std::max(clampedPixels(frame.size.height), 1));
	GtkWidget* parent = gtk_widget_get_parent(widget);
	if(parent && GTK_IS_FIXED(parent))
		gtk_fixed_move(GTK_FIXED(parent), widget, clampedPixels(frame.origin.x), clampedPixels(frame.origin.y));
}

void Gtk3ChildWindow::show(bool visible, uint32)
{
	if(!view || tornDown)
		return;
	gtk_widget_set_visible(view->getWidget(), visible);
}

void Gtk3ChildWindow::setFrame(double x, double y, double width, double height)
{
	// One value that is not finite refuses the whole frame and leaves the old one in place.
	// Negative sizes are accepted as 0, so a width of -5 with a height of 40 becomes 0 by 40.
	if(tornDown || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(width) || !std::isfinite(height))
		return;
	frame = {{x, y}, {std::max(width, 0.0), std::max(height, 0.0)}};
	place();
	reportFrame();
}

void Gtk3ChildWindow::updateNow()
{
	Gtk3Factory* factory = Gtk3Factory::get();
	// The running loop, and a host program's, draw in their own time.
	if(!view || !hostWindow || (factory && (factory->getGtk3EventHandler().isRunning() || factory->getMode() == 3)))
		return;
	if(!gtk_widget_get_visible(GTK_WIDGET(hostWindow)))
		return;
	// The back buffer is flushed before GDK is made to process the pending updates at once. An
	// unrealized widget has no GdkWindow, and then nothing is drawn.
	view->flushBackBuffer();
	if(GdkWindow* native = gtk_widget_get_window(view->getWidget()))
	{
		G_GNUC_BEGIN_IGNORE_DEPRECATIONS
		gdk_window_process_updates(native, true);
		G_GNUC_END_IGNORE_DEPRECATIONS
	}
}

void* Gtk3ChildWindow::getNativeHandle()
{
	return view && !tornDown ? view->getWidget() : nullptr;
}

void Gtk3ChildWindow::convertToScreen(Geometry::Point& point)
{
	// The conversion works on a copy, so a point that cannot be converted comes back unchanged.
	Geometry::Point converted = point;
	if(view && isFinitePoint(point) && view->viewToScreen(converted))
		point = converted;
}

void Gtk3ChildWindow::convertFromScreen(Geometry::Point& point)
{
	Geometry::Point converted = point;
	if(view && isFinitePoint(point) && view->screenToView(converted))
		point = converted;
}

double Gtk3ChildWindow::getBackingScaleFactor()
{
	return view ? double(gtk_widget_get_scale_factor(view->getWidget())) : 1.0;
}

} // namespace Quillmark::UI::Platform::Gtk3
