#pragma once
// Keeps one block of another stream in memory and reads and writes that stream in whole blocks
// (except for the last block of the data and for write-backs of a partly filled block). Meant
// for reading a file front to back (with seeks) and for writing a new or truncated file front to
// back with flushes in between; changed bytes of a block also reach their place when a block
// read from the stream is written to, or written again after a move back.

#include "files/fs/IStream.h"

#include <memory>
#include <vector>

namespace Quillmark::FS {

class BufferedFileHandle : public IStream
{
public:
	// A block size of 0 counts as 1.
	BufferedFileHandle(std::shared_ptr<IStream> inner, size_t blockSize);
	~BufferedFileHandle() override;

	BufferedFileHandle(const BufferedFileHandle&) = delete;
	BufferedFileHandle& operator=(const BufferedFileHandle&) = delete;

	// Bytes come out as signed 8-bit values widened to 32 bits: 0xFF reads as -1, like the end.
	int32 get() override;
	// Only inside a block that holds data, and not at its start.
	bool unget(int32 byte) override;
	size_t read(void* buffer, size_t size) override;
	bool put(int32 byte) override;
	size_t write(const void* data, size_t size) override;
	bool seek(int64 offset, SeekOrigin origin) override;
	bool seekTo(int64 position) override;
	int64 tell() override { return position; }
	OpenMode openMode() const override;
	bool isOpen() const override;
	// A writable handle is never at its end unless the inner stream says so.
	bool isEof() override;
	bool isGood() const override;
	int32 flush() override;
	void close() override;

	size_t blockSize() const { return block; }

private:
	int64 blockStart() const { return blockIndex * static_cast<int64>(block); }
	void load();
	bool writeBack();
	void atBlockEnd();
	void raiseEnd();
	void markDirty(size_t from, size_t to);
	bool moveInner(int64 target);
	bool moveTo(int64 target);

	std::shared_ptr<IStream> inner;
	std::vector<uint8> buffer;
	size_t block;
	// Valid bytes of the block in the buffer, read from the stream or written.
	size_t fill = 0;
	size_t offset = 0;
	// The buffer stands for the current block (its bytes up to `fill` are known).
	bool loaded = false;
	// The changed bytes of the block: [dirtyFrom, dirtyTo).
	bool dirty = false;
	size_t dirtyFrom = 0;
	size_t dirtyTo = 0;
	bool writable = false;
	bool readable = false;
	int64 position = 0;
	int64 end = 0;
	int64 blockIndex = 0;
};

} // namespace Quillmark::FS
