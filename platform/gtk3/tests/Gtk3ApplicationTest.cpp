/*
 * Runs the application's main loop and checks what reaches the program around it: launch, quit,
 * the termination signal, activation and menu commands. Most loop tests hang their step on the
 * context's idle callback, run the loop until it ends, and then count the notices the context has
 * recorded. A derived fixture adds a program application object whose life is recorded. The last
 * test stands alone, installing and destroying the platform itself to see what remains in a host
 * program.
 */
#include "platform/gtk3/Gtk3Factory.h"
#include "platform/gtk3/Gtk3LiveObjects.h"
#include "ui/platform/MacFactory.h"
#include "platform/gtk3/tests/Gtk3TestSupport.h"
#include "platform/host/tests/support/StateWait.h"

#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <csignal>

namespace Quillmark::UI::Platform::Gtk3 {

namespace {

using std::chrono::milliseconds;

class Gtk3ApplicationTest : public Gtk3Testing::Gtk3PlatformTest
{
protected:
	Gtk3EventHandler& handler() { return factory->getGtk3EventHandler(); }
	Gtk3Application& application() { return *factory->getGtk3EventHandler().getApplication(); }

	// Runs the application's loop until it ends, with a guard that ends it after the time (by
	// default, a time only a run that never ends by itself takes).
	void runApplication(milliseconds guard = std::chrono::duration_cast<milliseconds>(StateWait::kNeverAfter))
	{
		// The guard ends the run without asking to quit, so a run it cuts short still shows just
		// the quit questions that the test caused.
		const Host::RunLoop::Id timer =
		    Host::RunLoop::main().addTimer(guard, milliseconds(0), [this] { handler().endRun(); });
		handler().run();
		// Removed even if it never fired, since it captures the fixture and the main run loop
		// outlives it.
		Host::RunLoop::main().removeTimer(timer);
	}
};

// The program's application class, recording what the platform tells it.
struct PrincipalRecord
{
	// Kept outside the application object, because the destructor of that object still writes to
	// it.
	int32 made = 0;
	int32 finished = 0;
	// Stays -1 until the launch is reported; 0 then means that no start-up action had run yet.
	int32 startupsBeforeFinish = -1;
	int32 destroyed = 0;
};

class RecordingPrincipal : public IPrincipalApplication
{
public:
	RecordingPrincipal(PrincipalRecord& record, Gtk3Testing::RecordingContext& context) : record(record), context(context)
	{
		record.made++;
	}
	~RecordingPrincipal() override { record.destroyed++; }
	void finishLaunching() override
	{
		record.finished++;
		record.startupsBeforeFinish = context.count("startup");
	}

private:
	PrincipalRecord& record;
	Gtk3Testing::RecordingContext& context;
};

class Gtk3PrincipalApplicationTest : public Gtk3ApplicationTest
{
protected:
	void SetUp() override
	{
		// Must be set before the base set-up, which creates the platform and with it the
		// application object.
		Gtk3Application::setPrincipalFactory(
		    [this] { return std::unique_ptr<IPrincipalApplication>(new RecordingPrincipal(record, context)); });
		Gtk3ApplicationTest::SetUp();
	}
	void TearDown() override
	{
		// The platform goes first, so that the destruction has been counted when the two numbers
		// are compared. The factory is cleared because it captures this fixture.
		Gtk3ApplicationTest::TearDown();
		Gtk3Application::setPrincipalFactory(nullptr);
		EXPECT_EQ(record.destroyed, record.made) << "it goes with the platform";
	}

	PrincipalRecord record;
};

} // namespace

TEST_F(Gtk3PrincipalApplicationTest, TheProgramsApplicationClassIsMadeHeldAndToldOfTheLaunchFirst)
{
	// Already made by the set-up, before any loop has run.
	EXPECT_EQ(record.made, 1);
	EXPECT_NE(application().getPrincipal(), nullptr);
	context.onIdle = [&](int32) { handler().quit(); };
	runApplication();
	EXPECT_EQ(record.finished, 1);
	EXPECT_EQ(record.startupsBeforeFinish, 0) << "told before the start-up actions";
	EXPECT_EQ(context.count("startup"), 1);
	EXPECT_EQ(record.destroyed, 0) << "held while the platform lives";
}

TEST_F(Gtk3ApplicationTest, TheLaunchEndsWithTheFirstLoopRoundAndTheQuitEndsTheLoop)
{
	ASSERT_NE(handler().getApplication(), nullptr);
	EXPECT_FALSE(application().isLaunched());
	bool startedBeforeIdle = false;
	context.onIdle = [&](int32) {
		// Noted in the first idle turn, because after the run the count alone would not tell which
		// of the two came first.
		if(context.idleTurns == 1)
			startedBeforeIdle = context.count("startup") == 1;
		handler().quit();
	};
	runApplication();
	EXPECT_TRUE(application().isLaunched());
	EXPECT_TRUE(startedBeforeIdle);
	EXPECT_EQ(context.count("startup"), 1);
	EXPECT_EQ(context.count("release"), 1);
	EXPECT_EQ(context.count("quit"), 1);
	EXPECT_FALSE(handler().isRunning());
}

// The closer's answer of 1 stands for a popup that stays open. The first half never gives in, the
// second half closes on the repeated request and then has the quit refused.
TEST_F(Gtk3ApplicationTest, AQuitWithAPopupThatRefusesToCloseIsAskedOnceMoreThenGoesOn)
{
	int32 closeRequests = 0;
	application().setPopupCloser([&] {
		closeRequests++;
		return 1;
	});
	context.onIdle = [&](int32) {
		// Asks once, in the first turn, so a second close request must come from the application
		// itself.
		if(context.idleTurns == 1)
			application().terminate();
	};
	runApplication();
	EXPECT_EQ(closeRequests, 2);
	EXPECT_EQ(context.count("quit"), 1);
	EXPECT_FALSE(handler().isRunning());

	// Popups that do close: asked again once, then the quit question.
	closeRequests = 0;
	context.heard.clear();
	// Reset so that the first-turn condition holds again in the second run.
	context.idleTurns = 0;
	// The first call answers 1 and raises the count to 1; the second then answers 0.
	application().setPopupCloser([&] { return closeRequests++ == 0 ? 1 : 0; });
	context.quitAnswer = ResultFalse;
	context.onIdle = [&](int32) {
		if(context.idleTurns == 1)
			application().terminate();
	};
	// The refused quit leaves the loop running, so here the guard is what ends it, after a short
	// 300 ms.
	runApplication(milliseconds(300));
	EXPECT_EQ(closeRequests, 2);
	// Refused: the application goes on.
	EXPECT_EQ(context.count("quit"), 1);
}

TEST_F(Gtk3ApplicationTest, SigtermAsksTheApplicationToQuit)
{
	context.onIdle = [&](int32) {
		// Raised from inside the loop, when the application is already running. With the signal's
		// default action the test process itself would end here.
		if(context.idleTurns == 1)
			std::raise(SIGTERM);
	};
	runApplication();
	EXPECT_EQ(context.count("quit"), 1);
}

// Moves the focus between two windows of the program and back, then destroys both. Across all of
// it the context must hear one activation and one deactivation.
TEST_F(Gtk3ApplicationTest, ActivityFollowsOurWindowsWithoutFlickerBetweenThem)
{
	GtkWidget* first = Gtk3Testing::showWindow("first", 200, 100, 50, 50);
	Gtk3Testing::pumpUntil([&] { return application().isActive(); });
	EXPECT_TRUE(application().isActive());
	EXPECT_EQ(context.count("active 1"), 1);
	GtkWidget* second = Gtk3Testing::showWindow("second", 200, 100, 400, 50);
	Gtk3Testing::pumpFor(milliseconds(200));
	gtk_window_present(GTK_WINDOW(first));
	Gtk3Testing::pumpUntil([&] { return gtk_window_is_active(GTK_WINDOW(first)); });
	// Leaves time for a late deactivation to arrive, which the counts below would then show.
	Gtk3Testing::pumpFor(milliseconds(100));
	EXPECT_TRUE(application().isActive());
	// Moving between our own windows never deactivates the application.
	EXPECT_EQ(context.count("active 0"), 0);
	EXPECT_EQ(context.count("active 1"), 1);
	Gtk3Testing::screenshot(second, "activation-second");
	gtk_widget_destroy(first);
	gtk_widget_destroy(second);
	// Waited for and not checked at once, because the loss of activity is reported with a delay.
	Gtk3Testing::pumpUntil([&] { return !application().isActive(); });
	EXPECT_FALSE(application().isActive());
	EXPECT_EQ(context.count("active 0"), 1);
}

TEST_F(Gtk3ApplicationTest, TheApplicationMenusItemsReachTheContext)
{
	application().showAbout();
	EXPECT_EQ(context.count("about"), 1);
	EXPECT_TRUE(application().canShowPreferences());
	context.commandAnswer = ResultFalse;
	EXPECT_FALSE(application().canShowPreferences());
	context.commandAnswer = ResultOk;
	// Not while a modal dialog is up, whatever the command says.
	handler().modalStateChanged(nullptr, true);
	EXPECT_FALSE(application().canShowPreferences());
	// Closes the modal phase opened above, so the depth is balanced again before the next command.
	handler().modalStateChanged(nullptr, false);
	application().showPreferences();
	EXPECT_EQ(context.count("command Edit Preferences"), 1);
}

} // namespace Quillmark::UI::Platform::Gtk3

namespace Quillmark::UI::Platform::Gtk3 {

// Inside another program: what the host still holds of ours after our teardown calls nothing
// of ours, and our widgets are gone.
TEST(Gtk3LiveObjects, TeardownInsideAHostDisconnectsOurHandlersAndDestroysOurWidgets)
{
	SW_GTK3_REQUIRE_DISPLAY();
	registerPlatform();
	Gtk3Testing::RecordingContext context;
	ASSERT_TRUE(MacFactory::install(&context, 3, 0));
	EXPECT_TRUE(isLiveObjectTracking());
	GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
	// The host's own reference and handler.
	g_object_ref(window);
	// The extra reference taken above keeps the window's memory valid after it is destroyed, so it
	// can still be used below.
	int32 destroyed = 0;
	g_signal_connect(window, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer count) { ++*static_cast<int32*>(count); }),
	                 &destroyed);
	int32 ourNotices = 0;
	// Connecting through the platform also records the window as a live object, which is why the
	// count is 1 afterwards.
	connectLiveHandler(G_OBJECT(window), "notify::title",
	                   reinterpret_cast<void (*)()>(+[](GObject*, GParamSpec*, gpointer count) { ++*static_cast<int32*>(count); }),
	                   &ourNotices);
	EXPECT_EQ(getLiveObjectCount(), 1u);
	gtk_window_set_title(GTK_WINDOW(window), "first");
	EXPECT_EQ(ourNotices, 1);
	destroyMacFactory();
	setPlatformMaker(nullptr, nullptr);
	EXPECT_EQ(destroyed, 1);
	EXPECT_EQ(getLiveObjectCount(), 0u);
	EXPECT_FALSE(isLiveObjectTracking());
	// The title changes once more on the destroyed window, which the host's reference keeps alive.
	// Our count stays at 1 because the handler was disconnected.
	gtk_window_set_title(GTK_WINDOW(window), "second");
	EXPECT_EQ(ourNotices, 1);
	g_object_unref(window);

	// Objects that go by themselves leave the record; without tracking nothing is recorded.
	setLiveObjectTracking(true);
	GtkWidget* label = gtk_label_new("x");
	// Turns the floating reference into an owned one, so the unref below drops the last reference
	// and finalises the label.
	g_object_ref_sink(label);
	registerLiveObject(G_OBJECT(label));
	EXPECT_EQ(getLiveObjectCount(), 1u);
	g_object_unref(label);
	EXPECT_EQ(getLiveObjectCount(), 0u);
	// With tracking off, registering the next label is ignored and the count stays at 0.
	setLiveObjectTracking(false);
	GtkWidget* other = gtk_label_new("y");
	g_object_ref_sink(other);
	registerLiveObject(G_OBJECT(other));
	EXPECT_EQ(getLiveObjectCount(), 0u);
	g_object_unref(other);
}

} // namespace Quillmark::UI::Platform::Gtk3
