/*
 * Holds one process-wide parallel dispatcher queue and lets each ParallelQueue feed jobs to it.
 * The start-up step stores the queue, getPreRenderQueue hands out shared ownership under the lock,
 * and the constructor of a ParallelQueue takes its share once. Replacing or ending the stored
 * queue therefore leaves a running pass with the one it began with.
 */
#include "gui/window/ParallelQueue.h"

#include "base/OneTimeProcedure.h"
#include "core/SingletonList.h"

#include <mutex>

namespace Quillmark {

namespace ParallelQueueDetail {

std::mutex& queueLock()
{
	// A function-local static is built on first use, so the lock is there even for a call made
	// during static initialisation.
	static std::mutex lock;
	return lock;
}

std::shared_ptr<Dispatcher::Queue>& preRenderQueue()
{
	static std::shared_ptr<Dispatcher::Queue> queue;
	return queue;
}

void replaceQueue(std::shared_ptr<Dispatcher::Queue> queue)
{
	std::shared_ptr<Dispatcher::Queue> old;
	{
		std::lock_guard guard(queueLock());
		old = std::move(preRenderQueue());
		preRenderQueue() = std::move(queue);
	}
	// The old queue goes back to its dispatcher outside the lock.
}

class PreRenderQueueEnd : public Core::ISingleton
{
public:
	bool terminate() override
	{
		endPreRenderQueue();
		return true;
	}
};

const OneTimeProcedure startUp(&initParallelQueue, "ParallelQueue", 50);

} // namespace ParallelQueueDetail

std::shared_ptr<Dispatcher::Queue> getPreRenderQueue()
{
	std::lock_guard guard(ParallelQueueDetail::queueLock());
	return ParallelQueueDetail::preRenderQueue();
}

bool initParallelQueue()
{
	std::shared_ptr<Dispatcher> dispatcher = Dispatcher::getInstance();
	if(!dispatcher)
		return true;
	Dispatcher::QueueHandle handle =
	    dispatcher->createQueue("UWindow PreRender", Dispatcher::QueueKind::kParallel, Dispatcher::QoS::kDefault);
	if(!handle)
		return true;
	ParallelQueueDetail::replaceQueue(
	    std::make_shared<Dispatcher::Queue>(dispatcher, handle, true, Dispatcher::QueueKind::kParallel));
	// Running the step again replaces the queue but must not register a second end step.
	static bool endRegistered = false;
	if(!endRegistered)
	{
		endRegistered = true;
		Core::registerSingleton(std::make_unique<ParallelQueueDetail::PreRenderQueueEnd>());
	}
	return true;
}

void endPreRenderQueue()
{
	ParallelQueueDetail::replaceQueue(nullptr);
}

ParallelQueue::ParallelQueue() : queue(getPreRenderQueue()) {}

void ParallelQueue::addJob(std::function<void()>&& job)
{
	if(!job)
		return;
	// Jobs run inline are counted too: the count tells how many came in, not how many were
	// dispatched.
	count++;
	if(!queue)
	{
		job();
		return;
	}
	queue->dispatchAsync([job = std::move(job)]() { job(); });
}

void ParallelQueue::addJob(const std::function<void()>& job)
{
	addJob(std::function<void()>(job));
}

void ParallelQueue::finish()
{
	if(count == 0 || !queue)
		return;
	// The queue's synchronous submission is its barrier: every job added before has run.
	queue->dispatchSync([] {});
}

} // namespace Quillmark
