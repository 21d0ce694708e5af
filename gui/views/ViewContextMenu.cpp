#include "gui/views/ViewContextMenu.h"

#include "base/CmPoint.h"
#include "base/FMessage.h"
#include "core/System.h"
#include "gui/app/UDesktop.h"
#include "gui/menus/UMenu.h"
#include "gui/view/UView.h"
#include "gui/window/UWindow.h"

namespace Quillmark {

namespace ViewContextMenuDetail {

// Menus of languages written in wide characters lay out their items for them.
constexpr uint32 kAsianMenuFlags = 0x400;

Point topLeftOnScreen(UView* view)
{
	Point corner;
	view->localToScreen(corner);
	return corner;
}

} // namespace ViewContextMenuDetail

UMenu* buildViewContextMenu(UView* view, const Point* screenPoint, bool& handled, const ContextMenuPreparation& prepare)
{
	if(!view)
		return nullptr;
	IPtr<UView> keep(view);
	UWindow* window = view->getWindow();
	const Point point = screenPoint ? *screenPoint : ViewContextMenuDetail::topLeftOnScreen(view);
	const uint32 flags =
	    System::isAsianLanguage(System::getLanguage()) ? ViewContextMenuDetail::kAsianMenuFlags : 0;
	IPtr<UMenu> menu = owned(new UMenu(nullptr, flags));

	IPtr<FMessage> message = owned(new FMessage("ContextMenu"));
	message->setObject("Menu", menu, 0);
	message->setObject("BaseView", view, 0);
	message->setObject("Window", window, 0);
	if(prepare)
		prepare(*message);

	int32 count = 0;
	// Each view hears the message with itself as "View" and the point in its own coordinates;
	// what a view adds is set apart from what the views below it added.
	for(IPtr<UView> walk(view); walk; walk = walk->getParent())
	{
		if(menu->countItems() != count)
		{
			menu->addSeparator();
			count = menu->countItems();
		}
		Point local = point;
		walk->screenToLocal(local);
		message->setObject("Where", new CmPoint(local), 1);
		message->setObject("View", walk, 0);
		const int32 answer = walk->notify(message);
		if(answer == -1)
			return nullptr;
		if(answer == 1)
		{
			handled = true;
			break;
		}
	}
	menu->tidyUp();
	return menu.detach();
}

bool popupViewContextMenu(UView* view, bool atMouse, const ContextMenuPreparation& prepare)
{
	if(!view)
		return false;
	IPtr<UView> keep(view);
	Point point;
	if(atMouse)
	{
		if(UDesktop* desktop = UDesktop::getInstance())
			desktop->getMousePosition(point);
		if(UWindow* window = view->getWindow(); window && !window->isFrontmostOfType())
			window->activate();
	}
	else
		point = ViewContextMenuDetail::topLeftOnScreen(view);

	bool handled = false;
	IPtr<UMenu> menu = owned(buildViewContextMenu(view, &point, handled, prepare));
	if(!menu)
		return handled;
	if(menu->countItems() < 1)
		return handled;
	menu->popup(point, view, -1);
	return true;
}

} // namespace Quillmark
