/*
 * Keeps menus as plain item lists and plays user actions on them without showing anything. Items
 * change through an accessor that runUpdater lends to an updater; openMenu, choose and closeMenu
 * then report to the menu's listener as a real menu would. A popup takes its user's action from
 * the factory's queue of answers and leaves a record there. Menus hold a reference to their
 * factory and use it even in their destructor, so the factory has to outlive them.
 */
#include "platform/headless/HeadlessMenus.h"

#include "ui/platform/IPlugView.h"

#include <algorithm>
#include <cstring>

namespace Quillmark::UI::Platform::Headless {

// The editor of one menu for the duration of one runUpdater.
class HeadlessMenuAccessor : public IMenuAccessor
{
public:
	explicit HeadlessMenuAccessor(HeadlessMenu& menu) : menu(menu) {}

	tresult queryInterface(const FUID& iid, void** object) override
	{
		if(!object)
			return ResultInvalidArgument;
		if(iid == IMenuAccessor::iid || iid == FUnknown::iid)
		{
			*object = static_cast<IMenuAccessor*>(this);
			return ResultOk;
		}
		*object = nullptr;
		return ResultNoInterface;
	}
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }

	tresult insertItem(const MenuItemInfo& info, int32 beforeTag) override
	{
		// A beforeTag of -1 appends. With tags 1, 2, 3, inserting before 2 places the new item
		// between 1 and 2, while inserting before 9 fails and leaves the list as it was.
		auto position = menu.items.end();
		if(beforeTag != -1)
		{
			position = std::find_if(menu.items.begin(), menu.items.end(),
			                        [beforeTag](const HeadlessMenu::Item& item) { return item.tag == beforeTag; });
			// The position of a tag no item carries is refused, as the native menus do.
			if(position == menu.items.end())
				return ResultInvalidArgument;
		}
		HeadlessMenu::Item item;
		item.tag = info.tag;
		item.flags = info.flags;
		// A separator keeps its tag and flags only; title, shortcut, icon and id in the info are
		// ignored.
		if(!(info.flags & MenuItemInfo::kSeparator))
			apply(item, info, kUpdateAll);
		menu.items.insert(position, std::move(item));
		return ResultOk;
	}
	tresult removeItem(int32 tag) override
	{
		auto& items = menu.items;
		// Removes all items with the tag, where updateItem changes the first one. A tag that no
		// item carries still answers ResultOk.
		items.erase(std::remove_if(items.begin(), items.end(), [tag](const HeadlessMenu::Item& item) { return item.tag == tag; }),
		            items.end());
		return ResultOk;
	}
	tresult updateItem(int32 tag, const MenuItemInfo& info, uint32 mask) override
	{
		HeadlessMenu::Item* item = menu.itemWithTag(tag);
		if(!item)
			return ResultInternalError;
		apply(*item, info, mask);
		return ResultOk;
	}
	IMenu* createSubmenu(int32 tag, IMenuListener* listener) override
	{
		HeadlessMenu::Item* item = menu.itemWithTag(tag);
		if(!item)
			return nullptr;
		// The submenus of a popup report to the popup's own listener.
		auto* submenu = new HeadlessMenu(menu.factory, menu.popupMenu ? menu.listener.get() : listener, menu.popupMenu);
		// Takes the place of a submenu the item already had. The popup flag is handed down as
		// well, so a choice deep in a popup's submenus still reaches the popup being shown.
		item->submenu = submenu;
		return submenu;
	}
	tresult removeSubmenu(int32 tag) override
	{
		HeadlessMenu::Item* item = menu.itemWithTag(tag);
		if(!item)
			return ResultInternalError;
		// Tells an item without a submenu (ResultFalse) from a tag that no item carries
		// (ResultInternalError).
		if(!item->submenu)
			return ResultFalse;
		item->submenu = nullptr;
		return ResultOk;
	}

private:
	HeadlessMenu& menu;

	static void apply(HeadlessMenu::Item& item, const MenuItemInfo& info, uint32 mask)
	{
		// A null title becomes empty. The length must be forced to 0 with it, or assign would read
		// past the end of the empty literal.
		if(mask & kUpdateTitle)
			item.title.assign(info.title ? info.title : u"", info.title ? info.titleLength : 0);
		// The separator bit comes from the item and the three state bits from the info, so an
		// update cannot turn an item into a separator or back. The state is replaced, not merged:
		// an enabled and checked item updated with only kEnabled loses its check mark.
		if(mask & kUpdateState)
			item.flags = (item.flags & MenuItemInfo::kSeparator) |
			             (info.flags & (MenuItemInfo::kEnabled | MenuItemInfo::kChecked | MenuItemInfo::kHidden));
		if(mask & kUpdateShortcut)
			item.key = info.key;
		if(mask & kUpdateIcon)
			item.icon = info.icon;
		// Ignores the mask. The first id that is not empty stays, and later updates do not change
		// it.
		if(info.id && item.id.empty())
			item.id.assign(info.id, info.idLength);
	}
};

HeadlessMenu::HeadlessMenu(HeadlessMenuFactory& owner, IMenuListener* menuListener, bool popup)
: factory(owner), listener(menuListener), popupMenu(popup)
{
}

HeadlessMenu::~HeadlessMenu()
{
	// Clears the factory's menu bar pointer if it points here, so that it does not dangle.
	factory.forget(this);
}

tresult HeadlessMenu::queryInterface(const FUID& iid, void** object)
{
	if(!object)
		return ResultInvalidArgument;
	if(iid == IMenu::iid || iid == FUnknown::iid)
		return answer(static_cast<IMenu*>(this), object);
	// A menu offers only the interfaces of its role: a menu bar refuses IPopupMenu, and a popup
	// refuses IMacMenuBar. Submenus of a popup count as popups too.
	if(popupMenu && iid == IPopupMenu::iid)
		return answer(static_cast<IPopupMenu*>(this), object);
	if(menuBarModel && iid == IMacMenuBar::iid)
		return answer(static_cast<IMacMenuBar*>(this), object);
	return refuse(object);
}

tresult HeadlessMenu::setApplicationName(const char16* text, uint32 length)
{
	if(!text)
		return ResultInvalidArgument;
	applicationName.assign(text, length);
	return ResultOk;
}

HeadlessMenu::Item* HeadlessMenu::itemWithTag(int32 tag)
{
	for(Item& item : items)
		if(item.tag == tag)
			return &item;
	return nullptr;
}

const HeadlessMenu::Item* HeadlessMenu::findItem(int32 tag) const
{
	// Casting const away is sound because itemWithTag only reads; the result is const again.
	return const_cast<HeadlessMenu*>(this)->itemWithTag(tag);
}

const HeadlessMenu::Item* HeadlessMenu::findItem(const std::u16string& title) const
{
	for(const Item& item : items)
		if(item.title == title)
			return &item;
	return nullptr;
}

tresult HeadlessMenu::runUpdater(IMenuUpdater* updater)
{
	if(!updater)
		return ResultInvalidArgument;
	// Holds the menu while the updater runs, as it may drop the last outside reference. The
	// accessor lives on the stack, so an updater must not keep its pointer after updateMenu
	// returns.
	IPtr<HeadlessMenu> keep(this);
	HeadlessMenuAccessor accessor(*this);
	return updater->updateMenu(this, &accessor);
}

tresult HeadlessMenu::performItem(int32 tag)
{
	// Checks only that the tag exists. Unlike choose, it also reports disabled, hidden and
	// separator items, and does not set lastChoice.
	if(!itemWithTag(tag))
		return ResultInvalidArgument;
	if(IPtr<IMenuListener> told = listener)
		told->itemSelected(this, tag, nullptr);
	return ResultOk;
}

tresult HeadlessMenu::setManualEnabling(bool on)
{
	manualEnabling = on;
	return ResultOk;
}

void HeadlessMenu::openMenu()
{
	IPtr<HeadlessMenu> keep(this);
	open = true;
	IPtr<IMenuListener> told = listener;
	if(!told)
		return;
	// Comes before the enabling pass so that items the listener adds here are asked about too.
	told->menuWillOpen(this);
	if(manualEnabling)
		return;
	for(Item& item : items)
		if(!item.isSeparator())
		{
			// Any answer but ResultOk disables the item. With manual enabling this pass is skipped
			// and the flags stand as the updater set them.
			const bool enabled = told->isItemEnabled(this, item.tag) == ResultOk;
			item.flags = enabled ? (item.flags | MenuItemInfo::kEnabled) : (item.flags & ~MenuItemInfo::kEnabled);
		}
}

bool HeadlessMenu::choose(int32 tag, const KeyCode* key)
{
	IPtr<HeadlessMenu> keep(this);
	const Item* item = itemWithTag(tag);
	// Refuses what a user could not pick, including an item that opens a submenu.
	if(!item || item->isSeparator() || item->isHidden() || !item->isEnabled() || item->submenu)
		return false;
	lastChoice = tag;
	// popup reads the choice from the menu it shows, so a submenu has to pass its own on. If tag 7
	// is chosen in a submenu, the shown popup's lastChoice becomes 7 as well and popup reports 7.
	if(popupMenu && factory.showing)
		factory.showing->lastChoice = tag;
	if(IPtr<IMenuListener> told = listener)
		told->itemSelected(this, tag, key);
	return true;
}

void HeadlessMenu::highlight(int32 tag)
{
	if(IPtr<IMenuListener> told = listener)
		told->itemHighlighted(this, tag);
}

void HeadlessMenu::closeMenu()
{
	IPtr<HeadlessMenu> keep(this);
	if(!open)
		return;
	// Cleared before the listener is told, so closing again from within menuDidClose does nothing
	// and each opening is closed once.
	open = false;
	if(IPtr<IMenuListener> told = listener)
		told->menuDidClose(this);
}

tresult HeadlessMenu::popup(void* parent, const char8* platformType, uint64 point, int32 minimumWidth,
                            const PopupOptions& options)
{
	if(!parent || !platformType || std::strcmp(platformType, kPlatformTypeNSView) != 0)
		return ResultInvalidArgument;
	IPtr<HeadlessMenu> keep(this);
	PopupRecord record;
	// The low 32 bits are x and the high 32 bits y, both signed. 0xFFFFFFF600000014 gives x = 20
	// and y = -10; the step through uint32 and int32 restores the minus sign.
	record.x = int32(uint32(point & 0xFFFFFFFF));
	record.y = int32(uint32(point >> 32));
	record.minimumWidth = minimumWidth;
	record.positionTag = options.positionTag;
	// Forgets a choice made before this run, which would otherwise be reported if nothing is
	// chosen now.
	lastChoice = -1;
	openMenu();
	int32 chosen = -1;
	if(!factory.popupAnswers.empty())
	{
		// Taken off the queue before it runs, so a popup started from inside the answer gets the
		// next one. The outer popup is put back into showing afterwards.
		HeadlessMenuFactory::PopupFunction function = std::move(factory.popupAnswers.front());
		factory.popupAnswers.pop_front();
		// The answer chooses through choose(), also in a submenu; the last choice counts.
		HeadlessMenu* outer = factory.showing;
		factory.showing = this;
		function(*this);
		factory.showing = outer;
	}
	chosen = lastChoice;
	lastChoice = -1;
	// The menu stays open: neither listener hears of a close, and the answer is ResultOk even when
	// chosen is -1.
	if(factory.popupsStayOpen)
	{
		record.chosen = chosen;
		factory.popups.push_back(record);
		return ResultOk;
	}
	closeMenu();
	record.chosen = chosen;
	factory.popups.push_back(record);
	// Iterates over a copy, so a listener may remove itself while being told. The order of reports
	// is itemSelected, menuDidClose, then popupMenuClosed.
	std::vector<IPtr<IPopupMenuListener>> told = popupListeners;
	for(auto& popupListener : told)
		popupListener->popupMenuClosed(this);
	return chosen >= 0 ? ResultOk : ResultFalse;
}

tresult HeadlessMenu::addPopupMenuListener(IPopupMenuListener* popupListener)
{
	if(!popupListener)
		return ResultInvalidArgument;
	for(auto& known : popupListeners)
		if(known == popupListener)
			return ResultFalse;
	popupListeners.emplace_back(popupListener);
	return ResultOk;
}

tresult HeadlessMenu::removePopupMenuListener(IPopupMenuListener* popupListener)
{
	for(auto it = popupListeners.begin(); it != popupListeners.end(); ++it)
		if(*it == popupListener)
		{
			popupListeners.erase(it);
			return ResultOk;
		}
	return ResultFalse;
}

// ---------------------------------------------------------------------------------------------

tresult HeadlessMenuFactory::queryInterface(const FUID& iid, void** object)
{
	if(!object)
		return ResultInvalidArgument;
	if(iid == IMenuFactory::iid || iid == FUnknown::iid)
	{
		*object = static_cast<IMenuFactory*>(this);
		return ResultOk;
	}
	*object = nullptr;
	return ResultNoInterface;
}

IMenu* HeadlessMenuFactory::createMenuBar(IMenuListener* listener)
{
	auto* menu = new HeadlessMenu(*this, listener, false);
	// Set after construction, and on this menu alone, so submenus of the bar do not answer
	// IMacMenuBar. The newest bar replaces an earlier one as the factory's menuBar.
	menu->menuBarModel = true;
	menuBar = menu;
	return menu;
}

IMenu* HeadlessMenuFactory::createPopupMenu(IMenuListener* listener)
{
	return new HeadlessMenu(*this, listener, true);
}

void HeadlessMenuFactory::answerPopup(int32 tag)
{
	// Looks in the popup itself, not in its submenus. If choose refuses the tag, the run counts as
	// one without a choice.
	popupAnswers.push_back([tag](HeadlessMenu& menu) { menu.choose(tag); });
}

void HeadlessMenuFactory::answerPopup(PopupFunction function)
{
	popupAnswers.push_back(std::move(function));
}

void HeadlessMenuFactory::forget(HeadlessMenu* menu)
{
	// The comparison protects a newer bar: when an older one is destroyed later, menuBar stays
	// set.
	if(menuBar == menu)
		menuBar = nullptr;
}

} // namespace Quillmark::UI::Platform::Headless
