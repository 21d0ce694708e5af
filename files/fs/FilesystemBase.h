#pragma once
// A path-addressed file system of the URI-addressed file layer. Paths carry no scheme. The
// derived queries (kinds, emptiness, matching, the absent monitor) are implemented here once on
// top of the primitives each file system supplies; a file system that overrides a primitive
// changes them too.

#include "core/Path.h"
#include "core/URI.h"
#include "files/fs/DirectoryEntry.h"
#include "files/fs/FileType.h"
#include "files/fs/OpenMode.h"
#include "files/fs/Result.h"
#include "files/fs/VolumeInfo.h"

#include <memory>
#include <vector>

namespace Quillmark::FS {

class IMonitor;
class IStream;

class FilesystemBase
{
public:
	virtual ~FilesystemBase() = default;

	virtual Core::URI toURI(const Core::Path& path) const = 0;
	virtual bool isReadOnly() const = 0;
	// Empty when the file system has none.
	virtual Core::Path currentDirectory() const = 0;
	virtual Core::Path temporaryDirectory() const = 0;
	// The characters a single file name may not contain.
	virtual const Core::String& invalidFileNameCharacters() const = 0;
	virtual bool isValidFileName(const Core::String& name) const = 0;
	virtual Core::String makeValidFileName(const Core::String& name, char8 replacement) const = 0;

	// The path made absolute against `currentDirectory`.
	virtual Core::Path absolute(const Core::Path& path) const;
	// The path with symbolic links resolved.
	virtual Result<Core::Path> canonical(const Core::Path& path) const = 0;
	// A missing item is an error.
	virtual Result<FileType> status(const Core::Path& path, bool followLinks) const = 0;
	virtual Result<uint64> fileSize(const Core::Path& path) const = 0;
	virtual Result<TimePoint> lastWriteTime(const Core::Path& path) const = 0;
	virtual Result<bool> exists(const Core::Path& path) const = 0;
	virtual Result<bool> isRegularFile(const Core::Path& path) const;
	virtual Result<bool> isDirectory(const Core::Path& path) const;
	virtual Result<bool> isSymlink(const Core::Path& path) const;
	virtual Result<bool> isOther(const Core::Path& path) const;
	// A directory without entries (or one that cannot be listed) or a file of size 0.
	virtual Result<bool> isEmpty(const Core::Path& path) const;
	virtual Result<bool> isInTrash(const Core::Path& path) const = 0;
	// The stored target text of a symbolic link.
	virtual Result<Core::Path> readSymlink(const Core::Path& path) const = 0;
	// Success when the listing ended or the callback stopped it.
	virtual Result<void> iterate(const Core::Path& path, IterationOption options, const IterationCallback& callback) const = 0;
	// Entries whose names match the wildcard pattern (? * [! ]), in listing order.
	virtual Result<std::vector<DirectoryEntry>> glob(const Core::Path& path, const Core::String& pattern, IterationOption options) const;
	// Entries whose whole names match the regular expression (ECMAScript grammar).
	virtual Result<std::vector<DirectoryEntry>> globRegEx(const Core::Path& path, const Core::String& expression, IterationOption options) const;
	// The roots of the mounted volumes.
	virtual Result<std::vector<Core::Path>> volumes() const = 0;
	virtual Result<Core::Path> volumeOf(const Core::Path& path) const = 0;
	virtual Result<VolumeInfo> volumeInfo(const Core::Path& path) const = 0;
	// The base has none: error 1 "no monitor available".
	virtual Result<std::shared_ptr<IMonitor>> monitor();

	virtual Result<void> setCurrentDirectory(const Core::Path& path) = 0;
	// An empty file.
	virtual Result<void> createFile(const Core::Path& path) = 0;
	// Buffered asks for a buffered handle over the file.
	virtual Result<std::shared_ptr<IStream>> open(const Core::Path& path, OpenMode mode, bool buffered) = 0;
	virtual Result<void> createDirectory(const Core::Path& path) = 0;
	// The directory and any missing parents.
	virtual Result<void> createDirectories(const Core::Path& path) = 0;
	virtual Result<void> createHardLink(const Core::Path& existing, const Core::Path& link) = 0;
	// Answers the link's path.
	virtual Result<Core::Path> createSymlink(const Core::Path& target, const Core::Path& link) = 0;
	// The item without a directory's content.
	virtual Result<void> copy(const Core::Path& source, const Core::Path& destination) = 0;
	virtual Result<void> copyRecursive(const Core::Path& source, const Core::Path& destination) = 0;
	virtual Result<void> rename(const Core::Path& source, const Core::Path& destination) = 0;
	// The item without a directory's content.
	virtual Result<void> remove(const Core::Path& path) = 0;
	virtual Result<void> removeAll(const Core::Path& path) = 0;
	virtual Result<void> setLastWriteTime(const Core::Path& path, TimePoint time) = 0;
	virtual Result<void> moveToTrash(const Core::Path& path) = 0;
};

} // namespace Quillmark::FS
