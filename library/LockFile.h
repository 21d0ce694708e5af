#pragma once
// Advisory locks on files. The run lock lies in the shared temporary folder, which every user may
// write in: it is opened as it lies, never through a link and without waiting for a writer, and
// whose lock to respect is the locking run's to decide, from the real users of the processes that
// hold it, since any user may lock a file they can read.
//
// The locks of libraries and of the helper's moves lie in the folder of the locks, which is
// root's and which no user can write in (docs/HELPER.md, "Runs take turns"): a library's lock is
// a file in the own folder of the user whose library it is (mode 0700, made by root: the helper or
// root's run), so no other user can put anything at its name, open it or hold it; the moves lock
// of a user is root's alone, held by the helper while it carries out that user's moves.

#include <chrono>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <vector>

namespace Quillmark::WQD {

class LockFile
{
public:
	// Opens the file for reading only, made (mode 0644) when missing; -1 with errno when it
	// cannot be opened.
	static int open(const std::string& path);
	// The processes that hold a lock on the file, from /proc/locks (waiters are not holders). A
	// lock whose description another process inherited names the process that took it.
	// sharedOnly: only those that hold it shared. Each look waits for the kernel's grace period
	// (tens of milliseconds on a busy machine).
	static std::vector<pid_t> holders(dev_t device, ino_t inode, bool sharedOnly = false);
	// The real user of a process, from its status (readable also for processes that are not
	// dumpable); -1 when it has ended.
	static long realUserOf(pid_t pid);
	// The user as the user knows it: "root", "user <name>", or "user <number>" where the system
	// names it not.
	static std::string userText(long user);

	// The folder of the locks under the path root, and the user's own folder in it.
	static std::string locksFolder();
	static std::string folderOf(uid_t owner);
	// The owner's own folder of the locks, opened. Root makes a missing one (and the folder of the
	// locks) and hands it to its owner at once; a user makes one only below a path root of the
	// user's own, where the folder of the locks is the user's. The folder of the locks must be
	// root's (or, there, the caller's) and the owner's folder the owner's, neither writable by
	// group or others: -1, why set, otherwise.
	static int openFolderOf(uid_t owner, std::string& why);
	// The user's moves lock, which only the helper holds (shared); looked at, and by root tried
	// for a moment.
	static std::string movesLockPath(uid_t user);
	// Whether the helper holds the user's moves lock: it still carries out moves of a run of the
	// user's, whether or not that run (and its gate) still lives.
	static bool helperMovesUnderWay(uid_t user);
	// Whether those moves touch one of the items: a helper process that holds the user's moves
	// lock holds a descriptor of the item, or of a folder it lies in (a move the helper queued, a
	// copy, a move across file systems or a retried rename, holds the folders of its source and
	// its destination until it has ended, and its file while it copies it). Only root can look
	// into the helper; anyone else is answered false.
	static bool helperMovesTouch(uid_t user, const std::vector<std::string>& paths);
	// The processes of root's that hold the user's moves lock (the helper; two while one gives
	// way), from /proc/locks; none when nobody holds it.
	static std::vector<pid_t> helperMovesHolders(uid_t user);
	// Waits until the helper holds the moves lock of none of the users: for as long as a process
	// that holds one goes on (its processor time grows), and for at most `bound` while none does
	// (stopped, as a debugger or a frozen control group stops it, or held by something it waits
	// for). stalled is told once, the first time the holders have not gone on for a second, with
	// one of them and whether it is stopped. interrupted (when given) ends the wait early.
	enum class MovesWait
	{
		kEnded,
		kStalled,     // the bound passed without the holders going on
		kInterrupted,
	};
	static MovesWait waitForHelperMoves(const std::vector<uid_t>& users, std::chrono::milliseconds bound,
	                                    const std::function<void(pid_t holder, bool stopped)>& stalled,
	                                    const std::function<bool()>& interrupted = nullptr);

	// A lock in a user's own folder of the locks, taken exclusively and without waiting, and
	// removed while still held when it is let go, so that no lock file stays behind. A run that
	// opened the file before its removal finds, once it holds it, that the name no longer leads to
	// it, and takes the name anew: two runs never hold two files of one name. What stands at the
	// name and is no plain file of the owner's with one name (a folder, a link, a pipe) is taken
	// back (the entry goes), where it can be; otherwise the lock is not taken, with the cause.
	class Exclusive
	{
	public:
		enum class Outcome
		{
			kTaken,
			kHeld,   // another process holds it: holders() names them
			kFailed, // it cannot be taken: why() says why
		};

		Exclusive() = default;
		~Exclusive();
		Exclusive(const Exclusive&) = delete;
		Exclusive& operator=(const Exclusive&) = delete;

		Outcome take(uid_t owner, const std::string& name);
		// Removes the file and lets the lock go; nothing when it is not held.
		void release();

		const std::string& path() const { return where; }
		const std::vector<pid_t>& holders() const { return heldBy; }
		const std::string& why() const { return reason; }

	private:
		int folder = -1;
		int fd = -1;
		std::string name;
		std::string where;
		std::vector<pid_t> heldBy;
		std::string reason;
	};
};

} // namespace Quillmark::WQD
