#include "components/StandardPluginContext.h"

#include <algorithm>

namespace Quillmark {

namespace StandardPluginContext {

InterfaceContainer::InterfaceContainer() = default;

InterfaceContainer::~InterfaceContainer() = default;

void InterfaceContainer::addInterface(FUnknown* object)
{
	Base::Thread::FGuard guard(lock);
	objects.push_back(object);
}

void InterfaceContainer::removeInterface(FUnknown* object)
{
	Base::Thread::FGuard guard(lock);
	auto it = std::find(objects.begin(), objects.end(), object);
	if(it != objects.end())
		objects.erase(it);
}

tresult InterfaceContainer::queryInterface(const FUID& iid, void** obj)
{
	Base::Thread::FGuard guard(lock);
	for(FUnknown* object : objects)
		if(object && object->queryInterface(iid, obj) == ResultOk)
			return ResultOk;
	if(obj)
		*obj = nullptr;
	return ResultNoInterface;
}

InterfaceContainer* getInterfaceContainer()
{
	static InterfaceContainer container;
	return &container;
}

} // namespace StandardPluginContext

bool InterfaceProvider::addInterface(const FUID& iid, const Getter& getter)
{
	Getter copy(getter);
	return addInterface(iid, std::move(copy));
}

bool InterfaceProvider::addInterface(const FUID& iid, Getter&& getter)
{
	for(const Entry& entry : entries)
		if(entry.iid == iid)
			return false;
	entries.push_back({iid, std::move(getter)});
	return true;
}

bool InterfaceProvider::removeInterface(const FUID& iid)
{
	for(auto it = entries.begin(); it != entries.end(); ++it)
		if(it->iid == iid)
		{
			entries.erase(it);
			return true;
		}
	return false;
}

tresult InterfaceProvider::queryInterface(const FUID& iid, void** obj)
{
	for(const Entry& entry : entries)
		if(entry.iid == iid)
			return entry.getter ? entry.getter(iid, obj) : ResultNoInterface;
	if(fallback)
		return fallback(iid, obj);
	return ResultNoInterface;
}

} // namespace Quillmark
