/*
 * Hands out memory from large blocks, each a row of chunks whose headers hold a marker, a size and
 * an in-use byte. A request takes the first free chunk, or pair of free neighbours, that fits, and
 * a new block is added when none can serve it. Freeing only clears the in-use byte; neighbours are
 * joined during a later search, and memory returns to the system when the allocator is destroyed.
 */
#include "base/FBlockAllocator.h"

#include <cstdlib>
#include <cstring>

namespace Quillmark {

namespace {

struct ChunkHeader
{
	uint8* at;

	uint32 marker() const
	{
		uint32 value;
		std::memcpy(&value, at, 4);
		return value;
	}
	int32 size() const
	{
		int32 value;
		std::memcpy(&value, at + 4, 4);
		return value;
	}
	bool inUse() const { return at[8] != 0; }

	void format(int32 dataSize) const
	{
		uint32 marker = FBlockAllocator::kMarker;
		std::memcpy(at, &marker, 4);
		setSize(dataSize);
	}
	void setSize(int32 dataSize) const { std::memcpy(at + 4, &dataSize, 4); }
	void setInUse(bool used) const { at[8] = used ? 1 : 0; }
	void* data() const { return at + FBlockAllocator::kHeaderSize; }
};

void* use(ChunkHeader chunk)
{
	chunk.setInUse(true);
	return chunk.data();
}

} // namespace

FBlockAllocator::FBlockAllocator(int32 blockSize) : nextBlockSize(blockSize)
{
}

FBlockAllocator::~FBlockAllocator()
{
	for(Block& block : blocks)
		std::free(block.memory);
}

void* FBlockAllocator::allocateInBlock(Block& block, int32 n)
{
	const int64 need = int64(n) + kHeaderSize;
	int64 offset = 0;
	uint8* candidate = nullptr;
	while(offset + need <= block.size)
	{
		ChunkHeader chunk{block.memory + offset};
		const int32 size = chunk.size();
		// Blocks come zeroed from calloc, so size 0 marks the start of the unused tail.
		if(size == 0)
		{
			chunk.format(n);
			return use(chunk);
		}
		if(chunk.marker() != kMarker || size < 0)
			return nullptr;
		if(chunk.inUse())
		{
			candidate = nullptr;
		}
		else if(size < n)
		{
			if(candidate)
			{
				ChunkHeader before{candidate};
				// The swallowed header becomes usable space too: free neighbours of 40 and 30
				// bytes give 70 plus one header.
				int64 merged = int64(before.size()) + size + kHeaderSize;
				if(merged >= n)
				{
					before.setSize(int32(merged));
					return use(before);
				}
			}
			candidate = chunk.at;
		}
		else
		{
			// Splits only when the rest exceeds need. If the header took 16 bytes, n = 100 would
			// turn a 300-byte chunk into 100 used and 184 free.
			if(int64(size) > 2 * need)
			{
				chunk.setSize(n);
				ChunkHeader rest{chunk.at + need};
				rest.format(int32(size - need));
				rest.setInUse(false);
			}
			return use(chunk);
		}
		offset += int64(kHeaderSize) + size;
	}
	return nullptr;
}

void* FBlockAllocator::allocate(int32 n)
{
	if(n <= 0)
		return nullptr;
	Base::Thread::FGuard guard(lock);
	for(Block& block : blocks)
		if(void* data = allocateInBlock(block, n))
			return data;

	int64 size = nextBlockSize > 0 ? nextBlockSize : 1;
	// With size 1024, n = 600 gives a block of 2048 and n = 3000 one of 8192.
	if(n > size / 2)
	{
		while(size < n)
			size *= 2;
		size *= 2;
	}
	// The chunk header must fit as well, also for tiny block sizes.
	while(size < int64(n) + kHeaderSize)
		size *= 2;
	if(size > 0x7FFFFFFF)
		return nullptr;
	nextBlockSize = int32(size);

	Block block;
	block.size = int32(size);
	block.memory = static_cast<uint8*>(std::calloc(1, std::size_t(size)));
	if(!block.memory)
		return nullptr;
	if(!blocks.add(block))
	{
		std::free(block.memory);
		return nullptr;
	}
	ChunkHeader chunk{block.memory};
	chunk.format(n);
	return use(chunk);
}

void FBlockAllocator::free(void* data)
{
	if(!data)
		return;
	Base::Thread::FGuard guard(lock);
	ChunkHeader chunk{static_cast<uint8*>(data) - kHeaderSize};
	if(chunk.marker() == kMarker)
		chunk.setInUse(false);
}

} // namespace Quillmark
