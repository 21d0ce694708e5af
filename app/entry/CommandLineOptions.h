#pragma once
// The program's options as the command line names them, shared by the reading of the whole
// command line (app/StartupRequest.h) and by the run that writes nothing but its lists
// (app/entry/ListOnlyRun.h), so that both take every word alike.

#include "base/Types.h"
#include "core/URI.h"

#include <string>
#include <vector>

namespace Quillmark::WQD::CommandLine {

// In the order in which the first match decides.
enum class Option
{
	kAutoClose,
	kCreateInstallInfoFile,
	kVerbose,
	kProgressFile,
	kUnattended,
	kHide,
	kShowCreationDate,
	kShowAll,
	kCorrectDefaultPath,
	kNoCopy,
	kMoveTo,
	kCopyTo,
	kAskMove,
	kRemoveDuplicates,
	kLibrarySubFolder,
	kManufacturerSubFolder,
	kProductSubFolder,
	kMoveLibrary,
	kDelete,
	kCreateList,
	kCreateMissingList,
	kSupportAnyFamily,
	kInstaller,
	kParallelMoves,
	kLogLevel,
	kNone
};

// The option the word names (names ignore case), kNone for any other word.
Option findOption(const std::string& argument);
// An option of the program's, "-installHelper" included: never an option's value. A script
// that left a value out ("-moveto -hide") means the option that follows, not a path of that name.
bool isAnOption(const std::string& argument);
// How many arguments after the option are its values.
size_t valueCount(Option option);
// A count of "-parallelMoves" or "-logLevel": 1 to 9 in its leading digits.
bool countOf(const std::string& text, int32& value);
// The log's line of the command line (the program's path first): the words after the path, a
// space between each, as every run repeats them.
void logCommandLine(const std::vector<std::string>& arguments);

// A path as the system names it, its bytes as they are: a relative one counts from the working
// folder, taken while the command line is read (the application works from its bundle later on),
// and where it holds "..", the part up to its last ".." is the folder the system reaches through
// it (links followed as the system follows them, "/.." being "/"), the rest kept; what follows
// that ".." may not exist yet (a destination made when missing). The check of a path and the act
// on it both take this one text, so that they never see two folders. Empty, and the cause set
// (said after "cannot be used: "), where the system reaches no folder through that part: a ".."
// after a missing folder or after a file, a path longer than the system takes, a folder the user
// may not enter.
std::string pathOfArgument(const std::string& text, std::string& cause);
// The URI of a path as pathOfArgument gives it: a "://", a '%' or a '?' in it is part of a name
// (a folder "x:" is an ordinary folder). Empty, and the cause set, where pathOfArgument gives none.
Core::URI uriOfArgument(const std::string& text, std::string& cause);
// The value of "-progressFile", which may be URI text: a text that begins with a scheme and
// "://" is a file URI of this machine ("file:///…", "file://localhost/…"), its escapes decoded;
// any other text is a path as uriOfArgument takes it; either path is taken as pathOfArgument takes
// it. Empty, and the reason set, for URI text that names no local file or holds a broken escape,
// and for a path pathOfArgument gives no folder for.
Core::URI progressFileOfArgument(const std::string& text, std::string& reason);
// Where a list asked for at the path (as pathOfArgument gives it) goes: a folder gets the list's
// file name; a device or a pipe is taken as named; any other path gets the extension "json". A
// file left there by an earlier run goes at once, so that a run ending early leaves no stale
// list. Only a plain file or a link is removed: a folder, a device or a pipe of that name stays
// untouched.
Core::URI listPath(const std::string& path, const char* fileName);

} // namespace Quillmark::WQD::CommandLine

namespace Quillmark::WQD {

// Only the switches that change what the content scan finds or logs ("-showall",
// "-supportanyfamily", "-logLevel"), taken as readCommandLine takes them (an option's values are
// no switches; an option without its values, or followed by another option, ends the reading), so that the scan can start
// before the rest of the command line is read. Touches nothing else; readCommandLine sets the
// same switches again.
void readScanSwitches();

// Whether the command line asks for a hidden run ("-hide") that can show nothing but alerts:
// it gives no content to install through the register dialog (unless "-unattended") and asks
// for no destination ("-askmove"). Read as readScanSwitches reads it; touches nothing.
bool asksForAHiddenRunWithAlertsOnly();

} // namespace Quillmark::WQD
