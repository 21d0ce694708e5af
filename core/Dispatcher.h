#pragma once
// The process-wide dispatcher that runs work on worker threads. The program installs none;
// whoever installs one (tests do) decides how the work spreads over threads.

#include "base/Types.h"

#include <cstddef>
#include <functional>
#include <memory>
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

	// The installed dispatcher, or null; safe on any thread.
	static std::shared_ptr<Dispatcher> getInstance();
	static void setInstance(std::shared_ptr<Dispatcher> dispatcher);
};

} // namespace Quillmark
