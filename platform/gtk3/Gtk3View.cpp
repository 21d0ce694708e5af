/*
 * Runs the widget that shows one window's content and takes its input. A change arrives through
 * invalidate, which clips it and either queues it with GTK or adds it to the back buffer's dirty
 * rectangles and asks for a frame. A tick of the frame clock, or the draw signal, then has
 * runStrategy draw the peer's content into the bitmap, and draw puts background, content and
 * overlays on the screen. When no back buffer can be had, draw renders straight through the peer.
 * Input signals pass through Gtk3ViewSignals to the view's handlers. After tearDown the peer is no
 * longer reached.
 */
#include "platform/gtk3/Gtk3View.h"

#include "platform/flatcanvas/IFactory.h"
#include "platform/gtk3/Gtk3BaseWindow.h"
#include "platform/gtk3/Gtk3Bitmaps.h"
#include "platform/gtk3/Gtk3DrawOptions.h"
#include "platform/gtk3/Gtk3EventHandler.h"
#include "platform/gtk3/Gtk3Factory.h"
#include "platform/gtk3/Gtk3FrameMath.h"
#include "platform/gtk3/Gtk3LiveObjects.h"
#include "platform/gtk3/Gtk3OverlayLayer.h"
#include "ui/platform/IContext.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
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

// The instance initialiser that G_DEFINE_TYPE expects under this name. A drawing area does not
// take the focus by default, and without it key events would not reach this widget.
static void sw_gtk3_view_widget_init(SwGtk3ViewWidget* self)
{
	gtk_widget_set_can_focus(GTK_WIDGET(self), true);
}

namespace Quillmark::UI::Platform::Gtk3 {

namespace Gtk3ViewDetail {

int32 drawModeForTesting = -1;
int32 pacedForTesting = -1;
// Once the application's loop has been seen running, it stays seen.
bool loopSeenRunning = false;

// The frame-rate display's place and look.
constexpr double kFPSLeft = 4;
constexpr double kFPSTop = 4;
constexpr double kFPSWidth = 80;
constexpr double kFPSHeight = 17;
constexpr double kFPSMinimumWidth = 80;
constexpr double kFPSMinimumHeight = 20;
const DirtyRects kNoRects;

// One row ties an action name to a category and command of the application context. The file flag
// marks rows that buildActions leaves out in hosted mode, and the names must match those in
// kActionNames.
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

// The same eleven names as in kActions, ended by a null pointer because getActionNames hands out a
// bare array with no count.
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

// The shared part of two rectangles, or an empty one when they merely touch or miss. (0, 0, 10,
// 10) and (5, 5, 10, 10) give (5, 5, 5, 5). The negated test also sends an edge that comes out as
// not a number to the empty result.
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

// One fill for the whole path, so where rectangles overlap the source is applied once and a
// translucent one is not laid on twice.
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
	static void allocated(GtkWidget*, GdkRectangle*, gpointer self)
	{
		auto* view = static_cast<Gtk3View*>(self);
		view->sizeChanged();
		if(!view->torn)
			view->window.viewAllocated();
	}
	static void scaleChanged(GObject*, GParamSpec*, gpointer self) { static_cast<Gtk3View*>(self)->sizeChanged(); }
	static void mapped(GtkWidget*, gpointer self) { static_cast<Gtk3View*>(self)->mapped(); }
	// A false answer makes GTK or GLib drop the callback by itself, so onTick and fpsTimerFired
	// must also clear the stored id.
	static gboolean tick(GtkWidget*, GdkFrameClock*, gpointer self)
	{
		return static_cast<Gtk3View*>(self)->onTick() ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
	}
	static gboolean fpsTimer(gpointer self)
	{
		return static_cast<Gtk3View*>(self)->fpsTimerFired() ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
	}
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
	static gboolean windowKeyNotTaken(GtkWidget*, GdkEventKey* event, gpointer self)
	{
		return static_cast<Gtk3View*>(self)->onKeyNotTaken(*event);
	}
	static void pinchBegan(GtkGesture*, GdkEventSequence*, gpointer self)
	{
		static_cast<Gtk3View*>(self)->lastPinchScale = 1.0;
	}
	static void pinchScaled(GtkGestureZoom* gesture, gdouble scale, gpointer self)
	{
		auto* view = static_cast<Gtk3View*>(self);
		// GTK gives the scale since the gesture began, while onPinch takes the step since the last
		// event: 1.0, 1.2 and 1.5 are passed on as 0.2 and 0.3.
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
	// Sinks the floating reference, so the view owns the widget whatever a container does with it;
	// the destructor gives this reference back.
	g_object_ref_sink(widget);
	registerLiveObject(G_OBJECT(widget));
	gtk_widget_set_hexpand(widget, true);
	gtk_widget_set_vexpand(widget, true);
	gtk_widget_add_events(widget, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK |
	                                  GDK_ENTER_NOTIFY_MASK | GDK_LEAVE_NOTIFY_MASK | GDK_SCROLL_MASK |
	                                  GDK_SMOOTH_SCROLL_MASK | GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK |
	                                  GDK_FOCUS_CHANGE_MASK | GDK_TOUCHPAD_GESTURE_MASK);
	GObject* object = G_OBJECT(widget);
	// The handlers carry this as their data; tearDown relies on that to find and disconnect them.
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
	{
		connectLiveHandler(G_OBJECT(native), "key-press-event", G_CALLBACK(Gtk3ViewSignals::windowKey), this);
		connectLiveHandler(G_OBJECT(native), "key-press-event", G_CALLBACK(Gtk3ViewSignals::windowKeyNotTaken), this, true);
	}

	// GTK 3 does not hand the gesture to the widget, so the view holds it and the destructor
	// unrefs it before the widget goes.
	pinch = gtk_gesture_zoom_new(widget);
	gtk_event_controller_set_propagation_phase(GTK_EVENT_CONTROLLER(pinch), GTK_PHASE_BUBBLE);
	connectLiveHandler(G_OBJECT(pinch), "begin", G_CALLBACK(Gtk3ViewSignals::pinchBegan), this);
	connectLiveHandler(G_OBJECT(pinch), "scale-changed", G_CALLBACK(Gtk3ViewSignals::pinchScaled), this);

	setUpDropTarget();
	buildActions();

	optionsToken = Gtk3DrawOptions::addChangeListener([this](ChangeType change) { drawOptionChanged(int32(change)); });
	if(mode == Gtk3DrawMode::kBackBuffer && Gtk3DrawOptions::getFPSMode() != kFPSModeOff)
		showFPS(true);
}

// tearDown comes first so that destroying the widget can no longer signal a half-destroyed view.
// gtk_widget_destroy asks other holders to let go, and the last unref returns the view's own
// reference.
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
	// Set before anything else, so a second call returns at once and the steps below cannot
	// invalidate, request a frame or reach the peer.
	torn = true;
	endDropVisit();
	stopTicks();
	showFPS(false);
	if(strategy)
		strategy->discardPending();
	if(optionsToken)
		Gtk3DrawOptions::removeChangeListener(optionsToken);
	optionsToken = 0;
	if(widget)
		g_signal_handlers_disconnect_by_data(widget, this);
	if(dropProxy)
	{
		g_signal_handlers_disconnect_by_data(dropProxy, this);
		// The weak pointer must be taken off while the proxy is alive; left in place, GLib would
		// later write null into a view that is gone.
		g_object_remove_weak_pointer(G_OBJECT(dropProxy), reinterpret_cast<gpointer*>(&dropProxy));
		dropProxy = nullptr;
	}
	if(pinch)
		g_signal_handlers_disconnect_by_data(pinch, this);
	if(GtkWindow* native = window.getNativeWindow())
		g_signal_handlers_disconnect_by_data(native, this);
	if(actions)
	{
		// Somebody else may hold a reference to the action group past this point, so the handlers
		// come off and a late activation no longer reaches the view.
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

// Precedence, highest first: the test override, the factory's own choice, then the draw options. A
// test value that matches neither mode, such as -1, falls through.
Gtk3DrawMode Gtk3View::getDefaultDrawMode()
{
	if(drawModeForTesting == int32(Gtk3DrawMode::kDirect))
		return Gtk3DrawMode::kDirect;
	if(drawModeForTesting == int32(Gtk3DrawMode::kBackBuffer))
		return Gtk3DrawMode::kBackBuffer;
	switch(Gtk3Factory::getBackBufferChoice())
	{
	case BackBufferChoice::kWindow:
		return Gtk3DrawMode::kDirect;
	case BackBufferChoice::kBitmap:
		return Gtk3DrawMode::kBackBuffer;
	default:
		return Gtk3DrawOptions::drawsThroughBackBuffer() ? Gtk3DrawMode::kBackBuffer : Gtk3DrawMode::kDirect;
	}
}

bool Gtk3View::isPaced()
{
	if(pacedForTesting >= 0)
		return pacedForTesting != 0;
	if(!loopSeenRunning)
	{
		Gtk3Factory* factory = Gtk3Factory::get();
		loopSeenRunning = factory && factory->getGtk3EventHandler().isRunning();
	}
	return loopSeenRunning;
}

void Gtk3View::setPacedForTesting(int32 paced)
{
	pacedForTesting = paced;
}

const DirtyRects& Gtk3View::getPendingRects() const
{
	return strategy ? strategy->getDirtyRects() : kNoRects;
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

// Fails, with point untouched, until the widget is realized and has a GdkWindow; callers must
// check the answer before using the point.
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
	if(mode != Gtk3DrawMode::kBackBuffer)
	{
		queueArea(area);
		return;
	}
	if(!strategy)
		strategy = std::make_unique<BackBufferDrawStrategy>(graphicsFactory());
	// Recorded first, then requested: the frame draws whatever has been collected by then, so
	// several calls between two ticks cost one frame.
	strategy->addDirtyRect(area);
	requestFrame(area);
}

// Rounds outward, as GTK takes whole units: from 1.2 with a width of 3.5 the right edge is 4.7, so
// 1 to 5 is queued, 4 wide. Rounding inward would leave stale edges.
void Gtk3View::queueArea(const Geometry::Rect& area)
{
	if(!widget)
		return;
	const int left = int(std::floor(area.left()));
	const int top = int(std::floor(area.top()));
	const int right = int(std::ceil(area.left() + area.size.width));
	const int bottom = int(std::ceil(area.top() + area.size.height));
	gtk_widget_queue_draw_area(widget, left, top, right - left, bottom - top);
}

// Repaints the area without marking it dirty: with a back buffer, draw puts the same bitmap down
// again and composites the overlays anew, and the peer is not asked for this area. Unlike in
// invalidate, an infinite rectangle is ignored.
void Gtk3View::queueComposite(const Geometry::Rect& rect)
{
	if(torn || !widget || !isFiniteRect(rect))
		return;
	const Geometry::Rect area = intersection(rect, {{0, 0}, getSize()});
	if(area.size.width > 0 && area.size.height > 0)
		queueArea(area);
}

void Gtk3View::requestFrame(const Geometry::Rect& area)
{
	if(torn || !widget)
		return;
	// Before the loop runs, the draw signal draws what is pending at once.
	if(!isPaced() && Gtk3DrawOptions::getFPSMode() != kFPSModeGameMode)
	{
		queueArea(area);
		return;
	}
	// At most one callback is registered; a nonzero id means a frame is on its way and will take
	// in the new rectangles too.
	if(tickCallback == 0)
		tickCallback = gtk_widget_add_tick_callback(widget, Gtk3ViewSignals::tick, this, nullptr);
}

void Gtk3View::occlusionChanged(bool hidden)
{
	// What collected while hidden is drawn at once.
	if(!hidden && !torn && strategy && strategy->hasPendingDraw())
		requestFrame({{0, 0}, getSize()});
}

void Gtk3View::stopTicks()
{
	if(tickCallback && widget)
		gtk_widget_remove_tick_callback(widget, tickCallback);
	tickCallback = 0;
}

bool Gtk3View::onTick()
{
	if(torn || mode != Gtk3DrawMode::kBackBuffer)
	{
		tickCallback = 0;
		return false;
	}
	// Hidden: the rectangles only collect; showing the window again asks for a frame.
	if(window.isOccluded())
	{
		tickCallback = 0;
		return false;
	}
	// Game mode adds a token rectangle, so that runStrategy finds something pending, and keeps the
	// callback by answering true. Otherwise the callback ends after one frame and the next request
	// registers a new one.
	const bool gameMode = Gtk3DrawOptions::getFPSMode() == kFPSModeGameMode;
	// The continuous redraw: exactly one frame per tick of the clock.
	if(gameMode && strategy)
		strategy->addDirtyRect({{0, 0}, {1, 1}});
	runStrategy();
	if(gameMode)
		return true;
	tickCallback = 0;
	return false;
}

// Brings the bitmap up to date and queues the changed rectangles with GTK. It is called from the
// tick, from inside the draw signal and from flushBackBuffer, and does nothing without a buffer, a
// peer or something pending.
void Gtk3View::runStrategy()
{
	if(mode != Gtk3DrawMode::kBackBuffer || torn)
		return;
	ensureBackBuffer();
	IWindowPeer* peer = peerOrNull();
	if(!hasBackBuffer() || !peer || !strategy->hasPendingDraw())
		return;
	// The peer's drawing is client code that may release the window or the peer itself; both are
	// held until this method returns, and the lambda's bare pointer relies on it.
	IPtr<Gtk3BaseWindow> keepWindow(&window);
	IPtr<IWindowPeer> keepPeer(peer);
	lastQueued = strategy->draw([peer](Graphics::IDrawDevice& device, const DirtyRectList& dirty, DirtyRectList& painted) {
		DrawEventRecord event;
		event.device = &device;
		event.dirty = &dirty;
		event.drawn = &painted;
		peer->onDraw(event);
	});
	if(fpsSampling)
		fpsFrames++;
	for(const Geometry::Rect& rect : lastQueued)
	{
		// Inside the draw signal what its clip covers is shown by it already.
		bool shownNow = false;
		// With a clip of (0, 0, 100, 100), a rectangle (10, 10, 20, 20) needs no queuing, while
		// (90, 90, 20, 20) reaches to 110 and is queued. Outside the draw signal drawingClip is
		// null and nothing is left out.
		for(uint32 index = 0; drawingClip && index < drawingClip->count() && !shownNow; index++)
		{
			const Geometry::Rect& clip = drawingClip->at(index);
			shownNow = rect.left() >= clip.left() && rect.top() >= clip.top() &&
			           rect.left() + rect.size.width <= clip.left() + clip.size.width &&
			           rect.top() + rect.size.height <= clip.top() + clip.size.height;
		}
		if(!shownNow)
			queueArea(rect);
	}
}

void Gtk3View::scroll(const Geometry::Rect& area, double dx, double dy)
{
	if(torn || !widget)
		return;
	const double scale = double(gtk_widget_get_scale_factor(widget));
	// The bitmap can be shifted by whole device pixels only. At scale 2 a step of 0.5 is 1 pixel
	// and passes; 0.25 is half a pixel, and the area is redrawn instead. The tolerance takes in
	// the rounding error of the multiplication.
	const bool wholePixels = std::isfinite(dx) && std::isfinite(dy) &&
	                         std::fabs(dx * scale - std::round(dx * scale)) <= 1e-9 &&
	                         std::fabs(dy * scale - std::round(dy * scale)) <= 1e-9;
	if(mode != Gtk3DrawMode::kBackBuffer || !isFiniteRect(area) || !wholePixels)
	{
		invalidate(area);
		return;
	}
	ensureBackBuffer();
	if(!hasBackBuffer())
	{
		invalidate(area);
		return;
	}
	// The strips that the move uncovers come back through the callback and become dirty. The step
	// is snapped to exact pixels first, to shed the error tolerated above.
	strategy->scroll([this](const Geometry::Rect& strip) { strategy->addDirtyRect(strip); },
	                 {std::round(dx * scale) / scale, std::round(dy * scale) / scale}, area);
	requestFrame(area);
}

// Moves what computePixelScroll finds movable in whole pixels and reports that area in scrolled,
// in view units. ResultNotImplemented leaves scrolled untouched and nothing marked for redrawing,
// so the caller has to deal with the area.
tresult Gtk3View::scrollPixels(Geometry::Rect& scrolled, const Geometry::Rect& area, double dx, double dy)
{
	if(torn || !widget || mode != Gtk3DrawMode::kBackBuffer)
		return ResultNotImplemented;
	ensureBackBuffer();
	if(!hasBackBuffer())
		return ResultNotImplemented;
	const double scale = usableScale(double(gtk_widget_get_scale_factor(widget)));
	const PixelScrollInfo info = computePixelScroll({dx, dy}, scale, area);
	scrolled = fromBacking(info.area, scale);
	if(info.offset.x == 0 && info.offset.y == 0)
	{
		// Nothing moves; what could not be given in pixels is drawn again.
		for(const Geometry::Rect& strip : info.exposed)
			invalidate(fromBacking(strip, scale));
		return ResultOk;
	}
	strategy->scroll({}, {info.offset.x / scale, info.offset.y / scale}, scrolled);
	for(const Geometry::Rect& strip : info.exposed)
		strategy->addDirtyRect(intersection(fromBacking(strip, scale), {{0, 0}, getSize()}));
	requestFrame(scrolled);
	return ResultOk;
}

void Gtk3View::sizeChanged()
{
	if(mode != Gtk3DrawMode::kBackBuffer || torn)
		return;
	const double scale = widget ? double(gtk_widget_get_scale_factor(widget)) : 1.0;
	int32 width = 0;
	int32 height = 0;
	// Allocation signals also come when nothing changed, and keeping the buffer then saves a full
	// redraw. The scale is compared as well: 200 by 100 at scale 2 and 400 by 200 at scale 1 have
	// the same pixels but need different drawing.
	if(hasBackBuffer() && backBufferPixelSize(getSize(), scale, width, height) &&
	   strategy->getBitmap().getPixelWidth() == width && strategy->getBitmap().getPixelHeight() == height &&
	   strategy->getScale() == scale)
		return;
	dropBackBuffer();
	invalidate({{0, 0}, getSize()});
}

// The collected dirty rectangles go with the strategy, so sizeChanged and setMode invalidate the
// whole view afterwards.
void Gtk3View::dropBackBuffer()
{
	strategy.reset();
}

// Makes the buffer when it is first needed. A failure is not remembered: callers test
// hasBackBuffer, and the next call tries again.
void Gtk3View::ensureBackBuffer()
{
	if(mode != Gtk3DrawMode::kBackBuffer || torn)
		return;
	if(!strategy)
		strategy = std::make_unique<BackBufferDrawStrategy>(graphicsFactory());
	if(strategy->isReady())
		return;
	// Beyond 32,767 pixels, or when the bitmap cannot be made, the view draws directly.
	if(!strategy->resize(double(gtk_widget_get_scale_factor(widget)), getSize()))
		return;
	// A new bitmap holds no content yet, so the whole view has to be drawn into it.
	strategy->addDirtyRect({{0, 0}, getSize()});
}

void Gtk3View::flushBackBuffer()
{
	runStrategy();
}

void Gtk3View::setMode(Gtk3DrawMode newMode)
{
	// A backend choice rebuilds the drawing even when it stays the same.
	stopTicks();
	showFPS(false);
	dropBackBuffer();
	mode = newMode;
	if(mode == Gtk3DrawMode::kBackBuffer && Gtk3DrawOptions::getFPSMode() != kFPSModeOff)
		showFPS(true);
	invalidate({{0, 0}, getSize()});
}

void Gtk3View::drawOptionChanged(int32 change)
{
	if(torn)
		return;
	switch(ChangeType(change))
	{
	case ChangeType::kBackend:
	case ChangeType::kDevice:
		if(drawModeForTesting < 0)
			setMode(Gtk3DrawOptions::drawsThroughBackBuffer() ? Gtk3DrawMode::kBackBuffer : Gtk3DrawMode::kDirect);
		break;
	case ChangeType::kFPSMode:
		showFPS(mode == Gtk3DrawMode::kBackBuffer && Gtk3DrawOptions::getFPSMode() != kFPSModeOff);
		break;
	case ChangeType::kMSAA:
		invalidate({{0, 0}, getSize()});
		break;
	default:
		break;
	}
}

// ---- the frame-rate display ----

bool Gtk3View::isFPSShown() const
{
	const Geometry::Size size = getSize();
	return fpsSampling && size.width >= kFPSMinimumWidth && size.height >= kFPSMinimumHeight;
}

void Gtk3View::showFPS(bool on)
{
	const Geometry::Rect place{{kFPSLeft, kFPSTop}, {kFPSWidth, kFPSHeight}};
	if(!on)
	{
		if(fpsTimer)
			g_source_remove(fpsTimer);
		fpsTimer = 0;
		// Redraws the panel's place so that it disappears. This comes before fpsSampling is
		// cleared, as that flag tells whether a panel was up.
		if(fpsSampling && !torn)
			invalidate(place);
		fpsSampling = false;
		fpsText.clear();
		return;
	}
	fpsSampleStart = g_get_monotonic_time();
	fpsFrames = 0;
	fpsSampling = true;
	fpsText = "FPS:  0.0";
	if(!fpsTimer)
		fpsTimer = g_timeout_add(1000, Gtk3ViewSignals::fpsTimer, this);
	// Starts drawing, so that frames are counted.
	invalidate({{0, 0}, {1, 1}});
	invalidate(place);
}

bool Gtk3View::fpsTimerFired()
{
	if(!fpsSampling || torn)
	{
		fpsTimer = 0;
		return false;
	}
	const int64 now = g_get_monotonic_time();
	// Microseconds to milliseconds. 59 frames in 1,003 ms give 58.82, rounded to 58.8 and shown as
	// "FPS: 58.8"; an elapsed time of 0 gives 0 and no division.
	const int64 elapsed = (now - fpsSampleStart) / 1000;
	const int64 frames = fpsFrames;
	fpsSampleStart = now;
	fpsFrames = 0;
	double fps = elapsed > 0 ? double(frames) * 1000.0 / double(elapsed) : 0.0;
	fps = std::round(fps * 10.0) / 10.0;
	char text[32];
	std::snprintf(text, sizeof text, "FPS:%5.1f", fps);
	fpsText = text;
	invalidate({{kFPSLeft, kFPSTop}, {kFPSWidth, kFPSHeight}});
	return true;
}

void Gtk3View::paintFPS(cairo_t* cr) const
{
	if(!isFPSShown())
		return;
	cairo_save(cr);
	const double radius = 3;
	// Half a unit in, so that the stroke of width 1 falls on whole pixels at scale 1 and does not
	// blur across two rows.
	const double x = kFPSLeft + 0.5;
	const double y = kFPSTop + 0.5;
	const double w = kFPSWidth - 1;
	const double h = kFPSHeight - 1;
	cairo_new_sub_path(cr);
	cairo_arc(cr, x + w - radius, y + radius, radius, -M_PI / 2, 0);
	cairo_arc(cr, x + w - radius, y + h - radius, radius, 0, M_PI / 2);
	cairo_arc(cr, x + radius, y + h - radius, radius, M_PI / 2, M_PI);
	cairo_arc(cr, x + radius, y + radius, radius, M_PI, 3 * M_PI / 2);
	cairo_close_path(cr);
	cairo_set_source_rgba(cr, 0, 0, 0, 0.8);
	cairo_fill_preserve(cr);
	cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
	cairo_set_line_width(cr, 1);
	cairo_stroke(cr);
	cairo_select_font_face(cr, "DejaVu Sans Mono", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
	cairo_set_font_size(cr, 13);
	cairo_text_extents_t extents;
	cairo_text_extents(cr, fpsText.c_str(), &extents);
	cairo_font_extents_t font;
	cairo_font_extents(cr, &font);
	// Centres the text by its advance and the font's height: an advance of 72 starts at 4 + (80 -
	// 72) / 2 = 8, and an ascent of 12 with a descent of 3 puts the baseline at 4 + 1 + 12 = 17.
	cairo_move_to(cr, kFPSLeft + (kFPSWidth - extents.x_advance) / 2,
	              kFPSTop + (kFPSHeight - (font.ascent + font.descent)) / 2 + font.ascent);
	cairo_set_source_rgba(cr, 1, 1, 0, 1);
	cairo_show_text(cr, fpsText.c_str());
	cairo_restore(cr);
}

void Gtk3View::paintBackground(cairo_t* cr, const DirtyRectList& clip) const
{
	// The theme's window colour is what GTK drew already.
	if(themeBackground)
		return;
	cairo_save(cr);
	// SOURCE replaces the pixels, alpha included, where the default operator would blend a
	// translucent colour with what is there. 0x80FF0000 becomes red at an alpha of 128 / 255,
	// about 0.5.
	cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
	const double alpha = double(background >> 24) / 255.0;
	cairo_set_source_rgba(cr, double((background >> 16) & 0xFF) / 255.0, double((background >> 8) & 0xFF) / 255.0,
	                      double(background & 0xFF) / 255.0, alpha);
	fillRects(cr, clip);
	cairo_restore(cr);
}

// Paints in a fixed order: background, content, overlays, then the frame-rate panel. Answering
// true stops further handling of the signal; false, given when there is no peer, leaves the widget
// to GTK.
bool Gtk3View::draw(cairo_t* cr)
{
	IWindowPeer* peer = peerOrNull();
	if(!peer)
		return false;
	IPtr<Gtk3BaseWindow> keepWindow(&window);
	DirtyRectList clip;
	// cairo reports a failure status when the clip cannot be given as rectangles; nothing is added
	// then and the whole view is drawn. The list has to be destroyed either way.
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
		// This can fail, for example on a view too large for a bitmap; control then falls through
		// to drawDirect, without the frame-rate panel.
		ensureBackBuffer();
		if(hasBackBuffer())
		{
			drawThroughBackBuffer(cr, clip);
			paintOverlays(cr);
			paintFPS(cr);
			shapeToDrawing();
			return true;
		}
	}
	drawDirect(cr, clip);
	paintOverlays(cr);
	return true;
}

void Gtk3View::shapeToDrawing()
{
	// Without a compositing manager nothing blends a window's transparent pixels with what lies
	// below: the screen would show them black. An overlay window then shows only where it drew.
	if(window.getKind() != kWindowKindOverlay || !hasBackBuffer())
		return;
	GtkWidget* top = gtk_widget_get_toplevel(widget);
	if(!GTK_IS_WINDOW(top))
		return;
	if(gdk_screen_is_composited(gtk_widget_get_screen(top)))
	{
		// Takes off a shape set while no compositor ran; blending does the work now.
		gtk_widget_shape_combine_region(top, nullptr);
		return;
	}
	Gtk3BitmapSurface pixels(strategy->getBitmap().getBitmap(), strategy->getBitmap().getScale());
	if(!pixels.surface)
		return;
	// The region takes in pixels of more than half opacity, so fainter ones, such as a soft
	// shadow's, are cut away.
	cairo_region_t* drawn = gdk_cairo_region_create_from_surface(pixels.surface);
	gtk_widget_shape_combine_region(top, drawn);
	cairo_region_destroy(drawn);
}

void Gtk3View::paintOverlays(cairo_t* cr) const
{
	// After the content, by z position; each layer brings its own layers.
	for(Gtk3OverlayLayer* layer : window.sublayersByZ())
		layer->composite(cr);
}

void Gtk3View::drawThroughBackBuffer(cairo_t* cr, const DirtyRectList& clip)
{
	// What the frame clock has not drawn yet (before the loop runs, or exposed with it) is
	// drawn now, unless the window is hidden.
	if(!window.isOccluded())
	{
		// Lets runStrategy skip queuing what this signal is about to show. The pointer is to the
		// caller's clip, so it must be cleared before returning.
		drawingClip = &clip;
		runStrategy();
		drawingClip = nullptr;
	}
	if(hasBackBuffer())
		strategy->getBitmap().paint(cr, clip);
}

void Gtk3View::drawDirect(cairo_t* cr, const DirtyRectList& clip)
{
	Graphics::IFactory* graphics = graphicsFactory();
	Graphics::IHiDPIBitmapDrawing* service = graphics ? graphics->getBitmapService() : nullptr;
	IWindowPeer* peer = peerOrNull();
	if(!service || !peer)
		return;
	const double scale = double(gtk_widget_get_scale_factor(widget));
	// The scratch bitmap covers just the clip's bounds, grown to whole units, so its top left
	// corner need not be the view's. At scale 2 with left at 10, the transform shifts by -20 and
	// view position 10 lands on pixel 0.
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
	// Releases the device, so that drawing has ended before the pixels are read.
	device.reset();
	Gtk3BitmapSurface pixels(scratch, scale);
	if(!pixels.surface)
		return;
	cairo_save(cr);
	cairo_set_source_surface(cr, pixels.surface, left, top);
	fillRects(cr, clip);
	cairo_restore(cr);
}

// Takes the picture from the back buffer when there is one, which leaves out overlays and the
// frame-rate panel, since draw adds those on the way to the screen; otherwise the peer renders
// into a fresh bitmap. rect is in view units, and null means the whole image.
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
		// Draws what is still pending, or the picture would show old content.
		flushBackBuffer();
		if(hasBackBuffer())
			image = strategy->getBitmap().getBitmap();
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

// Does not ask validateAction first; a name without a row, or a call after teardown, is ignored.
void Gtk3View::performAction(const char* name)
{
	const ActionRow* row = findAction(name);
	IContext* context = platformContext();
	if(!row || !context || torn)
		return;
	context->executeCommand(row->category, row->command);
}

// The row is tested before the lookup, so a null name never gets to GLib. The lookup finds nothing
// for the file actions left out in hosted mode, so those answer false.
bool Gtk3View::validateAction(const char* name)
{
	const ActionRow* row = findAction(name);
	IContext* context = platformContext();
	if(!row || !context || torn || !g_action_map_lookup_action(G_ACTION_MAP(actions), name))
		return false;
	return context->canExecuteCommand(row->category, row->command) == ResultOk;
}

// GLib creates simple actions enabled, so they show the context's real state once this has run;
// rows without an action in the group are passed over.
void Gtk3View::refreshActions()
{
	if(!actions || torn)
		return;
	for(const ActionRow& row : kActions)
		if(GAction* action = g_action_map_lookup_action(G_ACTION_MAP(actions), row.name))
			g_simple_action_set_enabled(G_SIMPLE_ACTION(action), validateAction(row.name));
}

} // namespace Quillmark::UI::Platform::Gtk3
