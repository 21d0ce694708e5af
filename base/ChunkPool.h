#pragma once
// Keeps freed chunks of one size for reuse, up to a maximum.

#include "base/FLock.h"
#include "base/Types.h"

#include <atomic>

namespace Quillmark {

class ChunkPool
{
public:
	ChunkPool(int32 maximumKept, int32 chunkSize);
	~ChunkPool();
	ChunkPool(const ChunkPool&) = delete;
	ChunkPool& operator=(const ChunkPool&) = delete;

	void* allocate();
	void free(void* chunk);

	int32 getKeptCount() const { return keptCount.load(); }

private:
	int32 maximumKept;
	int32 chunkSize;
	std::atomic<int32> keptCount{0};
	void* kept = nullptr;
	Base::Thread::FLock lock;
};

} // namespace Quillmark
