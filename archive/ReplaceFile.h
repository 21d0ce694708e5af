#pragma once
// Writes a whole file beside its target under a temporary name, puts it on the disk and renames
// it over the target, so that a failed write leaves an existing file as it was. The target is
// often a path that someone else named (an installer's list or progress file, written by root):
// all work happens inside the target's folder held open by its descriptor, the temporary gets a
// name nobody can guess and is made only where no item of that name exists, and only a regular
// file or a link of the target's name is replaced or removed, never a device, pipe or folder.

#include "base/Types.h"

#include <string>

namespace Quillmark::ReplaceFile {

// Whether the whole file is put on the disk before it is renamed over the target, so that even a
// crash of the system leaves the old file or the new one whole. A report that a run writes anew
// each time for whoever started it needs no more than the rename: a stopped run still never
// leaves it half-written, and no disk busy with other writes holds the run up for tens of
// milliseconds before its report is in place.
enum class Flush
{
	kToDisk,
	kNone
};

// False, the target untouched and the temporary gone, when any step failed; the reason, in
// words a user can act on, goes to reason when one is given. The new file gets mode & ~umask.
bool write(const std::string& target, const void* data, size_t size, std::string* reason = nullptr,
           uint32 mode = 0666, Flush flush = Flush::kToDisk);

// Removes the regular file or link at target through its folder's descriptor; anything else of
// that name stays. True when nothing of that kind is left there.
bool removeFileOrLink(const std::string& target, std::string* reason = nullptr);

// Whether the target is, through its links, a character device or a pipe.
bool isDeviceOrPipe(const std::string& target);
// Writes the data into the character device or pipe that target names (a terminal,
// "/dev/stdout", a named pipe, a shell's process substitution) as it is: nothing is made or
// replaced, and a reader that goes away fails the write instead of ending the process. Links
// are followed as a folder handle follows them: with rights its user lacks, the process follows
// none in a folder that other users can change, save its own descriptors' in /proc. False with
// the reason when target names no device or pipe, nothing reads the pipe, or the write fails.
bool writeIntoDeviceOrPipe(const std::string& target, const void* data, size_t size, std::string* reason = nullptr);

} // namespace Quillmark::ReplaceFile
