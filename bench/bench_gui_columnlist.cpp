// A million hit tests on a 500-column list (getColumnAt at x spread over the whole width), against
// the same search as a plain loop over a vector of the same widths. "vs_plain" is ours over the
// plain loop's time; the goal is at most 4.

#include "bench/BenchSupport.h"
#include "bench/SmokeSize.h"
#include "gui/lists/UColumnList.h"

#include <vector>

using namespace Quillmark;

namespace {

constexpr int32 kColumns = 500, kHits = Bench::smokeSize(1000000, 50000);

template <class Work>
double seconds(Work work)
{
	auto start = std::chrono::steady_clock::now();
	work();
	return Bench::secondsSince(start);
}

int32 plainColumnAt(const std::vector<int32>& widths, int32 x)
{
	int64 right = 0;
	for(size_t i = 0; i < widths.size(); i++)
	{
		right += widths[i];
		if(right > x)
			return int32(i);
	}
	return -1;
}

void BM_ColumnAt(benchmark::State& state)
{
	IPtr<UColumnList> list = owned(new UColumnList(0x1F));
	std::vector<int32> widths;
	for(int32 c = 0; c < kColumns; c++)
	{
		const int32 width = 40 + (c * 37) % 120;
		list->addColumn(width, u"", -1, 0, nullptr, UColumnList::kNoMaximum);
		widths.push_back(width);
	}
	const int32 total = list->getTotalWidth();
	double ours = 0, theirs = 0;
	int64 sum = 0;
	for(auto _ : state)
	{
		ours += seconds([&] {
			for(int32 i = 0; i < kHits; i++)
				sum += list->getColumnAt(int32((int64(i) * 7919) % total));
		});
		theirs += seconds([&] {
			for(int32 i = 0; i < kHits; i++)
				sum += plainColumnAt(widths, int32((int64(i) * 7919) % total));
		});
	}
	benchmark::DoNotOptimize(sum);
	state.SetItemsProcessed(int64(state.iterations()) * kHits);
	Bench::reportAgainst(state, "ours", ours, "plain", theirs);
}
BENCHMARK(BM_ColumnAt)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
