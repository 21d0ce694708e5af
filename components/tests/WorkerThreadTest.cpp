/*
 * Drives the two worker classes with jobs that write each step of their life into a shared, locked
 * Log, and then compares the lines. A Gate holds a job inside run, which lets a test fill the
 * queue, pause or terminate while the worker is known to be busy. The tests wait for particular
 * lines rather than for fixed times, except where something must be shown not to happen or leaves
 * no line. Log and Gate live on the test's stack and the jobs keep references to them, so a test
 * has to see its jobs destroyed before it returns.
 */
#include "base/FObject.h"
#include "components/FPreferWorkerThread.h"
#include "components/FWorkerThread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace Quillmark;

namespace {

// What the jobs did, in order.
class Log
{
public:
	void add(const std::string& line)
	{
		std::lock_guard<std::mutex> guard(mutex);
		lines.push_back(line);
		changed.notify_all();
	}
	// Returns a copy taken under the lock, so the caller can walk through it while a worker goes
	// on adding lines.
	std::vector<std::string> get()
	{
		std::lock_guard<std::mutex> guard(mutex);
		return lines;
	}
	bool contains(const std::string& line)
	{
		std::lock_guard<std::mutex> guard(mutex);
		return std::find(lines.begin(), lines.end(), line) != lines.end();
	}
	// Waits (at most ten seconds) for a line.
	bool waitFor(const std::string& line)
	{
		std::unique_lock<std::mutex> guard(mutex);
		// The condition is tested before the first wait, so a line that was added earlier is found
		// at once and no wake-up can be missed. After the time limit the result is false.
		return changed.wait_for(guard, std::chrono::seconds(10), [&] {
			return std::find(lines.begin(), lines.end(), line) != lines.end();
		});
	}

private:
	std::mutex mutex;
	std::condition_variable changed;
	std::vector<std::string> lines;
};

// A job can be held inside run until the gate opens.
class Gate
{
public:
	void open()
	{
		std::lock_guard<std::mutex> guard(mutex);
		isOpen = true;
		opened.notify_all();
	}
	// The gate never closes again: a job that arrives after open() passes straight through, and
	// the order of the two calls does not matter.
	void wait()
	{
		std::unique_lock<std::mutex> guard(mutex);
		opened.wait(guard, [&] { return isOpen; });
	}

private:
	std::mutex mutex;
	std::condition_variable opened;
	bool isOpen = false;
};

class Job : public FWorkClass
{
public:
	Job(Log& log, std::string name, Gate* gate = nullptr, bool openOnCancel = false)
	: log(log), name(std::move(name)), gate(gate), openOnCancel(openOnCancel)
	{
	}
	int32 run(void*) override
	{
		log.add("run " + name);
		if(gate)
			gate->wait();
		log.add("end " + name);
		return 0;
	}
	// The line is written first because it needs the members. Nothing may touch the job after the
	// delete, so whoever handed it over must not destroy it a second time.
	void destroy() override
	{
		log.add("destroy " + name);
		delete this;
	}
	// The two words in the log tell the cases apart: "cancel" when the worker is terminating,
	// "give up" otherwise. With openOnCancel the job also opens its own gate, so that a run
	// blocked in wait() can end.
	void cancel(bool terminating) override
	{
		log.add(std::string(terminating ? "cancel " : "give up ") + name);
		if(openOnCancel && gate)
			gate->open();
	}

private:
	Log& log;
	std::string name;
	Gate* gate;
	bool openOnCancel;
};

// Keeps the lines that begin with "run " and cuts those four characters off, so "run busy" becomes
// "busy" and the start order remains.
std::vector<std::string> runs(const std::vector<std::string>& lines)
{
	std::vector<std::string> out;
	for(const std::string& line : lines)
		if(line.rfind("run ", 0) == 0)
			out.push_back(line.substr(4));
	return out;
}

} // namespace

TEST(FWorkerThread, JobsRunInOrderAndAddJobFirstJumpsTheQueue)
{
	Log log;
	Gate gate;
	auto* worker = new FWorkerThread;
	EXPECT_STREQ(worker->getName(), "Worker Thread");
	worker->addJob(new Job(log, "busy", &gate), nullptr);
	// The queue may be filled only once the first job is running. If it were still waiting, the
	// job added with addJobFirst would overtake it and the expected order would be wrong.
	ASSERT_TRUE(log.waitFor("run busy"));
	for(const char* name : {"1", "2", "3"})
		worker->addJob(new Job(log, name), nullptr);
	worker->addJobFirst(new Job(log, "first"), nullptr);
	gate.open();
	// Job 3 is the last in the expected order, so when it is gone the others have run.
	ASSERT_TRUE(log.waitFor("destroy 3"));
	EXPECT_EQ(runs(log.get()), (std::vector<std::string>{"busy", "first", "1", "2", "3"}));
	worker->terminate();
}

TEST(FWorkerThread, PauseLetsTheRunningJobFinish)
{
	Log log;
	Gate gate;
	auto* worker = new FWorkerThread("Pausing", 1);
	worker->addJob(new Job(log, "A", &gate), nullptr);
	ASSERT_TRUE(log.waitFor("run A"));
	worker->addJob(new Job(log, "B"), nullptr);
	// Pausing comes before the gate opens; the other way round the worker could take B in between.
	worker->pause();
	gate.open();
	ASSERT_TRUE(log.waitFor("destroy A"));
	// B waits for resume; give the worker time to show that it does not start it.
	std::this_thread::sleep_for(std::chrono::milliseconds(100));
	EXPECT_FALSE(log.contains("run B"));
	EXPECT_EQ(worker->countWaitingJobs(), 1);
	worker->resume();
	EXPECT_TRUE(log.waitFor("destroy B"));
	worker->terminate();
}

TEST(FWorkerThread, TerminateDiscardsWaitingJobsWithoutRunningThem)
{
	Log log;
	Gate gate;
	auto* worker = new FWorkerThread;
	worker->addJob(new Job(log, "running", &gate, true), nullptr);
	ASSERT_TRUE(log.waitFor("run running"));
	worker->addJob(new Job(log, "waiting1"), nullptr);
	worker->addJob(new Job(log, "waiting2"), nullptr);
	worker->terminate();
	// On a loaded machine terminate may stop waiting before the job has ended; the worker's own
	// thread then destroys it.
	ASSERT_TRUE(log.waitFor("destroy running"));
	std::vector<std::string> lines = log.get();
	EXPECT_EQ(runs(lines), std::vector<std::string>{"running"});
	// Looked up one by one, since the order between the running job's lines and those of the
	// waiting jobs is not fixed.
	for(const char* line : {"cancel running", "cancel waiting1", "destroy waiting1", "cancel waiting2",
	                        "destroy waiting2", "destroy running"})
		EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;

	// A worker that never got a job has no thread and goes at once.
	(new FWorkerThread)->terminate();
}

TEST(FWorkerThread, AJobThatOutlivesTerminateIsEndedByItsOwnThread)
{
	Log log;
	Gate gate;
	auto* worker = new FWorkerThread;
	// This job ignores the request to give up.
	worker->addJob(new Job(log, "stubborn", &gate), nullptr);
	ASSERT_TRUE(log.waitFor("run stubborn"));
	worker->terminate();
	EXPECT_FALSE(log.contains("destroy stubborn")) << "the job is still running and must stay alive";
	gate.open();
	// The thread was not cancelled: the job ends normally and is destroyed by its thread,
	// which then deletes the worker.
	EXPECT_TRUE(log.waitFor("destroy stubborn"));
	EXPECT_TRUE(log.contains("end stubborn"));
	// The worker is deleted after the last log line and nothing reports it, so the test gives the
	// thread a moment before it ends.
	std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

TEST(FPreferWorkerThread, KeysPreferAndRefuse)
{
	Log log;
	Gate gate;
	auto* worker = new FPreferWorkerThread;
	EXPECT_STREQ(worker->getName(), "Prefer Worker Thread");
	// With false the pointer takes over the first reference of the new object without adding one.
	// The reference checks at the end rely on that.
	IPtr<FObject> busyKey(new FObject, false);
	IPtr<FObject> keyA(new FObject, false);
	IPtr<FObject> keyB(new FObject, false);
	IPtr<FObject> unknown(new FObject, false);
	EXPECT_TRUE(worker->addKeyedJob(new Job(log, "busy", &gate), busyKey, nullptr));
	ASSERT_TRUE(log.waitFor("run busy"));
	EXPECT_TRUE(worker->addKeyedJob(new Job(log, "A"), keyA, nullptr));
	Job* refused = new Job(log, "A again");
	EXPECT_FALSE(worker->addKeyedJob(refused, keyA, nullptr));
	// A refused job stays with the caller, who has to delete it. An accepted one is destroyed by
	// the worker.
	delete refused;
	EXPECT_TRUE(worker->addJob(new Job(log, "plain"), nullptr));
	EXPECT_TRUE(worker->addKeyedJob(new Job(log, "B"), keyB, nullptr));
	EXPECT_TRUE(worker->prefer(busyKey)) << "the running job";
	EXPECT_FALSE(worker->prefer(unknown));
	// The waiting jobs are A, plain, B; preferring keyB moves B to the front and leaves the others
	// in their order, which gives B, A, plain. Preferring the key of the running job reports
	// success but changes nothing in the queue.
	EXPECT_TRUE(worker->prefer(keyB));
	EXPECT_EQ(worker->countWaitingJobs(), 3);
	gate.open();
	ASSERT_TRUE(log.waitFor("destroy plain"));
	EXPECT_EQ(runs(log.get()), (std::vector<std::string>{"busy", "B", "A", "plain"}));
	// Keys are given back once their jobs have ended.
	EXPECT_EQ(keyA->addRef(), 2u);
	keyA->release();
	worker->terminate();
}

TEST(FPreferWorkerThread, PauseCancelAllAndTerminate)
{
	Log log;
	Gate gate;
	auto* worker = new FPreferWorkerThread("Named");
	IPtr<FObject> key(new FObject, false);
	worker->addJob(new Job(log, "running", &gate, true), nullptr);
	ASSERT_TRUE(log.waitFor("run running"));
	worker->addKeyedJob(new Job(log, "keyed"), key, nullptr);
	worker->pause();
	// Pausing asks the running job to give up, without the terminating flag. That opens its gate,
	// while the keyed job has to stay in the queue.
	EXPECT_TRUE(log.contains("give up running"));
	worker->cancelAll();
	// Checked without waiting: cancelAll has to discard waiting jobs before it returns.
	EXPECT_TRUE(log.contains("destroy keyed"));
	EXPECT_FALSE(log.contains("run keyed"));
	EXPECT_EQ(key->addRef(), 2u) << "the discarded job's key was released";
	key->release();
	ASSERT_TRUE(log.waitFor("destroy running"));
	// The worker goes on after cancelAll.
	worker->addJob(new Job(log, "after"), nullptr);
	// The worker was paused above and resume() is not called, so cancelAll must have ended the
	// pause as well.
	EXPECT_TRUE(log.waitFor("destroy after"));
	worker->terminate();
}
