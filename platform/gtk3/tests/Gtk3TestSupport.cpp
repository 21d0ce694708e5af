/*
 * Carries the GTK tests: it starts the display, runs the main loop while a test waits, sends input
 * through the X server and reads windows back as pixels. Waiting comes down to pumpFor; pumpUntil
 * adds a long limit and a recorded failure, and the helpers that show a window, move the keyboard
 * or listen to a second test process build on it. The recording context and the recording peer
 * take the places of the application and of a window's content: they note the calls in lists and
 * answer with values that the test sets. The fixture installs a platform before a test and
 * destroys it afterwards, while the display stays up for the whole process.
 */
#include "platform/gtk3/tests/Gtk3TestSupport.h"

#include "platform/flatcanvas/IDrawDevice.h"
#include "platform/gtk3/Gtk3MainLoop.h"
#include "ui/platform/IDirtyRectList.h"
#include "ui/platform/IWindow.h"
#include "platform/host/RunLoop.h"
#include "platform/host/tests/support/StateWait.h"
#include "ui/platform/MacFactory.h"

#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Quillmark::Gtk3Testing {

namespace {

// Set by startDisplay and read through hasDisplay, so tests can ask without trying to start GTK
// again.
bool displayStarted = false;
// How often a pumped wait looks at a state that nothing in the loop announces.
constexpr std::chrono::milliseconds kPumpLookInterval{10};

// Null when there is no display or it isn't an X11 one; the input helpers then do nothing.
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
	// Up to 100 looks with 30 ms between them, so about three seconds. If no window manager shows
	// up by then, the tests run all the same.
	for(int i = 0; i < 100; i++)
	{
		// GDK answers "unknown" while no window manager is known. On a screen that isn't X11 the
		// empty name ends the wait at the first look.
		const char* name = GDK_IS_X11_SCREEN(screen) ? gdk_x11_screen_get_window_manager_name(screen) : "";
		if(name && std::string(name) != "unknown")
			break;
		g_usleep(30000);
		// Handles what is pending without blocking, so that GDK can take in news from the X server
		// between two looks.
		while(g_main_context_iteration(nullptr, false))
			;
	}
	return true;
}

bool hasDisplay()
{
	return displayStarted;
}

// Without a condition it runs for the full time and returns true. With one it returns as soon as
// the condition holds, or with the condition's last answer when the time is up.
bool pumpFor(std::chrono::milliseconds time, const std::function<bool()>& done)
{
	// Without a platform GLib joins the loop for the while.
	std::unique_ptr<UI::Platform::Gtk3::Gtk3MainLoop> glib;
	// With a platform installed the loop already has its poll partner. Otherwise one is made for
	// this call and goes when the function returns.
	if(!Host::RunLoop::main().getPollPartner())
		glib = std::make_unique<UI::Platform::Gtk3::Gtk3MainLoop>(false);
	if(!done)
	{
		Host::RunLoop::main().run(time);
		return true;
	}
	// The state may come from outside the loop (another program's output, a file), which wakes
	// nothing here: it is looked at after every round and at least every few milliseconds.
	const auto end = std::chrono::steady_clock::now() + time;
	for(;;)
	{
		const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
		// One last look at the end, so a state reached just in time counts, and a time of zero
		// still asks once.
		if(left <= std::chrono::milliseconds(0))
			return done();
		// A wait of 25 ms is cut into rounds of at most 10, 10 and about 5 ms, so a state that
		// wakes nothing is noticed within about 10 ms.
		if(Host::RunLoop::main().runUntil(done, std::min(left, kPumpLookInterval)) == Host::RunLoop::RunResult::finished)
			return true;
	}
}

bool pumpUntil(const std::function<bool()>& done, const char* file, int line)
{
	if(pumpFor(std::chrono::duration_cast<std::chrono::milliseconds>(StateWait::kNeverAfter), done))
		return true;
	// Reported at the caller's place and not fatal: the test goes on unless it looks at the
	// result.
	ADD_FAILURE_AT(file, line) << "the state waited for here never came";
	return false;
}

GtkWidget* showWindow(const char* title, int width, int height, int x, int y)
{
	GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
	gtk_window_set_title(GTK_WINDOW(window), title);
	gtk_window_set_default_size(GTK_WINDOW(window), width, height);
	// A negative x leaves the place to the window manager; y is not looked at then.
	if(x >= 0)
		gtk_window_move(GTK_WINDOW(window), x, y);
	gtk_widget_show_all(window);
	// Waits for the window to be active as well as visible, because tests go on to send it input.
	// It is returned even if the wait fails, and the caller destroys it.
	pumpUntil([window] {
		GdkWindow* own = gtk_widget_get_window(window);
		return own && gdk_window_is_viewable(own) && gtk_window_is_active(GTK_WINDOW(window));
	});
	return window;
}

void fakeKey(unsigned keySymbol, bool press)
{
	if(Display* display = xDisplay())
	{
		// The X server takes key codes, so the symbol is translated first. No modifier is pressed
		// along with it: the symbols for "a" and "A" lead to the same key.
		XTestFakeKeyEvent(display, XKeysymToKeycode(display, keySymbol), press, CurrentTime);
		// Returns only after the server has handled the request, so calls in a row keep their
		// order.
		XSync(display, False);
	}
}

namespace {

// The window the keyboard's keys go to is the top-level one or a window inside it.
bool keysGoTo(Display* display, ::Window top)
{
	::Window focus = None;
	int revert = 0;
	XGetInputFocus(display, &focus, &revert);
	// Climbs from the focused window through its parents until it meets the one asked for. No
	// focus, or focus that follows the pointer, counts as no.
	while(focus != None && focus != PointerRoot)
	{
		if(focus == top)
			return true;
		::Window root = None;
		::Window parent = None;
		::Window* children = nullptr;
		unsigned count = 0;
		if(!XQueryTree(display, focus, &root, &parent, &children, &count))
			return false;
		// The list of children comes with the query and has to be freed, though only the parent is
		// used.
		if(children)
			XFree(children);
		// The next step up would be the root, so the focus lies in another top-level window.
		if(parent == root)
			return false;
		focus = parent;
	}
	return false;
}

} // namespace

bool giveKeyboard(GtkWidget* window, const char* file, int line)
{
	Display* display = xDisplay();
	GdkWindow* own = gtk_widget_get_window(window);
	// No X display or a window not yet realized: returns false without recording a failure.
	if(!display || !own)
		return false;
	const ::Window top = GDK_WINDOW_XID(own);
	if(!keysGoTo(display, top))
	{
		// X refuses the focus to a window that isn't viewable, so the window must have been shown
		// before.
		XSetInputFocus(display, top, RevertToParent, CurrentTime);
		XSync(display, False);
	}
	// The server's focus changes first and GTK learns of it through an event, so both have to
	// agree.
	return pumpUntil([&] { return keysGoTo(display, top) && gtk_window_has_toplevel_focus(GTK_WINDOW(window)); }, file, line);
}

// Acts wherever the pointer is, so fakeMotion comes first. A press needs its release, or the
// button stays down for the tests that follow.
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
		// Screen -1 stands for the one the pointer is on; x and y count from that screen's corner,
		// not from a window's.
		XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
		XSync(display, False);
	}
}

// Starts this same test binary once more with a filter of its own and reads its standard output
// through a pipe. That gives a test a second process to talk to.
OtherTestProgram::OtherTestProgram(const std::string& testFilter,
                                   const std::vector<std::pair<std::string, std::string>>& environment)
{
	int output[2];
	if(pipe(output) != 0)
		return;
	const std::string filter = "--gtest_filter=" + testFilter;
	child = fork();
	if(child == 0)
	{
		dup2(output[1], 1);
		close(output[0]);
		// Runs in the child only, so the environment of the calling test stays as it is.
		for(const auto& [name, value] : environment)
			setenv(name.c_str(), value.c_str(), 1);
		execl("/proc/self/exe", "gtk3_tests", filter.c_str(), nullptr);
		// Reached only if the start failed. Leaving at once keeps the copied process from going on
		// with the parent's tests.
		_exit(127);
	}
	// While the parent held its own writing end open, reading would never come to an end after the
	// child is gone.
	close(output[1]);
	reading = output[0];
}

OtherTestProgram::~OtherTestProgram()
{
	// Asked first because kill with -1, the result of a failed fork, would signal far more than
	// one process.
	if(child > 0)
	{
		kill(child, SIGTERM);
		// Collects the child, so that no zombie stays behind; it blocks until the child has ended.
		waitpid(child, nullptr, 0);
	}
	if(reading >= 0)
		close(reading);
}

// True means that the output may still go on, even if nothing came now; false means its end or an
// error.
bool OtherTestProgram::readSome()
{
	if(reading < 0)
		return false;
	fd_set set;
	FD_ZERO(&set);
	FD_SET(reading, &set);
	// A time-out of zero only looks, so the read below never holds up the loop.
	timeval none{0, 0};
	if(select(reading + 1, &set, nullptr, nullptr, &none) <= 0)
		return true;
	char chunk[256];
	const ssize_t got = read(reading, chunk, sizeof(chunk));
	if(got <= 0)
		return false;
	heard.append(chunk, size_t(got));
	return true;
}

bool OtherTestProgram::waitForLine(const std::string& line)
{
	// The newline makes sure that the line is complete, and the match must start the output or
	// follow a newline. So "ready" is found in neither "not ready" nor "ready soon".
	const std::string whole = line + "\n";
	auto found = [&] { return heard.compare(0, whole.size(), whole) == 0 || heard.find("\n" + whole) != std::string::npos; };
	// Also stops when the output ends, since the line can't come any more; the last look tells the
	// two cases apart.
	pumpUntil([&] { return !readSome() || found(); });
	return found();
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
	// The prefix keeps a question apart from the command itself: "can File Open" against "command
	// File Open".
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
	// Idle turns are only counted, so they don't fill the list of calls.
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
	// Read after the callback, which can therefore still change the answer.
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
	// Maker and library path have to be in place before the install, which builds the factory from
	// them.
	UI::Platform::Gtk3::registerPlatform();
	UI::Platform::Gtk3::Gtk3Factory::setGraphicsLibraryPath(SW_FLATCANVAS_PATH);
	ASSERT_TRUE(UI::Platform::MacFactory::install(&context, mode(), 0));
	factory = UI::Platform::Gtk3::Gtk3Factory::get();
	ASSERT_NE(factory, nullptr);
}

void Gtk3PlatformTest::TearDown()
{
	// The platform is destroyed while its maker is still set; maker and path are cleared in any
	// case, also after a set-up that stopped early.
	if(factory)
		UI::Platform::destroyMacFactory();
	UI::Platform::setPlatformMaker(nullptr, nullptr);
	UI::Platform::Gtk3::Gtk3Factory::setGraphicsLibraryPath({});
}

// Puts the event straight into GDK's queue, past the X server, so the window needs no keyboard
// focus to get it.
void postKey(GtkWidget* window, unsigned keyValue, bool press)
{
	GdkDisplay* display = gdk_display_get_default();
	GdkWindow* own = window ? gtk_widget_get_window(window) : nullptr;
	if(!display || !own)
		return;
	GdkEvent* event = gdk_event_new(press ? GDK_KEY_PRESS : GDK_KEY_RELEASE);
	// Freeing the event drops a reference to its window, so one is added here for it.
	event->key.window = GDK_WINDOW(g_object_ref(own));
	event->key.time = GDK_CURRENT_TIME;
	event->key.keyval = keyValue;
	GdkKeymapKey* keys = nullptr;
	gint count = 0;
	// Takes the first key that yields the value. If the layout has none, the key code stays 0 and
	// the event is still sent.
	if(gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), keyValue, &keys, &count) && count > 0)
		event->key.hardware_keycode = guint16(keys[0].keycode);
	g_free(keys);
	gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(display)));
	// GDK queues a copy, so the event made here is freed right after.
	gdk_display_put_event(display, event);
	gdk_event_free(event);
}

std::string screenshot(GtkWidget* window, const char* name)
{
	const char* folder = std::getenv("SHELFWRIGHT_SCREENSHOT_DIR");
	GdkWindow* own = window ? gtk_widget_get_window(window) : nullptr;
	// Without a folder in the environment no picture is taken and the path is empty, so a caller
	// that insists on a path needs the variable set.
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

int64 pixelAt(GtkWidget* window, int x, int y)
{
	GdkWindow* own = window ? gtk_widget_get_window(window) : nullptr;
	// -1 can't be mistaken for a colour, since those run from 0 to 0xFFFFFF.
	if(!own || x < 0 || y < 0)
		return -1;
	GdkPixbuf* pixels = gdk_pixbuf_get_from_window(own, x, y, 1, 1);
	if(!pixels)
		return -1;
	const guchar* p = gdk_pixbuf_get_pixels(pixels);
	// Packs the channels with red on top: 0x30, 0x60 and 0xC0 become 0x3060C0.
	const int64 value = int64(p[0]) << 16 | int64(p[1]) << 8 | int64(p[2]);
	g_object_unref(pixels);
	return value;
}

tresult RecordingPeer::queryInterface(const FUID& iid, void** object)
{
	if(!object)
		return ResultInvalidArgument;
	if(iid == UI::Platform::IWindowPeer::iid || iid == UI::Platform::IDragPeer::iid || iid == FUnknown::iid)
		return answer(static_cast<UI::Platform::IWindowPeer*>(this), object);
	return refuse(object);
}

int32 RecordingPeer::count(const std::string& what) const
{
	return int32(std::count(heard.begin(), heard.end(), what));
}

tresult RecordingPeer::onDragEvent(const UI::Platform::DragEventRecord& event, int32& result)
{
	drags.push_back(event);
	heard.push_back("drag " + std::to_string(event.kind) + (event.data ? " data" : ""));
	if(onDrag)
		onDrag(event);
	// Effect and answer are read after the callback, so it can set both for the very event it was
	// given.
	result = dragEffect;
	return dragAnswer;
}

tresult RecordingPeer::onFrameChanged(const Geometry::Rect& frame, const Geometry::Rect& client)
{
	// The whole history is kept; its last entry is what getFrameAndClientRect answers with.
	frames.emplace_back(frame, client);
	return ResultOk;
}

tresult RecordingPeer::onBackingScaleChanged(double scale)
{
	// The scale is cut to a whole number, so 1.5 is noted as "scale 1".
	heard.push_back("scale " + std::to_string(int(scale)));
	return ResultOk;
}

tresult RecordingPeer::onWindowStateChanged(uint8 state, double)
{
	heard.push_back("state " + std::to_string(int(state)));
	return ResultOk;
}

tresult RecordingPeer::onSizingBegin()
{
	heard.push_back("sizing begin");
	return ResultOk;
}

tresult RecordingPeer::onSizingEnd()
{
	heard.push_back("sizing end");
	return ResultOk;
}

tresult RecordingPeer::onActivate(bool active)
{
	heard.push_back(active ? "activate 1" : "activate 0");
	return ResultOk;
}

tresult RecordingPeer::onShown(bool visible)
{
	heard.push_back(visible ? "shown 1" : "shown 0");
	return ResultOk;
}

tresult RecordingPeer::onCloseRequest()
{
	heard.push_back("close");
	if(onClose)
		onClose();
	return closeAnswer;
}

tresult RecordingPeer::onConstrainFrame(Geometry::Rect&)
{
	return ResultOk;
}

// Fills the given areas with the background colour and then draws the children over it in full.
// They go in list order, so a later one covers an earlier one.
void RecordingPeer::paint(Graphics::IDrawDevice& device, const std::vector<Geometry::Rect>& areas) const
{
	device.setFillColor(colour);
	for(const Geometry::Rect& area : areas)
		device.drawRect({area.origin.x, area.origin.y, area.size.width, area.size.height}, 2);
	for(const auto& [rect, fill] : children)
	{
		device.setFillColor(fill);
		device.drawRect({rect.origin.x, rect.origin.y, rect.size.width, rect.size.height}, 2);
	}
}

tresult RecordingPeer::onDraw(const UI::Platform::DrawEventRecord& event)
{
	draws++;
	lastDirty.clear();
	// Holds the areas of the latest draw only. Without a list of areas it stays empty, and just
	// the children are painted.
	for(uint32 index = 0; event.dirty && index < event.dirty->getCount(); index++)
		lastDirty.push_back(event.dirty->getRect(index));
	if(event.device)
		paint(*event.device, lastDirty);
	return ResultOk;
}

tresult RecordingPeer::onRenderInto(Graphics::IDrawDevice* device, const Geometry::Rect& rect)
{
	heard.push_back("render");
	// Paints the rectangle asked for and leaves the draw count and the last dirty areas alone.
	if(device)
		paint(*device, {rect});
	return ResultOk;
}

tresult RecordingPeer::onMouseEvent(const UI::Platform::MouseEventRecord& event)
{
	mice.push_back(event);
	if(onMouse)
		onMouse(event);
	return ResultOk;
}

tresult RecordingPeer::onMouseWheel(const UI::Platform::WheelEventRecord& event)
{
	wheels.push_back(event);
	return ResultOk;
}

tresult RecordingPeer::onKeyEvent(const UI::Platform::KeyEventRecord& event)
{
	keys.push_back(event);
	if(onKey)
		onKey(event);
	return keyAnswer;
}

tresult RecordingPeer::getSizeConstraints(Geometry::Size& min, Geometry::Size& max)
{
	min = minimum;
	max = maximum;
	return constraintsAnswer;
}

tresult RecordingPeer::getFrameAndClientRect(Geometry::Rect& frame, Geometry::Rect& client)
{
	// Before the first frame notice there is nothing to tell, and both rectangles stay untouched.
	if(frames.empty())
		return ResultFalse;
	frame = frames.back().first;
	client = frames.back().second;
	return ResultOk;
}

UI::Platform::IWindow* makeWindow(UI::Platform::IWindowPeer* peer, uint8 kind, uint32 flags, const Geometry::Rect& frame,
                                  void* owner, void* parent)
{
	UI::Platform::Gtk3::Gtk3Factory* factory = UI::Platform::Gtk3::Gtk3Factory::get();
	if(!factory)
		return nullptr;
	UI::Platform::WindowDescription description;
	description.peer = peer;
	description.owner = owner;
	description.parent = parent;
	description.kind = kind;
	description.style = int32(flags);
	description.frame = frame;
	// The content starts at its own origin and is as large as the frame: a frame at (100, 50) of
	// 300 by 200 gets the client rectangle (0, 0) of 300 by 200.
	description.client = {{0, 0}, frame.size};
	return factory->getWindowFactory()->createWindow(description);
}

} // namespace Quillmark::Gtk3Testing
