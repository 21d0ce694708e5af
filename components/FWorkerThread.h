#pragma once
// A long-lived background thread that runs jobs one after another, first in first out, with
// jumping of the queue.

#include "base/Condition.h"
#include "base/FLock.h"
#include "base/FThread.h"
#include "components/FWorkClass.h"
#include "components/IWorkerThread.h"

#include <atomic>
#include <deque>

namespace Quillmark {

class FWorkerThread : public Base::Thread::FThread, public IWorkerThread
{
public:
	// "Worker Thread" when no name is given. The thread starts with the first job.
	explicit FWorkerThread(const char8* name = nullptr, int32 priority = 2);
	FWorkerThread(const FWorkerThread&) = delete;
	FWorkerThread& operator=(const FWorkerThread&) = delete;

	bool addJob(FWorkClass* job, void* userData) override;
	// The job runs next, after the one in progress.
	virtual bool addJobFirst(FWorkClass* job, void* userData);
	// Waiting jobs are asked to give up and destroyed without running; the running one is asked
	// to give up. The worker is deleted: at once when its thread ended within a second, else by
	// the thread itself once the running job has returned.
	void terminate() override;
	// The running job finishes; the next one waits for resume.
	void pause() override;
	void resume() override;

	int32 run() override;

	int32 countWaitingJobs();
	bool isPaused() const { return paused.load(); }

protected:
	// Deleted through terminate only.
	~FWorkerThread() override;

	virtual void beforeJob() {}
	virtual void afterJob(int32 result) {}
	virtual void onIdle() {}

private:
	struct Entry
	{
		FWorkClass* job;
		void* userData;
	};

	bool queue(FWorkClass* job, void* userData, bool first);
	// The thread's last act; true when the worker was left to it and it has deleted it.
	bool finishThread();

	Base::Thread::Condition workSignal;
	Base::Thread::Condition resumeSignal;
	Base::Thread::FLock queueLock;
	std::deque<Entry> waiting;
	std::atomic<bool> notStarted{true};
	std::atomic<bool> terminating{false};
	std::atomic<bool> paused{false};
	Entry* current = nullptr;
	Entry currentEntry{};
	// Under the lock: the thread has left its loop; terminate gave the worker to the thread.
	bool threadEnded = false;
	bool abandoned = false;
};

} // namespace Quillmark
