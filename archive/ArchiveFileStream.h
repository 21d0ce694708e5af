#pragma once
// A stream on a native file handle, as the archives open their files.

#include "files/FStream.h"

#include <string>

namespace Quillmark {

class ArchiveFileStream : public FStream, public ISizeableStream
{
public:
	SW_OBJECT_CLASS(ArchiveFileStream, FStream)

	enum Mode : int32
	{
		kRead = 1,
		kWrite = 2,
		kCreate = 4, // creates or empties the file; with kWrite
		kNoBlock = 8, // a pipe or device behind the name cannot make the opening wait
		// Read only, by a reader that takes the file as it was when opened: its size is the one
		// opening saw, and is not looked up again.
		kSizeAtOpen = 16
	};

	// Null when the file cannot be opened or is no regular file; which of the two is told through
	// notRegular when given.
	static ArchiveFileStream* open(const std::string& path, int32 mode, bool* notRegular = nullptr);
	// The same for the entry of the name in an open folder (whose handle stays the caller's), so
	// that the folders above it are not looked up again; the path is the one the stream gives.
	static ArchiveFileStream* openInFolder(int folder, const std::string& name, const std::string& path, int32 mode,
	                                       bool* notRegular = nullptr);
	~ArchiveFileStream() override;

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return FStream::addRef(); }
	uint32 release() override { return FStream::release(); }

	tresult getStreamSize(int64* size) override;
	tresult setStreamSize(int64 size) override;

	void rewind() override { seek(0, kSeekSet); }
	int64 readRaw(void* buffer, int64 size) override;
	int64 writeRaw(const void* buffer, int64 size) override;
	using FStream::seek;
	using FStream::tell;
	int64 seek(int64 pos, int32 mode) override;
	int64 tell() override;

	int64 getSize();
	// The file's size when it was opened (from the look at it that opening takes anyway).
	int64 getSizeAtOpen() const { return sizeAtOpen; }
	// Puts the file's bytes on the disk.
	bool sync();
	// Gives the file handle back to the system; the stream object stays, and whatever it is asked
	// to do from then on fails.
	void closeHandle();
	const std::string& getPath() const { return path; }

private:
	ArchiveFileStream(int handle, const std::string& path, int64 size, bool sizeFixed)
	: handle(handle), sizeAtOpen(size), sizeFixed(sizeFixed), path(path)
	{
	}

	int handle;
	int64 sizeAtOpen;
	bool sizeFixed;
	int64 position = 0;
	std::string path;
};

} // namespace Quillmark
