#include "components/FPluginComponent.h"

#include "components/FModule.h"
#include "files/FNPath.h"

#include <algorithm>
#include <cstring>

namespace Quillmark {

namespace {

struct WrapperList
{
	std::vector<FPluginWrapper*> wrappers;
	~WrapperList()
	{
		while(!wrappers.empty())
		{
			wrappers.back()->release();
			wrappers.pop_back();
		}
	}
};

WrapperList& wrapperList()
{
	static WrapperList list;
	return list;
}

std::vector<IClassInfoObserver*>& observerList()
{
	static std::vector<IClassInfoObserver*> observers;
	return observers;
}

template <class Char>
std::basic_string<Char> pluginFieldText(const Char* field, size_t size)
{
	size_t length = 0;
	while(length < size && field[length])
		length++;
	return std::basic_string<Char>(field, length);
}

FNPath* pathOf(const char16* text)
{
	if(!text || !*text)
		return nullptr;
	return new FNPath(text, FPath::kFile);
}

bool supports(FUnknown* object, const FUID& iid)
{
	void* face = nullptr;
	if(!object || object->queryInterface(iid, &face) != ResultOk || !face)
		return false;
	static_cast<FUnknown*>(face)->release();
	return true;
}

} // namespace

FPluginComponent::FPluginComponent(FModule* module, const PClassInfoW& record, const char16* modulePath,
                                   uint32 architectures, const char16* snapshot, std::vector<FUID> compatible)
: FComponentDescription(static_cast<const char8*>(nullptr), static_cast<const char16*>(nullptr), nullptr,
                        kManyInstances, nullptr),
  module(module), ownModulePath(pathOf(modulePath)), snapshotPath(pathOf(snapshot)),
  compatibleClassIds(std::move(compatible))
{
	takeRecord(record);
	cardinality = record.cardinality == 1 ? 1 : kManyInstances;
	this->architectures = architectures;
	vendor = pluginFieldText(record.vendor, 64);
	if(vendor.empty() && module)
		vendor = ComponentText::fromUtf8(pluginFieldText(module->getFactoryInfo().vendor, 64).c_str());
	if(!vendor.empty() && module)
	{
		const PFactoryInfo& info = module->getFactoryInfo();
		url = ComponentText::fromUtf8(pluginFieldText(info.url, sizeof info.url).c_str());
		email = ComponentText::fromUtf8(pluginFieldText(info.email, sizeof info.email).c_str());
	}
}

FPluginComponent::FPluginComponent(const FPluginComponent& other)
: FComponentDescription(other), module(other.module), ownModulePath(other.ownModulePath),
  snapshotPath(other.snapshotPath), vendor(other.vendor), url(other.url), email(other.email),
  instances(other.instances), compatibleClassIds(other.compatibleClassIds)
{
	if(ownModulePath)
		ownModulePath->addRef();
	if(snapshotPath)
		snapshotPath->addRef();
}

FPluginComponent::~FPluginComponent()
{
	if(ownModulePath)
		ownModulePath->release();
	if(snapshotPath)
		snapshotPath->release();
}

std::u16string_view FPluginComponent::getModuleName() const
{
	moduleName.clear();
	if(FNPath* path = getModulePath())
	{
		String name(path->getName());
		moduleName = name.text16() ? name.text16() : u"";
		path->release();
	}
	return moduleName;
}

FNPath* FPluginComponent::getModulePath() const
{
	FNPath* result = ownModulePath;
	if(!result && module)
		result = dynamic_cast<FNPath*>(module->getPath());
	if(result)
		result->addRef();
	return result;
}

FNPath* FPluginComponent::getSnapshotPath() const
{
	if(snapshotPath)
		snapshotPath->addRef();
	return snapshotPath;
}

bool FPluginComponent::isNonDiscardable() const
{
	return module && (module->getFactoryInfo().flags & PFactoryInfo::kComponentNonDiscardable);
}

FUnknown* FPluginComponent::makeRawInstance()
{
	if(!module)
		return nullptr;
	IPluginFactory* factory = module->getFactory(true);
	if(!factory)
		return nullptr;
	module->acquireUse();
	void* instance = nullptr;
	tresult result = factory->createInstance(reinterpret_cast<const char8*>(classId.bytes()),
	                                         reinterpret_cast<const char8*>(FUnknown::iid.bytes()), &instance);
	if(result != ResultOk || !instance)
	{
		module->releaseUse();
		return nullptr;
	}
	return static_cast<FUnknown*>(instance);
}

FUnknown* FPluginComponent::createInstance(FUnknown* context)
{
	FUnknown* instance = makeRawInstance();
	if(!instance)
		return nullptr;
	// The wrapper object gives the module its use back when it ends.
	auto* wrapper = new CmDelegatingUnknown(instance, module);
	instance->release();
	FUnknown* wrapperObject = static_cast<IDependent*>(wrapper);
	const std::vector<FPluginWrapper*>& wrappers = PluginWrappers::list();
	if(wrappers.empty())
	{
		available = true;
		return wrapperObject;
	}
	bool failed = false;
	for(FPluginWrapper* entry : wrappers)
	{
		bool matches = (!entry->category.empty() && entry->category == category) ||
		               (entry->interfaceId.isValid() && supports(instance, entry->interfaceId));
		if(!matches || !entry->function)
			continue;
		if(FUnknown* result = entry->function(wrapperObject, this, context))
		{
			available = true;
			return result;
		}
		failed = true;
	}
	if(failed)
	{
		wrapperObject->release();
		return nullptr;
	}
	available = true;
	return wrapperObject;
}

FUnknown* FPluginComponent::createObject(bool wrap)
{
	FUnknown* instance = makeRawInstance();
	if(!instance)
		return nullptr;
	if(wrap)
	{
		auto* wrapper = new CmDelegatingUnknown(instance, module);
		instance->release();
		return static_cast<IDependent*>(wrapper);
	}
	instances.push_back(instance);
	return instance;
}

bool FPluginComponent::takeInstance(FUnknown* canonical)
{
	auto it = std::find(instances.begin(), instances.end(), canonical);
	if(it == instances.end())
		return false;
	instances.erase(it);
	return true;
}

void FPluginComponent::releaseModuleUse()
{
	if(module)
		module->releaseUse();
}

bool FPluginComponent::setModuleKeepLoaded(bool state)
{
	if(!module)
		return false;
	module->setKeepLoaded(state);
	return true;
}

namespace PluginWrappers {

void registerWrapper(const char8* category, PluginWrappingFunction function)
{
	wrapperList().wrappers.push_back(new FPluginWrapper(category, FUID(), function));
}

void registerWrapper(const FUID& interfaceId, PluginWrappingFunction function)
{
	wrapperList().wrappers.push_back(new FPluginWrapper("", interfaceId, function));
}

FUnknown* wrapObject(FUnknown* object)
{
	for(FPluginWrapper* entry : wrapperList().wrappers)
	{
		if(!entry->interfaceId.isValid() || !supports(object, entry->interfaceId))
			continue;
		auto* temporary = new CmDelegatingUnknown(object, nullptr);
		FUnknown* result =
		    entry->function ? entry->function(static_cast<IDependent*>(temporary), nullptr, nullptr) : nullptr;
		temporary->release();
		return result;
	}
	return nullptr;
}

const std::vector<FPluginWrapper*>& list()
{
	return wrapperList().wrappers;
}

} // namespace PluginWrappers

namespace ClassInfoObservers {

void addClassInfoObserver(IClassInfoObserver* observer)
{
	observerList().push_back(observer);
}

void removeClassInfoObserver(IClassInfoObserver* observer)
{
	auto& observers = observerList();
	auto it = std::find(observers.begin(), observers.end(), observer);
	if(it != observers.end())
		observers.erase(it);
}

const std::vector<IClassInfoObserver*>& list()
{
	return observerList();
}

} // namespace ClassInfoObservers

} // namespace Quillmark
