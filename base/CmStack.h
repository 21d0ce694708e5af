#pragma once
// Last in, first out over the linked list: the first link is the top.

#include "base/CmLinkedList.h"

namespace Quillmark {

class CmStack : public CmLinkedList
{
public:
	SW_OBJECT_CLASS(CmStack, CmLinkedList)
	SW_CLASS_RECORD

	CmStack() = default;
	explicit CmStack(const CmContainer& other) : CmLinkedList(other) {}
	CmStack& operator=(const CmContainer& other)
	{
		CmLinkedList::operator=(other);
		return *this;
	}
	CmObject* clone() const override { return new CmStack(*this); }

	bool push(CmObject* object) { return addFirst(object); }
	// The pops hand the element, with the stack's reference, to the caller.
	CmObject* pop() { return removeFirst(); }
	CmObject* peek() const { return head ? head->object : nullptr; }
	CmObject* removeBottom() { return removeLast(); }
};

} // namespace Quillmark
