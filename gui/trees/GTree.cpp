/*
 * Keeps a tree of entries under one root and fills it on demand: loadSubEntries asks the informer
 * for objects and turns each into an entry through addEntry. Expanding, opening, path search and
 * reloading rely on that step, and kLoaded records that it has run. Where data objects are
 * involved, removals and moves ask the informer first and touch the entries after it agrees. The
 * tree owns one reference to its root, and a sub-entry list takes over the reference of an entry
 * it accepts. The read methods rebuild the ID counter from the entries.
 */
#include "gui/trees/GTree.h"

#include "archive/FArchive.h"
#include "archive/FAttributes.h"
#include "base/CmLinkedList.h"
#include "files/FStream.h"
#include "gui/trees/GTreeInformer.h"
#include "gui/trees/GTreeIterator.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace Quillmark {

// read() expects the flags after the root from version 1 on, so a tree written at version 2
// carries them.
SW_DEFINE_CLASS_VERSION(GTree, CmObject, 2)
SW_DEFINE_CLASS_VERSION(GContainerTree, GTree, 0)

namespace GTreeDetail {

constexpr int32 kFullWalk = GTreeIterator::kAll | GTreeIterator::kDescend;

} // namespace GTreeDetail

GTree::GTree() : root(new GTreeEntry(this, nullptr, nullptr, nullptr))
{
}

GTree::GTree(const char16* rootName, CmObject* rootData, uint32 treeFlags) : flags(treeFlags)
{
	root = new GTreeEntry(this, rootName, nullptr, rootData);
}

GTree::~GTree()
{
	// Going through replaceRoot also clears the root's parent, so an entry that someone else still
	// holds does not point at a destroyed tree.
	replaceRoot(nullptr);
}

void GTree::replaceRoot(GTreeEntry* newRoot)
{
	GTreeEntry* old = root;
	// The new root is in place before the old one is released, so code run by that release does
	// not find the dying entry through this tree.
	root = newRoot;
	if(old)
	{
		// The parent is cleared only while it is this tree; a root that already belongs elsewhere
		// keeps its link.
		if(old->getParent() == this)
			old->setParent(nullptr);
		old->release();
	}
}

void GTree::copyInto(GTree& copy) const
{
	copy.flags = flags;
	copy.lastID = lastID;
	copy.replaceRoot(root ? static_cast<GTreeEntry*>(root->clone()) : nullptr);
	if(copy.root)
	{
		copy.root->setID(root->getID());
		copy.root->setParent(&copy);
	}
}

CmObject* GTree::clone() const
{
	// The default constructor makes a root of its own; copyInto releases it when it puts the
	// cloned root in.
	auto* copy = new GTree;
	copyInto(*copy);
	return copy;
}

CmObject* GContainerTree::clone() const
{
	auto* copy = new GContainerTree;
	copyInto(*copy);
	return copy;
}

int32 GTree::nextID()
{
	if(lastID < std::numeric_limits<int32>::max())
		lastID++;
	return lastID;
}

void GTree::setRoot(CmObject* data)
{
	replaceRoot(new GTreeEntry(this, nullptr, nullptr, data));
	lastID = 0;
	setModified(true);
}

// Moves the root over without copying it: the other tree is left with none, and this tree takes
// its flags and ID counter too, so new IDs go on from the taken entries. The informer stays this
// tree's own and is the one asked when the root has no sub-entries yet.
void GTree::takeRoot(GTree& other)
{
	GTreeEntry* taken = other.root;
	other.root = nullptr;
	replaceRoot(taken);
	flags = other.flags;
	lastID = other.lastID;
	if(root)
	{
		root->setParent(this);
		if(!root->hasSubEntries())
			loadSubEntries(root);
		if(root->hasSubEntries())
			root->setFlag(GTreeEntry::kExpanded, true);
	}
	deferUpdate(kChanged);
}

// A position of 0 or more wins over sorting. With a negative one the entry goes to its sorted
// place under a kSorted parent, and otherwise to the end. Null comes back for a null parent or
// when the list refuses the entry.
GTreeEntry* GTree::addEntry(GTreeEntry* parent, const char16* name, CmObject* data, int32 position)
{
	if(!parent)
		return nullptr;
	CmIDLinkedList& list = parent->ensureSubEntryList();
	auto* entry = new GTreeEntry(this, name, parent, data);
	entry->setID(nextID());
	if(informer && data)
	{
		if(!informer->hasSubObjects(data, parent))
			entry->setFlag(GTreeEntry::kFolder, false);
		if(!informer->isEnabled(data))
			entry->setEnabled(false);
	}
	bool done;
	if(position >= 0)
		done = list.insertAt(position, entry);
	else if(parent->hasFlag(GTreeEntry::kSorted))
	{
		entry->setFlag(GTreeEntry::kSorted, true);
		done = parent->insertSorted(this, entry);
	}
	else
		done = list.addLast(entry);
	if(!done)
	{
		// The list did not take the entry, so the reference from new is still held here. The
		// parent link is undone first, and a list that is still empty is removed again, so that
		// the parent does not seem to have sub-entries.
		entry->setParent(nullptr);
		entry->release();
		if(list.count() == 0)
			parent->releaseSubEntries();
		return nullptr;
	}
	setModified(true);
	parent->resetRowCount();
	return entry;
}

// True means the informer has been asked, now or earlier, even if it had nothing to give. False
// means that loading does not apply, that both informer calls declined, or that sub-entries are
// already there, so callers test hasSubEntries() as well.
bool GTree::loadSubEntries(GTreeEntry* entry)
{
	if(!entry || !informer || !entry->hasFlag(GTreeEntry::kFolder) || !entry->getData())
		return false;
	if(entry->hasSubEntries())
		return false;
	if(entry->hasFlag(GTreeEntry::kLoaded))
		return true;
	CmLinkedList objects;
	int32 outFlags = 0;
	// The tree keeps only a plain pointer to its informer; this reference keeps the object alive
	// through the calls below.
	IPtr<GTreeInformer> heldInformer(informer);
	if(!informer->getSubEntries(entry, objects, outFlags) &&
	   !informer->getSubObjects(entry->getData(), objects, outFlags))
		return false;
	entry->setFlag(GTreeEntry::kLoaded, true);
	// Bit 0x1 of outFlags inverts the tree's own setting: a tree with kSortsEntries and outFlags
	// 0x1 gives an unsorted entry, while a tree without it and the same 0x1 gives a sorted one.
	const bool sorted = ((flags & kSortsEntries) != 0) != ((outFlags & 0x1) != 0);
	if(!objects.isEmpty())
	{
		// Bit 0x2 keeps the informer's order. kSorted is off while the objects are added, so
		// addEntry appends each of them, and gets its real value afterwards, so that later
		// additions are sorted in if it is set.
		entry->setFlag(GTreeEntry::kSorted, (outFlags & 0x2) ? false : sorted);
		CmLinkedListIterator walk(objects);
		while(CmObject* object = walk.next())
			addEntry(entry, nullptr, object, -1);
		if(outFlags & 0x2)
			entry->setFlag(GTreeEntry::kSorted, sorted);
	}
	else
		entry->setFlag(GTreeEntry::kSorted, sorted);
	return true;
}

bool GTree::hasSubEntries(GTreeEntry* entry, bool foldersOnly)
{
	if(!entry)
		return false;
	if(!entry->hasSubEntries() && informer && entry->getData())
	{
		int32 count = informer->countSubObjects(entry->getData(), foldersOnly);
		// A count of 0 or more settles the question without loading anything; a negative count
		// means no answer, and the entry is then loaded and counted.
		if(count >= 0)
			return count > 0;
	}
	if(!entry->hasSubEntries() && !loadSubEntries(entry))
		return false;
	return (foldersOnly ? entry->countFolders(false) : entry->countSubEntries(false)) > 0;
}

// Expanding loads the entry first and fails if it still has no sub-entries, whereas collapsing
// works for any entry. The row count is reset only when the state really changes.
bool GTree::setExpanded(GTreeEntry* entry, bool expand)
{
	if(!entry)
		return false;
	if(expand && !entry->hasSubEntries())
	{
		loadSubEntries(entry);
		if(!entry->hasSubEntries())
			return false;
	}
	if(entry->hasFlag(GTreeEntry::kExpanded) != expand)
		entry->resetRowCount();
	entry->setFlag(GTreeEntry::kExpanded, expand);
	return true;
}

void GTree::setOpened(GTreeEntry* entry, bool open)
{
	if(!entry)
		return;
	// Unlike expanding, opening succeeds for an entry without sub-entries: the flag is set
	// whatever the load brought.
	if(open)
		loadSubEntries(entry);
	entry->setFlag(GTreeEntry::kOpened, open);
}

bool GTree::reloadEntry(GTreeEntry* entry)
{
	if(!entry)
		return false;
	if(!entry->hasFlag(GTreeEntry::kFolder))
		return true;
	// Both steps are needed before loading again: with kLoaded set, loadSubEntries would return
	// without asking the informer, and with sub-entries present it would refuse.
	entry->setFlag(GTreeEntry::kLoaded, false);
	entry->resetRowCount();
	entry->releaseSubEntries();
	if(!entry->hasFlag(GTreeEntry::kExpanded))
	{
		loadSubEntries(entry);
		return true;
	}
	entry->resetRowCount();
	// The entry stays collapsed while its list is rebuilt and is expanded again only if the
	// informer delivered something.
	entry->setFlag(GTreeEntry::kExpanded, false);
	loadSubEntries(entry);
	if(entry->hasSubEntries())
	{
		entry->resetRowCount();
		entry->setFlag(GTreeEntry::kExpanded, true);
	}
	if(entry->hasFlag(GTreeEntry::kSorted))
		entry->sortSubEntries(this);
	return true;
}

void GTree::unloadSubEntries(GTreeEntry* entry)
{
	if(!entry)
		return;
	entry->setFlag(GTreeEntry::kLoaded, false);
	entry->resetRowCount();
	entry->releaseSubEntries();
}

void GTree::unloadRoot()
{
	unloadSubEntries(root);
	setModified(true);
}

const char16* GTree::getEntryName(GTreeEntry* entry) const
{
	if(!entry)
		return nullptr;
	// An entry with data has no fallback: without an informer the answer is null, even if the
	// entry has a name of its own.
	if(entry->getData())
		return informer ? informer->getName(entry->getData()) : nullptr;
	return entry->getOwnName().text16();
}

// Joins the names from the outermost entry down to the given one and leaves out stop itself. For C
// under B under A with separator '/', the result is "A/B/C", or "B/C" when stop is A. If a name is
// null the method fails, and out may already hold the first part. An empty chain succeeds and
// leaves out untouched.
bool GTree::getPath(GTreeEntry* entry, String& out, char16 separator, GTreeEntry* stop) const
{
	std::vector<GTreeEntry*> chain;
	for(GTreeEntry* walk = entry; walk && walk != stop; walk = walk->getParentEntry())
		chain.push_back(walk);
	bool firstName = true;
	for(auto it = chain.rbegin(); it != chain.rend(); ++it)
	{
		const char16* text = getEntryName(*it);
		if(!text)
			return false;
		if(firstName)
			out.assign(text);
		else
		{
			out.append(separator);
			out.append(text);
		}
		firstName = false;
	}
	return true;
}

// Without a start the first component must be the root's own name; with one it is looked up among
// the sub-entries of start. So "A/B" with no start matches root A, then its sub-entry B, and "B"
// with start A gives the same entry. A path from getPath is resolved by passing its stop as start.
// With dontLoad, only sub-entries already present are searched.
GTreeEntry* GTree::findPath(const char16* path, char16 separator, GTreeEntry* start, bool dontLoad)
{
	if(!path || !*path || (!start && !root))
		return nullptr;
	std::u16string rest(path);
	GTreeEntry* at = start;
	for(;;)
	{
		const size_t cut = rest.find(separator);
		const std::u16string component = rest.substr(0, cut);
		const bool lastComponent = cut == std::u16string::npos;
		GTreeEntry* match = nullptr;
		if(!at)
		{
			const char16* text = getEntryName(root);
			if(text && component == text)
				match = root;
		}
		else
		{
			if(!dontLoad)
				loadSubEntries(at);
			for(GTreeEntry* sub = at->getFirstSubEntry(); sub; sub = sub->getNextSibling())
			{
				const char16* text = getEntryName(sub);
				if(text && component == text)
				{
					// Among siblings of equal name the first one wins; a later twin is not tried,
					// even if the rest of the path exists only under that one.
					match = sub;
					break;
				}
			}
		}
		if(!match || lastComponent)
			return match;
		rest.erase(0, cut + 1);
		at = match;
	}
}

int32 GTree::compareEntries(GTreeEntry* a, GTreeEntry* b) const
{
	GTreeEntry* parent = a->getParentEntry();
	const bool descending = parent && parent->getSortKey() < 0;
	// When both entries have data the informer alone decides, and the folder and movable rules
	// below are not used.
	if(a->getData() && b->getData() && informer)
	{
		int32 result = informer->compareEntries(a, b);
		return descending ? -result : result;
	}
	const bool aFolder = a->hasSubEntries() || a->hasFlag(GTreeEntry::kFolder);
	const bool bFolder = b->hasSubEntries() || b->hasFlag(GTreeEntry::kFolder);
	// Folders rank after other entries, and movable entries after fixed ones. Both results are
	// returned before the descending switch, so a negative sort key reverses names but not these
	// groups.
	if(aFolder != bFolder)
		return aFolder ? 1 : -1;
	const bool aMovable = a->hasFlag(GTreeEntry::kMovable);
	if(aMovable != b->hasFlag(GTreeEntry::kMovable))
		return aMovable ? 1 : -1;
	int32 result = a->getOwnName().compare(b->getOwnName());
	// Reduced to -1, 0 or 1 so that it can be negated without overflow: -5 becomes -1, and 1 when
	// the parent's sort key is negative.
	result = result < 0 ? -1 : (result > 0 ? 1 : 0);
	return descending ? -result : result;
}

bool GTree::collectSelectedObjects(CmLinkedList& objects)
{
	return informer && informer->collectSelected(objects, 1, nullptr);
}

// ---- removing, moving and inserting ----

bool GTree::insertEntry(GTreeEntry* parent, GTreeEntry* entry, int32 position)
{
	if(!parent || !entry)
		return false;
	if(informer && entry->getData() && !informer->hasSubObjects(entry->getData(), parent))
		entry->setFlag(GTreeEntry::kFolder, false);
	return parent->insertSubEntry(this, entry, position);
}

bool GTree::insertObjects(GTreeEntry* parent, CmContainer& objects)
{
	if(!informer || !parent || !parent->getData() || objects.isEmpty())
		return false;
	CmLinkedList list;
	list.appendAll(objects);
	if(!informer->canInsertObjects(list, parent))
		return false;
	CmLinkedListIterator walk(list);
	while(CmObject* object = walk.next())
		addEntry(parent, nullptr, object, -1);
	// True says that the informer agreed to the objects; the result of each single addEntry is not
	// checked.
	return true;
}

bool GTree::removeEntry(GTreeEntry* entry)
{
	if(!entry || entry == root)
		return false;
	GTreeEntry* parent = entry->getParentEntry();
	if(!parent)
		return false;
	if(informer && entry->getData() && parent->getData())
	{
		CmLinkedList objects;
		objects.addLast(entry->getData());
		// The informer removes the data first. If it refuses, the entry stays where it is, so tree
		// and data still agree.
		if(!informer->removeObjects(objects, parent->getData()))
			return false;
	}
	else
		setModified(true);
	return parent->removeSubEntry(entry);
}

// Takes only entries with one common parent. The whole container is checked before anything is
// removed, so a null, the root or an entry of another parent makes the call fail with the tree
// unchanged. An empty container fails too.
bool GTree::removeEntries(CmContainer& entries)
{
	CmLinkedList objects;
	GTreeEntry* parent = nullptr;
	// Held: an entry named twice must not be reached once its removal freed it.
	std::vector<IPtr<GTreeEntry>> list;
	CmIterator* walk = entries.newIterator();
	bool refused = false;
	while(walk && !walk->done())
	{
		auto* entry = dynamic_cast<GTreeEntry*>(walk->next());
		if(!entry || entry == root || !entry->getParentEntry() || (parent && entry->getParentEntry() != parent))
		{
			refused = true;
			break;
		}
		parent = entry->getParentEntry();
		list.emplace_back(entry);
		if(entry->getData())
			objects.addLast(entry->getData());
	}
	// The loop above leaves by break and not by return, so the iterator is deleted on a refusal as
	// well.
	delete walk;
	if(refused || !parent)
		return false;
	if(informer && parent->getData())
	{
		if(!informer->removeObjects(objects, parent->getData()))
			return false;
	}
	else
		setModified(true);
	for(IPtr<GTreeEntry>& entry : list)
		parent->removeSubEntry(entry);
	return true;
}

bool GTree::moveEntry(GTreeEntry* entry, GTreeEntry* newParent, int32 position)
{
	if(!entry || !newParent)
		return false;
	GTreeEntry* oldParent = entry->getParentEntry();
	if(!oldParent)
		return false;
	// Under itself the entry would be cut off from the tree, and its parent chain a circle.
	if(newParent == entry || entry->isDescendant(newParent, true))
		return false;
	if(informer && entry->getData() && oldParent->getData() && newParent->getData())
	{
		// The new parent is loaded before the data moves. Asked afterwards, the informer could
		// already list the moved object, and inserting the entry below would then show it twice.
		if(newParent->hasFlag(GTreeEntry::kFolder) && !newParent->hasFlag(GTreeEntry::kLoaded))
			loadSubEntries(newParent);
		CmLinkedList objects;
		objects.addLast(entry->getData());
		if(!informer->moveObjects(objects, oldParent->getData(), newParent->getData(), position))
			return false;
	}
	// This reference keeps the entry alive when the old parent's list lets go of it, and is then
	// handed to the list that accepts it. That is why a successful insert is not followed by a
	// release.
	entry->addRef();
	// An entry that is still linked would be inserted as a copy, so the move stops here.
	if(!oldParent->removeSubEntry(entry) || entry->isLinked())
	{
		entry->release();
		return false;
	}
	if(newParent->insertSubEntry(this, entry, position))
	{
		setModified(true);
		return true;
	}
	// The new parent refused the entry, so it goes back to the old one; only if that fails too is
	// the reference given up.
	if(!oldParent->insertSubEntry(this, entry, -1))
		entry->release();
	return false;
}

bool GTree::moveEntries(CmContainer& entries, GTreeEntry* target)
{
	if(!target)
		return false;
	CmLinkedList objects;
	GTreeEntry* parent = nullptr;
	std::vector<GTreeEntry*> list;
	CmIterator* walk = entries.newIterator();
	bool refused = false;
	while(walk && !walk->done())
	{
		auto* entry = dynamic_cast<GTreeEntry*>(walk->next());
		bool intoOwn = entry == target;
		// Climbs from the target to the root: an entry met on the way contains the target and
		// cannot be moved into it. The check comes before any change, so one such entry refuses
		// the whole move.
		for(GTreeEntry* up = target->getParentEntry(); up && !intoOwn; up = up->getParentEntry())
			intoOwn = up == entry;
		if(!entry || intoOwn || !entry->getParentEntry() || (parent && entry->getParentEntry() != parent))
		{
			refused = true;
			break;
		}
		parent = entry->getParentEntry();
		list.push_back(entry);
		if(entry->getData())
			objects.addLast(entry->getData());
	}
	delete walk;
	if(refused || !parent)
		return false;
	if(informer && parent->getData() && target->getData())
	{
		if(target->hasFlag(GTreeEntry::kFolder) && !target->hasFlag(GTreeEntry::kLoaded))
			loadSubEntries(target);
		if(!informer->moveObjects(objects, parent->getData(), target->getData(), -1))
			return false;
		// With kFollowsData the entries are not moved here; only the data has moved, and the tree
		// is marked as modified.
		if(flags & kFollowsData)
		{
			setModified(true);
			return true;
		}
		if(parent->hasFlag(GTreeEntry::kLoaded) && target->hasFlag(GTreeEntry::kLoaded))
		{
			IPtr<GTreeInformer> held(informer);
			// If one of the two entries lies below the other, only the outer one is announced,
			// since its sub-tree includes the inner one. Otherwise both are.
			if(!parent->isDescendant(target, true))
				held->entryChanged(target, false, true);
			if(!target->isDescendant(parent, true))
				held->entryChanged(parent, false, true);
			return true;
		}
	}
	for(GTreeEntry* entry : list)
	{
		entry->addRef();
		if(!parent->removeSubEntry(entry) || entry->isLinked())
		{
			entry->release();
			continue;
		}
		// Entries are inserted one by one in the order of the container. One that the target
		// refuses returns to its old parent, and the loop goes on with the rest.
		if(target->insertSubEntry(this, entry, -1))
			continue;
		if(!parent->insertSubEntry(this, entry, -1))
			entry->release();
	}
	setModified(true);
	return true;
}

bool GTree::canInsertInto(GTreeEntry* target, CmObject* object) const
{
	if(!target || !target->hasFlag(GTreeEntry::kAcceptsEntries))
		return false;
	if(!informer)
		return true;
	// An entry without data stands for itself as the object put to the informer; the move checks
	// below do the same.
	CmObject* to = target->getData() ? target->getData() : target;
	return informer->acceptsObject(object, to, false);
}

bool GTree::canMoveEntry(GTreeEntry* entry, GTreeEntry* target, bool excludeCurrentParent) const
{
	if(!entry || !entry->getParentEntry() || !target || target == entry)
		return false;
	if(excludeCurrentParent && target == entry->getParentEntry())
		return false;
	if(!entry->hasFlag(GTreeEntry::kMovable) || !target->hasFlag(GTreeEntry::kAcceptsEntries))
		return false;
	if(informer)
	{
		if(informer->getFlags() & GTreeInformer::kNoMoves)
			return false;
		CmObject* from = entry->getData() ? entry->getData() : entry;
		CmObject* to = target->getData() ? target->getData() : target;
		if(!informer->acceptsObject(from, to, false))
			return false;
	}
	// The target must not lie below the entry. Without sub-entries nothing can, so the test is
	// skipped.
	return !(entry->hasSubEntries() && entry->isDescendant(target, true));
}

// Asks less than canMoveEntry: neither kNoMoves nor a target below the entry is looked at.
// moveEntry and moveEntries refuse such a target themselves.
bool GTree::canMoveInto(GTreeEntry* entry, GTreeEntry* target) const
{
	if(!entry || !entry->getParentEntry() || !target || target == entry)
		return false;
	if(!entry->hasFlag(GTreeEntry::kMovable) || !target->hasFlag(GTreeEntry::kAcceptsEntries))
		return false;
	if(!informer)
		return true;
	CmObject* from = entry->getData() ? entry->getData() : entry;
	CmObject* to = target->getData() ? target->getData() : target;
	return informer->acceptsObject(from, to, false);
}

bool GTree::canRemoveEntry(GTreeEntry* entry, bool recursing) const
{
	if(!entry || entry == root || !entry->hasFlag(GTreeEntry::kMovable))
		return false;
	// Without an informer the entry's own kMovable flag decides, and the entries below are not
	// examined.
	if(!informer)
		return true;
	if(entry->getData() && !informer->canRemoveObject(entry->getData(), recursing))
		return false;
	// The whole subtree, without recursion: each entry below answers as a sub-entry.
	for(GTreeEntry* walk = entry->getFirstSubEntry(); walk; walk = GTreeEntry::nextBelow(walk, entry))
	{
		if(!walk->hasFlag(GTreeEntry::kMovable))
			return false;
		if(walk->getData() && !informer->canRemoveObject(walk->getData(), true))
			return false;
	}
	return true;
}

// ---- operations over walks ----

GTreeEntry* GTree::findEntry(CmObject* data) const
{
	for(GTreeIterator walk(const_cast<GTree*>(this), GTreeDetail::kFullWalk); !walk.isDone(); walk.next())
		if(walk.current()->getData() == data)
			return walk.current();
	return nullptr;
}

GTreeEntry* GTree::findEqualEntry(CmObject* object) const
{
	for(GTreeIterator walk(const_cast<GTree*>(this), GTreeDetail::kFullWalk); !walk.isDone(); walk.next())
		if(CmObject* data = walk.current()->getData(); data && data->isEqual(object))
			return walk.current();
	return nullptr;
}

GTreeEntry* GTree::findEqualParent(CmObject* object) const
{
	GTreeEntry* entry = findEqualEntry(object);
	return entry ? entry->getParentEntry() : nullptr;
}

GTreeEntry* GTree::findEntryByID(int32 id) const
{
	for(GTreeIterator walk(const_cast<GTree*>(this), GTreeDetail::kFullWalk); !walk.isDone(); walk.next())
		if(walk.current()->getID() == id)
			return walk.current();
	return nullptr;
}

bool GTree::removeEntryOf(CmObject* data)
{
	GTreeEntry* entry = findEntry(data);
	return entry && removeEntry(entry);
}

bool GTree::removeEqualEntry(CmObject* object)
{
	GTreeEntry* entry = findEqualEntry(object);
	return entry && removeEntry(entry);
}

bool GTree::findEntries(GTreeFilter& filter, CmContainer& found) const
{
	bool any = false;
	for(GTreeIterator walk(const_cast<GTree*>(this), GTreeDetail::kFullWalk); !walk.isDone(); walk.next())
		if(filter.accepts(walk.current()) && found.add(walk.current()))
			any = true;
	return any;
}

bool GTree::containsEqual(CmObject* object) const
{
	// The walk must be limited by kObjectsOnly, because getData() is used below without a null
	// check.
	for(GTreeIterator walk(const_cast<GTree*>(this), GTreeIterator::kObjectsOnly | GTreeIterator::kDescend);
	    !walk.isDone(); walk.next())
		if(walk.current()->getData()->isEqual(object))
			return true;
	return false;
}

int32 GTree::countEntries(int32 visitFlags) const
{
	int32 count = 0;
	for(GTreeIterator walk(const_cast<GTree*>(this), visitFlags); !walk.isDone(); walk.next())
		count++;
	return count;
}

GTreeEntry* GTree::getEntryAt(int32 index, int32 visitFlags) const
{
	if(index < 0)
		return nullptr;
	// Counts down in visiting order: for index 2 the test sees 2, 1, 0 and stops at the third
	// entry. getEntryIndex is the reverse, provided that both get the same visitFlags.
	for(GTreeIterator walk(const_cast<GTree*>(this), visitFlags); !walk.isDone(); walk.next())
		if(index-- == 0)
			return walk.current();
	return nullptr;
}

CmObject* GTree::getObjectAt(int32 index, int32 visitFlags) const
{
	GTreeEntry* entry = getEntryAt(index, visitFlags);
	return entry ? entry->getData() : nullptr;
}

int32 GTree::getEntryIndex(GTreeEntry* entry, int32 visitFlags) const
{
	int32 index = 0;
	for(GTreeIterator walk(const_cast<GTree*>(this), visitFlags); !walk.isDone(); walk.next(), index++)
		if(walk.current() == entry)
			return index;
	return -1;
}

int32 GTree::getObjectIndex(CmObject* data, int32 visitFlags) const
{
	int32 index = 0;
	for(GTreeIterator walk(const_cast<GTree*>(this), visitFlags); !walk.isDone(); walk.next(), index++)
		if(walk.current()->getData() == data)
			return index;
	return -1;
}

bool GTree::expandAll(bool expand)
{
	// Collapsing spares the root, so its direct sub-entries stay in view. Expanding loads as it
	// goes: the body runs before next(), so fresh sub-entries are in place when the walk moves on.
	for(GTreeIterator walk(this, GTreeDetail::kFullWalk); !walk.isDone(); walk.next())
		if(expand || walk.current() != root)
			setExpanded(walk.current(), expand);
	return true;
}

void GTree::loadAll()
{
	for(GTreeIterator walk(this, GTreeDetail::kFullWalk); !walk.isDone(); walk.next())
		loadSubEntries(walk.current());
}

void GTree::unloadAll()
{
	for(GTreeIterator walk(this, GTreeDetail::kFullWalk); !walk.isDone(); walk.next())
	{
		GTreeEntry* entry = walk.current();
		entry->setRowCount(-1);
		// Only entries filled by the informer are emptied; sub-entries of one without kLoaded
		// stay. Unlike unloadSubEntries, this also collapses the entry.
		if(entry->hasFlag(GTreeEntry::kLoaded))
		{
			entry->setFlag(GTreeEntry::kLoaded, false);
			entry->resetRowCount();
			entry->releaseSubEntries();
			entry->setFlag(GTreeEntry::kExpanded, false);
		}
	}
}

void GTree::resetRowCounts()
{
	for(GTreeIterator walk(this, GTreeIterator::kObjectsOnly | GTreeIterator::kDescend); !walk.isDone(); walk.next())
		walk.current()->resetRowCount();
}

// Works in two passes. The first gives each entry the root's sort key, which compareEntries reads
// from the parent, and gathers the entries; the second sorts. Sorting during the walk would
// reorder the siblings that the iterator is stepping through.
void GTree::sortAll()
{
	if(!root)
		return;
	std::vector<GTreeEntry*> entries;
	for(GTreeIterator walk(this, GTreeDetail::kFullWalk); !walk.isDone(); walk.next())
	{
		if(walk.current() != root)
			walk.current()->setSortKey(root->getSortKey());
		entries.push_back(walk.current());
	}
	for(GTreeEntry* entry : entries)
		entry->sortSubEntries(this);
}

// With IDs 3, 7 and 5 the counter becomes 7 and the next entry gets 8. Negative IDs are ignored,
// and a tree without a root gives 0.
void GTree::updateLastID()
{
	int32 largest = 0;
	for(GTreeIterator walk(this, GTreeDetail::kFullWalk); !walk.isDone(); walk.next())
		if(walk.current()->getID() > largest)
			largest = walk.current()->getID();
	lastID = largest;
}

// Take a root with A and B, A with C and D, C with F, and B with E. Without keep they become A 1,
// B 2, C 3, D 4, F 5, E 6. With keep, A and B hold on to their IDs; if these are 10 and 4,
// numbering goes on at 11 with C. The root's own ID is not touched.
bool GTree::renumber(bool keep)
{
	lastID = 0;
	if(!root)
		return true;
	// Each entry numbers its direct sub-entries, then each of them is renumbered in turn.
	std::vector<GTreeEntry*> pending;
	auto pushChildren = [&pending](GTreeEntry* entry) {
		const size_t at = pending.size();
		for(GTreeEntry* sub = entry->getFirstSubEntry(); sub; sub = sub->getNextSibling())
			pending.push_back(sub);
		// The vector is used as a stack, so siblings go in backwards to come out in their order.
		std::reverse(pending.begin() + std::ptrdiff_t(at), pending.end());
	};
	auto numberChildren = [this](GTreeEntry* entry) {
		for(GTreeEntry* sub = entry->getFirstSubEntry(); sub; sub = sub->getNextSibling())
			sub->setID(nextID());
	};
	if(keep)
	{
		for(GTreeEntry* sub = root->getFirstSubEntry(); sub; sub = sub->getNextSibling())
			lastID = std::max(lastID, sub->getID());
	}
	else
		numberChildren(root);
	pushChildren(root);
	while(!pending.empty())
	{
		GTreeEntry* entry = pending.back();
		pending.pop_back();
		numberChildren(entry);
		pushChildren(entry);
	}
	return true;
}

// ---- persistence ----

bool GTree::write(FArchive& archive)
{
	// A root filled by the informer is not stored; a null object takes its place, and the flags
	// still follow. read() depends on this order.
	GTreeEntry* stored = root && !root->hasFlag(GTreeEntry::kLoaded) ? root : nullptr;
	if(!archive.writeObject(stored))
		return false;
	setModified(false);
	FStream* stream = archive.getStream();
	if(!stream || !stream->writeInt32(int32(flags & ~uint32(kModified))))
		return false;
	return archive.getResult() == FArchive::kOk;
}

bool GTree::read(FArchive& archive)
{
	GTreeEntry::ReadScope reading(this);
	const int32 version = archive.getVersion();
	// The old root goes first, so a failed read leaves the tree without a root and not with its
	// former one.
	replaceRoot(nullptr);
	CmObject* object = archive.readObject(GTreeEntry::kClassName);
	auto* entry = dynamic_cast<GTreeEntry*>(object);
	// A back reference to an entry that is still reading (this tree is its data, or lies deeper
	// in it) or that has its place already would make the entry and the tree hold each other.
	if(entry && (GTreeEntry::ReadScope::isReading(entry) || entry->getParent()))
		entry = nullptr;
	if(object && !entry)
		object->release();
	if(entry)
	{
		root = entry;
		root->setParent(this);
	}
	if(version >= 1)
	{
		int32 stored = 0;
		FStream* stream = archive.getStream();
		if(!stream || !stream->readInt32(stored))
			archive.setError(FArchive::kAborted, kClassName);
		else
			flags = uint32(stored);
	}
	// Runs after the flags were replaced, so a freshly read tree counts as unmodified. The ID
	// counter is not stored and is worked out from the entries.
	setModified(false);
	updateLastID();
	return archive.getResult() == FArchive::kOk;
}

bool GTree::writeAttributes(FAttributes& attributes)
{
	// Here kStoresLoaded lets a loaded root be written too, which write() does not do.
	if(root && (!root->hasFlag(GTreeEntry::kLoaded) || (flags & kStoresLoaded)))
		attributes.setObject("Root", root, FAttributes::kShared);
	setModified(false);
	attributes.setInt64("Flags", flags & ~uint32(kModified));
	return true;
}

bool GTree::readAttributes(FAttributes& attributes)
{
	GTreeEntry::ReadScope reading(this);
	CmObject* object = attributes.getObject("Root", GTreeEntry::kClassName);
	auto* entry = dynamic_cast<GTreeEntry*>(object);
	if(!entry)
	{
		if(object)
			object->release();
		// Without a usable root the read fails before anything is replaced: the present root,
		// flags and counter remain.
		return false;
	}
	// An entry that already has a place elsewhere cannot be this root as well, so a copy with the
	// same ID is used and the reference to the shared one is given back.
	if(entry->isLinked())
	{
		auto* copy = static_cast<GTreeEntry*>(entry->clone());
		copy->setID(entry->getID());
		entry->release();
		entry = copy;
	}
	replaceRoot(entry);
	entry->setParent(this);
	uint32 stored = flags;
	if(attributes.getUInt32("Flags", stored))
		flags = stored;
	setModified(false);
	updateLastID();
	return true;
}

} // namespace Quillmark
