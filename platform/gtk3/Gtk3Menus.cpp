/*
 * Builds menu bars, popups and their submenus from GTK widgets and keeps a list of items beside
 * each GtkMenuShell, in the same order. Changes come in through runUpdater, whose accessor finds
 * items by tag and passes them to makeWidget and applyItem. A click or shortcut ends in activated,
 * which triggers a window action or tells the listener; the shell's show and hide signals lead to
 * opened and closed, which switch items on and off. popup blocks in a nested loop until the menu
 * is gone. Several callbacks hold the menu and its listener while calling out, as either may be
 * released meanwhile.
 */
#include "platform/gtk3/Gtk3Menus.h"

#include "platform/flatcanvas/IFactory.h"
#include "platform/gtk3/Gtk3BaseWindow.h"
#include "platform/gtk3/Gtk3Bitmaps.h"
#include "platform/gtk3/Gtk3Factory.h"
#include "platform/gtk3/Gtk3Keys.h"
#include "platform/gtk3/Gtk3View.h"
#include "ui/platform/IPlugView.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Quillmark::UI::Platform::Gtk3 {

namespace Gtk3MenusDetail {

// Standard items go to the window's own actions instead of the listener.
const struct
{
	const char* id;
	const char* action;
} kStandardItems[] = {
    {"kCloseMenuItem", "close"}, {"kSaveMenuItem", "save"},   {"kSaveAsMenuItem", "save-as"},
    {"kRevertMenuItem", "revert"}, {"kUndoMenuItem", "undo"}, {"kRedoMenuItem", "redo"},
    {"kCutMenuItem", "cut"},     {"kCopyMenuItem", "copy"},   {"kPasteMenuItem", "paste"},
    {"kDeleteMenuItem", "delete"}, {"kSelectAllMenuItem", "select-all"},
};

const char* standardAction(const std::string& id)
{
	for(const auto& entry : kStandardItems)
		if(id == entry.id)
			return entry.action;
	return nullptr;
}

// Items the application menu already has; hidden in menu-bar menus.
bool isHiddenInMenuBar(const std::string& id)
{
	return id == "quit item" || id == "preferences item" || id == "about item" || id == "help item";
}

std::string utf8(const std::u16string& text)
{
	std::string out;
	for(size_t i = 0; i < text.size(); ++i)
	{
		uint32 c = text[i];
		// A surrogate pair becomes one code point: 0xD83D 0xDE00 gives 0x10000 + (0x3D << 10) +
		// 0x200 = 0x1F600, and ++i steps over the second half. A half without its partner becomes
		// 0xFFFD, so that the result stays valid UTF-8 for GTK.
		if(c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
			c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
		else if(c >= 0xD800 && c < 0xE000)
			c = 0xFFFD;
		gchar buffer[8] = {};
		out.append(buffer, size_t(g_unichar_to_utf8(gunichar(c), buffer)));
	}
	return out;
}

GdkModifierType modifiersOf(uint8 modifiers)
{
	// The bits combine: 5 (1 + 4) gives Shift with Control, 8 alone gives Super. The same mapping
	// serves binding a shortcut and checking a pressed key, so the two masks can be compared
	// directly.
	uint32 mask = 0;
	if(modifiers & 1)
		mask |= GDK_SHIFT_MASK;
	if(modifiers & 2)
		mask |= GDK_MOD1_MASK;
	if(modifiers & 4)
		mask |= GDK_CONTROL_MASK;
	if(modifiers & 8)
		mask |= GDK_SUPER_MASK;
	return GdkModifierType(mask);
}

Gtk3View* frontView()
{
	Gtk3View* found = nullptr;
	GList* windows = gtk_window_list_toplevels();
	for(GList* at = windows; at && !found; at = at->next)
		if(gtk_window_is_active(GTK_WINDOW(at->data)))
			if(Gtk3BaseWindow* window = Gtk3BaseWindow::fromGtkWindow(GTK_WINDOW(at->data)))
				found = window->getView();
	g_list_free(windows);
	return found;
}

// The icon as an image of at most kMaxMenuIconSide; null without a usable size.
GtkWidget* iconImage(IMenuIconProvider* icon, double fontSize)
{
	Gtk3Factory* factory = Gtk3Factory::get();
	Graphics::IFactory* graphics = factory ? factory->getGraphicsFactory() : nullptr;
	double width = 0, height = 0;
	if(!icon || !graphics || icon->getIconSize(width, height) != ResultOk || !std::isfinite(width) ||
	   !std::isfinite(height))
		return nullptr;
	// Size 0 x 0 asks for the font size; a single zero side or a negative one gives no image.
	if(width == 0 && height == 0)
		width = height = fontSize;
	if(width <= 0 || height <= 0)
		return nullptr;
	width = std::min(width, kMaxMenuIconSide);
	height = std::min(height, kMaxMenuIconSide);
	IPtr<Graphics::IPlatformBitmap> bitmap =
	    owned(graphics->getBitmapService()->createBitmap(std::ceil(width), std::ceil(height)));
	if(!bitmap)
		return nullptr;
	// The device goes out of scope with this statement, before the surface is taken from the
	// bitmap.
	if(IPtr<Graphics::IDrawDevice> device = owned(graphics->createDrawDevice(bitmap)))
		icon->drawIcon(device, width, height);
	cairo_surface_t* surface = surfaceFromBitmap(bitmap);
	if(!surface)
		return nullptr;
	GtkWidget* image = gtk_image_new_from_surface(surface);
	cairo_surface_destroy(surface);
	return image;
}

} // namespace Gtk3MenusDetail

using namespace Gtk3MenusDetail;

// Edits one menu for the duration of one runUpdater.
class Gtk3Menu::Accessor : public IMenuAccessor
{
public:
	explicit Accessor(Gtk3Menu& menu) : menu(menu) {}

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
	// The accessor lives on the stack of runUpdater, so counting could neither prolong nor end its
	// life. An updater must not keep the pointer after its call.
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }

	tresult insertItem(const MenuItemInfo& info, int32 beforeTag) override
	{
		const std::string id = info.id && info.idLength ? std::string(info.id, info.idLength) : std::string();
		if(menu.kind == kMenuBar && (id == "Help" || id == "AppMenu"))
		{
			// The template's own menus take the toolkit's tag; nothing is inserted.
			for(Item& item : menu.items)
				if(item.widget == (id == "Help" ? menu.helpWidget : menu.appWidget))
					item.tag = info.tag;
			return ResultOk;
		}
		// That tag is on the template's Quit item, so inserting before it keeps the call order: A
		// and then B give About, Preferences, A, B, Quit.
		if(menu.isAppMenu && (beforeTag == -1 || beforeTag == kAfterPreferencesTag))
			// Appended items go right after Preferences.
			beforeTag = kAfterPreferencesTag;
		int32 index = int32(menu.items.size());
		if(beforeTag != -1)
		{
			index = menu.indexOfTag(beforeTag);
			// An unknown place inserts nothing.
			if(index < 0)
				return ResultInvalidArgument;
		}
		Item item;
		item.tag = info.tag;
		if(info.id && info.idLength)
			item.id.assign(info.id, info.idLength);
		menu.items.insert(menu.items.begin() + index, std::move(item));
		// Taken after the insertion, which may move the whole vector. The flags are set before
		// makeWidget because they choose the widget's kind; applyItem then sees no change of the
		// checked state and does not build it twice.
		Item& made = menu.items[size_t(index)];
		made.flags = info.flags;
		menu.makeWidget(made, index);
		const tresult result = menu.applyItem(made, info, kUpdateAll);
		// The toolkit's Preferences item takes the template's place.
		if(result == ResultOk && menu.isAppMenu && id == "PreferencesMenu")
			removeItem(kPreferencesTag);
		return result;
	}

	tresult removeItem(int32 tag) override
	{
		const int32 index = menu.indexOfTag(tag);
		if(index < 0)
			return ResultOk;
		// Out of the list first, so a lookup by tag during the destruction no longer finds it.
		// Destroying takes the widget out of the shell, and the unref returns the reference taken
		// in makeWidget.
		Item doomed = std::move(menu.items[size_t(index)]);
		menu.items.erase(menu.items.begin() + index);
		gtk_widget_destroy(doomed.widget);
		g_object_unref(doomed.widget);
		return ResultOk;
	}

	tresult updateItem(int32 tag, const MenuItemInfo& info, uint32 mask) override
	{
		const int32 index = menu.indexOfTag(tag);
		if(index < 0)
			return ResultInternalError;
		return menu.applyItem(menu.items[size_t(index)], info, mask);
	}

	IMenu* createSubmenu(int32 tag, IMenuListener* listener) override
	{
		const int32 index = menu.indexOfTag(tag);
		if(index < 0)
			return nullptr;
		Item& item = menu.items[size_t(index)];
		// The template's menus are there already.
		if(menu.kind == kMenuBar && item.submenu && (item.widget == menu.helpWidget || item.widget == menu.appWidget))
		{
			// The caller gets a reference of its own beside the one the item holds.
			item.submenu->addRef();
			return item.submenu;
		}
		// A popup tree reports to one listener.
		const Kind kind = menu.kind == kPopup ? kPopup : kMenuBarMenu;
		auto* made = new Gtk3Menu(kind, menu.kind == kPopup ? menu.listener.get() : listener);
		// Handed down now so that items inserted into the submenu later can bind their shortcuts
		// at once.
		made->setAccelGroup(menu.accelGroup);
		item.submenu = made;
		gtk_menu_item_set_submenu(GTK_MENU_ITEM(item.widget), made->shell);
		return made;
	}

	tresult removeSubmenu(int32 tag) override
	{
		const int32 index = menu.indexOfTag(tag);
		if(index < 0)
			return ResultInternalError;
		Item& item = menu.items[size_t(index)];
		if(!item.submenu)
			return ResultFalse;
		// Keeps the submenu alive until GTK has let go of its shell; the last reference may go at
		// the return, and beforeDestruction then destroys the shell.
		IPtr<Gtk3Menu> doomed = item.submenu;
		item.submenu = nullptr;
		gtk_menu_item_set_submenu(GTK_MENU_ITEM(item.widget), nullptr);
		return ResultOk;
	}

private:
	Gtk3Menu& menu;
};

namespace Gtk3MenusLiveDetail {

std::vector<Gtk3Menu*>& liveMenus()
{
	static std::vector<Gtk3Menu*> menus;
	return menus;
}

} // namespace Gtk3MenusLiveDetail

// Compares addresses and does not touch the given pointer, so null or a menu of another
// implementation simply answers null. The cast matters because IMenu may sit at an offset inside
// Gtk3Menu.
Gtk3Menu* Gtk3Menu::fromInterface(IMenu* menu)
{
	for(Gtk3Menu* live : Gtk3MenusLiveDetail::liveMenus())
		if(static_cast<IMenu*>(live) == menu)
			return live;
	return nullptr;
}

Gtk3Menu::Gtk3Menu(Kind menuKind, IMenuListener* menuListener) : kind(menuKind), listener(menuListener)
{
	Gtk3MenusLiveDetail::liveMenus().push_back(this);
	shell = kind == kMenuBar ? gtk_menu_bar_new() : gtk_menu_new();
	g_object_ref_sink(shell);
	if(kind != kMenuBar)
	{
		// The handlers get a bare this, which is why beforeDestruction disconnects them by data. A
		// menu bar does not open or close, so it has none.
		g_signal_connect(shell, "show", G_CALLBACK(+[](GtkWidget*, gpointer self) { static_cast<Gtk3Menu*>(self)->opened(); }),
		                 this);
		g_signal_connect(shell, "hide", G_CALLBACK(+[](GtkWidget*, gpointer self) { static_cast<Gtk3Menu*>(self)->closed(); }),
		                 this);
	}
	if(kind == kMenuBar)
		setUpTemplate();
}

Gtk3Menu::~Gtk3Menu() = default;

// The clean-up is here; the destructor adds nothing of its own. Handlers are disconnected before
// the widgets are destroyed, since destroying the shell could hide it and call closed on a menu
// that is going away.
void Gtk3Menu::beforeDestruction()
{
	auto& live = Gtk3MenusLiveDetail::liveMenus();
	live.erase(std::remove(live.begin(), live.end(), this), live.end());
	g_signal_handlers_disconnect_by_data(shell, this);
	for(Item& item : items)
	{
		g_signal_handlers_disconnect_by_data(item.widget, this);
		g_object_unref(item.widget);
	}
	items.clear();
	popupListeners.clear();
	gtk_widget_destroy(shell);
	g_object_unref(shell);
	if(accelGroup)
		g_object_unref(accelGroup);
}

tresult Gtk3Menu::queryInterface(const FUID& iid, void** object)
{
	if(!object)
		return ResultInvalidArgument;
	if(iid == IMenu::iid || iid == FUnknown::iid)
		return answer(static_cast<IMenu*>(this), object);
	if(iid == IPopupMenu::iid && kind == kPopup)
		return answer(static_cast<IPopupMenu*>(this), object);
	if(iid == IMacMenuBar::iid && kind == kMenuBar)
		return answer(static_cast<IMacMenuBar*>(this), object);
	return refuse(object);
}

int32 Gtk3Menu::indexOfTag(int32 tag) const
{
	for(size_t i = 0; i < items.size(); ++i)
		if(items[i].tag == tag)
			return int32(i);
	return -1;
}

std::string Gtk3Menu::shownTitle(int32 tag) const
{
	const int32 index = indexOfTag(tag);
	if(index < 0 || !GTK_IS_MENU_ITEM(items[size_t(index)].widget))
		return {};
	const char* label = gtk_menu_item_get_label(GTK_MENU_ITEM(items[size_t(index)].widget));
	return label ? label : "";
}

// Unbinds with boundKey and boundModifiers, the values really bound, because item.key may have
// changed since. Then binds item.key to the new group. A null from skips the first half, a null to
// the second: applyItem calls it once each way around its change of the key.
void Gtk3Menu::moveAccelerator(Item& item, GtkAccelGroup* from, GtkAccelGroup* to)
{
	if(!item.widget || !GTK_IS_MENU_ITEM(item.widget))
		return;
	if(from && item.boundKey)
		gtk_widget_remove_accelerator(item.widget, from, item.boundKey, GdkModifierType(item.boundModifiers));
	item.boundKey = 0;
	item.boundModifiers = 0;
	const guint keyValue = item.key.isEmpty() ? 0 : keyEquivalentFromKeyCode(item.key.toNumber());
	if(!to || !keyValue)
		return;
	const GdkModifierType modifiers = modifiersOf(item.key.modifiers);
	gtk_widget_add_accelerator(item.widget, "activate", to, keyValue, modifiers, GTK_ACCEL_VISIBLE);
	item.boundKey = keyValue;
	item.boundModifiers = uint32(modifiers);
}

void Gtk3Menu::setAccelGroup(GtkAccelGroup* group)
{
	if(group == accelGroup)
		return;
	// The old group is released last, because the items have to be taken out of it first. Submenus
	// get the same group through the recursion, and a repeated call with it returns at once.
	GtkAccelGroup* previous = accelGroup;
	for(Item& item : items)
		moveAccelerator(item, previous, group);
	if(group)
		g_object_ref(group);
	accelGroup = group;
	if(kind != kMenuBar)
		gtk_menu_set_accel_group(GTK_MENU(shell), accelGroup);
	for(Item& item : items)
		if(item.submenu)
			item.submenu->setAccelGroup(group);
	if(previous)
		g_object_unref(previous);
}

// Builds the GTK widget for the item's flags and puts it at index in the shell. If the item had a
// widget already, the new one takes over its submenu and place.
void Gtk3Menu::makeWidget(Item& item, int32 index)
{
	// A new widget starts without the old one's accelerator.
	item.boundKey = 0;
	item.boundModifiers = 0;
	GtkWidget* old = item.widget;
	if(item.flags & MenuItemInfo::kSeparator)
		item.widget = gtk_separator_menu_item_new();
	else if(item.flags & MenuItemInfo::kChecked)
		item.widget = gtk_check_menu_item_new_with_label("");
	else
		item.widget = gtk_menu_item_new_with_label("");
	g_object_ref_sink(item.widget);
	if(!(item.flags & MenuItemInfo::kSeparator))
	{
		// Handlers find the item by this tag, not by position, as positions shift with insertions
		// and removals.
		g_object_set_data(G_OBJECT(item.widget), "sw-tag", GINT_TO_POINTER(item.tag));
		g_signal_connect(item.widget, "activate", G_CALLBACK(+[](GtkMenuItem* widget, gpointer self) {
			                 // A submenu's item opens its submenu; it chooses nothing.
			                 if(gtk_menu_item_get_submenu(widget))
				                 return;
			                 static_cast<Gtk3Menu*>(self)->activated(GPOINTER_TO_INT(g_object_get_data(G_OBJECT(widget), "sw-tag")));
		                 }),
		                 this);
		g_signal_connect(item.widget, "select", G_CALLBACK(+[](GtkMenuItem* widget, gpointer self) {
			                 auto* menu = static_cast<Gtk3Menu*>(self);
			                 if(IPtr<IMenuListener> told = menu->listener)
				                 told->itemHighlighted(menu, GPOINTER_TO_INT(g_object_get_data(G_OBJECT(widget), "sw-tag")));
		                 }),
		                 this);
		g_signal_connect(item.widget, "can-activate-accel", G_CALLBACK(+[](GtkWidget* widget, guint, gpointer self) -> gboolean {
			                 // Shortcuts are validated by the listener, as an opening menu is. A
			                 // refusal must stop the emission: GTK's own handler after ours would
			                 // let the shortcut through.
			                 auto* menu = static_cast<Gtk3Menu*>(self);
			                 const int32 tag = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(widget), "sw-tag"));
			                 IPtr<IMenu> keep(menu);
			                 IPtr<IMenuListener> told = menu->listener;
			                 // All three must agree: the widget is sensitive, the pressed key is
			                 // exactly this item's, and the listener accepts. Without a listener
			                 // the first two decide.
			                 const bool enabled = gtk_widget_is_sensitive(widget) && menu->isShortcutOfItem(tag) &&
			                                      (!told || told->isItemEnabled(menu, tag) == ResultOk);
			                 if(!enabled)
				                 g_signal_stop_emission_by_name(widget, "can-activate-accel");
			                 return enabled;
		                 }),
		                 this);
	}
	// The old widget is still in the shell: replacing the one at 1 puts the new one at 1 and
	// pushes the old to 2, from where it is destroyed below, so the order is unchanged.
	gtk_menu_shell_insert(GTK_MENU_SHELL(shell), item.widget, index);
	if(old)
	{
		if(GtkWidget* submenu = gtk_menu_item_get_submenu(GTK_MENU_ITEM(old)))
		{
			g_object_ref(submenu);
			gtk_menu_item_set_submenu(GTK_MENU_ITEM(old), nullptr);
			gtk_menu_item_set_submenu(GTK_MENU_ITEM(item.widget), submenu);
			g_object_unref(submenu);
		}
		g_signal_handlers_disconnect_by_data(old, this);
		gtk_widget_destroy(old);
		g_object_unref(old);
	}
}

// Applies the parts of info that mask names. The order matters: the state part may replace the
// widget, and the parts after it work on item.widget as it is then.
tresult Gtk3Menu::applyItem(Item& item, const MenuItemInfo& info, uint32 mask)
{
	const int32 index = indexOfTag(item.tag);
	if(mask & kUpdateState)
	{
		// A check item is a widget of its own kind.
		const bool wasChecked = item.flags & MenuItemInfo::kChecked, checked = info.flags & MenuItemInfo::kChecked;
		// The separator bit is fixed at insertion; the other bits come from info.
		item.flags = (item.flags & MenuItemInfo::kSeparator) | (info.flags & ~uint32(MenuItemInfo::kSeparator));
		if(wasChecked != checked && !(item.flags & MenuItemInfo::kSeparator))
		{
			// The new widget shows what the old one showed; only the state comes from info.
			makeWidget(item, index);
			MenuItemInfo kept;
			kept.title = item.title.c_str();
			kept.titleLength = uint32(item.title.size());
			kept.key = item.key;
			kept.icon = item.icon;
			// Without kUpdateState in the mask this call cannot rebuild the widget again, so it
			// goes one level deep.
			applyItem(item, kept, kUpdateTitle | kUpdateShortcut | kUpdateIcon);
		}
	}
	if(item.flags & MenuItemInfo::kSeparator)
	{
		gtk_widget_set_visible(item.widget, !(item.flags & MenuItemInfo::kHidden));
		return ResultOk;
	}
	if(mask & kUpdateTitle)
	{
		item.title.assign(info.title ? info.title : u"", info.title ? info.titleLength : 0);
		gtk_menu_item_set_label(GTK_MENU_ITEM(item.widget), utf8(item.title).c_str());
	}
	if(mask & kUpdateState)
	{
		bool enabled = info.flags & MenuItemInfo::kEnabled;
		// While a menu-bar menu is open in a modal phase, its items stay disabled until it closes.
		auto held = std::find(itemsToReEnable.begin(), itemsToReEnable.end(), item.widget);
		// A held item was switched off by opened. Enabling it now leaves it on the list and closed
		// switches it on; disabling it takes it off the list so that closed does not.
		if(held != itemsToReEnable.end())
		{
			if(!enabled)
				itemsToReEnable.erase(held);
			enabled = false;
		}
		gtk_widget_set_sensitive(item.widget, enabled);
		if(GTK_IS_CHECK_MENU_ITEM(item.widget))
			gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(item.widget), (item.flags & MenuItemInfo::kChecked) != 0);
		bool hidden = item.flags & MenuItemInfo::kHidden;
		if(kind == kMenuBarMenu && isHiddenInMenuBar(item.id))
			hidden = true;
		gtk_widget_set_visible(item.widget, !hidden);
	}
	if(mask & kUpdateShortcut)
	{
		// The shortcut it had goes first: a changed one would otherwise fire both.
		moveAccelerator(item, accelGroup, nullptr);
		// Stored between the two moves, since the second one reads the key from the item.
		item.key = info.key;
		GtkWidget* label = gtk_bin_get_child(GTK_BIN(item.widget));
		const guint keyValue = info.key.isEmpty() ? 0 : keyEquivalentFromKeyCode(info.key.toNumber());
		// A key without a menu key value is shown without modifiers.
		const GdkModifierType modifiers = keyValue ? modifiersOf(info.key.modifiers) : GdkModifierType(0);
		if(GTK_IS_ACCEL_LABEL(label))
			gtk_accel_label_set_accel(GTK_ACCEL_LABEL(label), keyValue, modifiers);
		moveAccelerator(item, nullptr, accelGroup);
	}
	if((mask & kUpdateIcon) && info.icon)
	{
		item.icon = info.icon;
		// An icon without a size of its own gets 16 at scale 1 and 24 after applyRenderScale(1.5).
		if(GtkWidget* image = iconImage(info.icon, 16 * fontScale))
		{
			// The image goes before the label in a box of the item's own.
			GtkWidget* label = gtk_bin_get_child(GTK_BIN(item.widget));
			// Removing the label from the item drops the item's reference, which could be the
			// last; this one keeps the label until the box holds it.
			g_object_ref(label);
			gtk_container_remove(GTK_CONTAINER(item.widget), label);
			GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
			gtk_box_pack_start(GTK_BOX(box), image, FALSE, FALSE, 0);
			gtk_box_pack_start(GTK_BOX(box), label, TRUE, TRUE, 0);
			g_object_unref(label);
			gtk_container_add(GTK_CONTAINER(item.widget), box);
			gtk_widget_show_all(box);
		}
	}
	return ResultOk;
}

// Answers true for a known tag when the current event is not a key press, or when there is none,
// so that the comparison limits keys alone.
bool Gtk3Menu::isShortcutOfItem(int32 tag) const
{
	const int32 index = indexOfTag(tag);
	GdkEvent* event = gtk_get_current_event();
	if(index < 0 || !event)
		return index >= 0;
	bool same = true;
	if(event->type == GDK_KEY_PRESS)
	{
		// The key pressed must be the item's own shortcut, modifiers and all (GTK would take
		// Ctrl-Shift-F for Ctrl-F, the Shift being spent on the capital).
		GdkKeymapLookup keymap;
		const KeyCode pressed = keyCodeFromKey(
		    {event->key.keyval, event->key.hardware_keycode, uint32(event->key.state), int32(event->key.group), false}, &keymap);
		const Item& item = items[size_t(index)];
		// Converted as moveAccelerator does it, so it compares with what was bound: an item on
		// Control (4) refuses a key with Shift and Control (5), as the masks differ.
		const guint keyValue = pressed.isEmpty() ? 0 : keyEquivalentFromKeyCode(pressed.toNumber());
		const GdkModifierType modifiers = keyValue ? modifiersOf(pressed.modifiers) : GdkModifierType(0);
		same = keyValue == item.boundKey && uint32(modifiers) == item.boundModifiers;
	}
	gdk_event_free(event);
	return same;
}

void Gtk3Menu::activated(int32 tag)
{
	const int32 index = indexOfTag(tag);
	if(index < 0)
		return;
	// popup clears this flag before opening and reads it after its loop, to tell a choice from a
	// dismissal.
	chosen = true;
	if(const char* action = standardAction(items[size_t(index)].id))
	{
		// A standard item acts on the active window's view and the listener hears nothing; without
		// such a view the choice has no effect.
		if(Gtk3View* view = frontView())
			g_action_group_activate_action(G_ACTION_GROUP(view->getActions()), action, nullptr);
		return;
	}
	// The listener may release the menu while it is told.
	IPtr<IMenu> keep(this);
	IPtr<IMenuListener> told = listener;
	if(!told)
		return;
	KeyCode key;
	bool byKey = false;
	if(GdkEvent* event = gtk_get_current_event())
	{
		if(event->type == GDK_KEY_PRESS)
		{
			GdkKeymapLookup keymap;
			key = keyCodeFromKey({event->key.keyval, event->key.hardware_keycode, uint32(event->key.state),
			                      int32(event->key.group), false},
			                     &keymap);
			byKey = true;
		}
		gdk_event_free(event);
	}
	told->itemSelected(this, tag, byKey ? &key : nullptr);
}

void Gtk3Menu::opened()
{
	// Guards against a repeated show signal, so menuWillOpen and menuDidClose alternate.
	if(open)
		return;
	open = true;
	IPtr<IMenu> keep(this);
	Gtk3Factory* factory = Gtk3Factory::get();
	// Menu-bar menus are inactive in modal phases; popups work.
	if(kind == kMenuBarMenu && !manualEnabling && factory && factory->getGtk3EventHandler().isInModalMode())
	{
		// Records just the items that are sensitive now. One that was already off is not listed,
		// so closing the menu does not enable it. Items with submenus stay usable, and the
		// submenus do the same on opening.
		itemsToReEnable.clear();
		for(Item& item : items)
			if(!item.submenu && gtk_widget_get_sensitive(item.widget))
			{
				gtk_widget_set_sensitive(item.widget, FALSE);
				itemsToReEnable.push_back(item.widget);
			}
	}
	else if(IPtr<IMenuListener> told = listener)
	{
		// Validation on opening: each item asks the listener.
		for(Item& item : items)
			if(!(item.flags & MenuItemInfo::kSeparator) && !item.submenu && !manualEnabling)
				gtk_widget_set_sensitive(item.widget, told->isItemEnabled(this, item.tag) == ResultOk &&
				                                          (item.flags & MenuItemInfo::kEnabled));
	}
	// Told after the item states are set, so that changes the listener makes here are not
	// overwritten by the pass above.
	if(IPtr<IMenuListener> told = listener)
		told->menuWillOpen(this);
}

void Gtk3Menu::closed()
{
	if(!open)
		return;
	open = false;
	IPtr<IMenu> keep(this);
	// The list is still filled during this call: an item the listener disables here leaves it in
	// applyItem and stays off below.
	if(IPtr<IMenuListener> told = listener)
		told->menuDidClose(this);
	for(GtkWidget* widget : itemsToReEnable)
		gtk_widget_set_sensitive(widget, TRUE);
	itemsToReEnable.clear();
}

tresult Gtk3Menu::runUpdater(IMenuUpdater* updater)
{
	if(!updater)
		return ResultInvalidArgument;
	IPtr<IMenu> keep(this);
	Accessor accessor(*this);
	const tresult result = updater->updateMenu(this, &accessor);
	if(kind == kMenuBar)
	{
		// Help stays the last menu.
		int32 help = -1;
		// Keeps list and shell in step. From Application, Help the updater may make Application,
		// Help, File; Help is at 1 with 3 items, so it is moved to the end of both.
		for(size_t i = 0; i < items.size(); ++i)
			if(items[i].widget == helpWidget)
				help = int32(i);
		if(help >= 0 && help + 1 < int32(items.size()))
		{
			Item moved = std::move(items[size_t(help)]);
			items.erase(items.begin() + help);
			g_object_ref(moved.widget);
			gtk_container_remove(GTK_CONTAINER(shell), moved.widget);
			gtk_menu_shell_append(GTK_MENU_SHELL(shell), moved.widget);
			g_object_unref(moved.widget);
			items.push_back(std::move(moved));
		}
	}
	return result;
}

tresult Gtk3Menu::performItem(int32 tag)
{
	const int32 index = indexOfTag(tag);
	if(index < 0)
		return ResultInvalidArgument;
	// Sends the same activate signal as a click, so the choice runs through activated. ResultOk
	// says that the tag exists, not that something acted on it.
	gtk_menu_item_activate(GTK_MENU_ITEM(items[size_t(index)].widget));
	return ResultOk;
}

tresult Gtk3Menu::setManualEnabling(bool on)
{
	// From now on opened neither asks the listener per item nor disables items in modal phases.
	manualEnabling = on;
	return ResultOk;
}

Geometry::Point Gtk3Menu::placeInside(const Geometry::Point& point, const Geometry::Size& size,
                                      const Geometry::Rect& area)
{
	const double left = area.origin.x, top = area.origin.y, right = left + area.size.width,
	             bottom = top + area.size.height;
	// In an area of 1000 x 800 from the origin, a menu of 200 x 300 asked for at 900, 700 lands at
	// 800, 500: its far edges are moved back to the area's.
	double x = point.x, y = point.y;
	if(point.x < left)
		x = left;
	else if(point.x + size.width > right)
		x = right - size.width;
	if(point.y + size.height > bottom)
		y = bottom - size.height;
	else if(point.y < top)
		y = top;
	return {x, y};
}

tresult Gtk3Menu::popup(void* parent, const char8* platformType, uint64 point, int32 minimumWidth,
                        const PopupOptions& options)
{
	if(!parent || !platformType || std::strcmp(platformType, kPlatformTypeNSView) != 0 || kind != kPopup ||
	   !GTK_IS_WIDGET(parent))
		return ResultInvalidArgument;
	IPtr<IMenu> keep(this);
	GtkWidget* over = GTK_WIDGET(parent);
	GdkWindow* window = gtk_widget_get_window(over);
	if(!window)
		return ResultInvalidArgument;
	// The item of the chosen submenu shows in bold.
	if(options.selectedSubmenu)
		for(Item& item : items)
			if(item.submenu && static_cast<FUnknown*>(static_cast<IMenu*>(item.submenu.get())) == options.selectedSubmenu)
				if(GtkWidget* label = gtk_bin_get_child(GTK_BIN(item.widget)); GTK_IS_LABEL(label))
				{
					// Escaped, or a title such as Cut & Paste would be read as broken markup.
					gchar* markup = g_markup_printf_escaped("<b>%s</b>", utf8(item.title).c_str());
					gtk_label_set_markup(GTK_LABEL(label), markup);
					g_free(markup);
				}
	if(minimumWidth > 0)
		gtk_widget_set_size_request(shell, minimumWidth, -1);
	// Shows items flagged hidden too, so their visibility is set again below. Both come before
	// measuring, since hidden items take no room.
	gtk_widget_show_all(shell);
	for(Item& item : items)
		gtk_widget_set_visible(item.widget, !(item.flags & MenuItemInfo::kHidden));

	// Two signed 32-bit numbers in one value, x low and y high: 0x0000001EFFFFFFF6 is x = -10, y =
	// 30.
	const int32 x = int32(uint32(point & 0xFFFFFFFF)), y = int32(uint32(point >> 32));
	int ox = 0, oy = 0;
	gdk_window_get_origin(window, &ox, &oy);
	GtkRequisition natural{};
	gtk_widget_get_preferred_size(shell, nullptr, &natural);
	Geometry::Point corner{double(ox + x), double(oy + y)};
	// -1 stands for no such wish, and a tag that is not found ends the same way: the menu is then
	// fitted into the monitor's work area.
	const int32 positioned = options.positionTag != -1 ? indexOfTag(options.positionTag) : -1;
	if(positioned >= 0)
	{
		// The item lies under the point.
		GtkAllocation allocation{};
		gtk_widget_get_allocation(items[size_t(positioned)].widget, &allocation);
		if(allocation.y < 0 || allocation.height <= 1)
		{
			// Not laid out yet: the items above it tell.
			allocation.y = 0;
			// Hidden items are left out. Two visible items of 24 pixels above the wanted one give
			// 48, and the menu starts that much higher.
			for(int32 i = 0; i < positioned; ++i)
				if(gtk_widget_get_visible(items[size_t(i)].widget))
				{
					GtkRequisition above{};
					gtk_widget_get_preferred_size(items[size_t(i)].widget, nullptr, &above);
					allocation.y += above.height;
				}
		}
		corner.y -= allocation.y;
	}
	else if(GdkMonitor* monitor = gdk_display_get_monitor_at_point(gdk_window_get_display(window), ox + x, oy + y))
	{
		GdkRectangle area{};
		gdk_monitor_get_workarea(monitor, &area);
		corner = placeInside(corner, {double(natural.width), double(natural.height)},
		                     {{double(area.x), double(area.y)}, {double(area.width), double(area.height)}});
	}
	// GDK wants the rectangle relative to the window, so the origin added above is taken off
	// again.
	const GdkRectangle rect{int(corner.x) - ox, int(corner.y) - oy, 1, 1};
	// Resizing is the sole adjustment left to GDK; it may not flip or slide the menu away from the
	// corner worked out here.
	g_object_set(shell, "anchor-hints", GDK_ANCHOR_RESIZE, nullptr);
	chosen = false;
	bool done = false;
	// done lives on this stack frame, so the handler is disconnected before popup returns.
	const gulong closing = g_signal_connect(shell, "deactivate", G_CALLBACK(+[](GtkMenuShell*, gpointer flag) {
		                                        *static_cast<bool*>(flag) = true;
	                                        }),
	                                        &done);
	GdkEvent* trigger = gtk_get_current_event();
	if(!trigger)
	{
		// Opened from no input (a key command, a timer): the pointer's seat takes the grab.
		trigger = gdk_event_new(GDK_BUTTON_PRESS);
		// Freeing the event releases its window, hence the extra reference.
		trigger->button.window = GDK_WINDOW(g_object_ref(window));
		trigger->button.time = GDK_CURRENT_TIME;
		if(GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(window)))
			gdk_event_set_device(trigger, gdk_seat_get_pointer(seat));
	}
	gtk_menu_popup_at_rect(GTK_MENU(shell), window, &rect, GDK_GRAVITY_NORTH_WEST, GDK_GRAVITY_NORTH_WEST, trigger);
	if(trigger)
		gdk_event_free(trigger);
	// If GTK could not show the menu, no deactivate will come and the loop below would not end.
	if(!gtk_widget_get_visible(shell))
		done = true;
	if(Gtk3Factory* factory = Gtk3Factory::get())
		factory->getGtk3EventHandler().runNestedLoop([&] { return done; });
	else
		while(!done)
			g_main_context_iteration(nullptr, TRUE);
	g_signal_handler_disconnect(shell, closing);
	// A chosen item's activation comes after the menu closed.
	for(int round = 0; round < 3 && !chosen; ++round)
		g_main_context_iteration(nullptr, FALSE);
	// A copy, because a listener may add or remove listeners while it is told.
	const std::vector<IPtr<IPopupMenuListener>> told = popupListeners;
	for(const IPtr<IPopupMenuListener>& each : told)
		each->popupMenuClosed(this);
	return chosen ? ResultOk : ResultFalse;
}

tresult Gtk3Menu::addPopupMenuListener(IPopupMenuListener* popupListener)
{
	if(!popupListener)
		return ResultInvalidArgument;
	for(const IPtr<IPopupMenuListener>& held : popupListeners)
		if(held.get() == popupListener)
			return ResultFalse;
	popupListeners.emplace_back(popupListener);
	return ResultOk;
}

tresult Gtk3Menu::removePopupMenuListener(IPopupMenuListener* popupListener)
{
	auto found = std::find_if(popupListeners.begin(), popupListeners.end(),
	                          [popupListener](const IPtr<IPopupMenuListener>& held) { return held.get() == popupListener; });
	if(found == popupListeners.end())
		return ResultFalse;
	popupListeners.erase(found);
	return ResultOk;
}

tresult Gtk3Menu::applyRenderScale(double scale)
{
	if(!std::isfinite(scale) || scale <= 0)
		return ResultInvalidArgument;
	// Scales multiply: 1.5 and then 2 make 3. The font size is read from the shell, which already
	// carries earlier steps, so it is multiplied by the new step alone: 10240 Pango units become
	// 15360, then 30720.
	fontScale *= scale;
	PangoFontDescription* font = pango_font_description_copy(
	    pango_context_get_font_description(gtk_widget_get_pango_context(shell)));
	pango_font_description_set_size(font, gint(std::lround(pango_font_description_get_size(font) * scale)));
	for(Item& item : items)
		if(GtkWidget* label = gtk_bin_get_child(GTK_BIN(item.widget)))
		{
			G_GNUC_BEGIN_IGNORE_DEPRECATIONS
			gtk_widget_override_font(label, font);
			G_GNUC_END_IGNORE_DEPRECATIONS
		}
	G_GNUC_BEGIN_IGNORE_DEPRECATIONS
	gtk_widget_override_font(shell, font);
	G_GNUC_END_IGNORE_DEPRECATIONS
	pango_font_description_free(font);
	for(Item& item : items)
		if(item.submenu)
			item.submenu->applyRenderScale(scale);
	return ResultOk;
}

void Gtk3Menu::setUpTemplate()
{
	// The application menu first (About, Preferences..., Quit), Help last; the toolkit's menus
	// go between them.
	auto addMenu = [this](int32 tag, const char16* title) {
		Item item;
		item.tag = tag;
		item.title = title;
		items.push_back(std::move(item));
		// Good until the next addMenu, whose push_back may move the items. What is needed longer
		// is kept as widget pointers or as the submenu, which the item owns.
		Item& made = items.back();
		makeWidget(made, int32(items.size()) - 1);
		gtk_menu_item_set_label(GTK_MENU_ITEM(made.widget), utf8(made.title).c_str());
		gtk_widget_show(made.widget);
		auto* submenu = new Gtk3Menu(kMenuBarMenu, listener);
		made.submenu = owned(submenu);
		gtk_menu_item_set_submenu(GTK_MENU_ITEM(made.widget), submenu->shell);
		return submenu;
	};
	Gtk3Menu* application = addMenu(-1000, u"NewApplication");
	// The template's two menus are recognised by widget, as insertItem overwrites their tags with
	// the toolkit's.
	appWidget = items.back().widget;
	application->isAppMenu = true;
	// In the order of the titles below: About, Preferences and Quit. insertItem looks the last two
	// tags up, to remove Preferences and to insert before Quit.
	const int32 tags[] = {-2000, kPreferencesTag, kAfterPreferencesTag};
	int32 next = 0;
	for(const char16* title : {u"About NewApplication", u"Preferences\u2026", u"Quit NewApplication"})
	{
		Item item;
		item.tag = tags[next++];
		item.title = title;
		item.flags = MenuItemInfo::kEnabled;
		application->items.push_back(std::move(item));
		Item& made = application->items.back();
		application->makeWidget(made, int32(application->items.size()) - 1);
		gtk_menu_item_set_label(GTK_MENU_ITEM(made.widget), utf8(made.title).c_str());
		gtk_widget_show(made.widget);
	}
	addMenu(-1001, u"Help");
	helpWidget = items.back().widget;
	// Last, because the items have to be there to be renamed; without a program name the
	// template's titles stay.
	if(const char* program = g_get_prgname())
	{
		const std::string name(program);
		replaceName(std::u16string(name.begin(), name.end()));
	}
}

void Gtk3Menu::replaceName(const std::u16string& name)
{
	// One pass over each title: a new name that holds the old one is not replaced again, and an
	// empty current name is never searched for.
	if(applicationName.empty() || name.empty())
		return;
	for(Item& holder : items)
	{
		if(holder.widget != appWidget && holder.widget != helpWidget)
			continue;
		std::vector<Item*> titled = {&holder};
		if(holder.submenu)
			for(Item& item : holder.submenu->items)
				titled.push_back(&item);
		for(Item* item : titled)
		{
			std::u16string replaced;
			size_t from = 0;
			// If the current name is NewApplication and the new one Quill, Quit NewApplication
			// matches at 5: the part before it plus Quill is copied and the search goes on at 19,
			// where nothing is left.
			for(size_t at = item->title.find(applicationName); at != std::u16string::npos;
			    at = item->title.find(applicationName, from))
			{
				replaced += item->title.substr(from, at - from) + name;
				from = at + applicationName.size();
			}
			replaced += item->title.substr(from);
			if(replaced != item->title)
			{
				item->title = replaced;
				gtk_menu_item_set_label(GTK_MENU_ITEM(item->widget), utf8(item->title).c_str());
			}
		}
	}
	applicationName = name;
}

tresult Gtk3Menu::setApplicationName(const char16* text, uint32 length)
{
	if(!text || length == 0)
		return ResultInvalidArgument;
	// Set by setUpTemplate alone, so a popup or submenu answers with the error.
	if(!appWidget || !helpWidget)
		return ResultInternalError;
	replaceName(std::u16string(text, length));
	return ResultOk;
}

tresult Gtk3MenuFactory::queryInterface(const FUID& iid, void** object)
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

IMenu* Gtk3MenuFactory::createMenuBar(IMenuListener* listener)
{
	// Returned with the reference it was created with, which passes to the caller.
	auto* bar = new Gtk3Menu(Gtk3Menu::kMenuBar, listener);
	// The application's menu bar carries the hidden "Draw Backend" menu when the user defaults
	// enable it (the handler holds the bar it went into last).
	if(Gtk3Factory* factory = Gtk3Factory::get())
		factory->getDrawBackendMenu().attach(bar);
	return bar;
}

IMenu* Gtk3MenuFactory::createPopupMenu(IMenuListener* listener)
{
	return new Gtk3Menu(Gtk3Menu::kPopup, listener);
}

} // namespace Quillmark::UI::Platform::Gtk3
