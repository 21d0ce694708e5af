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
	void reset()
	{
		if(fd >= 0)
			::close(fd);
		fd = -1;
	}

private:
	int fd;
};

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

int copyRegularFile(const std::string& source, const std::string& destination)
{
	// O_NONBLOCK: should the source have been swapped for a pipe, opening it must not wait.
	FileDescriptor in(::open(source.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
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

	FileDescriptor out(::open(destination.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, info.st_mode & 0777));
	if(!out.valid())
		return errno;
	int error = copyFileContent(in.get(), out.get());
	if(!error && ::close(out.release()) < 0)
		error = errno;
	if(error)
		::unlink(destination.c_str());
	return error;
}

int copySymbolicLink(const std::string& source, const struct stat& info, const std::string& destination)
{
	std::vector<char> target(static_cast<size_t>(info.st_size > 0 ? info.st_size : 255) + 1);
	for(;;)
	{
		ssize_t n = ::readlink(source.c_str(), target.data(), target.size());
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
	if(::symlink(target.data(), destination.c_str()) < 0)
		return errno;
	return 0;
}

int copyAny(const std::string& source, const std::string& destination);

int copyFolder(const std::string& source, const struct stat& info, const std::string& destination)
{
	FileDescriptor folder(::open(source.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
	if(!folder.valid())
		return errno;
	if(::mkdir(destination.c_str(), (info.st_mode & 07777) | S_IRWXU) < 0)
		return errno;
	DIR* entries = ::fdopendir(folder.release());
	if(!entries)
	{
		int error = errno;
		::rmdir(destination.c_str());
		return error;
	}
	int error = 0;
	while(!error)
	{
		errno = 0;
		dirent* entry = ::readdir(entries);
		if(!entry)
		{
			error = errno;
			break;
		}
		if(std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
			continue;
		error = copyAny(source + "/" + entry->d_name, destination + "/" + entry->d_name);
	}
	::closedir(entries);
	if(error)
		HelperFileManager::removeItem(destination);
	return error;
}

int copyAny(const std::string& source, const std::string& destination)
{
	struct stat info;
	if(::lstat(source.c_str(), &info) < 0)
		return errno;
	if(S_ISLNK(info.st_mode))
		return copySymbolicLink(source, info, destination);
	if(S_ISREG(info.st_mode))
		return copyRegularFile(source, destination);
	if(S_ISDIR(info.st_mode))
		return copyFolder(source, info, destination);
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
		const char* name = entry->d_name;
		if(std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
			continue;
		struct stat info;
		if(::fstatat(folderFd, name, &info, AT_SYMLINK_NOFOLLOW) < 0)
		{
			if(errno != ENOENT && !firstError)
				firstError = errno;
			continue;
		}
		int error = 0;
		if(S_ISDIR(info.st_mode))
		{
			FileDescriptor inner(::openat(folderFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
			if(!inner.valid())
				error = errno;
			else
				error = removeContents(inner.get());
			if(!error && ::unlinkat(folderFd, name, AT_REMOVEDIR) < 0)
				error = errno;
		}
		else if(::unlinkat(folderFd, name, 0) < 0)
			error = errno;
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

HelperFileResult HelperFileManager::copyItem(const std::string& source, const std::string& destination)
{
	return HelperFileResult::fromErrno(copyAny(source, destination));
}

HelperFileResult HelperFileManager::moveItem(const std::string& source, const std::string& destination)
{
	if(::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, destination.c_str(), RENAME_NOREPLACE) == 0)
		return {};
	int error = errno;
	if(error == EINVAL)
	{
		// A file system without the no-replace rename: a hard link is made only where nothing
		// exists either. Folders cannot be linked, so they fail here.
		struct stat info;
		if(::lstat(source.c_str(), &info) < 0)
			return HelperFileResult::fromErrno(errno);
		if(S_ISDIR(info.st_mode))
			return HelperFileResult::fromErrno(EINVAL);
		if(::link(source.c_str(), destination.c_str()) == 0)
		{
			if(::unlink(source.c_str()) < 0)
			{
				error = errno;
				::unlink(destination.c_str());
				return HelperFileResult::fromErrno(error);
			}
			return {};
		}
		error = errno;
	}
	if(error != EXDEV)
		return HelperFileResult::fromErrno(error);

	HelperFileResult copied = copyItem(source, destination);
	if(!copied.ok())
		return copied;
	HelperFileResult removed = removeItem(source);
	if(!removed.ok())
	{
		// Keep one whole item, never two: the source stays, the copy goes.
		removeItem(destination);
		return removed;
	}
	return {};
}

HelperFileResult HelperFileManager::removeItem(const std::string& path)
{
	struct stat info;
	if(::lstat(path.c_str(), &info) < 0)
		return HelperFileResult::fromErrno(errno);
	if(!S_ISDIR(info.st_mode))
		return HelperFileResult::fromErrno(::unlink(path.c_str()) < 0 ? errno : 0);
	FileDescriptor folder(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
	if(!folder.valid())
		return HelperFileResult::fromErrno(errno);
	int error = removeContents(folder.get());
	folder.reset();
	if(!error && ::rmdir(path.c_str()) < 0)
		error = errno;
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
	FileDescriptor item(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
	if(!item.valid())
		return HelperFileResult::fromErrno(errno);
	if(::fchmod(item.get(), mode) < 0)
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
