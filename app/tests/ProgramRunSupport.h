#pragma once
// Runs the Shelfwright program as an installer or a script does: headless, in the path root the
// test made, judged by its exit status and its standard output.

#include "platform/host/tests/support/StateWait.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <sched.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace Quillmark::ProgramRunTesting {

inline std::string fileText(const std::string& path)
{
	std::ifstream in(path, std::ios::binary);
	std::stringstream text;
	text << in.rdbuf();
	return text.str();
}

struct Outcome
{
	int status = -1; // -1 when the program did not exit by itself
	std::string output;
};

// Starts the program with the arguments, its standard output kept in outputPath. With
// unprivileged set a run as root drops to the given unprivileged user first; a search path
// replaces PATH. On the display, the program picks its platform as it would for a user on the X
// server of $DISPLAY; else it runs headless. With an error path its standard error goes there.
inline pid_t startProgram(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& outputPath, const char* searchPath = nullptr, int unprivileged = -1,
                          bool onDisplay = false, const std::string& errorPath = std::string())
{
	pid_t child = ::fork();
	if(child == 0)
	{
		if(onDisplay)
			::unsetenv("SHELFWRIGHT_PLATFORM");
		else
		{
			::setenv("SHELFWRIGHT_PLATFORM", "headless", 1);
			::unsetenv("DISPLAY");
		}
		::unsetenv("WAYLAND_DISPLAY");
		if(searchPath)
			::setenv("PATH", searchPath, 1);
		FILE* output = std::freopen(outputPath.c_str(), "w", stdout);
		if(!errorPath.empty())
			output = std::freopen(errorPath.c_str(), "w", stderr);
		(void)output;
		if(unprivileged >= 0 && ::geteuid() == 0)
			if(::setgid(gid_t(unprivileged)) != 0 || ::setuid(uid_t(unprivileged)) != 0)
				::_exit(120);
		std::vector<char*> argv{const_cast<char*>(program.c_str())};
		for(const std::string& argument : arguments)
			argv.push_back(const_cast<char*>(argument.c_str()));
		argv.push_back(nullptr);
		::execv(program.c_str(), argv.data());
		::_exit(121);
	}
	return child;
}

// The exit status of the started program (-1 when it did not exit by itself) and its output.
// Where the run could be stuck, one that has not ended after the longest wait for a state is
// killed, so that it fails rather than hangs.
inline Outcome finishProgram(pid_t child, const std::string& outputPath, bool killIfStuck = false)
{
	Outcome outcome;
	int status = 0;
	pid_t ended = 0;
	if(child > 0 && killIfStuck)
	{
		StateWait::waitUntil([&] { return (ended = ::waitpid(child, &status, WNOHANG)) != 0; }, std::chrono::milliseconds(20));
		if(ended == 0)
		{
			::kill(child, SIGKILL);
			::waitpid(child, &status, 0);
			status = -1;
		}
	}
	else if(child > 0)
		ended = ::waitpid(child, &status, 0);
	if(ended == child && status != -1 && WIFEXITED(status))
		outcome.status = WEXITSTATUS(status);
	outcome.output = fileText(outputPath);
	return outcome;
}

// A read-only volume over the registration folder, in a mount namespace of the test's own, for
// as long as it lives; not mounted where the system gives no such namespace.
struct ReadOnlyRegistrations
{
	explicit ReadOnlyRegistrations(const std::string& folder) : at(folder)
	{
		std::error_code error;
		std::filesystem::create_directories(at, error);
		mounted = ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
		          ::mount("swl-readonly", at.c_str(), "tmpfs", 0, "size=1m,mode=0755") == 0;
		if(mounted && ::mount(nullptr, at.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
		{
			::umount2(at.c_str(), MNT_DETACH);
			mounted = false;
		}
	}
	~ReadOnlyRegistrations()
	{
		if(mounted)
			::umount2(at.c_str(), MNT_DETACH);
	}
	std::string at;
	bool mounted = false;
};

// The program run to its end; one on the display that has not ended within the minute is killed.
inline Outcome runProgram(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& outputPath, const char* searchPath = nullptr, int unprivileged = -1,
                          bool onDisplay = false)
{
	return finishProgram(startProgram(program, arguments, outputPath, searchPath, unprivileged, onDisplay), outputPath, onDisplay);
}

} // namespace Quillmark::ProgramRunTesting
