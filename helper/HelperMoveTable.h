#pragma once
// The queued moves of each helper process, kept where the helper after it finds them. A helper
// that gives way to another version carries out its queue to the end while every new connection,
// its callers' polls of those very moves too, reaches the next helper; a helper that was killed
// leaves moves that nobody will end, and copies cut short. The next helper answers for both from
// here: a move still under way as it goes on, an ended one with its result, and one whose helper
// ended first as failed, once the copies it left are cleared.
//
// The folder is root's alone (mode 0700), beside the installed helper. Each process keeps a file
// of its own there, named by one of its move ids (its first, to begin with), which it holds locked
// (flock) for its life: a file that nobody holds belongs to a process that has ended, whatever
// became of its process id. The file names the boot it was made in, then holds one line per
// change, appended:
//
//     boot <the kernel's boot id>
//     <id> queued <uid> <length>:<the destination's folder, as the kernel names it>
//     <id> from <length>:<the source's folder> <length>:<the source's name> <length>:<the destination's name>
//         <length>:<its registration link's folder> <length>:<the link's name> <length>:<the link's text>
//     <id> done | <id> failed
//     <id> told
//
// The "from" line, written in the one write with the queued line of a move (not a copy), tells
// the next helper where a move whose helper ended before it did may have left a whole copy beside
// its whole source: that copy goes again (HelperFileManager::settleCopyOfEndedMove), and the link
// its batch made for it at the destination (when it made one; empty texts otherwise) names the
// source again (HelperFileManager::registerAgainAt).
//
// A line is written whole or not at all: every process appends, and takes a line cut short (the
// volume filled) away again, under the file's lines lock (an open file description's lock, which
// a process that ends lets go and which is a lock of its own beside the flock), and reads under
// it too. A move whose line cannot be written is not started; an end or a told that cannot be
// written is written with the process's next line. A reader skips a damaged line (one an earlier
// helper cut short) and reads on; the tail a writer that ended left cut short is no line, and the
// next writer takes it away first.
//
// A move's result is its caller's alone (the user it was queued for): nobody else learns it or
// takes it, and it is told once, under the lines lock. A file starts afresh once every move in it
// was told; while some are still to be told, a file grown well past what they need is written
// anew with their lines alone (the moves another helper told from it go), so that a helper that
// serves for long keeps no more than its moves under way. What a process that ended left goes
// with the clean end of a later helper, and a file of another boot at once.

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <sys/types.h>

namespace Quillmark {

class HelperMoveTable
{
public:
	// What a file's lines tell of a move.
	struct Move
	{
		enum State
		{
			kQueued,
			kDone,
			kFailed,
			kTold,
		} state = kQueued;
		uid_t caller = 0;
		std::string folder;
		// Of a move: where it comes from, its name at the destination and its registration link.
		std::string sourceFolder;
		std::string sourceName;
		std::string destinationName;
		std::string linkFolder;
		std::string linkName;
		std::string linkText;
	};
	using Moves = std::map<int64_t, Move>;

	// The lines of a move queued and of its later states (done, failed or told).
	static std::string queuedLine(int64_t moveId, uid_t caller, const std::string& destinationFolder);
	struct MovePlaces;
	static std::string fromLine(int64_t moveId, const MovePlaces& places);
	static std::string stateLine(int64_t moveId, Move::State state);
	// Reads the lines of a file's text from the offset (the end of its boot line) into the moves,
	// and answers where its whole lines end: a damaged line is skipped, the tail cut short (no line
	// end, or a folder that runs past the text) is not read. The lines of a move not queued in the
	// text tell of nobody's move and are skipped too.
	static size_t readLines(const std::string& text, size_t from, Moves& moves);

	HelperMoveTable() = default;
	~HelperMoveTable();
	HelperMoveTable(const HelperMoveTable&) = delete;
	HelperMoveTable& operator=(const HelperMoveTable&) = delete;

	// Opens the folder (made when missing) and makes this process's file (where it cannot be made
	// now, the first move queued makes it), then settles what the processes that ended left. False,
	// with nothing kept, when the folder is not root's alone or cannot be had.
	bool open(int64_t firstMoveId);
	bool isOpen() const { return folder >= 0; }
	// The folder's descriptor (-1 when not open): every helper process has it open, so that a lock
	// on it is one across them.
	int folderDescriptor() const { return folder; }

	// This process's moves: queued (for its caller, with the folder of its destination), ended
	// (done or failed) and told to that caller. A move is queued once its line is in the file:
	// otherwise queued answers why it is not (an errno), and the move must not start. Where no
	// table is kept, moves run unrecorded (0).
	// A move (not a copy) records where it comes from too (from, when given: the source's folder,
	// its name, the name at the destination).
	struct MovePlaces
	{
		std::string sourceFolder;
		std::string sourceName;
		std::string destinationName;
		std::string linkFolder;
		std::string linkName;
		std::string linkText;
	};
	int queued(int64_t moveId, uid_t caller, const std::string& destinationFolder, const MovePlaces* from = nullptr);
	void ended(int64_t moveId, bool done);
	void told(int64_t moveId);

	// The result of another process's move as its file tells it: pending, done or failed, waiting
	// until the deadline while it is under way; a move whose process ended before the move did
	// failed, and the copies that process left in its destination folder are cleared first. A
	// result of done or failed is told once, to the move's caller alone: another caller's move is
	// failed to this one, and stays as it is. -1 when no file names the move.
	int32_t resultOfOthers(int64_t moveId, uid_t caller, std::chrono::steady_clock::time_point deadline);

	// At the process's clean end: the files of processes that ended go, and its own unless it
	// keeps it for the next helper (it gave way, and its callers may still ask for its moves).
	void closeAtEnd(bool keepOwn);

private:
	enum class Reading
	{
		ofThisBoot,
		// Of another boot, or no table at all.
		ofAnotherBoot,
		// Its lines were held past the deadline: nothing is known of it.
		held,
	};

	// Makes this process's file, locked and with its boot line, under the move id's name: 0, or
	// why it cannot be.
	int makeOwn(int64_t nameId);
	// Appends the lines not written yet and then the line to this process's file: 0 once they are
	// all in it, or why none of them is. Called with mutex held.
	int appendOwn(const std::string& line);
	// Reads a file's moves under its lines lock, shared, tried until the deadline.
	Reading readMoves(int fd, Moves& moves, std::chrono::steady_clock::time_point deadline) const;
	// Reads them under the lock the caller holds, with where its whole lines end and its size.
	Reading readMovesLocked(int fd, Moves& moves, size_t& wholeEnd, off_t& size) const;
	// Opens another process's file for appending; -1 when it is none of root's.
	int openOther(const std::string& name) const;
	// Fails the queued moves of a file whose process has ended (the caller holds the file's
	// lock), clearing the copies it left in their folders first.
	void settle(int fd, Moves& moves, std::chrono::steady_clock::time_point deadline);
	// Settles every file of a process that has ended; drops those of another boot.
	void settleEnded();
	// The answer for the caller's move from another process's file, whose moves (read) name it:
	// waited for while it is under way, settled when its process has ended. An ended move is told
	// once (tell, with the state it is known to have): the file says whether it was told already.
	// kLookAgain when the file was written anew meanwhile.
	int32_t answerFrom(int fd, int64_t moveId, uid_t caller, Moves& moves, std::chrono::steady_clock::time_point deadline);
	int32_t tell(int fd, int64_t moveId, Move::State known, std::chrono::steady_clock::time_point deadline);
	// Writes this process's file anew with the lines of the moves still to be told alone, when
	// the told ones take most of it. Called with mutex held.
	void compactOwn();

	std::mutex mutex;
	int folder = -1;
	int own = -1;
	std::string ownName;
	std::string header;
	// This process's moves that are queued and not told yet, with their lines in the file.
	std::map<int64_t, std::string> untold;
	size_t untoldBytes = 0;
	// What this process wrote to its file since it began it, and the last move it queued.
	size_t ownBytes = 0;
	int64_t newestQueued = 0;
	// The lines of ends and tells the file could not take yet, in their order.
	std::string unwritten;
};

} // namespace Quillmark
