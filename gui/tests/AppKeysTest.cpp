// The controller's key dispatch order (hooks, views under the mouse for modifier keys, the
// focus view, the active and the main window), the held key that deactivation releases, and
// drag detection against the drag delay.

#include "core/ComponentContext.h"
#include "core/ProcessClock.h"
#include "gui/app/IKeyboardHook.h"
#include "gui/app/UApplication.h"
#include "gui/app/UController.h"
#include "gui/app/UDesktop.h"
#include "platform/headless/tests/HeadlessTestSupport.h"
#include "ui/context/Focusable.h"
#include "ui/platform/IWindowPeer.h"

#include <gtest/gtest.h>

namespace Quillmark {

namespace AppKeysTesting {

using Log = std::vector<std::string>;

// Drives the application's controller with scripted receivers that write their name into a shared
// log and take a key when that name equals their consumer string. A test thus reads the dispatch
// order off the log and moves the point where it stops by changing one string. The key command
// receiver differs in that it answers from a flag. The controller is a singleton, so the tests
// take their hooks out again and the fixture's TearDown resets the application object and the
// active state. The drag test installs a clock that moves on whenever it is read, so no real time
// has to pass.
struct RecordingHook : IKeyboardHook
{
	RecordingHook(std::string name, Log& log) : name(std::move(name)), log(log) {}
	tresult queryInterface(const FUID&, void**) override { return ResultNoInterface; }
	// The hooks live on the stack, so the count is only kept and never deletes. It starts at 1,
	// and a test that finds 1 again after removal knows that every reference taken was given back.
	uint32 addRef() override { return ++references; }
	uint32 release() override { return --references; }
	bool onKeyDown(const UKeyCode&) override
	{
		log.push_back(name + " down");
		// The callback runs after the log entry, so a hook that changes the hook list during the
		// pass is itself already recorded.
		if(onDown)
			onDown();
		// No hook has an empty name, so an empty consumer lets the key pass on to the next
		// receiver.
		return name == consumer;
	}
	bool onKeyUp(const UKeyCode&) override
	{
		log.push_back(name + " up");
		return name == consumer;
	}
	std::string name;
	Log& log;
	std::string consumer;
	std::function<void()> onDown;
	uint32 references = 1;
};

class KeyView : public ViewTesting::PaintView
{
public:
	KeyView(const Rect& frame, std::string name, Log& log) : PaintView(frame, std::move(name)), keyLog(log) {}
	bool onKeyDown(const UKeyCode&) override
	{
		keyLog.push_back(label + " down");
		// The label comes from the base class, which is given the name in the constructor; the
		// view keeps no second copy to compare.
		return label == consumer;
	}
	bool onKeyUp(const UKeyCode&) override
	{
		keyLog.push_back(label + " up");
		return label == consumer;
	}
	Log& keyLog;
	std::string consumer;
};

class KeyWindow : public UWindow
{
public:
	// All of these windows share the title "keys", so the log needs a separate name to tell the
	// active window from the main one.
	KeyWindow(std::string name, Log& log) : UWindow(Rect(0, 0, 50, 50), 0, u"keys"), name(std::move(name)), keyLog(log) {}
	bool onKeyDown(const UKeyCode&) override
	{
		keyLog.push_back(name + " down");
		return name == consumer;
	}
	bool onKeyUp(const UKeyCode&) override
	{
		keyLog.push_back(name + " up");
		return name == consumer;
	}
	std::string name;
	Log& keyLog;
	std::string consumer;
};

class TakesFocus : public UI::FocusableAdapter
{
public:
	// The flag is set once here; a view that points at this object through its focusable member
	// can then be given the desktop focus.
	TakesFocus() { focusEnabled = true; }
};

struct AdvancingClock : Time::IProcessClock
{
	uint32 now = 1000;
	uint32 step = 50;
	// The widening comes before the multiplication: from 4295 milliseconds on, the product no
	// longer fits in 32 bits.
	int64 nanoseconds() override { return int64(now) * 1000000; }
	int64 milliseconds() override { return now; }
	// Adds the step before answering, so the first reading is 1050 and the next 1100. A loop that
	// polls this clock reaches a 200 millisecond delay within a few turns; the other two readings
	// leave the time alone.
	uint32 processMilliseconds() override { return now += step; }
};

// Answers the clock's time while it lives.
struct ClockInstall
{
	ClockInstall(Core::IAppContext* application, Time::IProcessClock& clock) : application(application)
	{
		Time::installDefaultProcessClock();
		// The registry gets the address of the caller's clock, so that clock must outlive this
		// object. The drag test declares the clock first, which makes it go last.
		application->registry().set(Core::makeBorrowedRecord<Time::IProcessClock>(&clock));
	}
	~ClockInstall()
	{
		// The borrowed record goes before the default clock is installed again, so no lookup can
		// reach the caller's clock once it has been destroyed.
		application->registry().remove(Time::IProcessClock::interfaceName);
		Time::installDefaultProcessClock();
	}
	Core::IAppContext* application;
};

// Records what reaches the application's key commands and answers as told.
class KeyCommandApplication : public UApplication
{
public:
	explicit KeyCommandApplication(Log& log) : UApplication("Keys"), keyLog(log) {}
	bool handleKeyCommand(const UKeyCode&) override
	{
		// Logged before the answer is given, so a refused command still shows that the key came
		// this far.
		keyLog.push_back("key command");
		return answer;
	}
	Log& keyLog;
	bool answer = true;
};

class AppKeysTest : public HeadlessTesting::HeadlessTest
{
protected:
	void TearDown() override
	{
		// These resets run even when a test stopped at a failed assertion, so the singleton does
		// not carry a dead application object or an inactive state into the next test.
		UController::instance().setApplication(nullptr);
		UController::instance().setActive(true);
		// Only tests that called openSubject have a window to close. It goes before the base class
		// takes down what it set up.
		if(subject)
			subject->closeAndRelease();
		subject.reset();
		HeadlessTest::TearDown();
	}
	// A window realised on the platform, at (100, 100).
	HeadlessTesting::HeadlessWindow* openSubject()
	{
		// The frame's origin matters to the drag test: position 40 inside the window is 140 on the
		// desktop.
		subject = owned(new UWindow(Rect(100, 100, 400, 300), 0, u"keys"));
		subject->open();
		return platformOf(*subject);
	}
	IPtr<UWindow> subject;
};

} // namespace AppKeysTesting

using namespace AppKeysTesting;

TEST_F(AppKeysTest, KeyDownGoesToHooksFocusViewActiveAndMainWindowInTurn)
{
	UController& keys = UController::instance();
	Log log;
	RecordingHook first("hook1", log);
	RecordingHook second("hook2", log);
	// Added first but asked second: the expected logs begin with hook2, so the newest hook has the
	// first say.
	keys.addKeyboardHook(&first);
	keys.addKeyboardHook(&second);
	TakesFocus focusable;
	auto* focus = new KeyView(Rect(0, 0, 20, 20), "focus", log);
	focus->focusable = &focusable;
	window->addView(focus);
	desktop->setDesktopFocusView(focus);
	IPtr<KeyWindow> active = owned(new KeyWindow("active", log));
	IPtr<KeyWindow> main = owned(new KeyWindow("main", log));
	// Listed, as opening them would: only listed windows take the roles.
	desktop->windowAdded(active);
	desktop->windowAdded(main);
	desktop->setActiveWindow(active);
	desktop->setMainWindow(main);

	const UKeyCode key('a', 0, 0);
	const struct
	{
		const char* consumer;
		Log down;
		Log up;
	} cases[] = {
	    {"hook2", {"hook2 down"}, {"hook2 up"}},
	    {"hook1", {"hook2 down", "hook1 down"}, {"hook2 up", "hook1 up"}},
	    {"focus", {"hook2 down", "hook1 down", "focus down"}, {"hook2 up", "hook1 up", "focus up"}},
	    {"main",
	     {"hook2 down", "hook1 down", "focus down", "active down", "main down"},
	     {"hook2 up", "hook1 up", "focus up", "active up", "main up"}},
	    {"", {"hook2 down", "hook1 down", "focus down", "active down", "main down"},
	     {"hook2 up", "hook1 up", "focus up", "active up", "main up"}},
	};
	for(const auto& entry : cases)
	{
		SCOPED_TRACE(entry.consumer);
		// One name goes to all five receivers. As their names differ, at most one takes the key:
		// with "hook1", hook2 logs and passes it on, hook1 takes it and nobody behind is asked.
		first.consumer = second.consumer = focus->consumer = active->consumer = main->consumer = entry.consumer;
		log.clear();
		// Tests the first character of the name: "main" gives true, the empty name gives false,
		// which is the row where nobody takes the key.
		EXPECT_EQ(keys.keyDown(key), *entry.consumer != 0);
		EXPECT_EQ(log, entry.down);
		EXPECT_EQ(keys.getRecordedKey(), key) << "held even when a hook took it";
		log.clear();
		EXPECT_EQ(keys.keyUp(key), *entry.consumer != 0);
		EXPECT_EQ(log, entry.up);
		// The release clears the held key whether or not somebody took it, so each row starts with
		// none held.
		EXPECT_TRUE(keys.getRecordedKey().isEmpty());
	}

	// A hook that removes another during the pass: the removed one is not asked.
	first.consumer = second.consumer = focus->consumer = "";
	// hook2 is asked first, so it removes hook1 while hook1 is still waiting for its turn. The log
	// then goes from "hook2 down" at index 0 straight to the focus view at index 1.
	second.onDown = [&]() { keys.removeKeyboardHook(&first); };
	log.clear();
	keys.keyDown(key);
	EXPECT_EQ(log[1], "focus down");
	keys.removeKeyboardHook(&second);
	EXPECT_EQ(first.references, 1u);
	EXPECT_EQ(second.references, 1u);
	// Focus and both roles are given up while the windows are still alive and listed; only then
	// are the windows taken off the list.
	desktop->releaseFocus();
	desktop->setActiveWindow(nullptr);
	desktop->setMainWindow(nullptr);
	desktop->windowRemoved(active);
	desktop->windowRemoved(main);
}

TEST_F(AppKeysTest, AKeyNobodyTookGoesToTheMainWindowsPlatformPartThenToTheKeyCommands)
{
	UController& keys = UController::instance();
	Log log;
	RecordingHook hook("hook", log);
	keys.addKeyboardHook(&hook);
	HeadlessTesting::HeadlessWindow* platform = openSubject();
	ASSERT_NE(platform, nullptr);
	desktop->setMainWindow(subject);
	// Without the role the platform part would not be asked, and the rows below would fail for a
	// reason that has nothing to do with them.
	ASSERT_EQ(desktop->getMainWindow(), subject.get());
	const UKeyCode key('s', 0, UKeyCode::kCommand);

	// Key states 0 and 1 end the dispatch with true before the key commands are asked. With -1 and
	// 2 the key goes on, and the command's answer becomes the result: state 2 with answer false
	// gives false.
	const struct
	{
		int32 keyState;
		bool commandAnswer;
		bool result;
		Log down;
	} cases[] = {
	    {-1, true, true, {"hook down", "key command"}},
	    {-1, false, false, {"hook down", "key command"}},
	    {0, true, true, {"hook down"}},
	    {1, true, true, {"hook down"}},
	    {2, false, false, {"hook down", "key command"}},
	};
	{
		// The object is not handed to anyone: constructing it is enough for it to receive the key
		// commands. The inner scope ends it before the cleanup below.
		KeyCommandApplication app(log);
		for(const auto& entry : cases)
		{
			SCOPED_TRACE(entry.keyState);
			platform->setKeyState(entry.keyState);
			app.answer = entry.commandAnswer;
			log.clear();
			EXPECT_EQ(keys.keyDown(key), entry.result);
			EXPECT_EQ(log, entry.down);
			// Key up asks neither the platform part nor the key commands.
			log.clear();
			EXPECT_FALSE(keys.keyUp(key));
			EXPECT_EQ(log, (Log{"hook up"}));
		}
	}
	// Back to the state of the first row, in which the platform part leaves keys alone.
	platform->setKeyState(-1);
	keys.removeKeyboardHook(&hook);
	desktop->setMainWindow(nullptr);
}

TEST_F(AppKeysTest, ShiftAloneReachesTheViewsUnderTheMouseInnermostFirst)
{
	Log log;
	HeadlessTesting::HeadlessWindow* platform = openSubject();
	ASSERT_NE(platform, nullptr);
	auto* outer = new KeyView(Rect(0, 0, 100, 100), "outer", log);
	auto* inner = new KeyView(Rect(10, 10, 50, 50), "inner", log);
	// Starts at x 150, so the mouse at (20, 20) lies in outer and inner but not here; its name
	// must not turn up in the log.
	auto* aside = new KeyView(Rect(150, 0, 200, 50), "aside", log);
	subject->addView(outer);
	outer->addView(inner);
	subject->addView(aside);
	// The move is posted and processed first, because the dispatch of a modifier key depends on
	// where the mouse is.
	controller->postMouse(platform, UI::Platform::MouseEventRecord::kMove, 20, 20, 0);
	controller->processAll();
	desktop->setMouseWindow(subject);

	UController& keys = UController::instance();
	EXPECT_FALSE(keys.keyDown(UKeyCode(0, UKeyCode::kShiftKey, UKeyCode::kShift)));
	EXPECT_EQ(log, (Log{"inner down", "outer down"}));
	log.clear();
	// Any other key goes past them.
	keys.keyDown(UKeyCode('x', 0, 0));
	EXPECT_TRUE(log.empty());
	inner->consumer = "inner";
	// The release carries no modifier, as Shift is up by then, yet it still goes to the views.
	// Inner takes it, so outer is not asked.
	EXPECT_TRUE(keys.keyUp(UKeyCode(0, UKeyCode::kShiftKey, 0)));
	EXPECT_EQ(log, (Log{"inner up"}));
}

TEST_F(AppKeysTest, DeactivationReleasesTheHeldKeyOnce)
{
	UController& keys = UController::instance();
	Log log;
	RecordingHook hook("hook", log);
	keys.addKeyboardHook(&hook);
	CmObject application;
	// Needed for the activation changes below to have an effect, as the last part of this test
	// shows.
	keys.setApplication(&application);
	keys.setModifiers(UKeyCode::kShift);
	keys.keyDown(UKeyCode('q', 0, 0));
	log.clear();

	// The controller lets go of the held q by itself: the hook hears a key up that nobody sent,
	// and the Shift modifier is cleared with it.
	keys.applicationActivated(false);
	EXPECT_FALSE(keys.isActive());
	EXPECT_EQ(log, (Log{"hook up"}));
	EXPECT_EQ(keys.getModifiers(), 0u);
	keys.applicationActivated(false);
	EXPECT_EQ(log.size(), 1u) << "no change, nothing happens";
	keys.applicationActivated(true);
	EXPECT_TRUE(keys.isActive());
	// Becoming active again does not press the released key a second time.
	EXPECT_EQ(log.size(), 1u);

	// Without an application object nothing changes.
	keys.setApplication(nullptr);
	keys.applicationActivated(false);
	EXPECT_TRUE(keys.isActive());
	keys.removeKeyboardHook(&hook);
}

TEST_F(AppKeysTest, DetectDragWaitsForTheDelayInsideTheSmallSquare)
{
	AdvancingClock clock;
	ClockInstall installed(application, clock);
	UController& keys = UController::instance();
	HeadlessTesting::HeadlessWindow* platform = openSubject();
	ASSERT_NE(platform, nullptr);
	keys.setDragDelay(200);

	// At 25 units the drag starts even though a release is waiting. At 3 units it depends on what
	// comes first, the queued release or the end of the 200 millisecond delay.
	const struct
	{
		double dx;
		bool releaseQueued;
		bool expected;
		const char* what;
	} cases[] = {
	    {3, true, false, "3 units, released before the delay passed"},
	    {3, false, true, "3 units, held past the delay"},
	    {25, true, true, "25 units: at once"},
	    {1, true, false, "inside the small square"},
	};
	for(const auto& entry : cases)
	{
		SCOPED_TRACE(entry.what);
		controller->postMouse(platform, UI::Platform::MouseEventRecord::kDown, 40, 40, 1);
		controller->processAll();
		ASSERT_EQ(keys.getMouseButtons(), 1u);
		// The start is given in desktop coordinates, 100 for the window plus 40 inside it, to
		// match the press posted above.
		keys.setMouseDown({140, 140}, 1);
		controller->setMousePosition({140 + entry.dx, 140});
		// Queued but not processed here, so the release is still waiting when detectDrag runs.
		if(entry.releaseQueued)
			controller->postMouse(platform, UI::Platform::MouseEventRecord::kUp, 40 + entry.dx, 40, 1);
		EXPECT_EQ(keys.detectDrag(), entry.expected);
		EXPECT_EQ(keys.isDragStarted(), entry.expected);
		// Rows whose queued release ended the wait get no second one. The rows that became a drag
		// get one here, so the button is up before the next row presses it.
		if(!entry.releaseQueued || entry.expected)
			controller->postMouse(platform, UI::Platform::MouseEventRecord::kUp, 40 + entry.dx, 40, 1);
		controller->processAll();
		keys.setMouseUp(0);
	}
}

} // namespace Quillmark
