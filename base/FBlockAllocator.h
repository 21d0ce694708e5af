#pragma once
// Variable-size chunks inside zero-filled blocks. Each chunk has a 12-byte header (marker,
// data size, in-use byte) before its data; freed chunks are merged with a free neighbour only
// while allocating.

#include "base/FLock.h"
#include "base/TArray.h"

namespace Quillmark {

class FBlockAllocator
{
public:
	static constexpr uint32 kMarker = 0x40834779;
	static constexpr int32 kHeaderSize = 12;

	struct Block
	{
		int32 size = 0;
		uint8* memory = nullptr;
		bool operator==(const Block& other) const { return memory == other.memory; }
	};

	explicit FBlockAllocator(int32 blockSize);
	~FBlockAllocator();
	FBlockAllocator(const FBlockAllocator&) = delete;
	FBlockAllocator& operator=(const FBlockAllocator&) = delete;

	void* allocate(int32 size);
	void free(void* data);

	int32 getBlockCount() const { return blocks.total(); }
	int32 getBlockSize(int32 index) const { return blocks.at(index).size; }
	int32 getNextBlockSize() const { return nextBlockSize; }

private:
	void* allocateInBlock(Block& block, int32 size);

	TArray<Block> blocks;
	int32 nextBlockSize;
	Base::Thread::FLock lock;
};

} // namespace Quillmark
