#pragma once
// Who is calling: the check every new connection passes before it is served. The helper
// admits a caller only when it can establish which process is on the other end of the
// socket and that this process runs the application program recorded at installation,
// untraced.
//
// The outcome keeps the log codes and place numbers of the helper's rejection lines:
//   1 315  no peer credentials, a process that cannot be pinned, or an executable that
//          cannot be resolved (status: errno)
//   2 328  the executable's identity cannot be read: stat, hash or process status (errno)
//   5 356  the caller is being traced (status: the tracer's process id)
//   3 371  the record of the authorised application is missing or unreadable (errno);
//          fatal for the helper process
//   4 381  the executable is not the recorded application (status: a Mismatch value,
//          or the errno of looking up the recorded path)

#include <string>

namespace Quillmark {

struct HelperCallerCheckOutcome
{
	int logCode = 0; // 0: admitted
	int place = 0;
	int status = 0;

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
		kOtherContent = -4,  // the program's bytes differ from the recorded hash
	};

	static HelperCallerCheckOutcome check(int connectionFd, const std::string& recordFile);
};

} // namespace Quillmark
