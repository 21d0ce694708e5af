#pragma once
// A doubly linked list of pointers whose every operation runs under the list's own recursive
// lock; work lists that several threads add to at either end are kept in it.

#include "base/FLock.h"
#include "base/TDLinkedList.h"

namespace Quillmark {

class LockedPointerList : public TDLinkedList<void*>
{
public:
	LockedPointerList() : lock("FLock") {}

	bool addFirst(void* item)
	{
		Base::Thread::FGuard guard(lock);
		linkBefore(head, item);
		return true;
	}
	bool addLast(void* item)
	{
		Base::Thread::FGuard guard(lock);
		linkBefore(nullptr, item);
		return true;
	}
	// The removals answer null when the list is empty.
	void* removeFirst()
	{
		Base::Thread::FGuard guard(lock);
		return take(head);
	}
	void* removeLast()
	{
		Base::Thread::FGuard guard(lock);
		return take(tail);
	}
	bool add(void* const& item) override { return addLast(item); }
	bool remove(void* const& item) override
	{
		Base::Thread::FGuard guard(lock);
		return TDLinkedList<void*>::remove(item);
	}
	bool removeAt(int32 index) override
	{
		Base::Thread::FGuard guard(lock);
		return TDLinkedList<void*>::removeAt(index);
	}
	void removeAll() override
	{
		Base::Thread::FGuard guard(lock);
		TDLinkedList<void*>::removeAll();
	}
	int32 total() const override
	{
		Base::Thread::FGuard guard(lock);
		return count;
	}
	bool isEmpty() const override { return total() == 0; }

private:
	void* take(Node* node)
	{
		if(!node)
			return nullElement;
		void* item = node->element;
		unlink(node);
		return item;
	}

	mutable Base::Thread::FLock lock;
};

} // namespace Quillmark
