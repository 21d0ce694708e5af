/*
 * Gives callers a factory that is never null: getFactory loads the installed pointer on each call
 * and falls back to the null platform, and the helpers go through it.
 */
#include "ui/platform/NoFactory.h"

#include "core/ComponentProvider.h"
#include "ui/platform/IEventHandler.h"
#include "ui/platform/MacFactory.h"

namespace Quillmark::UI::Platform {

NoFactory& NoFactory::instance()
{
	// Never destroyed, so that calls made while the process ends still find it.
	return Core::processStatic<NoFactory>();
}

IFactory* getFactory()
{
	if(IFactory* installed = MacFactory::get())
		return installed;
	return &NoFactory::instance();
}

IEventHandler* getEventHandler()
{
	return getFactory()->getEventHandler();
}

void announceModalPhase(bool entering)
{
	IEventHandler* handler = getEventHandler();
	void* object = nullptr;
	// A successful query carries a reference, which the release below gives back; a handler
	// without this face is skipped silently.
	if(!handler || handler->queryInterface(IModalStateHandler::iid, &object) != ResultOk || !object)
		return;
	auto* modal = static_cast<IModalStateHandler*>(object);
	modal->modalStateChanged(nullptr, entering);
	modal->release();
}

IControlFactory* getControlFactory()
{
	return getFactory()->getControlFactory();
}

} // namespace Quillmark::UI::Platform
