// Message posting and delivery: messages per second through the messenger.
#include "base/FMessage.h"
#include "base/FMessenger.h"

#include <benchmark/benchmark.h>

#include <thread>
#include <vector>

using namespace Quillmark;

namespace {

class Sink : public CmObject
{
public:
	int32 notify(FMessage* message) override
	{
		received++;
		return 0;
	}
	int64 received = 0;
};

// Posting and delivering in rounds of the given size.
void postAndDeliver(benchmark::State& state)
{
	FMessenger messenger;
	Sink sink;
	const int64 round = state.range(0);
	for(auto _ : state)
	{
		for(int64 i = 0; i < round; i++)
		{
			FMessage* message = new FMessage("Bench");
			message->setInt("i", i);
			messenger.postMessage(&sink, message, false, 0);
		}
		messenger.deliverMessages();
	}
	state.SetItemsProcessed(state.iterations() * round);
	benchmark::DoNotOptimize(sink.received);
}
BENCHMARK(postAndDeliver)->Arg(1)->Arg(100)->Arg(10000);

// Unique posting looks at the receiver's own pending messages only: the cost stays the same
// however many messages other receivers have pending.
void postUnique(benchmark::State& state)
{
	FMessenger messenger;
	Sink sink, other;
	const int64 pending = state.range(0);
	// The match is the last pending entry, behind all of the other receiver's.
	for(int64 i = 0; i < pending; i++)
		messenger.postMessage(&other, new FMessage("Pending"), false, 0);
	messenger.postMessage(&sink, new FMessage("Pending"), false, 0);
	for(auto _ : state)
		messenger.postMessage(&sink, new FMessage("Pending"), true, 0);
	state.SetItemsProcessed(state.iterations());
	messenger.deliverMessages();
}
BENCHMARK(postUnique)->Arg(10)->Arg(1000);

// N plain posts to one receiver, then a round that delivers them, or a removal of them all: what
// a busy view or controller queues for itself. The baseline is the same number of messages, one
// each to as many receivers.
void postToOneReceiver(FMessenger& messenger, Sink& sink, int64 count)
{
	for(int64 i = 0; i < count; i++)
		messenger.postMessage(&sink, new FMessage("Bench"), false, 0);
}

void deliverManyToOneReceiver(benchmark::State& state)
{
	FMessenger messenger;
	Sink sink;
	for(auto _ : state)
	{
		postToOneReceiver(messenger, sink, state.range(0));
		messenger.deliverMessages();
	}
	state.SetItemsProcessed(state.iterations() * state.range(0));
	benchmark::DoNotOptimize(sink.received);
}
BENCHMARK(deliverManyToOneReceiver)->Arg(2000)->Arg(32000)->Arg(64000)->Unit(benchmark::kMillisecond);

void removeManyOfOneReceiver(benchmark::State& state)
{
	FMessenger messenger;
	Sink sink;
	for(auto _ : state)
	{
		postToOneReceiver(messenger, sink, state.range(0));
		messenger.removeMessages(&sink);
	}
	state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(removeManyOfOneReceiver)->Arg(2000)->Arg(32000)->Arg(64000)->Unit(benchmark::kMillisecond);

void deliverOneEachToManyReceivers(benchmark::State& state)
{
	FMessenger messenger;
	std::vector<Sink> sinks(size_t(state.range(0)));
	for(auto _ : state)
	{
		for(Sink& sink : sinks)
			messenger.postMessage(&sink, new FMessage("Bench"), false, 0);
		messenger.deliverMessages();
	}
	state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(deliverOneEachToManyReceivers)->Arg(2000)->Arg(32000)->Arg(64000)->Unit(benchmark::kMillisecond);

// Many receivers, each ending (taking its queued messages along) with one message pending, as a
// list's rows do when the list goes.
void receiversEndingWithOneMessageEach(benchmark::State& state)
{
	FMessenger messenger;
	std::vector<Sink> sinks(size_t(state.range(0)));
	for(auto _ : state)
	{
		for(Sink& sink : sinks)
			messenger.postMessage(&sink, new FMessage("Bench"), false, 0);
		for(Sink& sink : sinks)
			messenger.removeMessages(&sink);
	}
	state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(receiversEndingWithOneMessageEach)->Arg(2000)->Arg(32000)->Arg(64000)->Unit(benchmark::kMillisecond);

// Several threads posting while one thread delivers.
void concurrentPosting(benchmark::State& state)
{
	FMessenger messenger;
	Sink sink;
	const int threads = int(state.range(0));
	constexpr int kEach = 10000;
	for(auto _ : state)
	{
		std::vector<std::thread> posters;
		for(int t = 0; t < threads; t++)
			posters.emplace_back([&]() {
				for(int i = 0; i < kEach; i++)
					messenger.postMessage(&sink, new FMessage("Bench"), false, 0);
			});
		for(auto& poster : posters)
			poster.join();
		messenger.deliverMessages();
	}
	state.SetItemsProcessed(state.iterations() * threads * kEach);
}
BENCHMARK(concurrentPosting)->Arg(1)->Arg(8)->UseRealTime();

} // namespace
