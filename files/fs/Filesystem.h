#pragma once
// The URI-dispatching file system, the default implementation of IFilesystem.

#include "core/NonCopyable.h"
#include "files/fs/IFilesystem.h"

namespace Quillmark::FS {

// Forwards each operation to the file system that `getResolver` finds for the URI's scheme,
// with the URI's path. A two-location operation whose second URI resolves to another file
// system than the first is refused (the first one's operation cannot reach the second).
class Filesystem : public IFilesystem, Core::NonCopyable
{
public:
	Filesystem() = default;

	Result<Core::URI> absolute(const Core::URI& uri) override;
	Result<Core::URI> canonical(const Core::URI& uri) override;
	Result<FileType> status(const Core::URI& uri, bool followLinks) override;
	Result<uint64> fileSize(const Core::URI& uri) override;
	Result<TimePoint> lastWriteTime(const Core::URI& uri) override;
	Result<bool> exists(const Core::URI& uri) override;
	Result<bool> isRegularFile(const Core::URI& uri) override;
	Result<bool> isDirectory(const Core::URI& uri) override;
	Result<bool> isSymlink(const Core::URI& uri) override;
	Result<bool> isOther(const Core::URI& uri) override;
	Result<bool> isEmpty(const Core::URI& uri) override;
	Result<Core::Path> readSymlink(const Core::URI& uri) override;
	Result<void> iterate(const Core::URI& uri, IterationOption options, const IterationCallback& callback) override;
	Result<std::vector<DirectoryEntry>> glob(const Core::URI& uri, const Core::String& pattern, IterationOption options) override;
	Result<std::vector<DirectoryEntry>> globRegEx(const Core::URI& uri, const Core::String& expression, IterationOption options) override;
	Result<VolumeInfo> volumeInfo(const Core::URI& uri) override;
	Result<void> setCurrentDirectory(const Core::URI& uri) override;
	Result<void> createFile(const Core::URI& uri) override;
	Result<std::shared_ptr<IStream>> open(const Core::URI& uri, OpenMode mode, bool buffered) override;
	Result<void> createDirectory(const Core::URI& uri) override;
	Result<void> createDirectories(const Core::URI& uri) override;
	Result<void> createHardLink(const Core::URI& existing, const Core::URI& link) override;
	Result<Core::URI> createSymlink(const Core::URI& target, const Core::URI& link) override;
	Result<void> copy(const Core::URI& source, const Core::URI& destination) override;
	Result<void> copyRecursive(const Core::URI& source, const Core::URI& destination) override;
	Result<void> rename(const Core::URI& source, const Core::URI& destination) override;
	Result<void> remove(const Core::URI& uri) override;
	Result<void> removeAll(const Core::URI& uri) override;
	Result<void> setLastWriteTime(const Core::URI& uri, TimePoint time) override;
	Result<void> moveToTrash(const Core::URI& uri) override;
};

} // namespace Quillmark::FS
