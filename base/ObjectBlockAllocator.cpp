#include "base/ObjectBlockAllocator.h"

namespace Quillmark {

FObjectBlock::FObjectBlock(uint16 slotSize)
    : freeIndexes(new uint16[kSlots]), memory(new uint8[std::size_t(kSlots) * slotSize]), slotSize(slotSize)
{
}

FObjectBlock::~FObjectBlock()
{
	delete[] freeIndexes;
	delete[] memory;
}

void* FObjectBlock::allocate()
{
	uint16 index;
	if(freeCount > 0)
		index = freeIndexes[--freeCount];
	else if(handedOut < kSlots)
		index = handedOut++;
	else
		return nullptr;
	return memory + std::size_t(index) * slotSize;
}

bool FObjectBlock::free(void* address)
{
	uint8* at = static_cast<uint8*>(address);
	if(at < memory || at >= memory + std::size_t(kSlots) * slotSize)
		return false;
	// A full stack means the slot was freed twice; pushing it again would overrun the stack.
	if(freeCount < kSlots)
		freeIndexes[freeCount++] = uint16((at - memory) / slotSize);
	return true;
}

ObjectBlockAllocator::ObjectBlockAllocator(uint16 slotSize) : slotSize(slotSize ? slotSize : 1)
{
	blocks.add(new FObjectBlock(this->slotSize));
}

ObjectBlockAllocator::~ObjectBlockAllocator()
{
	for(FObjectBlock* block : blocks)
		delete block;
}

void* ObjectBlockAllocator::allocate()
{
	Base::Thread::FGuard guard(lock);
	for(FObjectBlock* block : blocks)
		if(block->canAllocate())
			return block->allocate();
	FObjectBlock* block = new FObjectBlock(slotSize);
	if(!blocks.add(block))
	{
		delete block;
		return nullptr;
	}
	return block->allocate();
}

void ObjectBlockAllocator::free(void* address)
{
	if(!address)
		return;
	Base::Thread::FGuard guard(lock);
	for(FObjectBlock* block : blocks)
		block->free(address);
}

} // namespace Quillmark
