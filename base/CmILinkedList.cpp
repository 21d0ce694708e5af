/*
 * Keeps reference-counted elements in a chain that runs through the elements themselves. Additions
 * are screened by joinable and, replaceAt aside, linked by linkAfter, which retains; single
 * removals go through take, which leaves the reference to its caller, and unlink then releases it.
 * An element knows only its successor, so work that needs the one before walks from the head. An
 * empty list has null head and tail, and size follows each change.
 */
#include "base/CmILinkedList.h"

namespace Quillmark {

SW_DEFINE_CLASS(CmILink, CmObject)
SW_DEFINE_CLASS(CmILinkedList, CmContainer)

CmILinkedList::CmILinkedList(const CmContainer& other)
{
	copyFrom(other);
}

CmILinkedList::CmILinkedList(const CmILinkedList& other) : CmContainer(other)
{
	copyFrom(other);
}

CmILinkedList& CmILinkedList::operator=(const CmContainer& other)
{
	// Assigning a list to itself must do nothing, since removeAll would empty the source before
	// copyFrom reads it.
	if(&other != this)
	{
		removeAll();
		copyFrom(other);
	}
	return *this;
}

CmILinkedList::~CmILinkedList()
{
	CmILinkedList::removeAll();
}

CmILink* CmILinkedList::joinable(CmObject* element) const
{
	CmILink* link = dynamic_cast<CmILink*>(element);
	// A linked element shows itself by its next, except the tail, whose next is null and which is
	// therefore compared by address. A null object fails the cast and is refused here too, so
	// callers need no test of their own.
	if(!link || link->next || link == tail)
		return nullptr;
	return link;
}

void CmILinkedList::linkAfter(CmILink* before, CmILink* element)
{
	// The successor is read before the predecessor's link is overwritten. With A, B and before =
	// A, X gets B as next and A gets X.
	element->next = before ? before->next : head;
	if(before)
		before->next = element;
	else
		head = element;
	// Also covers the empty list: before and tail are both null, so the first element becomes head
	// and tail. Prepending to a filled list leaves the tail alone.
	if(tail == before)
		tail = element;
	retainObject(element);
	size++;
}

// Null is the answer both for the head and for an element that is not in the list; found tells the
// two apart.
CmILink* CmILinkedList::predecessorOf(CmILink* element, bool& found) const
{
	CmILink* before = nullptr;
	for(CmILink* walk = head; walk; before = walk, walk = walk->next)
		if(walk == element)
		{
			found = true;
			return before;
		}
	found = false;
	return nullptr;
}

CmILink* CmILinkedList::take(CmILink* before, CmILink* element)
{
	if(before)
		before->next = element->next;
	else
		head = element->next;
	if(tail == element)
		tail = before;
	// joinable refuses an element with a successor, so the link must be cleared before the element
	// can be added again.
	element->next = nullptr;
	size--;
	return element;
}

bool CmILinkedList::addLast(CmObject* object)
{
	CmILink* element = joinable(object);
	if(!element)
		return false;
	linkAfter(tail, element);
	return true;
}

bool CmILinkedList::addFirst(CmObject* object)
{
	CmILink* element = joinable(object);
	if(!element)
		return false;
	linkAfter(nullptr, element);
	return true;
}

bool CmILinkedList::insertAt(int32 index, CmObject* object)
{
	if(index < 0 || index >= size)
		return false;
	if(index == 0)
		return addFirst(object);
	return insertBefore(at(index), object);
}

bool CmILinkedList::insertBefore(CmObject* reference, CmObject* object)
{
	CmILink* element = joinable(object);
	CmILink* link = dynamic_cast<CmILink*>(reference);
	if(!element || !link)
		return false;
	bool found;
	CmILink* before = predecessorOf(link, found);
	// Without this test a reference outside the list would yield a null predecessor, and the
	// element would land at the head.
	if(!found)
		return false;
	linkAfter(before, element);
	return true;
}

bool CmILinkedList::insertAfter(CmObject* reference, CmObject* object)
{
	CmILink* element = joinable(object);
	CmILink* link = dynamic_cast<CmILink*>(reference);
	if(!element || !link || !head)
		return false;
	linkAfter(link, element);
	return true;
}

bool CmILinkedList::insertBeforeCurrent(CmIterator& iterator, CmObject* element)
{
	// A list iterator that is done has a null current element, which insertBefore refuses.
	return insertBefore(iterator.current(), element);
}

bool CmILinkedList::insertAfterCurrent(CmIterator& iterator, CmObject* element)
{
	return insertAfter(iterator.current(), element);
}

bool CmILinkedList::replaceAt(int32 index, CmObject* object)
{
	CmILink* element = joinable(object);
	if(!element || index < 1 || index >= size)
		return false;
	CmILink* before = head;
	// Stops one element short of the index: for index 2 in A, B, C, D it runs once, before is B
	// and C is replaced. Index 0 has no predecessor and is refused above.
	for(int32 i = 1; i < index; i++)
		before = before->next;
	CmILink* old = before->next;
	element->next = old->next;
	before->next = element;
	if(tail == old)
		tail = element;
	old->next = nullptr;
	retainObject(element);
	releaseObject(old);
	return true;
}

CmILink* CmILinkedList::removeFirst()
{
	return head ? take(nullptr, head) : nullptr;
}

CmILink* CmILinkedList::removeLast()
{
	if(!tail)
		return nullptr;
	bool found;
	// The tail is known to be in the list, so found needs no check; the walk makes this linear,
	// unlike removeFirst.
	CmILink* before = predecessorOf(tail, found);
	return take(before, tail);
}

bool CmILinkedList::unlink(CmObject* object)
{
	CmILink* element = dynamic_cast<CmILink*>(object);
	if(!element || !head)
		return false;
	bool found;
	CmILink* before = predecessorOf(element, found);
	if(!found)
		return false;
	releaseObject(take(before, element));
	return true;
}

bool CmILinkedList::removeEqual(CmObject* element)
{
	if(!element)
		return false;
	for(CmILink* walk = head; walk; walk = walk->next)
		if(walk->isEqual(element))
			return unlink(walk);
	return false;
}

bool CmILinkedList::remove(CmObject* object)
{
	if(!object || !head)
		return false;
	return removeEqual(object);
}

bool CmILinkedList::remove(CmIterator& iterator)
{
	CmObject* element = iterator.current();
	// The iterator is not moved and still points at the element taken out; reposition it with
	// first or last before using it again.
	return element && unlink(element);
}

bool CmILinkedList::removeAt(int32 index)
{
	CmObject* element = at(index);
	return element && unlink(element);
}

void CmILinkedList::removeAll()
{
	CmILink* element = head;
	// The list is already empty when the releases begin, so code run by a release finds no
	// half-removed chain.
	head = tail = nullptr;
	size = 0;
	while(element)
	{
		// The successor is saved first, because the link is cleared and the release may destroy
		// the element.
		CmILink* next = element->next;
		element->next = nullptr;
		releaseObject(element);
		element = next;
	}
}

CmObject* CmILinkedList::at(int32 index) const
{
	if(index < 0 || index >= size)
		return nullptr;
	CmILink* element = head;
	while(index-- > 0 && element)
		element = element->next;
	return element;
}

int32 CmILinkedList::indexOfEqual(CmObject* object) const
{
	if(!object)
		return -1;
	int32 index = 0;
	for(CmILink* walk = head; walk; walk = walk->next, index++)
		if(walk->isEqual(object))
			return index;
	return -1;
}

int32 CmILinkedList::positionOfCurrent(CmIterator& iterator) const
{
	CmObject* current = iterator.current();
	if(!current)
		return -1;
	int32 index = 0;
	for(CmILink* walk = head; walk; walk = walk->next, index++)
		if(walk == current)
			return index;
	return -1;
}

CmILink* CmILinkedList::findLink(CmObject* element) const
{
	if(!element)
		return nullptr;
	for(CmILink* walk = head; walk; walk = walk->next)
		if(walk->isEqual(element))
			return walk;
	return nullptr;
}

int32 CmILinkedList::countEqualLink(CmObject* element) const
{
	if(!element)
		return 0;
	int32 matches = 0;
	for(CmILink* walk = head; walk; walk = walk->next)
		if(walk->isEqual(element))
			matches++;
	return matches;
}

CmIterator* CmILinkedList::newIterator() const
{
	return new CmILinkedListIterator(*this);
}

CmObject* CmILinkedListIterator::next()
{
	if(!element)
		return nullptr;
	CmILink* answer = element;
	element = element->getNext();
	return answer;
}

// Answers the element it stands on, then steps back: on C in A, B, C it answers C and stands on B.
// From the head it becomes done. Each step walks from the head, so a full backward pass costs
// quadratic time.
CmObject* CmILinkedListIterator::previous()
{
	if(!element)
		return nullptr;
	CmILink* answer = element;
	CmILink* before = nullptr;
	for(CmILink* walk = list.getHead(); walk && walk != element; walk = walk->getNext())
		before = walk;
	element = before;
	return answer;
}

} // namespace Quillmark

