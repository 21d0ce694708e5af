#pragma once
// Hands out chunks of one size carved from blocks; freed chunks go back onto a free list and
// the blocks are freed only with the allocator.

#include "base/FLock.h"
#include "base/TArray.h"

namespace Quillmark {

class ChunkAllocator
{
public:
	ChunkAllocator(int32 chunksPerBlock, int32 chunkSize);
	~ChunkAllocator();
	ChunkAllocator(const ChunkAllocator&) = delete;
	ChunkAllocator& operator=(const ChunkAllocator&) = delete;

	void* allocate();
	void free(void* chunk);

	int32 getBlockCount() const { return blocks.total(); }

private:
	int32 chunksPerBlock;
	int32 chunkSize;
	void* freeList = nullptr;
	TArray<void*> blocks;
	Base::Thread::FLock lock;
};

} // namespace Quillmark
