#pragma once
// The job queue a window hands its pre-render listeners: work added here may run in parallel on
// worker threads, and the window waits for all of it before it draws.

#include <functional>

namespace Quillmark::UI {

class IParallelJobQueue
{
public:
	virtual void addJob(std::function<void()>&& job) = 0;
	virtual void addJob(const std::function<void()>& job) = 0;
	virtual ~IParallelJobQueue() = default;
};

} // namespace Quillmark::UI
