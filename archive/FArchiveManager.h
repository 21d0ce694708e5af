#pragma once
// Locations inside archives, written as URL texts: a scheme, "://", the archive key and the
// path inside the archive. The manager recognises such texts, splits them, and keeps the
// registry from archive key to the file system that serves the archive; an unknown key is
// tried against the plug-in virtual file systems. One manager per process.

#include "base/FLock.h"
#include "base/String.h"
#include "files/FFileSystem.h"

#include <atomic>
#include <functional>
#include <vector>

namespace Quillmark {

class CmContainer;
class FNPath;
class FPath;
class FUID;

class ArchiveEntry : public CmObject
{
public:
	SW_OBJECT_CLASS(ArchiveEntry, CmObject)

	// Makes the archive on demand; answers a new reference or null.
	using Creator = std::function<FFileSystem*()>;

	ArchiveEntry() = default;
	ArchiveEntry(const ArchiveEntry& other);
	~ArchiveEntry() override;
	CmObject* clone() const override { return new ArchiveEntry(*this); }

	String scheme;
	// Upper-case.
	String key;
	// One reference, or null.
	FFileSystem* archive = nullptr;
	int32 useCount = 0;
	Creator creator;
};

// Iterates a folder inside an archive and hands out archive URLs instead of inner paths.
class FFileIteratorUrlWrapper : public FFileIterator
{
public:
	SW_OBJECT_CLASS(FFileIteratorUrlWrapper, FFileIterator)

	FFileIteratorUrlWrapper(FPath* folder, ArchiveEntry* entry, bool skipFileTypes);
	FFileIteratorUrlWrapper(const FFileIteratorUrlWrapper& other);
	~FFileIteratorUrlWrapper() override;
	CmObject* clone() const override { return new FFileIteratorUrlWrapper(*this); }

	FPath* current() override;
	FPath* next() override;
	void reset() override;

	// The archive's own iterator behind a wrapper; any other iterator itself.
	static FFileIterator* unwrap(FFileIterator* iterator);

private:
	FPath* makeItem(FPath* innerItem);

	String prefix;
	FNPath* currentItem = nullptr;
	FFileIterator* inner = nullptr;
	bool skipFileTypes;
};

class FArchiveManager : public CmObject
{
public:
	SW_OBJECT_CLASS(FArchiveManager, CmObject)

	FArchiveManager() = default;
	FArchiveManager(const FArchiveManager& other);
	~FArchiveManager() override;
	CmObject* clone() const override { return new FArchiveManager(*this); }

	static FArchiveManager* instance();
	static void terminate();

	// URL texts ---------------------------------------------------------------------------

	// A converted URL becomes a plain path whose name is the URL text; anything else is
	// answered itself. A new reference either way; null for null.
	static FPath* toPlainPath(FPath* path);
	static bool getScheme(FPath* path, String& scheme);
	static bool getScheme(const ConstString& text, String& scheme);
	static bool getArchiveKey(FPath* path, String& key);
	// The separator defaults to "://".
	static bool extractArchiveKey(const ConstString& text, String& key, const char16* separator = nullptr);
	static bool getArchiveRootUrl(FPath* path, String& root);
	static bool getArchiveRootUrl(const ConstString& text, String& root, const char16* separator = nullptr);
	// A new path, or null.
	static FPath* getPathInArchive(FPath* path);
	static bool isArchivePath(FPath* path);
	static bool isArchivePath(const ConstString& text);
	static bool isArchiveRoot(FPath* path);
	static bool isArchiveRoot(const ConstString& text);
	static bool isAcceptedPath(FPath* path);
	static bool replaceArchiveKey(FPath* path, const ConstString& newKey);

	// Registry ----------------------------------------------------------------------------

	bool registerArchive(FFileSystem* archive, const ConstString& scheme, const ConstString& key);
	bool registerArchive(FFileSystem* archive, const ConstString& scheme, const FUID& classId);
	bool registerArchive(ArchiveEntry::Creator creator, const ConstString& scheme, const ConstString& key);
	bool unregisterArchive(const ConstString& scheme, const FUID& classId, bool force);
	bool unregisterArchive(const ConstString& scheme, const char8* classIdText, bool force);
	bool unregisterArchive(FFileSystem* archive);
	// Borrowed.
	ArchiveEntry* findEntry(const ConstString& key);
	bool isRegistered(const ConstString& key);
	bool isRegistered(FPath* path);
	bool isRegisteredUrl(const ConstString& urlText);
	// Borrowed: the registry keeps it alive.
	FFileSystem* getArchive(FPath* path, bool create);
	FFileIterator* createIterator(FPath* path, bool skipFileTypes);
	FNPath* getRootPath(const ConstString& key);
	void collectArchiveRoots(CmContainer& container);
	bool closeArchive(const ConstString& key);
	void reopenArchive(const ConstString& key);
	void releaseIdleRemovables();
	bool forwardPathQuery(FPath* path);

	int32 countEntries() const;

private:
	ArchiveEntry* findEntryLocked(const ConstString& key) const;
	bool addEntry(ArchiveEntry* entry);

	// In order of registration; one reference on each entry.
	std::vector<ArchiveEntry*> registry;
	mutable Base::Thread::FLock lock{"FLock"};
};

} // namespace Quillmark
