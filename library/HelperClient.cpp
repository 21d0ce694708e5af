#include "library/HelperClient.h"

#include "core/URI.h"
#include "files/FNPath.h"
#include "helper/protocol/HelperMessage.h"
#include "helper/protocol/HelperProtocol.h"
#include "library/ApplicationLog.h"
#include "library/HelperConnection.h"
#include "library/HelperGate.h"
#include "library/HelperSession.h"
#include "library/LockFile.h"
#include "platform/host/HostTrash.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <thread>
#include <unistd.h>

namespace Quillmark::WQD {

namespace {

// A "pending" that comes back sooner than this was not held by the helper.
constexpr std::chrono::milliseconds kOldHelperPollAnswer{50};

// One call over the thread's session when it has one, else over a session of its own.
HelperConnection::Status callHelperStatus(const HelperRequest& request, HelperReply& reply)
{
	if(HelperSession* session = HelperSession::current())
		return session->call(request, reply);
	HelperSession session;
	return session.call(request, reply);
}

// False when no answer came.
bool callHelper(const HelperRequest& request, HelperReply& reply)
{
	return callHelperStatus(request, reply) == HelperConnection::Status::kAnswered;
}

// A request with one path; false without sending when the path cannot be sent.
bool askWithPath(HelperMethod method, const std::string& path)
{
	if(path.empty())
		return false;
	HelperRequest request;
	request.method = method;
	request.path = path;
	HelperReply reply;
	return callHelper(request, reply) && reply.success;
}

} // namespace

std::string nativePathText(const FPath& path)
{
	std::string text = FNPath(path).getPosixText();
	if(text.size() > kMaxNativePathLength)
		return std::string();
	return text;
}

void getHelperVersion(int32& major, int32& minor)
{
	HelperRequest request;
	request.method = HelperMethod::getVersion;
	HelperReply reply;
	switch(callHelperStatus(request, reply))
	{
		case HelperConnection::Status::kAnswered:
			major = reply.value;
			minor = reply.minor;
			break;
		case HelperConnection::Status::kNoAnswer:
			major = -1;
			minor = -1;
			break;
		case HelperConnection::Status::kCannotCreate:
			break;
	}
}

bool helperCreateLink(const FPath& target, const FPath& link)
{
	HelperRequest request;
	request.method = HelperMethod::createLink;
	request.path = nativePathText(target);
	request.secondPath = nativePathText(link);
	if(request.path.empty() || request.secondPath.empty())
		return false;
	HelperReply reply;
	return callHelper(request, reply) && reply.success;
}

bool helperCreateFolder(const FNPath& folder)
{
	return askWithPath(HelperMethod::createFolder, nativePathText(folder));
}

bool helperDeleteFile(const FNPath& file, bool tryTrash)
{
	std::string path = nativePathText(file);
	if(path.empty())
		return false;
	if(tryTrash)
		return helperTrashFile(file);
	return askWithPath(HelperMethod::deleteRodaridFile, path);
}

bool helperTrashFile(const FNPath& file, std::string* reason)
{
	std::string path = nativePathText(file);
	if(path.empty())
		return false;
	// A trashing that fails is a failed deletion: the helper would remove the item for good,
	// also one of another user whom this user could never give it back to.
	int error = 0;
	if(Host::moveToTrash(path.c_str(), true, nullptr, &error) == Host::TrashResult::kMoved)
		return true;
	std::string why = error == EROFS ? std::string("its volume is mounted read-only") : std::strerror(error);
	// The user may not rename it into a trash: its folder is one the user may not write (root's
	// in the maker's folder), or its volume has no trash the user may use. The helper, which
	// acts there as the user's rights allow, moves it into a trash of the user's instead, by a
	// rename or, from another volume, by a copy; a read-only volume keeps it anyway. Only the
	// user's own item: in the maker's folder the helper acts as root, and what is root's or
	// another user's there is not the user's to take.
	struct stat item;
	const bool found = ::lstat(path.c_str(), &item) == 0;
	if(found && ::getuid() != 0 && item.st_uid != ::getuid())
		why += item.st_uid == 0 ? "; it belongs to root" : "; it belongs to another user";
	else if(found && error != EROFS)
	{
		Host::TrashReservation reservation;
		int reserveError = 0;
		if(!Host::reserveInTrash(path.c_str(), reservation, &reserveError))
			why += (reservation.trash.empty() ? std::string("; no other trash can take it")
			                                  : "; the trash '" + reservation.trash + "' cannot take it either") +
			       ": " + std::strerror(reserveError);
		else
		{
			HelperConnection::takeRefusal();
			const HelperMoveEnd end = helperMove(FNPath(path, FPath::kFile), FNPath(reservation.item, FPath::kFile), false);
			const std::string refusal = HelperConnection::takeRefusal();
			struct stat info;
			// A move whose answer was lost may have been done all the same, once the helper ended it.
			if(end == HelperMoveEnd::kDone || (end == HelperMoveEnd::kEnded && ::lstat(path.c_str(), &info) != 0 &&
			                                   errno == ENOENT && ::lstat(reservation.item.c_str(), &info) == 0))
			{
				log("  trashed " + logText(path) + " into " + logText(reservation.item) + " through the helper", 0);
				return true;
			}
			// A move the helper may still carry out keeps its place in the trash.
			if(end != HelperMoveEnd::kUndecided)
				Host::releaseTrashReservation(reservation);
			why += end == HelperMoveEnd::kUndecided
			           ? "; the helper has not ended its move to '" + reservation.item + "' and does not answer"
			           : "; the helper could not move it to '" + reservation.item + "'" + (refusal.empty() ? std::string() : ": " + refusal);
		}
	}
	log("  no trash takes " + logText(path) + ": " + logText(why), 0);
	if(reason)
		*reason = "no trash takes '" + path + "': " + why;
	return false;
}

namespace {

// What the process's moves hold of the helper's queue for its user.
struct HelperMoveRoomCount
{
	std::mutex lock;
	std::condition_variable changed;
	size_t moves = 0;
	size_t threads = 0;
	uint64 returned = 0;
};

// Kept until the process ends: a mover may give its room back while the static objects go.
HelperMoveRoomCount& helperMoveRoomCount()
{
	static auto* count = new HelperMoveRoomCount;
	return *count;
}

// How often a move the helper refused before queueing it goes again, each time once the
// process's own moves gave room back (or a while passed: the room may be another run's).
constexpr int kRefusedMoveRetries = 10;
constexpr std::chrono::milliseconds kRefusedMoveWait{500};

// Whether the helper may queue the move rather than rename it at once: a copy, or a move whose
// source and destination folder lie on two devices (or cannot be looked at).
bool mayBeQueued(const std::string& source, const std::string& destination, bool copy)
{
	struct stat from, to;
	const std::string folder(Core::parentPath(destination));
	return copy || ::lstat(source.c_str(), &from) != 0 || ::stat(folder.c_str(), &to) != 0 || from.st_dev != to.st_dev;
}

// Whether the helper refused the move before queueing it, as it refuses a user's move beyond its
// bounds: no id, and no refusal of the gate's waiting to be read. The paths are container paths
// the helper takes, so that only its bounds refuse them so.
bool refusedUnqueued(const HelperRequest& request, const HelperReply& reply)
{
	auto takes = [](const std::string& path) {
		return path.size() > 9 && HelperProtocol::hasPlainComponents(path) &&
		       std::equal(path.end() - 9, path.end(), ".kpxsound", [](char a, char b) {
			       return (a >= 'A' && a <= 'Z' ? char(a - 'A' + 'a') : a) == b;
		       });
	};
	return reply.moveId == HelperProtocol::kNoMoveId && !HelperConnection::hasRefusal() && takes(request.path) &&
	       takes(request.secondPath);
}

// A helper that answers nothing for a while (stopped, starved of processor time, restarting) still
// holds what it was asked to do: between two questions that find it silent a run pauses, so that
// a helper whose socket is gone is not asked without end.
constexpr std::chrono::milliseconds kSilentHelperPause{100};

// Says once per process, on standard error too, that the run waits for a helper that answers
// nothing; each wait is logged.
void noteSilentHelper(const std::string& what)
{
	static std::atomic<bool> said{false};
	const std::string text = "the helper does not answer (it is stopped, starved of processor time or restarting): this run waits "
	                         "for it to end " + what + ", at most " + helperLateWaitText() + " without an answer.";
	log(text, 0);
	if(!said.exchange(true))
		std::fprintf(stderr, "Shelfwright: %s\n", text.c_str());
}

// Asks for the move's end over the session until it comes. Only the helper's answer tells how a
// move ended: a question it leaves unanswered is asked again, on a new connection, for as long as
// the run waits for a silent helper.
HelperMoveEnd pollHelperMove(HelperSession& session, int64 moveId)
{
	HelperRequest poll;
	poll.method = HelperMethod::getMoveResult;
	poll.moveId = moveId;
	std::optional<std::chrono::steady_clock::time_point> silentSince;
	for(;;)
	{
		HelperReply result;
		auto asked = std::chrono::steady_clock::now();
		if(session.call(poll, result) != HelperConnection::Status::kAnswered)
		{
			// The helper told the move's id, so it holds the user's moves lock until the move has
			// ended: a lock nobody holds tells that end, whether or not it can still be asked for
			// (a helper that ended, as a stopped service's, takes no question; its socket may be
			// gone).
			if(!LockFile::helperMovesUnderWay(::getuid()))
			{
				log("  the helper holds no move of this run any more: its move " + std::to_string(moveId) +
				        " ended without a word, and its places tell how",
				    0);
				return HelperMoveEnd::kEnded;
			}
			if(!silentSince)
			{
				silentSince = asked;
				noteSilentHelper("its move " + std::to_string(moveId));
			}
			// A gate that ended takes no question any more: what the helper still holds of the
			// run's, its moves lock tells.
			if(HelperGate::hasEnded())
				return helperWaitForMovesToEnd() ? HelperMoveEnd::kEnded : HelperMoveEnd::kUndecided;
			if(std::chrono::steady_clock::now() - *silentSince >= helperLateWait())
				return HelperMoveEnd::kUndecided;
			if(std::chrono::steady_clock::now() - asked < kSilentHelperPause)
				std::this_thread::sleep_for(kSilentHelperPause);
			continue;
		}
		silentSince.reset();
		if(result.value == HelperProtocol::kMoveDone)
			return HelperMoveEnd::kDone;
		// Failed, or no such move any more (its result went to a question the run could no longer
		// hear): the move has ended, and its places tell how.
		if(result.value != HelperProtocol::kMovePending)
			return HelperMoveEnd::kEnded;
		// The helper holds each poll until the move ends, or a quarter second: the next poll
		// follows at once. Only a helper that answers "pending" without waiting (an older one)
		// is given a pause, so that the loop does not spin.
		if(std::chrono::steady_clock::now() - asked < kOldHelperPollAnswer)
			std::this_thread::sleep_for(std::chrono::milliseconds(10));
	}
}

// What a run may learn of a request that moves whose reply did not come by its call's deadline.
enum class LateReply
{
	kAnswered,  // it came after all
	kLockTells, // the helper carried it out before its moves lock is free, or never will
	kUndecided, // the helper may still read it and carry it out
};

// Waits on for the reply over the same connection, which tells what was done (replies come in
// order), for helperLateWait(), saying so. Without it the lock tells once nobody waits for the
// request any more: the helper carries out a request that moves only while its caller waits for
// it, and takes the lock before it looks. Its caller is this run's connection, closed by now, or
// the gate's, which the gate closes (its own wait for the helper passed, or it ended) before the
// gate's end of this run's connection shows; a gate that shows nothing may still wait, and so may
// the helper.
LateReply awaitLateReply(HelperSession& session, const HelperRequest& request, HelperReply& reply, const std::string& what)
{
	const bool gated = HelperGate::channel() >= 0;
	if(session.awaitsLateReply())
	{
		noteSilentHelper(what);
		// The gate waits as long for the helper from its own send, a little after this one.
		const std::chrono::milliseconds bound = helperLateWait() + (gated ? 2 * HelperConnection::timeout() : std::chrono::milliseconds(0));
		if(session.receiveLateReply(request.method, reply, bound) == HelperConnection::Status::kAnswered)
			return LateReply::kAnswered;
	}
	if(gated && !session.closedByPeer() && !session.requestUnsent() && !HelperGate::hasEnded())
		return LateReply::kUndecided;
	return LateReply::kLockTells;
}

} // namespace

std::string helperLateWaitText()
{
	const long long milliseconds = helperLateWait().count();
	std::string text = std::to_string(milliseconds / 1000);
	if(milliseconds % 1000 >= 100)
		text += "." + std::to_string(milliseconds % 1000 / 100);
	return text + " s";
}

bool helperAwaitMovingReply(HelperSession& session, const HelperRequest& request, HelperReply& reply, bool& lockTells)
{
	const LateReply late = awaitLateReply(session, request, reply, "the moves it was asked for");
	lockTells = late == LateReply::kLockTells;
	return late == LateReply::kAnswered;
}

HelperMoveEnd helperMove(const FPath& source, const FPath& destination, bool copy)
{
	HelperRequest request;
	request.method = HelperMethod::moveRodaridFile;
	request.path = nativePathText(source);
	request.secondPath = nativePathText(destination);
	request.doCopy = copy;
	if(request.path.empty() || request.secondPath.empty())
		return HelperMoveEnd::kEnded;
	// The move and its polls share one connection: the session's, or one of their own.
	std::optional<HelperSession> ownSession;
	if(!HelperSession::current())
		ownSession.emplace();
	HelperSession& session = *HelperSession::current();
	// A helper that speaks it answers the move with its result, so a move that ends within the
	// helper's bounded wait (a rename, a small copy) costs one exchange; an older one is asked
	// as it always was.
	std::optional<bool> speaks = session.helperSpeaks(HelperProtocol::kMoveWithResultMinor);
	if(!speaks)
		return HelperMoveEnd::kEnded;
	if(*speaks)
		request.method = HelperMethod::moveRodaridFileWithResult;
	const bool queued = mayBeQueued(request.path, request.secondPath, copy);
	for(int attempt = 0;; attempt++)
	{
		std::optional<HelperMoveRoom> room(std::in_place, queued ? 1 : 0);
		HelperReply reply;
		// Without an answer the run knows no id to ask for: the helper holds the user's moves lock
		// from the request on until every move it queued has ended, once nobody waits for it.
		bool lockTells = false;
		if(session.call(request, reply) != HelperConnection::Status::kAnswered &&
		   !helperAwaitMovingReply(session, request, reply, lockTells))
			return lockTells && helperWaitForMovesToEnd() ? HelperMoveEnd::kEnded : HelperMoveEnd::kUndecided;
		if(*speaks && reply.value == HelperProtocol::kMoveDone)
			return HelperMoveEnd::kDone;
		if(refusedUnqueued(request, reply) && attempt < kRefusedMoveRetries)
		{
			log("  the helper had no room for the move of " + logText(request.path) + "; it goes again", 0);
			room.reset();
			HelperMoveRoom::waitForReturn(HelperMoveRoom::returns(), kRefusedMoveWait);
			continue;
		}
		if(reply.moveId == HelperProtocol::kNoMoveId || (*speaks && reply.value != HelperProtocol::kMovePending))
			return HelperMoveEnd::kEnded;
		return pollHelperMove(session, reply.moveId);
	}
}

bool helperMoveFile(const FPath& source, const FPath& destination, bool copy)
{
	return helperMove(source, destination, copy) == HelperMoveEnd::kDone;
}

std::chrono::milliseconds helperLateWait()
{
	// Tests shorten it; whole milliseconds, at most a day.
	const char* text = std::getenv("SHELFWRIGHT_HELPER_WAIT_MS");
	char* end = nullptr;
	errno = 0;
	const long long value = text && *text ? std::strtoll(text, &end, 10) : -1;
	if(value < 0 || *end || errno || value > 24LL * 3600 * 1000)
		return kHelperLateWait;
	return std::chrono::milliseconds(value);
}

bool helperWaitForMovesToEnd()
{
	const uid_t user = ::getuid();
	if(!LockFile::helperMovesUnderWay(user))
		return true;
	noteSilentHelper("the moves it holds for this run");
	// While the helper goes on with them, it is at its work; only a helper that goes on with
	// nothing for the whole wait leaves them undecided.
	return LockFile::waitForHelperMoves({user}, helperLateWait(), nullptr) == LockFile::MovesWait::kEnded;
}

HelperMoveRoom::HelperMoveRoom(size_t wanted)
{
	if(wanted == 0 || ::getuid() == 0)
		return;
	moves = std::min<size_t>(wanted, HelperProtocol::kMaxQueuedMovesPerUser);
	HelperMoveRoomCount& count = helperMoveRoomCount();
	std::unique_lock<std::mutex> guard(count.lock);
	count.changed.wait(guard, [&] {
		return count.threads < HelperProtocol::kMaxMoveThreadsPerUser && count.moves + moves <= HelperProtocol::kMaxQueuedMovesPerUser;
	});
	count.moves += moves;
	count.threads++;
	held = true;
}

HelperMoveRoom::~HelperMoveRoom()
{
	if(!held)
		return;
	HelperMoveRoomCount& count = helperMoveRoomCount();
	std::lock_guard<std::mutex> guard(count.lock);
	count.moves -= moves;
	count.threads--;
	count.returned++;
	count.changed.notify_all();
}

uint64 HelperMoveRoom::returns()
{
	HelperMoveRoomCount& count = helperMoveRoomCount();
	std::lock_guard<std::mutex> guard(count.lock);
	return count.returned;
}

bool HelperMoveRoom::waitForReturn(uint64 seen, std::chrono::milliseconds longest)
{
	HelperMoveRoomCount& count = helperMoveRoomCount();
	std::unique_lock<std::mutex> guard(count.lock);
	return count.changed.wait_for(guard, longest, [&] { return count.returned > seen; });
}

HelperMoveEnd helperWaitForMoveEnd(int64 moveId)
{
	std::optional<HelperSession> ownSession;
	if(!HelperSession::current())
		ownSession.emplace();
	return pollHelperMove(*HelperSession::current(), moveId);
}

std::optional<bool> helperSpeaksBatches()
{
	std::optional<HelperSession> ownSession;
	if(!HelperSession::current())
		ownSession.emplace();
	return HelperSession::current()->helperSpeaks(HelperProtocol::kBatchMinor);
}

HelperBatchOutcome helperBatch(const std::vector<HelperBatchItem>& items, std::vector<HelperBatchResult>& results)
{
	results.clear();
	std::optional<HelperSession> ownSession;
	if(!HelperSession::current())
		ownSession.emplace();
	HelperBatchCall call;
	HelperBatchOutcome outcome = helperSendBatch(call, items);
	return outcome == HelperBatchOutcome::kAnswered ? helperReceiveBatch(call, results) : outcome;
}

HelperBatchOutcome helperSendBatch(HelperBatchCall& call, const std::vector<HelperBatchItem>& items)
{
	call.request = std::make_shared<HelperRequest>();
	HelperRequest& request = *call.request;
	request.method = HelperMethod::performRodaridBatch;
	request.items = items;
	for(const HelperBatchItem& item : items)
		if(item.path.empty() || item.path.size() > kMaxNativePathLength || item.secondPath.size() > kMaxNativePathLength ||
		   (item.method != HelperMethod::deleteRodaridFile && item.secondPath.empty()))
			return HelperBatchOutcome::kNotSent;
	HelperSession* session = HelperSession::current();
	if(!session || !HelperConnection::isSendable(request))
		return HelperBatchOutcome::kNotSent;
	std::optional<bool> speaks = session->helperSpeaks(HelperProtocol::kBatchMinor);
	if(!speaks || !*speaks)
		return HelperBatchOutcome::kNotSent;
	HelperConnection::Status status = session->sendRequest(request);
	if(status == HelperConnection::Status::kCannotCreate)
		return HelperBatchOutcome::kNotSent;
	return status == HelperConnection::Status::kAnswered ? HelperBatchOutcome::kAnswered : HelperBatchOutcome::kNoAnswer;
}

HelperBatchOutcome helperReceiveBatch(HelperBatchCall& call, std::vector<HelperBatchResult>& results)
{
	results.clear();
	HelperSession* session = HelperSession::current();
	HelperReply reply;
	call.lockTells = true;
	if(!session || !call.request)
		return HelperBatchOutcome::kNoAnswer;
	if(session->receiveReply(*call.request, reply) != HelperConnection::Status::kAnswered &&
	   !helperAwaitMovingReply(*session, *call.request, reply, call.lockTells))
		return HelperBatchOutcome::kNoAnswer;
	if(reply.results.size() != call.request->items.size())
		return HelperBatchOutcome::kNoAnswer;
	for(size_t i = 0; i < call.request->items.size(); i++)
		if(reply.results[i].method != call.request->items[i].method)
			return HelperBatchOutcome::kNoAnswer;
	results = std::move(reply.results);
	return HelperBatchOutcome::kAnswered;
}

bool helperWriteInstallTimes(const char* text)
{
	HelperRequest request;
	request.method = HelperMethod::writeInstallTimesFile;
	request.text = text ? text : "";
	if(!HelperConnection::isSendable(request))
		return false;
	HelperReply reply;
	return callHelper(request, reply) && reply.success;
}

int32 helperQuit(bool& connectionMade)
{
	HelperRequest request;
	request.method = HelperMethod::doQuit;
	HelperReply reply;
	HelperConnection::Status status = callHelperStatus(request, reply);
	connectionMade = status != HelperConnection::Status::kCannotCreate;
	return status == HelperConnection::Status::kAnswered ? reply.value : -1;
}

bool fileExists(const FPath& path)
{
	std::string text = nativePathText(path);
	struct stat info;
	return !text.empty() && ::stat(text.c_str(), &info) == 0;
}

bool isFileWritable(const FPath& path)
{
	std::string text = nativePathText(path);
	return !text.empty() && ::access(text.c_str(), W_OK) == 0;
}

uint64 getFileSize(const FPath& path)
{
	std::string text = nativePathText(path);
	struct stat info;
	if(text.empty() || ::lstat(text.c_str(), &info) != 0)
		return 0;
	return static_cast<uint64>(info.st_size);
}

std::string getRealPath(const std::string& path)
{
	char* resolved = ::realpath(path.c_str(), nullptr);
	if(!resolved)
		return std::string();
	std::string result = resolved;
	std::free(resolved);
	return result;
}

std::optional<uint64> getFreeDiskSpace(const std::string& path)
{
	std::string resolved = getRealPath(path);
	struct statvfs info;
	if(resolved.empty() || ::statvfs(resolved.c_str(), &info) != 0)
		return std::nullopt;
	return static_cast<uint64>(info.f_bavail) * static_cast<uint64>(info.f_frsize);
}

bool isSameVolume(const std::string& first, const std::string& second)
{
	std::string a = getRealPath(first);
	std::string b = getRealPath(second);
	struct stat infoA;
	struct stat infoB;
	if(a.empty() || b.empty() || ::stat(a.c_str(), &infoA) != 0 || ::stat(b.c_str(), &infoB) != 0)
		return false;
	return infoA.st_dev == infoB.st_dev;
}

void disableAutomaticTermination() {}

void enableAutomaticTermination() {}

} // namespace Quillmark::WQD
