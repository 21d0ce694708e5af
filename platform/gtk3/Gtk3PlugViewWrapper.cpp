/*
 * Hosts a plug view in a GTK container and keeps the host's units, the container's pixels and the
 * plug view's own size in step. create() finds the window's plug layer, the constructor puts the
 * container there, and attach() hands the container to the plug view. Sizes travel two ways:
 * setFrame() goes down through applyViewRect() to the container and then the plug view, while the
 * plug view's own request goes up through resizeView() to the host. Both ways share the scale and
 * the resizing flag. detach() undoes attach(), but the container lives until the destructor.
 */
#include "platform/gtk3/Gtk3PlugViewWrapper.h"

#include "platform/gtk3/Gtk3ChildWindow.h"
#include "platform/gtk3/Gtk3LiveObjects.h"
#include "platform/gtk3/Gtk3Window.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>

// The container's own type: an event box whose size is what the wrapper set, whatever its
// children ask for.
typedef struct
{
	// Must stay the first member: GObject casts the same pointer to the parent type and back.
	GtkEventBox parent;
	// In pixels. Written by placeContainer(), which has to queue a resize itself because GTK does
	// not see these fields change.
	int width;
	int height;
} SwGtk3PlugContainer;

typedef struct
{
	GtkEventBoxClass parentClass;
} SwGtk3PlugContainerClass;

// Also defines sw_gtk3_plug_container_parent_class, through which the size_allocate override
// reaches the event box's own code.
G_DEFINE_TYPE(SwGtk3PlugContainer, sw_gtk3_plug_container, GTK_TYPE_EVENT_BOX)

static void sw_gtk3_plug_container_preferred_width(GtkWidget* widget, gint* minimum, gint* natural)
{
	*minimum = *natural = reinterpret_cast<SwGtk3PlugContainer*>(widget)->width;
}

static void sw_gtk3_plug_container_preferred_height(GtkWidget* widget, gint* minimum, gint* natural)
{
	*minimum = *natural = reinterpret_cast<SwGtk3PlugContainer*>(widget)->height;
}

// A container that shows nothing of its control (a line scrolled out of its list, a control
// not laid out yet) is allocated a single pixel: its control then gets the size it needs,
// clipped away by the container's own window, instead of that pixel, which GTK warns about
// for every button.
static void sw_gtk3_plug_container_size_allocate(GtkWidget* widget, GtkAllocation* allocation)
{
	GtkWidget* child = gtk_bin_get_child(GTK_BIN(widget));
	if(!child || !gtk_widget_get_visible(child) || (allocation->width > 1 && allocation->height > 1))
	{
		GTK_WIDGET_CLASS(sw_gtk3_plug_container_parent_class)->size_allocate(widget, allocation);
		return;
	}
	// The event box's own size_allocate is skipped on this path, so its two duties are done here:
	// recording the allocation and moving the container's window.
	gtk_widget_set_allocation(widget, allocation);
	if(gtk_widget_get_realized(widget))
		gdk_window_move_resize(gtk_widget_get_window(widget), allocation->x, allocation->y, allocation->width,
		                       allocation->height);
	// GTK expects a widget to be measured before it is allocated, so the minimum is asked for
	// first.
	GtkRequisition least{0, 0};
	gtk_widget_get_preferred_size(child, &least, nullptr);
	// The position is 0, 0 because the child is placed relative to the container's own window.
	// Each axis takes the larger value: a 200 x 1 container with a child that needs 50 x 24
	// allocates it 200 x 24.
	GtkAllocation inside{0, 0, std::max(allocation->width, least.width), std::max(allocation->height, least.height)};
	gtk_widget_size_allocate(child, &inside);
}

static void sw_gtk3_plug_container_class_init(SwGtk3PlugContainerClass* type)
{
	GtkWidgetClass* widget = GTK_WIDGET_CLASS(type);
	widget->get_preferred_width = sw_gtk3_plug_container_preferred_width;
	widget->get_preferred_height = sw_gtk3_plug_container_preferred_height;
	widget->size_allocate = sw_gtk3_plug_container_size_allocate;
}

static void sw_gtk3_plug_container_init(SwGtk3PlugContainer* self)
{
	self->width = 1;
	self->height = 1;
	// A window of its own: what the plug view shows is clipped to the container.
	gtk_event_box_set_visible_window(GTK_EVENT_BOX(self), true);
}

namespace Quillmark::UI::Platform::Gtk3 {

namespace Gtk3PlugViewWrapperDetail {

// Rounds to the nearest whole pixel, halves away from zero: 10.5 gives 11 and -2.5 gives -3. The
// clamp keeps the value within int, since converting a double outside that range is undefined; NaN
// and infinities give 0.
int containerPixels(double value)
{
	if(!std::isfinite(value))
		return 0;
	return int(std::clamp(std::round(value), -1e9, 1e9));
}

} // namespace Gtk3PlugViewWrapperDetail

using namespace Gtk3PlugViewWrapperDetail;

struct Gtk3PlugViewWrapperSignals
{
	static void pressed(GtkGestureMultiPress*, gint, gdouble, gdouble, gpointer self)
	{
		static_cast<Gtk3PlugViewWrapper*>(self)->pressed();
	}
	static void requestChanged(GObject* object, GParamSpec*, gpointer self)
	{
		// Only the wrapper sizes its container: another caller's request is taken back.
		auto* wrapper = static_cast<Gtk3PlugViewWrapper*>(self);
		if(wrapper->resizing)
			return;
		// Putting the request back to -1 notifies again, so the handler is blocked meanwhile to
		// keep it from calling itself.
		g_signal_handlers_block_by_func(object, reinterpret_cast<gpointer>(requestChanged), self);
		gtk_widget_set_size_request(GTK_WIDGET(object), -1, -1);
		g_signal_handlers_unblock_by_func(object, reinterpret_cast<gpointer>(requestChanged), self);
		std::fprintf(stderr, "Shelfwright: a caller that may not resize a plug-view container was ignored\n");
	}
};

IPlugViewWrapperView* Gtk3PlugViewWrapper::create(const PlugViewHostDescription& description)
{
	// The frame and the plug view are used later without a null check, so a description lacking
	// either is turned away here.
	if(!description.window || !description.plugView || !description.frame)
		return nullptr;
	void* face = nullptr;
	if(description.window->queryInterface(IGtk3BaseWindow::iid, &face) != ResultOk || !face)
		return nullptr;
	// Takes over the reference that queryInterface handed out, so every return below releases it.
	IPtr<IGtk3BaseWindow> held = owned(static_cast<IGtk3BaseWindow*>(face));
	Gtk3BaseWindow* window = Gtk3BaseWindow::fromInterface(held.get());
	Gtk3Window* topLevel = window ? window->asGtk3Window() : nullptr;
	if(!topLevel || !topLevel->getPlugLayer())
		return nullptr;
	return new Gtk3PlugViewWrapper(description, topLevel->getPlugLayer());
}

Gtk3PlugViewWrapper::Gtk3PlugViewWrapper(const PlugViewHostDescription& description, GtkWidget* plugLayer)
: host(description.frame), plugView(description.plugView), layer(plugLayer),
  scale(std::isfinite(description.scale) && description.scale > 0 ? description.scale : 1.0)
{
	container = GTK_WIDGET(g_object_new(sw_gtk3_plug_container_get_type(), nullptr));
	// Turns the floating reference into the wrapper's own, which keeps the container valid even
	// after the layer lets go of it.
	g_object_ref_sink(container);
	registerLiveObject(G_OBJECT(container));
	connectLiveHandler(G_OBJECT(container), "notify::width-request", G_CALLBACK(Gtk3PlugViewWrapperSignals::requestChanged),
	                   this);
	connectLiveHandler(G_OBJECT(container), "notify::height-request",
	                   G_CALLBACK(Gtk3PlugViewWrapperSignals::requestChanged), this);
	// Has to come before placeContainer(): gtk_fixed_move() works only on a child of the layer.
	gtk_fixed_put(GTK_FIXED(layer), container, 0, 0);
	placeContainer(PlugViewPlacement::scaled(description.rect, scale));
	gtk_widget_show(container);
	// Child windows (and native controls) may go into it.
	Gtk3ChildWindow::registerHostContainer(container);
}

Gtk3PlugViewWrapper::~Gtk3PlugViewWrapper()
{
	if(pressWatch)
		g_object_unref(pressWatch);
	pressWatch = nullptr;
	if(container)
	{
		// The container leaves the host registry and loses its handlers before it is destroyed, so
		// nothing calls back into a wrapper that is half gone.
		Gtk3ChildWindow::unregisterHostContainer(container);
		g_signal_handlers_disconnect_by_data(container, this);
		gtk_widget_destroy(container);
		g_object_unref(container);
	}
	container = nullptr;
}

tresult Gtk3PlugViewWrapper::queryInterface(const FUID& iid, void** object)
{
	if(!object)
		return ResultInvalidArgument;
	// FUnknown is reachable through both bases; answering with the same one each time gives the
	// object a single identity.
	if(iid == FUnknown::iid)
		return answer(static_cast<IPlugViewWrapperView*>(this), object);
	if(iid == IPlugFrame::iid)
		return answer(static_cast<IPlugFrame*>(this), object);
	return refuse(object);
}

// Runs one call and returns its result. After an exception the host has been told and the caller
// gets ResultFalse, so a throwing call looks like a refused one.
template <class Call>
tresult Gtk3PlugViewWrapper::guarded(Call call)
{
	// A plug-in's failure is shown to the user instead of taking the program down.
	try
	{
		return call();
	}
	catch(const std::exception& failure)
	{
		const char* text = failure.what() ? failure.what() : "";
		host->reportException(text, int32(std::strlen(text)));
	}
	catch(...)
	{
		const char* text = "unknown exception";
		host->reportException(text, int32(std::strlen(text)));
	}
	return ResultFalse;
}

void Gtk3PlugViewWrapper::placeContainer(const Geometry::Rect& frame)
{
	containerFrame = frame;
	auto* own = reinterpret_cast<SwGtk3PlugContainer*>(container);
	// A negative size becomes 0: a frame of 120.4 x -3 gives a container of 120 x 0.
	own->width = std::max(containerPixels(frame.size.width), 0);
	own->height = std::max(containerPixels(frame.size.height), 0);
	gtk_fixed_move(GTK_FIXED(layer), container, containerPixels(frame.origin.x), containerPixels(frame.origin.y));
	gtk_widget_queue_resize(container);
}

tresult Gtk3PlugViewWrapper::resizeView(PlugViewRect* rect)
{
	if(!rect)
		return ResultInvalidArgument;
	// The plug view speaks in pixels, the host in units, so the rectangle is converted into a
	// local copy and the caller's stays as it was.
	PlugViewRect units = PlugViewPlacement::toUnits(*rect, scale);
	// The old value is restored rather than set to false, so that a resize nested inside another
	// does not end the outer one early.
	const bool previous = resizing;
	resizing = true;
	const tresult result = host->resizeView(plugView, &units);
	resizing = previous;
	return result;
}

tresult Gtk3PlugViewWrapper::applyViewRect(const Geometry::Rect& plugRect, const Geometry::Rect& frame)
{
	PlugViewPlacement::Step step;
	// The placement decides from the current frame, the scale and the flag whether there is
	// anything to do, and fills the step with the new container frame and plug view size.
	if(!placement.next(plugRect, frame, scale, containerFrame, resizing, step))
		return ResultFalse;
	const bool previous = resizing;
	resizing = true;
	// The container changes first, so the plug view finds it at its new size when applySize()
	// runs. The flag covers only the container's change.
	placeContainer(step.containerFrame);
	resizing = previous;
	return guarded([&] { return plugView->applySize(&step.size); });
}

void Gtk3PlugViewWrapper::setFrame(const Geometry::Rect& rect, const Geometry::Rect& visible)
{
	applyViewRect(rect, visible);
}

tresult Gtk3PlugViewWrapper::attach(double)
{
	const tresult result = guarded([&] {
		// The frame is assigned before attaching, so the plug view can already ask for a size
		// while it attaches. If attaching fails or throws, the frame is taken away again below.
		plugView->assignFrame(this);
		return plugView->attachToParent(container, kPlatformTypeNSView);
	});
	if(result != ResultOk)
	{
		guarded([&] { return plugView->assignFrame(nullptr); });
		return result;
	}
	attached = true;
	// Turns the container's pixels back into units: at scale 2 a container of 800 x 600 is 400 x
	// 300 units. Applying that tells the newly attached plug view its size.
	const Geometry::Rect units = PlugViewPlacement::scaled(containerFrame, 1.0 / scale);
	const bool previous = resizing;
	resizing = true;
	applyViewRect(units, units);
	resizing = previous;
	// Presses anywhere inside, before the plug view's own widgets take them.
	pressWatch = gtk_gesture_multi_press_new(container);
	// Button 0 means any mouse button.
	gtk_gesture_single_set_button(GTK_GESTURE_SINGLE(pressWatch), 0);
	gtk_event_controller_set_propagation_phase(GTK_EVENT_CONTROLLER(pressWatch), GTK_PHASE_CAPTURE);
	connectLiveHandler(G_OBJECT(pressWatch), "pressed", G_CALLBACK(Gtk3PlugViewWrapperSignals::pressed), this);
	return ResultOk;
}

bool Gtk3PlugViewWrapper::pressTellsHost(bool windowActive, bool controlHeld)
{
	return windowActive || !controlHeld;
}

void Gtk3PlugViewWrapper::pressed()
{
	GtkWidget* topLevel = gtk_widget_get_toplevel(container);
	// A container outside any window is its own toplevel, hence the type check before asking
	// whether it is active.
	const bool active = GTK_IS_WINDOW(topLevel) && gtk_window_is_active(GTK_WINDOW(topLevel));
	GdkModifierType state = GdkModifierType(0);
	gtk_get_current_event_state(&state);
	if(pressTellsHost(active, (state & GDK_CONTROL_MASK) != 0))
		host->requestFocus();
}

tresult Gtk3PlugViewWrapper::detach()
{
	if(pressWatch)
	{
		g_signal_handlers_disconnect_by_data(pressWatch, this);
		g_object_unref(pressWatch);
	}
	pressWatch = nullptr;
	// Done while the plug view still has its frame and parent, since a scale change may lead to a
	// size request to the host.
	onRenderScaleChanged(1.0);
	guarded([&] { return plugView->assignFrame(nullptr); });
	attached = false;
	return guarded([&] { return plugView->detachFromParent(); });
}

void Gtk3PlugViewWrapper::setFocus(bool focus)
{
	guarded([&] { return plugView->focusChanged(focus); });
}

void Gtk3PlugViewWrapper::onWheel(float distance)
{
	guarded([&] { return plugView->handleWheel(distance); });
}

tresult Gtk3PlugViewWrapper::onKeyDown(char16 character, int16 virtualKey, int16 modifiers)
{
	return guarded([&] { return plugView->handleKeyDown(character, virtualKey, modifiers); });
}

tresult Gtk3PlugViewWrapper::onKeyUp(char16 character, int16 virtualKey, int16 modifiers)
{
	return guarded([&] { return plugView->handleKeyUp(character, virtualKey, modifiers); });
}

tresult Gtk3PlugViewWrapper::constrainSize(Geometry::Rect& rect)
{
	return guarded([&] { return PlugViewPlacement::constrainSize(*plugView, scale, rect); });
}

// Pixels to units: 300 x 150 at scale 1.5 gives 200 x 100.
Geometry::Size Gtk3PlugViewWrapper::convertSize(double width, double height)
{
	return {width / scale, height / scale};
}

void Gtk3PlugViewWrapper::onRenderScaleChanged(double newScale)
{
	// A scale that is not finite or not above 0 is refused.
	if(!std::isfinite(newScale) || newScale <= 0)
		return;
	scale = newScale;
	void* object = nullptr;
	// A plug view that supports render scales is given the new one and sizes itself. For any
	// other, its present pixel size is sent to the host again, to be converted with the new scale.
	if(plugView->queryInterface(IPlugViewRenderScaleSupport::iid, &object) == ResultOk && object)
	{
		IPtr<IPlugViewRenderScaleSupport> support = owned(static_cast<IPlugViewRenderScaleSupport*>(object));
		guarded([&] { return support->applyRenderScale(newScale); });
		return;
	}
	PlugViewRect size;
	if(guarded([&] { return plugView->querySize(&size); }) == ResultOk)
		resizeView(&size);
}

} // namespace Quillmark::UI::Platform::Gtk3
