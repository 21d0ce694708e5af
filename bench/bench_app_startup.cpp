// Program start to the end of its first scan: Shelfwright as installers run it ("-unattended
// -hide -createlist") over a generated tree of 2,000 containers (each with all four hidden text
// entries), against a plain program that does only the library layer's own scan of the same
// tree and writes the same list (which must be byte for byte the program's). The program's scan
// has ended when its content list, made from the scan's model, is renamed into place; the plain
// program's when, its list in place, it prints the number of containers it found.
// "startup_ratio" is the median of each round's first time over the second (goal: at most 1.2);
// "whole_run_ratio" compares the two runs up to their exits, teardown included.
// BM_ProgramStartToFirstScan runs the build's bundle; ...InstalledOnAMemoryVolume and
// ...InstalledOnDisk the program as users get it: installed set-group-id by the launcher's
// install step in a root only root can change, run as root with the installed launcher
// listening, that whole root (the content included) on a memory file system, so that no disk's
// cost hides the program's own, or on the disk. Both at 2,000 and 20,000 containers.
// BM_ScanAgainstMinimalReader... run the plain program against the minimal walk (a program in
// C that reads every container's header: open, read, close, on one thread), both whole
// programs: "reader_speed_ratio" is the walk's time over the scan's (goal: at least 1.2 at 2,000
// containers, 2 at 20,000); BM_ScanOnManyCoresAgainstOne the plain program writing its list
// pinned to all the benchmark's cores against the same pinned to one of them ("vs_one_core",
// goal: at most 1 at 2,000, at most 0.25 at 20,000). The lists and the counts are checked, so that
// a run that did nothing cannot pass for a fast one.
// BM_ListOnlyRunOfAnEmptyTree measures the program's fixed cost as the README's demo runs it (the
// build's bundle, its roots in the environment): a list-only run of an empty tree against the
// minimal walk of the same tree writing the same empty list, whole processes in turn
// ("vs_minimal_walk", goal: at most 3); ...Installed the same of the installed program run as
// root; BM_HiddenRunWithADisplay a hidden list-only run started with a display set against the
// same run without one.
#include "bench/BenchSupport.h"
#include "bench/HelperRootBench.h"
#include "bench/ContentTreeBench.h"
#include "bench/SmokeSize.h"
#include "files/SystemFolders.h"
#include "library/RodaridPack.h"
#include "library/ZLibEngine.h"
#include "library/tests/support/ContainerFixtures.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Quillmark;
namespace Fixtures = Quillmark::LibraryFixtures;
using Bench::kContainersPerLibrary;
using Bench::secondsSince;
using Bench::writeContentTree;

namespace {


struct RunTimes
{
	double scanEnded = -1; // seconds from the start; -1 when the run failed
	double exited = -1;
};

// The list is written beside its place and renamed into it: that rename is watched for.
RunTimes runProgram(const std::string& program, const std::string& folder, const std::string& listName)
{
	RunTimes times;
	const int watch = ::inotify_init1(IN_CLOEXEC);
	if(watch < 0 || ::inotify_add_watch(watch, folder.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE) < 0)
	{
		if(watch >= 0)
			::close(watch);
		return times;
	}
	const std::string listPath = folder + "/" + listName;
	const auto start = std::chrono::steady_clock::now();
	pid_t child = ::fork();
	if(child == 0)
	{
		// As an installer runs it, without a display.
		::unsetenv("SHELFWRIGHT_PLATFORM");
		::unsetenv("DISPLAY");
		::unsetenv("WAYLAND_DISPLAY");
		::execl(program.c_str(), program.c_str(), "-unattended", "-hide", "-createlist", listPath.c_str(), nullptr);
		::_exit(121);
	}
	// A program that ends without its list must not leave the benchmark waiting.
	alignas(inotify_event) char events[4096];
	double placed = -1;
	int status = 0;
	bool ended = false;
	while(placed < 0 && !ended)
	{
		pollfd ready{watch, POLLIN, 0};
		if(::poll(&ready, 1, 20) > 0)
			if(const ssize_t got = ::read(watch, events, sizeof(events)); got > 0)
				for(char* at = events; at < events + got;)
				{
					const auto* event = reinterpret_cast<const inotify_event*>(at);
					if(event->len > 0 && listName == event->name)
						placed = secondsSince(start);
					at += sizeof(inotify_event) + event->len;
				}
		ended = ::waitpid(child, &status, WNOHANG) == child;
	}
	::close(watch);
	if(!ended)
		::waitpid(child, &status, 0);
	if(WIFEXITED(status) && WEXITSTATUS(status) == 0)
		times = {placed, secondsSince(start)};
	return times;
}

// `containers` gets the count the plain program printed; with a list path the plain scan writes
// its list there. With cores given, the program runs on those alone.
RunTimes runPlainScan(int64& containers, const char* programPath = PLAIN_SCAN_PROGRAM, const std::string& listPath = "",
                      const cpu_set_t* cores = nullptr)
{
	RunTimes times;
	int pipe[2];
	if(::pipe(pipe) != 0)
		return times;
	const auto start = std::chrono::steady_clock::now();
	pid_t child = ::fork();
	if(child == 0)
	{
		if(cores && ::sched_setaffinity(0, sizeof(*cores), cores) != 0)
			::_exit(122);
		::dup2(pipe[1], STDOUT_FILENO);
		::close(pipe[0]);
		::close(pipe[1]);
		if(listPath.empty())
			::execl(programPath, programPath, nullptr);
		else
			::execl(programPath, programPath, listPath.c_str(), nullptr);
		::_exit(121);
	}
	::close(pipe[1]);
	std::string printed;
	const double said = Bench::readToTheEnd(pipe[0], start, printed);
	::close(pipe[0]);
	int status = 0;
	::waitpid(child, &status, 0);
	containers = std::atoll(printed.c_str());
	if(WIFEXITED(status) && WEXITSTATUS(status) == 0)
		times = {said, secondsSince(start)};
	return times;
}

std::string readWhole(const std::string& path)
{
	std::ifstream in(path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Over a content tree generated below the current roots ($SHELFWRIGHT_ROOT, $HOME).
void startToFirstScan(benchmark::State& state, const std::string& programPath)
{
	const int total = int(state.range(0));
	if(!writeContentTree(state, total))
		return;
	const std::string folder = std::getenv("SHELFWRIGHT_ROOT");
	const std::string listName = "contentlist.json";
	const std::string listPath = folder + "/" + listName;
	const std::string plainListPath = folder + "/plainlist.json";
	Bench::PairedRounds toList, toExit;
	int64 containers = 0;
	for(auto _ : state)
	{
		std::filesystem::remove(listPath);
		const RunTimes times = runProgram(programPath, folder, listName);
		if(times.scanEnded < 0 || !std::filesystem::exists(listPath) || std::filesystem::file_size(listPath) == 0)
		{
			state.SkipWithError("the program did not write its list");
			return;
		}
		const RunTimes plain = runPlainScan(containers, PLAIN_SCAN_PROGRAM, plainListPath);
		if(plain.scanEnded < 0)
		{
			state.SkipWithError("the plain scan failed");
			return;
		}
		if(readWhole(listPath) != readWhole(plainListPath))
		{
			state.SkipWithError("the program's list is not the plain scan's");
			return;
		}
		toList.add(times.scanEnded, plain.scanEnded);
		toExit.add(times.exited, plain.exited);
		state.SetIterationTime(times.scanEnded);
	}
	if(containers != total)
		state.SkipWithError("the scan did not find every container");
	toList.report(state, "program", "scan", "startup_ratio");
	state.counters["whole_run_ratio"] = Bench::medianOf(toExit.ratios);
}

// The plain scan against the minimal walk reading the same tree, both whole programs, in turn;
// "reader_speed_ratio" is the median of each round's walk time over its scan time.
void scanAgainstReader(benchmark::State& state)
{
	const int total = int(state.range(0));
	if(!writeContentTree(state, total))
		return;
	Bench::PairedRounds rounds;
	int64 scanned = 0, read = 0;
	for(auto _ : state)
	{
		const RunTimes plain = runPlainScan(scanned);
		const RunTimes minimal = runPlainScan(read, MINIMAL_WALK_PROGRAM);
		if(plain.scanEnded < 0 || minimal.scanEnded < 0)
		{
			state.SkipWithError("a program failed");
			return;
		}
		rounds.add(minimal.scanEnded, plain.scanEnded);
		state.SetIterationTime(plain.scanEnded);
	}
	if(scanned != total || read != total)
		state.SkipWithError("a program did not find every container");
	rounds.report(state, "reader", "scan", "reader_speed_ratio");
	state.counters["scan_us_per_container"] = state.counters["scan_ms"] * 1e3 / double(total);
}

// The plain scan writing its list, pinned to all the cores the benchmark may use and to one of
// them, alternating, both whole programs on a memory volume: "vs_one_core" is the median time on
// all over the median on one (goal: at most 1 at 2,000 containers, at most 0.25 at 20,000). Run
// it with other work on the machine too: the threads must not cost more than they bring.
void BM_ScanOnManyCoresAgainstOne(benchmark::State& state)
{
	cpu_set_t all;
	CPU_ZERO(&all);
	if(::sched_getaffinity(0, sizeof(all), &all) != 0 || CPU_COUNT(&all) < 2)
	{
		state.SkipWithError("skipped: the benchmark may run on one core only");
		return;
	}
	cpu_set_t one;
	CPU_ZERO(&one);
	for(int core = 0; core < CPU_SETSIZE; core++)
		if(CPU_ISSET(core, &all))
		{
			CPU_SET(core, &one);
			break;
		}
	Bench::HelperRoot bench;
	if(!bench.start(std::string(), true))
	{
		state.SkipWithError(bench.error.c_str());
		bench.stop();
		return;
	}
	const int total = int(state.range(0));
	if(writeContentTree(state, total))
	{
		const std::string listPath = std::string(std::getenv("SHELFWRIGHT_ROOT")) + "/plainlist.json";
		std::vector<double> many, single;
		for(auto _ : state)
		{
			int64 onMany = 0, onOne = 0;
			const RunTimes wide = runPlainScan(onMany, PLAIN_SCAN_PROGRAM, listPath, &all);
			const RunTimes narrow = runPlainScan(onOne, PLAIN_SCAN_PROGRAM, listPath, &one);
			if(wide.scanEnded < 0 || narrow.scanEnded < 0 || onMany != total || onOne != total)
			{
				state.SkipWithError("a scan failed or did not find every container");
				break;
			}
			many.push_back(wide.scanEnded);
			single.push_back(narrow.scanEnded);
			state.SetIterationTime(wide.scanEnded);
		}
		const double manyTime = Bench::medianOf(many), oneTime = Bench::medianOf(single);
		state.counters["vs_one_core"] = oneTime > 0 ? manyTime / oneTime : 0;
		state.counters["cores"] = double(CPU_COUNT(&all));
		state.counters["many_ms"] = manyTime * 1000.0;
		state.counters["one_ms"] = oneTime * 1000.0;
	}
	bench.stop();
}

void BM_ScanAgainstMinimalReaderOnDisk(benchmark::State& state)
{
	Fixtures::ScratchRoot root;
	scanAgainstReader(state);
}

void BM_ScanAgainstMinimalReaderOnAMemoryVolume(benchmark::State& state)
{
	Bench::HelperRoot bench;
	if(bench.start(std::string(), true))
		scanAgainstReader(state);
	else
		state.SkipWithError(bench.error.c_str());
	bench.stop();
}

// As installed, as BM_ProgramStartToFirstScanOnAMemoryVolume, with the root on the disk.
void BM_ProgramStartToFirstScanInstalledOnDisk(benchmark::State& state)
{
	Bench::HelperRoot bench;
	if(bench.start(std::string(), false, true))
		startToFirstScan(state, bench.bundle.program);
	else
		state.SkipWithError(bench.error.c_str());
	bench.stop();
}

void BM_ProgramStartToFirstScan(benchmark::State& state)
{
	Fixtures::ScratchRoot root;
	startToFirstScan(state, SHELFWRIGHT_PROGRAM);
}

// The program installed set-group-id, run as root, its whole root on a memory volume.
void BM_ProgramStartToFirstScanOnAMemoryVolume(benchmark::State& state)
{
	Bench::HelperRoot bench;
	if(bench.start(std::string(), true, true))
		startToFirstScan(state, bench.bundle.program);
	else
		state.SkipWithError(bench.error.c_str());
	bench.stop();
}

// A whole run of the program to its exit, with its output thrown away: its seconds, or -1 when
// it did not end with the wanted status. On a display it runs as a user's from a desktop session
// does (the X server of `display`); else without a display, as a script or an installer runs it.
double wholeRun(const std::string& program, const std::vector<std::string>& arguments, const std::string& display = "",
                int wantedStatus = 0)
{
	const auto start = std::chrono::steady_clock::now();
	pid_t child = ::fork();
	if(child == 0)
	{
		::unsetenv("WAYLAND_DISPLAY");
		::unsetenv("SHELFWRIGHT_PLATFORM");
		if(display.empty())
			::unsetenv("DISPLAY");
		else
		{
			::setenv("DISPLAY", display.c_str(), 1);
			::setenv("GDK_BACKEND", "x11", 1);
			::setenv("NO_AT_BRIDGE", "1", 1);
		}
		const int nothing = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
		::dup2(nothing, STDOUT_FILENO);
		::dup2(nothing, STDERR_FILENO);
		std::vector<char*> argv{const_cast<char*>(program.c_str())};
		for(const std::string& argument : arguments)
			argv.push_back(const_cast<char*>(argument.c_str()));
		argv.push_back(nullptr);
		::execv(program.c_str(), argv.data());
		::_exit(121);
	}
	int status = 0;
	if(child <= 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != wantedStatus)
		return -1;
	return secondsSince(start);
}

// A list-only run of an empty content tree ("-hide -createlist") below the current roots, the
// program's whole fixed cost, against the minimal walk of the same empty tree writing the same
// empty list, whole processes in turn: "vs_minimal_walk", the median of the rounds' ratios (goal:
// at most 3). A refused command line ("-logLevel abc") against the same walk:
// "refused_vs_minimal_walk" (no goal).
void listOnlyRunOfAnEmptyTree(benchmark::State& state, const std::string& program, const std::string& folder)
{
	const std::string list = folder + "/contentlist.json", walked = folder + "/walked.json";
	Bench::PairedRounds listed, refused;
	for(auto _ : state)
	{
		std::filesystem::remove(list);
		const double run = wholeRun(program, {"-hide", "-createlist", list});
		const double refusal = wholeRun(program, {"-logLevel", "abc"}, "", 1);
		std::filesystem::remove(walked);
		int64 read = -1;
		const RunTimes minimal = runPlainScan(read, MINIMAL_WALK_PROGRAM, walked);
		if(run < 0 || refusal < 0 || minimal.exited < 0 || read != 0 || !std::filesystem::exists(list) ||
		   readWhole(list) != readWhole(walked))
		{
			state.SkipWithError("a run failed, or the program's list is not the empty one the walk wrote");
			return;
		}
		listed.add(run, minimal.exited);
		refused.add(refusal, minimal.exited);
		state.SetIterationTime(run);
	}
	listed.report(state, "program", "minimal_walk");
	// Paired with the same walks, whose median it writes again unchanged.
	refused.report(state, "refused", "minimal_walk", "refused_vs_minimal_walk");
}

// The build's bundle, its roots in the environment, as the README's demo runs it.
void BM_ListOnlyRunOfAnEmptyTree(benchmark::State& state)
{
	Fixtures::ScratchRoot root;
	listOnlyRunOfAnEmptyTree(state, SHELFWRIGHT_PROGRAM, root.path());
}

// The program installed set-group-id, run as root.
void BM_ListOnlyRunOfAnEmptyTreeInstalled(benchmark::State& state)
{
	Bench::HelperRoot bench;
	if(bench.start(std::string(), false, true))
		listOnlyRunOfAnEmptyTree(state, bench.bundle.program, bench.root);
	else
		state.SkipWithError(bench.error.c_str());
	bench.stop();
}

// An X server of the benchmark's own (Xvfb on a display it picks itself); empty when none starts.
struct XServer
{
	pid_t server = -1;
	std::string display;

	XServer()
	{
		int pipe[2];
		if(::pipe(pipe) != 0)
			return;
		server = ::fork();
		if(server == 0)
		{
			::close(pipe[0]);
			const int nothing = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
			::dup2(nothing, STDOUT_FILENO);
			::dup2(nothing, STDERR_FILENO);
			const std::string fd = std::to_string(pipe[1]);
			::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1080x24", "-nolisten", "tcp", nullptr);
			::_exit(121);
		}
		::close(pipe[1]);
		std::string number;
		char c = 0;
		pollfd ready{pipe[0], POLLIN, 0};
		while(::poll(&ready, 1, 10000) > 0 && ::read(pipe[0], &c, 1) == 1 && c != '\n')
			number += c;
		::close(pipe[0]);
		if(!number.empty())
			display = ":" + number;
	}
	~XServer()
	{
		if(server > 0)
		{
			::kill(server, SIGTERM);
			::waitpid(server, nullptr, 0);
		}
	}
};

// A hidden list-only run ("-hide -createlist") started with a display set, as scripts and
// installers run from a desktop session start it, against the same run without a display, over
// an empty tree and one of 2,000 containers; whole processes, alternating: "vs_no_display"
// (goal: at most 1.3).
void BM_HiddenRunWithADisplay(benchmark::State& state)
{
	Fixtures::ScratchRoot root;
	const int total = int(state.range(0));
	if(total > 0 && !writeContentTree(state, total))
		return;
	XServer x;
	if(x.display.empty())
	{
		state.SkipWithError("skipped: no X server (Xvfb) could be started");
		return;
	}
	const std::string list = root / "contentlist.json";
	double shown = 0, hidden = 0;
	for(auto _ : state)
	{
		std::filesystem::remove(list);
		const double onDisplay = wholeRun(SHELFWRIGHT_PROGRAM, {"-hide", "-createlist", list}, x.display);
		const bool listed = std::filesystem::exists(list);
		std::filesystem::remove(list);
		const double without = wholeRun(SHELFWRIGHT_PROGRAM, {"-hide", "-createlist", list});
		if(onDisplay < 0 || without < 0 || !listed || !std::filesystem::exists(list))
		{
			state.SkipWithError("a run failed or wrote no list");
			return;
		}
		shown += onDisplay;
		hidden += without;
		state.SetIterationTime(onDisplay);
	}
	const double runs = double(state.iterations());
	state.counters["vs_no_display"] = hidden > 0 ? shown / hidden : 0;
	state.counters["display_ms"] = shown * 1000.0 / runs;
	state.counters["no_display_ms"] = hidden * 1000.0 / runs;
}

} // namespace

BENCHMARK(BM_ListOnlyRunOfAnEmptyTree)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(Bench::smokeSize(21, 1));
BENCHMARK(BM_ListOnlyRunOfAnEmptyTreeInstalled)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(Bench::smokeSize(21, 1));
BENCHMARK(BM_HiddenRunWithADisplay)
    ->Arg(0)
    ->Arg(Bench::smokeSize(2000, 200))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(Bench::smokeSize(10, 1));
BENCHMARK(BM_ProgramStartToFirstScan)->Arg(2000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(Bench::smokeSize(5, 1));
BENCHMARK(BM_ProgramStartToFirstScanOnAMemoryVolume)
    ->Arg(Bench::smokeSize(2000, 200))
    ->Arg(Bench::smokeSize(20000, 400))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(Bench::smokeSize(5, 1));
BENCHMARK(BM_ProgramStartToFirstScanInstalledOnDisk)
    ->Arg(Bench::smokeSize(2000, 200))
    ->Arg(Bench::smokeSize(20000, 400))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(Bench::smokeSize(5, 1));
BENCHMARK(BM_ScanAgainstMinimalReaderOnAMemoryVolume)
    ->Arg(Bench::smokeSize(2000, 200))
    ->Arg(Bench::smokeSize(20000, 400))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(Bench::smokeSize(5, 1));
BENCHMARK(BM_ScanOnManyCoresAgainstOne)
    ->Arg(Bench::smokeSize(2000, 200))
    ->Arg(Bench::smokeSize(20000, 400))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(Bench::smokeSize(11, 1));
BENCHMARK(BM_ScanAgainstMinimalReaderOnDisk)
    ->Arg(Bench::smokeSize(2000, 200))
    ->Arg(Bench::smokeSize(20000, 400))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(Bench::smokeSize(5, 1));
