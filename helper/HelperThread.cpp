#include "helper/HelperThread.h"

#include <cerrno>
#include <new>
#include <pthread.h>

namespace Quillmark::HelperThread {

namespace {

void* runDetachedWork(void* argument)
{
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
	if(error)
		delete held;
	return error;
}

} // namespace Quillmark::HelperThread
