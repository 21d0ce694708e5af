#pragma once
// A doubly linked list of objects in link records of its own: walked both ways and taken
// apart at either end, or next to an iterator, in constant time.

#include "base/CmContainer.h"

#include <functional>

namespace Quillmark {

class CmDLinkedListIterator;

class CmDLinkedList : public CmContainer
{
public:
	SW_OBJECT_CLASS(CmDLinkedList, CmContainer)
	SW_CLASS_RECORD

	CmDLinkedList() = default;
	explicit CmDLinkedList(const CmContainer& other);
	CmDLinkedList(const CmDLinkedList& other);
	CmDLinkedList& operator=(const CmContainer& other);
	CmDLinkedList& operator=(const CmDLinkedList& other) { return *this = static_cast<const CmContainer&>(other); }
	~CmDLinkedList() override;

	bool add(CmObject* object) override { return addLast(object); }
	// By address: the first link, then the last, then from the front.
	bool remove(CmObject* object) override;
	bool remove(CmIterator& iterator) override;
	bool removeAt(int32 index) override;
	void removeAll() override;
	CmObject* at(int32 index) const override;
	// These ask each element whether it is equal to the object.
	CmObject* find(CmObject* object) const override;
	bool containsEqual(CmObject* object) const override { return find(object) != nullptr; }
	bool contains(CmObject* object) const override;
	int32 countEqual(CmObject* object) const override;
	CmIterator* newIterator() const override;
	CmObject* clone() const override { return new CmDLinkedList(*this); }

	using CmContainer::indexOf;
	// The position of the iterator's current object (by address), -1 if absent.
	int32 indexOf(CmIterator& iterator) const;
	int32 indexOfEqual(CmObject* object) const;

	bool addLast(CmObject* object);
	bool addFirst(CmObject* object);
	bool insertAt(int32 index, CmObject* object);
	// Next to the first element equal to the object.
	bool insertAfter(CmObject* object, CmObject* newObject);
	bool insertBefore(CmObject* object, CmObject* newObject);
	// Next to the iterator's current link; the iterator stays on it.
	bool insertAfter(CmDLinkedListIterator& iterator, CmObject* newObject);
	bool insertBefore(CmDLinkedListIterator& iterator, CmObject* newObject);
	bool replaceAt(int32 index, CmObject* object);
	// Removes (and releases) every element the predicate accepts; the predicate must be set.
	void removeIf(const std::function<bool(CmObject*)>& predicate);
	// Take an element out and hand it, with the list's reference, to the caller.
	CmObject* removeFirst();
	CmObject* removeLast();
	bool appendAll(const CmContainer& other);

private:
	friend class CmDLinkedListIterator;

	struct CmDLink
	{
		CmDLink* next;
		CmObject* object;
		CmDLink* previous;
	};

	// Links a new link holding the object in front of `successor` (at the end when null).
	void linkBefore(CmDLink* successor, CmObject* object);
	CmObject* unlinkLink(CmDLink* link);
	CmDLink* linkAt(int32 index) const;
	CmDLink* linkEqualTo(CmObject* object) const;

	CmDLink* firstLink = nullptr;
	CmDLink* lastLink = nullptr;
};

class CmDLinkedListIterator : public CmIterator
{
public:
	explicit CmDLinkedListIterator(const CmDLinkedList& list) : list(list), link(list.firstLink) {}

	bool done() override { return link == nullptr; }
	CmObject* next() override;
	CmObject* previous() override;
	CmObject* current() override { return link ? link->object : nullptr; }
	void first() override { link = list.firstLink; }
	void last() override { link = list.lastLink; }

private:
	friend class CmDLinkedList;

	const CmDLinkedList& list;
	CmDLinkedList::CmDLink* link;
};

} // namespace Quillmark
