#include "helper/HelperProtectedPath.h"

#include <cerrno>
#include <climits>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Quillmark::HelperProtectedPath {

namespace {

// Links followed on the way, and folders entered below the item, before a path counts as
// unprotected: a loop ends there.
constexpr int kProtectedPathDepthLimit = 40;

bool protectedStatus(const struct stat& info)
{
	return info.st_uid == 0 && (S_ISLNK(info.st_mode) || !(info.st_mode & (S_IWGRP | S_IWOTH)));
}

// The absolute path's target of a link found at linkPath; empty when it cannot be read.
std::string protectedLinkTarget(const std::string& linkPath)
{
	char target[PATH_MAX];
	ssize_t length = ::readlink(linkPath.c_str(), target, sizeof(target) - 1);
	if(length <= 0)
		return std::string();
	std::string text(target, static_cast<size_t>(length));
	if(text.front() == '/')
		return text;
	return linkPath.substr(0, linkPath.rfind('/') + 1) + text;
}

// Walks the absolute path from "/". Answers the path with every link resolved, empty when a
// component is not root's alone. A missing component ends the walk: with missingAllowed the
// answer is the path reached so far followed by the rest as given ("missing" set), else empty.
std::string protectedWalk(const std::string& absolute, int depth, bool missingAllowed, bool& missing)
{
	struct stat info;
	if(depth > kProtectedPathDepthLimit || absolute.empty() || absolute.front() != '/' || ::lstat("/", &info) != 0 ||
	   !protectedStatus(info))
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
		if(component == "..")
			return std::string();
		std::string next = reached + "/" + component;
		if(::lstat(next.c_str(), &info) != 0)
		{
			if(errno != ENOENT || !missingAllowed)
				return std::string();
			missing = true;
			return next;
		}
		if(!protectedStatus(info))
			return std::string();
		if(S_ISLNK(info.st_mode))
		{
			next = protectedWalk(protectedLinkTarget(next), depth + 1, missingAllowed, missing);
			if(next.empty() || missing)
				return next;
			if(next == "/")
				next.clear();
		}
		reached = next;
	}
	return reached.empty() ? "/" : reached;
}

bool protectedTree(const std::string& path, int depth)
{
	struct stat info;
	if(depth > kProtectedPathDepthLimit || ::lstat(path.c_str(), &info) != 0 || !protectedStatus(info))
		return false;
	if(S_ISLNK(info.st_mode))
	{
		bool missing = false;
		std::string target = protectedWalk(protectedLinkTarget(path), depth + 1, false, missing);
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
		errno = 0;
		dirent* entry = ::readdir(folder);
		if(!entry)
		{
			ok = errno == 0;
			break;
		}
		std::string name = entry->d_name;
		if(name != "." && name != "..")
			ok = protectedTree(path + "/" + name, depth + 1);
	}
	::closedir(folder);
	return ok;
}

} // namespace

bool isProtectedFromUsers(const std::string& path)
{
	bool missing = false;
	std::string resolved = protectedWalk(path, 0, false, missing);
	return !resolved.empty() && protectedTree(resolved, 0);
}

bool isProtectedWay(const std::string& path, bool missingAllowed)
{
	bool missing = false;
	return !protectedWalk(path, 0, missingAllowed, missing).empty();
}

} // namespace Quillmark::HelperProtectedPath
