#pragma once
// The small text entries in a container's hidden ".quillmark" folder: the archives it depends on,
// the archives it replaces, the product sub-folder it is registered in and the user actions it
// denies. They are read only; the content tools write them.

#include "base/FUnknown.h"
#include "base/String.h"

#include <set>

namespace Quillmark {

class FFileArchive;
class FStream;
class ResourceEntryFinder;

namespace WQD {

constexpr const char8* kDependenciesEntry = ".quillmark/kpxsounddependencies.txt";
constexpr const char8* kReplacementsEntry = ".quillmark/replacements.txt";
constexpr const char8* kLocationEntry = ".quillmark/kpxsoundlocation.txt";
constexpr const char8* kPermissionsEntry = ".quillmark/permissions.txt";
// Larger entries are not read: they count as absent.
constexpr int64 kMaxTextEntrySize = 1 << 20;

using GUIDSet = std::set<FUID>;

// Appends the entry's lines (trimmed, empty ones dropped, joined by "\n", and after a "\n" when
// the text was not empty) to the text. True when the entry exists as a plain resource entry of
// at most 1 MiB, even when it cannot be read; false for a missing, compressed or larger one and
// when the archive cannot be opened.
bool readArchiveTextEntry(FFileArchive* archive, const char8* innerPath, String& text);
// The GUIDs of the entry's lines, bar the ignored ones; the set is unchanged without the entry.
void readDependencies(FFileArchive* archive, GUIDSet& guids);
void readReplacements(FFileArchive* archive, GUIDSet& guids);
// The location word, handed on only when it is empty or a single safe folder name. True when the
// entry is there, also when its word is held back; then `refused` (when given) is set.
bool readLocationText(FFileArchive* archive, String& text, bool* refused = nullptr);
bool readPermissionsText(FFileArchive* archive, String& text);

// What a scan takes from the text entries: the replacements, and with a location entry its word
// (or that it was held back), the permissions and the dependencies.
struct ContainerTexts
{
	GUIDSet replacements;
	bool hasLocation = false;
	bool locationRefused = false;
	String location;
	bool hasPermissions = false;
	String permissions;
	GUIDSet dependencies;
};
// The texts through the readers above, into empty texts.
void readContainerTexts(FFileArchive* archive, ContainerTexts& texts);
// The same from the archive file a finder has looked at; false where the readers above would
// read an entry in another way than from its stored bytes in the file (the archive is then
// opened in full).
bool readContainerTexts(const ResourceEntryFinder& finder, FStream& file, ContainerTexts& texts);
// The all-zero GUID and the GUIDs of the maker's own content that no dependency names.
bool isIgnoredDependency(const FUID& guid);

} // namespace WQD

} // namespace Quillmark
