#pragma once
// The job queue a window hands its pre-render listeners for one drawing pass. Without an
// installed dispatcher every job runs at once on the drawing thread; with one, the jobs are
// kept and `finish` runs them on the dispatcher's threads and returns once all have run.

#include "core/Dispatcher.h"
#include "ui/context/IParallelJobQueue.h"

#include <functional>
#include <memory>
#include <vector>

namespace Quillmark {

class ParallelQueue : public UI::IParallelJobQueue
{
public:
	// Takes the dispatcher installed now; a pass keeps it to its end.
	ParallelQueue();
	ParallelQueue(const ParallelQueue&) = delete;
	ParallelQueue& operator=(const ParallelQueue&) = delete;

	// An empty job is neither counted nor run.
	void addJob(std::function<void()>&& job) override;
	void addJob(const std::function<void()>& job) override;

	// Waits until every job added so far has run; nothing to do when none waits.
	void finish();

	int32 getCount() const { return count; }
	bool isInline() const { return dispatcher == nullptr; }

private:
	std::shared_ptr<Dispatcher> dispatcher;
	std::vector<std::function<void()>> pending;
	int32 count = 0;
};

} // namespace Quillmark
