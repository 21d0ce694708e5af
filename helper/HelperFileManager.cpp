#include "helper/HelperFileManager.h"

#include "helper/HelperFolderHandles.h"
#include "helper/HelperLog.h"
#include "helper/HelperLogThrottle.h"
#include "helper/HelperPaths.h"
#include "helper/protocol/HelperProtocol.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sys/random.h>
#include <sys/sendfile.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace Quillmark {

namespace {

class FileDescriptor
{
public:
	explicit FileDescriptor(int value = -1) : fd(value) {}
	~FileDescriptor() { reset(); }
	FileDescriptor(const FileDescriptor&) = delete;
	FileDescriptor& operator=(const FileDescriptor&) = delete;

	int get() const { return fd; }
	bool valid() const { return fd >= 0; }
	int release()
	{
		int value = fd;
		fd = -1;
		return value;
	}
	void reset(int value = -1)
	{
		if(fd >= 0)
			::close(fd);
		fd = value;
	}

private:
	int fd;
};

std::function<void(const std::string&)>& copyEntryHook()
{
	static std::function<void(const std::string&)> hook;
	return hook;
}

std::function<void(const std::string&)>& copyMadeHook()
{
	static std::function<void(const std::string&)> hook;
	return hook;
}

std::function<void(const std::string&)>& linkMadeHook()
{
	static std::function<void(const std::string&)> hook;
	return hook;
}

constexpr int kFolderOpenFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Set once the helper's service stops it and the copy under way had its time to end: every copy
// stops at its next piece, and what it made goes again, as for any copy that fails.
std::atomic<bool> copiesCut{false};

// Opens the folder that holds the path's last component and gives that component's name. The
// folders on the way are resolved once, as the caller named them; everything below is reached
// through the descriptor. Answers 0 or an errno value.
int openParentFolder(const std::string& path, FileDescriptor& folder, std::string& name)
{
	std::string parent;
	int error = HelperFolderHandles::split(path, parent, name);
	if(error)
		return error;
	folder.reset(::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
	return folder.valid() ? 0 : errno;
}

// The maker's folder as the kernel names it; empty while it cannot be found.
std::string resolvedMakersFolder()
{
	static std::mutex lock;
	static std::string named;
	static std::string resolved;
	const std::string now = HelperPaths::systemPath(HelperProtocol::kMakersFolder);
	std::lock_guard<std::mutex> guard(lock);
	if(now != named || resolved.empty())
	{
		char maker[PATH_MAX];
		named = now;
		resolved = ::realpath(now.c_str(), maker) ? maker : "";
	}
	return resolved;
}

// Whether the folder lies in the maker's folder, whoever calls.
bool liesInTheMakersFolder(int folder)
{
	char at[PATH_MAX];
	std::string held = "/proc/self/fd/" + std::to_string(folder);
	ssize_t length = ::readlink(held.c_str(), at, sizeof(at) - 1);
	const std::string maker = resolvedMakersFolder();
	if(length <= 0 || maker.empty())
		return false;
	std::string inside(at, static_cast<size_t>(length));
	return inside.compare(0, maker.size(), maker) == 0 && (inside.size() == maker.size() || inside[maker.size()] == '/');
}

// Whether the folder is one of root's alone in the maker's folder: there only the helper changes
// names, root makes what it makes for a caller and hands it over, and acts on nothing but the
// caller's own items. Every other folder, the folders of users in the maker's folder included,
// is acted in with the caller's rights, so that the kernel decides. Root as the caller acts as
// root everywhere.
bool isRootsAloneInTheMakers(int folder)
{
	struct stat info;
	if(::fstat(folder, &info) < 0 || info.st_uid != 0 || (info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
		return false;
	return liesInTheMakersFolder(folder);
}

bool isRootsFolderInTheMakers(int folder, const HelperFileOwner& caller)
{
	return !caller.isRoot() && isRootsAloneInTheMakers(folder);
}

// Whom the helper acts as on the items of the folder: root in a folder of root's in the maker's
// folder (on the caller's own items alone, see guardedIn), else the caller (null: root).
const HelperFileOwner* ownerIn(int folder, const HelperFileOwner& caller)
{
	if(caller.isRoot() || isRootsFolderInTheMakers(folder, caller))
		return nullptr;
	return &caller;
}

// The caller, when the folder is one of root's in the maker's folder: root acts there only on the
// caller's own items, and what it makes there for the caller it hands over. Null elsewhere.
const HelperFileOwner* guardedIn(int folder, const HelperFileOwner& caller)
{
	return isRootsFolderInTheMakers(folder, caller) ? &caller : nullptr;
}

// Held while root looks at an item of a caller's in a folder of root's in the maker's folder and
// acts on it by its name: no user changes a name there but through the helper, so nothing can
// take the name in between. Two helpers run side by side while one gives way to the next, so the
// lock is one across them too: a flock of the folder they share, taken inside the process's own.
class RootsFolderLock
{
public:
	void lock()
	{
		threads.lock();
		const int fd = shared.load();
		if(fd >= 0)
			while(::flock(fd, LOCK_EX) < 0 && errno == EINTR)
			{
			}
	}
	void unlock()
	{
		const int fd = shared.load();
		if(fd >= 0)
			::flock(fd, LOCK_UN);
		threads.unlock();
	}
	void share(int fd)
	{
		std::lock_guard<std::mutex> guard(threads);
		shared.store(fd);
	}

private:
	std::mutex threads;
	std::atomic<int> shared{-1};
};

RootsFolderLock& rootsFolderLock()
{
	static auto* lock = new RootsFolderLock;
	return *lock;
}

// The mode given to what the caller's moves and copies land as: with the caller's rights, so
// that only the caller's own items (and what the helper made for the caller) change.
const HelperFileOwner* modeSetterFor(const HelperFileOwner& caller)
{
	return caller.isRoot() ? nullptr : &caller;
}

// Hands an item root has just made to the caller, through the descriptor of that very item.
int handOver(int item, const HelperFileOwner& to)
{
	return ::fchownat(item, "", to.user, to.group, AT_EMPTY_PATH) < 0 ? errno : 0;
}

// kRegistrationLinkError when the named item is a link in the maker's folder, else 0.
int refuseRegistrationLink(int folder, const std::string& name)
{
	struct stat info;
	return ::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode) &&
	               liesInTheMakersFolder(folder)
	           ? HelperFileManager::kRegistrationLinkError
	           : 0;
}

bool writeAll(int fd, const char* data, size_t size, size_t& written)
{
	written = 0;
	while(written < size)
	{
		ssize_t n = ::write(fd, data + written, size - written);
		if(n < 0)
		{
			if(errno == EINTR)
				continue;
			return false;
		}
		if(n == 0)
		{
			errno = EIO;
			return false;
		}
		written += static_cast<size_t>(n);
	}
	return true;
}

// Where the kernel will not copy between the two files (other file systems, a file system
// without the call, a file it cannot copy): the copy goes on through the helper's memory.
bool copyRangeRefused(int error)
{
	return error == EXDEV || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
}

int readWriteFileContent(int in, int out)
{
	std::vector<char> buffer(1 << 20);
	for(;;)
	{
		if(copiesCut.load())
			return ECANCELED;
		ssize_t n = ::read(in, buffer.data(), buffer.size());
		if(n < 0)
		{
			if(errno == EINTR)
				continue;
			return errno;
		}
		if(n == 0)
			return 0;
		size_t written = 0;
		if(!writeAll(out, buffer.data(), static_cast<size_t>(n), written))
			return errno;
	}
}

// Copies from both files' positions to the end of the source. The kernel copies without the
// data passing through the helper, and file systems that share extents clone them; where it
// refuses, sendfile, and where that is refused too, read and write.
int copyFileContent(int in, int out, off_t sourceSize)
{
	// Pieces small enough that a copy the helper's stop cuts ends within a piece's time.
	constexpr size_t kRangeChunk = size_t(64) << 20;
	off_t copied = 0;
	for(;;)
	{
		if(copiesCut.load())
			return ECANCELED;
		ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, kRangeChunk, 0);
		if(n > 0)
		{
			copied += n;
			continue;
		}
		if(n == 0)
		{
			// Some file systems answer 0 for files they cannot copy this way at all.
			if(copied == 0 && sourceSize > 0)
				break;
			return 0;
		}
		if(errno == EINTR)
			continue;
		if(!copyRangeRefused(errno))
			return errno;
		break;
	}
	// Between file systems the kernel still copies through sendfile, without the data passing
	// through the helper; both positions stand where the kernel stopped.
	for(bool sent = false;;)
	{
		if(copiesCut.load())
			return ECANCELED;
		ssize_t n = ::sendfile(out, in, nullptr, kRangeChunk);
		if(n > 0)
		{
			sent = true;
			continue;
		}
		if(n == 0)
		{
			if(!sent && copied == 0 && sourceSize > 0)
				break;
			return 0;
		}
		if(errno == EINTR)
			continue;
		if(errno != EINVAL && errno != ENOSYS)
			return errno;
		break;
	}
	return readWriteFileContent(in, out);
}

// reader, writer: whom the source is opened as and whom the copy is made as (null: root), so that
// the kernel decides what may be read and the copy is its maker's by creation.
// The helper records each temporary copy it makes in a folder of root's alone, under the copy's
// name, in two steps: before the item is made, the folder's identity, the user it is made as and
// its kind; once it is made, the folder's and the item's own identity. A later helper clears a
// left-over copy only when it is the very item recorded in that very folder, or, where the helper
// ended before it could record what it had just made, only an empty item of the recorded kind
// and user, with that user's rights: a name alone, which any caller may ask a folder or link to be
// made under, never makes root remove anything.
int openCopyRecords()
{
	const std::string path = HelperPaths::copyRecordFolder();
	const size_t slash = path.rfind('/');
	FileDescriptor tools(::open(path.substr(0, slash).c_str(), kFolderOpenFlags));
	struct stat info;
	if(!tools.valid() || ::fstat(tools.get(), &info) < 0)
		return -1;
	if(info.st_uid != 0 || (info.st_mode & 022))
	{
		errno = EPERM;
		return -1;
	}
	const std::string name = path.substr(slash + 1);
	if(::mkdirat(tools.get(), name.c_str(), 0700) < 0 && errno != EEXIST)
		return -1;
	FileDescriptor records(::openat(tools.get(), name.c_str(), kFolderOpenFlags));
	if(!records.valid() || ::fstat(records.get(), &info) < 0)
		return -1;
	if(info.st_uid != 0 || (info.st_mode & 077))
	{
		errno = EPERM;
		return -1;
	}
	return records.release();
}

// The records folder a thread holds open while a CopyRecordsHeld of its lives: a queue of copies
// begins and drops a record for each, and looking the folder up and checking it each time cost
// more than the records themselves. The folder's own folder is root's alone, so the folder
// held stays the one checked.
struct HeldCopyRecords
{
	int holders = 0;
	int folder = -1;
};
thread_local HeldCopyRecords heldCopyRecords;

// The records folder for one record: the thread's held one, or one of its own.
class CopyRecordsFolder
{
public:
	CopyRecordsFolder()
	{
		if(heldCopyRecords.holders == 0)
		{
			own.reset(openCopyRecords());
			folder = own.get();
			return;
		}
		if(heldCopyRecords.folder < 0)
			heldCopyRecords.folder = openCopyRecords();
		folder = heldCopyRecords.folder;
	}
	int get() const { return folder; }
	bool valid() const { return folder >= 0; }

private:
	FileDescriptor own;
	int folder = -1;
};

pid_t temporaryCopyOwner(const char* name);
bool copyOwnerHasEnded(pid_t pid);

// The process id that a name of the prefix followed by "<pid>-<n>" carries; 0 when the name is
// not one of them.
pid_t processInName(const char* name, const char* prefix)
{
	size_t prefixLength = std::strlen(prefix);
	if(std::strncmp(name, prefix, prefixLength) != 0)
		return 0;
	long long pid = 0;
	const char* at = name + prefixLength;
	for(; *at >= '0' && *at <= '9'; at++)
	{
		pid = pid * 10 + (*at - '0');
		if(pid > 0x7fffffff)
			return 0;
	}
	if(*at != '-' || at[1] < '0' || at[1] > '9')
		return 0;
	for(at++; *at >= '0' && *at <= '9'; at++)
	{
	}
	return *at == '\0' ? static_cast<pid_t>(pid) : 0;
}

// A batch's record file is named "<prefix><helper pid>-<n>", beside the records of copies of their
// own (named as their copies' temporary names), and never taken for one.
constexpr const char* kCopyRecordBatchPrefix = ".shelfwright-copies-";

// Appends the lines in one write, or takes back what of them reached the file (a full volume
// takes a line in part): false, errno set, when they are not in the file. size: the file's size,
// where the caller alone writes it and keeps it (looked at otherwise).
bool appendRecordLines(int fd, const std::string& text, off_t* size = nullptr)
{
	struct stat info;
	if(!size && ::fstat(fd, &info) < 0)
		return false;
	const off_t before = size ? *size : info.st_size;
	size_t written = 0;
	if(writeAll(fd, text.data(), text.size(), written))
	{
		if(size)
			*size += static_cast<off_t>(text.size());
		return true;
	}
	const int error = errno;
	(void)::ftruncate(fd, before);
	errno = error;
	return false;
}

// Removes a file of the records folder, as root, who alone writes there.
void removeRecordFile(const std::string& name)
{
	HelperActingAs root(nullptr);
	if(!root.ok())
		return;
	CopyRecordsFolder records;
	if(records.valid())
		::unlinkat(records.get(), name.c_str(), 0);
}

} // namespace

// The record file of a batch's copies (see CopyRecordsShared): "<temporary name> <line>" for each
// line that a record file of the copy's own would hold, in the order written, and "<temporary
// name> gone" once the copy has its real name or is removed. Each line is one write, taken back
// where it does not reach the file whole; like the record of its own of such a copy, it is not
// synced.
struct CopyRecordBatch
{
	CopyRecordBatch() = default;
	CopyRecordBatch(const CopyRecordBatch&) = delete;
	CopyRecordBatch& operator=(const CopyRecordBatch&) = delete;
	~CopyRecordBatch()
	{
		if(fd < 0)
			return;
		::close(fd);
		// What a copy cut short left stays recorded, for a later helper to clear.
		if(!live.empty())
			return;
		removeRecordFile(fileName);
	}

	// Adds the line to the copy's record (begin: its first line, which makes the file with the
	// batch's first copy). False, errno set, when it did not reach the file.
	bool add(const std::string& name, const std::string& line, bool begin)
	{
		std::lock_guard<std::mutex> guard(lock);
		if(fd < 0 && !(begin && make()))
			return false;
		if(!appendRecordLines(fd, name + " " + line, &size))
			return false;
		if(begin)
			live.insert(name);
		return true;
	}

	// The copy's record goes; false when this file holds none of it. A line that cannot be added
	// leaves a record of a temporary name that nothing of this helper's holds: it clears nothing.
	bool drop(const std::string& name)
	{
		std::lock_guard<std::mutex> guard(lock);
		if(live.erase(name) == 0)
			return false;
		(void)appendRecordLines(fd, name + " gone\n", &size);
		return true;
	}

private:
	bool make()
	{
		HelperActingAs root(nullptr);
		if(!root.ok())
		{
			errno = EPERM;
			return false;
		}
		errno = 0;
		CopyRecordsFolder records;
		if(!records.valid())
		{
			errno = errno ? errno : EPERM;
			return false;
		}
		static std::atomic<unsigned long long> counter{0};
		// A name taken already is another process's of the same number, long ended.
		for(int attempt = 0; attempt < 3; attempt++)
		{
			const std::string name = kCopyRecordBatchPrefix + std::to_string(::getpid()) + "-" + std::to_string(++counter);
			fd = ::openat(records.get(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600);
			if(fd >= 0)
			{
				fileName = name;
				return true;
			}
			if(errno != EEXIST)
				return false;
		}
		return false;
	}

	std::mutex lock;
	int fd = -1;
	std::string fileName;
	// The file's size: only this process writes it while it lives.
	off_t size = 0;
	// The copies whose records are in the file and have not gone.
	std::set<std::string> live;
};

namespace {

// The batch whose record file this thread's copies share (CopyRecordsShared); none: a file each.
thread_local std::shared_ptr<CopyRecordBatch> threadCopyRecordBatch;

// The records a batch's record file holds that have not gone, by the temporary name of each copy:
// its lines, as a record file of its own would hold them. A line cut short at the end is none.
std::map<std::string, std::string> liveBatchRecords(const std::string& text)
{
	std::map<std::string, std::string> records;
	std::set<std::string> gone;
	for(size_t at = 0; at < text.size();)
	{
		const size_t end = text.find('\n', at);
		if(end == std::string::npos)
			break;
		const size_t space = text.find(' ', at);
		if(space != std::string::npos && space > at && space < end)
		{
			std::string name = text.substr(at, space - at);
			if(text.compare(space + 1, end - space - 1, "gone") == 0)
				gone.insert(std::move(name));
			else
				records[name].append(text, space + 1, end - space);
		}
		at = end + 1;
	}
	for(const std::string& name : gone)
		records.erase(name);
	return records;
}

// The text of a batch's record file in the records folder, when it is root's own regular file
// (empty: none, or unreadable).
std::string readBatchRecordFile(int records, const std::string& name)
{
	FileDescriptor file(::openat(records, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
	struct stat info;
	if(!file.valid() || ::fstat(file.get(), &info) < 0 || !S_ISREG(info.st_mode) || info.st_uid != 0)
		return std::string();
	std::string text;
	char buffer[8192];
	// Far more than the records of any batch; a file past it is read as far as that.
	constexpr size_t kMostRead = size_t(64) << 20;
	for(off_t at = 0; text.size() < kMostRead;)
	{
		const ssize_t n = ::pread(file.get(), buffer, sizeof(buffer), at);
		if(n < 0 && errno == EINTR)
			continue;
		if(n <= 0)
			break;
		text.append(buffer, static_cast<size_t>(n));
		at += n;
	}
	return text;
}

// The names of the batches' record files in the records folder whose processes have ended (of
// the given process alone, when one is given).
std::vector<std::string> endedBatchRecordFiles(int records, pid_t only = 0)
{
	std::vector<std::string> files;
	const int listFd = ::fcntl(records, F_DUPFD_CLOEXEC, 0);
	DIR* entries = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
	if(!entries)
	{
		if(listFd >= 0)
			::close(listFd);
		return files;
	}
	::rewinddir(entries);
	while(const dirent* entry = ::readdir(entries))
	{
		const pid_t owner = processInName(entry->d_name, kCopyRecordBatchPrefix);
		if(owner > 0 && owner != ::getpid() && (only == 0 || owner == only) && copyOwnerHasEnded(owner))
			files.emplace_back(entry->d_name);
	}
	::closedir(entries);
	return files;
}

// Drops the named copies' records from the batch's record file of a process that has ended, and
// the file itself once no record in it is left.
void dropFromBatchRecordFile(int records, const std::string& file, const std::vector<std::string>& names)
{
	if(!names.empty())
	{
		FileDescriptor out(::openat(records, file.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC));
		std::string text;
		for(const std::string& name : names)
			text += name + " gone\n";
		if(!out.valid() || !appendRecordLines(out.get(), text))
			return;
	}
	if(liveBatchRecords(readBatchRecordFile(records, file)).empty())
		::unlinkat(records, file.c_str(), 0);
}

// What names an item beyond the place it lies in: its device and inode, and its birth time
// where the file system keeps one (tmpfs and ext4 do). No call sets a birth time, and an inode
// that the file system gives out again is born anew, so no user can give an item of theirs the
// identity of one the helper made, neither by taking its freed inode nor by setting its times.
struct ItemIdentity
{
	unsigned long long device = 0;
	unsigned long long inode = 0;
	bool born = false;
	long long bornSeconds = 0;
	unsigned bornNanoseconds = 0;
};

// The identity of the named item of the folder, never followed, or with an empty name of the
// item the descriptor holds. False (errno set) when it cannot be looked at.
bool identityOf(int at, const char* name, ItemIdentity& identity)
{
	struct statx info;
	const int flags = (*name ? AT_SYMLINK_NOFOLLOW : AT_EMPTY_PATH) | AT_STATX_SYNC_AS_STAT;
	if(::statx(at, name, flags, STATX_INO | STATX_BTIME, &info) != 0)
		return false;
	if(!(info.stx_mask & STATX_INO))
	{
		errno = ENOTSUP;
		return false;
	}
	identity.device = makedev(info.stx_dev_major, info.stx_dev_minor);
	identity.inode = info.stx_ino;
	identity.born = (info.stx_mask & STATX_BTIME) != 0;
	identity.bornSeconds = identity.born ? static_cast<long long>(info.stx_btime.tv_sec) : 0;
	identity.bornNanoseconds = identity.born ? info.stx_btime.tv_nsec : 0;
	return true;
}

bool sameItem(const ItemIdentity& a, const ItemIdentity& b)
{
	return a.device == b.device && a.inode == b.inode && a.born == b.born && a.bornSeconds == b.bornSeconds &&
	       a.bornNanoseconds == b.bornNanoseconds;
}

// "<folder device> <folder inode> <item device> <item inode> <birth seconds>.<nanoseconds>"; an
// item whose file system keeps no birth time is recorded "unborn", which names it by a number
// any later item may have: such a record never clears anything.
std::string copyRecordText(const struct stat& folder, const ItemIdentity& item)
{
	char text[160];
	int length = std::snprintf(text, sizeof(text), "%llu %llu %llu %llu ", static_cast<unsigned long long>(folder.st_dev),
	                           static_cast<unsigned long long>(folder.st_ino), item.device, item.inode);
	if(item.born)
		std::snprintf(text + length, sizeof(text) - static_cast<size_t>(length), "%lld.%09u\n", item.bornSeconds, item.bornNanoseconds);
	else
		std::snprintf(text + length, sizeof(text) - static_cast<size_t>(length), "unborn\n");
	return text;
}

const char* copyKindName(bool folder)
{
	return folder ? "folder" : "file";
}

std::string copyToBeMadeText(const struct stat& folder, uid_t maker, bool isFolder)
{
	char text[128];
	std::snprintf(text, sizeof(text), "%llu %llu to-be-made %llu %s\n", static_cast<unsigned long long>(folder.st_dev),
	              static_cast<unsigned long long>(folder.st_ino), static_cast<unsigned long long>(maker), copyKindName(isFolder));
	return text;
}

// The "<folder device> <folder inode> " that every line of a record of a copy in the folder
// begins with.
std::string copyRecordFolderPart(const struct stat& folder)
{
	char text[64];
	std::snprintf(text, sizeof(text), "%llu %llu ", static_cast<unsigned long long>(folder.st_dev),
	              static_cast<unsigned long long>(folder.st_ino));
	return text;
}

// Writes the record whole under the name, in place of any before it: a helper that ends meanwhile
// leaves the earlier record or this one, never part of one.
void writeCopyRecord(const std::string& name, const std::string& text)
{
	HelperActingAs root(nullptr);
	if(!root.ok())
		return;
	CopyRecordsFolder records;
	if(!records.valid())
		return;
	const std::string written = name + ".new";
	FileDescriptor record(::openat(records.get(), written.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600));
	if(!record.valid())
		return;
	// On disk before its name, and its name on disk too, as a safe save leaves a file. A record in
	// place whose folder cannot be synced stays: it serves until a power loss.
	if(::write(record.get(), text.data(), text.size()) != static_cast<ssize_t>(text.size()) || ::fsync(record.get()) < 0 ||
	   ::renameat(records.get(), written.c_str(), records.get(), name.c_str()) < 0)
		::unlinkat(records.get(), written.c_str(), 0);
	else if(::fsync(records.get()) < 0)
		HelperLog::log("the record of the copy '%s' may not outlive a power loss: its folder cannot be synced: %s",
		               HelperLog::escaped(name).c_str(), std::strerror(errno));
}

// Begins the record of a copy about to be made: its first line, under the name, in place of any
// record before it, and answers it open for the line that follows once the item is made (-1 when
// it could not be written, with error set). The line is one write, so a helper that ends
// meanwhile leaves it whole or no line at all; either way nothing was made yet. The second line
// goes into the same file rather than into a new one renamed over it: on a journalling disk such
// a rename waits for the new file's data, one write to the disk for each copy.
int beginCopyRecord(const std::string& name, const std::string& text, int& error, bool durable)
{
	HelperActingAs root(nullptr);
	error = EPERM;
	if(!root.ok())
		return -1;
	errno = 0;
	CopyRecordsFolder records;
	if(!records.valid())
	{
		error = errno ? errno : EPERM;
		return -1;
	}
	FileDescriptor record(
	    ::openat(records.get(), name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600));
	if(!record.valid())
	{
		error = errno;
		return -1;
	}
	// A record that must outlive a power loss (durable) is on disk, its name too, before the item
	// it names is made.
	size_t written = 0;
	if(!writeAll(record.get(), text.data(), text.size(), written) ||
	   (durable && (::fsync(record.get()) < 0 || ::fsync(records.get()) < 0)))
	{
		error = errno;
		::unlinkat(records.get(), name.c_str(), 0);
		return -1;
	}
	return record.release();
}

// The copy this thread is about to make under its temporary name: its top item is recorded
// before it is made and again once it is (and only that one, not what is copied into it).
struct PendingCopyRecord
{
	int folder = -1;
	const std::string* name = nullptr;
	// A copy that root makes for a caller in a folder of root's, which the caller could not
	// remove if it were left behind: it is made only with its whole record.
	bool recordNeeded = false;
	bool begun = false;
	// The record begun before the item was made, open for its second line.
	int record = -1;
	// The batch whose record file is to hold the record (none: a file of its own), and whether
	// it holds its first line.
	std::shared_ptr<CopyRecordBatch> batch;
	bool inBatch = false;
};
thread_local PendingCopyRecord pendingCopyRecord;

// Forgets the thread's pending copy, closing its record where it is still open.
void endPendingCopy()
{
	if(pendingCopyRecord.record >= 0)
		::close(pendingCopyRecord.record);
	pendingCopyRecord = {};
}

bool isPendingCopy(int folder, const std::string& name)
{
	return pendingCopyRecord.folder == folder && pendingCopyRecord.name && *pendingCopyRecord.name == name;
}

// batch: the batch whose record file may hold it.
void dropCopyRecord(const std::string& name, CopyRecordBatch* batch = nullptr)
{
	if(batch && batch->drop(name))
		return;
	removeRecordFile(name);
}

// Records, before it is made, the item about to be made when it is the top item of the thread's
// temporary copy: it is made as the user acting now. Answers 0, or why a copy that needs its
// record must not be made.
int recordCopyToBeMade(int folder, const std::string& name, bool isFolder)
{
	if(!isPendingCopy(folder, name) || pendingCopyRecord.begun)
		return 0;
	pendingCopyRecord.begun = true;
	struct stat folderInfo;
	if(::fstat(folder, &folderInfo) < 0)
		return pendingCopyRecord.recordNeeded ? errno : 0;
	const std::string line = copyToBeMadeText(folderInfo, HelperActingAs::currentUser(), isFolder);
	if(pendingCopyRecord.batch && pendingCopyRecord.batch->add(name, line, true))
	{
		pendingCopyRecord.inBatch = true;
		return 0;
	}
	int error = 0;
	pendingCopyRecord.record = beginCopyRecord(name, line, error, pendingCopyRecord.recordNeeded);
	return pendingCopyRecord.record < 0 && pendingCopyRecord.recordNeeded ? error : 0;
}

// The top item could not be made: what has the name now is not the helper's.
void dropCopyNotMade(int folder, const std::string& name)
{
	if(!isPendingCopy(folder, name) || !pendingCopyRecord.begun)
		return;
	pendingCopyRecord.begun = false;
	if(pendingCopyRecord.record >= 0)
		::close(pendingCopyRecord.record);
	pendingCopyRecord.record = -1;
	dropCopyRecord(name, pendingCopyRecord.inBatch ? pendingCopyRecord.batch.get() : nullptr);
	pendingCopyRecord.inBatch = false;
}

// Records the item just made, by its own identity, when it is the top item of the thread's
// temporary copy. Nothing is put into the item nor handed over before: an item whose record
// was begun but cannot name it must go again (answers why), for a record cut short after its
// first line then names an item that is still empty and its maker's.
int recordMadeCopy(int folder, const std::string& name, int made)
{
	if(!isPendingCopy(folder, name) || !pendingCopyRecord.begun)
		return 0;
	FileDescriptor record(pendingCopyRecord.record);
	const bool needed = pendingCopyRecord.recordNeeded;
	const std::shared_ptr<CopyRecordBatch> batch = pendingCopyRecord.inBatch ? pendingCopyRecord.batch : nullptr;
	pendingCopyRecord = {};
	if(copyMadeHook())
		copyMadeHook()(name);
	struct stat folderInfo;
	ItemIdentity identity;
	if(::fstat(folder, &folderInfo) < 0 || !identityOf(made, "", identity))
		return record.valid() || needed || batch ? errno : 0;
	const std::string line = copyRecordText(folderInfo, identity);
	// In the batch's file a line that did not reach it whole was taken back: the record stays
	// its first line alone.
	if(batch)
		return batch->add(name, line, false) ? 0 : errno;
	if(!record.valid())
	{
		writeCopyRecord(name, line);
		return 0;
	}
	// The item's identity follows the first line; a line that does not reach the record whole is
	// taken back, so that the record stays the first line alone.
	// A record that must outlive a power loss is on disk before anything is put into the item.
	struct stat begun;
	size_t written = 0;
	if(::fstat(record.get(), &begun) < 0)
		return errno;
	if(!writeAll(record.get(), line.data(), line.size(), written) || (needed && ::fsync(record.get()) < 0))
	{
		const int error = errno;
		(void)::ftruncate(record.get(), begun.st_size);
		return error;
	}
	return 0;
}

// How a left-over item of the folder is the temporary copy recorded under its name.
enum class RecordedCopy
{
	no,
	// The very item recorded once made.
	made,
	// Of the user and kind recorded before it was made, by a helper that ended before it recorded
	// the item itself: nothing was put in it yet.
	toBeMade,
	// A record is under its name, but does not name this item.
	unproven,
};

// The record under the name, when it is root's own regular file (empty: none, or unreadable).
std::string readCopyRecord(int records, const std::string& name)
{
	FileDescriptor record(::openat(records, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
	struct stat recordInfo;
	if(!record.valid() || ::fstat(record.get(), &recordInfo) < 0 || !S_ISREG(recordInfo.st_mode) || recordInfo.st_uid != 0)
		return std::string();
	char text[512];
	const ssize_t length = ::read(record.get(), text, sizeof(text));
	return length > 0 ? std::string(text, static_cast<size_t>(length)) : std::string();
}

// The record of the copy under the name: the file of its own, or its lines in the record file of
// its helper's batch (one that has ended: only such a helper's copies are looked at).
std::string recordOf(int records, const std::string& name)
{
	std::string recorded = readCopyRecord(records, name);
	if(!recorded.empty())
		return recorded;
	const pid_t owner = temporaryCopyOwner(name.c_str());
	for(const std::string& file : owner > 0 ? endedBatchRecordFiles(records, owner) : std::vector<std::string>())
	{
		std::map<std::string, std::string> live = liveBatchRecords(readBatchRecordFile(records, file));
		if(auto found = live.find(name); found != live.end())
			return found->second;
	}
	return std::string();
}

RecordedCopy recordedCopy(int folder, const std::string& name, const struct stat& item, const ItemIdentity& identity)
{
	struct stat folderInfo;
	if(::fstat(folder, &folderInfo) < 0)
		return RecordedCopy::no;
	HelperActingAs root(nullptr);
	if(!root.ok())
		return RecordedCopy::no;
	CopyRecordsFolder records;
	if(!records.valid())
		return RecordedCopy::no;
	const std::string recorded = recordOf(records.get(), name);
	if(recorded.empty())
		return RecordedCopy::no;
	const bool isFolder = S_ISDIR(item.st_mode);
	const std::string toBeMadeLine = copyToBeMadeText(folderInfo, item.st_uid, isFolder);
	if(recorded == toBeMadeLine && (isFolder || (item.st_size == 0 && item.st_nlink == 1)))
		return RecordedCopy::toBeMade;
	// Only a birth beside the inode names the very item; the device and inode alone, as earlier
	// helpers recorded them, name whatever item the file system gives that inode next.
	if(!identity.born)
		return RecordedCopy::unproven;
	// The item's identity follows the line written before it was made, or stands alone where that
	// line could not be written.
	const std::string madeLine = copyRecordText(folderInfo, identity);
	if(recorded == madeLine)
		return RecordedCopy::made;
	// The first line names the maker, who may have handed the item to another since: only its
	// folder and kind are compared.
	const size_t firstEnd = recorded.find('\n');
	if(firstEnd == std::string::npos || recorded.compare(firstEnd + 1, std::string::npos, madeLine) != 0)
		return RecordedCopy::unproven;
	const std::string folderPart = copyRecordFolderPart(folderInfo) + "to-be-made ";
	const std::string first = recorded.substr(0, firstEnd);
	const std::string kind = std::string(" ") + copyKindName(isFolder);
	const bool begunHere = first.rfind(folderPart, 0) == 0 && first.size() > kind.size() &&
	                       first.compare(first.size() - kind.size(), kind.size(), kind) == 0;
	return begunHere ? RecordedCopy::made : RecordedCopy::unproven;
}

// Removes an item the helper recorded before it made it and never filled, with the rights of the
// user it was made as: a folder only while it holds nothing, whoever might have put anything in it.
void removeUnfilledCopy(int folder, const std::string& name, const struct stat& item)
{
	const HelperFileOwner maker{item.st_uid, item.st_gid, {}};
	HelperActingAs as(item.st_uid == 0 ? nullptr : &maker);
	if(!as.ok())
		return;
	std::lock_guard<RootsFolderLock> guard(rootsFolderLock());
	struct stat now;
	if(::fstatat(folder, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) < 0 || now.st_ino != item.st_ino || now.st_dev != item.st_dev)
		return;
	::unlinkat(folder, name.c_str(), S_ISDIR(item.st_mode) ? AT_REMOVEDIR : 0);
}

int copyFileAt(int fromFolder, const std::string& fromName, int toFolder, const std::string& toName, const HelperFileOwner* reader,
               const HelperFileOwner* writer, const HelperFileOwner* handTo)
{
	HelperActingAs writing(writer);
	if(!writing.ok())
		return EPERM;
	FileDescriptor in;
	{
		HelperActingAs reading(reader);
		if(!reading.ok())
			return EPERM;
		// O_NONBLOCK: should the source have been swapped for a pipe, opening it must not wait.
		in.reset(::openat(fromFolder, fromName.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
	}
	if(!in.valid())
		return errno;
	struct stat info;
	if(::fstat(in.get(), &info) < 0)
		return errno;
	if(!S_ISREG(info.st_mode))
		return EINVAL;
	// Of the flags it was opened with, F_SETFL can change O_NONBLOCK alone: setting none clears it.
	::fcntl(in.get(), F_SETFL, 0);

	if(int unrecorded = recordCopyToBeMade(toFolder, toName, false))
		return unrecorded;
	FileDescriptor out(::openat(toFolder, toName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, info.st_mode & 0777));
	if(!out.valid())
	{
		const int error = errno;
		dropCopyNotMade(toFolder, toName);
		return error;
	}
	int error = recordMadeCopy(toFolder, toName, out.get());
	// The copy keeps the source's mode, which the helper's own umask narrowed as it was made.
	if(!error && ::fchmod(out.get(), info.st_mode & 0777) < 0)
		error = errno;
	if(!error && handTo)
		error = handOver(out.get(), *handTo);
	if(!error)
		error = copyFileContent(in.get(), out.get(), info.st_size);
	const timespec times[2] = {info.st_atim, info.st_mtim};
	if(!error && ::futimens(out.get(), times) < 0)
		error = errno;
	// On disk before anything counts on it: a move removes its source next.
	if(!error && ::fsync(out.get()) < 0)
		error = errno;
	if(!error && ::close(out.release()) < 0)
		error = errno;
	if(error)
		::unlinkat(toFolder, toName.c_str(), 0);
	return error;
}

// Whether the target names a container of a user's, and whose, as the link will lead to it (an
// absolute path, or one from the link's folder): held by its own descriptor and looked at before
// the link is made. No container there yet, a link or anything else of root's leaves the link
// root's.
bool usersContainerAt(int linkFolder, const std::string& target, HelperFileOwner& owner)
{
	FileDescriptor container(::openat(linkFolder, target.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
	struct stat info;
	if(!container.valid() || ::fstat(container.get(), &info) < 0 || info.st_uid == 0 ||
	   !(S_ISREG(info.st_mode) || S_ISDIR(info.st_mode)))
		return false;
	owner = HelperFileOwner{info.st_uid, info.st_gid, {}};
	return true;
}

// Hands the link root has just made under the name to the caller (a link cannot be opened: its
// path descriptor is). Names in the folder change only through the helper meanwhile; a link that
// cannot be handed over goes again.
int handOverLinkAt(int folder, const std::string& name, const HelperFileOwner& to)
{
	FileDescriptor link(::openat(folder, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
	struct stat info;
	int error = !link.valid() || ::fstat(link.get(), &info) < 0 ? errno : 0;
	if(!error && (!S_ISLNK(info.st_mode) || info.st_uid != HelperActingAs::currentUser()))
		error = EEXIST;
	if(!error)
		error = handOver(link.get(), to);
	if(error && error != EEXIST)
		::unlinkat(folder, name.c_str(), 0);
	return error;
}

int copyLinkAt(int fromFolder, const std::string& fromName, const struct stat& info, int toFolder, const std::string& toName,
               const HelperFileOwner* reader, const HelperFileOwner* writer, const HelperFileOwner* handTo)
{
	HelperActingAs writing(writer);
	if(!writing.ok())
		return EPERM;
	std::vector<char> target(static_cast<size_t>(info.st_size > 0 ? info.st_size : 255) + 1);
	for(;;)
	{
		ssize_t n;
		{
			HelperActingAs reading(reader);
			n = reading.ok() ? ::readlinkat(fromFolder, fromName.c_str(), target.data(), target.size()) : (errno = EPERM, -1);
		}
		if(n < 0)
			return errno;
		if(static_cast<size_t>(n) < target.size())
		{
			target[static_cast<size_t>(n)] = '\0';
			break;
		}
		if(target.size() > (1u << 20))
			return ENAMETOOLONG;
		target.resize(target.size() * 2);
	}
	if(::symlinkat(target.data(), toFolder, toName.c_str()) < 0)
		return errno;
	return handTo ? handOverLinkAt(toFolder, toName, *handTo) : 0;
}

int removeContents(int folderFd);

// removeAt for an item whose status was just looked at.
int removeKnownAt(int folder, const std::string& name, const struct stat& info)
{
	if(!S_ISDIR(info.st_mode))
		return ::unlinkat(folder, name.c_str(), 0) < 0 ? errno : 0;
	FileDescriptor inner(::openat(folder, name.c_str(), kFolderOpenFlags));
	if(!inner.valid())
		return errno;
	int error = removeContents(inner.get());
	inner.reset();
	if(!error && ::unlinkat(folder, name.c_str(), AT_REMOVEDIR) < 0)
		error = errno;
	return error;
}

// Removes the named item of the open folder; a folder goes with everything inside it.
int removeAt(int folder, const std::string& name)
{
	struct stat info;
	if(::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) < 0)
		return errno;
	return removeKnownAt(folder, name, info);
}

// Removes the caller's own item from a folder of root's in the maker's folder: root removes the
// name, the caller's rights what lies below it, so that a folder of the caller's holding what the
// caller may not remove keeps it. Another's item is refused (EPERM).
int removeOwnedAt(int folder, const std::string& name, const HelperFileOwner& owner)
{
	HelperActingAs root(nullptr);
	if(!root.ok())
		return EPERM;
	std::unique_lock<RootsFolderLock> guard(rootsFolderLock());
	struct stat info;
	if(::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) < 0)
		return errno;
	if(info.st_uid != owner.user)
		return EPERM;
	if(!S_ISDIR(info.st_mode))
		return ::unlinkat(folder, name.c_str(), 0) < 0 ? errno : 0;
	FileDescriptor inner(::openat(folder, name.c_str(), kFolderOpenFlags));
	struct stat held;
	if(!inner.valid() || ::fstat(inner.get(), &held) < 0)
		return errno;
	if(held.st_ino != info.st_ino || held.st_dev != info.st_dev)
		return EAGAIN;
	guard.unlock();
	int error;
	{
		HelperActingAs as(&owner);
		error = as.ok() ? removeContents(inner.get()) : EPERM;
	}
	if(error)
		return error;
	guard.lock();
	struct stat now;
	if(::fstatat(folder, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) < 0)
		return errno;
	if(now.st_ino != held.st_ino || now.st_dev != held.st_dev)
		return EAGAIN;
	return ::unlinkat(folder, name.c_str(), AT_REMOVEDIR) < 0 ? errno : 0;
}

// Removes the named item of the folder for the caller: with the caller's rights, or, in a folder
// of root's in the maker's folder, only the caller's own item (root for the caller).
int removeFor(int folder, const std::string& name, const HelperFileOwner& caller)
{
	if(const HelperFileOwner* owner = guardedIn(folder, caller))
		return removeOwnedAt(folder, name, *owner);
	HelperActingAs as(ownerIn(folder, caller));
	return as.ok() ? removeAt(folder, name) : EPERM;
}

int copyAt(int fromFolder, const std::string& fromName, int toFolder, const std::string& toName, mode_t* type,
           const HelperFileOwner* reader, const HelperFileOwner* writer, const HelperFileOwner* handTo = nullptr);

int copyFolderAt(int fromFolder, const std::string& fromName, const struct stat& info, int toFolder, const std::string& toName,
                 const HelperFileOwner* reader, const HelperFileOwner* writer, const HelperFileOwner* handTo)
{
	HelperActingAs writing(writer);
	if(!writing.ok())
		return EPERM;
	FileDescriptor from;
	{
		HelperActingAs reading(reader);
		if(!reading.ok())
			return EPERM;
		from.reset(::openat(fromFolder, fromName.c_str(), kFolderOpenFlags));
	}
	if(!from.valid())
		return errno;
	if(int unrecorded = recordCopyToBeMade(toFolder, toName, true))
		return unrecorded;
	// mkdir takes no set-user-id or set-group-id bit from its mode (a new folder has the folder
	// above's set-group-id bit), and the service refuses a mode that asks for one.
	if(::mkdirat(toFolder, toName.c_str(), (info.st_mode & (S_ISVTX | ACCESSPERMS)) | S_IRWXU) < 0)
	{
		const int error = errno;
		dropCopyNotMade(toFolder, toName);
		return error;
	}
	// The new folder is held open from here on: whatever later takes its name, every entry goes
	// into this folder. It must be the one just made, its maker's own.
	FileDescriptor to(::openat(toFolder, toName.c_str(), kFolderOpenFlags));
	struct stat made;
	if(!to.valid() || ::fstat(to.get(), &made) < 0)
		return errno;
	if(made.st_uid != HelperActingAs::currentUser())
		return EPERM;
	if(int unrecorded = recordMadeCopy(toFolder, toName, to.get()))
	{
		// Still empty and its maker's: nothing else can have been put in it yet but by its maker.
		::unlinkat(toFolder, toName.c_str(), AT_REMOVEDIR);
		return unrecorded;
	}
	// Made by root for the caller: the caller's from here on, and filled with the caller's rights.
	if(handTo)
	{
		int error = handOver(to.get(), *handTo);
		if(error)
		{
			::unlinkat(toFolder, toName.c_str(), AT_REMOVEDIR);
			return error;
		}
	}
	const HelperFileOwner* inner = handTo ? handTo : writer;

	int listFd = ::fcntl(from.get(), F_DUPFD_CLOEXEC, 0);
	DIR* entries = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
	int error = entries ? 0 : errno;
	if(!entries && listFd >= 0)
		::close(listFd);
	while(!error)
	{
		errno = 0;
		dirent* entry = ::readdir(entries);
		if(!entry)
		{
			error = errno;
			break;
		}
		std::string name = entry->d_name;
		if(name == "." || name == "..")
			continue;
		if(copiesCut.load())
		{
			error = ECANCELED;
			break;
		}
		if(copyEntryHook())
			copyEntryHook()(name);
		error = copyAt(from.get(), name, to.get(), name, nullptr, reader, inner);
	}
	if(entries)
		::closedir(entries);
	const timespec times[2] = {info.st_atim, info.st_mtim};
	if(!error && ::futimens(to.get(), times) < 0)
		error = errno;
	if(error)
	{
		// Only what this copy made is removed: the folder's contents through its descriptor (as
		// whoever filled it), then the name, which unlinkat removes only while it is an empty folder.
		{
			HelperActingAs filler(inner);
			if(filler.ok())
				removeContents(to.get());
		}
		::unlinkat(toFolder, toName.c_str(), AT_REMOVEDIR);
	}
	return error;
}

// type, when given, gets the kind of item the source was; reader, writer: whom the source is read
// as and whom the copy is made as.
int copyAt(int fromFolder, const std::string& fromName, int toFolder, const std::string& toName, mode_t* type,
           const HelperFileOwner* reader, const HelperFileOwner* writer, const HelperFileOwner* handTo)
{
	struct stat info;
	{
		HelperActingAs reading(reader);
		if(!reading.ok())
			return EPERM;
		if(::fstatat(fromFolder, fromName.c_str(), &info, AT_SYMLINK_NOFOLLOW) < 0)
			return errno;
	}
	if(type)
		*type = info.st_mode & S_IFMT;
	if(S_ISLNK(info.st_mode))
		return copyLinkAt(fromFolder, fromName, info, toFolder, toName, reader, writer, handTo);
	if(S_ISREG(info.st_mode))
		return copyFileAt(fromFolder, fromName, toFolder, toName, reader, writer, handTo);
	if(S_ISDIR(info.st_mode))
		return copyFolderAt(fromFolder, fromName, info, toFolder, toName, reader, writer, handTo);
	// Devices, pipes and sockets are not content.
	return ENOTSUP;
}

// Empties the open folder; nothing inside is ever followed.
int removeContents(int folderFd)
{
	int listFd = ::fcntl(folderFd, F_DUPFD_CLOEXEC, 0);
	if(listFd < 0)
		return errno;
	DIR* entries = ::fdopendir(listFd);
	if(!entries)
	{
		int error = errno;
		::close(listFd);
		return error;
	}
	int firstError = 0;
	for(;;)
	{
		errno = 0;
		dirent* entry = ::readdir(entries);
		if(!entry)
		{
			if(errno && !firstError)
				firstError = errno;
			break;
		}
		std::string name = entry->d_name;
		if(name == "." || name == "..")
			continue;
		int error = removeAt(folderFd, name);
		if(error && error != ENOENT && !firstError)
			firstError = error;
	}
	::closedir(entries);
	return firstError;
}

// Renames without replacing anything. A file system without the no-replace rename (or a
// sandbox that refuses it) gets a hard link, made only where nothing exists either, and the old
// name removed; folders cannot be linked.
int renameWithoutReplacing(int fromFolder, const std::string& fromName, int toFolder, const std::string& toName)
{
	if(::renameat2(fromFolder, fromName.c_str(), toFolder, toName.c_str(), RENAME_NOREPLACE) == 0)
		return 0;
	int error = errno;
	if(error != EINVAL && error != ENOSYS && error != EXDEV)
		return error;
	struct stat info;
	if(::fstatat(fromFolder, fromName.c_str(), &info, AT_SYMLINK_NOFOLLOW) < 0)
		return errno;
	if(S_ISDIR(info.st_mode))
		return error;
	if(::linkat(fromFolder, fromName.c_str(), toFolder, toName.c_str(), 0) < 0)
		return errno;
	if(::unlinkat(fromFolder, fromName.c_str(), 0) < 0)
	{
		error = errno;
		::unlinkat(toFolder, toName.c_str(), 0);
		return error;
	}
	return 0;
}

// A copy is made under a hidden name of its own in the destination folder and takes its real
// name only when it is whole, so a copy cut short (the helper killed, the power lost) never
// leaves a partial file under the name a scan or a later move would take for the item. The
// name carries the process id, which tells whether its copy may still be running; it does not
// end in the container extension.
constexpr const char* kTemporaryCopyPrefix = ".shelfwright-copy-";

std::string temporaryCopyName()
{
	static std::atomic<unsigned long long> counter{0};
	return std::string(kTemporaryCopyPrefix) + std::to_string(::getpid()) + "-" + std::to_string(++counter);
}

// The process id a temporary copy's name carries; 0 when the name is not one of them.
pid_t temporaryCopyOwner(const char* name)
{
	return processInName(name, kTemporaryCopyPrefix);
}

std::mutex& clearedFoldersLock()
{
	static std::mutex lock;
	return lock;
}

std::set<std::pair<dev_t, ino_t>>& clearedFolders()
{
	static std::set<std::pair<dev_t, ino_t>> folders;
	return folders;
}

// Whether the process has ended: it is gone, or only its exit status waits to be collected.
bool copyOwnerHasEnded(pid_t pid)
{
	if(::kill(pid, 0) < 0)
		return errno == ESRCH;
	char path[64];
	std::snprintf(path, sizeof(path), "/proc/%d/stat", static_cast<int>(pid));
	FileDescriptor status(::open(path, O_RDONLY | O_CLOEXEC));
	char text[512];
	ssize_t n = status.valid() ? ::read(status.get(), text, sizeof(text) - 1) : -1;
	if(n <= 0)
		return false;
	text[n] = '\0';
	// "pid (name) state ...": the name may hold anything, the state follows its last ')'.
	const char* close = std::strrchr(text, ')');
	return close && close[1] == ' ' && close[2] == 'Z';
}

// Removes a left-over copy proven the helper's. In a folder of root's in the maker's folder root
// removes its name, under the lock and only while it still leads to the very item (no user
// changes a name there but through the helper); elsewhere the name goes with the rights of the
// copy's owner, so that whatever took it in between goes only where its owner could have removed
// it too. A folder is emptied with its owner's rights through its own descriptor, once that holds
// the very item recorded: what a user had put into it goes as that user's own removal would take
// it, and a folder put under the name in its stead is never emptied.
void removeProvenCopy(int folder, const std::string& name, const struct stat& item, const ItemIdentity& identity)
{
	const HelperFileOwner owner{item.st_uid, item.st_gid, {}};
	const HelperFileOwner* ownersRights = item.st_uid == 0 ? nullptr : &owner;
	const bool rootsFolder = isRootsAloneInTheMakers(folder);
	const bool isFolder = S_ISDIR(item.st_mode);
	if(isFolder)
	{
		FileDescriptor inner;
		{
			HelperActingAs root(nullptr);
			if(!root.ok())
				return;
			inner.reset(::openat(folder, name.c_str(), kFolderOpenFlags));
		}
		ItemIdentity held;
		if(!inner.valid() || !identityOf(inner.get(), "", held) || !sameItem(held, identity))
			return;
		HelperActingAs as(ownersRights);
		if(!as.ok())
			return;
		removeContents(inner.get());
	}
	HelperActingAs as(rootsFolder ? nullptr : ownersRights);
	if(!as.ok())
		return;
	std::unique_lock<RootsFolderLock> guard(rootsFolderLock(), std::defer_lock);
	if(rootsFolder)
		guard.lock();
	ItemIdentity now;
	if(!identityOf(folder, name.c_str(), now) || !sameItem(now, identity))
		return;
	::unlinkat(folder, name.c_str(), isFolder ? AT_REMOVEDIR : 0);
}

// Drops the records of the copies into the folder that processes which have ended began and whose
// item no longer lies under its name there: a helper that ended before it made the item, or after
// its copy took its real name, left nothing for the record to clear. A record without a line (its
// helper ended as it began it) names nothing and clears nothing, and goes too, as does a record
// half written beside its name.
void dropRecordsOfGoneCopies(int folder, const struct stat& folderInfo)
{
	HelperActingAs root(nullptr);
	if(!root.ok())
		return;
	CopyRecordsFolder records;
	if(!records.valid())
		return;
	int listFd = ::fcntl(records.get(), F_DUPFD_CLOEXEC, 0);
	DIR* entries = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
	if(!entries)
	{
		if(listFd >= 0)
			::close(listFd);
		return;
	}
	const std::string folderPart = copyRecordFolderPart(folderInfo);
	std::vector<std::string> gone;
	while(dirent* entry = ::readdir(entries))
	{
		std::string name = entry->d_name;
		const bool halfWritten = name.size() > 4 && name.compare(name.size() - 4, 4, ".new") == 0;
		const std::string copyName = halfWritten ? name.substr(0, name.size() - 4) : name;
		const pid_t owner = temporaryCopyOwner(copyName.c_str());
		if(owner <= 0 || owner == ::getpid() || !copyOwnerHasEnded(owner))
			continue;
		if(halfWritten)
		{
			gone.push_back(name);
			continue;
		}
		struct stat left;
		if(::fstatat(folder, name.c_str(), &left, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT)
			continue;
		const std::string recorded = readCopyRecord(records.get(), name);
		if(recorded.empty() || recorded.rfind(folderPart, 0) == 0)
			gone.push_back(name);
	}
	::closedir(entries);
	for(const std::string& name : gone)
		::unlinkat(records.get(), name.c_str(), 0);
	// So do the records of such copies in the record files of ended helpers' batches, and each
	// file once it holds no record.
	for(const std::string& file : endedBatchRecordFiles(records.get()))
	{
		std::vector<std::string> goneHere;
		for(const auto& [name, recorded] : liveBatchRecords(readBatchRecordFile(records.get(), file)))
		{
			struct stat left;
			if(recorded.rfind(folderPart, 0) == 0 && ::fstatat(folder, name.c_str(), &left, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT)
				goneHere.push_back(name);
		}
		dropFromBatchRecordFile(records.get(), file, goneHere);
	}
}

// Removes the temporary copies that processes which have ended left in the folder. A helper
// leaves none behind when it ends by itself, and one that gives way ends its copies before it
// ends, so each folder is looked through once per process; again: once more, for a helper that
// was killed beside this one since (HelperMoveTable tells which folders).
void removeLeftoverCopies(int folder, bool again = false)
{
	struct stat info;
	if(::fstat(folder, &info) < 0)
		return;
	{
		std::lock_guard<std::mutex> guard(clearedFoldersLock());
		if(!clearedFolders().insert({info.st_dev, info.st_ino}).second && !again)
			return;
	}
	int listFd = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
	DIR* entries = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
	if(!entries)
	{
		if(listFd >= 0)
			::close(listFd);
		return;
	}
	std::vector<std::string> leftovers;
	while(dirent* entry = ::readdir(entries))
	{
		pid_t owner = temporaryCopyOwner(entry->d_name);
		if(owner > 0 && owner != ::getpid() && copyOwnerHasEnded(owner))
			leftovers.emplace_back(entry->d_name);
	}
	::closedir(entries);
	for(const std::string& name : leftovers)
	{
		struct stat item;
		ItemIdentity identity;
		if(::fstatat(folder, name.c_str(), &item, AT_SYMLINK_NOFOLLOW) != 0 || !(S_ISREG(item.st_mode) || S_ISDIR(item.st_mode)) ||
		   !identityOf(folder, name.c_str(), identity) || identity.inode != item.st_ino)
			continue;
		const RecordedCopy recorded = recordedCopy(folder, name, item, identity);
		if(recorded == RecordedCopy::no)
			continue;
		if(recorded == RecordedCopy::unproven)
		{
			// Nobody can be shown to have made it: it stays, and the log says where.
			char at[PATH_MAX];
			const std::string held = "/proc/self/fd/" + std::to_string(folder);
			const ssize_t length = ::readlink(held.c_str(), at, sizeof(at) - 1);
			const std::string where = length > 0 ? std::string(at, static_cast<size_t>(length)) : std::string("?");
			HelperLog::log("the left-over copy '%s/%s' is not the item its record names and stays", HelperLog::escaped(where).c_str(),
			               HelperLog::escaped(name).c_str());
			continue;
		}
		if(recorded == RecordedCopy::toBeMade)
			removeUnfilledCopy(folder, name, item);
		else
			removeProvenCopy(folder, name, item, identity);
		struct stat left;
		if(::fstatat(folder, name.c_str(), &left, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT)
			dropCopyRecord(name);
	}
	dropRecordsOfGoneCopies(folder, info);
}

// What a move's whole copy leaves to the rest of the move: the name of its record and the batch
// whose file holds it, to drop with the source's removal, and the sync of the folder's new entry,
// which comes before that removal.
struct CopyLeftToMove
{
	std::string record;
	std::shared_ptr<CopyRecordBatch> batch;
};

// Copies the item under a temporary name and renames it into place when it is whole; an
// existing item of the destination's name is never replaced. A copy's folder has its new entry
// on disk too before the answer; a move's copy (move given) leaves that sync to the move, which
// removes its source only after it.
int copyIntoPlace(int fromFolder, const std::string& fromName, int toFolder, const std::string& toName,
                  mode_t* copiedType, const HelperFileOwner& caller, CopyLeftToMove* move = nullptr)
{
	// The copy is made as whoever acts in its folder; in a folder of root's in the maker's, root
	// makes its top item and hands it to the caller, who fills it. It is read as the caller,
	// wherever it lies: the caller gets nothing the caller may not read.
	const HelperFileOwner* writer = ownerIn(toFolder, caller);
	const HelperFileOwner* handTo = guardedIn(toFolder, caller);
	const HelperFileOwner* reader = caller.isRoot() ? nullptr : &caller;
	HelperActingAs writing(writer);
	if(!writing.ok())
		return EPERM;
	if(int refused = refuseRegistrationLink(fromFolder, fromName))
		return refused;
	// An existing destination fails before anything is copied.
	struct stat existing;
	if(::fstatat(toFolder, toName.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0)
		return EEXIST;
	removeLeftoverCopies(toFolder);
	// A record that must outlive a power loss keeps a file of its own.
	const std::shared_ptr<CopyRecordBatch> batch = handTo ? nullptr : threadCopyRecordBatch;
	std::string temporary;
	int error = EEXIST;
	// A name taken already is another process's of the same number, long ended.
	for(int attempt = 0; attempt < 3 && error == EEXIST; attempt++)
	{
		temporary = temporaryCopyName();
		pendingCopyRecord = {toFolder, &temporary, handTo != nullptr, false, -1, batch, false};
		error = copyAt(fromFolder, fromName, toFolder, temporary, copiedType, reader, writer, handTo);
		endPendingCopy();
		// A copy that failed and left nothing behind needs no record; what it left stays recorded,
		// for a later helper to clear.
		struct stat left;
		if(error && ::fstatat(toFolder, temporary.c_str(), &left, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT)
			dropCopyRecord(temporary, batch.get());
	}
	if(error)
		return error;
	// What was handed over goes again as the caller's own item.
	auto removeMade = [&](const std::string& name) { return handTo ? removeOwnedAt(toFolder, name, *handTo) : removeAt(toFolder, name); };
	error = renameWithoutReplacing(toFolder, temporary, toFolder, toName);
	if(!error && !move && ::fsync(toFolder) < 0)
	{
		error = errno;
		removeMade(toName);
		dropCopyRecord(temporary, batch.get());
		return error;
	}
	if(error)
	{
		removeMade(temporary);
		struct stat left;
		if(::fstatat(toFolder, temporary.c_str(), &left, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT)
			return error;
	}
	if(!error && move)
	{
		move->record = temporary;
		move->batch = batch;
	}
	else
		dropCopyRecord(temporary, batch.get());
	return error;
}

// Takes from the item the path descriptor holds every permission bit the mode lacks, with
// narrowPosixPermissions' rules. Answers 0 or an errno value. With onlyWhenNarrowed an item that
// has no bit to lose is left alone: for root's rename that has just succeeded on it, whose change
// could not fail, and which then costs no system call.
int narrowModeOfHeldItem(int item, mode_t mode, bool onlyWhenNarrowed = false)
{
	struct stat info;
	if(::fstat(item, &info) < 0)
		return errno;
	if(S_ISLNK(info.st_mode))
		return ELOOP;
	if(!S_ISDIR(info.st_mode) && info.st_nlink != 1)
		return EMLINK;
	// A folder that may still be read must still be entered: whoever keeps its read bit keeps
	// its search bit too, when it had one.
	if(S_ISDIR(info.st_mode))
		mode |= (mode & 0444) >> 2;
	// A change of mode takes the set-id and sticky bits as well: an item with one has a bit to lose.
	const mode_t narrowed = info.st_mode & 0777 & mode;
	if(onlyWhenNarrowed && (info.st_mode & 07777) == narrowed)
		return 0;
	std::string held = "/proc/self/fd/" + std::to_string(item);
	return ::chmod(held.c_str(), narrowed) < 0 ? errno : 0;
}

// Whether the item, a folder or a link that leads to one, may lie on the path of a folder the
// batch holds open: once it moved or went, those folders are looked up by their paths again.
bool mayHoldFolders(int folder, const std::string& name, const struct stat& info)
{
	if(S_ISDIR(info.st_mode))
		return true;
	struct stat led;
	return S_ISLNK(info.st_mode) && ::fstatat(folder, name.c_str(), &led, 0) == 0 && S_ISDIR(led.st_mode);
}

// A name in the folder an item came from that nobody can have taken beforehand: the item's name
// and a random part.
std::string returnedItemName(const std::string& name)
{
	unsigned char bytes[8] = {};
	if(::getrandom(bytes, sizeof(bytes), 0) != static_cast<ssize_t>(sizeof(bytes)))
	{
		const unsigned long long now = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
		std::memcpy(bytes, &now, sizeof(bytes));
	}
	char random[17];
	for(size_t i = 0; i < sizeof(bytes); i++)
		std::snprintf(random + 2 * i, 3, "%02x", bytes[i]);
	const std::string suffix = std::string(".returned-") + random;
	return (name.size() + suffix.size() <= NAME_MAX ? name : std::string(".shelfwright")) + suffix;
}

// A rename into, out of or within folders of root's in the maker's folder for a caller other than
// root, which only root may do: root renames the item held (a path descriptor, never followed)
// from before the rename, which must be the caller's own, and must be the item the rename moved.
// The names in root's folders change only under the lock. An item the caller put under the name
// of a folder of the caller's in between goes back where it came from, and the move fails.
int renameAcross(int from, const std::string& fromName, int to, const std::string& toName, const HelperFileOwner& caller,
                 const struct stat& before, bool sourceInRootsFolder)
{
	HelperActingAs root(nullptr);
	if(!root.ok())
		return EPERM;
	std::lock_guard<RootsFolderLock> guard(rootsFolderLock());
	if(before.st_uid != caller.user)
		return EPERM;
	// In root's folder the name may have been taken again since the item was held.
	struct stat now;
	if(sourceInRootsFolder && (::fstatat(from, fromName.c_str(), &now, AT_SYMLINK_NOFOLLOW) < 0 || now.st_dev != before.st_dev ||
	                           now.st_ino != before.st_ino))
		return EAGAIN;
	int error = renameWithoutReplacing(from, fromName, to, toName);
	if(error)
		return error;
	struct stat after;
	if(::fstatat(to, toName.c_str(), &after, AT_SYMLINK_NOFOLLOW) == 0 && after.st_dev == before.st_dev && after.st_ino == before.st_ino)
		return 0;
	// Out of root's folder the rename moved the item held; what lies at the destination now is
	// that folder's owner's doing.
	if(sourceInRootsFolder)
		return 0;
	// What the rename took is not the held item: it goes back to the folder it came from, with its
	// owner and mode, so that nobody may read more of it than before. Where the caller has filled
	// the name again, it goes back under a free name of its own, which nobody can have taken
	// beforehand: nothing foreign stays in root's folder.
	if(::renameat2(to, toName.c_str(), from, fromName.c_str(), RENAME_NOREPLACE) == 0)
		return EAGAIN;
	// Any caller may race its own moves without end: the lines must not fill the log.
	static HelperLogThrottle returnedLog{std::chrono::seconds(1)};
	uint64_t heldBack = 0;
	for(int attempt = 0; attempt < 8; attempt++)
	{
		const std::string returned = returnedItemName(fromName);
		if(::renameat2(to, toName.c_str(), from, returned.c_str(), RENAME_NOREPLACE) == 0)
		{
			if(returnedLog.admit(heldBack))
				HelperLog::log("an item that took the place of '%s' in between went back as '%s' (%llu more not logged)",
				               HelperLog::escaped(fromName).c_str(), HelperLog::escaped(returned).c_str(),
				               static_cast<unsigned long long>(heldBack));
			return EAGAIN;
		}
		if(errno != EEXIST)
			break;
	}
	error = errno;
	if(returnedLog.admit(heldBack))
		HelperLog::log("an item that took the place of '%s' in between could not go back: %s (%llu more not logged)",
		               HelperLog::escaped(fromName).c_str(), std::strerror(error), static_cast<unsigned long long>(heldBack));
	return EAGAIN;
}

// Renames for the caller: with the caller's rights where both folders are acted in as the caller
// (or as root for root), else root's rename of the caller's own item held from before.
int renameFor(int from, const std::string& fromName, int to, const std::string& toName, const HelperFileOwner& caller,
              int heldItem, const struct stat* heldStatus)
{
	const bool fromGuarded = guardedIn(from, caller) != nullptr;
	const bool toGuarded = guardedIn(to, caller) != nullptr;
	if(!fromGuarded && !toGuarded)
	{
		HelperActingAs as(ownerIn(from, caller));
		return as.ok() ? renameWithoutReplacing(from, fromName, to, toName) : EPERM;
	}
	// Root's rename stands in for the caller's own on the side the caller acts in: the caller must
	// be able to take the item out of that folder, or put it there, as the kernel rules now.
	for(int folder : {fromGuarded ? -1 : from, toGuarded ? -1 : to})
	{
		if(folder < 0)
			continue;
		HelperActingAs as(&caller);
		const std::string held = "/proc/self/fd/" + std::to_string(folder);
		if(!as.ok() || ::faccessat(AT_FDCWD, held.c_str(), W_OK | X_OK, AT_EACCESS) < 0)
			return as.ok() ? errno : EPERM;
	}
	FileDescriptor own;
	struct stat before;
	if(heldItem < 0)
	{
		own.reset(::openat(from, fromName.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
		if(!own.valid() || ::fstat(own.get(), &before) < 0)
			return errno;
		heldStatus = &before;
	}
	return renameAcross(from, fromName, to, toName, caller, *heldStatus, fromGuarded);
}

} // namespace

HelperFileResult HelperFileResult::fromErrno(int code)
{
	HelperFileResult result;
	result.code = code;
	if(code)
	{
		char buffer[256];
		result.description = ::strerror_r(code, buffer, sizeof(buffer));
	}
	return result;
}

void HelperFileManager::runWhileRootsFoldersRest(const std::function<void()>& act)
{
	std::lock_guard<RootsFolderLock> guard(rootsFolderLock());
	act();
}

void HelperFileManager::setCopyEntryHook(std::function<void(const std::string& name)> hook)
{
	copyEntryHook() = std::move(hook);
}

void HelperFileManager::setCopyMadeHook(std::function<void(const std::string& name)> hook)
{
	copyMadeHook() = std::move(hook);
}

void HelperFileManager::setLinkMadeHook(std::function<void(const std::string& name)> hook)
{
	linkMadeHook() = std::move(hook);
}

HelperFileManager::CopyRecordsHeld::CopyRecordsHeld()
{
	heldCopyRecords.holders++;
}

HelperFileManager::CopyRecordsShared::CopyRecordsShared()
{
	if(threadCopyRecordBatch)
		return;
	threadCopyRecordBatch = std::make_shared<CopyRecordBatch>();
	began = true;
}

HelperFileManager::CopyRecordsShared::~CopyRecordsShared()
{
	if(began)
		threadCopyRecordBatch.reset();
}

HelperFileManager::CopyRecordsHeld::~CopyRecordsHeld()
{
	if(--heldCopyRecords.holders == 0 && heldCopyRecords.folder >= 0)
	{
		::close(heldCopyRecords.folder);
		heldCopyRecords.folder = -1;
	}
}

void HelperFileManager::shareRootsFoldersLock(int folder)
{
	rootsFolderLock().share(folder);
}

void HelperFileManager::cutCopies()
{
	copiesCut = true;
}

HelperFileResult HelperFileManager::registerAgainAt(const std::string& path, const std::string& wasText, const std::string& text,
                                                   const HelperFileOwner& owner)
{
	FileDescriptor folder;
	std::string name;
	if(int error = openParentFolder(path, folder, name))
		return HelperFileResult::fromErrno(error);
	HelperActingAs root(nullptr);
	if(!root.ok())
		return HelperFileResult::fromErrno(EPERM);
	std::lock_guard<RootsFolderLock> guard(rootsFolderLock());
	struct stat link;
	std::string now(wasText.size() + 1, '\0');
	if(::fstatat(folder.get(), name.c_str(), &link, AT_SYMLINK_NOFOLLOW) != 0)
		return HelperFileResult::fromErrno(errno);
	const ssize_t length = ::readlinkat(folder.get(), name.c_str(), now.data(), now.size());
	if(!S_ISLNK(link.st_mode) || (link.st_uid != 0 && link.st_uid != owner.user) || length != static_cast<ssize_t>(wasText.size()) ||
	   now.compare(0, wasText.size(), wasText) != 0)
		return HelperFileResult::fromErrno(EEXIST);
	// The new link is made beside the old one and exchanged for it in one step: a link that cannot
	// be made (a full volume, a text past the limit) leaves the old one as it was, and what the
	// exchange took out is put back unless it is the very link looked at.
	static std::atomic<unsigned long long> counter{0};
	const std::string beside = ".shelfwright-link-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
	if(::symlinkat(text.c_str(), folder.get(), beside.c_str()) != 0)
		return HelperFileResult::fromErrno(errno);
	int error = 0;
	struct stat taken;
	if(::renameat2(folder.get(), beside.c_str(), folder.get(), name.c_str(), RENAME_EXCHANGE) == 0)
	{
		if(::fstatat(folder.get(), beside.c_str(), &taken, AT_SYMLINK_NOFOLLOW) != 0 || taken.st_ino != link.st_ino ||
		   taken.st_dev != link.st_dev)
		{
			error = EEXIST;
			if(::renameat2(folder.get(), beside.c_str(), folder.get(), name.c_str(), RENAME_EXCHANGE) != 0)
				return HelperFileResult::fromErrno(error);
		}
	}
	// A volume that exchanges nothing takes the new link over the old one.
	else if(errno != EINVAL || ::renameat(folder.get(), beside.c_str(), folder.get(), name.c_str()) != 0)
		error = errno;
	::unlinkat(folder.get(), beside.c_str(), 0);
	if(error)
		return HelperFileResult::fromErrno(error);
	return HelperFileResult::fromErrno(owner.isRoot() ? 0 : handOverLinkAt(folder.get(), name, owner));
}

HelperFileManager::SettledMove HelperFileManager::settleCopyOfEndedMove(int toFolder, const std::string& toName, int fromFolder,
                                                                       const std::string& fromName)
{
	HelperActingAs root(nullptr);
	if(!root.ok())
		return SettledMove::kNone;
	struct stat folderInfo;
	struct stat item;
	ItemIdentity identity;
	if(::fstat(toFolder, &folderInfo) != 0 || ::fstatat(toFolder, toName.c_str(), &item, AT_SYMLINK_NOFOLLOW) != 0 ||
	   !identityOf(toFolder, toName.c_str(), identity) || !identity.born)
		return SettledMove::kNone;
	CopyRecordsFolder records;
	if(!records.valid())
		return SettledMove::kNone;
	// The record of its copy names it under the copy's temporary name, which it had left.
	const std::string madeLine = copyRecordText(folderInfo, identity);
	auto namesIt = [&](const std::string& recorded) {
		const size_t lastLine = recorded.size() > madeLine.size() ? recorded.size() - madeLine.size() : 0;
		return recorded.size() >= madeLine.size() && recorded.compare(lastLine, std::string::npos, madeLine) == 0 &&
		       (lastLine == 0 || recorded[lastLine - 1] == '\n');
	};
	std::string record;
	const int listFd = ::fcntl(records.get(), F_DUPFD_CLOEXEC, 0);
	DIR* entries = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
	if(!entries && listFd >= 0)
		::close(listFd);
	while(entries && record.empty())
	{
		const dirent* entry = ::readdir(entries);
		if(!entry)
			break;
		const pid_t owner = temporaryCopyOwner(entry->d_name);
		if(owner <= 0 || owner == ::getpid() || !copyOwnerHasEnded(owner))
			continue;
		if(namesIt(readCopyRecord(records.get(), entry->d_name)))
			record = entry->d_name;
	}
	if(entries)
		::closedir(entries);
	// Or its lines in the record file of its helper's batch.
	std::string batchFile;
	for(const std::string& file : record.empty() ? endedBatchRecordFiles(records.get()) : std::vector<std::string>())
	{
		for(const auto& [name, recorded] : liveBatchRecords(readBatchRecordFile(records.get(), file)))
			if(namesIt(recorded))
			{
				record = name;
				batchFile = file;
				break;
			}
		if(!batchFile.empty())
			break;
	}
	if(record.empty())
		return SettledMove::kNone;
	auto dropRecord = [&] {
		if(batchFile.empty())
			::unlinkat(records.get(), record.c_str(), 0);
		else
			dropFromBatchRecordFile(records.get(), batchFile, {record});
	};
	struct stat source;
	if(::fstatat(fromFolder, fromName.c_str(), &source, AT_SYMLINK_NOFOLLOW) != 0)
	{
		if(errno != ENOENT)
			return SettledMove::kNone;
		dropRecord();
		return SettledMove::kMoved;
	}
	const bool whole = (source.st_mode & S_IFMT) == (item.st_mode & S_IFMT) &&
	                   (!S_ISREG(item.st_mode) || (source.st_size == item.st_size && source.st_mtim.tv_sec == item.st_mtim.tv_sec &&
	                                               source.st_mtim.tv_nsec == item.st_mtim.tv_nsec));
	if(!whole)
		return SettledMove::kNone;
	removeProvenCopy(toFolder, toName, item, identity);
	if(::fstatat(toFolder, toName.c_str(), &item, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT)
		return SettledMove::kNone;
	dropRecord();
	return SettledMove::kTakenBack;
}

void HelperFileManager::clearLeftoverCopiesIn(int folder)
{
	removeLeftoverCopies(folder, true);
}

void HelperFileManager::forgetClearedFolders()
{
	std::lock_guard<std::mutex> guard(clearedFoldersLock());
	clearedFolders().clear();
}

HelperFileResult HelperFileManager::copyItem(const std::string& source, const std::string& destination, const HelperFileOwner& owner)
{
	FileDescriptor fromFolder, toFolder;
	std::string fromName, toName;
	int error = openParentFolder(source, fromFolder, fromName);
	if(!error)
		error = openParentFolder(destination, toFolder, toName);
	if(!error)
		error = copyIntoPlace(fromFolder.get(), fromName, toFolder.get(), toName, nullptr, owner);
	return HelperFileResult::fromErrno(error);
}

HelperFileManager::PendingRemoval::~PendingRemoval()
{
	reset();
}

HelperFileManager::PendingRemoval::PendingRemoval(PendingRemoval&& other) noexcept
{
	*this = std::move(other);
}

HelperFileManager::PendingRemoval& HelperFileManager::PendingRemoval::operator=(PendingRemoval&& other) noexcept
{
	if(this != &other)
	{
		reset();
		fromFolder = std::exchange(other.fromFolder, -1);
		toFolder = std::exchange(other.toFolder, -1);
		fromName = std::move(other.fromName);
		toName = std::move(other.toName);
		caller = std::move(other.caller);
		copyRecord = std::exchange(other.copyRecord, std::string());
		copyRecordBatch = std::move(other.copyRecordBatch);
		folderUnsynced = std::exchange(other.folderUnsynced, false);
	}
	return *this;
}

void HelperFileManager::PendingRemoval::reset()
{
	if(fromFolder >= 0)
		::close(fromFolder);
	if(toFolder >= 0)
		::close(toFolder);
	fromFolder = toFolder = -1;
	folderUnsynced = false;
	// The copy has had its real name since before: its record names a temporary name that
	// nothing of the helper's holds any more.
	if(!copyRecord.empty())
		dropCopyRecord(std::exchange(copyRecord, std::string()), copyRecordBatch.get());
	copyRecordBatch.reset();
}

HelperFileResult HelperFileManager::PendingRemoval::finish()
{
	if(!pending())
		return HelperFileResult::fromErrno(EINVAL);
	// The copy's name is on disk before its source goes.
	int error = folderUnsynced && ::fsync(toFolder) < 0 ? errno : 0;
	folderUnsynced = error != 0;
	if(!error)
		error = removeFor(fromFolder, fromName, caller);
	// Keep one whole item, never two: the source stays, the copy goes.
	if(error)
		removeFor(toFolder, toName, caller);
	reset();
	return HelperFileResult::fromErrno(error);
}

void HelperFileManager::PendingRemoval::syncFolders(const std::vector<PendingRemoval*>& removals)
{
	std::vector<std::pair<dev_t, ino_t>> synced;
	for(PendingRemoval* removal : removals)
	{
		struct stat folder;
		if(!removal->folderUnsynced || ::fstat(removal->toFolder, &folder) < 0)
			continue;
		const std::pair<dev_t, ino_t> key{folder.st_dev, folder.st_ino};
		if(std::find(synced.begin(), synced.end(), key) != synced.end())
			removal->folderUnsynced = false;
		else if(::fsync(removal->toFolder) == 0)
		{
			synced.push_back(key);
			removal->folderUnsynced = false;
		}
	}
}

HelperFileResult HelperFileManager::moveItem(const std::string& source, const std::string& destination, const HelperFileOwner& owner)
{
	PendingRemoval removal;
	HelperFileResult result = moveItem(source, destination, removal, nullptr, owner);
	return result.ok() && removal.pending() ? removal.finish() : result;
}

HelperFileResult HelperFileManager::moveItem(const std::string& source, const std::string& destination, PendingRemoval& removal,
                                             HelperFolderHandles* folders, const HelperFileOwner& owner)
{
	removal = PendingRemoval();
	FileDescriptor fromFolder, toFolder;
	std::string fromName, toName;
	int from = -1;
	int to = -1;
	int error = 0;
	if(folders)
	{
		error = folders->parentOf(source, from, fromName);
		if(!error)
			error = folders->parentOf(destination, to, toName);
	}
	else
	{
		error = openParentFolder(source, fromFolder, fromName);
		if(!error)
			error = openParentFolder(destination, toFolder, toName);
		from = fromFolder.get();
		to = toFolder.get();
	}
	if(!error)
		error = refuseRegistrationLink(from, fromName);
	if(error)
		return HelperFileResult::fromErrno(error);
	// Folders on two devices lie on two mounts, where every rename fails with EXDEV: the queue
	// knows both folders' devices already.
	struct stat fromHolder;
	struct stat toHolder;
	bool apart = folders && folders->statusOf(from, fromHolder) == 0 && folders->statusOf(to, toHolder) == 0 &&
	             fromHolder.st_dev != toHolder.st_dev;
	const HelperFileOwner* fromActor = ownerIn(from, owner);
	// Out of a folder of root's in the maker's the caller moves only the caller's own: nothing of
	// another's is copied in the move's stead.
	if(guardedIn(from, owner))
	{
		struct stat source;
		if(::fstatat(from, fromName.c_str(), &source, AT_SYMLINK_NOFOLLOW) < 0)
			return HelperFileResult::fromErrno(errno);
		if(source.st_uid != owner.user)
			return HelperFileResult::fromErrno(EPERM);
	}
	if(apart)
		error = EXDEV;
	else
		error = renameFor(from, fromName, to, toName, owner, -1, nullptr);
	if(!error)
	{
		// Whatever it was, the folders held may lie below it.
		if(folders)
			folders->forget();
		return {};
	}
	if(error != EXDEV)
		return HelperFileResult::fromErrno(error);

	mode_t copied = 0;
	CopyLeftToMove left;
	error = copyIntoPlace(from, fromName, to, toName, &copied, owner, &left);
	if(error)
		return HelperFileResult::fromErrno(error);
	// A folder (or a link that leads to one) goes before the answer, as it always did: other
	// paths may pass through it. Any other source waits for the caller's finish().
	bool leadsToFolder = false;
	if(S_ISLNK(copied))
	{
		HelperActingAs as(fromActor);
		struct stat led;
		leadsToFolder = as.ok() && ::fstatat(from, fromName.c_str(), &led, 0) == 0 && S_ISDIR(led.st_mode);
	}
	bool holdsFolders = S_ISDIR(copied) || leadsToFolder;
	removal.fromFolder = holdsFolders ? -1 : folders ? ::fcntl(from, F_DUPFD_CLOEXEC, 0) : fromFolder.release();
	removal.toFolder = removal.fromFolder < 0 ? -1 : folders ? ::fcntl(to, F_DUPFD_CLOEXEC, 0) : toFolder.release();
	removal.fromName = std::move(fromName);
	removal.toName = std::move(toName);
	removal.caller = owner;
	// The record of the copy goes with the source's removal, off the copying thread.
	removal.copyRecord = std::move(left.record);
	removal.copyRecordBatch = std::move(left.batch);
	removal.folderUnsynced = true;
	if(removal.pending() && removal.toFolder >= 0)
		return {};
	removal.reset();
	// The copy's name is on disk before its source goes.
	error = ::fsync(to) < 0 ? errno : 0;
	if(!error)
		error = removeFor(from, removal.fromName, owner);
	// Keep one whole item, never two: the source stays, the copy goes.
	if(error)
		removeFor(to, removal.toName, owner);
	if(folders && holdsFolders)
		folders->forget();
	return HelperFileResult::fromErrno(error);
}

HelperFileResult HelperFileManager::removeItem(const std::string& path, const HelperFileOwner& caller)
{
	FileDescriptor folder;
	std::string name;
	int error = openParentFolder(path, folder, name);
	if(error)
		return HelperFileResult::fromErrno(error);
	return HelperFileResult::fromErrno(removeFor(folder.get(), name, caller));
}

HelperFileResult HelperFileManager::removeItem(const std::string& path, HelperFolderHandles& folders, const HelperFileOwner& caller)
{
	int folder = -1;
	std::string name;
	int error = folders.parentOf(path, folder, name);
	if(error)
		return HelperFileResult::fromErrno(error);
	bool forget = false;
	{
		HelperActingAs as(ownerIn(folder, caller));
		if(!as.ok())
			return HelperFileResult::fromErrno(EPERM);
		struct stat info;
		if(::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) < 0)
			return HelperFileResult::fromErrno(errno);
		forget = mayHoldFolders(folder, name, info);
		const HelperFileOwner* owner = guardedIn(folder, caller);
		error = owner ? removeOwnedAt(folder, name, *owner) : removeKnownAt(folder, name, info);
	}
	// Also after a failure: part of a folder may be gone.
	if(forget)
		folders.forget();
	return HelperFileResult::fromErrno(error);
}

int HelperFileManager::placeItem(const std::string& path, HelperFolderHandles& folders, PlacedItem& placed, bool lookAtItem)
{
	placed = PlacedItem();
	int error = folders.parentOf(path, placed.folder, placed.name);
	struct stat holder;
	if(!error)
		error = folders.statusOf(placed.folder, holder);
	if(error)
		return error;
	placed.folderDevice = holder.st_dev;
	placed.folderInode = holder.st_ino;
	struct stat info;
	if(lookAtItem && ::fstatat(placed.folder, placed.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0)
	{
		placed.exists = true;
		placed.isLink = S_ISLNK(info.st_mode);
		placed.holdsFolders = mayHoldFolders(placed.folder, placed.name, info);
	}
	return 0;
}

HelperFileResult HelperFileManager::removeItemIn(int folder, const std::string& name, const HelperFileOwner& caller)
{
	return HelperFileResult::fromErrno(removeFor(folder, name, caller));
}

HelperFileResult HelperFileManager::renameItem(const std::string& source, const std::string& destination,
                                               HelperFolderHandles& folders, mode_t mode, HelperFileResult& modeResult,
                                               const HelperFileOwner& caller)
{
	int from = -1;
	int to = -1;
	std::string fromName, toName;
	int error = folders.parentOf(source, from, fromName);
	if(!error)
		error = folders.parentOf(destination, to, toName);
	if(error)
		return HelperFileResult::fromErrno(error);
	// Held from before the rename, so that the mode goes to the very item that was renamed.
	FileDescriptor item(::openat(from, fromName.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
	if(!item.valid())
		return HelperFileResult::fromErrno(errno);
	struct stat info;
	struct stat holder;
	if(::fstat(item.get(), &info) < 0)
		return HelperFileResult::fromErrno(errno);
	error = folders.statusOf(to, holder);
	if(error)
		return HelperFileResult::fromErrno(error);
	if(info.st_dev != holder.st_dev)
		return HelperFileResult::fromErrno(EXDEV);
	// Where the source folder lies is asked only of a link (reading a folder's place costs more
	// than the rename): a registration link stays in the maker's folder.
	if(S_ISLNK(info.st_mode) && liesInTheMakersFolder(from))
		return HelperFileResult::fromErrno(kRegistrationLinkError);
	// A folder renamed may hold folders that are held by the names they had: they are forgotten
	// once this move is done with both of its own folders, whose descriptors forgetting closes
	// (a number closed while another thread opens files names another folder).
	struct ForgetAtEnd
	{
		HelperFolderHandles& folders;
		bool forget;
		~ForgetAtEnd()
		{
			if(forget)
				folders.forget();
		}
	} forgetAtEnd{folders, mayHoldFolders(from, fromName, info)};
	error = renameFor(from, fromName, to, toName, caller, item.get(), &info);
	if(error)
		return HelperFileResult::fromErrno(error);
	// Another run may have moved the item held and linked its place in between: a link the rename
	// took out of the maker's folder goes back, and the move fails. Only a rename made with the
	// caller's rights can take a name other than the held item's (root's own in root's folders
	// checks the item under the lock), so the link goes back with those rights too.
	struct stat moved;
	if(::fstatat(to, toName.c_str(), &moved, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(moved.st_mode) && liesInTheMakersFolder(from))
	{
		HelperActingAs putBack(ownerIn(from, caller));
		if(putBack.ok())
			::renameat2(to, toName.c_str(), from, fromName.c_str(), RENAME_NOREPLACE);
		return HelperFileResult::fromErrno(kRegistrationLinkError);
	}
	// With the caller's rights, so that an item exchanged for it keeps its mode unless it is theirs.
	HelperActingAs as(modeSetterFor(caller));
	modeResult = HelperFileResult::fromErrno(as.ok() ? narrowModeOfHeldItem(item.get(), mode, caller.isRoot()) : EPERM);
	return {};
}

namespace {

// Makes the named folder in the open folder (one that is there already is success) and opens it
// without following a link, with the rights of whoever the thread acts as: what it makes is theirs.
int makeFolderAt(int folder, const std::string& name, FileDescriptor& made)
{
	if(::mkdirat(folder, name.c_str(), 0777) < 0 && errno != EEXIST)
		return errno;
	made.reset(::openat(folder, name.c_str(), kFolderOpenFlags));
	return made.valid() ? 0 : errno;
}

} // namespace

HelperFileResult HelperFileManager::createDirectory(const std::string& path, const HelperFileOwner& caller)
{
	if(path.empty())
		return HelperFileResult::fromErrno(ENOENT);
	struct stat info;
	if(::stat(path.c_str(), &info) == 0)
		return HelperFileResult::fromErrno(S_ISDIR(info.st_mode) ? 0 : EEXIST);

	// The nearest folder that exists, as the caller named it; the missing ones below it, deepest
	// first (empty and "." components name none).
	std::vector<std::string> missing;
	std::string existing = path;
	FileDescriptor folder;
	while(!folder.valid())
	{
		size_t slash = existing.rfind('/');
		std::string name = existing.substr(slash == std::string::npos ? 0 : slash + 1);
		existing = slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : existing.substr(0, slash);
		if(!name.empty() && name != ".")
			missing.push_back(name);
		folder.reset(::open(existing.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
		if(!folder.valid() && (errno != ENOENT || existing == "/" || existing == "."))
			return HelperFileResult::fromErrno(errno);
	}
	// A ".." among them would lead out of the folder made before it.
	if(std::find(missing.begin(), missing.end(), "..") != missing.end())
		return HelperFileResult::fromErrno(EINVAL);
	HelperActingAs as(ownerIn(folder.get(), caller));
	if(!as.ok())
		return HelperFileResult::fromErrno(EPERM);
	for(auto name = missing.rbegin(); name != missing.rend(); ++name)
	{
		FileDescriptor made;
		int error = makeFolderAt(folder.get(), *name, made);
		if(error)
			return HelperFileResult::fromErrno(error);
		folder.reset(made.release());
	}
	return {};
}

HelperFileResult HelperFileManager::createLink(const std::string& target, const std::string& path, const HelperFileOwner& caller,
                                              HelperFolderHandles* folders)
{
	FileDescriptor own;
	int folder = -1;
	std::string name;
	int error = folders ? folders->parentOf(path, folder, name) : openParentFolder(path, own, name);
	if(error)
		return HelperFileResult::fromErrno(error);
	if(!folders)
		folder = own.get();
	HelperActingAs as(ownerIn(folder, caller));
	if(!as.ok())
		return HelperFileResult::fromErrno(EPERM);
	// In a folder of root's in the maker's the link is the caller's registration: root makes it and
	// hands it over at once. Root's own registration there of a user's container is that user's, so
	// that the user may replace or remove it as the user's own run would have made it.
	const HelperFileOwner* handTo = guardedIn(folder, caller);
	HelperFileOwner containersOwner;
	if(caller.isRoot() && usersContainerAt(folder, target, containersOwner) && isRootsAloneInTheMakers(folder))
		handTo = &containersOwner;
	std::unique_lock<RootsFolderLock> guard(rootsFolderLock(), std::defer_lock);
	if(handTo)
		guard.lock();
	if(::symlinkat(target.c_str(), folder, name.c_str()) < 0)
		return HelperFileResult::fromErrno(errno);
	if(handTo && linkMadeHook())
		linkMadeHook()(name);
	return HelperFileResult::fromErrno(handTo ? handOverLinkAt(folder, name, *handTo) : 0);
}

HelperFileResult HelperFileManager::narrowPosixPermissions(const std::string& path, mode_t mode, const HelperFileOwner& caller)
{
	FileDescriptor folder;
	std::string name;
	int error = openParentFolder(path, folder, name);
	if(error)
		return HelperFileResult::fromErrno(error);
	// With the caller's rights: only the caller's own items (and what was made for the caller)
	// change their mode.
	HelperActingAs as(modeSetterFor(caller));
	if(!as.ok())
		return HelperFileResult::fromErrno(EPERM);
	// A path descriptor opens nothing (no device is woken, no pipe waited for); the mode is then
	// set on the very item it holds.
	FileDescriptor item(::openat(folder.get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
	if(!item.valid())
		return HelperFileResult::fromErrno(errno);
	return HelperFileResult::fromErrno(narrowModeOfHeldItem(item.get(), mode));
}

HelperFileResult HelperFileManager::replaceFileContent(const std::string& path, const std::string& text, size_t& bytesWritten)
{
	bytesWritten = 0;
	std::string temporary = path + ".XXXXXX";
	// mkstemp creates with O_EXCL, so it never opens anything that was already there.
	FileDescriptor out(::mkostemp(temporary.data(), O_CLOEXEC));
	if(!out.valid())
		return HelperFileResult::fromErrno(errno);
	int error = 0;
	if(::fchmod(out.get(), 0644) < 0)
		error = errno;
	if(!error && !writeAll(out.get(), text.data(), text.size(), bytesWritten))
		error = errno;
	if(!error && ::fsync(out.get()) < 0)
		error = errno;
	if(!error && ::close(out.release()) < 0)
		error = errno;
	if(!error && ::rename(temporary.c_str(), path.c_str()) < 0)
		error = errno;
	if(error)
	{
		::unlink(temporary.c_str());
		return HelperFileResult::fromErrno(error);
	}
	return {};
}

} // namespace Quillmark
