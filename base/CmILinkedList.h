#pragma once
// An intrusive singly linked list: its elements carry the link to the following element, so
// the list allocates nothing per element and an element is in one such list at a time.
// The generic equality searches (find, containsEqual, countEqual) answer no match here; the
// element-typed findLink, containsEqualLink and countEqualLink search.

#include "base/CmContainer.h"

namespace Quillmark {

class CmILink : public CmObject
{
public:
	SW_OBJECT_CLASS(CmILink, CmObject)
	SW_CLASS_RECORD

	CmILink() = default;
	CmILink(const CmILink& other) : CmObject(other) {}
	CmObject* clone() const override { return new CmILink; }

	CmILink* getNext() const { return next; }

private:
	friend class CmILinkedList;
	CmILink* next = nullptr;
};

class CmILinkedList : public CmContainer
{
public:
	SW_OBJECT_CLASS(CmILinkedList, CmContainer)
	SW_CLASS_RECORD

	CmILinkedList() = default;
	explicit CmILinkedList(const CmContainer& other);
	CmILinkedList(const CmILinkedList& other);
	CmILinkedList& operator=(const CmContainer& other);
	CmILinkedList& operator=(const CmILinkedList& other) { return *this = static_cast<const CmContainer&>(other); }
	~CmILinkedList() override;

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
	CmObject* clone() const override { return new CmILinkedList(*this); }

	CmILink* getHead() const { return head; }
	CmILink* getTail() const { return tail; }

	bool addLast(CmObject* element);
	bool addFirst(CmObject* element);
	// 0 <= index < count: before the element at index; an empty list refuses.
	bool insertAt(int32 index, CmObject* element);
	bool insertBefore(CmObject* reference, CmObject* element);
	bool insertAfter(CmObject* reference, CmObject* element);
	bool insertBeforeCurrent(CmIterator& iterator, CmObject* element);
	bool insertAfterCurrent(CmIterator& iterator, CmObject* element);
	// 1 <= index < count.
	bool replaceAt(int32 index, CmObject* element);
	// Take an element out, with no next element, and hand it with the list's reference.
	CmILink* removeFirst();
	CmILink* removeLast();
	// Takes the element out and releases it.
	bool unlink(CmObject* element);
	bool removeEqual(CmObject* element);
	int32 indexOfEqual(CmObject* object) const;
	int32 positionOfCurrent(CmIterator& iterator) const;
	CmILink* findLink(CmObject* element) const;
	bool containsEqualLink(CmObject* element) const { return findLink(element) != nullptr; }
	int32 countEqualLink(CmObject* element) const;

private:
	// The element as a link that may join this list; null for anything else, and for an
	// element that is linked already (adding it again would close a loop).
	CmILink* joinable(CmObject* element) const;
	// Links the element behind `before` (at the head when null).
	void linkAfter(CmILink* before, CmILink* element);
	CmILink* predecessorOf(CmILink* element, bool& found) const;
	CmILink* take(CmILink* before, CmILink* element);

	CmILink* head = nullptr;
	CmILink* tail = nullptr;
};

class CmILinkedListIterator : public CmIterator
{
public:
	explicit CmILinkedListIterator(const CmILinkedList& list) : list(list), element(list.getHead()) {}

	bool done() override { return element == nullptr; }
	CmObject* next() override;
	CmObject* previous() override;
	CmObject* current() override { return element; }
	void first() override { element = list.getHead(); }
	void last() override { element = list.getTail(); }

private:
	const CmILinkedList& list;
	CmILink* element;
};

} // namespace Quillmark
