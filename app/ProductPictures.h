#pragma once
// The picture of a library's line: looked for inside the library's own containers, in the
// maker's icon containers beside the skin, in the user's music folder, in the content-set
// picture container and finally in the skin's default picture. Pictures inside containers come
// from outside: one that cannot be decoded, or that exceeds the bitmap size bound of a side,
// counts as absent. The process-wide cache and its flags belong to the GUI thread.

#include "base/Types.h"

#include <optional>
#include <string>

namespace Quillmark {

class IFileSystemScaledBitmapProvider;
class UBitmap;
class WQDLibrary;

namespace QuMedia {
class RodaridPack;
}

namespace WQD::ProductPictures {

// The icon containers of the families that have one, and the content-set picture container.
constexpr const char8* kIconContainerFamily0 = "Instrument Icons.kpxsound";
constexpr const char8* kIconContainerFamily1 = "Expansion Icons.kpxsound";
constexpr const char8* kContentSetPictureContainer = "Content Set Pictures.kpxsound";
constexpr const char8* kDefaultPicture = "DefaultLibraryIcon";
// Pictures larger than this on a side are refused (docs/BITMAPS.md).
constexpr int32 kMaxPictureSide = 32767;

// The picture (one reference for the caller) or null; isFinal tells that it came from a
// browseable container of the library, so that later containers need no new lookup.
UBitmap* findProductPicture(WQDLibrary& library, bool& isFinal);
// What one search over the containers of a library learns once for all of them: the
// library's packed set id once looked up (the look-up reads every container of the library),
// and that the user's library info folder gave no picture. It lives for one search only, so
// that the next search sees what changed on disk meanwhile.
struct SearchPass
{
	std::optional<std::string> setId;
	bool userFolderGaveNothing = false;
};
// The picture inside the container, else the one in the user's library info folder. A
// container whose directory holds neither the library's info folder nor the content-set
// pictures is not opened as an archive: nothing in it could be the picture. Nor is one that the
// scan saw without such folders (sizeWithoutPictureFolders: the file's size then, -1 when not
// seen so) while its file keeps that size.
UBitmap* findContainerPicture(const std::string& containerPath, WQDLibrary& library, SearchPass* pass = nullptr,
                              int64 sizeWithoutPictureFolders = -1);
// The picture in the user's library info folder, listed once per search.
UBitmap* findUserFolderPicture(WQDLibrary& library, SearchPass& search);
// Null when the entry is missing, is a folder or is no usable picture.
UBitmap* loadBitmapFromContainer(QuMedia::RodaridPack& pack, const std::string& containerPath,
                                 const std::string& entryPath);
UBitmap* createBitmapFromProvider(const std::string& entryPath, IFileSystemScaledBitmapProvider* provider);

// "/.AppData/Quillmark[/<family word>]/LibraryInfo".
std::string libraryInfoFolder(const WQDLibrary& library);
// The library info folder of the user's music folder.
std::string userLibraryInfoFolder(const WQDLibrary& library);
// Where the icon containers lie: the folder that holds the skin's folder, unless set.
void setIconContainerFolder(const std::string& folder);
std::string getIconContainerFolder();
// How many icon-container providers the cache holds, and whether the missing-container alert
// was shown; forgetting them starts the run afresh (tests).
int32 countCachedIconContainers();
bool wasMissingIconAlertShown();
void resetProcessState();

} // namespace WQD::ProductPictures
} // namespace Quillmark
