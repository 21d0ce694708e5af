/*
 * Asks malloc for more than needed, rounds the address down to a multiple of the alignment and
 * stores the block's own address ahead of it for alignedFree, which therefore takes only null or
 * addresses from alignedMalloc.
 */
#include "base/AlignedMalloc.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace Quillmark {

void* alignedMalloc(std::size_t size, std::size_t alignment)
{
	if(alignment < 2 || (alignment & 1))
		throw "alignedMalloc called with wrong alignment parameter";
	constexpr std::size_t kHeader = 8;
	if(size > SIZE_MAX - alignment - kHeader)
		throw "Not enough memory!";
	void* block = std::malloc(size + alignment + kHeader);
	if(!block)
		throw "Not enough memory!";
	// Rounding takes off less than one alignment, so more than 8 bytes stay in front: block 1008
	// with alignment 32 gives limit 1048 and address 1024.
	std::uintptr_t limit = reinterpret_cast<std::uintptr_t>(block) + alignment + kHeader;
	std::uintptr_t aligned = limit - limit % alignment;
	// Alignments below a pointer's leave the stored address unaligned: copy it bytewise.
	std::memcpy(reinterpret_cast<char*>(aligned) - sizeof(void*), &block, sizeof(void*));
	return reinterpret_cast<void*>(aligned);
}

void alignedFree(void* address)
{
	if(!address)
		return;
	void* block;
	std::memcpy(&block, static_cast<char*>(address) - sizeof(void*), sizeof(void*));
	std::free(block);
}

} // namespace Quillmark
