#include "platform/host/RunLoop.h"

#include "platform/host/HostClock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <unistd.h>

using namespace Quillmark;
using namespace std::chrono_literals;
using Host::RunLoop;

TEST(RunLoop, MainLoopBelongsToTheMainThread)
{
	RunLoop& loop = RunLoop::main();
	EXPECT_TRUE(loop.isValid());
	EXPECT_TRUE(loop.isLoopThread());
	bool other = true;
	std::thread([&] { other = loop.isLoopThread(); }).join();
	EXPECT_FALSE(other);
	// Running it off its thread does nothing.
	RunLoop::RunResult result = RunLoop::RunResult::finished;
	std::thread([&] { result = loop.run(0ms); }).join();
	EXPECT_EQ(result, RunLoop::RunResult::stopped);
}

TEST(RunLoop, TimerFiresOnePeriodAfterCreationThenRepeats)
{
	RunLoop loop;
	std::vector<int64> firings;
	const int64 start = Host::monotonicNanoseconds();
	RunLoop::Id id = loop.addTimer(50ms, 50ms, [&] {
		firings.push_back(Host::monotonicNanoseconds() - start);
		if(firings.size() == 3)
			loop.stop();
	});
	ASSERT_NE(id, 0u);
	EXPECT_EQ(loop.run(0ms), RunLoop::RunResult::timedOut);
	// Only a thread held up for the whole period may see it fire here.
	if(Host::monotonicNanoseconds() - start < 50'000'000)
		EXPECT_TRUE(firings.empty()) << "a timer must not fire at once";
	EXPECT_EQ(loop.run(5s), RunLoop::RunResult::stopped);
	ASSERT_EQ(firings.size(), 3u);
	EXPECT_GE(firings[0], 50'000'000);
	EXPECT_GE(firings[2], 150'000'000);
	EXPECT_TRUE(loop.removeTimer(id));
	EXPECT_FALSE(loop.removeTimer(id));
}

TEST(RunLoop, TimersFireInsideANestedLoop)
{
	RunLoop loop;
	int ticks = 0;
	int nestedTicks = 0;
	RunLoop::Id periodic = loop.addTimer(20ms, 20ms, [&] {
		ticks++;
		if(loop.depth() > 1)
			nestedTicks++;
	});
	// A one-shot timer opens a "modal" nested loop that lasts until three ticks came inside it.
	loop.addTimer(10ms, 0ms, [&] {
		EXPECT_EQ(loop.runUntil([&] { return nestedTicks >= 3; }, 5s), RunLoop::RunResult::finished);
		loop.stop();
	});
	EXPECT_EQ(loop.run(5s), RunLoop::RunResult::stopped);
	EXPECT_GE(nestedTicks, 3);
	loop.removeTimer(periodic);
}

TEST(RunLoop, RemovedTimersStayQuiet)
{
	RunLoop loop;
	int selfRemoving = 0;
	int removedByOther = 0;
	RunLoop::Id self = 0;
	RunLoop::Id victim = 0;
	self = loop.addTimer(5ms, 5ms, [&] {
		selfRemoving++;
		loop.removeTimer(self);
		loop.removeTimer(victim); // due at the same moment: must not fire afterwards
	});
	victim = loop.addTimer(5ms, 5ms, [&] { removedByOther++; });
	loop.run(60ms);
	EXPECT_EQ(selfRemoving, 1);
	EXPECT_EQ(removedByOther, 0);
}

TEST(RunLoop, TimersDueWhenTheTimeRunsOutStillFire)
{
	// An idle handler keeps the thread busy past the end of the run, as a loaded machine may
	// keep it from running: the timer came due meanwhile and belongs to this run.
	RunLoop loop;
	bool busy = true;
	loop.addIdleHandler(RunLoop::kIdlePostedMessages, [&] {
		if(busy)
			std::this_thread::sleep_for(40ms);
		busy = false;
		return false;
	});
	int fired = 0;
	loop.addTimer(5ms, 0ms, [&] { fired++; });
	EXPECT_EQ(loop.run(20ms), RunLoop::RunResult::timedOut);
	EXPECT_EQ(fired, 1);
	// The condition such a timer makes true finishes the run.
	busy = true;
	loop.addTimer(5ms, 0ms, [&] { fired++; });
	EXPECT_EQ(loop.runUntil([&] { return fired == 2; }, 20ms), RunLoop::RunResult::finished);
}

TEST(RunLoop, IdleWorkRunsInOrderAndCanAskForAnotherRound)
{
	RunLoop loop;
	std::string trace;
	int rounds = 0;
	loop.addIdleHandler(RunLoop::kIdleDeferredUpdates, [&] { trace += "u"; return false; });
	loop.addIdleHandler(RunLoop::kIdlePostedMessages, [&] { trace += "m"; return ++rounds < 3; });
	loop.addIdleHandler(RunLoop::kIdleDeferredUpdates, [&] { trace += "v"; return false; });
	// Nothing wakes the loop: only the handler's answer makes it go round again.
	EXPECT_EQ(loop.runUntil([&] { return rounds >= 3; }, 10s), RunLoop::RunResult::finished);
	EXPECT_EQ(trace, "muvmuvmuv");
}

TEST(RunLoop, IdleHandlerIsNotReenteredByANestedLoop)
{
	RunLoop loop;
	int depthInside = 0;
	int calls = 0;
	loop.addIdleHandler(RunLoop::kIdlePostedMessages, [&] {
		calls++;
		depthInside = loop.depth();
		loop.run(0ms);
		return false;
	});
	loop.run(0ms);
	EXPECT_EQ(calls, 1);
	EXPECT_EQ(depthInside, 1);
}

TEST(RunLoop, WakeAndStopFromAnotherThread)
{
	RunLoop loop;
	std::atomic<bool> flag{false};
	std::thread waker([&] {
		std::this_thread::sleep_for(20ms);
		flag = true;
		loop.wake();
	});
	EXPECT_EQ(loop.runUntil([&] { return flag.load(); }, 10s), RunLoop::RunResult::finished);
	waker.join();

	std::thread stopper([&] {
		while(loop.depth() == 0)
			std::this_thread::sleep_for(1ms);
		loop.stop();
	});
	EXPECT_EQ(loop.run(10s), RunLoop::RunResult::stopped);
	stopper.join();
}

TEST(RunLoop, WatchedDescriptorsReportReadiness)
{
	RunLoop loop;
	int fds[2];
	ASSERT_EQ(pipe(fds), 0);
	std::string received;
	RunLoop::Id watch = loop.addWatch(fds[0], 0x001 /* EPOLLIN */, [&](uint32) {
		char buffer[16];
		ssize_t n = read(fds[0], buffer, sizeof(buffer));
		if(n > 0)
			received.append(buffer, size_t(n));
	});
	ASSERT_NE(watch, 0u);
	std::thread writer([&] { ASSERT_EQ(write(fds[1], "abc", 3), 3); });
	EXPECT_EQ(loop.runUntil([&] { return received == "abc"; }, 10s), RunLoop::RunResult::finished);
	writer.join();
	EXPECT_TRUE(loop.removeWatch(watch));
	EXPECT_FALSE(loop.removeWatch(watch));
	close(fds[0]);
	close(fds[1]);
}
