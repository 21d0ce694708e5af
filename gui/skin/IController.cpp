#include "gui/skin/IController.h"

namespace Quillmark {

FController::FController(const FController& other) : CmObject(other), objects(other.objects)
{
	for(auto& entry : objects)
		if(entry.second.owned && entry.second.object)
			entry.second.object->addRef();
}

FController::~FController()
{
	for(auto& entry : objects)
		if(entry.second.owned && entry.second.object)
			entry.second.object->release();
}

tresult FController::queryInterface(const FUID& iid, void** obj)
{
	SW_QUERY_INTERFACE(iid, obj, IController)
	return CmObject::queryInterface(iid, obj);
}

FUnknown* FController::getObject(const char8* name)
{
	auto found = objects.find(name ? name : "");
	return found == objects.end() ? nullptr : found->second.object;
}

bool FController::setObject(FUnknown* object, const char8* name, bool owned)
{
	std::string key(name ? name : "");
	if(object && owned)
		object->addRef();
	auto found = objects.find(key);
	if(found != objects.end())
	{
		if(found->second.owned && found->second.object)
			found->second.object->release();
		if(object)
			found->second = Entry{object, owned};
		else
			objects.erase(found);
	}
	else if(object)
		objects[key] = Entry{object, owned};
	return true;
}

} // namespace Quillmark
