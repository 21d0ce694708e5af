/*
 * Wraps one native file handle as a seekable stream that keeps its own position. Opening goes
 * through one function that accepts only regular files and returns null otherwise. Reads, writes
 * and seeks share that position, while the handle's own offset stays unused. Closing sets the
 * handle to -1, and later calls fail or move no bytes.
 */
#include "archive/ArchiveFileStream.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Quillmark {

ArchiveFileStream* ArchiveFileStream::open(const std::string& path, int32 mode, bool* notRegular)
{
	return openInFolder(AT_FDCWD, path, path, mode, notRegular);
}

ArchiveFileStream* ArchiveFileStream::openInFolder(int folder, const std::string& name, const std::string& path,
                                                   int32 mode, bool* notRegular)
{
	if(notRegular)
		*notRegular = false;
	int flags = O_CLOEXEC;
	// Opening a pipe for reading returns at once even with no writer, so the check below can turn
	// it away; a terminal does not become the controlling one.
	if(mode & kNoBlock)
		flags |= O_NONBLOCK | O_NOCTTY;
	if(mode & kWrite)
		flags |= (mode & kRead) ? O_RDWR : O_WRONLY;
	else
		flags |= O_RDONLY;
	if(mode & kCreate)
		flags |= O_CREAT | O_TRUNC;
	int handle = ::openat(folder, name.c_str(), flags, 0644);
	if(handle < 0)
		return nullptr;
	struct stat info;
	if(fstat(handle, &info) != 0 || !S_ISREG(info.st_mode))
	{
		::close(handle);
		if(notRegular)
			*notRegular = true;
		return nullptr;
	}
	// The size is fixed only without kWrite: kRead | kSizeAtOpen is 17, and 17 & 18 gives 16, but
	// adding kWrite gives 18.
	return new ArchiveFileStream(handle, path, static_cast<int64>(info.st_size), (mode & (kSizeAtOpen | kWrite)) == kSizeAtOpen);
}

ArchiveFileStream::~ArchiveFileStream()
{
	closeHandle();
}

void ArchiveFileStream::closeHandle()
{
	if(handle >= 0)
		::close(handle);
	// The destructor closes again after an explicit close; -1 keeps it from closing a number the
	// system has since given to another file.
	handle = -1;
}

tresult ArchiveFileStream::queryInterface(const FUID& iid, void** obj)
{
	SW_QUERY_INTERFACE(iid, obj, ISizeableStream)
	return FStream::queryInterface(iid, obj);
}

int64 ArchiveFileStream::getSize()
{
	if(sizeFixed)
		return handle < 0 ? -1 : sizeAtOpen;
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
	// The position does not move, so after shrinking it may lie past the end.
	return ftruncate(handle, static_cast<off_t>(size)) == 0 ? ResultOk : ResultFalse;
}

// Reads and writes go to the stream's own position (pread, pwrite), so that moving it costs no
// call into the system: the archives seek before nearly every read.
int64 ArchiveFileStream::readRaw(void* buffer, int64 size)
{
	if(handle < 0)
		return 0;
	// A file taken as it was when opened ends at that size: no read goes past it.
	if(sizeFixed && size > sizeAtOpen - position)
		size = sizeAtOpen > position ? sizeAtOpen - position : 0;
	int64 done = 0;
	while(done < size)
	{
		// One call may bring fewer bytes than asked, so the loop goes on until the end of the file
		// or an error; the caller gets the count so far.
		ssize_t n = ::pread(handle, static_cast<char*>(buffer) + done, static_cast<size_t>(size - done),
		                    static_cast<off_t>(position + done));
		if(n < 0 && errno == EINTR)
			continue;
		if(n <= 0)
			break;
		done += n;
	}
	position += done;
	return done;
}

int64 ArchiveFileStream::writeRaw(const void* buffer, int64 size)
{
	if(handle < 0)
		return 0;
	int64 done = 0;
	while(done < size)
	{
		ssize_t n = ::pwrite(handle, static_cast<const char*>(buffer) + done, static_cast<size_t>(size - done),
		                     static_cast<off_t>(position + done));
		if(n < 0 && errno == EINTR)
			continue;
		if(n <= 0)
			break;
		done += n;
	}
	position += done;
	return done;
}

int64 ArchiveFileStream::seek(int64 pos, int32 mode)
{
	if(handle < 0)
		return -1;
	int64 base = 0;
	if(mode == kSeekCur)
		base = position;
	else if(mode == kSeekEnd)
	{
		base = getSize();
		if(base < 0)
			return position;
	}
	// A place before the start, or one past what a file offset can hold, leaves the position.
	if((pos < 0 && base + pos < 0) || (pos > 0 && base > INT64_MAX - pos))
		return position;
	// With a size of 100, -10 from the end gives 90, while -101 was turned away above, so the
	// position never becomes negative.
	position = base + pos;
	return position;
}

int64 ArchiveFileStream::tell()
{
	return handle < 0 ? -1 : position;
}

bool ArchiveFileStream::sync()
{
	return fsync(handle) == 0;
}

} // namespace Quillmark
