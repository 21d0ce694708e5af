/*
 * Wraps pthread creation so that a failed start is an error code, and switches every new thread to
 * root before its work. A detached thread owns a heap copy of its work, while threads run side by
 * side borrow the caller's, which stays valid because they are joined before the return.
 */
#include "helper/HelperThread.h"

#include "helper/HelperActingAs.h"

#include <cerrno>
#include <new>
#include <pthread.h>

namespace Quillmark::HelperThread {

namespace {

// A thread starts with the identity of the one that made it, which may be acting for a caller:
// its own work starts as root.
void* runSharedWork(void* argument)
{
	HelperActingAs::actAsRoot();
	(*static_cast<const std::function<void()>*>(argument))();
	return nullptr;
}

void* runDetachedWork(void* argument)
{
	HelperActingAs::actAsRoot();
	auto* work = static_cast<std::function<void()>*>(argument);
	(*work)();
	delete work;
	return nullptr;
}

} // namespace

int startDetached(std::function<void()> work)
{
	auto* held = new(std::nothrow) std::function<void()>(std::move(work));
	if(!held)
		return ENOMEM;
	pthread_attr_t attributes;
	int error = ::pthread_attr_init(&attributes);
	if(!error)
	{
		error = ::pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
		pthread_t thread;
		if(!error)
			error = ::pthread_create(&thread, &attributes, runDetachedWork, held);
		::pthread_attr_destroy(&attributes);
	}
	// After a successful start the new thread owns held and may already have deleted it.
	if(error)
		delete held;
	return error;
}

void runSideBySide(unsigned count, const std::function<void()>& work)
{
	constexpr unsigned kMaxBeside = 15;
	pthread_t beside[kMaxBeside];
	unsigned started = 0;
	auto* argument = const_cast<std::function<void()>*>(&work);
	// The calling thread counts as one: a count of 4 starts 3 threads, 0 or 1 none.
	while(started + 1 < count && started < kMaxBeside && ::pthread_create(&beside[started], nullptr, runSharedWork, argument) == 0)
		started++;
	work();
	for(unsigned i = 0; i < started; i++)
		::pthread_join(beside[i], nullptr);
}

} // namespace Quillmark::HelperThread
