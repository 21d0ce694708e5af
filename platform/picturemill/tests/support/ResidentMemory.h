#pragma once
// The process's resident memory and its peak, for tests that show a drawing keeps within its
// memory bound. The sanitizers bring allocators of their own, which keep freed blocks back for a
// while and shadow what is touched: the resident peak then measures them, not the drawing, so
// tests measure only with the system's allocator.

#include "base/Types.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace Quillmark::PictureMill::ResidentMemory {

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kSystemAllocator = false;
#else
constexpr bool kSystemAllocator = true;
#endif
#elif defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSystemAllocator = false;
#else
constexpr bool kSystemAllocator = true;
#endif

// A field of /proc/self/status in bytes ("VmRSS:" now, "VmHWM:" the peak since the last reset).
inline int64 residentBytes(const char* field)
{
	std::ifstream status("/proc/self/status");
	for(std::string line; std::getline(status, line);)
		if(line.rfind(field, 0) == 0)
			return std::atoll(line.c_str() + std::strlen(field)) * 1024;
	return -1;
}

// Lets the peak start again from the resident size; false where the system does not let it.
inline bool resetPeakMemory()
{
	std::ofstream refs("/proc/self/clear_refs");
	refs << "5";
	refs.close();
	return !refs.fail();
}

} // namespace Quillmark::PictureMill::ResidentMemory
