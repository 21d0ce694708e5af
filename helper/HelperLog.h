#pragma once
// The helper's log: one line per message on standard error, which the launcher sends to the
// helper's log file. Each line carries the time, the program name and the process and thread
// ids, and is written with a single write so that lines of concurrent threads never mix.

#include <string>

namespace Quillmark::HelperLog {

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Logs the text as it is; a line feed is added only when the text does not end with one.
void logText(const std::string& text);

// A text from a caller (a path, a name) as it may stand inside a log line: control characters
// and backslashes are written as escapes ("\n", "\t", "\x1b", "\\"), so a caller can neither
// end the helper's line nor forge one of its own.
std::string escaped(const std::string& text);

// Takes group's and others' rights from a log file of root's that the descriptor writes: the log
// names other users' items and uids. Anything else (a terminal, a pipe) is left as it is.
void keepPrivate(int fd);

} // namespace Quillmark::HelperLog
