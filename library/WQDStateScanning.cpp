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

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cctype>
#include <cstring>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <sched.h>
#include <string_view>
#include <vector>
#include <fcntl.h>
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
	std::string path;
	FS::FileType type = FS::FileType::none;
	std::vector<std::unique_ptr<ScanJob>> jobs;
	std::atomic<bool> done{false};
};

// The parts of a walk, walked on threads of their own while the scan's thread files what each
// found, part after part, so that the model, its order and every text come out as from one
// walk on one thread.
class ScanWalkers
{
public:
	using Walker = std::function<void(ScanPiece&)>;

	ScanWalkers(std::vector<std::unique_ptr<ScanPiece>>& pieces, int32 count, Walker walker)
	: pieces(pieces), walker(std::move(walker))
	{
		// Plain threads, started without waiting for each: a scan starts its own for each walk,
		// and the start-up waits for the scan.
		for(int32 i = 0; i < count && startThread(); i++)
			;
	}
	~ScanWalkers() { stop(); }
	ScanWalkers(const ScanWalkers&) = delete;
	ScanWalkers& operator=(const ScanWalkers&) = delete;

	// Waits until the part is walked (walks it here when no thread could be started).
	void waitFor(ScanPiece& piece)
	{
		if(threads.empty())
		{
			if(!piece.done.load())
			{
				walker(piece);
				piece.done.store(true);
			}
			return;
		}
		if(piece.done.load(std::memory_order_acquire))
			return;
		std::unique_lock<std::mutex> guard(lock);
		waiting++;
		walked.wait(guard, [&piece] { return piece.done.load(std::memory_order_acquire); });
		waiting--;
	}

	// The jobs of a part that was filed go back to the walking threads to be freed there: freed
	// by the filing thread, each of them would wait for the lock of the memory of the thread that
	// made it, while that thread makes more.
	void discard(std::vector<std::unique_ptr<ScanJob>>& jobs)
	{
		if(threads.empty())
		{
			jobs.clear();
			return;
		}
		std::lock_guard<std::mutex> guard(lock);
		discarded.push_back(std::move(jobs));
		if(idle > 0)
			work.notify_one();
	}

	// No part is begun any more; the parts under way end, and what was discarded is freed.
	void stop()
	{
		next.store(pieces.size());
		{
			std::lock_guard<std::mutex> guard(lock);
			ending = true;
			work.notify_all();
		}
		for(pthread_t thread : threads)
			::pthread_join(thread, nullptr);
		threads.clear();
		discarded.clear();
	}

private:
	// A thread the system refuses is not there: the others, or the filing thread, walk.
	bool startThread()
	{
		pthread_t thread;
		if(::pthread_create(&thread, nullptr, &ScanWalkers::entry, this) != 0)
			return false;
		threads.push_back(thread);
		return true;
	}

	static void* entry(void* walkers)
	{
		::pthread_setname_np(::pthread_self(), kWalkerThreadName);
		static_cast<ScanWalkers*>(walkers)->loop();
		return nullptr;
	}

	void loop()
	{
		for(size_t index; (index = next.fetch_add(1)) < pieces.size();)
		{
			ScanPiece& piece = *pieces[index];
			walker(piece);
			piece.done.store(true, std::memory_order_release);
			std::lock_guard<std::mutex> guard(lock);
			if(waiting > 0)
				walked.notify_all();
		}
		std::unique_lock<std::mutex> guard(lock);
		for(;;)
		{
			if(!discarded.empty())
			{
				std::vector<std::unique_ptr<ScanJob>> jobs = std::move(discarded.back());
				discarded.pop_back();
				guard.unlock();
				jobs.clear();
				guard.lock();
				continue;
			}
			if(ending)
				return;
			idle++;
			work.wait(guard, [this] { return ending || !discarded.empty(); });
			idle--;
		}
	}

	static constexpr const char8* kWalkerThreadName = "KPXSoundWalker";
	std::vector<std::unique_ptr<ScanPiece>>& pieces;
	const Walker walker;
	std::atomic<size_t> next{0};
	std::vector<pthread_t> threads;
	std::mutex lock;
	std::condition_variable walked;
	std::condition_variable work;
	// Under the lock.
	int32 waiting = 0;
	int32 idle = 0;
	bool ending = false;
	std::vector<std::vector<std::unique_ptr<ScanJob>>> discarded;
};

std::function<void(const std::string&)>& beforeScanOpenHook()
{
	static std::function<void(const std::string&)> hook;
	return hook;
}

std::atomic<int32> scanThreadsSetting{0};

// The threads that walk a scan: as many as the cores this process may run on, unless set.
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
			_scanPath(root, scanProgress, false, nullptr, nullptr);
		}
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
// bank file opened and read into the job. False when the item leaves nothing to file.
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
	WQDScanEntry& entry = job.entry;
	entry = WQDScanEntry(Core::URI::fromPath(found.path.text()), found.type == FS::FileType::symlink);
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
	std::string extension = WQD::fileExtension(entry.resolvedLocation.path());
	if(endsWithIgnoringCase(extension, "qzb"))
		entry.isBankFile = true;
	else if(!endsWithIgnoringCase(extension, "kpxsound"))
	{
		if(entry.isLink && isFolder(entry.resolvedLocation.getFilePath()))
		{
			job.unreadFolder = linkedFolderText(entry.location.getFilePath(), entry.resolvedLocation.getFilePath());
			return true;
		}
		return !job.preferredTarget.isEmpty();
	}
	const std::string path = entry.resolvedLocation.getFilePath();
	if(beforeScanOpenHook())
		beforeScanOpenHook()(path);
	ScannedFile file(path, found, !entry.isLink);
	if(!file.isRegularOrUnreadable())
	{
		if(entry.isLink && isFolder(path))
		{
			job.unreadFolder = linkedFolderText(entry.location.getFilePath(), path);
			return true;
		}
		return !job.preferredTarget.isEmpty();
	}
	entry.openedFile = file.stream();
	entry.fileSize = file.size();
	entry.logLines = &job.logLines;
	job.opened = state._openKPXSound(entry, &job.errors);
	entry.openedFile = nullptr;
	entry.logLines = nullptr;
	if(job.opened)
	{
		entry.seenByWalk = true;
		WQDState::prepareFiling(entry);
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
	FS::IFilesystem* filesystem = FS::getFilesystem();
	if(!filesystem)
		return;
	const std::string rootPath = root.getFilePath();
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
			_addKPXSound(std::move(job.entry), scanProgress, preferNewer, feedback);
	};
	const int32 threads = scanThreadCount();
	if(threads <= 1)
	{
		if(scanProgress)
			scanProgress->walkBegun();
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
		walk.walk(*filesystem, root, true);
		return;
	}

	// The walk is cut into parts: the folders near the top are listed here, level by level, until
	// there are parts enough for the threads; each part is one item listed, or a folder walked
	// whole by one thread. Each folder is listed once, by whichever part holds it.
	std::vector<std::unique_ptr<ScanPiece>> pieces;
	const FS::FilesystemBase* walkingSystem = nullptr;
	// A folder that cannot be listed is tried once more and then named by a part of its own.
	auto list = [&](const Core::URI& folder, bool isStart, std::vector<std::unique_ptr<ScanPiece>>& into) {
		TreeWalk listing(
		    [&](const FS::FilesystemBase& system, const FS::DirectoryEntry& found) {
			    walkingSystem = &system;
			    auto piece = std::make_unique<ScanPiece>();
			    piece->path = found.path.text();
			    piece->type = found.type;
			    into.push_back(std::move(piece));
			    return !cancelled();
		    },
		    [&](const std::string& path, const std::string& reason) {
			    auto failed = std::make_unique<ScanPiece>();
			    failed->path = path;
			    failed->jobs.push_back(std::make_unique<ScanJob>());
			    failed->jobs.back()->unreadFolder = unreadFolderText(path, reason);
			    into.push_back(std::move(failed));
		    },
		    false);
		listing.walk(*filesystem, folder, isStart);
	};
	{
		auto top = std::make_unique<ScanPiece>();
		top->path = rootPath;
		top->type = FS::FileType::directory;
		pieces.push_back(std::move(top));
	}
	const size_t wanted = size_t(threads) * 4;
	for(int32 level = 0; level < kListedLevels && !cancelled(); level++)
	{
		size_t folders = 0;
		for(const auto& piece : pieces)
			folders += piece->type == FS::FileType::directory;
		if(folders == 0 || (level > 0 && folders >= wanted))
			break;
		std::vector<std::unique_ptr<ScanPiece>> deeper;
		for(auto& piece : pieces)
		{
			if(piece->type != FS::FileType::directory)
				deeper.push_back(std::move(piece));
			else
				list(level == 0 ? root : Core::URI::fromPath(piece->path), level == 0, deeper);
		}
		pieces = std::move(deeper);
	}
	if(cancelled())
		return;
	// Set once the filing has stopped (the scan was cancelled): the parts under way need not go on.
	std::atomic<bool> abandoned{false};
	auto walk = [&](ScanPiece& piece) {
		if(piece.type == FS::FileType::none || cancelled() || abandoned.load())
			return;
		WQD::ResolvedFolders linkFolders;
		auto visit = [&](const FS::FilesystemBase&, const FS::DirectoryEntry& found) {
			if(cancelled() || abandoned.load())
				return false;
			auto job = std::make_unique<ScanJob>();
			if(walkScanEntry(*this, found, rootPath, linkFolders, *job))
				piece.jobs.push_back(std::move(job));
			return true;
		};
		if(piece.type != FS::FileType::directory)
		{
			FS::DirectoryEntry item;
			item.path.setText(piece.path);
			item.type = piece.type;
			visit(*walkingSystem, item);
		}
		else
			TreeWalk(visit, [&](const std::string& folder, const std::string& reason) {
				auto job = std::make_unique<ScanJob>();
				job->unreadFolder = unreadFolderText(folder, reason);
				piece.jobs.push_back(std::move(job));
			}).walk(*walkingSystem, piece.path);
	};
	ScanWalkers walkers(pieces, pieces.size() > 1 ? std::min<int32>(threads, int32(pieces.size())) : 0, walk);
	if(scanProgress)
		scanProgress->walkBegun();
	for(auto& piece : pieces)
	{
		walkers.waitFor(*piece);
		if(cancelled())
			break;
		for(auto& job : piece->jobs)
			file(*job);
		walkers.discard(piece->jobs);
	}
	abandoned.store(true);
	walkers.stop();
}

} // namespace Quillmark
