#include "helper/HelperLockFolder.h"

#include "helper/HelperActingAs.h"
#include "helper/HelperLog.h"
#include "helper/HelperPaths.h"
#include "helper/protocol/HelperProtocol.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Quillmark {

HelperLockFolder& HelperLockFolder::shared()
{
	static auto* folder = new HelperLockFolder;
	return *folder;
}

int HelperLockFolder::openFolder()
{
	const std::string path = HelperPaths::systemPath(HelperProtocol::kLocksFolder);
	constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
	int fd = ::open(path.c_str(), kFlags);
	if(fd < 0 && errno == ENOENT && ::mkdir(path.c_str(), 0755) == 0)
	{
		fd = ::open(path.c_str(), kFlags);
		// Whatever the umask: users look at the moves locks in it and reach their own folders.
		if(fd >= 0)
			::fchmod(fd, 0755);
	}
	struct stat info;
	if(fd >= 0 && ::fstat(fd, &info) == 0 && info.st_uid == 0 && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0)
		return fd;
	const int error = fd >= 0 ? EPERM : errno;
	if(fd >= 0)
		::close(fd);
	if(!refusalLogged)
		HelperLog::log("the folder of the locks '%s' cannot be used (%s): no moves lock is held", HelperLog::escaped(path).c_str(),
		               error == EPERM ? "it is not root's alone" : std::strerror(error));
	refusalLogged = true;
	return -1;
}

void HelperLockFolder::prepareFor(uid_t user)
{
	HelperActingAs asRoot(nullptr);
	std::lock_guard<std::mutex> guard(mutex);
	const int folder = openFolder();
	if(folder < 0)
		return;
	const std::string name = std::to_string(user);
	struct stat info;
	if(::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT &&
	   ::mkdirat(folder, name.c_str(), 0700) == 0)
	{
		// Handed over through the folder just made, never by its name.
		const int made = ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
		if(made < 0 || ::fchown(made, user, static_cast<gid_t>(-1)) != 0 || ::fchmod(made, 0700) != 0)
			HelperLog::log("the folder of the locks of user %lld cannot be made: %s", static_cast<long long>(user), std::strerror(errno));
		if(made >= 0)
			::close(made);
	}
	::close(folder);
}

void HelperLockFolder::hold(uid_t user)
{
	HelperActingAs asRoot(nullptr);
	std::lock_guard<std::mutex> guard(mutex);
	Held& entry = held[user];
	if(entry.count++ > 0)
		return;
	const int folder = openFolder();
	if(folder < 0)
		return;
	const std::string name = std::string(HelperProtocol::kMovesLockPrefix) + std::to_string(user) + HelperProtocol::kLockSuffix;
	// Root's alone: nobody else can open it, so nobody can hold it against the helper, and only
	// root's processes ever hold it. The helpers of two versions side by side share it.
	const int fd = ::openat(folder, name.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
	::close(folder);
	if(fd < 0 || ::flock(fd, LOCK_SH | LOCK_NB) != 0)
	{
		HelperLog::log("the moves lock of user %lld cannot be held: %s", static_cast<long long>(user), std::strerror(errno));
		if(fd >= 0)
			::close(fd);
		return;
	}
	entry.fd = fd;
}

void HelperLockFolder::release(uid_t user)
{
	std::lock_guard<std::mutex> guard(mutex);
	auto entry = held.find(user);
	if(entry == held.end() || --entry->second.count > 0)
		return;
	if(entry->second.fd >= 0)
		::close(entry->second.fd);
	held.erase(entry);
}

} // namespace Quillmark
