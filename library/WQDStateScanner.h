#pragma once
// Runs the scan of a model on its own thread, "KPXSoundScanner", and is the progress object
// through which the window learns what was found, cancels the scan and locks the model. The
// item lock is the model's own lock, so readers of the model are safe whether a scan runs or not.

#include "core/Semaphore.h"
#include "core/Thread.h"
#include "library/WQDStateThreadProgress.h"

#include <atomic>
#include <memory>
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
};

} // namespace Quillmark
