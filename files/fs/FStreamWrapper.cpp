/*
 * Forwards stream calls to a classic FStream and turns its results into the values IStream
 * promises. The stream pointer doubles as the open flag: close sets it to null, after which reads,
 * writes and tell answer with their failure values.
 */
#include "files/fs/FStreamWrapper.h"

#include "files/FFileSystem.h"
#include "files/FStream.h"

namespace Quillmark::FS {

FStreamWrapper::FStreamWrapper(FFileSystem* archive, FStream* stream, OpenMode mode) : archive(archive), stream(stream), mode(mode)
{
	if(stream)
		stream->addRef();
}

FStreamWrapper::~FStreamWrapper()
{
	close();
}

void FStreamWrapper::close()
{
	if(!stream)
		return;
	// The pointer is cleared first, so a second close, such as the destructor's, does nothing. The
	// wrapper's own reference goes last and keeps the stream alive through closeFile.
	FStream* closing = stream;
	stream = nullptr;
	if(archive)
		archive->closeFile(closing);
	closing->release();
}

int32 FStreamWrapper::get()
{
	char8 c = 0;
	if(!stream || !stream->readChar8(c))
		return -1;
	return static_cast<int32>(static_cast<int8>(c));
}

bool FStreamWrapper::unget(int32)
{
	return false;
}

size_t FStreamWrapper::read(void* buffer, size_t size)
{
	if(!stream || !buffer)
		return 0;
	int64 count = stream->readRaw(buffer, static_cast<int64>(size));
	// A negative count must not reach size_t, where -1 would become a huge number.
	return count > 0 ? static_cast<size_t>(count) : 0;
}

bool FStreamWrapper::put(int32 byte)
{
	return stream && stream->writeChar8(static_cast<char8>(byte));
}

size_t FStreamWrapper::write(const void* data, size_t size)
{
	if(!stream || !data)
		return 0;
	int64 count = stream->writeRaw(data, static_cast<int64>(size));
	return count > 0 ? static_cast<size_t>(count) : 0;
}

bool FStreamWrapper::seek(int64 offset, SeekOrigin origin)
{
	// The origin's number is passed on as it is, so the SeekOrigin values have to match what the
	// classic stream expects.
	if(stream)
		stream->seek(offset, static_cast<int32>(origin));
	return true;
}

bool FStreamWrapper::seekTo(int64 position)
{
	return seek(position, SeekOrigin::begin);
}

int64 FStreamWrapper::tell()
{
	return stream ? stream->tell() : -1;
}

bool FStreamWrapper::isEof()
{
	if(!stream)
		return true;
	if(size < 0)
	{
		// The place is saved and restored around the measuring, so asking for the end does not
		// move the reader.
		int64 here = stream->tell();
		stream->seek(0, static_cast<int32>(SeekOrigin::end));
		size = stream->tell();
		stream->seek(here, static_cast<int32>(SeekOrigin::begin));
	}
	return stream->tell() >= size;
}

int32 FStreamWrapper::flush()
{
	if(!stream)
		return -1;
	stream->flush();
	return 0;
}

} // namespace Quillmark::FS
