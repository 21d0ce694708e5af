#include "gui/menus/UMenuImpl.h"

#include "gui/menus/MenuUpdater.h"
#include "gui/menus/UMenuBar.h"
#include "gui/menus/UMenuItemIconProvider.h"

#include <unordered_set>

namespace Quillmark {

namespace UMenuImplDetail {

using UI::Platform::MenuItemInfo;

uint32 nativeFlags(const UMenuItem* item)
{
	uint32 result = 0;
	if(item->isSeparator())
		result |= MenuItemInfo::kSeparator;
	if(item->isEnabled())
		result |= MenuItemInfo::kEnabled;
	if(item->isChecked())
		result |= MenuItemInfo::kChecked;
	if(item->isHidden())
		result |= MenuItemInfo::kHidden;
	return result;
}

// What a description points at lives here for the duration of one call.
struct Description
{
	MenuItemInfo info;
	String title;
	IPtr<UI::Platform::IMenuIconProvider> icon;

	Description(UMenuItem* item, uint32 mask, int32 tag)
	{
		info.flags = 0;
		info.tag = tag;
		if(mask & UI::Platform::kUpdateState)
			info.flags = nativeFlags(item);
		if(mask & UI::Platform::kUpdateTitle)
		{
			title = item->getTitle();
			title.toWideString();
			info.title = title.text16();
			info.titleLength = uint32(title.length());
		}
		if(mask & UI::Platform::kUpdateShortcut)
		{
			UKeyCode key;
			if(item->getKey(key))
				info.key = UI::Platform::KeyCode::fromNumber(key.getRaw());
		}
		if((mask & UI::Platform::kUpdateIcon) && !item->getIcon().isNone())
		{
			icon = owned(static_cast<UI::Platform::IMenuIconProvider*>(new UMenuItemIconProvider(item->getIcon())));
			info.icon = icon;
		}
	}
};

} // namespace UMenuImplDetail

bool updatePlatformMenu(UI::Platform::IMenu* native, UMenuItem* item, uint32 mask, int32 tag)
{
	if(!native || !item)
		return false;
	IPtr<UMenuItem> keep(item);
	UMenuImplDetail::Description description(item, mask, tag >= 0 ? tag : item->getId());
	const tresult result = MenuUpdater::run(native, [&](UI::Platform::IMenu*, UI::Platform::IMenuAccessor* accessor) {
		return accessor->updateItem(description.info.tag, description.info, mask);
	});
	return result == ResultOk;
}

bool UMenuItem::updatePlatform(uint32 mask)
{
	CmObject* above = getParentObject();
	if(UMenu* menu = castTo<UMenu>(above))
	{
		if(UI::Platform::IMenu* native = menu->getPlatformMenu())
			return updatePlatformMenu(native, this, mask);
		return false;
	}
	if(UMenuBar* bar = castTo<UMenuBar>(above))
		if(UI::Platform::IMenu* native = bar->getPlatformMenuBar())
			return updatePlatformMenu(native, this, mask);
	return false;
}

// ---- UMenu::Impl ----

UMenu::Impl::Impl(UMenu& menu)
: owner(menu), link(owned(new MenuListenerLink(this))), items(Core::ReferencePtr<UMenuItemArray>::adopt(new UMenuItemArray))
{
}

UMenu::Impl::~Impl()
{
	link->disconnect();
	stopFollowing();
}

tresult UMenu::Impl::queryInterface(const FUID& iid, void** object)
{
	if(!object)
		return ResultInvalidArgument;
	if(iid == UI::Platform::IMenuListener::iid || iid == FUnknown::iid)
	{
		*object = static_cast<UI::Platform::IMenuListener*>(this);
		return ResultOk;
	}
	*object = nullptr;
	return ResultNoInterface;
}

void UMenu::Impl::startFollowing()
{
	if(clone && master && !following)
	{
		items->listeners.addListener(this);
		following = true;
	}
}

void UMenu::Impl::stopFollowing()
{
	if(following)
	{
		items->listeners.removeListener(this);
		following = false;
	}
}

UMenu* UMenu::Impl::findSubClone(const UMenuItem* submenu) const
{
	for(const auto& subClone : subClones)
		if(subClone->impl->master == submenu)
			return subClone;
	return nullptr;
}

int32 UMenu::Impl::nativeTagOf(UMenuItem* item) const
{
	if(clone && item->getSubMenu())
		if(UMenu* subClone = findSubClone(item))
			return subClone->getId();
	return item->getId();
}

UMenuItem* UMenu::Impl::findByTag(int32 tag) const
{
	struct Frame
	{
		const UMenu* menu;
		size_t next;
	};
	std::vector<Frame> stack{{&owner, 0}};
	while(!stack.empty())
	{
		Frame& frame = stack.back();
		const auto& list = frame.menu->impl->items->items;
		if(frame.next >= list.size())
		{
			stack.pop_back();
			continue;
		}
		const UMenu* level = frame.menu;
		UMenuItem* item = list[frame.next++];
		if(item->hasId() && item->getId() == tag)
			return item;
		if(UMenu* submenu = item->getSubMenu())
		{
			UMenu* subClone = level->impl->findSubClone(submenu);
			if(subClone && subClone->hasId() && subClone->getId() == tag)
				return subClone;
			stack.push_back({subClone ? subClone : submenu, 0});
		}
	}
	return nullptr;
}

// ---- the native side reporting back ----

tresult UMenu::Impl::isItemEnabled(UI::Platform::IMenu*, int32 tag)
{
	IPtr<UMenu> keep(&owner);
	UMenuItem* item = findByTag(tag);
	if(!item)
		return ResultFalse;
	IPtr<UMenuItem> asked(item);
	return asked->canSelect() ? ResultOk : ResultFalse;
}

void UMenu::Impl::itemSelected(UI::Platform::IMenu*, int32 tag, const UI::Platform::KeyCode* key)
{
	// The choice may close the window whose menu bar holds this menu.
	IPtr<UMenu> keep(&owner);
	if(popupState != 0)
		chosenTag = tag;
	UMenuItem* item = findByTag(tag);
	if(!item)
		return;
	IPtr<UMenuItem> chosen(item);
	if(key)
	{
		const UKeyCode code(key->toNumber());
		chosen->select(&code);
	}
	else
		chosen->select(nullptr);
}

void UMenu::Impl::menuWillOpen(UI::Platform::IMenu*)
{
	if(popupState == 1)
		popupState = 2;
}

void UMenu::Impl::menuDidClose(UI::Platform::IMenu*)
{
	if(popupState == 2)
		popupState = 3;
}

// ---- following the master ----

void UMenu::Impl::onItemAdd(IPtr<UMenuItem> item, int32 index)
{
	IPtr<UMenu> keep(&owner);
	UMenuItem* shown = item;
	if(UMenu* submenu = item->getSubMenu())
	{
		if(submenu == &owner)
			return;
		subClones.push_back(owned(submenu->createClone()));
		shown = subClones.back();
	}
	if(!platformMenu)
		return;
	PendingFills pending;
	MenuUpdater::run(platformMenu, [&](UI::Platform::IMenu*, UI::Platform::IMenuAccessor* accessor) {
		insertBeforeFollower(accessor, shown, size_t(index), pending);
		return ResultOk;
	});
	drain(pending);
}

void UMenu::Impl::onItemRemove(UMenuItem* item)
{
	if(item == &owner)
		return;
	IPtr<UMenu> keep(&owner);
	if(item->getSubMenu())
	{
		bool found = false;
		for(size_t i = 0; i < subClones.size();)
		{
			if(subClones[i]->impl->master != item)
			{
				++i;
				continue;
			}
			found = true;
			IPtr<UMenu> subClone = subClones[i];
			subClones.erase(subClones.begin() + ptrdiff_t(i));
			if(platformMenu)
			{
				const int32 tag = subClone->getId();
				MenuUpdater::run(platformMenu, [tag](UI::Platform::IMenu*, UI::Platform::IMenuAccessor* accessor) {
					return accessor->removeItem(tag);
				});
			}
			subClone->releasePlatform();
		}
		if(found)
			return;
	}
	if(!platformMenu)
		return;
	const int32 tag = item->getId();
	MenuUpdater::run(platformMenu, [tag](UI::Platform::IMenu*, UI::Platform::IMenuAccessor* accessor) {
		return accessor->removeItem(tag);
	});
	item->setFlag(kRealized, false);
}

void UMenu::Impl::onItemChange(UMenuItem* item, uint32 mask)
{
	if(!platformMenu)
		return;
	IPtr<UMenu> keep(&owner);
	updatePlatformMenu(platformMenu, item, mask, nativeTagOf(item));
}

void UMenu::Impl::onMenuChange(uint32 mask)
{
	if(!master)
		return;
	IPtr<UMenu> keep(&owner);
	const uint32 copied = kEnabled | kHidden | kChecked;
	owner.flags = (owner.flags & ~copied) | (master->flags & copied);
	owner.title = master->title;
	owner.UMenuItem::updatePlatform(mask);
}

// ---- filling native menus ----

tresult UMenu::Impl::insertItem(UI::Platform::IMenuAccessor* accessor, UMenuItem* item, int32 beforeTag,
                                PendingFills& pending, UMenu* popupRoot)
{
	using UI::Platform::MenuItemInfo;
	const int32 tag = item->getId();
	tresult result;
	if(item->isSeparator())
	{
		MenuItemInfo info;
		// A separator hidden by tidy-up stays hidden in the native menu too.
		info.flags = MenuItemInfo::kSeparator | (item->isHidden() ? MenuItemInfo::kHidden : 0);
		info.tag = tag;
		result = accessor->insertItem(info, beforeTag);
	}
	else
	{
		UMenuImplDetail::Description description(item, UI::Platform::kUpdateAll, tag);
		const String& itemName = item->getName();
		if(itemName.length() > 0)
		{
			description.info.id = itemName.text8();
			description.info.idLength = uint32(itemName.length());
		}
		result = accessor->insertItem(description.info, beforeTag);
	}
	if(result != ResultOk)
		return result;
	item->setFlag(kRealized, true);
	UMenu* submenu = item->getSubMenu();
	if(!submenu)
		return ResultOk;
	// During a synchronous popup every level reports to the popup's menu.
	UMenu* root = popupRoot ? popupRoot : (inSyncPopup ? &owner : nullptr);
	UI::Platform::IMenuListener* listener = root ? root->impl->link.get() : submenu->impl->link.get();
	IPtr<UI::Platform::IMenu> native = owned(accessor->createSubmenu(tag, listener));
	if(native)
	{
		native->setMenuOption(submenu->hasFlag(kPlatformOption) ? 1 : 0);
		native->setManualEnabling(submenu->isManualEnable());
		pending.push_back({IPtr<UMenu>(submenu), native, root});
	}
	return ResultOk;
}

void UMenu::Impl::insertBeforeFollower(UI::Platform::IMenuAccessor* accessor, UMenuItem* item, size_t position,
                                       PendingFills& pending)
{
	std::vector<IPtr<UMenuItem>> list = items->items;
	for(size_t i = position + 1; i < list.size(); ++i)
	{
		UMenuItem* follower = list[i];
		if(follower == &owner)
			continue;
		UMenuItem* native = follower;
		if(clone && follower->getSubMenu())
			if(UMenu* subClone = findSubClone(follower))
				native = subClone;
		// Only an item that the native menu holds can be placed before.
		if(!native->hasFlag(kRealized))
			continue;
		if(insertItem(accessor, item, native->getId(), pending, nullptr) == ResultOk)
			return;
	}
	insertItem(accessor, item, -1, pending, nullptr);
}

void UMenu::Impl::fill(UI::Platform::IMenu* native, UI::Platform::IMenuAccessor* accessor, PendingFills& pending,
                       UMenu* popupRoot)
{
	IPtr<UI::Platform::IMenu> previous = platformMenu;
	platformMenu = native;
	// A clone mirrored again follows its master again.
	startFollowing();
	std::vector<IPtr<UMenuItem>> list = items->items;
	for(auto& item : list)
	{
		if(item.get() == &owner)
			continue;
		if(clone && item->getSubMenu())
		{
			bool any = false;
			for(const auto& subClone : subClones)
				if(subClone->impl->master == item.get())
				{
					insertItem(accessor, subClone, -1, pending, popupRoot);
					any = true;
				}
			if(any)
				continue;
		}
		insertItem(accessor, item, -1, pending, popupRoot);
	}
}

void UMenu::Impl::drain(PendingFills& pending)
{
	while(!pending.empty())
	{
		PendingFill next = std::move(pending.back());
		pending.pop_back();
		MenuUpdater::run(next.native, [&](UI::Platform::IMenu* menu, UI::Platform::IMenuAccessor* accessor) {
			next.menu->impl->fill(menu, accessor, pending, next.popupRoot);
			return ResultOk;
		});
	}
}

void UMenu::setPlatformMenu(UI::Platform::IMenu* menu, UI::Platform::IMenuAccessor* accessor)
{
	if(!accessor)
		return;
	IPtr<UMenu> keep(this);
	Impl::PendingFills pending;
	impl->fill(menu, accessor, pending, nullptr);
	Impl::drain(pending);
}

void UMenu::realizePlatform(UMenuItem* item, bool show)
{
	if(!impl->platformMenu || !item)
		return;
	IPtr<UMenu> keep(this);
	IPtr<UMenuItem> held(item);
	Impl::PendingFills pending;
	MenuUpdater::run(impl->platformMenu, [&](UI::Platform::IMenu*, UI::Platform::IMenuAccessor* accessor) {
		if(show)
		{
			const int32 position = indexOf(item);
			impl->insertBeforeFollower(accessor, item, position < 0 ? impl->items->items.size() : size_t(position), pending);
		}
		else
		{
			accessor->removeItem(impl->nativeTagOf(item));
			item->setFlag(kRealized, false);
		}
		return ResultOk;
	});
	Impl::drain(pending);
}

void UMenu::releasePlatform()
{
	// Every menu below (sub-clones, and the submenus that no sub-clone stands for), without
	// recursion.
	std::vector<UMenu*> order;
	std::vector<UMenu*> stack{this};
	std::unordered_set<UMenu*> seen;
	while(!stack.empty())
	{
		UMenu* menu = stack.back();
		stack.pop_back();
		if(!seen.insert(menu).second)
			continue;
		order.push_back(menu);
		for(const auto& subClone : menu->impl->subClones)
			stack.push_back(subClone);
		for(const auto& item : menu->impl->items->items)
			if(UMenu* submenu = item->getSubMenu())
				if(!menu->impl->clone || !menu->impl->findSubClone(submenu))
					stack.push_back(submenu);
	}
	for(UMenu* menu : order)
	{
		menu->impl->stopFollowing();
		if(!menu->impl->platformMenu)
			continue;
		if(!menu->impl->clone)
			for(const auto& item : menu->impl->items->items)
				item->setFlag(kRealized, false);
		menu->impl->platformMenu = nullptr;
	}
}

} // namespace Quillmark
