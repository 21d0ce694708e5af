#include "gui/menus/UMenuCommandMenus.h"

#include "gui/app/UController.h"
#include "gui/app/UDesktop.h"
#include "gui/menus/UMenuBar.h"

namespace Quillmark {

namespace UMenuCommandMenusDetail {

UMenuItem* itemAt(CmObject* menu, int32 index)
{
	UMenu* object = castTo<UMenu>(menu);
	return object ? object->getItem(index) : nullptr;
}

} // namespace UMenuCommandMenusDetail

using UMenuCommandMenusDetail::itemAt;

UMenuCommandMenus& UMenuCommandMenus::instance()
{
	static UMenuCommandMenus menus;
	return menus;
}

CmObject* UMenuCommandMenus::createMenu(const String& title, int32 flags)
{
	String text = title;
	text.toWideString();
	return new UMenu(text.text16(), uint32(flags));
}

void UMenuCommandMenus::removeAllItems(CmObject* menu)
{
	if(UMenu* object = castTo<UMenu>(menu))
		object->removeAll();
}

int32 UMenuCommandMenus::countItems(CmObject* menu)
{
	UMenu* object = castTo<UMenu>(menu);
	return object ? object->countItems() : 0;
}

String UMenuCommandMenus::getItemTitle(CmObject* menu, int32 index)
{
	UMenuItem* item = itemAt(menu, index);
	if(!item || item->isSeparator())
		return String();
	return item->getTitle();
}

CmObject* UMenuCommandMenus::getItemCommand(CmObject* menu, int32 index)
{
	UMenuItem* item = itemAt(menu, index);
	if(!item || item->isSeparator() || item->getSubMenu())
		return nullptr;
	return item->getTarget();
}

CmObject* UMenuCommandMenus::getItemSubmenu(CmObject* menu, int32 index)
{
	UMenuItem* item = itemAt(menu, index);
	return item ? item->getSubMenu() : nullptr;
}

void UMenuCommandMenus::setItemKey(CmObject* menu, int32 index, const UKeyCode& key)
{
	if(UMenuItem* item = itemAt(menu, index))
		item->setKey(key);
}

int32 UMenuCommandMenus::insertCommandItem(CmObject* menu, int32 index, const String& title, CmObject* command)
{
	UMenu* object = castTo<UMenu>(menu);
	if(!object)
		return -1;
	if(index < 0 || index > object->countItems())
		index = object->countItems();
	String text = title;
	text.toWideString();
	UCommandMenuItem* item = object->insertCommandItem(index, text.text16() ? text.text16() : u"", 0, command);
	return item ? object->indexOf(item) : -1;
}

void UMenuCommandMenus::collectMenuBarMenus(std::vector<CmObject*>& menus)
{
	// The main menu bar, then the bar of each desktop window in list order; each bar is held
	// while its menus are gathered.
	std::vector<IPtr<UMenuBar>> bars;
	if(UMenuBar* bar = UController::instance().getMenuBar())
		bars.emplace_back(bar);
	if(UDesktop* desktop = UDesktop::getInstance())
		for(UWindow* window : desktop->getWindowOrder())
			if(window)
				if(UMenuBar* bar = window->getMenuBar())
					bars.emplace_back(bar);
	for(auto& bar : bars)
		bar->forEachMenu([&menus](UMenu* menu) { menus.push_back(menu); });
}

} // namespace Quillmark
