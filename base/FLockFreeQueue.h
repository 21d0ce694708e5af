#pragma once
// A fixed-capacity queue of pointers between exactly one producing and one consuming thread,
// without any lock. flush, peek and destruction belong to the consuming side.

#include "base/TRingBuffer.h"

namespace Quillmark {

template <class T>
class CmTLockFreeQueue
{
public:
	virtual ~CmTLockFreeQueue() = default;
};

class FLockFreeQueue : public CmTLockFreeQueue<void*>
{
public:
	using DisposeFunction = void (*)(void* item);

	explicit FLockFreeQueue(uint32 capacity, DisposeFunction dispose = nullptr) : ring(capacity), dispose(dispose) {}
	~FLockFreeQueue() override { flush(); }

	// False when the queue is full.
	bool push(void* item) { return ring.push(item); }
	// Null when the queue is empty.
	void* pop()
	{
		void* item = nullptr;
		ring.pop(item);
		return item;
	}
	void* peek() const
	{
		void* item = nullptr;
		ring.peek(item);
		return item;
	}
	// Hands every queued pointer to the dispose function, in order; a null pointer ends the
	// flush, leaving what follows it queued.
	void flush()
	{
		void* item = nullptr;
		while(ring.pop(item))
		{
			if(!item)
				break;
			if(dispose)
				dispose(item);
		}
	}

private:
	TRingBuffer<void*> ring;
	DisposeFunction dispose;
};

} // namespace Quillmark
