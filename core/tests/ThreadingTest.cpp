#include "core/JobQueue.h"
#include "core/Thread.h"

#include "platform/host/RunLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <dirent.h>
#include <fstream>
#include <string>

using namespace Quillmark;
using namespace Quillmark::Threading;

namespace {

std::unique_ptr<Runnable> runnableOf(std::function<void()> body)
{
	return Core::Detail::makeUniqueFunction<void()>(std::move(body));
}

// Compares the name with that of the process's threads as Linux lists them under /proc. A thread
// that ends during the walk fails to open or read and is passed over. Only an exact match counts,
// so a long name has to be given in its shortened form.
bool someThreadIsNamed(const std::string& name)
{
	DIR* tasks = opendir("/proc/self/task");
	if(!tasks)
		return false;
	bool found = false;
	while(dirent* task = readdir(tasks))
	{
		std::ifstream comm(std::string("/proc/self/task/") + task->d_name + "/comm");
		std::string text;
		if(std::getline(comm, text) && text == name)
			found = true;
	}
	closedir(tasks);
	return found;
}

TEST(ThreadTest, StartReturnsOnlyAfterTheThreadNamedItself)
{
	auto gate = Semaphore::create(0);
	std::atomic<bool> ran{false};
	auto body = runnableOf([&] {
		ran = true;
		gate->wait(-1);
	});
	auto thread = Thread::create("KPXSoundScanner", body);
	ASSERT_NE(thread, nullptr);
	// create takes the body over and leaves the caller's pointer null.
	EXPECT_EQ(body, nullptr);
	EXPECT_FALSE(ran.load()); // created suspended
	thread->start();
	// Looked up at once with no retry, so it holds only if start waits for the thread to set its
	// name.
	EXPECT_TRUE(someThreadIsNamed("KPXSoundScanner"));
	gate->signal(1);
	thread->join();
	EXPECT_TRUE(ran.load());
}

TEST(ThreadTest, LongNamesAreShortenedToWhatTheSystemKeeps)
{
	auto gate = Semaphore::create(0);
	auto body = runnableOf([&] { gate->wait(-1); });
	auto thread = Thread::create("ConcurrencyIteratorThread", body);
	thread->start();
	// Linux keeps 15 characters of a thread name, and "ConcurrencyIter" is exactly that long.
	EXPECT_TRUE(someThreadIsNamed("ConcurrencyIter"));
	gate->signal(1);
	thread->join();
}

TEST(ThreadTest, AThreadDeletedBeforeStartNeverRunsItsBody)
{
	std::atomic<bool> ran{false};
	auto body = runnableOf([&] { ran = true; });
	auto thread = Thread::create("Unstarted", body);
	thread.reset();
	EXPECT_FALSE(ran.load());
}

TEST(ThreadTest, PriorityLevelsSelectQoSClasses)
{
	auto body = runnableOf([] {});
	auto plain = Thread::create("Plain", body);
	EXPECT_EQ(plain->getQoSClass(), kQoSNone);
	auto body2 = runnableOf([] {});
	auto inheriting = Thread::createInheritingQoS("Inheriting", body2);
	EXPECT_EQ(inheriting->getQoSClass(), kQoSDefault);
	struct Case
	{
		int32 level;
		// Level 1 comes last, after levels that chose other classes, so its default class must
		// really be set and can't be left over from the start.
		uint32 expected;
	} cases[] = {{0, kQoSUtility}, {2, kQoSUserInteractive}, {3, kQoSUserInteractive}, {-1, kQoSUserInteractive}, {1, kQoSDefault}};
	for(const Case& c : cases)
	{
		inheriting->setPriority(c.level);
		EXPECT_EQ(inheriting->getQoSClass(), c.expected) << c.level;
	}
	// A thread made without inheriting has no class, and setting a priority doesn't give it one.
	plain->setPriority(3);
	EXPECT_EQ(plain->getQoSClass(), kQoSNone);
	plain->start();
	plain->join();
	inheriting->start();
	inheriting->join();
}

TEST(SemaphoreTest, CountsAndTimesOut)
{
	auto semaphore = Semaphore::create(2);
	ASSERT_NE(semaphore, nullptr);
	// The count of 2 is used up by these two waits. After that a wait of 0 fails at once and a
	// wait of 20 fails when its time is up.
	EXPECT_TRUE(semaphore->wait(0));
	EXPECT_TRUE(semaphore->wait(-1));
	EXPECT_FALSE(semaphore->wait(0));
	EXPECT_FALSE(semaphore->wait(20));
	// Zero and negative amounts add nothing, so the next wait still fails.
	semaphore->signal(0);
	semaphore->signal(-3);
	EXPECT_FALSE(semaphore->wait(0));
	semaphore->signal(1);
	EXPECT_TRUE(semaphore->wait(10));
}

TEST(MutexTest, IsRecursive)
{
	auto mutex = Mutex::create();
	ASSERT_NE(mutex, nullptr);
	mutex->lock();
	// A mutex that was not recursive would block here for good, since the same thread already
	// holds it.
	mutex->lock();
	mutex->unlock();
	mutex->unlock();
	Mutex inPlace;
	EXPECT_TRUE(inPlace.init());
}

// Job queue ------------------------------------------------------------------------------

// A worker whose thread is the one that created it.
class TestWorker : public Model::IQueueWorker
{
public:
	void wake() override { wakes++; }
	bool isWorkerThread() override { return isCurrentThread(owner); }
	// Atomic because posting threads call wake while the test reads the count.
	std::atomic<int> wakes{0};
	// Set while the object is constructed, so the constructing thread counts as the worker.
	uint64 owner = getCurrentThreadId();
};

TEST(JobQueueTest, PerformWithoutWorkerRunsAtOnceAndKeepsTheJob)
{
	JobQueue queue;
	int runs = 0;
	Model::JobPtr job = Model::makeJob([&] { runs++; });
	EXPECT_TRUE(queue.perform(job));
	EXPECT_EQ(runs, 1);
	// The job stays with the caller after perform, while post takes it.
	EXPECT_NE(job, nullptr);
	EXPECT_EQ(queue.pendingCount(), 0u);
}

TEST(JobQueueTest, PerformOnTheWorkerThreadRunsAtOnce)
{
	TestWorker worker;
	JobQueue queue(&worker);
	int runs = 0;
	Model::JobPtr job = Model::makeJob([&] { runs++; });
	EXPECT_TRUE(queue.perform(job));
	EXPECT_EQ(runs, 1);
	EXPECT_EQ(worker.wakes.load(), 0);
}

TEST(JobQueueTest, PerformFromAnotherThreadWaitsForTheWorker)
{
	TestWorker worker;
	JobQueue queue(&worker);
	std::atomic<bool> jobRan{false};
	std::atomic<bool> returned{false};
	// Starts as true, so the false checked at the end must have come from perform.
	std::atomic<bool> result{true};
	auto body = runnableOf([&] {
		Model::JobPtr job = Model::makeJob([&] { jobRan = true; });
		result = queue.perform(job);
		returned = true;
	});
	auto caller = Thread::create("Caller", body);
	caller->start();
	// Waits until the job is queued; processing earlier could find an empty queue and leave the
	// caller blocked.
	while(queue.pendingCount() == 0)
		Threading::sleep(1);
	// Gives perform time to return too early, which the next check would notice.
	Threading::sleep(20);
	EXPECT_FALSE(returned.load());
	EXPECT_EQ(worker.wakes.load(), 1);
	EXPECT_EQ(queue.processAll(), 0u);
	caller->join();
	EXPECT_TRUE(jobRan.load());
	EXPECT_TRUE(returned.load());
	// False means the job was not run by the calling thread. A cleared job gives false too, so the
	// result alone doesn't tell whether the job ran.
	EXPECT_FALSE(result.load());
}

TEST(JobQueueTest, ClearReleasesACallerWaitingInPerform)
{
	TestWorker worker;
	JobQueue queue(&worker);
	std::atomic<bool> jobRan{false};
	std::atomic<bool> result{true};
	auto body = runnableOf([&] {
		Model::JobPtr job = Model::makeJob([&] { jobRan = true; });
		result = queue.perform(job);
	});
	auto caller = Thread::create("Caller", body);
	caller->start();
	while(queue.pendingCount() == 0)
		Threading::sleep(1);
	queue.clear();
	caller->join(); // would hang if the caller were not released
	EXPECT_FALSE(jobRan.load());
	EXPECT_FALSE(result.load());
}

TEST(JobQueueTest, ProcessAllRunsOnlyTheJobsPendingWhenItStarted)
{
	TestWorker worker;
	JobQueue queue(&worker);
	std::string order;
	for(char name : {'a', 'b', 'c'})
	{
		// The name is captured by value because the job runs after this loop step has ended.
		Model::JobPtr job = Model::makeJob([&, name] {
			order += name;
			if(name == 'b')
			{
				Model::JobPtr more = Model::makeJob([&] { order += 'd'; });
				queue.post(more);
			}
		});
		queue.post(job);
		EXPECT_EQ(job, nullptr);
	}
	EXPECT_EQ(worker.wakes.load(), 3);
	// Job b posts d while the queue is being processed. The d stays behind, and the 1 returned is
	// the count still pending.
	EXPECT_EQ(queue.processAll(), 1u);
	EXPECT_EQ(order, "abc");
	EXPECT_EQ(queue.pendingCount(), 1u);
	EXPECT_EQ(queue.processOne(), 0u);
	EXPECT_EQ(order, "abcd");
	// An empty queue also returns 0 and runs nothing.
	EXPECT_EQ(queue.processOne(), 0u);
}

TEST(JobQueueTest, ClearAndDestructionDeletePendingJobsUnrun)
{
	struct Tracked
	{
		int* runs;
		int* deaths;
		Tracked(int* runs, int* deaths) : runs(runs), deaths(deaths) {}
		// The source gives up its counter, so moving the object into the job doesn't count as a
		// death; only the last holder does.
		Tracked(Tracked&& other) noexcept : runs(other.runs), deaths(other.deaths) { other.deaths = nullptr; }
		~Tracked()
		{
			if(deaths)
				++*deaths;
		}
		void operator()() { ++*runs; }
	};
	int runs = 0, deaths = 0;
	{
		JobQueue queue;
		for(int i = 0; i < 2; i++)
		{
			Model::JobPtr job = Model::makeJob(Tracked(&runs, &deaths));
			queue.post(job);
		}
		queue.clear();
		EXPECT_EQ(deaths, 2);
		// This one is left pending, so the queue's destructor at the end of the block has to
		// delete it and bring the count to 3.
		Model::JobPtr job = Model::makeJob(Tracked(&runs, &deaths));
		queue.post(job);
	}
	EXPECT_EQ(deaths, 3);
	EXPECT_EQ(runs, 0);
}

TEST(EventQueueTest, JobsPostedFromAWorkerThreadRunOnTheMainRunLoop)
{
	// Connects the queue to the main run loop, which is what runs the job further down.
	attachJobQueueToMainRunLoop();
	EventQueue events;
	EXPECT_TRUE(events.isQueueThread()); // tests run on the process's main thread

	std::atomic<uint64> ranOn{0};
	auto body = runnableOf([&] {
		Model::JobPtr job = Model::makeJob([&] { ranOn = getCurrentThreadId(); });
		events.post(job);
	});
	auto poster = Thread::create("Poster", body);
	poster->start();
	poster->join();
	// The poster has already ended, so the job can't depend on that thread. The five seconds keep
	// a lost job from hanging the test.
	auto outcome = Host::RunLoop::main().runUntil([&] { return ranOn.load() != 0; }, std::chrono::milliseconds(5000));
	EXPECT_EQ(outcome, Host::RunLoop::RunResult::finished);
	EXPECT_TRUE(isCurrentThread(ranOn.load()));

	// On the queue's own thread `perform` runs at once, and the event queue deletes the job.
	int runs = 0;
	Model::JobPtr job = Model::makeJob([&] { runs++; });
	EXPECT_TRUE(events.perform(job));
	EXPECT_EQ(runs, 1);
	EXPECT_EQ(job, nullptr);
}

} // namespace
