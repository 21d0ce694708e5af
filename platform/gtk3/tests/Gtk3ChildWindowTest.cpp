/*
 * Checks how a child window lives inside a host it does not own, either a window of this platform
 * or a registered GTK container. The child has no native window of its own: its view sits in the
 * host, and it watches whichever top-level window the host is in. The recording peer collects the
 * frames and draws it is told of, and the tests clear that list before a step to see what the step
 * alone reports.
 */
#include "platform/gtk3/Gtk3ChildWindow.h"
#include "platform/gtk3/Gtk3View.h"
#include "platform/gtk3/Gtk3Window.h"
#include "platform/gtk3/tests/Gtk3TestSupport.h"

#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <vector>

namespace Quillmark::UI::Platform::Gtk3 {

namespace Gtk3ChildWindowTesting {

using std::chrono::milliseconds;

class Gtk3ChildWindowTest : public Gtk3Testing::Gtk3PlatformTest
{
protected:
	// Windows of the platform go first, while the plain GTK windows that may hold their views
	// still exist. The short pump handles events left over from the destruction before the base
	// class tears down.
	void TearDown() override
	{
		for(IPtr<Gtk3BaseWindow>& window : windows)
			window->destroy();
		windows.clear();
		for(GtkWidget* widget : plain)
			gtk_widget_destroy(widget);
		Gtk3Testing::pumpFor(milliseconds(30));
		Gtk3PlatformTest::TearDown();
	}

	// Takes ownership of the made window until TearDown and returns a plain pointer to it. Null
	// passes through, so a test can expect a refusal. The cast is unchecked: Window must match the
	// kind that was asked for.
	template <class Window>
	Window* keep(IWindow* made)
	{
		if(!made)
			return nullptr;
		auto* window = static_cast<Window*>(made);
		windows.push_back(owned(static_cast<Gtk3BaseWindow*>(window)));
		return window;
	}

	Gtk3ChildWindow* child(Gtk3Testing::RecordingPeer* peer, void* parent, const Geometry::Rect& frame)
	{
		return keep<Gtk3ChildWindow>(Gtk3Testing::makeWindow(peer, kWindowKindChild, 0, frame, nullptr, parent));
	}

	GtkWidget* plainWindow(const char* title, int x)
	{
		GtkWidget* window = Gtk3Testing::showWindow(title, 240, 160, x, 100);
		plain.push_back(window);
		return window;
	}

	// True if some recorded call had this frame together with a client area of the same size at
	// the origin: {{20, 30}, {100, 60}} needs the client {{0, 0}, {100, 60}}.
	static bool reported(Gtk3Testing::RecordingPeer& peer, const Geometry::Rect& frame)
	{
		for(const auto& [heard, client] : peer.frames)
			if(heard == frame && client == Geometry::Rect{{0, 0}, frame.size})
				return true;
		return false;
	}

	std::vector<IPtr<Gtk3BaseWindow>> windows;
	std::vector<GtkWidget*> plain;
};

} // namespace Gtk3ChildWindowTesting

using namespace Gtk3ChildWindowTesting;

TEST_F(Gtk3ChildWindowTest, AChildInOurWindowDrawsThereAndFollowsItsMoves)
{
	IPtr<Gtk3Testing::RecordingPeer> hostPeer = owned(new Gtk3Testing::RecordingPeer);
	Gtk3Window* host = keep<Gtk3Window>(
	    Gtk3Testing::makeWindow(hostPeer, kWindowKindDocument, kWindowTitle | kWindowFrame, {{100, 100}, {240, 160}}));
	ASSERT_NE(host, nullptr);
	host->show(true, 0);
	IPtr<Gtk3Testing::RecordingPeer> peer = owned(new Gtk3Testing::RecordingPeer);
	peer->colour = 0xFF20A040;
	const Geometry::Rect frame{{20, 30}, {100, 60}};
	Gtk3ChildWindow* window = child(peer, host->getNativeHandle(), frame);
	ASSERT_NE(window, nullptr);
	// The view becomes part of the host's plug layer, and the native window is the host's.
	EXPECT_EQ(gtk_widget_get_parent(window->getView()->getWidget()), host->getPlugLayer());
	EXPECT_EQ(window->getNativeWindow(), host->getNativeWindow());
	EXPECT_TRUE(window->isWatchingWindow());
	EXPECT_EQ(window->getModalState(), 2);

	ASSERT_TRUE(Gtk3Testing::pumpUntil([&] { return peer->draws > 0 && hostPeer->draws > 0; }));
	Gtk3Testing::pumpFor(milliseconds(200));
	GtkWidget* hostView = host->getView()->getWidget();
	Gtk3Testing::screenshot(GTK_WIDGET(host->getNativeWindow()), "child-in-window");
	// The child covers 20 to 120 across and 30 to 90 down, so (60, 60) shows its colour, while (5,
	// 5) lies outside and shows the host's.
	EXPECT_EQ(Gtk3Testing::pixelAt(hostView, 60, 60), 0x20A040);
	EXPECT_EQ(Gtk3Testing::pixelAt(hostView, 5, 5), 0x3366CC);

	// Moving the host reports the same frame again: it is in the host's coordinates.
	peer->frames.clear();
	gtk_window_move(host->getNativeWindow(), 300, 200);
	ASSERT_TRUE(Gtk3Testing::pumpUntil([&] { return !peer->frames.empty(); }));
	EXPECT_TRUE(reported(*peer, frame));

	// A new frame moves the view inside the plug layer.
	window->setFrame(40, 10, 50, 50);
	// No pumping is needed here: setFrame reports before it returns.
	EXPECT_TRUE(reported(*peer, {{40, 10}, {50, 50}}));

	// Handles that are no host are refused, not followed.
	GtkWidget* stranger = gtk_event_box_new();
	g_object_ref_sink(stranger);
	EXPECT_EQ(child(peer, stranger, frame), nullptr);
	EXPECT_EQ(child(peer, nullptr, frame), nullptr);
	g_object_unref(stranger);
}

TEST_F(Gtk3ChildWindowTest, AContainerTakesTheChildIntoWhicheverWindowItGoesAndMayGoFirst)
{
	GtkWidget* box = gtk_event_box_new();
	// This reference keeps the box alive while it is moved from one window to the other, when no
	// container holds it.
	g_object_ref_sink(box);
	Gtk3ChildWindow::registerHostContainer(box);
	IPtr<Gtk3Testing::RecordingPeer> peer = owned(new Gtk3Testing::RecordingPeer);
	const Geometry::Rect frame{{0, 0}, {80, 40}};
	Gtk3ChildWindow* window = child(peer, box, frame);
	ASSERT_NE(window, nullptr);
	// Not in a window yet: nothing to watch, and drawing waits.
	EXPECT_FALSE(window->isWatchingWindow());
	EXPECT_EQ(window->getNativeWindow(), nullptr);
	// Has to be harmless without a window to draw into.
	window->updateNow();

	GtkWidget* first = plainWindow("first host", 100);
	gtk_container_add(GTK_CONTAINER(first), box);
	gtk_widget_show_all(first);
	EXPECT_TRUE(window->isWatchingWindow());
	// The list was not cleared since the child was made, so the 1 also shows that no frame was
	// reported while the box was outside a window.
	EXPECT_EQ(peer->frames.size(), 1u);
	EXPECT_EQ(window->getNativeWindow(), GTK_WINDOW(first));

	// Into another window: the watch moves along and the frame is told once.
	GtkWidget* second = plainWindow("second host", 500);
	peer->frames.clear();
	gtk_container_remove(GTK_CONTAINER(first), box);
	// Leaving the window ends the watch at once, before the box has a new one.
	EXPECT_FALSE(window->isWatchingWindow());
	gtk_container_add(GTK_CONTAINER(second), box);
	gtk_widget_show_all(second);
	EXPECT_EQ(window->getNativeWindow(), GTK_WINDOW(second));
	EXPECT_EQ(peer->frames.size(), 1u);
	peer->frames.clear();
	gtk_window_move(GTK_WINDOW(second), 600, 300);
	ASSERT_TRUE(Gtk3Testing::pumpUntil([&] { return !peer->frames.empty(); }));
	EXPECT_TRUE(reported(*peer, frame));

	// The host goes before the child: the view is taken out and the peer lives on.
	gtk_widget_destroy(box);
	g_object_unref(box);
	EXPECT_EQ(window->getHost(), nullptr);
	EXPECT_EQ(gtk_widget_get_parent(window->getView()->getWidget()), nullptr);
	EXPECT_FALSE(window->isWatchingWindow());
	// The registration ends with the widget, without a call of unregisterHostContainer.
	EXPECT_FALSE(Gtk3ChildWindow::isHostContainer(box));
	// Calls on a child that has lost its host must still be tolerated; the pump lets work they may
	// have queued run.
	window->setFrame(1, 1, 10, 10);
	window->invalidateRect({{0, 0}, {10, 10}});
	Gtk3Testing::pumpFor(milliseconds(50));
}

} // namespace Quillmark::UI::Platform::Gtk3
