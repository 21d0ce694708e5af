/*
 * Builds zone contents from skin templates and carries a window's zone state from registration to
 * detaching. The window operations go through the shared context, in the order register, attach,
 * restore, then store and detach. Restoring tries one source after another until one succeeds, and
 * storing writes the named default set that comes second in that chain.
 */
#include "gui/zones/UViewCreator.h"

#include "archive/FAttributes.h"
#include "gui/skin/UIWizard.h"
#include "gui/window/UWindow.h"
#include "gui/workspace/UWindowManager.h"
#include "gui/zones/WindowZonesHandler.h"

namespace Quillmark::WindowZones {

UViewCreator::~UViewCreator()
{
	if(Handler* handler = Handler::instance())
		handler->forgetCreator(this);
}

UView* UViewCreator::createView(const char8* rodaridId)
{
	// Works only while a wizard is current; without one, or without an identifier, the result is
	// null.
	UIWizard* wizard = UIWizard::getCurrentWizard();
	if(!wizard || !rodaridId)
		return nullptr;
	UView* view = wizard->createView(rodaridId, controller, nullptr);
	return view ? UIWizard::collapseSingleChildContainer(view) : nullptr;
}

IWidgetProps* UViewCreator::registerWindow(const char8* windowId)
{
	return getContext()->registerWindow(windowId, windowId);
}

IWidgetProps* UViewCreator::registerWindow(const char8* windowId, const char8* storageName)
{
	return getContext()->registerWindow(windowId, storageName);
}

void UViewCreator::unregisterWindow(const char8* windowId)
{
	getContext()->unregisterWindow(windowId);
}

void UViewCreator::attach(UView* window)
{
	if(!window)
		return;
	// The hook runs before the context attaches the window, so a derived creator can prepare for
	// it.
	onAttach();
	getContext()->attach(this, window);
}

void UViewCreator::storeAndDetach(UView* window)
{
	if(!window)
		return;
	IContext* context = getContext();
	IPtr<FAttributes> attributes = owned(new FAttributes);
	// State and storage name are read while the window is still attached; detach has to come last.
	context->saveState(window, *attributes);
	std::string name = context->getStorageName(window);
	UWindow::setNamedDefaultAttributes(name.c_str(), attributes);
	context->detach(window);
}

void UViewCreator::saveState(UView* window, FAttributes& attributes)
{
	if(window)
		getContext()->saveState(window, attributes);
}

void UViewCreator::restoreState(UView* window, FAttributes& attributes)
{
	if(!window)
		return;
	IPtr<UView> keep(window);
	IContext* context = getContext();
	// Only the first attempt runs suspended, and the suspension ends whether or not it succeeded.
	context->setSuspended(true);
	bool restored = context->restoreState(window, attributes);
	context->setSuspended(false);
	if(restored)
		return;
	std::string name = context->getStorageName(window);
	if(FAttributes* named = UWindow::getNamedDefaultAttributes(name.c_str()))
	{
		IPtr<FAttributes> held(named);
		if(context->restoreState(window, *held))
			return;
	}
	if(auto* asWindow = objectCast<UWindow>(static_cast<CmObject*>(window)))
		if(UWindowManager* manager = UWindowManager::getInstance())
			if(IPtr<FAttributes> workspace = manager->getDefaultWindowState(asWindow))
				if(context->restoreState(window, *workspace))
					return;
	// Reached only when no source could restore the window.
	context->reopenLinkedRodarids(window);
	context->fitWindow(window);
}

} // namespace Quillmark::WindowZones
