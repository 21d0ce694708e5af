/*
 * Walks a tree without recursion, keeping the entered parents on a stack. The constructors already
 * stand on the first admitted entry, so a loop can call next() until it returns null. The step
 * methods move by one position regardless of the filter, and the public methods repeat them until
 * admits() agrees. Entries are held as plain pointers, so those on the stack must stay alive
 * during the walk.
 */
#include "gui/trees/GTreeIterator.h"

#include "gui/trees/GTree.h"
#include "gui/trees/GTreeInformer.h"

namespace Quillmark {

GTreeIterator::GTreeIterator(GTree* tree, int32 flags)
: tree(tree), flags(flags), start(tree ? tree->getRoot() : nullptr), startMode(0)
{
	first();
}

GTreeIterator::GTreeIterator(GTree* tree, GTreeEntry* start, int32 flags)
: tree(tree), flags(flags), start(start), startMode(1)
{
	first();
}

bool GTreeIterator::admits(GTreeEntry* candidate) const
{
	if((flags & kFoldersOnly) && !candidate->hasFlag(GTreeEntry::kFolder))
		return false;
	if((flags & kObjectsOnly) && !candidate->getData())
		return false;
	// Without a tree or an informer there is nobody to ask, and the entry counts as visible.
	if(flags & kVisibleOnly)
	{
		GTreeInformer* informer = tree ? tree->getInformer() : nullptr;
		if(informer && !informer->isVisible(candidate))
			return false;
	}
	return true;
}

void GTreeIterator::stepForward()
{
	if(entry->hasSubEntries())
	{
		// With kVisibleOnly, a refused entry closes its whole subtree. Without it, a refused entry
		// is still entered: under kObjectsOnly and kDescend, an entry without data is skipped but
		// its sub-entries are visited.
		const bool hidden = (flags & kVisibleOnly) && !admits(entry);
		if(!hidden && (flags & kDescend) && !((flags & kExpandedOnly) && !entry->hasFlag(GTreeEntry::kExpanded)))
		{
			stack.push_back(entry);
			entry = entry->getFirstSubEntry();
			return;
		}
	}
	// The stack holds only the parents entered in this walk, so it never leaves the start.
	for(;;)
	{
		// In mode 0 an empty stack means the entry is the root, whose siblings are out of bounds.
		// For root R with sub-entries A and B, and A1 below A, a descending walk gives R, A, A1,
		// B: at A1 the stack is R, A, so A is popped and its sibling B is next.
		if(GTreeEntry* sibling = stack.empty() && startMode == 0 ? nullptr : entry->getNextSibling())
		{
			entry = sibling;
			return;
		}
		if(stack.empty())
		{
			entry = nullptr;
			return;
		}
		entry = stack.back();
		stack.pop_back();
	}
}

void GTreeIterator::descendToLast(bool askDescend)
{
	while(entry->hasSubEntries() && (!askDescend || (flags & kDescend)) &&
	      (!(flags & kExpandedOnly) || entry->hasFlag(GTreeEntry::kExpanded)))
	{
		stack.push_back(entry);
		entry = entry->getLastSubEntry();
	}
}

void GTreeIterator::stepBackward()
{
	GTreeEntry* previousSibling = stack.empty() && startMode == 0 ? nullptr : entry->getPreviousSibling();
	if(!previousSibling)
	{
		if(stack.empty())
			entry = nullptr;
		else
		{
			// With no earlier sibling the parent comes next, since forwards it was visited before
			// its sub-entries.
			entry = stack.back();
			stack.pop_back();
		}
		return;
	}
	entry = previousSibling;
	if(entry != start)
		descendToLast(true);
}

GTreeEntry* GTreeIterator::first()
{
	stack.clear();
	entry = startMode == 0 ? start : (start ? start->getFirstSubEntry() : nullptr);
	while(entry && !admits(entry))
		stepForward();
	return entry;
}

GTreeEntry* GTreeIterator::last()
{
	stack.clear();
	entry = startMode == 0 ? start : (start ? start->getLastSubEntry() : nullptr);
	if(!entry)
		return nullptr;
	descendToLast(false);
	while(entry && !admits(entry))
		stepBackward();
	return entry;
}

GTreeEntry* GTreeIterator::next()
{
	GTreeEntry* was = entry;
	if(!entry)
		return nullptr;
	do
		stepForward();
	while(entry && !admits(entry));
	// The answer is the entry before the move, so current() is already one ahead of what the
	// caller received.
	return was;
}

GTreeEntry* GTreeIterator::previous()
{
	GTreeEntry* was = entry;
	if(!entry)
		return nullptr;
	do
		stepBackward();
	while(entry && !admits(entry));
	return was;
}

} // namespace Quillmark
