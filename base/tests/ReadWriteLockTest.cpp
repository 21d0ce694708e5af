/*
 * Exercises a lock that counts nested read and write holds per thread, keeps writers apart from
 * everyone else, and ends the process on misuse. Single-thread tests settle nesting and release
 * order, death tests the panic codes, and four contending threads the exclusion in both variants.
 */
#include "base/ReadWriteLock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace Quillmark;
using namespace Quillmark::Base::Thread;

namespace {

// Needs a second thread, since a thread that already holds the lock may nest its own hold. join()
// comes before taken is read.
bool tryReadElsewhere(ReadWriteLock& lock)
{
	bool taken = false;
	std::thread([&] {
		taken = lock.tryReadLock();
		if(taken)
			lock.readUnlock();
	}).join();
	return taken;
}

} // namespace

TEST(ReadWriteLock, NestedHoldsOnOneThread)
{
	ReadWriteLock lock;
	lock.readLock();
	lock.readLock();
	EXPECT_FALSE(lock.tryWriteLock()); // a read hold cannot become a write hold
	EXPECT_TRUE(lock.tryReadLock());
	EXPECT_TRUE(tryReadElsewhere(lock));
	lock.readUnlock();
	lock.readUnlock();
	lock.readUnlock();

	lock.writeLock();
	lock.writeLock();
	EXPECT_TRUE(lock.tryWriteLock());
	lock.writeUnlock();
	lock.writeUnlock();
	EXPECT_FALSE(tryReadElsewhere(lock)) << "released before the last writeUnlock";
	lock.writeUnlock();
	EXPECT_TRUE(tryReadElsewhere(lock));
}

TEST(ReadWriteLock, HoldsOfSeveralLocksEndInReverseOrder)
{
	ReadWriteLock a;
	ReadWriteLock b(ReadWriteLock::kSystemLock);
	a.readLock();
	b.writeLock();
	b.writeUnlock();
	a.readUnlock();
	EXPECT_TRUE(a.tryWriteLock());
	a.writeUnlock();
}

TEST(ReadWriteLockDeathTest, MisuseEndsTheProcess)
{
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	// Where tryWriteLock() answers false, writeLock() over a read hold panics, for it would wait
	// for the caller itself.
	EXPECT_DEATH(
	    {
		    ReadWriteLock lock;
		    lock.readLock();
		    lock.writeLock();
	    },
	    "Base Panic -3");
	// b was taken last, so releasing a first breaks the reverse order and gives the same code as
	// an unlock without a hold.
	EXPECT_DEATH(
	    {
		    ReadWriteLock a;
		    ReadWriteLock b;
		    a.writeLock();
		    b.writeLock();
		    a.writeUnlock();
	    },
	    "Base Panic -1");
	EXPECT_DEATH(
	    {
		    ReadWriteLock lock;
		    lock.readUnlock();
	    },
	    "Base Panic -1");
	EXPECT_DEATH(
	    {
		    std::vector<ReadWriteLock> locks(17);
		    for(auto& lock : locks)
			    lock.readLock();
	    },
	    "Base Panic -4");
}

TEST(ReadWriteLock, WritersExcludeEveryoneInBothVariants)
{
	for(int32 variant : {ReadWriteLock::kSystemLock, ReadWriteLock::kConditionLock})
	{
		ReadWriteLock lock(variant);
		std::atomic<int> readers{0};
		std::atomic<int> writers{0};
		std::atomic<bool> broken{false};
		// A plain integer: two writers inside at once could lose an increment, which the final
		// count would show.
		int64 shared = 0;
		std::vector<std::thread> threads;
		for(int t = 0; t < 4; t++)
			threads.emplace_back([&, t] {
				for(int i = 0; i < 2000; i++)
				{
					if((i + t) % 3 == 0)
					{
						lock.writeLock();
						lock.writeLock(); // nested
						if(writers.fetch_add(1) != 0 || readers.load() != 0)
							broken = true;
						shared++;
						writers--;
						lock.writeUnlock();
						lock.writeUnlock();
					}
					else
					{
						lock.readLock();
						readers++;
						if(writers.load() != 0)
							broken = true;
						readers--;
						lock.readUnlock();
					}
				}
			});
		for(auto& thread : threads)
			thread.join();
		EXPECT_FALSE(broken.load()) << "variant " << variant;
		int64 expected = 0;
		// Adds up to 2667: 667 writes for t = 0, 2 and 3, and 666 for t = 1.
		for(int t = 0; t < 4; t++)
			for(int i = 0; i < 2000; i++)
				expected += (i + t) % 3 == 0;
		EXPECT_EQ(shared, expected) << "variant " << variant;
	}
}
