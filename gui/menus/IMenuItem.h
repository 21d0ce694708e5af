#pragma once
// The menu interfaces that plug-ins and other components use, since they do not link against
// the menu classes: items, menus, the synchronous popup of a menu and the menu bar. Results
// are the framework's result codes (0 success, 1 false, 2 invalid argument, 3 not implemented).

#include "base/FUnknown.h"

namespace Quillmark {

class IMenu;
class IMenuItem;

// A component's own object that hears the choice of an item.
class IMenuItemTarget : public FUnknown
{
public:
	SW_INTERFACE_IID(0xFCDE16D4, 0x18FB4A99, 0x92C83D52, 0x171BC57B)

	virtual tresult select(IMenuItem* item) = 0;
	// 0 when the item can be chosen, 3 when the item's own enabled state decides.
	virtual tresult canSelect(IMenuItem* item) = 0;

protected:
	~IMenuItemTarget() = default;
};

class IMenuItem : public FUnknown
{
public:
	SW_INTERFACE_IID(0x622E9493, 0x006541F6, 0xB1DF3CC2, 0x2293CCE6)

	enum Type : int32
	{
		kPlainItem = 0,
		kSubmenu = 1,
		kSeparator = 2
	};

	virtual int32 getType() = 0;
	// Owned by the item.
	virtual const char16* getItemTitle() = 0;
	virtual tresult setItemTitle(const char16* title) = 0;
	// The parent menu (borrowed), null when the parent is no menu.
	virtual IMenu* getParent() = 0;
	// Bit 0 enabled, bit 1 checked.
	virtual int32 getState() = 0;
	virtual tresult setState(int32 state) = 0;
	virtual tresult reservedItem1() = 0;
	virtual void reservedItem2() = 0;
	// The item owns the wrapper it makes around the target; null removes the target.
	virtual tresult setItemTarget(IMenuItemTarget* target) = 0;
	virtual IMenuItemTarget* getItemTarget() = 0;

protected:
	~IMenuItem() = default;
};

class IMenu : public FUnknown
{
public:
	SW_INTERFACE_IID(0x12EF0904, 0x61EE43BC, 0x81EFD628, 0x3544BCB1)

	// Takes over the caller's reference on success; null inserts a separator. A negative index
	// appends.
	virtual tresult addItem(IMenuItem* item, int32 index) = 0;
	// The new item (borrowed) or null.
	virtual IMenuItem* addCommand(const char8* category, const char8* name, int32 index) = 0;
	virtual tresult removeItem(IMenuItem* item) = 0;
	virtual tresult removeAllItems() = 0;
	virtual IMenuItem* findItemWithTag(int32 tag) = 0;
	virtual int32 getItemCount() = 0;
	virtual IMenuItem* getItemAt(int32 index) = 0;
	virtual int32 getFlatCount() = 0;
	virtual IMenuItem* getItemAtFlatIndex(int32 index) = 0;
	virtual int32 getFlatIndexOf(IMenuItem* item) = 0;

protected:
	~IMenu() = default;
};

class IMenu2 : public FUnknown
{
public:
	SW_INTERFACE_IID(0xCD7AA5E1, 0x8C7D4341, 0xAA35ED30, 0x19171C07)

	// The synchronous popup at a screen point: 0 when an item was chosen (its tag in the out
	// argument when given), 1 otherwise.
	virtual tresult popup(int32 x, int32 y, int32 checkIndex, int32* tag, int32 defaultTag) = 0;

protected:
	~IMenu2() = default;
};

class IMenuBar : public FUnknown
{
public:
	SW_INTERFACE_IID(0xD176AC71, 0x054647A3, 0x85B4951A, 0xC8F95AA8)

	virtual int32 countMenus() = 0;
	virtual IMenu* getMenu(int32 index) = 0;
	virtual IMenu* findMenuByPath(const char8* path) = 0;
	// 1 when the object behind the interface is no menu of ours.
	virtual tresult addPluginMenu(IMenu* menu) = 0;
	virtual tresult removePluginMenu(IMenu* menu) = 0;
	virtual tresult tidyUp() = 0;

protected:
	~IMenuBar() = default;
};

} // namespace Quillmark
