#include "gui/appui/popups/MenuPopups.h"

#include "gui/appui/builder/CreatorParamParsing.h"
#include "gui/appui/core/IProduct.h"
#include "gui/appui/popups/PopupAnchor.h"
#include "gui/appui/values/AuxValueProxy.h"
#include "gui/controls/UPresetListValue.h"
#include "gui/menus/UMenuValue.h"
#include "gui/view/UView.h"

namespace Quillmark::AppUI::Popups {

using Controls::Behaviors::ValueEditScope;

namespace MenuPopupsDetail {

// The menu loop is modal and runs the event loop: the control's window may close meanwhile and
// let go of the control and its values, so everything the call touches afterwards is held.
struct HeldControl
{
	explicit HeldControl(IConnect& connect) : value(connect.getValue()), view(connect.getView()) {}

	IPtr<Binding::Value> value;
	IPtr<UView> view;
};

// A menu value's own menu; never null for a menu value, checked all the same.
IPtr<UMenu> menuOf(UMenuValue* menuValue)
{
	return IPtr<UMenu>(menuValue ? menuValue->getMenu() : nullptr);
}

// The option menu also finds the menu value that an aux-value proxy keeps as its "option".
IPtr<UMenuValue> findOptionMenuValue(Binding::Value* value)
{
	if(UMenuValue* own = UMenuValue::fromValue(value))
		return IPtr<UMenuValue>(own);
	IPtr<Values::IAuxValueProxyAccessor> accessor = Values::getAuxValueProxyAccessor(value);
	if(!accessor)
		return {};
	IPtr<Binding::Value> option = accessor->findAuxValue("option");
	return IPtr<UMenuValue>(UMenuValue::fromValue(option.get()));
}

// One item per integer of the value's range, titled with the value's text for it; false (and
// no menu) for a range wider than a menu shows. The range is counted in 64 bits: a full int32
// range holds four billion integers.
struct RangeMenu
{
	IPtr<UMenu> menu;
	int64 minimum = 0;
	int64 maximum = -1;
	// The item of the value's current integer (checked option menus only).
	int32 placeTag = UMenu::kNoDefaultTag;
};

bool buildRangeMenu(Binding::Value& value, bool optionMenu, RangeMenu& out)
{
	out.minimum = value.getMin();
	out.maximum = value.getMax();
	if(out.maximum - out.minimum + 1 > UMenuValue::kMaxMenuRange)
		return false;
	out.menu = owned(new UMenu(nullptr, UMenuItem::kManualEnable | UMenuItem::kPlatformOption));
	out.menu->setFlag(UMenuItem::kColumnBreak, true);
	const int64 current = value.getValue();
	for(int64 number = out.minimum; number <= out.maximum; ++number)
	{
		String text;
		value.toStringForValue(int32(number), text);
		text.toWideString();
		// The option menu tags the integer after it, which at INT32_MAX wraps around.
		const int32 tag = optionMenu ? int32(uint32(number) + 1u) : 0;
		UCommandMenuItem* item = out.menu->addCommandItem(text.text16() ? text.text16() : u"", tag);
		if(optionMenu && item && number == current)
		{
			item->setChecked(true);
			out.placeTag = tag;
		}
	}
	return true;
}

// The integer of a chosen position; false for a cancel or an answer outside the range.
bool chosenInteger(const RangeMenu& built, int32 answer, int32& out)
{
	if(answer < 0)
		return false;
	const int64 chosen = built.minimum + int64(answer);
	if(chosen > built.maximum)
		return false;
	out = int32(chosen);
	return true;
}

} // namespace MenuPopupsDetail

void runOptionMenuPopup(IConnect& connect)
{
	using namespace MenuPopupsDetail;
	HeldControl held(connect);
	if(!held.value)
		return;
	const Rect anchor = getPopupAnchor(connect);
	const Point where(anchor.left, anchor.top);
	if(auto* presets = castTo<UPresetListValue>(held.value.get()))
	{
		// The preset items act through their own targets: the answer is not needed.
		if(IPtr<UMenu> menu = owned(presets->createMenu()))
			menu->popup(where, held.view.get(), -1, nullptr, nullptr, UMenu::kNoDefaultTag);
		return;
	}
	IPtr<UMenuValue> menuValue = findOptionMenuValue(held.value.get());
	if(IPtr<UMenu> menu = menuOf(menuValue.get()))
	{
		UMenuValue::PopupGuard guard(menuValue.get());
		ValueEditScope edit(menuValue.get());
		menuValue->updateRange();
		const bool tagMode = menuValue->isTagMode();
		const int32 current = menuValue->getValue();
		IPtr<UMenuItem> checked(tagMode ? menu->findItemByTag(current) : menu->getItem(current));
		if(checked)
			checked->setChecked(true);
		int32 tag = 0;
		const int32 answer = menu->popup(where, held.view.get(), -1, &tag, nullptr, tagMode ? current : UMenu::kNoDefaultTag);
		if(checked)
			checked->setChecked(false);
		if(answer >= 0)
			menuValue->performEdit(tagMode ? tag : answer);
		return;
	}
	IPtr<Binding::Value> target = menuValue ? IPtr<Binding::Value>(menuValue.get()) : held.value;
	RangeMenu built;
	if(!buildRangeMenu(*target, true, built))
		return;
	const int32 before = target->getValue();
	ValueEditScope edit(target.get());
	const int32 answer = built.menu->popup(where, held.view.get(), -1, nullptr, nullptr, built.placeTag);
	int32 chosen = 0;
	if(chosenInteger(built, answer, chosen) && chosen != before)
		target->performEdit(chosen);
}

void runCommandMenuPopup(IConnect& connect)
{
	using namespace MenuPopupsDetail;
	HeldControl held(connect);
	if(!held.value)
		return;
	const Rect anchor = getPopupAnchor(connect);
	const Point where(anchor.left, anchor.bottom);
	IPtr<UMenuValue> menuValue(UMenuValue::fromValue(held.value.get()));
	UMenuValue::PopupGuard guard(menuValue.get());
	ValueEditScope edit(menuValue.get());
	if(IPtr<UMenu> menu = menuOf(menuValue.get()))
	{
		int32 tag = 0;
		const int32 answer = menu->popup(where, held.view.get(), -1, &tag, nullptr, UMenu::kNoDefaultTag);
		// The bound value hears the choice, not the menu value behind it.
		if(answer >= 0)
			held.value->performEdit(menuValue->isTagMode() ? tag : answer);
		return;
	}
	Binding::Value& source = menuValue ? *menuValue : *held.value;
	RangeMenu built;
	if(!buildRangeMenu(source, false, built))
		return;
	const int32 answer = built.menu->popup(where, held.view.get(), -1, nullptr, nullptr, UMenu::kNoDefaultTag);
	int32 chosen = 0;
	if(chosenInteger(built, answer, chosen))
		held.value->performEdit(chosen);
}

} // namespace Quillmark::AppUI::Popups
