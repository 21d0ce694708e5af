/*
 * Serves stream reads straight from a POSIX descriptor whose kernel offset is the only position
 * kept, so reads, seeks and rewinds all affect one another.
 */
#include "files/ReadOnlyFileStream.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Quillmark {

ReadOnlyFileStream* ReadOnlyFileStream::open(const std::string& posixPath)
{
	if(posixPath.empty())
		return nullptr;
	int fd = ::open(posixPath.c_str(), O_RDONLY | O_CLOEXEC);
	if(fd < 0)
		return nullptr;
	struct stat info;
	// A folder can be opened for reading too, so the type is checked on the open descriptor.
	if(fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
	{
		::close(fd);
		return nullptr;
	}
	return new ReadOnlyFileStream(fd, int64(info.st_size));
}

ReadOnlyFileStream::~ReadOnlyFileStream()
{
	::close(fd);
}

void ReadOnlyFileStream::rewind()
{
	::lseek(fd, 0, SEEK_SET);
}

int64 ReadOnlyFileStream::readRaw(void* buffer, int64 count)
{
	if(!buffer || count <= 0)
		return 0;
	for(;;)
	{
		// A read interrupted by a signal is repeated; a successful one may still return fewer
		// bytes than asked.
		ssize_t got = ::read(fd, buffer, size_t(count));
		if(got < 0 && errno == EINTR)
			continue;
		return int64(got);
	}
}

int64 ReadOnlyFileStream::seek(int64 pos, int32 mode)
{
	int whence = mode == 1 ? SEEK_CUR : mode == 2 ? SEEK_END : SEEK_SET;
	return int64(::lseek(fd, off_t(pos), whence));
}

int64 ReadOnlyFileStream::tell()
{
	return int64(::lseek(fd, 0, SEEK_CUR));
}

} // namespace Quillmark
