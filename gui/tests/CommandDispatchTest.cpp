// How a command reaches the code that carries it out: the focus view's action, the active
// and main windows, the handlers and the application, in that order; handlers that leave while
// they answer; macros; the notices about keys that do nothing; the plug-in interface; key
// strokes to view actions.

#include "CommandTestSupport.h"
#include "TemporaryHome.h"
#include "UndoTestSupport.h"
#include "ViewTestSupport.h"

#include "base/FMessenger.h"
#include "gui/app/UController.h"
#include "gui/appui/core/ControlDesc.h"
#include "gui/appui/values/FireCommandValue.h"
#include "gui/commands/keycommandsdialog/GCommandEditController.h"
#include "gui/views/Informer.h"
#include "ui/context/IAction.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

namespace Quillmark {

using namespace CommandTesting;
using namespace ViewTesting;

namespace CommandDispatchTesting {

// A view action that writes one fixed text to the test's log. The reference counting comes from
// ReferenceImpl, so the tests adopt the new object and keep their pointer while the view uses it.
class LogAction : public Core::ReferenceImpl<UI::IAction>
{
public:
	explicit LogAction(Log& log) : log(log) {}
	bool isEnabled() override { return enabled; }
	tresult perform() override
	{
		log.push_back("view action");
		return 0;
	}
	Log& log;
	// A test flips this between two dispatches, without setting the action on the view again.
	bool enabled = true;
};

// A window that logs being asked and always declines. Its 0 lets the search go on, which is why
// one dispatch can log both the active and the main window.
class LogWindow : public UWindow
{
public:
	LogWindow(std::string name, Log& log) : name(std::move(name)), log(log) {}
	int32 notify(FMessage* message) override
	{
		// Only messages with an object under "Action" are logged. Anything else a window is told
		// would upset the tests that compare the whole log.
		if(message && message->getObject("Action"))
			log.push_back(name);
		return 0;
	}
	std::string name;
	Log& log;
};

// Puts the shared command manager into a known state around each test and makes sure there is a
// messenger, since drainMessages uses the instance without checking it.
class DispatchFixture : public ViewTest
{
protected:
	void SetUp() override
	{
		ViewTest::SetUp();
		resetCommandManager();
		// A messenger that exists already is used and not owned; the member holds only the one
		// made here.
		if(!FMessenger::instance())
			messenger = std::make_unique<FMessenger>();
	}
	void TearDown() override
	{
		// The application handler of a test is a local of its body and is gone by now, so the
		// controller has to drop the pointer first.
		UController::instance().setApplication(nullptr);
		// The manager is one object for the whole process, so commands and keys left in it would
		// reach the next test.
		resetCommandManager();
		ViewTest::TearDown();
	}
	void drainMessages()
	{
		// One round is not enough where a delivered message posts another. The fixed count also
		// ends the loop if messages keep coming.
		for(int pass = 0; pass < 20; ++pass)
			FMessenger::instance()->deliverMessages();
	}

	GCommandManager& manager = GCommandManager::instance();
	std::unique_ptr<FMessenger> messenger;
	Log log;
};

} // namespace CommandDispatchTesting

using CommandDispatchTesting::DispatchFixture;

// The handlers decline unless told otherwise, so each dispatch runs on to the first participant
// that takes or refuses the command. The log then shows both who was asked and in what order.
TEST_F(DispatchFixture, ActionsGoFromTheFocusViewToTheApplication)
{
	using namespace CommandDispatchTesting;
	PaintView* focus = add(window, Rect(0, 0, 20, 20), "focus");
	auto action = Core::ReferencePtr<LogAction>::adopt(new LogAction(log));
	// The action is filed under the command's identifier, category and name joined by a bar. That
	// is how "Edit", "Copy" finds it below.
	focus->setAction(1, "Edit|Copy", action);
	desktop->setDesktopFocusView(focus);
	ASSERT_EQ(desktop->getDesktopFocusView(), focus);
	IPtr<LogWindow> active = owned(new LogWindow("active", log));
	IPtr<LogWindow> main = owned(new LogWindow("main", log));
	desktop->windowAdded(active);
	desktop->windowAdded(main);
	desktop->setActiveWindow(active);
	desktop->setMainWindow(main);
	LogHandler first("first", log);
	LogHandler second("second", log);
	LogHandler application("application", log);
	EXPECT_TRUE(manager.addCommandHandler(&first));
	// Adding a handler twice succeeds but files it once: "first" appears a single time in the logs
	// below, and one removal at the end is enough.
	EXPECT_TRUE(manager.addCommandHandler(&first));
	manager.addCommandHandler(&second);
	UController::instance().setApplication(&application);

	// The enabled action ends the search, so neither windows nor handlers are asked.
	EXPECT_EQ(manager.performCommand("Edit", "Copy"), 0);
	EXPECT_EQ(log, Log{"view action"});

	log.clear();
	// A disabled action is passed over instead of ending the search. Everyone after it declines,
	// and the result is 1: nobody carried the command out.
	action->enabled = false;
	EXPECT_EQ(manager.performCommand("Edit", "Copy"), 1);
	EXPECT_EQ(log, (Log{"active", "main", "first: Edit/Copy", "second: Edit/Copy", "application: Edit/Copy"}));

	// A refusal stops the search.
	log.clear();
	// With -1 the first handler refuses. Neither the second handler nor the application is asked,
	// unlike the declining 0 above. The question mark in the log marks a check, the colon a real
	// run.
	first.answer = -1;
	EXPECT_EQ(manager.canPerformCommand("Edit", "Copy"), 1);
	EXPECT_EQ(log, (Log{"active", "main", "first? Edit/Copy"}));
	// A refusal comes out as 4, which callers can tell from the 1 of a command nobody answered.
	EXPECT_EQ(manager.performCommand("Edit", "Copy"), 4);

	// The handlers live on this stack frame while the manager lives on, so they must be taken out
	// before the test returns.
	manager.removeCommandHandler(&first);
	manager.removeCommandHandler(&second);
	desktop->setActiveWindow(nullptr);
	desktop->setMainWindow(nullptr);
	desktop->windowRemoved(active);
	desktop->windowRemoved(main);
	desktop->releaseFocus();
}

TEST_F(DispatchFixture, HandlersMayRemoveThemselvesAndOthersWhileAnswering)
{
	auto* first = new LogHandler("first", log);
	auto* second = new LogHandler("second", log);
	// Answers 1 and so ends the search. It is a local that stays registered, which gives the
	// search somewhere to go after the other two have left.
	LogHandler third("third", log, 1);
	manager.addCommandHandler(first);
	manager.addCommandHandler(second);
	manager.addCommandHandler(&third);
	// Runs while first is answering. The closure is stored in first, so first's own release has to
	// stay the last statement: nothing captured may be used after it.
	first->onNotify = [&] {
		manager.removeCommandHandler(first);
		manager.removeCommandHandler(second);
		second->release();
		first->release();
	};
	EXPECT_EQ(manager.performCommand("Edit", "Paste"), 0);
	// second was removed before its turn and must not be called, although it was registered when
	// the dispatch began.
	EXPECT_EQ(log, (Log{"first: Edit/Paste", "third: Edit/Paste"}));
	manager.removeCommandHandler(&third);
}

TEST_F(DispatchFixture, InactiveCommandsAreRefusedButBecomeTheLastCommand)
{
	LogHandler handler("h", log, 1);
	manager.addCommandHandler(&handler);
	GCommand* hidden = manager.addCommand("View", "Hidden", u"Hidden View");
	hidden->setActive(false);
	// The refusal comes from the command itself, before any handler is asked, so the log stays
	// empty even though the handler would have accepted.
	EXPECT_EQ(hidden->execute(0), -1);
	EXPECT_TRUE(log.empty());
	const char8* category = nullptr;
	const char8* name = nullptr;
	EXPECT_EQ(manager.getLastCommand(&category, &name), 0);
	EXPECT_STREQ(name, "Hidden");
	// Both out pointers are required; without the category the call answers 2.
	EXPECT_EQ(manager.getLastCommand(nullptr, &name), 2);
	// The dialogs' own commands are not recorded.
	GCommand* keys = manager.addCommand("Edit", "Key Commands", nullptr);
	keys->execute(0);
	manager.getLastCommand(&category, &name);
	EXPECT_STREQ(name, "Hidden");
	manager.removeCommandHandler(&handler);
}

TEST_F(DispatchFixture, MacrosRunStepByStepInsideTheGlobalMacro)
{
	UndoTesting::UndoFixture::reset();
	IPtr<GUndoManager> undo = owned(new GUndoManager);
	// What the steps record is grouped in the default undo manager, so this one is installed
	// before the macro runs and taken out again before the local pointer lets go of it.
	setDefaultUndoManager(undo);
	manager.setMacrosEnabled(true);
	LogHandler handler("h", log, 1);
	manager.addCommandHandler(&handler);
	auto* macro = static_cast<GMacroCommand*>(manager.addMacro("Three", nullptr));
	macro->addStep("Edit", "One", nullptr);
	macro->addStep("Edit", "Two", nullptr);
	macro->addStep("Edit", "Three", nullptr);
	// The hook runs after the log entry is written and before the answer is used. So Two is logged
	// and then refused by the same call, and Three is never reached.
	handler.onNotify = [&] {
		if(log.back() == "h: Edit/Two")
			handler.answer = -1;
	};
	// Nothing was recorded, so the global macro ends without a step: the step's -1 stands.
	EXPECT_EQ(macro->execute(0), -1);
	EXPECT_EQ(log, (Log{"h: Edit/One", "h: Edit/Two"}));
	// Both must read as they do outside a run, although this run broke off at its second step.
	EXPECT_EQ(GCommandManager::getMacroStepCounter(), -1);
	EXPECT_FALSE(UController::instance().isBusy());

	// A step that records ends the global macro with one step: 1.
	log.clear();
	handler.answer = 1;
	// One records an undo action and Two refuses as before. The recorded step outweighs the
	// refusal: the same break-off that gave -1 above now gives 1.
	handler.onNotify = [&] {
		if(log.back() == "h: Edit/One")
			undo->performAction(UndoTesting::makeAction("typed", new UndoTesting::LogTarget("typed")), nullptr);
		if(log.back() == "h: Edit/Two")
			handler.answer = -1;
	};
	EXPECT_EQ(macro->execute(0), 1);
	ASSERT_NE(undo->getUndoAction(), nullptr);
	// The step called Three is not reached in this run, so the text comes from the macro, which
	// has a name but no title of its own.
	EXPECT_STREQ(String(undo->getUndoAction()->getDescriptionText()).text8(), "Three");

	// A macro that reaches itself is refused where it comes round again.
	log.clear();
	handler.answer = 1;
	handler.onNotify = nullptr;
	// appendStep takes the macro into itself without complaint; the cycle is caught only at run
	// time. The steps are now One, Two, Three and the macro, so three entries are logged before
	// the refusal.
	macro->appendStep(macro);
	EXPECT_EQ(macro->execute(0), -1);
	EXPECT_EQ(log, (Log{"h: Edit/One", "h: Edit/Two", "h: Edit/Three"}));
	// The macro holds its steps, here itself, so this hold must be undone before it can go.
	macro->removeAllOccurrences(macro);
	manager.removeCommandHandler(&handler);
	setDefaultUndoManager(nullptr);
}

TEST_F(DispatchFixture, StepsPostedDuringIdleArriveInStepOrder)
{
	UndoTesting::UndoFixture::reset();
	IPtr<GUndoManager> undo = owned(new GUndoManager);
	setDefaultUndoManager(undo);
	manager.setMacrosEnabled(true);
	LogHandler handler("h", log, 1);
	manager.addCommandHandler(&handler);
	auto* macro = static_cast<GMacroCommand*>(manager.addMacro("Posted", nullptr));
	for(const char* name : {"A", "B", "C"})
		macro->addStep("Edit", name, nullptr);
	int32 answer = 0;
	LogHandler idle("idle", log);
	// Listens to the controller and runs the stored call inside the first "Idle" message, so that
	// the macro starts while the controller is in idle.
	struct IdleRunner : CmObject
	{
		int32 notify(FMessage* message) override
		{
			if(message && message->nameEquals("Idle") && run)
			{
				// The call is copied and the member cleared first. An "Idle" message arriving
				// during the call then starts nothing, and the closure being run stays alive.
				auto call = run;
				run = nullptr;
				call();
			}
			return 1;
		}
		std::function<void()> run;
	} runner;
	runner.run = [&] {
		EXPECT_TRUE(UController::instance().isInIdle());
		answer = macro->execute(0);
	};
	UController::instance().addListener(&runner);
	UController::instance().doIdle(false);
	// The runner is a local, so it leaves the controller before the test goes on.
	UController::instance().removeListener(&runner);
	// The macro has given its answer during idle already. The order of the steps is compared only
	// after the messenger has delivered what was posted.
	EXPECT_EQ(answer, 1);
	drainMessages();
	EXPECT_EQ(log, (Log{"h: Edit/A", "h: Edit/B", "h: Edit/C"}));
	manager.removeCommandHandler(&handler);
	setDefaultUndoManager(nullptr);
}

TEST_F(DispatchFixture, NoticesForKeysThatDoNothing)
{
	// The recorded messages are shared by the whole process, so those of earlier tests are dropped
	// before counting.
	UI::Informer::clearRecordedMessages();
	// Both keys get commands but no handler is registered, so each press finds its command and
	// still fails.
	const UKeyCode dead = ctrl(u'k');
	const UKeyCode other = ctrl(u'j');
	manager.addCommand("Tools", "Dead", nullptr, &dead, nullptr);
	manager.addCommand("Tools", "Other", nullptr, &other, nullptr);
	auto press = [&](const UKeyCode& key, int times) {
		for(int index = 0; index < times; ++index)
			EXPECT_FALSE(manager.handleKey(key));
	};
	// Five failed presses stay silent; the sixth brings the one notice.
	press(dead, 5);
	EXPECT_TRUE(UI::Informer::getRecordedMessages().empty());
	press(dead, 1);
	ASSERT_EQ(UI::Informer::getRecordedMessages().size(), 1u);
	// A reference into the recorded list: it must not be used after the next clear.
	const auto& notice = UI::Informer::getRecordedMessages().back().message;
	EXPECT_EQ(notice.placement, 0x100);
	EXPECT_NE(std::string(String(notice.text).text8()).find(String(dead.makeDisplayString(true)).text8()), std::string::npos);
	// Another command in between starts the count again.
	UI::Informer::clearRecordedMessages();
	// Eight presses of the first key in all, but only five since the other one, so there is no
	// notice yet. A count that ran through would have passed six.
	press(dead, 3);
	press(other, 1);
	press(dead, 5);
	EXPECT_TRUE(UI::Informer::getRecordedMessages().empty());
	press(dead, 1);
	EXPECT_EQ(UI::Informer::getRecordedMessages().size(), 1u);

	// A key nobody assigned: the notice comes at the ten-thousandth repeat.
	UI::Informer::clearRecordedMessages();
	const UKeyCode stray = ctrl(u'y');
	// The first look-up is no repeat, so ten thousand calls make 9999 repeats and stay silent. The
	// next call is the ten-thousandth. The look-up alone counts; no key has to be handled.
	for(int index = 0; index < 10000; ++index)
		manager.findKeyCommand(stray);
	EXPECT_TRUE(UI::Informer::getRecordedMessages().empty());
	manager.findKeyCommand(stray);
	ASSERT_EQ(UI::Informer::getRecordedMessages().size(), 1u);
	EXPECT_EQ(UI::Informer::getRecordedMessages().back().message.placement, 0x204);
	UI::Informer::clearRecordedMessages();
}

TEST_F(DispatchFixture, KeyStrokesReachCommandsAndViewActions)
{
	LogHandler handler("h", log, 1);
	manager.addCommandHandler(&handler);
	const UKeyCode copyKey = ctrl(u'c');
	// A modifier pressed on its own. Although it is handed over as a default key, pressing it must
	// not run the command.
	const UKeyCode shift(0, UKeyCode::kShiftKey, UKeyCode::kShift);
	manager.addCommand("Edit", "Copy", nullptr, &copyKey, nullptr);
	manager.addCommand("Edit", "Shifty", nullptr, &shift, nullptr);
	// The key was given as a small c and is found with a capital one.
	EXPECT_TRUE(manager.handleKey(ctrl(u'C')));
	EXPECT_EQ(log, Log{"h: Edit/Copy"});
	EXPECT_FALSE(manager.handleKey(shift));
	EXPECT_FALSE(manager.handleKey(ctrl(u'q')));
	// A key command whose command is gone is consumed.
	manager.addPendingKeyCommand(new GKeyCommand("Gone", "Away", ctrl(u'g')));
	manager.assignKey("Gone", "Away", ctrl(u'g'));
	EXPECT_TRUE(manager.handleKey(ctrl(u'g')));

	PaintView* view = add(window, Rect(0, 0, 10, 10));
	auto action = Core::ReferencePtr<CommandDispatchTesting::LogAction>::adopt(new CommandDispatchTesting::LogAction(log));
	view->setAction(1, "Edit|Copy", action);
	log.clear();
	// The key leads to the command and the command's identifier to the view's action. The handler
	// would accept Copy too, but is not asked.
	EXPECT_TRUE(UView::dispatchKeyCommand(view, copyKey));
	EXPECT_EQ(log, Log{"view action"});
	EXPECT_FALSE(UView::dispatchKeyCommand(view, ctrl(u'w')));
	manager.removeCommandHandler(&handler);
}

TEST_F(DispatchFixture, ManagerAnswersTheAlternateKeyCommandsItself)
{
	Testing::TemporaryHome home("SwDispatchSets", true);
	// The call returns a reference to a lasting index, so a value left by another test would
	// otherwise decide which set comes first.
	GCommandEditController::nextAlternateSetIndex() = 0;
	// The category is arbitrary on purpose: the name alone brings the action to the manager's own
	// answer.
	IPtr<GAction> action = owned(new GAction("Any Category", "Toggle Alternate Key Commands"));
	// With false the action only tells whether it could run, and it says yes without a set file.
	// Only running it, with true, shows that there is none.
	EXPECT_EQ(action->interpret(false), 1);
	// No set file: the toggle finds nothing and the action is refused.
	EXPECT_EQ(action->interpret(true), -1);
	const std::string folder = GCommandEditController::getAlternateSetFolder();
	std::filesystem::create_directories(folder);
	// The stream is a temporary, so the file is closed and complete before the toggle looks for
	// it. The text breaks off inside its first tag and is no valid XML.
	std::ofstream(folder + "/Damaged.xml") << "<KeyCommands";
	// A set was found, even one that does not read.
	EXPECT_EQ(action->interpret(true), 1);
	EXPECT_EQ(GCommandEditController::nextAlternateSetIndex(), 0);
}

namespace CommandDispatchTesting {

// A plug-in handler with a count that can be read. release never deletes, so the object can live
// on the stack and be inspected after the manager has let go of it.
class PlugHandler : public IPlugCommandHandler
{
public:
	tresult queryInterface(const FUID& iid, void** obj) override
	{
		if(iid == IPlugCommandHandler::iid || iid == FUnknown::iid)
		{
			// The pointer handed out carries a reference that the caller has to release.
			addRef();
			*obj = static_cast<IPlugCommandHandler*>(this);
			return ResultOk;
		}
		*obj = nullptr;
		return ResultFalse;
	}
	uint32 addRef() override { return ++count; }
	uint32 release() override { return --count; }
	// Gives the same answer to a check and to a real run, which shows how the manager translates
	// one value in each case.
	tresult interpretCommand(const char8* category, const char8* name, bool checkOnly) override { return answer; }
	// Starts with the test's own hold: 2 while registered, 1 again after removal.
	uint32 count = 1;
	tresult answer = 0;
};

} // namespace CommandDispatchTesting

TEST_F(DispatchFixture, PluginInterfaceTable)
{
	IActionManager2* plugins = manager.getActionManager();
	void* asked = nullptr;
	ASSERT_EQ(manager.queryInterface(IActionManager2::iid, &asked), ResultOk);
	// Both ways to the interface must lead to the same pointer, so a plug-in can use either.
	EXPECT_EQ(asked, static_cast<void*>(plugins));
	EXPECT_EQ(plugins->addCommand("Plug", "Run"), 0);
	EXPECT_FALSE(manager.findCommand("Plug", "Run")->canDeactivate());
	EXPECT_EQ(plugins->addCommand("", "Run"), 1);
	const int32 category = plugins->getCategoryIndex("Plug");
	ASSERT_GE(category, 0);
	const char8* text = nullptr;
	const char16* wide = nullptr;
	// The calls run while the table is filled, from top to bottom, and share text and wide. A new
	// row that writes text after "command title" changes what the check behind the loop sees.
	const struct
	{
		const char* call;
		tresult result;
		tresult expected;
	} cases[] = {
	    {"category name", plugins->getCategoryName(category, &text), 0},
	    {"category name out of range", plugins->getCategoryName(99, &text), 2},
	    {"category name without out", plugins->getCategoryName(category, nullptr), 2},
	    {"category title", plugins->getCategoryTitle(category, &text), 0},
	    {"category title16", plugins->getCategoryTitle16(category, &wide), 0},
	    {"command count", plugins->getCommandCount(category), 1},
	    {"command count bad", plugins->getCommandCount(-1), -1},
	    {"command name", plugins->getCommandName(category, 0, &text), 0},
	    {"command name bad", plugins->getCommandName(category, 5, &text), 2},
	    {"command title", plugins->getCommandTitle(category, 0, &text), 0},
	    {"command title16", plugins->getCommandTitle16(category, 0, &wide), 0},
	    {"command index", plugins->getCommandIndex(category, "Run"), 0},
	    {"command index absent", plugins->getCommandIndex(category, "Walk"), -1},
	    {"command index bad category", plugins->getCommandIndex(-5, "Run"), 2},
	    {"category index absent", plugins->getCategoryIndex("Nope"), -1},
	    {"remove unknown plug handler", plugins->removePlugCommandHandler(nullptr), 1},
	};
	for(const auto& entry : cases)
		EXPECT_EQ(entry.result, entry.expected) << entry.call;
	EXPECT_STREQ(text, "Run");

	CommandDispatchTesting::PlugHandler plug;
	EXPECT_EQ(plugins->addPlugCommandHandler(&plug), 0);
	EXPECT_EQ(plug.count, 2u);
	EXPECT_EQ(plugins->performCommand("Plug", "Run"), 0);
	plug.answer = 4;
	EXPECT_EQ(plugins->performCommand("Plug", "Run"), 4);
	// A check knows only yes and no: the plug-in's 4 comes through unchanged from a run but as 1
	// from a check.
	EXPECT_EQ(plugins->canPerformCommand("Plug", "Run"), 1);
	plug.answer = 0;
	EXPECT_EQ(plugins->canPerformCommand("Plug", "Run"), 0);
	EXPECT_EQ(plugins->removePlugCommandHandler(&plug), 0);
	EXPECT_EQ(plug.count, 1u);
	EXPECT_EQ(plugins->removeCommand("Plug", "Run"), 0);
	// The category outlives its last command: its index is still valid and counts 0, where a bad
	// index gave -1.
	EXPECT_EQ(plugins->getCommandCount(category), 0);
}

// Outside its turn a plug-in's request waits in the messenger for the command it names; a
// command taken back meanwhile takes its request along, and the round reaches nothing freed.
TEST_F(DispatchFixture, RequestsWaitingForTheirTurnRunOrGoWithTheirCommand)
{
	LogHandler handler("h", log, 1);
	manager.addCommandHandler(&handler);
	IActionManager2* plugins = manager.getActionManager();
	EXPECT_EQ(plugins->addCommand("Plug", "Run"), 0);
	EXPECT_EQ(plugins->addCommand("Plug", "Gone"), 0);
	// While this query answers false, a plug-in's request is not run but posted as a "MenuSelect"
	// message.
	UController::instance().setExecuteNowQuery([] { return false; });
	// Here 0 only means that the request was accepted; the log stays empty until the messenger's
	// round.
	EXPECT_EQ(plugins->performCommand("Plug", "Run"), 0);
	EXPECT_TRUE(log.empty());
	// The round runs the waiting command although the query still answers false.
	drainMessages();
	EXPECT_EQ(log, Log{"h: Plug/Run"});

	EXPECT_EQ(plugins->performCommand("Plug", "Gone"), 0);
	EXPECT_TRUE(FMessenger::instance()->hasMessages(nullptr, "MenuSelect"));
	EXPECT_EQ(plugins->removeCommand("Plug", "Gone"), 0);
	UController::instance().setExecuteNowQuery(nullptr);
	EXPECT_FALSE(FMessenger::instance()->hasMessages(nullptr, "MenuSelect"));
	drainMessages();
	EXPECT_EQ(log, Log{"h: Plug/Run"});
	manager.removeCommandHandler(&handler);
}

// A command taken back while something else still holds it takes its waiting requests along all
// the same: the round runs nothing for it.
TEST_F(DispatchFixture, RequestsWaitingForTheirTurnGoWithTheirCommandWhoeverHoldsIt)
{
	UndoTesting::UndoFixture::reset();
	IPtr<GUndoManager> undo = owned(new GUndoManager);
	setDefaultUndoManager(undo);
	manager.setMacrosEnabled(true);
	LogHandler handler("h", log, 1);
	manager.addCommandHandler(&handler);
	IActionManager2* plugins = manager.getActionManager();
	// The plug-in asks outside its turn and takes the command back; then a round runs.
	long runAfterRemoval = 0;
	// Each row starts with the removal of the single command; the second row replaces it with the
	// removal of the whole category.
	std::function<void()> removal;
	auto requestRemoveAndDeliver = [&] {
		UController::instance().setExecuteNowQuery([] { return false; });
		EXPECT_EQ(plugins->performCommand("Plug", "Gone"), 0);
		removal();
		UController::instance().setExecuteNowQuery(nullptr);
		EXPECT_FALSE(FMessenger::instance()->hasMessages(nullptr, "MenuSelect"));
		// The log grows over all rows, so only entries written after this point count as runs
		// after the removal.
		const size_t before = log.size();
		drainMessages();
		runAfterRemoval = std::count(log.begin() + long(before), log.end(), "h: Plug/Gone");
	};
	const UKeyCode key = ctrl(u'k');
	const struct
	{
		const char* holder;
		std::function<void(GCommand* gone)> whileHeld;
	} rows[] = {
	    {"a control's description",
	     [&](GCommand* gone) {
		     // The description holds the command only as long as it exists, so the sequence has to
		     // run inside this scope.
		     AppUI::ControlDesc desc("button");
		     desc.command = gone;
		     requestRemoveAndDeliver();
	     }},
	    {"a control's description, the command's category removed",
	     [&](GCommand* gone) {
		     AppUI::ControlDesc desc("button");
		     desc.command = gone;
		     removal = [&] { manager.removeCategory("Plug"); };
		     requestRemoveAndDeliver();
	     }},
	    {"a fire value",
	     [&](GCommand* gone) {
		     IPtr<AppUI::Values::FireCommandValue> value = AppUI::Values::createFireCommandValue(gone);
		     requestRemoveAndDeliver();
	     }},
	    {"the last failing key's command",
	     [&](GCommand*) {
		     EXPECT_TRUE(manager.assignKey("Plug", "Gone", key));
		     // The handler declines for one press, so the key fails and the manager keeps the
		     // command for its count of failing keys. That hold is what this row is about.
		     handler.answer = 0;
		     EXPECT_FALSE(manager.handleKey(key));
		     handler.answer = 1;
		     requestRemoveAndDeliver();
	     }},
	    {"a running macro",
	     [&](GCommand*) {
		     EXPECT_EQ(plugins->addCommand("Plug", "Step"), 0);
		     auto* macro = static_cast<GMacroCommand*>(manager.addMacro("Holding", nullptr));
		     macro->addStep("Plug", "Step", nullptr);
		     macro->addStep("Plug", "Gone", nullptr);
		     handler.onNotify = [&] {
			     // The hook is called for each command the handler gets. Only Step may start the
			     // sequence, and only once: a count of 0 or more shows that it has run.
			     if(log.back() != "h: Plug/Step" || runAfterRemoval >= 0)
				     return;
			     requestRemoveAndDeliver();
			     // The macro stops here rather than run the step it was started with.
			     handler.answer = -1;
		     };
		     macro->execute(0);
		     handler.onNotify = nullptr;
		     handler.answer = 1;
	     }},
	};
	for(const auto& row : rows)
	{
		SCOPED_TRACE(row.holder);
		// -1 means the sequence has not run. A row that never reaches it fails the check for 0
		// below instead of passing by accident.
		runAfterRemoval = -1;
		removal = [&] { EXPECT_EQ(plugins->removeCommand("Plug", "Gone"), 0); };
		EXPECT_EQ(plugins->addCommand("Plug", "Gone"), 0);
		// The test keeps only a plain pointer, so after the removal the command lives on through
		// the row's holder alone.
		row.whileHeld(manager.findCommand("Plug", "Gone"));
		EXPECT_EQ(runAfterRemoval, 0);
	}
	manager.removeCommandHandler(&handler);
	setDefaultUndoManager(nullptr);
}

} // namespace Quillmark
