/*
 * Keeps objects in a chain of heap-allocated links, with firstLink, lastLink and size as the state
 * that has to agree at all times. Insertions go through linkBefore() and single removals through
 * unlinkLink(), so the end cases are handled in those two places. References are split unevenly
 * between them: linkBefore() retains the object, while unlinkLink() leaves the release to its
 * caller. An iterator is a bare pointer to a link, so it is valid only while that link exists.
 */
#include "base/CmDLinkedList.h"

#include <memory>

namespace Quillmark {

SW_DEFINE_CLASS(CmDLinkedList, CmContainer)

CmDLinkedList::CmDLinkedList(const CmContainer& other)
{
	copyFrom(other);
}

// The base copy constructor copies neither size nor ownership, so the list starts empty and plain,
// and copyFrom() fills it through add().
CmDLinkedList::CmDLinkedList(const CmDLinkedList& other) : CmContainer(other)
{
	copyFrom(other);
}

CmDLinkedList& CmDLinkedList::operator=(const CmContainer& other)
{
	// Assigning a list to itself must do nothing, because removeAll() would empty the source
	// before it is copied.
	if(&other != this)
	{
		// Comes before copyFrom(), which changes the ownership: the old elements have to be
		// released under the old one.
		removeAll();
		copyFrom(other);
	}
	return *this;
}

CmDLinkedList::~CmDLinkedList()
{
	// The links have to go here, as removeAll() is pure virtual in the base.
	CmDLinkedList::removeAll();
}

// A null successor makes the old last link the predecessor. In an empty list both neighbours are
// null, so the new link becomes first and last at once.
void CmDLinkedList::linkBefore(CmDLink* successor, CmObject* object)
{
	CmDLink* predecessor = successor ? successor->previous : lastLink;
	CmDLink* link = new CmDLink{successor, object, predecessor};
	if(predecessor)
		predecessor->next = link;
	else
		firstLink = link;
	if(successor)
		successor->previous = link;
	else
		lastLink = link;
	retainObject(object);
	size++;
}

// Hands back the object with whatever reference the list held. An iterator standing on this link
// must be reset with first() or last() before further use.
CmObject* CmDLinkedList::unlinkLink(CmDLink* link)
{
	if(link->previous)
		link->previous->next = link->next;
	else
		firstLink = link->next;
	if(link->next)
		link->next->previous = link->previous;
	else
		lastLink = link->previous;
	CmObject* object = link->object;
	delete link;
	size--;
	return object;
}

// Walks from the front, so index 2 takes two steps and the cost grows with the index.
CmDLinkedList::CmDLink* CmDLinkedList::linkAt(int32 index) const
{
	if(index < 0 || index >= size)
		return nullptr;
	CmDLink* link = firstLink;
	while(index-- > 0 && link)
		link = link->next;
	return link;
}

// Asks the element, whereas the searches inherited from CmContainer ask the object passed in.
CmDLinkedList::CmDLink* CmDLinkedList::linkEqualTo(CmObject* object) const
{
	if(!object)
		return nullptr;
	for(CmDLink* link = firstLink; link; link = link->next)
		if(link->object->isEqual(object))
			return link;
	return nullptr;
}

bool CmDLinkedList::addLast(CmObject* object)
{
	if(!object)
		return false;
	linkBefore(nullptr, object);
	return true;
}

bool CmDLinkedList::addFirst(CmObject* object)
{
	if(!object)
		return false;
	linkBefore(firstLink, object);
	return true;
}

// An index equal to size appends: a list of three accepts 0 to 3.
bool CmDLinkedList::insertAt(int32 index, CmObject* object)
{
	if(!object || index < 0 || index > size)
		return false;
	linkBefore(index == size ? nullptr : linkAt(index), object);
	return true;
}

bool CmDLinkedList::insertAfter(CmObject* object, CmObject* newObject)
{
	if(!newObject)
		return false;
	CmDLink* link = linkEqualTo(object);
	if(!link)
		return false;
	linkBefore(link->next, newObject);
	return true;
}

bool CmDLinkedList::insertBefore(CmObject* object, CmObject* newObject)
{
	if(!newObject)
		return false;
	CmDLink* link = linkEqualTo(object);
	if(!link)
		return false;
	linkBefore(link, newObject);
	return true;
}

// The iterator must belong to this list; otherwise the link would join another chain while this
// list's size grows. A forward walk will still reach the new element, unlike one put in by
// insertBefore().
bool CmDLinkedList::insertAfter(CmDLinkedListIterator& iterator, CmObject* newObject)
{
	if(!iterator.link || !newObject || !firstLink)
		return false;
	linkBefore(iterator.link->next, newObject);
	return true;
}

bool CmDLinkedList::insertBefore(CmDLinkedListIterator& iterator, CmObject* newObject)
{
	if(!iterator.link || !newObject || !firstLink)
		return false;
	linkBefore(iterator.link, newObject);
	return true;
}

bool CmDLinkedList::replaceAt(int32 index, CmObject* object)
{
	CmDLink* link = linkAt(index);
	if(!link || !object)
		return false;
	CmObject* old = link->object;
	link->object = object;
	// Retained before the old object is released, so replacing an object with itself in a sharing
	// list can't drop its last reference in between. The link stays, and iterators on it remain
	// valid.
	retainObject(object);
	releaseObject(old);
	return true;
}

// The ends are tried first, so for A, B, C, B removing B takes the last link and not the one at
// position 1.
bool CmDLinkedList::remove(CmObject* object)
{
	if(!object || !firstLink)
		return false;
	CmDLink* found = nullptr;
	if(firstLink->object == object)
		found = firstLink;
	else if(lastLink->object == object)
		found = lastLink;
	else
		for(CmDLink* link = firstLink; link && !found; link = link->next)
			if(link->object == object)
				found = link;
	if(!found)
		return false;
	// The object is released after its link is gone, so the list no longer refers to it if this
	// destroys it.
	releaseObject(unlinkLink(found));
	return true;
}

bool CmDLinkedList::remove(CmIterator& iterator)
{
	CmObject* object = iterator.current();
	return object && remove(object);
}

bool CmDLinkedList::removeAt(int32 index)
{
	CmObject* object = at(index);
	return object && remove(object);
}

void CmDLinkedList::removeIf(const std::function<bool(CmObject*)>& predicate)
{
	for(CmDLink* link = firstLink; link;)
	{
		// Fetched before the predicate runs, because the link may be deleted below. The predicate
		// itself must not remove links from this list.
		CmDLink* next = link->next;
		if(predicate(link->object))
			releaseObject(unlinkLink(link));
		link = next;
	}
}

void CmDLinkedList::removeAll()
{
	CmDLink* link = firstLink;
	// The chain is detached first, so code that runs when an object is released sees an empty
	// list.
	firstLink = lastLink = nullptr;
	size = 0;
	while(link)
	{
		CmDLink* next = link->next;
		CmObject* object = link->object;
		delete link;
		releaseObject(object);
		link = next;
	}
}

// Null for an empty list. A plain list holds no reference, so then none comes with the object.
CmObject* CmDLinkedList::removeFirst()
{
	return firstLink ? unlinkLink(firstLink) : nullptr;
}

CmObject* CmDLinkedList::removeLast()
{
	return lastLink ? unlinkLink(lastLink) : nullptr;
}

CmObject* CmDLinkedList::at(int32 index) const
{
	CmDLink* link = linkAt(index);
	return link ? link->object : nullptr;
}

CmObject* CmDLinkedList::find(CmObject* object) const
{
	CmDLink* link = linkEqualTo(object);
	return link ? link->object : nullptr;
}

bool CmDLinkedList::contains(CmObject* object) const
{
	if(!object)
		return false;
	for(CmDLink* link = firstLink; link; link = link->next)
		if(link->object == object)
			return true;
	return false;
}

int32 CmDLinkedList::countEqual(CmObject* object) const
{
	if(!object)
		return 0;
	int32 matches = 0;
	for(CmDLink* link = firstLink; link; link = link->next)
		if(link->object->isEqual(object))
			matches++;
	return matches;
}

int32 CmDLinkedList::indexOfEqual(CmObject* object) const
{
	if(!object)
		return -1;
	int32 index = 0;
	for(CmDLink* link = firstLink; link; link = link->next, index++)
		if(link->object->isEqual(object))
			return index;
	return -1;
}

int32 CmDLinkedList::indexOf(CmIterator& iterator) const
{
	CmObject* object = iterator.current();
	if(!object)
		return -1;
	int32 index = 0;
	for(CmDLink* link = firstLink; link; link = link->next, index++)
		if(link->object == object)
			return index;
	return -1;
}

// Adds the elements themselves where addAll() would clone for an owning list, so such a list takes
// over a reference to each.
bool CmDLinkedList::appendAll(const CmContainer& other)
{
	std::unique_ptr<CmIterator> iterator(other.newIterator());
	while(iterator && !iterator->done())
		if(CmObject* element = iterator->next())
			add(element);
	return true;
}

CmIterator* CmDLinkedList::newIterator() const
{
	return new CmDLinkedListIterator(*this);
}

// Once past either end the link is null and stays so: previous() can't step back in from there,
// only first() or last() can.
CmObject* CmDLinkedListIterator::next()
{
	if(!link)
		return nullptr;
	CmObject* object = link->object;
	link = link->next;
	return object;
}

CmObject* CmDLinkedListIterator::previous()
{
	if(!link)
		return nullptr;
	CmObject* object = link->object;
	link = link->previous;
	return object;
}

} // namespace Quillmark
