/*
 * Implements a doubly linked list whose links live inside the elements, so an element can be in
 * one list at a time. Insertions check the candidate with joinable and then go through linkBefore,
 * which retains it; replaceAt does its own relinking. Removals go through take, which clears the
 * links so that the element can join a list again, and then release it or hand it to the caller.
 * Moving or joining whole lists relinks the elements without touching their reference counts.
 */
#include "base/CmIDLinkedList.h"

#include <utility>

namespace Quillmark {

SW_DEFINE_CLASS(CmIDLink, CmObject)
SW_DEFINE_CLASS(CmIDLinkedList, CmContainer)

CmIDLinkedList::CmIDLinkedList(const CmContainer& other)
{
	copyFrom(other);
}

CmIDLinkedList::CmIDLinkedList(const CmIDLinkedList& other) : CmContainer(other)
{
	copyFrom(other);
}

CmIDLinkedList& CmIDLinkedList::operator=(const CmContainer& other)
{
	if(&other != this)
	{
		removeAll();
		copyFrom(other);
	}
	return *this;
}

CmIDLinkedList::~CmIDLinkedList()
{
	CmIDLinkedList::removeAll();
}

CmIDLink* CmIDLinkedList::joinable(CmObject* element) const
{
	CmIDLink* link = dynamic_cast<CmIDLink*>(element);
	// The only element of this list has no neighbours, so it is recognized by being the head. A
	// null or foreign object already fails the cast.
	if(!link || link->next || link->previous || link == head)
		return nullptr;
	return link;
}

// A null successor means the end of the list. In an empty list the predecessor is null as well, so
// head and tail both become the element. The element must have passed joinable.
void CmIDLinkedList::linkBefore(CmIDLink* successor, CmIDLink* element)
{
	CmIDLink* predecessor = successor ? successor->previous : tail;
	element->next = successor;
	element->previous = predecessor;
	if(predecessor)
		predecessor->next = element;
	else
		head = element;
	if(successor)
		successor->previous = element;
	else
		tail = element;
	retainObject(element);
	size++;
}

// Does not release: the list's reference passes to the caller.
CmIDLink* CmIDLinkedList::take(CmIDLink* element)
{
	if(element->previous)
		element->previous->next = element->next;
	else
		head = element->next;
	if(element->next)
		element->next->previous = element->previous;
	else
		tail = element->previous;
	element->next = element->previous = nullptr;
	size--;
	return element;
}

CmIDLink* CmIDLinkedList::elementAt(int32 index) const
{
	if(index < 0 || index >= size)
		return nullptr;
	CmIDLink* element = head;
	// Compares before decrementing, so index 2 takes two steps from the head.
	while(index-- > 0 && element)
		element = element->next;
	return element;
}

bool CmIDLinkedList::addLast(CmObject* object)
{
	CmIDLink* element = joinable(object);
	if(!element)
		return false;
	linkBefore(nullptr, element);
	return true;
}

bool CmIDLinkedList::addFirst(CmObject* object)
{
	CmIDLink* element = joinable(object);
	if(!element)
		return false;
	// With an empty list head is null, which linkBefore treats as appending.
	linkBefore(head, element);
	return true;
}

bool CmIDLinkedList::insertAt(int32 index, CmObject* object)
{
	if(index < 0 || index > size)
		return false;
	// The one valid index without an element to insert before; elementAt would answer null for it.
	if(index == size)
		return addLast(object);
	CmIDLink* element = joinable(object);
	if(!element)
		return false;
	linkBefore(elementAt(index), element);
	return true;
}

bool CmIDLinkedList::insertBefore(CmObject* reference, CmObject* object)
{
	CmIDLink* element = joinable(object);
	CmIDLink* successor = dynamic_cast<CmIDLink*>(reference);
	// The reference has to be an element of this list, so an empty list refuses.
	if(!element || !successor || !head)
		return false;
	linkBefore(successor, element);
	return true;
}

bool CmIDLinkedList::insertAfter(CmObject* reference, CmObject* object)
{
	CmIDLink* element = joinable(object);
	CmIDLink* predecessor = dynamic_cast<CmIDLink*>(reference);
	if(!element || !predecessor || !head)
		return false;
	// After the tail, next is null and the element is appended.
	linkBefore(predecessor->next, element);
	return true;
}

bool CmIDLinkedList::insertBeforeCurrent(CmIterator& iterator, CmObject* element)
{
	// An iterator that has run out gives a null reference, and the insertion answers false.
	return insertBefore(iterator.current(), element);
}

bool CmIDLinkedList::insertAfterCurrent(CmIterator& iterator, CmObject* element)
{
	return insertAfter(iterator.current(), element);
}

// Expects a list already in ascending order. Adding 5 to 3, 5, 7 passes the 3 and the equal 5 and
// links before 7. An element equal to the head but less than the tail goes in front of the head.
bool CmIDLinkedList::addSorted(CmObject* object)
{
	CmIDLink* element = joinable(object);
	if(!element)
		return false;
	if(!head || element->compare(tail) >= 0)
		linkBefore(nullptr, element);
	else if(element->compare(head) <= 0)
		linkBefore(head, element);
	else
	{
		CmIDLink* successor = head;
		while(successor && element->compare(successor) >= 0)
			successor = successor->next;
		linkBefore(successor, element);
	}
	return true;
}

bool CmIDLinkedList::replaceAt(int32 index, CmObject* object)
{
	CmIDLink* element = joinable(object);
	CmIDLink* old = elementAt(index);
	if(!element || !old)
		return false;
	// The new element takes over both neighbours of the old one, so size stays the same.
	element->next = old->next;
	element->previous = old->previous;
	if(old->previous)
		old->previous->next = element;
	else
		head = element;
	if(old->next)
		old->next->previous = element;
	else
		tail = element;
	// Cleared before the release, so that an old element still referenced elsewhere can join a
	// list again.
	old->next = old->previous = nullptr;
	retainObject(element);
	releaseObject(old);
	return true;
}

CmIDLink* CmIDLinkedList::removeFirst()
{
	// The element is not released, so the caller takes over the list's reference; the same holds
	// for removeLast.
	return head ? take(head) : nullptr;
}

CmIDLink* CmIDLinkedList::removeLast()
{
	return tail ? take(tail) : nullptr;
}

bool CmIDLinkedList::unlink(CmObject* object)
{
	CmIDLink* element = dynamic_cast<CmIDLink*>(object);
	if(!element || !head)
		return false;
	// Linked nowhere: neither an end of this list nor joined to a neighbour.
	if((element != head && !element->previous) || (element != tail && !element->next))
		return false;
	releaseObject(take(element));
	return true;
}

bool CmIDLinkedList::removeEqual(CmObject* element)
{
	if(!element)
		return false;
	for(CmIDLink* walk = head; walk; walk = walk->next)
		if(walk->isEqual(element))
			return unlink(walk);
	return false;
}

bool CmIDLinkedList::remove(CmObject* object)
{
	if(!object || !head)
		return false;
	// Removes the first equal element, which need not be the object passed; unlink works on the
	// very object.
	return removeEqual(object);
}

bool CmIDLinkedList::remove(CmIterator& iterator)
{
	CmObject* element = iterator.current();
	return element && unlink(element);
}

bool CmIDLinkedList::removeAt(int32 index)
{
	CmObject* element = at(index);
	return element && unlink(element);
}

void CmIDLinkedList::removeAll()
{
	CmIDLink* element = head;
	// The list already reads as empty while its elements are being released.
	head = tail = nullptr;
	size = 0;
	while(element)
	{
		// Read before the links are cleared and the element is released.
		CmIDLink* next = element->next;
		element->next = element->previous = nullptr;
		releaseObject(element);
		element = next;
	}
}

CmObject* CmIDLinkedList::at(int32 index) const
{
	return elementAt(index);
}

int32 CmIDLinkedList::indexOfEqual(CmObject* object) const
{
	if(!object)
		return -1;
	int32 index = 0;
	for(CmIDLink* walk = head; walk; walk = walk->next, index++)
		if(walk->isEqual(object))
			return index;
	return -1;
}

int32 CmIDLinkedList::positionOfCurrent(CmIterator& iterator) const
{
	CmObject* current = iterator.current();
	if(!current)
		return -1;
	int32 index = 0;
	// Compares addresses, so an equal element earlier in the list is not mistaken for the current
	// one.
	for(CmIDLink* walk = head; walk; walk = walk->next, index++)
		if(walk == current)
			return index;
	return -1;
}

CmIDLink* CmIDLinkedList::findLink(CmObject* element) const
{
	if(!element)
		return nullptr;
	for(CmIDLink* walk = head; walk; walk = walk->next)
		if(walk->isEqual(element))
			return walk;
	return nullptr;
}

int32 CmIDLinkedList::countEqualLink(CmObject* element) const
{
	if(!element)
		return 0;
	int32 matches = 0;
	for(CmIDLink* walk = head; walk; walk = walk->next)
		if(walk->isEqual(element))
			matches++;
	return matches;
}

void CmIDLinkedList::moveFrom(CmIDLinkedList& other)
{
	if(&other == this)
		return;
	// Runs before ownership changes, so the old elements are released under the mode they were
	// added with. The incoming elements then bring their own mode along.
	removeAll();
	head = std::exchange(other.head, nullptr);
	tail = std::exchange(other.tail, nullptr);
	size = std::exchange(other.size, 0);
	ownership = other.ownership;
}

void CmIDLinkedList::swapWith(CmIDLinkedList& other)
{
	std::swap(head, other.head);
	std::swap(tail, other.tail);
	std::swap(size, other.size);
	// Goes with the elements, as it decides how they are released later.
	std::swap(ownership, other.ownership);
}

void CmIDLinkedList::appendList(CmIDLinkedList& other)
{
	if(&other == this || !other.head)
		return;
	if(!head)
	{
		// An empty list also takes over the other's ownership here, whereas the join below keeps
		// its own.
		moveFrom(other);
		return;
	}
	// Takes the same time for any length. Lists of 3 and 2 elements give one of 5 and an empty
	// other. The joined elements are later released under this list's ownership, so both lists
	// should use the same mode.
	tail->next = other.head;
	other.head->previous = tail;
	tail = other.tail;
	size += other.size;
	other.head = other.tail = nullptr;
	other.size = 0;
}

void CmIDLinkedList::prependList(CmIDLinkedList& other)
{
	if(&other == this || !other.head)
		return;
	if(!head)
	{
		moveFrom(other);
		return;
	}
	// Mirrors appendList: the other's tail meets the old head, and tail stays as it was.
	other.tail->next = head;
	head->previous = other.tail;
	head = other.head;
	size += other.size;
	other.head = other.tail = nullptr;
	other.size = 0;
}

CmIterator* CmIDLinkedList::newIterator() const
{
	return new CmIDLinkedListIterator(*this);
}

CmObject* CmIDLinkedListIterator::next()
{
	if(!element)
		return nullptr;
	CmIDLink* answer = element;
	// Past the last element this becomes null, and from then on next and previous both answer null
	// until the iterator is placed again.
	element = element->getNext();
	return answer;
}

CmObject* CmIDLinkedListIterator::previous()
{
	if(!element)
		return nullptr;
	CmIDLink* answer = element;
	element = element->getPrevious();
	return answer;
}

bool CmIDLinkedListIterator::seek(CmObject* object)
{
	// A null object or one of another type leaves the iterator without an element.
	element = object && object->isTypeOf("CmIDLink", true) ? dynamic_cast<CmIDLink*>(object) : nullptr;
	return true;
}

} // namespace Quillmark
