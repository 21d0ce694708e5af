#include "platform/gtk3/Gtk3Window.h"

#include "platform/gtk3/Gtk3Menus.h"

#include "platform/gtk3/Gtk3EventHandler.h"
#include "platform/gtk3/Gtk3Factory.h"
#include "platform/gtk3/Gtk3LiveObjects.h"
#include "platform/gtk3/Gtk3MonitorInfo.h"
#include "platform/gtk3/Gtk3PopupWatch.h"
#include "platform/gtk3/Gtk3View.h"
#include "platform/gtk3/Gtk3WindowDelegate.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <utility>
#include <cmath>

namespace Quillmark::UI::Platform::Gtk3 {

namespace Gtk3WindowDetail {

constexpr uint32 kSystemWindowColour = 33;

Gtk3EventHandler* eventHandler()
{
	Gtk3Factory* factory = Gtk3Factory::get();
	return factory ? &factory->getGtk3EventHandler() : nullptr;
}

// The window a new one is transient for: only our own windows are taken, the handle is never
// trusted as a GtkWindow by itself.
GtkWindow* ownGtkWindow(void* handle)
{
	Gtk3BaseWindow* found = Gtk3BaseWindow::fromNativeHandle(handle);
	return found ? found->getNativeWindow() : nullptr;
}

// The windows in a modal phase, the latest first; not held.
std::vector<Gtk3Window*>& modalWindows()
{
	static std::vector<Gtk3Window*> list;
	return list;
}

void forgetModal(Gtk3Window* window)
{
	auto& list = modalWindows();
	list.erase(std::remove(list.begin(), list.end(), window), list.end());
}

void setModalHint(GtkWindow* window, bool on)
{
	if(GdkWindow* native = window ? gtk_widget_get_window(GTK_WIDGET(window)) : nullptr)
		gdk_window_set_modal_hint(native, on);
}

void onParentMapped(GtkWidget*, gpointer self)
{
	static_cast<Gtk3Window*>(self)->show(true, IWindow::kDoNotActivate);
}

void onParentDestroyed(GtkWidget*, gpointer self)
{
	static_cast<Gtk3Window*>(self)->nativeWindowGone();
}

void onDestroyed(GtkWidget*, gpointer self)
{
	static_cast<Gtk3Window*>(self)->nativeWindowGone();
}

void emptyInputShape(GtkWidget* widget, gpointer)
{
	if(GdkWindow* native = gtk_widget_get_window(widget))
	{
		cairo_region_t* empty = cairo_region_create();
		gdk_window_input_shape_combine_region(native, empty, 0, 0);
		cairo_region_destroy(empty);
	}
}

bool windowDecorated(uint32 flags)
{
	return (flags & kWindowTitle) && (flags & (kWindowSizable | kWindowFrame));
}

} // namespace Gtk3WindowDetail

using namespace Gtk3WindowDetail;

namespace Gtk3WindowPlugLayerDetail {

void shapePlugLayer(GtkWidget* layer)
{
	// The layer's own window, which the overlay makes for it (never the window under it).
	GdkWindow* own = gtk_widget_get_window(layer);
	GtkWidget* overlay = gtk_widget_get_parent(layer);
	if(!own || !overlay || own == gtk_widget_get_window(overlay))
		return;
	cairo_region_t* shape = cairo_region_create();
	GList* children = gdk_window_peek_children(own);
	for(GList* at = children; at; at = at->next)
	{
		auto* child = static_cast<GdkWindow*>(at->data);
		if(!gdk_window_is_visible(child))
			continue;
		cairo_rectangle_int_t rect{0, 0, 0, 0};
		gdk_window_get_geometry(child, &rect.x, &rect.y, &rect.width, &rect.height);
		cairo_region_union_rectangle(shape, &rect);
	}
	gdk_window_input_shape_combine_region(own, shape, 0, 0);
	cairo_region_destroy(shape);
}

void plugLayerAllocated(GtkWidget* layer, GdkRectangle*, gpointer)
{
	shapePlugLayer(layer);
}

void plugLayerMapped(GtkWidget* layer, gpointer)
{
	shapePlugLayer(layer);
}

void menuSlotAllocated(GtkWidget*, GdkRectangle* area, gpointer self)
{
	static_cast<Gtk3Window*>(self)->menuBarHeightChanged(area ? area->height : 0);
}

} // namespace Gtk3WindowPlugLayerDetail

using Gtk3WindowPlugLayerDetail::menuSlotAllocated;
using Gtk3WindowPlugLayerDetail::plugLayerAllocated;
using Gtk3WindowPlugLayerDetail::plugLayerMapped;

Gtk3Window* Gtk3Window::frontModalWindow()
{
	return modalWindows().empty() ? nullptr : modalWindows().front();
}

Gtk3Window::Gtk3Window(const WindowDescription& description)
: Gtk3BaseWindow(description.peer, description.kind, uint32(description.style)), parentHandle(description.parent),
  ownerHandle(description.owner)
{
	if(kind == kWindowKindDesktop)
		return;
	build(description);
}

void Gtk3Window::build(const WindowDescription& description)
{
	const bool popupType = kind == kWindowKindPopup || kind == kWindowKindOverlay;
	window = GTK_WINDOW(gtk_window_new(popupType ? GTK_WINDOW_POPUP : GTK_WINDOW_TOPLEVEL));
	registerLiveObject(G_OBJECT(window));
	g_object_ref(window);
	GtkWindow* owner = ownGtkWindow(ownerHandle);
	parentWindow = ownGtkWindow(parentHandle);
	applyKindSettings(parentWindow ? parentWindow : owner);
	// Undecorated windows zoom themselves; the window manager zooms the decorated ones.
	ownZoom = !windowDecorated(flags) && kind != kWindowKindFullScreen && kind != kWindowKindOverlay;

	overlay = gtk_overlay_new();
	GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
	menuBarSlot = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
	view = std::make_unique<Gtk3View>(*this);
	gtk_box_pack_start(GTK_BOX(column), menuBarSlot, false, false, 0);
	accelGroup = gtk_accel_group_new();
	gtk_window_add_accel_group(window, accelGroup);
	// A menu bar coming or going changes the client area without the window changing size.
	connectLiveHandler(G_OBJECT(menuBarSlot), "size-allocate", G_CALLBACK(menuSlotAllocated), this);
	// The plug views lie over the view alone, in its coordinates: the menu bar sits above both.
	gtk_container_add(GTK_CONTAINER(overlay), view->getWidget());
	gtk_box_pack_start(GTK_BOX(column), overlay, true, true, 0);
	plugLayer = gtk_fixed_new();
	gtk_overlay_add_overlay(GTK_OVERLAY(overlay), plugLayer);
	// Presses outside the plug views reach the view beneath: the layer takes input only where
	// its children are. (GDK's pass-through windows would do that too, but they pick the widgets
	// inside a child at coordinates that miss the child's offset: a button at (20, 20) would not
	// hear most clicks.)
	connectLiveHandler(G_OBJECT(plugLayer), "size-allocate", G_CALLBACK(plugLayerAllocated), nullptr);
	g_signal_connect_after(plugLayer, "map", G_CALLBACK(plugLayerMapped), nullptr);
	view->addDropProxy(plugLayer);
	gtk_container_add(GTK_CONTAINER(window), column);
	gtk_widget_show_all(column);
	// The menu bar's place shows with a bar.
	gtk_widget_hide(menuBarSlot);
	gtk_widget_insert_action_group(GTK_WIDGET(window), "win", G_ACTION_GROUP(view->getActions()));

	connectLiveHandler(G_OBJECT(window), "destroy", G_CALLBACK(onDestroyed), this);
	delegate = std::make_unique<Gtk3WindowDelegate>(*this, window);
	if(kind == kWindowKindPopup)
		popupWatch = std::make_unique<Gtk3PopupWatch>(*this);
	if(kind == kWindowKindFullScreen)
		if(Gtk3EventHandler* handler = eventHandler())
		{
			handler->registerFullScreenWindow(this);
			fullScreenRegistered = true;
		}

	applyFrame(kind != kWindowKindOverlay, description.frame.origin.x, description.frame.origin.y,
	           description.client.size.width, description.client.size.height);
	if(peer && getBackingScaleFactor() != 1.0)
		IPtr<IWindowPeer>(peer)->onBackingScaleChanged(getBackingScaleFactor());
	reportFrame(false);
}

void Gtk3Window::applyKindSettings(GtkWindow* transientParent)
{
	const bool decorated = windowDecorated(flags);
	gtk_window_set_decorated(window, decorated);
	gtk_window_set_deletable(window, (flags & kWindowCloseButton) && kind != kWindowKindDialog);
	gtk_window_set_resizable(window, (flags & kWindowSizable) != 0);
	gtk_window_set_gravity(window, GDK_GRAVITY_NORTH_WEST);
	switch(kind)
	{
	case kWindowKindPanel:
		gtk_window_set_type_hint(window, GDK_WINDOW_TYPE_HINT_UTILITY);
		if(transientParent)
			gtk_window_set_transient_for(window, transientParent);
		break;
	case kWindowKindDialog:
		gtk_window_set_type_hint(window, GDK_WINDOW_TYPE_HINT_DIALOG);
		if(transientParent)
			gtk_window_set_transient_for(window, transientParent);
		break;
	case kWindowKindPopup:
		if(transientParent)
			gtk_window_set_transient_for(window, transientParent);
		break;
	case kWindowKindFullScreen: gtk_window_set_decorated(window, false); break;
	case kWindowKindOverlay:
	{
		if(GdkVisual* visual = gdk_screen_get_rgba_visual(gtk_widget_get_screen(GTK_WIDGET(window))))
			gtk_widget_set_visual(GTK_WIDGET(window), visual);
		gtk_widget_set_app_paintable(GTK_WIDGET(window), true);
		// Uncomposited, it shows nothing until its view has drawn (the view shapes it then).
		if(!gdk_screen_is_composited(gtk_widget_get_screen(GTK_WIDGET(window))) &&
		   Gtk3View::getDefaultDrawMode() == Gtk3DrawMode::kBackBuffer)
		{
			cairo_region_t* nothing = cairo_region_create();
			gtk_widget_shape_combine_region(GTK_WIDGET(window), nothing);
			cairo_region_destroy(nothing);
		}
		gtk_window_set_accept_focus(window, false);
		gtk_window_set_focus_on_map(window, false);
		if(transientParent)
		{
			gtk_window_set_transient_for(window, transientParent);
			// Clicks pass through to the window below.
			connectLiveHandler(G_OBJECT(window), "realize", G_CALLBACK(emptyInputShape), nullptr);
		}
		break;
	}
	default: break;
	}
	if(!canBeKey())
		gtk_window_set_accept_focus(window, false);
}

Gtk3Window::~Gtk3Window()
{
	destroy();
}

tresult Gtk3Window::queryInterface(const FUID& iid, void** object)
{
	if(!object)
		return ResultInvalidArgument;
	if(iid == IWindowAddOns::iid)
		return answer(static_cast<IWindowAddOns*>(this), object);
	if(iid == IWindowMenuBar::iid && menuBarSlot)
		return answer(static_cast<IWindowMenuBar*>(this), object);
	if(iid == IWindowRecordDrawCommands::iid)
		return answer(static_cast<IWindowRecordDrawCommands*>(this), object);
	if(iid == IWindowMoveByMouseDownOnBackground::iid)
		return answer(static_cast<IWindowMoveByMouseDownOnBackground*>(this), object);
	if(iid == IWindowResizableWithoutOSFrame::iid)
		return answer(static_cast<IWindowResizableWithoutOSFrame*>(this), object);
	if(iid == IWindowFullScreen::iid)
		return answer(static_cast<IWindowFullScreen*>(this), object);
	return Gtk3BaseWindow::queryInterface(iid, object);
}

void Gtk3Window::destroy()
{
	IPtr<Gtk3Window> keep(this);
	// A modal loop of this window ends first; it holds the window until it is out.
	endModal();
	forgetModal(this);
	if(fullScreenRegistered)
	{
		fullScreenRegistered = false;
		if(Gtk3EventHandler* handler = eventHandler())
			handler->unregisterFullScreenWindow(this);
	}
	if(popupWatch)
		popupWatch->close();
	forgetParent();
	if(delegate)
		delegate->disconnect();
	// The menu bar lives on with the toolkit (and may go to another window): it leaves first.
	closing = true;
	setMenuBar(nullptr, 0);
	Gtk3BaseWindow::destroy();
	if(GtkWindow* native = window)
	{
		g_signal_handlers_disconnect_by_data(native, this);
		window = nullptr;
		gtk_widget_destroy(GTK_WIDGET(native));
		g_object_unref(native);
	}
	view.reset();
	menuBarSlot = nullptr;
	if(accelGroup)
		g_object_unref(accelGroup);
	accelGroup = nullptr;
	plugLayer = nullptr;
	overlay = nullptr;
}

void Gtk3Window::nativeWindowGone()
{
	// The parent we were to attach to went: there is nothing to wait for.
	if(parentWindow && (!window || !gtk_widget_get_realized(GTK_WIDGET(parentWindow)) ||
	                    gtk_widget_in_destruction(GTK_WIDGET(parentWindow))))
	{
		forgetParent();
		return;
	}
	if(!window || !gtk_widget_in_destruction(GTK_WIDGET(window)))
		return;
	// Destroyed from outside: what is left does nothing any more.
	endModal();
	forgetModal(this);
	if(popupWatch)
		popupWatch->close();
	forgetParent();
	if(delegate)
		delegate->disconnect();
	if(view)
		view->tearDown();
	g_signal_handlers_disconnect_by_data(window, this);
	GtkWindow* native = window;
	window = nullptr;
	g_object_unref(native);
	view.reset();
}

void Gtk3Window::forgetParent()
{
	if(parentWindow)
	{
		if(parentMapHandler)
			g_signal_handler_disconnect(parentWindow, parentMapHandler);
		if(parentDestroyHandler)
			g_signal_handler_disconnect(parentWindow, parentDestroyHandler);
	}
	parentMapHandler = 0;
	parentDestroyHandler = 0;
	parentWindow = nullptr;
	attached = false;
}

// ---- showing ----

bool Gtk3Window::canBeKey() const
{
	if(kind == kWindowKindOverlay || kind == kWindowKindDesktop)
		return false;
	if((kind == kWindowKindPanel || kind == kWindowKindPopup) && hasFlag(kWindowNoActivate))
		return false;
	return canBecomeKey;
}

bool Gtk3Window::attachToParent()
{
	if(!parentWindow || !window)
		return false;
	if(gtk_widget_get_mapped(GTK_WIDGET(parentWindow)))
	{
		if(parentMapHandler)
			g_signal_handler_disconnect(parentWindow, parentMapHandler);
		parentMapHandler = 0;
		gtk_window_set_transient_for(window, parentWindow);
		attached = true;
		return true;
	}
	// Attached once the parent maps (never by polling); given up when either window goes.
	if(!parentMapHandler)
		parentMapHandler = connectLiveHandler(G_OBJECT(parentWindow), "map", G_CALLBACK(onParentMapped), this);
	if(!parentDestroyHandler)
		parentDestroyHandler =
		    connectLiveHandler(G_OBJECT(parentWindow), "destroy", G_CALLBACK(onParentDestroyed), this);
	return false;
}

void Gtk3Window::show(bool visible, uint32 options)
{
	if(!window || tornDown)
	{
		shownState = visible;
		return;
	}
	IPtr<Gtk3Window> keep(this);
	if(!visible)
	{
		shownState = false;
		attached = false;
		if(popupWatch)
			popupWatch->close();
		if(gtk_widget_get_visible(GTK_WIDGET(window)))
		{
			gtk_widget_hide(GTK_WIDGET(window));
			if(peer)
				IPtr<IWindowPeer>(peer)->onShown(false);
		}
		return;
	}
	const bool wasVisible = gtk_widget_get_visible(GTK_WIDGET(window));
	shownState = true;
	if((options & kZoom) && !isZoomed())
		setWindowState(2);
	if(view)
		view->invalidate({{0, 0}, view->getSize()});
	const bool activate = !(options & kDoNotActivate) && canBeKey();
	gtk_window_set_focus_on_map(window, activate);
	if(parentWindow && !attachToParent())
		gtk_widget_show(GTK_WIDGET(window));
	else if(activate)
		gtk_window_present(window);
	else
		gtk_widget_show(GTK_WIDGET(window));
	if(kind == kWindowKindFullScreen)
	{
		GdkMonitor* monitor = Gtk3MonitorInfo::monitorAt(std::max(ownMonitorIndex(), 0));
		GdkDisplay* display = gdk_display_get_default();
		for(int index = 0; display && monitor && index < gdk_display_get_n_monitors(display); index++)
			if(gdk_display_get_monitor(display, index) == monitor)
				gtk_window_fullscreen_on_monitor(window, gtk_widget_get_screen(GTK_WIDGET(window)), index);
	}
	applyLevel();
	if(popupWatch)
		popupWatch->setUp();
	// A popup opened by a press takes the mouse for the rest of it.
	if(kind == kWindowKindPopup && Gtk3View::isPressBeingDispatched())
		setMouseTrackingWindow(this);
	moveToFront(this);
	if(view && activate)
		gtk_widget_grab_focus(view->getWidget());
	if(!wasVisible && peer)
		IPtr<IWindowPeer>(peer)->onShown(true);
	reportFrame(false);
}

void Gtk3Window::applyLevel()
{
	// The modal-panel and status levels keep the window above the others; the normal level
	// lets it go.
	if(hasFlag(kWindowModalLevel))
		keepAbove = true;
	else if(hasFlag(kWindowNormalLevel))
		keepAbove = false;
	gtk_window_set_keep_above(window, keepAbove);
}

void Gtk3Window::setTitle(const char16* text, uint32 length)
{
	if(!window)
		return;
	gchar* utf8 = text ? g_utf16_to_utf8(reinterpret_cast<const gunichar2*>(text), glong(length), nullptr, nullptr, nullptr)
	                   : nullptr;
	gtk_window_set_title(window, utf8 ? utf8 : "");
	g_free(utf8);
}

// ---- frames ----

std::vector<MonitorArea> Gtk3Window::monitorTable()
{
	std::vector<MonitorArea> table;
	Gtk3MonitorInfo monitors;
	const int32 count = monitors.getMonitorCount();
	for(int32 index = 0; index < count; index++)
	{
		MonitorArea area;
		monitors.getMonitorRect(index, 0, area.frame);
		monitors.getMonitorRect(index, 1, area.workArea);
		table.push_back(area);
	}
	return table;
}

int32 Gtk3Window::ownMonitorIndex() const
{
	GdkDisplay* display = gdk_display_get_default();
	GdkWindow* native = window ? gtk_widget_get_window(GTK_WIDGET(window)) : nullptr;
	GdkMonitor* own = display && native ? gdk_display_get_monitor_at_window(display, native) : nullptr;
	Gtk3MonitorInfo monitors;
	for(int32 index = 0; own && index < monitors.getMonitorCount(); index++)
		if(Gtk3MonitorInfo::monitorAt(index) == own)
			return index;
	return monitors.getMonitorCount() > 0 ? 0 : -1;
}

void Gtk3Window::setFrame(double x, double y, double width, double height)
{
	if(!window || tornDown)
		return;
	if(inFullScreen)
	{
		// The window manager holds the frame; the toolkit hears the real one.
		reportFrame(true);
		return;
	}
	if(framesDeferred)
	{
		if(isFiniteRect({{x, y}, {width, height}}))
			deferredFrame = {{x, y}, {width, height}};
		return;
	}
	applyFrame(kind != kWindowKindOverlay, x, y, width, height);
}

void Gtk3Window::setDeferFrameUpdates(bool flag)
{
	if(!flag && deferredFrame.size.width > 0 && deferredFrame.size.height > 0)
	{
		framesDeferred = false;
		applyFrame(kind != kWindowKindOverlay, deferredFrame.origin.x, deferredFrame.origin.y,
		           deferredFrame.size.width, deferredFrame.size.height);
	}
	if(!flag)
		deferredFrame = {{-1, -1}, {-1, -1}};
	framesDeferred = flag;
}

void Gtk3Window::applyFrame(bool keepOnScreen, double x, double y, double width, double height)
{
	if(!window || !sanitizeFrame(x, y, width, height))
		return;
	Geometry::Point corner{x, y};
	if(keepOnScreen)
		corner = keepCornerOnScreen(kind, x, y, monitorTable(), ownMonitorIndex());
	// The size is the view's: the menu bar comes on top of it.
	const int32 w = std::max(int32(width), 1);
	const int32 h = std::max(int32(height), 1) + menuBarNeeds();
	requestedFrame = {corner, {width, height}};
	plannedMenuBarHeight = menuBarNeeds();
	if(delegate)
		delegate->expectSize(w, h);
	gtk_window_move(window, int(corner.x), int(corner.y));
	// GTK sizes a window the user may not resize by what its content asks for.
	if(view && !gtk_window_get_resizable(window))
		gtk_widget_set_size_request(view->getWidget(), w, std::max(int32(height), 1));
	gtk_window_resize(window, w, h);
	if(fullScreenRegistered)
		if(Gtk3EventHandler* handler = eventHandler())
		{
			// The monitor it is on now decides.
			handler->unregisterFullScreenWindow(this);
			handler->registerFullScreenWindow(this);
		}
	reportRequestedFrame();
}

bool Gtk3Window::getCurrentFrame(Geometry::Rect& frame, Geometry::Rect& client) const
{
	if(!window || !view)
		return false;
	GdkWindow* native = gtk_widget_get_window(GTK_WIDGET(window));
	GdkWindow* own = gtk_widget_get_window(view->getWidget());
	const Geometry::Size size = view->getSize();
	if(!native || !own || !gtk_widget_get_mapped(GTK_WIDGET(window)))
	{
		frame = {requestedFrame.origin, requestedFrame.size};
		client = {{0, 0}, requestedFrame.size};
		return true;
	}
	GdkRectangle outer{};
	gdk_window_get_frame_extents(native, &outer);
	frame = {{double(outer.x), double(outer.y)}, {double(outer.width), double(outer.height)}};
	// The client's corner is where the toolkit's content starts in its own coordinates: the
	// view's corner. The title bar and the menu bar above the view only make the frame larger
	// (an offset here would move the content down by them inside the view, cutting its bottom).
	client = {{0, 0}, size};
	return true;
}

void Gtk3Window::reportRequestedFrame()
{
	if(!peer)
		return;
	// What the toolkit asked for, with the borders the window has; the window manager's answer
	// is reported when it comes.
	Geometry::Rect frame;
	Geometry::Rect client;
	getCurrentFrame(frame, client);
	const double borderWidth = std::max(frame.size.width - client.size.width, 0.0);
	const double borderHeight = std::max(frame.size.height - client.size.height, 0.0);
	client.size = requestedFrame.size;
	frame = {requestedFrame.origin, {client.size.width + borderWidth, client.size.height + borderHeight}};
	IPtr<Gtk3Window> keep(this);
	reportedClient = client.size;
	IPtr<IWindowPeer>(peer)->onFrameChanged(frame, client);
}

void Gtk3Window::reportFrame(bool withState)
{
	if(!peer)
		return;
	IPtr<Gtk3Window> keep(this);
	Geometry::Rect frame;
	Geometry::Rect client;
	if(!getCurrentFrame(frame, client))
		return;
	updateSizeHints();
	if(!peer)
		return;
	reportedClient = client.size;
	IPtr<IWindowPeer>(peer)->onFrameChanged(frame, client);
	if(withState && peer)
		IPtr<IWindowPeer>(peer)->onWindowStateChanged(minimized ? 1 : isZoomed() ? 2 : 0, 0);
}

void Gtk3Window::viewAllocated()
{
	if(!peer || !window || tornDown || !view || !gtk_widget_get_mapped(GTK_WIDGET(window)))
		return;
	if(view->getSize() != reportedClient)
		reportFrame(false);
}

void Gtk3Window::updateSizeHints()
{
	if(!peer || !window || !hasFlag(kWindowSizable))
		return;
	Geometry::Size minimum;
	Geometry::Size maximum;
	if(IPtr<IWindowPeer>(peer)->getSizeConstraints(minimum, maximum) != ResultOk)
		return;
	if(!isFiniteRect({{0, 0}, minimum}) || !isFiniteRect({{0, 0}, maximum}))
		return;
	// The limits are the view's: the menu bar comes on top of them.
	const int32 extra = menuBarNeeds();
	GdkGeometry hints{};
	int mask = 0;
	if(minimum.width > 0 || minimum.height > 0)
	{
		hints.min_width = int(std::clamp(minimum.width, 0.0, 32767.0));
		hints.min_height = int(std::clamp(minimum.height, 0.0, 32767.0)) + extra;
		mask |= GDK_HINT_MIN_SIZE;
	}
	if(maximum.width > 0 && maximum.height > 0)
	{
		hints.max_width = std::max(int(std::clamp(maximum.width, 0.0, 32767.0)), hints.min_width);
		hints.max_height = std::max(int(std::clamp(maximum.height, 0.0, 32767.0)) + extra, hints.min_height);
		mask |= GDK_HINT_MAX_SIZE;
	}
	const std::array<int32, 4> values{hints.min_width, hints.min_height, hints.max_width, hints.max_height};
	if(mask != appliedHintMask || values != appliedHints)
	{
		appliedHintMask = mask;
		appliedHints = values;
		gtk_window_set_geometry_hints(window, nullptr, &hints, GdkWindowHints(mask));
	}
}

void Gtk3Window::center()
{
	if(!window)
		return;
	std::vector<MonitorArea> monitors = monitorTable();
	const int32 own = ownMonitorIndex();
	if(own < 0 || size_t(own) >= monitors.size())
		return;
	const Geometry::Rect& area = monitors[size_t(own)].workArea;
	Geometry::Rect frame;
	Geometry::Rect client;
	getCurrentFrame(frame, client);
	const double width = std::max(frame.size.width, requestedFrame.size.width);
	const double height = std::max(frame.size.height, requestedFrame.size.height);
	setFrame(area.origin.x + (area.size.width - width) / 2, area.origin.y + (area.size.height - height) / 2,
	         requestedFrame.size.width, requestedFrame.size.height);
}

void Gtk3Window::bringToFront()
{
	if(!window)
		return;
	if(minimized)
		gtk_window_deiconify(window);
	if(!gtk_widget_get_visible(GTK_WIDGET(window)))
		return;
	moveToFront(this);
	if(canBeKey() && !frontModalWindow())
		gtk_window_present(window);
	else if(GdkWindow* native = gtk_widget_get_window(GTK_WIDGET(window)))
		gdk_window_raise(native);
}

bool Gtk3Window::isZoomed() const
{
	if(ownZoom)
		return zoom.zoomed;
	return window && gtk_window_is_maximized(window);
}

void Gtk3Window::setWindowState(int32 state)
{
	if(!window || framesDeferred)
		return;
	switch(state)
	{
	case 2:
		if(ownZoom)
		{
			if(!zoom.zoomed)
				toggleOwnZoom();
		}
		else if(!isZoomed())
			gtk_window_maximize(window);
		break;
	case 1:
		if(!minimized)
			gtk_window_iconify(window);
		break;
	case 0:
		if(ownZoom)
		{
			if(zoom.zoomed)
				toggleOwnZoom();
		}
		else if(isZoomed())
			gtk_window_unmaximize(window);
		if(minimized)
			gtk_window_deiconify(window);
		break;
	default: break;
	}
}

Geometry::Rect Gtk3Window::zoomReference() const
{
	std::vector<MonitorArea> monitors = monitorTable();
	const int32 own = ownMonitorIndex();
	if(own < 0 || size_t(own) >= monitors.size())
		return {};
	return monitors[size_t(own)].workArea;
}

void Gtk3Window::checkZoomState()
{
	if(!ownZoom)
		return;
	const Geometry::Rect reference = zoomReference();
	if(reference.size.width <= 0)
		return;
	Geometry::Rect frame;
	Geometry::Rect client;
	getCurrentFrame(frame, client);
	Gtk3::checkZoomState(zoom, frame, reference);
}

void Gtk3Window::toggleOwnZoom()
{
	const Geometry::Rect reference = zoomReference();
	if(reference.size.width <= 0 || !peer)
		return;
	Geometry::Rect frame;
	Geometry::Rect client;
	getCurrentFrame(frame, client);
	// The toolkit may narrow the zoomed frame; it hears the state before the zoom first.
	Geometry::Size minimum;
	Geometry::Size maximum;
	const bool limits = IPtr<IWindowPeer>(peer)->getSizeConstraints(minimum, maximum) == ResultOk;
	Geometry::Rect target = zoom.zoomed ? zoom.preZoom : standardFrame(reference, frame.origin, limits, maximum);
	if(!zoom.zoomed && peer)
	{
		Geometry::Rect constrained = target;
		if(IPtr<IWindowPeer>(peer)->onConstrainFrame(constrained) == ResultFalse && isFiniteRect(constrained))
			target = constrained;
	}
	if(peer)
		IPtr<IWindowPeer>(peer)->onWindowStateChanged(zoom.zoomed ? 2 : 0, 0);
	Gtk3::toggleZoom(zoom, frame, target);
	applyFrame(false, target.origin.x, target.origin.y, target.size.width, target.size.height);
	if(peer)
		IPtr<IWindowPeer>(peer)->onWindowStateChanged(zoom.zoomed ? 2 : 0, 0);
}

// ---- colour and opacity ----

void Gtk3Window::setBackgroundColor(uint32 argb)
{
	if(kind == kWindowKindOverlay || !view)
		return;
	background = argb;
	bool themeColour = false;
	if(Gtk3Factory* factory = Gtk3Factory::get())
	{
		uint32 system = 0;
		themeColour = factory->getGtk3Scheme().getSystemColor(kSystemWindowColour, system) == ResultOk && system == argb;
	}
	view->setBackground(argb, themeColour);
}

void Gtk3Window::setOpacity(double value)
{
	if(kind == kWindowKindOverlay || !window || !std::isfinite(value))
		return;
	opacity = std::clamp(value, 0.0, 1.0);
	// Fully opaque only over an opaque background.
	opaque = opacity == 1.0 && (background >> 24) == 0xFF;
	gtk_widget_set_opacity(GTK_WIDGET(window), opacity);
}

void Gtk3Window::getRodaridRect(int32, Geometry::Rect&)
{
	// Utility and normal windows carry the same decorations here: nothing to adjust.
}

// ---- modal phases ----

void Gtk3Window::runModal(int32 mode)
{
	// Overlays are layers of another window: never modal.
	if(kind == kWindowKindOverlay)
		return;
	Gtk3EventHandler* handler = eventHandler();
	if(!window || tornDown || !handler)
	{
		if(mode != 0 && mode != 1)
			endModal();
		return;
	}
	IPtr<Gtk3Window> keep(this);
	if(mode == 1)
	{
		if(modalState != 2)
			return;
		modalState = 1;
		modalWindows().insert(modalWindows().begin(), this);
		setModalHint(window, true);
		modalSession = Gtk3Application::beginModalSession(handler, this, this);
		handler->modalStateChanged(this, true);
		return;
	}
	if(mode == 0)
	{
		if(modalState != 2)
			return;
		IPtr<IWindowPeer> heldPeer = peer;
		modalState = 0;
		modalWindows().insert(modalWindows().begin(), this);
		setModalHint(window, true);
		handler->modalStateChanged(this, true);
		Gtk3Application::runModalForWindow(handler, this, [this, handler] {
			handler->runNestedLoop([this] { return modalState != 0 || tornDown; });
			return 0;
		});
		if(modalState == 0)
			modalState = 2;
		forgetModal(this);
		setModalHint(window, false);
		if(Gtk3EventHandler* still = eventHandler())
			still->modalStateChanged(this, false);
		return;
	}
	endModal();
	modalState = mode;
}

void Gtk3Window::endModal()
{
	if(modalState == 1)
	{
		modalState = 2;
		forgetModal(this);
		setModalHint(window, false);
		Gtk3EventHandler* handler = eventHandler();
		if(const void* session = std::exchange(modalSession, nullptr))
			Gtk3Application::endModalSession(handler, session);
		if(handler)
			handler->modalStateChanged(this, false);
	}
	else if(modalState == 0)
	{
		// The running loop sees it and ends; it reports the end itself.
		modalState = 2;
		if(Gtk3EventHandler* handler = eventHandler())
			handler->wakeUp();
	}
}

// ---- key and main ----

void Gtk3Window::setCanBecomeKey(bool flag)
{
	if(kind != kWindowKindPanel && kind != kWindowKindFullScreen)
		return;
	if(flag && hasFlag(kWindowNoActivate))
		return;
	canBecomeKey = flag;
	if(window)
		gtk_window_set_accept_focus(window, canBeKey());
}

void Gtk3Window::makeMainWindow()
{
	makeKeyWindow();
}

void Gtk3Window::makeKeyWindow()
{
	if(window && canBeKey() && gtk_widget_get_visible(GTK_WIDGET(window)))
	{
		moveToFront(this);
		gtk_window_present(window);
	}
}

void Gtk3Window::beginFieldEditing()
{
	if(!window || kind != kWindowKindPanel || canBeKey())
		return;
	// The window that had the keyboard gets it back when the editing ends (if it is still there).
	GtkWindow* previous = nullptr;
	for(Gtk3Window* candidate : windowsFrontToBack())
		if(candidate != this && candidate->window && gtk_window_is_active(candidate->window))
			previous = candidate->window;
	setPreviousKeyWindow(previous);
	canBecomeKey = true;
	gtk_window_set_accept_focus(window, true);
	gtk_window_present(window);
}

void Gtk3Window::endFieldEditing()
{
	if(!previousKeyWindow && canBecomeKey)
	{
		if(kind == kWindowKindPanel && hasFlag(kWindowNoActivate))
		{
			canBecomeKey = false;
			if(window)
				gtk_window_set_accept_focus(window, false);
		}
		return;
	}
	GtkWindow* previous = previousKeyWindow;
	setPreviousKeyWindow(nullptr);
	if(kind == kWindowKindPanel && hasFlag(kWindowNoActivate))
	{
		canBecomeKey = false;
		if(window)
			gtk_window_set_accept_focus(window, false);
	}
	if(previous)
		gtk_window_present(previous);
}

void Gtk3Window::setPreviousKeyWindow(GtkWindow* previous)
{
	if(previousKeyWindow)
		g_object_remove_weak_pointer(G_OBJECT(previousKeyWindow), reinterpret_cast<gpointer*>(&previousKeyWindow));
	previousKeyWindow = previous;
	if(previousKeyWindow)
		g_object_add_weak_pointer(G_OBJECT(previousKeyWindow), reinterpret_cast<gpointer*>(&previousKeyWindow));
}

// ---- drawing ----

void Gtk3Window::updateNow()
{
	if(!view || !window || !gtk_widget_get_visible(GTK_WIDGET(window)))
		return;
	view->flushBackBuffer();
	if(GdkWindow* native = gtk_widget_get_window(view->getWidget()))
	{
		G_GNUC_BEGIN_IGNORE_DEPRECATIONS
		gdk_window_process_updates(native, true);
		G_GNUC_END_IGNORE_DEPRECATIONS
	}
}

FUnknown* Gtk3Window::captureImage(double& scale, const Geometry::Rect* rect)
{
	if(!view || tornDown)
		return nullptr;
	if(rect && !isFiniteRect(*rect))
		return nullptr;
	Graphics::IPlatformBitmap* image = view->capture(rect);
	if(image)
		scale = getBackingScaleFactor();
	return image;
}

// ---- add-ons ----

bool Gtk3Window::setRepresentedFile(const char16* path)
{
	representedFile = path ? std::u16string(path) : std::u16string();
	return true;
}

bool Gtk3Window::setDocumentEdited(bool edited)
{
	documentEdited = edited;
	return true;
}

tresult Gtk3Window::recordDrawCommands(FUnknown* recorder, int32 mode)
{
	if(!peer)
		return ResultInternalError;
	drawRecorder = recorder;
	drawRecordingMode = mode;
	return ResultOk;
}

tresult Gtk3Window::moveByMouseDown()
{
	if(!window)
		return ResultFalse;
	GdkEvent* event = gtk_get_current_event();
	tresult result = ResultFalse;
	if(event && event->type == GDK_BUTTON_PRESS && event->button.button == 1)
	{
		gtk_window_begin_move_drag(window, 1, int(event->button.x_root), int(event->button.y_root),
		                           event->button.time);
		result = ResultOk;
	}
	if(event)
		gdk_event_free(event);
	return result;
}

bool Gtk3Window::requestFullScreen(int32 monitor)
{
	GdkMonitor* target = Gtk3MonitorInfo::monitorAt(monitor);
	if(!window || !target)
		return false;
	// Our monitor list puts the primary monitor first; GDK counts in its own order.
	GdkDisplay* display = gdk_monitor_get_display(target);
	const int count = gdk_display_get_n_monitors(display);
	for(int index = 0; index < count; index++)
		if(gdk_display_get_monitor(display, index) == target)
		{
			gtk_window_fullscreen_on_monitor(window, gtk_window_get_screen(window), index);
			return true;
		}
	return false;
}

void Gtk3Window::applicationActivityChanged(bool active)
{
	for(Gtk3Window* candidate : windowsFrontToBack())
	{
		if(candidate->kind != kWindowKindPanel || candidate->hasFlag(kWindowNoAutoHide) || !candidate->window)
			continue;
		GtkWidget* widget = GTK_WIDGET(candidate->window);
		if(!active && candidate->shownState && gtk_widget_get_visible(widget))
		{
			candidate->hiddenWhileInactive = true;
			gtk_widget_hide(widget);
		}
		else if(active && candidate->hiddenWhileInactive)
		{
			candidate->hiddenWhileInactive = false;
			if(candidate->shownState)
				gtk_widget_show(widget);
		}
	}
}

void Gtk3Window::popupClosed()
{
	if(peer)
	{
		IPtr<Gtk3Window> keep(this);
		IPtr<IWindowPeer>(peer)->onActivate(false);
	}
}

// ---- the menu bar ----

IMenu* Gtk3Window::getMenuBar() const
{
	Gtk3Menu* bar = Gtk3Menu::fromInterface(menuBar.get());
	return bar && menuBarSlot && gtk_widget_get_parent(bar->getShell()) == menuBarSlot ? menuBar.get() : nullptr;
}

tresult Gtk3Window::setMenuBar(IMenu* given, uint32)
{
	if(!menuBarSlot)
		return given ? ResultFalse : ResultOk;
	Gtk3Menu* bar = given ? Gtk3Menu::fromInterface(given) : nullptr;
	if(given && (!bar || bar->getKind() != Gtk3Menu::kMenuBar))
		return ResultInvalidArgument;
	// The bar shown so far leaves, unless another window took it already.
	if(Gtk3Menu* shown = Gtk3Menu::fromInterface(menuBar.get()); shown && shown != bar)
	{
		if(gtk_widget_get_parent(shown->getShell()) == menuBarSlot)
			gtk_container_remove(GTK_CONTAINER(menuBarSlot), shown->getShell());
		if(shown->getAccelGroup() == accelGroup)
			shown->setAccelGroup(nullptr);
	}
	menuBar = given;
	// Our place holds a bar of its own again, or none.
	gtk_widget_set_size_request(menuBarSlot, -1, -1);
	if(!bar)
	{
		showMenuBarSlot();
		return ResultOk;
	}
	GtkWidget* shell = bar->getShell();
	if(GtkWidget* parent = gtk_widget_get_parent(shell); parent && parent != menuBarSlot)
	{
		// The window that showed it keeps the bar's room, so that neither it nor its view
		// changes size each time the bar goes to the window in front.
		gtk_widget_set_size_request(parent, -1, gtk_widget_get_allocated_height(parent));
		gtk_container_remove(GTK_CONTAINER(parent), shell);
	}
	if(!gtk_widget_get_parent(shell))
		gtk_box_pack_start(GTK_BOX(menuBarSlot), shell, false, false, 0);
	bar->setAccelGroup(accelGroup);
	gtk_widget_show(shell);
	showMenuBarSlot();
	return ResultOk;
}

int32 Gtk3Window::menuBarNeeds() const
{
	if(!menuBarSlot || !gtk_widget_get_visible(menuBarSlot))
		return 0;
	// What the bar asks for, known before it is ever allocated (a window sized before it shows
	// would otherwise leave the bar's height to the view).
	gint minimum = 0;
	gint natural = 0;
	gtk_widget_get_preferred_height(menuBarSlot, &minimum, &natural);
	return std::max(natural, 0);
}

void Gtk3Window::showMenuBarSlot()
{
	if(!menuBarSlot)
		return;
	// Without a bar the place takes no room.
	gtk_widget_set_visible(menuBarSlot, getMenuBar() && !menuHidden);
	if(!closing)
		keepViewSize();
}

void Gtk3Window::keepViewSize()
{
	const int32 needed = menuBarNeeds();
	if(needed == plannedMenuBarHeight || !window || tornDown)
		return;
	const int32 change = needed - plannedMenuBarHeight;
	plannedMenuBarHeight = needed;
	// A window the window manager or the toolkit holds at its size lets the bar take its room
	// from the view.
	if(inFullScreen || minimized || isZoomed() || requestedFrame.size.width <= 0)
		return;
	gint width = 0;
	gint height = 0;
	gtk_window_get_size(window, &width, &height);
	if(!gtk_widget_get_mapped(GTK_WIDGET(window)))
	{
		width = std::max(int32(requestedFrame.size.width), 1);
		height = std::max(int32(requestedFrame.size.height), 1) + needed;
	}
	else
		height = std::max(height + change, 1);
	updateSizeHints();
	if(view && !gtk_window_get_resizable(window))
		return; // sized by its content: the view's size request holds
	if(delegate)
		delegate->expectSize(width, height);
	gtk_window_resize(window, width, height);
}

void Gtk3Window::menuBarHeightChanged(int32 height)
{
	if(height == menuBarHeight)
		return;
	menuBarHeight = height;
	// Once the allocation under way is done (the view is placed after the bar): the peer hears
	// of the client where it is now, and when the bar's height changed by itself (its items or
	// font) the window follows.
	if(menuBarIdle)
		return;
	addRef();
	menuBarIdle = g_idle_add_full(
	    GDK_PRIORITY_REDRAW + 1,
	    +[](gpointer self) -> gboolean {
		    auto* window = static_cast<Gtk3Window*>(self);
		    window->menuBarIdle = 0;
		    if(window->window && !window->tornDown)
		    {
			    window->keepViewSize();
			    window->reportFrame(false);
		    }
		    window->release();
		    return G_SOURCE_REMOVE;
	    },
	    this, nullptr);
}

void Gtk3Window::setMenuHidden(bool hidden)
{
	menuHidden = hidden;
	showMenuBarSlot();
}

bool Gtk3Window::isMenuShown()
{
	return !menuHidden && getMenuBar() != nullptr;
}

} // namespace Quillmark::UI::Platform::Gtk3
