#pragma once
// One archive of the classic archive manager seen as a read-only file system of the
// URI-addressed layer: reads, listings and a few queries go to the archive's classic
// operations; everything that would change it fails with error 3.

#include "core/NonCopyable.h"
#include "files/fs/FilesystemBase.h"

namespace Quillmark {
class CmTime;
class FFileSystem;
} // namespace Quillmark

namespace Quillmark::FS {

class LegacyFilesystemWrapper : public FilesystemBase, Core::NonCopyable
{
public:
	// The archive is borrowed (the archive manager keeps it alive).
	LegacyFilesystemWrapper(FFileSystem* archive, const Core::URI& baseURI);

	FFileSystem* archive() const { return classic; }
	const Core::URI& baseURI() const { return base; }

	// The base URI with its path replaced.
	Core::URI toURI(const Core::Path& path) const override;
	bool isReadOnly() const override { return true; }
	Core::Path currentDirectory() const override { return Core::Path(); }
	Core::Path temporaryDirectory() const override { return Core::Path(); }
	const Core::String& invalidFileNameCharacters() const override;
	bool isValidFileName(const Core::String&) const override { return false; }
	Core::String makeValidFileName(const Core::String&, char8) const override { return Core::String(); }
	Result<Core::Path> canonical(const Core::Path& path) const override;
	Result<FileType> status(const Core::Path& path, bool followLinks) const override;
	Result<uint64> fileSize(const Core::Path& path) const override;
	Result<TimePoint> lastWriteTime(const Core::Path& path) const override;
	Result<bool> exists(const Core::Path& path) const override;
	Result<bool> isInTrash(const Core::Path& path) const override;
	Result<Core::Path> readSymlink(const Core::Path& path) const override;
	Result<void> iterate(const Core::Path& path, IterationOption options, const IterationCallback& callback) const override;
	Result<std::vector<Core::Path>> volumes() const override;
	Result<Core::Path> volumeOf(const Core::Path& path) const override;
	Result<VolumeInfo> volumeInfo(const Core::Path& path) const override;
	Result<std::shared_ptr<IMonitor>> monitor() override;
	Result<void> setCurrentDirectory(const Core::Path& path) override;
	Result<void> createFile(const Core::Path& path) override;
	// Reading only; the buffered flag is not used.
	Result<std::shared_ptr<IStream>> open(const Core::Path& path, OpenMode mode, bool buffered) override;
	Result<void> createDirectory(const Core::Path& path) override;
	Result<void> createDirectories(const Core::Path& path) override;
	Result<void> createHardLink(const Core::Path& existing, const Core::Path& link) override;
	Result<Core::Path> createSymlink(const Core::Path& target, const Core::Path& link) override;
	Result<void> copy(const Core::Path& source, const Core::Path& destination) override;
	Result<void> copyRecursive(const Core::Path& source, const Core::Path& destination) override;
	Result<void> rename(const Core::Path& source, const Core::Path& destination) override;
	Result<void> remove(const Core::Path& path) override;
	Result<void> removeAll(const Core::Path& path) override;
	Result<void> setLastWriteTime(const Core::Path& path, TimePoint time) override;
	Result<void> moveToTrash(const Core::Path& path) override;

private:
	FFileSystem* classic;
	Core::URI base;
};

// A classic time as a point of the system clock: its wall-clock fields read as local time.
TimePoint toTimePoint(CmTime& time);

} // namespace Quillmark::FS
