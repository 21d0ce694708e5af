/*
 * Offers a value's choices in a popup and writes the chosen one back. runPopup shows a preset
 * value as a menu and has the answer when the call returns; other values go to showOptionTree.
 * That stores the value in the one shared handler and opens a tree with the handler as listener,
 * so the choice arrives later in onItemChosen. A turn number, raised with each stored value, ties
 * a tree's close callback to the value it was opened for.
 */
#include "gui/appui/popups/OptionTreePopupHandler.h"

#include "gui/appui/builder/CreatorParamParsing.h"
#include "gui/appui/core/IProduct.h"
#include "gui/appui/panels/MenuTree.h"
#include "gui/appui/popups/PopupAnchor.h"
#include "gui/controls/UPresetListValue.h"
#include "gui/menus/UMenu.h"
#include "gui/menus/UMenuValue.h"
#include "gui/view/UView.h"

#include <climits>

namespace Quillmark::AppUI::Popups {

using Controls::Behaviors::ValueEditScope;

OptionTreePopupHandler& OptionTreePopupHandler::instance()
{
	// Never released: popups may report to it up to the end of the process.
	static OptionTreePopupHandler* handler = new OptionTreePopupHandler;
	return *handler;
}

bool OptionTreePopupHandler::runPopup(Binding::Value* value, const Rect& screenRect, UWindow* window, const char8* footerTemplate)
{
	if(!value)
		return false;
	auto* presets = castTo<UPresetListValue>(value);
	if(!presets)
	{
		showOptionTree(value, screenRect, window, "", footerTemplate);
		return false;
	}
	const Point where(screenRect.left, screenRect.top);
	IPtr<UMenu> menu = owned(presets->createMenu(true));
	// The popup's answer only tells a choice from a cancel; the tag is what gets written.
	int32 tag = -1;
	if(menu->popup(where, nullptr, -1, &tag) < 0)
		return false;
	presets->setValue(tag);
	return true;
}

void OptionTreePopupHandler::setValue(Binding::Value* newValue)
{
	++turn;
	value = newValue;
}

void OptionTreePopupHandler::popupClosed(uint64 closedTurn)
{
	// If one tree opens at turn 1 and the next at turn 2, a late close of the first passes 1,
	// matches nothing, and the second tree's value stays.
	if(closedTurn == turn)
		value = nullptr;
}

bool OptionTreePopupHandler::onItemChosen(UMenuItem* item, int32)
{
	if(!value || !item)
		return false;
	// The item's command or the edit may open the next tree, which replaces the value.
	IPtr<Binding::Value> held = value;
	IPtr<UMenuItem> chosen(item);
	chosen->select();
	if(IPtr<UMenuValue> menuValue{UMenuValue::fromValue(held.get())})
	{
		IPtr<UMenu> menu(menuValue->getMenu());
		if(!menu)
			return true;
		// The position counts in the value's own menu, so an item that is not directly in it gives
		// a negative index and writes nothing; the choice still counts as handled.
		ValueEditScope edit(menuValue.get());
		if(menuValue->isTagMode())
			menuValue->performEdit(chosen->getTag());
		else if(const int32 position = menu->indexOf(chosen); position >= 0)
			menuValue->performEdit(position);
		return true;
	}
	IPtr<UMenu> parent(chosen->getParentMenu());
	if(!parent)
		return true;
	ValueEditScope edit(held.get());
	const int32 position = parent->indexOf(chosen);
	if(position < 0)
		return true;
	held->setNotify(false);
	const int64 minimum = held->getMin();
	held->setNotify(true);
	// A position past the top of int32 stands for no integer of the value: nothing is written.
	const int64 chosenValue = minimum + position;
	// With a minimum of 10, the item at position 2 writes 12. The sum is in 64 bits: 2147483646
	// plus 2 would otherwise overflow before this test.
	if(chosenValue <= INT32_MAX)
		held->performEdit(int32(chosenValue));
	return true;
}

int32 OptionTreePopupHandler::onBeforeDropDown(UMenu*)
{
	IPtr<UMenuValue> menuValue{UMenuValue::fromValue(value.get())};
	IPtr<UMenu> menu(menuValue ? menuValue->getMenu() : nullptr);
	if(!menu)
		return 0;
	if(const int32 count = menu->countItems(); count > 0)
		return count;
	// The value's controller may fill the menu now.
	menuValue->beforePopup();
	// The menu is fetched again, so that one exchanged during beforePopup is the one counted.
	return menuValue->getMenu() ? menuValue->getMenu()->countItems() : 0;
}

void runOptionTreePopup(IConnect& connect)
{
	Binding::Value* value = connect.getValue();
	if(!value)
		return;
	UView* view = connect.getView();
	UWindow* window = view && view->isTypeOf("UControl", true) ? view->getWindow() : nullptr;
	showOptionTree(value, getPopupAnchor(connect), window, "");
}

void showOptionTree(Binding::Value* value, const Rect& anchor, UWindow* window, const char8* title, const char8* footerTemplate)
{
	if(!value)
		return;
	OptionTreePopupHandler& handler = OptionTreePopupHandler::instance();
	handler.setValue(value);
	IPtr<Binding::Value> held(value);
	Panels::MenuTree::Params params(value);
	params.listener = &handler;
	params.anchor = anchor;
	using Flags = Panels::MenuTree::Params::Flags;
	const bool titled = title && *title;
	const uint8 shown = Flags::kNotCompact | Flags::kShowHeader | (titled ? Flags::kShowFooter : 0);
	params.flags = uint8((params.flags & ~0x7) | shown);
	if(titled)
		params.title = title;
	params.window = window;
	if(footerTemplate)
		params.footerTemplate = footerTemplate;
	// The turn is read after setValue has raised it and is captured by number; read earlier, it
	// would never match this tree's close.
	params.onClose = [closedTurn = handler.getTurn()] { OptionTreePopupHandler::instance().popupClosed(closedTurn); };
	Panels::MenuTree::openPopup(params);
}

} // namespace Quillmark::AppUI::Popups
