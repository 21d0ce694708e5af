#pragma once
// What there is to install from given files and folders: they are scanned into a temporary
// model, and each container that is new, or newer than its installed twin, gives one record.

#include "base/Types.h"
#include "core/URI.h"

#include <string>
#include <vector>

namespace Quillmark {

class FPath;
class WQDState;
class WQDStateThreadProgress;

namespace WQD {

class IRegisterFeedback;
struct RodaridInfo;

// Collection flags.
enum CollectFlags : int64
{
	kAllowLegacy = 1 << 0, // older bank files may be installed
	kUpdateOnly = 1 << 1,  // only containers that replace an installed one
};

struct InstallStatistics
{
	int32 totalFiles = 0;  // containers found, new or not
	int32 newFiles = 0;    // to install without a predecessor
	int32 updateFiles = 0; // to install replacing an installed container
	int64 bytes = 0;       // the space the installation adds; negative when updates are smaller
};

// Appends a record per container to install and answers how many; alreadyInstalled counts the
// containers whose installed twin is as new. Unsupported old files are named in errorText.
int32 collectRodaridToBeInstalled(WQDState& temporary, std::vector<RodaridInfo>& records, int32& alreadyInstalled,
                                  const std::vector<Core::URI>& paths, WQDStateThreadProgress* progress,
                                  WQDState& installed, IRegisterFeedback* feedback, std::string* errorText, int64 flags);
// The records' file sizes less the sizes of the containers they replace (a record of an installed
// container's own file, as a move makes, replaces nothing).
int64 getInstallSize(const std::vector<RodaridInfo>& records);
// Collects into the given temporary model, or into one of its own.
InstallStatistics computeInstallStatistics(const std::vector<Core::URI>& paths, WQDState& installed,
                                           WQDStateThreadProgress* progress, int64 flags, WQDState* temporary);
// The path has the container file type, or its extension (the text after the name's last ".") is
// exactly "kpxsound".
bool isContainerFile(const FPath& path);

} // namespace WQD
} // namespace Quillmark
