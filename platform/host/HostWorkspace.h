#pragma once
// Starting other programs and handing files and URLs to the desktop, in place of the original
// platform's workspace. Programs get their arguments as a vector: no text ever passes through
// a shell.

#include "base/Types.h"

#include <string>
#include <vector>

namespace Quillmark::Host {

// Starts the program (looked up on PATH when the name has no "/") with the arguments and the
// real user and group ids (a set-group-id caller's group is not passed on). With `wait` answers
// its exit status; without, 0 once it runs. -1 when it could not be started.
int32 runProgram(const std::string& program, const std::vector<std::string>& arguments, bool wait);

// Hands a file path or URL to the desktop's opener ("xdg-open"); true when it accepted.
bool openWithDesktop(const std::string& target);

// A path that no program can take for an option: relative paths beginning with "-" get "./".
std::string safePathArgument(const std::string& path);

bool isFolder(const std::string& path);
bool isExecutableFile(const std::string& path);

} // namespace Quillmark::Host
