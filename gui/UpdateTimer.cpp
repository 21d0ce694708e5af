#include "gui/UpdateTimer.h"

#include "base/FMessenger.h"
#include "base/UpdateHandler.h"
#include "core/ComponentContext.h"
#include "core/JobQueue.h"
#include "core/NoEventQueue.h"

#include <cstring>

namespace Quillmark {

UpdateTimer::UpdateTimer() : timer(Timer::create(this, kPeriodMilliseconds))
{
}

UpdateTimer::~UpdateTimer()
{
	if(Timer* doomed = timer)
	{
		timer = nullptr;
		doomed->release();
	}
}

void UpdateTimer::performUpdates(const bool& suspended, bool runJobs)
{
	if(suspended)
		return;
	UpdateHandler* handler = UpdateHandler::instance(true);
	if(handler)
		handler->triggerDeferredUpdates(nullptr);
	if(FMessenger* messenger = FMessenger::instance())
		messenger->deliverMessages();
	if(handler)
		handler->triggerDeferredUpdates(nullptr);
	if(runJobs)
		Threading::getJobQueue().processAll();
}

void UpdateTimer::onTimer(Timer*)
{
	performUpdates(suspended, true);
}

namespace Model {

void registerDefaultEventQueue(Core::IComponentContext& context, IQueueWorker* worker)
{
	Threading::getJobQueue().setWorker(worker);
	Core::FoundComponent found = context.find(Core::StringView(IEventQueue::interfaceName));
	if(found.object && found.name && std::strcmp(found.name, IEventQueue::interfaceName) == 0)
		return;
	IEventQueue* queue = new Threading::EventQueue;
	context.registry().set(Core::makeOwningRecord<IEventQueue>(queue));
	found = context.find(Core::StringView(IEventQueue::interfaceName));
	if(found.object != static_cast<void*>(queue))
		delete queue;
	// A look-up made before any context held a queue keeps the no-queue default and hears of no
	// later registration; bind afresh so that the new queue is the one answered.
	Core::getComponent<IEventQueue, NoEventQueue>(true);
}

} // namespace Model

} // namespace Quillmark
