#include "gui/appui/panels/MenuTree.h"

#include "gui/menus/ISelectCallback.h"
#include "gui/menus/UMenuValue.h"

namespace Quillmark::AppUI::Panels::MenuTree {

Params::Params(Binding::Value* given) : value(given)
{
	if(UMenuValue* menuValue = UMenuValue::fromValue(given))
	{
		UMenuValue::PopupGuard guard(menuValue);
		UMenu* own = menuValue->getMenu();
		if(own && own->countItems() > 0)
			menu = own;
		return;
	}
	menu = owned(UMenuValue::makeMenu(given, nullptr, 0, false));
}

Params::~Params() = default;

bool openPopup(Params& params)
{
	if(params.listener)
		params.listener->onBeforeDropDown(params.menu.get());
	// The tree panel is not there yet: nothing opens.
	return false;
}

} // namespace Quillmark::AppUI::Panels::MenuTree
