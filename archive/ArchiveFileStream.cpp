#include "archive/ArchiveFileStream.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Quillmark {

ArchiveFileStream* ArchiveFileStream::open(const std::string& path, int32 mode)
{
	int flags = O_CLOEXEC;
	if(mode & kWrite)
		flags |= (mode & kRead) ? O_RDWR : O_WRONLY;
	else
		flags |= O_RDONLY;
	if(mode & kCreate)
		flags |= O_CREAT | O_TRUNC;
	int handle = ::open(path.c_str(), flags, 0644);
	if(handle < 0)
		return nullptr;
	struct stat info;
	if(fstat(handle, &info) != 0 || !S_ISREG(info.st_mode))
	{
		::close(handle);
		return nullptr;
	}
	return new ArchiveFileStream(handle, path);
}

ArchiveFileStream::~ArchiveFileStream()
{
	closeHandle();
}

void ArchiveFileStream::closeHandle()
{
	if(handle >= 0)
		::close(handle);
	handle = -1;
}

tresult ArchiveFileStream::queryInterface(const FUID& iid, void** obj)
{
	SW_QUERY_INTERFACE(iid, obj, ISizeableStream)
	return FStream::queryInterface(iid, obj);
}

int64 ArchiveFileStream::getSize()
{
	struct stat info;
	return fstat(handle, &info) == 0 ? static_cast<int64>(info.st_size) : -1;
}

tresult ArchiveFileStream::getStreamSize(int64* size)
{
	int64 value = getSize();
	if(value < 0)
		return ResultFalse;
	if(size)
		*size = value;
	return ResultOk;
}

tresult ArchiveFileStream::setStreamSize(int64 size)
{
	return ftruncate(handle, static_cast<off_t>(size)) == 0 ? ResultOk : ResultFalse;
}

int64 ArchiveFileStream::readRaw(void* buffer, int64 size)
{
	int64 done = 0;
	while(done < size)
	{
		ssize_t n = ::read(handle, static_cast<char*>(buffer) + done, static_cast<size_t>(size - done));
		if(n < 0 && errno == EINTR)
			continue;
		if(n <= 0)
			break;
		done += n;
	}
	return done;
}

int64 ArchiveFileStream::writeRaw(const void* buffer, int64 size)
{
	int64 done = 0;
	while(done < size)
	{
		ssize_t n = ::write(handle, static_cast<const char*>(buffer) + done, static_cast<size_t>(size - done));
		if(n < 0 && errno == EINTR)
			continue;
		if(n <= 0)
			break;
		done += n;
	}
	return done;
}

int64 ArchiveFileStream::seek(int64 pos, int32 mode)
{
	int whence = mode == kSeekCur ? SEEK_CUR : mode == kSeekEnd ? SEEK_END : SEEK_SET;
	off_t result = lseek(handle, static_cast<off_t>(pos), whence);
	return result < 0 ? tell() : static_cast<int64>(result);
}

int64 ArchiveFileStream::tell()
{
	off_t result = lseek(handle, 0, SEEK_CUR);
	return result < 0 ? -1 : static_cast<int64>(result);
}

bool ArchiveFileStream::sync()
{
	return fsync(handle) == 0;
}

} // namespace Quillmark
