// The controller's platform key entry, the mouse press record, the mouse position and quitting.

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

// The modifiers are set before the key is dispatched, so that handlers asking getModifiers() see
// the state that came with this key.
bool UController::dispatchKeyDown(const UKeyCode& key)
{
	setModifiers(key.modifiers);
	return keyDown(key);
}

bool UController::dispatchKeyUp(const UKeyCode& key)
{
	setModifiers(key.modifiers);
	return keyUp(key);
}

void UController::setMouseDown(const Geometry::Point& position, uint32 buttons)
{
	mouseDownPosition = position;
	// Keeps the low 16 bits: 0x10001 is recorded as 0x0001.
	mouseDownButtons = buttons & 0xFFFF;
	// Negative means not yet counted. isDoubleClick() asks the platform on its first call and
	// keeps 1 or 2 here until the next press.
	mouseDownClickCount = -1;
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
	// On failure the caller's position is left untouched.
	if(!handler || !handler->getMousePosition(where) || !std::isfinite(where.x) || !std::isfinite(where.y))
		return false;
	position = where;
	return true;
}

// Does one step: a single pending event, or, with none pending, messages and deferred updates.
// False comes only after an event that left the controller quitting.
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

} // namespace Quillmark
