/*
 * Builds and reshapes the history tree by relinking nodes, and walks it. A lone child sits in
 * activeChild with the vector empty; from the second child on, the vector holds them in order and
 * activeChild points to one of them. addChild and removeChild keep that form, and unlink and
 * moveBelow are composed from them. numberBranches stamps the numbers that an iterator on branch k
 * compares, so it has to run before such a walk.
 */
#include "gui/undo/GActionNode.h"

#include "gui/undo/GAction.h"
#include "gui/undo/UndoSlots.h"

#include <algorithm>

namespace Quillmark {

// ---- GActionNode ----

void* GActionNode::operator new(size_t size)
{
	// A derived class of another size goes to the global heap. operator delete repeats the same
	// test, so that memory returns to where it came from.
	return size == sizeof(GActionNode) ? UndoSlots::FreeList<sizeof(GActionNode)>::take() : ::operator new(size);
}

void GActionNode::operator delete(void* memory, size_t size)
{
	if(size == sizeof(GActionNode))
		UndoSlots::FreeList<sizeof(GActionNode)>::give(memory);
	else
		::operator delete(memory);
}

GActionNode::GActionNode(GAction* action, const void* owner) : action(action), owner(owner)
{
	if(action)
	{
		action->addRef();
		action->setNode(this);
	}
}

GActionNode::~GActionNode()
{
	if(GAction* held = action)
	{
		action = nullptr;
		// The action may have been linked to another node since, and that newer link has to stay.
		if(held->getNode() == this)
			held->setNode(nullptr);
		held->release();
	}
}

int32 GActionNode::countChildren() const
{
	if(!children.empty())
		return int32(children.size());
	return activeChild ? 1 : 0;
}

GActionNode* GActionNode::childAt(int32 index) const
{
	if(!children.empty())
		return index >= 0 && index < int32(children.size()) ? children[size_t(index)] : nullptr;
	return index == 0 ? activeChild : nullptr;
}

void GActionNode::addChild(GActionNode* child, bool makeActive, int32 index)
{
	if(!child)
		return;
	child->parent = this;
	if(!activeChild && children.empty())
	{
		activeChild = child;
		return;
	}
	// The second child ends the lone form: the first enters the vector ahead of it, so index 0
	// puts the newcomer before it and index 1 after it.
	if(children.empty())
		children.push_back(activeChild);
	if(index < 0 || index >= int32(children.size()))
		children.push_back(child);
	else
		children.insert(children.begin() + index, child);
	if(makeActive)
		activeChild = child;
}

void GActionNode::removeChild(GActionNode* child)
{
	if(!child)
		return;
	if(children.empty())
	{
		if(activeChild == child)
			activeChild = nullptr;
		return;
	}
	auto it = std::find(children.begin(), children.end(), child);
	if(it == children.end())
		return;
	children.erase(it);
	if(activeChild == child)
		activeChild = children.empty() ? nullptr : children.front();
	// Back to the lone form. From [A, B] with B active, removing B makes A active and empties the
	// vector.
	if(children.size() == 1)
	{
		activeChild = children.front();
		children.clear();
	}
}

bool GActionNode::setActiveChild(GActionNode* child)
{
	if(child == activeChild)
		return true;
	if(children.empty() || std::find(children.begin(), children.end(), child) == children.end())
		return false;
	activeChild = child;
	return true;
}

GActionNode* GActionNode::findInactiveChild() const
{
	for(GActionNode* child : children)
		if(child != activeChild)
			return child;
	return nullptr;
}

int32 GActionNode::indexOfChild(const GActionNode* node) const
{
	if(!node)
		return -1;
	if(children.empty())
		return node == activeChild ? 0 : -1;
	auto it = std::find(children.begin(), children.end(), node);
	return it == children.end() ? -1 : int32(it - children.begin());
}

void GActionNode::collectChildren(std::vector<GActionNode*>& out) const
{
	if(!children.empty())
		out.insert(out.end(), children.begin(), children.end());
	else if(activeChild)
		out.push_back(activeChild);
}

bool GActionNode::unlink()
{
	GActionNode* owner = parent;
	if(!owner)
		return false;
	// Noted before removeChild, which may empty the vector. With [A, B], taking out B that has
	// children [x, y] gives position 1: x goes in at 1 and y at 2, for [A, x, y].
	const int32 position = owner->children.empty() ? -1 : owner->indexOfChild(this);
	const bool wasActive = owner->activeChild == this;
	owner->removeChild(this);

	std::vector<GActionNode*> moving;
	collectChildren(moving);
	GActionNode* myActive = activeChild;
	for(size_t index = 0; index < moving.size(); ++index)
	{
		const int32 at = position < 0 ? -1 : position + int32(index);
		owner->addChild(moving[index], false, at);
	}
	// removeChild or addChild has picked a first child by now; the active path has to run on
	// through this node's own active child instead.
	if(wasActive && myActive)
		owner->activeChild = myActive;
	children.clear();
	activeChild = nullptr;
	parent = nullptr;
	return true;
}

bool GActionNode::moveBelow(GActionNode* target)
{
	// The root can neither move nor be a target, and a target with several children has no single
	// follower to put behind this node.
	if(!target || target == this || target == parent || !parent || !target->parent ||
	   target->countChildren() > 1)
		return false;
	if(!unlink())
		return false;
	// The chain target, follower becomes target, this, follower. unlink has left this node without
	// children, so the follower becomes its lone child.
	if(GActionNode* follower = target->activeChild)
	{
		target->removeChild(follower);
		target->addChild(this, true, -1);
		addChild(follower, true, -1);
	}
	else
		target->addChild(this, true, -1);
	return true;
}

// Each child but the first opens a new number, and a subtree is finished before the next sibling.
// With root having [a, b] and a having [c, d], root, a and c get 0, d gets 1 and b gets 2, so
// count is 3.
void GActionNode::numberBranches(GActionNode* root, int32& count, int32& activeBranch)
{
	count = 1;
	activeBranch = 0;
	if(!root)
		return;
	struct Visit
	{
		GActionNode* node;
		bool first;
		bool onActivePath;
	};
	int32 counter = 0;
	std::vector<Visit> stack{{root, true, true}};
	std::vector<GActionNode*> kids;
	while(!stack.empty())
	{
		Visit visit = stack.back();
		stack.pop_back();
		if(!visit.first)
			++counter;
		visit.node->branch = counter;
		// Overwritten on the way down, so the last node of the active path decides.
		if(visit.onActivePath)
			activeBranch = counter;
		kids.clear();
		visit.node->collectChildren(kids);
		// Pushed last to first, so that the first child is visited next.
		for(size_t index = kids.size(); index-- > 0;)
			stack.push_back({kids[index], index == 0, visit.onActivePath && kids[index] == visit.node->activeChild});
	}
	count = counter + 1;
}

int32 GActionNode::countFollowingActions(GAction* action)
{
	GActionNode* node = action ? action->getNode() : nullptr;
	return node ? node->countChildren() : 0;
}

GAction* GActionNode::getPreviousAction(GAction* action)
{
	GActionNode* node = action ? action->getNode() : nullptr;
	return node && node->parent ? node->parent->action : nullptr;
}

// ---- GActionNodeIterator ----

GActionNodeIterator::GActionNodeIterator(GActionNode* start, int32 mode, TreeShapeCounter shape)
: current(start), start(start), mode(mode), shape(std::move(shape))
{
	acceptShape();
}

GActionNodeIterator::GActionNodeIterator(const GActionNodeIterator& other)
: CmObject(other), pending(other.pending), current(other.current), start(other.start), mode(other.mode),
  shape(other.shape), shapeSeen(other.shapeSeen)
{
}

GActionNodeIterator::~GActionNodeIterator() = default;

CmObject* GActionNodeIterator::clone() const
{
	return new GActionNodeIterator(*this);
}

void GActionNodeIterator::acceptShape()
{
	if(shape)
		shapeSeen = *shape;
}

bool GActionNodeIterator::isDone() const
{
	return !current || (shape && *shape != shapeSeen);
}

void GActionNodeIterator::reset()
{
	pending.clear();
	current = start;
	acceptShape();
}

GActionNode* GActionNodeIterator::nextNode()
{
	if(isDone())
		return nullptr;
	GActionNode* node = current;
	advance();
	return node;
}

GAction* GActionNodeIterator::nextAction()
{
	// The root also gives null, as it has no action, so a loop has to test isDone to find the end.
	GActionNode* node = nextNode();
	return node ? node->getAction() : nullptr;
}

void GActionNodeIterator::advance()
{
	GActionNode* node = current;
	if(mode == kWholeTree)
	{
		for(int32 index = 0, count = node->countChildren(); index < count; ++index)
			if(GActionNode* child = node->childAt(index); child != node->getActiveChild())
				pending.push_back(child);
		current = node->getActiveChild();
		if(!current && !pending.empty())
		{
			current = pending.front();
			pending.pop_front();
		}
		return;
	}
	if(mode == kActivePath)
	{
		current = node->getActiveChild();
		return;
	}
	// Numbers grow from child to child, and a child carries the lowest number of its subtree, so
	// the last child not above the mode leads to that branch. With children numbered 0 and 2,
	// branch 1 goes through the first and branch 2 matches the second.
	GActionNode* next = nullptr;
	for(int32 index = 0, count = node->countChildren(); index < count; ++index)
	{
		GActionNode* child = node->childAt(index);
		if(child->getBranch() == mode)
		{
			next = child;
			break;
		}
		if(child->getBranch() < mode)
			next = child;
	}
	current = next;
}

} // namespace Quillmark
