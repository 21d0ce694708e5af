/*
 * Reads a value's position and limits in the way that fits its kind, then turns them into a
 * zero-based index and a count. A proxy answers through its rule, a string value gets the range 0
 * to 1, a menu value with flag 1 counts its items, and other values give their own range. Without
 * a range, index and count stay 0.
 */
#include "gui/appui/values/ValueText.h"

#include "base/values/StringValue.h"
#include "gui/appui/values/AuxValueProxy.h"
#include "gui/menus/UMenuItem.h"
#include "gui/menus/UMenuValue.h"

#include <algorithm>
#include <limits>

namespace Quillmark::AppUI::Values {

namespace {

// The index of the first checked item; 0 at the first separator or when none is checked.
int32 checkedItem(UMenu& menu)
{
	for(int32 i = 0; i < menu.countItems(); i++)
	{
		UMenuItem* item = menu.getItem(i);
		if(!item || item->isSeparator())
			return 0;
		if(item->isChecked())
			return i;
	}
	return 0;
}

} // namespace

ValueText::ValueText(Binding::Value* from)
{
	if(!from)
		return;
	if(IPtr<IAuxValueProxyAccessor> accessor = getAuxValueProxyAccessor(from))
	{
		if(Core::ReferencePtr<IAuxValueRule> rule = accessor->getRule())
		{
			value = rule->getValue();
			min = rule->getMin();
			max = rule->getMax();
		}
	}
	else if(from->isTypeOf(Binding::StringValue::kClassName, true))
	{
		value = from->getValue();
		max = 1;
	}
	else if(from->isTypeOf(UMenuValue::kClassName, true) && (static_cast<UMenuValue*>(from)->getMenuFlags() & 1) &&
	        static_cast<UMenuValue*>(from)->getMenu())
	{
		auto* menuValue = static_cast<UMenuValue*>(from);
		UMenu& menu = *menuValue->getMenu();
		if(menu.countItems() == 0)
			return;
		UMenuValue::PopupGuard popup(menuValue);
		value = checkedItem(menu);
		// Three items give the range 0 to 2; a single item gives 0 to 0, which leaves count at 0.
		max = menu.countItems() - 1;
	}
	else
	{
		value = from->getValue();
		min = from->getMin();
		max = from->getMax();
	}
	if(min < max)
	{
		// In 64 bits: a range as wide as int32's (colours) overflows max - min + 1.
		const int64 span = int64(max) - int64(min);
		// With min 10, max 14 and value 12, span is 4, count 5 and index 2; a value of 20 is held
		// at index 4.
		const int64 top = std::numeric_limits<int32>::max();
		count = int32(std::min(span + 1, top));
		index = int32(std::clamp(int64(value) - int64(min), int64(0), std::min(span, top)));
	}
}

} // namespace Quillmark::AppUI::Values
