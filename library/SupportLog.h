#pragma once
// The log part of the support text: the application's log and the privileged helper's log,
// each under a header naming the file, appended to a UTF-8 text.

#include "base/Types.h"

#include <string>

namespace Quillmark::WQD {

// A log longer than this contributes only its last this many bytes.
constexpr int64 kSupportLogLimit = 16 * 1024 * 1024;

// The helper's log: its standard output and error, "/var/log/<label>.log" under the path root.
std::string helperLogFilePath();

// Appends "\n", the path, ":\n", a line of 20 hyphens and the file's bytes. A file that is
// missing, not a regular file, reached through a symbolic link or unreadable adds nothing,
// not even the header.
void appendLogFileText(const std::string& path, std::string& text);

// The application's log, then the helper's.
void collectLogFiles(std::string& text);

} // namespace Quillmark::WQD
