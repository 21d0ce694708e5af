/*
 * Looks up facts about items on disk and makes folders through direct system calls, and reports
 * failure by return value: false, -1, kNone or an empty string. itemKind is the base for the
 * existence and folder tests, and folder creation and the per-user folders build on those. The
 * protection check works in two stages: protectedWay resolves a path from "/" downwards, then
 * protectedTree checks the item reached and what lies below it, going back to protectedWay for
 * links found there. Nothing is remembered between calls, so an answer describes the disk only at
 * the moment of asking.
 */
#include "platform/host/HostFiles.h"

#include "platform/host/HostInfo.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace Quillmark::Host {

ItemKind itemKind(const char* path, bool followLinks)
{
	if(!path || !*path)
		return ItemKind::kNone;
	struct stat info;
	// A link whose target is missing gives kNone when links are followed, because stat fails on
	// the target, but kLink when they are not.
	int result = followLinks ? stat(path, &info) : lstat(path, &info);
	if(result != 0)
		return ItemKind::kNone;
	if(S_ISDIR(info.st_mode))
		return ItemKind::kFolder;
	if(S_ISREG(info.st_mode))
		return ItemKind::kFile;
	if(S_ISLNK(info.st_mode))
		return ItemKind::kLink;
	return ItemKind::kOther;
}

bool makeFileRef(const char* path, FileRef& ref)
{
	if(itemKind(path, false) == ItemKind::kNone)
		return false;
	ref.path = path;
	return true;
}

bool canOpenForReading(const char* path)
{
	if(!path || !*path)
		return false;
	// O_NONBLOCK keeps the open from waiting for a writer when the path is a named pipe.
	int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
	if(fd < 0)
		return false;
	close(fd);
	return true;
}

namespace {

// Links followed on the way, and folders entered below the item, before a path counts as
// unprotected: a loop ends there.
constexpr int kProtectionDepthLimit = 40;

bool onlyRootMayChange(const struct stat& info)
{
	// The write bits of a link are left out because Linux reports links with mode 0777. Who can
	// replace a link is decided by the folder that holds it, and that folder is checked before the
	// link is reached.
	return info.st_uid == 0 && (S_ISLNK(info.st_mode) || !(info.st_mode & (S_IWGRP | S_IWOTH)));
}

bool protectedTree(const std::string& path, int depth);

// The absolute path's target of a link found at linkPath.
std::string protectionLinkTarget(const std::string& linkPath)
{
	char target[PATH_MAX];
	ssize_t length = ::readlink(linkPath.c_str(), target, sizeof(target) - 1);
	if(length <= 0)
		return std::string();
	std::string text(target, static_cast<size_t>(length));
	if(text.front() == '/')
		return text;
	// A relative target counts from the folder that holds the link: "/usr/lib/a" with the target
	// "b/c" gives "/usr/lib/b/c".
	return linkPath.substr(0, linkPath.rfind('/') + 1) + text;
}

// Walks the absolute path from "/": each folder on the way, and each link with what it leads
// to, must be root's alone. Answers the path with every link resolved, empty when unprotected.
std::string protectedWay(const std::string& absolute, int depth)
{
	struct stat info;
	if(depth > kProtectionDepthLimit || absolute.empty() || absolute.front() != '/' || ::lstat("/", &info) != 0 ||
	   !onlyRootMayChange(info))
		return std::string();
	std::string reached;
	size_t start = 1;
	while(start <= absolute.size())
	{
		size_t end = absolute.find('/', start);
		if(end == std::string::npos)
			end = absolute.size();
		std::string component = absolute.substr(start, end - start);
		start = end + 1;
		if(component.empty() || component == ".")
			continue;
		// A ".." is not resolved: it makes the whole path count as unprotected, also when it comes
		// from a link's target such as "../lib/x".
		if(component == "..")
			return std::string();
		std::string next = reached + "/" + component;
		if(::lstat(next.c_str(), &info) != 0 || !onlyRootMayChange(info))
			return std::string();
		if(S_ISLNK(info.st_mode))
		{
			// The target's whole way from "/" is checked, and the answer replaces what was reached
			// so far. If "/a" leads to "/opt/b", the path "/a/c" goes on at "/opt/b/c".
			next = protectedWay(protectionLinkTarget(next), depth + 1);
			if(next.empty())
				return std::string();
			// The root is held as empty text in reached, so that the next component gives "/x" and
			// not "//x".
			if(next == "/")
				next.clear();
		}
		reached = next;
	}
	return reached.empty() ? "/" : reached;
}

// The item at the resolved path and everything below it.
bool protectedTree(const std::string& path, int depth)
{
	struct stat info;
	if(depth > kProtectionDepthLimit || ::lstat(path.c_str(), &info) != 0 || !onlyRootMayChange(info))
		return false;
	if(S_ISLNK(info.st_mode))
	{
		std::string target = protectedWay(protectionLinkTarget(path), depth + 1);
		return !target.empty() && protectedTree(target, depth + 1);
	}
	if(!S_ISDIR(info.st_mode))
		return true;
	DIR* folder = ::opendir(path.c_str());
	if(!folder)
		return false;
	bool ok = true;
	while(ok)
	{
		// readdir answers null both at the end and on an error, and only errno tells them apart,
		// so it must be cleared before the call. A folder that cannot be listed to its end counts
		// as unprotected.
		errno = 0;
		dirent* entry = ::readdir(folder);
		if(!entry)
		{
			ok = errno == 0;
			break;
		}
		std::string name = entry->d_name;
		// This folder stays open while the items below it are checked, so the depth limit also
		// bounds how many descriptors are held at once.
		if(name != "." && name != "..")
			ok = protectedTree(path + "/" + name, depth + 1);
	}
	::closedir(folder);
	return ok;
}

} // namespace

bool isProtectedFromUsers(const std::string& path)
{
	std::string resolved = protectedWay(path, 0);
	return !resolved.empty() && protectedTree(resolved, 0);
}

bool isDirectory(const char* path)
{
	return itemKind(path, true) == ItemKind::kFolder;
}

bool makeFolder(const char* path, uint32_t mode)
{
	if(!path || !*path)
		return false;
	if(mkdir(path, mode_t(mode)) == 0)
		return true;
	// EEXIST is also the answer when a file has that name, hence the second test. It also accepts
	// a folder that another process made just before.
	return errno == EEXIST && isDirectory(path);
}

bool makeFolders(const std::string& path, uint32_t mode)
{
	if(path.empty())
		return false;
	if(isDirectory(path.c_str()))
		return true;
	// The search starts at 1 because a leading slash would give an empty part. For "/a/b/c" the
	// loop sees to "/a" and "/a/b", and the call after it makes the full path.
	for(size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
	{
		std::string part = path.substr(0, slash);
		if(!isDirectory(part.c_str()) && !makeFolder(part.c_str(), mode))
			return false;
	}
	return makeFolder(path.c_str(), mode);
}

int64_t readFileHead(const char* path, void* buffer, int64_t size)
{
	if(!path || !buffer || size < 0)
		return -1;
	int fd = open(path, O_RDONLY | O_CLOEXEC);
	if(fd < 0)
		return -1;
	int64_t total = 0;
	while(total < size)
	{
		// A read may deliver fewer bytes than asked for, so the loop goes on at the offset
		// reached. A file shorter than size is no error: the smaller count is returned.
		ssize_t count = ::read(fd, static_cast<char*>(buffer) + total, size_t(size - total));
		if(count < 0 && errno == EINTR)
			continue;
		if(count < 0)
		{
			total = -1;
			break;
		}
		if(count == 0)
			break;
		total += count;
	}
	close(fd);
	return total;
}

int64_t fileSize(const char* path)
{
	struct stat info;
	if(!path || stat(path, &info) != 0)
		return -1;
	return int64_t(info.st_size);
}

namespace {

uint32_t bigEndian(const unsigned char* bytes)
{
	return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | uint32_t(bytes[3]);
}

void putBigEndian(unsigned char* bytes, uint32_t value)
{
	// The shifts run 24, 16, 8, 0, so 0x01020304 is stored as the bytes 01 02 03 04 whatever the
	// machine's own byte order.
	for(int i = 0; i < 4; i++)
		bytes[i] = static_cast<unsigned char>(value >> (24 - 8 * i));
}

} // namespace

bool readTypeAndCreator(const char* path, uint32_t& type, uint32_t& creator)
{
	type = 0;
	creator = 0;
	if(!path || !*path)
		return false;
	unsigned char info[8];
	ssize_t size = getxattr(path, kFinderInfoAttribute, info, sizeof(info));
	// A longer attribute fails with ERANGE and a shorter one gives a smaller count, so only
	// exactly 8 bytes are accepted.
	if(size != ssize_t(sizeof(info)))
		return false;
	type = bigEndian(info);
	creator = bigEndian(info + 4);
	return true;
}

bool writeTypeAndCreator(const char* path, uint32_t type, uint32_t creator)
{
	if(!path || !*path)
		return false;
	unsigned char info[8];
	putBigEndian(info, type);
	putBigEndian(info + 4, creator);
	return setxattr(path, kFinderInfoAttribute, info, sizeof(info), 0) == 0;
}

bool isPackageExtension(const char* extension)
{
	static const char* const kExtensions[] = {"app", "bundle", "framework", "plugin", "component",
	                                          "vst", "vst3", "kext", "pkg", "mpkg"};
	if(!extension || !*extension)
		return false;
	for(const char* known : kExtensions)
		if(strcasecmp(known, extension) == 0)
			return true;
	return false;
}

bool isInvisibleName(const char* name)
{
	return name && name[0] == '.';
}

std::string temporaryFolder()
{
	if(const char* tmp = std::getenv("TMPDIR"); tmp && *tmp && isDirectory(tmp))
	{
		std::string folder = tmp;
		while(folder.size() > 1 && folder.back() == '/')
			folder.pop_back();
		return folder;
	}
	std::string folder = systemPath("/tmp");
	while(folder.size() > 1 && folder.back() == '/')
		folder.pop_back();
	folder += "/shelfwright-" + std::to_string(getuid());
	if(mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
		return std::string();
	// Someone else's folder of that name must not receive our files.
	struct stat info;
	// lstat rather than stat, so that a link under this name is refused even when it leads to a
	// folder of the user's own.
	if(lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid())
		return std::string();
	return folder;
}

std::string userFolder(const char* name, bool create)
{
	std::string folder = homeFolder();
	while(folder.size() > 1 && folder.back() == '/')
		folder.pop_back();
	// A home of "/" takes no second slash, giving "/Music". A null or empty name stands for the
	// home folder itself.
	if(name && *name)
		folder += (folder == "/" ? "" : "/") + std::string(name);
	if(isDirectory(folder.c_str()))
		return folder;
	if(create && makeFolders(folder, 0755))
		return folder;
	return std::string();
}

} // namespace Quillmark::Host
