#include "platform/host/HostWorkspace.h"

#include <cerrno>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace Quillmark::Host {

int32 runProgram(const std::string& program, const std::vector<std::string>& arguments, bool wait)
{
	if(program.empty())
		return -1;
	std::vector<char*> argv;
	argv.reserve(arguments.size() + 2);
	argv.push_back(const_cast<char*>(program.c_str()));
	for(const std::string& argument : arguments)
		argv.push_back(const_cast<char*>(argument.c_str()));
	argv.push_back(nullptr);

	// The application runs set-group-id to the privileged helper's group: a program it starts
	// gets the user's own ids back, or it could reach the helper in the application's name.
	posix_spawnattr_t attributes;
	if(posix_spawnattr_init(&attributes) != 0)
		return -1;
	posix_spawnattr_setflags(&attributes, POSIX_SPAWN_RESETIDS);
	pid_t child = 0;
	int error = posix_spawnp(&child, program.c_str(), nullptr, &attributes, argv.data(), environ);
	posix_spawnattr_destroy(&attributes);
	if(error != 0)
		return -1;
	if(!wait)
	{
		// Nobody waits for a launched program; reap it when it ends so it leaves no zombie.
		std::thread([child] {
			int ignored = 0;
			while(waitpid(child, &ignored, 0) < 0 && errno == EINTR)
			{
			}
		}).detach();
		return 0;
	}
	int status = 0;
	while(waitpid(child, &status, 0) < 0)
		if(errno != EINTR)
			return -1;
	if(WIFEXITED(status))
		return WEXITSTATUS(status);
	return -1;
}

bool openWithDesktop(const std::string& target)
{
	return runProgram("xdg-open", {target}, true) == 0;
}

std::string safePathArgument(const std::string& path)
{
	if(!path.empty() && path.front() == '-')
		return "./" + path;
	return path;
}

bool isFolder(const std::string& path)
{
	struct stat info;
	return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool isExecutableFile(const std::string& path)
{
	struct stat info;
	return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

} // namespace Quillmark::Host
