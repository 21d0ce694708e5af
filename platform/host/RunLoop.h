#pragma once
// The event loop of a thread: timers, watched file descriptors, wake-ups from any thread and
// idle work that runs in a fixed order before the loop waits. The process's main run loop
// (RunLoop::main) is the one the application's event handling, timers and idle processing use.

#include "base/Types.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

struct pollfd;

namespace Quillmark::Host {

class RunLoop
{
public:
	using Callback = std::function<void()>;
	// Answers true when it has work left; the loop then goes round again without waiting.
	using IdleHandler = std::function<bool()>;
	// Receives the epoll event bits that were reported for the descriptor.
	using WatchCallback = std::function<void(uint32 events)>;
	// 0 is never a valid id.
	using Id = uint64;

	// Where the idle work of the framework runs; smaller orders run first. Handlers with the
	// same order run in the order they were added.
	static constexpr int32 kIdlePostedMessages = 100;
	static constexpr int32 kIdleDeferredUpdates = 200;
	static constexpr int32 kIdleJobQueue = 300;

	enum class RunResult
	{
		stopped,   // stop() was called for this level (or run was called off the loop thread)
		timedOut,  // the time given to run passed
		finished,  // runUntil: the condition became true
	};

	// What another event loop (a toolkit's) needs to take part in every round of this one: before
	// the wait it names the descriptors it waits for and may shorten the wait; after the wait it
	// hears what they reported and dispatches its own events. Partners live on the loop thread.
	struct PollRound
	{
		std::vector<struct pollfd>* descriptors = nullptr;
		// Milliseconds; -1 waits without limit. The partner only ever lowers it.
		int timeoutMs = -1;
		// The partner's own state for the round, handed back after the wait.
		int32 priority = 0;
		bool takesPart = false;
	};
	class PollPartner
	{
	public:
		virtual ~PollPartner() = default;
		virtual void prepare(PollRound& round) = 0;
		// Called after the wait of every round the partner took part in.
		virtual void dispatch(PollRound& round) = 0;
	};

	// The loop of the process's main thread. It lives until the process ends.
	static RunLoop& main();

	// A loop belonging to the calling thread.
	RunLoop();
	~RunLoop();
	RunLoop(const RunLoop&) = delete;
	RunLoop& operator=(const RunLoop&) = delete;

	// False when the system refused the epoll, eventfd or timerfd objects.
	bool isValid() const { return epollFd >= 0; }
	// True on the thread that runs this loop.
	bool isLoopThread() const;

	// A timer that fires `delay` from now on the loop thread and then every `period`
	// (a period of 0 fires once). Timers fire in every run of the loop, nested ones included,
	// but a timer whose callback is still running further up the stack is not fired again.
	// Any thread may add and remove timers; after removeTimer returns on the loop thread the
	// callback is never called again.
	Id addTimer(std::chrono::nanoseconds delay, std::chrono::nanoseconds period, Callback callback);
	bool removeTimer(Id timer);

	// Calls the callback on the loop thread whenever epoll reports `events` for `fd`
	// (level-triggered). The caller keeps the descriptor open until the watch is removed.
	Id addWatch(int fd, uint32 events, WatchCallback callback);
	bool removeWatch(Id watch);

	// Idle work runs on every round of the loop, once the due timers and events were handled,
	// in ascending order. A handler that is still running further up the stack (a nested loop
	// started from inside it) is skipped.
	Id addIdleHandler(int32 order, IdleHandler handler);
	bool removeIdleHandler(Id handler);

	// Makes a waiting loop go round (and so run its idle work). Any thread, and a signal handler
	// (it only writes to a descriptor); cheap.
	void wake();

	// Runs the loop on its own thread until stop() or until the timeout passes (negative: no
	// limit; 0: one round without waiting). Calling it from inside a callback nests a loop.
	RunResult run(std::chrono::milliseconds timeout = std::chrono::milliseconds(-1));
	// Runs until `done` answers true (checked after every round) or the timeout passes.
	RunResult runUntil(const std::function<bool()>& done,
	                   std::chrono::milliseconds timeout = std::chrono::milliseconds(-1));
	// One round: the due timers, the idle work, a wait of at most maxWait (none while idle work
	// is left) and what arrived in it.
	void runOnce(std::chrono::milliseconds maxWait);
	// Null removes it. Loop thread only; the partner stays valid while it is set.
	void setPollPartner(PollPartner* partner);
	PollPartner* getPollPartner() const { return pollPartner; }
	// Readable whenever the loop has something to do (a due timer, a wake-up, a watched
	// descriptor): another loop may wait for it and then run a round without waiting.
	int getPollDescriptor() const { return epollFd; }
	// The time until the next timer is due in milliseconds, rounded up; -1 without timers.
	int getNextTimerDelay() const;

	// Ends the innermost run of the loop. Any thread; ignored when the loop is not running.
	void stop();
	// The number of runs of this loop under way (nested runs counted).
	int32 depth() const { return runDepth.load(); }

private:
	struct TimerEntry;
	struct WatchEntry;
	struct IdleEntry;
	struct Frame
	{
		std::atomic<bool> stopped{false};
	};

	explicit RunLoop(long ownerThread);
	void open();
	void rearmTimer();
	void fireDueTimers();
	bool runIdle();
	void waitAndDispatch(int timeoutMs);
	RunResult runLoop(const std::function<bool()>* done, std::chrono::milliseconds timeout);

	long owner;
	int epollFd = -1;
	int wakeFd = -1;
	int timerFd = -1;
	std::atomic<int32> runDepth{0};

	mutable std::mutex mutex;
	Id nextId = 1;
	std::map<Id, std::shared_ptr<TimerEntry>> timers;
	std::map<Id, std::shared_ptr<WatchEntry>> watches;
	std::vector<std::shared_ptr<IdleEntry>> idleHandlers;
	std::vector<Frame*> frames;
	PollPartner* pollPartner = nullptr;
};

} // namespace Quillmark::Host
