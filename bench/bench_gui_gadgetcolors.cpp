// A thousand rounds of colour updates of gadgets under ten colour algorithms: each update takes
// its colour set from a gadget colour-set cache, against asking the algorithm for the set's ten
// colours every time (ratio_to_plain; goal: at most 0.5).

#include "bench/SmokeSize.h"
#include "gui/appui/colors/Algorithm.h"
#include "gui/appui/gadgets/GadgetColorSet.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

using namespace Quillmark;
using namespace Quillmark::AppUI;

namespace {

const int32 kRounds = Bench::smokeSize(1000, 20);
constexpr int32 kAlgorithms = 10;

template <class Function>
double seconds(Function&& function)
{
	auto start = std::chrono::steady_clock::now();
	function();
	return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_GadgetColorSetCache(benchmark::State& state)
{
	std::vector<std::unique_ptr<Colors::AppAlgorithm>> algorithms;
	for(int32 i = 0; i < kAlgorithms; i++)
	{
		auto algorithm = std::make_unique<Colors::AppAlgorithm>();
		algorithm->setSceneColor(0xFF000000u | uint32(0x203040 + i * 0x0A0B0C));
		algorithm->setSceneMode(i % 2 ? 3 : 2);
		algorithms.push_back(std::move(algorithm));
	}
	Gadgets::GadgetColorSetCache cache(Gadgets::buildSwitchColorSet);
	double cachedTime = 0, plainTime = 0;
	uint64 sum = 0;
	for(auto _ : state)
	{
		cachedTime += seconds([&] {
			for(int32 round = 0; round < kRounds; ++round)
				for(auto& algorithm : algorithms)
				{
					const Gadgets::GadgetColorSet set = cache.get(*algorithm);
					benchmark::DoNotOptimize(set);
					sum += set.onFill;
				}
		});
		plainTime += seconds([&] {
			for(int32 round = 0; round < kRounds; ++round)
				for(auto& algorithm : algorithms)
				{
					const Gadgets::GadgetColorSet set = Gadgets::buildSwitchColorSet(*algorithm);
					benchmark::DoNotOptimize(set);
					sum += set.onFill;
				}
		});
	}
	benchmark::DoNotOptimize(sum);
	state.counters["ratio_to_plain"] = plainTime > 0 ? cachedTime / plainTime : 0;
	state.SetItemsProcessed(state.iterations() * kRounds * kAlgorithms);
}

} // namespace

BENCHMARK(BM_GadgetColorSetCache)->Unit(benchmark::kMillisecond)->Iterations(20);
