#pragma once
// A sound container: a resource archive whose hidden folder ".quillmark" holds its archive
// information. The pack opens and checks a container, reads its information, hands the
// container's key to the compression engine it names, lists entries with the hidden ones left
// out, and builds a new version of a container from a folder, copying unchanged entries as they
// are stored.

#include "archive/FResourceArchive.h"
#include "base/FUnknown.h"
#include "library/ArchiveInfo.h"

#include <memory>
#include <string>
#include <vector>

namespace Quillmark {

class ProgressHook;
class ResourceEntryFinder;

namespace QuMedia {

class ArchiveXMLPathFilter;
class IMetadataBuilder;

class RodaridPack : public FResourceArchive
{
public:
	SW_OBJECT_CLASS_NAMED("RodaridPack", FResourceArchive)
	SW_CLASS_RECORD

	static constexpr const char8* kInfoEntry = "/.quillmark/archive_info.xml";
	static constexpr const char8* kOldInfoEntry = "/.quillmark/archive.xml";
	// Larger information entries are not read: they count as absent.
	static constexpr int64 kMaxInfoEntrySize = 1 << 20;
	// Source folders nest no deeper than this.
	static constexpr int32 kMaxFolderDepth = 256;
	static constexpr int32 kCopyBlockSize = 65536;

	// Without a file, for the class registry.
	RodaridPack();
	explicit RodaridPack(const std::string& path);
	explicit RodaridPack(FPath* path);
	// Over a caller's stream, which the pack holds a reference to.
	explicit RodaridPack(FStream* stream);
	~RodaridPack() override;

	// Packs are equal when their information has one GUID; a pack also equals an information
	// record of its GUID.
	bool isEqual(const CmObject* other) const override;
	int32 compare(const CmObject* other) const override;
	// The archive path under "Path" and the information under "ArchiveInfo".
	bool writeAttributes(FAttributes& tree) override;
	bool readAttributes(FAttributes& tree) override;
	// A pack of its own on the same file, opened when this one is open, with a copy of the
	// information and the same builders; null over a caller's stream.
	CmObject* clone() const override;

	bool pathQuery2(FPath* path) override { return true; }
	// Lists the folder with the hidden entries left out (see RodaridPackIterator).
	FFileIterator* createIterator(FPath* folder, bool resolveAliases, bool skipFileTypes) override;

	// Reads the directory and the information and hands the key to the engine; on a file, the
	// pack then holds no open file (each entry is read through a file handle of its own).
	bool open() override;
	bool close() override;
	// Selects as the resource archive does and hands over the information's key.
	bool findCompressionEngine(const FUID* classId) override;
	// The metadata entries and the information entry first, then the directory.
	bool writeTrailer() override;

	// Installs an ArchiveXMLPathFilter around the caller's filter (may be null).
	void setPathFilter(IResourceArchivePathFilter* inner);
	ArchiveXMLPathFilter* getXMLPathFilter() const { return xmlFilter.get(); }
	// The object handed to every metadata builder; one reference is kept.
	void setMetadataContext(FUnknown* context);

	const ArchiveInfo& getInfo() const { return archiveInfo; }
	// The information as open() reads it, from the file a finder has looked at, into a record
	// that holds nothing yet, as getArchiveInfo() would copy it there (ArchiveInfo::takeDocument);
	// false where open() would not take it from stored bytes in the file (no usable entry, a
	// compressed one, one outside the file) or cannot read it: such a file is opened in full.
	static bool readFoundArchiveInfo(const ResourceEntryFinder& finder, FStream& file, ArchiveInfo& info);

	virtual int32 getArchiveInfoVersion();
	// "tonecase" for layout versions below 2, else "kpxsound".
	virtual const char8* getArchiveTypeName();
	// The pack's information from the object's attributes; only the pack in memory changes.
	virtual bool setArchiveInfo(CmObject* source);
	// The object reads the pack's information from a tree.
	virtual bool getArchiveInfo(CmObject* target);
	// Writes a new version of this container from the folder: its information from the folder's
	// ".quillmark", the version number one above this pack's, entries equal to this pack's
	// copied as they are stored. The target is built beside itself and takes its place only when
	// complete; on failure it stays as it was.
	virtual bool buildNewVersion(const std::string& sourceFolder, const std::string& targetFile, ProgressHook* hook);
	virtual bool writeArchiveInfo(bool discardLocalCopy);
	// One reference is kept on each builder; the previous builders are released.
	virtual bool setMetadataBuilders(const std::vector<IMetadataBuilder*>& newBuilders);
	virtual bool readArchiveInfo();
	// True without builders; with builders, false without a context.
	virtual bool writeMetadata();
	// The text's UTF-8 bytes; false unless all were written.
	virtual bool writeText(const ConstString& text, FStream* stream);
	// The source's bytes into the archive file at its position, uncompressed; false unless every
	// byte arrived.
	virtual bool writeEntryRaw(FStream* source, FResourceEntry* entry);
	virtual bool addFolderEntries(FResourceEntry* parent, const std::string& sourceFolder, RodaridPack* target,
	                              ProgressHook* hook, int32 depth = 0);
	// The entry's stored bytes into the target at its position; false unless every byte arrived.
	virtual bool copyRawEntry(const char8* entryPath, RodaridPack* target, FResourceEntry* newEntry, ProgressHook* hook);
	// The entry's bytes as stored (not decompressed) into the stream; the count written.
	virtual int64 copyStoredBytes(const char8* entryPath, FStream* target, ProgressHook* hook);

	// The information's versions compared (see ArchiveInfo::compareVersion); the other object
	// is a pack or a record.
	int32 compareVersion(const CmObject* other) const;

	// Registers the container file types and their openers, once; the start-up procedure
	// "RodaridPack" and the application's start both call it.
	static void registerTypes();

protected:
	ArchiveInfo& editInfo() { return archiveInfo; }
	// Gives a new pack on this pack's file the information and builders, and opens it when this
	// pack is open; false (the copy to be released) when it cannot be opened.
	bool cloneInto(RodaridPack* copy) const;

private:
	void handKeyToEngine(bool whenOpened);
	FResourceEntry* usableInfoEntry(const NamePath& entryPath);
	void closeArchiveHandle();

	ArchiveInfo archiveInfo;
	std::unique_ptr<ArchiveXMLPathFilter> xmlFilter;
	FUnknown* metadataContext = nullptr;
	std::vector<IPtr<IMetadataBuilder>> builders;
};

} // namespace QuMedia

} // namespace Quillmark
