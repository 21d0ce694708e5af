#pragma once
// The stream on an open local file: a buffered C stream normally, or a raw descriptor without
// system caching whose writes reserve disk space in large steps and reach the disk at once.

#include "files/FStream.h"

#include <cstdio>

namespace Quillmark {

class FNPath;
class String;

class FFileStream : public FStream, public ISizeableStream
{
public:
	SW_OBJECT_CLASS(FFileStream, FStream)
	SW_CLASS_RECORD

	// Open-mode bits the stream itself reads.
	enum ModeBits : int32
	{
		kModeReadWrite = 0x02,
		kModeUpdate = 0x08,
		kModeDescriptor = 0x20
	};
	// Disk space is reserved in steps of this many bytes in descriptor mode.
	static constexpr int64 kReserveStep = 8 * 1024 * 1024;

	explicit FFileStream(int32 mode = 0);
	~FFileStream() override;

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return FStream::addRef(); }
	uint32 release() override { return FStream::release(); }
	// A file stream cannot be duplicated.
	CmObject* clone() const override { return nullptr; }

	// Filled in by the file system that opens the file; the stream closes what it is given.
	void setFile(FILE* file) { stream = file; }
	void setDescriptor(int fd, int32 volumeBlockSize)
	{
		descriptor = fd;
		blockSize = volumeBlockSize;
	}
	// No reference is taken here: the file system adds the one the stream releases.
	void setPath(FNPath* newPath) { path = newPath; }
	FNPath* getPath() const { return path; }
	FILE* getFile() const { return descriptor >= 0 ? nullptr : stream; }
	// The descriptor behind the stream in either mode; -1 when closed.
	int getDescriptor() const;
	// Closes whatever is open; the stream stays, closed.
	void close();
	int32 getMode() const { return mode; }
	int32 getBlockSize() const { return blockSize; }

	// ISizeableStream
	tresult getStreamSize(int64* size) override;
	tresult setStreamSize(int64 size) override;

	int64 getFileSize();
	bool truncate(int64 size);
	bool isAtEnd();
	bool isOpen() const { return stream != nullptr || descriptor >= 0; }
	bool hasError() const { return error != 0; }
	int32 getError(bool raw) const;
	void getErrorText(String& text) const;
	void clearError();

	void rewind() override;
	void flush() override;
	void setProgressHook(ProgressHook* newHook, int32 tolerance) override { hook = newHook; }
	using FStream::seek;
	using FStream::tell;
	int64 readRaw(void* buffer, int64 size) override;
	int64 writeRaw(const void* buffer, int64 size) override;
	int64 seek(int64 pos, int32 mode) override;
	int64 tell() override;

private:
	enum LastOperation : int32
	{
		kNone = -1,
		kRead = 1,
		kWrite = 2
	};

	// False when the hook asks to stop; otherwise counts n bytes of progress.
	bool reportTransfer(int64 n);
	void noteStreamError();

	FNPath* path = nullptr;
	int32 mode;
	int32 error = 0;
	int32 blockSize = 0;
	FILE* stream = nullptr;
	int32 lastOperation = kNone;
	int descriptor = -1;
	int64 position = 0;
	int64 reserved = 0;
	ProgressHook* hook = nullptr;
};

} // namespace Quillmark
