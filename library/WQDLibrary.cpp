#include "library/WQDLibrary.h"

#include "core/StringView.h"
#include "files/fs/Resolver.h"
#include "library/FilePrimitives.h"
#include "library/MemoryPrefetch.h"
#include "library/ProductFamilies.h"
#include "library/WQDManufacturer.h"
#include "library/WQDState.h"

#include <cctype>
#include <set>
#include <utility>

namespace Quillmark {

bool containsWordIgnoringCase(std::string_view text, std::string_view word)
{
	if(word.size() > text.size())
		return false;
	// What std::tolower answers in the thread's locale, read from the locale's table once for the
	// search instead of through a call per byte.
	const int32_t* lower = *__ctype_tolower_loc();
	auto same = [lower](char a, char b) {
		return lower[static_cast<unsigned char>(a)] == lower[static_cast<unsigned char>(b)];
	};
	for(size_t start = 0; start + word.size() <= text.size(); start++)
	{
		size_t i = 0;
		while(i < word.size() && same(text[start + i], word[i]))
			i++;
		if(i == word.size())
			return true;
	}
	return false;
}

WQDLibrary::WQDLibrary(WQDManufacturer* manufacturer, const std::string& name, const std::string& familyName,
                       const CmUID& rodaridSetId, int32 familyIndex, const std::string& webAddress)
: manufacturer(manufacturer), name(name), familyName(familyName), rodaridSetId(rodaridSetId),
  familyIndex(familyIndex), webAddress(webAddress)
{
}

WQDLibrary::~WQDLibrary()
{
	retired.clear();
	std::lock_guard<std::recursive_mutex> guard(lock);
	// The containers go in key order, each with the next one's memory asked for first: freeing a
	// scanned model is a walk over scattered blocks, and waiting for each in turn is most of it.
	for(auto entry = containers.begin(); entry != containers.end();)
	{
		auto current = entry++;
		if(entry != containers.end())
		{
			prefetchHeapBlock(entry->second.get());
			prefetchObject(entry->second.get(), sizeof(WQDKPXSound));
			prefetchHeapBlock(entry->first.data());
		}
		current->second.reset();
	}
	containers.clear();
}

WQDState* WQDLibrary::getState() const
{
	return manufacturer ? manufacturer->getModel() : nullptr;
}

void WQDLibrary::setInstallTime(const CmTime& time)
{
	WQDState* state = getState();
	WQDState::ModelGuard guard = state ? state->lockModel() : WQDState::ModelGuard();
	installTime = time;
}

const char8* WQDLibrary::getFamilyWord() const
{
	return getFamilyWord(familyIndex);
}

const char8* WQDLibrary::getFamilyDisplayName() const
{
	return getFamilyDisplayName(familyIndex);
}

const char8* WQDLibrary::getFamilyWord(int32 index)
{
	return WQD::familyWord(index);
}

const char8* WQDLibrary::getFamilyDisplayName(int32 index)
{
	return WQD::familyDisplayName(index);
}

const char8* WQDLibrary::getLegacyLocationWord(int32 index)
{
	// PLACEHOLDER like the family words: the family-1 word without its last word.
	switch(index)
	{
	case 0:
		return "Carvel";
	case 1:
		return "Tessel";
	case 3:
		return WQD::familyWord(3);
	default:
		return nullptr;
	}
}

bool WQDLibrary::forEachKPXSound(const std::function<bool(const WQDKPXSound*)>& visitor) const
{
	std::lock_guard<std::recursive_mutex> guard(lock);
	for(const auto& entry : containers)
		if(visitor(entry.second.get()))
			return true;
	return false;
}

bool WQDLibrary::forEachKPXSoundWithNext(
    const std::function<bool(const WQDKPXSound*, const WQDKPXSound* next)>& visitor) const
{
	std::lock_guard<std::recursive_mutex> guard(lock);
	for(auto entry = containers.begin(); entry != containers.end();)
	{
		const WQDKPXSound* container = entry->second.get();
		++entry;
		if(visitor(container, entry != containers.end() ? entry->second.get() : nullptr))
			return true;
	}
	return false;
}

bool WQDLibrary::forEachKPXSoundMutable(const std::function<bool(WQDKPXSound*)>& visitor)
{
	std::lock_guard<std::recursive_mutex> guard(lock);
	for(auto& entry : containers)
		if(visitor(entry.second.get()))
			return true;
	return false;
}

int64 WQDLibrary::getKPXSoundCount() const
{
	std::lock_guard<std::recursive_mutex> guard(lock);
	return static_cast<int64>(containers.size());
}

int64 WQDLibrary::getTotalSize() const
{
	std::lock_guard<std::recursive_mutex> guard(lock);
	int64 total = 0;
	for(const auto& entry : containers)
		total += entry.second->getFileSize();
	return total;
}

bool WQDLibrary::containsKPXSound(const WQDKPXSound* container) const
{
	if(!container)
		return false;
	std::lock_guard<std::recursive_mutex> guard(lock);
	auto entry = containers.find(keyOf(*container));
	if(entry != containers.end() && entry->second.get() == container)
		return true;
	return forEachKPXSound([container](const WQDKPXSound* candidate) { return candidate == container; });
}

bool WQDLibrary::hasVisibleKPXSound() const
{
	return forEachKPXSound([](const WQDKPXSound* container) { return !container->isHidden(); });
}

bool WQDLibrary::hasIssues() const
{
	if(forEachKPXSound([](const WQDKPXSound* container) { return container->getFileSize() > 0 && container->hasIssueText(); }))
		return true;
	return hasMissingDependencies();
}

bool WQDLibrary::isScattered() const
{
	std::set<std::string> folders;
	bool scattered = forEachKPXSound([&folders](const WQDKPXSound* container) {
		bool inSystemFolder = WQD::getSystemFolderKind(container->getFileLocation());
		if(container->getDenyMove())
			return !inSystemFolder;
		if(containsWordIgnoringCase(container->getFileLocation().toString(), "download"))
			return true;
		folders.insert(inSystemFolder ? std::string("system")
		                              : std::string(Core::parentPath(container->getFileLocation().path())));
		return folders.size() > 1;
	});
	return scattered || folders.size() > 1;
}

bool WQDLibrary::hasMissingDependencies() const
{
	WQDState* state = getState();
	if(!state || state->getMissingArchives().empty())
		return false;
	const auto& missing = state->getMissingArchives();
	return forEachKPXSound([&missing](const WQDKPXSound* container) {
		for(const FUID& guid : container->getDependencies())
			if(missing.count(guid))
				return true;
		return false;
	});
}

std::map<FUID, QuMedia::ArchiveInfo> WQDLibrary::getMissingDependencies() const
{
	std::map<FUID, QuMedia::ArchiveInfo> result;
	WQDState* state = getState();
	if(!state || state->getMissingArchives().empty())
		return result;
	const auto& missing = state->getMissingArchives();
	forEachKPXSound([&](const WQDKPXSound* container) {
		for(const FUID& guid : container->getDependencies())
			if(auto found = missing.find(guid); found != missing.end())
				result.emplace(guid, found->second);
		return false;
	});
	return result;
}

void WQDLibrary::removeMissingKPXSounds(uint32 trustedScan)
{
	FS::IFilesystem* filesystem = FS::getFilesystem();
	std::lock_guard<std::recursive_mutex> guard(lock);
	for(auto entry = containers.begin(); entry != containers.end();)
	{
		WQDKPXSound* container = entry->second.get();
		bool gone = container->getFileSize() == 0;
		if(!gone && (trustedScan == 0 || container->getSightedInScan() != trustedScan))
		{
			FS::Result<bool> exists = filesystem->exists(container->getFileLocation());
			gone = !exists || !*exists;
		}
		if(gone)
		{
			retired.push_back(std::move(entry->second));
			entry = containers.erase(entry);
		}
		else
			++entry;
	}
}

WQDLibrary::Map::iterator WQDLibrary::findEntry(const WQDKPXSound* container, const std::string* formerKey)
{
	for(const std::string& key : {formerKey ? *formerKey : std::string(), keyOf(*container)})
	{
		auto entry = key.empty() ? containers.end() : containers.find(key);
		if(entry != containers.end() && entry->second.get() == container)
			return entry;
	}
	for(auto entry = containers.begin(); entry != containers.end(); ++entry)
		if(entry->second.get() == container)
			return entry;
	return containers.end();
}

void WQDLibrary::rekeyKPXSound(WQDKPXSound* container, const Core::URI* formerLocation)
{
	std::lock_guard<std::recursive_mutex> guard(lock);
	changeCounter++;
	const std::string formerKey = formerLocation ? keyOf(*formerLocation) : std::string();
	auto entry = findEntry(container, formerLocation ? &formerKey : nullptr);
	if(entry == containers.end() || entry->first == container->getFileLocation().getFilePath())
		return;
	std::unique_ptr<WQDKPXSound> owned = std::move(entry->second);
	containers.erase(entry);
	auto& slot = containers[keyOf(*owned)];
	// Another container holds the new key already: keep this one alive among the retired
	// rather than losing it while the window may still show it.
	if(slot)
		retired.push_back(std::move(owned));
	else
		slot = std::move(owned);
}

void WQDLibrary::retireKPXSound(WQDKPXSound* container)
{
	std::lock_guard<std::recursive_mutex> guard(lock);
	changeCounter++;
	auto entry = findEntry(container);
	if(entry == containers.end() || entry->first == container->getFileLocation().getFilePath())
		return;
	retired.push_back(std::move(entry->second));
	containers.erase(entry);
}

std::unique_ptr<WQDKPXSound> WQDLibrary::addKPXSound(std::unique_ptr<WQDKPXSound> container)
{
	std::string key = keyOf(*container);
	return addKPXSound(std::move(container), std::move(key));
}

std::unique_ptr<WQDKPXSound> WQDLibrary::addKPXSound(std::unique_ptr<WQDKPXSound> container, std::string key)
{
	std::lock_guard<std::recursive_mutex> guard(lock);
	auto& slot = containers[std::move(key)];
	if(slot)
		return container;
	container->setLibrary(this);
	knownGUIDs.insert(container->getArchiveInfo().getGUID());
	if(WQDState* state = getState())
		state->noteArchiveGUID(container->getArchiveInfo().getGUID());
	slot = std::move(container);
	return nullptr;
}

WQDKPXSound* WQDLibrary::findKPXSound(const std::string& key) const
{
	std::lock_guard<std::recursive_mutex> guard(lock);
	auto found = containers.find(key);
	return found == containers.end() ? nullptr : found->second.get();
}

std::unique_ptr<WQDKPXSound> WQDLibrary::takeKPXSound(const std::string& key)
{
	std::lock_guard<std::recursive_mutex> guard(lock);
	auto found = containers.find(key);
	if(found == containers.end())
		return nullptr;
	std::unique_ptr<WQDKPXSound> owned = std::move(found->second);
	containers.erase(found);
	return owned;
}

void WQDLibrary::retire(std::unique_ptr<WQDKPXSound> container)
{
	if(!container)
		return;
	std::lock_guard<std::recursive_mutex> guard(lock);
	retired.push_back(std::move(container));
}

bool WQDLibrary::mayHoldArchiveGUID(const FUID& guid) const
{
	std::lock_guard<std::recursive_mutex> guard(lock);
	return knownGUIDs.count(guid) != 0;
}

void WQDLibrary::noteArchiveGUID(const FUID& guid)
{
	std::lock_guard<std::recursive_mutex> guard(lock);
	knownGUIDs.insert(guid);
	if(WQDState* state = getState())
		state->noteArchiveGUID(guid);
}

std::string WQDLibrary::keyOf(const WQDKPXSound& container)
{
	return keyOf(container.getFileLocation());
}

std::string WQDLibrary::keyOf(const Core::URI& location)
{
	std::string key = location.getFilePath();
	// What std::tolower answers in the thread's locale, read from the locale's table once for the
	// key instead of through a call per byte.
	const int32_t* lower = *__ctype_tolower_loc();
	for(char& c : key)
		c = static_cast<char>(lower[static_cast<unsigned char>(c)]);
	return key;
}

} // namespace Quillmark
