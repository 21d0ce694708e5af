#include "core/WeakAddressRef.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace Quillmark::Core;

namespace {

struct Guarded : WeakGuard
{
	int value = 5;
};

TEST(WeakAddressRefTest, AddSharesOneHandlePerAddress)
{
	Guarded object;
	WeakAddressRef* first = WeakAddressRef::add(object.address());
	WeakAddressRef* second = WeakAddressRef::add(object.address());
	EXPECT_EQ(first, second);
	EXPECT_EQ(first->getCount(), 2);
	EXPECT_TRUE(first->isAlive());
	EXPECT_EQ(second->release(), 1);
	EXPECT_EQ(first->release(), 0);
	// The last count unlisted the address: a later add makes a new handle.
	EXPECT_FALSE(WeakAddressRef::contains(object.address()));
	WeakAddressRef* third = WeakAddressRef::add(object.address());
	EXPECT_EQ(third->getCount(), 1);
	third->release();
}

TEST(WeakAddressRefTest, GuardDeathOrphansTheHandle)
{
	auto* object = new Guarded;
	const void* address = object->address();
	WeakAddressRef* handle = WeakAddressRef::add(address);
	delete object;
	EXPECT_EQ(handle->getAddress(), nullptr);
	EXPECT_FALSE(handle->isAlive());
	EXPECT_FALSE(WeakAddressRef::contains(address));

	// A new object at another (or the same) address gets a new handle; the orphan stays
	// apart and its release leaves the new entry alone.
	Guarded next;
	WeakAddressRef* fresh = WeakAddressRef::add(next.address());
	EXPECT_NE(fresh, handle);
	EXPECT_EQ(handle->release(), 0);
	EXPECT_TRUE(WeakAddressRef::contains(next.address()));
	fresh->release();
}

TEST(WeakAddressRefTest, RemoveOfAnUnknownAddressAnswersFalse)
{
	int plain = 0;
	EXPECT_FALSE(WeakAddressRef::remove(&plain));
	Guarded unwatched; // its destructor finds nothing
}

TEST(WeakAddressRefTest, RetainAndReleaseFromManyThreadsKeepTheCount)
{
	Guarded object;
	WeakAddressRef* handle = WeakAddressRef::add(object.address());
	std::vector<std::thread> threads;
	for(int t = 0; t < 4; t++)
		threads.emplace_back([handle] {
			for(int i = 0; i < 5000; i++)
			{
				handle->retain();
				handle->release();
			}
		});
	for(std::thread& thread : threads)
		thread.join();
	EXPECT_EQ(handle->getCount(), 1);
	EXPECT_EQ(handle->release(), 0);
}

} // namespace
