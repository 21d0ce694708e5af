#include "platform/host/HostMemory.h"

#include <cstdlib>
#include <malloc.h>
#include <vector>

namespace Quillmark::Host {

void growHeapsByTheMegabyte()
{
	::mallopt(M_TOP_PAD, 1 << 20);
}

void reserveThreadHeap(size_t bytes)
{
	// Blocks below the size the allocator maps on its own come from the thread's heap, which each
	// grows at once. Freed, they join its free top, whose pages the allocator hands back to the
	// system while it keeps the heap usable that far: later growth within it calls nothing.
	constexpr size_t kBlock = 120 * 1024;
	std::vector<void*> blocks;
	blocks.reserve(bytes / kBlock + 1);
	for(size_t made = 0; made < bytes; made += kBlock)
	{
		void* block = std::malloc(kBlock);
		if(!block)
			break;
		// Touched, so that no compiler takes the block for one nobody uses.
		static_cast<volatile char*>(block)[0] = 0;
		blocks.push_back(block);
	}
	// In the order they were made, so that they merge into one free stretch and that into the top.
	for(void* block : blocks)
		std::free(block);
}

} // namespace Quillmark::Host
