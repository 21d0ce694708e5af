#pragma once
// What the window and the command line ask of a library before it is moved or deleted (can its
// files be written, is it registered through links, how much room a move needs and whether the
// destination has it), and the size and duration texts of the window, the dialogs and the log.

#include "base/FString.h"
#include "core/URI.h"
#include "library/FailureCause.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace Quillmark {

class WQDKPXSound;
class WQDLibrary;

namespace WQD {

// True when every container is exempt, missing, or writable by the user, and in the maker's
// folder of the local domain, where the helper acts for a user on the user's own containers
// alone, the user's own; otherwise the file of the first that is not goes to unwritable, when
// given. Root may act on every container.
bool isLibraryAccessible(const WQDLibrary& library, const std::function<bool(const WQDKPXSound*)>& exempt,
                         std::string* unwritable = nullptr);
// Containers that deny moving are exempt unless includeDenyMove is set, and so are those a move
// leaves to their owners (leftToTheirOwners).
bool canMoveLibrary(const WQDLibrary& library, bool includeDenyMove, std::string* unwritable = nullptr);
// The containers of the library that a move of the calling user's leaves where they are, to their
// owners: when the library holds containers of the user's own, those of another user's or of
// root's (put into its folder, or sharing its maker and content set elsewhere), which are not the
// user's to move; none for root, and none when nothing of it is the user's (its move is then the
// gate's to refuse, with the reason). The owner of a container is the owner of the file its place
// leads to.
std::set<const WQDKPXSound*> leftToTheirOwners(const WQDLibrary& library);
// Containers that deny removal are exempt.
bool canDeleteLibrary(const WQDLibrary& library, std::string* unwritable = nullptr);
// Why the user may not write the file and who can change that, as the refusals tell it: it is
// root's or another user's in the maker's folder, its volume is mounted read-only, or its rights
// forbid it, which the administrator can change. cause (when given) gets which of them it is.
std::string unwritableFileText(const std::string& path, FailureCause* cause = nullptr);
// For a user, whose the library is when it is not the user's to move or delete: "root" or
// "another user" when one of its containers lies in the maker's folder of the local domain (the
// default library folder among them), where the helper acts for a user on the user's own
// containers alone, and is not the user's; empty for root and for a library the user may act on.
std::string othersOwnerOfLibrary(const WQDLibrary& library);
// At least one container is registered through a link.
bool hasSymbolicLinks(const WQDLibrary& library);

// The bytes a move of the libraries to the destination needs: containers that already lie on
// the destination's volume cost nothing; an unresolvable location counts as another volume.
uint64 getDiskSpaceNeeded(const std::vector<const WQDLibrary*>& libraries, const Core::URI& destination);
// The free space of the destination is known and at least what the move needs.
bool hasEnoughDiskSpace(const std::vector<const WQDLibrary*>& libraries, const Core::URI& destination);
// The sizes of the files (all of them with countAll, else those on another volume); files whose
// size cannot be read add nothing.
uint64 getSpaceNeededForFiles(const std::vector<Core::URI>& files, const Core::URI& destination, bool countAll);

// "%.0f Bytes" up to 1024 bytes (and always for maxUnit 1), else "%.2f" in KB, MB or GB, the
// largest unit KB for maxUnit 2, MB for 3, GB for any other. Always true.
bool formatSize(String& out, int32 maxUnit, double bytes);
// "%.1fs" below a minute, "%2dm %2ds" below an hour, "%dh %2dm %2ds" beyond; empty for no time,
// for an infinite one and for one whose hours do not fit 32 bits.
FString formatDuration(float seconds);

// The parent of the maker's content folder of a folder type (0 and 1 user, 2 local domain) as
// a lower-cased URI text with forward slashes.
std::string getVendorFolderText(int32 folderType);
std::string getLocalVendorFolderText();

} // namespace WQD
} // namespace Quillmark
