#pragma once
// What the event queue accessor answers while no event queue is registered.

#include "core/ComponentProvider.h"
#include "core/IEventQueue.h"

namespace Quillmark::Model {

// Takes no job and runs none: a posted job stays with the caller, whose holder deletes it.
class NoEventQueue : public IEventQueue
{
public:
	void post(JobPtr&) override {}
	bool perform(JobPtr&) override { return false; }
	bool isQueueThread() override { return false; }
};

// Every thread counts as the worker's, so a job queue on it runs `perform` jobs at once.
class NoQueueWorker : public IQueueWorker
{
public:
	void wake() override {}
	bool isWorkerThread() override { return true; }
};

IQueueWorker* getNoQueueWorker();

IEventQueue* getEventQueue();

} // namespace Quillmark::Model
