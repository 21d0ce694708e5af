#pragma once
// A stream over a C stdio file opened in binary mode, and the table from open mode to stdio
// mode text.

#include "core/String.h"
#include "files/fs/IStream.h"

#include <cstdio>

namespace Quillmark::FS {

// The stdio mode text of an open mode; null for a combination the layer does not accept
// (8 "rb", 24 "r+b", 56 "w+b", 25 "a+b", 16 and 48 "wb", 17 "ab").
const char8* stdioModeText(OpenMode mode);

class FileHandle : public IStream
{
public:
	// Opens the path with the mode's stdio text; a mode without one does not open. An opened
	// file gets a 16384-byte stdio buffer.
	FileHandle(const Core::String& path, OpenMode mode);
	~FileHandle() override;

	FileHandle(const FileHandle&) = delete;
	FileHandle& operator=(const FileHandle&) = delete;

	// Bytes come out as 0 to 255.
	int32 get() override;
	bool unget(int32 byte) override;
	size_t read(void* buffer, size_t size) override;
	bool put(int32 byte) override;
	size_t write(const void* data, size_t size) override;
	bool seek(int64 offset, SeekOrigin origin) override;
	bool seekTo(int64 position) override;
	int64 tell() override;
	OpenMode openMode() const override { return mode; }
	bool isOpen() const override { return file != nullptr; }
	bool isEof() override;
	bool isGood() const override;
	int32 flush() override;
	void close() override;

	// Full stdio buffering with the given size.
	void setBufferSize(size_t size);
	// The stdio file; null when not open.
	std::FILE* stdioFile() const { return file; }

private:
	std::FILE* file = nullptr;
	OpenMode mode;
};

} // namespace Quillmark::FS
