// The controller's key dispatch, modifier state and quitting.

#include "gui/app/UController.h"
#include "gui/app/UDesktop.h"
#include "gui/menus/UKeyCode.h"
#include "ui/platform/IEventHandler.h"
#include "ui/platform/IFactory.h"

namespace Quillmark {

namespace UControllerInputDetail {

UView* keyTarget()
{
	UDesktop* desktop = UDesktop::getInstance();
	if(!desktop)
		return nullptr;
	if(UView* focus = desktop->getDesktopFocusView())
		return focus;
	UWindow* window = desktop->getActiveWindow();
	if(!window)
		return nullptr;
	return window->getFocusView() ? window->getFocusView() : window;
}

template <class Call>
bool dispatchUpwards(Call call)
{
	IPtr<UView> view(keyTarget());
	while(view)
	{
		if(call(*view))
			return true;
		view = view->getParent();
	}
	return false;
}

} // namespace UControllerInputDetail

bool UController::dispatchKeyDown(const UKeyCode& key)
{
	setModifiers(key.modifiers);
	return UControllerInputDetail::dispatchUpwards([&key](UView& view) { return view.onKeyDown(key); });
}

bool UController::dispatchKeyUp(const UKeyCode& key)
{
	setModifiers(key.modifiers);
	return UControllerInputDetail::dispatchUpwards([&key](UView& view) { return view.onKeyUp(key); });
}

bool UController::quit(int32)
{
	quitting = true;
	UI::Platform::getEventHandler()->quit();
	return true;
}

} // namespace Quillmark
