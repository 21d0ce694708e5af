#include "components/FServiceManager.h"

#include "components/FComponentRegistry.h"
#include "components/StandardPluginContext.h"
#include "core/Logging.h"

#include <algorithm>
#include <atomic>

namespace Quillmark {

namespace {

std::atomic<FServiceManager*> gServiceManager{nullptr};

// The logging layer looks its component up among the running services.
FUnknown* findServiceForLogging(const FUID& classId)
{
	FServiceManager* manager = gServiceManager.load();
	return manager ? manager->findService(classId) : nullptr;
}

// Owns the process's service manager and releases it when the process ends.
struct ManagerHolder
{
	~ManagerHolder()
	{
		if(FServiceManager* manager = gServiceManager.exchange(nullptr))
		{
			Logging::Detail::setServiceFinder(nullptr);
			manager->release();
		}
	}
};

ManagerHolder& holder()
{
	static ManagerHolder made;
	return made;
}

} // namespace

FServiceManager::Service::Service(IPluginBase* face, FUnknown* instance, const FUID& classId)
: face(face), instance(instance), classId(classId)
{
}

FServiceManager::Service::~Service()
{
	if(face)
	{
		face->terminate();
		face->release();
		face = nullptr;
	}
	if(instance)
		instance->release();
}

bool FServiceManager::Service::stop()
{
	if(!face)
		return true;
	if(face->terminate() != ResultOk)
		return false;
	face->release();
	face = nullptr;
	return true;
}

void FServiceManager::create(bool withStandardScope)
{
	if(gServiceManager.load())
		return;
	holder();
	auto* made = new FServiceManager(withStandardScope);
	FServiceManager* expected = nullptr;
	if(!gServiceManager.compare_exchange_strong(expected, made))
	{
		made->release();
		return;
	}
	Logging::Detail::setServiceFinder(findServiceForLogging);
}

FServiceManager* FServiceManager::instance()
{
	return gServiceManager.load();
}

FServiceManager::FServiceManager(bool withStandardScope)
{
	if(withStandardScope)
		scopes.push_back({"Service", StandardPluginContext::getInterfaceContainer()});
}

FServiceManager::FServiceManager(const FServiceManager& other)
: CmObject(other), scopes(other.scopes), services(other.services), listeners(other.listeners)
{
	for(Service* service : services)
		service->addRef();
}

FServiceManager::~FServiceManager()
{
	listeners.clear();
	releaseAll();
	scopes.clear();
}

void FServiceManager::addScope(const char8* category, FUnknown* context)
{
	std::string name = category ? category : "";
	for(Scope& scope : scopes)
		if(scope.category == name)
		{
			if(context)
				scope.context = context;
			return;
		}
	scopes.push_back({name, context ? context : StandardPluginContext::getInterfaceContainer()});
}

void FServiceManager::addListener(IServiceListener* listener)
{
	listeners.push_back(listener);
}

void FServiceManager::removeListener(IServiceListener* listener)
{
	auto it = std::find(listeners.begin(), listeners.end(), listener);
	if(it != listeners.end())
		listeners.erase(it);
}

bool FServiceManager::startService(FComponentDescription* description, FUnknown* context)
{
	if(!description)
		return false;
	FUnknown* instance = description->createInstance(context);
	if(!instance)
		return false;
	void* face = nullptr;
	if(instance->queryInterface(IPluginBase::iid, &face) != ResultOk || !face)
	{
		instance->release();
		return false;
	}
	auto* base = static_cast<IPluginBase*>(face);
	for(IServiceListener* listener : listeners)
		listener->onServiceStarting(description, instance);
	tresult result = base->initialize(context);
	if(result == ResultOk)
	{
		services.push_back(new Service(base, instance, description->getClassID()));
		for(IServiceListener* listener : listeners)
			listener->onServiceStarted(description, instance);
		return true;
	}
	for(IServiceListener* listener : listeners)
		listener->onServiceFailed(description, result, instance);
	base->terminate();
	base->release();
	instance->release();
	return false;
}

int32 FServiceManager::startAll()
{
	int32 started = 0;
	FComponentRegistry* registry = FComponentRegistry::instance();
	for(const Scope& scope : std::vector<Scope>(scopes))
	{
		FComponentRegistry::DescriptionList list;
		registry->getDescriptions(scope.category.c_str(), list);
		for(FComponentDescription* description : list)
		{
			if(!description->isAvailable())
				continue;
			if(startService(description, scope.context))
				started++;
			else
				description->setAvailable(false);
		}
	}
	return started;
}

bool FServiceManager::start(const FUID& classId)
{
	if(findService(classId))
		return false;
	for(Service* service : services)
		if(service->classId == classId)
			return false;
	FComponentDescription* description = FComponentRegistry::instance()->findDescription(classId);
	if(!description)
		return false;
	for(const Scope& scope : std::vector<Scope>(scopes))
		if(scope.category == description->getCategory() && startService(description, scope.context))
			return true;
	return false;
}

bool FServiceManager::stop(const FUID& classId)
{
	for(auto it = services.begin(); it != services.end(); ++it)
	{
		Service* service = *it;
		if(service->classId != classId)
			continue;
		if(!service->stop())
			return false;
		services.erase(it);
		service->release();
		return true;
	}
	return false;
}

IPluginBase* FServiceManager::findService(const FUID& classId) const
{
	for(Service* service : services)
		if(service->classId == classId)
			return service->face;
	return nullptr;
}

void FServiceManager::releaseAll()
{
	while(!services.empty())
	{
		Service* service = services.back();
		services.pop_back();
		service->release();
	}
}

void FServiceManager::saveAvailability()
{
	for(const Scope& scope : scopes)
		FComponentRegistry::instance()->saveAvailability(scope.category.c_str());
}

} // namespace Quillmark
