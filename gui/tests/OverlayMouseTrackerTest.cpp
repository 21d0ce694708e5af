// The overlay mouse tracker over two overlapping toasts in a headless window: the scripted
// pointer and buttons are polled every 25 ms of the test clock and turned into the notices of
// the overlay under the pointer.

#include "OverlayTestSupport.h"

#include "gui/app/UDesktop.h"

namespace Quillmark::AppUI::Overlays::Testing {

class OverlayMouseTrackerTest : public OverlayTest
{
protected:
	using Log = std::vector<Notice>;

	// Toast A covers (40, 30)-(140, 70) of the window, the newer toast B (60, 50)-(160, 90).
	void SetUp() override
	{
		OverlayTest::SetUp();
		openTargetWindow();
		toast = Core::ReferencePtr<CountingToast>::adopt(new CountingToast);
		a = getProvider().show(paramsFor(addTarget(Rect(40, 30, 140, 60)), Rect(0, 0, 100, 40), toast.get(), 0.5));
		b = getProvider().show(paramsFor(addTarget(Rect(60, 50, 160, 80)), Rect(0, 0, 100, 40), toast.get(), 0.5));
		ASSERT_GT(a, 0);
		ASSERT_GT(b, 0);
		ASSERT_TRUE(UDesktop::getInstance()->getActiveWindow() || UDesktop::getInstance()->getMainWindow());
		at(5, 5);
	}
	void TearDown() override
	{
		toast.reset();
		OverlayTest::TearDown();
	}
	// The pointer to a window point, then one poll.
	void at(double x, double y)
	{
		mouse(Record::kMove, x, y, uint16(controller->getMouseButtons()));
		step(ProviderImpl::kTrackerPeriod);
	}
	void buttons(uint32 held)
	{
		controller->setMouseButtons(held);
		step(ProviderImpl::kTrackerPeriod);
	}
	std::vector<int32> states() const { return MouseTracker::instance().getStateKinds(); }

	Core::ReferencePtr<CountingToast> toast;
	int64 a = 0;
	int64 b = 0;
};

TEST_F(OverlayMouseTrackerTest, AGestureOverOneToastGivesItsNoticesInOrder)
{
	using K = MouseTracker::StateKind;
	at(50, 40);
	EXPECT_EQ(states(), (std::vector<int32>{K::kNeutral, K::kInside}));
	const MouseSample& sample = MouseTracker::instance().getSample();
	EXPECT_EQ(sample.overlayId, a);
	// In the overlay's coordinates: its frame starts 12 pixels before the toast.
	EXPECT_DOUBLE_EQ(sample.x, 50 - 28);
	EXPECT_DOUBLE_EQ(sample.y, 40 - 18);
	EXPECT_EQ(sample.reserved1, 0);
	EXPECT_EQ(sample.reserved2, 0);
	EXPECT_EQ(sample.valid, 1);

	at(52, 40);
	buttons(1);
	EXPECT_EQ(states(), (std::vector<int32>{K::kNeutral, K::kInside, K::kPressed}));
	at(54, 41);
	EXPECT_EQ(states(), (std::vector<int32>{K::kNeutral, K::kInside, K::kPressed, K::kDragged}));
	EXPECT_EQ(MouseTracker::capturedId(), a);
	at(56, 42);
	buttons(0);
	EXPECT_EQ(MouseTracker::capturedId(), 0);
	EXPECT_EQ(states(), (std::vector<int32>{K::kNeutral, K::kInside}));
	at(5, 5);
	EXPECT_EQ(states(), (std::vector<int32>{K::kNeutral}));
	EXPECT_EQ(noticeLog(), (Log{{a, "entered"}, {a, "moved"}, {a, "pressed"}, {a, "dragged"}, {a, "released"}, {a, "exited"}}));
}

// A press outside every toast and a drag into one starts neither a press nor a drag.
TEST_F(OverlayMouseTrackerTest, APressOutsideThenADragInsideOnlyEnters)
{
	buttons(1);
	at(50, 40);
	at(52, 40);
	EXPECT_EQ(states(), (std::vector<int32>{MouseTracker::kNeutral, MouseTracker::kInside}));
	EXPECT_EQ(noticeLog(), (Log{{a, "entered"}, {a, "moved"}}));
	buttons(0);
}

TEST_F(OverlayMouseTrackerTest, ADragBringsAHidingToastBackAndLeavesAWaitingOneAlone)
{
	at(50, 40);
	buttons(1);
	at(52, 41);
	EXPECT_EQ(stepOf(a), Overlay::kWait) << "a drag over a waiting toast changes nothing";
	buttons(0);

	getProvider().hide(a);
	ASSERT_EQ(stepOf(a), Overlay::kHide);
	buttons(1);
	at(54, 41);
	EXPECT_EQ(stepOf(a), Overlay::kShow);
	buttons(0);
}

TEST_F(OverlayMouseTrackerTest, TheDraggedToastWinsTheHitTestWhereANewerOneCoversIt)
{
	at(110, 60);
	EXPECT_EQ(MouseTracker::instance().getSample().overlayId, b) << "the newest toast first";
	at(50, 40);
	at(51, 40);
	buttons(1);
	at(52, 41);
	at(110, 60);
	EXPECT_EQ(MouseTracker::instance().getSample().overlayId, a);
	buttons(0);
	EXPECT_EQ(noticeLog(), (Log{{b, "entered"}, {b, "exited"}, {a, "entered"}, {a, "pressed"}, {a, "dragged"},
	                             {a, "released"}}));
}

// From one toast straight onto another within one poll: Inside pops; the next move enters.
TEST_F(OverlayMouseTrackerTest, MovingFromToastToToastExitsFirstAndEntersOnTheNextMove)
{
	at(50, 40);
	at(150, 85);
	EXPECT_EQ(states(), (std::vector<int32>{MouseTracker::kNeutral}));
	at(151, 85);
	EXPECT_EQ(noticeLog(), (Log{{a, "entered"}, {a, "exited"}, {b, "entered"}}));
}

TEST_F(OverlayMouseTrackerTest, NothingIsToldWhileNoWindowCanBeSampled)
{
	UDesktop* desktop = UDesktop::getInstance();
	UWindow* active = desktop->getActiveWindow();
	UWindow* main = desktop->getMainWindow();
	at(50, 40);
	desktop->setActiveWindow(nullptr);
	desktop->setMainWindow(nullptr);
	if(desktop->getActiveWindow() || desktop->getMainWindow())
		GTEST_SKIP() << "the desktop keeps a window in its roles";
	for(int32 poll = 0; poll < 4; ++poll)
		at(52 + poll, 40);
	EXPECT_EQ(noticeLog(), (Log{{a, "entered"}}));
	desktop->setActiveWindow(active);
	desktop->setMainWindow(main);
	at(60, 40);
	EXPECT_EQ(noticeLog(), (Log{{a, "entered"}, {a, "moved"}}));
}

// An overlay that ends from its own notice is skipped from then on.
TEST_F(OverlayMouseTrackerTest, AnOverlayEndedByItsOwnNoticeIsSkipped)
{
	LoggingOverlay::onNotice() = [](LoggingOverlay& overlay, const std::string& what) {
		if(what == "pressed")
			overlay.cleanup();
	};
	at(50, 40);
	buttons(1);
	EXPECT_EQ(getProvider().findOverlay(a), nullptr);
	at(52, 41);
	buttons(0);
	at(5, 5);
	EXPECT_EQ(noticeLog(), (Log{{a, "entered"}, {a, "pressed"}}));
	EXPECT_EQ(states(), (std::vector<int32>{MouseTracker::kNeutral}));
}

} // namespace Quillmark::AppUI::Overlays::Testing
