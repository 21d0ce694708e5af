#include "files/FFileStream.h"

#include "base/String.h"
#include "core/ProgressHook.h"
#include "files/FNFileSystem.h"
#include "files/FNPath.h"
#include "platform/host/HostFileIO.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace Quillmark {

SW_DEFINE_CLASS(FFileStream, FStream)

FFileStream::FFileStream(int32 mode) : mode(mode) {}

FFileStream::~FFileStream()
{
	if(descriptor >= 0)
		::close(descriptor);
	if(stream)
		std::fclose(stream);
	if(path)
		path->release();
}

tresult FFileStream::queryInterface(const FUID& iid, void** obj)
{
	SW_QUERY_INTERFACE(iid, obj, ISizeableStream)
	return FStream::queryInterface(iid, obj);
}

int FFileStream::getDescriptor() const
{
	if(descriptor >= 0)
		return descriptor;
	return stream ? fileno(stream) : -1;
}

void FFileStream::close()
{
	if(descriptor >= 0)
		::close(descriptor);
	if(stream)
		std::fclose(stream);
	descriptor = -1;
	stream = nullptr;
	lastOperation = kNone;
}

bool FFileStream::reportTransfer(int64 n)
{
	if(!hook)
		return true;
	if(hook->isAborted())
		return false;
	int32 divisor = hook->getDivisor();
	if(divisor <= 0)
		divisor = 1;
	hook->setProgress(hook->getProgress() + int32(n / divisor));
	return true;
}

void FFileStream::noteStreamError()
{
	if(stream && std::ferror(stream) && error == 0)
	{
		// The indicator itself carries no cause; errno does, and it is never 0 here.
		error = errno != 0 ? errno : EIO;
	}
}

int64 FFileStream::readRaw(void* buffer, int64 n)
{
	if(!reportTransfer(n))
		return -1;
	if(n <= 0)
		return 0;
	if(descriptor >= 0)
	{
		ssize_t count = ::read(descriptor, buffer, size_t(n));
		if(count > 0)
			position += count;
		return count;
	}
	if(!stream)
		return 0;
	if(lastOperation == kWrite)
		fseeko(stream, ftello(stream), SEEK_SET);
	errno = 0;
	size_t count = std::fread(buffer, 1, size_t(n), stream);
	noteStreamError();
	lastOperation = kRead;
	return int64(count);
}

int64 FFileStream::writeRaw(const void* buffer, int64 n)
{
	if(!reportTransfer(n))
		return -1;
	if(n <= 0)
		return 0;
	if(descriptor >= 0)
	{
		bool direct = (mode & kModeDescriptor) != 0;
		if(direct && position + n > reserved)
			reserved += Host::reserveFileSpace(descriptor, kReserveStep);
		ssize_t count = ::write(descriptor, buffer, size_t(n));
		if(count > 0)
			position += count;
		if(direct)
			::fsync(descriptor);
		return count;
	}
	if(!stream)
		return 0;
	if(lastOperation == kRead)
		fseeko(stream, ftello(stream), SEEK_SET);
	errno = 0;
	size_t count = std::fwrite(buffer, 1, size_t(n), stream);
	noteStreamError();
	lastOperation = kWrite;
	return int64(count);
}

int64 FFileStream::seek(int64 pos, int32 seekMode)
{
	int whence = seekMode == kSeekCur ? SEEK_CUR : seekMode == kSeekEnd ? SEEK_END : SEEK_SET;
	if(hook && seekMode != kSeekEnd)
	{
		int32 divisor = hook->getDivisor() > 0 ? hook->getDivisor() : 1;
		int32 step = int32(pos / divisor);
		hook->setProgress(seekMode == kSeekCur ? hook->getProgress() + step : step);
	}
	if(descriptor >= 0)
	{
		position = ::lseek(descriptor, pos, whence);
		return position;
	}
	if(!stream)
		return -1;
	lastOperation = kNone;
	if(fseeko(stream, pos, whence) != 0)
		return -1;
	return tell();
}

int64 FFileStream::tell()
{
	if(descriptor >= 0)
		return ::lseek(descriptor, 0, SEEK_CUR);
	if(stream)
		return ftello(stream);
	return -1;
}

void FFileStream::rewind()
{
	if(hook)
		hook->setProgress(0);
	if(descriptor >= 0)
		position = ::lseek(descriptor, 0, SEEK_SET);
	else if(stream)
	{
		std::rewind(stream);
		lastOperation = kNone;
	}
}

void FFileStream::flush()
{
	if(!(mode & (kModeReadWrite | kModeUpdate)) || !stream || descriptor >= 0)
		return;
	std::fflush(stream);
	lastOperation = kNone;
	if(::fsync(fileno(stream)) != 0 && error == 0)
		error = -1;
}

int64 FFileStream::getFileSize()
{
	if(descriptor >= 0)
	{
		int64 here = ::lseek(descriptor, 0, SEEK_CUR);
		int64 end = ::lseek(descriptor, 0, SEEK_END);
		::lseek(descriptor, here, SEEK_SET);
		return end < 0 ? 0 : end;
	}
	if(!stream)
		return 0;
	int64 here = ftello(stream);
	fseeko(stream, 0, SEEK_END);
	int64 end = ftello(stream);
	fseeko(stream, here, SEEK_SET);
	lastOperation = kNone;
	return end < 0 ? 0 : end;
}

tresult FFileStream::getStreamSize(int64* size)
{
	if(size)
		*size = getFileSize();
	return ResultOk;
}

tresult FFileStream::setStreamSize(int64 size)
{
	int fd = descriptor >= 0 ? descriptor : stream ? fileno(stream) : -1;
	if(fd < 0 || size < 0)
		return 4;
	if(stream && descriptor < 0)
	{
		// Pending buffered bytes must land before the cut, or they would extend the file again.
		std::fflush(stream);
		lastOperation = kNone;
	}
	if(::ftruncate(fd, size) != 0)
		return 4;
	position = size;
	return ResultOk;
}

bool FFileStream::truncate(int64 size)
{
	return setStreamSize(size) == ResultOk;
}

bool FFileStream::isAtEnd()
{
	if(descriptor >= 0)
	{
		struct stat info;
		if(fstat(descriptor, &info) != 0)
			return true;
		return int64(info.st_size) == ::lseek(descriptor, 0, SEEK_CUR);
	}
	if(stream)
		return std::feof(stream) != 0;
	return true;
}

int32 FFileStream::getError(bool raw) const
{
	return raw ? error : FNFileSystem::getErrorCode(error);
}

void FFileStream::getErrorText(String& text) const
{
	FNFileSystem::getErrorText(error, text);
}

void FFileStream::clearError()
{
	if(stream && descriptor < 0)
		std::clearerr(stream);
	error = 0;
}

} // namespace Quillmark
