#include "gui/window/ParallelQueue.h"

namespace Quillmark {

ParallelQueue::ParallelQueue() : dispatcher(Dispatcher::getInstance()) {}

void ParallelQueue::addJob(std::function<void()>&& job)
{
	if(!job)
		return;
	count++;
	if(!dispatcher)
	{
		job();
		return;
	}
	pending.push_back(std::move(job));
}

void ParallelQueue::addJob(const std::function<void()>& job)
{
	addJob(std::function<void()>(job));
}

void ParallelQueue::finish()
{
	if(pending.empty() || !dispatcher)
		return;
	// The jobs are taken out first: one that adds more to this queue while it runs must not
	// grow the list the workers index.
	std::vector<std::function<void()>> jobs;
	jobs.swap(pending);
	dispatcher->apply(Dispatcher::QoS::kDefault, jobs.size(), [&jobs](size_t index) { jobs[index](); });
	// Jobs added meanwhile wait for their own round.
	finish();
}

} // namespace Quillmark
