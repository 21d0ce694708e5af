// Branches and bulk operations: switching branches (with the notifications in order), pruning
// when branching is switched off, searching and undoing up to the steps of one object.

#include "UndoTestSupport.h"

namespace Quillmark {

using namespace UndoTesting;

namespace UndoBranchTesting {

class BranchFixture : public UndoFixture
{
protected:
	void SetUp() override
	{
		UndoFixture::SetUp();
		setMergeEnabled(false);
		GUndoManager::setBranchingOn(true);
		manager = owned(new GUndoManager);
		manager->addListener(&listener);
		manager->addDependent(&codes);
	}
	void TearDown() override
	{
		manager->removeDependent(&codes);
		manager = nullptr;
		UndoFixture::TearDown();
	}
	void record(const std::string& name, CmObject* object = nullptr)
	{
		ASSERT_TRUE(manager->performAction(makeAction(name, new LogTarget(name, &targets, object)), nullptr));
	}
	void forget()
	{
		heard.clear();
		targets.clear();
		codes.codes.clear();
	}

	IPtr<GUndoManager> manager;
	Log heard;
	Log targets;
	LogListener listener{heard};
	CodeLog codes;
};

} // namespace UndoBranchTesting

using UndoBranchTesting::BranchFixture;

TEST_F(BranchFixture, SwitchingBranchesUndoesToTheForkAndRedoesTheOtherWay)
{
	record("A");
	record("B");
	manager->undo();
	record("C");
	EXPECT_EQ(manager->countBranches(), 2);
	EXPECT_EQ(manager->getActiveBranch(), 1);
	forget();
	EXPECT_TRUE(manager->setActiveBranch(0));
	EXPECT_EQ(targets, (Log{"undo C", "redo B"}));
	EXPECT_EQ(heard, (Log{"undone* C", "redone* B", "branch", "bulk"}));
	EXPECT_EQ(codes.codes, (std::vector<int32>{1001, 1002, 1004}));
	EXPECT_STREQ(manager->getUndoAction()->getName().text8(), "B");
	EXPECT_EQ(manager->getActiveBranch(), 0);

	// From above the fork: A is redone before the branch's own step.
	manager->undo();
	manager->undo();
	forget();
	EXPECT_TRUE(manager->setActiveBranch(1));
	EXPECT_EQ(targets, (Log{"redo A", "redo C"}));
	EXPECT_STREQ(manager->getUndoAction()->getName().text8(), "C");

	// Refused: the active one, outside the range, while locked.
	forget();
	EXPECT_FALSE(manager->setActiveBranch(1));
	EXPECT_FALSE(manager->setActiveBranch(2));
	EXPECT_FALSE(manager->setActiveBranch(-1));
	manager->lock(true);
	EXPECT_FALSE(manager->setActiveBranch(0));
	manager->lock(false);
	EXPECT_TRUE(codes.codes.empty());
}

TEST_F(BranchFixture, SwitchingBranchingOffPrunesEveryManager)
{
	IPtr<GUndoManager> second = owned(new GUndoManager);
	Log secondHeard;
	LogListener secondListener(secondHeard);
	second->addListener(&secondListener);
	record("A");
	record("B");
	manager->undo();
	record("C");
	ASSERT_TRUE(second->performAction(makeAction("S", new LogTarget("S")), nullptr));
	EXPECT_TRUE(manager->hasBranchesAnywhere());
	forget();
	secondHeard.clear();
	manager->setBranchingEnabled(false);
	EXPECT_FALSE(manager->isBranchingEnabled());
	EXPECT_EQ(manager->countBranches(), 1);
	EXPECT_EQ(heard, Log{"history"});
	EXPECT_EQ(codes.codes, std::vector<int32>{1});
	// Nothing to prune still tells.
	EXPECT_EQ(secondHeard, Log{"history"});
	EXPECT_FALSE(manager->hasBranchesAnywhere());
	EXPECT_STREQ(manager->getUndoAction()->getName().text8(), "C");
}

TEST_F(BranchFixture, BranchSwitchTellsManagersMadeAndGoneWhileItRuns)
{
	// A listener that destroys another manager while the switch walks the list.
	struct Destroyer : UndoRedo::UndoManagerAdapter
	{
		void historyChanged() override { victim = nullptr; }
		IPtr<GUndoManager> victim;
	} destroyer;
	IPtr<GUndoManager> second = owned(new GUndoManager);
	destroyer.victim = second;
	manager->addListener(&destroyer);
	second = nullptr;
	manager->setBranchingEnabled(false);
	EXPECT_EQ(destroyer.victim.get(), nullptr);
	manager->removeListener(&destroyer);
}

TEST_F(BranchFixture, BulkSearchesAndStepsForOneObject)
{
	CmObject x;
	CmObject y;
	ObjectFilter forX(&x);
	CmObject other;
	record("X1", &x);
	record("F", &other);
	record("Y1", &y);
	manager->undo();
	record("Y2", &y);
	// The nearest fork (F) lies above the current node: the search stops there.
	EXPECT_EQ(manager->findUndoAction(&forX, true), nullptr);
	ASSERT_NE(manager->findUndoAction(&forX, false), nullptr);

	forget();
	EXPECT_TRUE(manager->undoTo(&forX));
	EXPECT_EQ(targets, (Log{"undo Y2", "undo F", "undo X1"}));
	EXPECT_EQ(heard.back(), "bulk");
	EXPECT_EQ(manager->getUndoAction(), nullptr);
	EXPECT_FALSE(manager->undoTo(&forX));
}

TEST_F(BranchFixture, RedoToPassesTheTargetAndStopsBeforeTheNextMatch)
{
	CmObject x;
	CmObject other;
	ObjectFilter forX(&x);
	const char* names[] = {"1", "2x", "3", "4", "5x", "6"};
	for(const char* name : names)
		record(name, name[1] == 'x' ? &x : &other);
	while(manager->undo())
		;
	forget();
	EXPECT_TRUE(manager->redoTo(&forX));
	EXPECT_EQ(targets, (Log{"redo 1", "redo 2x", "redo 3", "redo 4"}));
	EXPECT_STREQ(manager->getRedoAction()->getName().text8(), "5x");
	ASSERT_NE(manager->findRedoAction(&forX, false), nullptr);

	// Bulk mode is a flag: switching it off when it is off still tells.
	forget();
	manager->setBulkMode(false);
	EXPECT_EQ(heard, Log{"bulk"});
	EXPECT_EQ(codes.codes, std::vector<int32>{1004});
}

TEST_F(BranchFixture, IteratorsOfTheActivePathAndTheTreeChangedFlag)
{
	// Dependents read the flag while they hear of the change; it is cleared once all heard.
	struct ShapeWatcher : CmObject
	{
		using CmObject::update;
		void update(CmObject* changed, int32 message) override
		{
			seen.push_back(static_cast<GUndoManager*>(changed)->hasTreeChanged());
		}
		std::vector<bool> seen;
	} watcher;
	manager->addDependent(&watcher);
	record("A");
	record("B");
	manager->undo();
	manager->removeDependent(&watcher);
	EXPECT_EQ(watcher.seen, (std::vector<bool>{true, true, false}));
	EXPECT_FALSE(manager->hasTreeChanged());
	std::unique_ptr<UndoRedo::IUndoActionIterator> path(manager->createIterator(-1));
	std::string names;
	while(GAction* action = path->nextAction())
		names += action->getName().text8();
	EXPECT_EQ(names, "AB");
	path->reset();
	EXPECT_EQ(path->nextAction(), nullptr);
	ActionList done;
	ActionList undone;
	EXPECT_TRUE(collectUndoRedoActions(manager.get(), done, undone));
	ASSERT_EQ(done.size(), 1u);
	ASSERT_EQ(undone.size(), 1u);
	EXPECT_STREQ(undone[0]->getName().text8(), "B");
}

} // namespace Quillmark
