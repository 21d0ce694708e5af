/*
 * Tests threads held at a gate before their first step, thread names, scheduling, per-thread
 * slots, sleeping and processor counts. The two gate tests share the counter "entered", which
 * countEntry() raises, and reset it before creating a thread. Other threads are joined before
 * their results are read, so plain local variables can carry those results back.
 */
#include "platform/host/HostThread.h"

#include "platform/host/HostClock.h"
#include "platform/host/HostProcessors.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace Quillmark;

namespace {

std::atomic<int> entered{0};

// Returns its argument so that the join can show that it arrived unchanged.
void* countEntry(void* argument)
{
	entered++;
	return argument;
}

} // namespace

TEST(HostThread, SuspendedThreadWaitsAtItsGate)
{
	entered = 0;
	Host::SuspendedThread gate;
	pthread_t thread{};
	int marker = 7;
	ASSERT_EQ(gate.create(thread, countEntry, &marker), 0);
	EXPECT_TRUE(gate.isPending());
	// Gives a thread that wrongly ignored its gate time to raise the counter.
	std::this_thread::sleep_for(std::chrono::milliseconds(20));
	EXPECT_EQ(entered.load(), 0);
	EXPECT_TRUE(gate.resume());
	// A gate opens once; a second resume reports that nothing was waiting.
	EXPECT_FALSE(gate.resume());
	void* result = nullptr;
	ASSERT_EQ(pthread_join(thread, &result), 0);
	EXPECT_EQ(entered.load(), 1);
	EXPECT_EQ(result, &marker);
}

TEST(HostThread, AbandonedThreadEndsWithoutRunning)
{
	entered = 0;
	pthread_t thread{};
	{
		Host::SuspendedThread gate;
		ASSERT_EQ(gate.create(thread, countEntry, nullptr), 0);
	} // never resumed
	// Starts out non-null, so the null found after the join must have come from the abandoned
	// thread.
	void* result = &entered;
	ASSERT_EQ(pthread_join(thread, &result), 0);
	EXPECT_EQ(result, nullptr);
	EXPECT_EQ(entered.load(), 0);
}

TEST(HostThread, NamesAreCutToFifteenBytes)
{
	struct Case
	{
		const char* name;
		const char* expected;
	};
	const Case cases[] = {
	    {"Short", "Short"},
	    {"ConcurrencyIteratorThread", "ConcurrencyIter"},
	    {"123456789012345", "123456789012345"},
	    // "é" (2 bytes) would straddle the limit: it is left out whole.
	    {"12345678901234\xC3\xA9xyz", "12345678901234"},
	};
	for(const Case& c : cases)
		EXPECT_EQ(Host::truncatedThreadName(c.name), c.expected) << c.name;

	std::string seen;
	// A thread of its own takes the name, so the test program's main thread keeps its name.
	std::thread([&] {
		EXPECT_TRUE(Host::setCurrentThreadName("ConcurrencyIteratorThread"));
		seen = Host::currentThreadName();
	}).join();
	EXPECT_EQ(seen, "ConcurrencyIter");
}

TEST(HostThread, SchedulingMapsToLinuxPolicies)
{
	// Linux accepts only priority 0 for SCHED_OTHER, so the 31 is dropped. Round-robin priorities
	// are kept within the system's range: 35 stays, while 500 and 0 become its maximum and
	// minimum.
	EXPECT_EQ(Host::mapScheduling(SCHED_OTHER, 31), (Host::ThreadScheduling{SCHED_OTHER, 0}));
	EXPECT_EQ(Host::mapScheduling(SCHED_RR, 35), (Host::ThreadScheduling{SCHED_RR, 35}));
	EXPECT_EQ(Host::mapScheduling(SCHED_RR, 500).priority, sched_get_priority_max(SCHED_RR));
	EXPECT_EQ(Host::mapScheduling(SCHED_RR, 0).priority, sched_get_priority_min(SCHED_RR));

	Host::ThreadScheduling current;
	ASSERT_TRUE(Host::getThreadScheduling(pthread_self(), current));
	EXPECT_EQ(Host::setThreadScheduling(pthread_self(), {SCHED_OTHER, 0}), 0);
	// Without the privilege the round-robin request is refused; the thread keeps running as before.
	std::thread([] {
		const int error = Host::setThreadScheduling(pthread_self(), {SCHED_RR, 35});
		Host::ThreadScheduling now;
		ASSERT_TRUE(Host::getThreadScheduling(pthread_self(), now));
		// Both outcomes are valid, as the privilege depends on where the test runs; what matters
		// is that the returned error and the policy in force agree.
		if(error == 0)
			EXPECT_EQ(now, (Host::ThreadScheduling{SCHED_RR, 35}));
		else
			EXPECT_EQ(now.policy, SCHED_OTHER);
	}).join();
}

TEST(HostThread, SlotsArePerThreadAndDestroyedWithTheThread)
{
	// Static, because the slot's destructor function captures nothing and can reach it only this
	// way.
	static std::atomic<int> destroyed{0};
	Host::ThreadSlot slot([](void*) { destroyed++; });
	ASSERT_TRUE(slot.isValid());
	int mine = 1;
	EXPECT_TRUE(slot.set(&mine));
	void* seenByOther = &mine;
	std::thread([&] {
		seenByOther = slot.get();
		// Static as well, so that the pointer is still valid when the slot's destructor function
		// receives it at the thread's end.
		static int theirs = 2;
		slot.set(&theirs);
	}).join();
	EXPECT_EQ(seenByOther, nullptr);
	// Only the other thread's value has been destroyed; this thread's own is still in place.
	EXPECT_EQ(destroyed.load(), 1);
	EXPECT_EQ(slot.get(), &mine);
	// Clears the pointer to a local variable before that variable goes out of scope.
	slot.set(nullptr);
}

TEST(HostThread, SleepWaitsAboutTheTimeGiven)
{
	const int64 start = Host::monotonicNanoseconds();
	Host::sleepMilliseconds(0);
	EXPECT_LT(Host::monotonicNanoseconds() - start, 100'000'000); // no wait (a loaded machine may still pause us)
	Host::sleepMilliseconds(30);
	EXPECT_GE(Host::monotonicNanoseconds() - start, 30'000'000);
}

TEST(HostThread, ProcessorCounts)
{
	EXPECT_GE(Host::processorCount(), 1);
	EXPECT_GE(Host::availableProcessorCount(), 1);
	// The available count can be lower, for instance when the process is bound to some of the
	// processors.
	EXPECT_LE(Host::availableProcessorCount(), Host::processorCount());
	EXPECT_TRUE(Host::isMainThread());
	// Starts as true, so only the answer from the second thread can make it false.
	bool other = true;
	std::thread([&] { other = Host::isMainThread(); }).join();
	EXPECT_FALSE(other);
}
