// The component registry's side of plug-in modules: classes registered from a module's factory
// or restored from the module cache, modules described without loading, and the snapshot
// pictures of plug-in bundles.

#include "components/FComponentRegistry.h"

#include "base/OneTimeProcedure.h"
#include "components/FDefaults.h"
#include "components/FModule.h"
#include "components/FPluginComponent.h"
#include "files/FFileType.h"
#include "files/FNPath.h"
#include "files/SystemFolders.h"
#include "platform/host/HostFiles.h"

#include <cstdio>
#include <cstring>

namespace Quillmark {

namespace {

// Paths of modules whose classes could not be stored; never emptied while the process runs.
std::vector<FPath*>& failedModules()
{
	// The vector is made on the heap and never deleted, so it can still be read while static
	// objects are destroyed at exit. Its entries are clones made by storeModule and stay valid
	// after their module is gone.
	static std::vector<FPath*>* paths = new std::vector<FPath*>;
	return *paths;
}

bool registerModuleFileType()
{
	// Hands over the address of the type held in the process's registry, not a copy. That works
	// because this registry lives until the process ends; a registry of shorter life must not be
	// used here.
	FFileType::registerType(&FComponentRegistry::instance()->getModuleFileType());
	return true;
}

OneTimeProcedure gModuleFileType(registerModuleFileType, "FComponentRegistry", 0);

// Builds the settings key of one class value: index 3 with "CID" gives "Class 03 - CID", index 100
// gives "Class 100 - CID". storeModule and restoreModule both take their keys from here, so a
// changed format makes caches already written unreadable.
std::string classEntry(int32 index, const char8* word)
{
	char8 name[64];
	std::snprintf(name, sizeof name, "Class %02i - %s", int(index), word);
	return name;
}

// Exactly 32 hex digits of either case; null, braces, dashes and surrounding blanks are all
// refused.
bool isHexText(const char8* text)
{
	if(!text || std::strlen(text) != 32)
		return false;
	for(int i = 0; i < 32; i++)
	{
		char8 c = text[i];
		if(!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
			return false;
	}
	return true;
}

// The text is checked first, so fromString is given nothing but 32 hex digits. True says the text
// was well formed, not that the id is usable: callers that need that test isValid as well.
bool parseId(const char8* text, FUID& id)
{
	return isHexText(text) && id.fromString(text);
}

// 8-bit text of a UTF-16 value (as UTF-8).
std::string utf8Text(const char16* text)
{
	return text ? ComponentText::toUtf8(text) : std::string();
}

void copyUtf8(char16* field, int32 size, const char8* text)
{
	std::u16string wide = ComponentText::fromUtf8(text);
	PClassInfoW::copyText(field, size, wide.c_str());
}

// Reads a fixed field up to its first zero or its end, so a field filled to the last element
// without a terminator is still read in bounds: 32 non-zero characters in a 32-element category
// give a text of 32. The size counts elements, not bytes, hence 64 rather than sizeof for the
// UTF-16 fields.
template <class Char>
std::basic_string<Char> moduleFieldText(const Char* field, size_t size)
{
	size_t length = 0;
	while(length < size && field[length])
		length++;
	return std::basic_string<Char>(field, length);
}

// The class record of index i, from the richest interface the factory has.
void readRecord(IPluginFactory* factory, IPluginFactory2* extended, IPluginFactory3* wide, int32 index,
                PClassInfoW& record)
{
	// The results of the factory's calls are not looked at, so the record is zeroed first:
	// whatever a factory leaves unfilled reads as empty text or 0 and not as stack contents.
	std::memset(&record, 0, sizeof record);
	if(wide)
	{
		wide->getClassInfoWide(index, &record);
		return;
	}
	PClassInfo2 narrow;
	std::memset(&narrow, 0, sizeof narrow);
	if(extended)
		extended->getClassInfoExtended(index, &narrow);
	else
	{
		// The basic record supplies only id, cardinality, category and name; versions, vendor and
		// subcategories stay empty. The copies use the basic record's field sizes, so the fields
		// of the narrow record must not be smaller.
		PClassInfo basic;
		std::memset(&basic, 0, sizeof basic);
		factory->getClassInfo(index, &basic);
		std::memcpy(narrow.cid, basic.cid, 16);
		narrow.cardinality = basic.cardinality;
		std::memcpy(narrow.category, basic.category, sizeof basic.category);
		std::memcpy(narrow.name, basic.name, sizeof basic.name);
	}
	record.fromNarrow(narrow);
}

// checkReplacement with the record's texts, read within their fields.
int32 verdictFor(const FComponentRegistry& registry, const PClassInfoW& record)
{
	std::string category = moduleFieldText(record.category, sizeof record.category);
	std::u16string sdkVersion = moduleFieldText(record.sdkVersion, 64);
	std::u16string version = moduleFieldText(record.version, 64);
	return registry.checkReplacement(record.classId(), category.c_str(), sdkVersion.c_str(), version.c_str());
}

// Returns a counted reference, or null when the object is null or lacks the interface. Each result
// must be given back through releaseFace.
template <class Interface>
Interface* queryFace(FUnknown* object)
{
	void* face = nullptr;
	if(!object || object->queryInterface(Interface::iid, &face) != ResultOk)
		return nullptr;
	return static_cast<Interface*>(face);
}

// Accepts null, so the results of queryFace can be released without testing which of them were
// found.
template <class Interface>
void releaseFace(Interface* face)
{
	if(face)
		face->release();
}

} // namespace

// Compares against each remembered path in turn. The list is shared by all registries of the
// process, and a null path never counts as failed.
bool FComponentRegistry::isFailedModule(FPath* path)
{
	if(!path)
		return false;
	for(FPath* failed : failedModules())
		if(failed->compare(path) == 0)
			return true;
	return false;
}

// The whole name must match, including case. A null name is compared as an empty text.
bool FComponentRegistry::isRefusedName(const char16* name) const
{
	for(const String& refused : refusedNames)
		if(refused.compare(String(name ? name : u""), kCaseSensitive) == 0)
			return true;
	return false;
}

// The first listener that refuses decides: later ones are not asked, no module is made and the
// result is null. Otherwise the caller gets a new module.
FModuleBase* FComponentRegistry::createModule(FPath* path)
{
	for(Listener* listener : listeners)
		if(!listener->acceptModule(path))
			return nullptr;
	return new FModule(path);
}

// One class outside the accepted categories refuses the whole factory: with only "A" accepted,
// classes of "A", "B", "A" fail at the second. The comparison is case-sensitive, and while no
// category has been accepted any factory that has classes is refused.
bool FComponentRegistry::checkCategories(IPluginFactory* factory)
{
	int32 count = factory->countClasses();
	if(count <= 0)
		return true;
	PClassInfo basic;
	if(acceptedCategories.empty())
	{
		std::memset(&basic, 0, sizeof basic);
		factory->getClassInfo(0, &basic);
		return false;
	}
	for(int32 i = 0; i < count; i++)
	{
		std::memset(&basic, 0, sizeof basic);
		factory->getClassInfo(i, &basic);
		String category(moduleFieldText(basic.category, sizeof basic.category).c_str());
		bool accepted = false;
		for(const String& candidate : acceptedCategories)
			if(candidate.compare(category, kCaseSensitive) == 0)
				accepted = true;
		if(!accepted)
			return false;
	}
	return true;
}

// A non-null snapshotText decides the picture even when it is empty; only null lets the class's
// file be looked for in snapshotFolder. The new component's reference passes to addComponent, so
// nothing is released here.
void FComponentRegistry::addPluginComponent(FModule* module, const PClassInfoW& record, const char16* modulePath,
                                            uint32 architectures, FNPath* snapshotFolder, const String& moduleFolder,
                                            std::vector<FUID> compatible, const char16* snapshotText)
{
	String snapshot;
	if(snapshotText)
		snapshot = String(snapshotText);
	else if(snapshotFolder)
		snapshot = getSnapshotFile(record.classId(), snapshotFolder);
	const char16* snapshotPath = snapshot.isEmpty() ? nullptr : snapshot.text16();
	auto* component = new FPluginComponent(module, record, modulePath, architectures, snapshotPath, std::move(compatible));
	String folder(moduleFolder);
	component->setModuleFolder(folder.text16() ? std::u16string(folder.text16()) : std::u16string());
	addComponent(component);
}

// Works in two passes: all entries are read and checked first, and only then are classes removed
// or added. A bad entry therefore returns false with the registered classes untouched, although
// the module's factory info is already set and listeners may have been told.
bool FComponentRegistry::restoreModule(FDefaults* group, FModuleBase* base)
{
	if(!group || !base || !base->isTypeOf(FModule::kClassName, true))
		return false;
	auto* module = static_cast<FModule*>(base);

	PFactoryInfo info;
	std::memset(&info, 0, sizeof info);
	PClassInfoW::copyText(info.vendor, sizeof info.vendor, utf8Text(group->getString16("Vendor")).c_str());
	PClassInfoW::copyText(info.url, sizeof info.url, utf8Text(group->getString16("Url")).c_str());
	PClassInfoW::copyText(info.email, sizeof info.email, utf8Text(group->getString16("Email")).c_str());
	info.flags = group->getIntValue("Flags");
	module->setFactoryInfo(info);
	// storeModule writes no class entries for such a module, so there is nothing to restore from.
	if(info.flags & PFactoryInfo::kClassesDiscardable)
		return false;

	// When the cache has no architectures yet, they are taken from the module and written back, so
	// the next restore finds them in the group.
	uint32 architectures = 0;
	if(group->contains("Archi"))
		architectures = uint32(group->getIntValue("Archi"));
	else if(module->getArchitectures(architectures))
		group->setInt("Archi", int32(architectures));

	// Without the kWide flag the cache is not enough: the factory itself is fetched to check its
	// categories. Each getFactory(true) is paired with one releaseUse, also when it returned null.
	if(!(info.flags & PFactoryInfo::kWide))
	{
		IPluginFactory* factory = module->getFactory(true);
		if(!factory)
		{
			module->releaseUse();
			return false;
		}
		bool accepted = checkCategories(factory);
		module->releaseUse();
		if(!accepted)
			return false;
	}

	for(Listener* listener : listeners)
		listener->onModuleRestored(module);

	int32 count = group->getIntValue("NumClasses");
	if(count <= 0)
		return false;
	std::vector<PClassInfoW> records;
	for(int32 i = 0; i < count; i++)
	{
		PClassInfoW record;
		std::memset(&record, 0, sizeof record);
		FUID id;
		// Text that is not 32 hex digits gives up on the whole module, while a well-formed id that
		// is not valid passes over this entry alone.
		if(!parseId(utf8Text(group->getString16(classEntry(i, "CID").c_str())).c_str(), id))
			return false;
		if(!id.isValid())
			continue;
		record.setClassId(id);
		if(!group->getInt(classEntry(i, "Cardinality").c_str(), record.cardinality))
			return false;
		const char8* category = group->getString8(classEntry(i, "Category").c_str());
		if(!category)
			return false;
		PClassInfoW::copyText(record.category, sizeof record.category, category);
		const char16* name = group->getString16(classEntry(i, "Name").c_str());
		// One refused name keeps out the whole module, not just this class.
		if(!name || isRefusedName(name))
			return false;
		PClassInfoW::copyText(record.name, 64, name);
		record.classFlags = uint32(group->getIntValue(classEntry(i, "ClassFlags").c_str()));
		PClassInfoW::copyText(record.subCategories, sizeof record.subCategories,
		                      group->getString8(classEntry(i, "SubCategories").c_str()));
		PClassInfoW::copyText(record.vendor, 64, group->getString16(classEntry(i, "Vendor").c_str()));
		PClassInfoW::copyText(record.version, 64, group->getString16(classEntry(i, "Version").c_str()));
		PClassInfoW::copyText(record.sdkVersion, 64, group->getString16(classEntry(i, "SdkVersion").c_str()));
		records.push_back(record);
	}

	// Only modules with an FNPath have a snapshot folder. The folder returned is owned here and is
	// released after the loop.
	FNPath* snapshotFolder = dynamic_cast<FNPath*>(module->getPath()) ? getSnapshotFolder(module->getPath()) : nullptr;
	String moduleFolder;
	getRelativeFolder(module->getPath(), moduleFolder);
	for(const PClassInfoW& record : records)
	{
		// The verdict is asked for here and not while reading, so that it takes account of classes
		// this loop has just added, such as a second record with the same id.
		int32 verdict = verdictFor(*this, record);
		if(verdict == 1)
			continue;
		// The old description goes before the new one is added, so the replaced class is not
		// listed beside its replacement.
		if(verdict == 0)
			removeComponent(record.classId());
		addPluginComponent(module, record, nullptr, architectures, snapshotFolder, moduleFolder, {}, nullptr);
		for(IClassInfoObserver* observer : ClassInfoObservers::list())
			observer->onClassRestored(module, record, group);
	}
	if(snapshotFolder)
		snapshotFolder->release();
	// True even when every record was passed over because the existing class was kept. storeModule
	// differs: it reports false when it registered nothing.
	return true;
}

// Registers the classes from the module's live factory and, when a group is given, writes what
// restoreModule reads later. With a null group the classes are registered all the same, and
// observers receive the null group.
bool FComponentRegistry::storeModule(FDefaults* group, FModuleBase* base)
{
	if(!base || !base->isTypeOf(FModule::kClassName, true))
		return false;
	auto* module = static_cast<FModule*>(base);
	if(isFailedModule(module->getPath()))
		return false;
	for(Listener* listener : listeners)
		listener->onModuleScanning(module);

	bool registered = false;
	IPluginFactory* factory = module->getFactory(true);
	int32 count = factory ? factory->countClasses() : 0;
	if(factory && count > 0)
	{
		PFactoryInfo info;
		std::memset(&info, 0, sizeof info);
		factory->getFactoryInfo(&info);
		module->setFactoryInfo(info);
		uint32 architectures = 0;
		bool haveArchitectures = module->getArchitectures(architectures);
		// These values are written before the category check, so a module refused just below still
		// leaves them in the group.
		if(group)
		{
			group->setString8("Vendor", moduleFieldText(info.vendor, sizeof info.vendor).c_str());
			group->setString8("Url", moduleFieldText(info.url, sizeof info.url).c_str());
			group->setString8("Email", moduleFieldText(info.email, sizeof info.email).c_str());
			group->setInt("Flags", info.flags);
			// The -1 marks a module whose classes are not to be cached; restoreModule treats any
			// count of 0 or less as nothing to restore.
			group->setInt("NumClasses", (info.flags & PFactoryInfo::kClassesDiscardable) ? -1 : count);
			if(haveArchitectures)
				group->setInt("Archi", int32(architectures));
		}
		// Leaves before the further interfaces and the snapshot folder are fetched, so only the
		// use has to be given back. The path is not added to the failed modules on this way out.
		if(!(info.flags & PFactoryInfo::kWide) && !checkCategories(factory))
		{
			module->releaseUse();
			return false;
		}
		auto* extended = queryFace<IPluginFactory2>(factory);
		auto* wide = queryFace<IPluginFactory3>(factory);
		FNPath* snapshotFolder = dynamic_cast<FNPath*>(module->getPath()) ? getSnapshotFolder(module->getPath()) : nullptr;
		String moduleFolder;
		getRelativeFolder(module->getPath(), moduleFolder);
		for(int32 i = 0; i < factory->countClasses(); i++)
		{
			PClassInfoW record;
			readRecord(factory, extended, wide, i, record);
			if(!record.classId().isValid())
				continue;
			int32 verdict = verdictFor(*this, record);
			if(verdict == 1)
				continue;
			if(verdict == 0)
				removeComponent(record.classId());
			if(group && !(info.flags & PFactoryInfo::kClassesDiscardable))
			{
				// Room for 32 hex digits and the terminator, the form parseId expects when the
				// entry is read back.
				char8 id[33];
				record.classId().toString(id);
				group->setString16(classEntry(i, "CID").c_str(), ComponentText::fromUtf8(id).c_str());
				group->setInt(classEntry(i, "Cardinality").c_str(), record.cardinality);
				group->setString8(classEntry(i, "Category").c_str(), moduleFieldText(record.category, 32).c_str());
				group->setString16(classEntry(i, "Name").c_str(), moduleFieldText(record.name, 64).c_str());
				group->setInt(classEntry(i, "ClassFlags").c_str(), int32(record.classFlags));
				group->setString8(classEntry(i, "SubCategories").c_str(), moduleFieldText(record.subCategories, 128).c_str());
				group->setString16(classEntry(i, "Vendor").c_str(), moduleFieldText(record.vendor, 64).c_str());
				group->setString16(classEntry(i, "Version").c_str(), moduleFieldText(record.version, 64).c_str());
				group->setString16(classEntry(i, "SdkVersion").c_str(), moduleFieldText(record.sdkVersion, 64).c_str());
			}
			addPluginComponent(module, record, nullptr, architectures, snapshotFolder, moduleFolder, {}, nullptr);
			// addPluginComponent returns nothing and has given its reference away, so the
			// description is looked up again. The pointer is borrowed and serves only the listener
			// calls below.
			FComponentDescription* description =
			    findDescription(record.classId(), moduleFieldText(record.category, sizeof record.category).c_str());
			for(Listener* listener : listeners)
				listener->onComponentRegistered(module, description);
			for(IClassInfoObserver* observer : ClassInfoObservers::list())
				observer->onClassScanned(module, record, group);
			registered = true;
		}
		// These interfaces come from the module's own factory, so they are released before the use
		// of the module is given up.
		releaseFace(extended);
		releaseFace(wide);
		if(snapshotFolder)
			snapshotFolder->release();
		module->releaseUse();
	}
	else
		module->releaseUse();
	if(registered)
		return true;
	// Reached when there is no factory, no class, or no class that was registered, for example
	// because all existing ones were kept. The clone belongs to the list; a module without a path
	// cannot be remembered and may be tried again.
	if(module->getPath())
		failedModules().push_back(static_cast<FPath*>(module->getPath()->clone()));
	return false;
}

// Serves only factories that a listed module already holds. Returns 2 when no module holds this
// one, and 0 otherwise, even if every class was passed over. classInfoProvider may be null.
int32 FComponentRegistry::registerFactory(FUnknown* factoryObject, FUnknown* classInfoProvider)
{
	FModule* module = nullptr;
	for(FModuleBase* candidate : modules)
		if(candidate->isTypeOf(FModule::kClassName, true))
		{
			IPluginFactory* held = static_cast<FModule*>(candidate)->getFactory(false);
			// Identity is a comparison of FUnknown pointers, so the caller must pass the very
			// pointer the module holds. getFactory(false) is not paired with releaseUse anywhere
			// in this method.
			if(held && static_cast<FUnknown*>(held) == factoryObject)
			{
				module = static_cast<FModule*>(candidate);
				break;
			}
		}
	if(!module)
		return 2;
	IPluginFactory* factory = module->getFactory(false);
	uint32 architectures = 0;
	module->getArchitectures(architectures);
	auto* extended = queryFace<IPluginFactory2>(factory);
	auto* wide = queryFace<IPluginFactory3>(factory);
	auto* provider = queryFace<IPluginClassInfoProvider>(classInfoProvider);
	int32 count = factory->countClasses();
	for(int32 i = 0; i < count; i++)
	{
		PClassInfoW record;
		readRecord(factory, extended, wide, i, record);
		if(!record.classId().isValid())
			continue;
		int32 verdict = verdictFor(*this, record);
		if(verdict == 1)
			continue;
		if(verdict == 0)
			removeComponent(record.classId());
		// Declared inside the loop so that each class starts with zeroed buffers and cannot pick
		// up the texts of the class before it.
		char16 pathText[IPluginClassInfoProvider::kTextSize] = {};
		char16 folderText[IPluginClassInfoProvider::kTextSize] = {};
		bool havePath = provider && provider->getModulePath(&record, pathText, IPluginClassInfoProvider::kTextSize) == ResultOk;
		bool haveFolder =
		    provider && provider->getModuleFolder(&record, folderText, IPluginClassInfoProvider::kTextSize) == ResultOk;
		// Ends the texts even if the provider filled its buffer to the last character.
		pathText[IPluginClassInfoProvider::kTextSize - 1] = 0;
		folderText[IPluginClassInfoProvider::kTextSize - 1] = 0;
		auto* component = new FPluginComponent(module, record, havePath ? pathText : nullptr, architectures, nullptr);
		component->setModuleFolder(haveFolder ? std::u16string(folderText) : std::u16string());
		addComponent(component);
	}
	releaseFace(extended);
	releaseFace(wide);
	releaseFace(provider);
	return 0;
}

// Everything is checked before the first class is registered, so a false result leaves the
// registered classes and the module list as they were. Every exit after the module is made either
// releases it or puts it in the list.
bool FComponentRegistry::registerModuleInfo(const ModuleInformation& information)
{
	const char8* pathText = information.path ? information.path : "";
	FNPath* path = new FNPath(std::string(pathText), FPath::kPackage);
	for(Listener* listener : listeners)
		if(!listener->acceptModule(path))
		{
			path->release();
			return false;
		}
	auto* module = new FModule(path);
	path->release();
	// A module equal to one already listed is refused, so describing the same module twice fails
	// the second time.
	for(FModuleBase* listed : modules)
		if(listed->isEqual(module))
		{
			module->release();
			return false;
		}
	PFactoryInfo info;
	std::memset(&info, 0, sizeof info);
	PClassInfoW::copyText(info.vendor, sizeof info.vendor, information.vendor);
	PClassInfoW::copyText(info.url, sizeof info.url, information.url);
	PClassInfoW::copyText(info.email, sizeof info.email, information.email);
	info.flags = information.flags;
	module->setFactoryInfo(info);
	if(!(info.flags & PFactoryInfo::kWide))
	{
		IPluginFactory* factory = module->getFactory(true);
		bool accepted = factory && checkCategories(factory);
		module->releaseUse();
		if(!accepted)
		{
			module->release();
			return false;
		}
	}
	// Listeners are told before the class entries are checked, so this call may still be followed
	// by a false result.
	for(Listener* listener : listeners)
		listener->onModuleRestored(module);
	if(information.classes.empty())
	{
		module->release();
		return false;
	}

	// The snapshot pointer is borrowed from the caller's information and is used only until this
	// call returns; the record and further ids are copies.
	struct Entry
	{
		PClassInfoW record;
		const char8* snapshot;
		std::vector<FUID> further;
	};
	std::vector<Entry> entries;
	for(const ModuleClassEntry& source : information.classes)
	{
		Entry entry{};
		std::memset(&entry.record, 0, sizeof entry.record);
		FUID id;
		if(!parseId(source.classId, id))
		{
			module->release();
			return false;
		}
		// An entry without a class id is passed over before anything else of it is looked at.
		if(!id.isValid())
			continue;
		std::u16string name = ComponentText::fromUtf8(source.name);
		if(!source.category || !source.name || isRefusedName(name.c_str()))
		{
			module->release();
			return false;
		}
		PClassInfoW& record = entry.record;
		record.setClassId(id);
		record.cardinality = source.cardinality;
		PClassInfoW::copyText(record.category, sizeof record.category, source.category);
		PClassInfoW::copyText(record.name, 64, name.c_str());
		record.classFlags = uint32(source.classFlags);
		PClassInfoW::copyText(record.subCategories, sizeof record.subCategories, source.subCategories);
		copyUtf8(record.vendor, 64, source.vendor);
		copyUtf8(record.version, 64, source.version);
		copyUtf8(record.sdkVersion, 64, source.sdkVersion);
		entry.snapshot = source.snapshotPath;
		for(const char8* further : source.furtherClassIds)
		{
			FUID furtherId;
			// A malformed further id is dropped silently, whereas a malformed class id above
			// rejects the whole description.
			if(parseId(further, furtherId))
				entry.further.push_back(furtherId);
		}
		entries.push_back(std::move(entry));
	}

	// Nothing is written to the group here; it is fetched only to be passed to the observers.
	FDefaults* group = getCacheDefaults(module->getPath()).first;
	for(Entry& entry : entries)
	{
		const PClassInfoW& record = entry.record;
		int32 verdict = verdictFor(*this, record);
		if(verdict == 1)
			continue;
		if(verdict == 0)
			removeComponent(record.classId());
		std::u16string snapshot = ComponentText::fromUtf8(entry.snapshot);
		String moduleFolder;
		getRelativeFolder(module->getPath(), moduleFolder);
		// snapshot.c_str() is never null, so an entry without a picture gets none and no folder is
		// searched. Moving the further ids out is fine because each entry is visited once.
		addPluginComponent(module, record, nullptr, information.architectures, nullptr, moduleFolder,
		                   std::move(entry.further), snapshot.c_str());
		for(IClassInfoObserver* observer : ClassInfoObservers::list())
			observer->onClassRestored(module, record, group);
	}
	// The list takes over the reference from the module's creation, so there is no release on this
	// path.
	modules.push_back(module);
	return true;
}

int32 FComponentRegistry::scanComponentFolders()
{
	int32 count = 0;
	for(int16 domain : {SystemFolders::kLocalDomain, SystemFolders::kUserDomain})
	{
		FNPath* folder = SystemFolders::findFolder(domain, SystemFolders::kApplicationSupportFolderType);
		if(!folder)
			continue;
		// Gives "Quillmark/Components" below Application Support. A domain without that folder
		// adds nothing to the count and does not stop the scan of the other.
		folder->descend(u"Quillmark", FPath::kFolder);
		folder->descend(u"Components", FPath::kFolder);
		if(Host::isDirectory(folder->getPosixText().c_str()))
			count += scanFolder(folder, nullptr);
		folder->release();
	}
	return count;
}

// The caller owns the folder returned. A file "Foo/Contents/x86_64-win/Foo.dll" first goes up to
// "x86_64-win", then two more levels to "Foo", and the snapshot folders are added there. A file in
// any other folder starts from the folder that holds it, and a path that is not a file starts from
// itself.
FNPath* FComponentRegistry::getSnapshotFolder(FPath* modulePath)
{
	if(!modulePath)
		return nullptr;
	auto* folder = new FNPath(*modulePath);
	if((folder->getPathType() & 0xFF) == FPath::kFile)
	{
		folder->ascend();
		String name(folder->getName());
		if(name.compare(String(u"x86_64-win"), kCaseSensitive) == 0)
		{
			folder->ascend();
			folder->ascend();
		}
	}
	// The start may still carry the type of a file or package; from here on it is the folder the
	// next three names are added to.
	folder->setPathType(FPath::kFolder);
	folder->descend(u"Rodarids", FPath::kFolder);
	folder->descend(u"Resources", FPath::kFolder);
	folder->descend(u"Snapshots", FPath::kFolder);
	if(!Host::isDirectory(folder->getPosixText().c_str()))
	{
		folder->release();
		return nullptr;
	}
	return folder;
}

String FComponentRegistry::getSnapshotFile(const FUID& classId, FNPath* folder)
{
	if(!folder)
		return String();
	char8 id[33];
	classId.toString(id);
	// The name is the 32 digits of the id followed by "_snapshot.png". The digits keep the case
	// toString writes, which matters on case-sensitive file systems.
	std::string name = std::string(id) + "_snapshot.png";
	FNPath file(ComponentText::fromUtf8(name.c_str()).c_str(), *folder, FPath::kFile);
	// The file is opened as a test, so a text that is not empty names a picture that could be read
	// at this moment.
	if(!Host::canOpenForReading(file.getPosixText().c_str()))
		return String();
	String text;
	file.getPlatformPath(text);
	return text;
}

} // namespace Quillmark
