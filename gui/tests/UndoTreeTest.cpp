// The action tree: child storage, unlinking, moving, branch numbers and the iterator modes, on
// one small fixture; and a history far deeper than the stack could walk recursively.

#include "UndoTestSupport.h"

#include "gui/undo/GActionNode.h"

#include <memory>

namespace Quillmark {

using namespace UndoTesting;

namespace UndoTreeTesting {

// Nodes that name their actions, deleted with the fixture.
class TreeFixture : public ::testing::Test
{
protected:
	GActionNode* node(const char* name)
	{
		// The local reference ends with this function, so the node has to hold its own for nameOf
		// to read later.
		IPtr<GAction> action = owned(new GAction(nullptr, name));
		// The fixture owns the node through the vector. Nodes live on the heap, so the returned
		// pointer stays valid when the vector grows.
		nodes.push_back(std::make_unique<GActionNode>(action));
		return nodes.back().get();
	}
	static std::string nameOf(const UndoRedo::IActionNode* node)
	{
		// A null node and a node without an action both read "root", so a missing node does not
		// crash the comparison but shows up in the text.
		return node && node->getAction() ? node->getAction()->getName().text8() : "root";
	}
	// Writes the children in stored order and then the active one, such as "A,B active B", so that
	// one comparison checks both.
	static std::string children(const GActionNode* parent)
	{
		std::string text;
		for(int32 index = 0; index < parent->countChildren(); ++index)
			text += (index ? "," : "") + nameOf(parent->getChild(index));
		return text + " active " + (parent->getActiveChild() ? nameOf(parent->getActiveChild()) : "none");
	}
	// Runs the iterator to its end; callers have to reset it before walking again.
	static std::string walk(GActionNodeIterator& iterator)
	{
		std::string text;
		while(GActionNode* next = iterator.nextNode())
			text += (text.empty() ? "" : " ") + nameOf(next);
		return text;
	}

	GActionNode root{nullptr};
	// Declared after the root and so destroyed before it, while nodes may still be linked into the
	// tree.
	std::vector<std::unique_ptr<GActionNode>> nodes;
};

} // namespace UndoTreeTesting

using UndoTreeTesting::TreeFixture;

TEST_F(TreeFixture, ChildStorageKeepsOneChildOutOfTheArray)
{
	GActionNode* a = node("A");
	GActionNode* b = node("B");
	GActionNode* c = node("C");
	// The first child becomes active although the flag is false, so a node with children has an
	// active one.
	root.addChild(a, false, -1);
	EXPECT_EQ(children(&root), "A active A");
	root.addChild(b, true, -1);
	EXPECT_EQ(children(&root), "A,B active B");
	// Index 0 inserts in front, where -1 appends. B moves from index 1 to 2 and has to remain the
	// active child.
	root.addChild(c, false, 0);
	EXPECT_EQ(children(&root), "C,A,B active B");
	EXPECT_EQ(root.findInactiveChild(), c);
	// Only a child can be made active; the refused call leaves B in place.
	EXPECT_FALSE(root.setActiveChild(node("stranger")));
	// Takes out the active child, so another has to take over: C, the first one left.
	root.removeChild(b);
	EXPECT_EQ(children(&root), "C,A active C");
	// Back to a single child, which still has to answer with index 0 and count as active.
	root.removeChild(c);
	EXPECT_EQ(children(&root), "A active A");
	EXPECT_EQ(root.indexOfChild(a), 0);
	EXPECT_EQ(root.indexOfChild(c), -1);
	EXPECT_EQ(root.findInactiveChild(), nullptr);
}

TEST_F(TreeFixture, UnlinkPutsTheChildrenInPlaceAndMoveBelowFollowsTheTarget)
{
	GActionNode* first = node("first");
	GActionNode* middle = node("middle");
	GActionNode* last = node("last");
	GActionNode* x = node("x");
	GActionNode* y = node("y");
	root.addChild(first, false, -1);
	root.addChild(middle, true, -1);
	root.addChild(last, false, -1);
	middle->addChild(x, false, -1);
	middle->addChild(y, true, -1);
	EXPECT_TRUE(middle->unlink());
	// x and y take the place of middle between its neighbours, in their old order. Since middle
	// was active, its own active child y becomes the active child of the root.
	EXPECT_EQ(children(&root), "first,x,y,last active y");
	EXPECT_EQ(x->getParent(), &root);
	EXPECT_EQ(middle->getParent(), nullptr);
	// Already without a parent, so there is nothing to unlink from.
	EXPECT_FALSE(middle->unlink());

	// Move "first" to follow y, which has no child; then "last" between y and first.
	EXPECT_TRUE(first->moveBelow(y));
	EXPECT_EQ(children(y), "first active first");
	// y already has first below it, so last is put in between and first becomes the child of last.
	EXPECT_TRUE(last->moveBelow(y));
	EXPECT_EQ(children(y), "last active last");
	EXPECT_EQ(children(last), "first active first");
	EXPECT_EQ(children(&root), "x,y active y");
	// Refused: below its own parent, below itself, below a fork.
	EXPECT_FALSE(first->moveBelow(last));
	EXPECT_FALSE(first->moveBelow(first));
	EXPECT_FALSE(first->moveBelow(&root));
}

TEST_F(TreeFixture, BranchNumbersAndIteratorModes)
{
	// root - A - B (undone later) and a second child C of A; C active.
	GActionNode* a = node("A");
	GActionNode* b = node("B");
	GActionNode* c = node("C");
	GActionNode* d = node("D");
	root.addChild(a, true, -1);
	a->addChild(b, true, -1);
	b->addChild(d, true, -1);
	// Added without being made active, so the active path still runs through B to D.
	a->addChild(c, false, -1);
	int32 count = 0;
	int32 active = 0;
	// Branches are counted by their ends, in child order: A, B and D get 0 and C gets 1. A node
	// shared by several branches carries the lowest number. The second result is the number of the
	// branch the active path ends in.
	GActionNode::numberBranches(&root, count, active);
	EXPECT_EQ(count, 2);
	EXPECT_EQ(active, 0);
	EXPECT_EQ(a->getBranch(), 0);
	EXPECT_EQ(d->getBranch(), 0);
	EXPECT_EQ(c->getBranch(), 1);
	// Switching the active child leaves the numbers as they were; only the active branch changes,
	// from 0 to 1.
	a->setActiveChild(c);
	GActionNode::numberBranches(&root, count, active);
	EXPECT_EQ(active, 1);

	const struct
	{
		// -2 walks the whole tree, -1 the active path, and 0 and up the branch with that number. 5
		// does not exist here and falls back to the active path.
		int32 mode;
		const char* order;
	} modes[] = {{-2, "root A C B D"}, {-1, "root A C"}, {0, "root A B D"}, {1, "root A C"}, {5, "root A C"}};
	for(const auto& entry : modes)
	{
		GActionNodeIterator iterator(&root, entry.mode);
		EXPECT_EQ(walk(iterator), entry.order) << "mode " << entry.mode;
		EXPECT_TRUE(iterator.isDone());
		iterator.reset();
		EXPECT_FALSE(iterator.isDone());
		// The first node after a reset is the root, which has no action.
		EXPECT_EQ(iterator.nextAction(), nullptr);
	}
	EXPECT_EQ(GActionNode::countFollowingActions(a->getAction()), 2);
	EXPECT_EQ(GActionNode::getPreviousAction(c->getAction()), a->getAction());
	// A's parent is the root, so no action comes before it.
	EXPECT_EQ(GActionNode::getPreviousAction(a->getAction()), nullptr);

	// A shape counter ends a walk once the tree changed.
	auto shape = std::make_shared<uint64>(0);
	GActionNodeIterator guarded(&root, -2, shape);
	guarded.nextNode();
	// Stands in for a change to the tree. The iterator compares the counter with the value it
	// started from and stops, although nodes are left to visit.
	++*shape;
	EXPECT_TRUE(guarded.isDone());
	EXPECT_EQ(guarded.nextNode(), nullptr);
}

TEST_F(UndoFixture, DeepHistoryIsNumberedIteratedAndDestroyedWithoutRecursion)
{
	constexpr int32 kSteps = 200000;
	setMergeEnabled(false);
	// Without branching, the fork below would drop the undone step and leave one branch.
	GUndoManager::setBranchingOn(true);
	auto* manager = new GUndoManager;
	// Each step becomes the child of the one before, so this builds a chain 200,000 nodes deep.
	for(int32 index = 0; index < kSteps; ++index)
		ASSERT_TRUE(manager->performAction(makeAction("s", new LogTarget("s")), nullptr));
	// A fork at the very end gives a second branch.
	ASSERT_TRUE(manager->undo());
	ASSERT_TRUE(manager->performAction(makeAction("fork", new LogTarget("fork")), nullptr));
	EXPECT_EQ(manager->countBranches(), 2);
	// The undone last step keeps branch 0; its new sibling is branch 1 and active.
	EXPECT_EQ(manager->getActiveBranch(), 1);
	// The caller deletes the iterator. It begins at the first action and not at the root, or the
	// loop would stop at once on a null.
	std::unique_ptr<UndoRedo::IUndoActionIterator> iterator(manager->createIterator(-2));
	int32 visited = 0;
	while(iterator->nextAction())
		++visited;
	// All the chained steps plus the fork.
	EXPECT_EQ(visited, kSteps + 1);
	std::unique_ptr<UndoRedo::IUndoActionIterator> branch(manager->createIterator(0));
	int32 onBranch = 0;
	while(branch->nextAction())
		++onBranch;
	// Branch 0 ends in the undone step and leaves out the fork, so the count is exactly the length
	// of the chain.
	EXPECT_EQ(onBranch, kSteps);
	// Iterators of a tree that changed shape stop.
	std::unique_ptr<UndoRedo::IUndoActionIterator> stale(manager->createIterator(-1));
	manager->performAction(makeAction("late", new LogTarget("late")), nullptr);
	EXPECT_TRUE(stale->isDone());
	EXPECT_EQ(stale->nextAction(), nullptr);
	// The three iterators outlive the manager and are deleted at the end of the scope, so their
	// destructors must not reach into the tree.
	manager->release();
}

} // namespace Quillmark
