#pragma once
// The process-wide dispatcher that runs work on worker threads. The program installs none;
// whoever installs one (tests do) decides how the work spreads over threads.

#include "base/Types.h"

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

namespace Quillmark {

class Dispatcher
{
public:
	enum class QoS : int32
	{
		kDefault = 0,
		kUserInitiated = 1,
		kUtility = 2,
		kBackground = 3
	};

	enum class QueueKind : int32
	{
		kSerial = 0,
		kParallel = 1
	};
	using QueueHandle = void*;

	virtual ~Dispatcher() = default;

	// Runs the function once for every index from 0 to count - 1, possibly on several threads
	// at once, and returns when all have run.
	virtual void apply(QoS qos, size_t count, const std::function<void(size_t)>& function) = 0;

	// Named queues of jobs: a serial queue runs its jobs one after the other, a parallel one
	// possibly several at once. A dispatcher that keeps no queues answers null, and its users
	// then run their jobs themselves.
	virtual QueueHandle createQueue(const char8* name, QueueKind kind, QoS qos) { return nullptr; }
	virtual void releaseQueue(QueueHandle queue) {}
	// Runs the job later on the queue's threads.
	virtual void dispatchAsync(QueueHandle queue, std::function<void()>&& job) { job(); }
	// Runs the job on the queue and returns once it and every job queued before it have run.
	virtual void dispatchSync(QueueHandle queue, std::function<void()>&& job) { job(); }

	// A queue of a dispatcher; one it owns goes back to the dispatcher with its last holder.
	class Queue
	{
	public:
		Queue(std::shared_ptr<Dispatcher> dispatcher, QueueHandle handle, bool owned, QueueKind kind)
		: dispatcher(std::move(dispatcher)), handle(handle), owned(owned), kind(kind)
		{
		}
		~Queue()
		{
			if(owned && dispatcher && handle)
				dispatcher->releaseQueue(handle);
		}
		Queue(const Queue&) = delete;
		Queue& operator=(const Queue&) = delete;

		void dispatchAsync(std::function<void()>&& job) { dispatcher->dispatchAsync(handle, std::move(job)); }
		void dispatchSync(std::function<void()>&& job) { dispatcher->dispatchSync(handle, std::move(job)); }
		QueueKind getKind() const { return kind; }

	private:
		std::shared_ptr<Dispatcher> dispatcher;
		QueueHandle handle;
		bool owned;
		QueueKind kind;
	};

	// Tasks counted while they run, so that a caller can wait until all of them are done.
	class Group
	{
	public:
		void enter();
		void leave();
		// Returns once every task that entered has left.
		void wait();
		bool isIdle();

	private:
		std::mutex lock;
		std::condition_variable idle;
		int32 pending = 0;
	};

	// The installed dispatcher, or null; safe on any thread.
	static std::shared_ptr<Dispatcher> getInstance();
	static void setInstance(std::shared_ptr<Dispatcher> dispatcher);

	// A new serial queue of the installed dispatcher, owned by the result; null without a
	// dispatcher or when it keeps no queues.
	static std::shared_ptr<Queue> createSerialQueue(const char8* name, QoS qos = QoS::kUserInitiated);
	// Runs the job on the queue within the group: the group counts it until it has run.
	static void dispatch(Queue& queue, const std::shared_ptr<Group>& group, std::function<void()>&& job);

	template <class T>
	class Future;
};

// A value that a task computes on a serial queue of its own. Without an installed dispatcher
// (or one that keeps no queues) the task runs at once on the caller's thread. The first `get`
// waits for the task, after which the future keeps only the value; destroying a future whose
// task still runs waits for it first.
template <class T>
class Dispatcher::Future
{
public:
	Future() = default;
	Future(const Future&) = delete;
	Future& operator=(const Future&) = delete;
	~Future() { wait(); }

	// Starts the task, which fills the value in place; one task per future.
	void dispatch(const char8* queueName, std::function<void(T&)> task)
	{
		if(started)
			return;
		started = true;
		queue = createSerialQueue(queueName);
		if(!queue)
		{
			task(value);
			return;
		}
		group = std::make_shared<Group>();
		T* target = &value;
		Dispatcher::dispatch(*queue, group, [target, task = std::move(task)] { task(*target); });
	}

	bool isStarted() const { return started; }
	// True while the task has not been waited for.
	bool isPending() const { return group != nullptr; }

	// The value once the task has run.
	T& get()
	{
		wait();
		return value;
	}

private:
	void wait()
	{
		if(group)
		{
			group->wait();
			group.reset();
			queue.reset();
		}
	}

	bool started = false;
	std::shared_ptr<Queue> queue;
	std::shared_ptr<Group> group;
	T value{};
};

} // namespace Quillmark
