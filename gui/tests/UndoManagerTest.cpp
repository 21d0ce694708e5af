// The undo manager: recording, undo and redo, clearing, locking and macros as one scenario
// that records what the listeners and dependents hear; merging by time, the maximum number of
// steps, branching on and off, removal by filter, and managers acting only on their own
// actions.

#include "UndoTestSupport.h"

#include "base/IApplicationEventHook.h"
#include "core/ComponentContext.h"
#include "core/ProcessClock.h"

#include <functional>

namespace Quillmark {

using namespace UndoTesting;

namespace UndoManagerTesting {

// Tests the undo manager itself by recording small logging actions and comparing what the
// listeners heard, which change codes the dependents received and how the active path looks. The
// fixture puts a clock moved by hand into the application context, so merging by time gives the
// same result on every run. One listener hangs on the manager and one is global; both write into
// the same log, which therefore shows their order as well. Tests call forget() between steps to
// drop earlier entries without touching the history.
struct StepClock : Time::IProcessClock
{
	// Milliseconds, moved only by the tests. At 32 bits it wraps round, which the merge test
	// relies on.
	uint32 now = 5000;
	// Widened before multiplying: 5000 ms are 5,000,000,000 ns, more than 32 bits hold.
	int64 nanoseconds() override { return int64(now) * 1000000; }
	int64 milliseconds() override { return now; }
	uint32 processMilliseconds() override { return now; }
};

class ManagerFixture : public UndoFixture
{
protected:
	void SetUp() override
	{
		UndoFixture::SetUp();
		Core::IAppContext* root = Core::createAppContext();
		Time::installDefaultProcessClock();
		// Set after the default clock is installed, so that this one takes its place. The record
		// only borrows the clock, which belongs to the fixture, so the context must not be used
		// with it after tear-down.
		root->registry().set(Core::makeBorrowedRecord<Time::IProcessClock>(&clock));
		manager = owned(new GUndoManager);
		manager->addListener(&own);
		// Registered for the whole process and not just this manager, so it has to be taken out
		// again in tear-down.
		addGlobalUndoListener(&global);
		manager->addDependent(&codes);
	}
	void TearDown() override
	{
		manager->removeDependent(&codes);
		removeGlobalUndoListener(&global);
		// Released by hand, because the listener and the logs are declared after the manager and
		// would otherwise be destroyed before it.
		manager = nullptr;
		// Replaces the context that borrows the fixture's clock before that clock is destroyed.
		Core::createAppContext();
		Time::installDefaultProcessClock();
		UndoFixture::TearDown();
	}
	// Performs a one-target action and returns whether it was accepted. The object is what an
	// ObjectFilter can later find the action by; without one, no filter matches its target.
	bool record(const std::string& name, CmObject* object = nullptr)
	{
		return manager->performAction(makeAction(name, new LogTarget(name, &targets, object)), nullptr);
	}
	// The names along the active path, done ones upper case... as recorded: "A B [C]" where
	// bracketed names are undone.
	std::string path()
	{
		std::string text;
		// Starts below the root, which carries no action, and follows active children only, so
		// steps on other branches never show up in the text.
		for(GActionNode* node = manager->getRoot()->getActiveChild(); node; node = node->getActiveChild())
		{
			std::string name = node->getAction()->getName().text8();
			if(node->getAction()->getState() != IActionTarget::kExecuted)
				name = "[" + name + "]";
			text += (text.empty() ? "" : " ") + name;
		}
		return text;
	}
	void forget()
	{
		heard.clear();
		codes.codes.clear();
		targets.clear();
	}

	StepClock clock;
	IPtr<GUndoManager> manager;
	// Shared by both listeners, which bind a reference to it in their initialisers, so it has to
	// be declared before them.
	Log heard;
	Log targets;
	LogListener own{heard};
	LogListener global{heard, "g:"};
	CodeLog codes;
};

} // namespace UndoManagerTesting

using UndoManagerTesting::ManagerFixture;

TEST_F(ManagerFixture, ScenarioOfNotificationsAndChangeCodes)
{
	// One row of the scenario: what to run, then the result, the notifications, the change codes
	// and the path expected after it.
	struct Step
	{
		const char* name;
		std::function<bool()> run;
		bool result;
		Log heard;
		std::vector<int32> codes;
		const char* path;
	};
	// The rows share one manager and each starts from the state the row before left behind, lock
	// count included, so they cannot be reordered or run alone.
	const Step steps[] = {
	    {"record A", [&] { return record("A"); }, true, {"adding A", "g:adding A", "added A", "g:added A"}, {1000}, "A"},
	    {"undo A", [&] { return manager->undo(); }, true, {"undone A", "g:undone A"}, {1001}, "[A]"},
	    {"undo at the root", [&] { return manager->undo(); }, false, {}, {}, "[A]"},
	    {"redo A", [&] { return manager->redo(); }, true, {"redone A", "g:redone A"}, {1002}, "A"},
	    {"redo at the end", [&] { return manager->redo(); }, false, {}, {}, "A"},
	    {"lock twice",
	     [&] {
		     // Locks are counted, but only the change from unlocked to locked is reported: the
		     // count goes to 2 and "locked" is heard once.
		     manager->lock(true);
		     manager->lock(true);
		     return manager->isLocked();
	     },
	     true, {"locked", "g:locked"}, {}, "A"},
	    {"undo while locked", [&] { return manager->undo(); }, false, {}, {}, "A"},
	    {"unlock three times",
	     [&] {
		     // The count goes 2, 1, 0, -1. "unlocked" is heard once, on reaching 0, and the third
		     // call goes below zero in silence.
		     manager->lock(false);
		     manager->lock(false);
		     manager->lock(false);
		     return manager->isLocked();
	     },
	     false, {"unlocked", "g:unlocked"}, {}, "A"},
	    {"a lock after going negative",
	     [&] {
		     // Brings the count from -1 back to 0, so the manager is still unlocked and nobody is
		     // told.
		     manager->lock(true);
		     return manager->isLocked();
	     },
	     false, {}, {}, "A"},
	    {"describe nothing",
	     [&] {
		     // This filter accepts only a null object, so no recorded action matches and nothing
		     // is renamed.
		     ObjectFilter none(nullptr);
		     return manager->setActionDescription(&none, u"x");
	     },
	     false, {}, {}, "A"},
	    {"describe A",
	     [&] {
		     // The filter is given the action itself as its object, so it finds A although A's
		     // target has no object of its own.
		     ObjectFilter byAction(manager->getUndoAction());
		     return manager->setActionDescription(&byAction, u"Renamed");
	     },
	     true, {"history", "g:history"}, {1}, "A"},
	    {"clear", [&] { return manager->clear(); }, true, {"cleared", "g:cleared"}, {1003}, ""},
	    {"a failing action is not recorded",
	     [&] {
		     auto* target = new LogTarget("F");
		     // No "adding" is expected either: listeners hear of an action only once it has
		     // succeeded.
		     target->failDo = true;
		     return manager->performAction(makeAction("F", target), nullptr);
	     },
	     false, {}, {}, ""},
	};
	for(const Step& step : steps)
	{
		SCOPED_TRACE(step.name);
		forget();
		EXPECT_EQ(step.run(), step.result);
		EXPECT_EQ(heard, step.heard);
		EXPECT_EQ(codes.codes, step.codes);
		EXPECT_EQ(path(), step.path);
	}
}

TEST_F(ManagerFixture, MacrosCollectTheirActionsIntoOneStep)
{
	EXPECT_TRUE(manager->beginMacro());
	EXPECT_TRUE(manager->beginMacro());
	record("A");
	record("B");
	record("C");
	// An open macro makes the manager count as locked, which is why the undo after it is refused.
	EXPECT_TRUE(manager->isLocked());
	EXPECT_FALSE(manager->undo());
	// Closes only the inner of the two levels: the result is false, its title is not used and the
	// history stays empty until the outer level ends.
	EXPECT_FALSE(manager->endMacro(u"Inner"));
	EXPECT_EQ(path(), "");
	EXPECT_TRUE(manager->endMacro(u"Three"));
	EXPECT_FALSE(manager->isLocked());
	ASSERT_NE(manager->getUndoAction(), nullptr);
	// The three recorded actions have become one action with three targets, so a single undo takes
	// all of them back, last one first.
	EXPECT_EQ(manager->getUndoAction()->countTargets(), 3);
	EXPECT_STREQ(String(manager->getUndoAction()->getDescriptionText()).text8(), "Three");
	forget();
	EXPECT_TRUE(manager->undo());
	EXPECT_EQ(targets, (Log{"undo C", "undo B", "undo A"}));

	// A macro that received nothing records nothing.
	manager->beginMacro();
	EXPECT_FALSE(manager->endMacro(u"Empty"));
	// No macro is open any more, so there is nothing to end.
	EXPECT_FALSE(manager->endMacro(nullptr));
}

TEST_F(ManagerFixture, GlobalMacroGoesToTheFirstManagerThatRecords)
{
	IPtr<GUndoManager> other = owned(new GUndoManager);
	EXPECT_TRUE(manager->beginGlobalMacro());
	// There is one global macro for the whole process, so a second manager cannot begin another
	// while it is open.
	EXPECT_FALSE(other->beginGlobalMacro());
	// Whoever records first takes the macro, here other, although manager began it.
	ASSERT_TRUE(other->performAction(makeAction("first", new LogTarget("first")), nullptr));
	// The macro is already taken, so this becomes an ordinary step of manager.
	record("second");
	EXPECT_TRUE(other->isRecordingMacro());
	EXPECT_FALSE(manager->isRecordingMacro());
	// The call goes to the manager that began the global macro, yet it closes the one that other
	// is recording.
	EXPECT_TRUE(manager->endGlobalMacro(u"Macro"));
	EXPECT_FALSE(other->isRecordingMacro());
	EXPECT_EQ(path(), "second");
	ASSERT_NE(other->getUndoAction(), nullptr);
	EXPECT_STREQ(String(other->getUndoAction()->getDescriptionText()).text8(), "Macro");
	// Nobody took it: false.
	EXPECT_TRUE(manager->beginGlobalMacro());
	EXPECT_FALSE(manager->endGlobalMacro(nullptr));
}

TEST_F(ManagerFixture, OpenMacroAndGlobalMacroGoWithTheManager)
{
	// Held by a plain pointer, so that the test decides when the manager goes, with its macro
	// still open.
	auto* doomed = new GUndoManager;
	EXPECT_TRUE(doomed->beginGlobalMacro());
	ASSERT_TRUE(doomed->performAction(makeAction("held", new LogTarget("held")), nullptr));
	EXPECT_TRUE(doomed->isRecordingMacro());
	// The open macro is released with the manager (ASan shows a leak otherwise), and the
	// global macro no longer names it.
	doomed->release();
	EXPECT_FALSE(manager->endGlobalMacro(nullptr));
	// Succeeds only if the global macro really ended with the call before and was not left open by
	// the manager that is gone.
	EXPECT_TRUE(manager->beginGlobalMacro());
	manager->endGlobalMacro(nullptr);
}

TEST_F(ManagerFixture, LikeEditsMergeWithinTheInterval)
{
	// Both targets have to be mergeable: the older one is asked to take in the newer and refuses
	// if either flag is off.
	auto mergeable = [this](const std::string& name, const char16* description) {
		auto* target = new LogTarget(name, &targets);
		target->mergeable = true;
		return manager->performAction(makeAction(name, target), description);
	};
	ASSERT_TRUE(mergeable("one", u"First"));
	// 500 ms lie within the 800 set by the fixture's reset, so "two" joins "one". The step keeps
	// its first name but takes the newer description.
	clock.now += 500;
	ASSERT_TRUE(mergeable("two", u"Second"));
	EXPECT_EQ(path(), "one");
	EXPECT_STREQ(String(manager->getUndoAction()->getDescriptionText()).text8(), "Second");
	// 900 ms are over the interval, so "three" becomes a step of its own.
	clock.now += 900;
	ASSERT_TRUE(mergeable("three", u"Third"));
	EXPECT_EQ(path(), "one three");
	// The clock wraps: the difference still counts.
	clock.now = 0xFFFFFF00u;
	ASSERT_TRUE(mergeable("four", nullptr));
	// 0xFFFFFF00 plus 0x200 wraps to 0x100. The unsigned difference is still 0x200, or 512 ms, so
	// "five" merges; comparing the two times directly would put the newer one first.
	clock.now += 0x200;
	ASSERT_TRUE(mergeable("five", nullptr));
	EXPECT_EQ(path(), "one three four");
	// No time passes before "six", so only the switch keeps it apart.
	setMergeEnabled(false);
	ASSERT_TRUE(mergeable("six", nullptr));
	EXPECT_EQ(path(), "one three four six");
}

TEST_F(ManagerFixture, MaximumStepsTrimTheOldestAndZeroDeletesTheHistory)
{
	setMergeEnabled(false);
	setMaxUndoSteps(3);
	for(const char* name : {"A", "B", "C", "D", "E"})
		ASSERT_TRUE(record(name));
	// Five steps against a limit of three: A and B are trimmed from the old end.
	EXPECT_EQ(path(), "C D E");
	manager->undo();
	manager->undo();
	ASSERT_TRUE(record("F"));
	// D and E were undone and are dropped by the new step, which leaves two steps and nothing to
	// trim. G then fills the limit and H pushes out C.
	EXPECT_EQ(path(), "C F");
	ASSERT_TRUE(record("G"));
	ASSERT_TRUE(record("H"));
	EXPECT_EQ(path(), "F G H");

	setMaxUndoSteps(0);
	forget();
	// With a limit of zero the action is still performed and reported as a success, but it is not
	// kept, and the steps recorded earlier go too.
	EXPECT_TRUE(record("I"));
	EXPECT_EQ(path(), "");
	EXPECT_EQ(manager->getUndoAction(), nullptr);
	EXPECT_TRUE(codes.codes.empty());
}

TEST_F(ManagerFixture, BranchingKeepsOrDropsTheUndoneSteps)
{
	setMergeEnabled(false);
	record("A");
	record("B");
	record("C");
	manager->undo();
	manager->undo();
	record("D");
	EXPECT_EQ(path(), "A D");
	// With branching off, B and C are not merely inactive: A has D as its only child.
	EXPECT_EQ(manager->getRoot()->getActiveChild()->countChildren(), 1);

	GUndoManager::setBranchingOn(true);
	manager->undo();
	// D has just been undone. With branching on it stays as A's first child while E is added as
	// the second and becomes active, which makes two branches.
	record("E");
	GActionNode* a = manager->getRoot()->getActiveChild();
	ASSERT_EQ(a->countChildren(), 2);
	EXPECT_STREQ(a->childAt(0)->getAction()->getName().text8(), "D");
	EXPECT_EQ(a->getActiveChild(), a->childAt(1));
	EXPECT_EQ(manager->countBranches(), 2);
}

TEST_F(ManagerFixture, RemovalByFilterAndOfSingleActions)
{
	setMergeEnabled(false);
	CmObject first;
	CmObject second;
	ObjectFilter filter(&first);
	record("A", &first);
	IPtr<GAction> both = owned(new GAction(nullptr, "B"));
	both->addTarget(new LogTarget("B1", nullptr, &first), false);
	both->addTarget(new LogTarget("B2", nullptr, &second), false);
	ASSERT_TRUE(manager->performAction(both, nullptr));
	record("C", &second);
	// Both A and B match the filter; the earlier one is returned.
	EXPECT_EQ(manager->findAction(&filter)->getName().compare(String("A")), 0);
	ActionList found;
	EXPECT_TRUE(manager->collectActions(&filter, found));
	// B counts although only one of its two targets touches the object.
	EXPECT_EQ(found.size(), 2u);
	forget();
	// A loses its only target and goes; B keeps one and stays.
	EXPECT_TRUE(manager->removeActions(&filter));
	EXPECT_EQ(path(), "B C");
	EXPECT_EQ(both->countTargets(), 1);
	// One notice covers the whole call, however many actions or targets it took out.
	EXPECT_EQ(heard, (Log{"history", "g:history"}));
	EXPECT_EQ(codes.codes, std::vector<int32>{1});
	// Only part of an action: no change is reported.
	forget();
	IPtr<GAction> mixed = owned(new GAction(nullptr, "M"));
	mixed->addTarget(new LogTarget("M1", nullptr, &first), false);
	mixed->addTarget(new LogTarget("M2", nullptr, &second), false);
	manager->performAction(mixed, nullptr);
	// Forgets a second time, because recording the mixed action has itself been heard.
	forget();
	EXPECT_FALSE(manager->removeActions(&filter));
	EXPECT_TRUE(heard.empty());

	// The current node goes: its parent becomes current.
	GAction* current = manager->getUndoAction();
	EXPECT_TRUE(manager->removeAction(current));
	EXPECT_EQ(path(), "B C");
	EXPECT_STREQ(manager->getUndoAction()->getName().text8(), "C");
	EXPECT_FALSE(manager->removeAction(nullptr));
}

TEST_F(ManagerFixture, ManagersActOnlyOnTheirOwnActions)
{
	IPtr<GUndoManager> stranger = owned(new GUndoManager);
	record("mine");
	GAction* mine = manager->getUndoAction();
	EXPECT_FALSE(stranger->removeAction(mine));
	// The action is executed and could be undone, so the refusal comes from ownership and not from
	// its state.
	EXPECT_FALSE(stranger->undoAction(mine));
	EXPECT_EQ(manager->getUndoAction(), mine);
	EXPECT_TRUE(manager->undoAction(mine));
	// Now that the action is undone it could be redone, yet only by its own manager. The redo that
	// follows shows that the refused call changed nothing.
	EXPECT_FALSE(stranger->redoAction(mine));
	EXPECT_TRUE(manager->redo());
}

TEST_F(ManagerFixture, RecordingIsReportedToTheEventHook)
{
	// Lives on the stack, so addRef and release return a constant and never delete it.
	struct Hook : IApplicationEventHook
	{
		tresult queryInterface(const FUID&, void**) override { return ResultFalse; }
		uint32 addRef() override { return 1; }
		uint32 release() override { return 1; }
		tresult onCommandPerformed(const char16*, const char16*, const char16*) override { return 0; }
		tresult onActionPerformed(const char16* category, const char16* name, const char16* extra,
		                          const char16* description) override
		{
			// Joins name, extra and description with slashes; the category is left out of the
			// comparison.
			reports.push_back(String(name).text8() + std::string("/") + String(extra).text8() + "/" +
			                  String(description).text8());
			return 0;
		}
		tresult onValueChanged(IValue2*) override { return 0; }
		tresult onValueEditing(IValue2*) override { return 0; }
		tresult onReservedEvent(void*, void*) override { return 0; }
		std::vector<std::string> reports;
	} hook;
	// The hook is a process-wide pointer. It has to be put back before the local object ends, so
	// nothing between here and there may leave the test early.
	IApplicationEventHook* before = gApplicationEventHook;
	gApplicationEventHook = &hook;
	auto* target = new LogTarget("t");
	target->description = "moved";
	manager->performAction(makeAction("Move", target), u"Move Things");
	gApplicationEventHook = before;
	// The first part is the action's name, the second the description passed to performAction, the
	// third the text supplied by the target.
	EXPECT_EQ(hook.reports, std::vector<std::string>{"Move/Move Things/moved"});
}

TEST_F(ManagerFixture, CloneStartsEmptyWithTheListeners)
{
	record("A");
	manager->lock(true);
	IPtr<GUndoManager> copy = owned(static_cast<GUndoManager*>(manager->clone()));
	EXPECT_EQ(copy->getUndoAction(), nullptr);
	// The copy takes over the lock but not the steps.
	EXPECT_TRUE(copy->isLocked());
	EXPECT_FALSE(copy->isRecordingMacro());
	// Lets the copy record; the original keeps its own lock until the end of the test.
	copy->lock(false);
	forget();
	copy->performAction(makeAction("B", new LogTarget("B")), nullptr);
	EXPECT_EQ(heard, (Log{"adding B", "g:adding B", "added B", "g:added B"}));
	manager->lock(false);
}

} // namespace Quillmark
