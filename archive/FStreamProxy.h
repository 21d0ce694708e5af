#pragma once
// A window on a byte range of another stream, seen as a stream of its own. Entry streams of file
// archives are such windows over the archive file.

#include "files/FStream.h"

namespace Quillmark {

class FStreamProxy : public FStream, public ISizeableStream
{
public:
	SW_OBJECT_CLASS(FStreamProxy, FStream)

	// A negative length leaves the window open to the source's end. The source is neither
	// referenced nor closed: whoever makes the window keeps it alive.
	FStreamProxy(FStream* source, int64 start, int64 length);

	// The same window and position over the same source, which the copy does not own either.
	CmObject* clone() const override;

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return FStream::addRef(); }
	uint32 release() override { return FStream::release(); }

	tresult getStreamSize(int64* size) override;
	tresult setStreamSize(int64 size) override { return 3; }

	void rewind() override { position = start; }
	void flush() override;
	int64 readRaw(void* buffer, int64 size) override;
	int64 writeRaw(const void* buffer, int64 size) override;
	using FStream::seek;
	using FStream::tell;
	int64 seek(int64 pos, int32 mode) override;
	int64 tell() override;

	FStream* getSource() const { return source; }
	int64 getStart() const { return start; }
	int64 getLength() const { return length; }

protected:
	void copyPositionFrom(const FStreamProxy& other) { position = other.position; }

private:
	int64 transfer(void* readBuffer, const void* writeBuffer, int64 size);

	FStream* source;
	int64 start;
	int64 position;
	int64 length;
};

} // namespace Quillmark
