/*
 * Carries out file and folder operations on the local disk through POSIX calls. Most methods first
 * turn the given path into POSIX text with toNative or posixOf, where an empty text means the path
 * has no local form. Paths inside archives are sent to the hooks kept in archives, which have to
 * be installed through setArchiveAccess first. One static object registers itself as the instance
 * and clears that registration when it is destroyed. Failures come back as false, null, zero or an
 * error code, not as exceptions of this code.
 */
#include "files/FNFileSystem.h"

#include "base/CmDate.h"
#include "base/CmTime.h"
#include "files/FFileStream.h"
#include "files/FNFileIterator.h"
#include "files/FNFolderWalker.h"
#include "files/FNPath.h"
#include "files/IFileSystemImpl.h"
#include "files/FUrl.h"
#include "files/fs/NativeMountObserver.h"
#include "platform/host/HostFileIO.h"
#include "platform/host/HostFiles.h"
#include "platform/host/HostTrash.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Quillmark {

SW_DEFINE_ABSTRACT_CLASS(FNFileSystem, FFileSystem)

namespace {

// Read by the mount observer's thread, cleared at exit while that thread may still run.
std::atomic<FNFileSystem*> theFileSystem{nullptr};
// The order of these two matters: statics are destroyed in reverse, so archives still exists when
// the destructor of nativeFileSystem calls its terminate hook.
FNFileSystem::ArchiveAccess archives;
FNFileSystem nativeFileSystem;

// Uses lstat, so a symbolic link whose target is missing still counts as existing.
bool lexists(const std::string& path)
{
	struct stat info;
	return ::lstat(path.c_str(), &info) == 0;
}

// Seconds since the epoch as the local date and time, to the second.
void setLocalTime(CmTime& time, int64 seconds)
{
	std::time_t value = std::time_t(seconds);
	std::tm local {};
	::localtime_r(&value, &local);
	// The C library counts months from 0 and years from 1900, so tm_mon 0 and tm_year 100 become
	// month 1 of 2000.
	CmDate date(uint32(local.tm_mday), uint32(local.tm_mon + 1), uint32(local.tm_year + 1900));
	time = CmTime(date, local.tm_hour, local.tm_min, local.tm_sec);
}

// Content change and creation (birth where the volume records it, else the content change).
bool readFileTimes(const std::string& posix, int64& modified, int64& created)
{
	struct statx info {};
	if(::statx(AT_FDCWD, posix.c_str(), 0, STATX_MTIME | STATX_BTIME, &info) != 0)
		return false;
	modified = info.stx_mtime.tv_sec;
	// The returned mask tells whether a birth time was really delivered; without that bit the
	// field holds no usable time.
	created = (info.stx_mask & STATX_BTIME) ? int64(info.stx_btime.tv_sec) : modified;
	return true;
}

// A no-replace rename; where the file system lacks the flag, a checked plain rename.
bool renameNoReplace(const std::string& from, const std::string& to)
{
	if(::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
		return true;
	// Any other error is final and stays in errno, where move looks for EXDEV.
	if(errno != EINVAL && errno != ENOSYS)
		return false;
	if(lexists(to))
	{
		// Sets the error the flagged rename would have given, so callers see the same result on
		// both routes.
		errno = EEXIST;
		return false;
	}
	return ::rename(from.c_str(), to.c_str()) == 0;
}

} // namespace

FNFileSystem::FNFileSystem()
{
	// The static instance comes first; a further object (a test's) never takes its place.
	if(theFileSystem)
		return;
	theFileSystem = this;
	// Walks over all volumes start from the volumes this file system lists.
	FNFolderWalker::setVolumeLister([](CmContainer& roots, int32 driveKinds) {
		// The instance is looked up at each call rather than captured, so a walk after the
		// destructor has run adds no volumes instead of using a dead object.
		if(FNFileSystem* native = instance())
			native->getVolumes(&roots, driveKinds);
	});
}

FNFileSystem::~FNFileSystem()
{
	// A further object was never registered, so its end must not shut down the archives or clear
	// the pointer.
	if(theFileSystem != this)
		return;
	// The archives go first: they may still use the native file system while closing.
	if(archives.terminate)
		archives.terminate();
	theFileSystem = nullptr;
	MountObserver* observer = nullptr;
	{
		// The observer is taken out under the lock but released after the lock is gone, so the
		// wait for its thread does not happen while listenerLock is held.
		std::lock_guard<std::mutex> guard(listenerLock);
		observer = mountObserver;
		mountObserver = nullptr;
	}
	// Waits for the observer's thread; a notice it still sends finds no file system.
	if(observer)
		observer->release();
}

void FNFileSystem::setArchiveAccess(const ArchiveAccess& access)
{
	archives = access;
}

const FNFileSystem::ArchiveAccess& FNFileSystem::archiveAccess()
{
	return archives;
}

// The holder owns a reference on inner but none on archive, which stays with whoever provided it.
FNFileSystem::ArchivePath::~ArchivePath()
{
	if(inner)
		inner->release();
}

bool FNFileSystem::isArchivePath(FPath* path)
{
	// Decided from the folder text alone, without asking the disk or the archive hooks.
	return path && FNPath::isArchiveText(path->getFolder());
}

bool FNFileSystem::resolveArchivePath(FPath* path, ArchivePath& result)
{
	if(!isArchivePath(path) || !archives.resolve)
		return false;
	// A half-filled result is refused; an inner path already stored in it is still released by the
	// holder's destructor.
	if(!archives.resolve(path, result.archive, result.inner) || !result.archive || !result.inner)
		return false;
	return true;
}

FNFileSystem* FNFileSystem::instance()
{
	// Null before the static object is constructed and again once its destructor has begun to shut
	// down, so callers must check it.
	return theFileSystem;
}

tresult FNFileSystem::queryInterface(const FUID& iid, void** obj)
{
	if(obj && (iid == IFileSystem::iid || iid == IFileSystem2::iid || iid == IFileSystem3::iid))
	{
		// These three interfaces are answered by the separate IFileSystemImpl object; when there
		// is none, the output is set to null.
		IFileSystemImpl* face = IFileSystemImpl::instance();
		*obj = face ? static_cast<IFileSystem3*>(face) : nullptr;
		return face ? ResultOk : ResultNoInterface;
	}
	return FFileSystem::queryInterface(iid, obj);
}

// The result carries a reference the caller must release. A native path comes back as the same
// object, so changes to it reach the caller's path; a file URL yields a new one, so they do not.
FNPath* FNFileSystem::toNative(FPath* path)
{
	// Paths inside archives go to their archive (see resolveArchivePath), never to the disk as
	// local names.
	if(!path || FNPath::isArchiveText(path->getFolder()))
		return nullptr;
	if(auto* native = dynamic_cast<FNPath*>(path))
	{
		native->addRef();
		return native;
	}
	if(auto* url = dynamic_cast<FUrl*>(path))
	{
		// The comparison is case-sensitive, so just the lower-case protocol name is taken as a
		// local file.
		if(url->getProtocol().compare(ConstString(u"file"), kCaseSensitive) != 0)
			return nullptr;
		String file(url->getFile());
		// Escapes have to be undone before the text becomes a file name: "my%20file.txt" names "my
		// file.txt" on disk.
		FUrl::decodeEscapes(file);
		file.toWideString();
		return new FNPath(file.text16(), FPath::kFile);
	}
	return nullptr;
}

// Gives an empty string when there is no local form, as for a null path, an archive path or a URL
// of another protocol. Callers test for that before any system call.
std::string FNFileSystem::posixOf(FPath* path)
{
	FNPath* native = toNative(path);
	if(!native)
		return {};
	std::string posix = native->getPosixText();
	native->release();
	return posix;
}

FStream* FNFileSystem::openStream(FNPath* native, int32 mode, bool create, int32* error)
{
	std::string posix = native->getPosixText();
	if(posix.empty())
	{
		// The error output is written on failure alone; after a success it keeps the value the
		// caller gave it.
		if(error)
			*error = ENAMETOOLONG;
		return nullptr;
	}
	bool update = (mode & (kModeReadWrite | kModeUpdate)) != 0;
	FFileStream* stream = new FFileStream(mode);
	int failure = 0;
	// Unbuffered streams work on a bare descriptor, all others on a stdio file with its own
	// buffer.
	if(mode & kModeUnbuffered)
	{
		// A created file is always opened for writing: a descriptor that cannot write would make
		// the new file useless.
		int flags = create ? ((update ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC) : (update ? O_RDWR : O_RDONLY);
		int fd = ::open(posix.c_str(), flags | O_CLOEXEC, 0666);
		if(fd < 0)
			failure = errno;
		else
		{
			struct stat info;
			// Opening a folder for reading succeeds at this level, so the kind is checked on the
			// open descriptor and reported as EISDIR.
			if(::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode))
			{
				::close(fd);
				failure = EISDIR;
			}
			else
			{
				// The system cache is kept out of large transfers; the volume's block size lets
				// the buffered layer above align to it.
				Host::dropFileCache(fd);
				stream->setDescriptor(fd, create ? Host::volumeBlockSize(fd) : 0);
			}
		}
	}
	else
	{
		// The trailing "e" asks for close-on-exec, matching O_CLOEXEC in the other branch. The "w"
		// forms create or truncate, the "r" forms need an existing file.
		const char* how = create ? (update ? "wb+e" : "wbe") : (update ? "rb+e" : "rbe");
		FILE* file = std::fopen(posix.c_str(), how);
		if(!file)
			failure = errno;
		else
		{
			// Reading a folder "succeeds" in stdio until the first read; refuse it at once.
			struct stat info;
			if(::fstat(fileno(file), &info) == 0 && S_ISDIR(info.st_mode))
			{
				std::fclose(file);
				failure = EISDIR;
			}
			else
			{
				// The buffer has to be set before the first read or write on the file, so it is
				// done before the stream gets hold of it.
				std::setvbuf(file, nullptr, _IOFBF, kStreamBufferSize);
				stream->setFile(file);
			}
		}
	}
	if(failure)
	{
		if(error)
			*error = failure;
		stream->release();
		return nullptr;
	}
	native->addRef();
	stream->setPath(native);
	stream->setFileType(native->getFileType());
	// Type codes are written for newly created files alone, and not while creatorCode still holds
	// its "none" value.
	if(create && creatorCode != kNoCreatorCode)
		Host::writeTypeAndCreator(posix.c_str(), uint32_t(native->getFileType().getMacType()), uint32_t(creatorCode));
	return stream;
}

FStream* FNFileSystem::createFile(FPath* path, int32 mode, int32* error)
{
	FNPath* native = toNative(path);
	if(!native)
		return nullptr;
	FStream* stream = nullptr;
	// For a plain file path, createFolder makes the missing parent folders and not the file, so a
	// new file can be created several levels below the last existing folder.
	if(createFolder(native))
		stream = openStream(native, mode, true, error);
	else if(error)
		*error = errno ? errno : ENOENT;
	native->release();
	return stream;
}

FStream* FNFileSystem::openFile(FPath* path, int32 mode, int32* error)
{
	if(!path)
		return nullptr;
	if(isArchivePath(path))
	{
		ArchivePath inArchive;
		// Streams inside archives have no descriptor mode, so an unbuffered request is turned down
		// before the archive is asked.
		if((mode & kModeUnbuffered) || !resolveArchivePath(path, inArchive))
			return nullptr;
		return inArchive.archive->openFile(inArchive.inner, 5, nullptr);
	}
	FNPath* native = toNative(path);
	if(!native)
	{
		// A URL that is not a local file can be opened through its handler, but only when reading
		// is asked for.
		if((mode & kModeRead) && dynamic_cast<FUrl*>(path))
			return openUrl(path);
		return nullptr;
	}
	FStream* stream = nullptr;
	// Looks at the kind noted in the path object; openStream checks again what really lies on
	// disk.
	if(!native->isFolder())
		stream = openStream(native, mode, false, error);
	else if(error)
		*error = EISDIR;
	native->release();
	return stream;
}

// Uses up the caller's reference. A file stream is closed explicitly first, so the file is shut
// even when others still hold the stream.
bool FNFileSystem::closeFile(FStream* stream)
{
	if(!stream)
		return false;
	if(auto* file = dynamic_cast<FFileStream*>(stream))
		file->close();
	stream->release();
	return true;
}

int64 FNFileSystem::getStreamSize(FStream* stream)
{
	auto* file = dynamic_cast<FFileStream*>(stream);
	// Zero stands both for an empty file and for a stream that is not a file stream or has no open
	// descriptor.
	if(!file)
		return 0;
	int fd = file->getDescriptor();
	struct stat info;
	if(fd < 0 || ::fstat(fd, &info) != 0)
		return 0;
	return info.st_size;
}

bool FNFileSystem::getFileTimes(FPath* path, CmTime* modified, CmTime* created)
{
	if(isArchivePath(path))
	{
		ArchivePath inArchive;
		return resolveArchivePath(path, inArchive) && inArchive.archive->getFileTimes(inArchive.inner, modified, created);
	}
	std::string posix = posixOf(path);
	int64 changed = 0, born = 0;
	// Both outputs are required here, which is why getItemInfo passes local variables for those
	// its caller left null.
	if(!modified || !created || posix.empty() || !readFileTimes(posix, changed, born))
		return false;
	setLocalTime(*modified, changed);
	setLocalTime(*created, born);
	return true;
}

// Each output may be null. The result tells only whether the times were found; writable and size
// are filled in even when it is false.
bool FNFileSystem::getItemInfo(FPath* path, CmTime* modified, CmTime* created, bool* writable, int64* size)
{
	if(isArchivePath(path))
	{
		// Items inside an archive are reported as not writable, whether or not they can be
		// resolved.
		if(writable)
			*writable = false;
		ArchivePath inArchive;
		bool found = resolveArchivePath(path, inArchive);
		if(size)
			*size = found ? inArchive.archive->getFileSize(inArchive.inner) : 0;
		CmTime localModified, localCreated;
		return found && inArchive.archive->getFileTimes(inArchive.inner, modified ? modified : &localModified,
		                                                created ? created : &localCreated);
	}
	if(writable)
		*writable = isWritable(path);
	if(size)
		*size = getFileSize(path);
	CmTime localModified, localCreated;
	return getFileTimes(path, modified ? modified : &localModified, created ? created : &localCreated);
}

bool FNFileSystem::moveToTrash(FPath* path)
{
	FNPath* native = toNative(path);
	if(!native)
		return false;
	bool moved = false;
	// On a name clash the item is renamed in its own folder with the time of day and tried
	// again; each round adds one more time stamp.
	for(int round = 0; round < 16; round++)
	{
		std::string posix = native->getPosixText();
		if(posix.empty())
			break;
		Host::TrashResult result = Host::moveToTrash(posix.c_str(), false);
		if(result == Host::TrashResult::kMoved)
		{
			moved = true;
			break;
		}
		// Only a name clash is worth another round; any other outcome would not change with a new
		// name.
		if(result != Host::TrashResult::kNameClash)
			break;
		String name(native->getName());
		String base(name), extension;
		// The last dot splits the name so that the stamp goes before the extension: "report.txt"
		// at 14:05:09 becomes "report 14-5-9.txt". Without a dot the stamp is simply appended.
		int32 dot = name.findPrev(-1, char16(u'.'));
		if(dot >= 0)
		{
			base = String(name);
			base.remove(dot);
			extension = String(name);
			extension.remove(0, dot);
		}
		std::time_t now = std::time(nullptr);
		std::tm local {};
		::localtime_r(&now, &local);
		char stamp[32];
		std::snprintf(stamp, sizeof stamp, " %d-%d-%d", local.tm_hour, local.tm_min, local.tm_sec);
		base.append(stamp);
		base.append(extension);
		base.toWideString();
		// Unlike rename, this never replaces a neighbour that already has the stamped name.
		String oldName(native->getName());
		// The name is changed in the path object first because the new POSIX text is built from
		// it.
		native->setName(base.text16());
		std::string renamed = native->getPosixText();
		if(renamed.empty() || !renameNoReplace(posix, renamed))
		{
			// Puts the old name back so that the path still describes the item on disk, which was
			// not renamed.
			native->setName(oldName.text16());
			break;
		}
	}
	native->release();
	return moved;
}

FStream* FNFileSystem::openUrl(FPath* path)
{
	auto* url = dynamic_cast<FUrl*>(path);
	if(!url || !url->openHandler())
		return nullptr;
	FUrlHandler* handler = url->getHandler();
	if(!handler || !handler->open())
		return nullptr;
	FStream* stream = handler->getStream();
	// The stream belongs to the handler, so the caller gets a reference of its own, the one
	// closeFile gives back.
	if(stream)
		stream->addRef();
	return stream;
}

bool FNFileSystem::pathQuery2(FPath* path)
{
	return isArchivePath(path) && archives.forwardPathQuery && archives.forwardPathQuery(path);
}

bool FNFileSystem::isAcceptedPath(FPath* path)
{
	// An installed hook decides alone. Without it, the rules below refuse just "vfs:" paths with
	// the extension "aaf" or "mxf", and accept a null path.
	if(archives.isAcceptedPath)
		return archives.isAcceptedPath(path);
	if(!path)
		return true;
	String text = path->getFullText();
	if(!text.startsWith(ConstString(u"vfs:"), kCaseSensitive))
		return true;
	String extension;
	if(!path->getExtension(extension))
		return true;
	return extension.compare(ConstString(u"aaf"), kCaseSensitive) != 0 &&
	       extension.compare(ConstString(u"mxf"), kCaseSensitive) != 0;
}

bool FNFileSystem::deleteFile(FPath* path)
{
	std::string posix = posixOf(path);
	// unlink removes a symbolic link itself and leaves its target alone; a folder has to go
	// through removeFolder.
	return !posix.empty() && ::unlink(posix.c_str()) == 0;
}

bool FNFileSystem::fileExists(FPath* path)
{
	if(isArchivePath(path))
	{
		ArchivePath inArchive;
		return resolveArchivePath(path, inArchive) && inArchive.inner->isPlainFile() &&
		       inArchive.archive->fileExists(inArchive.inner);
	}
	std::string posix = posixOf(path);
	// Existing means here that the file can be opened for reading, so an unreadable file answers
	// false. Code that must not overwrite anything uses lexists instead.
	return !posix.empty() && Host::canOpenForReading(posix.c_str());
}

bool FNFileSystem::rename(FPath* path, const char16* newName)
{
	std::string oldPosix = posixOf(path);
	if(oldPosix.empty() || !newName)
		return false;
	String oldName(path->getName());
	// The path is renamed before the disk so that posixOf can build the new text; if the disk
	// refuses, the old name is restored below.
	path->setName(newName);
	std::string newPosix = posixOf(path);
	// A plain rename replaces an existing file of the new name, unlike move, which refuses an
	// occupied target.
	if(newPosix.empty() || ::rename(oldPosix.c_str(), newPosix.c_str()) != 0)
	{
		path->setName(oldName.text16());
		return false;
	}
	return true;
}

bool FNFileSystem::move(FPath* source, FPath* target, bool updateSource)
{
	auto* nativeSource = dynamic_cast<FNPath*>(source);
	auto* nativeTarget = dynamic_cast<FNPath*>(target);
	if(!nativeSource || !nativeTarget)
		return false;
	std::string from = posixOf(nativeSource);
	std::string to = posixOf(nativeTarget);
	// The target is looked at itself, not opened: an unreadable item must not be replaced.
	if(from.empty() || to.empty() || lexists(to) || !lexists(from))
		return false;
	if(!renameNoReplace(from, to))
	{
		// EXDEV means the two paths lie on different volumes, where a rename cannot work and the
		// item is copied and then deleted. Since copyFileTo refuses folders, a folder is not moved
		// across volumes.
		if(errno != EXDEV)
			return false;
		// The copy fails as a whole on any read or write error, so the source goes only after
		// a complete copy.
		FPath* copied = copyFileTo(source, target, nullptr, 0, false);
		if(!copied)
			return false;
		copied->release();
		deleteFile(source);
	}
	if(updateSource)
		nativeSource->setPosixPath(to.c_str());
	return true;
}

bool FNFileSystem::createFolder(FPath* path)
{
	if(!path || path->getFolder().isEmpty() || isArchivePath(path))
		return false;
	// A file path stands for its parent folder. The work is done on a copy, so the caller's path
	// keeps pointing to the file.
	if(path->isPlainFile())
	{
		FNPath parent(*path);
		if(!parent.ascend())
			return false;
		parent.setPathType(FPath::kFolder);
		return createFolder(&parent);
	}
	if(folderExists(path))
		return true;
	// A root that does not exist cannot be made, and it ends the climb through the parents.
	if(path->isRoot())
		return false;
	std::string posix = posixOf(path);
	if(posix.empty())
		return false;
	FNPath parent(*path);
	// Parents are made first: for /a/b/c with only /a present, the call for c calls itself for b,
	// which finds /a, makes b and returns, and then c is made.
	if(parent.ascend() && !parent.isRoot() && !createFolder(&parent))
		return false;
	// A failed mkdir is forgiven when the folder is there anyway, for instance because another
	// process made it in the meantime.
	if(::mkdir(posix.c_str(), 0777) != 0 && !Host::isDirectory(posix.c_str()))
		return false;
	if(auto* native = dynamic_cast<FNPath*>(path))
		native->setPathType(FPath::kFolder);
	return true;
}

bool FNFileSystem::setCurrentFolder(FPath* path)
{
	auto* native = dynamic_cast<FNPath*>(path);
	// The working directory belongs to the whole process, so this changes how relative paths
	// resolve in all its threads.
	return native && ::chdir(native->getPosixText().c_str()) == 0;
}

bool FNFileSystem::removeFolder(FPath* path, bool recursive)
{
	std::string posix = posixOf(path);
	if(posix.empty())
		return false;
	if(recursive)
	{
		DIR* folder = ::opendir(posix.c_str());
		if(!folder)
			return false;
		bool ok = true;
		while(dirent* entry = ::readdir(folder))
		{
			std::string name = entry->d_name;
			if(name == "." || name == "..")
				continue;
			std::string child = posix + "/" + name;
			FNPath childPath(child, FPath::kFile);
			if(Host::itemKind(child.c_str(), false) == Host::ItemKind::kFolder)
			{
				childPath.setPathType(FPath::kFolder);
				ok = removeFolder(&childPath, true);
			}
			else
				ok = deleteFile(&childPath);
			// The first failure ends the walk. Whatever was deleted up to then stays deleted, and
			// the folder itself is kept.
			if(!ok)
				break;
		}
		::closedir(folder);
		if(!ok)
			return false;
	}
	// rmdir takes empty folders only, so without recursive a folder with content is left untouched
	// and the result is false.
	return ::rmdir(posix.c_str()) == 0;
}

int64 FNFileSystem::getFileSize(FPath* path)
{
	if(isArchivePath(path))
	{
		ArchivePath inArchive;
		return resolveArchivePath(path, inArchive) ? inArchive.archive->getFileSize(inArchive.inner) : 0;
	}
	std::string posix = posixOf(path);
	struct stat info;
	// Zero is also the answer for a missing file, so it does not prove that an empty file exists.
	if(posix.empty() || ::stat(posix.c_str(), &info) != 0)
		return 0;
	return info.st_size;
}

bool FNFileSystem::makeValidName(String& name, char16 replacement, bool trim)
{
	String original(name);
	if(trim)
		name.trim();
	name.toWideString();
	// A valid name is one the system takes: at most kMaxNameLength bytes of UTF-8, ended before
	// a whole character.
	int32 bytes = 0;
	for(int32 i = 0; i < name.length(); i++)
	{
		const char16 unit = name.getChar16(uint32(i));
		const bool pair = unit >= 0xD800 && unit <= 0xDBFF && i + 1 < name.length();
		// Counts the UTF-8 bytes of a UTF-16 unit: "a" takes 1, U+00E9 takes 2, U+20AC takes 3,
		// and a surrogate pair takes 4 for its two units.
		const int32 size = pair ? 4 : unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3;
		if(bytes + size > kMaxNameLength)
		{
			// Cuts before the character that would pass the limit, so a surrogate pair is not
			// split.
			name.remove(uint32(i));
			break;
		}
		bytes += size;
		i += pair ? 1 : 0;
	}
	// A zero replacement stands for the underscore, so "a/b?" becomes "a_b_".
	char16 with = replacement ? replacement : u'_';
	for(const char16* bad : {u"/", u"*", u"?", u"\t", u"\n", u"\r"})
	{
		char16 withText[2] = {with, 0};
		name.replace(bad, withText, true);
	}
	// True means the name was changed, by trimming, cutting or replacing; it does not mean that
	// the given name was valid.
	return name.compare(original) != 0;
}

bool FNFileSystem::isWritable(FPath* path)
{
	std::string posix = posixOf(path);
	struct stat info;
	if(posix.empty() || ::stat(posix.c_str(), &info) != 0)
		return false;
	// The answer is worked out from the mode bits: mode 0644 is writable for the owning user and
	// not for others, while 0666 is writable for everyone.
	if(info.st_mode & S_IWOTH)
		return true;
	if((info.st_mode & S_IWGRP) && ::getgid() == info.st_gid)
		return true;
	return (info.st_mode & S_IWUSR) && ::getuid() == info.st_uid;
}

bool FNFileSystem::setWritable(FPath* path, bool writable)
{
	std::string posix = posixOf(path);
	struct stat info;
	if(posix.empty() || ::stat(posix.c_str(), &info) != 0)
		return false;
	mode_t mode = info.st_mode & 07777;
	// Only the owner's write bit changes: 0444 becomes 0644, and 0664 becomes 0464 with the
	// group's bit still set.
	mode = writable ? (mode | S_IWUSR) : (mode & ~mode_t(S_IWUSR));
	return ::chmod(posix.c_str(), mode) == 0;
}

// The returned path is a new object that the caller must release; null means that nothing was
// copied completely. Folders are not accepted as the source.
FPath* FNFileSystem::copyFileTo(FPath* source, FPath* target, ProgressHook* hook, int32 unused, bool overwrite)
{
	auto* nativeSource = dynamic_cast<FNPath*>(source);
	auto* nativeTarget = dynamic_cast<FNPath*>(target);
	if(!nativeSource || !nativeTarget || nativeSource->isFolder() || folderExists(nativeSource))
		return nullptr;
	FNPath* destination;
	// Copying onto a folder puts the file inside it under its own name: /a/x.txt copied to the
	// folder /b gives /b/x.txt.
	if(folderExists(nativeTarget))
		destination = new FNPath(nativeSource->getName().text16(), *nativeTarget, FPath::kFile);
	else
	{
		if(nativeTarget->isFolder())
			return nullptr;
		destination = new FNPath(*nativeTarget);
	}
	uint32_t type = 0, creator = 0;
	bool hasCodes = false;
	if(!isArchivePath(nativeSource))
		hasCodes = Host::readTypeAndCreator(nativeSource->getPosixText().c_str(), type, creator);
	// Either side may lie inside an archive: that side is the archive's file system.
	ArchivePath sourceInArchive, targetInArchive;
	// System and path are chosen as a pair for each side, the disk being the default. The two
	// holders above keep the inner paths alive until the copy has ended.
	FFileSystem* sourceSystem = this;
	FFileSystem* targetSystem = this;
	FPath* from = nativeSource;
	FPath* to = destination;
	if(isArchivePath(nativeSource))
	{
		if(!resolveArchivePath(nativeSource, sourceInArchive))
		{
			destination->release();
			return nullptr;
		}
		sourceSystem = sourceInArchive.archive;
		from = sourceInArchive.inner;
	}
	if(isArchivePath(destination))
	{
		if(!resolveArchivePath(destination, targetInArchive))
		{
			destination->release();
			return nullptr;
		}
		targetSystem = targetInArchive.archive;
		to = targetInArchive.inner;
	}
	if(!copyFile(sourceSystem, from, targetSystem, to, hook, overwrite, nullptr))
	{
		destination->release();
		return nullptr;
	}
	// The type codes go onto the copy only when it lies on disk, and only when the source had
	// some.
	if(hasCodes && targetSystem == this)
		Host::writeTypeAndCreator(destination->getPosixText().c_str(), type, creator);
	return destination;
}

bool FNFileSystem::changeFileType(FPath* path, FPath* other)
{
	auto* native = dynamic_cast<FNPath*>(path);
	if(!native || !other)
		return false;
	// The new name is worked out on a copy, with other supplying nothing but the file type, so a
	// refused rename leaves the caller's path as it was.
	FNPath changed(*native);
	changed.setFileType(other->getFileType());
	changed.applyExtension(true);
	std::string from = native->getPosixText();
	std::string to = changed.getPosixText();
	// The path object follows the item only when the item was really renamed.
	if(from.empty() || to.empty() || ::rename(from.c_str(), to.c_str()) != 0)
		return false;
	*native = changed;
	return true;
}

FFileIterator* FNFileSystem::createIterator(FPath* folder, bool resolveAliases, bool skipFileTypes)
{
	if(!folder)
		return nullptr;
	// Without an installed iterator hook an archive folder cannot be listed, and the answer is
	// null.
	if(isArchivePath(folder))
		return archives.createIterator ? archives.createIterator(folder, skipFileTypes) : nullptr;
	if(auto* native = dynamic_cast<FNPath*>(folder))
		return new FNFileIterator(native, resolveAliases, skipFileTypes);
	std::string posix = posixOf(folder);
	if(posix.empty())
		return nullptr;
	FNPath* converted = new FNPath(posix, FPath::kFolder);
	// The iterator takes its own reference on the folder, so the local one is given back right
	// after.
	FNFileIterator* iterator = new FNFileIterator(converted, resolveAliases, skipFileTypes);
	converted->release();
	return iterator;
}

bool FNFileSystem::folderExists(FPath* path)
{
	if(isArchivePath(path))
	{
		ArchivePath inArchive;
		return resolveArchivePath(path, inArchive) && inArchive.inner->isFolder() &&
		       inArchive.archive->fileExists(inArchive.inner);
	}
	std::string posix = posixOf(path);
	if(posix.empty() || !Host::isDirectory(posix.c_str()))
		return false;
	// Besides answering, this marks a native path as a folder once the disk confirms it, so later
	// isFolder checks on the same object agree with the disk.
	if(auto* native = dynamic_cast<FNPath*>(path))
		native->setPathType(FPath::kFolder);
	return true;
}

} // namespace Quillmark
