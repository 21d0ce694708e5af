#pragma once
// A stream of the URI-addressed layer over a classic stream opened by a classic file system;
// closing it hands the stream back to that file system.

#include "files/fs/IStream.h"

namespace Quillmark {
class FFileSystem;
class FStream;
} // namespace Quillmark

namespace Quillmark::FS {

class FStreamWrapper : public IStream
{
public:
	// Adds a counted reference of its own to the stream handed out by the archive's openFile;
	// closing hands the stream back through closeFile (which drops the opener's reference) and
	// then drops its own.
	FStreamWrapper(FFileSystem* archive, FStream* stream, OpenMode mode);
	~FStreamWrapper() override;

	FStreamWrapper(const FStreamWrapper&) = delete;
	FStreamWrapper& operator=(const FStreamWrapper&) = delete;

	// Bytes come out as signed 8-bit values widened to 32 bits (0xFF reads as -1); -1 when no
	// byte can be read.
	int32 get() override;
	// Not supported: false.
	bool unget(int32 byte) override;
	size_t read(void* buffer, size_t size) override;
	bool put(int32 byte) override;
	size_t write(const void* data, size_t size) override;
	// Always true, whatever the classic stream did.
	bool seek(int64 offset, SeekOrigin origin) override;
	bool seekTo(int64 position) override;
	int64 tell() override;
	OpenMode openMode() const override { return mode; }
	bool isOpen() const override { return stream != nullptr; }
	// Measures the size once, on first use; data added later is not seen.
	bool isEof() override;
	bool isGood() const override { return stream != nullptr; }
	// The classic flush reports no outcome: 0 while open, -1 when closed.
	int32 flush() override;
	void close() override;

private:
	FFileSystem* archive;
	FStream* stream;
	OpenMode mode;
	int64 size = -1;
};

} // namespace Quillmark::FS
