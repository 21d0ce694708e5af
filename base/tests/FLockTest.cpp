/*
 * Checks that FLock is recursive: its holder may take it again, and others get it only after as
 * many unlocks as locks. A holder's own trylock would succeed and prove nothing, so availability
 * is asked from a second thread through otherThreadCanTake.
 */
#include "base/FLock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace Quillmark::Base::Thread;

namespace {

bool otherThreadCanTake(FLock& lock)
{
	bool taken = false;
	std::thread other([&] {
		taken = lock.trylock();
		if(taken)
			lock.unlock();
	});
	other.join();
	return taken;
}

} // namespace

TEST(FLock, TrylockByTheHolderSucceeds)
{
	FLock lock;
	lock.lock();
	EXPECT_TRUE(lock.trylock());
	EXPECT_FALSE(otherThreadCanTake(lock));
	// The lock and the successful trylock count separately, so two unlocks are due.
	lock.unlock();
	lock.unlock();
	EXPECT_TRUE(otherThreadCanTake(lock));
}

TEST(FLock, ThreeLocksNeedThreeUnlocks)
{
	FLock lock("FLock");
	lock.lock();
	lock.lock();
	lock.lock();
	lock.unlock();
	EXPECT_FALSE(otherThreadCanTake(lock));
	lock.unlock();
	EXPECT_FALSE(otherThreadCanTake(lock));
	lock.unlock();
	EXPECT_TRUE(otherThreadCanTake(lock));
}

TEST(FLock, GuardHoldsForItsScope)
{
	FLock lock;
	{
		FGuard guard(lock);
		EXPECT_FALSE(otherThreadCanTake(lock));
	}
	EXPECT_TRUE(otherThreadCanTake(lock));
	// A guard built from a null lock must be accepted and do nothing.
	FGuard none(static_cast<ILock*>(nullptr));
}
