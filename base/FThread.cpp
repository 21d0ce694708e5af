#include "base/FThread.h"

#include "platform/host/HostThread.h"

#include <cerrno>
#include <cstdint>
#include <ctime>

namespace Quillmark::Base::Thread {

FThreadBase::FThreadBase(const char8* name) : name(name ? name : ""), nameString(this->name.c_str()) {}

FThread::FThread(const char8* name) : FThreadBase(name) {}

FThread::~FThread()
{
	if(!hasHandle.exchange(false))
		return;
	if(pthread_equal(handle, pthread_self()))
		pthread_cancel(handle);
	pthread_detach(handle);
}

void* FThread::entry(void* object)
{
	auto* thread = static_cast<FThread*>(object);
	if(!thread->name.empty())
		Host::setCurrentThreadName(thread->name.c_str());
	return reinterpret_cast<void*>(intptr_t(thread->run()));
}

void FThread::start()
{
	state = kStarted;
	Host::SuspendedThread gate;
	pthread_t created{};
	if(gate.create(created, entry, this) != 0)
	{
		state = kNotRunning;
		return;
	}
	handle = created;
	hasHandle = true;
	setPriority(priority);
	gate.resume();
}

bool FThread::setPriority(int32 newPriority)
{
	priority = newPriority;
	if(!hasHandle)
		return false;
	int policy = SCHED_OTHER;
	int schedulingPriority = 15;
	switch(newPriority)
	{
	case 1: schedulingPriority = 27; break;
	case 2: schedulingPriority = 31; break;
	case 3: policy = SCHED_RR; schedulingPriority = 35; break;
	case 4: policy = SCHED_RR; schedulingPriority = 39; break;
	case 5: policy = SCHED_RR; schedulingPriority = 48; break;
	default: break;
	}
	const Host::ThreadScheduling target = Host::mapScheduling(policy, schedulingPriority);
	Host::ThreadScheduling current;
	if(!Host::getThreadScheduling(handle, current) || !(current == target))
		Host::setThreadScheduling(handle, target); // a refused real-time policy is tolerated
	return true;
}

void FThread::cancel()
{
	if(hasHandle)
		pthread_cancel(handle);
}

bool FThread::join(int32 timeoutMilliseconds)
{
	if(state == kNotRunning)
		return true;
	// The handle is gone after a join: the thread may no longer be touched.
	if(!hasHandle)
		return false;
	int result;
	if(timeoutMilliseconds < 0)
		result = pthread_join(handle, nullptr);
	else
	{
		timespec deadline{};
		clock_gettime(CLOCK_REALTIME, &deadline);
		deadline.tv_sec += timeoutMilliseconds / 1000;
		deadline.tv_nsec += long(timeoutMilliseconds % 1000) * 1000000;
		if(deadline.tv_nsec >= 1000000000)
		{
			deadline.tv_sec++;
			deadline.tv_nsec -= 1000000000;
		}
		result = pthread_timedjoin_np(handle, nullptr, &deadline);
		if(result == ETIMEDOUT)
			return false;
	}
	if(result != 0)
		return false; // not joined: the handle stays for the destructor to detach
	hasHandle = false;
	return true;
}

void FThread::sleep(int32 milliseconds)
{
	Host::sleepMilliseconds(milliseconds);
}

} // namespace Quillmark::Base::Thread
