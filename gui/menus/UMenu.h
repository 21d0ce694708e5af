#pragma once
// A menu: an item holding an ordered list of items, with building, lookups, a flat numbering
// across submenus, the enable refresh, tidy-up, key equivalents, filtered copies and clones.
// A clone shares its master's item storage and follows its changes with a native menu of its
// own. Menus nest without limit; every deep walk uses an explicit stack, and a menu is never
// inserted below itself.

#include "core/ListenerList.h"
#include "gui/menus/UMenuItem.h"
#include "ui/platform/IMenu.h"

#include <functional>
#include <vector>

namespace Quillmark {

class CmContainer;
class CmObjectFilter;
class UView;

class IMenuCloneListener
{
public:
	virtual void onItemAdd(IPtr<UMenuItem> item, int32 index) = 0;
	virtual void onItemRemove(UMenuItem* item) = 0;
	virtual void onItemChange(UMenuItem* item, uint32 mask) = 0;
	virtual void onMenuChange(uint32 mask) = 0;

protected:
	~IMenuCloneListener() = default;
};

// The item storage of a menu, shared with its clones; releases its items when it dies.
class UMenuItemArray : public Core::ReferenceImpl<Core::IReference>
{
public:
	// Submenus of submenus are released one after another, not each from inside its parent's
	// destruction.
	~UMenuItemArray() override;

	std::vector<IPtr<UMenuItem>> items;
	// A notice may start while another runs.
	Model::ListenerList<IMenuCloneListener*> listeners{1};
};

class UMenu : public UMenuItem, public IMenu, public IMenu2
{
public:
	SW_OBJECT_CLASS(UMenu, UMenuItem)
	SW_CLASS_RECORD

	UMenu(const char16* title = nullptr, uint32 flags = 0, const Icon& icon = Icon());
	~UMenu() override;

	tresult queryInterface(const FUID& iid, void** object) override;
	uint32 addRef() override { return CmObject::addRef(); }
	uint32 release() override { return CmObject::release(); }

	// ---- item operations ----
	UMenu* getSubMenu() override { return this; }
	void setHidden(bool hide) override;
	bool canSelect() override;
	bool updatePlatform(uint32 mask) override;
	void willRealize() override {}
	void releasePlatform() override;
	virtual int32 countItems() const;

	// ---- building (refused on a clone) ----
	// Takes over the caller's reference; a negative index appends. Null when refused (a clone,
	// or a menu that would end up below itself); the caller then keeps its reference.
	UMenuItem* insertItem(UMenuItem* item, int32 index);
	UMenuItem* addItem(UMenuItem* item) { return insertItem(item, -1); }
	// The new item is borrowed (the menu holds it).
	UCommandMenuItem* addCommandItem(const char16* title, int32 tag, CmObject* target = nullptr, const Icon& icon = Icon(),
	                                 uint32 flags = 0);
	UCommandMenuItem* insertCommandItem(int32 index, const char16* title, int32 tag, CmObject* target = nullptr,
	                                    const Icon& icon = Icon(), uint32 flags = 0);
	UCommandMenuItem* addSeparator(int32 index = -1);
	// A null-terminated list of titles.
	void addItems(const char16* const* titles);
	UCommandMenuItem* addCommand(const char8* category, const char8* name, const char16* title = nullptr,
	                             int32 index = -1, int32 tag = 0, const Icon& icon = Icon());
	// A new menu with one reference for the caller, or null.
	UMenu* createFilteredCopy(int32 flags, int32 options, CmObjectFilter* filter);

	// ---- removal (refused on a clone) ----
	bool removeItem(UMenuItem* item);
	bool removeAll();

	// ---- access and lookup (borrowed answers) ----
	UMenuItem* getItem(int32 index) const;
	int32 indexOf(const UMenuItem* item) const;
	const std::vector<IPtr<UMenuItem>>& getItems() const;
	UMenuItem* findItemByTag(int32 tag) const;
	// Visible items only; items take an id on the way.
	UMenuItem* findItemById(int32 unused, int32 id) const;
	UMenuItem* findItemByIdDeep(int32 id) const;
	UMenuItem* findItemByName(const char8* text) const;
	UMenuItem* findItemByNameDeep(const char8* text) const;
	UMenuItem* findItemByTitle(const char16* text) const;
	int32 countItemsDeep() const;
	int32 countVisibleLeaves() const;
	int32 countFlat() const;
	UMenuItem* getItemByFlatIndex(int32 index) const;
	int32 getFlatIndex(const UMenuItem* item) const;
	// The items with a flat index, each at its index, in one walk.
	std::vector<IPtr<UMenuItem>> getFlatItems() const;
	bool collectTitles(CmContainer& out, int32 options, CmObjectFilter* filter) const;

	// ---- state ----
	bool hasSelectableItem();
	void uncheckAll(bool deep);
	bool isManualEnable() const;
	bool isRealized() const;
	bool handleKey(const UKeyCode& key);
	bool tidyUp();

	// ---- clones ----
	// A new clone with one reference for the caller.
	UMenu* createClone();
	void removeCloneListener(UMenu* clone);
	bool isClone() const;
	// The menu itself when it is no clone.
	UMenu* getMaster() const;
	const std::vector<IPtr<UMenu>>& getSubClones() const;

	// ---- the native mirror ----
	// Shows or hides one item in this menu's native menu.
	void realizePlatform(UMenuItem* item, bool show);
	// Installs a native menu and fills it.
	void setPlatformMenu(UI::Platform::IMenu* menu, UI::Platform::IMenuAccessor* accessor);
	UI::Platform::IMenu* getPlatformMenu() const;
	// The listener through which the native side reports on this menu.
	UI::Platform::IMenuListener* getPlatformListener() const;

	// ---- popups ----
	// Synchronous, at a point of the screen (null view) or of a view: answers the flat index of
	// the chosen item (its tag and the item in the outs), -1 when nothing was chosen.
	int32 popup(const Point& where, UView* view = nullptr, int32 checkIndex = -1, int32* tag = nullptr,
	            UMenuItem** chosen = nullptr, int32 defaultTag = kNoDefaultTag);
	// Returns at once; the callback runs once when the menu closes. False when it could not
	// open.
	bool popupAsync(UView* view, const Rect& rect, int32 checkIndex, std::function<void()> onClose,
	                int32 defaultTag = kNoDefaultTag);
	int32 getPopupState() const;
	static constexpr int32 kNoDefaultTag = -99999999;

	// ---- IMenu ----
	tresult addItem(IMenuItem* item, int32 index) override;
	IMenuItem* addCommand(const char8* category, const char8* name, int32 index) override;
	tresult removeItem(IMenuItem* item) override;
	tresult removeAllItems() override;
	IMenuItem* findItemWithTag(int32 tag) override;
	int32 getItemCount() override { return countItems(); }
	IMenuItem* getItemAt(int32 index) override;
	int32 getFlatCount() override { return countFlat(); }
	IMenuItem* getItemAtFlatIndex(int32 index) override;
	int32 getFlatIndexOf(IMenuItem* item) override;

	// ---- IMenu2 ----
	tresult popup(int32 x, int32 y, int32 checkIndex, int32* tag, int32 defaultTag) override;

	class Impl;

private:
	friend class Impl;
	friend class UMenuItem;
	Impl* impl;

	void notifyItemChange(UMenuItem* item, uint32 mask);
	// True when the item is this menu or holds it somewhere below.
	bool wouldNestInItself(UMenuItem* item) const;
};

// The object behind an interface when it is of the class, else null; holds no reference.
UMenuItem* menuItemFromInterface(FUnknown* object);
UMenu* menuFromInterface(FUnknown* object);

} // namespace Quillmark
