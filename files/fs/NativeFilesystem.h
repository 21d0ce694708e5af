#pragma once
// The local file system of the URI-addressed file layer, and the handler through which the
// resolver hands it out for URIs without a scheme and with "file". Paths are UTF-8 POSIX path
// texts. Platform failures carry errno in the system category: with its description where the
// platform would describe the failure, without one where it would only answer no.

#include "core/NonCopyable.h"
#include "files/fs/FilesystemBase.h"
#include "files/fs/IHandler.h"

namespace Quillmark::FS {

class IResolver;

class NativeFilesystem : public FilesystemBase, Core::NonCopyable
{
public:
	// The one instance of the process: made on first use, never destroyed.
	static NativeFilesystem& instance();

	Core::URI toURI(const Core::Path& path) const override;
	bool isReadOnly() const override;
	Core::Path currentDirectory() const override;
	// The user's own temporary folder.
	Core::Path temporaryDirectory() const override;
	const Core::String& invalidFileNameCharacters() const override;
	bool isValidFileName(const Core::String& name) const override;
	Core::String makeValidFileName(const Core::String& name, char8 replacement) const override;

	// Links resolved by the path text alone: components that exist are followed, the rest is
	// kept as written, "." and ".." are folded. Never fails.
	Result<Core::Path> canonical(const Core::Path& path) const override;
	// A FIFO is `unknown`.
	Result<FileType> status(const Core::Path& path, bool followLinks) const override;
	Result<uint64> fileSize(const Core::Path& path) const override;
	// Whole seconds (truncated toward zero).
	Result<TimePoint> lastWriteTime(const Core::Path& path) const override;
	// A dangling link counts as absent.
	Result<bool> exists(const Core::Path& path) const override;
	// Inside the "files" folder of the user's trash (the trash folders themselves are not).
	Result<bool> isInTrash(const Core::Path& path) const override;
	Result<Core::Path> readSymlink(const Core::Path& path) const override;
	// An empty callback is an invalid argument (generic EINVAL).
	Result<void> iterate(const Core::Path& path, IterationOption options, const IterationCallback& callback) const override;
	// Mount points of the visible mounts (no kernel views, no system mounts).
	Result<std::vector<Core::Path>> volumes() const override;
	// The longest volume root that the path text begins with (a plain text prefix); empty for a
	// relative path or when nothing matches.
	Result<Core::Path> volumeOf(const Core::Path& path) const override;
	// A volume without a block device or network share has kind Unknown and counts as read-only.
	Result<VolumeInfo> volumeInfo(const Core::Path& path) const override;
	// A new monitor bound to this file system.
	Result<std::shared_ptr<IMonitor>> monitor() override;

	Result<void> setCurrentDirectory(const Core::Path& path) override;
	// An existing file is replaced by an empty one.
	Result<void> createFile(const Core::Path& path) override;
	Result<std::shared_ptr<IStream>> open(const Core::Path& path, OpenMode mode, bool buffered) override;
	Result<void> createDirectory(const Core::Path& path) override;
	Result<void> createDirectories(const Core::Path& path) override;
	Result<void> createHardLink(const Core::Path& existing, const Core::Path& link) override;
	Result<Core::Path> createSymlink(const Core::Path& target, const Core::Path& link) override;
	// A file, a link (as a link) or a folder without its content; the destination must not exist.
	Result<void> copy(const Core::Path& source, const Core::Path& destination) override;
	// The whole tree; the destination must not exist.
	Result<void> copyRecursive(const Core::Path& source, const Core::Path& destination) override;
	// Never replaces an existing destination; across volumes the item is copied, then removed.
	Result<void> rename(const Core::Path& source, const Core::Path& destination) override;
	// A file, a link or an empty folder; a folder with content is not touched.
	Result<void> remove(const Core::Path& path) override;
	Result<void> removeAll(const Core::Path& path) override;
	// Whole seconds (truncated toward zero).
	Result<void> setLastWriteTime(const Core::Path& path, TimePoint time) override;
	Result<void> moveToTrash(const Core::Path& path) override;

	// The block size of a buffered handle over a file whose volume reports `ioBlockSize`
	// (0: unknown): 8 times that when it stays below 16384, else 16384; 8192 when unknown.
	static size_t bufferedBlockSize(int64 ioBlockSize);

private:
	NativeFilesystem() = default;
};

class NativeFilesystemHandler : public IHandler
{
public:
	// Registers itself with the resolver for the empty scheme and for "file".
	explicit NativeFilesystemHandler(IResolver& resolver);
	// Unregisters itself.
	~NativeFilesystemHandler() override;

	// The native file system, whatever the URI.
	Result<FilesystemBase*> getFilesystem(const Core::URI& uri) override;

private:
	IResolver& resolver;
};

} // namespace Quillmark::FS
