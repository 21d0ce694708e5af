/*
 * Holds the nodes of a tree: each entry sits in its parent's owning list, points back up through a
 * parent link and may carry a data object. Walks, counts and searches follow those links instead
 * of recursing, so a parent link must agree with the list the entry is in. Inserting, removing and
 * sorting move the list's references around by switching its ownership mode, and inserting or
 * removing resets the cached row counts up to the top. Entries that follow their data register as
 * its dependents and pass its changes on to the tree's informer. The archive and attribute forms
 * rebuild subtrees while a per-thread stack of running reads keeps circular references out.
 */
#include "gui/trees/GTreeEntry.h"

#include "archive/FArchive.h"
#include "archive/FAttrList.h"
#include "archive/FAttributes.h"
#include "files/FStream.h"
#include "gui/trees/GTree.h"
#include "gui/trees/GTreeInformer.h"

#include <algorithm>
#include <vector>

namespace Quillmark {

// The version steers read: 1 stored the sub-entries as one list object, 2 stores a count followed
// by the entries, and 3 adds the id at the end. A change to what write emits needs a new version
// and a branch in read.
SW_DEFINE_CLASS_VERSION(GTreeEntry, CmIDLink, 3)

namespace GTreeEntryDetail {

// Entries whose last reference went while another entry's destruction is under way: their
// subtrees are released by that outer destruction's loop, so a deep tree never recurses.
thread_local std::vector<CmIDLink*>* gReleaseQueue = nullptr;
// The entries and trees whose reads are under way, outermost first.
thread_local std::vector<const CmObject*> gReading;

} // namespace GTreeEntryDetail

GTreeEntry::ReadScope::ReadScope(CmObject* object)
{
	// Scopes must end in reverse order of their start, because the destructor pops the last
	// element without checking which object it is.
	GTreeEntryDetail::gReading.push_back(object);
}

GTreeEntry::ReadScope::~ReadScope()
{
	GTreeEntryDetail::gReading.pop_back();
}

bool GTreeEntry::ReadScope::isReading(const CmObject* object)
{
	const auto& reading = GTreeEntryDetail::gReading;
	return std::find(reading.begin(), reading.end(), object) != reading.end();
}

int32 GTreeEntry::ReadScope::depth()
{
	return int32(GTreeEntryDetail::gReading.size());
}

GTreeEntry::GTreeEntry() = default;

GTreeEntry::GTreeEntry(GTree* tree, const char16* text, GTreeEntry* parentEntry, CmObject* object)
: data(object), parent(parentEntry ? static_cast<CmObject*>(parentEntry) : static_cast<CmObject*>(tree))
{
	if(text)
		name.assign(text);
	const uint32 treeFlags = tree ? tree->getFlags() : 0;
	// These flags are set whatever the tree; the tree's own flags only add to them.
	flags = kMovable | kAcceptsEntries | kFolder;
	if(treeFlags & GTree::kSortsEntries)
		flags |= kSorted;
	if(treeFlags & GTree::kFollowsData)
		flags |= kDependent;
	if(treeFlags & GTree::kStoresLoaded)
		flags |= kStoresLoaded;
	// The tree decides who holds the data: it either has the entry add a reference or lets it take
	// over the caller's. With neither flag the pointer is only borrowed, and the destructor leaves
	// the object's count alone.
	if(data)
	{
		if(treeFlags & GTree::kAddsDataReference)
		{
			data->addRef();
			flags |= kOwnsData;
		}
		else if(treeFlags & GTree::kTakesDataReference)
			flags |= kOwnsData;
	}
	else
		flags &= ~uint16(kDependent);
	// Runs last because it acts on the final kDependent bit, which was just cleared for an entry
	// without data.
	attachDependency();
}

// Tears the subtree down with a work queue instead of nested destructors. For a chain A, B, C: A
// queues B and releases it, B's destructor finds A's queue, puts C there and returns, and A's loop
// then releases C. The stack stays equally shallow for longer chains.
GTreeEntry::~GTreeEntry()
{
	// The registration goes first, while the data object is still held; the reference itself is
	// given back at the very end.
	if(data && (flags & kDependent))
		data->removeDependent(this);
	if(subEntries)
	{
		CmIDLinkedList* list = subEntries;
		subEntries = nullptr;
		std::vector<CmIDLink*>* queue = GTreeEntryDetail::gReleaseQueue;
		std::vector<CmIDLink*> own;
		if(!queue)
			queue = &own;
		while(CmIDLink* link = list->removeFirst())
		{
			// A sub-entry that someone else still holds outlives this one, so its parent link must
			// not keep pointing here.
			if(auto* entry = dynamic_cast<GTreeEntry*>(link))
				entry->parent = nullptr;
			// A plain list holds no references, so its links are only unlinked and not released.
			if(list->getOwnership() == CmContainer::kPlain)
				continue;
			queue->push_back(link);
		}
		list->release();
		if(queue == &own)
		{
			// The queue is published only for the time of this loop. Destructors started by it
			// append to the same vector, which is why each link is popped before it is released.
			GTreeEntryDetail::gReleaseQueue = &own;
			while(!own.empty())
			{
				CmIDLink* next = own.back();
				own.pop_back();
				next->release();
			}
			GTreeEntryDetail::gReleaseQueue = nullptr;
		}
	}
	if(data && (flags & kOwnsData))
		data->release();
}

void GTreeEntry::attachDependency()
{
	if(data && (flags & kDependent))
		data->addDependent(this);
}

// Copies level by level from a list of pending pairs, so depth costs no stack. The top copy keeps
// the default id and sort key, which insertSubEntry sets afterwards; the copies below take theirs
// from the originals. Row counts start again at -1.
CmObject* GTreeEntry::clone() const
{
	auto copyOne = [](const GTreeEntry& from) {
		auto* copy = new GTreeEntry;
		copy->data = from.data;
		copy->name.assign(from.name);
		copy->flags = from.flags;
		copy->enabled = from.enabled;
		// Only an owning original gives its copy a reference; a borrowed data pointer stays
		// borrowed in the copy.
		if(copy->data && (copy->flags & kOwnsData))
			copy->data->addRef();
		copy->attachDependency();
		return copy;
	};
	// The copy is linked nowhere and names no parent: the original's may go before it does.
	GTreeEntry* top = copyOne(*this);
	// Pairs of an original whose sub-entries are still to copy and its copy.
	std::vector<std::pair<const GTreeEntry*, GTreeEntry*>> pending{{this, top}};
	while(!pending.empty())
	{
		// The pair is copied out before the pop, since the emplace_back below may move the
		// vector's storage.
		auto [from, to] = pending.back();
		pending.pop_back();
		if(!from->hasSubEntries())
			continue;
		CmIDLinkedList& list = to->ensureSubEntryList();
		for(GTreeEntry* sub = from->getFirstSubEntry(); sub; sub = sub->getNextSibling())
		{
			GTreeEntry* subCopy = copyOne(*sub);
			subCopy->parent = to;
			subCopy->id = sub->id;
			subCopy->sortKey = sub->sortKey;
			list.addLast(subCopy);
			pending.emplace_back(sub, subCopy);
		}
	}
	return top;
}

// Compares by data object, not by name or flags. Something that is no entry is compared with the
// data directly, and two different entries without data are not equal.
bool GTreeEntry::isEqual(const CmObject* other) const
{
	if(other == this)
		return true;
	auto* entry = dynamic_cast<const GTreeEntry*>(other);
	if(!entry)
		return data && data->isEqual(other);
	if((data == nullptr) != (entry->data == nullptr))
		return false;
	if(hasSubEntries() && countSubEntries(false) != entry->countSubEntries(false))
		return false;
	return data && data->isEqual(entry->data);
}

// Reacts only to the entry's own data object, and only in a tree that follows data and has an
// informer. A destroyed object takes its entry out of the parent and reports the parent; any other
// message reports the data itself.
void GTreeEntry::update(CmObject* changed, int32 message)
{
	if(!changed || changed != data)
		return;
	GTree* tree = getTree();
	if(!tree || !(tree->getFlags() & GTree::kFollowsData) || !tree->getInformer())
		return;
	// Removing itself may drop the entry's last reference: it stays alive, with its parent and
	// informer taken first, until the reaction is over.
	IPtr<GTreeEntry> self(this);
	IPtr<GTreeInformer> informer(tree->getInformer());
	if(message == FObject::kDestroyed)
	{
		// The root has the tree and no entry as its parent, so it stays in place when its data
		// goes.
		GTreeEntry* parentEntry = getParentEntry();
		if(!parentEntry)
			return;
		IPtr<GTreeEntry> heldParent(parentEntry);
		parentEntry->removeSubEntry(this);
		informer->entryChanged(parentEntry, true, true);
	}
	else
		informer->entryChanged(data, true, true);
}

// Climbs the parent links on each call, so the cost grows with the depth. An entry in a detached
// subtree gets null.
GTree* GTreeEntry::getTree() const
{
	for(CmObject* walk = parent; walk;)
	{
		if(auto* tree = dynamic_cast<GTree*>(walk))
			return tree;
		auto* entry = dynamic_cast<GTreeEntry*>(walk);
		if(!entry)
			return nullptr;
		walk = entry->parent;
	}
	return nullptr;
}

int32 GTreeEntry::getDepth() const
{
	int32 depth = 0;
	for(GTreeEntry* walk = getParentEntry(); walk; walk = walk->getParentEntry())
		depth++;
	return depth;
}

bool GTreeEntry::setName(const char16* text)
{
	// An entry with data refuses a name of its own, and getName answers null for it, so callers
	// must take the displayed text from elsewhere.
	if(data)
		return false;
	name.assign(text ? text : u"");
	return true;
}

const char16* GTreeEntry::getName() const
{
	return data ? nullptr : name.text16();
}

GTreeEntry* GTreeEntry::getFirstSubEntry() const
{
	return subEntries ? static_cast<GTreeEntry*>(subEntries->getHead()) : nullptr;
}

GTreeEntry* GTreeEntry::getLastSubEntry() const
{
	return subEntries ? static_cast<GTreeEntry*>(subEntries->getTail()) : nullptr;
}

GTreeEntry* GTreeEntry::getSubEntry(int32 index) const
{
	return subEntries ? static_cast<GTreeEntry*>(subEntries->at(index)) : nullptr;
}

int32 GTreeEntry::getSubEntryIndex(const GTreeEntry* entry) const
{
	int32 index = 0;
	for(GTreeEntry* sub = getFirstSubEntry(); sub; sub = sub->getNextSibling(), index++)
		if(sub == entry)
			return index;
	return -1;
}

// Goes to the first sub-entry, or else to the next sibling of the nearest entry on the way up that
// has one. With A (holding A1) and B below top, the order is A, A1, B, null. Stopping at top keeps
// its own siblings out. The entry must still be linked when the next step is asked for.
GTreeEntry* GTreeEntry::nextBelow(const GTreeEntry* entry, const GTreeEntry* top)
{
	if(GTreeEntry* first = entry->getFirstSubEntry())
		return first;
	for(const GTreeEntry* walk = entry; walk && walk != top; walk = walk->getParentEntry())
		if(GTreeEntry* next = walk->getNextSibling())
			return next;
	return nullptr;
}

int32 GTreeEntry::countSubEntries(bool recursive) const
{
	if(!recursive)
		return subEntries ? subEntries->count() : 0;
	int32 count = 0;
	for(GTreeEntry* walk = getFirstSubEntry(); walk; walk = nextBelow(walk, this))
		count++;
	return count;
}

int32 GTreeEntry::countFolders(bool recursive) const
{
	int32 count = 0;
	if(!recursive)
	{
		for(GTreeEntry* sub = getFirstSubEntry(); sub; sub = sub->getNextSibling())
			count += sub->hasFlag(kFolder);
		return count;
	}
	for(GTreeEntry* walk = getFirstSubEntry(); walk; walk = nextBelow(walk, this))
		count += walk->hasFlag(kFolder);
	return count;
}

int32 GTreeEntry::countObjects(bool recursive) const
{
	int32 count = 0;
	if(!recursive)
	{
		for(GTreeEntry* sub = getFirstSubEntry(); sub; sub = sub->getNextSibling())
			count += sub->data != nullptr;
		return count;
	}
	for(GTreeEntry* walk = getFirstSubEntry(); walk; walk = nextBelow(walk, this))
		count += walk->data != nullptr;
	return count;
}

bool GTreeEntry::isDescendant(const GTreeEntry* entry, bool recursive) const
{
	if(!entry)
		return false;
	if(!recursive)
		return getSubEntryIndex(entry) >= 0;
	// Up the parent chain: as long as the tree, and the same answer as a search below.
	for(const GTreeEntry* walk = entry->getParentEntry(); walk; walk = walk->getParentEntry())
		if(walk == this)
			return true;
	return false;
}

bool GTreeEntry::containsEqual(CmObject* object, bool recursive) const
{
	return findSubEntry([object](GTreeEntry* sub) { return sub->data && sub->data->isEqual(object); }, recursive) !=
	       nullptr;
}

// Matches the pointer itself, unlike containsEqual, which asks isEqual. A null object finds the
// first sub-entry without data.
GTreeEntry* GTreeEntry::findSubEntry(CmObject* object) const
{
	for(GTreeEntry* sub = getFirstSubEntry(); sub; sub = sub->getNextSibling())
		if(sub->data == object)
			return sub;
	return nullptr;
}

GTreeEntry* GTreeEntry::findSubEntry(const Predicate& predicate, bool recursive) const
{
	if(!recursive)
	{
		for(GTreeEntry* sub = getFirstSubEntry(); sub; sub = sub->getNextSibling())
			if(predicate(sub))
				return sub;
		return nullptr;
	}
	for(GTreeEntry* walk = getFirstSubEntry(); walk; walk = nextBelow(walk, this))
		if(predicate(walk))
			return walk;
	return nullptr;
}

// Visits all matching entries without stopping early and tells whether at least one action
// returned true. The next entry is looked up after the action ran, so an action must not unlink or
// free the entry it is given.
bool GTreeEntry::forEachSubEntry(const Predicate& predicate, const Predicate& action, bool recursive) const
{
	bool any = false;
	if(!recursive)
	{
		for(GTreeEntry* sub = getFirstSubEntry(); sub; sub = sub->getNextSibling())
			if(predicate(sub) && action(sub))
				any = true;
		return any;
	}
	for(GTreeEntry* walk = getFirstSubEntry(); walk; walk = nextBelow(walk, this))
		if(predicate(walk) && action(walk))
			any = true;
	return any;
}

CmIDLinkedList& GTreeEntry::ensureSubEntryList()
{
	if(!subEntries)
	{
		subEntries = new CmIDLinkedList;
		subEntries->setOwnership(CmContainer::kOwned);
	}
	return *subEntries;
}

void GTreeEntry::releaseSubEntries()
{
	if(!subEntries)
		return;
	// The member is cleared first, so code run by the releases below sees an entry without
	// sub-entries and not a half-emptied list.
	CmIDLinkedList* list = subEntries;
	subEntries = nullptr;
	while(CmIDLink* link = list->removeFirst())
	{
		auto* entry = static_cast<GTreeEntry*>(link);
		entry->parent = nullptr;
		// The released entry's own destructor releases what lies below it iteratively.
		entry->release();
	}
	list->release();
}

void GTreeEntry::resetRowCount()
{
	// A change below alters what the ancestors cached as well, so the whole chain up goes back to
	// -1, the value a new entry starts with.
	for(GTreeEntry* walk = this; walk; walk = walk->getParentEntry())
		walk->rowCount = -1;
}

CmIDLink* GTreeEntry::takeOut(GTreeEntry* entry)
{
	// Only an entry of this list: the list's own unlink trusts the links it is handed.
	if(!subEntries || !entry || entry->parent != this)
		return nullptr;
	// setParent can name this entry as parent without any linking. An entry with no predecessor
	// that is not the head is therefore not in this list.
	if(entry->getPrevious() == nullptr && subEntries->getHead() != entry)
		return nullptr;
	// While the list is plain, unlinking leaves the reference alone; it passes to the caller, who
	// must release it.
	const int16 ownership = subEntries->getOwnership();
	subEntries->setOwnership(CmContainer::kPlain);
	const bool unlinked = subEntries->unlink(entry);
	subEntries->setOwnership(ownership);
	if(!unlinked)
		return nullptr;
	entry->parent = nullptr;
	return entry;
}

// A single sub-entry has no neighbours, so the links alone do not tell: it counts as linked when
// it is its parent's first, and a root when its tree names it.
bool GTreeEntry::isLinked() const
{
	if(getNext() || getPrevious())
		return true;
	if(GTreeEntry* parentEntry = getParentEntry())
		return parentEntry->getFirstSubEntry() == this;
	auto* tree = dynamic_cast<GTree*>(parent);
	return tree && tree->getRoot() == this;
}

// A position of 0 or more wins over sorting; a negative one means sorted insertion if this entry
// sorts, and otherwise the end. The caller's reference is consumed only on success, so after false
// the caller still has to release it.
bool GTreeEntry::insertSubEntry(GTree* tree, GTreeEntry* entry, int32 position)
{
	if(!entry || entry == this)
		return false;
	// An entry linked under another parent can join no second list: a copy joins instead.
	GTreeEntry* inserted = entry;
	if(entry->isLinked())
	{
		inserted = static_cast<GTreeEntry*>(entry->clone());
		inserted->id = entry->id;
		inserted->sortKey = entry->sortKey;
	}
	CmIDLinkedList& list = ensureSubEntryList();
	CmObject* formerParent = inserted->parent;
	// The parent is set before the entry joins, so a comparison made while sorting already sees it
	// in its new place.
	inserted->parent = this;
	bool done;
	if(position >= 0)
		done = list.insertAt(position, inserted);
	else if(hasFlag(kSorted))
		done = insertSorted(tree, inserted);
	else
		done = list.addLast(inserted);
	// Undoes everything: the former parent returns, a copy is dropped, and a list made just for
	// this call does not stay behind empty.
	if(!done)
	{
		inserted->parent = formerParent;
		if(inserted != entry)
			inserted->release();
		if(list.count() == 0)
			releaseSubEntries();
		return false;
	}
	if(inserted != entry)
		entry->release();
	resetRowCount();
	return true;
}

// Gives back the list's reference, which may destroy the entry, so a caller who needs it
// afterwards must hold its own. In a tree that follows data, an entry not found here still yields
// true; in other trees it yields false.
bool GTreeEntry::removeSubEntry(GTreeEntry* entry)
{
	if(!subEntries)
		return false;
	GTree* tree = getTree();
	if(tree && (tree->getFlags() & GTree::kFollowsData))
	{
		if(getSubEntryIndex(entry) >= 0)
		{
			if(CmIDLink* taken = takeOut(entry))
				taken->release();
		}
	}
	else
	{
		CmIDLink* taken = takeOut(entry);
		if(!taken)
			return false;
		taken->release();
	}
	if(subEntries && subEntries->count() == 0)
		releaseSubEntries();
	resetRowCount();
	return true;
}

// Expects a list that is already in order, and leaves the parent link and the row counts to the
// caller. The ends are tried first, then a walk from the back finds the place: for 25 in 10, 20,
// 30 it passes 30 and inserts after 20. An entry equal to the last goes behind it; one equal only
// to the first goes in front.
bool GTreeEntry::insertSorted(GTree* tree, GTreeEntry* entry)
{
	CmIDLinkedList& list = ensureSubEntryList();
	// Without a tree all entries compare equal, so each one is appended.
	auto compare = [tree](GTreeEntry* a, GTreeEntry* b) { return tree ? tree->compareEntries(a, b) : 0; };
	// Without an informer, an entry that has data but no name of its own offers no text to sort
	// by, so it goes to the end.
	if((!tree || !tree->getInformer()) && entry->data && entry->name.isEmpty())
		return list.addLast(entry);
	if(list.count() == 0)
		return list.addLast(entry);
	GTreeEntry* last = getLastSubEntry();
	GTreeEntry* first = getFirstSubEntry();
	if(compare(last, entry) <= 0)
		return list.addLast(entry);
	if(compare(entry, first) <= 0)
		return list.addFirst(entry);
	for(GTreeEntry* walk = last; walk; walk = walk->getPreviousSibling())
		if(compare(walk, entry) <= 0)
			return list.insertAfter(walk, entry);
	return list.insertAfter(first, entry);
}

void GTreeEntry::sortSubEntries(GTree* tree)
{
	if(!subEntries || !hasFlag(kSorted) || subEntries->count() == 0)
		return;
	if(subEntries->count() >= 2)
	{
		// The vector keeps bare pointers while the list is emptied in plain mode. The list's
		// references stay on the entries throughout and belong to the list again once it is
		// switched back to owning.
		std::vector<GTreeEntry*> entries;
		entries.reserve(size_t(subEntries->count()));
		for(GTreeEntry* sub = getFirstSubEntry(); sub; sub = sub->getNextSibling())
			entries.push_back(sub);
		subEntries->setOwnership(CmContainer::kPlain);
		while(subEntries->removeFirst())
		{
		}
		// Up to 40 entries are inserted one by one; larger lists use std::sort, which may reorder
		// equal entries and needs compareEntries to be a strict, consistent order.
		if(entries.size() <= 40)
		{
			for(GTreeEntry* entry : entries)
				insertSorted(tree, entry);
		}
		else
		{
			std::sort(entries.begin(), entries.end(),
			          [tree](GTreeEntry* a, GTreeEntry* b) { return tree && tree->compareEntries(a, b) < 0; });
			for(GTreeEntry* entry : entries)
				subEntries->addLast(entry);
		}
		subEntries->setOwnership(CmContainer::kOwned);
	}
	resetRowCount();
}

// Moves one entry whose sort text changed. The other entries must still be in order, because only
// this one is placed again.
void GTreeEntry::resortSubEntry(GTree* tree, GTreeEntry* entry)
{
	if(!subEntries || !hasFlag(kSorted) || !entry || entry->parent != this)
		return;
	subEntries->setOwnership(CmContainer::kPlain);
	if(subEntries->unlink(entry))
		insertSorted(tree, entry);
	subEntries->setOwnership(CmContainer::kOwned);
}

// Turns the order round without a comparison. The key changes its sign and keeps its column: 3
// becomes -3, and getSortColumn gives 2 for both.
void GTreeEntry::reverseSortOrder()
{
	if(!hasSubEntries() || !hasFlag(kSorted))
		return;
	sortKey = int16(-sortKey);
	CmIDLinkedList reversed;
	// Putting each link in front turns 1, 2, 3 into 3, 2, 1, which is then moved back in that
	// order.
	while(CmIDLink* link = subEntries->removeFirst())
		reversed.addFirst(link);
	while(CmIDLink* link = reversed.removeFirst())
		subEntries->addLast(link);
	resetRowCount();
}

// ---- persistence ----

void GTreeEntry::adoptData(CmObject* object, bool referenceHandedIn)
{
	// The pointer is replaced without releasing an earlier one, so this is meant for an entry that
	// has no data yet. The flags must be set before the call, since it corrects them.
	data = object;
	if(data)
	{
		// The entry holds what it was handed, whatever the stored flags claim.
		if(!referenceHandedIn)
			data->addRef();
		flags |= kOwnsData;
		attachDependency();
	}
	else
		flags &= ~uint16(kOwnsData | kDependent);
}

// An archive can hand out the same entry twice through a back reference; the second time it
// already has a parent and is turned down. The caller then releases the reference it got.
bool GTreeEntry::joinsAsRead(const GTreeEntry* entry) const
{
	// Placed entries have a parent at once, entries still reading are on the read stack.
	return entry != this && !entry->parent && !entry->isLinked() && !ReadScope::isReading(entry);
}

// The order is fixed and read relies on it: data object, 16-bit flags, 32-bit count, the
// sub-entries, name, id.
bool GTreeEntry::write(FArchive& archive)
{
	if(!archive.writeObject(data))
		return false;
	FStream* stream = archive.getStream();
	if(!stream || !stream->writeInt16u(flags))
		return false;
	// Sub-entries that came from the informer are left out unless the flags say to store them:
	// 0x100 alone writes a count of 0, while 0x900 writes them all.
	const bool dropLoaded = (flags & kLoaded) && !(flags & kStoresLoaded);
	const int32 count = dropLoaded || !subEntries ? 0 : subEntries->count();
	if(!stream->writeInt32(count))
		return false;
	for(GTreeEntry* sub = count ? getFirstSubEntry() : nullptr; sub; sub = sub->getNextSibling())
		if(!archive.writeObject(sub) || archive.getResult() != FArchive::kOk)
			return false;
	if(!archive.writeString16(name.text16(), name.length()))
		return false;
	if(!stream->writeInt32(id))
		return false;
	return archive.getResult() == FArchive::kOk;
}

bool GTreeEntry::read(FArchive& archive)
{
	ReadScope reading(this);
	// The depth already includes this entry, so 1000 nested reads pass and the next one is refused
	// before it uses more stack.
	if(ReadScope::depth() > kMaxStoredDepth)
	{
		archive.setError(FArchive::kBadObject, kClassName);
		return false;
	}
	const int32 version = archive.getVersion();
	CmObject* object = archive.readObject(nullptr);
	// A data object whose own read is still running would hold this entry while being held by it,
	// so the entry goes without data.
	if(object && ReadScope::isReading(object))
	{
		object->release();
		object = nullptr;
	}
	if(archive.getResult() != FArchive::kOk || version == 0)
	{
		if(object)
			object->release();
		return false;
	}
	FStream* stream = archive.getStream();
	uint16 stored = 0;
	if(!stream || !stream->readInt16u(stored))
	{
		if(object)
			object->release();
		archive.setError(FArchive::kAborted, kClassName);
		return false;
	}
	flags = stored;
	adoptData(object, true);

	bool nameAndIdFollow = true;
	CmIDLinkedList* list = nullptr;
	if(version == 1)
	{
		CmObject* read = archive.readObject(nullptr);
		if(auto* foreign = dynamic_cast<CmIDLinkedList*>(read))
		{
			list = new CmIDLinkedList;
			list->setOwnership(CmContainer::kOwned);
			// Any link class may have been stored there; only entries are kept.
			const int16 ownership = foreign->getOwnership();
			foreign->setOwnership(CmContainer::kPlain);
			while(CmIDLink* link = foreign->removeFirst())
			{
				// Each link needs exactly one reference to hand on: one from an owning list brings
				// it, one from a plain list gets it here. The new list then takes it, or it is
				// released.
				auto* entry = dynamic_cast<GTreeEntry*>(link);
				if(ownership == CmContainer::kPlain)
					link->addRef();
				if(entry && joinsAsRead(entry) && list->addLast(entry))
					entry->parent = this;
				else
					link->release();
			}
		}
		if(read)
			read->release();
		// Only an aborted archive ends the read; other errors from the old list are reset, and the
		// entry goes on with what was kept.
		if(archive.getResult() == FArchive::kAborted)
		{
			subEntries = list;
			releaseSubEntries();
			return false;
		}
		archive.resetResult();
	}
	else
	{
		int32 count = 0;
		if(!stream->readInt32(count))
		{
			archive.setError(FArchive::kAborted, kClassName);
			return false;
		}
		for(int32 i = 0; i < count; i++)
		{
			const int64 before = stream->tell();
			CmObject* read = archive.readObject(kClassName);
			// The result is taken before the cleanup below, and the entry read is placed or
			// released in either case, so a failed sub-entry leaks nothing.
			const int32 result = archive.getResult();
			if(read)
			{
				if(!list)
				{
					list = new CmIDLinkedList;
					list->setOwnership(CmContainer::kOwned);
				}
				auto* entry = static_cast<GTreeEntry*>(read);
				if(!joinsAsRead(entry) || !list->addLast(entry))
					read->release();
				else
					entry->parent = this;
			}
			if(result == FArchive::kAborted)
			{
				// The partial list is attached first so that releaseSubEntries can clear the
				// parent links of the entries read so far.
				subEntries = list;
				releaseSubEntries();
				return false;
			}
			// After this result the position in the stream can no longer be relied on for the name
			// and id, so both are skipped and the entry is still accepted with the sub-entries it
			// has.
			if(result == FArchive::kValueUnreadable)
			{
				nameAndIdFollow = false;
				break;
			}
			if(result != FArchive::kOk)
				archive.resetResult();
			// A sub-entry that took no bytes ends them: a huge count over few bytes never spins.
			if(stream->tell() == before)
				break;
		}
	}
	subEntries = list;
	// Loaded sub-entries stored without 0x800 are loaded again from the informer.
	if(subEntries && (subEntries->count() == 0 || ((flags & kLoaded) && !(flags & kStoresLoaded))))
		releaseSubEntries();
	if(!nameAndIdFollow)
	{
		archive.resetResult();
		flags &= ~uint16(kOpened);
		return true;
	}
	std::u16string text;
	if(!archive.readString16(text))
	{
		archive.setError(FArchive::kAborted, kClassName);
		return false;
	}
	name.assign(text.c_str());
	// An entry whose loaded sub-entries were dropped must not claim to be loaded or expanded:
	// without data, stored flags 0x130 become 0x20.
	if(!(flags & kStoresLoaded) && (flags & kLoaded))
		flags &= ~uint16(kExpanded | kLoaded);
	flags &= ~uint16(kOpened);
	// Entries of versions 1 and 2 have no stored id and keep the one they were made with.
	if(version >= 3 && !stream->readInt32(id))
	{
		archive.setError(FArchive::kAborted, kClassName);
		return false;
	}
	return archive.getResult() == FArchive::kOk;
}

bool GTreeEntry::writeAttributes(FAttributes& attributes)
{
	if(data)
		attributes.setObject("DataObject", data, FAttributes::kShared);
	attributes.setInt64("Flags", flags);
	if(!name.isEmpty())
		attributes.setString("Name", name);
	const bool dropLoaded = (flags & kLoaded) && !(flags & kStoresLoaded);
	if(!dropLoaded)
		for(GTreeEntry* sub = getFirstSubEntry(); sub; sub = sub->getNextSibling())
		{
			// The attribute list takes over this added reference if it accepts the entry;
			// otherwise it is given back at once.
			sub->addRef();
			if(!attributes.addToObjectList("SubEntries", sub, true))
				sub->release();
		}
	attributes.setInt64("ID", id);
	return true;
}

// Follows the same rules as read on the attribute form, but reports too deep a nesting only by
// returning false.
bool GTreeEntry::readAttributes(FAttributes& attributes)
{
	ReadScope reading(this);
	if(ReadScope::depth() > kMaxStoredDepth)
		return false;
	CmObject* object = attributes.getObject("DataObject");
	// A list there is no object of its own: the attribute form writes none back, so none is read.
	if(object && (ReadScope::isReading(object) || object->isTypeOf(FAttrList::kClassName, true)))
	{
		object->release();
		object = nullptr;
	}
	uint16 stored = 0;
	attributes.getUInt16("Flags", stored);
	flags = stored;
	attributes.getString("Name", name);
	adoptData(object, true);
	const int32 count = attributes.countListItems("SubEntries");
	attributes.rewindList("SubEntries");
	for(int32 i = 0; i < count; i++)
	{
		CmObject* read = attributes.nextFromObjectList("SubEntries");
		auto* entry = dynamic_cast<GTreeEntry*>(read);
		// Anything that is not an entry ends the list, whereas an entry still being read is merely
		// skipped and the ones after it are read.
		if(!entry)
		{
			if(read)
				read->release();
			break;
		}
		if(ReadScope::isReading(entry))
		{
			entry->release();
			continue;
		}
		// A list that still holds live entries (not made from a file) hands out entries of
		// another tree: those join as copies.
		if(entry->isLinked())
		{
			auto* copy = static_cast<GTreeEntry*>(entry->clone());
			copy->id = entry->id;
			entry->release();
			entry = copy;
		}
		if(!ensureSubEntryList().addLast(entry))
		{
			entry->release();
			break;
		}
		entry->parent = this;
	}
	// The opened state is not carried over from storage in either form.
	flags &= ~uint16(kOpened);
	attributes.getInt32("ID", id);
	return true;
}

} // namespace Quillmark
