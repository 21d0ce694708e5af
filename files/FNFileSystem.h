#pragma once
// The file system on the local disk, one per process. Paths become native paths and the
// operations work on their POSIX bytes.

#include "files/FFileSystem.h"

#include <string>

namespace Quillmark {

class FNPath;

class FNFileSystem : public FFileSystem
{
public:
	SW_OBJECT_CLASS(FNFileSystem, FFileSystem)
	SW_CLASS_RECORD

	static constexpr int32 kNoCreatorCode = 0x003F3F3F;
	static constexpr int32 kMaxNameLength = 1024;

	FNFileSystem();
	~FNFileSystem() override;

	// The process-wide file system; null outside its lifetime.
	static FNFileSystem* instance();

	// Lives for the whole process: counting is switched off.
	uint32 addRef() override { return 1; }
	uint32 release() override { return 1; }
	CmObject* clone() const override { return nullptr; }

	bool deleteFile(FPath* path) override;
	bool fileExists(FPath* path) override;
	// Replaces an item of the new name, as the system's rename does.
	bool rename(FPath* path, const char16* newName) override;
	bool move(FPath* source, FPath* target, bool updateSource) override;
	bool createFolder(FPath* path) override;
	bool setCurrentFolder(FPath* path) override;
	bool removeFolder(FPath* path, bool recursive) override;
	int64 getFileSize(FPath* path) override;
	bool makeValidName(String& name, char16 replacement, bool trim) override;
	bool isWritable(FPath* path) override;
	bool setWritable(FPath* path, bool writable) override;
	FFileIterator* createIterator(FPath* folder, bool resolveAliases, bool skipFileTypes) override;

	virtual FPath* copyFileTo(FPath* source, FPath* target, ProgressHook* hook, int32 unused, bool overwrite);
	virtual bool changeFileType(FPath* path, FPath* other);
	virtual bool folderExists(FPath* path);
	virtual void setCreatorCode(int32 code) { creatorCode = code; }
	virtual int32 getCreatorCode() const { return creatorCode; }

protected:
	// The POSIX bytes of any path we can treat as native; empty when there are none.
	static std::string posixOf(FPath* path);

	int32 creatorCode = kNoCreatorCode;
};

} // namespace Quillmark
