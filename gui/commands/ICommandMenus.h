#pragma once
// The menus as the command manager sees them: it makes and fills the macro menus, and walks
// every menu of the application to show the keys of commands on their items. The menu layer
// installs the implementation; without one there are no menus (no macro menu is made and the
// walks visit nothing). Menus are opaque objects to the command manager.

#include "base/String.h"
#include "base/Types.h"

#include <vector>

namespace Quillmark {

class CmObject;
class UKeyCode;

class ICommandMenus
{
public:
	virtual ~ICommandMenus() = default;

	// A new, empty menu with that title and those menu flags; the caller owns it. Null when
	// no menu can be made. A macro menu that goes away must be taken off the command
	// manager's list first (GCommandManager::removeMacroMenu), which keeps it unheld.
	virtual CmObject* createMenu(const String& title, int32 flags) = 0;
	virtual void removeAllItems(CmObject* menu) = 0;
	virtual int32 countItems(CmObject* menu) = 0;
	// Empty for separators.
	virtual String getItemTitle(CmObject* menu, int32 index) = 0;
	// The command of a plain item, null for separators and submenus.
	virtual CmObject* getItemCommand(CmObject* menu, int32 index) = 0;
	// The submenu of an item, null for plain items.
	virtual CmObject* getItemSubmenu(CmObject* menu, int32 index) = 0;
	// An empty key shows none.
	virtual void setItemKey(CmObject* menu, int32 index, const UKeyCode& key) = 0;
	// Inserts a command item before the index (at the end when the index is outside the items);
	// answers its index, -1 when it could not be made.
	virtual int32 insertCommandItem(CmObject* menu, int32 index, const String& title, CmObject* command) = 0;
	// The top-level menus of the application's menu bars: those of the controller's main menu
	// bar first, then those of each desktop window's menu bar in window-list order. Not held.
	virtual void collectMenuBarMenus(std::vector<CmObject*>& menus) = 0;
};

// The installed menus, null when none. The installer keeps the object and removes it (null)
// before it goes.
ICommandMenus* getCommandMenus();
void setCommandMenus(ICommandMenus* menus);

} // namespace Quillmark
