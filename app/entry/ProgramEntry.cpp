#include "app/entry/ProgramEntry.h"

#include "library/ApplicationLog.h"
#include "library/HelperClient.h"
#include "library/LockFile.h"
#include "library/PrivilegedHelper.h"
#include "library/SystemCall.h"
#include "platform/host/HostInfo.h"
#include "platform/host/RunLoop.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace Quillmark::WQD {

namespace programentry_detail {

constexpr rlim_t kOpenFilesWanted = 10240;
// The start alone (the window's toolkit with its threads, the drawing library, the scan, the run
// lock and the log) has up to 16 files open at once; the moves' connections to the helper and
// the folders they name take more. Far below what any system gives by default.
constexpr rlim_t kOpenFilesNeeded = 64;

std::atomic<int> caughtStopSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler stores it");
// The main run loop, woken by the handler: a window that rests until something happens sees
// the stop in the round it starts.
std::atomic<Host::RunLoop*> loopToWake{nullptr};
static_assert(std::atomic<Host::RunLoop*>::is_always_lock_free, "the signal handler loads it");

void noteStopSignal(int signal)
{
	int none = 0;
	caughtStopSignal.compare_exchange_strong(none, signal);
	// The interrupted code may be looking at errno.
	const int saved = errno;
	if(Host::RunLoop* loop = loopToWake.load())
		loop->wake();
	errno = saved;
}

char lowerAscii(char c)
{
	return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace programentry_detail

namespace programentry_lock {

// The run lock this process holds, with the file's identity when it was taken.
struct HeldLock
{
	int fd = -1;
	dev_t device = 0;
	ino_t inode = 0;
	// Processes of other users that held the lock file this run replaced: while one of them
	// runs, it may use the helper.
	std::vector<pid_t> others;
};

HeldLock& heldLock()
{
	static HeldLock held;
	return held;
}

// Whether the process has the file open. The system names a lock's holder by the process that
// took it, also once that process has ended and left the lock to a child of its, and its number
// may go to another process by then. Where its files cannot be looked at (a run that is not
// root's, looking at another program's process), it is taken at its word.
bool hasOpen(pid_t process, const struct stat& file)
{
	const std::string folder = "/proc/" + std::to_string(process) + "/fd";
	DIR* files = ::opendir(folder.c_str());
	if(!files)
		return errno == EACCES || errno == EPERM;
	bool found = false;
	for(const dirent* entry = nullptr; !found && (entry = ::readdir(files)) != nullptr;)
	{
		struct stat info;
		found = entry->d_name[0] != '.' && ::stat((folder + "/" + entry->d_name).c_str(), &info) == 0 &&
		        info.st_dev == file.st_dev && info.st_ino == file.st_ino;
	}
	::closedir(files);
	return found;
}

// A run of root's or of this user's that holds the lock file.
bool isTrusted(pid_t holder, const struct stat& file)
{
	const long user = LockFile::realUserOf(holder);
	return (user == 0 || user == static_cast<long>(::getuid())) && hasOpen(holder, file);
}

// A lock file this run may wait on: a plain file with no other name, of root's or of the
// caller's. Anything else is somebody's plant.
bool isSoundLockFile(int fd, struct stat& info)
{
	return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink == 1 &&
	       (info.st_uid == 0 || info.st_uid == ::getuid());
}

// Root takes the path back from a plant or a lock of another user's: the entry itself goes
// (an unlink follows no link), and a new file of root's takes its place.
int replaceLockFile(const std::string& path, struct stat& info)
{
	if(::unlink(path.c_str()) != 0 && errno == EISDIR)
		::rmdir(path.c_str());
	int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_CREAT | O_EXCL, 0644);
	if(fd >= 0 && !isSoundLockFile(fd, info))
	{
		::close(fd);
		errno = EEXIST;
		return -1;
	}
	return fd;
}

void hold(int fd, const struct stat& info)
{
	HeldLock& held = heldLock();
	held.fd = fd;
	held.device = info.st_dev;
	held.inode = info.st_ino;
}

// Whether this run is the only one that may use the helper now.
bool aloneWithTheHelper()
{
	const HeldLock& held = heldLock();
	if(held.fd < 0)
		return false;
	struct stat info;
	const std::string path = Host::systemPath("/tmp/Shelfwright.lock");
	if(::lstat(path.c_str(), &info) != 0 || info.st_dev != held.device || info.st_ino != held.inode)
		return false;
	for(pid_t other : held.others)
		if(LockFile::realUserOf(other) >= 0)
			return false;
	return true;
}

} // namespace programentry_lock

bool isOptionName(std::string_view argument, std::string_view name)
{
	using programentry_detail::lowerAscii;
	if(argument.size() != name.size())
		return false;
	for(size_t i = 0; i < name.size(); i++)
		if(lowerAscii(argument[i]) != lowerAscii(name[i]))
			return false;
	return true;
}

void raiseProcessLimits()
{
	rlimit limit{};
	if(::getrlimit(RLIMIT_NOFILE, &limit) == 0)
	{
		limit.rlim_cur = programentry_detail::kOpenFilesWanted;
		::setrlimit(RLIMIT_NOFILE, &limit);
	}
	if(::getrlimit(RLIMIT_STACK, &limit) == 0)
	{
		limit.rlim_cur = limit.rlim_max;
		::setrlimit(RLIMIT_STACK, &limit);
	}
}

bool hasOpenFilesNeeded(std::string& reason)
{
	using programentry_detail::kOpenFilesNeeded;
	rlimit limit{};
	if(::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= kOpenFilesNeeded)
		return true;
	const rlim_t allowed = limit.rlim_cur;
	// A hard limit below the wanted one left the soft limit where it was: as far as it allows.
	limit.rlim_cur = std::min(limit.rlim_max, programentry_detail::kOpenFilesWanted);
	if(limit.rlim_cur >= kOpenFilesNeeded && ::setrlimit(RLIMIT_NOFILE, &limit) == 0)
		return true;
	reason = "the program needs at least " + std::to_string(kOpenFilesNeeded) +
	         " open files at a time, and the limit of open files (ulimit -n) allows " + std::to_string(allowed);
	return false;
}

bool displayIsSet()
{
	const char* x11 = std::getenv("DISPLAY");
	const char* wayland = std::getenv("WAYLAND_DISPLAY");
	return (x11 && *x11) || (wayland && *wayland);
}

bool headlessIsForced()
{
	const char* forced = std::getenv("SHELFWRIGHT_PLATFORM");
	return forced && std::strcmp(forced, "headless") == 0;
}

const char* headlessPlatformLine(bool forced, bool alertsOnTheDisplay)
{
	return forced               ? "Platform: headless (SHELFWRIGHT_PLATFORM)"
	       : alertsOnTheDisplay ? "Platform: headless (hidden; alerts on the display)"
	                            : "Platform: headless (no display)";
}

std::string runOpeningLine(const std::string& program, const std::string& version, const std::string& build)
{
	return "\n========================   " + program + " " + version + "." + build + "    ===========================";
}

bool asksToInstallHelper(const Model::ICommandLine& commandLine)
{
	if(commandLine.count() < 2)
		return false;
	for(Model::ICommandLine::Position argument = commandLine.begin() + 1; argument != commandLine.end(); ++argument)
		if(isOptionName(*argument, "-installHelper"))
			return true;
	return false;
}

TraceScope::TraceScope(std::string name) : name(std::move(name))
{
	log("\n DBG: " + this->name, 1000);
}

TraceScope::~TraceScope()
{
	log(" DBG: " + name + " done", 1000);
}

RunFailures& getRunFailures()
{
	static RunFailures failures;
	return failures;
}

void reportRunFailure(const std::string& reason)
{
	log(reason, 0);
	std::fprintf(stderr, "Shelfwright: %s\n", reason.c_str());
}

void catchStopSignals()
{
	programentry_detail::loopToWake = &Host::RunLoop::main();
	struct sigaction action{};
	action.sa_handler = programentry_detail::noteStopSignal;
	sigemptyset(&action.sa_mask);
	// No SA_RESTART: a read or a wait that the signal interrupts returns, so that the run sees
	// the stop instead of waiting on.
	action.sa_flags = 0;
	for(int signal : {SIGTERM, SIGINT, SIGHUP})
		::sigaction(signal, &action, nullptr);
	// A program the run waits for (the helper's installer asking for a password) is ended.
	SystemCall::setStopCheck([] { return stopSignal() != 0; });
}

int stopSignal()
{
	return programentry_detail::caughtStopSignal.load();
}

namespace programentry_lock {

// The moves of a run whose program ended (killed while the helper moved its containers, with its
// gate or without) may still be under way: the helper holds the moves lock of the run's user until
// they have ended. Root's and this user's are waited for, as for the run lock. The lock is only
// looked at (root tries it for a moment), never held: it is root's alone, and a wait needs no
// lock of its own.
std::vector<uid_t> usersOfEndedRunsMoves()
{
	return ::getuid() == 0 ? std::vector<uid_t>{0} : std::vector<uid_t>{::getuid(), 0};
}

bool movesOfEndedRunsUnderWay()
{
	return LockFile::helperMovesUnderWay(::getuid()) || (::getuid() != 0 && LockFile::helperMovesUnderWay(0));
}

// Waits while the helper goes on with those moves, and for at most the run's wait for a helper
// that does not (stopped, or held by something it waits for): past it the run ends without doing
// anything, since what it would look at may still be moving. False when it ends so, or a stop
// signal came meanwhile.
bool waitForMovesOfEndedRuns()
{
	if(!movesOfEndedRunsUnderWay())
		return true;
	const char* waiting = "the moves of an earlier Shelfwright run are still under way: this run waits until they have "
	                      "ended.";
	log(waiting, 0);
	std::fprintf(stderr, "Shelfwright: %s\n", waiting);
	const std::string seconds = std::to_string(helperLateWait().count() / 1000);
	pid_t helper = -1;
	bool stopped = false;
	const LockFile::MovesWait end = LockFile::waitForHelperMoves(
	    usersOfEndedRunsMoves(), helperLateWait(),
	    [&](pid_t holder, bool holderStopped) {
		    helper = holder;
		    stopped = holderStopped;
		    const std::string text = "the helper (process " + std::to_string(holder) + "), which holds those moves, " +
		                             (holderStopped ? "is stopped" : "does not go on with them") + ": this run waits for it at most " +
		                             seconds + " s.";
		    log(text, 0);
		    std::fprintf(stderr, "Shelfwright: %s\n", text.c_str());
	    },
	    [] { return stopSignal() != 0; });
	if(end != LockFile::MovesWait::kStalled)
		return end == LockFile::MovesWait::kEnded;
	reportRunFailure("The helper (process " + std::to_string(helper) + ") has not gone on with the moves of an earlier Shelfwright run for " +
	                 seconds + " s" + (stopped ? " (it is stopped)" : "") +
	                 ": this run ends without doing anything, since what it would look at may still be moving. Run it again once "
	                 "the helper goes on.");
	return false;
}

// Takes the run lock, waiting for a run of root's or of this user's that holds it; false when a
// stop signal came meanwhile.
bool takeRunLock()
{
	// Held until the process ends; a process that runs again holds it already.
	if(heldLock().fd >= 0)
		return true;
	setMayStopHelper(aloneWithTheHelper);
	// Opened for reading only: the folder is everyone's, and a lock needs no writing. A run that
	// cannot lock goes on without, and then never stops the helper, which another run may use.
	const std::string path = Host::systemPath("/tmp/Shelfwright.lock");
	const bool root = ::geteuid() == 0;
	bool said = false;
	for(int attempt = 0; attempt < 50; attempt++)
	{
		int lock = LockFile::open(path);
		struct stat info{};
		if(lock >= 0 && !isSoundLockFile(lock, info))
		{
			// A user's own lock file may be held by that user's run, which uses the helper: root
			// takes the path back but leaves the helper running while such a holder lives.
			if(root && info.st_ino != 0)
			{
				std::vector<pid_t> holders = LockFile::holders(info.st_dev, info.st_ino);
				heldLock().others.insert(heldLock().others.end(), holders.begin(), holders.end());
			}
			::close(lock);
			lock = -1;
			errno = EPERM;
		}
		// A link, a pipe, a folder or a file of another user's at the path: root puts its own
		// file there, every user's runs then wait on it.
		if(lock < 0 && root && errno != ENOENT && errno != EEXIST)
			lock = replaceLockFile(path, info);
		if(lock < 0)
		{
			// Another run made or replaced the file just then.
			if(errno == EEXIST)
				continue;
			log("the run lock " + path + " cannot be used: this run goes on without it and leaves the helper running.", 0);
			return true;
		}
		while(::flock(lock, LOCK_EX | LOCK_NB) != 0)
		{
			// Only a run of root's or of this user's is waited on: any user may lock a file they
			// can read, and must not hold root's installs up that way.
			std::vector<pid_t> holders = LockFile::holders(info.st_dev, info.st_ino);
			if(!holders.empty() && std::none_of(holders.begin(), holders.end(), [&](pid_t holder) { return isTrusted(holder, info); }))
			{
				::close(lock);
				if(!root)
				{
					log("the run lock is held by another user's process: this run goes on without it and leaves the "
					    "helper running.",
					    0);
					return true;
				}
				heldLock().others.insert(heldLock().others.end(), holders.begin(), holders.end());
				if((lock = replaceLockFile(path, info)) < 0)
					break;
				continue;
			}
			if(!said)
			{
				const char* waiting = "another Shelfwright run is under way: this one waits until it has ended.";
				log(waiting, 0);
				std::fprintf(stderr, "Shelfwright: %s\n", waiting);
				said = true;
			}
			if(stopSignal())
			{
				::close(lock);
				return false;
			}
			::usleep(100 * 1000);
		}
		if(lock >= 0)
		{
			hold(lock, info);
			return true;
		}
	}
	log("the run lock " + path + " keeps changing: this run goes on without it and leaves the helper running.", 0);
	return true;
}

} // namespace programentry_lock

bool waitForOtherRuns()
{
	using namespace programentry_lock;
	if(takeRunLock() && waitForMovesOfEndedRuns())
		return true;
	if(stopSignal() != 0)
		reportRunFailure("Stopped by signal " + std::to_string(stopSignal()) + " while waiting for another run.");
	return false;
}

int exitStatus(const RunFailures& failures)
{
	return failures.movesFailed || failures.listNotWritten || failures.progressNotWritten || failures.installInfoNotWritten ||
	               failures.deletionFailed || failures.givenNotInstalled || failures.installFailed || failures.givenPassedOver || failures.stoppedBySignal || failures.optionWithoutValues ||
	               failures.commandLineRefused || failures.skinNotLoaded
	           ? 1
	           : 0;
}

void failOnUnreportedStop()
{
	if(const int signal = stopSignal(); signal && !getRunFailures().stoppedBySignal)
	{
		reportRunFailure("Stopped by signal " + std::to_string(signal) + " before the run's work was done.");
		getRunFailures().stoppedBySignal = true;
	}
}

int loggedExitStatus()
{
	const int status = exitStatus(getRunFailures());
	if(status != 0)
		log("Exit status 1: a requested step of the run failed.", 0);
	return status;
}

int helperInstallExitStatus(bool installed)
{
	return installed ? 0 : -1;
}

} // namespace Quillmark::WQD
