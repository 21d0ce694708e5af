// The desktop's cursor (what shows on the platform, the wait cursor over it, the saved
// cursors) and the wheel target that keeps one scroll gesture with one view.

#include "core/ComponentContext.h"
#include "core/ProcessClock.h"
#include "gui/app/UDesktop.h"
#include "platform/headless/HeadlessSystemServices.h"
#include "platform/headless/tests/HeadlessTestSupport.h"

#include <gtest/gtest.h>

namespace Quillmark {

namespace DesktopCursorTesting {

struct ManualClock : Time::IProcessClock
{
	uint32 now = 5000;
	int64 nanoseconds() override { return int64(now) * 1000000; }
	int64 milliseconds() override { return now; }
	uint32 processMilliseconds() override { return now; }
};

class WheelView : public ViewTesting::PaintView
{
public:
	using PaintView::PaintView;
	void onMouseWheel(UI::MouseEvent& event) override
	{
		++wheels;
		lastTime = event.time;
		event.consumed = 1;
	}
	int32 wheels = 0;
	int64 lastTime = -1;
};

// The manual clock as the process clock for one test.
struct InstalledWheelClock
{
	explicit InstalledWheelClock(Core::IAppContext* application) : application(application)
	{
		Time::installDefaultProcessClock();
		application->registry().set(Core::makeBorrowedRecord<Time::IProcessClock>(&clock));
	}
	~InstalledWheelClock()
	{
		application->registry().remove(Time::IProcessClock::interfaceName);
		Time::installDefaultProcessClock();
	}
	InstalledWheelClock(const InstalledWheelClock&) = delete;
	InstalledWheelClock& operator=(const InstalledWheelClock&) = delete;
	Core::IAppContext* application;
	ManualClock clock;
};

class DesktopCursorTest : public HeadlessTesting::HeadlessTest
{
protected:
	// The name of the cursor the platform shows; "" for none.
	std::string shown() const
	{
		auto* cursor = static_cast<UI::Platform::Headless::HeadlessCursor*>(controller->getCursor());
		return cursor ? cursor->getName() : std::string();
	}
};

} // namespace DesktopCursorTesting

using namespace DesktopCursorTesting;

TEST_F(DesktopCursorTest, CursorWaitCursorAndSavedCursors)
{
	ViewTesting::PaintView* owner = add(window, Rect(0, 0, 10, 10), "owner");
	ViewTesting::PaintView* other = add(window, Rect(20, 0, 30, 10), "other");
	UCursor* beam = UCursor::getNamedCursor("beam");
	UCursor* hand = UCursor::getNamedCursor("movehand");

	// Nothing was set: clearing shows nothing new.
	EXPECT_TRUE(desktop->setViewCursor(nullptr, owner));
	EXPECT_EQ(shown(), "");
	EXPECT_FALSE(desktop->setViewCursor(reinterpret_cast<UCursor*>(~uintptr_t(0)), owner));

	EXPECT_TRUE(desktop->setViewCursor(beam, owner));
	EXPECT_EQ(shown(), "beam");
	EXPECT_EQ(desktop->getCursorOwner(), owner);
	desktop->setViewCursor(nullptr, owner);
	EXPECT_EQ(shown(), "arrow");
	EXPECT_EQ(desktop->getCursorOwner(), nullptr);

	// The wait cursor covers whatever is set meanwhile.
	desktop->showWaitCursor(true);
	EXPECT_TRUE(desktop->isWaitCursorShown());
	EXPECT_EQ(shown(), "wait");
	desktop->setViewCursor(hand, other);
	EXPECT_EQ(shown(), "wait");
	EXPECT_EQ(desktop->getCursor(), hand);
	desktop->showWaitCursor(false);
	EXPECT_EQ(shown(), "movehand");

	EXPECT_TRUE(desktop->pushCursor(beam, owner));
	EXPECT_EQ(shown(), "beam");
	EXPECT_TRUE(desktop->popCursor());
	EXPECT_EQ(desktop->getCursor(), hand);
	EXPECT_EQ(desktop->getCursorOwner(), other);
	EXPECT_EQ(shown(), "movehand");
	EXPECT_FALSE(desktop->popCursor());

	// A saved owner that goes is not handed back.
	desktop->pushCursor(beam, owner);
	window->removeView(other);
	other->release();
	EXPECT_TRUE(desktop->popCursor());
	EXPECT_EQ(desktop->getCursor(), hand);
	EXPECT_EQ(desktop->getCursorOwner(), nullptr);

	desktop->setPlatformCursor(4);
	EXPECT_EQ(shown(), "beam");
	desktop->applyCursor();
	EXPECT_EQ(shown(), "movehand");
	desktop->setViewCursor(nullptr, nullptr);
}

TEST_F(DesktopCursorTest, WheelGestureStaysWithItsViewWithin1000MsAnd5Units)
{
	ManualClock clock;
	Time::installDefaultProcessClock();
	application->registry().set(Core::makeBorrowedRecord<Time::IProcessClock>(&clock));
	struct Uninstall
	{
		Core::IAppContext* application;
		~Uninstall()
		{
			application->registry().remove(Time::IProcessClock::interfaceName);
			Time::installDefaultProcessClock();
		}
	} uninstall{application};

	auto* left = new WheelView(Rect(0, 0, 12, 40), "left");
	auto* right = new WheelView(Rect(12, 0, 40, 40), "right");
	window->addView(left);
	window->addView(right);
	auto wheelAt = [this](double x, double y) {
		UI::MouseEvent event;
		event.position = {x, y};
		event.deltaY = 1;
		return desktop->dispatchMouseWheel(window, event);
	};

	const struct
	{
		uint32 later;
		double x;
		const char* expected;
		const char* what;
	} steps[] = {
	    {0, 10, "left", "the first event searches"},
	    {999, 14, "left", "999 ms and 4 units later: the same view, though another lies under the mouse"},
	    {1001, 14, "right", "1001 ms later: a new search"},
	    {1, 8, "left", "6 units away: a new search"},
	};
	for(const auto& step : steps)
	{
		SCOPED_TRACE(step.what);
		clock.now += step.later;
		const int32 leftBefore = left->wheels;
		const int32 rightBefore = right->wheels;
		EXPECT_TRUE(wheelAt(step.x, 10));
		WheelView* reached = left->wheels != leftBefore ? left : (right->wheels != rightBefore ? right : nullptr);
		ASSERT_NE(reached, nullptr);
		EXPECT_EQ(reached->label, step.expected);
		EXPECT_EQ(left->wheels + right->wheels, leftBefore + rightBefore + 1);
		EXPECT_EQ(desktop->getWheelTarget(), reached);
	}

	// A target that goes is forgotten; the next event searches again.
	window->removeView(left);
	left->release();
	EXPECT_EQ(desktop->getWheelTarget(), nullptr);
	EXPECT_TRUE(wheelAt(20, 10));
	EXPECT_EQ(desktop->getWheelTarget(), right);
	// Nothing but the window under the point: not handled.
	clock.now += 2000;
	EXPECT_FALSE(wheelAt(100, 100));
	EXPECT_FALSE(desktop->dispatchMouseWheel(nullptr, UI::MouseEvent()));
}

// A view that takes itself out of its window while it handles a wheel event: the dispatch
// holds it for the call and forgets it afterwards, on the searching and the gesture path.
TEST_F(DesktopCursorTest, AWheelTargetThatGoesDuringItsOwnEventIsHeldForTheCall)
{
	InstalledWheelClock installed(application);
	struct LeavingWheelView : WheelView
	{
		using WheelView::WheelView;
		void onMouseWheel(UI::MouseEvent& event) override
		{
			WheelView::onMouseWheel(event);
			if(wheels == leaveAt)
			{
				getWindow()->removeView(this);
				release();
			}
		}
		int32 leaveAt = 1;
	};
	for(int32 leaveAt : {1, 2})
	{
		SCOPED_TRACE(leaveAt);
		installed.clock.now += 5000;
		auto* leaving = new LeavingWheelView(Rect(0, 0, 40, 40), "leaving");
		leaving->leaveAt = leaveAt;
		window->addView(leaving);
		UI::MouseEvent event;
		event.position = {10, 10};
		event.deltaY = 1;
		for(int32 turn = 0; turn < leaveAt; turn++)
			EXPECT_TRUE(desktop->dispatchMouseWheel(window, event));
		EXPECT_EQ(desktop->getWheelTarget(), nullptr);
		EXPECT_EQ(window->getChildCount(), 0);
		EXPECT_FALSE(desktop->dispatchMouseWheel(window, event)) << "nothing left to reach";
	}
}

TEST_F(DesktopCursorTest, WheelEventsAreTimedByTheStampTheyCarry)
{
	InstalledWheelClock installed(application);
	ManualClock& clock = installed.clock;
	auto* left = new WheelView(Rect(0, 0, 12, 40), "left");
	auto* right = new WheelView(Rect(12, 0, 40, 40), "right");
	window->addView(left);
	window->addView(right);

	// A stamp is the event's time whatever the clock says; an event without one is timed by the
	// clock, whose readings are what stamps are made of.
	const struct
	{
		int64 stamp;
		uint32 clockNow;
		double x;
		const char* expected;
		const char* what;
	} steps[] = {
	    {10000, 5000, 10, "left", "the first event searches"},
	    {10999, 5000, 14, "left", "stamped 999 ms later: the same view, the clock not looked at"},
	    {11500, 90000, 14, "left", "stamped 501 ms later, though the clock is far on"},
	    {12501, 12501, 14, "right", "stamped 1001 ms later: a new search"},
	    {0, 13500, 10, "right", "unstamped, 999 ms later on the clock"},
	    {0, 14501, 10, "left", "unstamped, 1001 ms later on the clock: a new search"},
	    {15000, 0, 14, "left", "stamped 499 ms after that clock reading"},
	    // Stamps keep their low 32 bits, which wrap: the time between two still counts.
	    {0xFFFFFED4, 0, 14, "right", "far later, just before the wrap: a new search"},
	    {0x100000200, 0, 10, "right", "812 ms later across the wrap: the same gesture"},
	    {0x100000600, 0, 10, "left", "1024 ms after that: a new search"},
	    {0x1FFFFFF00, 0, 10, "left", "far later, just before the next wrap: a new search"},
	    {0x200000400, 0, 14, "right", "1280 ms later across the wrap: a new search"},
	};
	for(const auto& step : steps)
	{
		SCOPED_TRACE(step.what);
		clock.now = step.clockNow;
		const int32 leftBefore = left->wheels;
		UI::MouseEvent event;
		event.position = {step.x, 10};
		event.deltaY = 1;
		event.time = step.stamp;
		EXPECT_TRUE(desktop->dispatchMouseWheel(window, event));
		WheelView* reached = left->wheels != leftBefore ? left : right;
		EXPECT_EQ(reached->label, step.expected);
	}

	// The window's peer stamps what the platform delivers from the same clock.
	IPtr<UWindow> opened = owned(new UWindow(Rect(100, 100, 200, 160), 0, u"wheel"));
	auto* stamped = new WheelView(Rect(0, 0, 100, 60), "stamped");
	opened->addView(stamped);
	opened->open();
	HeadlessTesting::HeadlessWindow* platform = platformOf(*opened);
	ASSERT_NE(platform, nullptr);
	clock.now = 70000;
	controller->postWheel(platform, 5, 10, 0, 1);
	controller->processAll();
	EXPECT_EQ(stamped->wheels, 1);
	EXPECT_EQ(stamped->lastTime, 70000);
	opened->close();
}

} // namespace Quillmark
