#include "platform/gtk3/tests/Gtk3TestSupport.h"

#include "platform/gtk3/Gtk3MainLoop.h"
#include "platform/host/RunLoop.h"
#include "ui/platform/MacFactory.h"

#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <cstdlib>
#include <memory>

namespace Quillmark::Gtk3Testing {

namespace {

bool displayStarted = false;

Display* xDisplay()
{
	GdkDisplay* display = gdk_display_get_default();
	return display && GDK_IS_X11_DISPLAY(display) ? GDK_DISPLAY_XDISPLAY(display) : nullptr;
}

} // namespace

bool startDisplay()
{
	displayStarted = UI::Platform::Gtk3::startGtk();
	if(!displayStarted)
		return false;
	// The window manager may still be starting; work areas and activation need it.
	GdkScreen* screen = gdk_screen_get_default();
	for(int i = 0; i < 100; i++)
	{
		const char* name = GDK_IS_X11_SCREEN(screen) ? gdk_x11_screen_get_window_manager_name(screen) : "";
		if(name && std::string(name) != "unknown")
			break;
		g_usleep(30000);
		while(g_main_context_iteration(nullptr, false))
			;
	}
	return true;
}

bool hasDisplay()
{
	return displayStarted;
}

bool pumpFor(std::chrono::milliseconds time, const std::function<bool()>& done)
{
	// Without a platform GLib joins the loop for the while.
	std::unique_ptr<UI::Platform::Gtk3::Gtk3MainLoop> glib;
	if(!Host::RunLoop::main().getPollPartner())
		glib = std::make_unique<UI::Platform::Gtk3::Gtk3MainLoop>(false);
	if(done)
		return Host::RunLoop::main().runUntil(done, time) == Host::RunLoop::RunResult::finished;
	Host::RunLoop::main().run(time);
	return true;
}

GtkWidget* showWindow(const char* title, int width, int height, int x, int y)
{
	GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
	gtk_window_set_title(GTK_WINDOW(window), title);
	gtk_window_set_default_size(GTK_WINDOW(window), width, height);
	if(x >= 0)
		gtk_window_move(GTK_WINDOW(window), x, y);
	gtk_widget_show_all(window);
	pumpFor(std::chrono::milliseconds(3000), [window] {
		GdkWindow* own = gtk_widget_get_window(window);
		return own && gdk_window_is_viewable(own) && gtk_window_is_active(GTK_WINDOW(window));
	});
	return window;
}

void fakeKey(unsigned keySymbol, bool press)
{
	if(Display* display = xDisplay())
	{
		XTestFakeKeyEvent(display, XKeysymToKeycode(display, keySymbol), press, CurrentTime);
		XSync(display, False);
	}
}

void fakeButton(unsigned button, bool press)
{
	if(Display* display = xDisplay())
	{
		XTestFakeButtonEvent(display, button, press, CurrentTime);
		XSync(display, False);
	}
}

void fakeMotion(int x, int y)
{
	if(Display* display = xDisplay())
	{
		XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
		XSync(display, False);
	}
}

tresult RecordingContext::queryInterface(const FUID& iid, void** object)
{
	if(!object)
		return ResultInvalidArgument;
	if(iid == UI::Platform::IContext::iid || iid == FUnknown::iid)
	{
		*object = static_cast<UI::Platform::IContext*>(this);
		return ResultOk;
	}
	*object = nullptr;
	return ResultNoInterface;
}

tresult RecordingContext::canExecuteCommand(const char8* category, const char8* name)
{
	heard.push_back(std::string("can ") + category + " " + name);
	return commandAnswer;
}

tresult RecordingContext::executeCommand(const char8* category, const char8* name)
{
	heard.push_back(std::string("command ") + category + " " + name);
	return ResultOk;
}

tresult RecordingContext::doIdle(int32 flag)
{
	idleTurns++;
	if(onIdle)
		onIdle(flag);
	return ResultOk;
}

tresult RecordingContext::setModifiers(uint32 modifiers)
{
	heard.push_back("modifiers " + std::to_string(modifiers));
	return ResultOk;
}

tresult RecordingContext::performStartupActions()
{
	heard.push_back("startup");
	return ResultOk;
}

tresult RecordingContext::quit(int32)
{
	heard.push_back("quit");
	if(onQuit)
		onQuit();
	return quitAnswer;
}

tresult RecordingContext::releaseApplication()
{
	heard.push_back("release");
	return ResultOk;
}

tresult RecordingContext::setApplicationActive(bool active)
{
	heard.push_back(active ? "active 1" : "active 0");
	return ResultOk;
}

tresult RecordingContext::showAboutBox()
{
	heard.push_back("about");
	return ResultOk;
}

int32 RecordingContext::count(const std::string& what) const
{
	int32 found = 0;
	for(const std::string& entry : heard)
		if(entry == what)
			found++;
	return found;
}

void Gtk3PlatformTest::SetUp()
{
	SW_GTK3_REQUIRE_DISPLAY();
	UI::Platform::Gtk3::registerPlatform();
	UI::Platform::Gtk3::Gtk3Factory::setGraphicsLibraryPath(SW_FLATCANVAS_PATH);
	ASSERT_TRUE(UI::Platform::MacFactory::install(&context, mode(), 0));
	factory = UI::Platform::Gtk3::Gtk3Factory::get();
	ASSERT_NE(factory, nullptr);
}

void Gtk3PlatformTest::TearDown()
{
	if(factory)
		UI::Platform::destroyMacFactory();
	UI::Platform::setPlatformMaker(nullptr, nullptr);
	UI::Platform::Gtk3::Gtk3Factory::setGraphicsLibraryPath({});
}

void postKey(GtkWidget* window, unsigned keyValue, bool press)
{
	GdkDisplay* display = gdk_display_get_default();
	GdkWindow* own = window ? gtk_widget_get_window(window) : nullptr;
	if(!display || !own)
		return;
	GdkEvent* event = gdk_event_new(press ? GDK_KEY_PRESS : GDK_KEY_RELEASE);
	event->key.window = GDK_WINDOW(g_object_ref(own));
	event->key.time = GDK_CURRENT_TIME;
	event->key.keyval = keyValue;
	GdkKeymapKey* keys = nullptr;
	gint count = 0;
	if(gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), keyValue, &keys, &count) && count > 0)
		event->key.hardware_keycode = guint16(keys[0].keycode);
	g_free(keys);
	gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(display)));
	gdk_display_put_event(display, event);
	gdk_event_free(event);
}

std::string screenshot(GtkWidget* window, const char* name)
{
	const char* folder = std::getenv("SHELFWRIGHT_SCREENSHOT_DIR");
	GdkWindow* own = window ? gtk_widget_get_window(window) : nullptr;
	if(!folder || !*folder || !own)
		return {};
	GdkPixbuf* pixels = gdk_pixbuf_get_from_window(own, 0, 0, gdk_window_get_width(own), gdk_window_get_height(own));
	if(!pixels)
		return {};
	const std::string path = std::string(folder) + "/" + name + ".png";
	const bool saved = gdk_pixbuf_save(pixels, path.c_str(), "png", nullptr, nullptr);
	g_object_unref(pixels);
	return saved ? path : std::string();
}

} // namespace Quillmark::Gtk3Testing
