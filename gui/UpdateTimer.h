#pragma once
// The update pass that empties, on the GUI thread, the queues of deferred change notifications,
// posted messages and jobs; the timer that can run it; and the start-up step that makes the
// framework's event queue available as a component.

#include "base/Timer.h"
#include "core/IEventQueue.h"

namespace Quillmark {

namespace Core {
class IComponentContext;
}

class UpdateTimer : public ITimerCallback
{
public:
	// Starts a 120 ms timer on the main run loop.
	UpdateTimer();
	// Stops the timer.
	~UpdateTimer() override;
	UpdateTimer(const UpdateTimer&) = delete;
	UpdateTimer& operator=(const UpdateTimer&) = delete;

	static constexpr uint32 kPeriodMilliseconds = 120;

	// Nothing while suspended. Otherwise: the deferred notifications, the due messages, the
	// notifications queued meanwhile, and (with runJobs) the jobs waiting when that step began.
	static void performUpdates(const bool& suspended, bool runJobs);

	void onTimer(Timer* timer) override;

	void setSuspended(bool state) { suspended = state; }
	bool isSuspended() const { return suspended; }
	bool isRunning() const { return timer != nullptr; }

private:
	bool suspended = false;
	Timer* timer;
};

namespace Model {

// Stores the worker with the job queue (replacing an earlier one) and registers a new event
// queue under "Model::IEventQueue" unless the context has one of that name already.
void registerDefaultEventQueue(Core::IComponentContext& context, IQueueWorker* worker);

} // namespace Model

} // namespace Quillmark
