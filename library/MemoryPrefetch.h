#pragma once
// Hints that ask for memory before it is needed. A walk over a model that the scan built lies
// scattered over the heap, and each of its loads would otherwise wait for the one before; asked
// for early, the loads overlap with the work on what came before. Hints never fault and change
// nothing but timing.

#include <cstddef>
#include <cstdint>

namespace Quillmark {

// The line that holds the address.
inline void prefetchLine(const void* address)
{
	if(address)
		__builtin_prefetch(address);
}

// The lines of an object, from its start.
inline void prefetchObject(const void* object, size_t size)
{
	if(!object)
		return;
	const auto* bytes = static_cast<const char*>(object);
	for(size_t offset = 0; offset < size; offset += 64)
		__builtin_prefetch(bytes + offset);
}

// A heap block about to be freed: the allocator reads the size word just before it.
inline void prefetchHeapBlock(const void* block)
{
	if(block)
		__builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(block) - sizeof(size_t)));
}

} // namespace Quillmark
