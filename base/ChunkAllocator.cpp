#include "base/ChunkAllocator.h"

#include <cstdlib>

namespace Quillmark {

ChunkAllocator::ChunkAllocator(int32 chunksPerBlock, int32 chunkSize)
    : chunksPerBlock(chunksPerBlock > 0 ? chunksPerBlock : 1),
      chunkSize(chunkSize < int32(sizeof(void*)) ? int32(sizeof(void*)) : chunkSize)
{
}

ChunkAllocator::~ChunkAllocator()
{
	for(void* block : blocks)
		std::free(block);
}

void* ChunkAllocator::allocate()
{
	Base::Thread::FGuard guard(lock);
	if(!freeList)
	{
		char* block = static_cast<char*>(std::malloc(std::size_t(chunksPerBlock) * std::size_t(chunkSize)));
		if(!block)
			return nullptr;
		if(!blocks.add(block))
		{
			std::free(block);
			return nullptr;
		}
		// Linked in address order, so the block is handed out front to back.
		for(int32 i = chunksPerBlock - 1; i >= 0; i--)
		{
			void* chunk = block + std::size_t(i) * std::size_t(chunkSize);
			*static_cast<void**>(chunk) = freeList;
			freeList = chunk;
		}
	}
	void* chunk = freeList;
	freeList = *static_cast<void**>(chunk);
	return chunk;
}

void ChunkAllocator::free(void* chunk)
{
	if(!chunk)
		return;
	Base::Thread::FGuard guard(lock);
	*static_cast<void**>(chunk) = freeList;
	freeList = chunk;
}

} // namespace Quillmark
