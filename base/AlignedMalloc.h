#pragma once
// Aligned allocation. The word just before the returned address holds the address of the
// underlying malloc block.

#include <cstddef>

namespace Quillmark {

// The alignment must be even and at least 2. Misuse and exhaustion throw a text (const char*):
// "alignedMalloc called with wrong alignment parameter" or "Not enough memory!".
void* alignedMalloc(std::size_t size, std::size_t alignment);
void alignedFree(void* address);

} // namespace Quillmark
