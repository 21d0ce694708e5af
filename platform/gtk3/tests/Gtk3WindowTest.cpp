/*
 * Opens GTK 3 windows on an X display and checks both sides of each one: what GTK or the X server
 * reports about the native window, and what a recording peer hears back. A test opens its windows
 * through the fixture, which keeps a reference to them and destroys them at teardown. GTK and X
 * answer asynchronously, so tests pump the main loop until a condition holds, or for a fixed time
 * where nothing should happen. The modal depth, the popup watch count and the presentation options
 * belong to the process or the factory rather than to one window, so tests also check that these
 * return to their starting values.
 */
#include "platform/gtk3/Gtk3EventHandler.h"
#include "platform/gtk3/Gtk3PopupWatch.h"
#include "platform/gtk3/Gtk3View.h"
#include "platform/gtk3/Gtk3Window.h"
#include "platform/gtk3/Gtk3WindowDelegate.h"
#include "platform/gtk3/tests/Gtk3TestSupport.h"

#include <X11/Xutil.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace Quillmark::UI::Platform::Gtk3 {

namespace Gtk3WindowTesting {

using std::chrono::milliseconds;

// Test bodies work with plain pointers from open(), which stay valid while the windows vector
// holds its references. A window destroyed early by a test therefore remains an object that can
// still be queried.
class Gtk3WindowTest : public Gtk3Testing::Gtk3PlatformTest
{
protected:
	// The order matters: windows are destroyed while still referenced, then released, then the
	// loop runs for a moment so that events already queued are handled before the base fixture
	// goes. Some tests have destroyed a window themselves, so destroy() is called a second time
	// here and has to tolerate that.
	void TearDown() override
	{
		for(IPtr<Gtk3Window>& window : windows)
			window->destroy();
		windows.clear();
		Gtk3Testing::pumpFor(milliseconds(30));
		Gtk3PlatformTest::TearDown();
	}

	// Returns a borrowed pointer, or null when no window is made for the kind. The cast is
	// unchecked and relies on makeWindow building nothing but Gtk3Window objects. Opening does not
	// show the window.
	Gtk3Window* open(Gtk3Testing::RecordingPeer* peer, uint8 kind, uint32 flags, const Geometry::Rect& frame,
	                 void* owner = nullptr, void* parent = nullptr)
	{
		IWindow* made = Gtk3Testing::makeWindow(peer, kind, flags, frame, owner, parent);
		if(!made)
			return nullptr;
		auto* window = static_cast<Gtk3Window*>(made);
		windows.push_back(owned(window));
		return window;
	}

	// False for a peer without a native window and for one not yet realised, since GTK has no
	// GdkWindow to give before that.
	static bool mapped(Gtk3Window* window)
	{
		GtkWindow* native = window->getNativeWindow();
		GdkWindow* own = native ? gtk_widget_get_window(GTK_WIDGET(native)) : nullptr;
		return own && gdk_window_is_viewable(own);
	}

	// The result of the wait is dropped, so a window that never maps shows up as a failure in the
	// expectations that follow. The extra 100 ms leave time for the configure and focus events
	// that come after mapping.
	void showAndWait(Gtk3Window* window, uint32 options = 0)
	{
		window->show(true, options);
		Gtk3Testing::pumpUntil([&] { return mapped(window); });
		Gtk3Testing::pumpFor(milliseconds(100));
	}

	// Kept in the order of opening. destroy() does not take an entry out, so an index stays valid
	// until a test erases something.
	std::vector<IPtr<Gtk3Window>> windows;
};

// Leaves out kWindowNoActivate and kWindowModalLevel, which the tests add where they matter.
constexpr uint32 kDecoratedFlags = kWindowSizable | kWindowCloseButton | kWindowTitle | kWindowFrame;

} // namespace Gtk3WindowTesting

using namespace Gtk3WindowTesting;

TEST_F(Gtk3WindowTest, KindsAndFlagsChooseTheWindowsTypeHintsAndDecorations)
{
	IPtr<Gtk3Testing::RecordingPeer> ownerPeer = owned(new Gtk3Testing::RecordingPeer);
	Gtk3Window* owner = open(ownerPeer, kWindowKindDocument, kDecoratedFlags, {{100, 100}, {300, 200}});
	ASSERT_NE(owner, nullptr);
	// One kind and flag combination with the GTK properties expected of it. keepAbove is the only
	// one read after the window is shown.
	struct Row
	{
		uint8 kind;
		uint32 flags;
		bool popupType;
		GdkWindowTypeHint hint;
		bool decorated;
		bool deletable;
		bool resizable;
		bool transient;
		bool keepAbove;
	};
	// Resizable follows kWindowSizable alone: the panel row lacks that bit and expects false
	// though it has a frame. The full screen row has every decoration flag and still expects no
	// decorations, while its close and sizable bits count. Only the row with kWindowModalLevel
	// stays above.
	const Row rows[] = {
	    {kWindowKindDocument, kDecoratedFlags, false, GDK_WINDOW_TYPE_HINT_NORMAL, true, true, true, false, false},
	    // A title alone, without frame or sizable bit, is no decoration.
	    {kWindowKindDocument, kWindowTitle, false, GDK_WINDOW_TYPE_HINT_NORMAL, false, false, false, false, false},
	    {kWindowKindPanel, kWindowTitle | kWindowFrame | kWindowCloseButton, false, GDK_WINDOW_TYPE_HINT_UTILITY, true,
	     true, false, true, false},
	    // Dialogs have no close button, whatever the flags say.
	    {kWindowKindDialog, kDecoratedFlags, false, GDK_WINDOW_TYPE_HINT_DIALOG, true, false, true, true, false},
	    {kWindowKindPopup, 0, true, GDK_WINDOW_TYPE_HINT_NORMAL, false, false, false, true, false},
	    {kWindowKindFullScreen, kDecoratedFlags, false, GDK_WINDOW_TYPE_HINT_NORMAL, false, true, true, false, false},
	    {kWindowKindOverlay, 0, true, GDK_WINDOW_TYPE_HINT_NORMAL, false, false, false, true, false},
	    {kWindowKindDocument, kWindowTitle | kWindowFrame | kWindowModalLevel, false, GDK_WINDOW_TYPE_HINT_NORMAL, true,
	     false, false, false, true},
	};
	for(const Row& row : rows)
	{
		SCOPED_TRACE(testing::Message() << "kind " << int(row.kind) << " flags 0x" << std::hex << row.flags);
		IPtr<Gtk3Testing::RecordingPeer> peer = owned(new Gtk3Testing::RecordingPeer);
		// Each row is given the same owner, so the transient column shows which kinds make use of
		// it: panels, dialogs, popups and overlays do, documents and full screen windows do not.
		Gtk3Window* window = open(peer, row.kind, row.flags, {{400, 300}, {160, 120}}, owner->getNativeHandle());
		ASSERT_NE(window, nullptr);
		GtkWindow* native = window->getNativeWindow();
		ASSERT_NE(native, nullptr);
		EXPECT_EQ(gtk_window_get_window_type(native) == GTK_WINDOW_POPUP, row.popupType);
		EXPECT_EQ(gtk_window_get_type_hint(native), row.hint);
		EXPECT_EQ(bool(gtk_window_get_decorated(native)), row.decorated);
		EXPECT_EQ(bool(gtk_window_get_deletable(native)), row.deletable);
		EXPECT_EQ(bool(gtk_window_get_resizable(native)), row.resizable);
		EXPECT_EQ(gtk_window_get_transient_for(native) == owner->getNativeWindow(), row.transient);
		window->show(true, IWindow::kDoNotActivate);
		EXPECT_EQ(window->keepsAbove(), row.keepAbove);
		if(row.kind == kWindowKindOverlay)
		{
			// Overlays never take the keyboard and are see-through where a compositor lets them.
			EXPECT_FALSE(gtk_window_get_accept_focus(native));
			// The RGBA visual is null on a screen that has none, and then there is nothing to
			// compare.
			if(gdk_screen_get_rgba_visual(gdk_screen_get_default()))
				EXPECT_EQ(gtk_widget_get_visual(GTK_WIDGET(native)), gdk_screen_get_rgba_visual(gdk_screen_get_default()));
		}
		// Hidden only, not destroyed. The window stays in the fixture's vector until teardown.
		window->show(false, 0);
	}
	// A handle that is not one of our windows is never taken for one.
	int notAWindow = 0;
	IPtr<Gtk3Testing::RecordingPeer> stray = owned(new Gtk3Testing::RecordingPeer);
	// The handle points at an int on the stack. It has to be looked up among the known windows,
	// because treating it as a Gtk3Window would read memory that is not one.
	Gtk3Window* lone = open(stray, kWindowKindDialog, kDecoratedFlags, {{10, 10}, {50, 50}}, &notAWindow);
	ASSERT_NE(lone, nullptr);
	EXPECT_EQ(gtk_window_get_transient_for(lone->getNativeWindow()), nullptr);
}

TEST_F(Gtk3WindowTest, KindSixIsAWorkingPeerWithoutAWindow)
{
	IPtr<Gtk3Testing::RecordingPeer> peer = owned(new Gtk3Testing::RecordingPeer);
	Gtk3Window* window = open(peer, kWindowKindDesktop, 0, {{10, 10}, {100, 100}});
	ASSERT_NE(window, nullptr);
	EXPECT_EQ(window->getNativeWindow(), nullptr);
	EXPECT_EQ(window->getNativeHandle(), nullptr);
	// With no native window these calls have to return without effect. The point stays at (5, 6),
	// the scale falls back to 1.0, the backing rectangle is empty and the capture is null.
	window->show(true, 0);
	window->setFrame(1, 2, 3, 4);
	window->invalidateRect({{0, 0}, {10, 10}});
	Geometry::Point point{5, 6};
	window->convertToScreen(point);
	EXPECT_EQ(point, (Geometry::Point{5, 6}));
	EXPECT_EQ(window->getBackingScaleFactor(), 1.0);
	EXPECT_EQ(window->convertRectToBacking({{1, 1}, {2, 2}}), Geometry::Rect{});
	double scale = 0;
	EXPECT_EQ(window->captureImage(scale, nullptr), nullptr);
	// Child windows and overlays are not made here yet.
	EXPECT_EQ(Gtk3Testing::makeWindow(peer, kWindowKindChild, 0, {{0, 0}, {10, 10}}), nullptr);
}

TEST_F(Gtk3WindowTest, FramesKeepTheirCornerOnTheWorkAreaAndDeferredOnesApplyTheLast)
{
	IPtr<Gtk3Testing::RecordingPeer> peer = owned(new Gtk3Testing::RecordingPeer);
	Gtk3Window* window = open(peer, kWindowKindDocument, kDecoratedFlags, {{200, 150}, {300, 200}});
	ASSERT_NE(window, nullptr);
	ASSERT_FALSE(peer->frames.empty());
	// The peer has heard a frame before the window is shown. In each record the first rectangle is
	// the outer frame and the second the client area.
	EXPECT_EQ(peer->frames.back().first.origin, (Geometry::Point{200, 150}));
	EXPECT_EQ(peer->frames.back().second.size, (Geometry::Size{300, 200}));
	showAndWait(window);

	std::vector<MonitorArea> monitors = Gtk3Window::monitorTable();
	ASSERT_FALSE(monitors.empty());
	const Geometry::Rect work = monitors.front().workArea;
	// Far beyond the top left of the monitor, so the corner is pulled to the origin of the work
	// area. The peer hears the corrected corner at once, without the loop running.
	window->setFrame(-5000, -4000, 300, 200);
	EXPECT_EQ(window->getRequestedFrame().origin, work.origin);
	EXPECT_EQ(peer->frames.back().first.origin, work.origin);
	// Overlays are placed exactly where asked (off screen too).
	IPtr<Gtk3Testing::RecordingPeer> overlayPeer = owned(new Gtk3Testing::RecordingPeer);
	Gtk3Window* overlay = open(overlayPeer, kWindowKindOverlay, 0, {{-50, -60}, {40, 30}});
	EXPECT_EQ(overlay->getRequestedFrame().origin, (Geometry::Point{-50, -60}));

	// Not finite: refused, the frame stays; huge edges saturate.
	window->setFrame(std::nan(""), 10, 300, 200);
	EXPECT_EQ(window->getRequestedFrame().origin, work.origin);
	window->setFrame(300, 250, std::numeric_limits<double>::infinity(), 200);
	EXPECT_EQ(window->getRequestedFrame().origin, work.origin);

	// While deferred, setFrame only remembers its argument. Of the three calls only the last
	// survives, so lifting the deferral goes from the old corner straight to (330, 230) with size
	// 310 by 190.
	window->setDeferFrameUpdates(true);
	window->setFrame(310, 210, 300, 200);
	window->setFrame(320, 220, 300, 200);
	window->setFrame(330, 230, 310, 190);
	EXPECT_EQ(window->getRequestedFrame().origin, work.origin);
	window->setDeferFrameUpdates(false);
	EXPECT_EQ(window->getRequestedFrame(), (Geometry::Rect{{330, 230}, {310, 190}}));
	// A deferred frame without width is dropped.
	window->setDeferFrameUpdates(true);
	window->setFrame(500, 500, 0, 100);
	window->setDeferFrameUpdates(false);
	EXPECT_EQ(window->getRequestedFrame(), (Geometry::Rect{{330, 230}, {310, 190}}));

	// The window manager's placement is reported when it comes.
	Gtk3Testing::pumpUntil([&] {
		Geometry::Rect frame;
		Geometry::Rect client;
		return window->getCurrentFrame(frame, client) && frame.origin == Geometry::Point{330, 230} &&
		       client.size == Geometry::Size{310, 190};
	});
	// With the record emptied, the wait below can only be met by a report that comes after this
	// move. The move goes through GTK and not through setFrame, so the window learns of it from
	// the configure event.
	peer->frames.clear();
	gtk_window_move(window->getNativeWindow(), 420, 310);
	ASSERT_TRUE(Gtk3Testing::pumpUntil([&] {
		return !peer->frames.empty() && peer->frames.back().first.origin == Geometry::Point{420, 310};
	}));
	const auto& [frame, client] = peer->frames.back();
	EXPECT_EQ(client.size, (Geometry::Size{310, 190}));
	// The decorations lie around the client.
	EXPECT_GE(frame.size.height, client.size.height);
	// The toolkit's content starts at the view's corner, not below the title bar.
	EXPECT_EQ(client.origin, (Geometry::Point{0, 0}));
	Gtk3Testing::screenshot(GTK_WIDGET(window->getNativeWindow()), "window-frames");
}

TEST_F(Gtk3WindowTest, SizeStatesConstraintsAndARefusedCloseReachThePeer)
{
	IPtr<Gtk3Testing::RecordingPeer> peer = owned(new Gtk3Testing::RecordingPeer);
	// Set before the window is opened, so the peer has its answer and limits ready whenever the
	// window asks for them.
	peer->constraintsAnswer = ResultOk;
	peer->minimum = {120, 90};
	peer->maximum = {640, 480};
	Gtk3Window* window = open(peer, kWindowKindDocument, kDecoratedFlags, {{200, 150}, {300, 200}});
	ASSERT_NE(window, nullptr);
	showAndWait(window);

	// The limits are the window's geometry hints.
	Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
	// Read back from the X server and not from GTK, so this is the property the window manager
	// itself sees.
	XSizeHints hints{};
	long supplied = 0;
	ASSERT_TRUE(XGetWMNormalHints(display, GDK_WINDOW_XID(gtk_widget_get_window(GTK_WIDGET(window->getNativeWindow()))),
	                              &hints, &supplied));
	EXPECT_TRUE(hints.flags & PMinSize);
	EXPECT_EQ(hints.min_width, 120);
	EXPECT_EQ(hints.min_height, 90);
	EXPECT_EQ(hints.max_width, 640);
	EXPECT_EQ(hints.max_height, 480);

	// State 2 is zoomed and 0 is normal. A decorated window leaves the change to the window
	// manager, hence the waits on both steps.
	window->setWindowState(2);
	EXPECT_TRUE(Gtk3Testing::pumpUntil([&] { return peer->count("state 2") > 0; }));
	EXPECT_TRUE(window->isZoomed());
	window->setWindowState(0);
	EXPECT_TRUE(Gtk3Testing::pumpUntil([&] { return !window->isZoomed(); }));
	EXPECT_GT(peer->count("state 0"), 0);

	// The close button: the toolkit refuses, the window stays.
	GdkEvent* close = gdk_event_new(GDK_DELETE);
	// gdk_event_free releases the event's window, so the event needs a reference of its own.
	// Without it the live window would lose one. The event is handled inside gtk_main_do_event, so
	// the results can be checked without pumping.
	close->any.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(GTK_WIDGET(window->getNativeWindow()))));
	gtk_main_do_event(close);
	gdk_event_free(close);
	EXPECT_EQ(peer->count("close"), 1);
	// GTK destroys a window whose delete event nobody handles, so a visible window shows that the
	// handler claimed the event.
	EXPECT_TRUE(gtk_widget_get_visible(GTK_WIDGET(window->getNativeWindow())));

	// After the peer is gone, nothing reaches it.
	window->Gtk3BaseWindow::destroy();
	const size_t heard = peer->heard.size();
	window->getDelegate()->closeRequested();
	window->getDelegate()->activeChanged(true);
	EXPECT_EQ(peer->heard.size(), heard);
}

TEST_F(Gtk3WindowTest, AModalLoopEndsFromInsideWithTheIdleTicksGoingOn)
{
	IPtr<Gtk3Testing::RecordingPeer> peer = owned(new Gtk3Testing::RecordingPeer);
	Gtk3Window* dialog = open(peer, kWindowKindDialog, kDecoratedFlags, {{300, 200}, {200, 120}});
	ASSERT_NE(dialog, nullptr);
	showAndWait(dialog);
	Gtk3EventHandler& handler = factory->getGtk3EventHandler();
	// Starts at -1 so that a timer that never fired is not mistaken for a depth of 0.
	int32 depthInside = -1;
	const int32 idleBefore = context.idleTurns;
	// The timer has to be set up first, because runModal(0) does not return until the loop ends.
	// runModal(2) from inside ends it: the state reads 0 while the loop runs and 2 afterwards.
	Host::RunLoop::main().addTimer(milliseconds(150), milliseconds(0), [&] {
		depthInside = handler.getModalDepth();
		EXPECT_EQ(dialog->getModalState(), 0);
		EXPECT_EQ(Gtk3Window::frontModalWindow(), dialog);
		dialog->runModal(2);
	});
	dialog->runModal(0);
	EXPECT_EQ(depthInside, 1);
	EXPECT_EQ(handler.getModalDepth(), 0);
	EXPECT_EQ(dialog->getModalState(), 2);
	EXPECT_EQ(Gtk3Window::frontModalWindow(), nullptr);
	// More than three idle turns must have passed during the 150 ms, which shows that the nested
	// loop goes on serving them.
	EXPECT_GT(context.idleTurns, idleBefore + 3);

	// Destroyed while its own loop runs: the loop ends first, and it held the window.
	Gtk3Window* second = open(peer, kWindowKindDialog, kDecoratedFlags, {{300, 200}, {200, 120}});
	showAndWait(second);
	// No runModal(2) is sent here, so destroy() alone has to make runModal(0) return. The pointer
	// stays usable below because the fixture still holds its reference.
	Host::RunLoop::main().addTimer(milliseconds(50), milliseconds(0), [&] { second->destroy(); });
	second->runModal(0);
	EXPECT_EQ(handler.getModalDepth(), 0);
	EXPECT_EQ(second->getNativeWindow(), nullptr);

	// Sessions begin and end without a loop.
	Gtk3Window* third = open(peer, kWindowKindDialog, kDecoratedFlags, {{300, 200}, {200, 120}});
	// runModal(1) returns at once and leaves the handler in modal mode until the matching
	// runModal(2).
	third->runModal(1);
	EXPECT_EQ(third->getModalState(), 1);
	EXPECT_TRUE(handler.isInModalMode());
	third->runModal(2);
	EXPECT_FALSE(handler.isInModalMode());
}

TEST_F(Gtk3WindowTest, PopupsCloseWhenTheUserTurnsToSomethingElse)
{
	IPtr<Gtk3Testing::RecordingPeer> documentPeer = owned(new Gtk3Testing::RecordingPeer);
	Gtk3Window* document = open(documentPeer, kWindowKindDocument, kDecoratedFlags, {{100, 100}, {400, 300}});
	showAndWait(document);
	// closes is how often the peer should hear "activate 0", the message by which a popup is told
	// that the user has turned away.
	struct Case
	{
		const char* what;
		uint32 flags;
		std::function<void(Gtk3Window& popup)> occasion;
		int32 closes;
	};
	// Takes screen coordinates. The 150 ms let the X server hand the press and release back as
	// events before the count is read.
	auto pressAt = [](int x, int y) {
		Gtk3Testing::fakeMotion(x, y);
		Gtk3Testing::fakeButton(1, true);
		Gtk3Testing::fakeButton(1, false);
		Gtk3Testing::pumpFor(milliseconds(150));
	};
	// The popup covers (600, 500) to (720, 580), so (620, 520) is inside it. The document covers
	// (100, 100) to (500, 400), so (200, 200) is in the document and outside the popup.
	const Case cases[] = {
	    {"a press inside the popup", kWindowNoActivate, [&](Gtk3Window&) { pressAt(620, 520); }, 0},
	    {"a press in the document window", kWindowNoActivate, [&](Gtk3Window&) { pressAt(200, 200); }, 1},
	    {"the menu bar", kWindowNoActivate, [](Gtk3Window&) { Gtk3PopupWatch::menuBarActivated(); }, 1},
	    {"another program", 0, [](Gtk3Window&) { Gtk3PopupWatch::applicationDeactivated(); }, 1},
	    {"the keyboard going", 0,
	     [](Gtk3Window& popup) {
		     // A broken grab made by hand. As with the close event, the window is referenced
		     // because freeing the event releases it.
		     GdkEvent* broken = gdk_event_new(GDK_GRAB_BROKEN);
		     broken->any.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(GTK_WIDGET(popup.getNativeWindow()))));
		     gtk_main_do_event(broken);
		     gdk_event_free(broken);
	     },
	     1},
	};
	for(const Case& row : cases)
	{
		SCOPED_TRACE(row.what);
		IPtr<Gtk3Testing::RecordingPeer> popupPeer = owned(new Gtk3Testing::RecordingPeer);
		Gtk3Window* popup = open(popupPeer, kWindowKindPopup, row.flags, {{600, 500}, {120, 80}},
		                         document->getNativeHandle());
		ASSERT_NE(popup, nullptr);
		// Shown twice: its handlers are connected once, so an occasion closes it once.
		showAndWait(popup, IWindow::kDoNotActivate);
		popup->show(true, IWindow::kDoNotActivate);
		EXPECT_EQ(Gtk3PopupWatch::getWatchCount(), 1);
		row.occasion(*popup);
		EXPECT_EQ(popupPeer->count("activate 0"), row.closes);
		// The popup only tells its peer and does not go away by itself, so the test destroys it.
		// That must also end its watch, or the next row would start with a count of 1 already.
		popup->destroy();
		EXPECT_EQ(Gtk3PopupWatch::getWatchCount(), 0);
	}
	// closeAllPopups asks each popup's peer, and counts them.
	IPtr<Gtk3Testing::RecordingPeer> first = owned(new Gtk3Testing::RecordingPeer);
	IPtr<Gtk3Testing::RecordingPeer> second = owned(new Gtk3Testing::RecordingPeer);
	showAndWait(open(first, kWindowKindPopup, 0, {{600, 500}, {80, 80}}), IWindow::kDoNotActivate);
	showAndWait(open(second, kWindowKindPopup, 0, {{700, 500}, {80, 80}}), IWindow::kDoNotActivate);
	// The five popups of the loop are destroyed by now, so the count covers just these two. The
	// document is open too but is no popup.
	EXPECT_EQ(Gtk3BaseWindow::closeAllPopups(), 2);
	EXPECT_EQ(first->count("close"), 1);
	EXPECT_EQ(second->count("close"), 1);
	EXPECT_EQ(documentPeer->count("close"), 0);
}

TEST_F(Gtk3WindowTest, AWindowShownForAHiddenParentAttachesWhenTheParentMaps)
{
	IPtr<Gtk3Testing::RecordingPeer> parentPeer = owned(new Gtk3Testing::RecordingPeer);
	Gtk3Window* parent = open(parentPeer, kWindowKindDocument, kDecoratedFlags, {{100, 100}, {300, 200}});
	IPtr<Gtk3Testing::RecordingPeer> childPeer = owned(new Gtk3Testing::RecordingPeer);
	// The parent is the last argument and no owner is given, so the transient link checked further
	// down can only come from attaching.
	Gtk3Window* child =
	    open(childPeer, kWindowKindPanel, kWindowTitle | kWindowFrame, {{150, 150}, {100, 80}}, nullptr, parent->getNativeHandle());
	child->show(true, 0);
	EXPECT_FALSE(child->isAttachedToParent());
	// Nothing polls while the parent stays hidden.
	Gtk3Testing::pumpFor(milliseconds(100));
	EXPECT_FALSE(child->isAttachedToParent());
	showAndWait(parent);
	EXPECT_TRUE(Gtk3Testing::pumpUntil([&] { return child->isAttachedToParent(); }));
	EXPECT_EQ(gtk_window_get_transient_for(child->getNativeWindow()), parent->getNativeWindow());

	// Given up when the parent goes first.
	IPtr<Gtk3Testing::RecordingPeer> laterPeer = owned(new Gtk3Testing::RecordingPeer);
	Gtk3Window* hiddenParent = open(parentPeer, kWindowKindDocument, kDecoratedFlags, {{100, 100}, {300, 200}});
	Gtk3Window* orphan = open(laterPeer, kWindowKindPanel, kWindowTitle | kWindowFrame, {{150, 150}, {100, 80}}, nullptr,
	                          hiddenParent->getNativeHandle());
	orphan->show(true, 0);
	// The panel is still waiting for this parent to map. Its wait has to end with the parent, and
	// the pumping gives a leftover callback the chance to show itself.
	hiddenParent->destroy();
	Gtk3Testing::pumpFor(milliseconds(50));
	EXPECT_FALSE(orphan->isAttachedToParent());
}

TEST_F(Gtk3WindowTest, ANonActivatingPanelTakesTheKeyboardWhileItsFieldEditsAndHandsItBack)
{
	IPtr<Gtk3Testing::RecordingPeer> documentPeer = owned(new Gtk3Testing::RecordingPeer);
	Gtk3Window* document = open(documentPeer, kWindowKindDocument, kDecoratedFlags, {{100, 100}, {300, 200}});
	showAndWait(document);
	// The panel remembers the window that is active when editing begins, so the document must have
	// the keyboard first. If it never gets it, the check of the previous key window fails.
	Gtk3Testing::pumpUntil([&] { return gtk_window_is_active(document->getNativeWindow()); });
	IPtr<Gtk3Testing::RecordingPeer> panelPeer = owned(new Gtk3Testing::RecordingPeer);
	Gtk3Window* panel = open(panelPeer, kWindowKindPanel, kWindowTitle | kWindowFrame | kWindowNoActivate,
	                         {{500, 100}, {200, 150}}, document->getNativeHandle());
	showAndWait(panel);
	EXPECT_FALSE(gtk_window_get_accept_focus(panel->getNativeWindow()));
	// kWindowNoActivate keeps the panel from accepting focus. Editing lifts that for its duration,
	// and endFieldEditing restores it and forgets the remembered window.
	panel->beginFieldEditing();
	EXPECT_EQ(panel->getPreviousKeyWindow(), document->getNativeWindow());
	EXPECT_TRUE(gtk_window_get_accept_focus(panel->getNativeWindow()));
	panel->endFieldEditing();
	EXPECT_FALSE(gtk_window_get_accept_focus(panel->getNativeWindow()));
	EXPECT_EQ(panel->getPreviousKeyWindow(), nullptr);
	// The remembered window may go meanwhile: it is held weakly.
	panel->beginFieldEditing();
	ASSERT_EQ(panel->getPreviousKeyWindow(), document->getNativeWindow());
	// The pointer must read null right after destroy, without the loop running. The
	// endFieldEditing that follows then has no window to hand the keyboard to and must cope.
	document->destroy();
	EXPECT_EQ(panel->getPreviousKeyWindow(), nullptr);
	panel->endFieldEditing();
}

TEST_F(Gtk3WindowTest, FullScreenWindowsHideTheDockWhileOneIsOnThePrimaryMonitor)
{
	Gtk3EventHandler& handler = factory->getGtk3EventHandler();
	// A value to be saved and brought back. While full screen windows exist the two hiding bits
	// are added to it, not put in its place.
	handler.setPresentationOptions(0x100);
	IPtr<Gtk3Testing::RecordingPeer> peer = owned(new Gtk3Testing::RecordingPeer);
	// Neither window is ever shown: opening alone counts them and changes the options.
	Gtk3Window* first = open(peer, kWindowKindFullScreen, 0, {{0, 0}, {1920, 1080}});
	Gtk3Window* second = open(peer, kWindowKindFullScreen, 0, {{0, 0}, {1920, 1080}});
	EXPECT_EQ(handler.getFullScreenWindowCount(), 2u);
	EXPECT_EQ(handler.getPresentationOptions(), 0x100 | Gtk3EventHandler::kAutoHideDock | Gtk3EventHandler::kAutoHideMenuBar);
	first->destroy();
	EXPECT_EQ(handler.getPresentationOptions(), 0x100 | Gtk3EventHandler::kAutoHideDock | Gtk3EventHandler::kAutoHideMenuBar);
	// The last one going (released without destroy) brings the saved options back.
	windows.erase(windows.begin() + 1);
	EXPECT_EQ(handler.getFullScreenWindowCount(), 0u);
	EXPECT_EQ(handler.getPresentationOptions(), 0x100u);
	(void)second;
}

TEST_F(Gtk3WindowTest, OcclusionListenersMayLeaveWhileBeingTold)
{
	IPtr<Gtk3Testing::RecordingPeer> peer = owned(new Gtk3Testing::RecordingPeer);
	Gtk3Window* window = open(peer, kWindowKindDocument, kDecoratedFlags, {{100, 100}, {200, 100}});
	std::vector<std::string> told;
	int32 second = 0;
	// The listener captures second by reference, because its number is known only once the next
	// listener is added. When the listener runs it reads 2 and not the initial 0.
	const int32 first = window->addOcclusionListener([&](bool hidden) {
		told.push_back(hidden ? "first hidden" : "first shown");
		window->removeOcclusionListener(second);
	});
	second = window->addOcclusionListener([&](bool hidden) { told.push_back(hidden ? "second hidden" : "second shown"); });
	EXPECT_EQ(first, 1);
	EXPECT_EQ(second, 2);
	window->setOccludedState(true);
	EXPECT_TRUE(window->isOccluded());
	// The second was emptied while the first was told, and is gone afterwards.
	EXPECT_EQ(told, (std::vector<std::string>{"first hidden"}));
	EXPECT_EQ(window->getOcclusionListenerCount(), 1u);
	window->removeOcclusionListener(first);
	// A number that was never handed out is ignored.
	window->removeOcclusionListener(99);
	EXPECT_EQ(window->getOcclusionListenerCount(), 0u);

	// Minimising hides the window for the listeners too.
	bool hidden = false;
	window->addOcclusionListener([&](bool now) { hidden = now; });
	// The window was left marked as occluded above. Resetting it makes the minimising below a real
	// change from shown to hidden.
	window->setOccludedState(false);
	showAndWait(window);
	// State 1 is minimised. The window manager carries it out, so the listener hears of it later,
	// and bringToFront has to undo it.
	window->setWindowState(1);
	EXPECT_TRUE(Gtk3Testing::pumpUntil([&] { return hidden; }));
	EXPECT_GT(peer->count("state 1"), 0);
	window->bringToFront();
	EXPECT_TRUE(Gtk3Testing::pumpUntil([&] { return !hidden; }));
}

TEST_F(Gtk3WindowTest, SizingByTheUserBeginsWithTheFirstChangeAndEndsAfterTheLast)
{
	IPtr<Gtk3Testing::RecordingPeer> peer = owned(new Gtk3Testing::RecordingPeer);
	Gtk3Window* window = open(peer, kWindowKindDocument, kDecoratedFlags, {{100, 100}, {300, 200}});
	showAndWait(window);
	EXPECT_EQ(peer->count("sizing begin"), 0);
	// Sizes nobody asked for come in a burst, as a drag at the border makes them.
	Gtk3WindowDelegate* delegate = window->getDelegate();
	// The delegate is fed directly, with no window manager involved. The step from 300 to 310
	// opens the sizing, and the next two sizes belong to the same one. The end comes from the loop
	// some time after the last size, so its count is still 0 right after these calls.
	delegate->configured(310, 200);
	delegate->configured(320, 210);
	delegate->configured(330, 220);
	EXPECT_EQ(peer->count("sizing begin"), 1);
	EXPECT_TRUE(delegate->isSizing());
	EXPECT_EQ(peer->count("sizing end"), 0);
	EXPECT_TRUE(Gtk3Testing::pumpUntil([&] { return peer->count("sizing end") == 1; }));
	// A size the toolkit asked for is no sizing.
	window->setFrame(100, 100, 350, 250);
	// A fixed wait, since the point is that no second begin arrives.
	Gtk3Testing::pumpFor(milliseconds(500));
	EXPECT_EQ(peer->count("sizing begin"), 1);
}

// The window manager's configure event arrives before the view has its new allocation: the
// last client size the peer hears must be the one the view has now, after every change the
// user makes, or the toolkit lays out for the size before.
TEST_F(Gtk3WindowTest, ThePeerLastHearsTheClientSizeTheViewHasNow)
{
	IPtr<Gtk3Testing::RecordingPeer> peer = owned(new Gtk3Testing::RecordingPeer);
	Gtk3Window* window = open(peer, kWindowKindDocument, kDecoratedFlags, {{100, 100}, {300, 200}});
	ASSERT_NE(window, nullptr);
	showAndWait(window);
	GtkWindow* native = window->getNativeWindow();
	struct Step
	{
		const char* name;
		std::function<void()> act;
	};
	// Each step must give a size different from the one before, because the loop waits for the
	// view's size to change. A step that kept the size would time out.
	const Step steps[] = {
	    {"maximised", [&] { gtk_window_maximize(native); }},
	    {"restored", [&] { gtk_window_unmaximize(native); }},
	    {"smaller", [&] { gtk_window_resize(native, 240, 160); }},
	    {"larger", [&] { gtk_window_resize(native, 420, 330); }},
	    {"wider", [&] { gtk_window_resize(native, 500, 330); }},
	};
	Geometry::Size before = window->getView()->getSize();
	for(const Step& step : steps)
	{
		SCOPED_TRACE(step.name);
		step.act();
		ASSERT_TRUE(Gtk3Testing::pumpUntil([&] { return window->getView()->getSize() != before; }));
		// The view has changed by now, but a report of an older size could still arrive. Waiting
		// before reading the last record catches a wrong size that comes late.
		Gtk3Testing::pumpFor(milliseconds(150));
		before = window->getView()->getSize();
		ASSERT_FALSE(peer->frames.empty());
		EXPECT_EQ(peer->frames.back().second.size, before);
	}
}

TEST_F(Gtk3WindowTest, UndecoratedWindowsZoomToTheWorkAreaAndBack)
{
	IPtr<Gtk3Testing::RecordingPeer> peer = owned(new Gtk3Testing::RecordingPeer);
	Gtk3Window* window = open(peer, kWindowKindDocument, 0, {{200, 200}, {300, 200}});
	showAndWait(window);
	ASSERT_TRUE(window->handlesOwnZoom());
	const Geometry::Rect work = Gtk3Window::monitorTable().front().workArea;
	// With no decorations the window does its own zooming, so the results are there without
	// pumping. The frame becomes the work area, and the earlier one is kept for the way back to
	// state 0.
	window->setWindowState(2);
	EXPECT_TRUE(window->isZoomed());
	EXPECT_EQ(window->getRequestedFrame(), work);
	EXPECT_GT(peer->count("state 2"), 0);
	window->setWindowState(0);
	EXPECT_FALSE(window->isZoomed());
	EXPECT_EQ(window->getRequestedFrame(), (Geometry::Rect{{200, 200}, {300, 200}}));
	// Decorated windows are the window manager's to zoom.
	Gtk3Window* decorated = open(peer, kWindowKindDocument, kDecoratedFlags, {{200, 200}, {300, 200}});
	EXPECT_FALSE(decorated->handlesOwnZoom());
}

TEST_F(Gtk3WindowTest, APointerInsideAlreadyGivesAFirstMove)
{
	IPtr<Gtk3Testing::RecordingPeer> peer = owned(new Gtk3Testing::RecordingPeer);
	Gtk3Window* window = open(peer, kWindowKindPopup, kWindowNoActivate, {{500, 400}, {200, 150}});
	// The pointer is put in place before the window exists on screen: (560, 450) lies within (500,
	// 400) to (700, 550). It does not move again until the checks are done, so the first mouse
	// record has to come from the window appearing under it.
	Gtk3Testing::fakeMotion(560, 450);
	Gtk3Testing::pumpFor(milliseconds(50));
	showAndWait(window, IWindow::kDoNotActivate);
	ASSERT_FALSE(peer->mice.empty());
	EXPECT_EQ(peer->mice.front().kind, MouseEventRecord::kMove);
	EXPECT_EQ(peer->mice.front().buttons, 0);
	EXPECT_TRUE(window->getView()->isMouseInside());
	// The pointer's position belongs to the display and outlives the test, so it is moved out of
	// the window at the end.
	Gtk3Testing::fakeMotion(5, 5);
	Gtk3Testing::pumpFor(milliseconds(100));
}

// Adds the recording application object, reached as principal, to the window fixture. Opening and
// teardown work as they do there.
class Gtk3WindowRecordsTest : public Gtk3Testing::WithModalRecords<Gtk3WindowTest>
{
};

// The program's application object keeps a record of every modal loop and session of a window,
// as long as it runs; a session that the window's end closes ends its record too.
TEST_F(Gtk3WindowRecordsTest, ModalLoopsAndSessionsReachTheProgramsApplicationObject)
{
	ASSERT_NE(principal, nullptr);
	using Record = Gtk3Testing::ModalRecordingPrincipal::Record;
	IPtr<Gtk3Testing::RecordingPeer> peer = owned(new Gtk3Testing::RecordingPeer);
	Gtk3Window* dialog = open(peer, kWindowKindDialog, kDecoratedFlags, {{300, 200}, {200, 120}});
	ASSERT_NE(dialog, nullptr);
	showAndWait(dialog);
	std::vector<Record> inside;
	Host::RunLoop::main().addTimer(milliseconds(100), milliseconds(0), [&] {
		// Copied while the loop runs, because the record is gone by the time runModal(0) returns.
		// A loop's record has a null session, while one begun with runModal(1) carries a session
		// pointer.
		inside = principal->open;
		dialog->runModal(2);
	});
	dialog->runModal(0);
	EXPECT_EQ(inside, (std::vector<Record>{{dialog, nullptr}}));
	EXPECT_TRUE(principal->open.empty());

	dialog->runModal(1);
	ASSERT_EQ(principal->open.size(), 1u);
	EXPECT_EQ(principal->open[0].window, dialog);
	EXPECT_NE(principal->open[0].session, nullptr);
	dialog->runModal(1);
	EXPECT_EQ(principal->open.size(), 1u) << "a second begin of a running session adds nothing";
	dialog->runModal(2);
	EXPECT_TRUE(principal->open.empty());

	Gtk3Window* second = open(peer, kWindowKindDialog, kDecoratedFlags, {{300, 200}, {200, 120}});
	ASSERT_NE(second, nullptr);
	second->runModal(1);
	EXPECT_EQ(principal->open.size(), 1u);
	// Destroyed without runModal(2), so the window's end has to close the session and bring the
	// modal depth back to 0.
	second->destroy();
	EXPECT_TRUE(principal->open.empty());
	// One end for the dialog's loop, one for its session and one for the second dialog's session.
	// The repeated begin opened nothing and so adds no end.
	EXPECT_EQ(principal->ended, 3);
	EXPECT_EQ(factory->getGtk3EventHandler().getModalDepth(), 0);
}

} // namespace Quillmark::UI::Platform::Gtk3
