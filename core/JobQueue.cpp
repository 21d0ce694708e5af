#include "core/JobQueue.h"

#include "platform/host/RunLoop.h"

#include <mutex>

namespace Quillmark::Threading {

JobQueue::JobQueue(Model::IQueueWorker* worker) : lock(Mutex::create()), worker(worker) {}

JobQueue::~JobQueue()
{
	dropAll();
	lock.reset();
}

void JobQueue::post(Model::JobPtr& job)
{
	if(!job)
		return;
	{
		MutexGuard guard(lock.get());
		jobs.emplace_back(job.release(), nullptr);
		pending.store(jobs.size());
	}
	if(Model::IQueueWorker* current = worker.load())
		current->wake();
}

bool JobQueue::perform(Model::JobPtr& job)
{
	if(!job)
		return false;
	Model::IQueueWorker* current = worker.load();
	if(!current || current->isWorkerThread())
	{
		job->call();
		return true;
	}
	std::unique_ptr<Semaphore> done = Semaphore::create(0);
	if(!done)
		return false;
	{
		MutexGuard guard(lock.get());
		jobs.emplace_back(job.release(), done.get());
		pending.store(jobs.size());
	}
	current->wake();
	done->wait(-1);
	return false;
}

size_t JobQueue::processAll()
{
	size_t count = pending.load();
	size_t left = count;
	for(size_t i = 0; i < count; i++)
		left = processOne();
	return count ? left : pending.load();
}

size_t JobQueue::processOne()
{
	Entry entry{nullptr, nullptr};
	size_t left = 0;
	{
		MutexGuard guard(lock.get());
		if(jobs.empty())
			return 0;
		entry = jobs.front();
		jobs.pop_front();
		left = jobs.size();
		pending.store(left);
	}
	entry.first->call();
	// The waiting caller deletes its semaphore once released: touch it no more.
	if(entry.second)
		entry.second->signal(1);
	delete entry.first;
	return left;
}

void JobQueue::clear()
{
	dropAll();
}

void JobQueue::dropAll()
{
	std::deque<Entry> doomed;
	{
		MutexGuard guard(lock.get());
		doomed.swap(jobs);
		pending.store(0);
	}
	for(Entry& entry : doomed)
	{
		delete entry.first;
		// A caller of `perform` waits for this job: it will never run, so let the caller go.
		if(entry.second)
			entry.second->signal(1);
	}
}

JobQueue& getJobQueue()
{
	static JobQueue queue;
	return queue;
}

namespace {

class MainRunLoopWorker : public Model::IQueueWorker
{
public:
	void wake() override { Host::RunLoop::main().wake(); }
	bool isWorkerThread() override { return Host::RunLoop::main().isLoopThread(); }
};

} // namespace

void attachJobQueueToMainRunLoop()
{
	static std::once_flag once;
	std::call_once(once, [] {
		static MainRunLoopWorker worker;
		getJobQueue().setWorker(&worker);
		Host::RunLoop::main().addIdleHandler(Host::RunLoop::kIdleJobQueue, [] {
			getJobQueue().processAll();
			return getJobQueue().pendingCount() > 0;
		});
	});
}

void EventQueue::post(Model::JobPtr& job)
{
	getJobQueue().post(job);
}

bool EventQueue::perform(Model::JobPtr& job)
{
	bool result = getJobQueue().perform(job);
	job.reset();
	return result;
}

bool EventQueue::isQueueThread()
{
	Model::IQueueWorker* worker = getJobQueue().getWorker();
	return worker ? worker->isWorkerThread() : false;
}

} // namespace Quillmark::Threading
