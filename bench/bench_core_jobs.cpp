// Job-queue post-and-process throughput and listener-list notification.

#include "core/JobQueue.h"
#include "core/ListenerList.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace Quillmark;

namespace {

// Only counts its wake-ups and never runs a job; the benchmark empties the queue itself. It also
// answers that the caller is not on the worker thread.
class CountingWorker : public Model::IQueueWorker
{
public:
	void wake() override { wakes++; }
	bool isWorkerThread() override { return false; }
	int64 wakes = 0;
};

void postAndProcess(benchmark::State& state)
{
	CountingWorker worker;
	Threading::JobQueue queue(&worker);
	const int64 batch = state.range(0);
	int64 runs = 0;
	for(auto _ : state)
	{
		for(int64 i = 0; i < batch; i++)
		{
			// The job refers to the local counter, which is valid because processAll runs within
			// the same pass, before the counter goes out of scope. Creating the job is part of the
			// time measured.
			Model::JobPtr job = Model::makeJob([&runs] { runs++; });
			queue.post(job);
		}
		queue.processAll();
	}
	benchmark::DoNotOptimize(runs);
	state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(postAndProcess)->Arg(1)->Arg(64)->Arg(1024);

struct IListener
{
	virtual void changed(int value) = 0;
	virtual ~IListener() = default;
};

struct Listener : IListener
{
	void changed(int value) override { sum += value; }
	int64 sum = 0;
};

void notifyListeners(benchmark::State& state)
{
	// Sized once and never resized, since the list keeps pointers to the elements and a
	// reallocation would leave them dangling.
	std::vector<Listener> listeners(static_cast<size_t>(state.range(0)));
	Model::ListenerList<IListener*> list;
	for(Listener& listener : listeners)
		list.addListener(&listener);
	// Calls each listener through its virtual method, so the time is that of the walk plus one
	// indirect call per listener.
	for(auto _ : state)
		list.forEach([](IListener* listener) { listener->changed(1); });
	benchmark::DoNotOptimize(listeners.front().sum);
	state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(notifyListeners)->Arg(1)->Arg(16)->Arg(256);

void addAndRemoveDuringPass(benchmark::State& state)
{
	std::vector<Listener> listeners(16);
	Model::ListenerList<IListener*> list;
	for(Listener& listener : listeners)
		list.addListener(&listener);
	Listener extra;
	for(auto _ : state)
	{
		// Changes the list from inside its own pass: the fourth listener removes and re-adds
		// itself. The list holds 16 listeners again afterwards, so later passes do the same amount
		// of work.
		list.forEach([&](IListener* listener) {
			if(listener == &listeners[3])
			{
				list.removeListener(&listeners[3]);
				list.addListener(&listeners[3]);
			}
			// Still valid for the listener just removed, because the vector owns the object and
			// the list only points to it.
			listener->changed(1);
		});
	}
	state.SetItemsProcessed(state.iterations() * 16);
}
BENCHMARK(addAndRemoveDuringPass);

} // namespace
