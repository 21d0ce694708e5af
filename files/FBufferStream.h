#pragma once
// A stream over a caller's buffer: the buffer's allocated size is the content, its fill mark
// the position.

#include "files/FStream.h"

namespace Quillmark {

class FBufferStream : public FStream
{
public:
	SW_OBJECT_CLASS(FBufferStream, FStream)

	// The buffer must outlive the stream.
	explicit FBufferStream(Buffer* buffer) : buffer(buffer) {}
	FBufferStream(const FBufferStream& other) = default;

	CmObject* clone() const override { return new FBufferStream(*this); }
	Buffer* getBuffer() const { return buffer; }

	void rewind() override;
	using FStream::seek;
	using FStream::tell;
	int64 readRaw(void* out, int64 n) override;
	int64 writeRaw(const void* in, int64 n) override;
	int64 seek(int64 pos, int32 mode) override;
	int64 tell() override;

private:
	Buffer* buffer;
};

} // namespace Quillmark
