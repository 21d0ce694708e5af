#include "platform/gtk3/Gtk3View.h"

#include "platform/flatcanvas/IFactory.h"
#include "platform/gtk3/Gtk3BaseWindow.h"
#include "platform/gtk3/Gtk3Bitmaps.h"
#include "platform/gtk3/Gtk3EventHandler.h"
#include "platform/gtk3/Gtk3Factory.h"
#include "platform/gtk3/Gtk3FrameMath.h"
#include "platform/gtk3/Gtk3LiveObjects.h"
#include "ui/platform/IContext.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <cstring>

// The view widget's own type: a drawing area that takes the focus.
typedef struct
{
	GtkDrawingArea parent;
} SwGtk3ViewWidget;

typedef struct
{
	GtkDrawingAreaClass parentClass;
} SwGtk3ViewWidgetClass;

G_DEFINE_TYPE(SwGtk3ViewWidget, sw_gtk3_view_widget, GTK_TYPE_DRAWING_AREA)

static void sw_gtk3_view_widget_class_init(SwGtk3ViewWidgetClass*) {}

static void sw_gtk3_view_widget_init(SwGtk3ViewWidget* self)
{
	gtk_widget_set_can_focus(GTK_WIDGET(self), true);
}

namespace Quillmark::UI::Platform::Gtk3 {

namespace Gtk3ViewDetail {

int32 drawModeForTesting = -1;

struct ActionRow
{
	const char* name; // the window action's name ("win." + name)
	const char* category;
	const char* command;
	bool file;
};

constexpr ActionRow kActions[] = {
    {"undo", "Edit", "Undo", false},          {"redo", "Edit", "Redo", false},
    {"cut", "Edit", "Cut", false},            {"copy", "Edit", "Copy", false},
    {"paste", "Edit", "Paste", false},        {"delete", "Edit", "Delete", false},
    {"select-all", "Edit", "Select All", false}, {"close", "File", "Close", true},
    {"save", "File", "Save", true},           {"save-as", "File", "Save As", true},
    {"revert", "File", "Revert", true}};

const char* const kActionNames[] = {"undo",  "redo", "cut",     "copy",   "paste", "delete", "select-all",
                                    "close", "save", "save-as", "revert", nullptr};

const ActionRow* findAction(const char* name)
{
	if(!name)
		return nullptr;
	for(const ActionRow& row : kActions)
		if(std::strcmp(row.name, name) == 0)
			return &row;
	return nullptr;
}

IContext* platformContext()
{
	Gtk3Factory* factory = Gtk3Factory::get();
	return factory ? factory->getContext() : nullptr;
}

bool isHostedMode()
{
	Gtk3Factory* factory = Gtk3Factory::get();
	return factory && factory->getMode() == 3;
}

Graphics::IFactory* graphicsFactory()
{
	Gtk3Factory* factory = Gtk3Factory::get();
	return factory ? factory->getGraphicsFactory() : nullptr;
}

Geometry::Rect intersection(const Geometry::Rect& a, const Geometry::Rect& b)
{
	const double left = std::max(a.left(), b.left());
	const double top = std::max(a.top(), b.top());
	const double right = std::min(a.left() + a.size.width, b.left() + b.size.width);
	const double bottom = std::min(a.top() + a.size.height, b.top() + b.size.height);
	if(!(right > left && bottom > top))
		return {};
	return {{left, top}, {right - left, bottom - top}};
}

// The bitmap's pixels as a Cairo surface, without a copy where the layout allows (premultiplied
// B, G, R, A rows, as Cairo's own format is); the access stays locked while the surface lives.
struct BitmapSurface
{
	IPtr<Graphics::IPixelAccess> access;
	cairo_surface_t* surface = nullptr;

	BitmapSurface(Graphics::IPlatformBitmap* bitmap, double scale)
	{
		double width = 0;
		double height = 0;
		bitmap->getPixelSize(width, height);
		access = owned(bitmap->lock(Graphics::kLockRead));
		const int w = int(width);
		const int h = int(height);
		uint8* first = access ? access->getRow(0) : nullptr;
		const int stride = access ? access->getBytesPerRow() : 0;
		const bool contiguous = h <= 1 || (access && access->getRow(1) == first + stride);
		if(first && access->getFormat() == Graphics::kPixelBGRA && contiguous &&
		   stride >= cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, w) && stride % 4 == 0)
			surface = cairo_image_surface_create_for_data(first, CAIRO_FORMAT_ARGB32, w, h, stride);
		else
		{
			access = nullptr;
			surface = surfaceFromBitmap(bitmap);
		}
		if(surface && cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
		{
			cairo_surface_destroy(surface);
			surface = nullptr;
		}
		if(surface)
			cairo_surface_set_device_scale(surface, scale, scale);
	}
	~BitmapSurface()
	{
		if(surface)
			cairo_surface_destroy(surface);
	}
	BitmapSurface(const BitmapSurface&) = delete;
	BitmapSurface& operator=(const BitmapSurface&) = delete;
};

void fillRects(cairo_t* cr, const DirtyRectList& rects)
{
	for(uint32 index = 0; index < rects.count(); index++)
	{
		const Geometry::Rect& rect = rects.at(index);
		cairo_rectangle(cr, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
	}
	cairo_fill(cr);
}

} // namespace Gtk3ViewDetail

using namespace Gtk3ViewDetail;

// GTK's signals, each to its step of the view.
struct Gtk3ViewSignals
{
	static gboolean draw(GtkWidget*, cairo_t* cr, gpointer self) { return static_cast<Gtk3View*>(self)->draw(cr); }
	static void allocated(GtkWidget*, GdkRectangle*, gpointer self) { static_cast<Gtk3View*>(self)->sizeChanged(); }
	static void scaleChanged(GObject*, GParamSpec*, gpointer self) { static_cast<Gtk3View*>(self)->sizeChanged(); }
	static void mapped(GtkWidget*, gpointer self) { static_cast<Gtk3View*>(self)->mapped(); }
	static gboolean press(GtkWidget*, GdkEventButton* event, gpointer self)
	{
		return static_cast<Gtk3View*>(self)->onButtonPress(*event);
	}
	static gboolean release(GtkWidget*, GdkEventButton* event, gpointer self)
	{
		return static_cast<Gtk3View*>(self)->onButtonRelease(*event);
	}
	static gboolean motion(GtkWidget*, GdkEventMotion* event, gpointer self)
	{
		return static_cast<Gtk3View*>(self)->onMotion(*event);
	}
	static gboolean enter(GtkWidget*, GdkEventCrossing* event, gpointer self)
	{
		return static_cast<Gtk3View*>(self)->onEnter(*event);
	}
	static gboolean leave(GtkWidget*, GdkEventCrossing* event, gpointer self)
	{
		return static_cast<Gtk3View*>(self)->onLeave(*event);
	}
	static gboolean scroll(GtkWidget*, GdkEventScroll* event, gpointer self)
	{
		return static_cast<Gtk3View*>(self)->onScroll(*event);
	}
	static gboolean key(GtkWidget*, GdkEventKey* event, gpointer self) { return static_cast<Gtk3View*>(self)->onKey(*event); }
	static gboolean windowKey(GtkWidget*, GdkEventKey* event, gpointer self)
	{
		return static_cast<Gtk3View*>(self)->onKeyBeforeAccelerators(*event);
	}
	static void pinchBegan(GtkGesture*, GdkEventSequence*, gpointer self)
	{
		static_cast<Gtk3View*>(self)->lastPinchScale = 1.0;
	}
	static void pinchScaled(GtkGestureZoom* gesture, gdouble scale, gpointer self)
	{
		auto* view = static_cast<Gtk3View*>(self);
		const double change = scale - view->lastPinchScale;
		view->lastPinchScale = scale;
		double x = 0;
		double y = 0;
		gtk_gesture_get_bounding_box_center(GTK_GESTURE(gesture), &x, &y);
		view->onPinch(change, x, y);
	}
	static void action(GSimpleAction* action, GVariant*, gpointer self)
	{
		static_cast<Gtk3View*>(self)->performAction(g_action_get_name(G_ACTION(action)));
	}
};

Gtk3View::Gtk3View(Gtk3BaseWindow& owner) : window(owner), mode(getDefaultDrawMode())
{
	widget = GTK_WIDGET(g_object_new(sw_gtk3_view_widget_get_type(), nullptr));
	g_object_ref_sink(widget);
	registerLiveObject(G_OBJECT(widget));
	gtk_widget_set_hexpand(widget, true);
	gtk_widget_set_vexpand(widget, true);
	gtk_widget_add_events(widget, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK |
	                                  GDK_ENTER_NOTIFY_MASK | GDK_LEAVE_NOTIFY_MASK | GDK_SCROLL_MASK |
	                                  GDK_SMOOTH_SCROLL_MASK | GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK |
	                                  GDK_FOCUS_CHANGE_MASK | GDK_TOUCHPAD_GESTURE_MASK);
	GObject* object = G_OBJECT(widget);
	connectLiveHandler(object, "draw", G_CALLBACK(Gtk3ViewSignals::draw), this);
	connectLiveHandler(object, "size-allocate", G_CALLBACK(Gtk3ViewSignals::allocated), this);
	connectLiveHandler(object, "notify::scale-factor", G_CALLBACK(Gtk3ViewSignals::scaleChanged), this);
	connectLiveHandler(object, "map", G_CALLBACK(Gtk3ViewSignals::mapped), this);
	connectLiveHandler(object, "button-press-event", G_CALLBACK(Gtk3ViewSignals::press), this);
	connectLiveHandler(object, "button-release-event", G_CALLBACK(Gtk3ViewSignals::release), this);
	connectLiveHandler(object, "motion-notify-event", G_CALLBACK(Gtk3ViewSignals::motion), this);
	connectLiveHandler(object, "enter-notify-event", G_CALLBACK(Gtk3ViewSignals::enter), this);
	connectLiveHandler(object, "leave-notify-event", G_CALLBACK(Gtk3ViewSignals::leave), this);
	connectLiveHandler(object, "scroll-event", G_CALLBACK(Gtk3ViewSignals::scroll), this);
	connectLiveHandler(object, "key-press-event", G_CALLBACK(Gtk3ViewSignals::key), this);
	connectLiveHandler(object, "key-release-event", G_CALLBACK(Gtk3ViewSignals::key), this);
	if(GtkWindow* native = window.getNativeWindow())
		connectLiveHandler(G_OBJECT(native), "key-press-event", G_CALLBACK(Gtk3ViewSignals::windowKey), this);

	pinch = gtk_gesture_zoom_new(widget);
	gtk_event_controller_set_propagation_phase(GTK_EVENT_CONTROLLER(pinch), GTK_PHASE_BUBBLE);
	connectLiveHandler(G_OBJECT(pinch), "begin", G_CALLBACK(Gtk3ViewSignals::pinchBegan), this);
	connectLiveHandler(G_OBJECT(pinch), "scale-changed", G_CALLBACK(Gtk3ViewSignals::pinchScaled), this);

	setUpDropTarget();
	buildActions();
}

Gtk3View::~Gtk3View()
{
	tearDown();
	dropBackBuffer();
	if(pinch)
		g_object_unref(pinch);
	if(actions)
		g_object_unref(actions);
	if(widget)
	{
		gtk_widget_destroy(widget);
		g_object_unref(widget);
	}
}

void Gtk3View::tearDown()
{
	if(torn)
		return;
	torn = true;
	endDropVisit();
	dirty.removeAll();
	if(widget)
		g_signal_handlers_disconnect_by_data(widget, this);
	if(pinch)
		g_signal_handlers_disconnect_by_data(pinch, this);
	if(GtkWindow* native = window.getNativeWindow())
		g_signal_handlers_disconnect_by_data(native, this);
	if(actions)
	{
		gchar** names = g_action_group_list_actions(G_ACTION_GROUP(actions));
		for(gchar** name = names; name && *name; name++)
			if(GAction* action = g_action_map_lookup_action(G_ACTION_MAP(actions), *name))
				g_signal_handlers_disconnect_by_data(action, this);
		g_strfreev(names);
	}
	if(Gtk3BaseWindow::getMouseTrackingWindow() == &window)
		Gtk3BaseWindow::setMouseTrackingWindow(nullptr);
}

IWindowPeer* Gtk3View::peerOrNull() const
{
	return torn ? nullptr : window.getPeer();
}

Gtk3DrawMode Gtk3View::getDefaultDrawMode()
{
	if(drawModeForTesting == int32(Gtk3DrawMode::kDirect))
		return Gtk3DrawMode::kDirect;
	if(drawModeForTesting == int32(Gtk3DrawMode::kBackBuffer))
		return Gtk3DrawMode::kBackBuffer;
	return Gtk3Factory::getBackBufferChoice() == BackBufferChoice::kWindow ? Gtk3DrawMode::kDirect
	                                                                        : Gtk3DrawMode::kBackBuffer;
}

void Gtk3View::setDrawModeForTesting(int32 value)
{
	drawModeForTesting = value;
}

Geometry::Size Gtk3View::getSize() const
{
	if(!widget)
		return {};
	return {double(std::max(gtk_widget_get_allocated_width(widget), 0)),
	        double(std::max(gtk_widget_get_allocated_height(widget), 0))};
}

bool Gtk3View::viewToScreen(Geometry::Point& point) const
{
	GdkWindow* own = widget ? gtk_widget_get_window(widget) : nullptr;
	if(!own)
		return false;
	gint x = 0;
	gint y = 0;
	gdk_window_get_origin(own, &x, &y);
	point = clientToScreen(point, {double(x), double(y)});
	return true;
}

bool Gtk3View::screenToView(Geometry::Point& point) const
{
	GdkWindow* own = widget ? gtk_widget_get_window(widget) : nullptr;
	if(!own)
		return false;
	gint x = 0;
	gint y = 0;
	gdk_window_get_origin(own, &x, &y);
	point = screenToClient(point, {double(x), double(y)});
	return true;
}

void Gtk3View::setBackground(uint32 argb, bool themeColour)
{
	background = argb;
	themeBackground = themeColour;
	invalidate({{0, 0}, getSize()});
}

// ---- invalidation and drawing ----

void Gtk3View::invalidate(const Geometry::Rect& rect)
{
	if(torn || !widget)
		return;
	const Geometry::Rect bounds{{0, 0}, getSize()};
	Geometry::Rect area = rect;
	if(!isFiniteRect(rect))
	{
		// Infinite means everything; not a number means nothing.
		if(std::isnan(rect.origin.x) || std::isnan(rect.origin.y) || std::isnan(rect.size.width) ||
		   std::isnan(rect.size.height))
			return;
		area = bounds;
	}
	area = intersection(area, bounds);
	if(area.size.width <= 0 || area.size.height <= 0)
		return;
	if(mode == Gtk3DrawMode::kBackBuffer)
		addRectMerged(dirty, area);
	const int left = int(std::floor(area.left()));
	const int top = int(std::floor(area.top()));
	const int right = int(std::ceil(area.left() + area.size.width));
	const int bottom = int(std::ceil(area.top() + area.size.height));
	gtk_widget_queue_draw_area(widget, left, top, right - left, bottom - top);
}

void Gtk3View::sizeChanged()
{
	if(mode != Gtk3DrawMode::kBackBuffer || torn)
		return;
	int32 width = 0;
	int32 height = 0;
	const double scale = widget ? double(gtk_widget_get_scale_factor(widget)) : 1.0;
	if(backBuffer && backBufferPixelSize(getSize(), scale, width, height))
	{
		double have = 0;
		double haveHeight = 0;
		backBuffer->getPixelSize(have, haveHeight);
		if(int32(have) == width && int32(haveHeight) == height && scale == backBufferScale)
			return;
	}
	dropBackBuffer();
	invalidate({{0, 0}, getSize()});
}

void Gtk3View::dropBackBuffer()
{
	if(backBufferDevice)
		backBufferDevice->release();
	backBufferDevice = nullptr;
	if(backBuffer)
		backBuffer->release();
	backBuffer = nullptr;
}

void Gtk3View::ensureBackBuffer()
{
	if(backBuffer || mode != Gtk3DrawMode::kBackBuffer || torn)
		return;
	Graphics::IFactory* graphics = graphicsFactory();
	Graphics::IHiDPIBitmapDrawing* service = graphics ? graphics->getBitmapService() : nullptr;
	const double scale = double(gtk_widget_get_scale_factor(widget));
	int32 width = 0;
	int32 height = 0;
	// Beyond 32,767 pixels, or when the bitmap cannot be made, the view draws directly.
	if(!service || !backBufferPixelSize(getSize(), scale, width, height))
		return;
	backBuffer = service->createBitmap(width, height);
	if(!backBuffer)
		return;
	backBufferDevice = graphics->createDrawDevice(backBuffer);
	if(!backBufferDevice)
	{
		dropBackBuffer();
		return;
	}
	backBufferScale = scale;
	dirty.removeAll();
	dirty.add({{0, 0}, getSize()});
}

void Gtk3View::flushBackBuffer()
{
	if(mode != Gtk3DrawMode::kBackBuffer || torn)
		return;
	ensureBackBuffer();
	IWindowPeer* peer = peerOrNull();
	if(!backBuffer || !backBufferDevice || !peer || dirty.count() == 0)
		return;
	IPtr<Gtk3BaseWindow> keepWindow(&window);
	IPtr<IWindowPeer> keepPeer(peer);
	IPtr<Graphics::IDrawDevice> device(backBufferDevice);
	// Areas invalidated while the peer draws wait for the next pass.
	DirtyRectList pending;
	for(uint32 index = 0; index < dirty.count(); index++)
		pending.add(dirty.at(index));
	dirty.removeAll();
	device->saveState();
	device->concatTransform({backBufferScale, 0, 0, backBufferScale, 0, 0});
	DrawEventRecord event;
	event.device = device;
	event.dirty = &pending;
	peer->onDraw(event);
	device->restoreState();
}

void Gtk3View::paintBackground(cairo_t* cr, const DirtyRectList& clip) const
{
	// The theme's window colour is what GTK drew already.
	if(themeBackground)
		return;
	cairo_save(cr);
	cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
	const double alpha = double(background >> 24) / 255.0;
	cairo_set_source_rgba(cr, double((background >> 16) & 0xFF) / 255.0, double((background >> 8) & 0xFF) / 255.0,
	                      double(background & 0xFF) / 255.0, alpha);
	fillRects(cr, clip);
	cairo_restore(cr);
}

bool Gtk3View::draw(cairo_t* cr)
{
	IWindowPeer* peer = peerOrNull();
	if(!peer)
		return false;
	IPtr<Gtk3BaseWindow> keepWindow(&window);
	DirtyRectList clip;
	if(cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(cr))
	{
		if(list->status == CAIRO_STATUS_SUCCESS)
			for(int index = 0; index < list->num_rectangles; index++)
			{
				const cairo_rectangle_t& rect = list->rectangles[index];
				if(rect.width > 0 && rect.height > 0)
					clip.add({{rect.x, rect.y}, {rect.width, rect.height}});
			}
		cairo_rectangle_list_destroy(list);
	}
	// Nothing listed: the whole view.
	if(clip.count() == 0)
		clip.add({{0, 0}, getSize()});
	paintBackground(cr, clip);
	if(mode == Gtk3DrawMode::kBackBuffer)
	{
		ensureBackBuffer();
		if(backBuffer)
		{
			drawThroughBackBuffer(cr, clip);
			return true;
		}
	}
	drawDirect(cr, clip);
	return true;
}

void Gtk3View::drawThroughBackBuffer(cairo_t* cr, const DirtyRectList& clip)
{
	flushBackBuffer();
	if(!backBuffer)
		return;
	BitmapSurface pixels(backBuffer, backBufferScale);
	if(!pixels.surface)
		return;
	cairo_save(cr);
	cairo_set_source_surface(cr, pixels.surface, 0, 0);
	fillRects(cr, clip);
	cairo_restore(cr);
}

void Gtk3View::drawDirect(cairo_t* cr, const DirtyRectList& clip)
{
	Graphics::IFactory* graphics = graphicsFactory();
	Graphics::IHiDPIBitmapDrawing* service = graphics ? graphics->getBitmapService() : nullptr;
	IWindowPeer* peer = peerOrNull();
	if(!service || !peer)
		return;
	const double scale = double(gtk_widget_get_scale_factor(widget));
	const Geometry::Rect bounds = clip.getBounds();
	const double left = std::floor(bounds.left());
	const double top = std::floor(bounds.top());
	int32 width = 0;
	int32 height = 0;
	if(!backBufferPixelSize({std::ceil(bounds.left() + bounds.size.width) - left,
	                         std::ceil(bounds.top() + bounds.size.height) - top},
	                        scale, width, height))
		return;
	IPtr<Graphics::IPlatformBitmap> scratch = owned(service->createBitmap(width, height));
	IPtr<Graphics::IDrawDevice> device = scratch ? owned(graphics->createDrawDevice(scratch)) : IPtr<Graphics::IDrawDevice>();
	if(!device)
		return;
	IPtr<IWindowPeer> keepPeer(peer);
	device->concatTransform({scale, 0, 0, scale, -left * scale, -top * scale});
	DrawEventRecord event;
	event.device = device;
	event.dirty = &clip;
	peer->onDraw(event);
	device.reset();
	BitmapSurface pixels(scratch, scale);
	if(!pixels.surface)
		return;
	cairo_save(cr);
	cairo_set_source_surface(cr, pixels.surface, left, top);
	fillRects(cr, clip);
	cairo_restore(cr);
}

Graphics::IPlatformBitmap* Gtk3View::capture(const Geometry::Rect* rect)
{
	Graphics::IFactory* graphics = graphicsFactory();
	Graphics::IHiDPIBitmapDrawing* service = graphics ? graphics->getBitmapService() : nullptr;
	if(!service || torn)
		return nullptr;
	const double scale = double(gtk_widget_get_scale_factor(widget));
	IPtr<Graphics::IPlatformBitmap> image;
	if(mode == Gtk3DrawMode::kBackBuffer)
	{
		flushBackBuffer();
		if(backBuffer)
			image = backBuffer;
	}
	if(!image)
	{
		// Rendered through the peer into a bitmap of the client's pixels.
		IWindowPeer* peer = peerOrNull();
		int32 width = 0;
		int32 height = 0;
		if(!peer || !backBufferPixelSize(getSize(), scale, width, height))
			return nullptr;
		image = owned(service->createBitmap(width, height));
		IPtr<Graphics::IDrawDevice> device = image ? owned(graphics->createDrawDevice(image)) : IPtr<Graphics::IDrawDevice>();
		if(!device)
			return nullptr;
		IPtr<IWindowPeer> keepPeer(peer);
		device->concatTransform({scale, 0, 0, scale, 0, 0});
		if(peer->onRenderInto(device, {{0, 0}, getSize()}) != ResultOk)
		{
			DirtyRectList whole;
			whole.add({{0, 0}, getSize()});
			DrawEventRecord event;
			event.device = device;
			event.dirty = &whole;
			peer->onDraw(event);
		}
	}
	void* copier = nullptr;
	if(service->queryInterface(Graphics::IBitmapCopier::iid, &copier) != ResultOk || !copier)
		return nullptr;
	IPtr<Graphics::IBitmapCopier> bitmapCopier = owned(static_cast<Graphics::IBitmapCopier*>(copier));
	double width = 0;
	double height = 0;
	image->getPixelSize(width, height);
	Geometry::Rect pixels{{0, 0}, {width, height}};
	if(rect)
		pixels = toBacking(*rect, scale);
	return bitmapCopier->copyRect(image, {pixels.origin.x, pixels.origin.y, pixels.size.width, pixels.size.height});
}

// ---- the menu actions ----

const char* const* Gtk3View::getActionNames()
{
	return kActionNames;
}

void Gtk3View::buildActions()
{
	actions = g_simple_action_group_new();
	const bool hosted = isHostedMode();
	for(const ActionRow& row : kActions)
	{
		// Inside another program its File menu is its own.
		if(row.file && hosted)
			continue;
		GSimpleAction* action = g_simple_action_new(row.name, nullptr);
		connectLiveHandler(G_OBJECT(action), "activate", G_CALLBACK(Gtk3ViewSignals::action), this);
		g_action_map_add_action(G_ACTION_MAP(actions), G_ACTION(action));
		g_object_unref(action);
	}
}

void Gtk3View::performAction(const char* name)
{
	const ActionRow* row = findAction(name);
	IContext* context = platformContext();
	if(!row || !context || torn)
		return;
	context->executeCommand(row->category, row->command);
}

bool Gtk3View::validateAction(const char* name)
{
	const ActionRow* row = findAction(name);
	IContext* context = platformContext();
	if(!row || !context || torn || !g_action_map_lookup_action(G_ACTION_MAP(actions), name))
		return false;
	return context->canExecuteCommand(row->category, row->command) == ResultOk;
}

void Gtk3View::refreshActions()
{
	if(!actions || torn)
		return;
	for(const ActionRow& row : kActions)
		if(GAction* action = g_action_map_lookup_action(G_ACTION_MAP(actions), row.name))
			g_simple_action_set_enabled(G_SIMPLE_ACTION(action), validateAction(row.name));
}

} // namespace Quillmark::UI::Platform::Gtk3
