/*
 * Checks the overlay layers that are composited over a GTK window's content. The layer tests open
 * a window whose peer paints one flat colour, add overlays with colours of their own, let the main
 * loop run, and then read single pixels of the view: the colour found tells which layer lies on
 * top. The peers also record draws, dirty rectangles and mouse events, which shows when drawing
 * happens and who receives a press. The last three tests need no window and cover pixel alignment,
 * the direct view layer and the property observer.
 */
#include "platform/gtk3/Gtk3DrawOptions.h"
#include "platform/gtk3/Gtk3OverlayLayer.h"
#include "platform/gtk3/Gtk3OverlayViewLayer.h"
#include "platform/gtk3/Gtk3PropertyObserver.h"
#include "platform/gtk3/Gtk3View.h"
#include "platform/gtk3/Gtk3Window.h"
#include "platform/gtk3/tests/Gtk3TestSupport.h"

#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace Quillmark::UI::Platform::Gtk3 {

namespace Gtk3OverlayLayerTesting {

using std::chrono::milliseconds;

// Keeps the windows and overlays of a test alive and takes them down in a fixed order. The helpers
// return plain pointers that are borrowed from these two lists.
class Gtk3OverlayLayerTest : public Gtk3Testing::Gtk3PlatformTest
{
protected:
	void TearDown() override
	{
		// Overlays are let go while their windows still exist, and each window is destroyed before
		// its last reference here goes.
		overlays.clear();
		for(IPtr<Gtk3Window>& window : windows)
			window->destroy();
		windows.clear();
		// The draw backend is a setting shared by the whole process. Without the reset, a test
		// that switches it would change how the following tests draw.
		Gtk3DrawOptions::resetForTesting();
		// Lets the loop finish what the destroyed windows left in it before the base class tears
		// down.
		Gtk3Testing::pumpFor(milliseconds(30));
		Gtk3PlatformTest::TearDown();
	}

	Gtk3Window* openShown(Gtk3Testing::RecordingPeer* peer, const Geometry::Rect& frame)
	{
		IWindow* made = Gtk3Testing::makeWindow(peer, kWindowKindDocument, kWindowTitle | kWindowFrame, frame);
		if(!made)
			return nullptr;
		auto* window = static_cast<Gtk3Window*>(made);
		windows.push_back(owned(window));
		window->show(true, 0);
		// A pixel can be read only once the window is on screen and its peer has drawn at least
		// once. The outcome is not checked here, so a window that fails to appear shows up in the
		// caller's own expectations.
		Gtk3Testing::pumpUntil([&] {
			GdkWindow* own = gtk_widget_get_window(window->getView()->getWidget());
			return own && gdk_window_is_viewable(own) && peer->draws > 0;
		});
		Gtk3Testing::pumpFor(milliseconds(150));
		return window;
	}

	// The parent may be a window or another overlay, and the rectangle is in that parent's
	// coordinates. Overlays are listed in the order of their creation, which one test uses to
	// release the first.
	Gtk3OverlayLayer* overlay(Gtk3Testing::RecordingPeer* peer, Gtk3BaseWindow* parent, const Geometry::Rect& rect)
	{
		OverlayDescription description;
		description.peer = peer;
		description.parent = static_cast<IWindow*>(parent);
		description.rect = rect;
		IWindow* made = factory->getWindowFactory()->createOverlay(description);
		if(!made)
			return nullptr;
		auto* layer = static_cast<Gtk3OverlayLayer*>(made);
		overlays.push_back(owned(layer));
		return layer;
	}

	// Takes the colour with alpha in the top byte, while `pixelAt` results are compared without
	// it: 0xFF3366CC here is 0x3366CC in the expectations.
	static IPtr<Gtk3Testing::RecordingPeer> colouredPeer(uint32 colour)
	{
		IPtr<Gtk3Testing::RecordingPeer> peer = owned(new Gtk3Testing::RecordingPeer);
		peer->colour = colour;
		return peer;
	}

	// Waits until everything pending was drawn and shown.
	static void settle() { Gtk3Testing::pumpFor(milliseconds(250)); }

	std::vector<IPtr<Gtk3Window>> windows;
	std::vector<IPtr<Gtk3OverlayLayer>> overlays;
};

} // namespace Gtk3OverlayLayerTesting

using namespace Gtk3OverlayLayerTesting;

TEST_F(Gtk3OverlayLayerTest, LayersCompositeByZWithTheirOwnLayersAcrossABackendSwitch)
{
	IPtr<Gtk3Testing::RecordingPeer> content = colouredPeer(0xFF3366CC);
	Gtk3Window* window = openShown(content, {{100, 100}, {240, 160}});
	ASSERT_NE(window, nullptr);
	IPtr<Gtk3Testing::RecordingPeer> red = colouredPeer(0xFFE02020);
	IPtr<Gtk3Testing::RecordingPeer> blue = colouredPeer(0xFF2020E0);
	IPtr<Gtk3Testing::RecordingPeer> green = colouredPeer(0xFF20C040);
	Gtk3OverlayLayer* top = overlay(red, window, {{20, 20}, {100, 60}});
	Gtk3OverlayLayer* below = overlay(blue, window, {{80, 40}, {120, 100}});
	ASSERT_NE(top, nullptr);
	ASSERT_NE(below, nullptr);
	// Layers of layers: in the blue one's coordinates.
	Gtk3OverlayLayer* nested = overlay(green, below, {{60, 50}, {30, 30}});
	ASSERT_NE(nested, nullptr);
	EXPECT_EQ(nested->getParent(), below);
	// Red was created before blue and still gets the higher z. So red winning at (100, 60), where
	// both lie, comes from z and not from being added last.
	EXPECT_EQ(top->setZPosition(2), ResultOk);
	EXPECT_EQ(below->setZPosition(1), ResultOk);
	settle();

	GtkWidget* view = window->getView()->getWidget();
	struct Expected
	{
		int x;
		int y;
		int64 colour;
	};
	// Red covers x 20 to 120 and y 20 to 80, blue x 80 to 200 and y 40 to 140. The nested layer
	// starts at (140, 90) and is 30 by 30, so (150, 120) is the first row below it and shows blue
	// again.
	const Expected expected[] = {
	    {5, 5, 0x3366CC},    // the content
	    {40, 30, 0xE02020},  // the top layer alone
	    {100, 60, 0xE02020}, // both: the higher z wins
	    {150, 120, 0x2020E0},
	    {150, 105, 0x20C040}, // the nested layer over its parent (80 + 60, 40 + 50)
	};
	for(const char* pass : {"strategy", "direct"})
	{
		SCOPED_TRACE(pass);
		Gtk3Testing::screenshot(view, (std::string("overlays-") + pass).c_str());
		for(const Expected& point : expected)
			EXPECT_EQ(Gtk3Testing::pixelAt(view, point.x, point.y), point.colour) << point.x << "," << point.y;
		// The first pass reads the pixels with the backend the test started with. The switch then
		// makes the second pass read the same points from layers that were already open. At the
		// end of the second pass it merely repeats the setting.
		Gtk3DrawOptions::setDrawBackend(kDrawBackendCoreGraphics);
		EXPECT_FALSE(top->usesStrategy());
		settle();
	}
	// Changing the backend must not detach a nested layer from its parent.
	EXPECT_EQ(nested->getParent(), below);
	EXPECT_EQ(below->getSublayers().size(), 1u);
}

TEST_F(Gtk3OverlayLayerTest, InvalidationsWithinAFrameGiveOneDrawAndHiddenWindowsCollect)
{
	IPtr<Gtk3Testing::RecordingPeer> content = colouredPeer(0xFF3366CC);
	Gtk3Window* window = openShown(content, {{100, 100}, {240, 160}});
	IPtr<Gtk3Testing::RecordingPeer> peer = colouredPeer(0xFFE02020);
	Gtk3OverlayLayer* layer = overlay(peer, window, {{20, 20}, {100, 60}});
	ASSERT_NE(layer, nullptr);
	settle();
	ASSERT_GE(layer->getDrawCount(), 1);

	// Draws whatever is still waiting, so the count taken next starts with nothing pending.
	layer->displayNow();
	const int32 before = layer->getDrawCount();
	layer->invalidateRect({{0, 0}, {10, 10}});
	layer->invalidateRect({{50, 30}, {10, 10}});
	EXPECT_TRUE(layer->hasPendingRedraw());
	EXPECT_EQ(layer->getDrawCount(), before);
	ASSERT_TRUE(Gtk3Testing::pumpUntil([&] { return layer->getDrawCount() > before; }));
	// One draw has been seen; the extra time would reveal a second one for the other rectangle.
	Gtk3Testing::pumpFor(milliseconds(100));
	EXPECT_EQ(layer->getDrawCount(), before + 1);
	// The single draw gets both rectangles separately, not one box around them.
	EXPECT_EQ(peer->lastDirty.size(), 2u);

	// Hidden: the rectangles only collect; shown again: drawn at once.
	window->setOccludedState(true);
	Gtk3Testing::pumpFor(milliseconds(50));
	// Read after a pause, so a draw caused by hiding the window would already be included.
	const int32 hidden = layer->getDrawCount();
	layer->invalidateRect({{0, 0}, {5, 5}});
	Gtk3Testing::pumpFor(milliseconds(100));
	EXPECT_EQ(layer->getDrawCount(), hidden);
	EXPECT_EQ(layer->getPendingRects().count(), 1u);
	window->setOccludedState(false);
	// The loop is not run between these two lines, so the draw has to happen inside the call that
	// shows the window again.
	EXPECT_EQ(layer->getDrawCount(), hidden + 1);
}

TEST_F(Gtk3OverlayLayerTest, FadesRiseSmoothlyAndTheModelValueIsFinalAtOnce)
{
	// The curve itself: slow at both ends, symmetric, rising.
	EXPECT_EQ(Gtk3OverlayLayer::easeInEaseOut(0), 0);
	// The exact ends matter: a fade that stopped just short of 1 would leave the layer slightly
	// transparent.
	EXPECT_EQ(Gtk3OverlayLayer::easeInEaseOut(1), 1);
	EXPECT_NEAR(Gtk3OverlayLayer::easeInEaseOut(0.5), 0.5, 1e-6);
	EXPECT_LT(Gtk3OverlayLayer::easeInEaseOut(0.2), 0.2);
	EXPECT_GT(Gtk3OverlayLayer::easeInEaseOut(0.8), 0.8);

	IPtr<Gtk3Testing::RecordingPeer> content = colouredPeer(0xFF3366CC);
	Gtk3Window* window = openShown(content, {{100, 100}, {240, 160}});
	IPtr<Gtk3Testing::RecordingPeer> peer = colouredPeer(0xFFE02020);
	Gtk3OverlayLayer* layer = overlay(peer, window, {{20, 20}, {100, 60}});
	ASSERT_NE(layer, nullptr);
	// No duration has been given yet, so the presented value follows at once. This is the starting
	// point of the fade.
	layer->setOpacity(0);
	EXPECT_EQ(layer->getPresentedOpacity(), 0);
	EXPECT_EQ(layer->setOpacityAnimationDuration(0.25f), ResultOk);
	const auto start = std::chrono::steady_clock::now();
	layer->setOpacity(1);
	// The value that was asked for is reported immediately, while the presented one still has to
	// travel there.
	EXPECT_EQ(layer->getModelOpacity(), 1);
	std::vector<double> seen;
	// Takes a sample at each check of the condition, so the list follows the fade in the order of
	// time.
	Gtk3Testing::pumpUntil([&] {
		seen.push_back(layer->getPresentedOpacity());
		return !layer->isFading();
	});
	const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
	// The real clock: at least the duration, not much more on a loaded machine.
	EXPECT_GE(took, 0.24);
	EXPECT_LT(took, 1.5);
	EXPECT_EQ(layer->getPresentedOpacity(), 1);
	// The presented value may pause between two samples but must not drop.
	EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
	// A plain jump from 0 to 1 would also be sorted. At least three samples well inside the range
	// show that the fade really passes through it.
	size_t between = 0;
	for(double value : seen)
		between += value > 0.01 && value < 0.99 ? 1 : 0;
	EXPECT_GE(between, 3u);
}

TEST_F(Gtk3OverlayLayerTest, WidthZeroHidesPressesPassAndAParentMayGoFirst)
{
	IPtr<Gtk3Testing::RecordingPeer> content = colouredPeer(0xFF3366CC);
	Gtk3Window* window = openShown(content, {{100, 100}, {240, 160}});
	IPtr<Gtk3Testing::RecordingPeer> peer = colouredPeer(0xFFE02020);
	Gtk3OverlayLayer* layer = overlay(peer, window, {{20, 20}, {100, 60}});
	ASSERT_NE(layer, nullptr);
	settle();
	GtkWidget* view = window->getView()->getWidget();
	// The layer spans x 20 to 120 and y 20 to 80, so this point shows the layer while it is
	// visible and the content while it is not.
	EXPECT_EQ(Gtk3Testing::pixelAt(view, 50, 50), 0xE02020);
	layer->setFrame(20, 20, 0, 60);
	settle();
	EXPECT_EQ(Gtk3Testing::pixelAt(view, 50, 50), 0x3366CC);
	// The left edge is between two pixels on purpose. The layer must come back from zero width and
	// still cover the point completely.
	layer->setFrame(20.3, 20, 100, 60);
	settle();
	EXPECT_EQ(Gtk3Testing::pixelAt(view, 50, 50), 0xE02020);

	// A press over the layer is the window's.
	gtk_window_present(window->getNativeWindow());
	Gtk3Testing::pumpUntil([&] { return gtk_window_is_active(window->getNativeWindow()); });
	// The faked pointer works in screen coordinates, so the point is converted in place from the
	// view's.
	Geometry::Point point{50, 50};
	window->getView()->viewToScreen(point);
	Gtk3Testing::fakeMotion(int(point.x), int(point.y));
	// Cleared after the motion, but its event may still arrive later. That is why the wait looks
	// for a press and not just for any record.
	content->mice.clear();
	Gtk3Testing::fakeButton(1, true);
	Gtk3Testing::fakeButton(1, false);
	ASSERT_TRUE(Gtk3Testing::pumpUntil([&] {
		for(const MouseEventRecord& mouse : content->mice)
			if(mouse.kind == MouseEventRecord::kDown)
				return true;
		return false;
	}));
	// Checked only after the window has its press, so an empty list means the layer was passed
	// over and not that the event is still on its way.
	EXPECT_TRUE(peer->mice.empty());

	// The parent goes first: the layer stays alone; its timers go with it.
	layer->setOpacityAnimationDuration(1);
	// Leaves both a fade and a redraw waiting when the parent goes, so that destroying the window
	// has something to cancel.
	layer->setOpacity(0.5);
	layer->invalidateRect({{0, 0}, {5, 5}});
	// The fixture still lists this window and destroys it again at the end, so a second call must
	// do no harm.
	window->destroy();
	EXPECT_EQ(layer->getParent(), nullptr);
	EXPECT_FALSE(layer->isFading());
	EXPECT_FALSE(layer->hasPendingRedraw());
	// A layer without a parent must still accept changes; they simply have nowhere to show.
	layer->invalidateRect({{0, 0}, {5, 5}});
	layer->setFrame(0, 0, 10, 10);
	Gtk3Testing::pumpFor(milliseconds(50));
	layer->destroy();
	// After its own `destroy()` the object still exists, held by the fixture, but it answers that
	// it is no longer usable.
	EXPECT_EQ(layer->setZPosition(3), ResultNotInitialized);
}

TEST_F(Gtk3OverlayLayerTest, ALayerLetGoMidFadeTakesItsTimersAndFreesItsOwnLayers)
{
	IPtr<Gtk3Testing::RecordingPeer> content = colouredPeer(0xFF3366CC);
	Gtk3Window* window = openShown(content, {{100, 100}, {240, 160}});
	ASSERT_NE(window, nullptr);
	IPtr<Gtk3Testing::RecordingPeer> red = colouredPeer(0xFFE02020);
	IPtr<Gtk3Testing::RecordingPeer> green = colouredPeer(0xFF20C040);
	Gtk3OverlayLayer* layer = overlay(red, window, {{20, 20}, {100, 60}});
	ASSERT_NE(layer, nullptr);
	Gtk3OverlayLayer* nested = overlay(green, layer, {{10, 10}, {20, 20}});
	ASSERT_NE(nested, nullptr);
	settle();
	GtkWidget* view = window->getView()->getWidget();
	// The nested layer covers 30 to 50 on both axes, so this point belongs to its parent alone.
	EXPECT_EQ(Gtk3Testing::pixelAt(view, 60, 60), 0xE02020);

	// A fade and a paced redraw are both waiting when the last reference goes: neither may
	// fire into the freed layer (the sanitizer sees it), and the window forgets it.
	layer->setOpacityAnimationDuration(1);
	layer->setOpacity(0.2f);
	layer->invalidateRect({{0, 0}, {5, 5}});
	ASSERT_TRUE(layer->isFading());
	ASSERT_TRUE(layer->hasPendingRedraw());
	// Drops the only reference to the layer, which was created first and so is the first entry.
	// From here on `layer` points to freed memory and must not be used; `nested` is still held by
	// the list.
	overlays.erase(overlays.begin());
	EXPECT_TRUE(window->getSublayers().empty());
	// Its own layer lives on, parentless.
	EXPECT_EQ(nested->getParent(), nullptr);
	nested->invalidateRect({{0, 0}, {5, 5}});
	// Long enough for the redraw and several steps of the one-second fade to come due, had their
	// timers survived.
	Gtk3Testing::pumpFor(milliseconds(300));
	// The window has repainted the place that the released layer covered.
	EXPECT_EQ(Gtk3Testing::pixelAt(view, 60, 60), 0x3366CC);
}

TEST_F(Gtk3OverlayLayerTest, FramesAlignOutwardsToDevicePixels)
{
	// The near edges are rounded down and the far edges up, in device pixels. At scale 2 the left
	// edge 0.3 is 0.6 pixels and becomes 0; the right edge 10.3 is 20.6 and becomes 21, which is
	// 10.5 again in view units. A scale that is negative or not a number counts as 1. A rectangle
	// with a NaN in it gives an empty one, and a negative width becomes 0.
	struct Case
	{
		Geometry::Rect rect;
		double scale;
		Geometry::Rect aligned;
	};
	const double nan = std::numeric_limits<double>::quiet_NaN();
	const Case cases[] = {
	    {{{0.3, 0.3}, {10, 10}}, 2, {{0, 0}, {10.5, 10.5}}},
	    {{{0.5, 0}, {10, 10}}, 1, {{0, 0}, {11, 10}}},
	    {{{1, 2}, {3, 4}}, 1, {{1, 2}, {3, 4}}},
	    {{{0.25, 0}, {0.5, 1}}, 2, {{0, 0}, {1, 1}}},
	    {{{0.3, 0.3}, {10, 10}}, nan, {{0, 0}, {11, 11}}},
	    {{{0.3, 0.3}, {10, 10}}, -2, {{0, 0}, {11, 11}}},
	    {{{nan, 0}, {10, 10}}, 1, {}},
	    {{{0, 0}, {-5, 10}}, 1, {{0, 0}, {0, 10}}},
	};
	for(const Case& test : cases)
		EXPECT_EQ(Gtk3OverlayLayer::alignToPixels(test.rect, test.scale), test.aligned)
		    << test.rect.left() << "," << test.rect.top() << " at " << test.scale;
}

TEST_F(Gtk3OverlayLayerTest, TheDirectLayerStoresEachRectangleOnce)
{
	IPtr<Gtk3Testing::RecordingPeer> peer = colouredPeer(0xFFE02020);
	Gtk3OverlayViewLayer layer(peer, factory->getGraphicsFactory());
	ASSERT_TRUE(layer.resize(100, 50, 1));
	// Each number is cut down on its own, so 99.5 by 49.5 becomes 99 by 49. This differs from the
	// outward alignment of overlay frames, which would give 100 by 50 here.
	layer.display({{0.5, 0.5}, {99.5, 49.5}});
	// Without rectangles the box is drawn, whole numbers only.
	EXPECT_EQ(peer->lastDirty, (std::vector<Geometry::Rect>{{{0, 0}, {99, 49}}}));

	layer.setNeedsDisplayInRect({{1, 1}, {5, 5}});
	// The same rectangle again must not lead to a second entry.
	layer.setNeedsDisplayInRect({{1, 1}, {5, 5}});
	EXPECT_EQ(layer.getDirtyRects().count(), 1u);
	// Called with stored rectangles waiting, it draws those and clears both the list and the flag.
	layer.display({});
	EXPECT_FALSE(layer.needsDisplay());
	// An empty rectangle is not stored, but it still asks for a display.
	layer.setNeedsDisplayInRect({{1, 1}, {0, 5}});
	EXPECT_EQ(layer.getDirtyRects().count(), 0u);
	EXPECT_TRUE(layer.needsDisplay());
	const double infinity = std::numeric_limits<double>::infinity();
	// The far edge cannot be had by adding here, because minus infinity plus infinity is not a
	// number. The rectangle has to be cut to the layer's 100 by 50 all the same.
	layer.setNeedsDisplayInRect({{-infinity, -infinity}, {infinity, infinity}});
	ASSERT_EQ(layer.getDirtyRects().count(), 1u);
	EXPECT_EQ(layer.getDirtyRects().at(0), (Geometry::Rect{{0, 0}, {100, 50}}));
}

TEST_F(Gtk3OverlayLayerTest, ThePropertyObserverLetsGoOfWhatItWatches)
{
	GtkWidget* label = gtk_label_new("a");
	// A new widget has only a floating reference. No container takes this one, so the test claims
	// it and can later decide exactly when the label dies.
	g_object_ref_sink(label);
	std::vector<std::string> told;
	{
		Gtk3PropertyObserver observer;
		observer.setCallback([&](const std::string& property, GObject*) { told.push_back(property); });
		observer.addObserve(G_OBJECT(label), "label");
		// The label has no such property, so no record is made and the count stays at 1.
		observer.addObserve(G_OBJECT(label), "no-such-property");
		EXPECT_EQ(observer.getCount(), 1u);
		// The change is reported within the call itself, without running the loop.
		gtk_label_set_text(GTK_LABEL(label), "b");
		EXPECT_EQ(told, std::vector<std::string>{"label"});
		// Another property than the one watched changes nothing.
		observer.removeObserve(G_OBJECT(label), "angle");
		EXPECT_EQ(observer.getCount(), 1u);
		observer.removeAll();
		gtk_label_set_text(GTK_LABEL(label), "c");
		EXPECT_EQ(told.size(), 1u);

		// The watched object goes first: its record goes with it.
		observer.addObserve(G_OBJECT(label), "label");
		observer.addObserve(G_OBJECT(label), "label");
		// The test holds the last reference, so the label is freed right here, and the count must
		// be zero without a further call to the observer.
		g_object_unref(label);
		EXPECT_EQ(observer.getCount(), 0u);
	}

	// The observer goes first: the object's later changes reach nobody.
	GtkWidget* kept = gtk_label_new("a");
	g_object_ref_sink(kept);
	told.clear();
	{
		// Has a scope of its own, so the observer is gone while the label lives on with two
		// properties still being watched.
		Gtk3PropertyObserver observer;
		observer.setCallback([&](const std::string& property, GObject*) { told.push_back(property); });
		observer.addObserve(G_OBJECT(kept), "label");
		observer.addObserve(G_OBJECT(kept), "angle");
	}
	gtk_label_set_text(GTK_LABEL(kept), "b");
	gtk_label_set_angle(GTK_LABEL(kept), 90);
	EXPECT_TRUE(told.empty());
	g_object_unref(kept);
}

} // namespace Quillmark::UI::Platform::Gtk3
