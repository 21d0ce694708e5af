/*
 * Stores windows into attributes and brings them back, for window factories in general and for
 * panels with an extra user state. Both restore paths end in prepareWindow, which applies the
 * attributes and opens the window.
 */
#include "gui/workspace/UWindowFactory.h"

#include "archive/FAttributes.h"
#include "gui/app/UBaseView.h"
#include "gui/window/UWindow.h"
#include "gui/workspace/UWindowManager.h"

namespace Quillmark {

SW_DEFINE_ABSTRACT_CLASS(UWindowFactory, CmObject)
SW_DEFINE_ABSTRACT_CLASS(UPanelFactory, UWindowFactory)

UWindowFactory::UWindowFactory()
{
	// Runs in the base constructor, when virtual calls on this object do not yet reach the derived
	// class. Copies register themselves as well.
	UWindowManager::getInstance()->addFactory(this);
}

UWindowFactory::UWindowFactory(const UWindowFactory& other) : CmObject(other)
{
	UWindowManager::getInstance()->addFactory(this);
}

bool UWindowFactory::storeWindowState(UWindow* window, FAttributes& attributes, CmObject* context)
{
	if(!window || !canStoreWindow(window, context))
		return false;
	return window->storeAttributes(attributes);
}

void UWindowFactory::prepareWindow(UWindow& window, FAttributes& attributes)
{
	// Updates are gathered while attributes are applied. If the caller was already collecting, the
	// flag stays on and the update is left to the caller.
	bool collecting = window.isCollectingUpdates();
	window.setCollectUpdates(true);
	bool restored = window.restoreAttributesIfCurrent(attributes);
	// Falls back to position and size alone when the full attributes are not accepted.
	if(!restored)
		restored = window.restorePositionAndSize(attributes);
	if(restored)
		window.setAppliedDefaults(true);
	window.setCollectUpdates(collecting);
	if(!collecting)
		window.updateWindow();
	window.open();
}

UWindow* UWindowFactory::createWindowFromState(FAttributes& attributes, CmObject* context)
{
	UWindow* window = createWindow(context);
	if(window)
		prepareWindow(*window, attributes);
	return window;
}

bool UWindowFactory::restoreWindowState(UWindow* window, FAttributes& attributes)
{
	if(!window)
		return false;
	IPtr<UWindow> keep(window);
	prepareWindow(*window, attributes);
	return true;
}

namespace UWindowFactoryDetail {

// The first base view (depth first) that is its own window's base view.
UBaseView* findOwnBaseView(UView* view, UWindow* window)
{
	if(!view)
		return nullptr;
	// A base view belonging to another window is passed over, but its children are still searched.
	if(auto* base = objectCast<UBaseView>(static_cast<CmObject*>(view)))
		if(base->getOwnWindow() == window)
			return base;
	for(int32 i = 0; i < view->getChildCount(); i++)
		if(UBaseView* found = findOwnBaseView(view->getChild(i), window))
			return found;
	return nullptr;
}

} // namespace UWindowFactoryDetail

bool UPanelFactory::storeWindowState(UWindow* window, FAttributes& attributes, CmObject* context)
{
	if(!window || !canStoreWindow(window, context) || !window->storeAttributes(attributes))
		return false;
	if(UBaseView* base = UWindowFactoryDetail::findOwnBaseView(window, window))
		attributes.setInt64(kUserStateKey, base->getWindowState());
	return true;
}

UWindow* UPanelFactory::createWindowFromState(FAttributes& attributes, CmObject* context)
{
	userState = -1;
	int64 stored = 0;
	// A value outside the int32 range, such as 3000000000, is ignored and leaves -1, meaning no
	// state. The member is set before createPanel, which can read it.
	if(attributes.getInt64(kUserStateKey, stored) && stored >= INT32_MIN && stored <= INT32_MAX)
		userState = int32(stored);
	IPtr<UWindow> window = findPanel(context);
	if(window)
	{
		UBaseView* base = window->getContentBaseView();
		// The switch may answer another window, or null, so its result replaces the panel found.
		if(base && userState >= 0 && userState != base->getWindowState())
			window = base->setWindowState(UBaseView::kRestore, 1, 1, nullptr, userState);
	}
	else
		window = owned(createPanel(context));
	if(!window)
		return nullptr;
	userState = -1;
	prepareWindow(*window, attributes);
	// A found panel gained a reference above and a new one came with its own, so the caller gets
	// one either way.
	return window.detach();
}

} // namespace Quillmark
