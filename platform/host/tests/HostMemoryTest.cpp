#include "platform/host/HostMemory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

using namespace Quillmark;

namespace {

// The sanitizers bring allocators of their own, whose heaps grow their own way.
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

// The bytes from the address to the end of the writable mapping that holds it; 0 when none does.
size_t writableBytesFrom(const void* address)
{
	const auto at = reinterpret_cast<uintptr_t>(address);
	std::ifstream maps("/proc/self/maps");
	for(std::string line; std::getline(maps, line);)
	{
		unsigned long start = 0, end = 0;
		char permissions[5] = {};
		if(std::sscanf(line.c_str(), "%lx-%lx %4s", &start, &end, permissions) == 3 && start <= at && at < end)
			return permissions[1] == 'w' ? size_t(end - at) : 0;
	}
	return 0;
}

} // namespace

// A thread's heap made ready for 8 MiB can be filled that far without growing by the page: its
// writable part reaches that far beyond what the thread asks for next.
TEST(HostMemory, AThreadsHeapIsReadyForWhatItReserved)
{
	if(!kSystemAllocator)
		GTEST_SKIP() << "the sanitizer's allocator keeps heaps of its own";
	constexpr size_t kReserved = size_t(8) << 20;
	size_t ready = 0;
	std::thread([&] {
		Host::reserveThreadHeap(kReserved);
		void* next = std::malloc(64);
		ready = writableBytesFrom(next);
		std::free(next);
	}).join();
	EXPECT_GE(ready, kReserved - (size_t(256) << 10));
}
