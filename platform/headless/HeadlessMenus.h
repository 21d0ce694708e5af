#pragma once
// The headless platform's menus: plain models of the items the toolkit puts in through the
// accessor, which tests open, choose from and dismiss as a user would. A popup menu runs its
// scripted answer while it is shown; without one it is dismissed.

#include "ui/platform/IMenu.h"
#include "ui/platform/IWindowPeer.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace Quillmark::UI::Platform::Headless {

class HeadlessMenuFactory;

class HeadlessMenu : public CountedPlatformObject<IMenu, IPopupMenu, IMacMenuBar>
{
public:
	struct Item
	{
		uint32 flags = 0;
		std::u16string title;
		std::string id;
		KeyCode key;
		int32 tag = 0;
		IPtr<IMenuIconProvider> icon;
		IPtr<HeadlessMenu> submenu;

		bool isSeparator() const { return (flags & MenuItemInfo::kSeparator) != 0; }
		bool isEnabled() const { return (flags & MenuItemInfo::kEnabled) != 0; }
		bool isChecked() const { return (flags & MenuItemInfo::kChecked) != 0; }
		bool isHidden() const { return (flags & MenuItemInfo::kHidden) != 0; }
	};

	HeadlessMenu(HeadlessMenuFactory& factory, IMenuListener* listener, bool popup);

	tresult queryInterface(const FUID& iid, void** object) override;

	// ---- IMenu ----
	tresult runUpdater(IMenuUpdater* updater) override;
	tresult performItem(int32 tag) override;
	tresult setManualEnabling(bool on) override;
	tresult setMenuOption(int32) override { return ResultNotImplemented; }
	tresult getMenuOption() override { return ResultNotImplemented; }

	// ---- IPopupMenu ----
	tresult popup(void* parent, const char8* platformType, uint64 point, int32 minimumWidth,
	              const PopupOptions& options) override;
	tresult addPopupMenuListener(IPopupMenuListener* listener) override;
	tresult removePopupMenuListener(IPopupMenuListener* listener) override;

	// ---- IMacMenuBar (menu bars only): the in-window application menu's name ----
	tresult setApplicationName(const char16* text, uint32 length) override;
	const std::u16string& getApplicationName() const { return applicationName; }

	// ---- the model ----
	const std::vector<Item>& getItems() const { return items; }
	// Null when no item has the tag.
	const Item* findItem(int32 tag) const;
	// The first item with the title.
	const Item* findItem(const std::u16string& title) const;
	IMenuListener* getListener() const { return listener; }
	bool isPopup() const { return popupMenu; }
	bool isOpen() const { return open; }
	bool hasManualEnabling() const { return manualEnabling; }
	size_t getPopupListenerCount() const { return popupListeners.size(); }

	// ---- what a user does ----
	// The listener hears that the menu opens; with automatic enabling each item's enabled state
	// is asked again.
	void openMenu();
	// Chooses an item of the open menu (or of a closed one, as its shortcut does): false for a
	// separator, a hidden or disabled item or a missing tag. The key is that of a shortcut.
	bool choose(int32 tag, const KeyCode* key = nullptr);
	void highlight(int32 tag);
	// Closes the menu; the listener hears it.
	void closeMenu();

protected:
	~HeadlessMenu() override;

private:
	friend class HeadlessMenuAccessor;
	friend class HeadlessMenuFactory;

	HeadlessMenuFactory& factory;
	IPtr<IMenuListener> listener;
	bool popupMenu;
	bool menuBarModel = false;
	std::u16string applicationName;
	bool manualEnabling = false;
	bool open = false;
	int32 lastChoice = -1;
	std::vector<Item> items;
	std::vector<IPtr<IPopupMenuListener>> popupListeners;

	Item* itemWithTag(int32 tag);
};

// One showing of a popup menu.
struct PopupRecord
{
	int32 x = 0;
	int32 y = 0;
	int32 minimumWidth = 0;
	int32 positionTag = -1;
	// The tag chosen, -1 when dismissed.
	int32 chosen = -1;
};

class HeadlessMenuFactory : public IMenuFactory
{
public:
	// Runs while the popup shows: chooses (choose) or not; answers nothing.
	using PopupFunction = std::function<void(HeadlessMenu& menu)>;

	tresult queryInterface(const FUID& iid, void** object) override;
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }

	IMenu* createMenuBar(IMenuListener* listener) override;
	IMenu* createPopupMenu(IMenuListener* listener) override;

	// The menu bar made last, or null (not held).
	HeadlessMenu* getMenuBar() const { return menuBar; }
	// Scripted answers of popups, taken in order: a tag to choose or a function.
	void answerPopup(int32 tag);
	void answerPopup(PopupFunction function);
	// Drops the scripted answers that no popup took.
	void clearPopupAnswers() { popupAnswers.clear(); }
	const std::vector<PopupRecord>& getPopups() const { return popups; }
	// With true, popups behave as on a platform whose popups return while still open: popup
	// answers 0 after the scripted answer ran and the close is never reported.
	void setPopupsStayOpen(bool on) { popupsStayOpen = on; }

private:
	friend class HeadlessMenu;

	HeadlessMenu* menuBar = nullptr;
	std::deque<PopupFunction> popupAnswers;
	std::vector<PopupRecord> popups;
	bool popupsStayOpen = false;
	// The popup being shown: a choice in any of its submenus is its choice.
	HeadlessMenu* showing = nullptr;

	void forget(HeadlessMenu* menu);
};

} // namespace Quillmark::UI::Platform::Headless
