// Listing a folder of 100,000 entries with the native iterator, set against find listing the
// same folder on the same machine. The counter "vs_find" is the iterator's time over find's
// (below 1: faster). find only prints names, while the iterator looks at every entry on disk,
// so the ratio shows what that examination costs. Both run once more before the measurement,
// so that the folder is in the system's cache for each of them.

#include "bench/BenchSupport.h"
#include "bench/SmokeSize.h"
#include "files/FNFileIterator.h"
#include "files/FNPath.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

using namespace Quillmark;
using namespace Quillmark::Bench;

namespace {

constexpr int kEntries = smokeSize(100000, 5000);

void fill(const std::string& folder)
{
	char name[64];
	for(int i = 0; i < kEntries; i++)
	{
		std::snprintf(name, sizeof name, "/entry-%06d.wav", i);
		createEmptyFile(folder + name);
	}
}

double iterate(const std::string& folder, bool skipFileTypes, int64& count)
{
	auto start = std::chrono::steady_clock::now();
	FNPath* path = new FNPath(folder, FPath::kFolder);
	FNFileIterator* iterator = new FNFileIterator(path, false, skipFileTypes);
	path->release();
	count = 0;
	while(iterator->next())
		count++;
	iterator->release();
	return secondsSince(start);
}

void listAgainstFind(benchmark::State& state, bool skipFileTypes)
{
	std::string folder = makeTempFolder();
	// Without a folder of its own it would fill the root folder.
	if(folder.empty())
	{
		state.SkipWithError("no temporary folder");
		return;
	}
	fill(folder);
	int64 count = 0;
	iterate(folder, skipFileTypes, count);
	timedFind(folder);
	double iteratorSeconds = 0;
	double findSeconds = 0;
	for(auto _ : state)
	{
		iteratorSeconds += iterate(folder, skipFileTypes, count);
		findSeconds += timedFind(folder);
	}
	if(count != kEntries)
		state.SkipWithError("the iterator did not list every entry");
	state.SetItemsProcessed(int64(state.iterations()) * kEntries);
	reportAgainst(state, "iterator", iteratorSeconds, "find", findSeconds);
	removeFolder(folder);
}

void BM_FolderIterationAgainstFind(benchmark::State& state)
{
	listAgainstFind(state, false);
}

// Callers that only count or copy skip the file types.
void BM_FolderIterationWithoutTypesAgainstFind(benchmark::State& state)
{
	listAgainstFind(state, true);
}

} // namespace

BENCHMARK(BM_FolderIterationAgainstFind)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FolderIterationWithoutTypesAgainstFind)->Iterations(3)->Unit(benchmark::kMillisecond);
