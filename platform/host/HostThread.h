#pragma once
// Threads as the framework expects them: started suspended behind a start gate so that their
// scheduling can be set before they run, named within Linux's limit, scheduled with the
// symbolic Linux policies, with per-thread slots and sleeps.

#include "base/Types.h"

#include <memory>
#include <pthread.h>
#include <string>

namespace Quillmark::Host {

// The id of the calling thread (its Linux thread id).
long currentThreadId();
// True on the process's main thread.
bool isMainThread();

// A thread that was created but waits at its start gate until it is resumed.
class SuspendedThread
{
public:
	SuspendedThread() = default;
	// A thread that was never resumed is abandoned: it ends without calling its entry.
	~SuspendedThread();
	SuspendedThread(SuspendedThread&& other) noexcept = default;
	SuspendedThread& operator=(SuspendedThread&& other) noexcept;
	SuspendedThread(const SuspendedThread&) = delete;
	SuspendedThread& operator=(const SuspendedThread&) = delete;

	// Creates the thread (joinable; default attributes when none are given). Returns 0 or the
	// error of pthread_create; `thread` is set on success. An earlier pending thread of this
	// object is abandoned first.
	int create(pthread_t& thread, void* (*entry)(void*), void* argument, const pthread_attr_t* attributes = nullptr);
	// Lets the thread call its entry. False when no thread waits.
	bool resume();
	// Lets the thread end without calling its entry (its result is null). False when no thread waits.
	bool abandon();
	bool isPending() const { return gate != nullptr; }

	struct Gate;

private:
	bool open(int how);
	std::shared_ptr<Gate> gate;
};

// Linux keeps 15 bytes of a thread's name.
constexpr size_t kThreadNameLimit = 15;
// The name cut to the limit, never inside a UTF-8 sequence.
std::string truncatedThreadName(const char* name);
// Names the calling thread (truncated); false for a null or empty name or when the system refuses.
bool setCurrentThreadName(const char* name);
std::string currentThreadName();

// A scheduling request in Linux terms: a policy (SCHED_OTHER, SCHED_RR, ...) and its priority.
struct ThreadScheduling
{
	int policy = SCHED_OTHER;
	int priority = 0;
	bool operator==(const ThreadScheduling& other) const = default;
};

// Maps a scheduling priority of the framework to Linux: SCHED_OTHER takes only priority 0,
// real-time priorities are kept within the system's range for the policy.
ThreadScheduling mapScheduling(int policy, int priority);
bool getThreadScheduling(pthread_t thread, ThreadScheduling& scheduling);
// Returns 0 or the error of pthread_setschedparam. A real-time policy is usually refused
// (EPERM) to a process without the privilege; callers tolerate that and keep running as before.
int setThreadScheduling(pthread_t thread, const ThreadScheduling& scheduling);
// How many times setThreadScheduling has asked the system (for diagnostics).
uint64 schedulingRequestCount();

// One per-thread pointer slot (a pthread key). The destructor, when given, is called for a
// thread's non-null value when that thread ends.
class ThreadSlot
{
public:
	explicit ThreadSlot(void (*destructor)(void*) = nullptr);
	// Deletes the key; values still stored for living threads are not destroyed.
	~ThreadSlot();
	ThreadSlot(const ThreadSlot&) = delete;
	ThreadSlot& operator=(const ThreadSlot&) = delete;

	bool isValid() const { return valid; }
	void* get() const;
	bool set(void* value);

private:
	pthread_key_t key{};
	bool valid = false;
};

// Sleeps the calling thread: a negative duration for ever, 0 not at all, otherwise one wait of
// that many milliseconds that a signal may end early.
void sleepMilliseconds(int64 milliseconds);

} // namespace Quillmark::Host
