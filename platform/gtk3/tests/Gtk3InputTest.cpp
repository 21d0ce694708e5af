/*
 * Drives the GTK event handler with made-up keys, buttons and pointer moves, and checks what it
 * reports about modifiers, the pointer, key waits, clicks, cancel keys, deltas and keyboard
 * capture. Input either goes through the display with the fake functions or is posted straight to
 * a window, and pumping the run loop lets the handler see it. Calls that block until something
 * happens get their input from timers set up beforehand with schedule(). The tests share one shown
 * window and the factory's handler, so what a test presses or switches on it also releases or
 * switches off.
 */
#include "platform/gtk3/Gtk3Factory.h"
#include "platform/gtk3/tests/Gtk3TestSupport.h"
#include "ui/platform/KeyCode.h"

#include <X11/keysym.h>
#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace Quillmark::UI::Platform::Gtk3 {

namespace {

using std::chrono::milliseconds;

// Runs the steps one after the other, each after the delay, from the main run loop.
void schedule(std::vector<std::pair<int, std::function<void()>>> steps)
{
	// The delays are relative to the step before, while the timers count from now, so they are
	// added up: four steps of 20 become timers at 20, 40, 60 and 80 ms.
	int64 at = 0;
	for(auto& [delay, step] : steps)
	{
		at += delay;
		Host::RunLoop::main().addTimer(milliseconds(at), milliseconds(0), std::move(step));
	}
}

class Gtk3InputTest : public Gtk3Testing::Gtk3PlatformTest
{
protected:
	void SetUp() override
	{
		Gtk3PlatformTest::SetUp();
		// When the base has skipped or failed, the window and the handler stay null; TearDown
		// therefore tests the window before destroying it.
		if(HasFatalFailure() || IsSkipped())
			return;
		window = Gtk3Testing::showWindow("input", 300, 200, 100, 100);
		handler = &factory->getGtk3EventHandler();
	}
	void TearDown() override
	{
		if(window)
			gtk_widget_destroy(window);
		// Lets the events of the destroyed window run out while the platform is still set up.
		Gtk3Testing::pumpFor(milliseconds(20));
		Gtk3PlatformTest::TearDown();
	}

	GtkWidget* window = nullptr;
	Gtk3EventHandler* handler = nullptr;
};

const uint32 kKeyA = KeyCode{u'a', 145, 0}.toNumber();

} // namespace

TEST_F(Gtk3InputTest, ModifiersButtonsAndThePointerComeFromTheSeat)
{
	Gtk3Testing::fakeKey(XK_Shift_L, true);
	Gtk3Testing::pumpFor(milliseconds(50));
	EXPECT_EQ(handler->getModifiers(), uint32(kShift));
	// The views hear of the change with the state before it at hand.
	EXPECT_EQ(handler->getPreviousModifiers(), 0u);
	EXPECT_EQ(handler->getCurrentModifiers(), uint32(kShift));
	// Counted before Control goes down, so the Shift press alone must have been reported, and
	// once.
	EXPECT_EQ(context.count("modifiers 1"), 1);
	Gtk3Testing::fakeKey(XK_Control_L, true);
	Gtk3Testing::pumpFor(milliseconds(50));
	EXPECT_EQ(handler->getModifiers(), uint32(kShift | kCommand));
	Gtk3Testing::fakeKey(XK_Control_L, false);
	Gtk3Testing::fakeKey(XK_Shift_L, false);
	Gtk3Testing::pumpFor(milliseconds(50));
	EXPECT_EQ(handler->getModifiers(), 0u);
	EXPECT_EQ(handler->getCurrentModifiers(), 0u);

	handler->setMousePosition({400, 300});
	Gtk3Testing::pumpFor(milliseconds(30));
	Geometry::Point position;
	ASSERT_TRUE(handler->getMousePosition(position));
	EXPECT_EQ(position, (Geometry::Point{400, 300}));
	gint x = 0;
	gint y = 0;
	gdk_window_get_origin(gtk_widget_get_window(window), &x, &y);
	// The faked position is in screen coordinates, so the window's origin is added. The pointer
	// ends in the middle of the 300 by 200 window, and the presses below land on it.
	Gtk3Testing::fakeMotion(x + 150, y + 100);
	// The window manager may hold the pointer for a moment after a press.
	auto buttonsAfter = [this](std::initializer_list<std::pair<unsigned, bool>> presses) {
		for(auto [button, press] : presses)
			Gtk3Testing::fakeButton(button, press);
		Gtk3Testing::pumpFor(milliseconds(40));
		return handler->getMouseButtons();
	};
	// Button n sets bit n - 1: buttons 1 and 3 give 1 + 4 = 5, and button 2 alone gives 2.
	EXPECT_EQ(buttonsAfter({{1, true}, {3, true}}), 5u);
	EXPECT_EQ(buttonsAfter({{1, false}, {3, false}, {2, true}}), 2u);
	EXPECT_EQ(buttonsAfter({{2, false}}), 0u);
	Gtk3Testing::pumpFor(milliseconds(30));
	EXPECT_GT(handler->getDoubleClickTime(), 0u);
}

TEST_F(Gtk3InputTest, WaitingForAKeyReleaseSkipsItsRepeats)
{
	GtkWidget* own = window;
	// The A key held: repeated presses, then the release.
	schedule({{20, [own] { Gtk3Testing::postKey(own, GDK_KEY_a, true); }},
	          {20, [own] { Gtk3Testing::postKey(own, GDK_KEY_a, true); }},
	          {20, [own] { Gtk3Testing::postKey(own, GDK_KEY_a, true); }},
	          {20, [own] { Gtk3Testing::postKey(own, GDK_KEY_a, false); }}});
	// The wait runs the loop itself, so the timers fire inside it. The presses at 20, 40 and 60 ms
	// must not end it; the release at 80 ms does.
	EXPECT_TRUE(handler->waitForKeyUp(kKeyA));
	Gtk3Testing::pumpFor(milliseconds(30));
	// Another key meanwhile ends the wait.
	schedule({{20, [own] { Gtk3Testing::postKey(own, GDK_KEY_a, true); }},
	          {20, [own] { Gtk3Testing::postKey(own, GDK_KEY_b, true); }}});
	EXPECT_FALSE(handler->waitForKeyUp(kKeyA));
	Gtk3Testing::pumpFor(milliseconds(30));
	// Waiting for "A" accepts the key "a": the same virtual key.
	schedule({{20, [own] { Gtk3Testing::postKey(own, GDK_KEY_a, false); }}});
	EXPECT_TRUE(handler->waitForKeyUp(KeyCode{u'A', 0, 0}.toNumber()));
}

TEST_F(Gtk3InputTest, LosingTheFocusEndsAKeyWait)
{
	GtkWidget* other = nullptr;
	// The press goes through the display and stays down. The second step, at 50 ms, presents
	// another window that takes the focus, so the wait has to end without a release.
	schedule({{20, [] { Gtk3Testing::fakeKey(XK_a, true); }},
	          {30, [&other] {
		          other = gtk_window_new(GTK_WINDOW_TOPLEVEL);
		          gtk_window_set_default_size(GTK_WINDOW(other), 100, 100);
		          gtk_widget_show_all(other);
		          gtk_window_present(GTK_WINDOW(other));
	          }}});
	EXPECT_FALSE(handler->waitForKeyUp(kKeyA));
	// Released by hand, since the key would otherwise stay down on the display for what follows.
	Gtk3Testing::fakeKey(XK_a, false);
	Gtk3Testing::pumpFor(milliseconds(50));
	if(other)
		gtk_widget_destroy(other);
	// Without any focused window no key could come: it answers at once.
	gtk_widget_hide(window);
	// Hiding takes effect later, so this polls until no toplevel has the focus. The list belongs
	// to the caller and is freed, but the windows in it do not.
	Gtk3Testing::pumpUntil([] {
		bool focused = false;
		GList* windows = gtk_window_list_toplevels();
		for(GList* item = windows; item; item = item->next)
			focused = focused || gtk_window_has_toplevel_focus(GTK_WINDOW(item->data));
		g_list_free(windows);
		return !focused;
	});
	EXPECT_FALSE(handler->waitForKeyUp(kKeyA));
}

TEST_F(Gtk3InputTest, TrackingAClickTellsASecondClickFromADrag)
{
	gint x = 0;
	gint y = 0;
	gdk_window_get_origin(gtk_widget_get_window(window), &x, &y);
	struct Row
	{
		const char* what;
		std::vector<std::pair<int, std::function<void()>>> steps;
		int32 expected;
	};
	// The middle of the window, from which the rows measure their moves. A move of 2 and 1 still
	// counts as a click, while 3 and 2 is already a drag.
	const int cx = x + 150;
	const int cy = y + 100;
	std::vector<Row> rows;
	rows.push_back({"a second click", {{30, [] { Gtk3Testing::fakeButton(1, true); }}, {10, [] { Gtk3Testing::fakeButton(1, false); }}}, 1});
	rows.push_back({"a small move, then a click",
	                {{20, [cx, cy] { Gtk3Testing::fakeMotion(cx + 2, cy + 1); }},
	                 {20, [] { Gtk3Testing::fakeButton(1, true); }},
	                 {10, [] { Gtk3Testing::fakeButton(1, false); }}},
	                1});
	rows.push_back({"moved 3 right and 2 down, then a click",
	                {{30, [cx, cy] { Gtk3Testing::fakeMotion(cx + 3, cy + 2); }},
	                 {30, [] { Gtk3Testing::fakeButton(1, true); }},
	                 {10, [] { Gtk3Testing::fakeButton(1, false); }}},
	                0});
	// With no steps at all the tracking has to come back by itself, and the answer is 0.
	rows.push_back({"nothing", {}, 0});
	for(Row& row : rows)
	{
		// An earlier row may have left the pointer a few pixels off, so it goes back to the middle
		// first.
		Gtk3Testing::fakeMotion(cx, cy);
		Gtk3Testing::pumpFor(milliseconds(60));
		// The first click is over before tracking begins; the scheduled steps then supply what
		// comes second.
		Gtk3Testing::fakeButton(1, true);
		Gtk3Testing::fakeButton(1, false);
		Gtk3Testing::pumpFor(milliseconds(30));
		schedule(std::move(row.steps));
		EXPECT_EQ(handler->trackClickOrDrag(), row.expected) << row.what;
		// Past the double-click time, so that the next row starts afresh.
		Gtk3Testing::pumpFor(milliseconds(handler->getDoubleClickTime() + 50));
	}
}

TEST_F(Gtk3InputTest, ACancelKeyPressIsFoundAmongThePendingEvents)
{
	EXPECT_FALSE(handler->checkUserCancel());
	// There is no pumping between the keys and the check: that would dispatch the events, and they
	// have to be still pending to be found.
	Gtk3Testing::fakeKey(XK_Escape, true);
	Gtk3Testing::fakeKey(XK_Escape, false);
	EXPECT_TRUE(handler->checkUserCancel());
	Gtk3Testing::pumpFor(milliseconds(30));
	// Control with the period key counts as cancel just as Escape does, whereas the plain "a"
	// further down does not.
	Gtk3Testing::fakeKey(XK_Control_L, true);
	Gtk3Testing::fakeKey(XK_period, true);
	Gtk3Testing::fakeKey(XK_period, false);
	Gtk3Testing::fakeKey(XK_Control_L, false);
	EXPECT_TRUE(handler->checkUserCancel());
	Gtk3Testing::pumpFor(milliseconds(30));
	Gtk3Testing::fakeKey(XK_a, true);
	Gtk3Testing::fakeKey(XK_a, false);
	EXPECT_FALSE(handler->checkUserCancel());
	Gtk3Testing::pumpFor(milliseconds(30));
}

TEST_F(Gtk3InputTest, DeltaTracingKeepsThePointerAndCountsItsMoves)
{
	handler->setMousePosition({500, 400});
	Gtk3Testing::pumpFor(milliseconds(50));
	double x = 0;
	double y = 0;
	// There is no delta to ask for until tracing is on, and switching it on twice is answered with
	// ResultFalse.
	EXPECT_EQ(handler->getMouseDelta(x, y), ResultFalse);
	ASSERT_EQ(handler->setDeltaMouseTracing(true), ResultOk);
	EXPECT_EQ(handler->setDeltaMouseTracing(true), ResultFalse);
	Gtk3Testing::fakeMotion(510, 395);
	Gtk3Testing::pumpFor(milliseconds(80));
	ASSERT_EQ(handler->getMouseDelta(x, y), ResultOk);
	// From 500, 400 to 510, 395 is 10 right and 5 up, hence 10 and -5. The pointer itself is put
	// back to where tracing began.
	EXPECT_EQ(x, 10);
	EXPECT_EQ(y, -5);
	Geometry::Point position;
	handler->getMousePosition(position);
	EXPECT_EQ(position, (Geometry::Point{500, 400}));
	EXPECT_EQ(handler->setDeltaMouseTracing(false), ResultOk);
	EXPECT_EQ(handler->getMouseDelta(x, y), ResultFalse);
}

TEST_F(Gtk3InputTest, TheKeyboardCaptureSeesKeysFirst)
{
	struct Capture : CountedPlatformObject<IKeyboardCaptureHandler>
	{
		tresult queryInterface(const FUID&, void** object) override { return refuse(object); }
		void onCapturedKey(const KeyEventRecord& record, bool& handled) override
		{
			keys.push_back(record);
			// Marking the key as handled keeps it from the window, which the signal handler below
			// verifies through "typed".
			handled = true;
		}
		std::vector<KeyEventRecord> keys;
	};
	IPtr<Capture> capture = owned(new Capture);
	bool typed = false;
	// The plus turns the lambda into a plain function pointer, which G_CALLBACK can cast.
	// Returning false lets the key go on to the window's other handlers.
	const gulong handlerId = g_signal_connect(window, "key-press-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer seen) {
		                                          *static_cast<bool*>(seen) = true;
		                                          return gboolean(false);
	                                          }),
	                                          &typed);
	EXPECT_EQ(handler->captureKeyboardEvents(capture), ResultOk);
	Gtk3Testing::fakeKey(XK_q, true);
	Gtk3Testing::fakeKey(XK_q, false);
	Gtk3Testing::pumpUntil([&] { return capture->keys.size() >= 2; });
	// Has to be an ASSERT: the lines after it index the first two records, and the pumping may
	// have ended without them.
	ASSERT_EQ(capture->keys.size(), 2u);
	EXPECT_EQ(capture->keys[0].kind, KeyEventRecord::kDown);
	EXPECT_EQ(capture->keys[1].kind, KeyEventRecord::kUp);
	// The second number moves with the letter: "q" is 16 after "a", and 145 + 16 = 161.
	EXPECT_EQ(capture->keys[0].key, (KeyCode{u'q', 161, 0}.toNumber()));
	EXPECT_FALSE(typed);
	// Passing null ends the capture: the next "q" reaches the window, and the record stays at two
	// keys.
	handler->captureKeyboardEvents(nullptr);
	Gtk3Testing::fakeKey(XK_q, true);
	Gtk3Testing::fakeKey(XK_q, false);
	Gtk3Testing::pumpUntil([&] { return typed; });
	EXPECT_TRUE(typed);
	EXPECT_EQ(capture->keys.size(), 2u);
	// The signal holds the address of a local variable, while the window lives on until TearDown,
	// so it is disconnected here.
	g_signal_handler_disconnect(window, handlerId);
}

} // namespace Quillmark::UI::Platform::Gtk3
