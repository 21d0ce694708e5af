// Program start to the end of its first scan: Shelfwright run headless with "-hide -createlist"
// over a generated tree of 2,000 containers (each with all four hidden text entries), against
// the library layer's own scan of the same tree into a model in this process. "startup_ratio" is
// the program's time over the scan's (goal: at most 1.3). Both lists are checked afterwards, so a
// run that wrote nothing cannot pass for a fast one.
#include "bench/BenchSupport.h"
#include "files/SystemFolders.h"
#include "library/RodaridPack.h"
#include "library/WQDLibrary.h"
#include "library/WQDManufacturer.h"
#include "library/WQDState.h"
#include "library/WQDStateScanner.h"
#include "library/ZLibEngine.h"
#include "library/tests/support/ContainerFixtures.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace Quillmark;
namespace Fixtures = Quillmark::LibraryFixtures;

namespace {

constexpr int kContainersPerLibrary = 20;

double runProgram(const std::string& listPath)
{
	const auto start = std::chrono::steady_clock::now();
	pid_t child = ::fork();
	if(child == 0)
	{
		::setenv("SHELFWRIGHT_PLATFORM", "headless", 1);
		::execl(SHELFWRIGHT_PROGRAM, SHELFWRIGHT_PROGRAM, "-hide", "-createlist", listPath.c_str(), nullptr);
		::_exit(121);
	}
	int status = 0;
	::waitpid(child, &status, 0);
	const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
	return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

double scanInProcess(int64& containers)
{
	const auto start = std::chrono::steady_clock::now();
	WQDState model;
	{
		WQDStateScanner scanner(&model);
		scanner.start();
		while(scanner.isRunning())
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
	const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
	containers = 0;
	for(const auto& [name, manufacturer] : model.getManufacturers())
		for(const auto& [key, library] : manufacturer->getLibraries())
			containers += library->getKPXSoundCount();
	return seconds;
}

void BM_ProgramStartToFirstScan(benchmark::State& state)
{
	const int total = int(state.range(0));
	ZLib::ZLibEngine::registerEngine();
	QuMedia::RodaridPack::registerTypes();
	Fixtures::ScratchRoot root;
	SystemFolders::resetCaches();
	Fixtures::ContentTreeOptions options;
	options.libraries = total / kContainersPerLibrary;
	options.containersPerLibrary = kContainersPerLibrary;
	options.allTextEntries = true;
	Fixtures::ContentTree tree;
	if(!Fixtures::generateContentTree(options, tree))
	{
		state.SkipWithError("the content tree could not be written");
		return;
	}
	const std::string listPath = std::string(std::getenv("SHELFWRIGHT_ROOT")) + "/contentlist.json";
	double program = 0;
	double scan = 0;
	int64 containers = 0;
	for(auto _ : state)
	{
		const double seconds = runProgram(listPath);
		if(seconds < 0 || !std::filesystem::exists(listPath) || std::filesystem::file_size(listPath) == 0)
		{
			state.SkipWithError("the program did not write its list");
			return;
		}
		program += seconds;
		scan += scanInProcess(containers);
		state.SetIterationTime(seconds);
	}
	if(containers != total)
		state.SkipWithError("the scan did not find every container");
	state.counters["startup_ratio"] = scan > 0 ? program / scan : 0;
	state.counters["program_ms"] = program * 1000.0 / double(state.iterations());
	state.counters["scan_ms"] = scan * 1000.0 / double(state.iterations());
}

} // namespace

BENCHMARK(BM_ProgramStartToFirstScan)->Arg(2000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
