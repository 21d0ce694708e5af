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

} // namespace Quillmark
