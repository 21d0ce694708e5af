#pragma once
// One library of the library model: the containers that share a manufacturer and a content set
// (or a library name), each filed under its key, the file path lower-cased byte by byte. Every
// operation on the containers holds the library's own recursive lock for its whole duration.
// Containers taken out of the library are retired, not destroyed: pointers that the window holds
// stay valid until the library goes.

#include "base/CmTime.h"
#include "base/CmUID.h"
#include "base/Types.h"
#include "library/WQDKPXSound.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Quillmark {

class WQDManufacturer;
class WQDState;

class WQDLibrary
{
public:
	WQDLibrary() = default;
	WQDLibrary(WQDManufacturer* manufacturer, const std::string& name, const std::string& familyName,
	           const CmUID& rodaridSetId, int32 familyIndex, const std::string& webAddress);
	// The retired containers first, then (under the lock) those of the map.
	~WQDLibrary();
	WQDLibrary(const WQDLibrary&) = delete;
	WQDLibrary& operator=(const WQDLibrary&) = delete;

	WQDManufacturer* getManufacturer() const { return manufacturer; }
	void setManufacturer(WQDManufacturer* owner) { manufacturer = owner; }
	// The model through the manufacturer entry; null without one.
	WQDState* getState() const;

	const std::string& getName() const { return name; }
	void setName(const std::string& text) { name = text; }
	const std::string& getFamilyName() const { return familyName; }
	// The content set's identifier; all zero when the library has none.
	const CmUID& getRodaridSetID() const { return rodaridSetId; }
	void setRodaridSetID(const FUID& id) { rodaridSetId = id; }
	int32 getFamilyIndex() const { return familyIndex; }
	void setFamilyIndex(int32 index) { familyIndex = index; }
	const std::string& getWebAddress() const { return webAddress; }
	// 0 until the install-times file gives one; back to 0 when a container joins.
	const CmTime& getInstallTime() const { return installTime; }
	// Takes the model lock (when the library is in a model) so that a running scan never sees
	// half a write.
	void setInstallTime(const CmTime& time);
	int32 getChangeCounter() const { return changeCounter; }

	// The family word of the library's family index (none for 2 and above 6), and its display
	// name (the host-product text for 2 and every index outside 0 to 6).
	const char8* getFamilyWord() const;
	const char8* getFamilyDisplayName() const;
	static const char8* getFamilyWord(int32 familyIndex);
	static const char8* getFamilyDisplayName(int32 familyIndex);
	// The word of a legacy container's registration folder: "Carvel", the family-1 word without
	// its last word, none, the family-3 word; none for any other index.
	static const char8* getLegacyLocationWord(int32 familyIndex);

	// Calls the visitor for each container in key order, under the library's lock, until one
	// answers true; answers whether one did. The lock is recursive: a visitor may use the library,
	// but must not wait for another thread that needs it.
	bool forEachKPXSound(const std::function<bool(const WQDKPXSound*)>& visitor) const;
	bool forEachKPXSoundMutable(const std::function<bool(WQDKPXSound*)>& visitor);
	// The same walk, telling the visitor also the container that comes next (null for the last),
	// so that a long walk can ask for the next one's memory while it works on this one.
	bool forEachKPXSoundWithNext(const std::function<bool(const WQDKPXSound*, const WQDKPXSound* next)>& visitor) const;
	int64 getKPXSoundCount() const;
	int64 getTotalSize() const;
	bool containsKPXSound(const WQDKPXSound* container) const;
	bool hasVisibleKPXSound() const;

	// A container of size above 0 has an issue text; else the missing dependencies decide.
	bool hasIssues() const;
	// Its containers lie in more than one place, or in a place that is no place for them.
	bool isScattered() const;
	bool hasMissingDependencies() const;
	std::map<FUID, QuMedia::ArchiveInfo> getMissingDependencies() const;

	// Retires every container of size 0 or whose file is gone (a failed query counts as gone).
	// With the number of a scan that has just ended, a container that scan found where it lies
	// is taken as there: only the others are looked for.
	void removeMissingKPXSounds(uint32 trustedScan = 0);
	// After the container's file location changed: files it again under its new key. When that
	// key holds another container already, this one is retired instead of being lost. The
	// location it had, when given, finds its entry at once.
	void rekeyKPXSound(WQDKPXSound* container, const Core::URI* formerLocation = nullptr);
	// After the container was registered under another library: retired when its key no longer
	// matches its location.
	void retireKPXSound(WQDKPXSound* container);
	const std::vector<std::unique_ptr<WQDKPXSound>>& getRetiredKPXSounds() const { return retired; }

	// Files a container under its key; the library owns it from now on. A key taken already
	// keeps its container: the new one is handed back.
	std::unique_ptr<WQDKPXSound> addKPXSound(std::unique_ptr<WQDKPXSound> container);
	// The same with the container's key, keyOf(*container), worked out by the caller already.
	std::unique_ptr<WQDKPXSound> addKPXSound(std::unique_ptr<WQDKPXSound> container, std::string key);
	// The container filed under the key, or null.
	WQDKPXSound* findKPXSound(const std::string& key) const;
	// Whether a container of the map may carry the archive GUID: false only when none ever did.
	// The model's look-up by GUID skips the libraries that answer false instead of walking them.
	bool mayHoldArchiveGUID(const FUID& guid) const;
	// Records a GUID that a container of this library carries (now or once).
	void noteArchiveGUID(const FUID& guid);
	// Takes the container of the key out of the map without destroying it and hands it over.
	std::unique_ptr<WQDKPXSound> takeKPXSound(const std::string& key);
	// Keeps a container taken out of the map alive until the library goes.
	void retire(std::unique_ptr<WQDKPXSound> container);
	// The key of a container: its file path, every byte lower-cased.
	static std::string keyOf(const WQDKPXSound& container);
	static std::string keyOf(const Core::URI& location);

private:
	using Map = std::map<std::string, std::unique_ptr<WQDKPXSound>>;
	// The container's entry, looked up by the key given (its location before a move), then by
	// its own location, and only then among all: a library's moves and checks ask for each of
	// thousands of containers in turn.
	Map::iterator findEntry(const WQDKPXSound* container, const std::string* formerKey = nullptr);

	WQDManufacturer* manufacturer = nullptr;
	std::string name;
	std::string familyName;
	CmUID rodaridSetId;
	int32 familyIndex = 2;
	std::string webAddress;
	CmTime installTime;
	int32 changeCounter = 0;
	Map containers;
	// Every archive GUID a container of this library ever carried; it only grows, so a GUID
	// missing from it is surely missing from the map.
	std::set<FUID> knownGUIDs;
	mutable std::recursive_mutex lock;
	std::vector<std::unique_ptr<WQDKPXSound>> retired;
};

// Whether the word is in the text, letters compared as the thread's locale lower-cases them: the
// model's word searches (a container's permission words, a manufacturer's name, a location).
bool containsWordIgnoringCase(std::string_view text, std::string_view word);

} // namespace Quillmark
