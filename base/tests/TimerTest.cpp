#include "base/Timer.h"

#include "platform/host/HostClock.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace Quillmark;
using namespace std::chrono_literals;
using Host::RunLoop;

namespace {

struct TimerRecorder : ITimerCallback
{
	std::function<void(Timer*)> action;
	std::vector<int64> firings;
	int64 start = Host::monotonicNanoseconds();
	void onTimer(Timer* timer) override
	{
		firings.push_back(Host::monotonicNanoseconds() - start);
		if(action)
			action(timer);
	}
};

} // namespace

TEST(Timer, NeedsACallback)
{
	EXPECT_EQ(Timer::create(nullptr, 100), nullptr);
}

TEST(Timer, FiresOnePeriodAfterCreationAndThenEveryPeriod)
{
	TimerRecorder recorder;
	Timer* timer = Timer::create(&recorder, 40);
	ASSERT_NE(timer, nullptr);
	RunLoop::main().run(0ms);
	// Only a thread held up for the whole period may see it fire here.
	if(Host::monotonicNanoseconds() - recorder.start < 40'000'000)
		EXPECT_TRUE(recorder.firings.empty()) << "fired at once";
	EXPECT_EQ(RunLoop::main().runUntil([&] { return recorder.firings.size() >= 3; }, 5s), RunLoop::RunResult::finished);
	EXPECT_GE(recorder.firings[0], 40'000'000);
	EXPECT_GE(recorder.firings[2], 120'000'000);
	timer->stop();
	timer->stop();
	const size_t count = recorder.firings.size();
	RunLoop::main().run(100ms);
	EXPECT_EQ(recorder.firings.size(), count);
	timer->release();
}

TEST(Timer, FiresInsideANestedLoop)
{
	TimerRecorder outer;
	TimerRecorder inner;
	Timer* innerTimer = nullptr;
	bool nestedDone = false;
	outer.action = [&](Timer* timer) {
		timer->stop();
		// A modal loop run from the callback: the other timer must keep firing in it, and its
		// first firing still comes one period after it was made.
		inner.start = Host::monotonicNanoseconds();
		innerTimer = Timer::create(&inner, 30);
		RunLoop::main().runUntil([&] { return inner.firings.size() >= 2; }, 5s);
		nestedDone = true;
	};
	Timer* outerTimer = Timer::create(&outer, 10);
	ASSERT_NE(outerTimer, nullptr);
	RunLoop::main().runUntil([&] { return nestedDone; }, 10s);
	ASSERT_TRUE(nestedDone);
	ASSERT_GE(inner.firings.size(), 2u);
	EXPECT_GE(inner.firings[0], 30'000'000);
	innerTimer->release();
	outerTimer->release();
}

TEST(Timer, ReleasedFromItsOwnCallbackFiresNoMore)
{
	TimerRecorder recorder;
	Timer* timer = Timer::create(&recorder, 5);
	recorder.action = [&](Timer* fired) {
		EXPECT_EQ(fired, timer);
		fired->release();
	};
	// Wait for the firing rather than a fixed time, so a stalled machine cannot fail the test;
	// then give a live timer several more periods in which it would fire again.
	EXPECT_EQ(RunLoop::main().runUntil([&] { return !recorder.firings.empty(); }, 5s), RunLoop::RunResult::finished);
	RunLoop::main().run(50ms);
	EXPECT_EQ(recorder.firings.size(), 1u);
}

TEST(Timer, MillisecondClocks)
{
	const uint32 elapsed = getElapsedMilliseconds();
	const uint64 system = getSystemMilliseconds();
	EXPECT_GT(system, 0u);
	// The 32-bit count is the low half of the 64-bit one (read a moment later).
	EXPECT_LE(uint32(system) - elapsed, 1000u);
}
