// The library model and its scan. "scan": a generated tree of 2,000 or 20,000 containers (each with
// all four hidden text entries) scanned into a new model against a minimal reader that walks the
// same tree and, for each file, reads only the header, trailer, directory and information entry
// ("reader_speed_ratio": the reader's time over the scan's; 1 means as fast as the reader;
// "scan_us_per_container" shows whether the scan's time grows linearly with the tree). Both
// results are checked after each timed run, so that a read path that loses data cannot pass for a
// faster one. "memory": 100,000 containers filed into a model, reported as bytes per container.
// "list and teardown": a scanned model of 2,000 containers written as the content list and then
// destroyed, what a run with "-createlist" does after its scan, each against the scan's time.
#include "base/ToUtf8String.h"
#include "bench/BenchSupport.h"
#include "bench/SmokeSize.h"
#include "files/FMemoryStream.h"
#include "files/SystemFolders.h"
#include "library/InstalledContentReport.h"
#include "library/RodaridPack.h"
#include "library/WQDLibrary.h"
#include "library/WQDManufacturer.h"
#include "library/WQDState.h"
#include "library/WQDStateScanner.h"
#include "library/ZLibEngine.h"
#include "library/tests/support/ContainerFixtures.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <malloc.h>
#include <map>
#include <sys/stat.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Quillmark;
namespace Fixtures = Quillmark::LibraryFixtures;

namespace {

constexpr int kContainersPerLibrary = 20;

struct GeneratedTree
{
	std::unique_ptr<Fixtures::ScratchRoot> root;
	Fixtures::ContentTree tree;
	bool ok = false;
};

// One tree at a time: a larger one replaces the smaller, so that only one lies on the disk.
GeneratedTree& generatedTree(int libraries)
{
	static GeneratedTree made;
	static int madeLibraries = 0;
	if(madeLibraries != libraries)
	{
		made = GeneratedTree();
		ZLib::ZLibEngine::registerEngine();
		QuMedia::RodaridPack::registerTypes();
		made.root = std::make_unique<Fixtures::ScratchRoot>();
		// The scan's roots lie below the new root.
		SystemFolders::resetCaches();
		Fixtures::ContentTreeOptions options;
		options.libraries = libraries;
		options.containersPerLibrary = kContainersPerLibrary;
		options.allTextEntries = true;
		made.ok = Fixtures::generateContentTree(options, made.tree);
		madeLibraries = libraries;
	}
	return made;
}

int32 readInt32(const uint8* bytes)
{
	return int32(uint32(bytes[0]) | uint32(bytes[1]) << 8 | uint32(bytes[2]) << 16 | uint32(bytes[3]) << 24);
}

int64 readInt64(const uint8* bytes)
{
	return int64(uint64(uint32(readInt32(bytes))) | uint64(uint32(readInt32(bytes + 4))) << 32);
}

// Header, trailer and directory of a version-2 or version-3 archive, then the bytes of the information entry
// found by walking the records: nothing is decoded beyond what finding the entry needs.
bool readContainerMinimally(const std::string& path, std::string& info)
{
	int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
	if(fd < 0)
		return false;
	bool ok = false;
	struct stat status;
	uint8 header[25];
	uint8 trailer[48];
	if(::fstat(fd, &status) == 0 && status.st_size >= 73 && ::pread(fd, header, 25, 0) == 25 &&
	   std::memcmp(header, "Quillmark Resource File", 23) == 0 &&
	   ::pread(fd, trailer, 48, status.st_size - 48) == 48 &&
	   (std::memcmp(trailer + 44, "VQA2", 4) == 0 || std::memcmp(trailer + 44, "VQA3", 4) == 0))
	{
		const bool wide = trailer[47] == '3';
		const size_t field = wide ? 8 : 4;
		int32 directorySize = readInt32(trailer + 32);
		int32 records = readInt32(trailer + 36);
		std::vector<uint8> directory(size_t(directorySize > 0 ? directorySize : 0));
		off_t start = status.st_size - 48 - directorySize;
		if(directorySize > 0 && ::pread(fd, directory.data(), directory.size(), start) == ssize_t(directory.size()))
		{
			std::vector<std::string> folders;
			size_t at = 0;
			for(int32 n = 0; n < records && at + 4 + 2 * field <= directory.size(); n++)
			{
				int32 flags = readInt32(&directory[at]);
				int64 offset = wide ? readInt64(&directory[at + 4]) : readInt32(&directory[at + 4]);
				int64 stored = wide ? readInt64(&directory[at + 4 + field]) : readInt32(&directory[at + 4 + field]);
				at += 4 + ((flags & 4) ? 3 : 2) * field;
				std::string name(reinterpret_cast<const char*>(&directory[at]));
				at += name.size() + 1;
				if(flags & 1)
				{
					if(name == "..")
					{
						if(!folders.empty())
							folders.pop_back();
					}
					else
						folders.push_back(name);
					continue;
				}
				if(folders.size() == 1 && folders[0] == ".quillmark" && name == "archive_info.xml")
				{
					info.resize(size_t(stored));
					ok = ::pread(fd, info.data(), info.size(), offset) == ssize_t(info.size());
					break;
				}
			}
		}
	}
	::close(fd);
	return ok;
}

// Every generated container filed once, under its manufacturer and library, with what its
// information and text entries say; empty when all is well, else what went wrong first.
std::string modelMismatch(const WQDState& model, const Fixtures::ContentTree& tree)
{
	// The tree lists library i's container j at i * kContainersPerLibrary + j.
	std::map<std::string, size_t> expected;
	for(size_t n = 0; n < tree.containers.size(); n++)
		expected[tree.containers[n].path] = n;
	size_t seen = 0;
	std::string problem;
	for(const auto& [makerName, maker] : model.getManufacturers())
		for(const auto& [key, library] : maker->getLibraries())
			library->forEachKPXSound([&, &makerName = makerName, &library = library](const WQDKPXSound* container) {
				seen++;
				std::string path = container->getFileLocation().getFilePath();
				auto found = expected.find(path);
				if(found == expected.end())
				{
					problem = "unexpected container " + path;
					return false;
				}
				const Fixtures::GeneratedContainer& item = tree.containers[found->second];
				int libraryIndex = int(found->second) / kContainersPerLibrary;
				int containerIndex = int(found->second) % kContainersPerLibrary;
				FUID want = Fixtures::generatedGUID(libraryIndex, containerIndex);
				std::set<FUID> dependencies{Fixtures::generatedDependency(libraryIndex, containerIndex)};
				std::set<FUID> replacements{Fixtures::generatedReplacement(libraryIndex, containerIndex)};
				struct stat status;
				if(!(want == item.guid))
					problem = "the GUIDs of the tree are not laid out as expected";
				else if(!(container->getArchiveInfo().getGUID() == item.guid))
					problem = "wrong archive GUID for " + path;
				else if(makerName != item.manufacturer || library->getName() != item.library)
					problem = "filed under " + makerName + "/" + library->getName() + ": " + path;
				else if(container->getLocationWord() != "Content" || container->isLegacy())
					problem = "location entry not read for " + path;
				else if(!container->getDenyRemove() || container->getDenyMove() || container->isHidden())
					problem = "permissions entry not read for " + path;
				else if(container->getDependencies() != dependencies || container->getReplacements() != replacements)
					problem = "dependency or replacement entry not read for " + path;
				else if(::stat(path.c_str(), &status) != 0 || container->getFileSize() != int64(status.st_size))
					problem = "wrong file size for " + path;
				return !problem.empty(); // true stops the walk
			});
	if(problem.empty() && seen != expected.size())
		problem = "the scan filed " + std::to_string(seen) + " of " + std::to_string(expected.size()) + " containers";
	return problem;
}

void BM_ScanGeneratedTree(benchmark::State& state)
{
	GeneratedTree& tree = generatedTree(int(state.range(0)) / kContainersPerLibrary);
	if(!tree.ok)
	{
		state.SkipWithError("the content tree could not be written");
		return;
	}
	const size_t expected = tree.tree.containers.size();
	double scanTime = 0;
	double readerTime = 0;
	for(auto _ : state)
	{
		auto model = std::make_unique<WQDState>();
		scanTime += Bench::secondsOf([&] { model->scan(nullptr); });
		size_t read = 0;
		size_t guidsSeen = 0;
		readerTime += Bench::secondsOf([&] {
			std::string info;
			for(const std::string& rootFolder : {tree.tree.localRodarid, tree.tree.userRodarid})
				for(const auto& item : std::filesystem::recursive_directory_iterator(rootFolder))
					if(item.is_regular_file() && item.path().extension() == ".kpxsound" &&
					   readContainerMinimally(item.path().string(), info))
					{
						read++;
						// What was read must be the container's own information.
						guidsSeen += info.find("C0C0C0C0") != std::string::npos;
					}
		});
		state.PauseTiming();
		std::string problem = modelMismatch(*model, tree.tree);
		model.reset();
		state.ResumeTiming();
		if(!problem.empty() || read != expected || guidsSeen != expected)
		{
			if(problem.empty())
				problem = "the reader read " + std::to_string(read) + " (" + std::to_string(guidsSeen) + " with their GUID) of " + std::to_string(expected);
			state.SkipWithError(problem.c_str());
			return;
		}
	}
	state.counters["containers"] = double(expected);
	state.counters["reader_speed_ratio"] = scanTime > 0 ? readerTime / scanTime : 0;
	state.counters["scan_ms"] = scanTime * 1000 / double(state.iterations());
	state.counters["reader_ms"] = readerTime * 1000 / double(state.iterations());
	state.counters["scan_us_per_container"] = scanTime * 1e6 / double(state.iterations()) / double(expected);
	state.SetItemsProcessed(state.iterations() * int64(expected));
}

// Containers filed as the scan files them: a location, a copy of the archive information with
// the usual texts, the location word and one dependency.
void BM_ModelMemoryPerContainer(benchmark::State& state)
{
	const int64 count = state.range(0);
	double bytesPerContainer = 0;
	for(auto _ : state)
	{
		size_t before = mallinfo2().uordblks;
		auto model = std::make_unique<WQDState>();
		WQDManufacturer* maker = model->findOrAddManufacturer("Maker");
		WQDLibrary* library = nullptr;
		for(int64 i = 0; i < count; i++)
		{
			if(i % 20 == 0)
			{
				std::string name = "Library " + std::to_string(i / 20);
				auto made = std::make_unique<WQDLibrary>(maker, name, "Carvel", CmUID(), 0, "https://example.org/");
				library = made.get();
				maker->getLibraries()[name] = std::move(made);
			}
			using AI = QuMedia::ArchiveInfo;
			QuMedia::ArchiveInfo info;
			info.setGUID(FUID(0xC0C0C0C0, uint32(i), 0, 1));
			info.set(AI::kVersion, String("1.2"));
			info.set(AI::kShortName, String("Part"));
			info.set(AI::kLongName, String("Library Part Long Name"));
			info.set(AI::kShortFamilyName, String("Carvel"));
			info.set(AI::kLongFamilyName, String("Library"));
			info.set(AI::kManufacturer, String("Maker"));
			auto container = std::make_unique<WQDKPXSound>();
			container->setFileLocation(Core::URI("/Library/Application Support/Quillmark/Rodarid/KPX Sound/Library/Part " +
			                                     std::to_string(i) + ".kpxsound"));
			container->setFileSize(1 << 20);
			container->setLongName("Library Part Long Name");
			container->setArchiveInfo(info);
			container->setLocationWord("Content");
			container->setDependencies({FUID(1, 2, 3, 4)});
			library->addKPXSound(std::move(container));
		}
		size_t after = mallinfo2().uordblks;
		bytesPerContainer = double(after - before) / double(count);
		state.PauseTiming();
		model.reset();
		state.ResumeTiming();
	}
	state.counters["bytes_per_container"] = bytesPerContainer;
	state.SetItemsProcessed(state.iterations() * count);
}

// The tree of 2,000 containers scanned on the scanner's thread, then, as the program does after
// its scan, the content list written into memory and the model destroyed on this thread.
// "list_over_scan" and "teardown_over_scan" are the shares the two add to a run that scans.
void BM_ScannedModelListAndTeardown(benchmark::State& state)
{
	GeneratedTree& tree = generatedTree(int(state.range(0)) / kContainersPerLibrary);
	if(!tree.ok)
	{
		state.SkipWithError("the content tree could not be written");
		return;
	}
	double scanTime = 0;
	double listTime = 0;
	double teardownTime = 0;
	int64 listBytes = 0;
	for(auto _ : state)
	{
		auto model = std::make_unique<WQDState>();
		scanTime += Bench::secondsOf([&] {
			WQDStateScanner scanner(model.get());
			scanner.start();
			scanner.waitForEnd();
		});
		int64 containers = 0;
		for(const auto& [name, manufacturer] : model->getManufacturers())
			for(const auto& [key, library] : manufacturer->getLibraries())
				containers += library->getKPXSoundCount();
		if(containers != int64(tree.tree.containers.size()))
		{
			state.SkipWithError("the scan did not find every container");
			return;
		}
		FMemoryStream list;
		listTime += Bench::secondsOf([&] { WQD::logInstalledRodarid(&list, *model, 0); });
		listBytes = list.getSize();
		teardownTime += Bench::secondsOf([&] { model.reset(); });
	}
	state.counters["list_bytes"] = double(listBytes);
	state.counters["list_ms"] = listTime * 1000 / double(state.iterations());
	state.counters["list_over_scan"] = scanTime > 0 ? listTime / scanTime : 0;
	state.counters["teardown_ms"] = teardownTime * 1000 / double(state.iterations());
	state.counters["scan_ms"] = scanTime * 1000 / double(state.iterations());
	state.counters["teardown_over_scan"] = scanTime > 0 ? teardownTime / scanTime : 0;
}

} // namespace

BENCHMARK(BM_ScanGeneratedTree)
    ->Arg(Bench::smokeSize(2000, 200))
    ->Arg(Bench::smokeSize(20000, 1000))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(Bench::smokeSize(5, 1));
BENCHMARK(BM_ModelMemoryPerContainer)->Arg(Bench::smokeSize(100000, 5000))->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ScannedModelListAndTeardown)
    ->Arg(Bench::smokeSize(2000, 200))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(Bench::smokeSize(10, 1));
