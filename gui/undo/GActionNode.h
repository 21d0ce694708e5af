#pragma once
// The history of an undo manager as a tree: the root carries no action, every other node one
// recorded action. The path from the root to the current node holds what is done; following
// the active children gives the active path that redo takes. Nodes never delete each other:
// their manager deletes whole subtrees with an explicit queue, so that a history as deep as
// it likes never deepens the stack.

#include "gui/undo/UndoInterfaces.h"

#include "base/CmObject.h"

#include <deque>
#include <memory>
#include <vector>

namespace Quillmark {

class GAction;
class GActionNode;

// The shape counter that a tree's owner raises with every change of shape; iterators note it.
using TreeShapeCounter = std::shared_ptr<uint64>;

class GActionNode : public UndoRedo::IActionNode
{
public:
	// Holds the action and links it to this node; null makes a root. The owner is the manager
	// the node belongs to (not held).
	explicit GActionNode(GAction* action, const void* owner = nullptr);
	// Unlinks and releases the action; the children are not touched.
	~GActionNode() override;
	GActionNode(const GActionNode&) = delete;
	GActionNode& operator=(const GActionNode&) = delete;

	// Histories make and drop nodes by the hundred thousand: their memory is recycled.
	static void* operator new(size_t size);
	static void operator delete(void* memory, size_t size);

	GAction* getAction() const override { return action; }
	int32 countChildren() const override;
	IActionNode* getChild(int32 index) const override { return childAt(index); }
	GActionNode* childAt(int32 index) const;

	GActionNode* getParent() const { return parent; }
	GActionNode* getActiveChild() const { return activeChild; }
	const void* getOwner() const { return owner; }
	int32 getBranch() const { return branch; }

	// A node without children takes the child as active whatever makeActive says. Index: where
	// among the children; negative or beyond the count appends.
	void addChild(GActionNode* child, bool makeActive, int32 index);
	// Takes the child out; the first child left becomes active if it was. The child's parent
	// link stays and nothing is deleted.
	void removeChild(GActionNode* child);
	bool setActiveChild(GActionNode* child);
	// The first child in child order that is not the active one; null with fewer than two.
	GActionNode* findInactiveChild() const;
	int32 indexOfChild(const GActionNode* node) const;
	// Takes the node out of its tree and puts its children in its place; false without parent.
	bool unlink();
	// Moves this node to follow the target directly (see the tree's rules); false when refused.
	bool moveBelow(GActionNode* target);
	// The children in child order.
	void collectChildren(std::vector<GActionNode*>& out) const;

	// Numbers the branches depth first from the root: branch 0 runs along first children.
	static void numberBranches(GActionNode* root, int32& count, int32& activeBranch);

	// The number of children of the action's node, 0 when it is in no tree.
	static int32 countFollowingActions(GAction* action);
	// The action of the node's parent; null at the top or outside a tree.
	static GAction* getPreviousAction(GAction* action);

private:
	GAction* action;
	const void* owner;
	GActionNode* parent = nullptr;
	GActionNode* activeChild = nullptr;
	// Used only with two or more children.
	std::vector<GActionNode*> children;
	int32 branch = 0;
};

// Walks a tree from a start node. Modes: -2 the whole subtree (active child first, the other
// children queued), -1 the active path, k >= 0 the path of branch k.
class GActionNodeIterator : public CmObject, public UndoRedo::IUndoActionIterator
{
public:
	SW_OBJECT_CLASS(GActionNodeIterator, CmObject)

	enum Mode : int32
	{
		kWholeTree = -2,
		kActivePath = -1
	};

	// With a shape counter the iterator answers done once the tree changed shape.
	GActionNodeIterator(GActionNode* start, int32 mode, TreeShapeCounter shape = nullptr);
	~GActionNodeIterator() override;

	CmObject* clone() const override;

	// The current node, then it advances; null when done.
	GActionNode* nextNode();
	GAction* nextAction() override;
	bool isDone() const override;
	void reset() override;

	// The tree's changes up to now are taken as seen (for a pass that changes the tree itself).
	void acceptShape();

private:
	GActionNodeIterator(const GActionNodeIterator& other);
	void advance();

	std::deque<GActionNode*> pending;
	GActionNode* current;
	GActionNode* start;
	int32 mode;
	TreeShapeCounter shape;
	uint64 shapeSeen = 0;
};

} // namespace Quillmark
