#pragma once
// The URI-addressed file system that application code uses: each operation goes to the file
// system registered for the URI's scheme, with the URI's path.

#include "core/URI.h"
#include "files/fs/DirectoryEntry.h"
#include "files/fs/FileType.h"
#include "files/fs/OpenMode.h"
#include "files/fs/Result.h"
#include "files/fs/VolumeInfo.h"

#include <memory>
#include <vector>

namespace Quillmark::FS {

class IStream;

class IFilesystem
{
public:
	virtual ~IFilesystem() = default;

	virtual Result<Core::URI> absolute(const Core::URI& uri) = 0;
	virtual Result<Core::URI> canonical(const Core::URI& uri) = 0;
	virtual Result<FileType> status(const Core::URI& uri, bool followLinks) = 0;
	virtual Result<uint64> fileSize(const Core::URI& uri) = 0;
	virtual Result<TimePoint> lastWriteTime(const Core::URI& uri) = 0;
	virtual Result<bool> exists(const Core::URI& uri) = 0;
	virtual Result<bool> isRegularFile(const Core::URI& uri) = 0;
	virtual Result<bool> isDirectory(const Core::URI& uri) = 0;
	virtual Result<bool> isSymlink(const Core::URI& uri) = 0;
	virtual Result<bool> isOther(const Core::URI& uri) = 0;
	virtual Result<bool> isEmpty(const Core::URI& uri) = 0;
	// A path, not a URI.
	virtual Result<Core::Path> readSymlink(const Core::URI& uri) = 0;
	virtual Result<void> iterate(const Core::URI& uri, IterationOption options, const IterationCallback& callback) = 0;
	virtual Result<std::vector<DirectoryEntry>> glob(const Core::URI& uri, const Core::String& pattern, IterationOption options) = 0;
	virtual Result<std::vector<DirectoryEntry>> globRegEx(const Core::URI& uri, const Core::String& expression, IterationOption options) = 0;
	virtual Result<VolumeInfo> volumeInfo(const Core::URI& uri) = 0;
	virtual Result<void> setCurrentDirectory(const Core::URI& uri) = 0;
	virtual Result<void> createFile(const Core::URI& uri) = 0;
	virtual Result<std::shared_ptr<IStream>> open(const Core::URI& uri, OpenMode mode, bool buffered) = 0;
	virtual Result<void> createDirectory(const Core::URI& uri) = 0;
	virtual Result<void> createDirectories(const Core::URI& uri) = 0;
	virtual Result<void> createHardLink(const Core::URI& existing, const Core::URI& link) = 0;
	// The link's URI.
	virtual Result<Core::URI> createSymlink(const Core::URI& target, const Core::URI& link) = 0;
	virtual Result<void> copy(const Core::URI& source, const Core::URI& destination) = 0;
	virtual Result<void> copyRecursive(const Core::URI& source, const Core::URI& destination) = 0;
	virtual Result<void> rename(const Core::URI& source, const Core::URI& destination) = 0;
	virtual Result<void> remove(const Core::URI& uri) = 0;
	virtual Result<void> removeAll(const Core::URI& uri) = 0;
	virtual Result<void> setLastWriteTime(const Core::URI& uri, TimePoint time) = 0;
	virtual Result<void> moveToTrash(const Core::URI& uri) = 0;
};

} // namespace Quillmark::FS
