#include "archive/ReplaceFile.h"

#include "archive/Leftovers.h"
#include "platform/host/HostFolderHandle.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <linux/magic.h>
#include <pthread.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <string_view>
#include <unistd.h>

namespace Quillmark::ReplaceFile {

namespace ReplaceFileDetail {

// Short and of its own, so that a target whose name is as long as a name may be still gets a
// temporary beside it.
constexpr const char* kPrefix = ".saving.";
constexpr const char* kSuffix = ".tmp";
// A name of that form that someone made first is passed over this often before the save gives up.
constexpr int kNameAttempts = 16;

void setReason(std::string* reason, const std::string& text)
{
	if(reason)
		*reason = text;
}

// A leftover-form number nobody can guess ahead: a planted link under the name is useless.
int32 unpredictableAttempt()
{
	uint32 value = 0;
	if(::getrandom(&value, sizeof(value), 0) != ssize_t(sizeof(value)))
		value = uint32(::getpid()) ^ uint32(::time(nullptr));
	return int32(value & 0x7fffffff) | 1;
}

bool writeAll(int handle, const void* data, size_t size)
{
	const auto* bytes = static_cast<const char*>(data);
	size_t left = size;
	while(left > 0)
	{
		const ssize_t count = ::write(handle, bytes, left);
		if(count < 0 && errno == EINTR)
			continue;
		if(count <= 0)
			return false;
		bytes += count;
		left -= size_t(count);
	}
	return true;
}

// The target's folder and name, or false with the reason.
bool openTargetFolder(const std::string& target, Host::FolderHandle& folder, std::string& name, std::string* reason)
{
	std::string folderPath;
	if(!Host::splitItemPath(target, folderPath, name))
	{
		setReason(reason, "'" + target + "' names no file");
		return false;
	}
	return folder.open(folderPath, reason);
}

// What stands under the name now must be a file or a link (which the rename replaces, never
// follows), or nothing.
bool mayReplace(int folder, const std::string& name, const std::string& target, std::string* reason)
{
	struct stat item;
	if(::fstatat(folder, name.c_str(), &item, AT_SYMLINK_NOFOLLOW) != 0)
	{
		if(errno == ENOENT)
			return true;
		setReason(reason, "'" + target + "': " + std::strerror(errno));
		return false;
	}
	if(S_ISREG(item.st_mode) || S_ISLNK(item.st_mode))
		return true;
	setReason(reason, "'" + target + "' is " + (S_ISDIR(item.st_mode) ? "a folder" : "a device, pipe or socket") +
	                      ", not a file: it is not replaced");
	return false;
}

// The descriptor of this process that target names ("/proc/self/fd/1", which "/dev/stdout"
// leads to, "/dev/fd/1", "/proc/<this process>/fd/1"), or -1. The kernel keeps a process that
// started set-group-id from these entries of its own, so the descriptor itself is taken.
int ownDescriptorNamed(const std::string& target)
{
	std::string_view rest(target);
	bool named = false;
	for(const std::string& folder : {std::string("/proc/self/fd/"), std::string("/proc/thread-self/fd/"),
	                                 std::string("/dev/fd/"), "/proc/" + std::to_string(::getpid()) + "/fd/"})
		if(!named && rest.substr(0, folder.size()) == folder)
		{
			rest.remove_prefix(folder.size());
			named = true;
		}
	if(!named || rest.empty() || rest.size() > 9)
		return -1;
	int descriptor = 0;
	for(char digit : rest)
	{
		if(digit < '0' || digit > '9')
			return -1;
		descriptor = descriptor * 10 + (digit - '0');
	}
	return ::fcntl(descriptor, F_GETFD) == -1 ? -1 : descriptor;
}

// Opens the device or pipe at target for writing, without waiting for a pipe's reader; -1 with
// the reason when it names none or may not be reached.
int openDeviceOrPipe(const std::string& target, int depth, std::string* reason)
{
	constexpr int kLinkLimit = 16;
	struct stat item;
	if(const int own = ownDescriptorNamed(target); own >= 0)
	{
		// A copy of the descriptor shares its open file: its flags are the caller's, left as
		// they are.
		const int handle = ::fcntl(own, F_DUPFD_CLOEXEC, 0);
		if(handle < 0)
		{
			setReason(reason, "'" + target + "': " + std::strerror(errno));
			return -1;
		}
		if(::fstat(handle, &item) != 0 || !(S_ISCHR(item.st_mode) || S_ISFIFO(item.st_mode)))
		{
			::close(handle);
			setReason(reason, "'" + target + "' is no device or pipe");
			return -1;
		}
		return handle;
	}
	Host::FolderHandle folder;
	std::string name;
	if(!openTargetFolder(target, folder, name, reason))
		return -1;
	if(::fstatat(folder.descriptor(), name.c_str(), &item, AT_SYMLINK_NOFOLLOW) != 0)
	{
		setReason(reason, "'" + target + "': " + std::strerror(errno));
		return -1;
	}
	const int flags = O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
	int handle = -1;
	if(S_ISLNK(item.st_mode))
	{
		struct statfs volume;
		// A descriptor's entry in /proc names the open file itself, which no path may reach
		// (a pipe); only the process or root can have made it.
		if(::fstatfs(folder.descriptor(), &volume) == 0 && volume.f_type == PROC_SUPER_MAGIC)
			handle = ::openat(folder.descriptor(), name.c_str(), flags);
		else
		{
			struct stat holder;
			const bool rootsAlone = ::fstat(folder.descriptor(), &holder) == 0 && holder.st_uid == 0 &&
			                        !(holder.st_mode & (S_IWGRP | S_IWOTH));
			if(Host::runsWithExtraRights() && !rootsAlone)
			{
				setReason(reason, "'" + target + "' is a link in a folder that other users can change");
				return -1;
			}
			char text[PATH_MAX];
			const ssize_t length = ::readlinkat(folder.descriptor(), name.c_str(), text, sizeof(text) - 1);
			if(length <= 0 || depth >= kLinkLimit)
			{
				setReason(reason, "'" + target + "' leads through too many links or an unreadable one");
				return -1;
			}
			std::string next(text, size_t(length)), holderPath;
			if(next.front() != '/' && Host::splitItemPath(target, holderPath, name))
				next = holderPath + "/" + next;
			return openDeviceOrPipe(next, depth + 1, reason);
		}
	}
	else if(S_ISCHR(item.st_mode) || S_ISFIFO(item.st_mode))
		handle = ::openat(folder.descriptor(), name.c_str(), flags | O_NOFOLLOW);
	else
	{
		setReason(reason, "'" + target + "' is no device or pipe");
		return -1;
	}
	if(handle < 0)
	{
		const int error = errno;
		struct stat opened;
		const bool pipe = ::fstatat(folder.descriptor(), name.c_str(), &opened, 0) == 0 && S_ISFIFO(opened.st_mode);
		setReason(reason, "'" + target + "': " + (error == ENXIO && pipe ? std::string("nothing reads from the pipe") : std::strerror(error)));
		return -1;
	}
	// Only a device or a pipe is written into: a descriptor's entry may name a plain file.
	if(::fstat(handle, &item) != 0 || !(S_ISCHR(item.st_mode) || S_ISFIFO(item.st_mode)))
	{
		::close(handle);
		setReason(reason, "'" + target + "' is no device or pipe");
		return -1;
	}
	::fcntl(handle, F_SETFL, ::fcntl(handle, F_GETFL) & ~O_NONBLOCK);
	return handle;
}

} // namespace ReplaceFileDetail

bool write(const std::string& target, const void* data, size_t size, std::string* reason, uint32 mode, Flush flush)
{
	using namespace ReplaceFileDetail;
	if(target.empty() || (size && !data))
	{
		setReason(reason, "no file was named");
		return false;
	}
	Host::FolderHandle folder;
	std::string name;
	if(!openTargetFolder(target, folder, name, reason) || !mayReplace(folder.descriptor(), name, target, reason))
		return false;
	// A temporary that a killed process left behind goes with the next save of the same file.
	Leftovers::removeStaleIn(folder.descriptor(), kPrefix, kSuffix);
	std::string temporary;
	int handle = -1;
	for(int attempt = 0; attempt < kNameAttempts && handle < 0; attempt++)
	{
		temporary = Leftovers::nameFor(kPrefix, kSuffix, unpredictableAttempt());
		handle = ::openat(folder.descriptor(), temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
		                  mode_t(mode));
		if(handle < 0 && errno != EEXIST)
			break;
	}
	if(handle < 0)
	{
		setReason(reason, "'" + target + "': no file can be made beside it: " + std::strerror(errno));
		return false;
	}
	bool ok = writeAll(handle, data, size) && (flush == Flush::kNone || ::fsync(handle) == 0);
	const int writeError = errno;
	ok = ::close(handle) == 0 && ok;
	if(ok && ::renameat(folder.descriptor(), temporary.c_str(), folder.descriptor(), name.c_str()) == 0)
		return true;
	setReason(reason, "'" + target + "' could not be written: " + std::strerror(ok ? errno : writeError));
	::unlinkat(folder.descriptor(), temporary.c_str(), 0);
	return false;
}

bool removeFileOrLink(const std::string& target, std::string* reason)
{
	using namespace ReplaceFileDetail;
	Host::FolderHandle folder;
	std::string name;
	if(!openTargetFolder(target, folder, name, reason))
		return false;
	struct stat item;
	if(::fstatat(folder.descriptor(), name.c_str(), &item, AT_SYMLINK_NOFOLLOW) != 0)
		return errno == ENOENT;
	if(!S_ISREG(item.st_mode) && !S_ISLNK(item.st_mode))
		return true;
	if(::unlinkat(folder.descriptor(), name.c_str(), 0) == 0 || errno == ENOENT)
		return true;
	setReason(reason, "'" + target + "' could not be removed: " + std::strerror(errno));
	return false;
}

bool isDeviceOrPipe(const std::string& target)
{
	using namespace ReplaceFileDetail;
	struct stat item;
	if(target.empty())
		return false;
	// A link to a descriptor's entry ("/dev/stdout") is followed as far as that entry, which a
	// process that started set-group-id may not look at: its descriptor is looked at instead.
	std::string path = target;
	for(int step = 0; step < 16; step++)
	{
		if(const int own = ownDescriptorNamed(path); own >= 0)
			return ::fstat(own, &item) == 0 && (S_ISCHR(item.st_mode) || S_ISFIFO(item.st_mode));
		if(::lstat(path.c_str(), &item) != 0 || !S_ISLNK(item.st_mode))
			break;
		char text[PATH_MAX];
		const ssize_t length = ::readlink(path.c_str(), text, sizeof(text) - 1);
		if(length <= 0)
			break;
		std::string next(text, size_t(length)), holder, name;
		if(next.front() != '/' && Host::splitItemPath(path, holder, name))
			next = holder + "/" + next;
		path = next;
	}
	return ::stat(target.c_str(), &item) == 0 && (S_ISCHR(item.st_mode) || S_ISFIFO(item.st_mode));
}

bool writeIntoDeviceOrPipe(const std::string& target, const void* data, size_t size, std::string* reason)
{
	using namespace ReplaceFileDetail;
	if(target.empty() || (size && !data))
	{
		setReason(reason, "no file was named");
		return false;
	}
	const int handle = openDeviceOrPipe(target, 0, reason);
	if(handle < 0)
		return false;
	// A reader that closes its end raises SIGPIPE, which would end the process: held back on this
	// thread while it writes, and taken away again when it came.
	sigset_t pipeSignal, previous;
	sigemptyset(&pipeSignal);
	sigaddset(&pipeSignal, SIGPIPE);
	sigset_t pending;
	sigpending(&pending);
	const bool pendingBefore = sigismember(&pending, SIGPIPE) == 1;
	::pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
	const bool ok = writeAll(handle, data, size);
	const int writeError = errno;
	if(!pendingBefore)
	{
		const timespec none{0, 0};
		while(::sigtimedwait(&pipeSignal, nullptr, &none) == SIGPIPE)
		{
		}
	}
	::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
	::close(handle);
	if(!ok)
		setReason(reason, "'" + target + "' could not be written: " + std::strerror(writeError));
	return ok;
}

} // namespace Quillmark::ReplaceFile
