// Measuring and arranging the large layouts of LayoutScenes.h (a 10,000-child flow that shares
// and rounds, a grid of 100 × 100 one-unit cells, 10,000 children wrapped into lines), each
// against a plain loop that places the same rectangles.

#include "BenchSupport.h"
#include "LayoutScenes.h"

#include <chrono>

using namespace Quillmark;
using namespace Quillmark::Bench::LayoutScenes;

namespace {

template <class T>
void layoutAgainstPlainLoop(benchmark::State& state, Scene<T> scene, void (*plain)(std::vector<Geometry::Rect>&))
{
	std::vector<Geometry::Rect> rects;
	double ourSeconds = 0;
	double plainSeconds = 0;
	UI::Layout::Output output;
	for(auto _ : state)
	{
		auto start = std::chrono::steady_clock::now();
		output = scene.measureAndArrange();
		ourSeconds += Bench::secondsSince(start);
		benchmark::DoNotOptimize(output.scene.last());

		start = std::chrono::steady_clock::now();
		plain(rects);
		plainSeconds += Bench::secondsSince(start);
		benchmark::DoNotOptimize(rects.back());
	}
	if(output.scene.last().bounds != rects.back())
		state.SkipWithError("the layout and the plain loop disagree");
	Bench::reportAgainst(state, "layout", ourSeconds, "plain", plainSeconds);
	state.SetItemsProcessed(state.iterations() * int64_t(rects.size()));
}

void flowAgainstPlainLoop(benchmark::State& state)
{
	layoutAgainstPlainLoop(state, flowScene(), &plainFlow);
}
BENCHMARK(flowAgainstPlainLoop)->Unit(benchmark::kMicrosecond);

void gridAgainstPlainLoop(benchmark::State& state)
{
	layoutAgainstPlainLoop(state, gridScene(), &plainGrid);
}
BENCHMARK(gridAgainstPlainLoop)->Unit(benchmark::kMicrosecond);

void wordWrapAgainstPlainLoop(benchmark::State& state)
{
	layoutAgainstPlainLoop(state, wrapScene(), &plainWrap);
}
BENCHMARK(wordWrapAgainstPlainLoop)->Unit(benchmark::kMicrosecond);

} // namespace
