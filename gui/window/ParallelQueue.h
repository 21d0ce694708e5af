#pragma once
// The job queue a window hands its pre-render listeners for one drawing pass. Jobs go to the
// process-wide pre-render queue of the installed dispatcher, which start-up makes; without
// one every job runs at once on the drawing thread.

#include "core/Dispatcher.h"
#include "ui/context/IParallelJobQueue.h"

#include <functional>
#include <memory>

namespace Quillmark {

class ParallelQueue : public UI::IParallelJobQueue
{
public:
	// Takes the pre-render queue there is now; a pass keeps it to its end.
	ParallelQueue();
	ParallelQueue(const ParallelQueue&) = delete;
	ParallelQueue& operator=(const ParallelQueue&) = delete;

	// An empty job is neither counted nor run.
	void addJob(std::function<void()>&& job) override;
	void addJob(const std::function<void()>& job) override;

	// Waits until every job added so far has run; nothing to do when none was added.
	void finish();

	int32 getCount() const { return count; }
	bool isInline() const { return queue == nullptr; }

private:
	std::shared_ptr<Dispatcher::Queue> queue;
	int32 count = 0;
};

// The process-wide "UWindow PreRender" queue, null while none is made.
std::shared_ptr<Dispatcher::Queue> getPreRenderQueue();
// The start-up step: makes the pre-render queue when a dispatcher is installed (a previous
// one is released) and lets the process's end release it. Always true.
bool initParallelQueue();
// The end step: the queue goes back to its dispatcher once no pass holds it any more.
void endPreRenderQueue();

} // namespace Quillmark
