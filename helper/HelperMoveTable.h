#pragma once
// The queued moves of each helper process, kept where the helper after it finds them. A helper
// that gives way to another version carries out its queue to the end while every new connection,
// its callers' polls of those very moves too, reaches the next helper; a helper that was killed
// leaves moves that nobody will end, and copies cut short. The next helper answers for both from
// here: a move still under way as it goes on, an ended one with its result, and one whose helper
// ended first as failed, once the copies it left are cleared.
//
// The folder is root's alone (mode 0700), beside the installed helper. Each process keeps a file
// of its own there, named by its first move id, which it holds locked (flock) for its life: a file
// that nobody holds belongs to a process that has ended, whatever became of its process id. The
// file names the boot it was made in, then holds one line per change, appended:
//
//     boot <the kernel's boot id>
//     <id> queued <length>:<the destination's folder, as the kernel names it>
//     <id> done | <id> failed
//     <id> told
//
// A file starts afresh once every move in it was told; what a process that ended left goes with
// the clean end of a later helper, and a file of another boot at once.

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>

namespace Quillmark {

class HelperMoveTable
{
public:
	HelperMoveTable() = default;
	~HelperMoveTable();
	HelperMoveTable(const HelperMoveTable&) = delete;
	HelperMoveTable& operator=(const HelperMoveTable&) = delete;

	// Opens the folder (made when missing) and makes this process's file, then settles what the
	// processes that ended left. False, with nothing kept, when the folder is not root's alone or
	// cannot be had.
	bool open(int64_t firstMoveId);
	bool isOpen() const { return own >= 0; }
	// The folder's descriptor (-1 when not open): every helper process has it open, so that a lock
	// on it is one across them.
	int folderDescriptor() const { return folder; }

	// This process's moves: queued (with the folder of its destination), ended (done or failed)
	// and told to a caller.
	void queued(int64_t moveId, const std::string& destinationFolder);
	void ended(int64_t moveId, bool done);
	void told(int64_t moveId);

	// The result of another process's move as its file tells it: pending, done or failed, waiting
	// until the deadline while it is under way; a move whose process ended before the move did
	// failed, and the copies that process left in its destination folder are cleared first. A
	// result of done or failed is told once. -1 when no file names the move.
	int32_t resultOfOthers(int64_t moveId, std::chrono::steady_clock::time_point deadline);

	// At the process's clean end: the files of processes that ended go, and its own unless it
	// keeps it for the next helper (it gave way, and its callers may still ask for its moves).
	void closeAtEnd(bool keepOwn);

private:
	struct Move
	{
		enum State
		{
			kQueued,
			kDone,
			kFailed,
			kTold,
		} state = kQueued;
		std::string folder;
	};
	using Moves = std::map<int64_t, Move>;

	void append(int fd, const std::string& line);
	// Reads a file's moves; false when it is of another boot (or no table at all).
	bool readMoves(int fd, Moves& moves) const;
	// Opens another process's file for appending; -1 when it is none of root's.
	int openOther(const std::string& name) const;
	// Fails the queued moves of a file whose process has ended (the caller holds the file's
	// lock), clearing the copies it left in their folders first.
	void settle(int fd, Moves& moves);
	// Settles every file of a process that has ended; drops those of another boot.
	void settleEnded();

	std::mutex mutex;
	int folder = -1;
	int own = -1;
	std::string ownName;
	std::string header;
	// This process's moves that are queued and not told yet.
	std::set<int64_t> untold;
};

} // namespace Quillmark
