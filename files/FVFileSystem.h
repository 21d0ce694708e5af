#pragma once
// A folder on disk or a container file seen as a file system of its own: paths handed to it
// are relative to its root and are mapped onto the file system underneath (the native one for
// a folder, the container's own for a container file). Inner paths never leave the root: "."
// and ".." components are refused.

#include "files/FFileSystem.h"

namespace Quillmark {

class FNPath;
class FVFileSystem;

class FVFileIterator : public FFileIterator
{
public:
	SW_OBJECT_CLASS(FVFileIterator, FFileIterator)
	SW_CLASS_RECORD

	// Takes over the reference of the underlying iterator and of the inner folder.
	FVFileIterator(FVFileSystem* fileSystem, FFileIterator* inner, FPath* innerFolder, FPath* outerFolder);
	~FVFileIterator() override;
	FVFileIterator(const FVFileIterator&) = delete;
	FVFileIterator& operator=(const FVFileIterator&) = delete;

	CmObject* clone() const override { return nullptr; }

	FPath* current() override { return entry; }
	FPath* next() override;
	void reset() override;

private:
	FVFileSystem* fileSystem;
	FFileIterator* inner;
	FPath* entry = nullptr;
	FPath* innerFolder;
};

class FVFileSystem : public FFileSystem
{
public:
	SW_OBJECT_CLASS(FVFileSystem, FFileSystem)
	SW_CLASS_RECORD

	static constexpr uint8 kFlagValid = 0x01;
	static constexpr uint8 kFlagWritable = 0x02;

	FVFileSystem() = default;
	// A folder (a native path of type folder or package) or a container file whose type has a
	// registered handler.
	FVFileSystem(FPath* path, bool readOnly);
	// Another file system seen through this one, without a root.
	FVFileSystem(FFileSystem* fileSystem, bool readOnly);
	~FVFileSystem() override;
	FVFileSystem(const FVFileSystem&) = delete;
	FVFileSystem& operator=(const FVFileSystem&) = delete;

	// Copies are not offered: they would share what this one owns.
	CmObject* clone() const override { return nullptr; }

	FStream* createFile(FPath* path, int32 mode, int32* error) override;
	FStream* openFile(FPath* path, int32 mode, int32* error) override;
	bool closeFile(FStream* stream) override;
	bool deleteFile(FPath* path) override;
	bool fileExists(FPath* path) override;
	bool rename(FPath* path, const char16* newName) override;
	bool move(FPath* source, FPath* target, bool updateSource) override;
	FPath* copy(FPath* source, FPath* target, ProgressHook* hook, int32* error) override;
	bool createFolder(FPath* path) override;
	bool setCurrentFolder(FPath* path) override;
	bool getVolumeName(FPath* path, String& name) override;
	bool removeFolder(FPath* path, bool recursive) override;
	bool getFileTimes(FPath* path, CmTime* modified, CmTime* created) override;
	int64 getFileSize(FPath* path) override;
	int64 getStreamSize(FStream* stream) override;
	bool makeValidName(String& name, char16 replacement, bool trim) override;
	FFileIterator* createIterator(FPath* folder, bool resolveAliases, bool skipFileTypes) override;

	virtual bool isValid() const { return underlying != nullptr; }
	using FFileSystem::setWritable;
	virtual void setWritable(bool writable);
	// The path on the underlying file system (new reference), or null when the path would
	// leave the root.
	virtual FPath* toInnerPath(FPath* path);
	// The path as this file system shows an entry of the underlying one (new reference).
	virtual FPath* toOuterPath(FPath* path);

	bool isWritableSystem() const { return (flags & kFlagWritable) != 0; }
	FFileSystem* getUnderlying() const { return underlying; }

private:
	bool canWrite() const { return underlying && isWritableSystem(); }

	FPath* original = nullptr;
	FFileSystem* underlying = nullptr;
	bool borrowed = false;
	FNPath* root = nullptr;
	uint8 flags = kFlagValid;
};

// Copies every file of a folder from one file system to the same place in another; stops at
// the first failure. True when every entry was copied.
bool copyFolderBetweenFileSystems(FFileSystem* source, FPath* folder, FFileSystem* target, ProgressHook* hook);

} // namespace Quillmark
