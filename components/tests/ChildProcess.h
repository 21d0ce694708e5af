#pragma once
// Runs this test program again as a second process, for behaviour that only shows at a
// program's start or across two runs.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace ChildProcess {

// The running test program's file.
inline std::string ownProgram()
{
	char buffer[4096];
	ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
	return length > 0 ? std::string(buffer, size_t(length)) : std::string();
}

// This test program's file also at `at`, as a program inside a bundle there: a hard link where
// the file system allows, else a copy. A symbolic link would not do: a program finds its bundle
// from its own file, wherever it was started from.
inline bool placeOwnProgram(const std::string& at)
{
	const std::string own = ownProgram();
	std::error_code error;
	std::filesystem::remove(at, error);
	std::filesystem::create_hard_link(own, at, error);
	if(error)
		std::filesystem::copy_file(own, at, error);
	return !error;
}

// Runs `program` (this test program or a placed copy of it) with one test filter and extra
// environment variables; answers its exit status, -1 when it could not run.
inline int run(const std::string& program, const std::string& filter, const std::map<std::string, std::string>& env)
{
	pid_t child = fork();
	if(child < 0)
		return -1;
	if(child == 0)
	{
		for(const auto& [name, value] : env)
			setenv(name.c_str(), value.c_str(), 1);
		std::string filterArgument = "--gtest_filter=" + filter;
		execl(program.c_str(), program.c_str(), filterArgument.c_str(), "--gtest_brief=1", static_cast<char*>(nullptr));
		_exit(127);
	}
	int status = 0;
	if(waitpid(child, &status, 0) != child)
		return -1;
	return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace ChildProcess
