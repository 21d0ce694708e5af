/*
 * Holds objects in separately allocated links, so one object can occur several times, with one
 * reference per link. Insertions of links end in linkAfter, which allocates and retains; single
 * removals end in unlinkLink, which frees the link and hands the object on still retained.
 * Inserting next to a reference and removing go by address, while find, countEqual and
 * indexOfEqual ask isEqual. The iterators walk the links directly, without holding a reference or
 * a copy.
 */
#include "base/CmLinkedList.h"

#include <memory>

namespace Quillmark {

SW_DEFINE_CLASS(CmLinkedList, CmContainer)

CmLinkedList::CmLinkedList(const CmContainer& other)
{
	copyFrom(other);
}

CmLinkedList::CmLinkedList(const CmLinkedList& other) : CmContainer(other)
{
	copyFrom(other);
}

CmLinkedList& CmLinkedList::operator=(const CmContainer& other)
{
	// Without this test, self-assignment would clear the elements it is about to copy.
	if(&other != this)
	{
		removeAll();
		copyFrom(other);
	}
	return *this;
}

CmLinkedList::~CmLinkedList()
{
	CmLinkedList::removeAll();
}

void CmLinkedList::linkAfter(Link* before, CmObject* object)
{
	Link* link = new Link{before ? before->next : head, object};
	if(before)
		before->next = link;
	else
		head = link;
	// In an empty list before and tail are both null, so the new link becomes the tail as well as
	// the head.
	if(tail == before)
		tail = link;
	retainObject(object);
	size++;
}

CmObject* CmLinkedList::unlinkLink(Link* before, Link* link)
{
	if(before)
		before->next = link->next;
	else
		head = link->next;
	// Taking out the only link has a null before, so head and tail both end up null.
	if(tail == link)
		tail = before;
	// The object is read before its link is deleted. The list's reference is not given up here:
	// removeFirst and removeLast pass it to the caller, unlinkObject releases it.
	CmObject* object = link->object;
	delete link;
	size--;
	return object;
}

bool CmLinkedList::addLast(CmObject* object)
{
	if(!object)
		return false;
	linkAfter(tail, object);
	return true;
}

bool CmLinkedList::addFirst(CmObject* object)
{
	if(!object)
		return false;
	linkAfter(nullptr, object);
	return true;
}

bool CmLinkedList::insertAt(int32 index, CmObject* object)
{
	if(!object || index < 0 || index > size)
		return false;
	if(index == 0)
		return addFirst(object);
	if(index == size)
		return addLast(object);
	return insertBefore(at(index), object);
}

bool CmLinkedList::insertBefore(CmObject* reference, CmObject* object)
{
	if(!reference || !object)
		return false;
	Link* before = nullptr;
	for(Link* link = head; link; before = link, link = link->next)
		if(link->object == reference)
		{
			// When the match is the head, before is still null and linkAfter puts the object at
			// the head.
			linkAfter(before, object);
			return true;
		}
	return false;
}

bool CmLinkedList::insertAfter(CmObject* reference, CmObject* object)
{
	if(!reference || !object)
		return false;
	for(Link* link = head; link; link = link->next)
		if(link->object == reference)
		{
			linkAfter(link, object);
			return true;
		}
	return false;
}

bool CmLinkedList::insertBeforeCurrent(CmIterator& iterator, CmObject* object)
{
	return insertBefore(iterator.current(), object);
}

bool CmLinkedList::insertAfterCurrent(CmIterator& iterator, CmObject* object)
{
	return insertAfter(iterator.current(), object);
}

bool CmLinkedList::addSorted(CmObject* object)
{
	if(!object)
		return false;
	if(!head)
		return add(object);
	// The ends are tried first, so objects arriving in ascending order are appended without a
	// walk. An object equal to the tail goes behind it, one equal only to the head goes in front
	// of it.
	if(object->compare(tail->object) >= 0)
		return addLast(object);
	if(object->compare(head->object) <= 0)
		return addFirst(object);
	Link* before = nullptr;
	for(Link* link = head; link; before = link, link = link->next)
		if(object->compare(link->object) < 0)
			break;
	linkAfter(before, object);
	return true;
}

bool CmLinkedList::replaceAt(int32 index, CmObject* object)
{
	if(!object || index < 0 || index >= size)
		return false;
	Link* link = head;
	while(index-- > 0)
		link = link->next;
	CmObject* old = link->object;
	link->object = object;
	// Retained before the old one is released, so replacing an object by itself cannot destroy it
	// in between. The link stays, and so does size.
	retainObject(object);
	releaseObject(old);
	return true;
}

CmObject* CmLinkedList::removeFirst()
{
	return head ? unlinkLink(nullptr, head) : nullptr;
}

CmObject* CmLinkedList::removeLast()
{
	if(!tail)
		return nullptr;
	Link* before = nullptr;
	// Leaves before at the link ahead of the tail, or null when the tail is the only link.
	for(Link* link = head; link != tail; link = link->next)
		before = link;
	return unlinkLink(before, tail);
}

bool CmLinkedList::unlinkObject(CmObject* object)
{
	if(!object || !head)
		return false;
	Link* before = nullptr;
	for(Link* link = head; link; before = link, link = link->next)
		if(link->object == object)
		{
			releaseObject(unlinkLink(before, link));
			return true;
		}
	return false;
}

bool CmLinkedList::remove(CmObject* object)
{
	if(!object || !head)
		return false;
	// Goes by address: an object that is merely equal to an element is found by find but not
	// removed here.
	return unlinkObject(object);
}

bool CmLinkedList::remove(CmIterator& iterator)
{
	CmObject* object = iterator.current();
	return object && unlinkObject(object);
}

bool CmLinkedList::removeAt(int32 index)
{
	CmObject* object = at(index);
	return object && unlinkObject(object);
}

void CmLinkedList::removeAll()
{
	Link* link = head;
	// Head, tail and size are reset before the first release, so code run by a release sees an
	// empty list.
	head = tail = nullptr;
	size = 0;
	while(link)
	{
		Link* next = link->next;
		CmObject* object = link->object;
		delete link;
		releaseObject(object);
		link = next;
	}
}

CmObject* CmLinkedList::at(int32 index) const
{
	// Out-of-range indexes give null, which removeAt turns into false.
	if(index < 0 || index >= size)
		return nullptr;
	Link* link = head;
	while(index-- > 0 && link)
		link = link->next;
	return link ? link->object : nullptr;
}

CmObject* CmLinkedList::find(CmObject* object) const
{
	if(!object)
		return nullptr;
	for(Link* link = head; link; link = link->next)
		if(link->object->isEqual(object))
			return link->object;
	return nullptr;
}

int32 CmLinkedList::countEqual(CmObject* object) const
{
	if(!object)
		return 0;
	int32 matches = 0;
	for(Link* link = head; link; link = link->next)
		if(link->object->isEqual(object))
			matches++;
	return matches;
}

int32 CmLinkedList::indexOfEqual(CmObject* object) const
{
	if(!object)
		return -1;
	int32 index = 0;
	for(Link* link = head; link; link = link->next, index++)
		if(link->object->isEqual(object))
			return index;
	return -1;
}

int32 CmLinkedList::positionOf(CmObject* object) const
{
	if(!object)
		return -1;
	int32 index = 0;
	for(Link* link = head; link; link = link->next, index++)
		if(link->object == object)
			return index;
	return -1;
}

int32 CmLinkedList::positionOfCurrent(CmIterator& iterator) const
{
	return positionOf(iterator.current());
}

bool CmLinkedList::appendAll(const CmContainer& other)
{
	// The iterator is owned here and freed at the end. Null elements are skipped, and the result
	// is true even when nothing was added.
	std::unique_ptr<CmIterator> iterator(other.newIterator());
	while(iterator && !iterator->done())
		if(CmObject* element = iterator->next())
			add(element);
	return true;
}

CmIterator* CmLinkedList::newIterator() const
{
	return new CmLinkedListIterator(*this);
}

CmObject* CmLinkedListIterator::next()
{
	if(!link)
		return nullptr;
	CmObject* object = link->object;
	// Moves on before answering, so current then gives the following object, or null after the
	// last.
	link = link->next;
	return object;
}

CmObject* CmLinkedListIterator::previous()
{
	if(!link)
		return nullptr;
	CmObject* object = link->object;
	CmLinkedList::Link* before = nullptr;
	// Links have no way back, so the one before is searched from the head. On the head none is
	// found: its object is answered and the iterator is done.
	for(CmLinkedList::Link* walk = list.head; walk && walk != link; walk = walk->next)
		before = walk;
	link = before;
	return object;
}

} // namespace Quillmark
