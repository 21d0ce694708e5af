#pragma once
// The desktop trash, as the freedesktop.org trash specification lays it out: a trash folder
// holds "files" (the trashed items under their trash names) and "info" (one
// "<trash name>.trashinfo" per item with its original place and the time it was trashed).
// Items of the home volume go to the home trash ($XDG_DATA_HOME/Trash); items of other volumes
// go to the trash at the top of their own volume ($top/.Trash/$uid when the administrator made
// a shared, sticky $top/.Trash, else $top/.Trash-$uid), so that trashing never copies.
// The trash is the caller's, except when root trashes an item that another user owns: then it is
// that user's (the user's home trash when it lies on the item's volume, else the volume's trash
// of that uid), made for that user, so that the owner can restore what root deleted.

#include <string>

namespace Quillmark::Host {

// $XDG_DATA_HOME/Trash, or $HOME/.local/share/Trash; empty when neither variable is set.
std::string homeTrashFolder();

// The trash folder (the one holding "files" and "info") that takes the item at path; with
// create, missing trash folders are made (mode 0700). Empty when the item cannot be examined or
// there is no usable trash for its volume.
std::string trashFolderFor(const char* path, bool create);

// The "files" folder of that trash: where trashed items lie.
std::string trashFilesFolderFor(const char* path, bool create);

// True when the path lies inside the "files" folder of a trash (the home trash or a per-volume
// trash, of any user: a home trash counts by the home of the user it belongs to), the trash's own
// folders excluded.
bool isInTrash(const char* path);

enum class TrashResult
{
	kMoved,
	kNameClash,   // the trash holds an item of that name already; nothing was changed
	kFailed
};

// Moves the item into its trash and writes its .trashinfo. When the trash already holds the
// name: with renameOnClash false nothing changes and the answer is kNameClash; with it true the
// item takes the first free name "base 2.ext", "base 3.ext", ... in the trash. trashedPath
// receives the item's place in the trash, error the system error number of a failure.
TrashResult moveToTrash(const char* path, bool renameOnClash, std::string* trashedPath = nullptr,
                        int* error = nullptr);

// A name in a trash taken for an item that another mover puts there: where the caller may not
// rename the item into a trash (its folder is one the caller may not write, or its volume has no
// trash the caller may use), a mover that may (the privileged helper) moves or copies it to item;
// info is its .trashinfo, already written.
struct TrashReservation
{
	std::string item;
	std::string info;
	std::string trash; // the trash folder taken, or the one that failed
};

// Takes a free name for the item, as moveToTrash would ("base 2.ext" on a clash), and writes its
// .trashinfo. The trash is the one moveToTrash takes, or, when that one cannot be had, the
// caller's home trash (the trash convention lets an item be copied there from any volume). Only
// for the caller's own trash: false for an item root trashes for its owner. error receives the
// system error number of a failure.
bool reserveInTrash(const char* path, TrashReservation& reservation, int* error = nullptr);

// Gives the name back when the item did not arrive there: removes the .trashinfo.
void releaseTrashReservation(const TrashReservation& reservation);

} // namespace Quillmark::Host
