/*
 * Drives one thread's events through a single epoll descriptor that gathers an eventfd for
 * wake-ups, a timerfd for timers and the watched descriptors. Each round fires the due timers,
 * runs the idle handlers, then waits and dispatches; an expired timerfd merely ends the wait, and
 * the timer callbacks run at the next call of fireDueTimers. The mutex guards the registries and
 * the stack of frames and is released before callbacks run, so these may add, remove, stop or nest
 * a loop. Entries are held by shared pointers, so one that removes itself lives until its callback
 * returns.
 */
#include "platform/host/RunLoop.h"

#include "platform/host/HostClock.h"
#include "platform/host/HostThread.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/timerfd.h>
#include <unistd.h>

namespace Quillmark::Host {

namespace {

// epoll data words of the loop's own descriptors; watches use their ids, which start at 1
// and never reach these.
constexpr uint64 kWakeToken = UINT64_MAX;
constexpr uint64 kTimerToken = UINT64_MAX - 1;

// Relies on the descriptor being non-blocking: the first read resets the eventfd or timerfd
// counter and the next one fails, which ends the loop. Left undrained, the descriptor would stay
// readable and every wait would return at once.
void drain(int fd)
{
	uint64 value = 0;
	while(::read(fd, &value, sizeof(value)) == ssize_t(sizeof(value)))
		;
}

} // namespace

// Held by the timers map and, while firing, by the local list in fireDueTimers. The removed flag
// is how removeTimer reaches an entry that such a list has already picked up.
struct RunLoop::TimerEntry
{
	Callback callback;
	int64 deadline = 0; // monotonic nanoseconds
	int64 period = 0;   // 0: fires once
	bool firing = false; // touched only on the loop thread
	std::atomic<bool> removed{false};
};

struct RunLoop::WatchEntry
{
	int fd = -1;
	WatchCallback callback;
	std::atomic<bool> removed{false};
};

struct RunLoop::IdleEntry
{
	Id id = 0;
	int32 order = 0;
	IdleHandler handler;
	bool running = false; // touched only on the loop thread
	std::atomic<bool> removed{false};
};

// On Linux the main thread's id equals the process id, so the first call may come from another
// thread and the loop still belongs to the main one.
RunLoop& RunLoop::main()
{
	// Never destroyed: timers and handlers of process singletons may still be removed while
	// the process ends.
	static RunLoop* loop = new RunLoop(long(getpid()));
	return *loop;
}

RunLoop::RunLoop() : owner(currentThreadId())
{
	open();
}

RunLoop::RunLoop(long ownerThread) : owner(ownerThread)
{
	open();
}

void RunLoop::open()
{
	epollFd = epoll_create1(EPOLL_CLOEXEC);
	wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
	timerFd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
	bool ok = epollFd >= 0 && wakeFd >= 0 && timerFd >= 0;
	if(ok)
	{
		epoll_event event{};
		event.events = EPOLLIN;
		event.data.u64 = kWakeToken;
		ok = epoll_ctl(epollFd, EPOLL_CTL_ADD, wakeFd, &event) == 0;
		event.data.u64 = kTimerToken;
		ok = ok && epoll_ctl(epollFd, EPOLL_CTL_ADD, timerFd, &event) == 0;
	}
	// All three descriptors exist or none does: isValid() looks at epollFd alone, so a partial
	// failure has to reset it as well.
	if(!ok)
	{
		for(int* fd : {&epollFd, &wakeFd, &timerFd})
		{
			if(*fd >= 0)
				::close(*fd);
			*fd = -1;
		}
	}
}

RunLoop::~RunLoop()
{
	for(int fd : {epollFd, wakeFd, timerFd})
		if(fd >= 0)
			::close(fd);
}

bool RunLoop::isLoopThread() const
{
	return currentThreadId() == owner;
}

RunLoop::Id RunLoop::addTimer(std::chrono::nanoseconds delay, std::chrono::nanoseconds period, Callback callback)
{
	if(!isValid() || !callback)
		return 0;
	auto entry = std::make_shared<TimerEntry>();
	entry->callback = std::move(callback);
	// A negative delay counts as due now, and a negative period below as firing once.
	entry->deadline = monotonicNanoseconds() + std::max<int64>(0, delay.count());
	entry->period = std::max<int64>(0, period.count());
	Id id;
	{
		std::lock_guard<std::mutex> guard(mutex);
		id = nextId++;
		timers.emplace(id, std::move(entry));
		// Setting the timerfd also ends a wait in progress on the loop thread when the new
		// deadline comes first, so adding from another thread needs no wake().
		rearmTimer();
	}
	return id;
}

bool RunLoop::removeTimer(Id timer)
{
	std::lock_guard<std::mutex> guard(mutex);
	auto found = timers.find(timer);
	if(found == timers.end())
		return false;
	found->second->removed = true;
	timers.erase(found);
	rearmTimer();
	return true;
}

// Called with the mutex held: arms the timer descriptor for the earliest deadline.
void RunLoop::rearmTimer()
{
	int64 earliest = 0;
	for(const auto& [id, entry] : timers)
		if(earliest == 0 || entry->deadline < earliest)
			earliest = entry->deadline;
	itimerspec spec{};
	if(!timers.empty())
	{
		// An all-zero value would disarm the descriptor.
		earliest = std::max<int64>(earliest, 1);
		// The deadline is absolute: 2500000000 becomes 2 s and 500000000 ns. One that has already
		// passed makes the descriptor readable immediately.
		spec.it_value.tv_sec = earliest / 1000000000;
		spec.it_value.tv_nsec = earliest % 1000000000;
	}
	timerfd_settime(timerFd, TFD_TIMER_ABSTIME, &spec, nullptr);
}

// Picks the due entries and moves their deadlines on under the lock, then calls them without it,
// since a callback may itself call addTimer or removeTimer.
void RunLoop::fireDueTimers()
{
	std::vector<std::shared_ptr<TimerEntry>> due;
	{
		std::lock_guard<std::mutex> guard(mutex);
		const int64 now = monotonicNanoseconds();
		for(auto it = timers.begin(); it != timers.end();)
		{
			auto& entry = it->second;
			if(entry->deadline > now)
			{
				++it;
				continue;
			}
			// A periodic timer met again in a nested run still gets its next deadline, but its
			// running callback is not entered twice.
			if(!entry->firing)
				due.push_back(entry);
			if(entry->period == 0)
			{
				it = timers.erase(it);
				continue;
			}
			// Firings that were missed are skipped, as a run-loop timer does.
			int64 next = entry->deadline + entry->period;
			// Keeps to the original grid and lands strictly after now. With deadline 100, period
			// 30 and now 200, next starts at 130, (200 - 130) / 30 + 1 gives 3 periods, and the
			// timer is next due at 220.
			if(next <= now)
				next += ((now - next) / entry->period + 1) * entry->period;
			entry->deadline = next;
			++it;
		}
		std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a->deadline < b->deadline; });
		rearmTimer();
	}
	for(auto& entry : due)
	{
		// A callback earlier in this list may have removed this timer after it was collected.
		if(entry->removed)
			continue;
		entry->firing = true;
		entry->callback();
		entry->firing = false;
	}
}

RunLoop::Id RunLoop::addWatch(int fd, uint32 events, WatchCallback callback)
{
	if(!isValid() || fd < 0 || !callback)
		return 0;
	auto entry = std::make_shared<WatchEntry>();
	entry->fd = fd;
	entry->callback = std::move(callback);
	// Held across both epoll_ctl and emplace: an event reported in between makes the loop thread
	// wait for the mutex, and it then finds the entry in the map.
	std::lock_guard<std::mutex> guard(mutex);
	const Id id = nextId++;
	epoll_event event{};
	event.events = events;
	event.data.u64 = id;
	if(epoll_ctl(epollFd, EPOLL_CTL_ADD, fd, &event) != 0)
		return 0;
	watches.emplace(id, std::move(entry));
	return id;
}

bool RunLoop::removeWatch(Id watch)
{
	std::lock_guard<std::mutex> guard(mutex);
	auto found = watches.find(watch);
	if(found == watches.end())
		return false;
	// An event for this watch may already sit in the array that waitAndDispatch is working
	// through; the flag and the missing map entry both keep it from being delivered.
	found->second->removed = true;
	epoll_ctl(epollFd, EPOLL_CTL_DEL, found->second->fd, nullptr);
	watches.erase(found);
	return true;
}

RunLoop::Id RunLoop::addIdleHandler(int32 order, IdleHandler handler)
{
	if(!handler)
		return 0;
	auto entry = std::make_shared<IdleEntry>();
	entry->order = order;
	entry->handler = std::move(handler);
	std::lock_guard<std::mutex> guard(mutex);
	entry->id = nextId++;
	// upper_bound places the new entry behind those of equal order: adding 200 to 100, 200, 300
	// inserts it just before 300.
	auto position = std::upper_bound(idleHandlers.begin(), idleHandlers.end(), order,
	                                 [](int32 value, const auto& other) { return value < other->order; });
	idleHandlers.insert(position, entry);
	return entry->id;
}

bool RunLoop::removeIdleHandler(Id handler)
{
	std::lock_guard<std::mutex> guard(mutex);
	auto found = std::find_if(idleHandlers.begin(), idleHandlers.end(), [handler](const auto& e) { return e->id == handler; });
	if(found == idleHandlers.end())
		return false;
	(*found)->removed = true;
	idleHandlers.erase(found);
	return true;
}

bool RunLoop::runIdle()
{
	std::vector<std::shared_ptr<IdleEntry>> handlers;
	{
		std::lock_guard<std::mutex> guard(mutex);
		// Works on a copy because handlers may add or remove handlers. One added now first runs in
		// a later pass, and one removed now is caught by its flag.
		handlers = idleHandlers;
	}
	bool more = false;
	for(auto& entry : handlers)
	{
		if(entry->removed || entry->running)
			continue;
		entry->running = true;
		if(entry->handler())
			more = true;
		entry->running = false;
	}
	return more;
}

void RunLoop::wake()
{
	if(wakeFd < 0)
		return;
	// The eventfd sums its writes, so several wakes before the next drain end one wait together. A
	// write fails for a full counter, but then the descriptor is readable anyway.
	const uint64 one = 1;
	[[maybe_unused]] ssize_t written = ::write(wakeFd, &one, sizeof(one));
}

// Without a partner taking part, epoll_wait does the waiting. With one, poll waits on the
// partner's descriptors and the epoll descriptor together, and epoll_wait merely collects what is
// ready.
void RunLoop::waitAndDispatch(int timeoutMs)
{
	PollRound round;
	std::vector<pollfd> descriptors;
	int epollTimeout = timeoutMs;
	if(PollPartner* partner = pollPartner)
	{
		// The loop's own entry has to stay first, as front() is read after the wait to learn
		// whether anything of its own is ready.
		descriptors.push_back({epollFd, POLLIN, 0});
		round.descriptors = &descriptors;
		round.timeoutMs = timeoutMs;
		partner->prepare(round);
		if(round.takesPart)
		{
			// An interrupted wait (a signal) reports nothing; the next round looks again.
			if(::poll(descriptors.data(), nfds_t(descriptors.size()), round.timeoutMs) < 0)
				for(pollfd& descriptor : descriptors)
					descriptor.revents = 0;
			// Our own descriptors are read below without waiting again.
			epollTimeout = 0;
			const bool ownReady = descriptors.front().revents != 0;
			partner->dispatch(round);
			if(!ownReady)
				return;
		}
	}
	epoll_event events[16];
	// Takes up to 16 events a round; further ready descriptors are level-triggered and show up
	// again in the next. A failed wait returns -1 and skips the loop below.
	const int count = epoll_wait(epollFd, events, 16, epollTimeout);
	for(int i = 0; i < count; i++)
	{
		const uint64 token = events[i].data.u64;
		if(token == kWakeToken)
			drain(wakeFd);
		else if(token == kTimerToken)
			drain(timerFd); // the due timers fire at the top of the next round
		else
		{
			std::shared_ptr<WatchEntry> entry;
			{
				std::lock_guard<std::mutex> guard(mutex);
				// The event carries an id and not a pointer, so a watch removed by an earlier
				// callback of this batch is simply not found.
				auto found = watches.find(token);
				if(found != watches.end())
					entry = found->second;
			}
			if(entry && !entry->removed)
				entry->callback(events[i].events);
		}
	}
}

void RunLoop::setPollPartner(PollPartner* partner)
{
	pollPartner = partner;
}

int RunLoop::getNextTimerDelay() const
{
	std::lock_guard<std::mutex> guard(mutex);
	if(timers.empty())
		return -1;
	int64 earliest = INT64_MAX;
	for(const auto& [id, entry] : timers)
		earliest = std::min(earliest, entry->deadline);
	const int64 left = earliest - monotonicNanoseconds();
	// Rounds up so that a wait does not end just before the deadline: 1200000 ns left gives 2 ms.
	// An overdue timer gives 0.
	return int(std::clamp<int64>((left + 999999) / 1000000, 0, INT32_MAX));
}

void RunLoop::runOnce(std::chrono::milliseconds maxWait)
{
	if(!isValid() || !isLoopThread())
		return;
	// Lives on this stack and is listed so that stop() can reach it from another thread; it must
	// be taken off the list before the function returns.
	Frame frame;
	{
		std::lock_guard<std::mutex> guard(mutex);
		frames.push_back(&frame);
	}
	runDepth++;
	fireDueTimers();
	if(!frame.stopped)
	{
		const bool more = runIdle();
		if(!frame.stopped)
			waitAndDispatch(more ? 0 : int(std::clamp<int64>(maxWait.count(), 0, INT32_MAX)));
	}
	runDepth--;
	std::lock_guard<std::mutex> guard(mutex);
	frames.erase(std::find(frames.begin(), frames.end(), &frame));
}

RunLoop::RunResult RunLoop::run(std::chrono::milliseconds timeout)
{
	return runLoop(nullptr, timeout);
}

RunLoop::RunResult RunLoop::runUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout)
{
	return runLoop(&done, timeout);
}

// Each call pushes its own frame, so stop() ends this level and leaves the outer runs going. The
// flag is tested after every step that can run callbacks.
RunLoop::RunResult RunLoop::runLoop(const std::function<bool()>* done, std::chrono::milliseconds timeout)
{
	if(!isValid() || !isLoopThread())
		return RunResult::stopped;
	Frame frame;
	{
		std::lock_guard<std::mutex> guard(mutex);
		frames.push_back(&frame);
	}
	runDepth++;
	const bool limited = timeout.count() >= 0;
	const int64 deadline = limited ? monotonicNanoseconds() + timeout.count() * 1000000 : 0;
	RunResult result = RunResult::stopped;
	for(;;)
	{
		fireDueTimers();
		if(frame.stopped)
			break;
		const bool more = runIdle();
		if(frame.stopped)
			break;
		// Asked before the wait, so a condition met by a timer, an idle handler or the previous
		// round's events ends the run without blocking.
		if(done && (*done)())
		{
			result = RunResult::finished;
			break;
		}
		int waitMs = -1;
		if(limited)
		{
			const int64 left = deadline - monotonicNanoseconds();
			// A run without time left still looks once at what is ready.
			waitMs = int(std::clamp<int64>((left + 999999) / 1000000, 0, INT32_MAX));
		}
		if(more)
			waitMs = 0;
		waitAndDispatch(waitMs);
		if(frame.stopped)
			break;
		// Tested after the wait, so even a timeout of 0 gets one full round.
		if(limited && deadline - monotonicNanoseconds() <= 0)
		{
			// A thread that wakes (or is let run) only after the time is up still fires the
			// timers that came due while it waited: they belong to this run.
			fireDueTimers();
			if(frame.stopped)
				break;
			// Asks once more, because the last events or timers may have met the condition just as
			// the time ran out.
			result = done && (*done)() ? RunResult::finished : RunResult::timedOut;
			break;
		}
	}
	runDepth--;
	{
		std::lock_guard<std::mutex> guard(mutex);
		frames.erase(std::find(frames.begin(), frames.end(), &frame));
	}
	return result;
}

// Marks the innermost frame, then wakes the loop, which might otherwise sleep on in an unlimited
// wait without seeing the flag.
void RunLoop::stop()
{
	{
		std::lock_guard<std::mutex> guard(mutex);
		if(frames.empty())
			return;
		frames.back()->stopped = true;
	}
	wake();
}

} // namespace Quillmark::Host
