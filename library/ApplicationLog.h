#pragma once
// The application log, one file for each user: root's "/var/log/Shelfwright.log" (below the
// path root), another user's "~/Library/Logs/Shelfwright.log", each its user's alone (0600).
// One dated entry per call, appended by a single write, so the file is whole at any moment and
// entries of several threads never mix. Continuation lines of a message are indented to the
// message's column.

#include "base/Types.h"

#include <string>
#include <string_view>

namespace Quillmark::WQD {

// Appends the UTF-8 message when its level is not above the configured level. Never fails
// visibly: a log that cannot be written drops the message.
void log(const std::string& message, int32 level = 0);
// A text the run did not write itself (a path, a name from content or from the command line)
// as a log line may hold it: control characters and backslashes escaped ("\n", "\r", "\t",
// "\xHH", "\\"), so that it can neither end an entry nor forge one.
std::string logText(std::string_view text);
// Formats the time stamp of the current second ahead of the first entry: the first formatting
// loads the locale's date and time data, which can happen on another thread meanwhile.
void prepareLogTimeStamp();

// While one lives on a thread, that thread's entries are gathered and appended together, in one
// write, when the outermost one ends (or once they fill 64 KiB): a batch of many containers then
// opens the log once, not once per entry. Entries keep their order and stay whole.
class LogBatch
{
public:
	LogBatch();
	~LogBatch();
	LogBatch(const LogBatch&) = delete;
	LogBatch& operator=(const LogBatch&) = delete;
};

// From the call on, what other threads log waits, in its order, until releaseHeldLogEntries:
// a thread that start-up begins early (the first scan) then writes nothing ahead of the run's
// opening lines. The calling thread's own entries are written at once meanwhile.
void holdOtherThreadsLogEntries();
// Appends the entries that waited, then lets every thread write at once again. Nothing happens
// when no hold is in place.
void releaseHeldLogEntries();

// The configured level: 0 until the command line's "-logLevel" gives one of 1 to 9.
int32 getLogLevel();
// Takes a level from 1 to 9; any other value leaves the level as it is (answers false).
bool setLogLevel(int32 level);
// The same for the text after "-logLevel": decimal digits of a value from 1 to 9.
bool setLogLevel(const std::string& text);
// Back to 0, the level before any "-logLevel".
void resetLogLevel();

// Where the calling user's log lies: for root "/var/log/Shelfwright.log" under the path root,
// for any other user "Library/Logs/Shelfwright.log" in the user's home.
std::string logFilePath();

} // namespace Quillmark::WQD
