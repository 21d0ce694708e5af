/*
 * Starts, names and schedules threads on pthreads and Linux calls. A new thread runs a wrapper
 * that blocks on a gate shared with its SuspendedThread, so the creator can adjust it before
 * resume or abandon opens the gate, once. The remaining functions are independent wrappers, apart
 * from a process-wide count of scheduling requests.
 */
#include "platform/host/HostThread.h"

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <ctime>
#include <mutex>
#include <sched.h>
#include <unistd.h>

namespace Quillmark::Host {

long currentThreadId()
{
	return long(gettid());
}

bool isMainThread()
{
	// On Linux the first thread's id equals the process id.
	return gettid() == getpid();
}

namespace {

enum GateState
{
	kClosed,
	kRun,
	kAbandon,
};

std::atomic<uint64> schedulingRequests{0};

} // namespace

// Owned jointly by the creator and the new thread, so either may let go first. The mutex guards
// the state; entry and argument are set before the thread exists.
struct SuspendedThread::Gate
{
	std::mutex mutex;
	std::condition_variable opened;
	int state = kClosed;
	void* (*entry)(void*) = nullptr;
	void* argument = nullptr;
};

namespace {

void* gateEntry(void* data)
{
	std::shared_ptr<SuspendedThread::Gate> gate;
	{
		auto* held = static_cast<std::shared_ptr<SuspendedThread::Gate>*>(data);
		gate = std::move(*held);
		// The heap-held pointer only carries the reference through pthread_create's void pointer;
		// from here the thread frees it.
		delete held;
	}
	int state;
	{
		std::unique_lock<std::mutex> lock(gate->mutex);
		// The predicate covers a gate opened before this thread got here, as well as spurious
		// wakeups.
		gate->opened.wait(lock, [&] { return gate->state != kClosed; });
		state = gate->state;
	}
	if(state != kRun)
		return nullptr;
	void* (*entry)(void*) = gate->entry;
	void* argument = gate->argument;
	// Dropped before the call, so the gate does not live as long as the entry runs.
	gate.reset();
	return entry(argument);
}

} // namespace

SuspendedThread::~SuspendedThread()
{
	abandon();
}

SuspendedThread& SuspendedThread::operator=(SuspendedThread&& other) noexcept
{
	// Without this test, self-assignment would abandon the pending thread.
	if(this != &other)
	{
		abandon();
		gate = std::move(other.gate);
	}
	return *this;
}

int SuspendedThread::create(pthread_t& thread, void* (*entry)(void*), void* argument, const pthread_attr_t* attributes)
{
	abandon();
	auto newGate = std::make_shared<Gate>();
	newGate->entry = entry;
	newGate->argument = argument;
	auto* held = new std::shared_ptr<Gate>(newGate);
	pthread_t created{};
	const int error = pthread_create(&created, attributes, gateEntry, held);
	if(error != 0)
	{
		// No thread started, so the reference is still ours to free.
		delete held;
		return error;
	}
	thread = created;
	gate = std::move(newGate);
	return 0;
}

bool SuspendedThread::open(int how)
{
	if(!gate)
		return false;
	{
		std::lock_guard<std::mutex> lock(gate->mutex);
		gate->state = how;
	}
	gate->opened.notify_all();
	// Forgetting the gate makes a second resume or abandon return false.
	gate.reset();
	return true;
}

bool SuspendedThread::resume()
{
	return open(kRun);
}

bool SuspendedThread::abandon()
{
	return open(kAbandon);
}

std::string truncatedThreadName(const char* name)
{
	if(!name)
		return {};
	std::string result(name);
	if(result.size() <= kThreadNameLimit)
		return result;
	// With 14 ASCII bytes and a two-byte character, byte 15 is a continuation, so the cut moves to
	// 14 and drops the whole character.
	size_t cut = kThreadNameLimit;
	// Back off over UTF-8 continuation bytes so that no character is split.
	while(cut > 0 && (uint8(result[cut]) & 0xC0) == 0x80)
		cut--;
	result.resize(cut);
	return result;
}

bool setCurrentThreadName(const char* name)
{
	if(!name || !*name)
		return false;
	return pthread_setname_np(pthread_self(), truncatedThreadName(name).c_str()) == 0;
}

std::string currentThreadName()
{
	char buffer[kThreadNameLimit + 1] = {};
	if(pthread_getname_np(pthread_self(), buffer, sizeof(buffer)) != 0)
		return {};
	return buffer;
}

ThreadScheduling mapScheduling(int policy, int priority)
{
	ThreadScheduling result;
	result.policy = policy;
	if(policy == SCHED_OTHER || policy == SCHED_BATCH || policy == SCHED_IDLE)
	{
		result.priority = 0;
		return result;
	}
	const int low = sched_get_priority_min(policy);
	const int high = sched_get_priority_max(policy);
	// SCHED_RR spans 1 to 99 on Linux, so 0 becomes 1 and 120 becomes 99.
	result.priority = priority < low ? low : priority > high ? high : priority;
	return result;
}

bool getThreadScheduling(pthread_t thread, ThreadScheduling& scheduling)
{
	int policy = 0;
	sched_param parameters{};
	if(pthread_getschedparam(thread, &policy, &parameters) != 0)
		return false;
	scheduling.policy = policy;
	scheduling.priority = parameters.sched_priority;
	return true;
}

int setThreadScheduling(pthread_t thread, const ThreadScheduling& scheduling)
{
	// Counted before the call, so refused requests count too.
	schedulingRequests++;
	sched_param parameters{};
	parameters.sched_priority = scheduling.priority;
	return pthread_setschedparam(thread, scheduling.policy, &parameters);
}

uint64 schedulingRequestCount()
{
	return schedulingRequests.load();
}

ThreadSlot::ThreadSlot(void (*destructor)(void*))
{
	valid = pthread_key_create(&key, destructor) == 0;
}

ThreadSlot::~ThreadSlot()
{
	if(valid)
		pthread_key_delete(key);
}

void* ThreadSlot::get() const
{
	return valid ? pthread_getspecific(key) : nullptr;
}

bool ThreadSlot::set(void* value)
{
	return valid && pthread_setspecific(key, value) == 0;
}

void sleepMilliseconds(int64 milliseconds)
{
	if(milliseconds == 0)
		return;
	if(milliseconds < 0)
	{
		// pause returns after a handled signal, hence the loop.
		for(;;)
			pause();
	}
	timespec duration{};
	duration.tv_sec = time_t(milliseconds / 1000);
	// 1500 ms gives 1 s and 500000000 ns.
	duration.tv_nsec = long(milliseconds % 1000) * 1000000;
	// One wait: an interrupting signal ends it early.
	clock_nanosleep(CLOCK_MONOTONIC, 0, &duration, nullptr);
}

} // namespace Quillmark::Host
