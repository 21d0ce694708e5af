#pragma once
// Archives present more than once in the library model: containers grouped by archive GUID, the
// copy to keep chosen in each group, and each group handed to the caller.

#include "base/Types.h"

#include <functional>
#include <string>
#include <vector>

namespace Quillmark {

class WQDKPXSound;
class WQDState;

namespace WQD {

// Given the keeper and its duplicates; true stops the walk after this group.
using DuplicateHandler = std::function<bool(WQDKPXSound& keeper, std::vector<WQDKPXSound*>& duplicates)>;
// A higher rank is kept between copies of equal version.
using DuplicateRank = std::function<int32(const WQDKPXSound& container)>;

// Groups every present container (size above 0) by archive GUID, in model order, and walks the
// groups of two or more in GUID order. The keeper is the first copy unless a later one has a
// greater "Version" text (compared as text, so "9" beats "10"), or an equal one with a higher
// rank or a later creation stamp; it leaves its group by swapping with the last entry. Answers
// the number of groups handed over; 0, and nothing called, when a callable is unset. The model
// lock is held throughout, so the handler may change containers but must not wait for the scan.
int32 processDuplicates(WQDState& state, const DuplicateHandler& handler, const DuplicateRank& rank);

// The handler that deletes duplicates: every duplicate goes to the trash and leaves the model,
// except one that is the keeper's own file reached by another path, which is logged and kept;
// the duplicate texts of all are cleared. Answers false, so every group is handled.
bool removeDuplicateFiles(WQDKPXSound& keeper, std::vector<WQDKPXSound*>& duplicates);
// The same, and each duplicate that stays (one that the trash did not take) is told in stayed,
// by a sentence that names it and says why.
bool removeDuplicateFilesNotingStayed(WQDKPXSound& keeper, std::vector<WQDKPXSound*>& duplicates,
                                      std::vector<std::string>& stayed);

} // namespace WQD
} // namespace Quillmark
