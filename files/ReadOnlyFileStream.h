#pragma once
// A stream that reads a local file through its descriptor. The URL file handler and the bundle
// resource manager open their files with it; it does no buffering of its own.

#include "files/FStream.h"

#include <string>

namespace Quillmark {

class ReadOnlyFileStream : public FStream
{
public:
	SW_OBJECT_CLASS(ReadOnlyFileStream, FStream)

	// A new stream with one reference, or null when the path is no readable plain file.
	static ReadOnlyFileStream* open(const std::string& posixPath);
	~ReadOnlyFileStream() override;

	int64 getSize() const { return size; }

	void rewind() override;
	int64 readRaw(void* buffer, int64 count) override;
	// Refused: the stream only reads.
	int64 writeRaw(const void* buffer, int64 count) override { return -1; }
	using FStream::seek;
	using FStream::tell;
	int64 seek(int64 pos, int32 mode) override;
	int64 tell() override;

private:
	ReadOnlyFileStream(int fd, int64 size) : fd(fd), size(size) {}

	int fd;
	int64 size;
};

} // namespace Quillmark
