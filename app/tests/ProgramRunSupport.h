#pragma once
// Runs the Shelfwright program as an installer or a script does: headless, in the path root the
// test made, judged by its exit status and its standard output.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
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

// The program with the arguments, its standard output kept in outputPath. With unprivileged set
// a run as root drops to the given unprivileged user first; a search path replaces PATH.
inline Outcome runProgram(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& outputPath, const char* searchPath = nullptr, int unprivileged = -1)
{
	pid_t child = ::fork();
	if(child == 0)
	{
		::setenv("SHELFWRIGHT_PLATFORM", "headless", 1);
		::unsetenv("DISPLAY");
		::unsetenv("WAYLAND_DISPLAY");
		if(searchPath)
			::setenv("PATH", searchPath, 1);
		FILE* output = std::freopen(outputPath.c_str(), "w", stdout);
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
	Outcome outcome;
	int status = 0;
	if(child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status))
		outcome.status = WEXITSTATUS(status);
	outcome.output = fileText(outputPath);
	return outcome;
}

} // namespace Quillmark::ProgramRunTesting
