#pragma once
// A fixed ring of values for one producing and one consuming thread. One slot always stays
// free, so a ring of capacity c holds at most c - 1 values. The producer writes only the write
// index and the consumer only the read index; each publishes its index with a release store
// after touching the slot, and reads the other side's index with an acquire load.

#include "base/Types.h"

#include <atomic>

namespace Quillmark {

template <class T>
class TRingBuffer
{
public:
	// A capacity beyond the int32 range gives an empty ring that is always full.
	explicit TRingBuffer(uint32 capacity)
	{
		if(capacity > 0 && capacity <= 0x7FFFFFFFu)
		{
			items = new T[capacity]();
			this->capacity = int32(capacity);
		}
	}
	TRingBuffer(const TRingBuffer&) = delete;
	TRingBuffer& operator=(const TRingBuffer&) = delete;
	virtual ~TRingBuffer()
	{
		if(ownsItems)
			delete[] items;
		items = nullptr;
		capacity = 0;
		writeIndex.store(0);
		readIndex.store(0);
	}

	int32 getCapacity() const { return capacity; }

	// Producer side.
	bool push(const T& item)
	{
		if(capacity == 0)
			return false;
		int32 write = writeIndex.load(std::memory_order_relaxed);
		int32 following = advance(write);
		if(following == readIndex.load(std::memory_order_acquire))
			return false;
		items[write] = item;
		writeIndex.store(following, std::memory_order_release);
		return true;
	}

	// Consumer side.
	bool isEmpty() const
	{
		return readIndex.load(std::memory_order_relaxed) == writeIndex.load(std::memory_order_acquire);
	}
	bool pop(T& item)
	{
		int32 read = readIndex.load(std::memory_order_relaxed);
		if(read == writeIndex.load(std::memory_order_acquire))
			return false;
		item = items[read];
		readIndex.store(advance(read), std::memory_order_release);
		return true;
	}
	bool peek(T& item) const
	{
		int32 read = readIndex.load(std::memory_order_relaxed);
		if(read == writeIndex.load(std::memory_order_acquire))
			return false;
		item = items[read];
		return true;
	}

private:
	int32 advance(int32 index) const { return index + 1 == capacity ? 0 : index + 1; }

	T* items = nullptr;
	int32 capacity = 0;
	std::atomic<int32> writeIndex{0};
	std::atomic<int32> readIndex{0};
	bool ownsItems = true;
};

} // namespace Quillmark
