#pragma once
// An intrusive doubly linked list: its elements carry links to both neighbours, so an element
// is taken out, or inserted next to another, in one step. The generic equality searches
// (find, containsEqual, countEqual) answer no match here; findLink, containsEqualLink and
// countEqualLink search.

#include "base/CmContainer.h"

namespace Quillmark {

class CmIDLink : public CmObject
{
public:
	SW_OBJECT_CLASS(CmIDLink, CmObject)
	SW_CLASS_RECORD

	CmIDLink() = default;
	CmIDLink(const CmIDLink& other) : CmObject(other) {}
	CmObject* clone() const override { return new CmIDLink; }

	CmIDLink* getNext() const { return next; }
	CmIDLink* getPrevious() const { return previous; }

private:
	friend class CmIDLinkedList;
	CmIDLink* next = nullptr;
	CmIDLink* previous = nullptr;
};

class CmIDLinkedList : public CmContainer
{
public:
	SW_OBJECT_CLASS(CmIDLinkedList, CmContainer)
	SW_CLASS_RECORD

	CmIDLinkedList() = default;
	explicit CmIDLinkedList(const CmContainer& other);
	CmIDLinkedList(const CmIDLinkedList& other);
	CmIDLinkedList& operator=(const CmContainer& other);
	CmIDLinkedList& operator=(const CmIDLinkedList& other) { return *this = static_cast<const CmContainer&>(other); }
	~CmIDLinkedList() override;

	bool add(CmObject* object) override { return addLast(object); }
	bool remove(CmObject* object) override;
	bool remove(CmIterator& iterator) override;
	bool removeAt(int32 index) override;
	void removeAll() override;
	CmObject* at(int32 index) const override;
	CmObject* find(CmObject*) const override { return nullptr; }
	bool containsEqual(CmObject*) const override { return false; }
	int32 countEqual(CmObject*) const override { return 0; }
	CmIterator* newIterator() const override;
	CmObject* clone() const override { return new CmIDLinkedList(*this); }

	CmIDLink* getHead() const { return head; }
	CmIDLink* getTail() const { return tail; }

	bool addLast(CmObject* element);
	bool addFirst(CmObject* element);
	// 0 prepends, count appends, otherwise before the element at index.
	bool insertAt(int32 index, CmObject* element);
	// The reference must be an element of this list.
	bool insertBefore(CmObject* reference, CmObject* element);
	bool insertAfter(CmObject* reference, CmObject* element);
	bool insertBeforeCurrent(CmIterator& iterator, CmObject* element);
	bool insertAfterCurrent(CmIterator& iterator, CmObject* element);
	// For a list kept in ascending compare order.
	bool addSorted(CmObject* element);
	bool replaceAt(int32 index, CmObject* element);
	// Take an element out, unlinked, and hand it with the list's reference.
	CmIDLink* removeFirst();
	CmIDLink* removeLast();
	// Takes the element (of this list) out and releases it.
	bool unlink(CmObject* element);
	bool removeEqual(CmObject* element);
	int32 indexOfEqual(CmObject* object) const;
	int32 positionOfCurrent(CmIterator& iterator) const;
	CmIDLink* findLink(CmObject* element) const;
	bool containsEqualLink(CmObject* element) const { return findLink(element) != nullptr; }
	int32 countEqualLink(CmObject* element) const;

	// Empties this list, then takes over the other's elements and ownership.
	void moveFrom(CmIDLinkedList& other);
	void swapWith(CmIDLinkedList& other);
	// Move all elements of the other list behind the tail or in front of the head.
	void appendList(CmIDLinkedList& other);
	void prependList(CmIDLinkedList& other);

private:
	// The element as a link that may join this list; null for anything else, and for an
	// element that is linked already (adding it again would close a loop).
	CmIDLink* joinable(CmObject* element) const;
	// Links the element in front of `successor` (at the tail when null).
	void linkBefore(CmIDLink* successor, CmIDLink* element);
	CmIDLink* take(CmIDLink* element);
	CmIDLink* elementAt(int32 index) const;

	CmIDLink* head = nullptr;
	CmIDLink* tail = nullptr;
};

class CmIDLinkedListIterator : public CmIterator
{
public:
	explicit CmIDLinkedListIterator(const CmIDLinkedList& list) : list(list), element(list.getHead()) {}

	bool done() override { return element == nullptr; }
	CmObject* next() override;
	CmObject* previous() override;
	CmObject* current() override { return element; }
	void first() override { element = list.getHead(); }
	void last() override { element = list.getTail(); }
	// Stands on the object at once when it is a link, else becomes done; true.
	bool seek(CmObject* object) override;

private:
	const CmIDLinkedList& list;
	CmIDLink* element;
};

} // namespace Quillmark
