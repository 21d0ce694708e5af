#pragma once
// Removing content: a library's containers go to the user's trash with their registration
// links, or stay where they are and only lose their links (unregistering). Containers that deny
// removal are skipped unless the caller includes them.

#include "base/Types.h"

#include <string>
#include <vector>

namespace Quillmark {

class WQDKPXSound;
class WQDLibrary;
class WQDState;

namespace WQD {

// Asks the user, then trashes or unregisters every container that does not deny removal. True
// when the user confirmed and every handled container succeeded; a failure stops at the
// container that failed and says why in an alert.
bool deleteLibrary(WQDLibrary& library);
// Removes one container: to the trash (else only its links), and with resetInModel it stays
// in the model with size 0, no dependencies and no links. On a failure reason (when given)
// says why.
bool deleteKPXSound(WQDKPXSound& container, bool moveToTrash, bool ignoreDenyRemove, bool resetInModel,
                    std::string* reason = nullptr);
// The number removed: every container is tried, also after one that failed. Each failure's
// reason, naming its container, is added to reasons when given; 0 with one reason when the
// helper is not available, and 0 for an empty list.
int32 deleteKPXSounds(const std::vector<WQDKPXSound*>& containers, bool moveToTrash, bool includeDenyRemove,
                      std::vector<std::string>* reasons = nullptr);
// The alert's text of a library's deletion that stopped after done containers, for the reason.
std::string deletionFailureText(const std::string& library, bool moveToTrash, int32 done, const std::string& reason);

// The installed twins of the given content: for each container of the given model, in walk
// order, the installed container with its archive GUID; containers without one are skipped and
// a twin is listed once. With the paths the content was given by, only the given libraries that
// have a container at or below a given folder, or one that is a given file, count: a container
// named by its own path names its library, not every library that shares its folder. The given
// paths that name no library with an installed twin (nothing of them is installed) are added to
// nothingInstalled when given, in the order given; the containers without a twin of the libraries
// of the other paths (installed in part) are added to installedNowhere when given, by their paths
// in walk order.
std::vector<WQDKPXSound*> deleteRodarid(const WQDState& given, const WQDState& installed,
                                        const std::vector<std::string>& givenPaths = {},
                                        std::vector<std::string>* nothingInstalled = nullptr,
                                        std::vector<std::string>* installedNowhere = nullptr);

} // namespace WQD
} // namespace Quillmark
