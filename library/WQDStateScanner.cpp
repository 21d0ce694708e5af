/*
 * Drives one model scan at a time on a thread of its own. Starting first ends the previous scan,
 * and the scan's last steps are to clear the running flag, wake waiters and call the end notice.
 * Containers it reports gather in a list under its own lock until taken, even across a restart.
 */
#include "library/WQDStateScanner.h"

#include "core/UniqueFunction.h"
#include "library/WQDState.h"

#include <chrono>
#include <unordered_set>

namespace Quillmark {

WQDStateScanner::WQDStateScanner(WQDState* model) : model(model)
{
	resultLock.init();
	listLock.init();
	noticeLock.init();
}

WQDStateScanner::~WQDStateScanner()
{
	stopThread();
}

void WQDStateScanner::stopThread()
{
	if(!thread)
		return;
	cancelRequest = true;
	thread->join();
	thread.reset();
}

void WQDStateScanner::waitForEnd()
{
	if(!thread)
		return;
	thread->join();
	thread.reset();
}

void WQDStateScanner::reportItem(WQDKPXSound* container)
{
	Threading::MutexGuard guard(&listLock);
	reported.push_back(container);
}

bool WQDStateScanner::holdsReported(const std::vector<const WQDKPXSound*>& containers)
{
	Threading::MutexGuard guard(&listLock);
	// Only the pointers are compared, so nothing is dereferenced; an empty request answers true.
	std::unordered_set<const WQDKPXSound*> held(reported.begin(), reported.end());
	for(const WQDKPXSound* container : containers)
		if(!held.count(container))
			return false;
	return true;
}

void WQDStateScanner::takeReportedItems(std::vector<WQDKPXSound*>& items)
{
	Threading::MutexGuard guard(&listLock);
	// Passing the list itself just empties it.
	if(&items != &reported)
		items = std::move(reported);
	reported.clear();
}

bool WQDStateScanner::start()
{
	stopThread();
	{
		std::lock_guard<std::mutex> guard(walkLock);
		walking = false;
	}
	running = true;
	auto body = Core::Detail::makeUniqueFunction<void()>([this] {
		model->scan(this);
		{
			// Changed under the lock so that a waiter between its check and its sleep cannot miss
			// the wake-up.
			std::lock_guard<std::mutex> guard(walkLock);
			running = false;
		}
		walkChanged.notify_all();
		Threading::MutexGuard guard(&noticeLock);
		if(endNotice)
			endNotice();
	});
	thread = Threading::Thread::create(kThreadName, body);
	if(!thread)
	{
		running = false;
		return false;
	}
	// Stopping left this true; it is cleared before the thread starts, or the scan would see
	// itself cancelled.
	cancelRequest = false;
	thread->start();
	return true;
}

void WQDStateScanner::walkBegun()
{
	{
		std::lock_guard<std::mutex> guard(walkLock);
		walking = true;
	}
	walkChanged.notify_all();
}

bool WQDStateScanner::waitUntilWalking(int32 milliseconds)
{
	std::unique_lock<std::mutex> guard(walkLock);
	return walkChanged.wait_for(guard, std::chrono::milliseconds(milliseconds), [this] { return walking || !running.load(); });
}

void WQDStateScanner::setEndNotice(std::function<void()> notice)
{
	// The notice runs under this lock, so once this returns the old one is neither running nor
	// called again.
	Threading::MutexGuard guard(&noticeLock);
	endNotice = std::move(notice);
}

void WQDStateScanner::lockItems()
{
	model->getModelMutex().lock();
}

void WQDStateScanner::unlockItems()
{
	model->getModelMutex().unlock();
}

} // namespace Quillmark
