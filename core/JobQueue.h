#pragma once
// The process-wide queue of jobs for the application's main thread, and the event queue
// service in front of it.

#include "core/IEventQueue.h"
#include "core/Semaphore.h"

#include <atomic>
#include <deque>
#include <utility>

namespace Quillmark::Threading {

class JobQueue : public Model::IJobQueue
{
public:
	explicit JobQueue(Model::IQueueWorker* worker = nullptr);
	// Deletes every pending job; callers still waiting in `perform` are released.
	~JobQueue() override;

	void post(Model::JobPtr& job) override;
	// With no worker, or on the worker's thread, runs the job at once (the caller keeps it)
	// and answers true. Otherwise queues it, wakes the worker, waits until it ran or was
	// dropped by `clear`, and answers false.
	bool perform(Model::JobPtr& job) override;

	// Runs the jobs pending now; jobs queued meanwhile wait for the next call. Answers the
	// number still pending.
	size_t processAll();
	// Runs the first pending job; answers the number still pending (0 when there was none).
	size_t processOne();
	// Deletes every pending job without running it, releasing the callers that wait for them.
	void clear();

	size_t pendingCount() const { return pending.load(); }
	void setWorker(Model::IQueueWorker* newWorker) { worker.store(newWorker); }
	Model::IQueueWorker* getWorker() const { return worker.load(); }

private:
	using Entry = std::pair<Model::Job*, Semaphore*>;
	void dropAll();

	std::deque<Entry> jobs;
	std::unique_ptr<Mutex> lock;
	std::atomic<Model::IQueueWorker*> worker;
	std::atomic<size_t> pending{0};
};

// The process-wide queue (made on first use with no worker).
JobQueue& getJobQueue();

// Makes the main run loop the queue's worker: posting wakes the loop, and the loop drains
// the queue in its idle work. Called once by the application; later calls do nothing.
void attachJobQueueToMainRunLoop();

// The event queue service: hands jobs to the process-wide queue.
class EventQueue : public Model::IEventQueue
{
public:
	void post(Model::JobPtr& job) override;
	// A job run at once on the calling thread is deleted here.
	bool perform(Model::JobPtr& job) override;
	bool isQueueThread() override;
};

} // namespace Quillmark::Threading
