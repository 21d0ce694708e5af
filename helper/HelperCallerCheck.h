#pragma once
// Who is calling: the check every new connection passes before it is served. The helper
// admits a caller only when it can establish which process is on the other end of the
// socket and that this process runs the application program recorded at installation,
// untraced, with the application's group (or as root).
//
// The outcome keeps the log codes and place numbers of the helper's rejection lines:
//   1 315  no peer credentials, a process that cannot be pinned or that went away, or an
//          executable that cannot be resolved (status: errno)
//   2 328  the executable's identity cannot be read: stat, hash or process status (errno)
//   5 356  the caller is being traced (status: the tracer's process id)
//   3 371  the record of the authorised application is missing or unreadable (errno);
//          fatal for the helper process
//   4 381  the executable is not the recorded application, or does not run with its group
//          (status: a Mismatch value, or the errno of looking up the recorded path)
//
// Refusals are cheap: everything that can be compared without reading the program (group,
// path, device, inode, size, owner) is compared first, and the program is hashed only when
// all of that matches. The hash of the recorded program is kept, keyed by the file's
// identity and times, so that it is read once per change, not once per connection; it is kept
// on disk as well (KeptProgramDigest, which says why that is as safe), so that a new helper
// process, as each run of the application starts one, does not read the program again. The
// record is kept the same way in memory: each connection looks at its file's status, and reads
// it again only when the file changed.

#include "helper/AuthorizedClientRecord.h"
#include "helper/KeptProgramDigest.h"

#include <atomic>
#include <ctime>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <vector>

namespace Quillmark {

struct HelperCallerCheckOutcome
{
	int logCode = 0; // 0: admitted
	int place = 0;
	int status = 0;
	// Who the admitted caller is: the real user and group and the supplementary groups of its
	// process, with whose rights the helper acts for it (see HelperFileManager).
	uid_t realUser = 0;
	gid_t realGroup = 0;
	std::vector<gid_t> groups;
	// The umask of its process ("Umask:" of its status; 022 where the kernel does not tell it).
	mode_t umask = 022;
	// Why a refused caller that runs the recorded program's file is refused, when that is the
	// installation's to mend (the record names other bytes than the program has now, or the
	// program lacks the callers' group): the caller is told, so that its run can say so. Empty
	// for every other refusal.
	std::string installationFault;

	bool admitted() const { return logCode == 0; }
};

class HelperCallerCheck
{
public:
	// Status values of log code 4.
	enum Mismatch
	{
		kOtherPath = -1,     // the program runs from another path than the recorded one
		kOtherFile = -2,     // the recorded path names another file now
		kUnsafeOwner = -3,   // the program is not root's, or group or others may write it
		kOtherContent = -4,  // the program's size or bytes differ from the record
		kOtherGroup = -5,    // the caller runs neither as root nor with the recorded group
	};

	// The digest of the program kept on disk lies beside the record file.
	HelperCallerCheckOutcome check(int connectionFd, const std::string& recordFile);

	// How many times this check has read a program to hash it.
	unsigned programsHashed() const { return hashCount.load(); }

private:
	// The identity of the program file whose hash is kept.
	using FileIdentity = KeptProgramDigest::Identity;

	// The record, from the kept one when its file is unchanged and still root's alone; on failure
	// status holds an errno value as AuthorizedClientRecord::read gives it.
	bool readRecord(const std::string& recordFile, AuthorizedClientRecord& record, int& status);

	// The program's hash, from the one kept in memory or on disk when the file is unchanged,
	// else read through the link (/proc/<pid>/exe) from the file of that status and kept in
	// both; false with errno set (ESTALE when the link leads to another file or state now).
	bool programHash(const char* exeLink, const struct stat& info, int pidfd, const std::string& path, const std::string& keptFile,
	                 std::string& digest);

	std::mutex mutex;
	FileIdentity keptIdentity;
	std::string keptDigest;
	bool keptFileIgnoredLogged = false;
	std::atomic<unsigned> hashCount{0};

	std::mutex recordMutex;
	bool recordKept = false;
	FileIdentity keptRecordIdentity;
	AuthorizedClientRecord keptRecord;
};

} // namespace Quillmark
