#pragma once
// The file system on the local disk, one per process. Paths become native paths and the
// operations work on their POSIX bytes.

#include "files/FFileSystem.h"

#include <climits>
#include <mutex>
#include <string>
#include <vector>

namespace Quillmark {

class CmContainer;
class IString;
class FNPath;
class MountObserver;

class FNFileSystem : public FFileSystem
{
public:
	SW_OBJECT_CLASS(FNFileSystem, FFileSystem)
	SW_CLASS_RECORD

	static constexpr int32 kNoCreatorCode = 0x003F3F3F;
	// UTF-8 bytes of a valid name: what the system takes of one.
	static constexpr int32 kMaxNameLength = NAME_MAX;
	// stdio buffer of the buffered file streams.
	static constexpr int32 kStreamBufferSize = 16384;

	// Drive kinds (bit values, combined into masks).
	enum DriveKind : int32
	{
		kDriveNone = 0,
		kDriveHardDisk = 2,
		kDriveRemovable = 4,
		kDriveCompactDisc = 8,
		kDriveNetwork = 32,
		kDriveArchive = 64,
		kAllShownDrives = 126,
		kHiddenDrives = int32(0x80000000)
	};

	// Error codes of failed file operations.
	enum ErrorCode : int32
	{
		kNoError = 0,
		kErrorUnexpected = -2000,
		kErrorReadWrite = -2001,
		kErrorNotFound = -2002,
		kErrorNameTooLong = -2003,
		kErrorDiskFull = -2004,
		kErrorReadOnly = -2005,
		kErrorNotAllowed = -2006
	};

	// Called once per searched folder by findAll; null for none.
	using IdleCallback = void (*)();

	// Paths inside archives are served by the archive layer above this one, which installs its
	// entry points here at start-up. Without them archive paths are refused.
	struct ArchiveAccess
	{
		// The archive that holds the path (borrowed, opened on demand) and the path inside it (a
		// new reference); false when no archive serves the path.
		bool (*resolve)(FPath* path, FFileSystem*& archive, FPath*& inner) = nullptr;
		FFileIterator* (*createIterator)(FPath* path, bool skipFileTypes) = nullptr;
		bool (*forwardPathQuery)(FPath* path) = nullptr;
		bool (*getRootUrl)(FPath* path, String& root) = nullptr;
		// Adds the root path of every open archive (new references).
		void (*collectRoots)(CmContainer& container) = nullptr;
		bool (*isRootText)(const char16* text) = nullptr;
		bool (*isAcceptedPath)(FPath* path) = nullptr;
		void (*terminate)() = nullptr;
	};
	static void setArchiveAccess(const ArchiveAccess& access);

	FNFileSystem();
	~FNFileSystem() override;

	// The process-wide file system; null outside its lifetime.
	static FNFileSystem* instance();

	// Also answers the plug-in file-system interfaces, with their face (IFileSystemImpl).
	tresult queryInterface(const FUID& iid, void** obj) override;
	// Lives for the whole process: counting is switched off.
	uint32 addRef() override { return 1; }
	uint32 release() override { return 1; }
	CmObject* clone() const override { return nullptr; }

	FStream* createFile(FPath* path, int32 mode, int32* error) override;
	FStream* openFile(FPath* path, int32 mode, int32* error) override;
	bool closeFile(FStream* stream) override;
	bool deleteFile(FPath* path) override;
	bool fileExists(FPath* path) override;
	// Replaces an item of the new name, as the system's rename does.
	bool rename(FPath* path, const char16* newName) override;
	bool move(FPath* source, FPath* target, bool updateSource) override;
	bool createFolder(FPath* path) override;
	bool setCurrentFolder(FPath* path) override;
	bool getVolumeName(FPath* path, String& name) override;
	bool removeFolder(FPath* path, bool recursive) override;
	// Local times; the creation time is the birth time where the volume keeps one, else the
	// last modification.
	bool getFileTimes(FPath* path, CmTime* modified, CmTime* created) override;
	int64 getFileSize(FPath* path) override;
	int64 getStreamSize(FStream* stream) override;
	bool pathQuery2(FPath* path) override;
	bool makeValidName(String& name, char16 replacement, bool trim) override;
	bool isWritable(FPath* path) override;
	bool setWritable(FPath* path, bool writable) override;
	FFileIterator* createIterator(FPath* folder, bool resolveAliases, bool skipFileTypes) override;

	virtual FPath* copyFileTo(FPath* source, FPath* target, ProgressHook* hook, int32 unused, bool overwrite);
	virtual bool copyFolderStructure(FPath* source, FPath* target);
	virtual bool copyFolder(FPath* source, FPath* target, int32 depth, bool overwrite);
	virtual bool removeEmptyFolders(FPath* folder);
	virtual bool isFolderEmpty(FPath* folder);
	virtual bool moveToTrash(FPath* path);
	virtual bool changeFileType(FPath* path, FPath* other);
	virtual bool folderExists(FPath* path);
	virtual bool findAll(const char16* name, FPath* folder, CmContainer* container);
	virtual bool matchNameCase(FPath* path);
	virtual bool getSizeText(FPath* path, String& text, int32 largestUnit);
	virtual bool addVolumeListener(CmObject* receiver);
	virtual bool removeVolumeListener(CmObject* receiver);
	virtual int32 getVolumes(CmContainer* container, int32 mask);
	virtual int32 getDriveKind(FPath* path);
	virtual const char16* getDriveKindName(int32 kind);
	virtual FNPath* getVolumeRoot(FPath* path);
	// On failure free is 0x7FFFFFFF.
	virtual bool getVolumeSpace(FPath* path, uint64* free, uint64* total);
	// A missing item counts as hidden.
	virtual bool isHidden(FPath* path);
	virtual FStream* openUrl(FPath* path);
	virtual bool isAbsolutePath(FPath* path);
	virtual bool isRootText(const char16* text);
	virtual bool isAcceptedPath(FPath* path);
	virtual void setCreatorCode(int32 code) { creatorCode = code; }
	virtual int32 getCreatorCode() const { return creatorCode; }

	// Several queries at once; the result is that of the time query.
	bool getItemInfo(FPath* path, CmTime* modified, CmTime* created, bool* writable, int64* size);

	// Posts "VolMount" or "VolUnmount" with the root path ("kRootPath") to every listener.
	bool broadcastVolumeChange(const char8* name, FPath* root);
	// Starts or ends the watch of the mount table that feeds the broadcast (a thread of its
	// own). The application starts it once at start-up rather than every process before main;
	// it ends with the file system at the latest. Answers whether the mounts are watched.
	bool watchMounts(bool on);
	// Reads the kind of a path that asks for it (type word negative) from the disk.
	bool refreshPathType(FPath* path);

	// Volume identity. The flags are the mount flags of statvfs (ST_RDONLY, ST_NOSUID, ...), 0
	// on failure; the disk ids are kernel block-device names ("sda1", and "sda" for the whole
	// disk), false for volumes on no block device. A volume is large-file limited when it cannot
	// hold files of 2 TB, and also when it cannot be asked.
	uint32 getVolumeFlags(FPath* path);
	bool getDiskId(FPath* path, IString* id);
	bool getWholeDiskId(FPath* path, String& id);
	bool isLargeFileLimited(FPath* path);

	// Links. A relative link text is resolved against the link's own folder.
	bool isSymbolicLink(FPath* path);
	bool readSymbolicLink(FPath* path, String& target);
	bool resolveLink(FPath* path);
	// There are no alias records here: always false.
	bool canMakeAlias(FPath* item, FPath* target) { return false; }
	bool makeSymbolicLink(FPath* target, FPath* link);

	// Desktop actions.
	bool revealInFinder(FPath* path);
	bool openWithApplication(const char16* application, FPath* path);
	bool openUrlText(const char16* text);

	// Error codes and user texts for system error numbers.
	static int32 getErrorCode(int32 systemError);
	static void getErrorText(int32 systemError, String& text);

	static void setIdleCallback(IdleCallback callback);
	static IdleCallback getIdleCallback();

protected:
	// A path inside an archive: the archive (borrowed) and the inner path (released here).
	struct ArchivePath
	{
		FFileSystem* archive = nullptr;
		FPath* inner = nullptr;
		ArchivePath() = default;
		ArchivePath(const ArchivePath&) = delete;
		ArchivePath& operator=(const ArchivePath&) = delete;
		~ArchivePath();
	};
	static bool isArchivePath(FPath* path);
	// False when the path lies in no archive that can be reached.
	static bool resolveArchivePath(FPath* path, ArchivePath& result);
	static const ArchiveAccess& archiveAccess();

	// The native path behind any path we can treat as native, with one reference for the
	// caller; null for paths inside archives and paths that are not local.
	static FNPath* toNative(FPath* path);
	// The POSIX bytes of any path we can treat as native; empty when there are none.
	static std::string posixOf(FPath* path);
	// Opens or creates the stream on a native path.
	FStream* openStream(FNPath* native, int32 mode, bool create, int32* error);

	int32 creatorCode = kNoCreatorCode;
	// Not owned. Changed on the GUI thread, read by the broadcast on the observer's thread.
	std::vector<CmObject*> volumeListeners;
	std::mutex listenerLock;
	// Watches the mount table once somebody listens; one reference.
	MountObserver* mountObserver = nullptr;
};

} // namespace Quillmark
