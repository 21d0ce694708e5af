#include "library/HelperGatePolicy.h"

#include "platform/host/HostInfo.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <map>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Quillmark::WQD {

namespace {

constexpr int kMaxLinks = 40;

// A folder that only root can change: root's, and writable by neither group nor others.
bool isRootsAlone(int folder)
{
	struct stat info;
	return ::fstat(folder, &info) == 0 && info.st_uid == 0 && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

void splitInto(const std::string& path, std::deque<std::string>& parts, bool atFront)
{
	std::deque<std::string> found;
	size_t start = 0;
	while(start <= path.size())
	{
		size_t slash = path.find('/', start);
		if(slash == std::string::npos)
			slash = path.size();
		if(slash > start)
			found.push_back(path.substr(start, slash - start));
		start = slash + 1;
	}
	if(atFront)
		parts.insert(parts.begin(), found.begin(), found.end());
	else
		parts.insert(parts.end(), found.begin(), found.end());
}

// The folder's path as the kernel knows it.
std::string pathOf(int fd)
{
	char text[PATH_MAX];
	std::string link = "/proc/self/fd/" + std::to_string(fd);
	ssize_t length = ::readlink(link.c_str(), text, sizeof text - 1);
	return length > 0 ? std::string(text, size_t(length)) : std::string();
}

bool isAtOrBelow(const std::string& path, const std::string& folder)
{
	return !folder.empty() && path.compare(0, folder.size(), folder) == 0 &&
	       (path.size() == folder.size() || path[folder.size()] == '/');
}

// Whether the real user may do this to the item (access(2) answers for the real ids).
bool realUserMay(int folder, const char* name, int mode)
{
	if(::faccessat(folder, name, mode, *name ? AT_SYMLINK_NOFOLLOW : AT_EMPTY_PATH) == 0)
		return true;
	if(errno != EINVAL || *name)
		return false;
	// A kernel without faccessat2 takes the folder through its descriptor's name.
	return ::access(("/proc/self/fd/" + std::to_string(folder)).c_str(), mode) == 0;
}

// The real user by name, as the user knows it; by number where the system names it not.
std::string userText()
{
	const uid_t user = ::getuid();
	if(user == 0)
		return "root";
	std::vector<char> buffer(16384);
	passwd entry{};
	passwd* found = nullptr;
	if(::getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name && *found->pw_name)
		return std::string("user ") + found->pw_name;
	return "user " + std::to_string(user);
}

// The refusal of a write in the folder for the error of the check that failed: a volume
// mounted read-only refuses everyone, and is no matter of the user's rights.
std::string mayNotWriteIn(const std::string& folder, int error)
{
	if(error == EROFS)
		return "'" + folder + "' lies on a volume that is mounted read-only";
	return userText() + " may not write in '" + folder + "'";
}

// An absolute path whose every component names an item: no ".", ".." or empty component (two
// slashes, or one at the end). The gate checks the folder a path names and hands on names below
// it; a ".." there would lead the helper out of the folder that was checked.
bool isPlainAbsolutePath(const std::string& path)
{
	return !path.empty() && path[0] == '/' && HelperProtocol::hasPlainComponents(path);
}

// Whether the real user may remove the named item from the folder: in a sticky folder only the
// item's owner, the folder's or root may, as the kernel rules.
bool realUserMayRemove(int folder, const char* name)
{
	const uid_t user = ::getuid();
	struct stat holder;
	if(user == 0 || (::fstat(folder, &holder) == 0 && (!(holder.st_mode & S_ISVTX) || holder.st_uid == user)))
		return true;
	struct stat item;
	return ::fstatat(folder, name, &item, AT_SYMLINK_NOFOLLOW) == 0 && item.st_uid == user;
}

// Whether the item is the real user's own (or missing, which the helper answers); root owns all.
bool ownedByRealUser(int folder, const char* name)
{
	struct stat item;
	return ::getuid() == 0 || ::fstatat(folder, name, &item, AT_SYMLINK_NOFOLLOW) != 0 || item.st_uid == ::getuid();
}

// Whose the item is, for a refusal: "root" or "another user".
std::string ownerText(int folder, const char* name)
{
	struct stat item;
	return ::fstatat(folder, name, &item, AT_SYMLINK_NOFOLLOW) == 0 && item.st_uid == 0 ? "root" : "another user";
}

// The item as the helper reaches it through the gate's descriptor of its folder.
std::string throughDescriptor(int folder, const std::string& rest)
{
	return "/proc/" + std::to_string(::getpid()) + "/fd/" + std::to_string(folder) + (rest.empty() ? "" : "/" + rest);
}

bool refuseFolder(const std::string& folder, int error, std::string& reason, FailureCause& cause)
{
	if(error == ELOOP)
	{
		reason = "the way to '" + folder + "' leads through a link that a user other than root can change";
		cause = FailureCause::kOther;
	}
	else
	{
		reason = "'" + folder + "' cannot be opened: " + std::strerror(error);
		cause = causeOfError(error);
	}
	return false;
}

// The cause of mayNotWriteIn's refusal.
FailureCause causeOfWriteRefusal(int error)
{
	return error == EROFS ? FailureCause::kReadOnly : FailureCause::kRights;
}

// One path of a request, checked and named through a held folder.
class PathCheck
{
public:
	PathCheck(const std::string& managed, HelperGatePolicy::HeldFolders& held, std::string& reason, FailureCause& cause)
	    : managed(managed), held(held), reason(reason), cause(cause)
	{
	}

	enum Role
	{
		kMadeHere,    // created in its folder (a move's or copy's destination, a link)
		kRemovedHere, // removed from its folder
		kReadHere,    // a copy's source
		kMovedAway,   // a move's source: read, and removed from its folder
	};

	// The path as the helper is to see it; false (the reason set) when refused.
	bool item(const std::string& path, Role role, std::string& named)
	{
		if(!isPlainAbsolutePath(path) || path.size() == 1)
			return refuse("'" + path + "' is not an absolute path of an item");
		size_t slash = path.rfind('/');
		std::string name = path.substr(slash + 1);
		std::string folderText = slash == 0 ? std::string("/") : path.substr(0, slash);
		const Opened* opened = open(folderText);
		if(!opened)
			return false;
		const int folder = opened->fd;
		// In a folder of root's in the maker's folder the helper acts for a user on the user's
		// own items alone; every other folder, a user's in the maker's folder too, is held to
		// what the real user may do there.
		if(opened->rootsInManaged)
		{
			if((role == kRemovedHere || role == kMovedAway) && !ownedByRealUser(folder, name.c_str()))
				return refuse("'" + path + "' belongs to " + ownerText(folder, name.c_str()), FailureCause::kOwner);
			if((role == kReadHere || role == kMovedAway) && !realUserMay(folder, name.c_str(), R_OK))
				return refuse(userText() + " may not read '" + path + "'", FailureCause::kRights);
		}
		else
		{
			if(role != kReadHere && !realUserMay(folder, "", W_OK | X_OK))
			{
				const int error = errno;
				return refuse(mayNotWriteIn(folderText, error), causeOfWriteRefusal(error));
			}
			if((role == kReadHere || role == kMovedAway) && !realUserMay(folder, name.c_str(), R_OK))
				return refuse(userText() + " may not read '" + path + "'", FailureCause::kRights);
			if((role == kRemovedHere || role == kMovedAway) && !realUserMayRemove(folder, name.c_str()))
				return refuse(userText() + " may not remove '" + path + "', which another user owns in the sticky folder '" +
				                  folderText + "'",
				              FailureCause::kOwner);
		}
		named = throughDescriptor(folder, name);
		return true;
	}

	// A folder to be made with the missing ones above it: its nearest existing folder must be one
	// the real user may write in (or one of root's alone in the managed folder). The helper is
	// asked for the first missing folder; the others are left in missing.
	bool folderToMake(const std::string& path, std::string& named, std::deque<std::string>& missing, int& madeIn,
	                  std::string& madeInText)
	{
		if(!isPlainAbsolutePath(path))
			return refuse("'" + path + "' is not an absolute path of a folder");
		std::string rest;
		int folder = HelperGatePolicy::openFolder(path, managed, &rest);
		if(folder < 0)
			return refuseFolder(path, errno, reason, cause);
		held.add(folder);
		if(!rest.empty() && !(isAtOrBelow(pathOf(folder), managed) && isRootsAlone(folder)) && !realUserMay(folder, "", W_OK | X_OK))
		{
			const int error = errno;
			return refuse(mayNotWriteIn(pathOf(folder), error), causeOfWriteRefusal(error));
		}
		splitInto(rest, missing, false);
		madeIn = folder;
		madeInText = pathOf(folder);
		named = throughDescriptor(folder, missing.empty() ? std::string() : missing.front());
		return true;
	}

private:
	struct Opened
	{
		int fd;
		// A folder of root's alone in the managed folder.
		bool rootsInManaged;
	};

	// The items of a batch mostly share their folders: each is opened and placed once.
	const Opened* open(const std::string& folderText)
	{
		auto found = folders.find(folderText);
		if(found != folders.end())
			return &found->second;
		int folder = HelperGatePolicy::openFolder(folderText, managed);
		if(folder < 0)
		{
			refuseFolder(folderText, errno, reason, cause);
			return nullptr;
		}
		held.add(folder);
		return &folders.emplace(folderText, Opened{folder, isAtOrBelow(pathOf(folder), managed) && isRootsAlone(folder)}).first->second;
	}

	bool refuse(const std::string& text, FailureCause why = FailureCause::kOther)
	{
		reason = text;
		cause = why;
		return false;
	}

	const std::string& managed;
	HelperGatePolicy::HeldFolders& held;
	std::string& reason;
	FailureCause& cause;
	std::map<std::string, Opened> folders;
};

} // namespace

HelperGatePolicy::HeldFolders::~HeldFolders()
{
	for(int fd : descriptors)
		::close(fd);
}

HelperGatePolicy::HeldFolders::HeldFolders(HeldFolders&& other) noexcept : descriptors(std::move(other.descriptors))
{
	other.descriptors.clear();
}

HelperGatePolicy::HeldFolders& HelperGatePolicy::HeldFolders::operator=(HeldFolders&& other) noexcept
{
	if(this != &other)
	{
		for(int fd : descriptors)
			::close(fd);
		descriptors = std::move(other.descriptors);
		other.descriptors.clear();
	}
	return *this;
}

HelperGatePolicy::HelperGatePolicy() : HelperGatePolicy(Host::systemPath(HelperProtocol::kMakersFolder)) {}

HelperGatePolicy::HelperGatePolicy(std::string folder)
{
	// The folder as the kernel names it, so that paths through links to it compare alike.
	int fd = openFolder(folder, std::string());
	managedFolder = fd >= 0 ? pathOf(fd) : folder;
	if(fd >= 0)
		::close(fd);
}

int HelperGatePolicy::openFolder(const std::string& path, const std::string& managed, std::string* missing)
{
	if(missing)
		missing->clear();
	if(path.empty() || path[0] != '/')
	{
		errno = ENOENT;
		return -1;
	}
	std::deque<std::string> parts;
	splitInto(path, parts, false);
	int current = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
	int links = 0;
	while(current >= 0 && !parts.empty())
	{
		std::string part = parts.front();
		parts.pop_front();
		if(part == ".")
			continue;
		int next = ::openat(current, part.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
		struct stat info;
		if(next < 0 || ::fstat(next, &info) != 0)
		{
			int error = errno;
			if(next >= 0)
				::close(next);
			if(error == ENOENT && missing)
			{
				std::string rest = part;
				for(const std::string& left : parts)
					rest += "/" + left;
				*missing = rest;
				return current;
			}
			::close(current);
			errno = error;
			return -1;
		}
		if(S_ISDIR(info.st_mode))
		{
			::close(current);
			current = next;
			continue;
		}
		// Every caller may make and remove links in the managed folder through the gate: a link
		// there is no more root's alone than one in a folder of the user's.
		if(!S_ISLNK(info.st_mode) || !isRootsAlone(current) || isAtOrBelow(pathOf(current), managed) || ++links > kMaxLinks)
		{
			::close(next);
			::close(current);
			errno = S_ISLNK(info.st_mode) ? ELOOP : ENOTDIR;
			return -1;
		}
		char target[PATH_MAX];
		ssize_t length = ::readlinkat(next, "", target, sizeof target - 1);
		::close(next);
		if(length <= 0)
		{
			::close(current);
			errno = ELOOP;
			return -1;
		}
		std::string text(target, size_t(length));
		splitInto(text, parts, true);
		if(text[0] == '/')
		{
			::close(current);
			current = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
		}
	}
	return current;
}

bool HelperGatePolicy::nextFolder(Decision& decision)
{
	const std::string made = decision.foldersToMake.front();
	decision.foldersToMake.pop_front();
	decision.madeInText += "/" + made;
	// What the helper made is opened without following a link: a link put in its place meanwhile
	// leads the next folder nowhere.
	int folder = ::openat(decision.madeIn, made.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
	int error = folder < 0 ? errno : 0;
	struct stat info;
	if(folder >= 0)
	{
		decision.held.add(folder);
		if(::fstat(folder, &info) != 0)
			error = errno;
		else if(!S_ISDIR(info.st_mode))
			error = S_ISLNK(info.st_mode) ? ELOOP : ENOTDIR;
	}
	if(error)
	{
		decision.admitted = false;
		return refuseFolder(decision.madeInText, error, decision.reason, decision.cause);
	}
	decision.madeIn = folder;
	decision.request.path = throughDescriptor(folder, decision.foldersToMake.front());
	return true;
}

HelperGatePolicy::Decision HelperGatePolicy::check(const HelperRequest& request) const
{
	Decision decision;
	decision.request = request;
	PathCheck paths(managedFolder, decision.held, decision.reason, decision.cause);
	HelperRequest& named = decision.request;
	auto item = [&](HelperMethod method, bool doCopy, std::string& path, std::string& secondPath) {
		switch(method)
		{
			case HelperMethod::createLink:
				// The target is the link's text, never opened here.
				return paths.item(secondPath, PathCheck::kMadeHere, secondPath);
			case HelperMethod::deleteRodaridFile:
				return paths.item(path, PathCheck::kRemovedHere, path);
			case HelperMethod::moveRodaridFile:
			case HelperMethod::moveRodaridFileWithResult:
				return paths.item(path, doCopy ? PathCheck::kReadHere : PathCheck::kMovedAway, path) &&
				       paths.item(secondPath, PathCheck::kMadeHere, secondPath);
			default:
				return false;
		}
	};
	switch(request.method)
	{
		case HelperMethod::getVersion:
		case HelperMethod::getMoveResult:
		case HelperMethod::writeInstallTimesFile:
		case HelperMethod::doQuit:
			decision.admitted = true;
			break;
		case HelperMethod::createFolder:
			decision.admitted = paths.folderToMake(request.path, named.path, decision.foldersToMake, decision.madeIn, decision.madeInText);
			break;
		case HelperMethod::createLink:
		case HelperMethod::deleteRodaridFile:
		case HelperMethod::moveRodaridFile:
		case HelperMethod::moveRodaridFileWithResult:
			decision.admitted = item(request.method, request.doCopy, named.path, named.secondPath);
			break;
		case HelperMethod::performRodaridBatch:
			decision.admitted = !named.items.empty();
			for(HelperBatchItem& entry : named.items)
				if(!(decision.admitted = item(entry.method, entry.doCopy, entry.path, entry.secondPath)))
					break;
			break;
	}
	if(!decision.admitted && decision.reason.empty())
		decision.reason = "the request is not one the application makes";
	if(!decision.admitted)
		decision.held = HeldFolders();
	return decision;
}

} // namespace Quillmark::WQD
