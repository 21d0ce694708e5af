// Listing a tree of 100,000 entries recursively through the URI file layer's native file
// system, set against find and against a plain readdir walker listing the same tree in the same
// run. The counters "vs_find" and "vs_readdir" are the listing's time over theirs (below 1:
// faster). All three run once before the measurement so that the tree is in the system's cache.

#include "bench/BenchSupport.h"
#include "files/fs/NativeFilesystem.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <dirent.h>
#include <string>
#include <sys/stat.h>

using namespace Quillmark;
using namespace Quillmark::Bench;

namespace {

constexpr int kFolders = 100;
constexpr int kFilesPerFolder = 999; // with the folders: 100,000 entries
constexpr int64 kEntries = int64(kFolders) * (kFilesPerFolder + 1);

std::string makeTree()
{
	std::string top = makeTempFolder();
	if(top.empty())
		return top;
	char name[64];
	for(int folder = 0; folder < kFolders; folder++)
	{
		std::snprintf(name, sizeof name, "/folder-%03d", folder);
		std::string path = top + name;
		::mkdir(path.c_str(), 0755);
		for(int i = 0; i < kFilesPerFolder; i++)
		{
			std::snprintf(name, sizeof name, "/sound-%04d.wav", i);
			createEmptyFile(path + name);
		}
	}
	return top;
}

double listNative(const std::string& top, int64& count)
{
	auto start = std::chrono::steady_clock::now();
	count = 0;
	FS::NativeFilesystem::instance().iterate(Core::Path(top), FS::IterationOption::recursive,
	                                         [&](const FS::FilesystemBase&, const FS::DirectoryEntry&)
	                                         {
		                                         count++;
		                                         return true;
	                                         });
	return secondsSince(start);
}

void walk(const std::string& folder, int64& count)
{
	DIR* listing = ::opendir(folder.c_str());
	if(!listing)
		return;
	while(dirent* entry = ::readdir(listing))
	{
		const char* name = entry->d_name;
		if(name[0] == '.' && (!name[1] || (name[1] == '.' && !name[2])))
			continue;
		count++;
		if(entry->d_type == DT_DIR)
			walk(folder + "/" + name, count);
	}
	::closedir(listing);
}

double listReaddir(const std::string& top, int64& count)
{
	auto start = std::chrono::steady_clock::now();
	count = 0;
	walk(top, count);
	return secondsSince(start);
}

void BM_RecursiveListingAgainstFindAndReaddir(benchmark::State& state)
{
	std::string top = makeTree();
	if(top.empty())
	{
		state.SkipWithError("no temporary folder");
		return;
	}
	int64 nativeCount = 0, walkerCount = 0;
	listNative(top, nativeCount);
	listReaddir(top, walkerCount);
	timedFind(top);
	double nativeSeconds = 0, walkerSeconds = 0, findSeconds = 0;
	for(auto _ : state)
	{
		nativeSeconds += listNative(top, nativeCount);
		walkerSeconds += listReaddir(top, walkerCount);
		findSeconds += timedFind(top);
	}
	if(nativeCount != kEntries || walkerCount != kEntries)
		state.SkipWithError("a listing missed entries");
	state.SetItemsProcessed(int64(state.iterations()) * kEntries);
	reportAgainst(state, "native", nativeSeconds, "find", findSeconds);
	reportAgainst(state, "native", nativeSeconds, "readdir", walkerSeconds);
	removeFolder(top);
}

} // namespace

BENCHMARK(BM_RecursiveListingAgainstFindAndReaddir)->Iterations(3)->Unit(benchmark::kMillisecond);
