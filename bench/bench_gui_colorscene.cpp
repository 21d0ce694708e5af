// A thousand scene-colour changes, each followed by reading every colour id twice through the
// application algorithm, against a plain loop that applies the same derivation formula to an
// array of levels (ratio_to_plain; goal: at most 2).

#include "gui/appui/colors/Algorithm.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>

using namespace Quillmark;
using namespace Quillmark::AppUI::Colors;

namespace {

// Each iteration times the algorithm and the plain loop back to back over the same scene colours,
// and both add into one sum so that neither can be optimised away.
constexpr int32 kChanges = 1000;

uint32 sceneColourOf(int32 change)
{
	// The product wraps modulo 2^32 and the shift leaves 24 bits, so alpha stays 0xFF: change 1
	// gives 0xFF9E3779.
	return 0xFF000000u | uint32(change * 2654435761u) >> 8;
}

// The derivation written out plainly: contrast curve, end choice, quantised mix.
uint32 plainDerive(int32 level, uint32 scene, uint32 positiveEnd, uint32 negativeEnd, double contrast)
{
	double t = std::clamp(std::fabs(level / 100.0), 0.0, 1.0);
	const double o = std::clamp(1.0 - contrast, 0.0, 1.0);
	const double r = o - 0.5;
	const double p = std::fabs(r) * 6 + 1;
	// At o = 0.5 the exponent is 1 and the curve changes nothing. Contrast 0.8 gives o = 0.2 and p
	// = 2.8, so level 50 becomes 1 - 0.5^2.8, about 0.856, and w = 218.
	if(std::fabs(r) > 2.220446049250313e-16)
		t = o < 0.5 ? 1 - std::pow(1 - t, p) : std::pow(t, p);
	const uint32 end = level > 0 ? positiveEnd : negativeEnd;
	const uint32 w = uint32(std::trunc(t * 255)) & 0xFF;
	// Level 0 ends here, so the end chosen for it above has no effect.
	if(w == 0)
		return scene | 0xFF000000u;
	if(w == 255)
		return end | 0xFF000000u;
	const double f = w / 255.0;
	uint32 result = 0xFF000000u;
	// The weights add up to 1, so a rounded channel stays within 255 and cannot spill into its
	// neighbour.
	for(int32 shift = 0; shift <= 16; shift += 8)
		result |= uint32(std::trunc(((end >> shift) & 0xFF) * f + ((scene >> shift) & 0xFF) * (1 - f) + 0.5)) << shift;
	return result;
}

template <class Function>
double seconds(Function&& function)
{
	auto start = std::chrono::steady_clock::now();
	function();
	return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_SceneColourChanges(benchmark::State& state)
{
	// Levels are looked up before timing starts, which keeps that cost out of the plain loop.
	std::array<int8, Algorithm::kColorCount> levels{};
	for(uint16 id = 0; id < Algorithm::kColorCount; ++id)
		levels[id] = int8(Algorithm::levelOf(id));
	AppAlgorithm algorithm;
	algorithm.setContrast(0.8f);
	double sceneTime = 0, plainTime = 0;
	uint64 sum = 0;
	for(auto _ : state)
	{
		sceneTime += seconds([&] {
			for(int32 change = 0; change < kChanges; ++change)
			{
				algorithm.setSceneColor(sceneColourOf(change));
				for(int32 pass = 0; pass < 2; ++pass)
					for(uint16 id = 0; id < Algorithm::kColorCount; ++id)
						sum += algorithm.getColor(id);
			}
		});
		plainTime += seconds([&] {
			for(int32 change = 0; change < kChanges; ++change)
			{
				const uint32 scene = sceneColourOf(change);
				// Contrast must match the value given to setContrast.
				for(int32 pass = 0; pass < 2; ++pass)
					for(uint16 id = 0; id < Algorithm::kColorCount; ++id)
						sum += plainDerive(levels[id], scene, 0xFFFFFFFFu, 0xFF000000u, 0.8);
			}
		});
	}
	benchmark::DoNotOptimize(sum);
	state.counters["ratio_to_plain"] = plainTime > 0 ? sceneTime / plainTime : 0;
	state.SetItemsProcessed(state.iterations() * kChanges * 2 * Algorithm::kColorCount);
}

} // namespace

BENCHMARK(BM_SceneColourChanges)->Unit(benchmark::kMillisecond)->Iterations(5);
