/*
 * Keeps the process's one pointer to the installed menu layer in a function-local static, null
 * until set and never owned.
 */
#include "gui/commands/ICommandMenus.h"

namespace Quillmark {

namespace ICommandMenusDetail {

ICommandMenus*& installed()
{
	static ICommandMenus* menus = nullptr;
	return menus;
}

} // namespace ICommandMenusDetail

ICommandMenus* getCommandMenus()
{
	return ICommandMenusDetail::installed();
}

void setCommandMenus(ICommandMenus* menus)
{
	ICommandMenusDetail::installed() = menus;
}

} // namespace Quillmark
