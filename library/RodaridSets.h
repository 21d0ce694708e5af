#pragma once
// Which content set (the maker's product whose containers form one library) a container or a
// library belongs to: from the container's own "RodaridSetGUID" text, from the built-in catalogue
// of the maker's archives, or from a short list of library names with fixed ids. The catalogue
// also names the library a container is shown in. The tables are built once, before the program
// starts, and only read afterwards, from any thread.

#include "base/CmUID.h"
#include "base/String.h"

#include <cstddef>

namespace Quillmark {

class WQDLibrary;

namespace WQD {

// One row of the catalogue: an archive GUID, its content set in the 26-character base-32 form
// (empty when the row names none) and the display name of its library.
struct RodaridSetRow
{
	FUID archiveGUID;
	const char8* rodaridSetId;
	const char8* displayName;
};

// The rows in their fixed order (268; a GUID that comes again keeps its first row).
const RodaridSetRow* rodaridSetCatalogueRows(size_t& count);
// The number of distinct archive GUIDs in the catalogue (260).
size_t rodaridSetCatalogueSize();
// The first row of the GUID, or null.
const RodaridSetRow* findRodaridSetRow(const FUID& archiveGUID);

// The two archives whose content set always comes from the catalogue again.
bool isReDerivedArchive(const FUID& archiveGUID);
// The two archives that always take their family's folder word (both are catalogue keys).
bool isBrowseableExceptionArchive(const FUID& archiveGUID);
// The library names with a fixed content set (exact, case-sensitive), three of them.
bool findLibraryNameRodaridSet(const String& libraryName, FUID& rodaridSetId);

// For a catalogue key: the row's display name replaces the name; true. Else false, the name
// left as it was.
bool lookupRodaridSetID(const FUID& archiveGUID, String& name);
// Sets the library's content set from the first of its containers that yields one (its own
// 32-digit "RodaridSetGUID", else its catalogue row); true when one did. Holds the model lock
// (when the library is in a model) and then the library's lock.
bool guessRodaridSetID(WQDLibrary& library);
// Settles a scanned container's content set: a valid id stays unless the archive is re-derived;
// else the catalogue gives id and library name; else the library name its fixed id. True when
// an id is known afterwards.
bool resolveRodaridSet(const FUID& archiveGUID, CmUID& rodaridSetId, String& libraryName);

} // namespace WQD
} // namespace Quillmark
