#pragma once
// The small file operations on which the library operations rest. Changes go through the
// privileged helper, so they work on files the user may not write, and each change is logged.

#include "base/Types.h"
#include "core/URI.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Quillmark {

class FPath;

namespace WQD {

class ResolvedFolders;

// Makes sure a folder exists (with its missing parents); an existing folder is not logged.
bool createDir(const Core::URI& folder);
// Deletes a file or a link (a dangling one too) through the helper; nothing there is success.
bool removeFile(const Core::URI& location);
// Into a trash of the user's (helperTrashFile); nothing there is success, and so is an item
// that lies in a trash already, which stays where it is (the log says so). On a failure the
// item stays and reason (when given) says why.
bool trashFile(const Core::URI& location, std::string* reason = nullptr);
// The path lies inside a trash folder: a volume's ".Trash-<uid>" or ".Trash/<uid>", or a home's
// ".local/share/Trash", told by the names of its folders alone (the trash folder itself is not
// inside). A walk asks it of the part of a path below its start.
bool liesInTrash(std::string_view path);
// "<prefix> ok:<path>" or "<prefix> FAILED:<path>" in the application log.
void logFileResult(const std::string& prefix, const Core::URI& location, bool ok);
// Replaces a link by its final target, at most 9 links deep, and resolves it to its real path;
// a relative target counts from the link's folder. False for no link, a longer chain, a loop or
// a target that does not exist. With the folders a walk resolved so far, a final target is
// resolved through its folder's real path, which the folders keep for the walk's next links.
bool followSymbolicLinks(Core::URI& location, ResolvedFolders* folders = nullptr);
// Records the folder to scan for a given location: a folder itself, a container's folder, a
// link's target. False for anything else. Folders listed already or left out are not added.
bool collectRodaridFiles(const Core::URI& location, std::vector<Core::URI>& folders,
                         const std::vector<Core::URI>* leaveOut = nullptr);
// Why the system cannot take a path (or a name) of the bytes given, as the messages say it:
// "<bytes> bytes, more than the <limit> the system takes". Empty when it can: the path's
// bytes are fewer than PATH_MAX, the terminator's place; a name's at most NAME_MAX.
std::string pathLengthProblem(size_t pathBytes);
std::string nameLengthProblem(size_t nameBytes);
// The path's bytes as they lie on disk (a name that is no UTF-8 keeps its bytes, which its text
// does not); its text as UTF-8 where the bytes would not fit a system call.
std::string pathBytes(const FPath& path);
// The path itself when nothing lies there, else the first free name beside it with a number
// ("name-01.ext", a number the name carries taken off first, the name cut before the number as
// numberedFileName cuts it), made from the name's bytes; empty when no free name fits the
// folder. A name that alsoTaken (when given) answers true for is no free one either.
std::string uniqueFreePath(const std::string& path, const std::function<bool(const std::string&)>& alsoTaken = nullptr);
// "<stem>-NN<extension>" with the number in two digits at least (extension: with its dot, or
// empty), the stem cut short where the name would not fit the system's 255 bytes, at the start
// of a UTF-8 character where its bytes are one (as the trash cuts its names); empty when even the
// number and the extension alone do not fit.
std::string numberedFileName(std::string_view stem, std::string_view extension, uint64 number);
// The extension without its dot; empty for ".", ".." and names without one.
std::string fileExtension(std::string_view path);
// On a volume that may go away or is no fixed disk, or in a temporary, cache or download folder.
bool isTemporaryLocation(const FPath& path);
// The path lies inside the folder or is the folder.
bool isSameOrInside(const FPath& path, const FPath& folder);
// The location lies in the maker's content folder of the local or the user domain (case and
// the kind of slash do not matter).
bool getSystemFolderKind(const Core::URI& location);

} // namespace WQD
} // namespace Quillmark
