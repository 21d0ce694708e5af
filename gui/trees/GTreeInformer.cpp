/*
 * Connects a tree with the viewers that show it, holding references on the tree, the scheme and
 * the drop target while viewers are merely listed. A change comes in through entryChanged, which
 * finds the entry, reloads or re-sorts it and then sends a code to the attached viewers.
 * Selections flow the other way, gathered from the viewers by collectSelected. The remaining
 * defaults give neutral answers, and compareEntries relies on getName, so overriding getName also
 * changes the comparison.
 */
#include "gui/trees/GTreeInformer.h"

#include "graphics/UBitmap.h"
#include "gui/trees/GTree.h"
#include "gui/trees/GTreeSchemeImpl.h"

#include <vector>

namespace Quillmark {

GTreeInformer::GTreeInformer() : scheme(new GTreeSchemeImpl)
{
}

// A tree that already has an informer keeps it, so a second informer can serve the same tree
// without taking over its link. The reference that comes with the new scheme is the one the
// destructor releases.
GTreeInformer::GTreeInformer(GTree* served, int32 informerFlags) : tree(served), flags(informerFlags)
{
	if(tree)
	{
		if(!tree->getInformer())
			tree->setInformer(this);
		tree->addRef();
	}
	scheme = new GTreeSchemeImpl;
}

GTreeInformer::GTreeInformer(const GTreeInformer& other)
: CmObject(other), tree(other.tree), flags(other.flags), scheme(other.scheme)
{
	// A clone serves the same tree but has no viewers of its own and no drag under way.
	if(tree)
		tree->addRef();
	// The scheme is shared, not copied: a colour changed through one informer's scheme shows in
	// the clone as well.
	if(scheme)
		scheme->retain();
}

GTreeInformer::~GTreeInformer()
{
	setDropTarget(nullptr);
	if(tree)
	{
		// Only its own link: a clone or a second informer leaves the tree's informer alone.
		if(tree->getInformer() == this)
			tree->setInformer(nullptr);
		tree->release();
	}
	if(scheme)
		scheme->release();
	viewers.removeAll();
}

CmObject* GTreeInformer::clone() const
{
	return new GTreeInformer(*this);
}

void GTreeInformer::setDropTarget(GTreeEntry* entry)
{
	if(entry == dropTarget)
		return;
	// The new entry is referenced before the old one is released, in case the old one was all that
	// kept it alive.
	if(entry)
		entry->addRef();
	if(dropTarget)
		dropTarget->release();
	dropTarget = entry;
}

void GTreeInformer::addViewer(CmObject* viewer)
{
	if(viewer && !viewers.contains(viewer))
		viewers.addLast(viewer);
}

void GTreeInformer::removeViewer(CmObject* viewer)
{
	viewers.unlinkObject(viewer);
}

CmObject* GTreeInformer::getViewer(int32 index) const
{
	return index >= 0 && index < viewers.count() ? viewers.at(index) : nullptr;
}

// Reorders attached viewers only; an unknown viewer is not added. With A, B, C attached, passing C
// gives C, A, B.
void GTreeInformer::makeViewerFirst(CmObject* viewer)
{
	if(viewers.count() < 2 || viewers.at(0) == viewer || !viewers.contains(viewer))
		return;
	viewers.unlinkObject(viewer);
	viewers.addFirst(viewer);
}

bool GTreeInformer::collectSelected(CmLinkedList& list, int32 mode, CmObject* viewer)
{
	const int32 before = list.count();
	// The viewers to ask are copied first, so the loops below do not depend on the viewer list. A
	// viewer passed in is asked alone, whether attached or not.
	std::vector<CmObject*> asked;
	if(viewer)
		asked.push_back(viewer);
	else
		for(int32 i = 0; i < viewers.count(); i++)
			asked.push_back(viewers.at(i));
	for(CmObject* each : asked)
	{
		// An attached object that does not implement ITreeViewer is skipped, as is one without a
		// selection.
		auto* face = dynamic_cast<ITreeViewer*>(each);
		const CmContainer* selection = face ? face->getSelectedEntries() : nullptr;
		if(!selection || selection->isEmpty())
			continue;
		CmIterator* walk = selection->newIterator();
		while(walk && !walk->done())
		{
			auto* entry = dynamic_cast<GTreeEntry*>(walk->next());
			if(!entry || !isVisible(entry))
				continue;
			CmObject* item = mode == 1 ? entry->getData() : entry;
			// An entry selected in two viewers is added once. In mode 1 entries without data add
			// nothing, and two entries with the same data add one item.
			if(item && !list.contains(item))
				list.addLast(item);
		}
		delete walk;
	}
	return list.count() > before;
}

// Accepts either an entry or a data object, which the tree maps to its entry; an object the tree
// does not know is ignored. With both changed and reload set, the final code is 0x100 | 0x200 =
// 0x300.
void GTreeInformer::entryChanged(CmObject* object, bool changed, bool reload)
{
	if(!object || !tree)
		return;
	// Tree and entry are held to the end, because viewers called below may drop the last other
	// reference to them.
	IPtr<GTree> heldTree(tree);
	auto* entry = dynamic_cast<GTreeEntry*>(object);
	if(!entry)
		entry = tree->findEntry(object);
	if(!entry)
		return;
	IPtr<GTreeEntry> heldEntry(entry);
	// A viewer's reaction may close a window and take viewers with it: each is told from a
	// snapshot, held meanwhile, and only while it is still attached.
	auto tellViewers = [this, entry](int32 code) {
		std::vector<IPtr<CmObject>> snapshot;
		for(int32 i = 0; i < viewers.count(); i++)
			snapshot.emplace_back(viewers.at(i));
		for(IPtr<CmObject>& viewer : snapshot)
			if(viewers.contains(viewer))
				viewer->update(static_cast<CmObject*>(entry), code);
	};
	// An entry that was never loaded has nothing to reload and falls through to the sorting
	// branch.
	if(reload && entry->hasFlag(GTreeEntry::kLoaded))
	{
		// The flag is set only while viewers hear of the coming reload, so they can react before
		// the sub-entries are replaced.
		entry->setFlag(GTreeEntry::kReloading, true);
		tellViewers(kReloadPending);
		entry->setFlag(GTreeEntry::kReloading, false);
		tree->reloadEntry(entry);
		if(entry == tree->getRoot() && !entry->hasFlag(GTreeEntry::kExpanded) && viewers.count() > 0)
			tree->setExpanded(entry, true);
	}
	else if((tree->getFlags() & GTree::kSortsEntries))
	{
		GTreeEntry* parent = entry->getParentEntry();
		if(parent && parent->hasFlag(GTreeEntry::kSorted))
		{
			// A move is recognised by changed neighbours. In A, B, C, if B sorts last after a
			// rename, its neighbours go from A and C to C and none, so kMoved is set; if it stays
			// between A and C, it is not.
			CmIDLink* previous = entry->getPrevious();
			CmIDLink* next = entry->getNext();
			parent->resortSubEntry(tree, entry);
			if(entry->getPrevious() != previous || entry->getNext() != next)
				entry->setFlag(GTreeEntry::kMoved, true);
		}
	}
	tellViewers((changed ? kEntryChanged : 0) | (reload ? kEntryReloaded : 0));
	// kMoved describes this one notification, so it is cleared once the viewers have seen it.
	entry->setFlag(GTreeEntry::kMoved, false);
}

void GTreeInformer::setScheme(ITreeScheme* newScheme)
{
	if(newScheme == scheme)
		return;
	if(newScheme)
		newScheme->retain();
	if(scheme)
		scheme->release();
	scheme = newScheme;
}

const GTK::Font* GTreeInformer::getTextFont() const
{
	return scheme ? &scheme->getTextFont() : nullptr;
}

CmObject* GTreeInformer::findAncestorObject(CmObject* object, const char8* className) const
{
	if(!tree || !className)
		return nullptr;
	GTreeEntry* entry = tree->findEntry(object);
	// Starts at the parent, so the object itself is never the answer; the overload below does test
	// the entry it is given.
	return entry ? findAncestorObject(entry->getParentEntry(), className) : nullptr;
}

CmObject* GTreeInformer::findAncestorObject(GTreeEntry* entry, const char8* className) const
{
	if(!tree || !className)
		return nullptr;
	for(GTreeEntry* walk = entry; walk; walk = walk->getParentEntry())
		if(CmObject* data = walk->getData(); data && data->isTypeOf(className, true))
			return data;
	return nullptr;
}

void GTreeInformer::setDrawSelected(bool on)
{
	GTreeSchemeImpl::setDrawSelected(on);
}

void GTreeInformer::setDrawEnabled(bool on)
{
	GTreeSchemeImpl::setDrawEnabled(on);
}

const char16* GTreeInformer::getName(CmObject*)
{
	return nullptr;
}

bool GTreeInformer::getEntryIcon(GTreeEntry*, bool, IPtr<UBitmap>& icon)
{
	icon = nullptr;
	return false;
}

bool GTreeInformer::prepareObjects(CmContainer& objects, CmLinkedList& out)
{
	out.appendAll(objects);
	return true;
}

// Entries with children sort before those without, whatever their names; names decide only between
// two of the same kind. Missing names compare as empty text. Both name pointers are in use at
// once, so a getName override must keep its first answer valid through the second call.
int32 GTreeInformer::compareEntries(GTreeEntry* a, GTreeEntry* b)
{
	const bool aChildren = a->hasChildren();
	if(aChildren != b->hasChildren())
		return aChildren ? -1 : 1;
	const char16* aName = a->getData() ? getName(a->getData()) : nullptr;
	const char16* bName = b->getData() ? getName(b->getData()) : nullptr;
	return ConstString::naturalCompare16(aName ? aName : u"", bName ? bName : u"", false);
}

int32 GTreeInformer::getTextWidth(const char16* text)
{
	const GTK::Font* font = getTextFont();
	return font && text ? font->getStringWidth(text) : 0;
}

} // namespace Quillmark
