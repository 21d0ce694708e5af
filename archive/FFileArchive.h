#pragma once
// An archive kept in one file and seen as a file system: a tree of entries, each a folder or a
// stored file with its byte range in the archive file. Reading an entry gives a window stream
// over its bytes; writing never changes the archive file in place but gives the entry a local
// file in a private cache folder, which later reads then use. Deleting marks an entry, renaming
// renames it in the tree. A concrete format fills the tree, makes its entries and saves.

#include "archive/FStreamProxy.h"
#include "base/CmILinkedList.h"
#include "files/FFileSystem.h"

#include <atomic>
#include <initializer_list>
#include <string>
#include <vector>

namespace Quillmark {

class FConsole;
class FFileArchive;
class FNPath;
class FPath;

class FFileArchiveNode : public CmILink
{
public:
	SW_OBJECT_CLASS(FFileArchiveNode, CmILink)
	SW_CLASS_RECORD

	// Flags of the node in memory, never stored.
	enum NodeFlags : int32
	{
		kDeleted = 1,
		kLocal = 2
	};

	FFileArchiveNode() = default;
	// Copies the flags and the local file; children are cloned.
	FFileArchiveNode(const FFileArchiveNode& other);
	~FFileArchiveNode() override;

	// Same name ignoring case, and both folders or both files.
	bool isEqual(const CmObject* other) const override;
	// Folders before files, then names ignoring case.
	int32 compare(const CmObject* other) const override;
	CmObject* clone() const override = 0;

	virtual bool isFolder() const = 0;
	virtual void getDisplayName(String& out) const { out = getName(); }
	virtual void copyName(String& out) const { out = getName(); }
	virtual const String& getName() const = 0;
	virtual uint64 getNameHash() const = 0;
	// Also renews the name hash.
	virtual void setName(const char16* text) = 0;
	// Start of the stored bytes in the archive file.
	virtual int64 getOffset() const = 0;
	// Number of stored bytes.
	virtual int64 getSize() const = 0;
	// Size of the content once read (differs from the stored size for compressed entries).
	virtual int64 getDataSize() const = 0;
	virtual void describe(String& out) const;

	// 64-bit FNV-1a over the UTF-16 units as they lie in memory, low byte first.
	static uint64 hashName(const char16* units, int32 length);

	FFileArchiveNode* getParent() const { return parent; }
	void setParent(FFileArchiveNode* node) { parent = node; }
	int32 countChildren() const { return static_cast<int32>(children.size()); }
	FFileArchiveNode* getChildNode(int32 index) const
	{
		return index >= 0 && index < countChildren() ? children[static_cast<size_t>(index)] : nullptr;
	}
	// Takes over the caller's reference.
	void addChild(FFileArchiveNode* child);
	// Releases the node's reference on the child; false when it is no child of this node.
	bool removeChild(FFileArchiveNode* child);
	// The first child with this hash and exactly this name.
	FFileArchiveNode* findChild(const String& childName, uint64 hash) const;
	// The first child folder of this name, ignoring case.
	FFileArchiveNode* findChildFolder(const String& childName) const;

	int32 getNodeFlags() const { return nodeFlags; }
	void setNodeFlags(int32 value) { nodeFlags = value; }
	bool isDeleted() const { return (nodeFlags & kDeleted) != 0; }
	bool isLocal() const { return (nodeFlags & kLocal) != 0; }
	FNPath* getLocalPath() const { return localPath; }
	// Takes a reference on the path and releases the previous one.
	void setLocalPath(FNPath* path);

protected:
	FFileArchiveNode* parent = nullptr;
	std::vector<FFileArchiveNode*> children;
	int32 nodeFlags = 0;
	FNPath* localPath = nullptr;
};

class FFileArchiveIterator : public FFileIterator
{
public:
	SW_OBJECT_CLASS(FFileArchiveIterator, FFileIterator)

	FFileArchiveIterator(FFileArchive* archive, FPath* folder);
	~FFileArchiveIterator() override;

	FPath* current() override;
	FPath* next() override;
	void reset() override;

private:
	FFileArchive* archive;
	FFileArchiveNode* node = nullptr;
	int32 index = -1;
	FPath* item;
};

// A window stream that owns its own stream of the archive file and counts in the archive's
// open sub-streams while it lives. It must not outlive its archive.
class FFileArchiveSubStream : public FStreamProxy
{
public:
	SW_OBJECT_CLASS(FFileArchiveSubStream, FStreamProxy)

	FFileArchiveSubStream(FFileArchive* archive, FStream* file, int64 start, int64 length);
	~FFileArchiveSubStream() override;

	// The sub-stream owns its file: a copy would close it under the original. Refused.
	CmObject* clone() const override { return nullptr; }

private:
	FFileArchive* archive;
};

class FFileArchive : public FFileSystem
{
public:
	SW_OBJECT_CLASS(FFileArchive, FFileSystem)
	SW_CLASS_RECORD

	enum Flags : int32
	{
		kPersistentCache = 1,
		kSeparateStreams = 2,
		kBuffered = 4,
		// The archive is only looked at (a scan reads thousands): leftovers of killed saves and
		// stale caches beside it are left to its next user that writes or caches.
		kNoSweep = 8,
		// A resource archive keeps the first and last blocks its opening read until it closes
		// (otherwise only while it opens): small entries that lie in them are then read from
		// memory, without going to the file again.
		kKeepOpeningBlocks = 16,
		// One of many archives of a folder opened in turn, while moves may change the folder
		// (the picture search opens every container of a library): the folder is looked at for
		// leftovers of killed saves once per run, each open finding its own among the names
		// read then, not once per archive.
		kSweepFolderOncePerRun = 32
	};
	static constexpr int32 kBufferSize = 4096;
	static constexpr int32 kMaxLocalPathLength = 1024;
	// Nesting of the tree walks that recurse.
	static constexpr int32 kMaxDepth = 256;

	// On a file: not opened yet, buffered.
	explicit FFileArchive(FPath* archivePath = nullptr);
	// Over a caller's stream, which the archive holds a reference to.
	explicit FFileArchive(FStream* stream);
	~FFileArchive() override;

	// Copies would share the file and the tree: refused.
	CmObject* clone() const override { return nullptr; }

	// FFileSystem
	FStream* createFile(FPath* path, int32 mode, int32* error) override;
	FStream* openFile(FPath* path, int32 mode, int32* error) override;
	bool closeFile(FStream* stream) override;
	bool deleteFile(FPath* path) override;
	bool fileExists(FPath* path) override;
	bool rename(FPath* path, const char16* newName) override;
	bool getFileTimes(FPath* path, CmTime* modified, CmTime* created) override;
	int64 getFileSize(FPath* path) override;
	int64 getStreamSize(FStream* stream) override;
	FFileIterator* createIterator(FPath* folder, bool resolveAliases, bool skipFileTypes) override;

	// A query no format overrides; answers 0.
	virtual int32 getArchiveKind() { return 0; }
	// Opens the archive file; the format then reads its directory.
	virtual bool open();
	// Writes the archive; the format implements it.
	virtual bool save() { return false; }
	// Closes the file and drops the tree; the cache folder stays.
	virtual bool close();
	virtual bool isOpen() const { return stream != nullptr; }
	// Gives the entries the files of the unpacked folder beside the archive.
	virtual bool attachFolder(bool createMissing);
	virtual bool exportFile(FPath* path, FPath* destination, ProgressHook* hook);
	virtual bool exportFolder(FPath* path, FPath* destination, ProgressHook* hook);
	virtual bool setLocalFile(FPath* path, FNPath* localFile);
	// A new, unlinked node of the format's entry class with one reference; null here.
	virtual FFileArchiveNode* createEntry(bool folder) { return nullptr; }
	// A window stream over the entry's stored bytes.
	virtual FStream* openSubStream(FFileArchiveNode* node);

	bool exportAll(FPath* destination, ProgressHook* hook);
	int32 countChildren(FFileArchiveNode* node, bool countFolders, bool recursive, int64* totalSize);
	void dumpTree(FConsole* console);

	// Exact name first, then ignoring case, then the trimmed name ignoring case.
	FFileArchiveNode* findNode(FPath* path) const;
	// A path inside the archive given as its names (none holding a slash), with their hashes made
	// once: for look-ups of fixed paths done for many archives.
	class NamePath
	{
	public:
		NamePath(std::initializer_list<const char16*> names);

	private:
		friend class FFileArchive;
		std::vector<std::pair<String, uint64>> names;
	};
	// As findNode of the same path.
	FFileArchiveNode* findNode(const NamePath& path) const;
	// One step of a look-up: the child of this name, else the first whose name equals it
	// ignoring case, else the first that equals it trimmed of blanks ignoring case.
	static FFileArchiveNode* findChildNode(FFileArchiveNode* folder, const String& name, uint64 hash);
	// The children of many names, each as findChildNode finds it, in one pass over the folder's
	// children: `found` gets a node or null for each name. A look-up of each would walk the
	// children once per name. Only a name with blanks around it that matches no other way is
	// looked up on its own.
	static void findChildNodes(FFileArchiveNode* folder, const std::vector<String>& names,
	                           std::vector<FFileArchiveNode*>& found);
	// Makes the missing folders and, for a file path, the file entry; null when the format
	// cannot make entries.
	FFileArchiveNode* createNode(FPath* path);
	void buildPath(const FFileArchiveNode* node, FPath& out) const;
	// Where the entry's local file lies in the cache folder; null when the path cannot be
	// mapped safely or is too long.
	FNPath* getLocalPath(FPath* path, FFileArchiveNode* node);
	// Borrowed; null when no private cache folder can be had.
	FNPath* getCacheFolder();
	void setCacheFolder(FNPath* folder);
	bool hasArchivePath() const { return archivePath != nullptr; }
	// Lends the archive an open stream of its own file, through which opening and the entry
	// streams then read instead of opening the file anew each time; null ends the loan. The
	// archive only takes references: the lender keeps the handle and closes it after the loan.
	void lendFile(FStream* file);
	FPath* getArchivePath() const { return archivePath; }
	void getArchiveName(String& out) const;

	FFileArchiveNode* getRootNode() const { return root; }
	FStream* getStream() const { return stream; }
	int32 getFlags() const { return flags; }
	void setFlags(int32 value) { flags = value; }
	int32 countOpenSubStreams() const { return openSubStreams.load(); }

	// Whether an entry name can stand for one item on disk: not empty, not "." or "..", no "/"
	// and no NUL.
	static bool isSafeEntryName(const ConstString& name);
	// The root of every archive's cache folder, private to the user; empty when it cannot be
	// made safely.
	static std::string getPrivateCacheRoot();
	// Removes a folder and what it holds without following symbolic links.
	static bool removeTree(const std::string& path);

protected:
	friend class FFileArchiveSubStream;

	// Opens the archive file anew for reading, or null.
	FStream* openArchiveFile();
	// Removes the cache folders that archives of this name left in processes that no longer run.
	void removeStaleCaches() const;
	// Gives back a stream that the archive opened on its file or on a local file.
	static void closeStream(FStream* stream);
	bool exportChildren(FFileArchiveNode* node, FNPath* target, ProgressHook* hook, char8* cancel, int32 depth);

	FPath* archivePath = nullptr;
	FStream* stream = nullptr;
	FFileArchiveNode* root = nullptr;
	FNPath* cacheFolder = nullptr;
	int32 flags = 0;
	std::atomic<int32> openSubStreams{0};
	FStream* lentFile = nullptr;
};

} // namespace Quillmark
