#pragma once
// The platform menus on GTK. A Gtk3Menu holds its items as a model and shows them in one
// GtkMenuShell (a GtkMenu; a GtkMenuBar for the menu bar); the toolkit edits it only through
// the accessor that runUpdater hands out. Items report to the menu's listener; during modal
// phases menu-bar menus open with their items disabled and get them back on closing, popups
// work. Popup menus open at a point inside the monitor's work area, or with an item under it,
// and our loop waits until they close.

#include "core/Geometry.h"
#include "ui/platform/IMenu.h"
#include "ui/platform/IWindowPeer.h"

#include <string>
#include <vector>

typedef struct _GtkWidget GtkWidget;
typedef struct _GtkAccelGroup GtkAccelGroup;

namespace Quillmark::UI::Platform::Gtk3 {

// The application menu's template items: Preferences, and Quit after it, before which the
// toolkit's appended items go.
constexpr int32 kPreferencesTag = -2001;
constexpr int32 kAfterPreferencesTag = -2;

// Icons larger than this are drawn at this size.
constexpr double kMaxMenuIconSide = 256;

class Gtk3Menu : public CountedPlatformObject<IMenu, IPopupMenu, IMacMenuBar>
{
public:
	enum Kind
	{
		kMenuBarMenu, // a menu of the menu bar, or a submenu of one
		kPopup,       // a popup menu or a submenu of one
		kMenuBar
	};

	Gtk3Menu(Kind kind, IMenuListener* listener);

	tresult queryInterface(const FUID& iid, void** object) override;

	// ---- IMenu ----
	tresult runUpdater(IMenuUpdater* updater) override;
	tresult performItem(int32 tag) override;
	tresult setManualEnabling(bool on) override;
	tresult setMenuOption(int32) override { return ResultNotImplemented; }
	tresult getMenuOption() override { return ResultNotImplemented; }

	// ---- IPopupMenu (popup menus only) ----
	// Parent: the GtkWidget to open over, with type "NSView". 0 chosen, 1 dismissed, 2 refused.
	tresult popup(void* parent, const char8* platformType, uint64 point, int32 minimumWidth,
	              const PopupOptions& options) override;
	tresult addPopupMenuListener(IPopupMenuListener* listener) override;
	tresult removePopupMenuListener(IPopupMenuListener* listener) override;
	// Scales the menu's font, and its submenus', by the factor (each call on the last).
	tresult applyRenderScale(double scale);

	// ---- IMacMenuBar (the menu bar only) ----
	tresult setApplicationName(const char16* text, uint32 length) override;

	struct Item
	{
		int32 tag = 0;
		uint32 flags = 0;
		std::u16string title;
		std::string id;
		KeyCode key;
		IPtr<IMenuIconProvider> icon;
		GtkWidget* widget = nullptr; // held
		IPtr<Gtk3Menu> submenu;
		// The accelerator installed on the widget (key value 0: none).
		uint32 boundKey = 0;
		uint32 boundModifiers = 0;
	};

	Kind getKind() const { return kind; }
	GtkWidget* getShell() const { return shell; }
	IMenuListener* getListener() const { return listener; }
	const std::vector<Item>& getItems() const { return items; }
	// The index of the item with the tag, or -1.
	int32 indexOfTag(int32 tag) const;
	// The item's title as the menu shows it.
	std::string shownTitle(int32 tag) const;
	// False when a key press under way is not the item's own shortcut.
	bool isShortcutOfItem(int32 tag) const;
	// Shortcuts go through this group (the window's); null keeps them as labels only. The
	// items' accelerators move from the group before to this one, submenus' too.
	void setAccelGroup(GtkAccelGroup* group);
	GtkAccelGroup* getAccelGroup() const { return accelGroup; }
	// Our menu behind the interface, or null (only compared).
	static Gtk3Menu* fromInterface(IMenu* menu);
	double getFontScale() const { return fontScale; }
	// The application's name now in the template's titles.
	const std::u16string& getApplicationName() const { return applicationName; }

	// Where a popup's top-left corner goes so that the menu stays inside the work area.
	static Geometry::Point placeInside(const Geometry::Point& point, const Geometry::Size& size,
	                                   const Geometry::Rect& workArea);

	class Accessor;

private:
	~Gtk3Menu() override;
	void beforeDestruction() override;

	// Builds or rebuilds the item's widget at its place.
	void makeWidget(Item& item, int32 index);
	// The item's shortcut leaves the one group and goes into the other (either may be null).
	static void moveAccelerator(Item& item, GtkAccelGroup* from, GtkAccelGroup* to);
	tresult applyItem(Item& item, const MenuItemInfo& info, uint32 mask);
	void activated(int32 tag);
	void opened();
	void closed();
	void replaceName(const std::u16string& name);
	void setUpTemplate();

	Kind kind;
	IPtr<IMenuListener> listener;
	GtkWidget* shell = nullptr; // held
	std::vector<Item> items;
	std::vector<IPtr<IPopupMenuListener>> popupListeners;
	// Items disabled for a modal phase while the menu is open.
	std::vector<GtkWidget*> itemsToReEnable;
	GtkAccelGroup* accelGroup = nullptr; // held
	bool manualEnabling = false;
	bool chosen = false;
	bool open = false;
	double fontScale = 1;
	std::u16string applicationName = u"NewApplication";
	// The menu bar's template menus, and whether this is the application menu.
	GtkWidget* appWidget = nullptr;
	GtkWidget* helpWidget = nullptr;
	bool isAppMenu = false;
};

class Gtk3MenuFactory : public IMenuFactory
{
public:
	tresult queryInterface(const FUID& iid, void** object) override;
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }
	IMenu* createMenuBar(IMenuListener* listener) override;
	IMenu* createPopupMenu(IMenuListener* listener) override;
};

} // namespace Quillmark::UI::Platform::Gtk3
