/*
 * Pins down what one update pass runs and in which order: queued notifications, posted messages,
 * the notifications these cause, then jobs. The fixture's dependent, receiver and jobs write into
 * one log, so comparing that vector checks order and completeness together. Passes are started by
 * hand through performUpdates, except in the timer test, which lets the host's run loop drive
 * them. The last test does without the fixture and checks how the default event queue is
 * registered, given another worker and taken out again.
 */
#include "ValueTestSupport.h"

#include "base/FMessenger.h"
#include "core/ComponentContext.h"
#include "core/JobQueue.h"
#include "core/NoEventQueue.h"
#include "base/values/IntValue.h"
#include "gui/UpdateTimer.h"
#include "platform/host/RunLoop.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Quillmark;
using namespace Quillmark::Testing;
using namespace std::chrono_literals;

namespace {

using Log = std::vector<std::string>;

// A control that writes every change of its value into the log.
class LoggingDependent : public FObject
{
public:
	explicit LoggingDependent(Log& log) : log(log) {}
	void update(FUnknown*, int32 message) override { log.push_back("update " + std::to_string(message)); }
	Log& log;
};

// A receiver of posted messages; handling one changes a value, whose notification is queued.
class LoggingReceiver : public CmObject
{
public:
	LoggingReceiver(Log& log, Binding::Value& value) : log(log), value(value) {}
	int32 notify(FMessage* message) override
	{
		log.push_back(std::string("message ") + message->getName());
		value.setValue(value.getValue() + 1);
		return 1;
	}
	Log& log;
	Binding::Value& value;
};

// Messenger, pending jobs and a watched value, all made and cleared for one test.
class UpdatePass : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// An existing instance is reused; messenger then stays null, and the other methods go
		// through instance() either way.
		if(!FMessenger::instance())
			messenger = std::make_unique<FMessenger>();
		Threading::getJobQueue().clear();
		value.addDependent(&control);
	}
	void TearDown() override
	{
		// Control and receiver are members too: both are detached, and jobs that did not run are
		// dropped, before the fixture they point into is destroyed.
		value.removeDependent(&control);
		FMessenger::instance()->removeMessages(&receiver);
		Threading::getJobQueue().clear();
	}
	void post(const char8* name) { FMessenger::instance()->postMessage(&receiver, new FMessage(name), false, 0); }
	void queueJob(const std::string& name)
	{
		Model::JobPtr job = Model::makeJob([this, name] { log.push_back("job " + name); });
		Threading::getJobQueue().post(job);
	}

	std::unique_ptr<FMessenger> messenger;
	Log log;
	Binding::IntValue value{0, 100};
	LoggingDependent control{log};
	LoggingReceiver receiver{log, value};
};

} // namespace

TEST_F(UpdatePass, SuspendedLeavesEveryQueueAlone)
{
	value.setValue(1);
	post("Hello");
	queueJob("one");
	bool suspended = true;
	UpdateTimer::performUpdates(suspended, true);
	EXPECT_TRUE(log.empty());
	EXPECT_EQ(Threading::getJobQueue().pendingCount(), 1u);
	suspended = false;
	// The 1 in both update entries is the message number, not the value: handling Hello raises the
	// value from 1 to 2, yet the second entry reads the same.
	UpdateTimer::performUpdates(suspended, true);
	// Notifications, then messages, then the notifications these queued, then jobs.
	EXPECT_EQ(log, (Log{"update 1", "message Hello", "update 1", "job one"}));
}

TEST_F(UpdatePass, JobsWaitWhenNotAskedFor)
{
	queueJob("later");
	UpdateTimer::performUpdates(false, false);
	EXPECT_TRUE(log.empty());
	UpdateTimer::performUpdates(false, true);
	EXPECT_EQ(log, (Log{"job later"}));
}

TEST_F(UpdatePass, JobsQueuedByJobsRunInTheNextPass)
{
	Model::JobPtr job = Model::makeJob([this] {
		log.push_back("job first");
		queueJob("second");
	});
	Threading::getJobQueue().post(job);
	// A job posted by a running job waits for the next pass, so one that keeps posting itself
	// cannot hold a pass open.
	UpdateTimer::performUpdates(false, true);
	EXPECT_EQ(log, (Log{"job first"}));
	UpdateTimer::performUpdates(false, true);
	EXPECT_EQ(log, (Log{"job first", "job second"}));
}

TEST_F(UpdatePass, TimerRunsThePassUnlessSuspended)
{
	UpdateTimer timer;
	ASSERT_TRUE(timer.isRunning());
	timer.setSuspended(true);
	queueJob("ticked");
	Host::RunLoop::main().run(300ms);
	EXPECT_TRUE(log.empty());
	timer.setSuspended(false);
	// Ends at the first log entry; the 5 s are an upper limit, not a wait.
	EXPECT_EQ(Host::RunLoop::main().runUntil([&] { return !log.empty(); }, 5s), Host::RunLoop::RunResult::finished);
	EXPECT_EQ(log, (Log{"job ticked"}));
}

namespace {

// Gives a fixed answer to isWorkerThread, so the queue's own answer tells which of the two workers
// it asked.
class TestWorker : public Model::IQueueWorker
{
public:
	explicit TestWorker(bool onWorkerThread) : onWorkerThread(onWorkerThread) {}
	void wake() override {}
	bool isWorkerThread() override { return onWorkerThread; }
	bool onWorkerThread;
};

} // namespace

TEST(DefaultEventQueue, RegistersOnceAndReplacesTheWorker)
{
	// The workers below live on the stack, so the previous one has to be back in place before the
	// test returns.
	Model::IQueueWorker* previous = Threading::getJobQueue().getWorker();
	Core::IAppContext* context = Core::getAppContext();
	// A test that asked for the queue before any context existed left the default bound without
	// a listener for registrations: bind afresh now that the context is there.
	Core::getComponent<Model::IEventQueue, Model::NoEventQueue>(true);
	EXPECT_FALSE(Model::getEventQueue()->isQueueThread());

	TestWorker first(false);
	TestWorker second(true);
	Model::registerDefaultEventQueue(*context, &first);
	Core::FoundComponent found = context->find(Core::StringView(Model::IEventQueue::interfaceName));
	ASSERT_NE(found.object, nullptr);
	Model::registerDefaultEventQueue(*context, &second);
	EXPECT_EQ(context->find(Core::StringView(Model::IEventQueue::interfaceName)).object, found.object);
	EXPECT_EQ(Threading::getJobQueue().getWorker(), &second);

	Model::IEventQueue* queue = Model::getEventQueue();
	// The registry hands out an untyped pointer, so its address must be that of the IEventQueue
	// interface itself.
	EXPECT_EQ(static_cast<void*>(queue), found.object);
	EXPECT_TRUE(queue->isQueueThread());

	context->registry().remove(Core::StringView(Model::IEventQueue::interfaceName));
	Threading::getJobQueue().setWorker(previous);
	// With the registration gone the lookup falls back to NoEventQueue, which answers false.
	EXPECT_FALSE(Model::getEventQueue()->isQueueThread());
}
