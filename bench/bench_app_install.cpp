// Unattended installs as an installer runs them, whole processes against plain commands on the
// same files: Shelfwright as users get it (installed set-group-id by the launcher's install step,
// the installed launcher listening), run as root with "-unattended -hide -moveto <folder> <given
// folder>", registering the given containers and moving them through its gate and the helper;
// against one `mv` of copies of the same files within one volume, and `cp` and then `rm` of them
// across two (the disk of the temporary root to a memory file system). The shapes are 10 and
// 1,000 containers of 64 KiB and one folder of 10,000 within one volume, 1,000 of 64 KiB and 150
// of 2 MiB across. The runs "...MemoryVolume(s)" do the same with the whole root on a memory
// file system as well (the bundle, the maker's folders, the settings and the log), so that no
// disk's cost hides the program's own: 1,000 of 64 KiB within that volume, and from it to a
// second one. The two sides run in turn, round after round; "vs_mv" and "vs_cp_rm" are the
// median of the rounds' ratios of the program's seconds over the command's.
// The runs "installSharedNames..." install nine libraries of 50 containers whose file names are
// the same in each (as a maker's libraries often share them) into one folder within one volume,
// with "-parallelMoves 9" and with 1: the nine movers choose names beside each other's, and the
// run with nine takes no longer than the run with one (against `mv --backup=numbered`).
// Each run is checked: the program must end with status 0 and leave every container at the
// destination, so that a run that did nothing cannot pass for a fast one.
#include "BenchSupport.h"
#include "HelperRootBench.h"
#include "library/HelperClient.h"
#include "library/tests/support/ContainerFixtures.h"

#include <filesystem>
#include <string>
#include <vector>

using namespace Quillmark;

namespace {

struct InstallShape
{
	int containers; // of each library
	size_t bytes;
	// More than one: each library in a folder of its own, their containers named alike.
	int libraries = 1;
	// The run's -parallelMoves; 0: the option is not given.
	int parallelMoves = 0;
};

// The single run of CI's benchmark test moves a few containers: it shows that the benchmark
// works, not how fast the moves are.
#ifdef SW_BENCH_PROGRAM
constexpr bool kSmokeRun = true;
#else
constexpr bool kSmokeRun = false;
#endif

InstallShape shaped(InstallShape shape)
{
	if(kSmokeRun)
		return {shape.containers < 10 ? shape.containers : 10, shape.bytes < 64 * 1024 ? shape.bytes : 64 * 1024,
		        shape.libraries, shape.parallelMoves};
	return shape;
}

std::string containerName(int index)
{
	return "c" + std::to_string(index) + ".kpxsound";
}

// The folder of each library below the given folder.
std::vector<std::string> libraryFolders(const std::string& folder, const InstallShape& shape)
{
	if(shape.libraries <= 1)
		return {folder};
	std::vector<std::string> folders;
	for(int l = 0; l < shape.libraries; l++)
		folders.push_back(folder + "/L" + std::to_string(l));
	return folders;
}

bool writeContainers(const std::string& folder, const InstallShape& shape)
{
	const std::vector<std::string> folders = libraryFolders(folder, shape);
	for(size_t l = 0; l < folders.size(); l++)
	{
		std::filesystem::create_directories(folders[l]);
		for(int i = 0; i < shape.containers; i++)
		{
			LibraryFixtures::SoundContainer container;
			container.guid = static_cast<uint8>(0x42 + l);
			container.serial = static_cast<uint32>(i + 1);
			container.library = l == 0 ? std::string("Bench") : "Bench " + std::to_string(l);
			container.payload = shape.bytes;
			if(!LibraryFixtures::writeSoundContainer(folders[l] + "/" + containerName(i), container))
				return false;
		}
	}
	return true;
}

// Runs the program (or command) to its end with its output thrown away; true on status 0.
bool runToEnd(const std::vector<std::string>& arguments, bool headless)
{
	pid_t child = ::fork();
	if(child == 0)
	{
		if(headless)
		{
			::setenv("SHELFWRIGHT_PLATFORM", "headless", 1);
			::unsetenv("DISPLAY");
			::unsetenv("WAYLAND_DISPLAY");
		}
		int nothing = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
		::dup2(nothing, STDOUT_FILENO);
		::dup2(nothing, STDERR_FILENO);
		std::vector<char*> argv;
		for(const std::string& argument : arguments)
			argv.push_back(const_cast<char*>(argument.c_str()));
		argv.push_back(nullptr);
		::execvp(argv[0], argv.data());
		::_exit(121);
	}
	int status = 0;
	return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::vector<std::string> pathsIn(const std::string& folder, const InstallShape& shape)
{
	std::vector<std::string> paths;
	for(const std::string& library : libraryFolders(folder, shape))
		for(int i = 0; i < shape.containers; i++)
			paths.push_back(library + "/" + containerName(i));
	return paths;
}

// Every container of the shape lies in the folder, under its own name or (names shared) under
// one of its own.
bool allArrived(const std::string& folder, const InstallShape& shape)
{
	if(shape.libraries <= 1)
	{
		for(int i = 0; i < shape.containers; i++)
			if(!std::filesystem::is_regular_file(folder + "/" + containerName(i)))
				return false;
		return true;
	}
	int files = 0;
	std::error_code error;
	for(std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
		files += it->is_regular_file() ? 1 : 0;
	return files == shape.libraries * shape.containers;
}

void install(benchmark::State& state, const InstallShape& wanted, bool acrossVolumes, bool inMemory = false)
{
	const InstallShape shape = shaped(wanted);
	// The bundle's copy in the benchmark's root, installed as users get it.
	Bench::HelperRoot bench;
	if(!bench.start(std::string(), inMemory, true))
	{
		state.SkipWithError(bench.error.c_str());
		bench.stop();
		return;
	}
	const std::string& program = bench.bundle.program;
	const std::string targetVolume = acrossVolumes ? bench.volume : bench.root + "/disk";
	Bench::PairedRounds rounds;
	for(auto _ : state)
	{
		const std::string given = bench.root + "/downloads/given";
		const std::string plainGiven = bench.root + "/downloads/plain";
		const std::string destination = targetVolume + "/Content";
		const std::string plainDestination = targetVolume + "/plain";
		std::filesystem::create_directories(destination);
		std::filesystem::create_directories(plainDestination);
		// Both sides' files are written just before either moves, so both find them in the page
		// cache.
		if(!writeContainers(given, shape) || !Bench::runCommand("cp -r '" + given + "' '" + plainGiven + "'"))
		{
			state.SkipWithError("the containers could not be written");
			break;
		}
		// Written back before either side is timed: the program's syncs (of its settings and
		// the install times) would otherwise also write out the files just made here, which the
		// plain command never waits for, and charge that to the program alone.
		::sync();
		std::vector<std::string> files = pathsIn(plainGiven, shape);
		std::vector<std::string> move{acrossVolumes ? "cp" : "mv", "--backup=numbered", "-t", plainDestination};
		move.insert(move.end(), files.begin(), files.end());
		std::vector<std::string> remove{"rm", "-f"};
		remove.insert(remove.end(), files.begin(), files.end());
		const double baseline = Bench::timed([&] { return runToEnd(move, false) && (!acrossVolumes || runToEnd(remove, false)); });
		std::vector<std::string> run{program, "-unattended", "-hide"};
		if(shape.parallelMoves > 0)
			run.insert(run.end(), {"-parallelMoves", std::to_string(shape.parallelMoves)});
		run.insert(run.end(), {"-moveto", destination, given});
		const double seconds = Bench::timed([&] { return runToEnd(run, true); });
		const bool arrived = allArrived(destination, shape) && allArrived(plainDestination, shape);
		Bench::runCommand("rm -rf '" + bench.root + "/downloads' '" + destination + "' '" + plainDestination + "' '" +
		                  bench.root + "/Library/Application Support' '" + bench.root + "/var/log/Shelfwright.log'");
		if(baseline < 0 || seconds < 0 || !arrived)
		{
			state.SkipWithError(baseline < 0 ? "the plain command failed" : seconds < 0 ? "the program failed" : "not every container arrived");
			break;
		}
		rounds.add(seconds, baseline);
		state.SetIterationTime(seconds);
	}
	state.counters["containers"] = shape.containers * shape.libraries;
	rounds.report(state, "program", acrossVolumes ? "cp_rm" : "mv");
	bench.stop();
}

void installTenWithinOneVolume(benchmark::State& state)
{
	install(state, {10, 64 * 1024}, false);
}
void installThousandWithinOneVolume(benchmark::State& state)
{
	install(state, {1000, 64 * 1024}, false);
}
void installFolderOfTenThousandWithinOneVolume(benchmark::State& state)
{
	install(state, {10000, 64 * 1024}, false);
}
void installThousandAcrossVolumes(benchmark::State& state)
{
	install(state, {1000, 64 * 1024}, true);
}
void installLargeContainersAcrossVolumes(benchmark::State& state)
{
	install(state, {150, 2 * 1024 * 1024}, true);
}
void installThousandWithinOneMemoryVolume(benchmark::State& state)
{
	install(state, {1000, 64 * 1024}, false, true);
}
void installThousandAcrossMemoryVolumes(benchmark::State& state)
{
	install(state, {1000, 64 * 1024}, true, true);
}

void installSharedNamesWithNineMovers(benchmark::State& state)
{
	install(state, {50, 64 * 1024, 9, 9}, false);
}
void installSharedNamesWithOneMover(benchmark::State& state)
{
	install(state, {50, 64 * 1024, 9, 1}, false);
}

// Rounds enough for a median; the largest shapes take seconds a round.
constexpr int kRounds = kSmokeRun ? 1 : 5;
BENCHMARK(installTenWithinOneVolume)->Iterations(kRounds)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(installThousandWithinOneVolume)->Iterations(kRounds)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(installFolderOfTenThousandWithinOneVolume)->Iterations(kSmokeRun ? 1 : 3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(installThousandAcrossVolumes)->Iterations(kRounds)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(installLargeContainersAcrossVolumes)->Iterations(kSmokeRun ? 1 : 3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(installThousandWithinOneMemoryVolume)->Iterations(kRounds)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(installThousandAcrossMemoryVolumes)->Iterations(kRounds)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(installSharedNamesWithNineMovers)->Iterations(kSmokeRun ? 1 : 3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(installSharedNamesWithOneMover)->Iterations(kSmokeRun ? 1 : 3)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
