#pragma once
// Jobs handed to the application's main thread, and the worker that runs them.

#include "base/Types.h"
#include "core/UniqueFunction.h"

#include <memory>
#include <utility>

namespace Quillmark::Model {

// Runs once (`call`); deleted by whoever owns it afterwards.
using Job = Core::Detail::UniqueFunctionImpl<void()>;
using JobPtr = std::unique_ptr<Job>;

template <class Callable>
JobPtr makeJob(Callable callable)
{
	return Core::Detail::makeUniqueFunction<void()>(std::move(callable));
}

class IQueueWorker
{
public:
	// Told that a job was queued.
	virtual void wake() = 0;
	// True on the thread that runs the jobs.
	virtual bool isWorkerThread() = 0;
	virtual ~IQueueWorker() = default;
};

class IJobQueue
{
public:
	virtual ~IJobQueue() = default;
	// Queues the job; the caller's pointer is cleared when the queue took it.
	virtual void post(JobPtr& job) = 0;
	// Runs the job on the queue's thread and returns once it ran (see the implementations).
	virtual bool perform(JobPtr& job) = 0;
};

class IEventQueue : public IJobQueue
{
public:
	static constexpr const char8* interfaceName = "Model::IEventQueue";
	virtual bool isQueueThread() = 0;
};

} // namespace Quillmark::Model
