/*
 * Carries out file operations with POSIX calls, turning each outcome into a Result. Static
 * initialization passes on an install function; once called, it creates the handler, which
 * registers with the resolver and answers each URI with the one shared file system. Several
 * queries first resolve links in the path text and then lstat the outcome, so they describe the
 * target and not the link. Copying, removing and renaming rest on helpers that answer false and
 * leave the reason in errno, so a caller must build its Error before another system call
 * overwrites it. A rename across volumes chains the copy and remove helpers.
 */
#include "files/fs/NativeFilesystem.h"

#include "files/fs/BufferedFileHandle.h"
#include "files/fs/FileHandle.h"
#include "files/fs/FileNameRules.h"
#include "files/fs/IResolver.h"
#include "files/fs/Iterator.h"
#include "files/fs/NativeIterator.h"
#include "files/fs/NativeMonitor.h"
#include "files/fs/PathText.h"
#include "files/fs/Resolver.h"
#include "platform/host/HostFiles.h"
#include "platform/host/HostTrash.h"
#include "platform/host/HostVolumes.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#ifndef RENAME_NOREPLACE
// Stands in for C library headers that do not define the flag; the value must match the kernel's,
// because it is passed to the raw system call.
#define RENAME_NOREPLACE (1 << 0)
#endif
#include <sys/syscall.h>

namespace Quillmark::FS {

namespace {

// Links a text may pass through before the rest of it is kept as written (the system's own limit).
constexpr int kMaxLinks = 40;

// A failure the platform would describe: errno with its description.
Error describedError(int error)
{
	return systemError(error, std::strerror(error));
}

Error describedErrno()
{
	// An errno of 0 would be described as a success, so a failure that left none is reported as
	// EIO. Call this directly after the failing call.
	return describedError(errno ? errno : EIO);
}

// A failure the platform only answers no to: errno without a text.
Error plainErrno()
{
	return errnoError();
}

// Splits at slashes and drops empty parts, so "/a//b/" gives "a" and "b". The leading slash is
// lost here; a caller that cares whether the path was absolute must look at the text itself.
std::vector<std::string> components(const std::string& text)
{
	std::vector<std::string> parts;
	size_t start = 0;
	while(start <= text.size())
	{
		size_t end = text.find('/', start);
		if(end == std::string::npos)
			end = text.size();
		if(end > start)
			parts.push_back(text.substr(start, end - start));
		start = end + 1;
	}
	return parts;
}

// Works through the components from left to right, replacing each link by the components of its
// target. With "/a/l/c" and l pointing to "../x", "a" is kept, l puts ".." and "x" in front of
// "c", ".." removes "a", and the result is "/x/c". Because links are replaced before a following
// ".." is folded, "l/.." means the parent of the target and not the folder holding l.
std::string resolveLinksInText(const std::string& path)
{
	// An empty path stays empty, while a path that folds away to nothing, such as "a/..", becomes
	// "." at the end.
	if(path.empty())
		return path;
	bool absolute = path[0] == '/';
	std::vector<std::string> done;
	std::vector<std::string> left = components(path);
	std::reverse(left.begin(), left.end()); // taken from the back
	int links = 0;
	// The text of the part resolved so far with the next component added; it is what lstat and
	// readlink are asked about.
	auto current = [&](const std::string& next)
	{
		std::string text = absolute ? "/" : "";
		for(const std::string& part : done)
			text += part + "/";
		return text + next;
	};
	while(!left.empty())
	{
		std::string part = std::move(left.back());
		left.pop_back();
		if(part == ".")
			continue;
		if(part == "..")
		{
			// A ".." removes the last kept component. With nothing to remove it is dropped at the
			// root, but kept in a relative path, so "../../a" keeps both.
			if(!done.empty() && done.back() != "..")
				done.pop_back();
			else if(!absolute)
				done.push_back(part);
			continue;
		}
		std::string candidate = current(part);
		struct stat info;
		// A component that cannot be examined, for instance because it does not exist, is kept as
		// an ordinary name. The limit also ends cycles: a link to itself is followed 40 times and
		// then kept, so a later lstat sees a symlink instead of failing.
		if(links < kMaxLinks && ::lstat(candidate.c_str(), &info) == 0 && S_ISLNK(info.st_mode))
		{
			char target[PATH_MAX];
			ssize_t length = ::readlink(candidate.c_str(), target, sizeof(target) - 1);
			if(length > 0)
			{
				++links;
				std::string text(target, static_cast<size_t>(length));
				if(text[0] == '/')
				{
					// An absolute target starts again from the root, so everything gathered before
					// it no longer counts; a relative one continues from the link's own folder.
					absolute = true;
					done.clear();
				}
				std::vector<std::string> more = components(text);
				// The target goes on the back in reverse, so its first component is taken next and
				// its own links and ".." are handled like any others.
				left.insert(left.end(), more.rbegin(), more.rend());
				continue;
			}
		}
		done.push_back(std::move(part));
	}
	std::string result = absolute ? "/" : "";
	for(size_t i = 0; i < done.size(); ++i)
		result += (i ? "/" : "") + done[i];
	return result.empty() ? "." : result;
}

FileType typeOfMode(mode_t mode)
{
	if(S_ISREG(mode))
		return FileType::regular;
	if(S_ISDIR(mode))
		return FileType::directory;
	if(S_ISLNK(mode))
		return FileType::symlink;
	if(S_ISSOCK(mode))
		return FileType::socket;
	if(S_ISBLK(mode))
		return FileType::block;
	if(S_ISCHR(mode))
		return FileType::character;
	return FileType::unknown;
}

// Creates the destination and fills it in blocks of 64 KiB. On failure after the creation the
// partial file is removed, and errno still tells the original reason.
bool copyFileContents(const std::string& source, const std::string& destination, const struct stat& info)
{
	int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
	if(in < 0)
		return false;
	// O_EXCL makes the call fail if the destination has appeared since the caller looked, so an
	// existing file is never overwritten. A source mode without write permission is no obstacle:
	// the descriptor that creates the file can write all the same.
	int out = ::open(destination.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, info.st_mode & 07777);
	if(out < 0)
	{
		// The close may change errno, so the reason for the failed open is put back after it.
		int error = errno;
		::close(in);
		errno = error;
		return false;
	}
	std::unique_ptr<char[]> buffer(new char[1 << 16]);
	bool ok = true;
	while(ok)
	{
		ssize_t count = ::read(in, buffer.get(), 1 << 16);
		if(count < 0 && errno == EINTR)
			continue;
		if(count <= 0)
		{
			ok = count == 0;
			break;
		}
		for(ssize_t written = 0; written < count;)
		{
			// A write may take fewer bytes than asked for, so the loop goes on from where it
			// stopped.
			ssize_t now = ::write(out, buffer.get() + written, static_cast<size_t>(count - written));
			if(now < 0 && errno == EINTR)
				continue;
			if(now <= 0)
			{
				ok = false;
				break;
			}
			written += now;
		}
	}
	int error = errno;
	::close(in);
	// Some file systems report a failed write only on close, so the copy counts as good only after
	// this succeeds. An earlier error takes precedence over one from here.
	if(::close(out) != 0 && ok)
	{
		ok = false;
		error = errno;
	}
	if(!ok)
	{
		::unlink(destination.c_str());
		errno = error;
	}
	return ok;
}

void copyTimes(const std::string& destination, const struct stat& info)
{
	// Access time first, then modification time, as utimensat expects. Its result is not looked
	// at: a copy whose times cannot be set still counts as made.
	struct timespec times[2] = {info.st_atim, info.st_mtim};
	::utimensat(AT_FDCWD, destination.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

// Copies the item; a folder's content only when recursive. Links are copied as links.
// Calls visit with the name of each entry of the folder ("." and ".." left out) until it answers
// false; false when the folder cannot be listed or a visit failed, with errno from the failure.
template <class Visit>
bool forEachChild(const std::string& folder, Visit visit)
{
	DIR* listing = ::opendir(folder.c_str());
	if(!listing)
		return false;
	bool ok = true;
	while(ok)
	{
		// readdir answers null both at the end and on an error; only an errno cleared beforehand
		// tells the two apart.
		errno = 0;
		dirent* item = ::readdir(listing);
		if(!item)
		{
			ok = errno == 0;
			break;
		}
		const char* name = item->d_name;
		if(name[0] == '.' && (!name[1] || (name[1] == '.' && !name[2])))
			continue;
		ok = visit(name);
	}
	// closedir may overwrite the reason left by readdir or by the visit, which the callers report.
	int error = errno;
	::closedir(listing);
	errno = error;
	return ok;
}

bool copyItem(const std::string& source, const std::string& destination, bool recursive)
{
	struct stat info;
	if(::lstat(source.c_str(), &info) != 0)
		return false;
	struct stat existing;
	// lstat also finds a dangling link, so even that counts as an existing destination.
	if(::lstat(destination.c_str(), &existing) == 0)
	{
		errno = EEXIST;
		return false;
	}
	if(S_ISLNK(info.st_mode))
	{
		// readlink does not terminate the text; one byte is held back for the zero written below.
		char target[PATH_MAX];
		ssize_t length = ::readlink(source.c_str(), target, sizeof(target) - 1);
		if(length < 0)
			return false;
		target[length] = 0;
		return ::symlink(target, destination.c_str()) == 0;
	}
	if(S_ISREG(info.st_mode))
	{
		if(!copyFileContents(source, destination, info))
			return false;
		copyTimes(destination, info);
		return true;
	}
	// FIFOs, sockets and devices are not copied. Inside a recursive copy, meeting one stops the
	// whole copy with this error.
	if(!S_ISDIR(info.st_mode))
	{
		errno = ENOTSUP;
		return false;
	}
	// The owner gets full access for now, or the entries of a read-only folder (say 0555) could
	// not be created in the copy. The chmod after the content sets the source's exact permissions,
	// including bits the umask held back here.
	if(::mkdir(destination.c_str(), (info.st_mode & 07777) | S_IRWXU) != 0)
		return false;
	if(recursive)
	{
		bool copied = forEachChild(source, [&](const char* name) {
			return copyItem(source + "/" + name, destination + "/" + name, true);
		});
		if(!copied)
			return false;
	}
	::chmod(destination.c_str(), info.st_mode & 07777);
	// Must come after the content, since creating entries changes the folder's modification time.
	copyTimes(destination, info);
	return true;
}

// Deletes depth first, because rmdir takes only empty folders, and stops at the first failure with
// the rest left in place. The lstat keeps it from entering linked folders: a link is unlinked and
// its target is untouched.
bool removeTree(const std::string& path)
{
	struct stat info;
	if(::lstat(path.c_str(), &info) != 0)
		return false;
	if(!S_ISDIR(info.st_mode))
		return ::unlink(path.c_str()) == 0;
	if(!forEachChild(path, [&](const char* name) { return removeTree(path + "/" + name); }))
		return false;
	return ::rmdir(path.c_str()) == 0;
}

bool renameWithoutReplacing(const char* source, const char* destination)
{
	// The kernel tests for the destination and renames in one step, so nothing can appear in
	// between.
	if(::syscall(SYS_renameat2, AT_FDCWD, source, AT_FDCWD, destination, RENAME_NOREPLACE) == 0)
		return true;
	// EINVAL and ENOSYS can mean that the flag or the call is not supported. Other errors, such as
	// EEXIST or EXDEV, are final here, and rename() relies on seeing EXDEV.
	if(errno != EINVAL && errno != ENOSYS)
		return false;
	// File systems without the flag: test first (a small window remains).
	struct stat info;
	if(::lstat(destination, &info) == 0)
	{
		errno = EEXIST;
		return false;
	}
	return ::rename(source, destination) == 0;
}

class NativeHandlerHolder
{
public:
	static void install(IResolver& resolver)
	{
		// Made with the resolver of the first call; later calls change nothing. The handler lives
		// until static destruction, where its destructor still calls that resolver.
		static std::unique_ptr<NativeFilesystemHandler> handler;
		if(!handler)
			handler = std::make_unique<NativeFilesystemHandler>(resolver);
	}
};

// Its constructor runs during static initialization, so linking this file in is enough to make the
// installer known.
struct Registration
{
	Registration() { setNativeHandlerInstaller(&NativeHandlerHolder::install); }
} registration;

} // namespace

// ---- handler ----

NativeFilesystemHandler::NativeFilesystemHandler(IResolver& resolver) : resolver(resolver)
{
	resolver.registerFilesystem(Core::String(), this);
	resolver.registerFilesystem("file", this);
}

NativeFilesystemHandler::~NativeFilesystemHandler()
{
	// The resolver was given a bare pointer to this handler, so it must be told before the handler
	// goes away.
	resolver.unregisterFilesystem(this);
}

Result<FilesystemBase*> NativeFilesystemHandler::getFilesystem(const Core::URI&)
{
	return static_cast<FilesystemBase*>(&NativeFilesystem::instance());
}

// ---- file system ----

NativeFilesystem& NativeFilesystem::instance()
{
	// Never deleted, so destructors of other static objects can still use it at exit.
	static NativeFilesystem* filesystem = new NativeFilesystem;
	return *filesystem;
}

Core::URI NativeFilesystem::toURI(const Core::Path& path) const
{
	return Core::URI::fromPath(path.text());
}

bool NativeFilesystem::isReadOnly() const
{
	return false;
}

Core::Path NativeFilesystem::currentDirectory() const
{
	char buffer[PATH_MAX];
	// If the working directory cannot be determined, for instance because it was removed, the
	// result is an empty path and not an error.
	return Core::Path(::getcwd(buffer, sizeof(buffer)) ? Core::String(buffer) : Core::String());
}

Core::Path NativeFilesystem::temporaryDirectory() const
{
	return Core::Path(Host::temporaryFolder());
}

const Core::String& NativeFilesystem::invalidFileNameCharacters() const
{
	return nativeInvalidFileNameCharacters();
}

bool NativeFilesystem::isValidFileName(const Core::String& name) const
{
	return isValidNativeFileName(name);
}

Core::String NativeFilesystem::makeValidFileName(const Core::String& name, char8 replacement) const
{
	return makeValidNativeFileName(name, replacement);
}

Result<Core::Path> NativeFilesystem::canonical(const Core::Path& path) const
{
	return Core::Path(resolveLinksInText(path.text()));
}

Result<FileType> NativeFilesystem::status(const Core::Path& path, bool followLinks) const
{
	// With links followed, a dangling link fails, because the resolved target does not exist.
	// Without them, the link itself is described.
	std::string text = followLinks ? resolveLinksInText(path.text()) : path.text();
	struct stat info;
	if(::lstat(text.c_str(), &info) != 0)
		return describedErrno();
	return typeOfMode(info.st_mode);
}

Result<uint64> NativeFilesystem::fileSize(const Core::Path& path) const
{
	std::string text = resolveLinksInText(path.text());
	struct stat info;
	if(::lstat(text.c_str(), &info) != 0)
		return describedErrno();
	return static_cast<uint64>(info.st_size);
}

Result<TimePoint> NativeFilesystem::lastWriteTime(const Core::Path& path) const
{
	std::string text = resolveLinksInText(path.text());
	struct stat info;
	if(::lstat(text.c_str(), &info) != 0)
		return describedErrno();
	// Times before 1970 have negative seconds plus a positive fraction: 1.5 seconds before is
	// stored as -2 s and 500000000 ns. Adding one gives -1, the truncation toward zero that
	// setLastWriteTime() also uses.
	int64 seconds = info.st_mtim.tv_sec;
	if(seconds < 0 && info.st_mtim.tv_nsec > 0)
		++seconds; // toward zero
	return TimePoint(std::chrono::seconds(seconds));
}

Result<bool> NativeFilesystem::exists(const Core::Path& path) const
{
	struct stat info;
	// Any failure of stat, a denied search permission included, answers false; the Result never
	// carries an error.
	return !path.text().empty() && ::stat(path.text().c_str(), &info) == 0;
}

Result<bool> NativeFilesystem::isInTrash(const Core::Path& path) const
{
	std::string text = resolveLinksInText(path.text());
	struct stat info;
	if(::lstat(text.c_str(), &info) != 0)
		return describedErrno();
	return Host::isInTrash(text.c_str());
}

Result<Core::Path> NativeFilesystem::readSymlink(const Core::Path& path) const
{
	std::vector<char> buffer(256);
	while(true)
	{
		ssize_t length = ::readlink(path.text().c_str(), buffer.data(), buffer.size());
		if(length < 0)
			return describedErrno();
		// A length equal to the buffer size may mean a cut-off target, so only a shorter one is
		// accepted. Otherwise the buffer grows fourfold, from 256 bytes up to 1 MiB, where a still
		// full buffer gives up.
		if(static_cast<size_t>(length) < buffer.size())
			return Core::Path(Core::String(buffer.data(), static_cast<size_t>(length)));
		if(buffer.size() >= (1u << 20))
			return describedError(ENAMETOOLONG);
		buffer.resize(buffer.size() * 4);
	}
}

Result<void> NativeFilesystem::iterate(const Core::Path& path, IterationOption options, const IterationCallback& callback) const
{
	if(!callback)
		return genericError(EINVAL, "invalid argument");
	Iterator iterator(std::make_shared<Detail::Iterator>(path.text(), options));
	if(!iterator.status())
		return iterator.status();
	// A callback that answers false ends the walk early, and that counts as success. When the walk
	// runs to its end, the iterator's status is the answer, so an error it holds reaches the
	// caller.
	for(const Iterator end; iterator != end; iterator.increment())
		if(!callback(*this, *iterator))
			return Result<void>();
	return iterator.status();
}

Result<std::vector<Core::Path>> NativeFilesystem::volumes() const
{
	std::vector<Host::MountEntry> table;
	if(!Host::readMountInfo(table))
		return describedErrno();
	std::vector<Core::Path> result;
	for(const Host::MountEntry& entry : Host::visibleMounts(table))
		result.emplace_back(entry.mountPoint);
	return result;
}

Result<Core::Path> NativeFilesystem::volumeOf(const Core::Path& path) const
{
	const std::string& text = path.text();
	if(!isAbsolutePath(text))
		return Core::Path();
	// An unreadable mount table is answered like a path without a match: an empty path, no error.
	Result<std::vector<Core::Path>> roots = volumes();
	if(!roots)
		return Core::Path();
	const Core::Path* best = nullptr;
	for(const Core::Path& root : *roots)
	{
		const std::string& candidate = root.text();
		// For "/home/a" both "/" and "/home" match, and the longer one wins, whatever the order of
		// the mounts.
		if(!candidate.empty() && text.compare(0, candidate.size(), candidate) == 0 &&
		   (!best || candidate.size() > best->text().size()))
			best = &root;
	}
	return best ? *best : Core::Path();
}

Result<VolumeInfo> NativeFilesystem::volumeInfo(const Core::Path& path) const
{
	// The item itself must exist: the host would place a missing one in its nearest folder.
	struct stat item;
	if(::lstat(path.text().c_str(), &item) != 0)
		return describedErrno();
	Host::VolumeFacts facts;
	if(!Host::volumeOfPath(path.text(), facts))
		return describedErrno();
	VolumeInfo info;
	info.totalCapacity = facts.totalBytes;
	info.availableCapacity = facts.availableBytes;
	if(!facts.hasDevice)
	{
		// Nothing a disk service would know: the answer of a volume without a disk.
		info.readOnly = true;
		return info;
	}
	switch(facts.media)
	{
		case Host::VolumeMedia::kDisk: info.kind = VolumeKind::Disk; break;
		case Host::VolumeMedia::kDiskImage: info.kind = VolumeKind::DiskImage; break;
		case Host::VolumeMedia::kOptical: info.kind = VolumeKind::Optical; break;
		case Host::VolumeMedia::kNetwork: info.kind = VolumeKind::Network; break;
		default: info.kind = VolumeKind::Unknown; break;
	}
	info.removable = facts.removable;
	info.ejectable = facts.ejectable;
	info.external = facts.external;
	info.readOnly = facts.readOnly;
	return info;
}

Result<std::shared_ptr<IMonitor>> NativeFilesystem::monitor()
{
	return std::shared_ptr<IMonitor>(std::make_shared<Detail::NativeMonitor>(*this));
}

Result<void> NativeFilesystem::setCurrentDirectory(const Core::Path& path)
{
	if(::chdir(path.text().c_str()) != 0)
		return plainErrno();
	return Result<void>();
}

Result<void> NativeFilesystem::createFile(const Core::Path& path)
{
	// The descriptor is opened only for the effect of creating or emptying the file.
	int fd = ::open(path.text().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
	if(fd < 0)
		return plainErrno();
	::close(fd);
	return Result<void>();
}

size_t NativeFilesystem::bufferedBlockSize(int64 ioBlockSize)
{
	if(ioBlockSize <= 0)
		return 8192;
	// A block size of 1024 gives 8192; 2048 reaches the limit exactly and 4096 goes past it, so
	// both give 16384.
	return ioBlockSize * 8 < 16384 ? static_cast<size_t>(ioBlockSize * 8) : 16384;
}

Result<std::shared_ptr<IStream>> NativeFilesystem::open(const Core::Path& path, OpenMode mode, bool buffered)
{
	auto handle = std::make_shared<FileHandle>(path.text(), mode);
	// The caller gets a fixed code and text here, not the errno of the failed open.
	if(!handle->isGood())
		return genericError(1, ErrorText::unableToOpen);
	if(!buffered)
		return std::shared_ptr<IStream>(handle);
	// Stays 0 when there is no stdio file or fstat fails, which bufferedBlockSize() turns into its
	// default.
	int64 ioBlockSize = 0;
	int fd = handle->stdioFile() ? ::fileno(handle->stdioFile()) : -1;
	struct stat info;
	if(fd > 0 && ::fstat(fd, &info) == 0)
		ioBlockSize = info.st_blksize;
	return std::shared_ptr<IStream>(std::make_shared<BufferedFileHandle>(handle, bufferedBlockSize(ioBlockSize)));
}

Result<void> NativeFilesystem::createDirectory(const Core::Path& path)
{
	if(::mkdir(path.text().c_str(), 0777) != 0)
		return describedErrno();
	return Result<void>();
}

Result<void> NativeFilesystem::createDirectories(const Core::Path& path)
{
	const std::string& text = path.text();
	if(text.empty())
		return describedError(ENOENT);
	struct stat info;
	// stat follows links, so a link to a folder counts as the folder already being there.
	if(::stat(text.c_str(), &info) == 0)
	{
		if(S_ISDIR(info.st_mode))
			return Result<void>();
		return describedError(EEXIST);
	}
	// Creates each prefix in turn: "/a/b/c" tries "/a", "/a/b" and then the whole text. The search
	// starts at 1 to step over a leading slash. EEXIST is accepted because upper folders usually
	// exist and another process may create one meanwhile.
	for(size_t slash = text.find('/', 1);; slash = text.find('/', slash + 1))
	{
		std::string part = slash == std::string::npos ? text : text.substr(0, slash);
		if(!part.empty() && ::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST)
			return describedErrno();
		if(slash == std::string::npos)
			break;
	}
	// An accepted EEXIST may have come from something other than a folder at the last component,
	// so the result is checked.
	if(::stat(text.c_str(), &info) != 0)
		return describedErrno();
	if(!S_ISDIR(info.st_mode))
		return describedError(ENOTDIR);
	return Result<void>();
}

Result<void> NativeFilesystem::createHardLink(const Core::Path& existing, const Core::Path& link)
{
	if(::link(existing.text().c_str(), link.text().c_str()) != 0)
		return describedErrno();
	return Result<void>();
}

Result<Core::Path> NativeFilesystem::createSymlink(const Core::Path& target, const Core::Path& link)
{
	if(::symlink(target.text().c_str(), link.text().c_str()) != 0)
		return describedErrno();
	return link;
}

Result<void> NativeFilesystem::copy(const Core::Path& source, const Core::Path& destination)
{
	if(!copyItem(source.text(), destination.text(), false))
		return describedErrno();
	return Result<void>();
}

Result<void> NativeFilesystem::copyRecursive(const Core::Path& source, const Core::Path& destination)
{
	// A folder copied into its own tree would copy its copy again and again.
	std::string from = resolveLinksInText(absolute(source).text());
	std::string to = resolveLinksInText(absolute(destination).text());
	// Both paths are absolute with links resolved, so a detour through a link is noticed too. The
	// character after the prefix decides: from "/a", "/a/b" is refused but "/ab" is allowed. The
	// root already ends in a slash and needs its own case. Equal paths pass and are refused by
	// copyItem() with EEXIST.
	if(to.size() > from.size() && to.compare(0, from.size(), from) == 0 && (from == "/" || to[from.size()] == '/'))
		return describedError(EINVAL);
	if(!copyItem(source.text(), destination.text(), true))
		return describedErrno();
	return Result<void>();
}

Result<void> NativeFilesystem::rename(const Core::Path& source, const Core::Path& destination)
{
	const char* from = source.text().c_str();
	const char* to = destination.text().c_str();
	if(renameWithoutReplacing(from, to))
		return Result<void>();
	// Only EXDEV, a destination on another file system, leads to the copy. The original is removed
	// after the copy has fully succeeded, so a failed copy leaves the source as it was.
	if(errno != EXDEV)
		return describedErrno();
	// Another volume: copy, then remove the original.
	if(!copyItem(source.text(), destination.text(), true))
		return describedErrno();
	if(!removeTree(source.text()))
		return describedErrno();
	return Result<void>();
}

Result<void> NativeFilesystem::remove(const Core::Path& path)
{
	struct stat info;
	const char* text = path.text().c_str();
	if(::lstat(text, &info) != 0)
		return describedErrno();
	// The type comes from lstat, so a link to a folder is unlinked like a file.
	if((S_ISDIR(info.st_mode) ? ::rmdir(text) : ::unlink(text)) != 0)
		return describedErrno();
	return Result<void>();
}

Result<void> NativeFilesystem::removeAll(const Core::Path& path)
{
	if(!removeTree(path.text()))
		return describedErrno();
	return Result<void>();
}

Result<void> NativeFilesystem::setLastWriteTime(const Core::Path& path, TimePoint time)
{
	auto seconds = std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count();
	struct timespec times[2];
	times[0].tv_sec = 0;
	// Leaves the access time as it is. The call below is made without flags, so for a link the
	// target's time is set.
	times[0].tv_nsec = UTIME_OMIT;
	times[1].tv_sec = static_cast<time_t>(seconds);
	times[1].tv_nsec = 0;
	if(::utimensat(AT_FDCWD, path.text().c_str(), times, 0) != 0)
		return describedErrno();
	return Result<void>();
}

Result<void> NativeFilesystem::moveToTrash(const Core::Path& path)
{
	int error = 0;
	Host::TrashResult result = Host::moveToTrash(path.text().c_str(), true, nullptr, &error);
	// Every outcome but kMoved is a failure; a code still at 0 is reported as EIO.
	if(result != Host::TrashResult::kMoved)
		return describedError(error ? error : EIO);
	return Result<void>();
}

} // namespace Quillmark::FS
