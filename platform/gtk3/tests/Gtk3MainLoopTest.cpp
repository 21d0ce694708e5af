/*
 * Runs the bridge between GLib's main loop and the host run loop, and the event handler built on
 * it, with real timers: as the application's own loop, in loops nested inside callbacks, and
 * hosted in a foreign GMainLoop. Callbacks write into locals of the test, which are checked after
 * the loop has returned. The host loop is one shared instance, so a timer or idle handler left
 * behind by a test would change what later ones measure. Several tests read a next timer delay of
 * -1 as "no timer at all". Time limits keep a loop that misses its condition from running on.
 */
#include "platform/gtk3/Gtk3BaseWindow.h"
#include "platform/gtk3/Gtk3EventHandler.h"
#include "platform/gtk3/Gtk3MainLoop.h"
#include "platform/gtk3/tests/Gtk3TestSupport.h"
#include "platform/host/HostClock.h"
#include "platform/host/tests/support/StateWait.h"
#include "platform/host/tests/support/StateWait.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <functional>
#include <memory>

#include <string>
#include <vector>

namespace Quillmark::UI::Platform::Gtk3 {

namespace {

using std::chrono::milliseconds;

// One list for GLib's callbacks and the host loop's, so that the order across both can be
// compared.
struct LoopRecord
{
	std::vector<std::string> order;
};

// GLib hands over a single pointer, so record and label travel as a pair that has to outlive the
// loop. Removing the source makes each one write exactly once.
gboolean recordGlib(gpointer data)
{
	auto* entry = static_cast<std::pair<LoopRecord*, const char*>*>(data);
	entry->first->order.push_back(entry->second);
	return G_SOURCE_REMOVE;
}

} // namespace

TEST(Gtk3MainLoop, GlibSourcesInterleaveWithTheMainLoopsTimersAndIdleWorkInOrder)
{
	Gtk3MainLoop glib(false);
	Host::RunLoop& loop = Host::RunLoop::main();
	LoopRecord record;
	std::pair<LoopRecord*, const char*> idle{&record, "glib idle"};
	std::pair<LoopRecord*, const char*> at20{&record, "glib 20"};
	std::pair<LoopRecord*, const char*> at60{&record, "glib 60"};
	// Added before the 20 ms source, so the expected order can come only from the due times and
	// not from the order of adding.
	g_timeout_add(60, &recordGlib, &at60);
	g_timeout_add(20, &recordGlib, &at20);
	g_idle_add(&recordGlib, &idle);
	bool posted = true;
	const Host::RunLoop::Id message = loop.addIdleHandler(Host::RunLoop::kIdlePostedMessages, [&] {
		// The handler can be called in many rounds; the flag lets only the first write an entry.
		if(posted)
			record.order.push_back("posted");
		posted = false;
		return false;
	});
	// 40 and 80 lie between and after GLib's 20 and 60, so the two kinds of timer must take turns.
	// An interval of zero makes the timer fire once.
	loop.addTimer(milliseconds(40), milliseconds(0), [&] { record.order.push_back("timer 40"); });
	loop.addTimer(milliseconds(80), milliseconds(0), [&] {
		record.order.push_back("timer 80");
		loop.stop();
	});
	const uint64 roundsBefore = glib.getRoundCount();
	// The timer at 80 ms stops the loop; the 2000 ms are only the limit if it does not.
	loop.run(milliseconds(2000));
	// The shared loop outlives this test, and the handler refers to its locals.
	loop.removeIdleHandler(message);
	const std::vector<std::string> expected{"posted", "glib idle", "glib 20", "timer 40", "glib 60", "timer 80"};
	EXPECT_EQ(record.order, expected);
	// Waiting, not spinning: a few rounds per source.
	EXPECT_LT(glib.getRoundCount() - roundsBefore, 40u);
}

TEST(Gtk3MainLoop, ANestedEventLoopKeepsGlibAndTheMainLoopAlive)
{
	Gtk3Testing::RecordingContext context;
	Gtk3EventHandler handler(1, &context);
	Host::RunLoop& loop = Host::RunLoop::main();
	bool glibFired = false;
	bool timerFired = false;
	bool nestedDone = false;
	// The nested loop is started from a timer's callback, so the outer loop is in the middle of a
	// round while the inner one has to serve both kinds of timer.
	loop.addTimer(milliseconds(5), milliseconds(0), [&] {
		// A modal loop of the framework: one event round after the other.
		g_timeout_add(30, [](gpointer fired) -> gboolean { *static_cast<bool*>(fired) = true; return G_SOURCE_REMOVE; },
		              &glibFired);
		loop.addTimer(milliseconds(40), milliseconds(0), [&] { timerFired = true; });
		// Two seconds in nanoseconds, after which the nested loop gives up.
		const int64 end = Host::monotonicNanoseconds() + 2000000000;
		while(!(glibFired && timerFired) && Host::monotonicNanoseconds() < end)
			handler.processNextEvent();
		// Set after a timeout too: the outer loop then ends and the checks below tell which timer
		// was missed.
		nestedDone = true;
	});
	loop.runUntil([&] { return nestedDone; }, std::chrono::duration_cast<milliseconds>(StateWait::kNeverAfter));
	EXPECT_TRUE(glibFired);
	EXPECT_TRUE(timerFired);
}

// Quit asked for while a modal loop runs inside the idle tick: the application ends once the
// loop is over, and the waiting loop is not kept spinning meanwhile.
TEST(Gtk3MainLoop, QuitDuringAModalLoopEndsAfterItWithoutSpinning)
{
	Gtk3Testing::RecordingContext context;
	Gtk3EventHandler handler(1, &context);
	int32 modalRounds = 0;
	int32 quitCallsInModal = 0;
	bool inModal = false;
	int64 modalEnded = 0;
	context.onIdle = [&](int32) {
		// Events processed in the modal loop can run the idle tick again and come back here. The
		// first condition stops that nesting, the second keeps a later tick from starting another
		// modal loop.
		if(inModal || modalRounds > 0)
			return;
		inModal = true;
		const int64 end = Host::monotonicNanoseconds() + 300000000;
		while(Host::monotonicNanoseconds() < end)
		{
			handler.processNextEvent();
			// Quit is asked for in the third round, with most of the 300 ms still to go, so the
			// rounds after it show whether the waiting quit makes the loop spin.
			if(++modalRounds == 3)
			{
				handler.quit();
				// Counted right after quitting: the expected 0 shows that the release is put off
				// until the modal loop is over.
				quitCallsInModal = context.count("release");
			}
		}
		// One idle timer belongs to the application's loop, the other to the event processing
		// nested in it.
		EXPECT_EQ(handler.getIdleTimerCount(), 2u);
		modalEnded = Host::monotonicNanoseconds();
		inModal = false;
	};
	const uint64 roundsBefore = handler.getMainLoop().getRoundCount();
	handler.run();
	const int64 ended = Host::monotonicNanoseconds();
	EXPECT_EQ(quitCallsInModal, 0);
	EXPECT_EQ(context.count("release"), 1);
	EXPECT_EQ(context.count("quit"), 1);
	EXPECT_EQ(handler.getIdleTimerCount(), 0u);
	// 300 ms of rounds that each wait for something: far from a spinning loop.
	EXPECT_LT(modalRounds, 80);
	// This counts the rounds of the whole run, while modalRounds counts only the calls made by the
	// modal loop.
	EXPECT_LT(handler.getMainLoop().getRoundCount() - roundsBefore, 200u);
	// The waiting quit has to take effect within 250 ms of the modal loop's end.
	EXPECT_LT(ended - modalEnded, 250000000);
	// A later quit does nothing.
	handler.quit();
	EXPECT_EQ(context.count("release"), 1);
}

// An idle window sleeps: the application loop's idle tick rests while the context has no idle
// work, so that no timer wakes the loop, goes again once a round (a wake-up) finds work, and
// rests again when the work is done.
TEST(Gtk3MainLoop, TheIdleTickRunsOnlyWhileThereIsIdleWork)
{
	Gtk3Testing::RecordingContext context;
	// Set before the handler exists, so that it finds no idle work from the start.
	context.idleWork = false;
	Gtk3EventHandler handler(1, &context);
	Host::RunLoop& loop = Host::RunLoop::main();
	bool restedAtFirst = false;
	bool restedAgain = false;
	// A value no count can have, so a check that never ran is not taken for a result.
	int32 turnsAtRest = -1;
	// The state is looked at from a timer's callback a round after the one that decided: the
	// one-shot timer is gone by then, so a timer left is the idle tick's.
	auto nextRound = [&](std::function<void()> look) {
		// The first timer fires in a coming round and only then adds the second, which puts the
		// look a round later. The function is copied into both callbacks because the argument is
		// gone when they run.
		loop.addTimer(milliseconds(0), milliseconds(0), [&loop, look] { loop.addTimer(milliseconds(0), milliseconds(0), look); });
	};
	nextRound([&] {
		restedAtFirst = loop.getNextTimerDelay() == -1 && context.idleTurns == 0;
		// The work is there before the wake-up, so the round it causes finds it and starts the
		// tick again.
		context.idleWork = true;
		loop.wake();
	});
	context.onIdle = [&](int32) {
		// Idle work ends in the third turn; a tick that went on afterwards would raise the count
		// above the 3 expected at the end.
		if(context.idleTurns != 3)
			return;
		context.idleWork = false;
		nextRound([&] {
			restedAgain = loop.getNextTimerDelay() == -1;
			turnsAtRest = context.idleTurns;
			handler.quit();
		});
	};
	// Ends a loop that never gets there (GLib's timer: the loop's own would count).
	struct Guard
	{
		// GLib's callback cannot capture, so the handler and the flag reach it through one
		// pointer.
		Gtk3EventHandler& handler;
		bool fired = false;
	} ending{handler};
	const guint guard = g_timeout_add(
	    guint(std::chrono::duration_cast<milliseconds>(StateWait::kNeverAfter).count()),
	    [](gpointer data) -> gboolean {
		    auto* own = static_cast<Guard*>(data);
		    own->fired = true;
		    own->handler.endRun();
		    return G_SOURCE_REMOVE;
	    },
	    &ending);
	handler.run();
	// If the guard has fired, its source is already removed and its id must not be removed again.
	if(!ending.fired)
		g_source_remove(guard);
	EXPECT_TRUE(restedAtFirst);
	EXPECT_TRUE(restedAgain);
	EXPECT_EQ(turnsAtRest, 3);
	EXPECT_EQ(context.count("quit"), 1);
}

TEST(Gtk3MainLoop, TheHostedModeRunsInsideAForeignGlibLoop)
{
	Gtk3Testing::RecordingContext context;
	// With 3 as its first argument the handler is hosted, where the other tests pass 1 for a loop
	// of its own.
	Gtk3EventHandler handler(3, &context);
	ASSERT_TRUE(handler.getMainLoop().isHosted());
	EXPECT_EQ(handler.getApplication(), nullptr);
	// A hosted handler is not run: it is initialized, served by the host's loop, and terminated at
	// the end.
	handler.initialize();
	GMainLoop* host = g_main_loop_new(nullptr, false);
	Host::RunLoop& loop = Host::RunLoop::main();
	bool nestedGlib = false;
	bool timerFired = false;
	// This timer belongs to the host run loop, yet only GLib's loop is running; it can fire only
	// if the hosted mode serves it from there.
	loop.addTimer(milliseconds(30), milliseconds(0), [&] {
		timerFired = true;
		// A loop of ours nested in the host's: it serves the host's context itself.
		g_timeout_add(10, [](gpointer fired) -> gboolean { *static_cast<bool*>(fired) = true; return G_SOURCE_REMOVE; },
		              &nestedGlib);
		// Blocks inside the callback until GLib's 10 ms source has fired, so the foreign loop
		// cannot be the one that served it.
		loop.runUntil([&] { return nestedGlib; }, std::chrono::duration_cast<milliseconds>(StateWait::kNeverAfter));
		g_main_loop_quit(host);
	});
	// Ends the foreign loop after three seconds if the timer never gets to quit it.
	const guint guard = g_timeout_add(
	    3000, [](gpointer loopToEnd) -> gboolean { g_main_loop_quit(static_cast<GMainLoop*>(loopToEnd)); return G_SOURCE_REMOVE; },
	    host);
	g_main_loop_run(host);
	g_source_remove(guard);
	g_main_loop_unref(host);
	EXPECT_TRUE(timerFired);
	EXPECT_TRUE(nestedGlib);
	// The hosted idle tick ran meanwhile.
	EXPECT_GT(context.idleTurns, 0);
	handler.terminate();
	// Without an application loop of its own, quitting does nothing.
	handler.quit();
	EXPECT_EQ(context.count("release"), 0);
}

TEST(Gtk3MainLoop, ModalPhasesAreCountedAndNeverGoBelowZero)
{
	Gtk3Testing::RecordingContext context;
	Gtk3EventHandler handler(1, &context);
	// Lives on the stack, so its reference counts are constants and its lifetime is the scope's;
	// it is removed from the handler before the test ends.
	struct Listener : IModalModeListener
	{
		tresult queryInterface(const FUID&, void**) override { return ResultNoInterface; }
		uint32 addRef() override { return 1; }
		uint32 release() override { return 1; }
		void modalModeChanged(IWindow*, bool entering) override { heard.push_back(entering); }
		std::vector<bool> heard;
	} listener;
	handler.addModalModeListener(&listener);
	// A leave without an enter comes first. If it took the count to -1, the enter after it would
	// give 0 and the handler would not be modal.
	handler.modalStateChanged(nullptr, false);
	EXPECT_FALSE(handler.isInModalMode());
	handler.modalStateChanged(nullptr, true);
	EXPECT_TRUE(handler.isInModalMode());
	handler.modalStateChanged(nullptr, false);
	EXPECT_FALSE(handler.isInModalMode());
	// Two entries for three calls: the unmatched leave was not passed on.
	EXPECT_EQ(listener.heard, (std::vector<bool>{true, false}));
	handler.removeModalModeListener(&listener);
	handler.modalStateChanged(nullptr, true);
	EXPECT_EQ(listener.heard.size(), 2u);
}

} // namespace Quillmark::UI::Platform::Gtk3

namespace Quillmark::UI::Platform::Gtk3 {

TEST(Gtk3EventHandlerLife, DestroyingTheHandlerLeavesNoTimerBehind)
{
	Host::RunLoop& loop = Host::RunLoop::main();
	// The checks for -1 below mean something only if no timer is left over from before.
	ASSERT_EQ(loop.getNextTimerDelay(), -1);
	{
		Gtk3Testing::RecordingContext context;
		Gtk3EventHandler hosted(3, &context);
		hosted.initialize();
		hosted.setFastTimerMode(true);
		// Shows that there are timers to clean up; otherwise the check after the scope would prove
		// nothing.
		EXPECT_NE(loop.getNextTimerDelay(), -1);
	}
	// The handler was not terminated, so its destructor alone has taken the timers away.
	EXPECT_EQ(loop.getNextTimerDelay(), -1);
	{
		// Destroyed while its loop's idle tick has nested loops of its own, and a quit waits.
		Gtk3Testing::RecordingContext context;
		// Held by pointer so that it can be destroyed at a chosen point, while the context it
		// refers to still exists.
		auto handler = std::make_unique<Gtk3EventHandler>(1, &context);
		context.onIdle = [&](int32) {
			// Processing an event below can bring another idle turn, which must not nest once
			// more.
			if(context.idleTurns != 1)
				return;
			handler->processNextEvent();
			EXPECT_EQ(handler->getIdleTimerCount(), 2u);
			// The quit cannot finish inside the nested state; ending the run returns from the loop
			// with it still waiting.
			handler->quit();
			handler->endRun();
		};
		handler->run();
		handler.reset();
	}
	EXPECT_EQ(loop.getNextTimerDelay(), -1);
}

TEST(Gtk3EventHandlerLife, PendingEventsAreSeenWithoutBeingTaken)
{
	Gtk3Testing::RecordingContext context;
	Gtk3EventHandler handler(1, &context);
	// Serves what is already queued, so that the first answer is about an idle GLib context.
	Gtk3Testing::pumpFor(std::chrono::milliseconds(20));
	EXPECT_FALSE(handler.hasPendingEvent());
	bool ran = false;
	g_idle_add([](gpointer flag) -> gboolean { *static_cast<bool*>(flag) = true; return G_SOURCE_REMOVE; }, &ran);
	// Asked twice over: the source counts as pending, and the flag still false shows that asking
	// did not run it.
	EXPECT_TRUE(handler.hasPendingEvent());
	EXPECT_FALSE(ran);
	handler.processNextEvent();
	EXPECT_TRUE(ran);
	handler.wakeUp();
	// The wake-up counts as pending by itself, with no source added by the test.
	EXPECT_TRUE(handler.hasPendingEvent());
	EXPECT_TRUE(handler.isMainThread());
}

TEST(Gtk3EventHandlerLife, WaitingForAWindowToCloseServesTheLoopUntilItIsHidden)
{
	SW_GTK3_REQUIRE_DISPLAY();
	Gtk3Testing::RecordingContext context;
	Gtk3EventHandler handler(1, &context);
	// A platform window of ours as far as waiting for it goes; without a GTK window it stands
	// for a window of another platform.
	struct FakeWindow : CountedPlatformObject<IWindow, IGtk3BaseWindow>
	{
		tresult queryInterface(const FUID& iid, void** object) override
		{
			// Answers for the GTK interface only while a window is set, so the same class also
			// plays a foreign window, which is refused.
			if(iid == IGtk3BaseWindow::iid && window)
				return answer(static_cast<IGtk3BaseWindow*>(this), object);
			return refuse(object);
		}
		GtkWindow* getNativeWindow() override { return window; }
		// The window methods from here on do nothing, so the wait below can be ended only by the
		// state of the GTK window.
		void destroy() override {}
		void show(bool, uint32) override {}
		void setTitle(const char16*, uint32) override {}
		void setFrame(double, double, double, double) override {}
		void updateNow() override {}
		void center() override {}
		void bringToFront() override {}
		void reservedA() override {}
		void invalidateRect(const Geometry::Rect&) override {}
		void setWindowState(int32) override {}
		void* getNativeHandle() override { return window; }
		void convertToScreen(Geometry::Point&) override {}
		void convertFromScreen(Geometry::Point&) override {}
		void setStyleFlags(uint32, bool) override {}
		void setBackgroundColor(uint32) override {}
		void setOpacity(double) override {}
		void scrollRect(const Geometry::Rect&, double, double) override {}
		void getRodaridRect(int32, Geometry::Rect&) override {}
		void runModal(int32) override {}
		int32 getModalState() override { return 2; }
		void setCanBecomeMain(bool) override {}
		void setCanBecomeKey(bool) override {}
		void makeMainWindow() override {}
		void makeKeyWindow() override {}
		void setDeferFrameUpdates(bool) override {}
		int32 reservedC() override { return 0; }
		FUnknown* captureImage(double&, const Geometry::Rect*) override { return nullptr; }
		tresult embedPlugView(IPlugView*, const Geometry::Rect&) override { return ResultNotImplemented; }
		tresult startDrag(IDataSource*, FUnknown*, FUnknown*) override { return ResultNotImplemented; }
		int32 getKeyState() override { return -1; }
		GtkWindow* window = nullptr;
	};
	IPtr<FakeWindow> fake = owned(new FakeWindow);
	GtkWidget* window = Gtk3Testing::showWindow("closing", 120, 80);
	fake->window = GTK_WINDOW(window);
	// The hiding is itself a timer of the main loop, so it happens only if the wait keeps serving
	// that loop.
	Host::RunLoop::main().addTimer(std::chrono::milliseconds(60), std::chrono::milliseconds(0), [window] { gtk_widget_hide(window); });
	EXPECT_EQ(handler.waitWindowClosed(fake), ResultOk);
	EXPECT_FALSE(gtk_widget_get_visible(window));
	// Its window stays null, so it does not give the GTK interface, and the wait is refused at
	// once, as it is for no window.
	IPtr<FakeWindow> other = owned(new FakeWindow);
	EXPECT_EQ(handler.waitWindowClosed(other), ResultInvalidArgument);
	EXPECT_EQ(handler.waitWindowClosed(nullptr), ResultInvalidArgument);
	// Hiding ended the wait but left the widget in existence.
	gtk_widget_destroy(window);
}

} // namespace Quillmark::UI::Platform::Gtk3
