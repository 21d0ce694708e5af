#pragma once
// Temporary files and cache folders that name the process owning them, and their removal once
// that process no longer runs: a save that is killed leaves its temporary behind, and only the
// next user of the same file can tell that nobody will finish it.
//
// A leftover's name is prefix + owner pid + an optional "-<digits>" + suffix; the prefix and
// suffix are fixed by the file it belongs to.

#include "base/Types.h"

#include <string>

namespace Quillmark {

namespace Leftovers {

// The name of a new leftover of this process; attempt 0 has no "-<digits>" part.
std::string nameFor(const std::string& prefix, const std::string& suffix, int32 attempt = 0);

// Whether a process of that id still runs; one we may not signal counts as running.
bool isRunning(long pid);

// The owner pid of a leftover name, or -1 when the name is no leftover of that form.
long ownerOf(const std::string& name, const std::string& prefix, const std::string& suffix);

// Removes the items of the folder (files, or folders with what they hold) named as leftovers
// of that form whose owner no longer runs. Never follows a symbolic link. The folder's listing
// is read again only when the folder has changed since it was last read or held a leftover of
// a running process, so that opening many files of one folder stays cheap.
void removeStale(const std::string& folder, const std::string& prefix, const std::string& suffix);

// The same for folders whose files are opened one after another in great numbers (the
// containers of a library folder, which the moves change all the time): the folder is listed
// once per run, and each later call looks for its form among the names read then, so that
// opening every file of a folder of thousands reads the folder once, not once per file. A
// leftover that appears later in the run is found by the next run. A folder replaced by
// another of the same path is listed anew.
void removeStaleListedOnce(const std::string& folder, const std::string& prefix, const std::string& suffix);

// How many folder listings the removals have read in this process (tests count them).
uint64 listingsRead();

// The same for a folder held open by its descriptor (a folder someone else named, which may
// be swapped while the program works in it): the names are read and removed through the
// descriptor; only files and links go, never a folder.
void removeStaleIn(int folderHandle, const std::string& prefix, const std::string& suffix);

// Removes the leftovers of every prefix in the folder (names "<anything>.<pid>[-<digits>]" +
// suffix) whose owner no longer runs, except the names keep holds on to. One listing, one
// look at each owner: for a folder that holds nothing but leftovers of one kind.
void removeEndedOwners(const std::string& folder, const std::string& suffix,
                       bool (*keep)(const std::string& name) = nullptr);

} // namespace Leftovers

} // namespace Quillmark
