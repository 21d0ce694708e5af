#include "components/FPreferWorkerThread.h"

namespace Quillmark {

using Base::Thread::FGuard;

FPreferWorkerThread::FPreferWorkerThread(const char8* name)
: FThread(name && *name ? name : "Prefer Worker Thread")
{
	setPriority(0);
}

FPreferWorkerThread::~FPreferWorkerThread() = default;

void FPreferWorkerThread::startAndSignal(bool wasIdle)
{
	if(notStarted.exchange(false))
		start();
	if(wasIdle && !paused.load())
		workSignal.signalAll();
}

bool FPreferWorkerThread::addJob(FWorkClass* job, void* userData)
{
	bool idle;
	{
		FGuard guard(lock);
		jobs.push_back({job, userData, nullptr});
		idle = current == nullptr;
	}
	startAndSignal(idle);
	return true;
}

bool FPreferWorkerThread::addKeyedJob(FWorkClass* job, FUnknown* key, void* userData)
{
	bool idle;
	{
		FGuard guard(lock);
		if(key)
			for(const Entry& entry : jobs)
				if(entry.key == key)
					return false;
		if(key)
			key->addRef();
		jobs.push_back({job, userData, key});
		idle = current == nullptr;
	}
	startAndSignal(idle);
	return true;
}

bool FPreferWorkerThread::prefer(FUnknown* key)
{
	FGuard guard(lock);
	if(key && key == currentKey)
		return true;
	for(auto at = jobs.begin(); at != jobs.end(); ++at)
		if(at->key == key)
		{
			if(at != jobs.begin())
			{
				Entry entry = *at;
				jobs.erase(at);
				jobs.push_front(entry);
			}
			return true;
		}
	return false;
}

int32 FPreferWorkerThread::countWaitingJobs()
{
	FGuard guard(lock);
	return static_cast<int32>(jobs.size());
}

void FPreferWorkerThread::pause()
{
	// Raised before the running job is asked to give up: a job that gives up at once must
	// find the worker paused, or the next one starts.
	paused = true;
	FGuard guard(lock);
	if(current)
		current->job->cancel(false);
}

void FPreferWorkerThread::resume()
{
	if(!paused.exchange(false))
		return;
	workSignal.signalAll();
}

void FPreferWorkerThread::cancelAll()
{
	paused = false;
	{
		FGuard guard(lock);
		if(current)
			current->job->cancel(true);
		while(!jobs.empty())
		{
			Entry entry = jobs.front();
			jobs.pop_front();
			entry.job->cancel(true);
			entry.job->destroy();
			if(entry.key)
				entry.key->release();
		}
	}
	workSignal.signalAll();
}

int32 FPreferWorkerThread::run()
{
	while(!terminating.load())
	{
		while(paused.load() && !terminating.load())
		{
			workSignal.wait();
			workSignal.reset();
		}
		if(terminating.load())
			break;
		{
			FGuard guard(lock);
			if(!jobs.empty())
			{
				currentEntry = jobs.front();
				jobs.pop_front();
				current = &currentEntry;
				currentKey = currentEntry.key;
			}
		}
		if(current)
		{
			Entry entry = currentEntry;
			entry.job->run(entry.userData);
			// Out of reach of cancelAll and pause before it goes: they ask the current job to give
			// up under the lock.
			{
				FGuard guard(lock);
				current = nullptr;
				currentKey = nullptr;
			}
			entry.job->destroy();
			if(entry.key)
				entry.key->release();
			if(!paused.load())
				continue;
		}
		if(!terminating.load())
		{
			workSignal.wait();
			workSignal.reset();
		}
	}
	finishThread();
	return 0;
}

bool FPreferWorkerThread::finishThread()
{
	bool deleteSelf = false;
	{
		FGuard guard(lock);
		threadEnded = true;
		deleteSelf = abandoned;
	}
	if(!deleteSelf)
		return false;
	if(hasHandle.exchange(false))
		pthread_detach(handle);
	delete this;
	return true;
}

void FPreferWorkerThread::terminate()
{
	terminating = true;
	cancelAll();
	if(notStarted.load() || join(1000))
	{
		delete this;
		return;
	}
	// As for the plain worker: the thread is never cancelled; it ends its job and then deletes
	// the worker itself.
	bool ended = false;
	{
		FGuard guard(lock);
		ended = threadEnded;
		if(!ended)
			abandoned = true;
	}
	if(ended)
	{
		join(-1);
		delete this;
	}
}

} // namespace Quillmark
