#pragma once
// Holds one block of another stream in memory so that many small reads and writes become few
// whole-block transfers on it.

#include "base/CmBuffer.h"
#include "files/FStream.h"

namespace Quillmark {

class CmBufferPool;

class FBufferedStream : public FStream
{
public:
	SW_OBJECT_CLASS(FBufferedStream, FStream)

	enum Flags : uint16
	{
		kWritable = 0x1,
		kBlockChanged = 0x2,
		kWriteFailed = 0x4,
		kBlockSwitchByPrepare = 0x8
	};

	// A stream without source or block memory: both must be given before use.
	FBufferedStream() = default;
	FBufferedStream(FStream* source, uint32 bufferSize, bool writable, CmBufferPool* pool = nullptr);
	// Writes the last block; a file source is cut back to the recorded size.
	~FBufferedStream() override;

	// A writable stream with one reference, or null without a source. A file created with a
	// known volume block size gets whole volume blocks.
	static FBufferedStream* create(FStream* source, uint32 bufferSize);
	static uint32 adjustBufferSize(FStream* source, uint32 bufferSize);

	// Every interface request goes to the source.
	tresult queryInterface(const FUID& iid, void** obj) override;
	// Sharing the source and a changed block would write it twice: not offered.
	CmObject* clone() const override { return nullptr; }

	void setSource(FStream* newSource);
	FStream* getSource() const { return source; }
	uint32 getBlockSize() const { return block.getSize(); }
	int64 getStreamLength() const { return size; }
	bool isUsable() const { return block.data() != nullptr && !(flags & kWriteFailed); }
	bool hasMoreBlocks() const { return blockIndex * int64(block.getSize()) < size; }
	// Shrinks the recorded size to n when position <= n <= size.
	bool setSize(int64 n);

	void setProgressHook(ProgressHook* newHook, int32 newTolerance) override
	{
		hook = newHook;
		tolerance = newTolerance;
	}
	void rewind() override { seek(0, kSeekSet); }
	void flush() override;
	using FStream::seek;
	using FStream::tell;
	int64 readRaw(void* buffer, int64 n) override;
	int64 writeRaw(const void* buffer, int64 n) override;
	int64 seek(int64 pos, int32 mode) override;
	int64 tell() override { return position; }

	// Called at the start of each block step of reading (true) and writing (false).
	virtual void prepareBlock(bool reading) {}

protected:
	bool isCancelled() const;
	// Fills the block from the source: the part of block blockIndex that lies before size.
	void loadBlock();
	void allocateBlock(Buffer& buffer, uint32 bufferSize);

	FStream* source = nullptr;
	CmBuffer block;
	int64 blockIndex = 0;
	int64 position = 0;
	int64 size = 0;
	int32 tolerance = 0;
	uint16 flags = 0;
	ProgressHook* hook = nullptr;
	CmBufferPool* pool = nullptr;
};

// A second block serves reads of other blocks while the first one is being written.
class FDoubleBufferedStream : public FBufferedStream
{
public:
	SW_OBJECT_CLASS(FDoubleBufferedStream, FBufferedStream)

	FDoubleBufferedStream(FStream* source, uint32 bufferSize, bool writable, CmBufferPool* pool = nullptr);
	~FDoubleBufferedStream() override;

	int64 readRaw(void* buffer, int64 n) override;
	void prepareBlock(bool reading) override;

private:
	CmBuffer readBlock;
	int64 readIndex = -1;
	int64 writeIndex = 0;
};

// Reads its source only in whole blocks of a fixed size and hands the bytes out in any size.
class FBlockStreamReader : public FStream
{
public:
	SW_OBJECT_CLASS(FBlockStreamReader, FStream)

	FBlockStreamReader(FStream* source, uint32 blockSize);
	~FBlockStreamReader() override;

	CmObject* clone() const override { return nullptr; }
	void rewind() override { seek(0, kSeekSet); }
	using FStream::seek;
	using FStream::tell;
	int64 readRaw(void* buffer, int64 n) override;
	// Stores nothing: the reader only reads.
	int64 writeRaw(const void* buffer, int64 n) override { return 0; }
	int64 seek(int64 pos, int32 mode) override;
	int64 tell() override { return position; }

private:
	FStream* source;
	CmBuffer buffer;
	uint32 blockSize;
	int64 position = 0;
	uint32 readOffset = 0;
	uint32 unread = 0;
};

} // namespace Quillmark
