#pragma once
// The recursive lock around every piece of shared state of the classic framework.

#include <pthread.h>

namespace Quillmark::Base::Thread {

class ILock
{
public:
	virtual ~ILock() = default;
	virtual void lock() = 0;
	virtual void unlock() = 0;
	virtual bool trylock() = 0;
};

class FLock : public ILock
{
public:
	explicit FLock(const char* name = "FLock");
	~FLock() override;
	FLock(const FLock&) = delete;
	FLock& operator=(const FLock&) = delete;

	void lock() override;
	void unlock() override;
	bool trylock() override;

private:
	pthread_mutex_t mutex;
};

// Holds an ILock for the guard's lifetime.
class FGuard
{
public:
	explicit FGuard(ILock& lock) : target(&lock) { target->lock(); }
	explicit FGuard(ILock* lock) : target(lock) { if(target) target->lock(); }
	~FGuard() { if(target) target->unlock(); }
	FGuard(const FGuard&) = delete;
	FGuard& operator=(const FGuard&) = delete;

private:
	ILock* target;
};

} // namespace Quillmark::Base::Thread
