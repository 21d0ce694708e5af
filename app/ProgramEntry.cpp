#include "app/ProgramEntry.h"

#include "library/ApplicationLog.h"
#include "platform/host/HostInfo.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <unistd.h>

namespace Quillmark::WQD {

namespace programentry_detail {

constexpr rlim_t kOpenFilesWanted = 10240;

std::atomic<int> caughtStopSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler stores it");

void noteStopSignal(int signal)
{
	int none = 0;
	caughtStopSignal.compare_exchange_strong(none, signal);
}

char lowerAscii(char c)
{
	return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace programentry_detail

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
	struct sigaction action{};
	action.sa_handler = programentry_detail::noteStopSignal;
	sigemptyset(&action.sa_mask);
	action.sa_flags = SA_RESTART;
	for(int signal : {SIGTERM, SIGINT, SIGHUP})
		::sigaction(signal, &action, nullptr);
}

int stopSignal()
{
	return programentry_detail::caughtStopSignal.load();
}

bool waitForOtherRuns()
{
	// Held until the process ends; a process that runs again holds it already.
	static int held = -1;
	if(held >= 0)
		return true;
	// Opened for reading only, and made without following a link: the folder is everyone's, and
	// a lock needs no writing.
	const std::string path = Host::systemPath("/tmp/Shelfwright.lock");
	int lock = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
	if(lock < 0 && errno == ENOENT)
		lock = ::open(path.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
	if(lock < 0 && errno == EEXIST)
		lock = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
	if(lock < 0)
		return true;
	// A lock that another user made would let that user hold every run up, root's installs too:
	// it is not waited on. Root replaces it with one of its own, which every user's runs then
	// wait on; a user's run goes on without one.
	struct stat info;
	if(::fstat(lock, &info) != 0 || !S_ISREG(info.st_mode) || (info.st_uid != 0 && info.st_uid != ::getuid()))
	{
		::close(lock);
		if(::geteuid() != 0)
			return true;
		::unlink(path.c_str());
		lock = ::open(path.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
		if(lock < 0)
			return true;
	}
	if(::flock(lock, LOCK_EX | LOCK_NB) == 0)
	{
		held = lock;
		return true;
	}
	const char* waiting = "another Shelfwright run is under way: this one waits until it has ended.";
	log(waiting, 0);
	std::fprintf(stderr, "Shelfwright: %s\n", waiting);
	while(::flock(lock, LOCK_EX | LOCK_NB) != 0)
	{
		if(stopSignal())
		{
			::close(lock);
			return false;
		}
		::usleep(100 * 1000);
	}
	held = lock;
	return true;
}

int exitStatus(const RunFailures& failures)
{
	return failures.movesFailed || failures.listNotWritten || failures.installInfoNotWritten || failures.deletionFailed ||
	               failures.installFailed || failures.stoppedBySignal
	           ? 1
	           : 0;
}

int helperInstallExitStatus(bool installed)
{
	return installed ? 0 : -1;
}

} // namespace Quillmark::WQD
