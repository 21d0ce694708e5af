// Timers: "Timer" ticks from the main run loop, restarting and killing, one-shot messages
// riding on the controller's "Idle", and the 31-bit clock comparison.

#include "base/CmArray.h"
#include "base/FMessage.h"
#include "gui/app/UController.h"
#include "gui/view/UTimer.h"
#include "platform/host/RunLoop.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Quillmark {

namespace {

class TimerTarget : public CmObject
{
public:
	int32 notify(FMessage* message) override
	{
		names.push_back(message->getName());
		if(onMessage)
			onMessage(*message);
		return 1;
	}
	std::vector<std::string> names;
	std::function<void(FMessage&)> onMessage;
};

// An object whose end is observable.
class CountedMessage : public FMessage
{
public:
	CountedMessage(const char8* name, int32& alive) : FMessage(name), alive(alive) { ++alive; }
	~CountedMessage() override { --alive; }
	int32& alive;
};

} // namespace

TEST(TimerTest, TicksRestartsAndKill)
{
	TimerTarget target;
	auto* timer = new UTimer(&target, 7, 5);
	ASSERT_TRUE(timer->isRunning());
	auto& loop = Host::RunLoop::main();
	loop.runUntil([&] { return target.names.size() >= 2; }, std::chrono::seconds(10));
	ASSERT_GE(target.names.size(), 2u);
	EXPECT_EQ(target.names[0], "Timer");

	EXPECT_TRUE(timer->stop());
	EXPECT_FALSE(timer->stop());
	EXPECT_FALSE(timer->isRunning());
	// 0 keeps the interval given at construction; another one is stored.
	EXPECT_TRUE(timer->start(0));
	EXPECT_EQ(timer->getInterval(), 5);
	EXPECT_TRUE(timer->start(250));
	EXPECT_EQ(timer->getInterval(), 250);

	// A copy runs a platform timer of its own: stopping one leaves the other running.
	UTimer* copy = static_cast<UTimer*>(timer->clone());
	EXPECT_TRUE(copy->isRunning());
	EXPECT_EQ(copy->getTag(), 7);
	copy->kill();
	EXPECT_TRUE(timer->isRunning());

	// Killed from its own handler: no tick afterwards.
	timer->start(5);
	size_t ticks = 0;
	target.onMessage = [&](FMessage& message) {
		++ticks;
		if(auto* self = static_cast<UTimer*>(message.getObject("Timer")))
			self->kill();
	};
	loop.runUntil([&] { return ticks >= 1; }, std::chrono::seconds(10));
	loop.run(std::chrono::milliseconds(30));
	EXPECT_EQ(ticks, 1u);
}

TEST(TimerTest, MessageTimersFireOnIdleOrAreCancelled)
{
	auto& controller = UController::instance();
	TimerTarget target;
	int32 alive = 0;
	// Delay 0: the first idle message delivers.
	auto* timer = new UMessageTimer(&target, 0, new CountedMessage("Later", alive));
	EXPECT_TRUE(controller.hasListener(timer));
	controller.sendIdle();
	EXPECT_EQ(target.names, std::vector<std::string>{"Later"});
	EXPECT_EQ(alive, 0);
	EXPECT_FALSE(controller.hasListener(timer));

	// Released before it is due: never delivered, cleaned up on the next idle message.
	auto* cancelled = new UMessageTimer(&target, 100000, new CountedMessage("Never", alive));
	cancelled->release();
	EXPECT_EQ(alive, 1);
	controller.sendIdle();
	EXPECT_EQ(alive, 0);
	EXPECT_EQ(target.names.size(), 1u);

	// Not due yet: it waits.
	auto* waiting = new UMessageTimer(&target, 100000, new CountedMessage("Waiting", alive));
	controller.sendIdle();
	EXPECT_EQ(alive, 1);
	EXPECT_EQ(waiting->notify(nullptr), 0);
	waiting->release();
	controller.sendIdle();
	EXPECT_EQ(alive, 0);

	// A pending list that shares its elements holds the timer until it fires.
	IPtr<CmArray> pending = owned(new CmArray);
	pending->setOwnership(CmContainer::kShared);
	auto* listed = new UMessageTimer(&target, 0, new CountedMessage("Listed", alive), pending);
	listed->release();
	EXPECT_EQ(pending->count(), 1);
	controller.sendIdle();
	EXPECT_EQ(pending->count(), 0);
	EXPECT_EQ(alive, 0);
	EXPECT_EQ(target.names.back(), "Listed");
}

TEST(TimerTest, ThirtyOneBitClock)
{
	const struct
	{
		uint32 a, b;
		bool later;
	} cases[] = {
	    {5, 0x7FFFFFFFu - 15, true}, {0x40000001u, 0, false}, {7, 7, false}, {8, 7, true}, {0x40000000u, 0, true},
	    {0x7FFFFFFFu - 15, 5, false},
	};
	for(const auto& entry : cases)
		EXPECT_EQ(isTimeLater(entry.a, entry.b), entry.later) << entry.a << " " << entry.b;
	EXPECT_LE(getTimeoutClock(), 0x7FFFFFFFu);
	EXPECT_FALSE(isTimedOut(makeTimeout(100000)));
	EXPECT_TRUE(isTimedOut(makeTimeout(-10)));
}

} // namespace Quillmark
