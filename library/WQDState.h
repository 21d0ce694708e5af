#pragma once
// The library model: manufacturers, their libraries and the libraries' containers, with the
// tables the issue operations read (missing archives, conflicting content sets, dangling and
// misplaced registration links). The scan fills it on its own thread while the window reads it:
// the model lock lives here, every insertion holds it, and a reader that walks manufacturers or
// libraries takes it through lockModel. Lock order: model lock, then a library's lock.

#include "base/FUnknown.h"
#include "core/Semaphore.h"
#include "core/URI.h"
#include "library/ArchiveInfo.h"

#include <atomic>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

namespace Quillmark {

class WQDKPXSound;
class WQDLibrary;
class WQDManufacturer;
class WQDStateThreadProgress;
struct WQDScanEntry;

namespace WQD {
class IRegisterFeedback;
}

class WQDState
{
public:
	WQDState();
	// Every manufacturer with its libraries, then the tables.
	~WQDState();
	WQDState(const WQDState&) = delete;
	WQDState& operator=(const WQDState&) = delete;

	// Holds the model lock while it lives (recursive: a holder may take it again).
	class ModelGuard
	{
	public:
		ModelGuard() = default;
		explicit ModelGuard(Threading::IMutex* mutex);
		ModelGuard(ModelGuard&& other) noexcept;
		ModelGuard& operator=(ModelGuard&& other) noexcept;
		~ModelGuard();
		ModelGuard(const ModelGuard&) = delete;
		ModelGuard& operator=(const ModelGuard&) = delete;

	private:
		Threading::IMutex* mutex = nullptr;
	};
	// Always takes the model lock, whether or not a scan runs.
	ModelGuard lockModel() const;
	// The model lock itself, for the scanner's item lock.
	Threading::IMutex& getModelMutex() const { return modelMutex; }

	using Manufacturers = std::map<std::string, std::unique_ptr<WQDManufacturer>>;
	const Manufacturers& getManufacturers() const { return manufacturers; }
	// The entry of the name, made when there is none yet.
	WQDManufacturer* findOrAddManufacturer(const std::string& name);

	// The first container of size above 0, in walk order, whose archive GUID is the one given.
	WQDKPXSound* findKPXSoundByGUID(const FUID& guid) const;
	// findKPXSoundByGUID's answer for each of the GUIDs, in one walk over the model; a GUID
	// that none has is left out.
	std::map<FUID, WQDKPXSound*> findKPXSoundsByGUID(const std::set<FUID>& guids) const;
	// Libraries tell their model every archive GUID they are given, so that a look-up of a GUID
	// that no library was given need not ask each library.
	void noteArchiveGUID(const FUID& guid);
	// A manufacturer's library map may change: whether every library in the maps is one of this
	// model's (and so tells it its GUIDs) must be looked at again.
	void noteLibrariesChanging() { libraryMapsGeneration.fetch_add(1); }
	// The first library, in walk order, whose name is exactly the text.
	WQDLibrary* findLibraryByName(const std::string& name) const;
	bool hasConflictingRodaridSetID(const FUID& id) const;
	void addConflictingRodaridSetID(const FUID& id) { conflictingSetIds.insert(id); }
	// Archives that installed containers need and that are not installed; nothing fills it yet.
	std::map<FUID, QuMedia::ArchiveInfo>& getMissingArchives() { return missingArchives; }
	const std::map<FUID, QuMedia::ArchiveInfo>& getMissingArchives() const { return missingArchives; }
	// The replacement sets of every container (of size 0 too).
	std::set<FUID> getReplacedGUIDs() const;
	bool hasReplacingKPXSounds() const;
	// Every container whose archive GUID a present container of another archive replaces, unless
	// each of its replacers is such a container itself.
	std::vector<WQDKPXSound*> getObsoleteKPXSounds() const;

	// Registration links whose final target does not exist: link -> target as far as resolved.
	std::map<Core::URI, Core::URI>& getBrokenLinks() { return brokenLinks; }
	// Registration links that do not point where they should: link -> preferred target.
	std::map<Core::URI, Core::URI>& getMisplacedLinks() { return misplacedLinks; }
	// The folders that the scans since the last scan of the content folders could not list, each
	// as the log names it (path and the system's reason), in walk order. Under the model lock.
	const std::vector<std::string>& getUnreadFolders() const { return unreadFolders; }

	// The progress object of the running scan, null when idle.
	WQDStateThreadProgress* getProgress() const { return progress.load(); }
	// Attaches the scan's progress object unless one is attached already (answers false then).
	bool attachProgress(WQDStateThreadProgress* scanProgress);
	void detachProgress(WQDStateThreadProgress* scanProgress);

	// Scans the maker's "Rodarid" folders of the local and then the user domain with the
	// progress object attached; does nothing while another scan of this model runs.
	void scan(WQDStateThreadProgress* scanProgress);
	// Walks one folder tree (links are not followed into folders) and files every container and
	// bank file it finds. Opening failures are appended to the error text when one is given;
	// the feedback gets a "Found: " line per new container.
	void _scanPath(const Core::URI& root, WQDStateThreadProgress* scanProgress, bool preferNewer,
	               WQD::IRegisterFeedback* feedback, Core::String* errorText);
	// The same for several trees, one after the other, as one walk.
	void _scanPaths(const std::vector<Core::URI>& roots, WQDStateThreadProgress* scanProgress, bool preferNewer,
	                WQD::IRegisterFeedback* feedback, Core::String* errorText);
	// The threads of every scan of the process, its walk's own among them: 0 for as many as the
	// process may run on (at most 8), 1 for the walk alone. Whatever the number, a scan files the
	// same containers in the same order and reports the same texts.
	static void setScanThreads(int32 threads);
	// That number as a scan now takes it; the content list is written on as many.
	static int32 scanThreads();
	// Called on the walk's thread with each file's path just before the walk opens it.
	static void setBeforeScanOpenHook(std::function<void(const std::string&)> hook);
	// The number of the scan that began last (a scan of the content folders or of one folder); 0
	// before the first.
	uint32 getLastScan() const { return lastScan.load(); }
	// The same without progress, after a running scan of this model has ended.
	void scanPathLocked(const Core::URI& root, bool preferNewer, WQD::IRegisterFeedback* feedback,
	                    Core::String* errorText);

	// Opens the entry's file and fills the entry; false (with a message in the error text when
	// one is given) when the file is to be left out.
	bool _openKPXSound(WQDScanEntry& entry, Core::String* errorText);
	// The family-specific names of legacy entries; always true.
	bool _applyLibraryNameRules(WQDScanEntry& entry);
	// Files an opened entry into its manufacturer and library and records its issues.
	void _addKPXSound(WQDScanEntry& entry, WQDStateThreadProgress* scanProgress, bool preferNewer,
	                  WQD::IRegisterFeedback* feedback);
	// The same for an entry that is not used afterwards: a new container takes its information
	// and lists instead of copying them.
	void _addKPXSound(WQDScanEntry&& entry, WQDStateThreadProgress* scanProgress, bool preferNewer,
	                  WQD::IRegisterFeedback* feedback);

	// Works out what filing the entry takes from it (its content set, library, key and texts),
	// which depends on the entry alone: any thread may do it before the filing.
	static void prepareFiling(WQDScanEntry& entry);
	// After prepareFiling, for an entry filed only as one not used afterwards: makes the
	// container the filing adds if the file is new to the model, so that the thread that read
	// the file, not the filing's, makes it and moves the entry's texts into it.
	static void prepareNewContainer(WQDScanEntry& entry);

	// Files a container as another model has it (the collection of given content found it
	// there), without opening its file again: as the scan would file it found where it lies.
	void addFoundKPXSound(const WQDKPXSound& found, WQDStateThreadProgress* scanProgress);

	// Re-creates the misplaced registration links where they belong and clears the
	// not-optimised texts; an entry whose repair failed stays. Each link that stays where it was
	// is told in stayed (when given), by a sentence that names it and says why.
	void optimizeRegistrations(std::vector<std::string>* stayed = nullptr);
	// Deletes the dangling registration links; an entry whose deletion failed stays for a later
	// call, and is told in stayed (when given) as above.
	void removeBrokenRegistrations(std::vector<std::string>* stayed = nullptr);

private:
	// Both of the above; with takeEntry the entry's information and lists move into a new container.
	void fileKPXSound(WQDScanEntry& entry, bool takeEntry, WQDStateThreadProgress* scanProgress, bool preferNewer,
	                  WQD::IRegisterFeedback* feedback);

	Manufacturers manufacturers;
	std::map<FUID, QuMedia::ArchiveInfo> missingArchives;
	std::set<FUID> conflictingSetIds;
	std::atomic<WQDStateThreadProgress*> progress{nullptr};
	std::atomic<uint32> lastScan{0};
	std::map<Core::URI, Core::URI> brokenLinks;
	std::map<Core::URI, Core::URI> misplacedLinks;
	std::vector<std::string> unreadFolders;
	mutable Threading::Mutex modelMutex;
	// The GUIDs the libraries were given; its lock is taken last, after any other. Only asked
	// whether they hold one, on the scan's filing thread for every container filed: hashed,
	// not ordered.
	struct GUIDHash
	{
		size_t operator()(const FUID& id) const noexcept
		{
			uint64 high, low;
			std::memcpy(&high, id.bytes(), 8);
			std::memcpy(&low, id.bytes() + 8, 8);
			const uint64 mixed = high * 0x9E3779B97F4A7C15ull ^ low;
			return size_t(mixed ^ (mixed >> 29));
		}
	};
	mutable std::mutex guidLock;
	std::unordered_set<FUID, GUIDHash> knownGUIDs;
	// Under guidLock: whether all libraries told their GUIDs, as found for a generation of the
	// library maps; a look-up asks each library only when the maps changed since.
	std::atomic<uint64> libraryMapsGeneration{0};
	mutable uint64 allTellGeneration = ~uint64(0);
	mutable bool allTellFound = false;
};

} // namespace Quillmark
