// Opening a resource archive and reading its directory, for 1, 100 and 10,000 entries.
#include "archive/FResourceArchive.h"
#include "files/FMemoryStream.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

using namespace Quillmark;

namespace {

// Builds the archive once per size: entries of 16 bytes in folders of 100.
std::string archiveWith(int64 entries)
{
	// The process id and the entry count are both part of the name, so two runs at the same time,
	// or two sizes in one run, never share a folder or an archive.
	std::string folder = std::filesystem::temp_directory_path() / ("bench_vqa_" + std::to_string(getpid()) + "_" +
	                                                                std::to_string(entries));
	std::string path = folder + ".vqa";
	if(std::filesystem::exists(path))
		return path;
	std::filesystem::create_directories(folder);
	for(int64 i = 0; i < entries; i++)
	{
		// Integer division puts a hundred entries in each folder: entry 250 lands in f2. Entry 0
		// is in f0 at any size, which the look-up of "/f0/entry0.bin" depends on.
		std::string sub = folder + "/f" + std::to_string(i / 100);
		std::filesystem::create_directories(sub);
		std::ofstream(sub + "/entry" + std::to_string(i) + ".bin") << "sixteen bytes!!!";
	}
	auto* archive = new FResourceArchive(path);
	archive->createFromFolder(folder, FResourceArchive::kDescend, nullptr, nullptr);
	archive->release();
	std::filesystem::remove_all(folder);
	return path;
}

void BM_OpenAndReadDirectory(benchmark::State& state)
{
	std::string path = archiveWith(state.range(0));
	for(auto _ : state)
	{
		// The archive is constructed inside the timed loop, so each pass pays again for opening
		// and for reading the directory before the look-up.
		FResourceArchive archive(path);
		benchmark::DoNotOptimize(archive.readDirectory());
		benchmark::DoNotOptimize(archive.findNode("/f0/entry0.bin"));
	}
	// Items are directory entries, not passes, which makes the rates of the three sizes
	// comparable.
	state.SetItemsProcessed(state.iterations() * state.range(0));
	std::filesystem::remove(path);
}

} // namespace

BENCHMARK(BM_OpenAndReadDirectory)->Arg(1)->Arg(100)->Arg(10000);
