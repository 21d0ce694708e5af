#pragma once
// A worker thread whose jobs may carry a key: a waiting job can be moved to the front by its
// key, and a job whose key is already waiting is refused.

#include "base/Condition.h"
#include "base/FLock.h"
#include "base/FThread.h"
#include "base/FUnknown.h"
#include "components/FWorkClass.h"
#include "components/IWorkerThread.h"

#include <atomic>
#include <deque>

namespace Quillmark {

class FPreferWorkerThread : public Base::Thread::FThread, public IWorkerThread
{
public:
	// "Prefer Worker Thread" when no name is given; the priority is always 0.
	explicit FPreferWorkerThread(const char8* name = nullptr);
	FPreferWorkerThread(const FPreferWorkerThread&) = delete;
	FPreferWorkerThread& operator=(const FPreferWorkerThread&) = delete;

	bool addJob(FWorkClass* job, void* userData) override;
	// False (nothing queued) when a waiting job has the key; the key is retained while its
	// job waits or runs.
	bool addKeyedJob(FWorkClass* job, FUnknown* key, void* userData);
	// Moves the job of the key to the front; true when it runs already or now waits first.
	bool prefer(FUnknown* key);
	// Discards every waiting job and asks the running one to give up; the worker goes on.
	virtual void cancelAll();
	// cancelAll, then the worker ends and is deleted (by the thread itself when it has not
	// ended within a second).
	void terminate() override;
	// Asks the running job to give up; no further job starts until resume.
	void pause() override;
	void resume() override;

	int32 run() override;

	int32 countWaitingJobs();

protected:
	~FPreferWorkerThread() override;

private:
	struct Entry
	{
		FWorkClass* job;
		void* userData;
		FUnknown* key;
	};

	void startAndSignal(bool wasIdle);
	bool finishThread();

	std::deque<Entry> jobs;
	Base::Thread::FLock lock;
	Base::Thread::Condition workSignal;
	std::atomic<bool> notStarted{true};
	std::atomic<bool> terminating{false};
	std::atomic<bool> paused{false};
	Entry* current = nullptr;
	Entry currentEntry{};
	FUnknown* currentKey = nullptr;
	bool threadEnded = false;
	bool abandoned = false;
};

} // namespace Quillmark
