#pragma once
// Runs the scan of a model on its own thread, "KPXSoundScanner", and is the progress object
// through which the window learns what was found, cancels the scan and locks the model. The
// item lock is the model's own lock, so readers of the model are safe whether a scan runs or not.

#include "core/Semaphore.h"
#include "core/Thread.h"
#include "library/WQDStateThreadProgress.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace Quillmark {

class WQDState;

class WQDStateScanner : public WQDStateThreadProgress
{
public:
	static constexpr const char8* kThreadName = "KPXSoundScanner";

	explicit WQDStateScanner(WQDState* model);
	// Cancels and joins a running scan.
	~WQDStateScanner() override;
	WQDStateScanner(const WQDStateScanner&) = delete;
	WQDStateScanner& operator=(const WQDStateScanner&) = delete;

	void reportItem(WQDKPXSound* container) override;
	void takeReportedItems(std::vector<WQDKPXSound*>& items) override;
	bool holdsReported(const std::vector<const WQDKPXSound*>& containers) override;
	// Cancels and joins the previous scan first; true when the new thread was made and started.
	bool start() override;
	// Waits until a running scan has ended by itself (nothing is cancelled); at once when none
	// runs. The caller must not hold the model's lock, which the scan takes.
	void waitForEnd();
	// Waits until the scan's first walk has begun with its threads, the scan has ended or the
	// time is up; true unless the time ran out. Making a thread waits while the process loads a
	// library (the loader holds the lock that the thread's storage needs): a library loaded
	// beside the scan is loaded after this, or the walk runs without its threads until it is in.
	bool waitUntilWalking(int32 milliseconds);
	void walkBegun() override;
	bool isCancelled() override { return cancelRequest.load(); }
	void lockItems() override;
	void unlockItems() override;
	bool isRunning() override { return running.load(); }
	void lockResults() override { resultLock.lock(); }
	void unlockResults() override { resultLock.unlock(); }
	void setEndNotice(std::function<void()> notice) override;

private:
	void stopThread();

	WQDState* model;
	Threading::Mutex resultLock;
	std::unique_ptr<Threading::Thread> thread;
	std::atomic<bool> cancelRequest{true};
	std::atomic<bool> running{false};
	Threading::Mutex listLock;
	std::vector<WQDKPXSound*> reported;
	Threading::Mutex noticeLock;
	std::function<void()> endNotice;
	std::mutex walkLock;
	std::condition_variable walkChanged;
	// Under the walk lock: a walk of the scan running now has begun.
	bool walking = false;
};

} // namespace Quillmark
