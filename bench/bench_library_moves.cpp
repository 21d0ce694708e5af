// Moving a library through the mover (one helper move per file, with its links removed and made
// again) against plain renames of the same files within one volume (1,000 containers of
// 64 KiB), and across two volumes (1,000 of 64 KiB, and 20 of 50 MiB) against copy_file_range
// (sendfile where the kernel refuses to copy between file system types), fsync and unlink of
// copies of the same files, in the same direction. The move within one volume also goes through
// the gate of the split program (served in this process), against the mover straight to the
// helper; the move across volumes also goes into a folder of a user's through a gate that runs as
// that user, so that the helper acts with the user's rights. Needs root: the helper runs behind its
// launcher in a temporary root and admits this program; the second volume is a memory file
// system mounted in a private mount namespace.
#include "BenchSupport.h"
#include "HelperRootBench.h"
#include "SmokeSize.h"
#include "files/FNPath.h"
#include "library/HelperClient.h"
#include "library/HelperGate.h"
#include "library/LibraryMover.h"
#include "library/PrivilegedHelper.h"
#include "library/WQDLibrary.h"
#include "library/WQDState.h"
#include "library/tests/support/ContainerFixtures.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <grp.h>
#include <sys/prctl.h>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

using namespace Quillmark;

namespace {

struct LibraryShape
{
	int containers;
	size_t bytes;
};
constexpr LibraryShape kSmallContainers{Bench::smokeSize(1000, 100), 64 * 1024};
// Larger than the helper's copy buffer of 1 MiB in the smoke run as well.
constexpr LibraryShape kLargeContainers{Bench::smokeSize(20, 2), Bench::smokeSize<size_t>(50, 4) * 1024 * 1024};

// The helper's launcher listening in a root of its own, admitting this program.
struct MoveBench : Bench::HelperRoot
{
	bool start()
	{
		if(!HelperRoot::start(WQD::getRealPath("/proc/self/exe")))
			return false;
		// The application's first privileged operation of a run starts the helper, which hashes
		// the calling program once: a cost of the run (about 0.1 s here), not of the move timed.
		if(!WQD::ensurePrivilegedHelper())
			return fail("the helper does not answer");
		return true;
	}
};

std::string benchContainerName(int index)
{
	return "c" + std::to_string(index) + ".kpxsound";
}

// Writes the library's containers into the folder and scans them into a model.
bool makeLibrary(const std::string& folder, const LibraryShape& shape, WQDState& model)
{
	Bench::runCommand("mkdir -p '" + folder + "'");
	for(int i = 0; i < shape.containers; i++)
	{
		LibraryFixtures::SoundContainer container;
		container.guid = 0x42;
		container.serial = static_cast<uint32>(i + 1);
		container.library = "Bench";
		container.payload = shape.bytes;
		if(!LibraryFixtures::writeSoundContainer(folder + "/" + benchContainerName(i), container))
			return false;
	}
	std::string errors;
	model.scanPathLocked(Core::URI::fromPath(folder), false, nullptr, &errors);
	return model.findLibraryByName("Bench") != nullptr;
}

// The seconds the mover takes to move the library into the folder.
double timedLibraryMove(WQDLibrary& library, const std::string& folder)
{
	IPtr<FNPath> destination = owned(new FNPath(folder, FPath::kFolder));
	WQD::MoveOptions options;
	options.accessCheck = 1;
	auto start = std::chrono::steady_clock::now();
	auto mover = WQD::moveLibrary(library, destination, false, nullptr, options);
	if(!mover)
		return -1;
	mover->move();
	while(!mover->isFinished())
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	double seconds = Bench::secondsSince(start);
	if(!mover->getErrorText().empty())
	{
		std::fprintf(stderr, "%s\n", mover->getErrorText().c_str());
		return -1;
	}
	return seconds;
}

// The same files moved by plain renames, or copied, synced and removed across volumes.
double timedPlainMoves(const std::string& from, const std::string& to, int count, bool acrossVolumes)
{
	Bench::runCommand("mkdir -p '" + to + "'");
	auto start = std::chrono::steady_clock::now();
	for(int i = 0; i < count; i++)
	{
		std::string source = from + "/" + benchContainerName(i);
		std::string target = to + "/" + benchContainerName(i);
		if(!acrossVolumes)
		{
			if(::rename(source.c_str(), target.c_str()) != 0)
				return -1;
			continue;
		}
		int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
		int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
		struct stat info;
		bool ok = in >= 0 && out >= 0 && ::fstat(in, &info) == 0;
		for(off_t left = ok ? info.st_size : 0; ok && left > 0;)
		{
			ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, static_cast<size_t>(left), 0);
			// Kernels that copy only within one file system type refuse; sendfile copies in the
			// kernel as well.
			if(n < 0 && (errno == EXDEV || errno == EOPNOTSUPP || errno == EINVAL))
				n = ::sendfile(out, in, nullptr, static_cast<size_t>(left));
			ok = n > 0;
			left -= n;
		}
		ok = ok && ::fsync(out) == 0;
		if(in >= 0)
			::close(in);
		if(out >= 0)
			::close(out);
		if(!ok || ::unlink(source.c_str()) != 0)
		{
			std::fprintf(stderr, "plain move of %s: %s\n", source.c_str(), std::strerror(errno));
			return -1;
		}
	}
	return Bench::secondsSince(start);
}

void moveLibrary(benchmark::State& state, bool acrossVolumes, const LibraryShape& shape)
{
	MoveBench bench;
	if(!bench.start())
	{
		state.SkipWithError(bench.error.c_str());
		bench.stop();
		return;
	}
	double ours = 0;
	double plain = 0;
	for(auto _ : state)
	{
		state.PauseTiming();
		auto model = std::make_unique<WQDState>();
		std::string source = bench.root + "/disk/library";
		std::string target = (acrossVolumes ? bench.volume : bench.root) + "/moved";
		bool made = makeLibrary(source, shape, *model);
		// The plain side moves copies of the same files, the same way: written just as late, so
		// that both find them in the page cache.
		std::string plainSource = bench.root + "/disk/plain";
		std::string plainTarget = (acrossVolumes ? bench.volume : bench.root) + "/plain";
		made = made && Bench::runCommand("cp -r '" + source + "' '" + plainSource + "'");
		double baseline = made ? timedPlainMoves(plainSource, plainTarget, shape.containers, acrossVolumes) : -1;
		state.ResumeTiming();
		double seconds = baseline >= 0 ? timedLibraryMove(*model->findLibraryByName("Bench"), target) : -1;
		state.PauseTiming();
		model.reset();
		Bench::runCommand("rm -rf '" + source + "' '" + plainSource + "' '" + plainTarget + "' '" + target + "' '" + bench.root +
		                  "/Library/Application Support'");
		state.ResumeTiming();
		if(seconds < 0 || baseline < 0)
		{
			state.SkipWithError(!made ? "the library could not be made" : baseline < 0 ? "a plain move failed" : "the mover failed");
			break;
		}
		ours += seconds;
		plain += baseline;
	}
	Bench::reportAgainst(state, "mover", ours, acrossVolumes ? "copy_file_range_fsync_unlink" : "rename", plain);
	bench.stop();
}

void moveWithinOneVolume(benchmark::State& state)
{
	moveLibrary(state, false, kSmallContainers);
}
void moveAcrossVolumes(benchmark::State& state)
{
	moveLibrary(state, true, kSmallContainers);
}
void moveLargeContainersAcrossVolumes(benchmark::State& state)
{
	moveLibrary(state, true, kLargeContainers);
}
// The same library moved by the mover with every helper call through a gate (a socket pair per
// connection, each request checked and its folders held open), and straight to the helper.
void moveThroughTheGate(benchmark::State& state)
{
	MoveBench bench;
	int ends[2] = {-1, -1};
	if(!bench.start() || ::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0)
	{
		state.SkipWithError(bench.error.empty() ? "no channel for the gate" : bench.error.c_str());
		bench.stop();
		return;
	}
	std::thread gate([&] { WQD::HelperGate::serve(ends[1]); });
	double gated = 0;
	double direct = 0;
	for(auto _ : state)
	{
		for(bool throughGate : {false, true})
		{
			state.PauseTiming();
			auto model = std::make_unique<WQDState>();
			std::string source = bench.root + "/disk/library";
			std::string target = bench.root + "/moved";
			bool made = makeLibrary(source, kSmallContainers, *model);
			WQD::HelperGate::setChannel(throughGate ? ends[0] : -1);
			state.ResumeTiming();
			double seconds = made ? timedLibraryMove(*model->findLibraryByName("Bench"), target) : -1;
			state.PauseTiming();
			WQD::HelperGate::setChannel(-1);
			model.reset();
			Bench::runCommand("rm -rf '" + source + "' '" + target + "' '" + bench.root + "/Library/Application Support'");
			state.ResumeTiming();
			if(seconds < 0)
			{
				state.SkipWithError(!made ? "the library could not be made" : "the mover failed");
				break;
			}
			(throughGate ? gated : direct) += seconds;
		}
	}
	::close(ends[0]);
	gate.join();
	::close(ends[1]);
	Bench::reportAgainst(state, "gate", gated, "direct", direct);
	bench.stop();
}

// The move across volumes into a folder of a user's, every helper call through a gate that runs as
// the user (a child of this program with the user's real ids and the recorded group, as the
// installed program's gate runs), so that the helper reads, makes and removes everything outside
// the maker's folder with the user's rights: against copy_file_range, fsync and unlink of the
// same files.
void moveAcrossVolumesIntoAUsersFolder(benchmark::State& state)
{
	constexpr uid_t kUser = 65534;
	constexpr gid_t kUsersGroup = 65534;
	MoveBench bench;
	int ends[2] = {-1, -1};
	if(!bench.start() || ::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0)
	{
		state.SkipWithError(bench.error.empty() ? "no channel for the gate" : bench.error.c_str());
		bench.stop();
		return;
	}
	const gid_t recorded = ::getegid();
	const pid_t gate = ::fork();
	if(gate == 0)
	{
		::close(ends[0]);
		::prctl(PR_SET_PDEATHSIG, SIGKILL);
		if(::setgroups(0, nullptr) != 0 || ::setresgid(kUsersGroup, recorded, recorded) != 0 || ::setresuid(kUser, kUser, kUser) != 0)
			::_exit(100);
		WQD::HelperGate::serve(ends[1]);
		::_exit(0);
	}
	::close(ends[1]);
	const std::string users = std::to_string(kUser) + ":" + std::to_string(kUsersGroup);
	double ours = 0;
	double plain = 0;
	for(auto _ : state)
	{
		state.PauseTiming();
		auto model = std::make_unique<WQDState>();
		std::string source = bench.root + "/home/user/library";
		std::string target = bench.volume + "/user/moved";
		// The content folder is the install step's, in which the gate lets a user's registration
		// folders be made.
		bool made = makeLibrary(source, kSmallContainers, *model) &&
		            Bench::runCommand("mkdir -p '" + bench.volume + "/user' '" + bench.root + "/disk' '" + bench.root +
		                              "/Library/Application Support/Quillmark/Rodarid/KPX Sound' && chown -R " + users + " '" +
		                              bench.root + "/home/user' '" + bench.volume + "/user'");
		std::string plainSource = bench.root + "/disk/plain";
		std::string plainTarget = bench.volume + "/plain";
		made = made && Bench::runCommand("cp -r '" + source + "' '" + plainSource + "'");
		double baseline = made ? timedPlainMoves(plainSource, plainTarget, kSmallContainers.containers, true) : -1;
		WQD::HelperGate::setChannel(ends[0]);
		state.ResumeTiming();
		double seconds = baseline >= 0 ? timedLibraryMove(*model->findLibraryByName("Bench"), target) : -1;
		state.PauseTiming();
		WQD::HelperGate::setChannel(-1);
		model.reset();
		Bench::runCommand("rm -rf '" + source + "' '" + plainSource + "' '" + plainTarget + "' '" + bench.volume + "/user' '" +
		                  bench.root + "/Library/Application Support'");
		state.ResumeTiming();
		if(seconds < 0 || baseline < 0)
		{
			state.SkipWithError(!made ? "the library could not be made" : baseline < 0 ? "a plain move failed" : "the mover failed");
			break;
		}
		ours += seconds;
		plain += baseline;
	}
	::close(ends[0]);
	::kill(gate, SIGKILL);
	::waitpid(gate, nullptr, 0);
	Bench::reportAgainst(state, "mover", ours, "copy_file_range_fsync_unlink", plain);
	bench.stop();
}

BENCHMARK(moveWithinOneVolume)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(moveThroughTheGate)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(moveAcrossVolumes)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(moveAcrossVolumesIntoAUsersFolder)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(moveLargeContainersAcrossVolumes)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
