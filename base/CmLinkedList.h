#pragma once
// A singly linked list of objects in link records of its own; the queue and the stack are
// built on it.

#include "base/CmContainer.h"

namespace Quillmark {

class CmLinkedListIterator;

class CmLinkedList : public CmContainer
{
public:
	SW_OBJECT_CLASS(CmLinkedList, CmContainer)
	SW_CLASS_RECORD

	CmLinkedList() = default;
	explicit CmLinkedList(const CmContainer& other);
	CmLinkedList(const CmLinkedList& other);
	CmLinkedList& operator=(const CmContainer& other);
	CmLinkedList& operator=(const CmLinkedList& other) { return *this = static_cast<const CmContainer&>(other); }
	~CmLinkedList() override;

	bool add(CmObject* object) override { return addLast(object); }
	bool remove(CmObject* object) override;
	bool remove(CmIterator& iterator) override;
	bool removeAt(int32 index) override;
	void removeAll() override;
	CmObject* at(int32 index) const override;
	// These ask each element whether it is equal to the object.
	CmObject* find(CmObject* object) const override;
	bool containsEqual(CmObject* object) const override { return find(object) != nullptr; }
	bool contains(CmObject* object) const override { return positionOf(object) >= 0; }
	int32 countEqual(CmObject* object) const override;
	CmIterator* newIterator() const override;
	CmObject* clone() const override { return new CmLinkedList(*this); }

	bool addLast(CmObject* object);
	bool addFirst(CmObject* object);
	// 0 prepends and count appends; otherwise the object goes before the first link holding
	// the same object as the one at index.
	bool insertAt(int32 index, CmObject* object);
	bool insertBefore(CmObject* reference, CmObject* object);
	bool insertAfter(CmObject* reference, CmObject* object);
	bool insertBeforeCurrent(CmIterator& iterator, CmObject* object);
	bool insertAfterCurrent(CmIterator& iterator, CmObject* object);
	// For a list kept in ascending compare order.
	bool addSorted(CmObject* object);
	bool replaceAt(int32 index, CmObject* object);
	// Take an element out and hand it, with the list's reference, to the caller.
	CmObject* removeFirst();
	CmObject* removeLast();
	// Takes out the first link holding the object (by address) and releases the object.
	bool unlinkObject(CmObject* object);
	int32 indexOfEqual(CmObject* object) const;
	int32 positionOf(CmObject* object) const;
	int32 positionOfCurrent(CmIterator& iterator) const;
	// Adds every element of the other container in its order, never cloned.
	bool appendAll(const CmContainer& other);

protected:
	friend class CmLinkedListIterator;

	struct Link
	{
		Link* next;
		CmObject* object;
	};

	// Links a new link holding the object behind `before` (at the head when null).
	void linkAfter(Link* before, CmObject* object);
	// Takes the link out (its predecessor given) and frees it; answers its object.
	CmObject* unlinkLink(Link* before, Link* link);

	Link* head = nullptr;
	Link* tail = nullptr;
};

class CmLinkedListIterator : public CmIterator
{
public:
	explicit CmLinkedListIterator(const CmLinkedList& list) : list(list), link(list.head) {}

	bool done() override { return link == nullptr; }
	CmObject* next() override;
	CmObject* previous() override;
	CmObject* current() override { return link ? link->object : nullptr; }
	void first() override { link = list.head; }
	void last() override { link = list.tail; }

private:
	const CmLinkedList& list;
	CmLinkedList::Link* link;
};

} // namespace Quillmark
