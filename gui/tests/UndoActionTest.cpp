// Actions over targets: doing, rolling back where a target fails, the composed description,
// merging and removing targets by filter; the process-wide active and fallback managers.

#include "UndoTestSupport.h"

namespace Quillmark {

using namespace UndoTesting;

namespace UndoActionTesting {

// Three targets with the failure put at one step; the log shows the rollback.
struct RollbackCase
{
	const char* name;
	int32 failingTarget;
	const char* failingStep; // "do", "undo" or "redo"
	// Answer of the last step run, which is the failing one if there is one; the steps before it
	// must succeed.
	bool result;
	int32 state;
	Log log;
};

} // namespace UndoActionTesting

TEST_F(UndoFixture, ActionRollsBackWhereATargetFails)
{
	using UndoActionTesting::RollbackCase;
	// A target that fails is logged but not itself turned back; those that had completed the step
	// are. With undo failing at b, c is undone, b fails, c is redone, and the state stays 1 as
	// after execute(). When c fails first, there is nothing to turn back. A failed first run
	// leaves 4, the state the action had before it was given targets.
	const RollbackCase cases[] = {
	    {"do fails at the second", 1, "do", false, 4, {"do a", "do b", "undo a"}},
	    {"undo fails at the last", 2, "undo", false, 1, {"do a", "do b", "do c", "undo c"}},
	    {"undo fails in the middle", 1, "undo", false, 1, {"do a", "do b", "do c", "undo c", "undo b", "redo c"}},
	    {"redo fails in the middle", 1, "redo", false, 2,
	     {"do a", "do b", "do c", "undo c", "undo b", "undo a", "redo a", "redo b", "undo a"}},
	    {"nothing fails", -1, "", true, 1, {"do a", "do b", "do c"}},
	};
	for(const RollbackCase& entry : cases)
	{
		SCOPED_TRACE(entry.name);
		// Declared before the action so that it outlives the targets, which hold its address.
		Log log;
		IPtr<GAction> action = owned(new GAction("Edit", "Change"));
		EXPECT_EQ(action->getState(), 4);
		LogTarget* targets[3];
		const char* labels[] = {"a", "b", "c"};
		for(int index = 0; index < 3; ++index)
		{
			targets[index] = new LogTarget(labels[index], &log);
			// The action takes over the reference from new; the test does not release these
			// targets.
			action->addTarget(targets[index], false);
		}
		EXPECT_EQ(action->getState(), 0);
		std::string step = entry.failingStep;
		if(entry.failingTarget >= 0)
		{
			LogTarget* failing = targets[entry.failingTarget];
			failing->failDo = step == "do";
			failing->failUndo = step == "undo";
			failing->failRedo = step == "redo";
		}
		bool result = action->execute();
		// A redo can be tried only after an undo, so the redo case runs all three steps.
		if(step == "undo" || step == "redo")
		{
			ASSERT_TRUE(result);
			result = action->undo();
			if(step == "redo")
			{
				ASSERT_TRUE(result);
				result = action->redo();
			}
		}
		EXPECT_EQ(result, entry.result);
		EXPECT_EQ(action->getState(), entry.state);
		EXPECT_EQ(log, entry.log);
	}
}

TEST_F(UndoFixture, TargetsWithNothingToUndoLeaveTheAction)
{
	Log log;
	// Without targets: nothing to undo, not executed.
	IPtr<GAction> empty = owned(new GAction);
	EXPECT_FALSE(empty->execute());
	EXPECT_EQ(empty->getState(), 3);

	auto* quiet = new LogTarget("quiet", &log);
	// execute() throws such a target out. Here it is the only one, so the action ends like the
	// empty one above: false and state 3.
	quiet->nothingToUndo = true;
	IPtr<GAction> alone = makeAction("alone", quiet);
	EXPECT_FALSE(alone->execute());
	EXPECT_EQ(alone->getState(), 3);
	EXPECT_EQ(alone->countTargets(), 0);

	auto* keeps = new LogTarget("keeps", &log);
	auto* drops = new LogTarget("drops", &log);
	drops->nothingToUndo = true;
	IPtr<GAction> mixed = makeAction("mixed", keeps);
	mixed->addTarget(drops, false);
	// One target with something to undo is enough for success; only the other one is dropped.
	EXPECT_TRUE(mixed->execute());
	EXPECT_EQ(mixed->countTargets(), 1);
	EXPECT_FALSE(mixed->hasTarget(drops));
	// An action is done once only.
	EXPECT_FALSE(mixed->execute());
}

TEST_F(UndoFixture, DescriptionJoinsTargetsUntilAHundredCharacters)
{
	IPtr<GAction> action = owned(new GAction);
	String none;
	EXPECT_FALSE(action->getDescription(none));
	// 60 + 2 + 50 = 112 passes a hundred with the second text, so that one is kept whole and the
	// third gives way to " ...".
	const size_t lengths[] = {60, 50, 10};
	for(size_t length : lengths)
	{
		auto* target = new LogTarget("t");
		// Lengths 60, 50 and 10 give the letters i, y and k, so a text in the wrong place would
		// show.
		target->description = std::string(length, char('a' + length % 26));
		action->addTarget(target, false);
	}
	String text;
	EXPECT_TRUE(action->getDescription(text));
	const std::string expected = std::string(60, char('a' + 60 % 26)) + ", " + std::string(50, char('a' + 50 % 26)) + " ...";
	EXPECT_STREQ(text.text8(), expected.c_str());

	action->setDescriptionId(u"Chosen");
	String chosen;
	EXPECT_TRUE(action->getDescription(chosen));
	EXPECT_STREQ(chosen.text8(), "Chosen");
	action->setDescriptionId(u"");
	String again;
	action->getDescription(again);
	EXPECT_STREQ(again.text8(), expected.c_str());
}

TEST_F(UndoFixture, MergeAsksEveryTargetAndTakesBackOnRefusal)
{
	Log log;
	auto pair = [&log](const char* first, const char* second, bool secondMerges) {
		IPtr<GAction> action = owned(new GAction);
		auto* a = new LogTarget(first, &log);
		auto* b = new LogTarget(second, &log);
		a->mergeable = true;
		b->mergeable = secondMerges;
		action->addTarget(a, false);
		action->addTarget(b, false);
		return action;
	};
	IPtr<GAction> older = pair("a1", "b1", true);
	EXPECT_TRUE(older->merge(pair("a2", "b2", true)));
	EXPECT_EQ(log, (Log{"merge a2", "merge b2"}));
	log.clear();
	// b3 refuses after a3 was already merged, so a3 is taken back; without that, older would hold
	// half of the newer action.
	EXPECT_FALSE(older->merge(pair("a3", "b3", false)));
	EXPECT_EQ(log, (Log{"merge a3", "unmerge a3"}));
	log.clear();
	// Different target counts: no target is asked.
	IPtr<GAction> single = owned(new GAction);
	single->addTarget(new LogTarget("s", &log), false);
	EXPECT_FALSE(older->merge(single));
	EXPECT_TRUE(log.empty());
}

TEST_F(UndoFixture, AcceptRemovesTheTargetsOfAnObject)
{
	CmObject first;
	CmObject second;
	ObjectFilter filter(&first);
	IPtr<GAction> action = owned(new GAction);
	action->addTarget(new LogTarget("one", nullptr, &first), false);
	action->addTarget(new LogTarget("two", nullptr, &second), false);
	ASSERT_TRUE(action->execute());
	// Mode 0 only asks whether a target matches; the count of 1 after the next call shows that
	// nothing was removed here.
	EXPECT_TRUE(action->accept(&filter, 0, nullptr));
	TargetList removed;
	// Some targets stay: not all gone.
	EXPECT_FALSE(action->accept(&filter, 1, &removed));
	EXPECT_EQ(action->countTargets(), 1);
	EXPECT_EQ(removed.size(), 1u);
	ObjectFilter other(&second);
	// Mode 1 removes the matches and answers true only once no target is left, which also puts the
	// action back to state 4.
	EXPECT_TRUE(action->accept(&other, 1, &removed));
	EXPECT_EQ(action->countTargets(), 0);
	EXPECT_EQ(action->getState(), 4);
}

TEST_F(UndoFixture, CloneStartsOutsideAnyHistory)
{
	IPtr<GUndoManager> manager = owned(new GUndoManager);
	IPtr<GAction> action = makeAction("kept", new LogTarget("kept"));
	action->setInt("Number", 7);
	ASSERT_TRUE(manager->performAction(action, u"Kept"));
	ASSERT_NE(action->getNode(), nullptr);
	// The attribute and the target come along, the node does not: it ties an action to its place
	// in a manager's history.
	IPtr<GAction> copy = owned(static_cast<GAction*>(action->clone()));
	EXPECT_EQ(copy->getNode(), nullptr);
	EXPECT_EQ(copy->getInt("Number"), 7);
	EXPECT_EQ(copy->countTargets(), 1);
	// The copy cannot reach the original's history.
	EXPECT_FALSE(manager->removeAction(copy));
	EXPECT_EQ(manager->getUndoAction(), action.get());
}

TEST_F(UndoFixture, ActiveManagerFallsBackAndListenersHear)
{
	Log log;
	LogListener listener(log);
	ASSERT_TRUE(addGlobalUndoListener(&listener));
	EXPECT_FALSE(addGlobalUndoListener(&listener));
	IPtr<GUndoManager> main = owned(new GUndoManager);
	IPtr<GUndoManager> fallback = owned(new GUndoManager);
	IPtr<GUndoManager> editor = owned(new GUndoManager);
	setDefaultUndoManager(main);
	setActiveUndoManager(main);
	// A fallback set while the default is active becomes active.
	setFallbackUndoManager(fallback);
	EXPECT_EQ(getActiveUndoManager(), fallback.get());
	setActiveUndoManager(editor);
	// Already active, so no further notice: the four heard are for main, fallback, editor and
	// fallback again.
	setActiveUndoManager(editor);
	setActiveUndoManager(nullptr);
	EXPECT_EQ(getActiveUndoManager(), fallback.get());
	EXPECT_EQ(log, (Log{"active", "active", "active", "active"}));
	log.clear();
	setFallbackUndoManager(nullptr);
	setActiveUndoManager(nullptr);
	EXPECT_EQ(getActiveUndoManager(), nullptr);
	EXPECT_EQ(log, Log{"active"});
	// The listener list is process-wide and this listener is on the stack, so it must be taken out
	// before the test ends.
	EXPECT_TRUE(removeGlobalUndoListener(&listener));
}

TEST_F(UndoFixture, DestroyedManagersLeaveEverySlot)
{
	Log log;
	LogListener listener(log);
	addGlobalUndoListener(&listener);
	IPtr<GUndoManager> fallback = owned(new GUndoManager);
	auto* main = new GUndoManager;
	setDefaultUndoManager(main);
	setActiveUndoManager(main);
	log.clear();
	// The last reference goes here: the default and active slots do not keep a manager alive, so
	// its destruction has to clear them.
	main->release();
	// Default and active named it; the active one falls back (none yet) with the notice.
	EXPECT_EQ(getDefaultUndoManager(), nullptr);
	EXPECT_EQ(getActiveUndoManager(), nullptr);
	EXPECT_EQ(getDefaultMacroManager(), nullptr);
	EXPECT_EQ(log, Log{"active"});

	auto* editor = new GUndoManager;
	setFallbackUndoManager(fallback);
	setActiveUndoManager(editor);
	editor->release();
	EXPECT_EQ(getActiveUndoManager(), fallback.get());
	// This manager fills two slots, fallback and active; both must be emptied, as there is nothing
	// left to fall back to.
	fallback = nullptr;
	EXPECT_EQ(getFallbackUndoManager(), nullptr);
	EXPECT_EQ(getActiveUndoManager(), nullptr);
	removeGlobalUndoListener(&listener);
}

TEST_F(UndoFixture, TargetExecutesThroughTheDefaultManager)
{
	auto* target = new LogTarget("t");
	// Without a manager argument the default one is used; none is set yet, so the call fails.
	EXPECT_FALSE(target->execute(nullptr, u"Nothing"));
	IPtr<GUndoManager> manager = owned(new GUndoManager);
	setDefaultUndoManager(manager);
	EXPECT_TRUE(target->execute(nullptr, u"Typed"));
	ASSERT_NE(manager->getUndoAction(), nullptr);
	EXPECT_STREQ(String(manager->getUndoAction()->getDescriptionText()).text8(), "Typed");
	// The test still holds its own reference from new; execute() did not take it over, unlike
	// addTarget().
	target->release();
}

} // namespace Quillmark
