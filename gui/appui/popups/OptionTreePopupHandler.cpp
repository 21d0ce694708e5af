#include "gui/appui/popups/OptionTreePopupHandler.h"

#include "gui/controls/UPresetListValue.h"
#include "gui/menus/UMenu.h"
#include "gui/menus/UOptionMenu.h"

namespace Quillmark::AppUI::Popups {

bool OptionTreePopupHandler::runPopup(Binding::Value* value, const Rect& screenRect, UWindow*, const char8*)
{
	if(!value)
		return false;
	const Point where(screenRect.left, screenRect.top);
	auto* presets = castTo<UPresetListValue>(value);
	if(!presets)
		return UOptionMenu::popupValueMenu(where, value, 0, false) >= 0;
	IPtr<UMenu> menu = owned(presets->createMenu(true));
	int32 tag = -1;
	if(menu->popup(where, nullptr, -1, &tag) < 0)
		return false;
	presets->setValue(tag);
	return true;
}

} // namespace Quillmark::AppUI::Popups
