/*
 * Blocks and wakes threads through POSIX semaphores and recursive pthread mutexes. A timed wait
 * turns its milliseconds into a deadline on the monotonic clock, and sleep uses the same path on a
 * semaphore of its own. A Mutex needs a successful init before its first lock; create makes that
 * call.
 */
#include "core/Semaphore.h"

#include <cerrno>
#include <ctime>

namespace Quillmark::Threading {

std::unique_ptr<Semaphore> Semaphore::create(int32 initialCount)
{
	std::unique_ptr<Semaphore> result(new Semaphore);
	if(sem_init(&result->semaphore, 0, 0) != 0)
		return nullptr;
	result->signal(initialCount);
	return result;
}

Semaphore::~Semaphore()
{
	sem_destroy(&semaphore);
}

bool Semaphore::wait(int64 timeoutMs)
{
	if(timeoutMs < 0)
	{
		while(sem_wait(&semaphore) != 0)
			if(errno != EINTR)
				return false;
		return true;
	}
	// The deadline is absolute, so a retry after EINTR keeps the original end time instead of
	// starting the wait over.
	timespec deadline;
	clock_gettime(CLOCK_MONOTONIC, &deadline);
	deadline.tv_sec += static_cast<time_t>(timeoutMs / 1000);
	deadline.tv_nsec += static_cast<long>((timeoutMs % 1000) * 1000000);
	// tv_nsec must stay below one second: 0.7 s plus 1500 ms gives 1 s and 1200000000 ns, carried
	// into 2 s and 200000000 ns.
	if(deadline.tv_nsec >= 1000000000)
	{
		deadline.tv_sec++;
		deadline.tv_nsec -= 1000000000;
	}
	while(sem_clockwait(&semaphore, CLOCK_MONOTONIC, &deadline) != 0)
		if(errno != EINTR)
			return false;
	return true;
}

void Semaphore::signal(int32 count)
{
	for(int32 i = 0; i < count; i++)
		sem_post(&semaphore);
}

void sleep(int64 milliseconds)
{
	// Nothing ever signals it: waiting on it only lets the time pass.
	static Semaphore* never = Semaphore::create(0).release();
	if(never)
		never->wait(milliseconds);
}

std::unique_ptr<Mutex> Mutex::create()
{
	auto result = std::make_unique<Mutex>();
	if(!result->init())
		return nullptr;
	return result;
}

Mutex::~Mutex()
{
	if(initialized)
		pthread_mutex_destroy(&mutex);
}

bool Mutex::init()
{
	if(initialized)
		return true;
	pthread_mutexattr_t attributes;
	if(pthread_mutexattr_init(&attributes) != 0)
		return false;
	pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
	// The destructor destroys the mutex only if this succeeded.
	initialized = pthread_mutex_init(&mutex, &attributes) == 0;
	pthread_mutexattr_destroy(&attributes);
	return initialized;
}

void Mutex::lock()
{
	pthread_mutex_lock(&mutex);
}

void Mutex::unlock()
{
	pthread_mutex_unlock(&mutex);
}

} // namespace Quillmark::Threading
