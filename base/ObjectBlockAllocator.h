#pragma once
// Slots of one size in blocks of 65535 slots each; freed slots are reused first.

#include "base/FLock.h"
#include "base/TArray.h"

namespace Quillmark {

class FObjectBlock
{
public:
	static constexpr int32 kSlots = 65535;

	explicit FObjectBlock(uint16 slotSize);
	~FObjectBlock();
	FObjectBlock(const FObjectBlock&) = delete;
	FObjectBlock& operator=(const FObjectBlock&) = delete;

	// Null when every slot is handed out.
	void* allocate();
	// False when the address does not lie in this block.
	bool free(void* address);
	bool canAllocate() const { return freeCount > 0 || handedOut < kSlots; }

private:
	uint16* freeIndexes;
	uint8* memory;
	uint16 freeCount = 0;
	uint16 handedOut = 0;
	uint16 slotSize;
};

class ObjectBlockAllocator
{
public:
	explicit ObjectBlockAllocator(uint16 slotSize);
	~ObjectBlockAllocator();
	ObjectBlockAllocator(const ObjectBlockAllocator&) = delete;
	ObjectBlockAllocator& operator=(const ObjectBlockAllocator&) = delete;

	void* allocate();
	void free(void* address);

	int32 getBlockCount() const { return blocks.total(); }

private:
	Base::Thread::FLock lock;
	uint16 slotSize;
	TArray<FObjectBlock*> blocks;
};

} // namespace Quillmark
