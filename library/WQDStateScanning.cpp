// The scan walk: the maker's content folders of both domains, each file and link in them that
// carries a container or bank-file extension, dangling registration links recorded on the way.
// The walk is cut into parts walked on several threads; what they find is filed on the scan's
// own thread in the order of one walk.

#include "library/WQDState.h"

#include "archive/ArchiveFileStream.h"
#include "files/FNPath.h"
#include "files/SystemFolders.h"
#include "files/fs/FilesystemBase.h"
#include "files/fs/Resolver.h"
#include "library/ApplicationLog.h"
#include "library/FilePrimitives.h"
#include "library/ResolvedFolders.h"
#include "library/WQDScanEntry.h"
#include "library/WQDStateThreadProgress.h"
#include "platform/host/HostMemory.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cctype>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <string_view>
#include <vector>
#include <fcntl.h>
#include <linux/close_range.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace Quillmark {

namespace {

// The threads a scan uses at most: beyond them the threads' memory growing (one lock of the
// process for all) and the file system, not the reading, set the pace. With fewer, the program's
// start, which runs beside the scan, is held up now and then.
constexpr int32 kMostScanThreads = 8;
// The levels of folders below a walk's start that are listed to cut the walk into parts.
constexpr int32 kListedLevels = 4;

bool endsWithIgnoringCase(const std::string& text, std::string_view suffix)
{
	if(text.size() < suffix.size())
		return false;
	for(size_t i = 0; i < suffix.size(); i++)
		if(std::tolower(static_cast<unsigned char>(text[text.size() - suffix.size() + i])) != suffix[i])
			return false;
	return true;
}

// Where a registration link should point. This system keeps no such record: the query always
// answers "not implemented", so the preferred location stays empty.
FS::Error preferredLinkLocation(const Core::URI& link, Core::URI& preferred)
{
	preferred = Core::URI();
	return FS::genericError(1, FS::ErrorText::notImplemented);
}

// Only a regular file is opened: a pipe or device behind a container's name would block the
// scan for ever. The file is opened without blocking and looked at; the opener then reads all it
// needs through that one handle. A file that cannot be opened at all is left to the opener, which
// says why.
class ScannedFile
{
public:
	// With the listing's handle of the folder, a file listed in place (not a link's target, and
	// named by the very path that was listed) is opened by its name in that folder, which spares
	// the look-up of every folder above it.
	ScannedFile(const std::string& path, const FS::DirectoryEntry& listed, bool inPlace)
	{
		const int32 mode = ArchiveFileStream::kRead | ArchiveFileStream::kNoBlock | ArchiveFileStream::kSizeAtOpen;
		size_t slash = path.rfind('/');
		if(inPlace && listed.folderHandle >= 0 && slash != std::string::npos && slash + 1 < path.size() &&
		   listed.path.text() == path)
			file = ArchiveFileStream::openInFolder(listed.folderHandle, path.substr(slash + 1), path, mode, &notRegular);
		else
			file = ArchiveFileStream::open(path, mode, &notRegular);
		if(!file && !notRegular)
			openError = errno ? errno : EIO;
	}
	~ScannedFile()
	{
		if(file)
		{
			file->closeHandle();
			file->release();
		}
	}
	ScannedFile(const ScannedFile&) = delete;
	ScannedFile& operator=(const ScannedFile&) = delete;

	bool isRegularOrUnreadable() const { return !notRegular; }
	FStream* stream() const { return file; }
	int64 size() const { return file ? file->getSizeAtOpen() : -1; }
	// The system's answer when the file could not be opened at all, else 0.
	int error() const { return openError; }

private:
	ArchiveFileStream* file = nullptr;
	bool notRegular = false;
	int openError = 0;
};

// Held while the scan goes; taken only when a progress object is attached.
class ResultsLock
{
public:
	explicit ResultsLock(WQDStateThreadProgress* progress) : progress(progress)
	{
		if(progress)
			progress->lockResults();
	}
	~ResultsLock()
	{
		if(progress)
			progress->unlockResults();
	}
	ResultsLock(const ResultsLock&) = delete;
	ResultsLock& operator=(const ResultsLock&) = delete;

private:
	WQDStateThreadProgress* progress;
};


// One found file as the walk leaves it for the filing: the registration link it records, and
// when it is opened, the entry the opener filled, with the opener's messages and log lines.
struct ScanJob
{
	WQDScanEntry entry;
	std::vector<std::string> logLines;
	Core::String errors;
	bool opened = false;
	// A link whose final target does not exist: link -> target as far as resolved.
	bool brokenLink = false;
	Core::URI brokenTarget;
	// A link that does not point where it should: the preferred target.
	Core::URI preferredTarget;
	// What the walk passes over, as the log names it, in place of a found file: a folder it could
	// not list or whose items it may not reach, a link to a folder, which it does not follow, a
	// container it could not open.
	std::string unreadFolder;
};

// A folder that cannot be listed (a sync tool or an installer renames it away for a moment, its
// rights shut the user out) costs that folder alone: it is listed once more, then named, and the
// walk goes on with what comes after it. The items come in the order of one recursive listing,
// a folder's own right after it, so that the walk's order does not depend on its threads.
class TreeWalk
{
public:
	// False stops the walk.
	using Visit = FS::IterationCallback;
	// A folder not listed (or not to its end) after its second try, with the system's reason.
	using Unread = std::function<void(const std::string& folder, const std::string& reason)>;

	// Without descending, only the folder's own items are walked.
	TreeWalk(Visit visit, Unread unread, bool descending = true)
	: visit(std::move(visit)), unread(std::move(unread)), descending(descending)
	{
	}

	// A folder through the file layer; the walk's start that does not exist leaves nothing to
	// walk. False when the visitor stopped the walk.
	bool walk(FS::IFilesystem& filesystem, const Core::URI& folder, bool isStart)
	{
		return walkListing(folder.getFilePath(), isStart, [&](const FS::IterationCallback& each) {
			return filesystem.iterate(folder, FS::IterationOption::none, each);
		});
	}
	bool walk(const FS::FilesystemBase& system, const std::string& folder)
	{
		return walkListing(folder, false, [&](const FS::IterationCallback& each) {
			return system.iterate(Core::Path(folder), FS::IterationOption::none, each);
		});
	}

private:
	template <class List>
	bool walkListing(const std::string& folder, bool isStart, const List& list)
	{
		// A folder nested past the system's limit cannot be named to be listed: it is passed over
		// with that cause, not with the system's answer to a listing tried twice.
		if(std::string why = WQD::pathLengthProblem(folder.size()); !why.empty())
		{
			unread(folder, "its path has " + why);
			return true;
		}
		for(int32 attempt = 0;; attempt++)
		{
			bool stopped = false;
			bool anyItem = false;
			int unreachable = 0;
			FS::Result<void> listed = list([&](const FS::FilesystemBase& system, const FS::DirectoryEntry& found) {
				// A folder that may be read but not searched (mode 0644) lists its names, while
				// none of its items can be reached: said once for the folder, not per item.
				if(!anyItem && (unreachable = unreachableItem(found)) != 0)
					return false;
				anyItem = true;
				stopped = !visit(system, found) ||
				          (descending && found.type == FS::FileType::directory && !walk(system, found.path.text()));
				return !stopped;
			});
			if(unreachable)
			{
				unread(folder, std::strerror(unreachable));
				return true;
			}
			if(stopped)
				return false;
			if(!listed.hasError())
				return true;
			const int code = listed.error().code.value();
			if(isStart && !anyItem && (code == ENOENT || code == ENOTDIR))
				return true;
			// Listed again only while nothing of it was visited: a second listing would visit
			// its first items twice.
			if(attempt == 0 && !anyItem)
				continue;
			unread(folder, listed.error().message.empty() ? listed.error().code.message() : listed.error().message);
			return true;
		}
	}

	// EACCES when the folder's first item cannot be looked up for the folder's rights; an item
	// that went away meanwhile says nothing about them.
	static int unreachableItem(const FS::DirectoryEntry& found)
	{
		const std::string& path = found.path.text();
		const size_t slash = path.rfind('/');
		const bool inFolder = found.folderHandle >= 0 && slash != std::string::npos && slash + 1 < path.size();
		const int looked = inFolder ? ::faccessat(found.folderHandle, path.c_str() + slash + 1, F_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW)
		                            : ::faccessat(AT_FDCWD, path.c_str(), F_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW);
		return looked != 0 && errno == EACCES ? EACCES : 0;
	}

	const Visit visit;
	const Unread unread;
	const bool descending;
};

// Each container found keeps about this much of the heap of the thread that read it (the entry's
// texts and the container made of them) and of the filing thread's (the model's indexes of it).
constexpr size_t kReadHeap = 1792;
constexpr size_t kFilingHeap = 768;

// The heap of each thread of a walk is made ready ahead of what it keeps, as much again each
// time what it kept outgrows it, so that it grows by a few calls to the system whatever the
// walk's size (Host::reserveThreadHeap).
class HeapHeadroom
{
public:
	void keep(size_t bytes)
	{
		kept += bytes;
		if(kept <= ready)
			return;
		const size_t more = std::max(kept, kFirstReady);
		Host::reserveThreadHeap(more);
		ready = kept + more;
	}
	void reset() { kept = ready = 0; }

private:
	static constexpr size_t kFirstReady = size_t(1) << 20;
	size_t kept = 0;
	size_t ready = 0;
};

thread_local HeapHeadroom walkHeap;

std::string unreadFolderText(const std::string& folder, const std::string& reason)
{
	return "The folder '" + WQD::logText(folder) + "' could not be read (" + WQD::logText(reason) +
	       "): the scan goes on without it.";
}

std::string unreadContainerText(const std::string& container, const std::string& reason)
{
	return "The container '" + WQD::logText(container) + "' could not be read (" + WQD::logText(reason) +
	       "): the scan goes on without it.";
}

// The walk lists a link to a folder as a link and does not go into it.
std::string linkedFolderText(const std::string& link, const std::string& folder)
{
	return "The folder '" + WQD::logText(link) + "' is a link to '" + WQD::logText(folder) +
	       "', which the scan does not follow: the scan goes on without it.";
}

bool isFolder(const std::string& path)
{
	struct stat info;
	return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A part of the walk, in walk order: a folder whose whole tree is walked, or one item listed
// in a folder above, or (of kind none) a folder above that could not be listed, with its one job
// that names it. Its jobs are in the order of the walk too.
struct ScanPiece
{
	// No walk of the part has ended yet; the first to end hands its jobs over; they are there.
	static constexpr int kOpen = 0, kHanding = 1, kWalked = 2;

	std::string path;
	FS::FileType type = FS::FileType::none;
	// The file system that listed it and the start of the walk it belongs to.
	const FS::FilesystemBase* system = nullptr;
	const std::string* rootPath = nullptr;
	// What the walk found, once the part is walked, and the walking thread it is freed on.
	std::vector<std::unique_ptr<ScanJob>> jobs;
	int32 walkedBy = 0;
	// An int, which the system waits on directly.
	std::atomic<int> state{kOpen};
	// The next part whose jobs go back to the same thread.
	ScanPiece* nextReturned = nullptr;

	bool walked() const { return state.load(std::memory_order_acquire) == kWalked; }
	// A walk under way may stop: another walk of the part has ended.
	bool overtaken() const { return state.load(std::memory_order_relaxed) != kOpen; }
};

// ThreadSanitizer keeps one table of descriptors for the process, in which the walking threads'
// own descriptors of the same number would be one and the same: under it the threads share the
// process's table.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define SHELFWRIGHT_SHARED_DESCRIPTORS 1
#endif
#elif defined(__SANITIZE_THREAD__)
#define SHELFWRIGHT_SHARED_DESCRIPTORS 1
#endif

// Every open and close of a process's threads takes the one lock of its table of descriptors, and
// every read of a shared table counts a reference to the file: a walking thread opens and closes
// each container, so that on many cores the threads wait on each other in the system. Each walking
// thread keeps a table of its own instead, which holds only the standard streams of the process
// and what the thread opens itself: a copy of any other descriptor would keep its file open, a
// lock or a connection another thread let go, until the walk ends. Where the system cannot give
// the thread a table of its own, it shares the process's, as before. Nothing a walking thread
// calls may use a descriptor of the process or keep one of its own for later: the thread's table
// goes with it.
// A signal's handler runs on whichever thread takes the signal and may write to what the process
// has open (a stop signal wakes the main run loop through its descriptor): on a walking thread
// that number would name nothing or one of the thread's own files, and the write would be lost.
// A walking thread thus takes no signal the process is sent, from before its table is its own;
// only the faults it raises itself reach it, whose handlers write to the standard streams.
void ownDescriptorTable()
{
	sigset_t signals;
	::sigfillset(&signals);
	for(int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS})
		::sigdelset(&signals, fault);
	::pthread_sigmask(SIG_BLOCK, &signals, nullptr);
#ifndef SHELFWRIGHT_SHARED_DESCRIPTORS
	::close_range(3, ~0u, CLOSE_RANGE_UNSHARE);
#endif
}

// The parts of a walk, claimed in the order of their index by the threads that walk them, while
// the scan's thread files what each found, part after part, so that the model, its order and
// every text come out as from one walk on one thread. The scan's thread never waits for a part
// another thread walks: it claims the next part itself and, once every part is claimed or while
// it is behind with the filing, walks the part it needs as well, and whichever walk ends first
// is taken (walking only reads). A thread the system does not run for a while (others' work has
// its core, it waits for the process's address-space lock) thus holds up nothing, and the walk
// on many cores is never slower than on the scan's thread alone. No lock passes between the
// threads: a part is claimed by a counter, taken by its state and its jobs go back by a list of
// their own.
class ScanWalkers
{
public:
	using Jobs = std::vector<std::unique_ptr<ScanJob>>;
	// Walks the part into the jobs; stops early once the part is overtaken.
	using Walker = std::function<void(ScanPiece&, Jobs&)>;

	// Up to `helpers` threads walk besides the scan's, started by the first of them, so that the
	// scan's thread walks at once: making a thread waits for the process's address-space lock,
	// which the threads made before take now and then. `begun` is called once they are made.
	ScanWalkers(std::vector<std::unique_ptr<ScanPiece>>& pieces, int32 helpers, Walker walker, std::function<void()> begun)
	: pieces(pieces), walker(std::move(walker)), helpers(std::max(helpers, 0)), begun(std::move(begun)),
	  returned(new std::atomic<ScanPiece*>[size_t(this->helpers) + 1]), starts(size_t(this->helpers) + 1)
	{
		for(int32 i = 0; i <= this->helpers; i++)
		{
			returned[i].store(nullptr);
			starts[size_t(i)] = {this, i};
		}
		// Plain threads: a scan starts its own for each walk. A thread the system refuses is not
		// there.
		pthread_t thread;
		if(this->helpers > 0 && ::pthread_create(&thread, nullptr, &ScanWalkers::entry, &starts[1]) == 0)
			first = thread;
		else
			this->begun();
	}
	~ScanWalkers() { stop(); }
	ScanWalkers(const ScanWalkers&) = delete;
	ScanWalkers& operator=(const ScanWalkers&) = delete;

	// Returns once the part at the index is walked.
	void waitFor(size_t index)
	{
		ScanPiece& piece = *pieces[index];
		while(!piece.walked())
		{
			if(!fallenBehind(index) && walkNext(kFilingThread))
				continue;
			walk(piece, kFilingThread);
			// The other walk may be handing its jobs over just now. Its end is told under a lock:
			// the atomic's own wait missed a notification now and then, and the scan
			// then waited for good.
			std::unique_lock<std::mutex> guard(handing);
			handed.wait(guard, [&] { return piece.walked(); });
		}
	}

	// The filing is done with the part's jobs. They are freed on the thread that made them, as it
	// claims its next part: freed here, each would wait for the lock of that thread's memory,
	// which it holds while its memory grows, and the filing with it.
	void filed(ScanPiece& piece)
	{
		if(piece.walkedBy == kFilingThread)
		{
			piece.jobs.clear();
			return;
		}
		std::atomic<ScanPiece*>& list = returned[piece.walkedBy];
		piece.nextReturned = list.load(std::memory_order_relaxed);
		while(!list.compare_exchange_weak(piece.nextReturned, &piece, std::memory_order_release, std::memory_order_relaxed))
			;
	}

	// No part is begun any more; the walks under way end. What went back to the threads but was
	// not freed there goes with the parts.
	void stop()
	{
		next.store(pieces.size());
		if(first)
			::pthread_join(*first, nullptr);
		first.reset();
	}

private:
	static constexpr int32 kFilingThread = 0;

	// A part soon after this one is walked and waits for the filing. A new part walked here
	// would hold the filing up further, and what it falls behind is filed after the last walk
	// has ended: the filing thread then walks only the part it waits for, beside its walker.
	bool fallenBehind(size_t index) const
	{
		for(size_t later = index + 1; later < pieces.size() && later <= index + size_t(helpers); later++)
			if(pieces[later]->walked())
				return true;
		return false;
	}

	struct Start
	{
		ScanWalkers* walkers;
		int32 self;
	};

	// Claims the next part and walks it; false when every part is claimed.
	bool walkNext(int32 self)
	{
		if(self != kFilingThread)
			for(ScanPiece* piece = returned[self].exchange(nullptr, std::memory_order_acquire); piece; piece = piece->nextReturned)
				piece->jobs.clear();
		for(size_t index; (index = next.fetch_add(1)) < pieces.size();)
			if(!pieces[index]->walked())
			{
				walk(*pieces[index], self);
				return true;
			}
		return false;
	}

	// The first walk of the part to end hands its jobs over; a later one drops its own.
	void walk(ScanPiece& piece, int32 self)
	{
		Jobs jobs;
		walker(piece, jobs);
		int open = ScanPiece::kOpen;
		if(!piece.state.compare_exchange_strong(open, ScanPiece::kHanding, std::memory_order_acquire))
			return;
		piece.jobs = std::move(jobs);
		piece.walkedBy = self;
		{
			std::lock_guard<std::mutex> guard(handing);
			piece.state.store(ScanPiece::kWalked, std::memory_order_release);
		}
		handed.notify_all();
	}

	static void* entry(void* start)
	{
		::pthread_setname_np(::pthread_self(), kWalkerThreadName);
		ownDescriptorTable();
		walkHeap.reset();
		const Start& at = *static_cast<const Start*>(start);
		at.walkers->help(at.self);
		return nullptr;
	}

	// The first helper starts the others while parts are left, and joins them once all are claimed.
	void help(int32 self)
	{
		std::vector<pthread_t> others;
		if(self == 1)
		{
			for(int32 other = 2; other <= helpers && next.load() < pieces.size(); other++)
			{
				pthread_t thread;
				if(::pthread_create(&thread, nullptr, &ScanWalkers::entry, &starts[size_t(other)]) != 0)
					break;
				others.push_back(thread);
			}
			begun();
		}
		while(walkNext(self))
			;
		for(pthread_t thread : others)
			::pthread_join(thread, nullptr);
	}

	static constexpr const char8* kWalkerThreadName = "KPXSoundWalker";
	std::vector<std::unique_ptr<ScanPiece>>& pieces;
	const Walker walker;
	const int32 helpers;
	const std::function<void()> begun;
	std::atomic<size_t> next{0};
	// For each walking thread (the filing thread first), the parts whose jobs went back to it.
	std::unique_ptr<std::atomic<ScanPiece*>[]> returned;
	std::vector<Start> starts;
	// The first helper; only the scan's thread reads it.
	std::optional<pthread_t> first;
	// A part's jobs handed over while the filing thread waits for them.
	std::mutex handing;
	std::condition_variable handed;
};

std::function<void(const std::string&)>& beforeScanOpenHook()
{
	static std::function<void(const std::string&)> hook;
	return hook;
}

std::atomic<int32> scanThreadsSetting{0};

// The threads that walk a scan, the scan's own among them: as many as the cores this process may
// run on, unless set.
int32 scanThreadCount()
{
	int32 threads = scanThreadsSetting.load();
	if(threads <= 0)
	{
		cpu_set_t cores;
		CPU_ZERO(&cores);
		threads = ::sched_getaffinity(0, sizeof(cores), &cores) == 0 ? CPU_COUNT(&cores) : 1;
		threads = std::min(threads, kMostScanThreads);
	}
	return threads;
}

} // namespace

void WQDState::setScanThreads(int32 threads)
{
	scanThreadsSetting.store(threads > 0 ? threads : 0);
}

int32 WQDState::scanThreads()
{
	return scanThreadCount();
}

void WQDState::setBeforeScanOpenHook(std::function<void(const std::string&)> hook)
{
	beforeScanOpenHook() = std::move(hook);
}

void WQDState::scan(WQDStateThreadProgress* scanProgress)
{
	if(getProgress() || !attachProgress(scanProgress))
		return;
	lastScan.fetch_add(1);
	{
		ResultsLock results(scanProgress);
		{
			ModelGuard guard = lockModel();
			unreadFolders.clear();
		}
		// One walk of both, so that the threads of the walk serve both.
		std::vector<Core::URI> roots;
		for(int32 kind : {2, 0})
		{
			Core::URI root;
			if(const FNPath* folder = SystemFolders::getVendorFolder(kind, false))
			{
				std::string text = folder->getPosixText();
				if(!text.empty())
					root = Core::URI::fromPath(text);
			}
			std::string path = root.path();
			size_t slash = path.rfind('/');
			root.setPath(slash == std::string::npos ? std::string() : path.substr(0, slash));
			roots.push_back(std::move(root));
		}
		_scanPaths(roots, scanProgress, false, nullptr, nullptr);
	}
	detachProgress(scanProgress);
}

void WQDState::scanPathLocked(const Core::URI& root, bool preferNewer, WQD::IRegisterFeedback* feedback,
                              Core::String* errorText)
{
	ResultsLock results(getProgress());
	lastScan.fetch_add(1);
	_scanPath(root, nullptr, preferNewer, feedback, errorText);
}

namespace {

// What the walk does with one item it found: a registration link is followed, a container or
// bank file opened and read into the job, which is new. False when the item leaves nothing to
// file.
bool walkScanEntry(WQDState& state, const FS::DirectoryEntry& found, const std::string& rootPath,
                   WQD::ResolvedFolders& linkFolders, ScanJob& job)
{
	if(found.type != FS::FileType::regular && found.type != FS::FileType::symlink)
		return false;
	// What a trash below the walk's start holds was thrown away (a volume mounted in a content
	// folder keeps its trash there, a given folder may be a copied home): it is no content. A
	// walk that starts inside a trash was asked for it.
	{
		std::string_view below = found.path.text();
		if(below.size() > rootPath.size() && below.compare(0, rootPath.size(), rootPath) == 0)
			below.remove_prefix(rootPath.size());
		if(below.find("Trash") != std::string_view::npos && WQD::liesInTrash(below))
			return false;
	}
	// The job is new: its entry is filled where it lies, not moved there from another.
	WQDScanEntry& entry = job.entry;
	entry.location = Core::URI::fromPath(found.path.text());
	entry.resolvedLocation = entry.location;
	entry.isLink = found.type == FS::FileType::symlink;
	if(entry.isLink)
	{
		Core::URI preferred;
		preferredLinkLocation(entry.location, preferred);
		bool exists = WQD::followSymbolicLinks(entry.resolvedLocation, &linkFolders);
		if(!exists)
		{
			const Core::URI& target = preferred.isEmpty() ? entry.resolvedLocation : preferred;
			if(!preferred.isEmpty() || !endsWithIgnoringCase(WQD::fileExtension(entry.resolvedLocation.path()), "qzb"))
			{
				job.brokenLink = true;
				job.brokenTarget = target;
				return true;
			}
			return false;
		}
		if(!preferred.isEmpty() && preferred != entry.resolvedLocation)
			job.preferredTarget = preferred;
	}
	const std::string path = entry.resolvedLocation.getFilePath();
	// What is no container to open: a link to a folder is named, as the walk does not follow it;
	// anything else counts only as a link that should point elsewhere.
	auto noContainer = [&] {
		if(entry.isLink && isFolder(path))
		{
			job.unreadFolder = linkedFolderText(entry.location.getFilePath(), path);
			return true;
		}
		return !job.preferredTarget.isEmpty();
	};
	std::string extension = WQD::fileExtension(entry.resolvedLocation.path());
	if(endsWithIgnoringCase(extension, "qzb"))
		entry.isBankFile = true;
	else if(!endsWithIgnoringCase(extension, "kpxsound"))
		return noContainer();
	// A container past the system's path limit could be read through its folder, but no link
	// could name it and no move take it by its path: it is passed over with that cause, whatever
	// way its folder was listed.
	const std::string& longer = path.size() >= found.path.text().size() ? path : found.path.text();
	if(std::string why = WQD::pathLengthProblem(longer.size()); !why.empty())
	{
		job.unreadFolder = unreadContainerText(longer, "its path has " + why);
		return true;
	}
	if(beforeScanOpenHook())
		beforeScanOpenHook()(path);
	ScannedFile file(path, found, !entry.isLink);
	if(!file.isRegularOrUnreadable())
		return noContainer();
	entry.openedFile = file.stream();
	entry.fileSize = file.size();
	entry.logLines = &job.logLines;
	job.opened = state._openKPXSound(entry, &job.errors);
	entry.openedFile = nullptr;
	entry.logLines = nullptr;
	if(job.opened)
	{
		walkHeap.keep(kReadHeap);
		entry.seenByWalk = true;
		WQDState::prepareFiling(entry);
		WQDState::prepareNewContainer(entry);
	}
	// Listed, but not to be opened (its folder shut or renamed away meanwhile, its rights): named,
	// unless the opener's own try reached it after all, when what it found is the opener's to say.
	else if(file.error() && ::faccessat(AT_FDCWD, path.c_str(), R_OK, AT_EACCESS) != 0)
		job.unreadFolder = unreadContainerText(path, std::strerror(errno));
	return true;
}

} // namespace

void WQDState::_scanPath(const Core::URI& root, WQDStateThreadProgress* scanProgress, bool preferNewer,
                         WQD::IRegisterFeedback* feedback, Core::String* errorText)
{
	_scanPaths({root}, scanProgress, preferNewer, feedback, errorText);
}

void WQDState::_scanPaths(const std::vector<Core::URI>& roots, WQDStateThreadProgress* scanProgress, bool preferNewer,
                          WQD::IRegisterFeedback* feedback, Core::String* errorText)
{
	FS::IFilesystem* filesystem = FS::getFilesystem();
	if(!filesystem)
		return;
	std::vector<std::string> rootPaths;
	for(const Core::URI& root : roots)
		rootPaths.push_back(root.getFilePath());
	auto cancelled = [scanProgress] { return scanProgress && scanProgress->isCancelled(); };
	// Everything the walk found reaches the model here, in walk order, on this thread.
	auto file = [&](ScanJob& job) {
		if(!job.unreadFolder.empty())
		{
			WQD::log(job.unreadFolder, 0);
			ModelGuard guard = lockModel();
			unreadFolders.push_back(job.unreadFolder);
		}
		if(job.brokenLink || !job.preferredTarget.isEmpty())
		{
			ModelGuard guard = lockModel();
			if(job.brokenLink)
				brokenLinks.emplace(job.entry.location, job.brokenTarget);
			else
				misplacedLinks.emplace(job.entry.location, job.preferredTarget);
		}
		for(const std::string& line : job.logLines)
			WQD::log(line, 0);
		if(errorText)
			*errorText += job.errors;
		if(job.opened)
		{
			walkHeap.keep(kFilingHeap);
			_addKPXSound(std::move(job.entry), scanProgress, preferNewer, feedback);
		}
	};
	walkHeap.reset();
	const int32 threads = scanThreadCount();
	if(threads <= 1)
	{
		if(scanProgress)
			scanProgress->walkBegun();
		for(size_t at = 0; at < roots.size(); at++)
		{
			const std::string& rootPath = rootPaths[at];
			WQD::ResolvedFolders linkFolders;
			TreeWalk walk(
			    [&](const FS::FilesystemBase&, const FS::DirectoryEntry& found) {
				    if(cancelled())
					    return false;
				    ScanJob job;
				    if(walkScanEntry(*this, found, rootPath, linkFolders, job))
					    file(job);
				    return true;
			    },
			    [&](const std::string& folder, const std::string& reason) {
				    ScanJob job;
				    job.unreadFolder = unreadFolderText(folder, reason);
				    file(job);
			    });
			if(!walk.walk(*filesystem, roots[at], true))
				break;
		}
		return;
	}

	// The walk is cut into parts: the folders near the top of each tree are listed here, level by
	// level, until there are parts enough for the threads; each part is one item listed, or a
	// folder walked whole by one thread. Each folder is listed once, by whichever part holds it.
	std::vector<std::unique_ptr<ScanPiece>> pieces;
	// A folder that cannot be listed is tried once more and then named by a part of its own.
	auto list = [&](const Core::URI& folder, bool isStart, std::vector<std::unique_ptr<ScanPiece>>& into) {
		TreeWalk listing(
		    [&](const FS::FilesystemBase& system, const FS::DirectoryEntry& found) {
			    auto piece = std::make_unique<ScanPiece>();
			    piece->path = found.path.text();
			    piece->type = found.type;
			    piece->system = &system;
			    into.push_back(std::move(piece));
			    return !cancelled();
		    },
		    [&](const std::string& path, const std::string& reason) {
			    auto failed = std::make_unique<ScanPiece>();
			    failed->path = path;
			    failed->jobs.push_back(std::make_unique<ScanJob>());
			    failed->jobs.back()->unreadFolder = unreadFolderText(path, reason);
			    failed->state.store(ScanPiece::kWalked);
			    into.push_back(std::move(failed));
		    },
		    false);
		listing.walk(*filesystem, folder, isStart);
	};
	// The parts are counted over every tree: each level is listed for all of them at once, so that
	// a tree that holds few parts does not have the next level listed on this thread, before any
	// other thread walks, when the trees together hold parts enough.
	const size_t wanted = size_t(threads) * 4;
	for(size_t at = 0; at < roots.size(); at++)
	{
		auto top = std::make_unique<ScanPiece>();
		top->path = rootPaths[at];
		top->type = FS::FileType::directory;
		top->rootPath = &rootPaths[at];
		pieces.push_back(std::move(top));
	}
	for(int32 level = 0; level < kListedLevels && !cancelled(); level++)
	{
		size_t folders = 0;
		for(const auto& piece : pieces)
			folders += piece->type == FS::FileType::directory;
		if(folders == 0 || (level > 0 && folders >= wanted))
			break;
		std::vector<std::unique_ptr<ScanPiece>> deeper;
		for(size_t at = 0; at < pieces.size() && !cancelled(); at++)
		{
			auto& piece = pieces[at];
			if(piece->type != FS::FileType::directory)
			{
				deeper.push_back(std::move(piece));
				continue;
			}
			const size_t first = deeper.size();
			list(level == 0 ? roots[at] : Core::URI::fromPath(piece->path), level == 0, deeper);
			for(size_t part = first; part < deeper.size(); part++)
				deeper[part]->rootPath = piece->rootPath;
		}
		pieces = std::move(deeper);
	}
	if(cancelled())
		return;
	// Set once the filing has stopped (the scan was cancelled): the parts under way need not go on.
	std::atomic<bool> abandoned{false};
	auto walk = [&](ScanPiece& piece, ScanWalkers::Jobs& jobs) {
		if(cancelled() || abandoned.load() || !piece.system)
			return;
		WQD::ResolvedFolders linkFolders;
		auto visit = [&](const FS::FilesystemBase&, const FS::DirectoryEntry& found) {
			if(cancelled() || abandoned.load() || piece.overtaken())
				return false;
			auto job = std::make_unique<ScanJob>();
			if(walkScanEntry(*this, found, *piece.rootPath, linkFolders, *job))
				jobs.push_back(std::move(job));
			return true;
		};
		if(piece.type != FS::FileType::directory)
		{
			FS::DirectoryEntry item;
			item.path.setText(piece.path);
			item.type = piece.type;
			visit(*piece.system, item);
		}
		else
			TreeWalk(visit, [&](const std::string& folder, const std::string& reason) {
				auto job = std::make_unique<ScanJob>();
				job->unreadFolder = unreadFolderText(folder, reason);
				jobs.push_back(std::move(job));
			}).walk(*piece.system, piece.path);
	};
	// The scan's thread walks as one of the threads.
	ScanWalkers walkers(pieces, std::min<int32>(threads, int32(pieces.size())) - 1, walk, [scanProgress] {
		if(scanProgress)
			scanProgress->walkBegun();
	});
	for(size_t at = 0; at < pieces.size(); at++)
	{
		walkers.waitFor(at);
		auto& piece = pieces[at];
		if(cancelled())
			break;
		for(auto& job : piece->jobs)
			file(*job);
		walkers.filed(*piece);
	}
	abandoned.store(true);
	walkers.stop();
}

} // namespace Quillmark
