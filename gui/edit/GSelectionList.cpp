/*
 * Keeps the selected objects twice, in a list for their order and in a hash set for quick lookup.
 * Every edit changes both together with size and then calls deferChanged.
 */
#include "gui/edit/GSelectionList.h"

#include <memory>

namespace Quillmark {

SW_DEFINE_CLASS(GSelectionList, GSelection)

GSelectionList::GSelectionList(ISelectionObserver* observer) : GSelection(observer) {}

GSelectionList::GSelectionList(const GSelectionList& other)
: GSelection(other), list(other.list), members(other.members)
{
	// The base copy constructor set the count to 0.
	size = other.size;
}

GSelectionList::~GSelectionList()
{
	// The list holds the objects as plain pointers: emptying it releases nothing.
	list.removeAll();
}

bool GSelectionList::add(CmObject* object)
{
	// The insertion is also the duplicate test: a refused object leaves list, count and
	// notifications untouched.
	if(!object || !members.insert(object).second)
		return false;
	list.addLast(object);
	++size;
	deferChanged();
	return true;
}

bool GSelectionList::remove(CmObject* object)
{
	if(!object || members.erase(object) == 0)
		return false;
	list.remove(object);
	--size;
	deferChanged();
	return true;
}

bool GSelectionList::remove(CmIterator& iterator)
{
	return remove(iterator.current());
}

bool GSelectionList::removeFiltered(CmObjectFilter& filter)
{
	CmObject* found = nullptr;
	std::unique_ptr<CmIterator> iterator(list.newIterator());
	while(iterator && !iterator->done() && !found)
	{
		CmObject* object = iterator->next();
		if(filter.matches(object))
			found = object;
	}
	// Removal waits until the walk is over, so the list does not change under the iterator's
	// steps.
	return found && remove(found);
}

void GSelectionList::removeAll()
{
	list.removeAll();
	members.clear();
	size = 0;
	deferChanged();
}

} // namespace Quillmark
