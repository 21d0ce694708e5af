#pragma once
// The archives that installed containers declare as needed and that no present container
// satisfies, named where a declaring container describes them, with the libraries that need
// them; written as the missing list.

#include "base/FUnknown.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Quillmark {

class FStream;
class WQDKPXSound;
class WQDState;

namespace WQD {

struct MissingDependency
{
	// The long name a declaring container gives (UTF-8); empty when none was found.
	std::string name;
	// The keys of the libraries whose containers declare it, in byte order.
	std::set<std::string> dependentLibraries;
};

// Adds every missing dependency (containers that are hidden or deny moves declare none); an entry
// present already gains library keys and is never replaced. Answers how many GUIDs were new.
int getMissingDependencies(const WQDState& state, std::map<FUID, MissingDependency>& missing);

// Fills the model's table of missing archives afresh: each dependency no present container
// satisfies, described as its first declarer describes it (named by its GUID when none does).
// The table is what the library lines' issue badges and the resolve dialog read.
void updateMissingArchives(WQDState& state);
// The archives of the table that wait to be described, each with its first declarer.
using WaitingArchives = std::vector<std::pair<const WQDKPXSound*, FUID>>;
// The same table, in which no archive the table did not describe before is described now: each
// is named by its GUID and waits, with its first declarer, in `waiting`. A window describes first
// what the lines it shows first need (describeWaitingArchives), and the others once it has
// painted them: reading every declarer of thousands of libraries held its first paint up.
void updateMissingArchives(WQDState& state, WaitingArchives* waiting);
// Describes those of the archives given that still wait in the table, each as its declarer
// describes it, as the full update would; the declarers are the model's, under its lock.
void describeWaitingArchives(WQDState& state, const WaitingArchives& archives);
// The full update where any archive of the table waits to be described, for readers of their
// names; nothing where none does.
void describeWaitingMissingArchives(WQDState& state);

// Collects afresh and writes the "missing kpxsounds" document to the stream.
void logMissingDependencies(FStream* stream, const WQDState& state);

} // namespace WQD
} // namespace Quillmark
