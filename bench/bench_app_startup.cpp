// Program start to the end of its first scan: Shelfwright run headless with "-hide -createlist"
// over a generated tree of 2,000 containers (each with all four hidden text entries), against a
// plain program that does only the library layer's own scan of the same tree. Both are timed
// from their start to their end, as a script would see them. "startup_ratio" is the program's
// time over the plain scan's (goal: at most 1.3). The list and the plain scan's count are
// checked afterwards, so that a run that did nothing cannot pass for a fast one.
#include "bench/BenchSupport.h"
#include "files/SystemFolders.h"
#include "library/RodaridPack.h"
#include "library/ZLibEngine.h"
#include "library/tests/support/ContainerFixtures.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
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

// The plain scan's time, or -1; `containers` gets the count it printed.
double runPlainScan(int64& containers)
{
	int pipe[2];
	if(::pipe(pipe) != 0)
		return -1;
	const auto start = std::chrono::steady_clock::now();
	pid_t child = ::fork();
	if(child == 0)
	{
		::dup2(pipe[1], STDOUT_FILENO);
		::close(pipe[0]);
		::close(pipe[1]);
		::execl(PLAIN_SCAN_PROGRAM, PLAIN_SCAN_PROGRAM, nullptr);
		::_exit(121);
	}
	::close(pipe[1]);
	std::string printed;
	char buffer[64];
	for(ssize_t got; (got = ::read(pipe[0], buffer, sizeof(buffer))) > 0;)
		printed.append(buffer, size_t(got));
	::close(pipe[0]);
	int status = 0;
	::waitpid(child, &status, 0);
	const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
	containers = std::atoll(printed.c_str());
	return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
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
		const double plain = runPlainScan(containers);
		if(plain < 0)
		{
			state.SkipWithError("the plain scan failed");
			return;
		}
		program += seconds;
		scan += plain;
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
