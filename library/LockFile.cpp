#include "library/LockFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <pwd.h>
#include <sstream>
#include <sys/fsuid.h>
#include <sys/stat.h>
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

namespace {

constexpr int kLockFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// Makes the file in owner's name, so that nobody can open it between its making and its handing
// over: root makes it with owner's file-system identity (this thread's alone), and hands over a
// file it had to make as itself (a folder owner may not write in) at once.
int createFor(const std::string& path, uid_t owner)
{
	if(::geteuid() != 0 || owner == 0)
		return ::open(path.c_str(), kLockFlags | O_CREAT | O_EXCL, 0600);
	const int before = ::setfsuid(owner);
	int fd = ::open(path.c_str(), kLockFlags | O_CREAT | O_EXCL, 0600);
	const int error = errno;
	::setfsuid(static_cast<uid_t>(before));
	if(fd >= 0 || error != EACCES)
	{
		errno = error;
		return fd;
	}
	fd = ::open(path.c_str(), kLockFlags | O_CREAT | O_EXCL, 0600);
	if(fd >= 0 && ::fchown(fd, owner, static_cast<gid_t>(-1)) != 0)
	{
		const int failed = errno;
		::close(fd);
		::unlink(path.c_str());
		errno = failed;
		return -1;
	}
	return fd;
}

} // namespace

int LockFile::openPrivate(const std::string& path, uid_t owner, const std::function<bool(uid_t)>& accepted, struct stat& info)
{
	const bool root = ::geteuid() == 0;
	for(int attempt = 0; attempt < 5; attempt++)
	{
		int fd = ::open(path.c_str(), kLockFlags);
		if(fd < 0 && errno == ENOENT)
			fd = createFor(path, owner);
		// Another run made the file just then.
		if(fd < 0 && errno == EEXIST)
			continue;
		if(fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink == 1 && accepted(info.st_uid))
			return fd;
		const int error = fd >= 0 ? EPERM : errno;
		if(fd >= 0)
			::close(fd);
		if(!root)
		{
			errno = error;
			return -1;
		}
		// A link, a pipe, a folder, a second name or a file of somebody else's: the entry itself
		// goes (an unlink follows no link).
		if(::unlink(path.c_str()) != 0 && errno == EISDIR)
			::rmdir(path.c_str());
	}
	errno = EPERM;
	return -1;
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
