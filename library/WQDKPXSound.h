#pragma once
// One container file of the library model: where it lies, the registration links through which
// it was found, its size, what the operations may do with it, its archive information, the
// archives it needs and replaces, and the issue texts the scan found. Container rows observe it.

#include "base/Types.h"
#include "core/URI.h"
#include "library/ArchiveInfo.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Quillmark {

class CmObject;
class WQDLibrary;

class WQDKPXSound
{
public:
	// The name of the message observers receive.
	static constexpr const char8* kChangedMessage = "WQDKPXSound";

	WQDKPXSound() = default;
	WQDKPXSound(const WQDKPXSound&) = delete;
	WQDKPXSound& operator=(const WQDKPXSound&) = delete;

	WQDLibrary* getLibrary() const { return library; }
	void setLibrary(WQDLibrary* owner) { library = owner; }

	// Where the file really is (links already followed).
	const Core::URI& getFileLocation() const { return fileLocation; }
	// A new place is one no scan has seen the container at.
	void setFileLocation(const Core::URI& location)
	{
		fileLocation = location;
		sightedInScan = 0;
	}
	// The scan (WQDState::getLastScan) whose walk last found the file at its place; 0 for none.
	uint32 getSightedInScan() const { return sightedInScan; }
	void setSightedInScan(uint32 scan) { sightedInScan = scan; }

	// The registration links through which the container was found, in the order they came.
	const std::vector<Core::URI>& getLinkLocations() const { return linkLocations; }
	// With clearFirst every listed link goes first (also when the new one is then ignored). An
	// empty location, the file's own location and one listed already are not added.
	void addLink(const Core::URI& link, bool clearFirst);

	// 0 marks a container that is superseded or whose size could not be read; every query that
	// asks whether a container is present skips it.
	int64 getFileSize() const { return fileSize; }
	void setFileSize(int64 size) { fileSize = size; }

	const std::string& getLongName() const { return longName; }
	void setLongName(std::string text) { longName = std::move(text); }

	bool getDenyMove() const { return denyMove; }
	void setDenyMove(bool state) { denyMove = state; }
	bool getDenyRemove() const { return denyRemove; }
	void setDenyRemove(bool state) { denyRemove = state; }
	bool isHidden() const { return hidden; }
	void setHidden(bool state) { hidden = state; }
	// Without a location entry: location word and permissions came from the family rules.
	bool isLegacy() const { return legacy; }
	void setLegacy(bool state) { legacy = state; }
	// The scan saw no folder in the container's directory where its library's picture could lie
	// (in the file of getFileSize's size): the picture search need not read the directory again.
	bool hasNoPictureFolders() const { return noPictureFolders; }
	void setNoPictureFolders(bool state) { noPictureFolders = state; }

	const QuMedia::ArchiveInfo& getArchiveInfo() const { return archiveInfo; }
	// Tells the owning library the GUID, so that its look-up filter stays a superset.
	void setArchiveInfo(const QuMedia::ArchiveInfo& info);
	void setArchiveInfo(QuMedia::ArchiveInfo&& info);

	const std::string& getLocationWord() const { return locationWord; }
	void setLocationWord(std::string word) { locationWord = std::move(word); }

	const std::set<FUID>& getDependencies() const { return dependencies; }
	void setDependencies(const std::set<FUID>& guids) { dependencies = guids; }
	void setDependencies(std::set<FUID>&& guids) { dependencies = std::move(guids); }
	const std::set<FUID>& getReplacements() const { return replacements; }
	void setReplacements(const std::set<FUID>& guids) { replacements = guids; }
	void setReplacements(std::set<FUID>&& guids) { replacements = std::move(guids); }

	// Not owned; the row controllers add and remove themselves.
	std::vector<CmObject*>& getObservers() { return observers; }
	// Sends the message "WQDKPXSound" to every observer, in list order, over a snapshot of the
	// list (an observer may remove itself while it is told).
	void broadcastChange();

	// Lines about duplicates and broken content-set membership.
	const std::string& getDuplicateText() const { return duplicateText; }
	void setDuplicateText(const std::string& text) { duplicateText = text; }
	// Lines about registrations that are not optimised.
	const std::string& getMisplacedText() const { return misplacedText; }
	void setMisplacedText(const std::string& text) { misplacedText = text; }
	// Read with the other two; nothing writes it yet.
	const std::string& getThirdIssueText() const { return thirdIssueText; }
	void setThirdIssueText(const std::string& text) { thirdIssueText = text; }
	// The non-empty issue texts in that order, joined by "\n".
	std::string getIssuesText() const;
	bool hasIssueText() const { return !duplicateText.empty() || !misplacedText.empty() || !thirdIssueText.empty(); }

private:
	WQDLibrary* library = nullptr;
	Core::URI fileLocation;
	std::vector<Core::URI> linkLocations;
	std::string longName;
	int64 fileSize = 0;
	uint32 sightedInScan = 0;
	bool denyMove = false;
	bool denyRemove = false;
	bool hidden = false;
	bool legacy = false;
	bool noPictureFolders = false;
	QuMedia::ArchiveInfo archiveInfo;
	std::string locationWord;
	std::set<FUID> dependencies;
	std::set<FUID> replacements;
	std::vector<CmObject*> observers;
	std::string duplicateText;
	std::string misplacedText;
	std::string thirdIssueText;
};

} // namespace Quillmark
