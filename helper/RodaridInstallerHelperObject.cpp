#include "helper/RodaridInstallerHelperObject.h"

#include "helper/HelperBorrowedFolders.h"
#include "helper/HelperCallerCheck.h"
#include "helper/HelperFileManager.h"
#include "helper/HelperFolderHandles.h"
#include "helper/HelperLockFolder.h"
#include "helper/HelperLog.h"
#include "helper/HelperPaths.h"
#include "helper/HelperThread.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <climits>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <tuple>
#include <unistd.h>

extern char** environ;

namespace Quillmark {

namespace {

constexpr const char* kContainerExtension = ".kpxsound";
constexpr size_t kContainerExtensionLength = 9;
constexpr size_t kMaxPathBytes = 10000;
constexpr mode_t kMovedFileMode = 0664;
constexpr const char* kCsrStatusProgram = "/usr/bin/csrutil";

// The most a moved or copied item keeps of its mode: 0664 through the caller's umask, as a file
// the caller's own program made would get it. The item never gains a bit: a private file stays
// private, and a group the caller shares with others gets no write it did not have.
mode_t movedItemMode(const HelperFileOwner& caller)
{
	return kMovedFileMode & ~caller.umask;
}

// The folder of a move's path as the kernel names it now: for a path through one of the
// helper's own descriptors ("/proc/self/fd/<m>/<name>"), the folder that descriptor holds.
std::string kernelFolderText(const std::string& path)
{
	const size_t slash = path.rfind('/');
	const std::string folder = slash == 0 ? std::string("/") : path.substr(0, slash);
	if(folder.rfind("/proc/self/fd/", 0) != 0)
		return folder;
	char held[PATH_MAX];
	const ssize_t length = ::readlink(folder.c_str(), held, sizeof(held));
	return length > 0 && static_cast<size_t>(length) < sizeof(held) ? std::string(held, static_cast<size_t>(length)) : std::string();
}

int64_t hostClockNanoseconds()
{
	timespec now{};
	clock_gettime(CLOCK_MONOTONIC, &now);
	return static_cast<int64_t>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

} // namespace

RodaridInstallerHelperObject::RodaridInstallerHelperObject(int32_t minor)
    : clientRecordFile(HelperPaths::clientRecordPath()), answeredMinor(minor)
{
	startid = hostClockNanoseconds();
	HelperLog::log("init");
}

bool RodaridInstallerHelperObject::hasContainerExtension(const char* path)
{
	if(!path)
		return false;
	size_t length = ::strnlen(path, kMaxPathBytes);
	if(length == 0 || length >= kMaxPathBytes || length < kContainerExtensionLength)
		return false;
	const char* tail = path + length - kContainerExtensionLength;
	for(size_t i = 0; i < kContainerExtensionLength; i++)
		if(std::tolower(static_cast<unsigned char>(tail[i])) != kContainerExtension[i])
			return false;
	return true;
}

bool RodaridInstallerHelperObject::isContainerPath(const char* path)
{
	return hasContainerExtension(path) && HelperProtocol::hasPlainComponents(path);
}

void RodaridInstallerHelperObject::createLink(const char* target, const char* linkPath, const BoolReply& reply,
                                              const HelperFileOwner& caller, HelperFolderHandles* folders)
{
	// The target is the link's text: a relative one may well climb out of the link's folder.
	if(!hasContainerExtension(target) || !isContainerPath(linkPath))
	{
		reply(false);
		return;
	}
	reply(HelperFileManager::createLink(target, linkPath, caller, folders).ok());
}

void RodaridInstallerHelperObject::createFolder(const char* path, const BoolReply& reply, const HelperFileOwner& caller)
{
	reply(path && HelperProtocol::hasPlainComponents(path) && HelperFileManager::createDirectory(path, caller).ok());
}

void RodaridInstallerHelperObject::deleteRodaridFile(const char* path, const BoolReply& reply, HelperFolderHandles* folders,
                                                     const HelperFileOwner& caller)
{
	if(!isContainerPath(path))
	{
		reply(false);
		return;
	}
	HelperFileResult result =
	    folders ? HelperFileManager::removeItem(path, *folders, caller) : HelperFileManager::removeItem(path, caller);
	reply(result.ok());
	logRemoval(path, result);
}

void RodaridInstallerHelperObject::logRemoval(const std::string& path, const HelperFileResult& result)
{
	uint64_t heldBack = 0;
	// Anyone admitted may ask for removals without end: they must not be able to fill the log.
	if(result.ok() || !removalLog.admit(heldBack))
		return;
	if(heldBack)
		HelperLog::log("(%llu failed removals not logged)", static_cast<unsigned long long>(heldBack));
	HelperLog::log("removeItemAtPath '%s' success with error: %i, %s", HelperLog::escaped(path).c_str(), result.code,
	               result.description.c_str());
}

void RodaridInstallerHelperObject::moveRodaridFile(const char* source, const char* destination, const MoveIdReply& reply, bool doCopy,
                                                   const HelperFileOwner& caller)
{
	reply(startMove(source, destination, doCopy, caller, nullptr, nullptr, nullptr));
}

int64_t RodaridInstallerHelperObject::startMove(const char* source, const char* destination, bool doCopy, const HelperFileOwner& caller,
                                                std::vector<QueuedMove>* queue, HelperFolderHandles* folders,
                                                HelperBorrowedFolders* borrowed, const std::function<LinkOfMove()>* linkOf)
{
	if(!isContainerPath(source) || !isContainerPath(destination))
		return HelperProtocol::kNoMoveId;
	// A move within one file system is a rename, done before the answer: its first poll finds
	// the result, and no thread is started for it. Anything else (another file system, a
	// failure the retry table may mend) goes to a thread as before; a move that cannot be a
	// rename is not tried as one.
	bool renamed = false;
	// A registration link in the container's place fails the move at once: no retry or copy
	// could make it the container.
	bool refused = false;
	if(!doCopy)
	{
		// The item renamed is held from before the rename, and gets its mode through that hold.
		HelperFolderHandles own;
		HelperFileResult mode;
		HelperFileResult renaming = HelperFileManager::renameItem(source, destination, folders ? *folders : own, movedItemMode(caller), mode, caller);
		renamed = renaming.ok();
		refused = renaming.code == HelperFileManager::kRegistrationLinkError;
		if(renamed)
			logMovedItemMode(destination, mode);
		if(refused)
			HelperLog::log("the move of '%s' is refused: it is a registration link, not a container", HelperLog::escaped(source).c_str());
	}
	int64_t moveId = HelperProtocol::kNoMoveId;
	// A queued move runs on a thread of its own, or in its batch's queue, whose thread the
	// batch's first queued move takes.
	const bool bounded = !renamed && !refused && !caller.isRoot();
	const bool takesThread = bounded && (!queue || queue->empty());
	const char* refusal = nullptr;
	size_t bound = 0;
	int64_t forgotten = HelperProtocol::kNoMoveId;
	{
		std::lock_guard<std::mutex> guard(mutex);
		UserLoad& load = userLoads[caller.user];
		if(bounded && load.moves >= kMaxQueuedMovesPerUser)
		{
			refusal = "moves queued";
			bound = kMaxQueuedMovesPerUser;
		}
		else if(takesThread && load.threads >= kMaxMoveThreadsPerUser)
		{
			refusal = "threads running its moves";
			bound = kMaxMoveThreadsPerUser;
		}
		else
		{
			moveId = ++startid;
			moveResults[moveId] = MoveResult{renamed   ? HelperProtocol::kMoveDone
			                                 : refused ? HelperProtocol::kMoveFailed
			                                           : HelperProtocol::kMovePending,
			                                 caller.user};
			if(renamed || refused)
				forgotten = keepUnasked(moveId, caller.user);
			if(bounded)
			{
				load.moves++;
				countedMoves.emplace(moveId, caller.user);
			}
			if(takesThread)
				load.threads++;
		}
		if(load.moves == 0 && load.threads == 0)
			userLoads.erase(caller.user);
	}
	if(forgotten != HelperProtocol::kNoMoveId)
		moveTable.told(forgotten);
	if(refusal)
	{
		logBound(source, caller.user, refusal, bound);
		return moveId;
	}
	if(renamed || refused)
		return moveId;
	// From now until its end the move holds its user's moves lock, whoever waits for its answer.
	{
		std::lock_guard<std::mutex> guard(mutex);
		lockedMoves.emplace(moveId, caller.user);
	}
	HelperLockFolder::shared().hold(caller.user);
	// Its folders are taken now, while the caller still holds what their names lead to.
	std::shared_ptr<HelperBorrowedFolders> own;
	if(!borrowed)
	{
		own = caller.isRoot() ? std::make_shared<HelperBorrowedFolders>()
		                      : std::make_shared<HelperBorrowedFolders>(folderBudget, caller.user);
		borrowed = own.get();
	}
	std::string from = source;
	std::string to = destination;
	if(!borrowed->hold(from) || !borrowed->hold(to))
	{
		const bool overBudget = borrowed->overBudget();
		if(overBudget)
			logBound(source, caller.user, "folders held for its moves", folderBudget.bound());
		else
			HelperLog::log("cannot start the move of '%s': its folder cannot be opened: %s", HelperLog::escaped(source).c_str(),
			               std::strerror(errno));
		if(takesThread)
			giveMoveThread(caller.user);
		setMoveResult(moveId, HelperProtocol::kMoveFailed);
		if(!overBudget)
			return moveId;
		// Refused as the other bounds refuse: nothing of it was queued.
		waitForMoveResult(moveId, caller.user, std::chrono::steady_clock::now());
		return HelperProtocol::kNoMoveId;
	}
	// From here the move ends in this process, whoever asks for its end: it starts only once the
	// helper after this one can learn that end.
	// A move records where it comes from too, so that the helper after one that ended midway can
	// take back a copy it left beside its whole source.
	const LinkOfMove link = linkOf && !doCopy ? (*linkOf)() : LinkOfMove();
	const HelperMoveTable::MovePlaces places{kernelFolderText(from),
	                                         from.substr(from.rfind('/') + 1),
	                                         to.substr(to.rfind('/') + 1),
	                                         link.path.empty() ? std::string() : kernelFolderText(link.path),
	                                         link.path.empty() ? std::string() : link.path.substr(link.path.rfind('/') + 1),
	                                         link.text};
	if(const int unrecorded = moveTable.queued(moveId, caller.user, kernelFolderText(to), doCopy ? nullptr : &places))
	{
		HelperLog::log("cannot start the move of '%s': the move table cannot record it: %s", HelperLog::escaped(source).c_str(),
		               std::strerror(unrecorded));
		if(takesThread)
			giveMoveThread(caller.user);
		setMoveResult(moveId, HelperProtocol::kMoveFailed);
		return moveId;
	}
	if(queue)
	{
		queue->push_back(QueuedMove{from, to, moveId, doCopy, caller, source});
		return moveId;
	}
	// The folders it holds go with the move's thread.
	int error = HelperThread::startDetached([this, from, to, moveId, doCopy, caller, own, takesThread] {
		moveWorkBlock(this, from, to, moveId, doCopy, caller);
		if(takesThread)
			giveMoveThread(caller.user);
	});
	if(error)
	{
		HelperLog::log("cannot start the move of '%s': %s", HelperLog::escaped(source).c_str(), std::strerror(error));
		if(takesThread)
			giveMoveThread(caller.user);
		setMoveResult(moveId, HelperProtocol::kMoveFailed);
	}
	return moveId;
}

void RodaridInstallerHelperObject::keepMovesForTheNextHelper()
{
	std::lock_guard<std::mutex> guard(mutex);
	if(moveTable.open(startid))
		HelperFileManager::shareRootsFoldersLock(moveTable.folderDescriptor());
}

void RodaridInstallerHelperObject::endMoveTable(bool gaveWay)
{
	moveTable.closeAtEnd(gaveWay);
}

void RodaridInstallerHelperObject::giveMoveThread(uid_t user)
{
	std::lock_guard<std::mutex> guard(mutex);
	auto load = userLoads.find(user);
	if(load == userLoads.end())
		return;
	if(load->second.threads > 0)
		load->second.threads--;
	if(load->second.moves == 0 && load->second.threads == 0)
		userLoads.erase(load);
}

void RodaridInstallerHelperObject::logBound(const char* source, uid_t user, const char* what, size_t bound)
{
	uint64_t heldBack = 0;
	if(boundLog.admit(heldBack))
		HelperLog::log("the move of '%s' is refused: user %lld has %zu %s (%llu more not logged)", HelperLog::escaped(source).c_str(),
		               static_cast<long long>(user), bound, what, static_cast<unsigned long long>(heldBack));
}

namespace {

// Failures of a destination that takes no move at all: it is full or cannot be written. The moves
// left into it fail untried.
bool isRefusingDestination(int code)
{
	return code == ENOSPC || code == EDQUOT || code == EROFS;
}

// Failures that a second attempt a second later cannot mend: besides a refusing destination, a
// name taken at the destination and rights that say no. Retrying them held each container of a
// large library (and the helper's end at an upgrade) for seconds.
bool isLastingMoveFailure(int code)
{
	return isRefusingDestination(code) || code == EEXIST || code == EACCES || code == EPERM;
}

} // namespace

// The sources of a batch's moves across file systems are removed on threads of their own while
// the next copies go on: the removal of a file waits on its disk, the copies on theirs, and one
// removal at a time fell behind the copies. A move is answered only once its source is gone, as
// before; the removals of different moves have nothing to do with one another.
struct RodaridInstallerHelperObject::SourceRemovalLine
{
	struct Removal
	{
		HelperFileManager::PendingRemoval removal;
		std::string source;
		std::string destination;
		int64_t moveId = 0;
		HelperFileOwner caller;
		bool deviceKnown = false;
		dev_t device = 0;
	};

	explicit SourceRemovalLine(RodaridInstallerHelperObject* object) : object(object) {}

	bool start()
	{
		for(unsigned i = 0; i < kThreads; i++)
		{
			std::lock_guard<std::mutex> guard(lock);
			if(HelperThread::startDetached([this] { run(); }) != 0)
				break;
			running++;
		}
		return running > 0;
	}

	// Waits while the line is full: each removal holds both folders open. A removal thread is
	// woken for a few removals at once (and for the last ones by close()): on a memory volume a
	// wake costs the copying thread a tenth of a copy, and a removal takes a fraction of one.
	void push(Removal&& removal)
	{
		std::unique_lock<std::mutex> guard(lock);
		room.wait(guard, [&] { return removals.size() < kMaxWaiting; });
		removals.push_back(std::move(removal));
		if(removals.size() >= kWakeAt)
			waiting.notify_one();
	}

	// Returns once every removal pushed has been finished.
	void close()
	{
		std::unique_lock<std::mutex> guard(lock);
		closed = true;
		waiting.notify_all();
		ended.wait(guard, [&] { return running == 0; });
	}

	bool refuses(dev_t device)
	{
		std::lock_guard<std::mutex> guard(lock);
		return std::find(refusing.begin(), refusing.end(), device) != refusing.end();
	}

	void refuse(dev_t device)
	{
		std::lock_guard<std::mutex> guard(lock);
		refusing.push_back(device);
	}

private:
	static constexpr size_t kMaxWaiting = 16;
	static constexpr size_t kWakeAt = 4;
	static constexpr size_t kTakenAtOnce = 8;
	static constexpr unsigned kThreads = 3;

	void run()
	{
		// Each removal drops its copy's record too, through the records folder opened once.
		HelperFileManager::CopyRecordsHeld records;
		std::unique_lock<std::mutex> guard(lock);
		for(;;)
		{
			waiting.wait(guard, [&] { return closed || !removals.empty(); });
			if(removals.empty())
			{
				// Told under the lock: close() may end the line as soon as it sees the last.
				if(--running == 0)
					ended.notify_all();
				return;
			}
			// The removals waiting go at once (a few, so that the other threads take the rest):
			// their copies' folders are synced once each for all of them before any of their
			// sources goes.
			std::vector<Removal> taken;
			while(!removals.empty() && taken.size() < kTakenAtOnce)
			{
				taken.push_back(std::move(removals.front()));
				removals.pop_front();
			}
			room.notify_all();
			guard.unlock();
			std::vector<HelperFileManager::PendingRemoval*> pending;
			for(Removal& removal : taken)
				pending.push_back(&removal.removal);
			HelperFileManager::PendingRemoval::syncFolders(pending);
			// A failed one is tried again after the others are answered: its retries wait.
			std::vector<std::pair<Removal*, HelperFileResult>> failed;
			for(Removal& removal : taken)
				if(HelperFileResult result = finish(removal); !result.ok())
					failed.emplace_back(&removal, result);
			for(auto& [removal, result] : failed)
				goOn(*removal, result);
			guard.lock();
		}
	}

	// Removes the source and answers the move done; a failure is left to goOn().
	HelperFileResult finish(Removal& removal)
	{
		HelperFileResult result = removal.removal.finish();
		if(result.ok())
		{
			setMovedItemMode(removal.destination, removal.caller);
			object->setMoveResult(removal.moveId, HelperProtocol::kMoveDone);
		}
		return result;
	}

	// The first attempt failed: the rest goes on as moveWorkBlock would have gone on.
	void goOn(Removal& removal, const HelperFileResult& result)
	{
		HelperLog::log("move '%s' -> '%s'. Error: %i %s. Retry %i", HelperLog::escaped(removal.source).c_str(),
		               HelperLog::escaped(removal.destination).c_str(), result.code, result.description.c_str(), 3);
		bool refusing = isRefusingDestination(result.code);
		if(isLastingMoveFailure(result.code))
			object->setMoveResult(removal.moveId, HelperProtocol::kMoveFailed);
		else
		{
			std::this_thread::sleep_for(std::chrono::seconds(1));
			refusing = moveWorkBlock(object, removal.source, removal.destination, removal.moveId, false, removal.caller, nullptr, 2);
		}
		if(refusing && removal.deviceKnown)
			refuse(removal.device);
	}

	RodaridInstallerHelperObject* object;
	std::mutex lock;
	std::condition_variable waiting; // removals to take, or the line closed
	std::condition_variable room;    // the line has room again
	std::condition_variable ended;   // the last thread has ended
	std::deque<Removal> removals;
	std::vector<dev_t> refusing;
	bool closed = false;
	unsigned running = 0;
};

bool RodaridInstallerHelperObject::moveWorkBlock(RodaridInstallerHelperObject* object, std::string source, std::string destination,
                                                 int64_t moveId, bool doCopy, const HelperFileOwner& caller, SourceRemovalLine* line,
                                                 int firstRetry, const dev_t* device, HelperFolderHandles* folders)
{
	// The helper's service stops it: a move not begun yet stays as it is, untouched.
	if(object->stopping.load())
	{
		object->setMoveResult(moveId, HelperProtocol::kMoveFailed);
		return false;
	}
	bool lasting = false;
	bool refusing = false;
	// The container's place holds a registration link now: nothing more is tried.
	bool registrationLink = false;
	auto attempt = [&](bool copy, int retry, HelperFileManager::PendingRemoval* removal) {
		HelperFileResult result = copy      ? HelperFileManager::copyItem(source, destination, caller)
		                          : removal ? HelperFileManager::moveItem(source, destination, *removal, folders, caller)
		                                    : HelperFileManager::moveItem(source, destination, caller);
		if(!result.ok())
			HelperLog::log("%s '%s' -> '%s'. Error: %i %s. Retry %i", copy ? "copy" : "move", HelperLog::escaped(source).c_str(),
			               HelperLog::escaped(destination).c_str(), result.code, result.description.c_str(), retry);
		lasting = isLastingMoveFailure(result.code);
		refusing = isRefusingDestination(result.code);
		registrationLink = result.code == HelperFileManager::kRegistrationLinkError;
		return result.ok();
	};

	bool done = false;
	for(int retry = firstRetry; retry >= 1 && !done && !lasting && !registrationLink; retry--)
	{
		HelperFileManager::PendingRemoval removal;
		bool handOver = line && !doCopy && retry == firstRetry;
		done = attempt(doCopy, retry, handOver ? &removal : nullptr);
		if(done && removal.pending())
		{
			SourceRemovalLine::Removal pending;
			pending.removal = std::move(removal);
			pending.source = std::move(source);
			pending.destination = std::move(destination);
			pending.moveId = moveId;
			pending.caller = caller;
			pending.deviceKnown = device != nullptr;
			pending.device = device ? *device : 0;
			line->push(std::move(pending));
			return false;
		}
		if(!done && !lasting && retry > 1)
			std::this_thread::sleep_for(std::chrono::seconds(1));
		// A stop takes no further attempt: the attempt that failed left the source as it was.
		if(object->stopping.load())
			lasting = true;
	}
	if(!done && !doCopy && !lasting && !registrationLink)
	{
		HelperLog::log("(fallback to copy)");
		done = attempt(true, 0, nullptr);
	}

	int32_t resultCode = HelperProtocol::kMoveFailed;
	if(done)
	{
		setMovedItemMode(destination, caller);
		resultCode = HelperProtocol::kMoveDone;
	}
	object->setMoveResult(moveId, resultCode);
	return refusing;
}

struct RodaridInstallerHelperObject::MoveFeed
{
	void add(QueuedMove move)
	{
		std::lock_guard<std::mutex> guard(lock);
		moves.push_back(std::move(move));
		more.notify_one();
	}

	// No move comes after those added.
	void close()
	{
		std::lock_guard<std::mutex> guard(lock);
		closed = true;
		more.notify_one();
	}

	// The queue's thread is set up and about to wait for its first move. The system puts a new
	// thread on the processor of the thread that made it, where it runs only once that one sleeps
	// or is moved: the batch's thread waits for this, so that the queue's thread has slept once
	// before its first move, and the wake of a sleeping thread finds it an idle processor.
	void ready()
	{
		std::lock_guard<std::mutex> guard(lock);
		begun = true;
		started.notify_one();
	}

	void waitUntilReady()
	{
		std::unique_lock<std::mutex> guard(lock);
		started.wait(guard, [&] { return begun; });
	}

	// Waits for the next move; false once the feed is closed and every move was taken.
	bool next(QueuedMove& move)
	{
		std::unique_lock<std::mutex> guard(lock);
		more.wait(guard, [&] { return closed || !moves.empty(); });
		if(moves.empty())
			return false;
		move = std::move(moves.front());
		moves.pop_front();
		return true;
	}

private:
	std::mutex lock;
	std::condition_variable more;
	std::condition_variable started;
	std::deque<QueuedMove> moves;
	bool closed = false;
	bool begun = false;
};

void RodaridInstallerHelperObject::runQueuedMoves(RodaridInstallerHelperObject* object, MoveFeed& feed)
{
	// The queue's copies keep their records through the records folder opened once, in one file.
	HelperFileManager::CopyRecordsHeld records;
	HelperFileManager::CopyRecordsShared sharedRecords;
	SourceRemovalLine removals(object);
	SourceRemovalLine* line = removals.start() ? &removals : nullptr;
	// The queue's first attempts reach their folders through descriptors opened once for it.
	HelperFolderHandles folders;
	// A destination that is full or read-only takes none of the moves left into it: they fail at
	// once, untried, and their sources stay as they are.
	std::vector<dev_t> refusing;
	feed.ready();
	size_t notBegun = 0;
	for(QueuedMove move; feed.next(move);)
	{
		// The helper's service stops it: the moves not begun yet stay as they are, untouched.
		if(object->stopping.load())
		{
			object->setMoveResult(move.moveId, HelperProtocol::kMoveFailed);
			notBegun++;
			continue;
		}
		int folder = -1;
		std::string name;
		struct stat holder;
		bool known = folders.parentOf(move.destination, folder, name) == 0 && folders.statusOf(folder, holder) == 0;
		if(known && (std::find(refusing.begin(), refusing.end(), holder.st_dev) != refusing.end() ||
		             (line && line->refuses(holder.st_dev))))
		{
			object->setMoveResult(move.moveId, HelperProtocol::kMoveFailed);
			continue;
		}
		if(moveWorkBlock(object, move.source, move.destination, move.moveId, move.doCopy, move.caller, line, 3,
		                 known ? &holder.st_dev : nullptr, &folders) &&
		   known)
			refusing.push_back(holder.st_dev);
	}
	if(line)
		line->close();
	if(notBegun > 0)
		HelperLog::log("%zu queued moves were not begun: the helper's service stops it", notBegun);
}

void RodaridInstallerHelperObject::stopTakingWork()
{
	stopping = true;
}

void RodaridInstallerHelperObject::setMovedItemMode(const std::string& destination, const HelperFileOwner& caller)
{
	// An item with another name elsewhere (a hard link) keeps its mode: changing it would
	// change that other file too.
	logMovedItemMode(destination, HelperFileManager::narrowPosixPermissions(destination, movedItemMode(caller), caller));
}

void RodaridInstallerHelperObject::logMovedItemMode(const std::string& destination, const HelperFileResult& permissions)
{
	if(permissions.code == EMLINK)
		HelperLog::log("setAttributes skipped: '%s' has more than one link and keeps its mode",
		               HelperLog::escaped(destination).c_str());
	else if(!permissions.ok())
		HelperLog::log("setAttributes Error: %s", permissions.description.c_str());
}

void RodaridInstallerHelperObject::setMoveResult(int64_t moveId, int32_t resultCode)
{
	// Its end is in the table before anyone can be told it.
	if(resultCode != HelperProtocol::kMovePending)
		moveTable.ended(moveId, resultCode == HelperProtocol::kMoveDone);
	bool lookForIdle = false;
	std::optional<uid_t> lockedFor;
	std::optional<LinkAfterMove> linkAfter;
	int64_t forgotten = HelperProtocol::kNoMoveId;
	{
		std::lock_guard<std::mutex> guard(mutex);
		if(auto waiting = linksAfterMoves.find(moveId); waiting != linksAfterMoves.end() && resultCode != HelperProtocol::kMovePending)
		{
			if(resultCode == HelperProtocol::kMoveDone)
				linkAfter = std::move(waiting->second);
			linksAfterMoves.erase(waiting);
		}
	}
	// The container left the link's place: its registration takes that place before anyone
	// learns that the move has ended (a caller alive asks for the link again and finds it made).
	if(linkAfter)
	{
		HelperFileResult made = HelperFileManager::createLink(linkAfter->target, linkAfter->link, linkAfter->caller);
		HelperLog::log("link '%s' -> '%s' made once its container's move had ended: %s", HelperLog::escaped(linkAfter->link).c_str(),
		               HelperLog::escaped(linkAfter->target).c_str(), made.ok() ? "done" : made.description.c_str());
	}
	{
		// Told under the mutex: a waiter that sees the result may end the object at once, and a
		// notification after the unlock would then reach a destroyed condition.
		std::lock_guard<std::mutex> guard(mutex);
		// An ended move no longer counts against its user's bound.
		auto counted = countedMoves.find(moveId);
		if(counted != countedMoves.end())
		{
			auto load = userLoads.find(counted->second);
			if(load != userLoads.end() && load->second.moves > 0 && --load->second.moves == 0 && load->second.threads == 0)
				userLoads.erase(load);
			countedMoves.erase(counted);
		}
		if(auto locked = lockedMoves.find(moveId); locked != lockedMoves.end() && resultCode != HelperProtocol::kMovePending)
		{
			lockedFor = locked->second;
			lockedMoves.erase(locked);
		}
		auto entry = moveResults.find(moveId);
		if(entry == moveResults.end())
			return;
		entry->second.code = resultCode;
		if(resultCode != HelperProtocol::kMovePending)
			forgotten = keepUnasked(moveId, entry->second.caller);
		moveEnded.notify_all();
		// Only the listener's object, which lives as long as the process, has the hook.
		lookForIdle = resultCode != HelperProtocol::kMovePending && quitAsked && whenIdle;
	}
	if(forgotten != HelperProtocol::kNoMoveId)
		moveTable.told(forgotten);
	// Let go once everything of the move is done, its result included.
	if(lockedFor)
		HelperLockFolder::shared().release(*lockedFor);
	// A quit asked while this move ran ends the helper once the last of its work is done.
	if(lookForIdle)
		whenIdle();
}

int64_t RodaridInstallerHelperObject::keepUnasked(int64_t moveId, uid_t caller)
{
	// Root, whose runs are bounded by nothing, asks for every result it has.
	if(caller == 0)
		return HelperProtocol::kNoMoveId;
	std::set<int64_t>& ended = unasked[caller];
	ended.insert(moveId);
	if(ended.size() <= kMaxUnaskedResultsPerUser)
		return HelperProtocol::kNoMoveId;
	// Ids grow with every move: the first is the oldest.
	const int64_t oldest = *ended.begin();
	ended.erase(ended.begin());
	moveResults.erase(oldest);
	return oldest;
}

int32_t RodaridInstallerHelperObject::waitForMoveResult(int64_t moveId, uid_t caller, std::chrono::steady_clock::time_point deadline,
                                                        bool* known)
{
	int32_t answer = HelperProtocol::kMoveFailed;
	std::unique_lock<std::mutex> guard(mutex);
	auto entry = moveResults.find(moveId);
	if(known)
		*known = entry != moveResults.end();
	// Another caller's move is no concern of this one's: it is failed to it, and stays.
	if(entry == moveResults.end() || entry->second.caller != caller)
		return answer;
	// Entries come and go while the mutex is let go: each look finds the entry anew.
	moveEnded.wait_until(guard, deadline, [&] {
		entry = moveResults.find(moveId);
		return entry == moveResults.end() || entry->second.code > 0;
	});
	if(entry == moveResults.end())
		return answer;
	answer = entry->second.code;
	if(answer <= 0)
		return answer;
	moveResults.erase(entry);
	if(auto ended = unasked.find(caller); ended != unasked.end() && ended->second.erase(moveId) && ended->second.empty())
		unasked.erase(ended);
	guard.unlock();
	moveTable.told(moveId);
	return answer;
}

void RodaridInstallerHelperObject::getMoveResult(int64_t moveId, const Int32Reply& reply, const HelperFileOwner& caller)
{
	const auto deadline = std::chrono::steady_clock::now() + kMoveResultWait;
	bool known = false;
	int32_t result = waitForMoveResult(moveId, caller.user, deadline, &known);
	// A move of the helper this one took over from (it gave way, or was killed) is answered as
	// that helper's table tells it.
	if(!known)
	{
		const int32_t others = moveTable.resultOfOthers(moveId, caller.user, deadline);
		if(others >= 0)
			result = others;
	}
	reply(result);
}

namespace {

// Link removals side by side: each waits on the disk, and beyond a few the waits only queue on
// the same journal.
constexpr unsigned kLinkRemovalThreads = 4;

} // namespace

std::vector<bool> RodaridInstallerHelperObject::removeLinksAhead(const std::vector<HelperBatchItem>& items,
                                                                 std::vector<HelperBatchResult>& results,
                                                                 HelperFolderHandles& folders, const HelperFileOwner& caller)
{
	std::vector<bool> done(items.size(), false);
	// Without two removals there is nothing to go side by side, and nothing is looked at.
	if(std::count_if(items.begin(), items.end(), [](const HelperBatchItem& item) {
		   return item.method == HelperMethod::deleteRodaridFile;
	   }) < 2)
		return done;
	using Place = std::tuple<dev_t, ino_t, std::string>;
	struct Removal
	{
		size_t index;
		int folder;
		std::string name;
	};
	std::vector<Removal> removals;
	std::set<Place> removed;
	std::set<Place> touched;
	const unsigned generation = folders.generation();
	for(size_t i = 0; i < items.size(); i++)
	{
		const HelperBatchItem& item = items[i];
		bool removal = item.method == HelperMethod::deleteRodaridFile;
		if(!removal && item.method != HelperMethod::moveRodaridFile)
			return done;
		if(!isContainerPath(item.path.c_str()) || (!removal && !isContainerPath(item.secondPath.c_str())))
		{
			// Refused untouched: it touches nothing.
			continue;
		}
		for(const std::string* path : {&item.path, removal ? nullptr : &item.secondPath})
		{
			if(!path)
				continue;
			// What lies at a move's destination does not matter: the rename never replaces it.
			bool destination = path == &item.secondPath;
			HelperFileManager::PlacedItem placed;
			if(HelperFileManager::placeItem(*path, folders, placed, !destination) != 0 || folders.generation() != generation)
				return done;
			Place place{placed.folderDevice, placed.folderInode, placed.name};
			if(placed.holdsFolders)
				return done;
			if(!removal)
				touched.insert(std::move(place));
			else if(!placed.isLink || !removed.insert(place).second)
				return done;
			else
				removals.push_back(Removal{i, placed.folder, placed.name});
		}
	}
	if(removals.size() < 2)
		return done;
	for(const Place& place : removed)
		if(touched.count(place))
			return done;
	std::atomic<size_t> next{0};
	HelperThread::runSideBySide(static_cast<unsigned>(std::min<size_t>(kLinkRemovalThreads, removals.size())), [&] {
		for(size_t at; (at = next++) < removals.size();)
		{
			const Removal& removal = removals[at];
			HelperFileResult result = HelperFileManager::removeItemIn(removal.folder, removal.name, caller);
			results[removal.index].success = result.ok();
			logRemoval(items[removal.index].path, result);
		}
	});
	for(const Removal& removal : removals)
		done[removal.index] = true;
	return done;
}

namespace {

// Whether an item of the batch names a path that a move of it names too (its source or its
// destination, by the path's text): a link made where a moved file lies, a removal there, a
// move on from where a move put its item. Such items count on every item before them being
// carried out before the moves begin.
bool itemsShareAMovesPath(const std::vector<HelperBatchItem>& items)
{
	// Per path: whether an item named it already, and whether a move did.
	std::map<std::string, std::pair<bool, bool>> named;
	for(const HelperBatchItem& item : items)
	{
		const bool move = item.method == HelperMethod::moveRodaridFile;
		const std::string& path = item.method == HelperMethod::createLink ? item.secondPath : item.path;
		for(const std::string* each : {&path, move ? &item.secondPath : nullptr})
		{
			if(!each)
				continue;
			auto& [before, byAMove] = named[*each];
			if(before && (byAMove || move))
				return true;
			before = true;
			byAMove = byAMove || move;
		}
	}
	return false;
}

// The identities of the folders a batch's links and moves name, each looked up once.
class FolderIdentities
{
public:
	bool same(const std::string& one, const std::string& other)
	{
		const auto* a = of(one);
		const auto* b = a ? of(other) : nullptr;
		return a && b && *a == *b;
	}

private:
	const std::pair<dev_t, ino_t>* of(const std::string& folder)
	{
		auto known = identities.find(folder);
		if(known == identities.end())
		{
			HelperActingAs root(nullptr);
			struct stat info;
			const bool found = root.ok() && ::stat(folder.c_str(), &info) == 0;
			known = identities.emplace(folder, found ? std::make_pair(info.st_dev, info.st_ino) : std::make_pair(dev_t(0), ino_t(0))).first;
		}
		return known->second.second != 0 ? &known->second : nullptr;
	}

	std::map<std::string, std::pair<dev_t, ino_t>> identities;
};

// The batch's link that registers the move of item at: the next item, or the one after a removal
// of its place, that links a target of the move's destination name in the move's destination
// folder (the same folder, by what the target's folder text leads to). Empty when it has none.
RodaridInstallerHelperObject::LinkOfMove linkOfMove(const std::vector<HelperBatchItem>& items, size_t at, FolderIdentities& folders)
{
	const HelperBatchItem& move = items[at];
	for(size_t next = at + 1; next < items.size() && next <= at + 2; next++)
	{
		const HelperBatchItem& item = items[next];
		if(item.method == HelperMethod::deleteRodaridFile)
			continue;
		if(item.method != HelperMethod::createLink || move.doCopy)
			break;
		const size_t targetSlash = item.path.rfind('/');
		const size_t movedSlash = move.secondPath.rfind('/');
		if(targetSlash == std::string::npos || targetSlash == 0 || movedSlash == std::string::npos ||
		   item.path.compare(targetSlash, std::string::npos, move.secondPath, movedSlash, std::string::npos) != 0)
			break;
		if(folders.same(item.path.substr(0, targetSlash), move.secondPath.substr(0, movedSlash)))
			return {item.secondPath, item.path};
		break;
	}
	return {};
}

// Turns the paths of the items that name their folders through another process's descriptors
// into paths through the helper's own (a link's target is its text, and stays). Answers 0, or the
// error of a folder that cannot be taken; where the user's budget of folders runs out, the rest
// are taken item by item, as each move takes its own, and refused there.
int holdBatchFolders(std::vector<HelperBatchItem>& items, HelperBorrowedFolders& borrowed)
{
	for(HelperBatchItem& item : items)
		for(std::string* path : {item.method == HelperMethod::createLink ? nullptr : &item.path,
		                         item.method == HelperMethod::deleteRodaridFile ? nullptr : &item.secondPath})
			if(path && !borrowed.hold(*path))
				return borrowed.overBudget() ? 0 : errno ? errno : ENOENT;
	return 0;
}

} // namespace

void RodaridInstallerHelperObject::performRodaridBatch(const std::vector<HelperBatchItem>& requested,
                                                      std::vector<HelperBatchResult>& results, const HelperFileOwner& caller)
{
	results.assign(requested.size(), HelperBatchResult());
	for(size_t i = 0; i < requested.size(); i++)
	{
		results[i].method = requested[i].method;
		if(requested[i].method == HelperMethod::moveRodaridFile)
		{
			results[i].moveId = HelperProtocol::kNoMoveId;
			results[i].value = HelperProtocol::kMoveFailed;
		}
	}
	auto borrowed = caller.isRoot() ? std::make_shared<HelperBorrowedFolders>()
	                                : std::make_shared<HelperBorrowedFolders>(folderBudget, caller.user);
	// Every folder the batch names through the gate's descriptors is taken before any item is
	// carried out: a session's end kills the gate with its program at any moment, and a batch
	// carried out in part (its moves, whose folders were taken, without the links that register
	// them) left whole libraries registered nowhere. A folder that cannot be taken any more fails
	// the whole batch, untouched.
	std::vector<HelperBatchItem> items = requested;
	if(const int error = holdBatchFolders(items, *borrowed))
	{
		HelperLog::log("a batch of %zu items is refused untouched: a folder it names cannot be opened any more: %s", items.size(),
		               std::strerror(error));
		return;
	}
	// The batch's moves that are not renames run one after another on one thread of their own,
	// in order: copies side by side would only compete for the same disks. That thread starts
	// with the first move queued and takes each next one as it is queued, so that the copies go
	// on while this thread carries out the items after them; a batch whose later items name a
	// move's paths starts it once every item was carried out, as those items expect.
	std::vector<QueuedMove> queued;
	const bool feedAsQueued = !itemsShareAMovesPath(items);
	auto feed = std::make_shared<MoveFeed>();
	bool feeding = false;
	bool cannotFeed = false;
	size_t fed = 0;
	HelperFolderHandles folders;
	FolderIdentities linkFolders;
	// Hands the moves queued since the last call to the queue's thread, which the first of them
	// starts (it holds the queue's folders, as its thread the one its first move took).
	auto feedQueued = [&] {
		for(; fed < queued.size(); fed++)
		{
			if(!feeding && !cannotFeed)
			{
				const bool tookThread = !caller.isRoot();
				const uid_t user = caller.user;
				int error = HelperThread::startDetached([this, feed, borrowed, tookThread, user] {
					runQueuedMoves(this, *feed);
					if(tookThread)
						giveMoveThread(user);
				});
				feeding = error == 0;
				cannotFeed = !feeding;
				if(feeding)
					feed->waitUntilReady();
				if(cannotFeed)
				{
					HelperLog::log("cannot start the batch's moves: %s", std::strerror(error));
					if(tookThread)
						giveMoveThread(user);
				}
			}
			if(feeding)
				feed->add(queued[fed]);
			else
				setMoveResult(queued[fed].moveId, HelperProtocol::kMoveFailed);
		}
	};
	const std::vector<bool> removedAhead = removeLinksAhead(items, results, folders, caller);
	for(size_t i = 0; i < items.size(); i++)
	{
		const HelperBatchItem& item = items[i];
		HelperBatchResult& result = results[i];
		if(removedAhead[i])
			continue;
		switch(item.method)
		{
		case HelperMethod::createLink:
		{
			createLink(item.path.c_str(), item.secondPath.c_str(), [&](bool ok) { result.success = ok; }, caller, &folders);
			// The link's place holds the file that a move of this batch takes across file systems:
			// the link is made once that move has ended, so that a caller that dies meanwhile does
			// not leave its container unregistered. The answer is still NO: it is not there yet.
			auto moving = std::find_if(queued.begin(), queued.end(),
			                           [&](const QueuedMove& move) { return !move.doCopy && move.requested == item.secondPath; });
			if(!result.success && moving != queued.end() && hasContainerExtension(item.path.c_str()))
			{
				std::lock_guard<std::mutex> guard(mutex);
				linksAfterMoves[moving->moveId] = LinkAfterMove{item.path, moving->source, caller};
			}
			break;
		}
		case HelperMethod::deleteRodaridFile:
			deleteRodaridFile(item.path.c_str(), [&](bool ok) { result.success = ok; }, &folders, caller);
			break;
		case HelperMethod::moveRodaridFile:
		{
			// The link that registers a queued move goes into the move table with it.
			const std::function<LinkOfMove()> linkOf = [&] { return linkOfMove(items, i, linkFolders); };
			result.moveId = startMove(item.path.c_str(), item.secondPath.c_str(), item.doCopy, caller, &queued, &folders, borrowed.get(),
			                          &linkOf);
			result.value = HelperProtocol::kMoveFailed;
			if(feedAsQueued)
				feedQueued();
			break;
		}
		default:
			// The decoder lets no other method into a batch.
			break;
		}
	}
	feedQueued();
	feed->close();
	// One bound for all the batch's moves: the thread is held no longer than they take plus it.
	auto deadline = std::chrono::steady_clock::now() + kMoveResultWait;
	for(HelperBatchResult& result : results)
		if(result.method == HelperMethod::moveRodaridFile && result.moveId != HelperProtocol::kNoMoveId)
			result.value = waitForMoveResult(result.moveId, caller.user, deadline);
}

void RodaridInstallerHelperObject::moveRodaridFileWithResult(const char* source, const char* destination,
                                                            const MoveResultReply& reply, bool doCopy, const HelperFileOwner& caller)
{
	int64_t moveId = HelperProtocol::kNoMoveId;
	moveRodaridFile(source, destination, [&](int64_t id) { moveId = id; }, doCopy, caller);
	if(moveId == HelperProtocol::kNoMoveId)
	{
		reply(moveId, HelperProtocol::kMoveFailed);
		return;
	}
	getMoveResult(moveId, [&](int32_t result) { reply(moveId, result); }, caller);
}

void RodaridInstallerHelperObject::getVersion(const VersionReply& reply)
{
	reply(HelperProtocol::kVersionMajor, answeredMinor);
}

void RodaridInstallerHelperObject::writeInstallTimesFile(const char* text, const BoolReply& reply)
{
	std::string content = text ? text : "";
	size_t written = 0;
	HelperFileResult result = HelperFileManager::replaceFileContent(HelperPaths::installTimesPath(), content, written);
	// An empty text still empties the file, but nothing was written, so the answer is NO.
	reply(result.ok() && written > 0 && written == content.size());
}

void RodaridInstallerHelperObject::setQuitHooks(std::function<bool()> others, std::function<void()> idle,
                                                std::function<bool()> giveWay)
{
	servesOthers = std::move(others);
	whenIdle = std::move(idle);
	givesWay = std::move(giveWay);
}

bool RodaridInstallerHelperObject::hasRunningMoves()
{
	std::lock_guard<std::mutex> guard(mutex);
	return std::any_of(moveResults.begin(), moveResults.end(),
	                   [](const auto& entry) { return entry.second.code == HelperProtocol::kMovePending; });
}

void RodaridInstallerHelperObject::doQuit(const Int32Reply& reply)
{
	// Every local user's runs share the helper: a quit asks it to end once nobody else needs it,
	// and ends another caller's connection or move never.
	quitAsked = true;
	// A run of another version asks for the quit once the installation put its own program in
	// this one's place: the sessions it serves would otherwise keep this version answering.
	if(givesWay)
		givesWay();
	if(servesOthers)
	{
		// The listener ends the process once this connection is done, when nothing else is left
		// by then.
		reply(!servesOthers() && !hasRunningMoves() ? static_cast<int32_t>(::getpid()) : 0);
		return;
	}
	if(hasRunningMoves())
	{
		reply(0);
		return;
	}
	// Another connection's thread may have just made a link for its caller in root's folders and
	// not yet handed it over: left root's, the caller could neither replace nor remove it. Such
	// acts are short, and no connection's thread comes here while it holds one. The answer goes
	// first: a caller that reads it slowly holds no act of another's up.
	reply(static_cast<int32_t>(::getpid()));
	HelperFileManager::runWhileRootsFoldersRest([] { ::_exit(0); });
}

void RodaridInstallerHelperObject::perform(const HelperRequest& request, const std::function<void(const HelperReply&)>& send,
                                           const HelperFileOwner& caller, const std::function<bool()>& callerLeft)
{
	HelperReply reply;
	reply.method = request.method;
	auto sendBool = [&](bool value) {
		reply.success = value;
		send(reply);
	};
	auto sendInt = [&](int32_t value) {
		reply.value = value;
		send(reply);
	};
	// A request that moves holds its caller's moves lock until it is answered; the moves it
	// queues hold it on until each has ended. A run killed with its gate leaves the next run
	// waiting for what the helper still does for it, even while its last request is carried out.
	const bool moves = request.method == HelperMethod::moveRodaridFile || request.method == HelperMethod::moveRodaridFileWithResult ||
	                   (request.method == HelperMethod::performRodaridBatch &&
	                    std::any_of(request.items.begin(), request.items.end(),
	                                [](const HelperBatchItem& item) { return item.method == HelperMethod::moveRodaridFile; }));
	if(moves)
		HelperLockFolder::shared().hold(caller.user);
	// Looked at once the lock is held: a caller that closed before this saw the lock free (or
	// will), and took the request as ended; one that closes after it finds the lock held.
	if(moves && callerLeft && callerLeft())
	{
		HelperLog::log("a move request of user %lld is not carried out: its caller closed the connection before the helper "
		               "read it",
		               static_cast<long long>(caller.user));
		HelperLockFolder::shared().release(caller.user);
		return;
	}
	switch(request.method)
	{
	case HelperMethod::createLink:
		createLink(request.path.c_str(), request.secondPath.c_str(), sendBool, caller);
		break;
	case HelperMethod::createFolder:
		createFolder(request.path.c_str(), sendBool, caller);
		break;
	case HelperMethod::deleteRodaridFile:
		deleteRodaridFile(request.path.c_str(), sendBool, nullptr, caller);
		break;
	case HelperMethod::moveRodaridFile:
		moveRodaridFile(request.path.c_str(), request.secondPath.c_str(),
		                [&](int64_t moveId) {
			                reply.moveId = moveId;
			                send(reply);
		                },
		                request.doCopy, caller);
		break;
	case HelperMethod::getMoveResult:
		getMoveResult(request.moveId, sendInt, caller);
		break;
	case HelperMethod::moveRodaridFileWithResult:
		moveRodaridFileWithResult(request.path.c_str(), request.secondPath.c_str(),
		                          [&](int64_t moveId, int32_t result) {
			                          reply.moveId = moveId;
			                          reply.value = result;
			                          send(reply);
		                          },
		                          request.doCopy, caller);
		break;
	case HelperMethod::getVersion:
		getVersion([&](int32_t major, int32_t minor) {
			reply.value = major;
			reply.minor = minor;
			send(reply);
		});
		break;
	case HelperMethod::writeInstallTimesFile:
		writeInstallTimesFile(request.text.c_str(), sendBool);
		break;
	case HelperMethod::performRodaridBatch:
		performRodaridBatch(request.items, reply.results, caller);
		send(reply);
		break;
	case HelperMethod::doQuit:
		doQuit(sendInt);
		break;
	}
	if(moves)
		HelperLockFolder::shared().release(caller.user);
}

bool RodaridInstallerHelperObject::shouldAcceptNewConnection(int connectionFd, HelperFileOwner* caller, std::string* installationFault)
{
	HelperCallerCheckOutcome outcome = callerCheck.check(connectionFd, clientRecordFile);
	if(outcome.admitted())
	{
		// The caller's runs find their own folder of locks in place before they look for it.
		HelperLockFolder::shared().prepareFor(outcome.realUser);
		if(caller)
			*caller = HelperFileOwner{outcome.realUser, outcome.realGroup, outcome.groups, outcome.umask};
		return true;
	}
	if(installationFault)
		*installationFault = outcome.installationFault;
	uint64_t heldBack = 0;
	// Anyone may connect: refusals must not be able to fill the log.
	if(outcome.logCode == 3 || refusalLog.admit(heldBack))
	{
		if(heldBack)
			HelperLog::log("(%llu refused connections not logged)", static_cast<unsigned long long>(heldBack));
		HelperLog::log("%i %i %i\n", outcome.logCode, outcome.place, outcome.status);
		logCsrStatus();
	}
	if(outcome.logCode == 3)
		::abort();
	return false;
}

void RodaridInstallerHelperObject::setRefusalLogInterval(std::chrono::milliseconds interval)
{
	refusalLog.setInterval(interval);
	boundLog.setInterval(interval);
	removalLog.setInterval(interval);
}

namespace {

// Runs the status program and gives the block to log after "crsutil status:".
std::string readCsrStatus()
{
	int pipeFds[2];
	if(::pipe2(pipeFds, O_CLOEXEC) < 0)
		return std::string("not available: ") + std::strerror(errno);
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
	char program[] = "/usr/bin/csrutil";
	char argument[] = "status";
	char* arguments[] = {program, argument, nullptr};
	pid_t child = -1;
	int error = ::posix_spawn(&child, kCsrStatusProgram, &actions, nullptr, arguments, environ);
	posix_spawn_file_actions_destroy(&actions);
	::close(pipeFds[1]);
	if(error)
	{
		::close(pipeFds[0]);
		return std::string("not available: ") + kCsrStatusProgram + ": " + std::strerror(error);
	}
	std::string output;
	char buffer[4096];
	for(;;)
	{
		ssize_t n = ::read(pipeFds[0], buffer, sizeof(buffer));
		if(n < 0 && errno == EINTR)
			continue;
		if(n <= 0)
			break;
		output.append(buffer, static_cast<size_t>(n));
	}
	::close(pipeFds[0]);
	int status = 0;
	while(::waitpid(child, &status, 0) < 0 && errno == EINTR)
	{
	}
	if(output.empty() && WIFEXITED(status) && WEXITSTATUS(status) == 127)
		output = std::string("not available: ") + kCsrStatusProgram;
	return output;
}

} // namespace

void RodaridInstallerHelperObject::logCsrStatus()
{
	static std::once_flag once;
	static std::string status;
	std::call_once(once, [] { status = readCsrStatus(); });
	HelperLog::log("crsutil status:\n%s", status.c_str());
}

} // namespace Quillmark
