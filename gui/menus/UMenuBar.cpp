#include "gui/menus/UMenuBar.h"

#include "base/FMessage.h"
#include "gui/app/UApplication.h"
#include "gui/app/UController.h"
#include "gui/app/UDesktop.h"
#include "gui/menus/MenuListenerLink.h"
#include "gui/menus/MenuUpdater.h"
#include "gui/menus/UMenuImpl.h"
#include "gui/window/UWindow.h"
#include "ui/platform/IFactory.h"
#include "ui/platform/IWindowPeer.h"

#include <algorithm>

namespace Quillmark {

SW_DEFINE_CLASS(UMenuBar, CmObject)

namespace UMenuBarDetail {

// Components find the application's main menu bar by the id of its interface.
FUnknown* mainMenuBar()
{
	UMenuBar* bar = UController::instance().getMenuBar();
	if(!bar)
		return nullptr;
	bar->addRef();
	return static_cast<IMenuBar*>(bar);
}

const MetaClass mainMenuBarRecord(nullptr, mainMenuBar, &IMenuBar::iid, nullptr);

} // namespace UMenuBarDetail

class UMenuBar::Impl final : public UI::Platform::IMenuListener
{
public:
	explicit Impl(UMenuBar& owner) : owner(owner), link(owned(new MenuListenerLink(this))) {}
	~Impl() { link->disconnect(); }

	// Lives exactly as long as its bar.
	tresult queryInterface(const FUID& iid, void** object) override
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
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }

	// The native bar's own validation is left to the states the mirror wrote.
	tresult isItemEnabled(UI::Platform::IMenu*, int32) override { return ResultOk; }
	void itemSelected(UI::Platform::IMenu*, int32 tag, const UI::Platform::KeyCode*) override
	{
		// The choice may close the window that holds the bar.
		IPtr<UMenuBar> keep(&owner);
		owner.selectItem(0, tag);
	}
	void itemHighlighted(UI::Platform::IMenu*, int32) override {}
	void menuWillOpen(UI::Platform::IMenu*) override {}
	void menuDidClose(UI::Platform::IMenu*) override {}

	UMenuBar& owner;
	// What the native menu bar holds as the bar's listener.
	IPtr<MenuListenerLink> link;
	std::vector<IPtr<UMenu>> menus;
	// Kept for other parts.
	void* opaque1 = nullptr;
	void* opaque2 = nullptr;
};

UMenuBar::UMenuBar() : impl(new Impl(*this))
{
	auto* menu = new UMenu(nullptr, 0, UMenuItem::Icon());
	menu->setName("AppMenu");
	applicationMenu = menu;
	menu->setParentObject(this);
	impl->menus.push_back(owned(menu));
}

UMenuBar::~UMenuBar()
{
	Core::WeakAddressRef::remove(Core::WeakGuard::address());
	if(nativeBar)
		deactivate();
	appMenu = nullptr;
	applicationMenu = nullptr;
	delete impl;
	impl = nullptr;
}

tresult UMenuBar::queryInterface(const FUID& iid, void** object)
{
	if(!object)
		return ResultInvalidArgument;
	SW_QUERY_INTERFACE(iid, object, IMenuBar)
	return CmObject::queryInterface(iid, object);
}

std::vector<IPtr<UMenu>>& UMenuBar::menus()
{
	return impl->menus;
}

const std::vector<IPtr<UMenu>>& UMenuBar::menus() const
{
	return impl->menus;
}

// ---- menus ----

bool UMenuBar::insertMenu(UMenu* menu, UMenu* before)
{
	auto& list = menus();
	if(!menu || std::find(list.begin(), list.end(), menu) != list.end())
		return false;
	auto position = list.end();
	if(before)
	{
		auto found = std::find(list.begin(), list.end(), before);
		// Nothing goes before the first menu.
		if(found != list.end() && found != list.begin())
			position = found;
	}
	list.insert(position, owned(menu));
	menu->setParentObject(this);
	// The native bar shows it from the next activation on.
	if(nativeBar && !menu->isHidden())
		menu->willRealize();
	return true;
}

void UMenuBar::setAppMenu(UMenu* menu)
{
	if(!menu)
		return;
	appMenu = menu;
	menu->setFlag(UMenuItem::kManualEnable, true);
	if(!addMenu(menu))
		appMenu = nullptr;
}

bool UMenuBar::removeMenu(UMenu* menu)
{
	auto& list = menus();
	auto found = std::find(list.begin(), list.end(), menu);
	if(found == list.end())
		return true;
	IPtr<UMenu> removed = *found;
	list.erase(found);
	if(menu == appMenu)
		appMenu = nullptr;
	if(menu == applicationMenu)
		applicationMenu = nullptr;
	// The native bar must not keep an entry whose menu reports to a listener that goes.
	if(nativeBar && menu->hasFlag(UMenuItem::kRealized))
	{
		const int32 tag = menu->getId();
		MenuUpdater::run(nativeBar, [tag](UI::Platform::IMenu*, UI::Platform::IMenuAccessor* accessor) {
			return accessor->removeItem(tag);
		});
	}
	removed->releasePlatform();
	removed->setFlag(UMenuItem::kRealized, false);
	return true;
}

UMenu* UMenuBar::findMenu(const char8* text) const
{
	if(!text)
		return nullptr;
	for(const auto& menu : menus())
		if(menu->getName().compare(ConstString(text), kCaseInsensitive) == 0)
			return menu;
	return nullptr;
}

void UMenuBar::forEachMenu(const std::function<void(UMenu*)>& function, bool* stop) const
{
	if(!function)
		return;
	std::vector<IPtr<UMenu>> list = menus();
	for(auto& menu : list)
	{
		function(menu->getMaster());
		if(stop && *stop)
			return;
	}
}

UMenu* UMenuBar::getMenuAt(int32 index) const
{
	const auto& list = menus();
	return index >= 0 && size_t(index) < list.size() ? list[size_t(index)].get() : nullptr;
}

// ---- activation ----

namespace UMenuBarDetail {

// The window's own-menu flag (0x2) as its menu-bar face receives it; windows do not show a menu
// of their own so far.
// The window's own-menu bit, as the menu-bar face expects it.
uint32 windowMenuFlag(UWindow* window)
{
	return window->hasWindowFlag(UWindow::kHasWindowMenu) ? uint32(UWindow::kHasWindowMenu) : 0u;
}

} // namespace UMenuBarDetail

using UMenuBarDetail::windowMenuFlag;

void UMenuBar::buildNativeBar()
{
	UI::Platform::IMenuFactory* factory = UI::Platform::getFactory()->getMenuFactory();
	if(!factory)
		return;
	nativeBar = owned(factory->createMenuBar(impl->link));
	if(!nativeBar)
		return;
	nativeBar->setMenuOption(0);
	std::vector<IPtr<UMenu>> list = menus();
	UMenu::Impl::PendingFills pending;
	MenuUpdater::run(nativeBar, [&](UI::Platform::IMenu*, UI::Platform::IMenuAccessor* accessor) {
		using UI::Platform::MenuItemInfo;
		for(auto& menu : list)
		{
			MenuItemInfo info;
			info.flags = (menu->isEnabled() ? MenuItemInfo::kEnabled : 0) | (menu->isChecked() ? MenuItemInfo::kChecked : 0) |
			             (menu->isHidden() ? MenuItemInfo::kHidden : 0);
			String text = menu->getTitle();
			text.toWideString();
			info.title = text.text16();
			info.titleLength = uint32(text.length());
			const String& menuName = menu->getName();
			if(menuName.length() > 0)
			{
				info.id = menuName.text8();
				info.idLength = uint32(menuName.length());
			}
			UKeyCode key;
			if(menu->getKey(key))
				info.key = UI::Platform::KeyCode::fromNumber(key.getRaw());
			info.tag = menu->getId();
			if(accessor->insertItem(info, -1) != ResultOk)
				continue;
			IPtr<UI::Platform::IMenu> native = owned(accessor->createSubmenu(info.tag, menu->getPlatformListener()));
			if(native)
			{
				native->setManualEnabling(menu->isManualEnable());
				pending.push_back({menu, native, nullptr});
			}
			menu->setFlag(UMenuItem::kRealized, true);
		}
		return ResultOk;
	});
	UMenu::Impl::drain(pending);
	void* face = nullptr;
	if(nativeBar->queryInterface(UI::Platform::IMacMenuBar::iid, &face) == ResultOk && face)
	{
		IPtr<UI::Platform::IMacMenuBar> named = owned(static_cast<UI::Platform::IMacMenuBar*>(face));
		String text;
		if(UApplication* application = UApplication::getApplication())
			text = application->getApplicationName();
		text.toWideString();
		named->setApplicationName(text.text16() ? text.text16() : u"", uint32(text.length()));
	}
}

bool UMenuBar::activate(UWindow* window)
{
	IPtr<UMenuBar> keep(this);
	if(!nativeBar && !isSuppressed())
		buildNativeBar();
	if(window)
		if(UI::Platform::IWindow* platformWindow = window->getPlatformWindow())
		{
			void* face = nullptr;
			if(platformWindow->queryInterface(UI::Platform::IWindowMenuBar::iid, &face) == ResultOk && face)
			{
				IPtr<UI::Platform::IWindowMenuBar> menuFace = owned(static_cast<UI::Platform::IWindowMenuBar*>(face));
				menuFace->setMenuBar(nativeBar, windowMenuFlag(window));
			}
		}
	state |= kActive;
	return true;
}

bool UMenuBar::deactivate()
{
	IPtr<UMenuBar> keep(this);
	if(nativeBar)
	{
		std::vector<IPtr<UMenu>> list = menus();
		for(auto& menu : list)
		{
			menu->releasePlatform();
			menu->setFlag(UMenuItem::kRealized, false);
		}
		nativeBar = nullptr;
	}
	state &= ~kActive;
	return true;
}

void UMenuBar::menuVisibilityChanged(UMenu* menu, bool hide)
{
	// The native bar follows at the next activation.
	if(nativeBar && menu && !hide)
		menu->willRealize();
}

// ---- choices and keys ----

bool UMenuBar::selectItem(int32, int32 id)
{
	if(!isActive())
		return false;
	IPtr<UMenuBar> keep(this);
	std::vector<IPtr<UMenu>> list = menus();
	for(auto& menu : list)
	{
		UMenuItem* found = menu->findItemById(0, id);
		if(!found)
			continue;
		IPtr<UMenuItem> item(found);
		const int32 tag = item->getTag();
		if(tag >= 9 && tag <= 16)
			if(UDesktop* desktop = UDesktop::getInstance())
				if(UView* editView = desktop->getEditControl())
				{
					IPtr<UView> view(editView);
					IPtr<FMessage> message = owned(new FMessage("MenuSelect"));
					message->setInt("Tag", tag);
					if(view->notify(message) != 0)
						return true;
				}
		item->select(nullptr);
		return true;
	}
	return false;
}

bool UMenuBar::handleKey(const UKeyCode& key)
{
	IPtr<UMenuBar> keep(this);
	std::vector<IPtr<UMenu>> list = menus();
	for(auto& menu : list)
		if(menu->handleKey(key))
			return true;
	return false;
}

void UMenuBar::setMenusDisabled(bool disabled)
{
	if(areMenusDisabled() == disabled)
		return;
	state = disabled ? (state | kMenusDisabled) : (state & ~kMenusDisabled);
	for(auto& menu : menus())
		menu->setFlag(UMenuItem::kDisabledByMenuBar, disabled);
}

// ---- IMenuBar ----

tresult UMenuBar::tidyUp()
{
	std::vector<IPtr<UMenu>> list = menus();
	for(auto& menu : list)
		if(!menu->hasFlag(UMenuItem::kNoTidyUp))
			menu->tidyUp();
	return ResultOk;
}

int32 UMenuBar::countMenus()
{
	return int32(menus().size());
}

IMenu* UMenuBar::getMenu(int32 index)
{
	UMenu* menu = getMenuAt(index);
	return menu ? static_cast<IMenu*>(menu->getMaster()) : nullptr;
}

IMenu* UMenuBar::findMenuByPath(const char8* path)
{
	if(!path)
		return nullptr;
	std::vector<String> parts;
	const String text(path);
	int32 start = 0;
	const int32 length = text.length();
	for(int32 i = 0; i <= length; ++i)
	{
		if(i < length && text.getChar8(uint32(i)) != '/')
			continue;
		String part;
		text.extract(part, uint32(start), i - start);
		part.trim();
		if(part.length() > 0)
			parts.push_back(part);
		start = i + 1;
	}
	if(parts.empty())
		return nullptr;
	parts.front().toMultiByte(kCP_UTF8);
	UMenu* current = findMenu(parts.front().text8());
	for(size_t i = 1; current && i < parts.size(); ++i)
	{
		parts[i].toMultiByte(kCP_UTF8);
		UMenuItem* item = current->findItemByName(parts[i].text8());
		current = item ? item->getSubMenu() : nullptr;
	}
	return current ? static_cast<IMenu*>(current->getMaster()) : nullptr;
}

tresult UMenuBar::addPluginMenu(IMenu* menu)
{
	UMenu* object = menuFromInterface(menu);
	if(!object)
		return ResultFalse;
	UMenu* copy = object->createClone();
	if(!addMenu(copy))
		copy->release();
	if(UApplication* application = UApplication::getApplication())
		if(!application->isRebuildingMenuBars())
			application->addMenu(object);
	return ResultOk;
}

tresult UMenuBar::removePluginMenu(IMenu* menu)
{
	UMenu* object = menuFromInterface(menu);
	if(!object)
		return ResultFalse;
	IPtr<UMenu> keep(object);
	if(UApplication* application = UApplication::getApplication())
		if(!application->isRebuildingMenuBars())
			application->removeMenu(object);
	// The bar holds a clone of a plug-in's menu, or the menu itself.
	std::vector<IPtr<UMenu>> list = menus();
	for(auto& held : list)
		if(held == object || (held->isClone() && held->getMaster() == object))
			removeMenu(held);
	return ResultOk;
}

// ---- the Window menu's texts ----

const char16* UMenuBar::getWindowMenuText(WindowMenuText which)
{
	static const TranslatedString texts[kWindowTextCount] = {
	    {u"Window", "UMenuBar"},      {u"Close", "UMenuBar"},
	    {u"Close All", "UMenuBar"},   {u"Minimize All", "UMenuBar"},
	    {u"Restore All", "UMenuBar"}, {u"Windows...", "UMenuBar"},
	    {u"Minimize", "UMenuBar"},    {u"Zoom", "UMenuBar"},
	    {u"Show %s Desktop", "UMenuBar"}, {u"Hide %s Desktop", "UMenuBar"}};
	if(which < 0 || which >= kWindowTextCount)
		return nullptr;
	return texts[which];
}

} // namespace Quillmark
