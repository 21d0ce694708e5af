/*
 * Opens real GTK 3 windows, feeds them synthetic pointer, wheel and key input or calls the view
 * directly, and checks what comes out. Results show up in three places: the records of the
 * recording peer behind a window, the strings heard by the fixture's context, and the pixels on
 * the screen. Input and painting are handled when the GTK loop runs, so a test sends something,
 * pumps until a condition holds, and then asserts that condition again, since a wait can end
 * without it. Records are cleared just before the input under test so that earlier events don't
 * count.
 */
#include "platform/flatcanvas/IPlatformBitmap.h"
#include "platform/gtk3/Gtk3EventHandler.h"
#include "platform/gtk3/Gtk3View.h"
#include "platform/gtk3/Gtk3Window.h"
#include "platform/gtk3/tests/Gtk3TestSupport.h"
#include "ui/platform/KeyCode.h"

#include <X11/keysym.h>
#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace Quillmark::UI::Platform::Gtk3 {

namespace Gtk3ViewTesting {

using std::chrono::milliseconds;

constexpr uint32 kViewTestFlags = kWindowSizable | kWindowCloseButton | kWindowTitle | kWindowFrame;

// Fixture that holds a reference to each window made through open(), so tests can work with raw
// pointers and may return early from a failed assertion without cleaning up.
class Gtk3ViewTest : public Gtk3Testing::Gtk3PlatformTest
{
protected:
	// The order matters: windows are destroyed while their references are still held, then the
	// references go, and the loop runs briefly so that pending GTK work is done before the base
	// class tears down.
	void TearDown() override
	{
		// Some tests destroy their window themselves and it still stands in this list, so
		// destroy() has to bear a second call.
		for(IPtr<Gtk3Window>& window : windows)
			window->destroy();
		windows.clear();
		// The draw mode is static and would carry over into the next test; -1 puts the default
		// back.
		Gtk3View::setDrawModeForTesting(-1);
		Gtk3Testing::pumpFor(milliseconds(30));
		Gtk3PlatformTest::TearDown();
	}

	// Returns null if no window could be made. Otherwise the fixture keeps the reference and the
	// caller gets a borrowed pointer, valid until TearDown().
	Gtk3Window* open(Gtk3Testing::RecordingPeer* peer, uint8 kind, uint32 flags, const Geometry::Rect& frame,
	                 void* owner = nullptr)
	{
		IWindow* made = Gtk3Testing::makeWindow(peer, kind, flags, frame, owner);
		if(!made)
			return nullptr;
		// The cast is unchecked: it relies on makeWindow() giving a Gtk3Window for the kinds used
		// here.
		auto* window = static_cast<Gtk3Window*>(made);
		windows.push_back(owned(window));
		return window;
	}

	// Returns once the window is really on the screen, because coordinates, pixels and synthetic
	// input mean nothing before that.
	void showAndWait(Gtk3Window* window, uint32 options = 0)
	{
		window->show(true, options);
		GtkWidget* view = window->getView()->getWidget();
		// An unallocated GTK widget reports a size of 1 by 1, so a width above 1 means that layout
		// has happened. The GdkWindow is null until the widget is realized, hence the check before
		// asking whether it is viewable.
		Gtk3Testing::pumpUntil([&] {
			GdkWindow* own = gtk_widget_get_window(view);
			return own && gdk_window_is_viewable(own) && window->getView()->getSize().width > 1;
		});
		Gtk3Testing::pumpFor(milliseconds(150));
	}

	// The pixel of the view at a point (in points), as the screen shows it.
	static int64 viewPixel(Gtk3Window* window, int x, int y)
	{
		return Gtk3Testing::pixelAt(window->getView()->getWidget(), x, y);
	}

	// Where a view point lies on the screen.
	static Geometry::Point onScreen(Gtk3Window* window, double x, double y)
	{
		// viewToScreen() converts in place, so the point is both input and result.
		Geometry::Point point{x, y};
		window->getView()->viewToScreen(point);
		return point;
	}

	std::vector<IPtr<Gtk3Window>> windows;
};

} // namespace Gtk3ViewTesting

using namespace Gtk3ViewTesting;

// ---- drawing ----

TEST_F(Gtk3ViewTest, ColouredChildViewsAreDrawnInEveryMode)
{
	// The scale is that of monitor 0, so the capture checks below hold if the window opens on that
	// monitor.
	const int scale = gdk_monitor_get_scale_factor(gdk_display_get_monitor(gdk_display_get_default(), 0));
	struct Mode
	{
		// A plain integer and not the enum, so that -1 can stand in the table beside the two real
		// modes.
		int32 mode;
		const char* name;
		bool backBuffer;
	};
	// -1 is the default, the back-buffer strategy ("--windowbackbuffer" unset).
	const Mode modes[] = {{int32(Gtk3DrawMode::kDirect), "direct", false},
	                      {int32(Gtk3DrawMode::kBackBuffer), "bitmap", true},
	                      {-1, "default", true}};
	for(const Mode& mode : modes)
	{
		SCOPED_TRACE(mode.name);
		// Set before the window is opened, so that nothing of it is drawn in the mode of the
		// previous round.
		Gtk3View::setDrawModeForTesting(mode.mode);
		IPtr<Gtk3Testing::RecordingPeer> peer = owned(new Gtk3Testing::RecordingPeer);
		peer->colour = 0xFFCC2020;
		// Rectangles are origin and size: the first child covers x 20 to 80 and y 20 to 60, the
		// second x 120 to 170 and y 60 to 110.
		peer->children = {{{{20, 20}, {60, 40}}, 0xFF2040E0}, {{{120, 60}, {50, 50}}, 0xFF20C040}};
		Gtk3Window* window = open(peer, kWindowKindDocument, kViewTestFlags, {{200, 200}, {240, 160}});
		ASSERT_NE(window, nullptr);
		showAndWait(window);
		EXPECT_EQ(window->getView()->hasBackBuffer(), mode.backBuffer);
		EXPECT_GT(peer->draws, 0);
		// The suffix keeps pictures taken at a higher scale apart from those taken at scale 1.
		std::string name = std::string("view-") + mode.name + (scale > 1 ? "-scale2" : "");
		Gtk3Testing::screenshot(window->getView()->getWidget(), name.c_str());
		// Points (5, 5) and (230, 150) lie outside both children, near opposite corners of the 240
		// by 160 view, so they show the peer's own colour across the whole area. (40, 30) and
		// (140, 80) fall inside the first and second child. The screen has no alpha, so 0xFFCC2020
		// reads back as 0xCC2020.
		EXPECT_EQ(viewPixel(window, 5, 5), 0xCC2020);
		EXPECT_EQ(viewPixel(window, 40, 30), 0x2040E0);
		EXPECT_EQ(viewPixel(window, 140, 80), 0x20C040);
		EXPECT_EQ(viewPixel(window, 230, 150), 0xCC2020);

		// A part invalidated alone is drawn alone.
		peer->children[0].second = 0xFFF0F020;
		// Taken before the invalidation, so that the wait below ends on a new draw and not on an
		// earlier one.
		const int32 before = peer->draws;
		window->invalidateRect({{20, 20}, {60, 40}});
		Gtk3Testing::pumpUntil([&] { return peer->draws > before; });
		Gtk3Testing::pumpFor(milliseconds(50));
		ASSERT_FALSE(peer->lastDirty.empty());
		// The invalidated part is 60 wide and two points of slack are allowed for rounding; a
		// redraw of the whole view would give 240.
		EXPECT_LE(peer->lastDirty.front().size.width, 62);
		EXPECT_EQ(viewPixel(window, 40, 30), 0xF0F020);

		// A capture copies the view's pixels at the window's scale.
		double captured = 0;
		IPtr<FUnknown> image = owned(window->captureImage(captured, nullptr));
		ASSERT_NE(image, nullptr);
		EXPECT_EQ(captured, double(scale));
		void* bitmap = nullptr;
		ASSERT_EQ(image->queryInterface(Graphics::IPlatformBitmap::iid, &bitmap), ResultOk);
		IPtr<Graphics::IPlatformBitmap> pixels = owned(static_cast<Graphics::IPlatformBitmap*>(bitmap));
		double width = 0;
		double height = 0;
		// The size is in device pixels: at scale 2 the 240 by 160 view gives 480 by 320.
		pixels->getPixelSize(width, height);
		EXPECT_EQ(width, 240.0 * scale);
		EXPECT_EQ(height, 160.0 * scale);
		const Geometry::Rect part{{20, 20}, {10, 10}};
		IPtr<FUnknown> piece = owned(window->captureImage(captured, &part));
		ASSERT_NE(piece, nullptr);
		// The next round opens its window at the same place, and a window left here could show in
		// the pixels it reads.
		window->destroy();
	}
}

// The loop isn't run between an invalidation and its check, so the pending list is seen before a
// paint can empty it.
TEST_F(Gtk3ViewTest, BackgroundsAndInvalidationEdgeCases)
{
	Gtk3View::setDrawModeForTesting(int32(Gtk3DrawMode::kBackBuffer));
	IPtr<Gtk3Testing::RecordingPeer> peer = owned(new Gtk3Testing::RecordingPeer);
	Gtk3Window* window = open(peer, kWindowKindDocument, kViewTestFlags, {{200, 200}, {200, 100}});
	showAndWait(window);
	Gtk3View* view = window->getView();
	// Infinite is the whole view, not a number nothing.
	const double infinity = std::numeric_limits<double>::infinity();
	window->invalidateRect({{0, 0}, {infinity, infinity}});
	ASSERT_EQ(view->getPendingRects().count(), 1u);
	EXPECT_EQ(view->getPendingRects().at(0), (Geometry::Rect{{0, 0}, {200, 100}}));
	// Empties the pending list, so that the counts that follow start from zero.
	view->flushBackBuffer();
	// A rectangle with a NaN coordinate is dropped whole and leaves nothing pending.
	window->invalidateRect({{std::nan(""), 0}, {10, 10}});
	EXPECT_EQ(view->getPendingRects().count(), 0u);
	// Two halves that make a rectangle become one.
	window->invalidateRect({{0, 0}, {10, 10}});
	// The two share their top and height and meet at x = 10, so they join without covering any
	// extra area: 0 to 10 and 10 to 20 give a width of 20.
	window->invalidateRect({{10, 0}, {10, 10}});
	ASSERT_EQ(view->getPendingRects().count(), 1u);
	EXPECT_EQ(view->getPendingRects().at(0), (Geometry::Rect{{0, 0}, {20, 10}}));

	// Opacity 1 over a see-through background stays non-opaque.
	window->setBackgroundColor(0x80FF0000);
	// The background's top byte is its alpha: 0x80 lets the desktop through, 0xFF doesn't. Both
	// the background and the opacity have to be solid for isOpaque() to be true.
	window->setOpacity(1.0);
	EXPECT_FALSE(window->isOpaque());
	window->setBackgroundColor(0xFFFF0000);
	window->setOpacity(1.0);
	EXPECT_TRUE(window->isOpaque());
	// NaN is ignored and the last valid opacity stays.
	window->setOpacity(std::nan(""));
	EXPECT_EQ(window->getOpacity(), 1.0);

	// After the peer goes nothing is drawn and nothing is pending.
	window->Gtk3BaseWindow::destroy();
	// The qualified call above runs the base class's destroy() and no override. The window can
	// still be called because the fixture holds a reference.
	window->invalidateRect({{0, 0}, {10, 10}});
	EXPECT_EQ(view->getPendingRects().count(), 0u);
}

// ---- input ----

TEST_F(Gtk3ViewTest, PressesMovesAndCrossingsArriveInViewCoordinates)
{
	IPtr<Gtk3Testing::RecordingPeer> peer = owned(new Gtk3Testing::RecordingPeer);
	Gtk3Window* window = open(peer, kWindowKindDocument, kViewTestFlags, {{300, 300}, {300, 200}});
	// Parks the pointer outside the window, which starts at (300, 300), so that the later motion
	// really enters the view.
	Gtk3Testing::fakeMotion(5, 5);
	showAndWait(window);
	Gtk3Testing::pumpUntil([&] { return gtk_window_is_active(window->getNativeWindow()); });
	const Geometry::Point inside = onScreen(window, 50, 40);
	peer->mice.clear();
	Gtk3Testing::fakeMotion(int(inside.x), int(inside.y));
	Gtk3Testing::pumpUntil([&] { return !peer->mice.empty(); });
	ASSERT_FALSE(peer->mice.empty());
	EXPECT_EQ(peer->mice.back().kind, MouseEventRecord::kMove);
	EXPECT_EQ(peer->mice.back().x, 50);
	EXPECT_EQ(peer->mice.back().y, 40);

	peer->mice.clear();
	Gtk3Testing::fakeButton(1, true);
	// Waits for the first press to arrive before the release and the second button are sent.
	Gtk3Testing::pumpUntil([&] { return !peer->mice.empty(); });
	Gtk3Testing::fakeButton(1, false);
	Gtk3Testing::fakeButton(3, true);
	Gtk3Testing::fakeButton(3, false);
	// Leaves out moves, which may come in between, and returns a copy, so the result stays valid
	// while the peer records more.
	auto presses = [&] {
		std::vector<MouseEventRecord> found;
		for(const MouseEventRecord& record : peer->mice)
			if(record.kind != MouseEventRecord::kMove)
				found.push_back(record);
		return found;
	};
	Gtk3Testing::pumpUntil([&] { return presses().size() >= 4; });
	ASSERT_GE(presses().size(), 4u);
	const std::vector<MouseEventRecord> pressed = presses();
	EXPECT_EQ(pressed[0].kind, MouseEventRecord::kDown);
	EXPECT_EQ(pressed[0].buttons, 1);
	EXPECT_EQ(pressed[0].x, 50);
	EXPECT_EQ(pressed[0].y, 40);
	EXPECT_EQ(pressed[1].kind, MouseEventRecord::kUp);
	EXPECT_EQ(pressed[2].kind, MouseEventRecord::kDown);
	// The field is a mask of held buttons, not a button number: button 1 gives 1 and button 3
	// gives 4. The first button is already up, so its bit is gone.
	EXPECT_EQ(pressed[2].buttons, 4);
	EXPECT_EQ(pressed[3].kind, MouseEventRecord::kUp);
	EXPECT_EQ(Gtk3BaseWindow::getMouseTrackingWindow(), nullptr);

	peer->mice.clear();
	Gtk3Testing::fakeMotion(5, 5);
	// Moves may be recorded on the way out, so the wait looks at the last record and not at the
	// first.
	Gtk3Testing::pumpUntil([&] {
		return !peer->mice.empty() && peer->mice.back().kind == MouseEventRecord::kLeave;
	});
	ASSERT_FALSE(peer->mice.empty());
	EXPECT_EQ(peer->mice.back().kind, MouseEventRecord::kLeave);
	// A leave has no real flags; it carries the value with all bits set.
	EXPECT_EQ(peer->mice.back().flags, uint32(-1));
	EXPECT_FALSE(window->getView()->isMouseInside());
}

// X keeps sending pointer events to the pressed window until the button is released, even when the
// pointer is outside. The view must therefore report the release first and the leave after it.
TEST_F(Gtk3ViewTest, APressThatLeavesTheWindowAtOnceIsReleasedThereBeforeTheLeave)
{
	IPtr<Gtk3Testing::RecordingPeer> peer = owned(new Gtk3Testing::RecordingPeer);
	Gtk3Window* window = open(peer, kWindowKindDocument, kViewTestFlags, {{300, 300}, {300, 200}});
	Gtk3Testing::fakeMotion(5, 5);
	showAndWait(window);
	Gtk3Testing::pumpUntil([&] { return gtk_window_is_active(window->getNativeWindow()); });
	const Geometry::Point inside = onScreen(window, 50, 40);
	Gtk3Testing::fakeMotion(int(inside.x), int(inside.y));
	Gtk3Testing::pumpUntil([&] { return !peer->mice.empty(); });
	Gtk3Testing::fakeButton(1, true);
	Gtk3Testing::pumpUntil([&] { return peer->mice.back().kind == MouseEventRecord::kDown; });
	peer->mice.clear();
	// Out in one step and released at once.
	Gtk3Testing::fakeMotion(5, 5);
	// The loop doesn't run between the motion and the release, so both are waiting when the view
	// handles the first of them.
	Gtk3Testing::fakeButton(1, false);
	auto crossingsAndReleases = [&] {
		std::vector<int32> kinds;
		for(const MouseEventRecord& record : peer->mice)
			if(record.kind != MouseEventRecord::kMove)
				kinds.push_back(record.kind);
		return kinds;
	};
	Gtk3Testing::pumpUntil([&] { return crossingsAndReleases().size() >= 2; });
	// Extra time for a surplus event to arrive, since the comparison below takes exactly one
	// release and one leave, in that order.
	Gtk3Testing::pumpFor(milliseconds(100));
	EXPECT_EQ(crossingsAndReleases(), (std::vector<int32>{MouseEventRecord::kUp, MouseEventRecord::kLeave}));
	EXPECT_EQ(Gtk3BaseWindow::getMouseTrackingWindow(), nullptr);
	EXPECT_FALSE(window->getView()->isMouseInside());
}

TEST_F(Gtk3ViewTest, MovesAfterAPressGoToAPopupOpenedByIt)
{
	IPtr<Gtk3Testing::RecordingPeer> peer = owned(new Gtk3Testing::RecordingPeer);
	Gtk3Window* window = open(peer, kWindowKindDocument, kViewTestFlags, {{300, 300}, {300, 200}});
	showAndWait(window);
	IPtr<Gtk3Testing::RecordingPeer> popupPeer = owned(new Gtk3Testing::RecordingPeer);
	Gtk3Window* popup = nullptr;
	const Geometry::Point press = onScreen(window, 30, 30);
	// The popup is opened from inside the handler, while the press is still being delivered. The
	// pointer doubles as a guard, so a second press opens no other popup.
	peer->onMouse = [&](const MouseEventRecord& event) {
		if(event.kind != MouseEventRecord::kDown || popup)
			return;
		popup = open(popupPeer, kWindowKindPopup, kWindowNoActivate, {{press.x + 100, press.y}, {120, 100}},
		             window->getNativeHandle());
		popup->show(true, IWindow::kDoNotActivate);
	};
	Gtk3Testing::fakeMotion(int(press.x), int(press.y));
	Gtk3Testing::pumpFor(milliseconds(100));
	Gtk3Testing::fakeButton(1, true);
	Gtk3Testing::pumpUntil([&] { return popup != nullptr; });
	ASSERT_NE(popup, nullptr);
	// Tracking has passed to the popup although the button went down in the first window.
	EXPECT_EQ(Gtk3BaseWindow::getMouseTrackingWindow(), popup);
	Gtk3Testing::pumpFor(milliseconds(200));
	// The popup's corner is at press.x + 100 and press.y, so this point is (10, 20) inside it.
	Gtk3Testing::fakeMotion(int(press.x + 110), int(press.y + 20));
	Gtk3Testing::pumpUntil([&] { return !popupPeer->mice.empty(); });
	Gtk3Testing::fakeButton(1, false);
	Gtk3Testing::pumpUntil([&] {
		return !popupPeer->mice.empty() && popupPeer->mice.back().kind == MouseEventRecord::kUp;
	});
	ASSERT_FALSE(popupPeer->mice.empty());
	const MouseEventRecord& moved = popupPeer->mice.front();
	EXPECT_EQ(moved.kind, MouseEventRecord::kMove);
	// The button is still held from the press in the other window, and the popup's move has to say
	// so.
	EXPECT_EQ(moved.buttons, 1);
	// In the popup's own coordinates.
	EXPECT_NEAR(moved.x, 10, 1);
	EXPECT_NEAR(moved.y, 20, 1);
	EXPECT_EQ(popupPeer->mice.back().kind, MouseEventRecord::kUp);
	EXPECT_EQ(Gtk3BaseWindow::getMouseTrackingWindow(), nullptr);
}

TEST_F(Gtk3ViewTest, WheelsGiveLineStepsWithTheirSignsAndShiftScrollsSideways)
{
	IPtr<Gtk3Testing::RecordingPeer> peer = owned(new Gtk3Testing::RecordingPeer);
	Gtk3Window* window = open(peer, kWindowKindDocument, kViewTestFlags, {{300, 300}, {300, 200}});
	showAndWait(window);
	const Geometry::Point inside = onScreen(window, 60, 70);
	Gtk3Testing::fakeMotion(int(inside.x), int(inside.y));
	Gtk3Testing::pumpFor(milliseconds(100));
	// X reports wheel steps as presses of buttons 4 to 7, so the input here is a button and the
	// expected result a pair of deltas.
	struct Step
	{
		unsigned button;
		bool shift;
		double deltaX;
		double deltaY;
	};
	// 4 away from the user, 5 towards, 6 left, 7 right.
	const Step steps[] = {{4, false, 0, 1}, {5, false, 0, -1}, {6, false, 1, 0}, {7, false, -1, 0}, {4, true, 1, 0}};
	for(const Step& step : steps)
	{
		SCOPED_TRACE(testing::Message() << "button " << step.button << (step.shift ? " with Shift" : ""));
		peer->wheels.clear();
		if(step.shift)
			Gtk3Testing::fakeKey(XK_Shift_L, true);
		Gtk3Testing::fakeButton(step.button, true);
		Gtk3Testing::fakeButton(step.button, false);
		if(step.shift)
			Gtk3Testing::fakeKey(XK_Shift_L, false);
		Gtk3Testing::pumpUntil([&] { return !peer->wheels.empty(); });
		// One press and release pair must give exactly one wheel event: the release adds none.
		ASSERT_EQ(peer->wheels.size(), 1u);
		const WheelEventRecord& wheel = peer->wheels.front();
		// Shift moves the vertical step to the horizontal axis and keeps its sign: button 4 gives
		// (0, 1) alone and (1, 0) with Shift.
		EXPECT_EQ(wheel.deltaX, step.deltaX);
		EXPECT_EQ(wheel.deltaY, step.deltaY);
		EXPECT_EQ(wheel.preciseDeltaX, step.deltaX);
		EXPECT_EQ(wheel.preciseDeltaY, step.deltaY);
		EXPECT_EQ(wheel.x, 60);
		EXPECT_EQ(wheel.y, 70);
		// Never inverted; Shift is bit 1; line steps are not precise.
		EXPECT_EQ(wheel.phase, step.shift ? 2 : 0);
	}
	// A pinch is a Command wheel with the scale change as magnification.
	peer->wheels.clear();
	// Called directly, without a synthetic gesture. The change of 0.1 arrives as the line delta,
	// and a hundred times that, 10.0, as the precise delta.
	window->getView()->onPinch(0.1, 10, 20);
	ASSERT_EQ(peer->wheels.size(), 1u);
	EXPECT_DOUBLE_EQ(peer->wheels[0].deltaY, 0.1);
	EXPECT_DOUBLE_EQ(peer->wheels[0].preciseDeltaY, 10.0);
	EXPECT_EQ(peer->wheels[0].modifiers, kCommand);
	EXPECT_EQ(peer->wheels[0].phase, 4);
	EXPECT_EQ(context.count("modifiers 4"), 1);
}

TEST_F(Gtk3ViewTest, KeysModifierKeysAndTheKeypadDuringAModalPhase)
{
	IPtr<Gtk3Testing::RecordingPeer> peer = owned(new Gtk3Testing::RecordingPeer);
	Gtk3Window* window = open(peer, kWindowKindDocument, kViewTestFlags, {{300, 300}, {300, 200}});
	showAndWait(window);
	// Keys go to the active window and there to the focused widget, so both must be settled first;
	// without them the rest of the test has no meaning.
	ASSERT_TRUE(Gtk3Testing::pumpUntil([&] { return gtk_window_is_active(window->getNativeWindow()); }));
	gtk_widget_grab_focus(window->getView()->getWidget());
	Gtk3Testing::fakeKey(XK_a, true);
	Gtk3Testing::fakeKey(XK_a, false);
	Gtk3Testing::pumpUntil([&] { return peer->keys.size() >= 2; });
	ASSERT_GE(peer->keys.size(), 2u);
	EXPECT_EQ(peer->keys[0].kind, KeyEventRecord::kDown);
	EXPECT_EQ(KeyCode::fromNumber(peer->keys[0].key).character, u'a');
	EXPECT_EQ(peer->keys[1].kind, KeyEventRecord::kUp);

	// Modifier keys alone are key messages with the modifier's virtual key and no character.
	peer->keys.clear();
	Gtk3Testing::fakeKey(XK_Control_L, true);
	Gtk3Testing::fakeKey(XK_Control_L, false);
	Gtk3Testing::pumpUntil([&] { return peer->keys.size() >= 2; });
	ASSERT_EQ(peer->keys.size(), 2u);
	EXPECT_EQ(peer->keys[0].kind, KeyEventRecord::kDown);
	EXPECT_EQ(KeyCode::fromNumber(peer->keys[0].key).virtualKey, 55);
	EXPECT_EQ(KeyCode::fromNumber(peer->keys[0].key).character, 0);
	// X gives the modifier state from just before an event, so raw state would lack Control on its
	// own press and still hold it on its release. The expected values are the state after the
	// event: kCommand on the way down, 0 on the way up.
	EXPECT_EQ(KeyCode::fromNumber(peer->keys[0].key).modifiers, kCommand);
	EXPECT_EQ(peer->keys[1].kind, KeyEventRecord::kUp);
	EXPECT_EQ(KeyCode::fromNumber(peer->keys[1].key).modifiers, 0);

	// During a modal phase the keypad reaches the view before any menu accelerator.
	GtkAccelGroup* accelerators = gtk_accel_group_new();
	int32 accelerated = 0;
	// The unary plus turns the captureless lambda into the plain function pointer that GTK needs;
	// the counter reaches it as user data. Returning true marks the accelerator as handled.
	GClosure* closure = g_cclosure_new(G_CALLBACK(+[](GtkAccelGroup*, GObject*, guint, GdkModifierType, gpointer counter) {
		                                   ++*static_cast<int32*>(counter);
		                                   return gboolean(true);
	                                   }),
	                                   &accelerated, nullptr);
	gtk_accel_group_connect(accelerators, GDK_KEY_KP_1, GdkModifierType(0), GtkAccelFlags(0), closure);
	gtk_window_add_accel_group(window->getNativeWindow(), accelerators);
	peer->keys.clear();
	Gtk3Testing::fakeKey(XK_KP_End, true);
	Gtk3Testing::fakeKey(XK_KP_End, false);
	Gtk3Testing::pumpFor(milliseconds(200));
	// A baseline for the modal phase below. How many keys arrived outside that phase isn't itself
	// checked.
	const size_t outsideModal = peer->keys.size();
	// 1 starts the modal phase and the later call with 2 ends it; the keypad input has to lie
	// between them.
	window->runModal(1);
	Gtk3Testing::fakeKey(XK_KP_End, true);
	Gtk3Testing::fakeKey(XK_KP_End, false);
	Gtk3Testing::pumpUntil([&] { return peer->keys.size() > outsideModal; });
	window->runModal(2);
	EXPECT_GT(peer->keys.size(), outsideModal);
	EXPECT_EQ(accelerated, 0);
	// The closure holds the address of a local counter, so the group must leave the window before
	// this function returns.
	gtk_window_remove_accel_group(window->getNativeWindow(), accelerators);
	g_object_unref(accelerators);
}

TEST_F(Gtk3ViewTest, EditActionsAreForwardedAndValidatedThroughTheContext)
{
	IPtr<Gtk3Testing::RecordingPeer> peer = owned(new Gtk3Testing::RecordingPeer);
	Gtk3Window* window = open(peer, kWindowKindDocument, kViewTestFlags, {{300, 300}, {300, 200}});
	GActionGroup* actions = G_ACTION_GROUP(window->getView()->getActions());
	// The name list ends with a null pointer.
	for(const char* const* name = Gtk3View::getActionNames(); *name; name++)
		EXPECT_TRUE(g_action_group_has_action(actions, *name)) << *name;
	// Activating an action by its dashed name must reach the context as a command with its
	// category and name. The window needn't be shown, as no input event is involved.
	g_action_group_activate_action(actions, "select-all", nullptr);
	g_action_group_activate_action(actions, "save-as", nullptr);
	EXPECT_EQ(context.count("command Edit Select All"), 1);
	EXPECT_EQ(context.count("command File Save As"), 1);
	// The window's actions are "win." ones.
	GActionGroup* inserted = gtk_widget_get_action_group(GTK_WIDGET(window->getNativeWindow()), "win");
	ASSERT_EQ(inserted, actions);
	g_action_group_activate_action(inserted, "undo", nullptr);
	EXPECT_EQ(context.count("command Edit Undo"), 1);

	context.commandAnswer = ResultOk;
	EXPECT_TRUE(window->getView()->validateAction("paste"));
	EXPECT_EQ(context.count("can Edit Paste"), 1);
	context.commandAnswer = ResultFalse;
	EXPECT_FALSE(window->getView()->validateAction("paste"));
	// Enabled states are brought up to date here, while the context still answers ResultFalse, so
	// "copy" becomes disabled.
	window->getView()->refreshActions();
	EXPECT_FALSE(g_action_group_get_action_enabled(actions, "copy"));
	// Outside the table: never valid, the context is not asked.
	context.commandAnswer = ResultOk;
	const size_t asked = context.heard.size();
	EXPECT_FALSE(window->getView()->validateAction("bogus"));
	EXPECT_EQ(context.heard.size(), asked);
	// Effect 1 maps to move and 2 to copy; 3 and 4 have no single action and give 0.
	EXPECT_EQ(Gtk3View::dropActionForEffect(1, true), int32(GDK_ACTION_MOVE));
	EXPECT_EQ(Gtk3View::dropActionForEffect(2, false), int32(GDK_ACTION_COPY));
	EXPECT_EQ(Gtk3View::dropActionForEffect(4, true), 0);
	EXPECT_EQ(Gtk3View::dropActionForEffect(3, false), 0);
}

TEST_F(Gtk3ViewTest, InputBehindAModalWindowGoesToIt)
{
	IPtr<Gtk3Testing::RecordingPeer> documentPeer = owned(new Gtk3Testing::RecordingPeer);
	Gtk3Window* document = open(documentPeer, kWindowKindDocument, kViewTestFlags, {{100, 100}, {400, 300}});
	showAndWait(document);
	IPtr<Gtk3Testing::RecordingPeer> dialogPeer = owned(new Gtk3Testing::RecordingPeer);
	// The dialog lies clear of the document, which ends at x = 500, so a press at the document's
	// point can reach it by redirection alone.
	Gtk3Window* dialog = open(dialogPeer, kWindowKindDialog, kViewTestFlags, {{700, 100}, {200, 150}},
	                          document->getNativeHandle());
	showAndWait(dialog);
	IPtr<Gtk3Testing::RecordingPeer> popupPeer = owned(new Gtk3Testing::RecordingPeer);
	Gtk3Window* popup = open(popupPeer, kWindowKindPopup, kWindowNoActivate, {{700, 500}, {100, 80}},
	                         dialog->getNativeHandle());
	dialog->runModal(1);
	showAndWait(popup, IWindow::kDoNotActivate);
	const Geometry::Point inDocument = onScreen(document, 50, 50);
	Gtk3Testing::fakeMotion(int(inDocument.x), int(inDocument.y));
	Gtk3Testing::fakeButton(1, true);
	Gtk3Testing::fakeButton(1, false);
	// A fixed wait, because the test also has to show that nothing arrives at the document.
	Gtk3Testing::pumpFor(milliseconds(300));
	auto downs = [](const Gtk3Testing::RecordingPeer& peer) {
		int32 count = 0;
		for(const MouseEventRecord& record : peer.mice)
			count += record.kind == MouseEventRecord::kDown;
		return count;
	};
	EXPECT_EQ(downs(*documentPeer), 0);
	EXPECT_EQ(downs(*dialogPeer), 1);
	// A press in the frontmost popup is the popup's.
	const Geometry::Point inPopup = onScreen(popup, 20, 20);
	Gtk3Testing::fakeMotion(int(inPopup.x), int(inPopup.y));
	Gtk3Testing::fakeButton(1, true);
	Gtk3Testing::fakeButton(1, false);
	Gtk3Testing::pumpFor(milliseconds(300));
	EXPECT_EQ(downs(*popupPeer), 1);
	// Still 1 from the earlier redirected press: the popup's press isn't passed to the modal
	// dialog as well.
	EXPECT_EQ(downs(*dialogPeer), 1);
	// Ends the modal phase before TearDown() destroys the windows.
	dialog->runModal(2);
}

} // namespace Quillmark::UI::Platform::Gtk3
