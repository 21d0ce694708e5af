#pragma once
// The one object of the helper process: it carries out the methods of the helper protocol
// with root rights, keeps the results of queued moves, and decides, as the listener's
// delegate, which connections are served.

#include "helper/HelperBorrowedFolders.h"
#include "helper/HelperCallerCheck.h"
#include "helper/HelperFileManager.h"
#include "helper/HelperLogThrottle.h"
#include "helper/HelperMoveTable.h"
#include "helper/protocol/HelperMessage.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace Quillmark {

class HelperFolderHandles;

class RodaridInstallerHelperObject
{
public:
	// The longest a getMoveResult call waits for its move: one connection's thread is held no
	// longer than the move takes plus this.
	static constexpr std::chrono::milliseconds kMoveResultWait{250};
	// What one user other than root may hold of the helper at a time, so that every other user is
	// still served: moves queued (a copy, a move across file systems or one whose rename failed,
	// until it ends), folders held open for them, and threads running them (a batch's queue is one).
	// Beyond these a move is refused, its reason logged. Root, who may end the helper anyway, has
	// no such bound.
	static constexpr size_t kMaxQueuedMovesPerUser = HelperProtocol::kMaxQueuedMovesPerUser;
	static constexpr size_t kMaxHeldFoldersPerUser = 512;
	static constexpr size_t kMaxMoveThreadsPerUser = HelperProtocol::kMaxMoveThreadsPerUser;
	// The ended moves of one user other than root whose results nobody asked for yet: beyond these
	// the oldest is forgotten (a poll of it answers failed, as for an unknown id). The application
	// asks for every result as its move ends, and has at most its queued moves unasked; what stays
	// unasked beyond is a killed run's, or a caller's that never asks, and must not grow the helper
	// without end.
	static constexpr size_t kMaxUnaskedResultsPerUser = 2 * kMaxQueuedMovesPerUser;

	// The link a batch makes for one of its moves at its destination: its path and its text.
	struct LinkOfMove
	{
		std::string path;
		std::string text;
	};

	using BoolReply = std::function<void(bool)>;
	using Int32Reply = std::function<void(int32_t)>;
	using MoveIdReply = std::function<void(int64_t)>;
	using VersionReply = std::function<void(int32_t, int32_t)>;
	using MoveResultReply = std::function<void(int64_t, int32_t)>;

	// Seeds the move ids from the clock and logs "init". answeredMinor: the minor version that
	// getVersion answers (the protocol's; the tests' helper of another version answers another).
	explicit RodaridInstallerHelperObject(int32_t answeredMinor = HelperProtocol::kVersionMinor);
	RodaridInstallerHelperObject(const RodaridInstallerHelperObject&) = delete;
	RodaridInstallerHelperObject& operator=(const RodaridInstallerHelperObject&) = delete;

	// The protocol; every method calls its reply exactly once. caller: for whom, and with whose
	// rights, the helper acts (root by default, see HelperFileManager); folders: the
	// batch's, when the item is one of a batch.
	void createLink(const char* target, const char* linkPath, const BoolReply& reply, const HelperFileOwner& caller = {},
	                HelperFolderHandles* folders = nullptr);
	void createFolder(const char* path, const BoolReply& reply, const HelperFileOwner& caller = {});
	void deleteRodaridFile(const char* path, const BoolReply& reply, HelperFolderHandles* folders = nullptr,
	                       const HelperFileOwner& caller = {});
	void moveRodaridFile(const char* source, const char* destination, const MoveIdReply& reply, bool doCopy,
	                     const HelperFileOwner& caller = {});
	// Waits for the move to end, at most kMoveResultWait, so that a client learns of the end
	// without polling in a loop; a move still running then answers pending, as before. A move is
	// its caller's: the move of another is failed to this caller, and stays to be asked for.
	void getMoveResult(int64_t moveId, const Int32Reply& reply, const HelperFileOwner& caller = {});
	// moveRodaridFile and the first getMoveResult in one exchange: answers the id with the
	// result after the same bounded wait. A move still running then answers pending, and its
	// id is polled as any other; a refused one answers kNoMoveId and failed.
	void moveRodaridFileWithResult(const char* source, const char* destination, const MoveResultReply& reply, bool doCopy,
	                               const HelperFileOwner& caller = {});
	// Carries out the items in order (the removals of links no other item touches may go first,
	// side by side: see removeLinksAhead), each exactly as its own method would (the same checks,
	// a move queued as moveRodaridFile queues it), then waits for the batch's moves to end with
	// one bound of kMoveResultWait for them all, and answers every item: a move with its id and
	// the result getMoveResult would have answered (a result of done or failed is collected, a
	// pending one stays to be polled). The folders the items name through another process's
	// descriptors are taken first, all of them: one that cannot be taken fails every item untried.
	void performRodaridBatch(const std::vector<HelperBatchItem>& requested, std::vector<HelperBatchResult>& results,
	                         const HelperFileOwner& caller = {});
	void getVersion(const VersionReply& reply);
	void writeInstallTimesFile(const char* text, const BoolReply& reply);
	// Ends the asking caller's session, never another's: the helper is every local user's. The
	// process ends (status 0, once an act under way in a folder of root's in the maker's folder is
	// done) only when nobody else is served and no move runs; the reply is then its process id,
	// else 0, and the helper ends by itself once the last connection and move are done. A helper
	// whose program another installation replaced gives way to it: it ends the other sessions as
	// soon as their calls under way are answered.
	void doQuit(const Int32Reply& reply);

	// How the listener takes part in a quit: servesOthers answers whether a connection besides
	// the asking one is served; whenIdle is called once a move ends after a quit was asked, for
	// the listener to end the process if nothing is left; givesWay, asked at each quit, makes the
	// listener give way when the helper's program was replaced. Without them (the object alone)
	// doQuit looks at the moves only and ends the process itself.
	void setQuitHooks(std::function<bool()> servesOthers, std::function<void()> whenIdle,
	                  std::function<bool()> givesWay = nullptr);
	bool quitWasAsked() const { return quitAsked.load(); }
	// As a quit that nobody asks an answer for: the listener ends the process once its work is
	// done, its listening socket having failed.
	void askToEnd() { quitAsked = true; }
	// Whether a queued move (a copy, a move across file systems, a retried rename) still runs.
	bool hasRunningMoves();
	// The helper's service stops it: every queued move not begun yet fails untouched as its turn
	// comes, and a move that failed is not tried again; the moves under way go on to their ends
	// (HelperFileManager::cutCopies takes their copies back).
	void stopTakingWork();

	// Where the move work leaves its result; an id the table does not hold is ignored.
	void setMoveResult(int64_t moveId, int32_t resultCode);

	// Keeps the queued moves where the helper after this process finds them (HelperMoveTable),
	// and shares the lock on acts in root's folders with the other helper processes: the program
	// does so at its start. Without it a move id of another process is unknown, answered failed.
	void keepMovesForTheNextHelper();
	// At the process's clean end: what ended helpers left goes, and so do this process's moves
	// unless it gave way (its callers ask the next helper for them).
	void endMoveTable(bool gaveWay);

	// Carries out one decoded request of the caller and sends its one reply. A request that moves
	// is carried out only while its caller waits for it (callerLeft, when given, answers false once
	// the request holds the caller's moves lock): one whose caller closed its connection before
	// then has no reply that anyone hears, and the caller has settled its end by the lock's being
	// free, so nothing of it is done and nothing is sent.
	void perform(const HelperRequest& request, const std::function<void(const HelperReply&)>& send,
	             const HelperFileOwner& caller = {}, const std::function<bool()>& callerLeft = nullptr);

	// The listener's delegate: runs the caller check on the new connection, and tells who the
	// admitted caller is (its process's real user and group). A rejection is logged with its code
	// and place, at most once per refusal interval (the next line that is logged counts those that
	// were not); a missing record of the authorised application ends the process. A refused
	// caller that runs the recorded program's file gets installationFault (when given) set to why
	// the installation refuses it, which the caller is told.
	bool shouldAcceptNewConnection(int connectionFd, HelperFileOwner* caller = nullptr, std::string* installationFault = nullptr);
	void setRefusalLogInterval(std::chrono::milliseconds interval);

	// Logs the system-integrity status; called with every logged rejection. The status program
	// runs once per process, not once per rejection.
	static void logCsrStatus();
	// The ".kpxsound" rule every container path must pass.
	static bool hasContainerExtension(const char* path);
	// A path of a container the helper takes: of that extension, and every component a name.
	static bool isContainerPath(const char* path);

	// The record of the authorised application (installation's location under the path root).
	std::string clientRecordFile;

private:
	// Failed removals are logged at most once per refusal interval; the next line that is logged
	// counts those that were not.
	void logRemoval(const std::string& path, const HelperFileResult& result);
	// A batch's removals of links that no other item of it touches, nor passes through, go first
	// and side by side: the links of a library's containers are removed ahead of their moves,
	// which is the order each container's items have in the batch, and the other containers'
	// items touch neither those links nor anything a link leads to. Carried out only when the
	// batch holds removals and moves alone and every removal names a link; answers which items
	// it carried out (none when it found the batch otherwise).
	std::vector<bool> removeLinksAhead(const std::vector<HelperBatchItem>& items, std::vector<HelperBatchResult>& results,
	                                   HelperFolderHandles& folders, const HelperFileOwner& caller);
	static void setMovedItemMode(const std::string& destination, const HelperFileOwner& caller);
	static void logMovedItemMode(const std::string& destination, const HelperFileResult& permissions);
	// The result of the caller's move once it ended or the deadline passed: done and failed are
	// collected. known (when given) tells whether this process has the move at all.
	int32_t waitForMoveResult(int64_t moveId, uid_t caller, std::chrono::steady_clock::time_point deadline, bool* known = nullptr);
	// The move ended (with mutex held): its result waits for its caller, within that caller's bound
	// of unasked results. Answers the move a caller over the bound no longer gets to ask for, or
	// kNoMoveId.
	int64_t keepUnasked(int64_t moveId, uid_t caller);
	struct QueuedMove
	{
		std::string source;
		std::string destination;
		int64_t moveId = 0;
		bool doCopy = false;
		HelperFileOwner caller;
		// The source as the request named it.
		std::string requested;
	};
	// A link of a batch whose place held the file that a move of the same batch takes away across
	// file systems: made once that move has ended well, whether or not its caller still lives.
	struct LinkAfterMove
	{
		std::string target;
		std::string link;
		HelperFileOwner caller;
	};
	// Checks and records the move and renames it at once when it can; anything else starts on a
	// thread of its own, or is put in the queue when one is given, its folders held by borrowed
	// when it names them through another process's descriptors. Answers its id, or kNoMoveId
	// when it is refused. folders, borrowed: the batch's, when the move is one of a batch.
	// linkOf (when given) finds the link the batch makes for the move at its destination, which the
	// move table records with a move that is queued (empty when it makes none).
	int64_t startMove(const char* source, const char* destination, bool doCopy, const HelperFileOwner& caller,
	                  std::vector<QueuedMove>* queue, HelperFolderHandles* folders, HelperBorrowedFolders* borrowed,
	                  const std::function<LinkOfMove()>* linkOf = nullptr);
	struct SourceRemovalLine;
	// Carries out one move with its retries and records its result; true when it failed because
	// its destination takes no move (it is full or read-only). A failure no retry mends (that, a
	// name taken at the destination, rights that say no) is not tried again. With a line, a move across file
	// systems whose first attempt copied it hands the removal of its source (and the rest of the
	// move: its result, its retries) to the line, and the next move goes on; device is that of
	// the destination's folder, for the line's refusals; folders, those of the queue, serve that
	// first attempt. firstRetry counts down to 1.
	static bool moveWorkBlock(RodaridInstallerHelperObject* object, std::string source, std::string destination, int64_t moveId,
	                          bool doCopy, const HelperFileOwner& caller, SourceRemovalLine* line = nullptr, int firstRetry = 3,
	                          const dev_t* device = nullptr, HelperFolderHandles* folders = nullptr);
	// The moves a batch queues, handed to the queue's thread as the batch queues them.
	struct MoveFeed;
	// Carries out the feed's moves in order until it is closed and empty.
	static void runQueuedMoves(RodaridInstallerHelperObject* object, MoveFeed& feed);
	// A thread that ran a user's moves is done.
	void giveMoveThread(uid_t user);
	// Says, at most once per refusal interval, that a move was refused for its user's bound.
	void logBound(const char* source, uid_t user, const char* what, size_t bound);

	struct MoveResult
	{
		int32_t code = HelperProtocol::kMovePending;
		uid_t caller = 0;
	};
	std::map<int64_t, MoveResult> moveResults;
	// The ended moves of each user other than root whose results are not asked for yet.
	std::map<uid_t, std::set<int64_t>> unasked;
	std::atomic<bool> quitAsked{false};
	std::atomic<bool> stopping{false};
	std::function<bool()> servesOthers;
	std::function<void()> whenIdle;
	std::function<bool()> givesWay;
	std::mutex mutex;
	std::condition_variable moveEnded;
	int64_t startid = 0;
	int32_t answeredMinor = HelperProtocol::kVersionMinor;

	// What each user other than root holds (guarded by mutex), and which moves count for whom.
	struct UserLoad
	{
		size_t moves = 0;
		size_t threads = 0;
	};
	std::map<uid_t, UserLoad> userLoads;
	std::map<int64_t, uid_t> countedMoves;
	// The queued moves that hold their caller's moves lock until they end (HelperLockFolder).
	std::map<int64_t, uid_t> lockedMoves;
	std::map<int64_t, LinkAfterMove> linksAfterMoves;
	HelperFolderBudget folderBudget{kMaxHeldFoldersPerUser};

	HelperMoveTable moveTable;
	HelperCallerCheck callerCheck;
	HelperLogThrottle refusalLog{std::chrono::seconds(1)};
	HelperLogThrottle boundLog{std::chrono::seconds(1)};
	HelperLogThrottle removalLog{std::chrono::seconds(1)};
};

} // namespace Quillmark
