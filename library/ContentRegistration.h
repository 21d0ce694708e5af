#pragma once
// Registering installed content: each new file gets its registration link, the installed
// container it replaces goes to the trash and its model entry describes the new file from then
// on, and the install-times file is stamped. Installed containers that newer content declares
// obsolete are removed afterwards.

#include "base/FUnknown.h"
#include "base/Types.h"

#include <map>
#include <string>
#include <vector>

namespace Quillmark {

class WQDKPXSound;
class WQDState;
class WQDStateThreadProgress;

namespace WQD {

struct RodaridInfo;

// A titled list of the registration's report (the title may hold several lines).
struct ReportSection
{
	std::string title;
	std::vector<std::string> items;
};

// The archive ids of records that got no registration, each with why it got none.
using RefusedRecords = std::map<FUID, std::string>;

// Handles every record and answers their number (0 when the helper is not available). On full
// success, unless quiet, message is "KPX Sounds registered successfully."; otherwise the report's
// sections are handed back in report, or shown in an alert when no report is asked for. The
// records that got no registration (all of them without the helper) are added to refused when
// it is given.
int32 registerRodarid(WQDState& installed, WQDStateThreadProgress* progress, std::vector<RodaridInfo>& records, bool quiet,
                      std::string& message, std::vector<ReportSection>* report = nullptr,
                      RefusedRecords* refused = nullptr);

// New content that a move takes on to a destination is registered there by that move, in the
// move's own exchange with the helper, instead of first where it was given: its containers go
// into the installed model as the collection found them in the temporary model (without
// opening their files again, reported to the progress object as a scan reports them), and the
// records' install times are stamped. Without the helper nothing is added and every record
// goes into refused (when given); the answer is how many were added.
int32 addRodaridForMoves(WQDState& installed, const WQDState& temporary, WQDStateThreadProgress* progress,
                         const std::vector<RodaridInfo>& records, RefusedRecords* refused = nullptr);

// True when new content declares replacements and every obsolete container was removed.
bool removeObsoleteContainers(WQDState& installed, WQDState& newRodarid, WQDStateThreadProgress* progress);

} // namespace WQD
} // namespace Quillmark
