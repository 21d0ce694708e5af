#include "base/ChunkPool.h"

#include <cstdlib>

namespace Quillmark {

ChunkPool::ChunkPool(int32 maximumKept, int32 chunkSize)
    : maximumKept(maximumKept), chunkSize(chunkSize < int32(sizeof(void*)) ? int32(sizeof(void*)) : chunkSize)
{
}

ChunkPool::~ChunkPool()
{
	while(kept)
	{
		void* next = *static_cast<void**>(kept);
		std::free(kept);
		kept = next;
	}
}

void* ChunkPool::allocate()
{
	if(keptCount.load() > 0)
	{
		Base::Thread::FGuard guard(lock);
		if(void* chunk = kept)
		{
			kept = *static_cast<void**>(chunk);
			keptCount--;
			return chunk;
		}
	}
	return std::malloc(std::size_t(chunkSize));
}

void ChunkPool::free(void* chunk)
{
	if(!chunk)
		return;
	{
		Base::Thread::FGuard guard(lock);
		if(keptCount.load() < maximumKept)
		{
			*static_cast<void**>(chunk) = kept;
			kept = chunk;
			keptCount++;
			return;
		}
	}
	std::free(chunk);
}

} // namespace Quillmark
