// The controller's key dispatch, modifier state and quitting.

#include "gui/app/UController.h"

#include "base/FMessenger.h"
#include "base/UpdateHandler.h"
#include "gui/view/UViewCore.h"
#include "gui/app/UDesktop.h"
#include "gui/menus/UKeyCode.h"
#include "ui/platform/IEventHandler.h"
#include "ui/platform/IFactory.h"

#include <cmath>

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

void UController::setMouseDown(const Geometry::Point& position, uint32 buttons)
{
	mouseDownPosition = position;
	mouseDownButtons = buttons & 0xFFFF;
	dragStarted = false;
}

Point UController::getMouseDownPosition() const
{
	return {truncateToInt32(mouseDownPosition.x), truncateToInt32(mouseDownPosition.y)};
}

bool UController::getMousePosition(Geometry::Point& position) const
{
	UI::Platform::IEventHandler* handler = UI::Platform::getEventHandler();
	Geometry::Point where;
	if(!handler || !handler->getMousePosition(where) || !std::isfinite(where.x) || !std::isfinite(where.y))
		return false;
	position = where;
	return true;
}

bool UController::processEventOrMessages()
{
	UI::Platform::IEventHandler* handler = UI::Platform::getEventHandler();
	if(handler && handler->hasEventLoop() && handler->hasPendingEvent())
	{
		handler->processNextEvent();
		return !quitting;
	}
	if(FMessenger* messenger = FMessenger::instance())
		messenger->deliverMessages();
	if(UpdateHandler* updates = UpdateHandler::instance(false))
		updates->triggerDeferredUpdates();
	return true;
}

bool UController::quit(int32)
{
	quitting = true;
	UI::Platform::getEventHandler()->quit();
	return true;
}

} // namespace Quillmark
