/*
 * Checks which clock answers the free time functions: the built-in machine clock, the calendar
 * clock after a switch, or one registered in the root context. The fixture makes a new root for
 * each test and afterwards puts the default clock back, because the chosen clock outlives a test.
 * Two further tests cover the 32-bit millisecond count and the stopwatch output.
 */
#include "core/ProcessClock.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace Quillmark;
using namespace Quillmark::Time;

namespace {

struct FixedClock : IProcessClock
{
	// Three different numbers show which clock method each free function reaches.
	int64 nanoseconds() override { return 42; }
	int64 milliseconds() override { return 7; }
	uint32 processMilliseconds() override { return 3; }
};

class ProcessClockTest : public ::testing::Test
{
protected:
	void SetUp() override { root = Core::createAppContext(); }
	void TearDown() override
	{
		// Drops the record of a clock registered by the test, whose object is gone by now; the
		// call after it undoes a switch to the calendar clock.
		Core::createAppContext();
		installDefaultProcessClock();
	}
	Core::IAppContext* root = nullptr;
};

TEST_F(ProcessClockTest, DefaultIsTheSameStaticMachineClock)
{
	IProcessClock* first = getProcessClock(true);
	EXPECT_NE(dynamic_cast<SysProcessClock*>(first), nullptr);
	EXPECT_EQ(getProcessClock(), first);
	EXPECT_EQ(getProcessClock(true), first);
	int64 a = getNanoseconds();
	int64 b = getNanoseconds();
	EXPECT_LE(a, b);
}

TEST_F(ProcessClockTest, CalendarClockAnswersUntilTheDefaultIsInstalledAgain)
{
	useStdProcessClock();
	EXPECT_NE(dynamic_cast<StdProcessClock*>(getProcessClock()), nullptr);
	int64 calendarMs =
	    std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
	// One second of slack covers the time between the two readings.
	EXPECT_NEAR(static_cast<double>(getSystemMilliseconds()), static_cast<double>(calendarMs), 1000.0);
	installDefaultProcessClock();
	EXPECT_NE(dynamic_cast<SysProcessClock*>(getProcessClock()), nullptr);
}

TEST_F(ProcessClockTest, RegisteredClockReplacesTheBuiltInOneAtOnce)
{
	installDefaultProcessClock();
	FixedClock fixed;
	root->registry().set(Core::makeBorrowedRecord<IProcessClock>(&fixed));
	EXPECT_EQ(getNanoseconds(), 42);
	EXPECT_EQ(getSystemMilliseconds(), 7);
	EXPECT_EQ(getProcessMilliseconds(), 3u);
	root->registry().remove("Time::IProcessClock");
	EXPECT_NE(getNanoseconds(), 42);
}

TEST(ProcessMillisecondsTest, WrapAtTwoToTheThirtyTwo)
{
	// The result is the distance from the origin in 32 bits. In the second case 2^32 + 5 - 10
	// gives 4294967291, which just fits; in the third the two times lie on either side of 2^32 and
	// the distance is still 10.
	struct Case
	{
		int64 now, origin;
		uint32 expected;
	} cases[] = {
	    {1000, 400, 600},
	    {(int64(1) << 32) + 5, 10, 4294967291u},
	    {(int64(1) << 32) + 5, (int64(1) << 32) - 5, 10},
	    {int64(9) << 40, (int64(9) << 40) - 1, 1},
	};
	for(const Case& c : cases)
		EXPECT_EQ(wrapProcessMilliseconds(c.now, c.origin), c.expected);
}

TEST(StopwatchTest, PrintsElapsedMilliseconds)
{
	Stopwatch watch;
	testing::internal::CaptureStdout();
	watch.lap("scan");
	std::string printed = testing::internal::GetCapturedStdout();
	// A search limited to position 0 can match only the beginning, so this tests the prefix and
	// leaves the measured number open.
	EXPECT_EQ(printed.rfind("scan: ", 0), 0u);
	EXPECT_NE(printed.find(" ms \n"), std::string::npos);
	EXPECT_GE(watch.startNanos(), watch.endNanos());
}

} // namespace
