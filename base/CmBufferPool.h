#pragma once
// Keeps the memory blocks of finished stream buffers for reuse. Streams on different threads
// may share one pool.

#include "base/CmArray.h"
#include "base/CmBuffer.h"
#include "base/FLock.h"

namespace Quillmark {

class CmBufferPool
{
public:
	CmBufferPool();
	// Releases every spare.
	~CmBufferPool();
	CmBufferPool(const CmBufferPool&) = delete;
	CmBufferPool& operator=(const CmBufferPool&) = delete;

	// Gives the buffer a block of at least size bytes: a buffer that has a block is resized to
	// exactly size; otherwise the first spare large enough (oldest first) is taken, else a new
	// block of exactly size is allocated.
	void allocate(Buffer& buffer, uint32 size);
	// Puts the buffer's block into the pool; the buffer is left without one.
	void recycle(Buffer& buffer);
	// A buffer object with a block of at least size bytes, with one reference for the caller.
	CmBuffer* get(uint32 size);
	// Gives a buffer object back with the caller's reference.
	void release(CmBuffer* buffer);
	// Releases the newest spares until at most keep are left; a negative keep does nothing.
	void trim(int32 keep);

	int32 countSpares() const;

private:
	// The index of the first spare with at least size bytes, or -1. Called under the lock.
	int32 findSpare(uint32 size) const;

	CmArray spares;
	mutable Base::Thread::FLock lock;
};

} // namespace Quillmark
