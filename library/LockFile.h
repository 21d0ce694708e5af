#pragma once
// Advisory locks on files in the shared temporary folder, which every user may write in: a lock
// file is opened as it lies, never through a link and without waiting for a writer, and whose
// lock to respect is the locking run's to decide, from the real users of the processes that
// hold it, since any user may lock a file they can read.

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
	// Opens a lock file that only its owner (and root) may open, so that no other user can hold
	// it, or keep its owner's runs from holding it: as it lies, for reading only, made mode 0600
	// in owner's name when missing. What the path holds must be a regular file with one name
	// whose owner `accepted` takes; anything else is a plant, which root takes the path back from
	// (the entry goes, and a file of owner's takes its place) and anybody else leaves (-1, EPERM).
	// -1 with errno also when the file cannot be opened (EACCES: it is not the caller's to open).
	// info holds what was opened.
	static int openPrivate(const std::string& path, uid_t owner, const std::function<bool(uid_t)>& accepted,
	                       struct stat& info);
	// The processes that hold a lock on the file, from /proc/locks (waiters are not holders). A
	// lock whose description another process inherited names the process that took it.
	static std::vector<pid_t> holders(dev_t device, ino_t inode);
	// The real user of a process, from its status (readable also for processes that are not
	// dumpable); -1 when it has ended.
	static long realUserOf(pid_t pid);
	// The user as the user knows it: "root", "user <name>", or "user <number>" where the system
	// names it not.
	static std::string userText(long user);
};

} // namespace Quillmark::WQD
