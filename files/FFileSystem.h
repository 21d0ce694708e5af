#pragma once
// The abstract file system of the classic file layer: one set of operations on paths and
// streams that every concrete file system implements, and the iterator over one folder.
// The base shares two real algorithms (copying a file between any two file systems, counting
// the entries below a folder); everything else is a default that fails or does nothing.

#include "base/CmObject.h"
#include "base/String.h"

namespace Quillmark {

class CmTime;
class FPath;
class FStream;
class ProgressHook;

class FFileIterator : public CmObject
{
public:
	SW_OBJECT_CLASS(FFileIterator, CmObject)
	SW_CLASS_RECORD

	explicit FFileIterator(FPath* folder = nullptr);
	~FFileIterator() override;

	CmObject* clone() const override { return nullptr; }

	// The entry at the cursor (or last returned by next); owned by the iterator and overwritten
	// by the following call; null at the end.
	virtual FPath* current() { return nullptr; }
	virtual FPath* next() { return nullptr; }
	virtual void reset() {}

	FPath* getFolder() const { return folder; }

protected:
	FPath* folder;
};

class FFileSystem : public CmObject
{
public:
	SW_OBJECT_CLASS(FFileSystem, CmObject)
	SW_CLASS_RECORD

	// Open modes the file systems read from the stream mode word.
	static constexpr int32 kModeRead = 0x01;
	static constexpr int32 kModeReadWrite = 0x02;
	static constexpr int32 kModeUpdate = 0x08;
	static constexpr int32 kModeUnbuffered = 0x20;
	// One block of the shared copy.
	static constexpr int32 kCopyBlockSize = 65536;

	FFileSystem() = default;
	~FFileSystem() override = default;

	CmObject* clone() const override = 0;

	virtual FStream* createFile(FPath* path, int32 mode, int32* error) { return nullptr; }
	virtual FStream* openFile(FPath* path, int32 mode, int32* error) { return nullptr; }
	virtual bool closeFile(FStream* stream) { return false; }
	virtual bool deleteFile(FPath* path) { return false; }
	virtual bool fileExists(FPath* path) { return false; }
	virtual bool rename(FPath* path, const char16* newName) { return false; }
	virtual bool move(FPath* source, FPath* target, bool updateSource) { return false; }
	virtual FPath* copy(FPath* source, FPath* target, ProgressHook* hook, int32* error);
	virtual bool createFolder(FPath* path) { return false; }
	virtual bool setCurrentFolder(FPath* path) { return false; }
	virtual bool getVolumeName(FPath* path, String& name) { return false; }
	virtual bool removeFolder(FPath* path, bool recursive) { return false; }
	virtual bool getFileTimes(FPath* path, CmTime* modified, CmTime* created) { return true; }
	virtual int64 getFileSize(FPath* path) { return 0; }
	virtual int64 getStreamSize(FStream* stream) { return 0; }
	virtual bool pathQuery1(FPath* path) { return false; }
	virtual bool pathQuery2(FPath* path) { return false; }
	virtual bool makeValidName(String& name, char16 replacement, bool trim) { return true; }
	virtual bool isWritable(FPath* path) { return true; }
	virtual bool setWritable(FPath* path, bool writable) { return true; }
	virtual FFileIterator* createIterator(FPath* folder, bool resolveAliases, bool skipFileTypes)
	{
		return nullptr;
	}
	virtual int32 countEntries(FPath* folder, bool countFolders, bool recursive, int64* totalSize);

	// Copies one file between any two file systems (they may be the same object). A read or
	// write error or a cancel removes the partial target. The target path on success (the
	// caller's object, no new reference), null on failure.
	static FPath* copyFile(FFileSystem* sourceSystem, FPath* source, FFileSystem* targetSystem,
	                       FPath* target, ProgressHook* hook, bool overwrite, int32* error);

	// A byte count as a readable size.
	static String getSizeText(double size);
};

} // namespace Quillmark
