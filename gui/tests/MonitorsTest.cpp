/*
 * Checks the monitor service against hand-set monitors: the conversion of floating-point frames to
 * integer rectangles, the refusal of bad input, the names, and the reference each thread holds.
 * The fixture installs two monitors but one name, and the tests query them through
 * UMonitors::instance(). A rectangle query returns 0 on success and 1 on failure, and a failed one
 * leaves the caller's rectangle as it was. The last test stands outside the fixture and sees the
 * service without those monitors.
 */
#include "platform/headless/tests/HeadlessTestSupport.h"

#include "gui/dialogs/UMonitors.h"

#include <condition_variable>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

namespace Quillmark::HeadlessTesting {

namespace {

class MonitorsTest : public HeadlessTest
{
protected:
	void SetUp() override
	{
		HeadlessTest::SetUp();
		UI::Platform::Headless::Monitor main;
		main.frame = {{0, 0}, {1920, 1080}};
		main.workArea = {{0, 25}, {1920, 1055}};
		UI::Platform::Headless::Monitor left;
		// The fractions and the negative origin tell apart truncating the sum and summing
		// truncated parts.
		left.frame = {{-1440.5, 100.25}, {1440.5, 900.9}};
		left.workArea = left.frame;
		controller->setMonitors({main, left});
		// One name for two monitors leaves index 1 nameless.
		controller->setMonitorNames({u"Studio Display"});
	}
};

} // namespace

TEST_F(MonitorsTest, RectanglesTruncateAfterTheAdditionAndBadIndexesLeaveTheOutputAlone)
{
	UI::IMonitors* monitors = UMonitors::instance();
	ASSERT_NE(monitors, nullptr);
	EXPECT_EQ(monitors->getCount(), 2);
	EXPECT_EQ(monitors->getMainMonitor(), 0);

	Rect rect;
	ASSERT_EQ(monitors->getMonitorRect(1, false, rect), 0);
	// The left edge -1440.5 truncates toward zero to -1440. The bottom is 100.25 + 900.9 =
	// 1001.15, so 1001; truncating both parts first would give 1000.
	EXPECT_EQ(rect, Rect(-1440, 100, 0, 1001));
	ASSERT_EQ(monitors->getMonitorRect(0, true, rect), 0);
	EXPECT_EQ(rect, Rect(0, 25, 1920, 1080));

	const Rect untouched(1, 2, 3, 4);
	for(int32 index : {-1, 2, 99})
	{
		rect = untouched;
		EXPECT_EQ(monitors->getMonitorRect(index, false, rect), 1) << index;
		EXPECT_EQ(rect, untouched) << index;
	}

	// Edges beyond the integer range saturate; a rectangle that is no number is refused.
	UI::Platform::Headless::Monitor huge;
	huge.frame = {{-3e9, 0}, {1e12, 10}};
	UI::Platform::Headless::Monitor broken;
	broken.frame = {{std::numeric_limits<double>::quiet_NaN(), 0}, {10, 10}};
	UI::Platform::Headless::Monitor endless;
	// Infinity is refused like the value that is no number, whereas a finite edge out of range
	// saturates.
	endless.frame = {{0, 0}, {std::numeric_limits<double>::infinity(), 10}};
	controller->setMonitors({huge, broken, endless});
	ASSERT_EQ(monitors->getMonitorRect(0, false, rect), 0);
	EXPECT_EQ(rect, Rect(std::numeric_limits<int32>::min(), 0, std::numeric_limits<int32>::max(), 10));
	for(int32 index : {1, 2})
	{
		rect = untouched;
		EXPECT_EQ(monitors->getMonitorRect(index, false, rect), 1) << index;
		EXPECT_EQ(rect, untouched) << index;
	}
}

TEST_F(MonitorsTest, ANamelessMonitorGivesAnEmptyNameNotThePreviousOne)
{
	UI::IMonitors* monitors = UMonitors::instance();
	EXPECT_EQ(std::u16string(monitors->getMonitorName(0)), u"Studio Display");
	EXPECT_EQ(std::u16string(monitors->getMonitorName(1)), u"");
	EXPECT_EQ(std::u16string(monitors->getMonitorName(7)), u"");

	// The result object stores exactly the length it is given, and nothing for a null text.
	std::u16string target = u"old";
	IPtr<StringResult> result = owned(new StringResult(&target));
	result->setText(u"abcdef", 3);
	EXPECT_EQ(target, u"abc");
	result->setText(nullptr, 5);
	EXPECT_EQ(target, u"");
	// Starts non-null, so the check shows that a refused query clears the pointer.
	void* face = reinterpret_cast<void*>(1);
	EXPECT_EQ(result->queryInterface(UI::IMonitors::iid, &face), ResultNoInterface);
	EXPECT_EQ(face, nullptr);
}

TEST_F(MonitorsTest, EveryThreadGetsTheOneServiceAndHoldsOneReference)
{
	UI::IMonitors* mine = UMonitors::instance();
	ASSERT_NE(mine, nullptr);
	auto* service = static_cast<UMonitors*>(mine);
	const int32 before = service->getRefCount();

	constexpr int kThreads = 8;
	std::mutex lock;
	std::condition_variable changed;
	int asked = 0;
	bool finish = false;
	std::vector<UI::IMonitors*> seen(kThreads, nullptr);
	std::vector<std::thread> threads;
	for(int i = 0; i < kThreads; i++)
		threads.emplace_back([&, i] {
			UI::IMonitors* got = UMonitors::instance();
			// A second request on the same thread takes no further reference.
			UMonitors::instance();
			// The thread parks here while it still holds its reference, which goes when the thread
			// ends.
			std::unique_lock guard(lock);
			seen[size_t(i)] = got;
			asked++;
			changed.notify_all();
			changed.wait(guard, [&] { return finish; });
		});
	{
		std::unique_lock guard(lock);
		// Waits until all eight have asked; none can end before finish is set, so the count is
		// steady when read.
		changed.wait(guard, [&] { return asked == kThreads; });
		EXPECT_EQ(service->getRefCount(), before + kThreads);
		finish = true;
		changed.notify_all();
	}
	for(auto& thread : threads)
		thread.join();
	for(UI::IMonitors* got : seen)
		EXPECT_EQ(got, mine);
	// Valid only after the joins, since a thread's exit gives its reference back.
	EXPECT_EQ(service->getRefCount(), before);
}

} // namespace Quillmark::HeadlessTesting

namespace Quillmark {

// Without the headless fixture there is still one monitor, but its rectangle query fails.
TEST(MonitorsNullPlatformTest, OneMonitorWithoutRectanglesOrNames)
{
	UI::IMonitors* monitors = UMonitors::instance();
	ASSERT_NE(monitors, nullptr);
	EXPECT_EQ(monitors->getCount(), 1);
	Rect rect(5, 5, 6, 6);
	EXPECT_EQ(monitors->getMonitorRect(0, true, rect), 1);
	EXPECT_EQ(rect, Rect(5, 5, 6, 6));
	EXPECT_EQ(std::u16string(monitors->getMonitorName(0)), u"");
}

} // namespace Quillmark
