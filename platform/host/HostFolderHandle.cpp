/*
 * Opens a folder by walking its path one name at a time, each looked up relative to the descriptor
 * of the folder reached so far. The names still to visit lie on a stack; a link is read by hand
 * and its target's names are pushed on top, so they are walked before the rest of the path. The
 * object owns the final descriptor: a move hands it over, and closing, reopening or destruction
 * releases it.
 */
#include "platform/host/HostFolderHandle.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Quillmark::Host {

namespace FolderHandleDetail {

// As many links as the kernel itself follows in one path.
constexpr int kLinkLimit = 40;

bool onlyRootMayChangeFolder(int folder)
{
	struct stat info;
	// fstat asks about the folder actually held open, whatever its name leads to by now.
	return ::fstat(folder, &info) == 0 && info.st_uid == 0 && !(info.st_mode & (S_IWGRP | S_IWOTH));
}

// Pushes the path's components so that the first comes off the back first.
void pushComponents(const std::string& path, std::vector<std::string>& pending)
{
	std::vector<std::string> parts;
	size_t start = 0;
	while(start <= path.size())
	{
		size_t end = path.find('/', start);
		if(end == std::string::npos)
			end = path.size();
		// Empty pieces are dropped, so "/usr//lib/" gives "usr" and "lib". The leading slash is
		// lost here, so the caller must choose the starting folder itself.
		if(end > start)
			parts.push_back(path.substr(start, end - start));
		start = end + 1;
	}
	pending.insert(pending.end(), parts.rbegin(), parts.rend());
}

void setReason(std::string* reason, const std::string& text)
{
	if(reason)
		*reason = text;
}

} // namespace FolderHandleDetail

FolderHandle::~FolderHandle()
{
	close();
}

FolderHandle::FolderHandle(FolderHandle&& other) noexcept : handle(other.handle)
{
	// Without this both objects would close the same descriptor.
	other.handle = -1;
}

FolderHandle& FolderHandle::operator=(FolderHandle&& other) noexcept
{
	if(this != &other)
	{
		close();
		handle = other.handle;
		other.handle = -1;
	}
	return *this;
}

void FolderHandle::close()
{
	if(handle >= 0)
		::close(handle);
	handle = -1;
}

bool FolderHandle::open(const std::string& path, std::string* reason)
{
	using namespace FolderHandleDetail;
	// The folder held before is given up even when the new path then fails to open.
	close();
	if(path.empty())
	{
		setReason(reason, "no folder was named");
		return false;
	}
	const bool cautious = runsWithExtraRights();
	int current = ::open(path.front() == '/' ? "/" : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if(current < 0)
	{
		setReason(reason, std::string("'") + path + "': " + std::strerror(errno));
		return false;
	}
	std::vector<std::string> pending;
	pushComponents(path, pending);
	int links = 0;
	while(!pending.empty())
	{
		const std::string component = std::move(pending.back());
		pending.pop_back();
		if(component == ".")
			continue;
		// O_NOFOLLOW makes a link fail here instead of being followed, which leads to the link
		// handling below. A ".." is opened like any other name.
		const int next = ::openat(current, component.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
		if(next >= 0)
		{
			::close(current);
			current = next;
			continue;
		}
		// Saved at once, because the calls that follow may overwrite errno before the message is
		// built.
		const int error = errno;
		struct stat item;
		if(::fstatat(current, component.c_str(), &item, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(item.st_mode))
		{
			::close(current);
			setReason(reason, "'" + path + "': '" + component + "': " + std::strerror(error));
			return false;
		}
		if(++links > kLinkLimit)
		{
			::close(current);
			setReason(reason, "'" + path + "' leads through too many links");
			return false;
		}
		// current is still the folder that holds the link, since it moves on only after a
		// successful step.
		if(cautious && !onlyRootMayChangeFolder(current))
		{
			::close(current);
			setReason(reason, "'" + path + "' leads through the link '" + component +
			                      "' in a folder that other users can change; name the folder itself");
			return false;
		}
		char target[PATH_MAX];
		const ssize_t length = ::readlinkat(current, component.c_str(), target, sizeof(target) - 1);
		if(length <= 0)
		{
			::close(current);
			setReason(reason, "'" + path + "': the link '" + component + "' cannot be read");
			return false;
		}
		const std::string text(target, size_t(length));
		// An absolute target starts again at "/", a relative one goes on from the folder holding
		// the link. In "/a/l/x" with l leading to "b/c", b, c and x are then walked from "/a".
		if(text.front() == '/')
		{
			::close(current);
			current = ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
			if(current < 0)
			{
				setReason(reason, std::string("'/': ") + std::strerror(errno));
				return false;
			}
		}
		pushComponents(text, pending);
	}
	handle = current;
	return true;
}

bool splitItemPath(const std::string& path, std::string& folder, std::string& name)
{
	if(path.empty())
		return false;
	size_t end = path.size();
	// "a/b/" gives the folder "a" and the name "b". Stopping at 1 keeps "/" whole, which then
	// yields an empty name and false.
	while(end > 1 && path[end - 1] == '/')
		end--;
	const size_t slash = path.rfind('/', end - 1);
	name = path.substr(slash == std::string::npos ? 0 : slash + 1, end - (slash == std::string::npos ? 0 : slash + 1));
	if(name.empty() || name == "." || name == ".." || name == "/")
		return false;
	if(slash == std::string::npos)
		folder = ".";
	else
		folder = slash == 0 ? "/" : path.substr(0, slash);
	return true;
}

bool runsWithExtraRights()
{
	return ::geteuid() == 0 || ::geteuid() != ::getuid() || ::getegid() != ::getgid();
}

} // namespace Quillmark::Host
