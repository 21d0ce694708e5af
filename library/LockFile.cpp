#include "library/LockFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <pwd.h>
#include <sstream>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace Quillmark::WQD {

int LockFile::open(const std::string& path)
{
	const int flags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
	int fd = ::open(path.c_str(), flags);
	if(fd < 0 && errno == ENOENT)
		fd = ::open(path.c_str(), flags | O_CREAT | O_EXCL, 0644);
	return fd;
}

std::vector<pid_t> LockFile::holders(dev_t device, ino_t inode)
{
	std::vector<pid_t> found;
	std::ifstream locks("/proc/locks");
	char text[64];
	std::snprintf(text, sizeof text, "%02x:%02x:%llu", ::major(device), ::minor(device), static_cast<unsigned long long>(inode));
	const std::string file = text;
	for(std::string line; std::getline(locks, line);)
	{
		std::istringstream fields(line);
		std::string number, kind, advisory, mode, pid, place;
		fields >> number >> kind;
		if(kind == "->")
			continue;
		fields >> advisory >> mode >> pid >> place;
		if(place == file)
			found.push_back(static_cast<pid_t>(std::atol(pid.c_str())));
	}
	return found;
}

long LockFile::realUserOf(pid_t pid)
{
	std::ifstream status("/proc/" + std::to_string(pid) + "/status");
	for(std::string line; std::getline(status, line);)
		if(line.compare(0, 4, "Uid:") == 0)
			return std::atol(line.c_str() + 4);
	return -1;
}

std::string LockFile::userText(long user)
{
	if(user == 0)
		return "root";
	std::vector<char> buffer(16384);
	passwd entry{};
	passwd* named = nullptr;
	if(user > 0 && ::getpwuid_r(static_cast<uid_t>(user), &entry, buffer.data(), buffer.size(), &named) == 0 && named &&
	   named->pw_name && *named->pw_name)
		return std::string("user ") + named->pw_name;
	return "user " + std::to_string(user);
}

} // namespace Quillmark::WQD
