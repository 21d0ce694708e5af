/*
 * Gives control tests a real window, embedded plug views and input sent as pointer and key events.
 * A test opens the window first, then embeds controls in it, then clicks, drags or types at their
 * widgets. Points are given relative to a widget and translated to the screen for input, or to the
 * top-level window for reading pixels. Each action pumps the main loop afterwards, so its effects
 * can arrive before the test checks them.
 */
#include "platform/gtk3/tests/Gtk3ControlTestSupport.h"

#include <gdk/gdkkeysyms.h>
#include <gtk/gtk.h>

#include <algorithm>

namespace Quillmark::Gtk3Testing {

using std::chrono::milliseconds;
using namespace UI::Platform;
using namespace UI::Platform::Gtk3;

tresult RecordingPlugHost::queryInterface(const FUID& iid, void** object)
{
	if(iid == IFramePlugView::iid || iid == FUnknown::iid)
		return answer(static_cast<IFramePlugView*>(this), object);
	return refuse(object);
}

tresult RecordingPlugHost::requestFocus()
{
	focusRequests++;
	return ResultOk;
}

int32 Heard::count(const std::string& line) const
{
	return int32(std::count(lines.begin(), lines.end(), line));
}

// Wrappers are detached and released while their window still exists; the window goes next, and
// the base class is torn down last. The short pump lets GTK handle the pending events of the
// destruction first.
void Gtk3ControlTest::TearDown()
{
	for(auto& wrapper : wrappers)
		if(wrapper)
			wrapper->detach();
	wrappers.clear();
	if(window)
		window->destroy();
	window = nullptr;
	pumpFor(milliseconds(30));
	Gtk3PlatformTest::TearDown();
}

bool Gtk3ControlTest::openWindow(int width, int height)
{
	peer = owned(new RecordingPeer);
	UI::Platform::IWindow* made = makeWindow(peer, kWindowKindDocument, kWindowTitle | kWindowFrame, {{200, 200}, {double(width), double(height)}});
	if(!made)
		return false;
	window = owned(static_cast<Gtk3Window*>(made));
	window->show(true, 0);
	// Waits for the first draw as well as activation, so that input and screenshots meet a painted
	// window.
	pumpUntil([&] { return gtk_window_is_active(window->getNativeWindow()) && peer->draws > 0; });
	return gtk_window_is_active(window->getNativeWindow());
}

// Needs openWindow first, since the description takes the window from there.
Gtk3PlugViewWrapper* Gtk3ControlTest::embed(IPlugView* control, const Geometry::Rect& rect)
{
	PlugViewHostDescription description;
	description.frame = host;
	description.plugView = control;
	description.window = window;
	description.rect = rect;
	description.scale = 1;
	IPlugViewWrapperView* made = factory->createPlugViewWrapper(description);
	if(!made)
		return nullptr;
	// Stored before attaching, so TearDown also detaches a wrapper whose attach failed.
	wrappers.push_back(owned(made));
	if(made->attach(1) != ResultOk)
		return nullptr;
	pumpFor(milliseconds(150));
	return static_cast<Gtk3PlugViewWrapper*>(made);
}

GtkWidget* Gtk3ControlTest::nativeWindow() const
{
	return window ? GTK_WIDGET(window->getNativeWindow()) : nullptr;
}

namespace {

// The widget's point on the screen.
bool screenPoint(GtkWidget* widget, int x, int y, int& screenX, int& screenY)
{
	// The point goes through the top-level window: with a widget at (20, 30) in a window whose
	// origin is (200, 200), its point (5, 5) lands at (225, 235).
	GtkWidget* top = gtk_widget_get_toplevel(widget);
	int inTop = 0;
	int inTopY = 0;
	if(!gtk_widget_translate_coordinates(widget, top, x, y, &inTop, &inTopY))
		return false;
	GdkWindow* own = gtk_widget_get_window(top);
	if(!own)
		return false;
	gdk_window_get_origin(own, &screenX, &screenY);
	screenX += inTop;
	screenY += inTopY;
	return true;
}

} // namespace

// Repeated clicks follow within about 40 ms at one spot, so clicks = 2 can count as a double
// click.
void Gtk3ControlTest::clickAt(GtkWidget* widget, int x, int y, int clicks)
{
	int screenX = 0;
	int screenY = 0;
	if(!screenPoint(widget, x, y, screenX, screenY))
		return;
	fakeMotion(screenX, screenY);
	pumpFor(milliseconds(60));
	for(int i = 0; i < clicks; i++)
	{
		fakeButton(1, true);
		pumpFor(milliseconds(20));
		fakeButton(1, false);
		pumpFor(milliseconds(20));
	}
	pumpFor(milliseconds(100));
}

void Gtk3ControlTest::dragIn(GtkWidget* widget, int fromX, int fromY, int toX, int toY)
{
	int startX = 0;
	int startY = 0;
	int endX = 0;
	int endY = 0;
	// Both ends are resolved before the press, so a failure leaves no button held down.
	if(!screenPoint(widget, fromX, fromY, startX, startY) || !screenPoint(widget, toX, toY, endX, endY))
		return;
	fakeMotion(startX, startY);
	pumpFor(milliseconds(60));
	fakeButton(1, true);
	pumpFor(milliseconds(60));
	for(int step = 1; step <= 5; step++)
	{
		// Multiplying before dividing makes the fifth step land exactly on the end: a distance of
		// 12 gives offsets 2, 4, 7, 9, 12.
		fakeMotion(startX + (endX - startX) * step / 5, startY + (endY - startY) * step / 5);
		pumpFor(milliseconds(40));
	}
	fakeButton(1, false);
	pumpFor(milliseconds(100));
}

void Gtk3ControlTest::typeKey(unsigned keySymbol, bool shift, bool control)
{
	if(shift)
		fakeKey(GDK_KEY_Shift_L, true);
	if(control)
		fakeKey(GDK_KEY_Control_L, true);
	fakeKey(keySymbol, true);
	fakeKey(keySymbol, false);
	if(control)
		fakeKey(GDK_KEY_Control_L, false);
	if(shift)
		fakeKey(GDK_KEY_Shift_L, false);
	pumpFor(milliseconds(80));
}

void Gtk3ControlTest::typeText(const char* letters)
{
	// Printable ASCII characters have the same codes as their X key symbols, so they pass
	// unconverted.
	for(const char* at = letters; *at; at++)
		typeKey(unsigned(*at));
}

std::string Gtk3ControlTest::shot(const char* name)
{
	pumpFor(milliseconds(150));
	return screenshot(nativeWindow(), name);
}

// Returns -1 when the point can't be translated, a value no 0xRRGGBB colour can take.
int64 Gtk3ControlTest::pixelOf(GtkWidget* widget, int x, int y)
{
	GtkWidget* top = gtk_widget_get_toplevel(widget);
	int inTop = 0;
	int inTopY = 0;
	if(!gtk_widget_translate_coordinates(widget, top, x, y, &inTop, &inTopY))
		return -1;
	return pixelAt(top, inTop, inTopY);
}

} // namespace Quillmark::Gtk3Testing
