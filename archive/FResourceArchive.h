#pragma once
// The resource archive: one file holding a tree of named folders and files, each file's bytes
// stored whole, as they are or through the archive's compression engine. Reading, writing,
// saving after changes, building from a native folder and replacing one entry in place.

#include "archive/FResourceEntry.h"
#include "archive/ResourceCompression.h"

#include <mutex>
#include <string>
#include <vector>

namespace Quillmark {

class FResourceArchive;
class ProgressHook;
class TranslatedString;

// The hook an archive's owner installs to filter and watch what is written.
class IResourceArchivePathFilter
{
public:
	virtual ~IResourceArchivePathFilter() = default;
	// While native files and folders are added: false leaves the item out.
	virtual bool accept(const std::string& path) = 0;
	// Just before an entry's data is written into the archive's own file.
	virtual void willWriteEntry(FResourceArchive* archive, FResourceEntry* entry) = 0;
	// While saving, for an entry that cannot be read; flags comes in as 1, and saving stops
	// when bit 1 is still set on return (otherwise the entry is skipped).
	virtual void entryNotReadable(FResourceArchive* archive, FResourceEntry* entry, int32& flags) = 0;
};

class FResourceArchive : public FFileArchive
{
public:
	SW_OBJECT_CLASS(FResourceArchive, FFileArchive)
	SW_CLASS_RECORD

	static constexpr const char8* kHeaderLine = "Quillmark Resource File";
	static constexpr int32 kHeaderSize = 25;
	static constexpr int32 kTrailerSize1 = 16;
	static constexpr int32 kTrailerSize = 48;
	static constexpr int32 kCopyChunk = 65536;
	static constexpr int32 kMaxNesting = 256;
	static constexpr float kCompressionLevel = 0.5f;
	// Opening reads this much from the start and from the end of the file at once.
	static constexpr int32 kOpeningBlockSize = 4096;

	// Options of writeHeader and save.
	enum WriteOptions : int32
	{
		kUseEngine = 2
	};
	// Options of createFromFolder.
	enum FolderOptions : int32
	{
		kDescend = 1,
		kCompress = 2,
		kSkipEmptyFolders = 4
	};

	FResourceArchive() = default;
	explicit FResourceArchive(const std::string& path);
	explicit FResourceArchive(FPath* path);
	// Over a caller's stream, which the archive holds a reference to.
	explicit FResourceArchive(FStream* stream);
	~FResourceArchive() override;

	// Reading ---------------------------------------------------------------------------

	// Opens the file and reads its directory; false (and closed) for a file that is not a
	// readable resource archive or names an engine that is not available.
	bool readDirectory();
	bool open() override { return readDirectory(); }
	bool close() override;
	// What opening does first unless kNoSweep: removes the temporaries of this archive's saves and
	// its cache folders that processes no longer running left. For a reader that looks at the file
	// itself before it decides to open the archive (and then opens it with kNoSweep).
	void sweepLeftovers() const;
	// Selects the engine of the class id, or the default engine without one.
	virtual bool findCompressionEngine(const FUID* classId);
	ResourceCompressionEngine* getEngine() const { return engine; }
	int32 getVersion() const { return version; }
	// Whether the bytes start with the archive's first line.
	static bool checkHeaderLine(const uint8* bytes, int64 count);

	FResourceEntry* getRoot() const { return static_cast<FResourceEntry*>(root); }
	using FFileArchive::findNode;
	// A path of names separated by "/", in UTF-8; the root for "" or "/".
	FResourceEntry* findNode(const char8* path) const;
	// Entry streams for reading decompress compressed entries; every offset and size from the
	// directory is checked against the file before it is used.
	FStream* openFile(FPath* path, int32 mode, int32* error) override;
	// A stream over the entry's bytes (decompressed), one reference for the caller; null for a
	// folder, a missing entry or data that does not lie in the file.
	FStream* openRead(const char8* path);
	FStream* openRead(FResourceEntry* entry);
	// The stored bytes of a plain entry of the archive's own file where they lie in the opening
	// blocks kept by kKeepOpeningBlocks (what openRead would copy into a stream), else null.
	// They stay valid while the archive is open and not saved.
	const uint8* keptStoredBytes(const FResourceEntry* entry) const;
	int64 getStreamSize(FStream* entryStream) override;
	// The entry's bytes (decompressed) in a memory stream positioned at 0.
	FStream* readEntryToMemory(FResourceEntry* entry);

	FFileArchiveNode* createEntry(bool isFolder) override { return new FResourceEntry(isFolder); }
	void setPathFilter(IResourceArchivePathFilter* filter) { pathFilter = filter; }
	IResourceArchivePathFilter* getPathFilter() const { return pathFilter; }
	const std::string& getPath() const { return path; }

	// Writing ---------------------------------------------------------------------------

	// Starts a new archive file on the path with an empty root.
	bool writeHeader(int32 options, const FUID* classId);
	// Writes the directory and the trailer at the stream's position; false when a write fails.
	virtual bool writeTrailer();
	bool writeEntryData(FStream* source, FResourceEntry* entry, ProgressHook* progress);
	bool copyEntryData(FStream* source, FStream* target, FResourceEntry* entry, ProgressHook* progress);
	// Writes the changed tree to a new file and puts it in place of the old one; on failure the
	// old file stays as it was.
	bool save(int32 options, ProgressHook* progress);
	bool save() override { return save(0, nullptr); }
	bool createFromFolder(const std::string& folder, int32 options, ProgressHook* progress, const FUID* classId);
	// Replaces one entry's bytes inside an archive file: the result is written beside it, with the
	// new data streamed from the source, and takes the archive's place in one step.
	static bool replaceEntryData(const std::string& archivePath, const char8* entryPath, const std::string& sourcePath);
	// The records of the folder's children with terminators; -1 when a write fails.
	static int32 writeEntries(const FResourceEntry* folder, FStream& stream, int32 version);

	// Registers the file type "Quillmark Resource File" and its header resolver, once.
	static void registerType();

	// The translation, or the default text while none is loaded.
	static const char16* resourceText(const TranslatedString& text);
	// "Adding File: %s", the progress text of a save.
	static const TranslatedString& addingFileText();

protected:
	// Forgets the blocks that opening read (see kKeepOpeningBlocks).
	void dropOpeningBlocks();
	// Puts a closed archive on another file (a copy of the path is kept); refused while open.
	bool setArchiveFile(FPath* file);
	// A new name beside the archive for a file that is to take its place, of the form whose
	// leftovers the next open of the archive removes; empty when none can be had.
	static std::string newTemporaryPath(const std::string& archivePath);

private:
	// Reads count bytes at offset from the opening blocks when they lie in one of them, else from
	// the file (unbuffered); the number of bytes read.
	int64 readOpeningBytes(FStream& file, int64 offset, void* out, int64 count);
	// Reads as much of count as the stream gives at its position.
	static int64 readFully(FStream& file, void* out, int64 count);
	// The entry's stored bytes when they lie in an opening block and need no decompression; null
	// otherwise.
	const uint8* openingBytesOf(const FResourceEntry* entry) const;
	// A stream over a copy of those bytes, or null.
	FStream* openFromOpeningBlocks(const FResourceEntry* entry) const;
	void readEntries(const uint8* data, int64 size, int32 count);
	bool copyData(FStream* source, FStream* target, FResourceEntry* entry, ProgressHook* progress, int64 progressBase);
	bool compressData(FStream* source, FStream* target, FResourceEntry* entry, ProgressHook* progress,
	                  int64 progressBase, std::vector<uint8>& chunk);
	bool copyEntries(FResourceArchive& target, FResourceEntry* folder, ProgressHook* progress);
	bool addFolderEntries(FResourceEntry* parent, const std::string& folder, int32 options, ProgressHook* progress,
	                      char8* cancel, int32 depth);
	bool dataLiesInFile(const FResourceEntry* entry) const;
	// Whether a native file is this archive's own file or a temporary of its saves.
	bool isOwnFile(const std::string& itemPath) const;
	// The engine that reads compressed entries (one reference), or null.
	ResourceCompressionEngine* entryDecoder();
	// A stream that decompresses the entry's stored bytes as it is read, or null.
	static FStream* openDecompression(FStream* stored, FCompressionEngine* streaming, FResourceEntry* entry);
	// Temporaries that saves of this archive left in processes that no longer run.
	static void removeStaleTemporaries(const std::string& archivePath, bool folderOncePerRun = false);

	std::string path;
	ResourceCompressionEngine* engine = nullptr;
	IResourceArchivePathFilter* pathFilter = nullptr;
	std::recursive_mutex lock;
	int32 version = 0;
	int64 fileSize = 0;
	// The file's first bytes, and its last from tailStart on, as opening read them.
	std::vector<uint8> headBytes;
	std::vector<uint8> tailBytes;
	int64 tailStart = 0;
};

} // namespace Quillmark
