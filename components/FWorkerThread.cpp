#include "components/FWorkerThread.h"

namespace Quillmark {

using Base::Thread::FGuard;

FWorkerThread::FWorkerThread(const char8* name, int32 priority)
: FThread(name && *name ? name : "Worker Thread")
{
	setPriority(priority);
}

FWorkerThread::~FWorkerThread() = default;

bool FWorkerThread::queue(FWorkClass* job, void* userData, bool first)
{
	{
		FGuard guard(queueLock);
		if(first)
			waiting.push_front({job, userData});
		else
			waiting.push_back({job, userData});
	}
	if(notStarted.exchange(false))
		start();
	workSignal.signalAll();
	return true;
}

bool FWorkerThread::addJob(FWorkClass* job, void* userData)
{
	return queue(job, userData, false);
}

bool FWorkerThread::addJobFirst(FWorkClass* job, void* userData)
{
	return queue(job, userData, true);
}

int32 FWorkerThread::countWaitingJobs()
{
	FGuard guard(queueLock);
	return static_cast<int32>(waiting.size());
}

void FWorkerThread::pause()
{
	if(paused.load())
		return;
	resumeSignal.reset();
	paused = true;
}

void FWorkerThread::resume()
{
	if(!paused.exchange(false))
		return;
	resumeSignal.signalAll();
}

int32 FWorkerThread::run()
{
	while(!terminating.load())
	{
		if(paused.load())
			resumeSignal.wait();
		{
			FGuard guard(queueLock);
			if(!waiting.empty() && !terminating.load())
			{
				currentEntry = waiting.front();
				waiting.pop_front();
				current = &currentEntry;
			}
		}
		if(current)
		{
			Entry entry = currentEntry;
			beforeJob();
			int32 result = entry.job->run(entry.userData);
			afterJob(result);
			{
				FGuard guard(queueLock);
				entry.job->destroy();
				current = nullptr;
			}
			if(paused.load() && !terminating.load())
				resumeSignal.wait();
		}
		else if(!terminating.load())
		{
			onIdle();
			workSignal.wait();
		}
	}
	finishThread();
	// The worker may be gone now: nothing of it is touched any more.
	return 0;
}

bool FWorkerThread::finishThread()
{
	bool deleteSelf = false;
	{
		FGuard guard(queueLock);
		threadEnded = true;
		deleteSelf = abandoned;
	}
	if(!deleteSelf)
		return false;
	// Nobody joins this thread any more; the destructor must neither cancel nor detach it.
	if(hasHandle.exchange(false))
		pthread_detach(handle);
	delete this;
	return true;
}

void FWorkerThread::terminate()
{
	terminating = true;
	paused = false;
	{
		FGuard guard(queueLock);
		if(current)
			current->job->cancel(true);
		while(!waiting.empty())
		{
			Entry entry = waiting.front();
			waiting.pop_front();
			entry.job->cancel(true);
			entry.job->destroy();
		}
	}
	workSignal.signalAll();
	resumeSignal.signalAll();
	if(notStarted.load() || join(1000))
	{
		delete this;
		return;
	}
	// The thread is still inside a job. It is neither cancelled nor robbed of its state: it
	// destroys its job when run returns and then deletes the worker itself.
	bool ended = false;
	{
		FGuard guard(queueLock);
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
