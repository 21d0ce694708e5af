#pragma once
// First in, first out over the linked list: the first link is the oldest element.

#include "base/CmLinkedList.h"

namespace Quillmark {

class CmQueue : public CmLinkedList
{
public:
	SW_OBJECT_CLASS(CmQueue, CmLinkedList)
	SW_CLASS_RECORD

	CmQueue() = default;
	explicit CmQueue(const CmContainer& other) : CmLinkedList(other) {}
	CmQueue& operator=(const CmContainer& other)
	{
		CmLinkedList::operator=(other);
		return *this;
	}
	CmObject* clone() const override { return new CmQueue(*this); }

	bool push(CmObject* object) { return addLast(object); }
	// Hands the oldest element, with the queue's reference, to the caller.
	CmObject* pop() { return removeFirst(); }
	CmObject* peek() const { return head ? head->object : nullptr; }
};

} // namespace Quillmark
