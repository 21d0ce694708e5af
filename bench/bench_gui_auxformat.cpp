// A hundred thousand texts of an aux-value proxy through the skin pattern "%s / %s|#0|#1" over
// two string values, against std::snprintf of the same two texts into a buffer
// (ratio_to_plain; goal: at most 4).

#include "base/values/StringValue.h"
#include "bench/SmokeSize.h"
#include "gui/appui/values/AuxValueProxy.h"
#include "gui/appui/values/StandardAuxValueFormat.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

using namespace Quillmark;
using namespace Quillmark::AppUI::Values;

namespace {

// Each benchmark iteration times two blocks in turn: the proxy formats kCalls texts into one
// reused String, then snprintf writes as many into a stack buffer. Both blocks add their text
// lengths to a shared sum, which keeps the results in use. The two time totals grow over the
// iterations and are divided once, after the loop.
const int32 kCalls = Bench::smokeSize(100000, 1000);

template <class Function>
double seconds(Function&& function)
{
	// steady_clock never runs backwards, so a change of the system time cannot distort a measured
	// span.
	auto start = std::chrono::steady_clock::now();
	function();
	return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_AuxValueFormatTexts(benchmark::State& state)
{
	IPtr<Binding::StringValue> main = owned(new Binding::StringValue(u"Reverb"));
	IPtr<Binding::StringValue> aux = owned(new Binding::StringValue(u"Hall 2"));
	IPtr<AuxValueProxy> proxy = createAuxValueProxy(AuxValueSpec(main), AuxValueSpec(aux));
	proxy->setFormat(createAuxValueFormat("%s / %s|#0|#1"));
	const char* mainText = "Reverb";
	const char* auxText = "Hall 2";
	double formatTime = 0, plainTime = 0;
	uint64 sum = 0;
	for(auto _ : state)
	{
		formatTime += seconds([&] {
			String text;
			for(int32 call = 0; call < kCalls; ++call)
			{
				proxy->toString(text);
				sum += uint64(text.length());
			}
		});
		plainTime += seconds([&] {
			char buffer[256];
			for(int32 call = 0; call < kCalls; ++call)
			{
				// For "Reverb / Hall 2" written is 6 + 3 + 6 = 15, which leaves out the
				// terminating zero.
				int written = std::snprintf(buffer, sizeof buffer, "%s / %s", mainText, auxText);
				benchmark::DoNotOptimize(buffer);
				sum += uint64(written);
			}
		});
	}
	benchmark::DoNotOptimize(sum);
	state.counters["ratio_to_plain"] = plainTime > 0 ? formatTime / plainTime : 0;
	// Counts the texts of one side only, although each iteration makes kCalls on both.
	state.SetItemsProcessed(state.iterations() * kCalls);
}

} // namespace

BENCHMARK(BM_AuxValueFormatTexts)->Unit(benchmark::kMillisecond)->Iterations(5);
