#pragma once
// The private state of a menu: its native menu, the shared item storage, the clone relation and
// the popup state, and the menu's listener towards the native side and towards its master.

#include "gui/menus/MenuListenerLink.h"
#include "gui/menus/UMenu.h"

#include <unordered_map>

namespace Quillmark {

class UMenu::Impl final : public UI::Platform::IMenuListener, public IMenuCloneListener
{
public:
	// A native submenu still to be filled, with the menu whose listener reports for it during a
	// synchronous popup (null otherwise).
	struct PendingFill
	{
		IPtr<UMenu> menu;
		IPtr<UI::Platform::IMenu> native;
		UMenu* popupRoot = nullptr;
	};
	using PendingFills = std::vector<PendingFill>;

	explicit Impl(UMenu& owner);
	~Impl();

	// Lives exactly as long as its menu.
	tresult queryInterface(const FUID& iid, void** object) override;
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }

	// ---- UI::Platform::IMenuListener (each call holds the menu) ----
	tresult isItemEnabled(UI::Platform::IMenu* menu, int32 tag) override;
	void itemSelected(UI::Platform::IMenu* menu, int32 tag, const UI::Platform::KeyCode* key) override;
	void itemHighlighted(UI::Platform::IMenu*, int32) override {}
	void menuWillOpen(UI::Platform::IMenu* menu) override;
	void menuDidClose(UI::Platform::IMenu* menu) override;

	// ---- IMenuCloneListener (in a clone) ----
	void onItemAdd(IPtr<UMenuItem> item, int32 index) override;
	void onItemRemove(UMenuItem* item) override;
	void onItemChange(UMenuItem* item, uint32 mask) override;
	void onMenuChange(uint32 mask) override;

	// Registers with the master's item storage (once).
	void startFollowing();
	void stopFollowing();

	// The item (or sub-clone) whose menu id is the tag, depth first.
	UMenuItem* findByTag(int32 tag) const;
	// The sub-clones of a submenu of the master.
	UMenu* findSubClone(const UMenuItem* submenu) const;
	// The native tag of an item in this menu: a sub-clone's for a submenu that has one.
	int32 nativeTagOf(UMenuItem* item) const;

	// Inserts one native item (and the native submenu of a submenu, queued in pending).
	tresult insertItem(UI::Platform::IMenuAccessor* accessor, UMenuItem* item, int32 beforeTag, PendingFills& pending,
	                   UMenu* popupRoot);
	// Inserts before the first following item that the native menu holds, else at the end.
	void insertBeforeFollower(UI::Platform::IMenuAccessor* accessor, UMenuItem* item, size_t position,
	                          PendingFills& pending);
	void fill(UI::Platform::IMenu* native, UI::Platform::IMenuAccessor* accessor, PendingFills& pending, UMenu* popupRoot);
	// Fills the queued native submenus, each through an updater of its own.
	static void drain(PendingFills& pending);

	UMenu& owner;
	// What the native menus hold as this menu's listener.
	IPtr<MenuListenerLink> link;
	IPtr<UI::Platform::IMenu> platformMenu;
	Core::ReferencePtr<UMenuItemArray> items;
	bool clone = false;
	bool following = false;
	// A clone holds its master.
	IPtr<UMenu> master;
	std::vector<IPtr<UMenu>> subClones;
	int32 popupState = 0;
	int32 chosenTag = -1;
	// A synchronous popup of this menu is running.
	bool inSyncPopup = false;
	// The first item of each tag in search order, built by the second search that finds the
	// content unchanged since the first (so that a change between single searches costs no
	// rebuild).
	std::unordered_map<int32, UMenuItem*> tagIndex;
	uint64 tagIndexGeneration = ~uint64(0);
	bool tagIndexBuilt = false;
};

// One native item update; true when the native menu took it.
bool updatePlatformMenu(UI::Platform::IMenu* native, UMenuItem* item, uint32 mask, int32 tag = -1);

} // namespace Quillmark
