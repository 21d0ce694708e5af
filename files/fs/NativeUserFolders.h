#pragma once
// Where the standard folders of the current user are: the home folder, the XDG user folders
// (Videos stands in for Movies), the desktop trash and the temporary folder. Each folder is
// looked up once per process and kept; a folder that cannot be had stays an empty folder path.

#include "files/FNPath.h"

namespace Quillmark::SystemFolders {

// A folder path with no folder text and no name.
FNPath getEmptyFolder();
// The user's own temporary folder (not created here beyond what the host does for it).
FNPath getTemporaryFolder();
// The home folder, created when missing.
FNPath getHomeFolder();
// The user's standard folders, where they are: looking for one makes none (a user without a
// Documents folder does not get one for opening a chooser), so a missing one is empty.
FNPath getPicturesFolder();
FNPath getUserMusicFolder();
FNPath getDocumentsFolder();
FNPath getMoviesFolder();
FNPath getDownloadsFolder();
FNPath getDesktopFolder();
// The trash folder of the home volume (the one holding "files" and "info"), made when missing:
// what goes there needs it.
FNPath getTrashFolder();

// The folder that $XDG_CONFIG_HOME/user-dirs.dirs names for the key ("XDG_MUSIC_DIR"), else
// $HOME/<fallback>. Empty without a home folder.
std::string xdgUserFolder(const char* key, const char* fallback);

} // namespace Quillmark::SystemFolders
