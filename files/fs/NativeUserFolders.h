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
// The remaining folders are created when missing.
FNPath getHomeFolder();
FNPath getPicturesFolder();
FNPath getUserMusicFolder();
FNPath getDocumentsFolder();
FNPath getMoviesFolder();
FNPath getDownloadsFolder();
FNPath getDesktopFolder();
// The trash folder of the home volume (the one holding "files" and "info").
FNPath getTrashFolder();

// The folder that $XDG_CONFIG_HOME/user-dirs.dirs names for the key ("XDG_MUSIC_DIR"), else
// $HOME/<fallback>. Empty without a home folder.
std::string xdgUserFolder(const char* key, const char* fallback);

} // namespace Quillmark::SystemFolders
