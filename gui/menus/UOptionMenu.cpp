#include "gui/menus/UOptionMenu.h"

#include "gui/menus/UMenuValue.h"

namespace Quillmark {

int32 UOptionMenu::popupValueMenu(const Point& screenPoint, Binding::Value* value, uint32 menuFlags, bool noCurrentItem)
{
	if(!value)
		return -1;
	IPtr<Binding::Value> held(value);
	UMenuValue* menuValue = UMenuValue::fromValue(value);
	UMenuValue::PopupGuard guard(menuValue);
	int32 defaultTag = UMenu::kNoDefaultTag;
	if(menuValue && !noCurrentItem && menuValue->isTagMode())
		defaultTag = menuValue->getValue();
	IPtr<UMenu> menu = owned(UMenuValue::makeMenu(value, nullptr, int32(menuFlags), noCurrentItem));
	if(!menu)
		return -1;
	IPtr<UMenuItem> current;
	if(menuValue && !noCurrentItem)
		current = menuValue->isTagMode() ? menu->findItemByTag(menuValue->getValue()) : menu->getItem(menuValue->getValue());
	int32 tag = 0;
	const int32 index = menu->popup(screenPoint, nullptr, -1, &tag, nullptr, defaultTag);
	if(index < 0)
		return -1;
	if(current)
		current->setChecked(false);
	const bool tagMode = menuValue && menuValue->isTagMode();
	if(tagMode)
	{
		value->beginEdit();
		value->performEdit(tag);
		value->endEdit(true);
	}
	else
	{
		const bool wasSilent = (value->getFlags() & Binding::Value::kSilent) != 0;
		value->setNotify(false);
		const int32 minimum = value->getMin();
		value->setNotify(!wasSilent);
		value->beginEdit();
		value->performEdit(index + minimum);
		value->endEdit(true);
	}
	return index;
}

} // namespace Quillmark
