#pragma once
// The command manager's view of the menus: macro menus made and filled as UMenus with command
// items, keys shown on the items of commands, and the walk over the menu bars.

#include "gui/commands/ICommandMenus.h"

namespace Quillmark {

class UMenuCommandMenus : public ICommandMenus
{
public:
	// The process's one; the application installs it (while no other is installed).
	static UMenuCommandMenus& instance();

	CmObject* createMenu(const String& title, int32 flags) override;
	void removeAllItems(CmObject* menu) override;
	int32 countItems(CmObject* menu) override;
	String getItemTitle(CmObject* menu, int32 index) override;
	CmObject* getItemCommand(CmObject* menu, int32 index) override;
	CmObject* getItemSubmenu(CmObject* menu, int32 index) override;
	void setItemKey(CmObject* menu, int32 index, const UKeyCode& key) override;
	int32 insertCommandItem(CmObject* menu, int32 index, const String& title, CmObject* command) override;
	void collectMenuBarMenus(std::vector<CmObject*>& menus) override;
};

} // namespace Quillmark
