/*
 * Keeps the list of selected tree entries and translates between entries and the data objects
 * behind them. Every change goes the same way: the list is altered, the inherited size is brought
 * into line with it, and deferChanged announces it. Lookups accept an entry or its data object,
 * while removal works on entries alone.
 */
#include "gui/trees/GTreeSelection.h"

#include "gui/trees/GTreeEntry.h"
#include "gui/trees/GTreeViewerBase.h"

namespace Quillmark {

SW_DEFINE_CLASS(GTreeSelection, GSelection)

GTreeSelection::GTreeSelection()
{
	entries.setOwnership(CmContainer::kShared);
}

GTreeSelection::GTreeSelection(GViewer* viewer) : GSelection(viewer ? static_cast<ISelectionObserver*>(viewer) : nullptr)
{
	entries.setOwnership(CmContainer::kShared);
}

GTreeSelection::GTreeSelection(const GTreeSelection& other) : GSelection(other)
{
	// The ownership has to be set before the entries are appended, so that the copy takes its own
	// reference on each.
	entries.setOwnership(CmContainer::kShared);
	entries.appendAll(other.entries);
	size = entries.count();
}

GTreeSelection::~GTreeSelection()
{
	entries.removeAll();
}

GViewer* GTreeSelection::getViewer() const
{
	return dynamic_cast<GViewer*>(getObserver());
}

bool GTreeSelection::add(CmObject* object)
{
	// The scan is linear and runs only while notifying. A data object also counts as present when
	// its entry is selected.
	if(!object || (isNotifying() && containsObject(object)))
		return false;
	entries.addLast(object);
	size = entries.count();
	deferChanged();
	return true;
}

bool GTreeSelection::remove(CmObject* object)
{
	// The entry may be the list's last hold on it.
	IPtr<CmObject> keep(object);
	// Unlinks one link only: an entry added twice needs two calls, which is why GTreeViewer loops
	// until this returns false.
	if(!entries.unlinkObject(object))
		return false;
	size = entries.count();
	deferChanged();
	return true;
}

bool GTreeSelection::remove(CmIterator& iterator)
{
	return remove(iterator.current());
}

bool GTreeSelection::removeFiltered(CmObjectFilter& filter)
{
	// Takes out the first match only; further matches stay selected.
	CmObject* found = entries.findMatching(filter);
	return found && remove(found);
}

void GTreeSelection::removeAll()
{
	if(size == 0)
		return;
	entries.removeAll();
	size = 0;
	deferChanged();
}

bool GTreeSelection::containsObject(CmObject* object) const
{
	if(!object)
		return false;
	std::unique_ptr<CmIterator> iterator(entries.newIterator());
	while(iterator && !iterator->done())
	{
		CmObject* element = iterator->next();
		if(element == object)
			return true;
		// The element itself was compared first, so this match is by data object.
		if(auto* entry = castTo<GTreeEntry>(element); entry && entry->getData() == object)
			return true;
	}
	return false;
}

CmIterator* GTreeSelection::newIterator() const
{
	return new GTreeSelectionIterator(*this);
}

GTreeSelectionIterator::GTreeSelectionIterator(const GTreeSelection& selection)
: selection(selection), inner(selection.newEntryIterator())
{
}

CmObject* GTreeSelectionIterator::next()
{
	// The answer is taken before the inner iterator moves, since current() depends on its
	// position.
	CmObject* answer = current();
	inner->next();
	return answer;
}

CmObject* GTreeSelectionIterator::previous()
{
	CmObject* answer = current();
	inner->previous();
	return answer;
}

CmObject* GTreeSelectionIterator::current()
{
	auto* entry = castTo<GTreeEntry>(inner->current());
	if(!entry)
		return inner->current();
	CmObject* data = entry->getData();
	if(!data)
		return entry;
	// The mapping is looked up anew on each call. Without a viewer, an informer or a mapped object
	// the plain data object is the answer.
	if(auto* viewer = dynamic_cast<GTreeViewerBase*>(selection.getViewer()))
		if(GTreeInformer* informer = viewer->getInformer())
			if(CmObject* mapped = informer->mapObject(data))
				return mapped;
	return data;
}

} // namespace Quillmark
