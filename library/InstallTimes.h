#pragma once
// When each library was installed: the text file "InstallTimes" in the local application-support
// folder, one "key:seconds\n" line per library in key order. The application reads it directly;
// only root may write it, so the helper writes each new content whole.

#include "base/Types.h"
#include "files/FNPath.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Quillmark {

class CmUID;
class WQDLibrary;

namespace WQD {

// Key -> the installation moment in local seconds (as the framework's time counts them).
using InstallTimes = std::map<std::string, uint64>;

FNPath getInstallTimesPath();
// Adds the file's entries to the map (a key there already keeps its time). A missing or
// unreadable file adds nothing.
void readInstallTimes(InstallTimes& times);
// The same for the file's text: lines end at CR or LF, blanks and tabs around them are cut; a
// line splits at its last ":", and one without a key, or whose time is not a decimal number
// that fits 64 bits, is skipped. For a key given twice the first line wins.
void parseInstallTimes(std::string_view text, InstallTimes& times);
// "key:seconds\n" for each entry in order; empty for an empty map.
std::string composeInstallTimes(const InstallTimes& times);
// Stamps every key (a record's install-times key) with one moment, now, and has the helper
// write the whole file. Nothing happens when the helper is not available.
void updateInstallTimes(const std::vector<std::string>& installTimesKeys);

// The content set's packed identifier, a blank and the library name keeping only ASCII letters,
// digits, blanks, tabs, vertical tabs and form feeds: a key never holds ":" or a line end.
std::string makeInstallTimesKey(const CmUID& rodaridSetId, std::string_view libraryName);

} // namespace WQD
} // namespace Quillmark
