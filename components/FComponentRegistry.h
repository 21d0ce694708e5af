#pragma once
// The process-wide registry of creatable components, grouped by category: classes compiled into
// the program register at start-up, plug-in modules through the module manager. Other code
// finds and creates components by category and index, by category and name, or by class id.

#include "components/FComponentDescription.h"
#include "components/FModuleManager.h"
#include "components/PluginFactory.h"

#include <map>
#include <string>
#include <vector>

namespace Quillmark {

class FDefaults;
class FModule;
class FNPath;
class FPath;
struct PClassInfoW;

// A module described without loading it (registerModuleInfo). Texts may be null (missing).
struct ModuleClassEntry
{
	const char8* classId = nullptr;
	int32 cardinality = 0;
	const char8* category = nullptr;
	const char8* name = nullptr;
	int32 classFlags = 0;
	const char8* subCategories = nullptr;
	const char8* vendor = nullptr;
	const char8* version = nullptr;
	const char8* sdkVersion = nullptr;
	const char8* snapshotPath = nullptr;
	std::vector<const char8*> furtherClassIds;
};

struct ModuleInformation
{
	const char8* path = nullptr;
	const char8* vendor = nullptr;
	const char8* url = nullptr;
	const char8* email = nullptr;
	int32 flags = 0;
	std::vector<ModuleClassEntry> classes;
	uint32 architectures = 0;
};

// The registry's interface for code that holds only interfaces; ClassFactory makes it by its id.
class IComponentFactory : public FUnknown
{
public:
	SW_INTERFACE_IID(0x7EA3DDA1, 0x07904977, 0x97A48588, 0xC1B71185)

	virtual int32 countClasses(const char8* category) = 0;
	// The UTF-8 name, kept for the life of the process; null when there is none.
	virtual const char8* getClassName(const char8* category, int32 index) = 0;
	// category "UID" reads name as a class id of 32 hex digits.
	virtual FUnknown* createComponent(const char8* category, const char8* name) = 0;
	virtual void releaseComponent(FUnknown* object) = 0;
	virtual int32 registerFactory(FUnknown* factory, FUnknown* classInfoProvider) = 0;

protected:
	~IComponentFactory() = default;
};

namespace ComponentRegistry {

class IListener
{
public:
	virtual ~IListener() = default;
	// Before insertion; the availability is already set.
	virtual void onComponentAdded(FComponentDescription* description) = 0;
	virtual void onComponentRemoved(FComponentDescription* description) = 0;
	virtual void onModuleRestored(FModuleBase* module) = 0;
	virtual void onModuleScanning(FModuleBase* module) = 0;
	virtual void onComponentRegistered(FModuleBase* module, FComponentDescription* description) = 0;
	// False keeps the module at that path out.
	virtual bool acceptModule(FPath* path) = 0;
};

} // namespace ComponentRegistry

// Tests of a name for findMatching: an exact one and a looser one.
class IComponentNameMatcher
{
public:
	virtual ~IComponentNameMatcher() = default;
	virtual bool matches(const String& name) = 0;
	virtual bool matchesLoosely(const String& name, int32 flag) = 0;
};

class FComponentRegistry : public FModuleManager, public IComponentFactory
{
public:
	SW_OBJECT_CLASS(FComponentRegistry, FModuleManager)

	using Listener = ComponentRegistry::IListener;
	using DescriptionList = std::vector<FComponentDescription*>;

	// The process's registry; made on first use and alive until the process ends.
	static FComponentRegistry* instance();

	// A registry of its own (the process's one comes from instance()).
	FComponentRegistry();
	FComponentRegistry(const FComponentRegistry& other);
	~FComponentRegistry() override;

	// FUnknown: the process's registry counts no references.
	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override;
	uint32 release() override;
	CmObject* clone() const override { return new FComponentRegistry(*this); }

	// Registration; each returns true.
	bool registerCompiledIn(const char8* category, const char8* utf8Name, int32 cardinality,
	                        FComponentDescription::CreationFunction creation, const FUID& classId);
	bool registerComponent(const char8* category, const char16* name, FComponentDescription::CreationFunction creation,
	                       int32 cardinality, const FUID& classId);
	bool registerCompiledInClass(int32 cardinality, const char8* utf8Name, const char8* category, const FUID& classId,
	                             FCompiledInComponentDescription::CreateFunction create, void* userData);
	bool registerCompiledInClassInfo(const PClassInfoW& record, FCompiledInComponentDescription::CreateFunction create,
	                                 FCompiledInComponentDescription::ReleaseFunction release, void* userData);
	// Takes over the caller's reference.
	bool addComponent(FComponentDescription* description);
	void removeComponent(const FUID& classId);

	void addListener(Listener* listener);
	void removeListener(Listener* listener);
	bool hasListener(const Listener* listener) const;
	void addAcceptedCategory(const char8* category);
	void addRefusedName(const char16* name);
	// Stores the availability of every description of the category in the global settings.
	void saveAvailability(const char8* category);
	void releaseModules() override;
	// The application's teardown: from now on released modules keep their executables (other
	// threads may still run code of theirs), then every description and module goes. The
	// registry stays usable: registering again starts the categories anew.
	void terminate();

	// Look-ups; borrowed pointers, null when nothing matches. Categories match exactly.
	FComponentDescription* getDescription(const char8* category, int32 index) const;
	// The name is compared after lower-casing ASCII letters of both UTF-8 forms.
	FComponentDescription* findDescription(const char8* category, const char8* utf8Name) const;
	FComponentDescription* findDescription(const FUID& classId, const char8* category = nullptr) const;
	FComponentDescription* findDescriptionByNumber(const char8* category, int32 number) const;
	FComponentDescription* findMatching(const char8* category, IComponentNameMatcher& matcher) const;
	DescriptionList& findCompatible(DescriptionList& result, const char8* category, const FUID& classId) const;
	int32 getDescriptions(const char8* category, DescriptionList& list) const;

	std::u16string_view getName(const char8* category, int32 index) const;
	std::u16string_view getName(const FUID& classId) const;
	int32 getCardinality(const char8* category, int32 index) const;
	bool isAvailable(const FUID& classId) const;
	bool setModuleKeepLoaded(const FUID& classId, bool state);

	// Creation; the caller owns the result.
	FUnknown* createInstance(FUnknown* context, const FUID& classId);
	FUnknown* createByClassID(const FUID& classId, bool wrap);
	FUnknown* createInstanceAt(FUnknown* context, const char8* category, int32 index);
	FUnknown* createInstanceByClassName(FUnknown* context, const char8* category, const char8* utf8Name);
	FUnknown* createMatching(FUnknown* context, const char8* category, IComponentNameMatcher& matcher);
	// As above, kept only when the object is of the named class or derived from it.
	FUnknown* createTypedInstance(const char8* className, FUnknown* context, const FUID& classId);
	FUnknown* createTypedInstanceAt(const char8* className, FUnknown* context, const char8* category, int32 index);
	FUnknown* createTypedInstanceByName(const char8* className, FUnknown* context, const char8* category,
	                                    const char8* utf8Name);

	// IComponentFactory
	int32 countClasses(const char8* category) override;
	const char8* getClassName(const char8* category, int32 index) override;
	FUnknown* createComponent(const char8* category, const char8* name) override;
	void releaseComponent(FUnknown* object) override;
	int32 registerFactory(FUnknown* factory, FUnknown* classInfoProvider) override;

	// Versions as compared by checkReplacement: major, minor, sub, build.
	struct Version
	{
		uint32 part[4] = {0, 0, 0, 0};
		int32 compare(const Version& other) const;
	};
	static Version parseVersion(std::u16string_view text);
	// 2: register the new class; 0: replace the existing one; 1: keep the existing one.
	int32 checkReplacement(const FUID& classId, const char8* category, const char16* sdkVersion,
	                       const char16* version) const;

	// The settings group that keeps a category's availability.
	static std::string availabilityGroup(const char8* category);

	// Plug-in modules.
	FModuleBase* createModule(FPath* path) override;
	bool restoreModule(FDefaults* group, FModuleBase* module) override;
	bool storeModule(FDefaults* group, FModuleBase* module) override;
	bool registerModuleInfo(const ModuleInformation& information);
	// The "Components" folders of the local and then the user domain's Application Support.
	int32 scanComponentFolders();
	// True when the factory's classes all lie in accepted categories (or it has none).
	bool checkCategories(IPluginFactory* factory);
	// The bundle's "Rodarids/Resources/Snapshots" folder; null when it does not exist.
	FNPath* getSnapshotFolder(FPath* modulePath);
	// The class's snapshot picture in the folder, or an empty text.
	String getSnapshotFile(const FUID& classId, FNPath* folder);
	// Paths of modules that could not be stored; refused for the rest of the run.
	static bool isFailedModule(FPath* path);

private:
	void addPluginComponent(FModule* module, const PClassInfoW& record, const char16* modulePath,
	                        uint32 architectures, FNPath* snapshotFolder, const String& moduleFolder,
	                        std::vector<FUID> compatible, const char16* snapshotText);
	bool isRefusedName(const char16* name) const;

	using CategoryMap = std::map<std::string, DescriptionList>;

	const DescriptionList* listOf(const char8* category) const;
	FUnknown* keepTyped(FUnknown* object, const char8* className);

	CategoryMap categories;
	std::vector<Listener*> listeners;
	std::vector<String> acceptedCategories;
	std::vector<String> refusedNames;
	bool isStatic = false;
};

} // namespace Quillmark
