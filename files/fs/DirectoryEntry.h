#pragma once
// One entry of a folder listing, the listing options and the listing callback.

#include "core/Path.h"
#include "files/fs/FileType.h"

#include <functional>

namespace Quillmark::FS {

class FilesystemBase;

enum class IterationOption : uint32
{
	none = 0,
	// Descend into sub-directories.
	recursive = 1,
	// After an entry that is a symbolic link to a directory, list that directory too.
	followSymlinks = 2,
	// An entry that cannot be read is skipped instead of ending the listing with its error.
	skipErrors = 4
};

constexpr IterationOption operator|(IterationOption a, IterationOption b)
{
	return static_cast<IterationOption>(static_cast<uint32>(a) | static_cast<uint32>(b));
}

constexpr IterationOption operator&(IterationOption a, IterationOption b)
{
	return static_cast<IterationOption>(static_cast<uint32>(a) & static_cast<uint32>(b));
}

constexpr bool hasOption(IterationOption options, IterationOption bit)
{
	return (static_cast<uint32>(options) & static_cast<uint32>(bit)) != 0;
}

struct DirectoryEntry
{
	// The full path of the entry, not only its name.
	Core::Path path;
	FileType type = FileType::none;
	// The listing's own handle of the folder the entry lies in, so that a reader can open the
	// entry by its name instead of looking up every folder of its path again; good only while the
	// listing stands on the entry (the listing closes it), and -1 where the listing has none.
	int folderHandle = -1;

	// The end of a listing: an empty path and kind none.
	bool isEnd() const { return type == FileType::none && path.text().empty(); }

	bool operator==(const DirectoryEntry& other) const { return type == other.type && path == other.path; }
	bool operator!=(const DirectoryEntry& other) const { return !(*this == other); }
};

// Called for each entry; false stops the listing (which is no failure).
using IterationCallback = std::function<bool(const FilesystemBase& filesystem, const DirectoryEntry& entry)>;

} // namespace Quillmark::FS
