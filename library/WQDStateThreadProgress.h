#pragma once
// The progress object of a scan: what the scan reports to the window, how the window cancels
// it, and the locks of the model and of the scan's results.

#include "base/Types.h"

#include <functional>
#include <vector>

namespace Quillmark {

class WQDKPXSound;

class WQDStateThreadProgress
{
public:
	virtual ~WQDStateThreadProgress() = default;

	// A container was added or updated.
	virtual void reportItem(WQDKPXSound* container) = 0;
	// Hands over the containers reported since the last call.
	virtual void takeReportedItems(std::vector<WQDKPXSound*>& items) = 0;
	// Whether each of the containers was reported since the last takeReportedItems, so that the
	// next one hands it over; progress objects that cannot tell answer false.
	virtual bool holdsReported(const std::vector<const WQDKPXSound*>& containers)
	{
		(void)containers;
		return false;
	}
	// Starts the scan; true when its thread was made and started.
	virtual bool start() = 0;
	virtual bool isCancelled() = 0;
	// The model lock.
	virtual void lockItems() = 0;
	virtual void unlockItems() = 0;
	virtual bool isRunning() = 0;
	// Held by a scan from its start to its end.
	virtual void lockResults() = 0;
	virtual void unlockResults() = 0;
	// Called on the scan's thread each time a scan has ended, so that the window need not poll
	// for the end; an empty function removes it, and once that returns no call of the old one
	// still runs. Progress objects that never end by themselves ignore it.
	virtual void setEndNotice(std::function<void()> notice) { (void)notice; }
	// Called on the scan's thread when a walk begins, once its threads run.
	virtual void walkBegun() {}
};

} // namespace Quillmark
