#include "base/Atomic.h"
#include "base/Condition.h"
#include "base/FObject.h"
#include "base/FThread.h"
#include "base/ThreadLocal.h"
#include "platform/host/HostClock.h"
#include "platform/host/HostThread.h"
#include "platform/host/tests/support/StateWait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

using namespace Quillmark;
using namespace Quillmark::Base::Thread;

namespace {

class LambdaThread : public FThread
{
public:
	LambdaThread(const char8* name, std::function<int32()> body) : FThread(name), body(std::move(body)) {}
	~LambdaThread() override { join(); }
	int32 run() override { return body(); }
	pthread_t nativeHandle() const { return handle; }

private:
	std::function<int32()> body;
};

// Ends without being joined.
class FlagThread : public FThread
{
public:
	explicit FlagThread(std::atomic<bool>& flag) : FThread("Detached"), flag(flag) {}
	int32 run() override
	{
		flag = true;
		return 0;
	}

private:
	std::atomic<bool>& flag;
};

} // namespace

TEST(FThread, RunsNamedAndJoinsOnce)
{
	std::string seenName;
	LambdaThread thread("ConcurrencyIteratorThread", [&] {
		seenName = Host::currentThreadName();
		return 5;
	});
	EXPECT_EQ(thread.getState(), FThreadBase::kNotRunning);
	// A thread never started counts as joined.
	EXPECT_TRUE(thread.join());
	thread.start();
	EXPECT_EQ(thread.getState(), FThreadBase::kStarted);
	EXPECT_TRUE(thread.join());
	EXPECT_EQ(seenName, "ConcurrencyIter");
	// The handle is gone: a second join must not touch the ended thread.
	EXPECT_FALSE(thread.join());
	EXPECT_EQ(thread.getState(), FThreadBase::kStarted);
}

TEST(FThread, TimedJoinWaitsOnlyAsLongAsAsked)
{
	std::atomic<bool> finish{false};
	LambdaThread thread("Waiter", [&] {
		while(!finish)
			FThread::sleep(1);
		return 0;
	});
	thread.start();
	EXPECT_FALSE(thread.join(20));
	finish = true;
	EXPECT_TRUE(thread.join(10000));
}

TEST(FThread, DestroyingAnUnjoinedThreadDetachesIt)
{
	static std::atomic<bool> ran{false};
	auto* thread = new FlagThread(ran);
	thread->start();
	while(!ran)
		FThread::sleep(1);
	delete thread;
	EXPECT_TRUE(ran.load());
}

TEST(FThread, PrioritiesMapToLinuxScheduling)
{
	std::atomic<bool> finish{false};
	LambdaThread thread("Priorities", [&] {
		while(!finish)
			FThread::sleep(1);
		return 0;
	});
	EXPECT_FALSE(thread.setPriority(9)); // no thread yet: only stored
	EXPECT_EQ(thread.getPriority(), 9);
	thread.start();

	struct Case
	{
		int32 priority;
		int policy;
		int schedulingPriority;
	};
	const Case cases[] = {{9, SCHED_OTHER, 0}, {1, SCHED_OTHER, 0}, {3, SCHED_RR, 35}, {5, SCHED_RR, 48}};
	for(const Case& c : cases)
	{
		EXPECT_TRUE(thread.setPriority(c.priority));
		Host::ThreadScheduling now;
		ASSERT_TRUE(Host::getThreadScheduling(thread.nativeHandle(), now));
		// A refused round-robin request leaves the normal policy in place.
		if(now.policy == SCHED_OTHER)
		{
			EXPECT_EQ(now.priority, 0) << c.priority;
		}
		else
		{
			EXPECT_EQ(now, (Host::ThreadScheduling{c.policy, c.schedulingPriority})) << c.priority;
		}
		if(c.policy == SCHED_OTHER)
		{
			EXPECT_EQ(now.policy, SCHED_OTHER) << c.priority;
		}
	}

	// Setting what the thread already has makes no system call.
	EXPECT_TRUE(thread.setPriority(2));
	const uint64 before = Host::schedulingRequestCount();
	EXPECT_TRUE(thread.setPriority(1));
	EXPECT_EQ(Host::schedulingRequestCount(), before);
	finish = true;
	EXPECT_TRUE(thread.join());
}

TEST(FThread, RoundRobinIsAppliedOrToleratedWhenRefused)
{
	std::atomic<bool> finish{false};
	std::atomic<bool> checked{false};
	Host::ThreadScheduling seen;
	LambdaThread thread("RoundRobin", [&] {
		while(!checked)
			FThread::sleep(1);
		Host::getThreadScheduling(pthread_self(), seen);
		finish = true;
		return 0;
	});
	thread.setPriority(3);
	thread.start();
	checked = true;
	EXPECT_TRUE(thread.join());
	// Without the privilege the thread keeps the normal policy and still ran.
	EXPECT_TRUE(seen == (Host::ThreadScheduling{SCHED_RR, 35}) || seen == (Host::ThreadScheduling{SCHED_OTHER, 0}));
	EXPECT_TRUE(finish.load());
}

TEST(FThread, SleepZeroReturnsAtOnce)
{
	const int64 start = Host::monotonicNanoseconds();
	FThread::sleep(0);
	EXPECT_LT(Host::monotonicNanoseconds() - start, 100'000'000); // no wait (a loaded machine may still pause us)
	FThread::sleep(15);
	EXPECT_GE(Host::monotonicNanoseconds() - start, 15'000'000);
}

TEST(Condition, RemembersASignalNobodyWaitedFor)
{
	Condition condition;
	condition.signalAll();
	condition.wait(); // passes at once

	std::atomic<bool> passed{false};
	std::atomic<pid_t> waiting{0};
	std::thread waiter([&] {
		waiting = static_cast<pid_t>(::gettid());
		condition.wait();
		passed = true;
	});
	// Asleep in its wait, not past it.
	EXPECT_TRUE(StateWait::waitUntilAsleep(waiting));
	EXPECT_FALSE(passed.load()) << "the remembered signal is used up";
	condition.signalAll();
	waiter.join();
	EXPECT_TRUE(passed.load());

	condition.signalAll();
	condition.reset();
	std::atomic<pid_t> secondId{0};
	std::thread second([&] {
		secondId = static_cast<pid_t>(::gettid());
		condition.wait();
	});
	EXPECT_TRUE(StateWait::waitUntilAsleep(secondId));
	condition.signalAll();
	second.join();
}

TEST(Atomic, CountersStayExactUnderContention)
{
	int32 counter = 0;
	EXPECT_EQ(atomicAdd(counter, 5), 5);
	EXPECT_EQ(atomicIncrement(counter), 5);
	EXPECT_EQ(atomicDecrement(counter), 6);
	std::vector<std::thread> threads;
	for(int t = 0; t < 4; t++)
		threads.emplace_back([&] {
			for(int i = 0; i < 10000; i++)
			{
				atomicIncrement(counter);
				atomicAdd(counter, 2);
				atomicDecrement(counter);
			}
		});
	for(auto& thread : threads)
		thread.join();
	EXPECT_EQ(counter, 5 + 4 * 10000 * 2);
}

TEST(ThreadLocal, HoldsAReferenceUntilTheThreadEnds)
{
	std::unique_ptr<ThreadLocal> local(ThreadLocal::create());
	ASSERT_NE(local, nullptr);
	auto* object = new FObject;
	std::thread([&] {
		EXPECT_EQ(local->get(), nullptr);
		EXPECT_TRUE(local->setObject(object));
		EXPECT_EQ(object->getRefCount(), 2);
		EXPECT_EQ(local->get(), object);
	}).join();
	EXPECT_EQ(object->getRefCount(), 1);
	EXPECT_EQ(local->get(), nullptr);

	// Replacing the calling thread's object releases the old one.
	EXPECT_TRUE(local->setObject(object));
	EXPECT_EQ(object->getRefCount(), 2);
	EXPECT_TRUE(local->setObject(nullptr));
	EXPECT_EQ(object->getRefCount(), 1);
	object->release();
}
