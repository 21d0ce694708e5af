// The entries of the GTK platform module: the program loads the module beside it only when a
// display is there and it has something to show (a hidden run's first alert), so that a run
// without one never loads GTK and the libraries it brings. The
// module holds the GTK platform; the rest of the framework is the program's own (the program
// exports to the module the names it uses).
#include "app/gtk/DisplayedAlert.h"
#include "platform/gtk3/Gtk3Alert.h"
#include "platform/gtk3/Gtk3Application.h"
#include "platform/gtk3/Gtk3Display.h"
#include "platform/gtk3/Gtk3Factory.h"
#include "platform/gtk3/Gtk3MainLoop.h"
#include "ui/platform/IPlugView.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

// Starts GTK on the display; when it started, names the program's application class and
// registers the platform. False when GTK could not start (nothing was registered).
extern "C" __attribute__((visibility("default"))) bool
shelfwrightStartGtkPlatform(const Quillmark::UI::Platform::Gtk3::Gtk3Application::PrincipalFactory* principal)
{
	using namespace Quillmark::UI::Platform::Gtk3;
	if(!startGtk())
		return false;
	Gtk3Application::setPrincipalFactory(principal ? *principal : Gtk3Application::PrincipalFactory());
	registerPlatform();
	return true;
}

namespace {

// Hears the alert's answer.
struct AlertAnswer : Quillmark::UI::Platform::Alert::ICallback
{
	Quillmark::tresult queryInterface(const Quillmark::FUID& iid, void** object) override
	{
		if(!object)
			return Quillmark::ResultInvalidArgument;
		if(iid == Quillmark::UI::Platform::Alert::ICallback::iid || iid == Quillmark::FUnknown::iid)
		{
			*object = static_cast<Quillmark::UI::Platform::Alert::ICallback*>(this);
			return Quillmark::ResultOk;
		}
		*object = nullptr;
		return Quillmark::ResultNoInterface;
	}
	// Lives on the stack of the one alert.
	Quillmark::uint32 addRef() override { return 1000; }
	Quillmark::uint32 release() override { return 1000; }
	void onResult(Quillmark::int32 pressed, bool checked) override
	{
		heard = true;
		button = pressed;
		suppressed = checked;
	}
	bool heard = false;
	Quillmark::int32 button = 0;
	bool suppressed = false;
};

// Closes the running alert once the run is to stop, as its window's close would.
gboolean closeOnStop(gpointer data)
{
	const auto* alert = static_cast<const Quillmark::WQD::DisplayedAlert*>(data);
	if(GtkWidget* dialog = Quillmark::UI::Platform::Gtk3::Gtk3Alert::getRunningDialog();
	   dialog && alert->stopped && alert->stopped())
		gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_DELETE_EVENT);
	return G_SOURCE_CONTINUE;
}

// The alert's accessory view as the alert's box sees it: an area that shows the pixels the run's
// platform draws for the view and hands that platform the pointer input it receives.
class DrawnAccessory final : public Quillmark::IPlugView
{
public:
	using tresult = Quillmark::tresult;
	explicit DrawnAccessory(const Quillmark::WQD::DisplayedAlert::Accessory& accessory)
	: accessory(accessory), width(accessory.width), height(accessory.height)
	{
	}
	~DrawnAccessory() { detachFromParent(); }

	tresult queryInterface(const Quillmark::FUID& iid, void** object) override
	{
		if(!object)
			return Quillmark::ResultInvalidArgument;
		if(iid == IPlugView::iid || iid == Quillmark::FUnknown::iid)
		{
			*object = static_cast<IPlugView*>(this);
			return Quillmark::ResultOk;
		}
		*object = nullptr;
		return Quillmark::ResultNoInterface;
	}
	// Lives on the stack of the one alert.
	Quillmark::uint32 addRef() override { return 1000; }
	Quillmark::uint32 release() override { return 1000; }

	tresult supportsPlatformType(const Quillmark::char8* type) override
	{
		return type && std::strcmp(type, Quillmark::kPlatformTypeNSView) == 0 ? Quillmark::ResultOk
		                                                                                    : Quillmark::ResultFalse;
	}
	tresult attachToParent(void* parent, const Quillmark::char8* type) override
	{
		if(area)
			return 4;
		if(!parent || supportsPlatformType(type) != Quillmark::ResultOk)
			return Quillmark::ResultInvalidArgument;
		// Held by the view too: the alert's close by Escape or the window manager destroys its
		// dialog with the area inside before the view is detached.
		area = GTK_WIDGET(g_object_ref_sink(gtk_drawing_area_new()));
		gtk_widget_set_size_request(area, width, height);
		gtk_widget_add_events(area, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK |
		                                GDK_SCROLL_MASK | GDK_SMOOTH_SCROLL_MASK);
		g_signal_connect(area, "draw", G_CALLBACK(&DrawnAccessory::onDraw), this);
		g_signal_connect(area, "button-press-event", G_CALLBACK(&DrawnAccessory::onButton), this);
		g_signal_connect(area, "button-release-event", G_CALLBACK(&DrawnAccessory::onButton), this);
		g_signal_connect(area, "motion-notify-event", G_CALLBACK(&DrawnAccessory::onMotion), this);
		g_signal_connect(area, "scroll-event", G_CALLBACK(&DrawnAccessory::onScroll), this);
		gtk_container_add(GTK_CONTAINER(parent), area);
		refresh = g_timeout_add(kRefreshMilliseconds, &DrawnAccessory::onRefresh, this);
		return Quillmark::ResultOk;
	}
	tresult detachFromParent() override
	{
		if(!area)
			return 4;
		g_source_remove(refresh);
		refresh = 0;
		gtk_widget_destroy(area);
		g_object_unref(area);
		area = nullptr;
		return Quillmark::ResultOk;
	}
	tresult handleWheel(float) override { return 3; }
	tresult handleKeyDown(Quillmark::char16, Quillmark::int16, Quillmark::int16) override { return Quillmark::ResultFalse; }
	tresult handleKeyUp(Quillmark::char16, Quillmark::int16, Quillmark::int16) override { return Quillmark::ResultFalse; }
	tresult querySize(Quillmark::PlugViewRect* size) override
	{
		if(!size)
			return Quillmark::ResultInvalidArgument;
		*size = {0, 0, width, height};
		return Quillmark::ResultOk;
	}
	// The alert gives its accessory a smaller size to fit its screen: the run's view takes it.
	tresult applySize(Quillmark::PlugViewRect* size) override
	{
		if(!size || size->right - size->left <= 0 || size->bottom - size->top <= 0)
			return Quillmark::ResultInvalidArgument;
		const Quillmark::int32 newWidth = size->right - size->left, newHeight = size->bottom - size->top;
		if(!accessory.resize || !accessory.resize(newWidth, newHeight))
			return Quillmark::ResultFalse;
		width = newWidth;
		height = newHeight;
		if(area)
			gtk_widget_set_size_request(area, width, height);
		return Quillmark::ResultOk;
	}
	tresult focusChanged(bool) override { return Quillmark::ResultOk; }
	tresult assignFrame(Quillmark::IPlugFrame*) override { return Quillmark::ResultOk; }
	tresult allowsResize() override { return Quillmark::ResultFalse; }
	tresult constrainSize(Quillmark::PlugViewRect*) override { return Quillmark::ResultFalse; }

private:
	// The run's platform draws in its own rounds: the area looks again often for a while after
	// input, and now and then otherwise (a view may change by itself).
	static constexpr guint kRefreshMilliseconds = 50;
	static constexpr int kBusyRefreshes = 10;
	static constexpr int kIdleRefreshEvery = 20;

	// The view's pixels at the scale the area is shown at: the run's platform draws it at the
	// scale of the display's screen.
	static gboolean onDraw(GtkWidget* widget, cairo_t* context, gpointer data)
	{
		auto* self = static_cast<DrawnAccessory*>(data);
		const int scale = std::max(1, gtk_widget_get_scale_factor(widget));
		const int width = self->width * scale, height = self->height * scale;
		if(width <= 0 || height <= 0 || !self->accessory.draw)
			return true;
		cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
		cairo_surface_flush(surface);
		if(cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS &&
		   self->accessory.draw(cairo_image_surface_get_data(surface), cairo_image_surface_get_stride(surface), width,
		                        height))
		{
			cairo_surface_mark_dirty(surface);
			cairo_surface_set_device_scale(surface, scale, scale);
			cairo_set_source_surface(context, surface, 0, 0);
			cairo_paint(context);
		}
		cairo_surface_destroy(surface);
		return true;
	}
	static gboolean onRefresh(gpointer data)
	{
		auto* self = static_cast<DrawnAccessory*>(data);
		if(self->busyRefreshes > 0 || ++self->idleTicks >= kIdleRefreshEvery)
		{
			if(self->busyRefreshes > 0)
				self->busyRefreshes--;
			self->idleTicks = 0;
			gtk_widget_queue_draw(self->area);
		}
		return G_SOURCE_CONTINUE;
	}
	void inputCame() { busyRefreshes = kBusyRefreshes; }
	static Quillmark::uint16 buttonsOf(guint state) { return (state & GDK_BUTTON1_MASK) ? 1 : 0; }
	static gboolean onButton(GtkWidget*, GdkEventButton* event, gpointer data)
	{
		auto* self = static_cast<DrawnAccessory*>(data);
		// The left button only, as one press: the doubled presses GDK adds are left out.
		if(event->button != 1 || (event->type != GDK_BUTTON_PRESS && event->type != GDK_BUTTON_RELEASE))
			return true;
		if(self->accessory.mouse)
			self->accessory.mouse(event->type == GDK_BUTTON_PRESS ? 1 : 2, event->x, event->y, 1);
		self->inputCame();
		return true;
	}
	static gboolean onMotion(GtkWidget*, GdkEventMotion* event, gpointer data)
	{
		auto* self = static_cast<DrawnAccessory*>(data);
		if(self->accessory.mouse)
			self->accessory.mouse(3, event->x, event->y, buttonsOf(event->state));
		if(buttonsOf(event->state))
			self->inputCame();
		return true;
	}
	static gboolean onScroll(GtkWidget*, GdkEventScroll* event, gpointer data)
	{
		auto* self = static_cast<DrawnAccessory*>(data);
		// The discrete turns GDK makes up from smooth ones would come twice.
		if(event->direction != GDK_SCROLL_SMOOTH && gdk_event_get_pointer_emulated(reinterpret_cast<GdkEvent*>(event)))
			return true;
		// As the GTK platform's views take a turn: x grows to the right, y away from the user.
		double x = 0, y = 0;
		switch(event->direction)
		{
		case GDK_SCROLL_UP: y = 1; break;
		case GDK_SCROLL_DOWN: y = -1; break;
		case GDK_SCROLL_LEFT: x = -1; break;
		case GDK_SCROLL_RIGHT: x = 1; break;
		case GDK_SCROLL_SMOOTH:
			x = event->delta_x;
			y = -event->delta_y;
			break;
		default: return false;
		}
		if(!std::isfinite(x) || !std::isfinite(y) || (x == 0 && y == 0))
			return true;
		if(self->accessory.wheel)
			self->accessory.wheel(event->x, event->y, -x, y);
		self->inputCame();
		return true;
	}

	const Quillmark::WQD::DisplayedAlert::Accessory& accessory;
	// Points, as the alert has sized the view.
	Quillmark::int32 width = 0;
	Quillmark::int32 height = 0;
	GtkWidget* area = nullptr; // held by its box and by the view
	guint refresh = 0;
	int busyRefreshes = 0;
	int idleTicks = 0;
};

} // namespace

namespace {

// GTK started for a run on another platform, once, without setting the process's locale: the
// run's other threads read it meanwhile.
bool startedForAlerts()
{
	static const bool started = [] {
		gtk_disable_setlocale();
		return Quillmark::UI::Platform::Gtk3::startGtk();
	}();
	return started;
}

} // namespace

// The display's screens (GTK starting for them as for an alert), against which a run on another
// platform sizes an alert it will show there. False when GTK could not start or there is none.
extern "C" __attribute__((visibility("default"))) bool shelfwrightReadDisplayScreens(Quillmark::WQD::DisplayScreens* screens)
{
	if(!screens || !startedForAlerts())
		return false;
	GdkDisplay* display = gdk_display_get_default();
	if(!display)
		return false;
	screens->monitors.clear();
	for(int index = 0; index < gdk_display_get_n_monitors(display); index++)
		if(GdkMonitor* monitor = gdk_display_get_monitor(display, index))
		{
			GdkRectangle frame{}, work{};
			gdk_monitor_get_geometry(monitor, &frame);
			gdk_monitor_get_workarea(monitor, &work);
			screens->monitors.push_back({frame.x, frame.y, frame.width, frame.height, work.x, work.y, work.width, work.height,
			                             std::max(1, gdk_monitor_get_scale_factor(monitor))});
		}
	screens->pointerKnown = false;
	if(GdkSeat* seat = gdk_display_get_default_seat(display))
		if(GdkDevice* pointer = gdk_seat_get_pointer(seat))
		{
			gdk_device_get_position(pointer, nullptr, &screens->pointerX, &screens->pointerY);
			screens->pointerKnown = true;
		}
	return !screens->monitors.empty();
}

// Shows one alert on the display for a run on another platform (a hidden run, which shows
// nothing else), as the GTK platform shows it, with its accessory view as that platform draws
// it. GTK starts for the first one. While the alert waits, the run's own loop goes on and serves
// GLib in its rounds; the alert closes (answer 0) once the run is to stop. False when GTK could
// not start (nothing was shown).
extern "C" __attribute__((visibility("default"))) bool
shelfwrightShowGtkAlert(const Quillmark::WQD::DisplayedAlert* displayed, Quillmark::int32* button, bool* suppressed)
{
	using namespace Quillmark::UI::Platform;
	if(!startedForAlerts() || !displayed || !displayed->description)
		return false;
	AlertAnswer answer;
	Alert::AlertDescription shown = *displayed->description;
	DrawnAccessory accessory(displayed->accessory);
	const bool withAccessory = displayed->accessory.width > 0 && displayed->accessory.height > 0;
	shown.accessoryView = withAccessory ? &accessory : nullptr;
	shown.callback = &answer;
	static Gtk3::Gtk3Alert alert(nullptr);
	// GLib's context takes part in the run loop's rounds while an alert is up (one may come while
	// another waits), and in none after the last.
	static std::optional<Gtk3::Gtk3MainLoop> glib;
	static int shownNow = 0;
	if(displayed->runUntil && shownNow++ == 0)
		glib.emplace(false);
	alert.setNestedLoop(displayed->runUntil);
	const guint watch = g_timeout_add(100, closeOnStop, const_cast<Quillmark::WQD::DisplayedAlert*>(displayed));
	const bool ran = alert.run(shown) == Quillmark::ResultOk;
	g_source_remove(watch);
	alert.setNestedLoop(nullptr);
	if(displayed->runUntil && --shownNow == 0)
		glib.reset();
	if(!ran || !answer.heard)
		return false;
	if(button)
		*button = answer.button;
	if(suppressed)
		*suppressed = answer.suppressed;
	return true;
}
