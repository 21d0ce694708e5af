// The controller's idle turn (throttling, no re-entry, suspension), its busy flag and platform
// answers, and the desktop's main window that goes away with its window.

#include "base/FMessage.h"
#include "base/FMessenger.h"
#include "core/ComponentContext.h"
#include "core/ProcessClock.h"
#include "gui/app/UController.h"
#include "gui/app/UDesktop.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace Quillmark {

namespace ControllerIdleTesting {

struct SteppingClock : Time::IProcessClock
{
	uint32 now = 1000;
	int64 nanoseconds() override { return int64(now) * 1000000; }
	int64 milliseconds() override { return now; }
	uint32 processMilliseconds() override { return now; }
};

class IdleListener : public CmObject
{
public:
	int32 notify(FMessage* message) override
	{
		if(message && message->nameEquals("Idle"))
		{
			++idles;
			sawInIdle = UController::instance().isInIdle();
			if(onIdle)
				onIdle();
		}
		else if(message && message->nameEquals("Posted"))
			++posted;
		return 1;
	}
	int32 idles = 0;
	int32 posted = 0;
	bool sawInIdle = false;
	std::function<void()> onIdle;
};

class ControllerIdleTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		if(!FMessenger::instance())
			messenger = std::make_unique<FMessenger>();
		Core::IAppContext* root = Core::createAppContext();
		// Bound afresh, so that the clock registered next is the one answered.
		Time::installDefaultProcessClock();
		root->registry().set(Core::makeBorrowedRecord<Time::IProcessClock>(&clock));
		UController::instance().addListener(&listener);
	}
	void TearDown() override
	{
		UController::instance().removeListener(&listener);
		UController::instance().setIdleSuspended(false);
		FMessenger::instance()->removeMessages(&listener);
		Core::createAppContext();
		Time::installDefaultProcessClock();
	}
	std::unique_ptr<FMessenger> messenger;
	SteppingClock clock;
	IdleListener listener;
};

} // namespace ControllerIdleTesting

using namespace ControllerIdleTesting;

TEST_F(ControllerIdleTest, ThrottledTurnsWaitTenMillisecondsUnthrottledOnesAlwaysRun)
{
	UController& controller = UController::instance();
	EXPECT_FALSE(controller.isInIdle());
	// Whatever turn ran before this test, an unthrottled one starts the interval here.
	EXPECT_TRUE(controller.doIdle(false));
	EXPECT_EQ(listener.idles, 1);
	EXPECT_TRUE(listener.sawInIdle);
	EXPECT_FALSE(controller.isInIdle());

	const struct
	{
		uint32 step;
		int32 idles;
	} cases[] = {{3, 1}, {2, 2}, {4, 2}, {1, 3}};
	for(const auto& entry : cases)
	{
		clock.now += entry.step;
		EXPECT_TRUE(controller.doIdle(true));
		EXPECT_EQ(listener.idles, entry.idles) << "at " << clock.now;
	}
	EXPECT_TRUE(controller.doIdle(false));
	EXPECT_EQ(listener.idles, 4);

	// The clock went back by more than an interval: the next turn runs rather than waiting.
	clock.now -= 100;
	EXPECT_TRUE(controller.doIdle(true));
	EXPECT_EQ(listener.idles, 4);
	EXPECT_TRUE(controller.doIdle(true));
	EXPECT_EQ(listener.idles, 5);
}

TEST_F(ControllerIdleTest, TheThrottleCountsOnAcrossTheClocksWrap)
{
	// The process clock's 32 bits wrap after 49.7 days (and pass the signed limit after 24.8):
	// the interval is measured across both as anywhere else.
	UController& controller = UController::instance();
	for(uint32 start : {uint32(0x7FFFFFFA), uint32(0xFFFFFFFA)})
	{
		SCOPED_TRACE(start);
		clock.now = start;
		const int32 before = listener.idles;
		EXPECT_TRUE(controller.doIdle(false));
		EXPECT_EQ(listener.idles, before + 1);
		clock.now += 3;
		controller.doIdle(true);
		EXPECT_EQ(listener.idles, before + 1) << "3 ms on, past the limit: still waiting";
		clock.now += 4;
		controller.doIdle(true);
		EXPECT_EQ(listener.idles, before + 2) << "7 ms on: the turn runs";
	}
}

TEST_F(ControllerIdleTest, ATurnIsNotReenteredButItsUpdatePassRuns)
{
	UController& controller = UController::instance();
	FMessenger* messenger = FMessenger::instance();
	ASSERT_NE(messenger, nullptr);
	bool nestedAnswer = false;
	listener.onIdle = [&] {
		messenger->postMessage(&listener, new FMessage("Posted"), false, 0);
		nestedAnswer = controller.doIdle(false);
	};
	EXPECT_TRUE(controller.doIdle(false));
	EXPECT_TRUE(nestedAnswer);
	EXPECT_EQ(listener.idles, 1);
	// The nested call delivered what the listener posted.
	EXPECT_EQ(listener.posted, 1);
	listener.onIdle = nullptr;

	// Suspended: nothing happens, not even the update pass.
	EXPECT_FALSE(controller.setIdleSuspended(true));
	messenger->postMessage(&listener, new FMessage("Posted"), false, 0);
	EXPECT_FALSE(controller.doIdle(false));
	EXPECT_EQ(listener.idles, 1);
	EXPECT_EQ(listener.posted, 1);
	EXPECT_TRUE(controller.setIdleSuspended(false));
	EXPECT_TRUE(controller.doIdle(false));
	EXPECT_EQ(listener.idles, 2);
	EXPECT_EQ(listener.posted, 2);
}

TEST(ControllerStateTest, BusyFlagAnswersTheOldValueAndPlatformAnswersHaveDefaults)
{
	UController& controller = UController::instance();
	const bool before = controller.isBusy();
	EXPECT_EQ(controller.setBusyFlag(true), before);
	EXPECT_TRUE(controller.setBusyFlag(true));
	EXPECT_TRUE(controller.setBusyFlag(false));
	EXPECT_FALSE(controller.setBusyFlag(before));

	// The null platform holds no button down and lets requests run at once.
	EXPECT_EQ(controller.getMouseButtons(), 0u);
	EXPECT_TRUE(controller.canExecuteNow());
	controller.setExecuteNowQuery([] { return false; });
	EXPECT_FALSE(controller.canExecuteNow());
	controller.setExecuteNowQuery(nullptr);
	EXPECT_TRUE(controller.canExecuteNow());

	CmObject application;
	controller.setApplication(&application);
	EXPECT_EQ(controller.getApplication(), &application);
	controller.setApplication(nullptr);
}

TEST(DesktopWindowsTest, MainWindowIsForgottenWhenItGoesAndTypesFindNothingYet)
{
	IPtr<UDesktop> desktop = owned(new UDesktop);
	EXPECT_EQ(desktop->getMainWindow(), nullptr);
	auto* window = new UWindow;
	desktop->windowAdded(window);
	desktop->setMainWindow(window);
	EXPECT_EQ(desktop->getMainWindow(), window);
	window->release();
	EXPECT_EQ(desktop->getMainWindow(), nullptr);

	IPtr<UWindow> other = owned(new UWindow);
	desktop->windowAdded(other);
	desktop->setMainWindow(other);
	desktop->setMainWindow(nullptr);
	EXPECT_EQ(desktop->getMainWindow(), nullptr);
	desktop->windowRemoved(other);
	EXPECT_EQ(desktop->findWindowByType(UWindow::kDocumentWindow), nullptr);
}

} // namespace Quillmark
