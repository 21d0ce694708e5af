#pragma once
// The application's side of the privileged helper: one function per helper method, each a new
// connection bounded by one 5-second deadline (a move keeps its connection for its polls), or
// the connection of the calling thread's HelperSession while it has one, and the plain file
// queries and platform services that the library operations use beside them.
// Paths go to the helper as their native POSIX text; a path that has none, or one longer than
// kMaxNativePathLength bytes (the system takes no longer one), is not sent and the call
// answers false.

#include "base/Types.h"

#include <chrono>
#include <climits>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quillmark {

struct HelperBatchItem;
struct HelperBatchResult;
struct HelperReply;
struct HelperRequest;
class FPath;
class FNPath;

namespace WQD {

class HelperSession;

constexpr size_t kMaxNativePathLength = PATH_MAX - 1;

// The helper's version; -1/-1 when no answer came. When no connection can be made at all
// the values are left as they are (callers preset them to -1).
void getHelperVersion(int32& major, int32& minor);
// The helper makes the link only when both paths end in ".kpxsound".
bool helperCreateLink(const FPath& target, const FPath& link);
// With all missing folders above it.
bool helperCreateFolder(const FNPath& folder);
// With tryTrash the item goes to the calling user's trash, without the helper; when no trash
// takes it the answer is false and the item stays. The helper deletes only ".kpxsound" items.
bool helperDeleteFile(const FNPath& file, bool tryTrash);
// Into a trash of the calling user's: by the user's own rename where the user may, else through
// the helper into the trash the user's rename would take, or the home trash (by a copy from
// another volume). False when no trash takes it; the item then stays, and reason (when given)
// says why, naming the path.
bool helperTrashFile(const FNPath& file, std::string* reason = nullptr);
// How a move the helper was asked for ended, as far as the run can learn it: only the helper
// decides, until the move has ended.
enum class HelperMoveEnd
{
	kDone,      // the helper answered that it moved (or copied) it
	kEnded,     // it ended otherwise (failed, refused, or no such move any more): its places tell how
	kUndecided, // the helper answered nothing for helperLateWait(): it may still move it
};
// Queues the move or copy and asks for its end over the same connection until it comes; the
// helper holds each of these polls until the move ends (at most a quarter second), so the
// caller learns of the end at once. A poll that gets no reply (the helper is stopped, starved
// or restarting) is asked again on a new connection while the helper answers, and for at most
// helperLateWait() without an answer; a move request that got none has no id to ask for, and
// its end is the end of the helper's hold on the user's moves lock (helperWaitForMovesToEnd).
HelperMoveEnd helperMove(const FPath& source, const FPath& destination, bool copy);
// helperMove answered kDone.
bool helperMoveFile(const FPath& source, const FPath& destination, bool copy);
// The longest a run waits for a helper that holds its moves and answers nothing: 60 s, or
// SHELFWRIGHT_HELPER_WAIT_MS (whole milliseconds, for tests).
constexpr std::chrono::milliseconds kHelperLateWait{60000};
std::chrono::milliseconds helperLateWait();
// helperLateWait() as the run says it: "60 s", "1.5 s".
std::string helperLateWaitText();
// After a request that moves got no reply by its call's deadline over the session: waits on for
// that reply over the same connection, for helperLateWait() (saying so), and answers whether it
// came. When it did not, lockTells says whether the helper's hold on the user's moves lock now
// tells the request's end (helperWaitForMovesToEnd): the helper carries out such a request only
// while its caller waits for it, so once the connection it reads is closed, a free lock means
// that the request ended or is never carried out. Through a gate that still waits for the helper,
// it does not tell.
bool helperAwaitMovingReply(HelperSession& session, const HelperRequest& request, HelperReply& reply, bool& lockTells);
// Waits until the helper holds no moves of the calling user (its moves lock is free), and says so
// when it has to wait: while the helper goes on (its processor time grows), and at most
// helperLateWait() while it does not. True once nothing is held.
bool helperWaitForMovesToEnd();
// Carries out the items in one exchange when the helper speaks batches (1.14 or later), over the
// calling thread's session, and fills one result per item. Nothing is sent when the helper is
// older or does not answer its version, or when the items cannot go in one frame (none, more
// than HelperProtocol::kMaxBatchItems, a path too long). A batch is never sent twice: when no
// answer came, nothing says which items were carried out, and the caller looks. A move still
// pending in its result is polled with helperWaitForMoveEnd.
enum class HelperBatchOutcome
{
	kAnswered,
	kNotSent,  // nothing was sent: nothing happened
	kNoAnswer, // sent, no answer: any item may have been carried out
};
HelperBatchOutcome helperBatch(const std::vector<HelperBatchItem>& items, std::vector<HelperBatchResult>& results);
// helperBatch in two halves over the calling thread's session, which must exist, so that the
// caller works while the helper carries the batch out: helperSendBatch answers kAnswered once
// the batch went out whole, and helperReceiveBatch then waits for its answer, before anything
// else goes over the session.
struct HelperBatchCall
{
	std::shared_ptr<HelperRequest> request;
	// For a batch that got no answer: whether the user's moves lock tells its end
	// (helperAwaitMovingReply).
	bool lockTells = true;
};
HelperBatchOutcome helperSendBatch(HelperBatchCall& call, const std::vector<HelperBatchItem>& items);
HelperBatchOutcome helperReceiveBatch(HelperBatchCall& call, std::vector<HelperBatchResult>& results);
// Asks for the end of a queued move until it comes, as helperMove does.
HelperMoveEnd helperWaitForMoveEnd(int64 moveId);
// Room for moves in the helper's queue of the calling user, held while they may be queued there:
// the helper queues at most HelperProtocol::kMaxQueuedMovesPerUser moves of a user other than
// root, run by at most kMaxMoveThreadsPerUser threads (the queued moves of a batch, or one move,
// take one), and refuses the rest. The process's movers keep within both by waiting here until
// the moves they hold room for have ended; root, whom the helper does not bound, never waits.
class HelperMoveRoom
{
public:
	// Waits for room for the moves and their thread; holds none for no move.
	explicit HelperMoveRoom(size_t moves);
	~HelperMoveRoom();
	HelperMoveRoom(const HelperMoveRoom&) = delete;
	HelperMoveRoom& operator=(const HelperMoveRoom&) = delete;

	// The number of times any room of the process was given back; waitForReturn waits until it
	// is more than seen, at most the time given, and answers whether it is.
	static uint64 returns();
	static bool waitForReturn(uint64 seen, std::chrono::milliseconds longest);

private:
	size_t moves = 0;
	bool held = false;
};
// Whether the helper of the calling thread's session speaks batches; nothing when it does not
// answer.
std::optional<bool> helperSpeaksBatches();
// The whole new content of the install-times file. A text with a NUL, or one that does not fit a
// frame, is refused before anything is sent.
bool helperWriteInstallTimes(const char* text);
// Asks the helper to quit; its process id, or -1 when no answer came. connectionMade tells
// whether a connection could be made at all.
int32 helperQuit(bool& connectionMade);

// Plain queries as the calling user: false or 0 for a path without native text.
bool fileExists(const FPath& path);
bool isFileWritable(const FPath& path);
uint64 getFileSize(const FPath& path);
// The resolved absolute path, whole; empty when it cannot be resolved.
std::string getRealPath(const std::string& path);
// Bytes available to the user on the volume of the (resolved) path.
std::optional<uint64> getFreeDiskSpace(const std::string& path);
// Both paths resolve and lie on one device.
bool isSameVolume(const std::string& first, const std::string& second);

// This system terminates no application on its own: these do nothing.
void disableAutomaticTermination();
void enableAutomaticTermination();

// The native POSIX text of a path; empty when it has none or it is too long to send.
std::string nativePathText(const FPath& path);

} // namespace WQD
} // namespace Quillmark
