/*
 * Asks the desktop for the active window and returns it directly, unless it is a popup, when the
 * controller of its content is used to look up the window instead; a failed step gives null.
 */
#include "gui/zones/WindowAccessor.h"

#include "gui/app/UBaseView.h"
#include "gui/app/UDesktop.h"
#include "gui/window/UWindow.h"

namespace Quillmark::WindowZones {

UView* WindowAccessor::getActiveWindow()
{
	UDesktop* desktop = UDesktop::getInstance();
	UWindow* active = desktop ? desktop->getActiveWindow() : nullptr;
	if(!active || !active->isTypeOf("UWindow"))
		return nullptr;
	if(!active->isTypeOf("UPopupWindow"))
		return active;
	// A popup stands for the window it belongs to.
	UBaseView* base = active->getContentBaseView();
	IController* controller = base ? base->getController() : nullptr;
	return controller ? desktop->findWindowByController(controller) : nullptr;
}

} // namespace Quillmark::WindowZones
