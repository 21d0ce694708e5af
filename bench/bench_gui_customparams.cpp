// Splitting a control's '|'-separated custom parameters whose piece is one long run of blanks
// (each piece is scanned for its first integer), at two sizes, so that their ratio shows how the
// scan grows.

#include "SmokeSize.h"
#include "gui/appui/core/Params.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace Quillmark;

namespace {

constexpr int kFewerBytes = Bench::smokeSize(12800, 1280);
constexpr int kMoreBytes = 4 * kFewerBytes;

void parseParamsOfBlanks(benchmark::State& state)
{
	// Blanks, then a sign that no digit follows: no start holds an integer.
	std::string text(size_t(state.range(0)) - 1, ' ');
	text += '-';
	for(auto _ : state)
		benchmark::DoNotOptimize(AppUI::Custom::Params::parse(text));
	state.SetBytesProcessed(state.iterations() * int64(text.size()));
}
BENCHMARK(parseParamsOfBlanks)->Arg(kFewerBytes)->Arg(kMoreBytes)->Unit(benchmark::kMillisecond);

} // namespace
