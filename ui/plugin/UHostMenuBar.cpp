/*
 * Adds commands to the running GApplication's menus on behalf of numbered owners and removes them
 * again. addMenuItem finds the menu by its path, lets findInsertPosition choose the slot,
 * registers the command with GCommandManager and names the new item after its owner. The object
 * itself stores nothing about its items: cleanupMenu walks the menus and compares names, so one
 * instance can remove what another added.
 */
#include "ui/plugin/UHostMenuBar.h"

#include "base/ClassFactory.h"
#include "gui/app/GApplication.h"
#include "gui/app/UController.h"
#include "gui/commands/GCommand.h"
#include "gui/commands/GCommandManager.h"
#include "gui/menus/UMenu.h"
#include "gui/menus/UMenuBar.h"
#include "gui/menus/UMenuItem.h"

#include <cinttypes>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace Quillmark {

namespace HostMenuBarDetail {

FUnknown* makeHostMenuBar()
{
	return static_cast<IHostMenuBar*>(new UHostMenuBar);
}

const FUID kHostMenuBarClassId = IHostMenuBar::iid;
MetaClass gHostMenuBarClass(nullptr, makeHostMenuBar, &kHostMenuBarClassId);

constexpr const char8* kKeyPrefix = "ZRV";

std::string keyOf(uint64 owner)
{
	// Large enough for every owner: three letters, at most 20 digits and the terminator make 24
	// characters. Owner 42 gives "ZRV42".
	char8 text[32];
	std::snprintf(text, sizeof(text), "ZRV%" PRIu64, owner);
	return text;
}

// The document application's menu bar; null when there is none.
UMenuBar* documentMenuBar()
{
	UApplication* application = UApplication::getApplication();
	if(!application || !application->isTypeOf("GApplication"))
		return nullptr;
	return UController::instance().getMenuBar();
}

// The view borrows the item's own text, so use it before the item changes or goes away.
std::u16string_view titleOf(const UMenuItem& item)
{
	int32 length = 0;
	const char16* text = item.getTitleText(length);
	return text ? std::u16string_view(text, size_t(length)) : std::u16string_view();
}

} // namespace HostMenuBarDetail

void UHostMenuBar::linkClassRecords()
{
}

tresult UHostMenuBar::queryInterface(const FUID& iid, void** obj)
{
	if(!obj)
		return ResultInvalidArgument;
	SW_QUERY_INTERFACE(iid, obj, IHostMenuBar)
	if(iid == IMenuBar::iid)
	{
		*obj = nullptr;
		// The application's bar answers for IMenuBar, so the caller gets a different object from
		// this one.
		UMenuBar* bar = UController::instance().getMenuBar();
		return bar ? bar->queryInterface(iid, obj) : ResultNoInterface;
	}
	return CmObject::queryInterface(iid, obj);
}

// With the items New, separator, Alpha, Gamma, separator, where Alpha and Gamma are keyed, group 1
// and title "Beta" give groupStart 2 and closing 4; Alpha is below "Beta", Gamma is not, so the
// answer is 3. A last group without a separator after it gives -1.
int32 UHostMenuBar::findInsertPosition(const UMenu& menu, int32 group, const char16* title)
{
	const std::u16string_view wanted(title ? title : u"");
	const auto& items = menu.getItems();
	int32 separators = 0;
	int32 groupStart = 0;
	int32 closing = -1;
	for(int32 index = 0; index < int32(items.size()); index++)
	{
		if(!items[size_t(index)]->isSeparator())
			continue;
		if(separators == group)
		{
			closing = index;
			break;
		}
		separators++;
		groupStart = index + 1;
	}
	if(closing < 0)
		return -1;
	for(int32 index = groupStart; index < closing; index++)
	{
		UMenuItem* item = items[size_t(index)].get();
		if(item->getSubMenu() || !item->getName().startsWith(String(HostMenuBarDetail::kKeyPrefix)))
			continue;
		// Titles compare by UTF-16 code unit, so "Z" sorts before "a". An equal title puts the new
		// item ahead of the existing one.
		if(HostMenuBarDetail::titleOf(*item) >= wanted)
			return index;
	}
	return closing;
}

tresult UHostMenuBar::addMenuItem(uint64 owner, const char8* menuPath, const char16* title, int32 group,
                                  const char8* category, const char8* name)
{
	UMenuBar* bar = HostMenuBarDetail::documentMenuBar();
	if(!bar)
		return 4;
	if(!menuPath || !category || !name)
		return ResultInvalidArgument;
	UMenu* menu = objectCast<UMenu>(bar->findMenuByPath(menuPath));
	if(!menu || !menu->isA("UMenu"))
		return ResultInvalidArgument;
	const int32 position = findInsertPosition(*menu, group, title);
	if(GCommand* command = GCommandManager::instance().addCommand(category, name, nullptr))
		command->setFlags(command->getFlags() & ~int32(GCommand::kDeactivatable));
	const bool titled = title && title[0];
	if(UMenuItem* item = menu->addCommand(category, name, titled ? title : nullptr, position))
	{
		item->setName(HostMenuBarDetail::keyOf(owner).c_str());
		item->setFlag(UMenuItem::kEnabled, true);
	}
	return ResultOk;
}

tresult UHostMenuBar::cleanupMenu(uint64 owner)
{
	if(UController::instance().isQuitting())
		return ResultOk;
	UMenuBar* bar = HostMenuBarDetail::documentMenuBar();
	if(!bar)
		return 4;
	const std::string key = HostMenuBarDetail::keyOf(owner);
	// Every menu once, with a stack of our own: a submenu shared by two items is cleaned once.
	std::vector<UMenu*> pending;
	std::vector<const UMenu*> visited;
	bar->forEachMenu([&](UMenu* menu) { pending.push_back(menu); });
	while(!pending.empty())
	{
		UMenu* menu = pending.back();
		pending.pop_back();
		bool seen = false;
		for(const UMenu* known : visited)
			seen = seen || known == menu;
		if(seen)
			continue;
		visited.push_back(menu);
		// A copy of the list, so that removeItem can change the menu's own list during the walk
		// while the copied pointers keep the items alive.
		std::vector<IPtr<UMenuItem>> items = menu->getItems();
		for(auto it = items.rbegin(); it != items.rend(); ++it)
		{
			if(UMenu* sub = (*it)->getSubMenu(); sub && sub != menu)
				pending.push_back(sub);
			// The whole name must match: cleaning owner 4 leaves "ZRV42" alone.
			if((*it)->getName().compare(String(key.c_str())) == 0)
				menu->removeItem(it->get());
		}
	}
	return ResultOk;
}

} // namespace Quillmark
