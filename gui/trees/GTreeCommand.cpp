/*
 * Wraps inserting, removing and moving a tree entry as commands that can be done, undone and
 * cloned. Each command holds references to the tree and entries it names, so they outlive their
 * removal from the tree. While an entry is out of the tree, insert and remove hold one more
 * reference, which passes to the parent's list when the entry goes back. The command state tells
 * the destructor whether that extra reference is still held, so state and references must change
 * together.
 */
#include "gui/trees/GTreeCommand.h"

#include "base/CmContainer.h"
#include "gui/trees/GTree.h"
#include "gui/trees/GTreeInformer.h"

namespace Quillmark {

namespace GTreeCommandDetail {

void retain(CmObject* object)
{
	if(object)
		object->addRef();
}

void drop(CmObject* object)
{
	if(object)
		object->release();
}

} // namespace GTreeCommandDetail

// ---- GTreeCommand ----

GTreeCommand::GTreeCommand(GTree* tree) : tree(tree)
{
	GTreeCommandDetail::retain(tree);
}

GTreeCommand::GTreeCommand(const GTreeCommand& other) : GActionTarget(), tree(other.tree), flags(other.flags)
{
	// The base is default-constructed, so the state has to be copied by hand. The derived copy
	// constructors then adjust it to the references that the clone really holds.
	setState(other.getState());
	GTreeCommandDetail::retain(tree);
}

GTreeCommand::~GTreeCommand()
{
	GTreeCommandDetail::drop(tree);
}

// Sub-entries of a loaded parent come from the informer, so a change there is marked as having
// nothing to undo unless the command was made with keepUndoable.
void GTreeCommand::dropFromUndoWhenLoaded(GTreeEntry* parent)
{
	if(parent && parent->hasFlag(GTreeEntry::kLoaded) && !(flags & kKeepUndoable))
		setState(kNothingToUndo);
}

void GTreeCommand::announce()
{
	if(tree)
		tree->deferUpdate(kChanged);
}

// The commands insert straight into the parent, past GTree::insertEntry, so its folder test has to
// be made here.
void GTreeCommand::checkFolder(GTreeEntry* entry, GTreeEntry* parent)
{
	GTreeInformer* informer = tree ? tree->getInformer() : nullptr;
	if(informer && entry->getData() && !informer->hasSubObjects(entry->getData(), parent))
		entry->setFlag(GTreeEntry::kFolder, false);
}

// ---- GTreeInsertCommand ----

GTreeInsertCommand::GTreeInsertCommand(GTree* tree, GTreeEntry* parent, CmObject* given, const char16* text,
                                       bool keepUndoable)
: GTreeCommand(tree), parent(parent), given(given)
{
	if(text)
		name.assign(text);
	if(keepUndoable)
		flags |= kKeepUndoable;
	GTreeCommandDetail::retain(parent);
	GTreeCommandDetail::retain(given);
}

GTreeInsertCommand::GTreeInsertCommand(const GTreeInsertCommand& other)
: GTreeCommand(other), parent(other.parent), inserted(other.inserted), given(other.given), name(other.name),
  givenReferenceUsed(true)
{
	// The clone's own references; the undo reference and the handed-in one stay the original's.
	GTreeCommandDetail::retain(parent);
	GTreeCommandDetail::retain(inserted);
	GTreeCommandDetail::retain(given);
	// In kUndone the destructor drops an extra reference to the inserted entry. The clone has
	// none, so it must not keep that state.
	if(getState() == kUndone)
		setState(kExecuted);
}

GTreeInsertCommand::~GTreeInsertCommand()
{
	// undoAction took a reference that no redo has handed on, so it is dropped besides the
	// command's own.
	if(getState() == kUndone)
		GTreeCommandDetail::drop(inserted);
	// An entry handed in by the caller brings a reference meant for the parent's list. If no
	// insert used it up, it ends here.
	if(!givenReferenceUsed && dynamic_cast<GTreeEntry*>(given))
		GTreeCommandDetail::drop(given);
	GTreeCommandDetail::drop(inserted);
	GTreeCommandDetail::drop(given);
	GTreeCommandDetail::drop(parent);
}

CmObject* GTreeInsertCommand::clone() const
{
	return new GTreeInsertCommand(*this);
}

bool GTreeInsertCommand::doAction()
{
	if(!tree || !parent)
		return true;
	dropFromUndoWhenLoaded(parent);
	GTreeEntry* made = nullptr;
	if(auto* entry = dynamic_cast<GTreeEntry*>(given))
	{
		// An entry still linked elsewhere (copied or dragged from another viewer) joins as a copy.
		GTreeEntry* candidate = entry;
		if(entry->isLinked())
		{
			candidate = static_cast<GTreeEntry*>(entry->clone());
			candidate->setID(entry->getID());
		}
		checkFolder(candidate, parent);
		if(parent->insertSubEntry(tree, candidate, -1))
		{
			made = candidate;
			// The copy went into the list, so the reference handed in with the original entry is
			// not needed there and is given back. When the entry itself goes in, the list takes
			// that reference over.
			if(candidate != entry && !givenReferenceUsed)
				entry->release();
			givenReferenceUsed = true;
		}
		else if(candidate != entry)
			candidate->release();
	}
	else
		made = tree->addEntry(parent, name.isEmpty() ? nullptr : name.text16(), given, -1);
	if(made != inserted)
	{
		// The new entry is retained before the old one is dropped. After a failed insert made is
		// null, so inserted becomes null and undo has nothing to do.
		GTreeCommandDetail::retain(made);
		GTreeCommandDetail::drop(inserted);
		inserted = made;
	}
	// The parent is opened up so that the new entry shows, but only if it has sub-entries; an
	// empty one is not marked as expanded.
	if(!parent->hasFlag(GTreeEntry::kExpanded))
	{
		if(!parent->hasSubEntries())
			tree->loadSubEntries(parent);
		if(parent->hasSubEntries())
		{
			parent->resetRowCount();
			parent->setFlag(GTreeEntry::kExpanded, true);
		}
	}
	announce();
	return true;
}

bool GTreeInsertCommand::undoAction()
{
	if(!inserted || !tree)
		return true;
	// Kept alive while undone; redo hands this reference to the parent's list.
	inserted->addRef();
	tree->removeEntry(inserted);
	announce();
	return true;
}

bool GTreeInsertCommand::redoAction()
{
	if(!inserted || !tree || !parent)
		return true;
	checkFolder(inserted, parent);
	// On success the list takes over the reference kept since undo; if the parent refuses, it is
	// released here.
	if(!parent->insertSubEntry(tree, inserted, -1))
		inserted->release();
	announce();
	return true;
}

bool GTreeInsertCommand::accept(CmObjectFilter* filter, int32, TargetList*)
{
	if(!filter)
		return false;
	return asks(filter, given) || asks(filter, inserted) || (inserted && asks(filter, inserted->getData())) ||
	       asks(filter, parent) || (parent && asks(filter, parent->getData()));
}

// ---- GTreeRemoveCommand ----

GTreeRemoveCommand::GTreeRemoveCommand(GTree* tree, GTreeEntry* entry, bool keepUndoable)
: GTreeCommand(tree), entry(entry)
{
	if(keepUndoable)
		flags |= kKeepUndoable;
	GTreeCommandDetail::retain(entry);
}

GTreeRemoveCommand::GTreeRemoveCommand(const GTreeRemoveCommand& other)
: GTreeCommand(other), entry(other.entry), parent(other.parent)
{
	GTreeCommandDetail::retain(entry);
	GTreeCommandDetail::retain(parent);
	// The reference that keeps a removed entry alive stays the original's.
	if(getState() == kExecuted || getState() == kNothingToUndo)
		setState(kUndone);
}

GTreeRemoveCommand::~GTreeRemoveCommand()
{
	if(getState() == kExecuted || getState() == kNothingToUndo)
		GTreeCommandDetail::drop(entry);
	GTreeCommandDetail::drop(entry);
	GTreeCommandDetail::drop(parent);
}

CmObject* GTreeRemoveCommand::clone() const
{
	return new GTreeRemoveCommand(*this);
}

bool GTreeRemoveCommand::doAction()
{
	if(!entry || !tree)
		return true;
	// Kept alive from here until undo gives it back to the list.
	entry->addRef();
	GTreeEntry* recorded = entry->getParentEntry();
	// The parent is recorded when the command runs and not when it is made, as the entry may have
	// moved in between.
	if(recorded != parent)
	{
		GTreeCommandDetail::retain(recorded);
		GTreeCommandDetail::drop(parent);
		parent = recorded;
	}
	dropFromUndoWhenLoaded(parent);
	if(tree->removeEntry(entry))
		announce();
	return true;
}

bool GTreeRemoveCommand::undoAction()
{
	if(!entry || !tree)
		return true;
	// The entry had no parent to return to, so only the reference taken by doAction is given back.
	if(!parent)
	{
		entry->release();
		return true;
	}
	checkFolder(entry, parent);
	// No index was recorded, so the entry returns at position -1 and not necessarily at its former
	// place.
	if(!parent->insertSubEntry(tree, entry, -1))
		entry->release();
	announce();
	return true;
}

bool GTreeRemoveCommand::accept(CmObjectFilter* filter, int32, TargetList*)
{
	return filter && (asks(filter, entry) || (entry && asks(filter, entry->getData())));
}

// ---- GTreeMoveCommand ----

GTreeMoveCommand::GTreeMoveCommand(GTree* tree, GTreeEntry* entry, GTreeEntry* target, bool keepUndoable)
: GTreeCommand(tree), entry(entry), otherParent(target)
{
	if(keepUndoable)
		flags |= kKeepUndoable;
	GTreeCommandDetail::retain(entry);
	GTreeCommandDetail::retain(otherParent);
}

GTreeMoveCommand::GTreeMoveCommand(const GTreeMoveCommand& other)
: GTreeCommand(other), entry(other.entry), otherParent(other.otherParent)
{
	GTreeCommandDetail::retain(entry);
	GTreeCommandDetail::retain(otherParent);
}

// No extra reference depends on the state here, because moveEntry itself carries the entry from
// one list to the other.
GTreeMoveCommand::~GTreeMoveCommand()
{
	GTreeCommandDetail::drop(entry);
	GTreeCommandDetail::drop(otherParent);
}

CmObject* GTreeMoveCommand::clone() const
{
	return new GTreeMoveCommand(*this);
}

void GTreeMoveCommand::setOtherParent(GTreeEntry* value)
{
	if(value == otherParent)
		return;
	// Retaining before dropping keeps the new value alive even if only the old parent was holding
	// it.
	GTreeCommandDetail::retain(value);
	GTreeCommandDetail::drop(otherParent);
	otherParent = value;
}

// Works as its own reverse: after a move from A to B, otherParent is A, so the next run takes the
// entry from B back to A.
bool GTreeMoveCommand::doAction()
{
	if(!entry || !tree)
		return true;
	// Held across the move, because the old parent is still needed afterwards, both as the next
	// target and for its flags.
	IPtr<GTreeEntry> oldParent(entry->getParentEntry());
	dropFromUndoWhenLoaded(oldParent);
	tree->moveEntry(entry, otherParent, -1);
	setOtherParent(oldParent);
	// A parent that has lost its last sub-entry must not stay marked as expanded or opened.
	if(oldParent && !oldParent->hasSubEntries())
	{
		oldParent->setFlag(GTreeEntry::kExpanded, false);
		oldParent->setFlag(GTreeEntry::kOpened, false);
	}
	announce();
	return true;
}

bool GTreeMoveCommand::accept(CmObjectFilter* filter, int32, TargetList*)
{
	return filter && (asks(filter, entry) || (entry && asks(filter, entry->getData())) ||
	                  asks(filter, otherParent) || (otherParent && asks(filter, otherParent->getData())));
}

} // namespace Quillmark
