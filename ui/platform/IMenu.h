#pragma once
// The platform's menus: a menu bar and popup menus made by the menu factory, edited only
// through the accessor that a menu hands to an updater for the duration of one runUpdater, and
// reporting to the toolkit's listener. Items are identified by their tag inside their menu.

#include "base/FUnknown.h"
#include "ui/platform/KeyCode.h"

namespace Quillmark::Graphics {
class IDrawDevice;
}

namespace Quillmark::UI::Platform {

class IMenu;
class IMenuAccessor;

class IMenuIconProvider : public FUnknown
{
public:
	SW_INTERFACE_IID(0x6B814F9A, 0x7CF34EA2, 0x9F661C37, 0x5AB38E9B)

	virtual tresult getIconSize(double& width, double& height) = 0;
	// Draws into the area (0, 0, width, height) at the device's origin.
	virtual void drawIcon(Graphics::IDrawDevice* device, double width, double height) = 0;
	// 0 when the icon is a one-colour template.
	virtual tresult isTemplateIcon() = 0;

protected:
	~IMenuIconProvider() = default;
};

struct MenuItemInfo
{
	enum Flags : uint32
	{
		kSeparator = 0x1,
		kEnabled = 0x2,
		kChecked = 0x4,
		kHidden = 0x8
	};

	uint32 flags = kEnabled;
	const char16* title = nullptr;
	uint32 titleLength = 0;
	const char8* id = nullptr;
	uint32 idLength = 0;
	KeyCode key;
	int32 tag = 0;
	IPtr<IMenuIconProvider> icon;
};

// Which parts of an item updateItem applies.
enum MenuItemUpdateMask : uint32
{
	kUpdateState = 1, // enabled, checked, hidden
	kUpdateTitle = 2,
	kUpdateShortcut = 4,
	kUpdateIcon = 8,
	kUpdateAll = 15
};

// The toolkit's side of one menu.
class IMenuListener : public FUnknown
{
public:
	SW_INTERFACE_IID(0x8DFC3EF7, 0xF31C471D, 0x9288AA4F, 0xF20D6E78)

	// 0 when the item is enabled.
	virtual tresult isItemEnabled(IMenu* menu, int32 tag) = 0;
	// The key that chose the item, null when it was chosen with the mouse.
	virtual void itemSelected(IMenu* menu, int32 tag, const KeyCode* key) = 0;
	// -1 when no item is highlighted.
	virtual void itemHighlighted(IMenu* menu, int32 tag) = 0;
	virtual void menuWillOpen(IMenu* menu) = 0;
	virtual void menuDidClose(IMenu* menu) = 0;

protected:
	~IMenuListener() = default;
};

class IMenuUpdater : public FUnknown
{
public:
	SW_INTERFACE_IID(0x654D2D87, 0xA21F4A5F, 0xAC764444, 0xEA7D3ACE)

	virtual tresult updateMenu(IMenu* menu, IMenuAccessor* accessor) = 0;

protected:
	~IMenuUpdater() = default;
};

// Lives only during one runUpdater; never keep it.
class IMenuAccessor : public FUnknown
{
public:
	SW_INTERFACE_IID(0x8D4E0A85, 0x157146BA, 0x83B1652F, 0x118BEFED)

	// Before the item with that tag; -1 appends.
	virtual tresult insertItem(const MenuItemInfo& info, int32 beforeTag) = 0;
	// 0 also when no item has the tag.
	virtual tresult removeItem(int32 tag) = 0;
	// 4 when no item has the tag.
	virtual tresult updateItem(int32 tag, const MenuItemInfo& info, uint32 mask) = 0;
	// A new submenu under the item (one reference for the caller; the menu keeps another), or
	// null when no item has the tag.
	virtual IMenu* createSubmenu(int32 tag, IMenuListener* listener) = 0;
	// 4 without such item, 1 when it has no submenu made through this accessor.
	virtual tresult removeSubmenu(int32 tag) = 0;

protected:
	~IMenuAccessor() = default;
};

class IMenu : public FUnknown
{
public:
	SW_INTERFACE_IID(0x52DCAD77, 0xB8344A8E, 0x9F16EC22, 0xA90F80D8)

	// The updater edits the menu through the accessor it is handed; 2 for a null updater.
	virtual tresult runUpdater(IMenuUpdater* updater) = 0;
	// Performs the item's action as a choice would; 2 when no item has the tag.
	virtual tresult performItem(int32 tag) = 0;
	virtual tresult setManualEnabling(bool on) = 0;
	virtual tresult setMenuOption(int32 option) = 0;
	virtual tresult getMenuOption() = 0;

protected:
	~IMenu() = default;
};

class IPopupMenu;

class IPopupMenuListener : public FUnknown
{
public:
	SW_INTERFACE_IID(0x75E3B7DF, 0x27854452, 0xAD010341, 0x161CC7B2)

	virtual void popupMenuClosed(IPopupMenu* menu) = 0;

protected:
	~IPopupMenuListener() = default;
};

// The item a popup opens at: the native menu that holds it and its tag (null and -1: none).
struct DefaultMenuItem
{
	IMenu* menu = nullptr;
	int32 tag = -1;
};

struct PopupOptions
{
	// A submenu of this menu that holds the current choice (shown in bold), or null.
	FUnknown* selectedSubmenu = nullptr;
	// The item to show at the point; -1 for none.
	int32 positionTag = -1;
};

// The popup face of a menu made by createPopupMenu.
class IPopupMenu : public FUnknown
{
public:
	SW_INTERFACE_IID(0x3FC5D00B, 0xF3A04F55, 0x85E43856, 0x5F5D51A5)

	// The point holds x in the low and y in the high 32 bits, in the parent's coordinates.
	// Returns when the menu closed: 0 when an item was chosen, 1 when dismissed, 2 for a null
	// parent or a platform type other than kPlatformTypeNSView.
	virtual tresult popup(void* parent, const char8* platformType, uint64 point, int32 minimumWidth,
	                      const PopupOptions& options) = 0;
	// 0 when the list changed, 1 when not.
	virtual tresult addPopupMenuListener(IPopupMenuListener* listener) = 0;
	virtual tresult removePopupMenuListener(IPopupMenuListener* listener) = 0;

protected:
	~IPopupMenu() = default;
};

// The menu bar's own face.
class IMacMenuBar : public FUnknown
{
public:
	SW_INTERFACE_IID(0x5CB906E6, 0x39934885, 0xB1BCFC94, 0xF04532CF)

	// 2 for a missing text.
	virtual tresult setApplicationName(const char16* text, uint32 length) = 0;

protected:
	~IMacMenuBar() = default;
};

class IMenuFactory : public FUnknown
{
public:
	SW_INTERFACE_IID(0x96078625, 0x70A149CA, 0xA4DF411D, 0xAE157451)

	// New menus with one reference for the caller, or null.
	virtual IMenu* createMenuBar(IMenuListener* listener) = 0;
	virtual IMenu* createPopupMenu(IMenuListener* listener) = 0;

protected:
	~IMenuFactory() = default;
};

} // namespace Quillmark::UI::Platform
