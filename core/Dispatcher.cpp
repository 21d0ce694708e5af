#include "core/Dispatcher.h"

#include <mutex>

namespace Quillmark {

namespace DispatcherDetail {

std::mutex& instanceLock()
{
	static std::mutex lock;
	return lock;
}

std::shared_ptr<Dispatcher>& installed()
{
	static std::shared_ptr<Dispatcher> dispatcher;
	return dispatcher;
}

} // namespace DispatcherDetail

std::shared_ptr<Dispatcher> Dispatcher::getInstance()
{
	std::lock_guard guard(DispatcherDetail::instanceLock());
	return DispatcherDetail::installed();
}

void Dispatcher::setInstance(std::shared_ptr<Dispatcher> dispatcher)
{
	std::shared_ptr<Dispatcher> old;
	{
		std::lock_guard guard(DispatcherDetail::instanceLock());
		old = std::move(DispatcherDetail::installed());
		DispatcherDetail::installed() = std::move(dispatcher);
	}
	// The old one goes outside the lock: its destructor may wait for its threads.
}

std::shared_ptr<Dispatcher::Queue> Dispatcher::createSerialQueue(const char8* name, QoS qos)
{
	std::shared_ptr<Dispatcher> dispatcher = getInstance();
	if(!dispatcher)
		return nullptr;
	QueueHandle handle = dispatcher->createQueue(name, QueueKind::kSerial, qos);
	if(!handle)
		return nullptr;
	return std::make_shared<Queue>(std::move(dispatcher), handle, true, QueueKind::kSerial);
}

void Dispatcher::dispatch(Queue& queue, const std::shared_ptr<Group>& group, std::function<void()>&& job)
{
	if(group)
		group->enter();
	queue.dispatchAsync([group, job = std::move(job)] {
		job();
		if(group)
			group->leave();
	});
}

void Dispatcher::Group::enter()
{
	std::lock_guard guard(lock);
	pending++;
}

void Dispatcher::Group::leave()
{
	std::lock_guard guard(lock);
	if(pending > 0 && --pending == 0)
		idle.notify_all();
}

void Dispatcher::Group::wait()
{
	std::unique_lock guard(lock);
	idle.wait(guard, [this] { return pending == 0; });
}

bool Dispatcher::Group::isIdle()
{
	std::lock_guard guard(lock);
	return pending == 0;
}

} // namespace Quillmark
