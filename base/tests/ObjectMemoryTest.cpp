#include "base/AlignedMalloc.h"
#include "base/ChunkAllocator.h"
#include "base/ChunkPool.h"
#include "base/FBlockAllocator.h"
#include "base/ObjectBlockAllocator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace Quillmark;

TEST(AlignedMalloc, AlignsAndRejectsBadAlignments)
{
	for(std::size_t alignment : {2u, 8u, 16u, 64u, 4096u})
	{
		void* address = alignedMalloc(100, alignment);
		EXPECT_EQ(reinterpret_cast<std::uintptr_t>(address) % alignment, 0u) << alignment;
		std::memset(address, 0xAB, 100);
		alignedFree(address);
	}
	alignedFree(nullptr);

	for(std::size_t alignment : {0u, 1u, 3u})
	{
		try
		{
			alignedMalloc(100, alignment);
			ADD_FAILURE() << alignment;
		}
		catch(const char* text)
		{
			EXPECT_STREQ(text, "alignedMalloc called with wrong alignment parameter");
		}
	}
	try
	{
		alignedMalloc(SIZE_MAX - 4, 16);
		ADD_FAILURE();
	}
	catch(const char* text)
	{
		EXPECT_STREQ(text, "Not enough memory!");
	}
}

TEST(ChunkPool, KeepsUpToItsMaximum)
{
	ChunkPool pool(2, 32);
	void* a = pool.allocate();
	void* b = pool.allocate();
	void* c = pool.allocate();
	pool.free(a);
	pool.free(b);
	pool.free(c);
	EXPECT_EQ(pool.getKeptCount(), 2);
	std::set<void*> reused{pool.allocate(), pool.allocate()};
	EXPECT_EQ(reused, (std::set<void*>{a, b}));
	EXPECT_EQ(pool.getKeptCount(), 0);
	for(void* chunk : reused)
		pool.free(chunk);
}

TEST(ChunkAllocator, CarvesBlocksInAddressOrder)
{
	ChunkAllocator allocator(4, 16);
	std::vector<char*> chunks;
	for(int i = 0; i < 4; i++)
		chunks.push_back(static_cast<char*>(allocator.allocate()));
	for(int i = 1; i < 4; i++)
		EXPECT_EQ(chunks[i] - chunks[i - 1], 16);
	EXPECT_EQ(allocator.getBlockCount(), 1);
	allocator.allocate();
	EXPECT_EQ(allocator.getBlockCount(), 2);
	allocator.free(chunks[2]);
	EXPECT_EQ(allocator.allocate(), chunks[2]);
}

TEST(FBlockAllocator, BlockSizesAndReuse)
{
	FBlockAllocator allocator(1024);
	void* big = allocator.allocate(600);
	ASSERT_NE(big, nullptr);
	EXPECT_EQ(allocator.getBlockCount(), 1);
	EXPECT_EQ(allocator.getBlockSize(0), 2048);
	EXPECT_EQ(allocator.getNextBlockSize(), 2048);

	void* small = allocator.allocate(10);
	EXPECT_EQ(allocator.getBlockCount(), 1);
	allocator.free(small);
	EXPECT_EQ(allocator.allocate(10), small);
	EXPECT_EQ(allocator.allocate(0), nullptr);

	// Two free neighbours merge when a larger chunk is asked for.
	void* first = allocator.allocate(100);
	void* second = allocator.allocate(100);
	void* guard = allocator.allocate(8);
	allocator.free(first);
	allocator.free(second);
	EXPECT_EQ(allocator.allocate(150), first);
	EXPECT_EQ(allocator.getBlockCount(), 1);
	(void)guard;
	(void)big;
}

TEST(FBlockAllocator, SplitsLargeFreeChunksAndKeepsDataApart)
{
	FBlockAllocator allocator(4096);
	char* large = static_cast<char*>(allocator.allocate(1000));
	allocator.allocate(8);
	allocator.free(large);
	// 1000 > 2 * (100 + 12): the chunk keeps 100 bytes and the rest becomes a free chunk.
	char* a = static_cast<char*>(allocator.allocate(100));
	char* b = static_cast<char*>(allocator.allocate(100));
	EXPECT_EQ(a, large);
	EXPECT_EQ(b, large + 112);
	std::memset(a, 'a', 100);
	std::memset(b, 'b', 100);
	EXPECT_EQ(std::string(a, 100), std::string(100, 'a'));

	// A block size too small for even a header still gives a usable chunk.
	FBlockAllocator tiny(4);
	char* data = static_cast<char*>(tiny.allocate(1));
	ASSERT_NE(data, nullptr);
	*data = 'x';
	EXPECT_GE(tiny.getBlockSize(0), 13);
}

TEST(ObjectBlockAllocator, AppendsABlockWhenTheFirstIsFull)
{
	ObjectBlockAllocator allocator(8);
	std::vector<void*> slots;
	for(int i = 0; i < 65535; i++)
		slots.push_back(allocator.allocate());
	EXPECT_EQ(allocator.getBlockCount(), 1);
	void* extra = allocator.allocate();
	EXPECT_EQ(allocator.getBlockCount(), 2);
	EXPECT_EQ(static_cast<char*>(slots[1]) - static_cast<char*>(slots[0]), 8);

	allocator.free(slots[77]);
	EXPECT_EQ(allocator.allocate(), slots[77]);
	allocator.free(extra);
	EXPECT_EQ(allocator.allocate(), extra);
}

TEST(ObjectBlockAllocator, ThreadsGetDistinctSlots)
{
	ObjectBlockAllocator allocator(16);
	std::vector<std::vector<void*>> got(4);
	std::vector<std::thread> threads;
	for(int t = 0; t < 4; t++)
		threads.emplace_back([&, t] {
			for(int i = 0; i < 2000; i++)
				got[t].push_back(allocator.allocate());
			for(int i = 0; i < 1000; i++)
				allocator.free(got[t][i]);
			got[t].erase(got[t].begin(), got[t].begin() + 1000);
		});
	for(std::thread& thread : threads)
		thread.join();
	std::set<void*> distinct;
	for(auto& list : got)
		distinct.insert(list.begin(), list.end());
	EXPECT_EQ(distinct.size(), 4000u);
}
