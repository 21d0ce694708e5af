#include "library/SystemCall.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace Quillmark {

namespace {

void closePipeEnd(int& fd)
{
	if(fd >= 0)
		::close(fd);
	fd = -1;
}

// Spawns with the standard outputs on the given descriptors (-1: inherited); the errno of a
// failed start, else 0.
int spawnProgram(const std::string& program, const std::vector<std::string>& arguments, int outputFd, int errorFd,
                 pid_t& child)
{
	std::vector<char*> argv;
	argv.push_back(const_cast<char*>(program.c_str()));
	for(const std::string& argument : arguments)
		argv.push_back(const_cast<char*>(argument.c_str()));
	argv.push_back(nullptr);

	// The application may run set-group-id for the helper's callers: what it starts gets the
	// real ids back, or it would carry that group to the helper.
	posix_spawnattr_t attributes;
	posix_spawnattr_init(&attributes);
	posix_spawnattr_setflags(&attributes, POSIX_SPAWN_RESETIDS);
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
	if(outputFd >= 0)
		posix_spawn_file_actions_adddup2(&actions, outputFd, STDOUT_FILENO);
	if(errorFd >= 0)
		posix_spawn_file_actions_adddup2(&actions, errorFd, STDERR_FILENO);
	int result = program.find('/') == std::string::npos
	                 ? ::posix_spawnp(&child, program.c_str(), &actions, &attributes, argv.data(), environ)
	                 : ::posix_spawn(&child, program.c_str(), &actions, &attributes, argv.data(), environ);
	posix_spawn_file_actions_destroy(&actions);
	posix_spawnattr_destroy(&attributes);
	if(result != 0)
		child = -1;
	return result;
}

int exitStatusOf(int waitStatus)
{
	if(WIFEXITED(waitStatus))
		return WEXITSTATUS(waitStatus);
	if(WIFSIGNALED(waitStatus))
		return 128 + WTERMSIG(waitStatus);
	return -1;
}

int reapChild(pid_t child)
{
	int status = 0;
	while(::waitpid(child, &status, 0) < 0)
		if(errno != EINTR)
			return -1;
	return exitStatusOf(status);
}

std::atomic<bool (*)()> stopCheck{nullptr};

} // namespace

void SystemCall::setStopCheck(bool (*check)())
{
	stopCheck = check;
}

SystemCall::SystemCall(const std::string& path, const std::vector<std::string>& arguments)
: program(path), arguments(arguments)
{}

SystemCall::~SystemCall()
{
	closePipeEnd(outputFd);
	closePipeEnd(errorFd);
	if(child > 0)
		reapChild(child);
}

pid_t SystemCall::start()
{
	if(child > 0)
		return child;
	int outputPipe[2];
	int errorPipe[2];
	if(::pipe2(outputPipe, O_CLOEXEC) != 0)
	{
		spawnError = errno;
		return -1;
	}
	if(::pipe2(errorPipe, O_CLOEXEC) != 0)
	{
		spawnError = errno;
		::close(outputPipe[0]);
		::close(outputPipe[1]);
		return -1;
	}
	spawnError = spawnProgram(program, arguments, outputPipe[1], errorPipe[1], child);
	::close(outputPipe[1]);
	::close(errorPipe[1]);
	outputFd = outputPipe[0];
	errorFd = errorPipe[0];
	if(child < 0)
	{
		closePipeEnd(outputFd);
		closePipeEnd(errorFd);
	}
	return child;
}

int SystemCall::waitForExit(std::string* output, std::string* error)
{
	if(child <= 0)
		return -1;
	std::string collected[2];
	int* fds[2] = {&outputFd, &errorFd};
	char buffer[4096];
	// The program's end is watched beside its outputs, so that a stop of this process can end a
	// program that neither writes nor ends (one that waits for a password nobody gives): asked
	// with SIGTERM, then a second later with SIGKILL. What the program's own children still hold
	// open is not waited for then.
	bool (*const check)() = stopCheck.load();
	int ending = check ? static_cast<int>(::syscall(SYS_pidfd_open, child, 0)) : -1;
	int status = -1;
	bool ended = false;
	int stopSent = 0;
	std::chrono::steady_clock::time_point stopTime;
	for(;;)
	{
		const bool stopAsked = check && check();
		if(ended && (stopAsked || (outputFd < 0 && errorFd < 0)))
			break;
		if(!ended && ending < 0 && outputFd < 0 && errorFd < 0)
		{
			status = reapChild(child);
			ended = true;
			continue;
		}
		if(stopAsked && !ended)
		{
			const auto now = std::chrono::steady_clock::now();
			if(stopSent == 0 || (stopSent == SIGTERM && now - stopTime >= std::chrono::seconds(1)))
			{
				stopSent = stopSent == 0 ? SIGTERM : SIGKILL;
				stopTime = now;
				::kill(child, stopSent);
				stopped = true;
			}
		}
		pollfd entries[3];
		for(int i = 0; i < 2; i++)
			entries[i] = {*fds[i], POLLIN, 0};
		entries[2] = {ended ? -1 : ending, POLLIN, 0};
		const int ready = ::poll(entries, 3, check ? 100 : -1);
		if(ready < 0 && errno != EINTR)
			break;
		if(ready <= 0)
			continue;
		for(int i = 0; i < 2; i++)
		{
			if(*fds[i] < 0 || entries[i].revents == 0)
				continue;
			ssize_t n = ::read(*fds[i], buffer, sizeof(buffer));
			if(n > 0)
				collected[i].append(buffer, static_cast<size_t>(n));
			else if(n == 0 || errno != EINTR)
				closePipeEnd(*fds[i]);
		}
		if(entries[2].revents != 0)
		{
			status = reapChild(child);
			ended = true;
		}
	}
	if(ending >= 0)
		::close(ending);
	closePipeEnd(outputFd);
	closePipeEnd(errorFd);
	if(!ended)
		status = reapChild(child);
	child = -1;
	if(output)
		*output = std::move(collected[0]);
	if(error)
		*error = std::move(collected[1]);
	return status;
}

int SystemCall::run(const std::string& path, const std::vector<std::string>& arguments, std::string* output,
                    std::string* error)
{
	SystemCall call(path, arguments);
	if(call.start() < 0)
		return -1;
	return call.waitForExit(output, error);
}

bool SystemCall::launch(const std::string& path)
{
	struct stat info;
	if(::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || ::access(path.c_str(), X_OK) != 0)
		return false;
	// A bare name means the file in the working folder here, not a program found in PATH.
	std::string program = path.find('/') == std::string::npos ? "./" + path : path;
	pid_t child = -1;
	if(spawnProgram(program, {}, -1, -1, child) != 0)
		return false;
	std::thread([child] { reapChild(child); }).detach();
	return true;
}

} // namespace Quillmark
