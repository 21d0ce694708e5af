#pragma once
// One file that the scan walk found: where it was found and where it really lies, and what the
// opener read from it for the insertion (names, family, location word, permissions, the archives
// it needs and replaces).

#include "base/CmUID.h"
#include "base/String.h"
#include "core/URI.h"
#include "library/ArchiveInfo.h"
#include "library/WQDKPXSound.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Quillmark {

class FStream;

struct WQDScanEntry
{
	WQDScanEntry() = default;
	explicit WQDScanEntry(const Core::URI& found, bool link) : location(found), resolvedLocation(found), isLink(link) {}

	Core::URI location;
	// For a link its final target: the file that is opened.
	Core::URI resolvedLocation;
	bool isLink = false;
	bool isBankFile = false;
	QuMedia::ArchiveInfo archiveInfo;
	String locationWord;
	std::set<FUID> dependencies;
	std::set<FUID> replacements;
	String libraryName;
	std::string manufacturer;
	int32 familyIndex = 2;
	bool hidden = false;
	bool denyMove = false;
	bool denyRemove = false;
	// No location entry (word and permissions came from the family rules), or a bank file.
	bool legacy = false;
	// The lean reading saw no ".AppData" and no ".pictures" folder at the root of the container's
	// directory: nothing in it can be its library's picture.
	bool noPictureFolders = false;
	// The walk's open stream of the resolved file (borrowed) while the opener reads it, so that
	// the file is opened once for all that is read from it; null when the walk has none.
	FStream* openedFile = nullptr;
	// The opened file's size as the walk's opening saw it; -1 when not known.
	int64 fileSize = -1;
	// When set, the lines the opener would log are put here instead, for the walk to log in walk
	// order: an opener on another thread must not change the order of the log.
	std::vector<std::string>* logLines = nullptr;
	// What the filing takes from the entry, worked out by WQDState::prepareFiling beforehand (on
	// the thread that read the file), or by the filing itself when not ready.
	struct Filing
	{
		bool ready = false;
		CmUID setId;
		std::string libraryName;
		std::string libraryKey;
		std::string key;
		std::string longName;
		std::string locationWord;
		std::string shortFamily;
		std::string website;
		// The container the filing adds when the file is new to the model, made beforehand
		// (WQDState::prepareNewContainer) on the reading thread too: it took the entry's
		// information, texts and lists, which the filing then reads from it.
		std::unique_ptr<WQDKPXSound> container;
	};
	Filing filing;
	// The scan's walk opened the file at its resolved place (the entry is no copy of another
	// model's container).
	bool seenByWalk = false;
};

} // namespace Quillmark
