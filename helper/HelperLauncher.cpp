#include "helper/HelperLauncher.h"

#include "helper/HelperFileManager.h"
#include "helper/HelperListener.h"
#include "helper/HelperLog.h"
#include "helper/HelperPaths.h"
#include "helper/HelperProtectedPath.h"
#include "helper/protocol/HelperSocket.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <linux/close_range.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace Quillmark {

namespace {

constexpr int kBacklog = 128;
// A helper that keeps failing at once is not started more often than this.
constexpr auto kShortRun = std::chrono::seconds(1);

int openLog(const std::string& jobPath)
{
	if(jobPath.empty())
		return ::open("/dev/null", O_WRONLY | O_CLOEXEC);
	std::string path = HelperPaths::systemPath(jobPath);
	size_t slash = path.rfind('/');
	if(slash != std::string::npos && slash > 0)
		HelperFileManager::createDirectory(path.substr(0, slash));
	// The log names other users' items and refused callers: root's alone, also where an earlier
	// launcher left it readable to everyone.
	const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
	if(fd >= 0)
		HelperLog::keepPrivate(fd);
	return fd;
}

// Watches the folder of the helper's program for a file put in its place (renamed there, as an
// install step does, or written there); -1 (reported by the caller) when it cannot.
int watchProgramFolder(const std::string& program)
{
	const size_t slash = program.rfind('/');
	const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : program.substr(0, slash);
	const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
	if(watch >= 0 && ::inotify_add_watch(watch, folder.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE) < 0)
	{
		const int error = errno;
		::close(watch);
		errno = error;
		return -1;
	}
	return watch;
}

// Reads the watch's events to their end; true when one names the file (or some were lost).
bool eventsName(int watch, const std::string& name)
{
	bool named = false;
	alignas(inotify_event) char buffer[4096];
	for(;;)
	{
		const ssize_t length = ::read(watch, buffer, sizeof(buffer));
		if(length <= 0)
			return named;
		for(ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= length;)
		{
			const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
			named = named || (event->mask & IN_Q_OVERFLOW) || (event->len > 0 && name == event->name);
			at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
		}
	}
}

} // namespace

HelperLauncher::HelperLauncher(const HelperJob& job, const std::string& programPath)
    : job(job), programPath(programPath), socketPath(HelperPaths::socketPath(job.machServiceName))
{
}

void HelperLauncher::report(const char* format, ...)
{
	char text[1024];
	va_list arguments;
	va_start(arguments, format);
	std::vsnprintf(text, sizeof(text), format, arguments);
	va_end(arguments);
	std::fprintf(stderr, "%s launcher: %s\n", job.label.c_str(), text);
	std::fflush(stderr);
}

bool HelperLauncher::prepareSocket(int handedOver)
{
	// The socket's folder belongs to the launcher's user (root) alone; the socket itself is
	// open to everyone, because the helper decides per connection whom it serves.
	std::string folder = HelperPaths::socketFolder(job.machServiceName);
	HelperFileResult made = HelperFileManager::createDirectory(folder);
	if(!made.ok())
	{
		report("cannot create %s: %s", folder.c_str(), made.description.c_str());
		return false;
	}
	struct stat info;
	if(::lstat(folder.c_str(), &info) < 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
	{
		report("%s is not a folder of the launcher's own", folder.c_str());
		return false;
	}
	if(::chmod(folder.c_str(), 0755) < 0)
	{
		report("cannot set the mode of %s: %s", folder.c_str(), std::strerror(errno));
		return false;
	}
	if(!holdService(folder))
		return false;
	if(handedOver >= 0)
	{
		listeningFd = handedOver;
		return true;
	}
	pid_t listener = 0;
	listeningFd = HelperSocket::listenAt(socketPath, kBacklog, &listener);
	if(listeningFd < 0)
	{
		if(errno == EADDRINUSE)
			report("refusing to start: %s serves at %s", servingProcess(listener).c_str(), socketPath.c_str());
		else
			report("cannot listen at %s: %s", socketPath.c_str(), std::strerror(errno));
		return false;
	}
	// Only root may change the names in the folder, and this launcher holds the service: the name
	// leads to the socket just made.
	struct stat bound;
	if(::lstat(socketPath.c_str(), &bound) == 0)
	{
		madeSocket = true;
		socketDevice = bound.st_dev;
		socketInode = bound.st_ino;
	}
	if(::chmod(socketPath.c_str(), 0666) < 0)
	{
		report("cannot set the mode of %s: %s", socketPath.c_str(), std::strerror(errno));
		return false;
	}
	return true;
}

bool HelperLauncher::holdService(const std::string& folder)
{
	// The lock is root's alone (mode 0600): no user can open it to hold it against the launcher.
	// It stays in place; removing it could let two launchers hold two files of one name.
	const std::string lockPath = folder + "/launcher.lock";
	serviceLock = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
	struct stat held;
	if(serviceLock < 0 || ::fstat(serviceLock, &held) != 0 || !S_ISREG(held.st_mode) || held.st_uid != ::geteuid() ||
	   held.st_nlink != 1)
	{
		report("cannot hold %s: %s", lockPath.c_str(), serviceLock < 0 ? std::strerror(errno) : "it is no file of the launcher's own");
		return false;
	}
	if(::flock(serviceLock, LOCK_EX | LOCK_NB) != 0)
	{
		if(errno != EWOULDBLOCK)
		{
			report("cannot lock %s: %s", lockPath.c_str(), std::strerror(errno));
			return false;
		}
		char text[24] = {};
		const long holder = ::pread(serviceLock, text, sizeof(text) - 1, 0) > 0 ? std::strtol(text, nullptr, 10) : 0;
		report("refusing to start: %s serves at %s",
		       holder > 0 ? ("the launcher process " + std::to_string(holder)).c_str() : "another launcher", socketPath.c_str());
		return false;
	}
	const std::string self = std::to_string(::getpid()) + "\n";
	if(::ftruncate(serviceLock, 0) != 0 || ::pwrite(serviceLock, self.data(), self.size(), 0) != static_cast<ssize_t>(self.size()))
		report("cannot note this launcher in %s: %s", lockPath.c_str(), std::strerror(errno));
	return true;
}

std::string HelperLauncher::servingProcess(pid_t listener) const
{
	auto runs = [](const std::string& pid) {
		const int fd = ::open(("/proc/" + pid + "/stat").c_str(), O_RDONLY | O_CLOEXEC);
		char text[512] = {};
		const ssize_t length = fd >= 0 ? ::read(fd, text, sizeof(text) - 1) : -1;
		if(fd >= 0)
			::close(fd);
		const char* close = length > 0 ? std::strrchr(text, ')') : nullptr;
		return close && close[1] == ' ' && close[2] != 'Z' && close[2] != 'X' && close[2] != '\0';
	};
	auto program = [](const std::string& pid) {
		char path[PATH_MAX];
		const ssize_t length = ::readlink(("/proc/" + pid + "/exe").c_str(), path, sizeof(path) - 1);
		return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string();
	};
	if(listener > 0 && runs(std::to_string(listener)))
	{
		const std::string path = program(std::to_string(listener));
		return "process " + std::to_string(listener) + (path.empty() ? std::string() : " (" + path + ")");
	}
	// The listener ended: a helper it started keeps the socket until it ends itself.
	if(DIR* processes = ::opendir("/proc"))
	{
		std::string found;
		while(const dirent* entry = ::readdir(processes))
		{
			const std::string pid = entry->d_name;
			if(found.empty() && pid.find_first_not_of("0123456789") == std::string::npos && program(pid) == programPath && runs(pid))
				found = pid;
		}
		::closedir(processes);
		if(!found.empty())
			return "the helper process " + found + ", whose launcher ended (it ends after the last run's quit),";
	}
	return "another process";
}

bool HelperLauncher::trustsWhatItStarts(bool itself)
{
	std::string record = HelperPaths::clientRecordPath();
	struct stat info;
	// A missing record ends the helper at its first caller; the folders it would lie in must
	// still be root's alone, or a user could place one.
	bool recordMissing = ::lstat(record.c_str(), &info) != 0 && errno == ENOENT;
	struct Trusted
	{
		const char* what;
		std::string path;
		bool protectedFromUsers;
	};
	std::string launcherPath;
	if(itself)
	{
		char self[PATH_MAX];
		ssize_t length = ::readlink("/proc/self/exe", self, sizeof(self) - 1);
		launcherPath = length > 0 ? std::string(self, static_cast<size_t>(length)) : std::string();
	}
	const Trusted checked[] = {
	    {"the launcher", launcherPath, !itself || (!launcherPath.empty() && HelperProtectedPath::isProtectedFromUsers(launcherPath))},
	    {"the helper", programPath, HelperProtectedPath::isProtectedFromUsers(programPath)},
	    {"the record of the application", record,
	     recordMissing ? HelperProtectedPath::isProtectedWay(record, true) : HelperProtectedPath::isProtectedFromUsers(record)},
	};
	for(const Trusted& item : checked)
		if(!item.protectedFromUsers)
		{
			report("refusing to start the helper: %s %s, or a folder on its way from /, is not root's alone", item.what,
			       item.path.c_str());
			return false;
		}
	return true;
}

pid_t HelperLauncher::startHelper(int& giveWay)
{
	giveWay = -1;
	// Each failure is reported with its own cause, before any later call can change errno.
	int output = -1, errors = -1, input = -1;
	int giveWayPipe[2] = {-1, -1};
	std::string failed;
	int error = 0;
	output = openLog(job.standardOutPath);
	if(output < 0)
	{
		error = errno;
		failed = "the helper's log " + HelperPaths::systemPath(job.standardOutPath);
	}
	else if((errors = job.standardErrorPath == job.standardOutPath ? ::fcntl(output, F_DUPFD_CLOEXEC, 0)
	                                                              : openLog(job.standardErrorPath)) < 0)
	{
		error = errno;
		failed = "the helper's log " + HelperPaths::systemPath(job.standardErrorPath);
	}
	else if((input = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) < 0)
	{
		error = errno;
		failed = "/dev/null";
	}
	// Both ways: the helper tells of its give-way, and is told to give way.
	else if(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, giveWayPipe) < 0)
	{
		error = errno;
		failed = "the channel for the helper's give-way";
	}
	if(!failed.empty())
	{
		report("cannot open %s: %s", failed.c_str(), std::strerror(error));
		for(int fd : {output, errors, input})
			if(fd >= 0)
				::close(fd);
		return -1;
	}
	// The program as it is started: a program put in its place later makes this helper give way.
	struct stat started;
	startedDevice = 0;
	startedInode = 0;
	if(::stat(programPath.c_str(), &started) == 0)
	{
		startedDevice = started.st_dev;
		startedInode = started.st_ino;
	}
	pid_t child = ::fork();
	if(child == 0)
	{
		sigset_t none;
		sigemptyset(&none);
		::sigprocmask(SIG_SETMASK, &none, nullptr);
		// Descriptors 0 to 4 are about to be replaced: move the sources out of the way first.
		int moved[5] = {::fcntl(input, F_DUPFD_CLOEXEC, 10), ::fcntl(output, F_DUPFD_CLOEXEC, 10),
		                ::fcntl(errors, F_DUPFD_CLOEXEC, 10), ::fcntl(listeningFd, F_DUPFD_CLOEXEC, 10),
		                ::fcntl(giveWayPipe[1], F_DUPFD_CLOEXEC, 10)};
		for(int i = 0; i < 5; i++)
			if(moved[i] < 0 || ::dup2(moved[i], i) < 0)
				::_exit(127);
		// The launcher runs with whatever its starter left open (a shell's, a service manager's):
		// the helper, root's and every user's, gets the five above and nothing else.
		if(::close_range(5, ~0u, CLOSE_RANGE_CLOEXEC) != 0)
			::_exit(127);
		std::string pid = std::to_string(::getpid());
		::setenv("LISTEN_PID", pid.c_str(), 1);
		::setenv("LISTEN_FDS", "2", 1);
		::setenv("LISTEN_FDNAMES", (job.machServiceName + ":" + HelperListener::kGiveWayDescriptorName).c_str(), 1);
		if(::chdir("/") < 0)
			::_exit(127);
		::execl(programPath.c_str(), programPath.c_str(), static_cast<char*>(nullptr));
		::_exit(127);
	}
	error = errno;
	::close(output);
	::close(errors);
	::close(input);
	::close(giveWayPipe[1]);
	if(child < 0)
	{
		::close(giveWayPipe[0]);
		report("cannot start the helper: %s", std::strerror(error));
	}
	else
	{
		giveWay = giveWayPipe[0];
		report("started the helper, process %d", static_cast<int>(child));
	}
	return child;
}

int HelperLauncher::run()
{
	::umask(022);
	sigset_t handled;
	sigemptyset(&handled);
	sigaddset(&handled, SIGCHLD);
	sigaddset(&handled, SIGTERM);
	sigaddset(&handled, SIGINT);
	sigaddset(&handled, SIGHUP);
	::sigprocmask(SIG_BLOCK, &handled, nullptr);
	// Under a service manager that listens itself (systemd's socket unit), the socket is handed over
	// as the launcher hands it to the helper; it then serves exactly as with a socket of its own.
	const int handedOver = HelperListener::takeActivatedSocket();
	if(handedOver < 0 && errno != 0)
	{
		report("refusing to start: what the service manager handed over (LISTEN_FDS) is no listening stream socket");
		return 1;
	}
	int signals = ::signalfd(-1, &handled, SFD_CLOEXEC);
	if(signals < 0 || !trustsWhatItStarts(true) || !prepareSocket(handedOver))
		return 1;
	report(handedOver >= 0 ? "listening at %s, the socket the service manager handed over" : "listening at %s", socketPath.c_str());

	// A helper whose program another install step replaced gives way to it at once, told by the
	// launcher: a helper that is stopped, or busy, cannot tell of its give-way itself, and nobody
	// may have to wait for it (see the give-way below).
	const int programWatch = watchProgramFolder(programPath);
	if(programWatch < 0)
		report("cannot watch the folder of %s: %s: a helper gives way to a program installed in its place only once it is asked to quit",
		       programPath.c_str(), std::strerror(errno));
	const std::string programName = programPath.substr(programPath.rfind('/') + 1);
	pid_t helper = -1;
	// The launcher's end of the running helper's give-way channel.
	int giveWay = -1;
	// Helpers that gave way to the one installed after them and still end their work beside it.
	std::vector<pid_t> ending;
	auto started = std::chrono::steady_clock::now();
	bool lastRunShort = false;
	bool stopping = false;
	int exitStatus = 0;
	auto reportEnd = [this](pid_t ended, int status) {
		if(WIFEXITED(status))
			report("helper process %d exited with status %d", static_cast<int>(ended), WEXITSTATUS(status));
		else if(WIFSIGNALED(status))
			report("helper process %d ended by signal %d", static_cast<int>(ended), WTERMSIG(status));
	};
	while(!stopping)
	{
		// While the helper runs it accepts for itself; the launcher only waits for its end, for its
		// give-way, or for another program in its place.
		pollfd watched[3] = {{signals, POLLIN, 0}, {helper > 0 ? giveWay : listeningFd, POLLIN, 0}, {programWatch, POLLIN, 0}};
		if(::poll(watched, 3, -1) < 0)
		{
			if(errno == EINTR)
				continue;
			report("poll failed: %s", std::strerror(errno));
			break;
		}
		if(watched[0].revents & POLLIN)
		{
			signalfd_siginfo info;
			if(::read(signals, &info, sizeof(info)) == static_cast<ssize_t>(sizeof(info)) && info.ssi_signo != SIGCHLD)
				stopping = true;
			int status = 0;
			pid_t ended;
			while((ended = ::waitpid(-1, &status, WNOHANG)) > 0)
			{
				auto gaveWay = std::find(ending.begin(), ending.end(), ended);
				if(gaveWay != ending.end())
				{
					reportEnd(ended, status);
					ending.erase(gaveWay);
					continue;
				}
				if(ended != helper)
					continue;
				reportEnd(ended, status);
				helper = -1;
				if(giveWay >= 0)
					::close(giveWay);
				giveWay = -1;
				// Every run of the application ends its helper cleanly (doQuit), and the next run
				// may follow at once: only a helper that failed (a signal, a status other than 0)
				// is held back.
				const bool failed = !WIFEXITED(status) || WEXITSTATUS(status) != 0;
				lastRunShort = failed && std::chrono::steady_clock::now() - started < kShortRun;
			}
			continue;
		}
		if(helper > 0 && (watched[1].revents & (POLLIN | POLLERR | POLLHUP)))
		{
			// A byte: the helper gives way, and takes no connection any more. Its end of the pipe
			// closed without one: it is ending, which SIGCHLD tells.
			char byte = 0;
			ssize_t n;
			do
				n = ::read(giveWay, &byte, 1);
			while(n < 0 && errno == EINTR);
			::close(giveWay);
			giveWay = -1;
			if(n == 1)
			{
				report("helper process %d gives way: the next connection starts the helper beside it", static_cast<int>(helper));
				ending.push_back(helper);
				helper = -1;
			}
			continue;
		}
		if(watched[2].revents & POLLIN)
		{
			struct stat now;
			if(eventsName(programWatch, programName) && helper > 0 && giveWay >= 0 && ::stat(programPath.c_str(), &now) == 0 &&
			   (now.st_dev != startedDevice || now.st_ino != startedInode))
			{
				// Told before the next helper may start: the helper takes no connection once it has
				// read this, whenever it goes on, and writes its own byte back to nobody.
				const char byte = 1;
				[[maybe_unused]] ssize_t sent = ::send(giveWay, &byte, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
				::close(giveWay);
				giveWay = -1;
				report("helper process %d gives way: another program was installed in its place, which the next connection starts "
				       "beside it",
				       static_cast<int>(helper));
				ending.push_back(helper);
				helper = -1;
			}
			continue;
		}
		if(helper < 0 && (watched[1].revents & (POLLIN | POLLERR | POLLHUP)))
		{
			// A helper that failed within a second of its start is started again a second after
			// that start at the earliest. The log says so, for whoever wonders at the pause.
			if(lastRunShort)
			{
				report("holding the helper's next start back: the last one failed within a second of its start");
				std::this_thread::sleep_until(started + kShortRun);
			}
			// What was trusted at the launcher's start is looked at again before every start.
			if(!trustsWhatItStarts(false))
			{
				exitStatus = 1;
				break;
			}
			started = std::chrono::steady_clock::now();
			helper = startHelper(giveWay);
			if(helper < 0)
				std::this_thread::sleep_for(kShortRun);
		}
	}

	if(helper > 0)
		ending.push_back(helper);
	// As a service manager stops a service: a stopped helper is woken to take its stop, and one
	// that has not ended within the wait is killed, so that the launcher ends within a bound and
	// the next one may serve. What a killed helper leaves, the next helper settles from its records.
	for(pid_t running : ending)
	{
		::kill(running, SIGTERM);
		::kill(running, SIGCONT);
	}
	const auto killAt = std::chrono::steady_clock::now() + kHelperStopWait;
	while(!ending.empty())
	{
		int status = 0;
		const pid_t ended = ::waitpid(-1, &status, WNOHANG);
		if(ended > 0)
		{
			auto found = std::find(ending.begin(), ending.end(), ended);
			if(found != ending.end())
			{
				reportEnd(ended, status);
				ending.erase(found);
			}
			continue;
		}
		if(ended < 0 && errno != EINTR)
			break;
		if(std::chrono::steady_clock::now() >= killAt)
		{
			for(pid_t running : ending)
			{
				report("helper process %d has not ended %lld s after its stop: it is killed", static_cast<int>(running),
				       static_cast<long long>(kHelperStopWait.count()));
				::kill(running, SIGKILL);
			}
			for(pid_t running : ending)
			{
				while(::waitpid(running, &status, 0) < 0 && errno == EINTR)
				{
				}
				reportEnd(running, status);
			}
			break;
		}
		// SIGCHLD is blocked for the signal descriptor: its next end is waited for there.
		pollfd child{signals, POLLIN, 0};
		if(::poll(&child, 1, 50) > 0)
		{
			signalfd_siginfo info;
			[[maybe_unused]] ssize_t n = ::read(signals, &info, sizeof(info));
		}
	}
	if(giveWay >= 0)
		::close(giveWay);
	if(programWatch >= 0)
		::close(programWatch);
	::close(listeningFd);
	// The socket is removed only while it is the one this launcher made: a service manager's stays
	// its own, to hand to the next launcher.
	struct stat now;
	if(madeSocket && ::lstat(socketPath.c_str(), &now) == 0 && now.st_dev == socketDevice && now.st_ino == socketInode)
		::unlink(socketPath.c_str());
	report("stopped");
	return exitStatus;
}

} // namespace Quillmark
