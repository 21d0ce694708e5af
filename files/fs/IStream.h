#pragma once
// A byte stream of the URI-addressed file layer, shared through a shared pointer. Destroying
// a stream closes it.

#include "files/fs/OpenMode.h"

#include <cstddef>

namespace Quillmark::FS {

class IStream
{
public:
	virtual ~IStream() = default;

	// One byte read, or -1 when none can be read.
	virtual int32 get() = 0;
	// Puts the byte back so that the next read returns it; false when not possible.
	virtual bool unget(int32 byte) = 0;
	// The number of bytes read (up to `size`).
	virtual size_t read(void* buffer, size_t size) = 0;
	virtual bool put(int32 byte) = 0;
	// The number of bytes written.
	virtual size_t write(const void* data, size_t size) = 0;
	virtual bool seek(int64 offset, SeekOrigin origin) = 0;
	virtual bool seekTo(int64 position) = 0;
	// -1 on failure.
	virtual int64 tell() = 0;
	virtual OpenMode openMode() const = 0;
	virtual bool isOpen() const = 0;
	// True once a read met the end.
	virtual bool isEof() = 0;
	// True while the stream is open and no error occurred.
	virtual bool isGood() const = 0;
	// 0 when buffered data was written out.
	virtual int32 flush() = 0;
	virtual void close() = 0;
};

} // namespace Quillmark::FS
