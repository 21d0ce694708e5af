#pragma once
// A look at a resource archive file for a few entries one folder below its root: the header, the
// trailer and the directory are read through the file as opening an archive reads them, and the
// entries are found as the archive's look-up finds them, but no entry tree, path or name copy is
// made. For readers that take a handful of small stored entries from many archives. Where
// opening would fail or say something (another layout, a missing engine), the look refuses and
// the caller opens the archive in full.

#include "archive/FResourceArchive.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace Quillmark {

class FStream;

class ResourceEntryFinder
{
public:
	// An entry as its directory record gives it.
	struct Record
	{
		int32 flags = 0;
		int64 offset = 0;
		int64 stored = 0;
		int64 uncompressed = 0;

		bool isFolder() const { return (flags & FResourceEntry::kFolder) != 0; }
		bool isCompressed() const { return (flags & FResourceEntry::kCompressed) != 0; }
	};

	ResourceEntryFinder() = default;
	// The records point into the finder's own blocks.
	ResourceEntryFinder(const ResourceEntryFinder&) = delete;
	ResourceEntryFinder& operator=(const ResourceEntryFinder&) = delete;

	// Reads from the stream's start and end, as FResourceArchive::readDirectory does; false for
	// a file that opening refuses (a class id naming an engine that is not there among them) and
	// for the first layout.
	bool read(FStream& file);
	// The entry "folder/name" as FFileArchive::findNode finds it: the first child of that exact
	// name, else the first equal to it ignoring case, on each level; null when there is none.
	// The names are ASCII without blanks around them.
	const Record* find(std::string_view folder, std::string_view name) const;
	// The same look-up in two halves, for readers of several entries of one folder, which look
	// the folder up once: the index of the item of that name in the folder at an index (-1 for
	// the root), -1 when there is none; and the record of the entry of that name in the item at
	// an index, null when there is none.
	int32 findChildOf(int32 folder, std::string_view name) const { return findChild(folder, name); }
	const Record* findIn(int32 folder, std::string_view name) const;
	// The entry at the end of a path of names (folders from the root, then the entry), each
	// level found as above; null when there is none or the path is empty.
	const Record* findPath(const std::vector<std::string_view>& names) const;
	// The entries of many names in one folder (its path of names as findPath takes it, empty
	// for the root), each found as find finds it, in one pass over the directory: `found` gets
	// a record or null for each name. A look-up of each would walk the directory once per name.
	// The names are ASCII, as find takes them.
	void findAll(const std::vector<std::string_view>& folder, const std::vector<std::string_view>& names,
	             std::vector<const Record*>& found) const;
	// The stored bytes of a file entry that is not compressed (or is empty): a view into the
	// blocks opening read when they lie there, else read from the file into `spill`; false when
	// they do not lie wholly in the file or cannot all be read.
	bool storedBytes(FStream& file, const Record& record, std::string_view& bytes, std::string& spill) const;

	// How many directories the finders have read in this process (tests count them).
	static uint64 directoriesRead();

private:
	struct Item
	{
		Record record;
		int32 parent; // index of its folder's item, -1 for the root
		const uint8* name; // the stored bytes, in the directory
		uint32 nameLength;
		uint32 markLength; // of a byte order mark in front
		bool plain; // behind the mark, ASCII that every code page reads as it is
	};

	int64 readOpeningBytes(FStream& file, int64 offset, void* out, int64 count) const;
	const uint8* inBlocks(int64 offset, int64 count) const;
	void readEntries(const uint8* data, int64 size, int32 count);
	int32 findChild(int32 parent, std::string_view name) const;

	std::array<uint8, FResourceArchive::kOpeningBlockSize> head;
	std::array<uint8, FResourceArchive::kOpeningBlockSize> tail;
	int64 headCount = 0;
	int64 tailStart = 0;
	int64 tailCount = 0;
	int64 fileSize = 0;
	int32 version = 0;
	// The directory when it lies in neither block.
	std::vector<uint8> directory;
	std::vector<Item> items;
	// The folders open while the directory is read, innermost last; a finder that reads many
	// archives keeps its room for them and for the items.
	std::vector<int32> openFolders;
};

} // namespace Quillmark
