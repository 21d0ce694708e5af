#include "library/LockFile.h"

#include "helper/protocol/HelperProtocol.h"
#include "platform/host/HostInfo.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <map>
#include <pwd.h>
#include <set>
#include <sstream>
#include <sys/file.h>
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
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

bool writableByOthers(const struct stat& info)
{
	return (info.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

// The folder of the locks, opened; made when missing where this process may make it (root, or a
// user below a path root of the user's own).
int openLocksFolder(std::string& why)
{
	const std::string path = LockFile::locksFolder();
	int fd = ::open(path.c_str(), kFolderFlags);
	if(fd < 0 && errno == ENOENT)
	{
		// The folders above it, where a path root of a test or of the user's own lacks them.
		const std::string wanted = HelperProtocol::kLocksFolder;
		for(size_t slash = wanted.find('/', 1); slash != std::string::npos; slash = wanted.find('/', slash + 1))
			::mkdir(Host::systemPath(wanted.substr(0, slash)).c_str(), 0755);
		if(::mkdir(path.c_str(), 0755) == 0)
		{
			fd = ::open(path.c_str(), kFolderFlags);
			if(fd >= 0)
				::fchmod(fd, 0755);
		}
		else if(errno == EEXIST)
			fd = ::open(path.c_str(), kFolderFlags);
		else
			errno = ENOENT;
	}
	if(fd < 0)
	{
		why = "the folder of the locks " + path + " cannot be opened: " + std::strerror(errno);
		return -1;
	}
	struct stat info;
	if(::fstat(fd, &info) != 0 || (info.st_uid != 0 && info.st_uid != ::getuid()) || writableByOthers(info))
	{
		why = "the folder of the locks " + path + " is not root's alone";
		::close(fd);
		return -1;
	}
	return fd;
}

} // namespace

std::string LockFile::locksFolder()
{
	return Host::systemPath(HelperProtocol::kLocksFolder);
}

std::string LockFile::folderOf(uid_t owner)
{
	return locksFolder() + "/" + std::to_string(owner);
}

std::string LockFile::movesLockPath(uid_t user)
{
	return locksFolder() + "/" + HelperProtocol::kMovesLockPrefix + std::to_string(user) + HelperProtocol::kLockSuffix;
}

bool LockFile::helperMovesUnderWay(uid_t user)
{
	// Root's alone: only root's processes can hold it.
	struct stat info;
	const std::string path = movesLockPath(user);
	if(::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != 0)
		return false;
	// Reading /proc/locks waits for the kernel's grace period, tens of milliseconds of every run's
	// start on a busy machine. Root can open the lock: an exclusive lock it gets at once is held
	// by nobody. It holds it for no longer than the test, and the helper's shared hold waits that
	// moment out; a lock held shared is one that the helper holds.
	if(::geteuid() == 0)
	{
		const int fd = ::open(path.c_str(), kLockFlags);
		struct stat opened;
		if(fd >= 0 && ::fstat(fd, &opened) == 0 && opened.st_dev == info.st_dev && opened.st_ino == info.st_ino &&
		   ::flock(fd, LOCK_EX | LOCK_NB) == 0)
		{
			::close(fd);
			return false;
		}
		if(fd >= 0)
			::close(fd);
	}
	// Shared holders only: root's test of the lock, a moment's exclusive hold, moves nothing.
	for(pid_t holder : holders(info.st_dev, info.st_ino, true))
		if(holder != ::getpid() && realUserOf(holder) == 0)
			return true;
	return false;
}

std::vector<pid_t> LockFile::helperMovesHolders(uid_t user)
{
	std::vector<pid_t> found;
	struct stat info;
	const std::string path = movesLockPath(user);
	if(::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != 0)
		return found;
	for(pid_t holder : holders(info.st_dev, info.st_ino, true))
		if(holder != ::getpid() && realUserOf(holder) == 0)
			found.push_back(holder);
	return found;
}

namespace {

// The processor time the process has used (clock ticks of user and system time), and whether it
// is stopped, from its /proc stat; false when it has ended.
bool progressOf(pid_t pid, unsigned long long& ticks, bool& stopped)
{
	std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
	std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
	const size_t close = text.rfind(')');
	if(close == std::string::npos)
		return false;
	std::istringstream fields(text.substr(close + 1));
	std::string state, skipped;
	fields >> state;
	// Fields 4 to 13 of the line, then user and system time.
	for(int field = 4; field <= 13; field++)
		fields >> skipped;
	unsigned long long user = 0, system = 0;
	fields >> user >> system;
	ticks = user + system;
	stopped = state == "T" || state == "t";
	return !fields.fail() && state != "Z" && state != "X";
}

} // namespace

LockFile::MovesWait LockFile::waitForHelperMoves(const std::vector<uid_t>& users, std::chrono::milliseconds bound,
                                                 const std::function<void(pid_t holder, bool stopped)>& stalled,
                                                 const std::function<bool()>& interrupted)
{
	using Clock = std::chrono::steady_clock;
	std::map<pid_t, unsigned long long> seen;
	auto wentOn = Clock::now();
	bool told = false;
	for(;;)
	{
		std::vector<pid_t> holding;
		for(uid_t user : users)
			for(pid_t holder : helperMovesHolders(user))
				holding.push_back(holder);
		if(holding.empty())
			return MovesWait::kEnded;
		if(interrupted && interrupted())
			return MovesWait::kInterrupted;
		pid_t still = holding.front();
		bool stopped = false;
		std::map<pid_t, unsigned long long> now;
		for(pid_t holder : holding)
		{
			unsigned long long ticks = 0;
			bool holderStopped = false;
			if(!progressOf(holder, ticks, holderStopped))
				continue;
			now[holder] = ticks;
			auto before = seen.find(holder);
			if(before == seen.end() || before->second != ticks)
				wentOn = Clock::now();
			if(holderStopped)
			{
				still = holder;
				stopped = true;
			}
		}
		seen = std::move(now);
		const auto since = Clock::now() - wentOn;
		if(since >= bound)
			return MovesWait::kStalled;
		if(!told && since >= std::chrono::seconds(1) && stalled)
		{
			told = true;
			stalled(still, stopped);
		}
		::usleep(100 * 1000);
	}
}

bool LockFile::helperMovesTouch(uid_t user, const std::vector<std::string>& paths)
{
	if(::geteuid() != 0)
		return false;
	std::set<std::pair<dev_t, ino_t>> items;
	for(const std::string& item : paths)
	{
		struct stat found;
		if(::lstat(item.c_str(), &found) == 0)
			items.emplace(found.st_dev, found.st_ino);
		const size_t slash = item.rfind('/');
		if(slash != std::string::npos && ::stat(slash == 0 ? "/" : item.substr(0, slash).c_str(), &found) == 0)
			items.emplace(found.st_dev, found.st_ino);
	}
	for(pid_t holder : helperMovesHolders(user))
	{
		const std::string descriptors = "/proc/" + std::to_string(holder) + "/fd";
		DIR* held = ::opendir(descriptors.c_str());
		bool touches = false;
		while(dirent* descriptor = !touches && held ? ::readdir(held) : nullptr)
		{
			// What the descriptor names (a folder held O_PATH too), as the system looks it up.
			struct stat named;
			touches = descriptor->d_name[0] != '.' && ::stat((descriptors + "/" + descriptor->d_name).c_str(), &named) == 0 &&
			          items.count({named.st_dev, named.st_ino}) != 0;
		}
		if(held)
			::closedir(held);
		if(touches)
			return true;
	}
	return false;
}

int LockFile::openFolderOf(uid_t owner, std::string& why)
{
	const int top = openLocksFolder(why);
	if(top < 0)
		return -1;
	const std::string name = std::to_string(owner);
	int fd = ::openat(top, name.c_str(), kFolderFlags);
	struct stat info;
	// Root makes it for its owner; a user only in a folder of the locks of the user's own.
	if(fd < 0 && errno == ENOENT && (::geteuid() == 0 || (owner == ::getuid() && ::fstat(top, &info) == 0 && info.st_uid == owner)) &&
	   (::mkdirat(top, name.c_str(), 0700) == 0 || errno == EEXIST))
	{
		fd = ::openat(top, name.c_str(), kFolderFlags);
		// Handed over through the folder just made, never by its name.
		if(fd >= 0 && ::geteuid() == 0 && ::fstat(fd, &info) == 0 && info.st_uid == 0 && owner != 0 &&
		   (::fchown(fd, owner, static_cast<gid_t>(-1)) != 0 || ::fchmod(fd, 0700) != 0))
		{
			::close(fd);
			fd = -1;
		}
	}
	const int error = errno;
	::close(top);
	const std::string path = folderOf(owner);
	if(fd < 0)
	{
		why = "the folder of the locks of " + userText(owner) + " " + path + " cannot be opened: " + std::strerror(error);
		return -1;
	}
	if(::fstat(fd, &info) != 0 || info.st_uid != owner || writableByOthers(info))
	{
		why = "the folder of the locks " + path + " is not " + userText(owner) + "'s alone";
		::close(fd);
		return -1;
	}
	return fd;
}

LockFile::Exclusive::~Exclusive()
{
	release();
}

LockFile::Exclusive::Outcome LockFile::Exclusive::take(uid_t owner, const std::string& lockName)
{
	release();
	heldBy.clear();
	reason.clear();
	name = lockName;
	where = folderOf(owner) + "/" + name;
	folder = openFolderOf(owner, reason);
	if(folder < 0)
		return Outcome::kFailed;
	// Root makes the owner's file as the owner, so that it is the owner's from its making.
	const bool asOwner = ::geteuid() == 0 && owner != 0;
	// What stands at the name and is no lock of the owner's goes (an unlink follows no link); a
	// folder goes only while empty.
	auto takeBack = [&] {
		return ::unlinkat(folder, name.c_str(), 0) == 0 || (errno == EISDIR && ::unlinkat(folder, name.c_str(), AT_REMOVEDIR) == 0);
	};
	for(int attempt = 0; attempt < 8; attempt++)
	{
		const int before = asOwner ? ::setfsuid(owner) : -1;
		const int opened = ::openat(folder, name.c_str(), kLockFlags | O_CREAT, 0600);
		const int error = errno;
		if(asOwner)
			::setfsuid(static_cast<uid_t>(before));
		struct stat info;
		if(opened < 0)
		{
			// A link, a folder, a socket, a file the owner may not open.
			const bool plant = error == ELOOP || error == EISDIR || error == ENXIO || error == EACCES;
			if(plant && takeBack())
				continue;
			reason = where + " cannot be opened: " + std::strerror(error) +
			         (plant ? std::string(", and what stands there cannot be removed: ") + std::strerror(errno) : std::string());
			return Outcome::kFailed;
		}
		if(::fstat(opened, &info) != 0 || !S_ISREG(info.st_mode) || info.st_nlink != 1 || info.st_uid != owner)
		{
			::close(opened);
			if(takeBack())
				continue;
			reason = where + " is no plain file of " + userText(owner) + "'s, and it cannot be removed: " + std::strerror(errno);
			return Outcome::kFailed;
		}
		if(::flock(opened, LOCK_EX | LOCK_NB) != 0)
		{
			const int failed = errno;
			if(failed == EWOULDBLOCK)
				heldBy = LockFile::holders(info.st_dev, info.st_ino);
			::close(opened);
			if(failed != EWOULDBLOCK)
			{
				reason = where + " cannot be locked: " + std::strerror(failed);
				return Outcome::kFailed;
			}
			// Its holder let go just then: again.
			if(heldBy.empty())
				continue;
			return Outcome::kHeld;
		}
		// The run that held it before removed it meanwhile: the name is taken anew.
		struct stat now;
		if(::fstatat(folder, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_dev == info.st_dev && now.st_ino == info.st_ino)
		{
			fd = opened;
			return Outcome::kTaken;
		}
		::close(opened);
	}
	reason = where + " keeps changing";
	return Outcome::kFailed;
}

void LockFile::Exclusive::release()
{
	if(fd >= 0)
	{
		// Removed while still held: a run that opened it meanwhile finds the name gone once it
		// holds it.
		struct stat held, now;
		if(::fstat(fd, &held) == 0 && ::fstatat(folder, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_dev == held.st_dev &&
		   now.st_ino == held.st_ino)
			::unlinkat(folder, name.c_str(), 0);
		::close(fd);
		fd = -1;
	}
	if(folder >= 0)
		::close(folder);
	folder = -1;
}

std::vector<pid_t> LockFile::holders(dev_t device, ino_t inode, bool sharedOnly)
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
		if(place == file && (!sharedOnly || mode == "READ"))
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
