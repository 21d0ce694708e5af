#pragma once
// The lists a run writes for the script or installer that asked for them ("-createlist",
// "-createmissinglist"), by the run with its window as by the run that writes nothing else.

#include "core/URI.h"
#include "library/InstalledContentReport.h"

#include <string>
#include <string_view>
#include <vector>

namespace Quillmark {

class FMemoryStream;
class WQDState;

namespace WQD {

// The detail of a verbose report ("-Verbose"): its containers' file names and keys.
constexpr int64 kVerboseListFlags = kListFileNames | kListEncryptionKeys;

// The stream's bytes where they lie: a list is written straight from them, without a copy.
std::string_view streamText(const FMemoryStream& stream);

// The whole text beside the target, then renamed over it: an interrupted run never leaves a
// half-written file. A terminal or a pipe that was named ("/dev/stdout", a named pipe) takes
// the text as it is. The report is made anew by every run that asks for it: it is not put on
// the disk before it is renamed into place. False when it could not be written: a script that
// asked for the file then learns on standard error why it is not there.
bool writeWhole(const Core::URI& target, std::string_view text);

// What the scan of the given content (a model of its own) passed over, each folder and container
// with its cause and what that means for the run ("Not installed", "Not deleted"), named on
// standard error and in the log; the run then fails (RunFailures::givenPassedOver). Answers the
// lines said, for a window to show.
std::vector<std::string> reportGivenPassedOver(const WQDState& given, const std::string& consequence);

// Once the scan has ended: the folders it could not read, named on standard error, and then
// the missing list and the content list where asked for (an empty location asks for none), the
// content list with its file names and keys when `verbose` ("-Verbose"). A list that could not
// be written fails the run (RunFailures::listNotWritten).
void writeRunLists(const WQDState& model, const Core::URI& contentList, const Core::URI& missingList, bool verbose);

} // namespace WQD
} // namespace Quillmark
