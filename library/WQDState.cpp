/*
 * Keeps the tree of manufacturers, libraries and containers and answers questions about it by
 * walking all three levels in map order. The look-ups and walks take no model lock themselves, so
 * a caller sharing the model with a scan must hold the guard from lockModel around the call and
 * while it uses the returned pointers. A separate, briefly held lock protects the set of known
 * archive GUIDs, which lets a look-up for an unknown GUID end without a walk. One atomic pointer
 * admits a single scan's progress object at a time.
 */
#include "library/WQDState.h"

#include "library/WQDLibrary.h"
#include "library/WQDManufacturer.h"

#include <map>
#include <set>
#include <utility>

namespace Quillmark {

WQDState::ModelGuard::ModelGuard(Threading::IMutex* mutex) : mutex(mutex)
{
	if(mutex)
		mutex->lock();
}

// The source is left with a null mutex, so its destructor unlocks nothing and the lock is released
// exactly once.
WQDState::ModelGuard::ModelGuard(ModelGuard&& other) noexcept : mutex(std::exchange(other.mutex, nullptr)) {}

WQDState::ModelGuard& WQDState::ModelGuard::operator=(ModelGuard&& other) noexcept
{
	if(this != &other)
	{
		// The lock held so far is released before the other guard's is taken over, or it would
		// stay locked for good.
		if(mutex)
			mutex->unlock();
		mutex = std::exchange(other.mutex, nullptr);
	}
	return *this;
}

WQDState::ModelGuard::~ModelGuard()
{
	if(mutex)
		mutex->unlock();
}

WQDState::WQDState()
{
	modelMutex.init();
}

WQDState::~WQDState()
{
	// Declared first, the map would otherwise be destroyed last; clearing it here lets the
	// libraries go while the tables and locks they may reach through their model still exist.
	manufacturers.clear();
}

WQDState::ModelGuard WQDState::lockModel() const
{
	return ModelGuard(&modelMutex);
}

WQDManufacturer* WQDState::findOrAddManufacturer(const std::string& name)
{
	auto& slot = manufacturers[name];
	if(!slot)
		slot = std::make_unique<WQDManufacturer>(this, name);
	return slot.get();
}

void WQDState::noteArchiveGUID(const FUID& guid)
{
	std::lock_guard<std::mutex> guard(guidLock);
	knownGUIDs.insert(guid);
}

WQDKPXSound* WQDState::findKPXSoundByGUID(const FUID& guid) const
{
	// Only libraries of this model tell it their GUIDs; with any other in the maps every library
	// is asked.
	// Whether they all do is looked at again only after a library map may have changed (which
	// is once per new library in a scan), not for every container filed.
	uint64 generation = libraryMapsGeneration.load();
	bool allTell;
	{
		// The kept generation starts at the largest uint64 while the counter starts at 0, so the
		// first look-up finds no match and walks the maps.
		std::lock_guard<std::mutex> guard(guidLock);
		allTell = allTellGeneration == generation && allTellFound;
	}
	if(!allTell)
	{
		allTell = true;
		for(const auto& [name, manufacturer] : manufacturers)
			for(const auto& [key, library] : std::as_const(*manufacturer).getLibraries())
				allTell = allTell && library->getState() == this;
		std::lock_guard<std::mutex> guard(guidLock);
		// A change while the maps were walked leaves the answer unkept.
		if(libraryMapsGeneration.load() == generation)
		{
			allTellGeneration = generation;
			allTellFound = allTell;
		}
	}
	if(allTell)
	{
		// Absence from the set settles the question; presence does not, since only the walk checks
		// the size and finds the container.
		std::lock_guard<std::mutex> guard(guidLock);
		if(knownGUIDs.count(guid) == 0)
			return nullptr;
	}
	WQDKPXSound* result = nullptr;
	for(const auto& [name, manufacturer] : manufacturers)
		for(const auto& [key, library] : std::as_const(*manufacturer).getLibraries())
			if(library->mayHoldArchiveGUID(guid) && library->forEachKPXSoundMutable([&](WQDKPXSound* container) {
				   // Size 0 marks a container as not present: filing a newer version sets the
				   // older twin to 0, and this test then passes over it.
				   if(container->getFileSize() > 0 && container->getArchiveInfo().getGUID() == guid)
					   result = container;
				   return result != nullptr;
			   }))
				return result;
	return nullptr;
}

std::map<FUID, WQDKPXSound*> WQDState::findKPXSoundsByGUID(const std::set<FUID>& guids) const
{
	std::map<FUID, WQDKPXSound*> found;
	if(guids.empty())
		return found;
	for(const auto& [name, manufacturer] : manufacturers)
		for(const auto& [key, library] : std::as_const(*manufacturer).getLibraries())
			if(library->forEachKPXSoundMutable([&](WQDKPXSound* container) {
				   // emplace keeps the first container found for a GUID, so later duplicates do
				   // not displace it.
				   if(container->getFileSize() > 0 && guids.count(container->getArchiveInfo().getGUID()))
					   found.emplace(container->getArchiveInfo().getGUID(), container);
				   return found.size() == guids.size();
			   }))
				return found;
	return found;
}

WQDLibrary* WQDState::findLibraryByName(const std::string& name) const
{
	for(const auto& [manufacturerName, manufacturer] : manufacturers)
		for(const auto& [key, library] : manufacturer->getLibraries())
			if(library->getName() == name)
				return library.get();
	return nullptr;
}

bool WQDState::hasConflictingRodaridSetID(const FUID& id) const
{
	return conflictingSetIds.count(id) != 0;
}

std::set<FUID> WQDState::getReplacedGUIDs() const
{
	std::set<FUID> replaced;
	for(const auto& [name, manufacturer] : manufacturers)
		for(const auto& [key, library] : manufacturer->getLibraries())
			library->forEachKPXSound([&replaced](const WQDKPXSound* container) {
				replaced.insert(container->getReplacements().begin(), container->getReplacements().end());
				// False keeps the walk going; true would end it at this container.
				return false;
			});
	return replaced;
}

bool WQDState::hasReplacingKPXSounds() const
{
	for(const auto& [name, manufacturer] : manufacturers)
		for(const auto& [key, library] : manufacturer->getLibraries())
			if(library->forEachKPXSound([](const WQDKPXSound* container) { return !container->getReplacements().empty(); }))
				return true;
	return false;
}

std::vector<WQDKPXSound*> WQDState::getObsoleteKPXSounds() const
{
	// Only a present container of another archive makes one obsolete, and only when that
	// replacer is not obsolete itself: a container that replaces its own archive, or two that
	// replace each other, must never take every copy away.
	std::map<FUID, std::vector<const WQDKPXSound*>> replacers;
	std::vector<WQDKPXSound*> all;
	for(const auto& [name, manufacturer] : manufacturers)
		for(const auto& [key, library] : manufacturer->getLibraries())
			library->forEachKPXSoundMutable([&](WQDKPXSound* container) {
				// Containers of size 0 are collected too: they can be obsolete, but cannot make
				// another one so.
				all.push_back(container);
				const FUID& own = container->getArchiveInfo().getGUID();
				if(container->getFileSize() > 0)
					for(const FUID& guid : container->getReplacements())
						if(guid != own)
							replacers[guid].push_back(container);
				return false;
			});
	std::set<const WQDKPXSound*> candidates;
	for(WQDKPXSound* container : all)
		if(replacers.count(container->getArchiveInfo().getGUID()))
			candidates.insert(container);
	std::vector<WQDKPXSound*> obsolete;
	// If B replaces A and C replaces B, the candidates are A and B. A stays, because its only
	// replacer B is a candidate; B is listed, because C is not.
	for(WQDKPXSound* container : all)
	{
		auto found = replacers.find(container->getArchiveInfo().getGUID());
		if(found == replacers.end())
			continue;
		for(const WQDKPXSound* replacer : found->second)
			if(!candidates.count(replacer))
			{
				obsolete.push_back(container);
				// One valid replacer is enough, and stopping here lists the container only once.
				break;
			}
	}
	return obsolete;
}

bool WQDState::attachProgress(WQDStateThreadProgress* scanProgress)
{
	WQDStateThreadProgress* expected = nullptr;
	return progress.compare_exchange_strong(expected, scanProgress);
}

void WQDState::detachProgress(WQDStateThreadProgress* scanProgress)
{
	// Clears the pointer only if this very object is attached, so a scan whose attach was refused
	// cannot detach the running one.
	WQDStateThreadProgress* expected = scanProgress;
	progress.compare_exchange_strong(expected, nullptr);
}

} // namespace Quillmark
