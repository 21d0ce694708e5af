#include "helper/HelperFileManager.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Quillmark {

namespace {

class FileDescriptor
{
public:
	explicit FileDescriptor(int value = -1) : fd(value) {}
	~FileDescriptor() { reset(); }
	FileDescriptor(const FileDescriptor&) = delete;
	FileDescriptor& operator=(const FileDescriptor&) = delete;

	int get() const { return fd; }
	bool valid() const { return fd >= 0; }
	int release()
	{
		int value = fd;
		fd = -1;
		return value;
	}
	void reset(int value = -1)
	{
		if(fd >= 0)
			::close(fd);
		fd = value;
	}

private:
	int fd;
};

std::function<void(const std::string&)>& copyEntryHook()
{
	static std::function<void(const std::string&)> hook;
	return hook;
}

constexpr int kFolderOpenFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Opens the folder that holds the path's last component and gives that component's name. The
// folders on the way are resolved once, as the caller named them; everything below is reached
// through the descriptor. Answers 0 or an errno value.
int openParentFolder(const std::string& path, FileDescriptor& folder, std::string& name)
{
	std::string trimmed = path;
	while(trimmed.size() > 1 && trimmed.back() == '/')
		trimmed.pop_back();
	size_t slash = trimmed.rfind('/');
	std::string parent = slash == std::string::npos ? "." : slash == 0 ? "/" : trimmed.substr(0, slash);
	name = slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
	if(name.empty())
		return ENOENT;
	if(name == "." || name == ".." || name == "/")
		return EINVAL;
	folder.reset(::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
	return folder.valid() ? 0 : errno;
}

bool writeAll(int fd, const char* data, size_t size, size_t& written)
{
	written = 0;
	while(written < size)
	{
		ssize_t n = ::write(fd, data + written, size - written);
		if(n < 0)
		{
			if(errno == EINTR)
				continue;
			return false;
		}
		if(n == 0)
		{
			errno = EIO;
			return false;
		}
		written += static_cast<size_t>(n);
	}
	return true;
}

int copyFileContent(int in, int out)
{
	std::vector<char> buffer(1 << 20);
	for(;;)
	{
		ssize_t n = ::read(in, buffer.data(), buffer.size());
		if(n < 0)
		{
			if(errno == EINTR)
				continue;
			return errno;
		}
		if(n == 0)
			return 0;
		size_t written = 0;
		if(!writeAll(out, buffer.data(), static_cast<size_t>(n), written))
			return errno;
	}
}

int copyFileAt(int fromFolder, const std::string& fromName, int toFolder, const std::string& toName)
{
	// O_NONBLOCK: should the source have been swapped for a pipe, opening it must not wait.
	FileDescriptor in(::openat(fromFolder, fromName.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
	if(!in.valid())
		return errno;
	struct stat info;
	if(::fstat(in.get(), &info) < 0)
		return errno;
	if(!S_ISREG(info.st_mode))
		return EINVAL;
	int flags = ::fcntl(in.get(), F_GETFL);
	if(flags >= 0)
		::fcntl(in.get(), F_SETFL, flags & ~O_NONBLOCK);

	FileDescriptor out(::openat(toFolder, toName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, info.st_mode & 0777));
	if(!out.valid())
		return errno;
	int error = copyFileContent(in.get(), out.get());
	if(!error && ::close(out.release()) < 0)
		error = errno;
	if(error)
		::unlinkat(toFolder, toName.c_str(), 0);
	return error;
}

int copyLinkAt(int fromFolder, const std::string& fromName, const struct stat& info, int toFolder, const std::string& toName)
{
	std::vector<char> target(static_cast<size_t>(info.st_size > 0 ? info.st_size : 255) + 1);
	for(;;)
	{
		ssize_t n = ::readlinkat(fromFolder, fromName.c_str(), target.data(), target.size());
		if(n < 0)
			return errno;
		if(static_cast<size_t>(n) < target.size())
		{
			target[static_cast<size_t>(n)] = '\0';
			break;
		}
		if(target.size() > (1u << 20))
			return ENAMETOOLONG;
		target.resize(target.size() * 2);
	}
	if(::symlinkat(target.data(), toFolder, toName.c_str()) < 0)
		return errno;
	return 0;
}

int removeContents(int folderFd);

// Removes the named item of the open folder; a folder goes with everything inside it.
int removeAt(int folder, const std::string& name)
{
	struct stat info;
	if(::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) < 0)
		return errno;
	if(!S_ISDIR(info.st_mode))
		return ::unlinkat(folder, name.c_str(), 0) < 0 ? errno : 0;
	FileDescriptor inner(::openat(folder, name.c_str(), kFolderOpenFlags));
	if(!inner.valid())
		return errno;
	int error = removeContents(inner.get());
	inner.reset();
	if(!error && ::unlinkat(folder, name.c_str(), AT_REMOVEDIR) < 0)
		error = errno;
	return error;
}

int copyAt(int fromFolder, const std::string& fromName, int toFolder, const std::string& toName);

int copyFolderAt(int fromFolder, const std::string& fromName, const struct stat& info, int toFolder, const std::string& toName)
{
	FileDescriptor from(::openat(fromFolder, fromName.c_str(), kFolderOpenFlags));
	if(!from.valid())
		return errno;
	if(::mkdirat(toFolder, toName.c_str(), (info.st_mode & 07777) | S_IRWXU) < 0)
		return errno;
	// The new folder is held open from here on: whatever later takes its name, every entry goes
	// into this folder. It must be the one just made, the helper's own.
	FileDescriptor to(::openat(toFolder, toName.c_str(), kFolderOpenFlags));
	struct stat made;
	if(!to.valid() || ::fstat(to.get(), &made) < 0)
		return errno;
	if(made.st_uid != ::geteuid())
		return EPERM;

	int listFd = ::dup(from.get());
	DIR* entries = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
	int error = entries ? 0 : errno;
	if(!entries && listFd >= 0)
		::close(listFd);
	while(!error)
	{
		errno = 0;
		dirent* entry = ::readdir(entries);
		if(!entry)
		{
			error = errno;
			break;
		}
		std::string name = entry->d_name;
		if(name == "." || name == "..")
			continue;
		if(copyEntryHook())
			copyEntryHook()(name);
		error = copyAt(from.get(), name, to.get(), name);
	}
	if(entries)
		::closedir(entries);
	if(error)
	{
		// Only what this copy made is removed: the folder's contents through its descriptor, then
		// the name, which unlinkat removes only while it is an empty folder.
		removeContents(to.get());
		::unlinkat(toFolder, toName.c_str(), AT_REMOVEDIR);
	}
	return error;
}

int copyAt(int fromFolder, const std::string& fromName, int toFolder, const std::string& toName)
{
	struct stat info;
	if(::fstatat(fromFolder, fromName.c_str(), &info, AT_SYMLINK_NOFOLLOW) < 0)
		return errno;
	if(S_ISLNK(info.st_mode))
		return copyLinkAt(fromFolder, fromName, info, toFolder, toName);
	if(S_ISREG(info.st_mode))
		return copyFileAt(fromFolder, fromName, toFolder, toName);
	if(S_ISDIR(info.st_mode))
		return copyFolderAt(fromFolder, fromName, info, toFolder, toName);
	// Devices, pipes and sockets are not content.
	return ENOTSUP;
}

// Empties the open folder; nothing inside is ever followed.
int removeContents(int folderFd)
{
	int listFd = ::dup(folderFd);
	if(listFd < 0)
		return errno;
	DIR* entries = ::fdopendir(listFd);
	if(!entries)
	{
		int error = errno;
		::close(listFd);
		return error;
	}
	int firstError = 0;
	for(;;)
	{
		errno = 0;
		dirent* entry = ::readdir(entries);
		if(!entry)
		{
			if(errno && !firstError)
				firstError = errno;
			break;
		}
		std::string name = entry->d_name;
		if(name == "." || name == "..")
			continue;
		int error = removeAt(folderFd, name);
		if(error && error != ENOENT && !firstError)
			firstError = error;
	}
	::closedir(entries);
	return firstError;
}

} // namespace

HelperFileResult HelperFileResult::fromErrno(int code)
{
	HelperFileResult result;
	result.code = code;
	if(code)
	{
		char buffer[256];
		result.description = ::strerror_r(code, buffer, sizeof(buffer));
	}
	return result;
}

void HelperFileManager::setCopyEntryHook(std::function<void(const std::string& name)> hook)
{
	copyEntryHook() = std::move(hook);
}

HelperFileResult HelperFileManager::copyItem(const std::string& source, const std::string& destination)
{
	FileDescriptor fromFolder, toFolder;
	std::string fromName, toName;
	int error = openParentFolder(source, fromFolder, fromName);
	if(!error)
		error = openParentFolder(destination, toFolder, toName);
	if(!error)
		error = copyAt(fromFolder.get(), fromName, toFolder.get(), toName);
	return HelperFileResult::fromErrno(error);
}

HelperFileResult HelperFileManager::moveItem(const std::string& source, const std::string& destination)
{
	FileDescriptor fromFolder, toFolder;
	std::string fromName, toName;
	int error = openParentFolder(source, fromFolder, fromName);
	if(!error)
		error = openParentFolder(destination, toFolder, toName);
	if(error)
		return HelperFileResult::fromErrno(error);
	int from = fromFolder.get();
	int to = toFolder.get();
	if(::renameat2(from, fromName.c_str(), to, toName.c_str(), RENAME_NOREPLACE) == 0)
		return {};
	error = errno;
	if(error == EINVAL)
	{
		// A file system without the no-replace rename: a hard link is made only where nothing
		// exists either. Folders cannot be linked, so they fail here.
		struct stat info;
		if(::fstatat(from, fromName.c_str(), &info, AT_SYMLINK_NOFOLLOW) < 0)
			return HelperFileResult::fromErrno(errno);
		if(S_ISDIR(info.st_mode))
			return HelperFileResult::fromErrno(EINVAL);
		if(::linkat(from, fromName.c_str(), to, toName.c_str(), 0) == 0)
		{
			if(::unlinkat(from, fromName.c_str(), 0) < 0)
			{
				error = errno;
				::unlinkat(to, toName.c_str(), 0);
				return HelperFileResult::fromErrno(error);
			}
			return {};
		}
		error = errno;
	}
	if(error != EXDEV)
		return HelperFileResult::fromErrno(error);

	error = copyAt(from, fromName, to, toName);
	if(error)
		return HelperFileResult::fromErrno(error);
	error = removeAt(from, fromName);
	if(error)
	{
		// Keep one whole item, never two: the source stays, the copy goes.
		removeAt(to, toName);
		return HelperFileResult::fromErrno(error);
	}
	return {};
}

HelperFileResult HelperFileManager::removeItem(const std::string& path)
{
	FileDescriptor folder;
	std::string name;
	int error = openParentFolder(path, folder, name);
	if(!error)
		error = removeAt(folder.get(), name);
	return HelperFileResult::fromErrno(error);
}

HelperFileResult HelperFileManager::createDirectory(const std::string& path)
{
	if(path.empty())
		return HelperFileResult::fromErrno(ENOENT);
	struct stat info;
	if(::stat(path.c_str(), &info) == 0)
		return HelperFileResult::fromErrno(S_ISDIR(info.st_mode) ? 0 : EEXIST);

	size_t position = 0;
	for(;;)
	{
		position = path.find('/', position + 1);
		std::string prefix = path.substr(0, position);
		if(!prefix.empty() && prefix.back() != '/')
		{
			if(::mkdir(prefix.c_str(), 0777) < 0)
			{
				int error = errno;
				if(error != EEXIST)
					return HelperFileResult::fromErrno(error);
				if(::stat(prefix.c_str(), &info) < 0)
					return HelperFileResult::fromErrno(errno);
				if(!S_ISDIR(info.st_mode))
					return HelperFileResult::fromErrno(position == std::string::npos ? EEXIST : ENOTDIR);
			}
		}
		if(position == std::string::npos)
			break;
	}
	return {};
}

HelperFileResult HelperFileManager::setPosixPermissions(const std::string& path, mode_t mode)
{
	// A path descriptor opens nothing (no device is woken, no pipe waited for); the mode is then
	// set on the very item it holds.
	FileDescriptor item(::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
	if(!item.valid())
		return HelperFileResult::fromErrno(errno);
	struct stat info;
	if(::fstat(item.get(), &info) < 0)
		return HelperFileResult::fromErrno(errno);
	if(S_ISLNK(info.st_mode))
		return HelperFileResult::fromErrno(ELOOP);
	if(!S_ISDIR(info.st_mode) && info.st_nlink != 1)
		return HelperFileResult::fromErrno(EMLINK);
	std::string held = "/proc/self/fd/" + std::to_string(item.get());
	if(::chmod(held.c_str(), mode) < 0)
		return HelperFileResult::fromErrno(errno);
	return {};
}

HelperFileResult HelperFileManager::replaceFileContent(const std::string& path, const std::string& text, size_t& bytesWritten)
{
	bytesWritten = 0;
	std::string temporary = path + ".XXXXXX";
	// mkstemp creates with O_EXCL, so it never opens anything that was already there.
	FileDescriptor out(::mkostemp(temporary.data(), O_CLOEXEC));
	if(!out.valid())
		return HelperFileResult::fromErrno(errno);
	int error = 0;
	if(::fchmod(out.get(), 0644) < 0)
		error = errno;
	if(!error && !writeAll(out.get(), text.data(), text.size(), bytesWritten))
		error = errno;
	if(!error && ::fsync(out.get()) < 0)
		error = errno;
	if(!error && ::close(out.release()) < 0)
		error = errno;
	if(!error && ::rename(temporary.c_str(), path.c_str()) < 0)
		error = errno;
	if(error)
	{
		::unlink(temporary.c_str());
		return HelperFileResult::fromErrno(error);
	}
	return {};
}

} // namespace Quillmark
