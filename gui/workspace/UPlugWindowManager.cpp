#include "gui/workspace/UPlugWindowManager.h"

#include "base/ClassFactory.h"
#include "gui/window/IWindow.h"
#include "gui/window/UWindow.h"
#include "gui/workspace/UWindowManager.h"

#include <cstring>

namespace Quillmark {

SW_DEFINE_ABSTRACT_CLASS(UPlugWindowFactory, UWindowFactory)

// Plug-ins ask the host for this class by IWindowManager's identifier; it has no class name.
MetaClass UPlugWindowManager::classRecord(nullptr, newInstanceOf<UPlugWindowManager>, &IWindowManager::iid,
                                          &CmObject::classRecord);

UPlugWindowFactory::UPlugWindowFactory(IPlugWindowFactory* plugFactory) : plugFactory(plugFactory) {}

UPlugWindowFactory::UPlugWindowFactory(const UPlugWindowFactory& other)
: UWindowFactory(other), plugFactory(other.plugFactory)
{
}

const char8* UPlugWindowFactory::getFactoryId() const
{
	return plugFactory ? plugFactory->getFactoryId() : nullptr;
}

bool UPlugWindowFactory::isFactoryOf(UWindow* window)
{
	const char8* id = getFactoryId();
	return window && id && window->getWindowTypeName() == id;
}

bool UPlugWindowFactory::acceptsWindow(UWindow* window, CmObject* context)
{
	if(!plugFactory)
		return false;
	return plugFactory->acceptWindow(window ? window->getWindowFace() : nullptr) == ResultOk;
}

UWindow* UPlugWindowFactory::createWindow(CmObject* context)
{
	if(!plugFactory)
		return nullptr;
	FUnknown* made = plugFactory->createWindow();
	if(!made)
		return nullptr;
	UWindow* window = objectCast<UWindow>(made);
	if(window)
		return window;
	// Anything else the plug-in made is nobody's: it goes here instead of leaking.
	made->release();
	return nullptr;
}

tresult UPlugWindowManager::queryInterface(const FUID& iid, void** obj)
{
	SW_QUERY_INTERFACE(iid, obj, IWindowManager)
	return CmObject::queryInterface(iid, obj);
}

tresult UPlugWindowManager::registerFactory(IPlugWindowFactory* plugFactory)
{
	if(!plugFactory)
		return ResultInvalidArgument;
	// The manager's registry holds the new factory; this reference goes.
	IPtr<UPlugWindowFactory> factory = owned(new UPlugWindowFactory(plugFactory));
	return ResultOk;
}

tresult UPlugWindowManager::unregisterFactory(IPlugWindowFactory* plugFactory)
{
	const char8* id = plugFactory ? plugFactory->getFactoryId() : nullptr;
	UWindowManager* manager = UWindowManager::getInstance();
	UWindowFactory* factory = id ? manager->findFactoryById(id) : nullptr;
	// The registry's removal drops the registry's own reference, the only one there is.
	if(!factory || !manager->removeFactory(factory))
		return ResultFalse;
	return ResultOk;
}

} // namespace Quillmark
