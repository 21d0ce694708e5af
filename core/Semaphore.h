#pragma once
// Counting semaphores and the recursive mutex of the newer core.

#include "base/Types.h"
#include "core/NonCopyable.h"

#include <memory>
#include <pthread.h>
#include <semaphore.h>

namespace Quillmark::Threading {

class ISemaphore : public Core::NonCopyable
{
public:
	virtual ~ISemaphore() = default;
	// Milliseconds; -1 waits without limit. True when signalled, false when the time ran out.
	virtual bool wait(int64 timeoutMs) = 0;
	// Signals `count` times; nothing for 0 or less.
	virtual void signal(int32 count) = 0;
};

class Semaphore : public ISemaphore
{
public:
	// Null when the system semaphore cannot be made.
	static std::unique_ptr<Semaphore> create(int32 initialCount);
	~Semaphore() override;

	bool wait(int64 timeoutMs) override;
	void signal(int32 count) override;

private:
	Semaphore() = default;
	sem_t semaphore;
};

// Returns after the time (-1: never).
void sleep(int64 milliseconds);

class IMutex : public Core::NonCopyable
{
public:
	virtual ~IMutex() = default;
	virtual void lock() = 0;
	virtual void unlock() = 0;
};

// Recursive.
class Mutex : public IMutex
{
public:
	// Null when the mutex cannot be made.
	static std::unique_ptr<Mutex> create();
	Mutex() = default;
	~Mutex() override;

	// Makes the mutex in place (recursive type); true on success.
	bool init();
	void lock() override;
	void unlock() override;

private:
	pthread_mutex_t mutex;
	bool initialized = false;
};

// Holds a mutex (may be null) for the guard's lifetime.
class MutexGuard
{
public:
	explicit MutexGuard(IMutex* mutex) : mutex(mutex)
	{
		if(mutex)
			mutex->lock();
	}
	~MutexGuard()
	{
		if(mutex)
			mutex->unlock();
	}
	MutexGuard(const MutexGuard&) = delete;
	MutexGuard& operator=(const MutexGuard&) = delete;

private:
	IMutex* mutex;
};

} // namespace Quillmark::Threading
