/*
 * Keeps the descriptions of all creatable classes in one list per category, sorted by name, and
 * makes instances by class id, position, name or matcher. Registration passes through
 * addComponent, which restores the saved availability, tells the listeners and takes over the
 * description's reference. Look-ups return borrowed pointers, and the creation calls build on
 * them. The single static registry ignores reference counting and installs itself as the source of
 * compression engines when it is first made. Positions follow the sorted order, so a new
 * registration can shift them.
 */
#include "components/FComponentRegistry.h"

#include "components/ComponentSettings.h"
#include "components/FModule.h"
#include "components/PluginFactory.h"
#include "archive/ResourceCompression.h"
#include "files/FCompressionEngine.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace Quillmark {

namespace {

FComponentRegistry* gRegistry = nullptr;

// The registry exists from static initialisation on, whoever asks first.
struct RegistryMaker
{
	RegistryMaker() { FComponentRegistry::instance(); }
} gRegistryMaker;

// Code that holds only interfaces reaches the registry through the class registry.
FUnknown* createFactoryInterface()
{
	FComponentRegistry* registry = FComponentRegistry::instance();
	// The caller receives a reference it may release; for the static registry both calls leave the
	// count alone.
	registry->addRef();
	return static_cast<IComponentFactory*>(registry);
}

const FUID kComponentFactoryId = IComponentFactory::iid;
MetaClass gComponentFactoryClass(nullptr, createFactoryInterface, &kComponentFactoryId);

bool isHexDigit(char8 c)
{
	return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Exactly 32 hexadecimal digits.
bool parseClassId(const char8* text, FUID& id)
{
	if(!text || std::strlen(text) != 32)
		return false;
	// The digits are checked before fromString sees the text, so forms with braces or dashes are
	// turned down here.
	for(int i = 0; i < 32; i++)
		if(!isHexDigit(text[i]))
			return false;
	return id.fromString(text);
}

// The cache of getClassName: (category, index) to the name's UTF-8 form, never emptied.
struct NameKey
{
	std::string category;
	int32 index;
	bool operator==(const NameKey& other) const { return index == other.index && category == other.category; }
};

struct NameKeyHash
{
	size_t operator()(const NameKey& key) const
	{
		uint64 h = std::hash<std::string>()(key.category);
		// The index is mixed into the category's hash so that positions within one category spread
		// over the buckets. Keys that still collide are told apart by operator==.
		return size_t(h ^ (h * 64 + h / 4 + uint64(int64(key.index)) + 0x9E3779B97F4A7C15ull));
	}
};

struct NameCache
{
	std::recursive_mutex lock;
	std::unordered_map<NameKey, std::string, NameKeyHash> names;
};

NameCache& nameCache()
{
	// Made on first use and never destroyed, so cached texts stay valid until the process ends.
	static NameCache* cache = [] {
		auto* made = new NameCache;
		made->names.max_load_factor(1.0f);
		return made;
	}();
	return *cache;
}

// The compression layers find their engines here.
const CompressionEngines::Provider kEngineProvider = {
    [](void) -> int32 { return FComponentRegistry::instance()->countClasses(CompressionEngines::kCategory); },
    [](int32 index, FUnknown* context) -> FUnknown* {
	    // The index is a position in the name-sorted list, not the running number of getIndex.
	    return FComponentRegistry::instance()->createInstanceAt(context, CompressionEngines::kCategory, index);
    },
    [](const FUID& cid, FUnknown* context) -> FUnknown* {
	    return FComponentRegistry::instance()->createInstance(context, cid);
    }};

// Resource archives take the engine of a class id, or the category's first one.
ResourceCompressionEngine* findResourceEngine(const FUID* classId, FUnknown* context)
{
	FComponentRegistry* registry = FComponentRegistry::instance();
	FUnknown* made = classId ? registry->createInstance(context, *classId)
	                         : registry->createInstanceAt(context, CompressionEngines::kCategory, 0);
	// From here on this function owns one reference to made, and each way out either passes it on
	// or releases it.
	if(!made)
		return nullptr;
	// Looks for the implementation object behind the interface, which may be a different object
	// from made when a compiled-in class was wrapped.
	FObject* object = objectCast(made);
	auto* engine = dynamic_cast<ResourceCompressionEngine*>(object);
	// A stream engine of the class id goes on through the adapter: the fallback of the resource
	// archives would only make the same object a second time. Without a class id the archives
	// ask for an engine of their own kind (their default engine is chosen among the stream
	// engines by its flags), so a stream engine is not handed over then.
	auto* streamEngine = engine || !classId ? nullptr : dynamic_cast<FCompressionEngine*>(object);
	CmObject* kept = engine ? static_cast<CmObject*>(engine) : streamEngine;
	if(!kept)
	{
		made->release();
		return nullptr;
	}
	// A wrapper made by the registry hands its object over.
	if(static_cast<FUnknown*>(static_cast<IDependent*>(kept)) != made)
	{
		// The object's own reference is taken before the wrapper is released, because the wrapper
		// may hold the last one.
		kept->addRef();
		made->release();
	}
	return engine ? engine : ResourceCompression::adaptStreamEngine(streamEngine);
}

bool isPluginComponent(const FComponentDescription* description)
{
	return description->isTypeOf("FPluginComponent");
}

} // namespace

FComponentRegistry* FComponentRegistry::instance()
{
	// The static initialiser runs once, even when several threads ask at the same time, and the
	// engine look-ups are installed before any caller receives the registry. The object is never
	// deleted, so it can still be used while other statics are destroyed.
	static FComponentRegistry* registry = [] {
		auto* made = new FComponentRegistry;
		// Turns addRef and release into calls without effect, so unbalanced callers cannot end the
		// shared registry.
		made->isStatic = true;
		gRegistry = made;
		CompressionEngines::setProvider(&kEngineProvider);
		ResourceCompression::setLookup(findResourceEngine);
		return made;
	}();
	return registry;
}

FComponentRegistry::FComponentRegistry() : FModuleManager("Components")
{
}

FComponentRegistry::FComponentRegistry(const FComponentRegistry& other)
: FModuleManager(other), categories(other.categories), listeners(other.listeners),
  acceptedCategories(other.acceptedCategories), refusedNames(other.refusedNames)
{
	// The copied lists point to the same descriptions, and the destructor of each registry
	// releases them, so the copy needs references of its own. Listeners are copied as plain
	// pointers without ownership.
	for(auto& [name, list] : categories)
		for(FComponentDescription* description : list)
			description->addRef();
}

FComponentRegistry::~FComponentRegistry()
{
	for(auto& [name, list] : categories)
		for(FComponentDescription* description : list)
			description->release();
	categories.clear();
}

tresult FComponentRegistry::queryInterface(const FUID& iid, void** obj)
{
	if(iid == IComponentFactory::iid)
	{
		// The caller gets a reference along with the pointer, as queryInterface requires.
		addRef();
		*obj = static_cast<IComponentFactory*>(this);
		return ResultOk;
	}
	return FModuleManager::queryInterface(iid, obj);
}

uint32 FComponentRegistry::addRef()
{
	if(isStatic)
		return 1;
	return FModuleManager::addRef();
}

uint32 FComponentRegistry::release()
{
	if(isStatic)
		return 1;
	return FModuleManager::release();
}

// Registration.

bool FComponentRegistry::registerCompiledIn(const char8* category, const char8* utf8Name, int32 cardinality,
                                            FComponentDescription::CreationFunction creation, const FUID& classId)
{
	// The new description's first reference passes to the list in addComponent, so nothing is
	// released here.
	return addComponent(new FComponentDescription(category, utf8Name ? utf8Name : "", creation, cardinality, &classId));
}

bool FComponentRegistry::registerComponent(const char8* category, const char16* name,
                                           FComponentDescription::CreationFunction creation, int32 cardinality,
                                           const FUID& classId)
{
	return addComponent(new FComponentDescription(category, name, creation, cardinality, &classId));
}

bool FComponentRegistry::registerCompiledInClass(int32 cardinality, const char8* utf8Name, const char8* category,
                                                 const FUID& classId,
                                                 FCompiledInComponentDescription::CreateFunction create, void* userData)
{
	return addComponent(new FCompiledInComponentDescription(cardinality, utf8Name, category, &classId, create, userData));
}

bool FComponentRegistry::registerCompiledInClassInfo(const PClassInfoW& record,
                                                     FCompiledInComponentDescription::CreateFunction create,
                                                     FCompiledInComponentDescription::ReleaseFunction release,
                                                     void* userData)
{
	return addComponent(new FCompiledInComponentDescription(record, create, release, userData));
}

std::string FComponentRegistry::availabilityGroup(const char8* category)
{
	// For the category "Filter" this gives "Components\Category Filter\Available". Reading and
	// saving both use this function, so they agree on the group.
	return std::string("Components\\Category ") + (category ? category : "") + "\\Available";
}

// Takes over the caller's reference. A null description is ignored and still answers true, and the
// class id is not compared with those already registered.
bool FComponentRegistry::addComponent(FComponentDescription* description)
{
	if(!description)
		return true;
	// Room for 32 hexadecimal digits and the terminator.
	char8 entry[33];
	description->getClassID().toString(entry);
	// readInt leaves the value alone when the entry is missing, so a class without a saved setting
	// starts as available.
	int32 value = 1;
	ComponentSettings::readInt(availabilityGroup(description->getCategory()).c_str(), entry, value);
	description->setAvailable(value != 0);
	// Listeners are told before the description is in its list, so a look-up made from the
	// callback does not find it yet. They must not add or remove listeners there, since that would
	// invalidate this loop.
	for(Listener* listener : listeners)
		listener->onComponentAdded(description);
	deferUpdate(1);
	// The first description of a category creates its list here.
	DescriptionList& list = categories[description->getCategory()];
	list.push_back(description);
	// Sorting after each insertion keeps positions in name order. std::sort is not stable, so
	// descriptions with equal names have no promised order among themselves.
	std::sort(list.begin(), list.end(), [](FComponentDescription* a, FComponentDescription* b) {
		return FComponentDescription::compareNames(a->getName(), b->getName()) < 0;
	});
	return true;
}

// Removes the first description with this class id, whatever its category; an unknown id changes
// nothing.
void FComponentRegistry::removeComponent(const FUID& classId)
{
	for(auto& [name, list] : categories)
		for(auto it = list.begin(); it != list.end(); ++it)
		{
			FComponentDescription* description = *it;
			if(description->getClassID() != classId)
				continue;
			// Listeners are told while the description is still listed and referenced, so they can
			// read it safely.
			for(Listener* listener : listeners)
				listener->onComponentRemoved(description);
			list.erase(it);
			description->release();
			deferUpdate(1);
			// The erase has invalidated the iterator, so the search ends here, and a second
			// description with the same id would stay.
			return;
		}
}

void FComponentRegistry::addListener(Listener* listener)
{
	// Listeners are neither owned nor checked for duplicates. One that was added twice is told
	// twice and has to be removed twice.
	listeners.push_back(listener);
}

void FComponentRegistry::removeListener(Listener* listener)
{
	auto it = std::find(listeners.begin(), listeners.end(), listener);
	if(it != listeners.end())
		listeners.erase(it);
}

bool FComponentRegistry::hasListener(const Listener* listener) const
{
	return listener && std::find(listeners.begin(), listeners.end(), listener) != listeners.end();
}

void FComponentRegistry::addAcceptedCategory(const char8* category)
{
	acceptedCategories.emplace_back(category ? category : "");
}

void FComponentRegistry::addRefusedName(const char16* name)
{
	refusedNames.emplace_back(name ? name : u"");
}

void FComponentRegistry::saveAvailability(const char8* category)
{
	const DescriptionList* list = listOf(category);
	// An unknown or null category writes no settings.
	if(!list)
		return;
	std::string group = availabilityGroup(category);
	for(FComponentDescription* description : *list)
	{
		char8 entry[33];
		description->getClassID().toString(entry);
		// Stored under the same group and entry that addComponent reads, so the state returns at
		// the next registration.
		ComponentSettings::writeInt(group.c_str(), entry, description->isAvailable() ? 1 : 0);
	}
}

void FComponentRegistry::releaseModules()
{
	// The lists give up their references before the base class releases the modules. Unlike
	// removeComponent, this does not tell the listeners.
	for(auto& [name, list] : categories)
		for(FComponentDescription* description : list)
			description->release();
	categories.clear();
	FModuleManager::releaseModules();
}

void FComponentRegistry::terminate()
{
	// The modules are marked as terminating first, so that the mark is already set while
	// descriptions and modules are released.
	setModulesTerminating();
	releaseModules();
}

// Look-ups.

const FComponentRegistry::DescriptionList* FComponentRegistry::listOf(const char8* category) const
{
	// The null test comes first because a string key cannot be built from a null pointer. The
	// result points to the registry's own list, which may be empty after removals.
	if(!category)
		return nullptr;
	auto it = categories.find(category);
	return it == categories.end() ? nullptr : &it->second;
}

FComponentDescription* FComponentRegistry::getDescription(const char8* category, int32 index) const
{
	const DescriptionList* list = listOf(category);
	// The negative case is tested before the cast, which would turn -1 into a huge position.
	if(!list || index < 0 || size_t(index) >= list->size())
		return nullptr;
	return (*list)[size_t(index)];
}

FComponentDescription* FComponentRegistry::findDescription(const char8* category, const char8* utf8Name) const
{
	const DescriptionList* list = listOf(category);
	if(!list || !utf8Name)
		return nullptr;
	// Lower-cased in the same way as the stored search names, so "Reverb" and "REVERB" find the
	// same description.
	std::string wanted = ComponentText::lowerBytes(utf8Name);
	for(FComponentDescription* description : *list)
	{
		if(std::strcmp(description->getCategory(), category) != 0)
			continue;
		if(description->getSearchName() == wanted)
			return description;
	}
	return nullptr;
}

FComponentDescription* FComponentRegistry::findDescription(const FUID& classId, const char8* category) const
{
	// With a category only its own list is searched, and a miss there does not fall back to the
	// others. Without one, all lists are searched and the first match is returned.
	if(category)
	{
		const DescriptionList* list = listOf(category);
		if(!list)
			return nullptr;
		for(FComponentDescription* description : *list)
			if(description->getClassID() == classId)
				return description;
		return nullptr;
	}
	for(const auto& [name, list] : categories)
		for(FComponentDescription* description : list)
			if(description->getClassID() == classId)
				return description;
	return nullptr;
}

FComponentDescription* FComponentRegistry::findDescriptionByNumber(const char8* category, int32 number) const
{
	const DescriptionList* list = listOf(category);
	if(!list)
		return nullptr;
	for(FComponentDescription* description : *list)
		if(description->peekIndex() == number)
			return description;
	return nullptr;
}

FComponentDescription* FComponentRegistry::findMatching(const char8* category, IComponentNameMatcher& matcher) const
{
	const DescriptionList* list = listOf(category);
	if(!list)
		return nullptr;
	// Holds borrowed pointers for the second pass. Every name gets the strict test before any gets
	// the loose one, so an exact match late in the list wins over a loose match near its start.
	DescriptionList remembered;
	for(FComponentDescription* description : *list)
	{
		if(std::strcmp(description->getCategory(), category) != 0)
			continue;
		std::u16string_view view = description->getName();
		// The matcher takes a String, so one is built from the view with its explicit length.
		String name(view.data(), int32(view.size()), false);
		if(matcher.matches(name))
			return description;
		remembered.push_back(description);
	}
	for(FComponentDescription* description : remembered)
	{
		std::u16string_view view = description->getName();
		String name(view.data(), int32(view.size()), false);
		if(matcher.matchesLoosely(name, 1))
			return description;
	}
	return nullptr;
}

FComponentRegistry::DescriptionList& FComponentRegistry::findCompatible(DescriptionList& result, const char8* category,
                                                                        const FUID& classId) const
{
	const DescriptionList* list = listOf(category);
	if(!list)
		return result;
	for(FComponentDescription* description : *list)
		if(const std::vector<FUID>* ids = description->getCompatibleClassIDs())
			if(std::find(ids->begin(), ids->end(), classId) != ids->end())
				result.push_back(description);
	return result;
}

int32 FComponentRegistry::getDescriptions(const char8* category, DescriptionList& list) const
{
	// Appends to what the caller's list already holds, and the returned count covers both: two
	// entries before and three found give 5. No references are added.
	if(const DescriptionList* found = listOf(category))
		list.insert(list.end(), found->begin(), found->end());
	return int32(list.size());
}

std::u16string_view FComponentRegistry::getName(const char8* category, int32 index) const
{
	FComponentDescription* description = getDescription(category, index);
	// The view points into the description's own text, so it must not be kept beyond the
	// description or a change of its name. A missing description gives an empty view.
	return description ? description->getName() : std::u16string_view();
}

std::u16string_view FComponentRegistry::getName(const FUID& classId) const
{
	FComponentDescription* description = findDescription(classId);
	return description ? description->getName() : std::u16string_view();
}

int32 FComponentRegistry::getCardinality(const char8* category, int32 index) const
{
	FComponentDescription* description = getDescription(category, index);
	// An unknown position answers 1, the same value as kOneInstance.
	return description ? description->getCardinality() : 1;
}

bool FComponentRegistry::isAvailable(const FUID& classId) const
{
	FComponentDescription* description = findDescription(classId);
	// An unknown class counts as not available.
	return description && description->isAvailable();
}

// Creation.

FUnknown* FComponentRegistry::createInstance(FUnknown* context, const FUID& classId)
{
	FComponentDescription* description = findDescription(classId);
	// The availability flag is not consulted here; callers who care about it ask isAvailable
	// first.
	return description ? description->createInstance(context) : nullptr;
}

FUnknown* FComponentRegistry::createByClassID(const FUID& classId, bool wrap)
{
	FComponentDescription* description = findDescription(classId);
	// Goes through createObject, which takes no context and lets the caller choose whether the
	// object is wrapped.
	return description ? description->createObject(wrap) : nullptr;
}

FUnknown* FComponentRegistry::createInstanceAt(FUnknown* context, const char8* category, int32 index)
{
	FComponentDescription* description = getDescription(category, index);
	return description ? description->createInstance(context) : nullptr;
}

FUnknown* FComponentRegistry::createInstanceByClassName(FUnknown* context, const char8* category,
                                                        const char8* utf8Name)
{
	FComponentDescription* description = findDescription(category, utf8Name);
	return description ? description->createInstance(context) : nullptr;
}

FUnknown* FComponentRegistry::createMatching(FUnknown* context, const char8* category, IComponentNameMatcher& matcher)
{
	FComponentDescription* description = findMatching(category, matcher);
	return description ? description->createInstance(context) : nullptr;
}

FUnknown* FComponentRegistry::keepTyped(FUnknown* object, const char8* className)
{
	if(!object)
		return nullptr;
	// The cast serves only as a test. The caller gets back the pointer it passed in, still with
	// its reference, while an object of another type is released here so that it does not leak.
	FObject* typed = objectCast(object, className);
	if(typed)
		return object;
	object->release();
	return nullptr;
}

FUnknown* FComponentRegistry::createTypedInstance(const char8* className, FUnknown* context, const FUID& classId)
{
	return keepTyped(createInstance(context, classId), className);
}

FUnknown* FComponentRegistry::createTypedInstanceAt(const char8* className, FUnknown* context, const char8* category,
                                                    int32 index)
{
	return keepTyped(createInstanceAt(context, category, index), className);
}

FUnknown* FComponentRegistry::createTypedInstanceByName(const char8* className, FUnknown* context,
                                                        const char8* category, const char8* utf8Name)
{
	return keepTyped(createInstanceByClassName(context, category, utf8Name), className);
}

// IComponentFactory

int32 FComponentRegistry::countClasses(const char8* category)
{
	// Modules are loaded before counting so that their classes are included. getClassName and
	// createInstanceAt do not load them, so a walk through a category should begin with this call.
	loadModules();
	const DescriptionList* list = listOf(category);
	return list ? int32(list->size()) : 0;
}

const char8* FComponentRegistry::getClassName(const char8* category, int32 index)
{
	NameCache& cache = nameCache();
	// The lock covers look-up and insertion together, so two threads cannot both add the same key.
	std::lock_guard<std::recursive_mutex> guard(cache.lock);
	NameKey key{category ? category : "", index};
	auto it = cache.names.find(key);
	// A cached answer is returned without asking the lists again, so a position keeps the name it
	// first answered with.
	if(it != cache.names.end())
		return it->second.c_str();
	FComponentDescription* description = getDescription(category, index);
	// A miss is not cached, so a class registered later at this position can still be found.
	if(!description || description->getName().empty())
		return nullptr;
	auto inserted = cache.names.emplace(std::move(key), ComponentText::toUtf8(description->getName()));
	// The map keeps its elements in place when it grows, and none are removed, so the returned
	// pointer stays valid.
	return inserted.first->second.c_str();
}

FUnknown* FComponentRegistry::createComponent(const char8* category, const char8* name)
{
	FComponentDescription* description = nullptr;
	// The category "UID" is a special case: the name is then read as a class id of 32 hexadecimal
	// digits and the class may be in any category. Other categories are searched by name without
	// regard to case.
	if(category && std::strcmp(category, "UID") == 0)
	{
		FUID classId;
		if(!parseClassId(name, classId))
			return nullptr;
		description = findDescription(classId);
	}
	else
		description = findDescription(category, name);
	// Asks for the plain object without a wrapper; releaseComponent is the matching way to give it
	// back.
	return description ? description->createObject(false) : nullptr;
}

// Gives back an object and, if a plug-in component made it, the use of that component's module.
// Other objects are simply released.
void FComponentRegistry::releaseComponent(FUnknown* object)
{
	if(!object)
		return;
	void* canonical = nullptr;
	// Asking for FUnknown gives the pointer that identifies the object, whichever interface the
	// caller holds. Without it the maker cannot be looked up, so the object is just released.
	if(object->queryInterface(FUnknown::iid, &canonical) != ResultOk || !canonical)
	{
		object->release();
		return;
	}
	// The extra reference from the query can go at once, because the caller's own still keeps the
	// object alive. From here the pointer serves to recognise the object.
	static_cast<FUnknown*>(canonical)->release();
	for(auto& [name, list] : categories)
		for(FComponentDescription* description : list)
		{
			if(!isPluginComponent(description))
				continue;
			if(description->takeInstance(static_cast<FUnknown*>(canonical)))
			{
				// The object goes before the module use, since its release may still run code
				// inside that module.
				object->release();
				description->releaseModuleUse();
				return;
			}
		}
	object->release();
}

bool FComponentRegistry::setModuleKeepLoaded(const FUID& classId, bool state)
{
	FComponentDescription* description = findDescription(classId);
	// Classes compiled into the program have no module to keep, so they answer false, as does an
	// unknown id.
	if(!description || !isPluginComponent(description))
		return false;
	return description->setModuleKeepLoaded(state);
}

// Versions.

int32 FComponentRegistry::Version::compare(const Version& other) const
{
	// The first differing part decides, by number and not by text: 1.10 is newer than 1.9 because
	// 10 is greater than 9.
	for(int i = 0; i < 4; i++)
		if(part[i] != other.part[i])
			return part[i] < other.part[i] ? -1 : 1;
	return 0;
}

// Reads up to four numbers from free text. "Build 3.6-14b" is cut after its last digit to "Build
// 3.6-14", loses everything up to the space, and gives the parts 3, 6 and 14. Text without digits
// gives the default version.
FComponentRegistry::Version FComponentRegistry::parseVersion(std::u16string_view text)
{
	Version version;
	std::string utf8 = ComponentText::toUtf8(text);
	auto isDigit = [](char8 c) { return c >= '0' && c <= '9'; };
	size_t lastDigit = std::string::npos;
	for(size_t i = 0; i < utf8.size(); i++)
		if(isDigit(utf8[i]))
			lastDigit = i;
	if(lastDigit == std::string::npos)
		return version;
	utf8.resize(lastDigit + 1);
	// Searches backwards for the last character that cannot belong to a version, so only the final
	// run of digits, dots and dashes remains.
	for(size_t i = utf8.size(); i-- > 0;)
		if(!isDigit(utf8[i]) && utf8[i] != '.' && utf8[i] != '-')
		{
			utf8.erase(0, i + 1);
			break;
		}
	int piece = 0;
	size_t start = 0;
	while(start <= utf8.size() && piece < 4)
	{
		size_t end = utf8.find_first_of(".-", start);
		if(end == std::string::npos)
			end = utf8.size();
		// Empty pieces are skipped without using up a part, so "1..2" reads as 1 and 2.
		if(end > start)
		{
			uint32 value = 0;
			for(size_t i = start; i < end; i++)
				value = value * 10 + uint32(utf8[i] - '0');
			version.part[piece++] = value;
		}
		start = end + 1;
	}
	return version;
}

// Answers 2 when the category has no class with this id, 1 when the existing version is at least
// as new as the offered one, and 0 otherwise. An existing 2.1.0 against an offered 2.0.5 gives 1,
// unless the SDK versions have already decided.
int32 FComponentRegistry::checkReplacement(const FUID& classId, const char8* category, const char16* sdkVersion,
                                           const char16* version) const
{
	// A null category becomes an empty one, which keeps the search within a single list instead of
	// spreading it over all of them.
	FComponentDescription* existing = findDescription(classId, category ? category : "");
	if(!existing)
		return 2;
	if(!sdkVersion && !version)
		return 0;
	// An older SDK version in the existing class decides at once, before the class versions are
	// compared. An equal or newer one leaves the decision to them.
	if(sdkVersion && !existing->getSdkVersion().empty())
		if(parseVersion(existing->getSdkVersion()).compare(parseVersion(sdkVersion)) < 0)
			return 0;
	// Without a version on both sides there is nothing to compare, and the answer is 0.
	if(!version || existing->getVersion().empty())
		return 0;
	return parseVersion(existing->getVersion()).compare(parseVersion(version)) >= 0 ? 1 : 0;
}

} // namespace Quillmark
