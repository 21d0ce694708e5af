/*
 * Drives the menu factory's popup menus and menu bars through their interfaces, then checks both
 * the model (tags, titles, order) and the GTK widgets behind it. Model changes take one path: the
 * `edit` helper wraps a lambda in an updater object, `runUpdater` hands that object an accessor,
 * and the lambda inserts, changes or removes items. A recording listener writes its callbacks as
 * strings into one list, so a test can compare a whole sequence. Opening a popup returns only
 * after the menu has closed, so those tests set a timer first that cancels the menu or activates
 * an item from inside the running loop.
 */
#include "platform/gtk3/Gtk3Menus.h"

#include "platform/gtk3/tests/Gtk3TestSupport.h"
#include "ui/platform/IPlugView.h"

#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace Quillmark::UI::Platform::Gtk3 {

namespace Gtk3MenusTestDetail {

using std::chrono::milliseconds;

// Plays both listener roles in one object. Both write to the same list, so the order between a
// menu's callbacks and a popup's closing can be compared too.
class MenuHeard : public CountedPlatformObject<IMenuListener, IPopupMenuListener>
{
public:
	// The object has two interface bases, so a request for FUnknown has to settle on one of them.
	// It goes through IMenuListener each time, which gives the same pointer for every such
	// request.
	tresult queryInterface(const FUID& iid, void** object) override
	{
		if(iid == IMenuListener::iid || iid == FUnknown::iid)
			return answer(static_cast<IMenuListener*>(this), object);
		if(iid == IPopupMenuListener::iid)
			return answer(static_cast<IPopupMenuListener*>(this), object);
		return refuse(object);
	}
	// The default of -100 matches no tag that the tests insert, so their items count as enabled
	// until a test names one here.
	tresult isItemEnabled(IMenu*, int32 tag) override { return tag == disabledTag ? ResultFalse : ResultOk; }
	void itemSelected(IMenu*, int32 tag, const KeyCode* key) override
	{
		// Recorded before `onSelected` runs, because that callback may release the menu. The
		// suffix " key" appears only when a key code came along, so an exact match with "selected
		// 7" also proves that none did.
		heard.push_back("selected " + std::to_string(tag) + (key ? " key" : ""));
		if(onSelected)
			onSelected();
	}
	void itemHighlighted(IMenu*, int32) override {}
	void menuWillOpen(IMenu*) override { heard.push_back("open"); }
	void menuDidClose(IMenu*) override { heard.push_back("close"); }
	void popupMenuClosed(IPopupMenu*) override { heard.push_back("popup closed"); }
	std::vector<std::string> heard;
	int32 disabledTag = -100;
	std::function<void()> onSelected;
};

// Runs one function as the menu's updater.
class Edit : public CountedPlatformObject<IMenuUpdater>
{
public:
	explicit Edit(std::function<tresult(IMenuAccessor&)> edit) : edit(std::move(edit)) {}
	// Refuses every interface: `runUpdater` receives the pointer already typed as an updater and
	// gets by without asking for one.
	tresult queryInterface(const FUID&, void** object) override { return refuse(object); }
	tresult updateMenu(IMenu*, IMenuAccessor* accessor) override { return edit(*accessor); }
	std::function<tresult(IMenuAccessor&)> edit;
};

// Runs a lambda as one edit of the menu and returns what `runUpdater` answers. The lambdas capture
// locals of the test by reference and the tests read the results right afterwards, so this relies
// on the updater having run before the call returns.
tresult edit(IMenu* menu, std::function<tresult(IMenuAccessor&)> function)
{
	// `owned` takes over the reference that `new` created, so this function's hold on the updater
	// ends with it.
	IPtr<Edit> updater = owned(new Edit(std::move(function)));
	return menu->runUpdater(updater);
}

// Fills an item description with the lengths that go with its strings. The title must not be null,
// because it is measured here: u"Seven" gives 5, and the separator's u"" gives 0. A null id is
// allowed and gets length 0.
MenuItemInfo item(int32 tag, const char16* title, uint32 flags = MenuItemInfo::kEnabled, const char8* id = nullptr)
{
	MenuItemInfo info;
	info.tag = tag;
	info.title = title;
	info.titleLength = uint32(std::char_traits<char16>::length(title));
	info.flags = flags;
	info.id = id;
	info.idLength = id ? uint32(std::strlen(id)) : 0;
	return info;
}

// The tags in model order, so one comparison checks which items exist and where they stand.
std::vector<int32> tagsOf(Gtk3Menu* menu)
{
	std::vector<int32> tags;
	for(const Gtk3Menu::Item& entry : menu->getItems())
		tags.push_back(entry.tag);
	return tags;
}

// Returns null for a tag the menu does not hold. Look the widget up again after an edit instead of
// keeping it: unchecking an item, for example, turns a check menu item into a plain one, which
// takes another widget.
GtkWidget* widgetOf(Gtk3Menu* menu, int32 tag)
{
	const int32 index = menu->indexOfTag(tag);
	return index < 0 ? nullptr : menu->getItems()[size_t(index)].widget;
}

// An icon of a given size that counts its drawings.
class SizedIcon : public CountedPlatformObject<IMenuIconProvider>
{
public:
	// The answer is separate from the size, so a provider can name a usable size and still refuse,
	// as the case {16, 16, ResultFalse} does.
	SizedIcon(double width, double height, tresult result = ResultOk) : width(width), height(height), result(result) {}
	tresult queryInterface(const FUID& iid, void** object) override
	{
		if(iid == IMenuIconProvider::iid || iid == FUnknown::iid)
			return answer(static_cast<IMenuIconProvider*>(this), object);
		return refuse(object);
	}
	tresult getIconSize(double& w, double& h) override
	{
		w = width;
		h = height;
		return result;
	}
	// Only counts. The tests judge the picture by the size of its surface, so nothing has to be
	// painted.
	void drawIcon(Graphics::IDrawDevice*, double, double) override { draws++; }
	tresult isTemplateIcon() override { return ResultFalse; }

	double width;
	double height;
	tresult result;
	int draws = 0;
};

// The size of the picture an item shows beside its title, or {-1, -1} for none.
std::pair<int, int> iconSizeOf(GtkWidget* item)
{
	// An item without a picture has some child other than a box, or none, and both end here with
	// {-1, -1}.
	GtkWidget* child = gtk_bin_get_child(GTK_BIN(item));
	if(!GTK_IS_BOX(child))
		return {-1, -1};
	std::pair<int, int> size{-1, -1};
	// GTK allocates this list for the caller but not the widgets in it, so only the list is freed
	// at the end.
	GList* parts = gtk_container_get_children(GTK_CONTAINER(child));
	for(GList* at = parts; at; at = at->next)
		if(GTK_IS_IMAGE(at->data))
		{
			cairo_surface_t* surface = nullptr;
			// Reading the property hands out a reference of its own, which is why the surface is
			// destroyed after measuring. An image that holds no surface leaves the pointer null
			// and the size at {-1, -1}.
			g_object_get(at->data, "surface", &surface, nullptr);
			if(surface)
			{
				size = {cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface)};
				cairo_surface_destroy(surface);
			}
		}
	g_list_free(parts);
	return size;
}

class Gtk3MenusTest : public Gtk3Testing::Gtk3PlatformTest
{
protected:
	IMenuFactory* menus() { return factory->getMenuFactory(); }
};

} // namespace Gtk3MenusTestDetail

using namespace Gtk3MenusTestDetail;

// Needs no fixture: the placement is a static calculation on a point, a size and an area, without
// a menu or a window.
TEST(Gtk3MenuPlacement, PopupsStayInsideTheWorkArea)
{
	// Origin and size, not two corners: the area spans x from 0 to 1000 and y from 30 to 730. A
	// menu 300 high therefore starts at 430 at the lowest, and one 200 wide at 800 at the furthest
	// right.
	const Geometry::Rect area{{0, 30}, {1000, 700}};
	// {point, menu size, top-left corner}
	const struct
	{
		Geometry::Point point;
		Geometry::Size size;
		Geometry::Point corner;
	} cases[] = {
	    {{100, 100}, {200, 300}, {100, 100}}, // fits
	    {{100, 710}, {200, 300}, {100, 430}}, // 20 above the bottom: moved up onto it
	    {{900, 100}, {200, 300}, {800, 100}}, // too wide for the right: moved left
	    {{-50, 10}, {200, 300}, {0, 30}},     // left of and above the area
	    {{950, 720}, {200, 300}, {800, 430}},
	};
	for(const auto& entry : cases)
	{
		// Both axes are settled independently. In the last case x = 950 goes back to 1000 - 200 =
		// 800 and y = 720 to 730 - 300 = 430.
		const Geometry::Point corner = Gtk3Menu::placeInside(entry.point, entry.size, area);
		EXPECT_EQ(corner.x, entry.corner.x) << entry.point.x << "," << entry.point.y;
		EXPECT_EQ(corner.y, entry.corner.y) << entry.point.x << "," << entry.point.y;
	}
}

TEST_F(Gtk3MenusTest, AccessorEditsTheModel)
{
	IPtr<MenuHeard> heard = owned(new MenuHeard);
	IPtr<IMenu> made = owned(menus()->createPopupMenu(heard));
	auto* menu = static_cast<Gtk3Menu*>(made.get());
	EXPECT_EQ(made->runUpdater(nullptr), ResultInvalidArgument);
	EXPECT_EQ(made->setMenuOption(1), ResultNotImplemented);
	IPtr<IMenu> submenu;
	EXPECT_EQ(edit(made, [&](IMenuAccessor& accessor) {
		          // A position of -1 appends; otherwise the number is the tag of the item to
		          // insert before. Seven is appended and Three goes in front of it, then 9 and 5
		          // are appended, which gives the order 3, 7, 9, 5 checked below.
		          EXPECT_EQ(accessor.insertItem(item(7, u"Seven"), -1), ResultOk);
		          EXPECT_EQ(accessor.insertItem(item(3, u"Three"), 7), ResultOk);
		          EXPECT_EQ(accessor.insertItem(item(9, u"", MenuItemInfo::kSeparator), -1), ResultOk);
		          // Before a tag no item carries: refused, nothing inserted.
		          EXPECT_EQ(accessor.insertItem(item(11, u"Lost"), 42), ResultInvalidArgument);
		          EXPECT_EQ(accessor.insertItem(item(5, u"Checked", MenuItemInfo::kEnabled | MenuItemInfo::kChecked), -1),
		                    ResultOk);
		          // The caller owns the submenu it gets back. The null listener makes the submenu
		          // take over its parent's, which is checked further down.
		          submenu = owned(accessor.createSubmenu(3, nullptr));
		          EXPECT_EQ(accessor.createSubmenu(42, nullptr), nullptr);
		          // An unknown tag is answered differently by each call: updating an item and
		          // removing a submenu report an internal error, while removing an item succeeds
		          // with nothing to do. Tag 7 exists but has no submenu, so that removal answers
		          // ResultFalse.
		          EXPECT_EQ(accessor.updateItem(42, item(42, u"x"), kUpdateAll), ResultInternalError);
		          EXPECT_EQ(accessor.removeSubmenu(7), ResultFalse);
		          EXPECT_EQ(accessor.removeSubmenu(42), ResultInternalError);
		          EXPECT_EQ(accessor.removeItem(42), ResultOk);
		          return ResultOk;
	          }),
	          ResultOk);
	EXPECT_EQ(tagsOf(menu), (std::vector<int32>{3, 7, 9, 5}));
	EXPECT_EQ(menu->shownTitle(3), "Three");
	EXPECT_TRUE(GTK_IS_SEPARATOR_MENU_ITEM(widgetOf(menu, 9)));
	EXPECT_TRUE(GTK_IS_CHECK_MENU_ITEM(widgetOf(menu, 5)));
	EXPECT_FALSE(GTK_IS_CHECK_MENU_ITEM(widgetOf(menu, 7)));
	ASSERT_TRUE(submenu);
	// A popup's submenu is a popup too, and reports to the same listener.
	EXPECT_EQ(static_cast<Gtk3Menu*>(submenu.get())->getKind(), Gtk3Menu::kPopup);
	EXPECT_EQ(static_cast<Gtk3Menu*>(submenu.get())->getListener(), static_cast<IMenuListener*>(heard.get()));

	// Masks: only the parts asked for change; unchecking makes a plain item again.
	edit(made, [&](IMenuAccessor& accessor) {
		// The flags of 0 would disable the item, but the mask names only the title, so it has to
		// stay sensitive.
		accessor.updateItem(7, item(7, u"Renamed", 0), kUpdateTitle);
		// The reverse: the state is taken and the title "ignored" is not. The flags lack kChecked
		// and add kHidden, so the item loses its check mark and disappears.
		accessor.updateItem(5, item(5, u"ignored", MenuItemInfo::kEnabled | MenuItemInfo::kHidden), kUpdateState);
		return ResultOk;
	});
	EXPECT_EQ(menu->shownTitle(7), "Renamed");
	EXPECT_TRUE(gtk_widget_get_sensitive(widgetOf(menu, 7)));
	EXPECT_EQ(menu->shownTitle(5), "Checked");
	EXPECT_FALSE(GTK_IS_CHECK_MENU_ITEM(widgetOf(menu, 5)));
	EXPECT_FALSE(gtk_widget_get_visible(widgetOf(menu, 5)));

	// A submenu released with its item goes when its creator lets go too.
	uint32 left = submenu->addRef();
	submenu->release();
	// `addRef` returns the new count. Three are the test's own pointer, the item that carries the
	// submenu, and the reference just added and given back.
	EXPECT_EQ(left, 3u);
	edit(made, [&](IMenuAccessor& accessor) { return accessor.removeItem(3); });
	// The removed item has dropped its reference, which leaves the test's pointer and this
	// temporary one.
	EXPECT_EQ(submenu->addRef(), 2u);
	submenu->release();
	EXPECT_EQ(tagsOf(menu), (std::vector<int32>{7, 9, 5}));

	// performItem chooses like a click, without a key.
	EXPECT_EQ(made->performItem(7), ResultOk);
	EXPECT_EQ(made->performItem(42), ResultInvalidArgument);
	EXPECT_EQ(heard->heard.back(), "selected 7");
}

TEST_F(Gtk3MenusTest, IconsAreCappedAndUnusableSizesShowNone)
{
	SW_GTK3_REQUIRE_DISPLAY();
	const double nan = std::numeric_limits<double>::quiet_NaN();
	const struct
	{
		// Width and height are capped at 256 separately, so 1000 by 300 becomes 256 by 256 and
		// loses its proportions. A size that is negative, infinite or not a number shows no
		// picture, and neither does a refusal with a good size.
		double width, height;
		tresult answer;
		std::pair<int, int> shown;
	} cases[] = {
	    {20, 12, ResultOk, {20, 12}},
	    {0, 0, ResultOk, {16, 16}}, // no size of its own: the font's
	    {1000, 300, ResultOk, {256, 256}},
	    {nan, 16, ResultOk, {-1, -1}},
	    {16, std::numeric_limits<double>::infinity(), ResultOk, {-1, -1}},
	    {-4, 16, ResultOk, {-1, -1}},
	    {16, 16, ResultFalse, {-1, -1}},
	};
	// A menu may be made without a listener.
	IPtr<IMenu> made = owned(menus()->createPopupMenu(nullptr));
	auto* menu = static_cast<Gtk3Menu*>(made.get());
	int32 tag = 1;
	for(const auto& entry : cases)
	{
		SCOPED_TRACE(tag);
		IPtr<SizedIcon> icon = owned(new SizedIcon(entry.width, entry.height, entry.answer));
		edit(made, [&](IMenuAccessor& accessor) {
			MenuItemInfo info = item(tag, u"With icon");
			info.icon = icon;
			return accessor.insertItem(info, -1);
		});
		EXPECT_EQ(iconSizeOf(widgetOf(menu, tag)), entry.shown);
		// The loop has not run since the insertion, so the single drawing must have happened while
		// the item was made. An item without a picture must not call the provider's drawing at
		// all.
		EXPECT_EQ(icon->draws, entry.shown.first > 0 ? 1 : 0);
		tag++;
	}
}

TEST_F(Gtk3MenusTest, ListenersMayReleaseTheMenuWhileTold)
{
	IPtr<MenuHeard> heard = owned(new MenuHeard);
	// Kept as a plain pointer on purpose: the listener drops the only reference the test has, and
	// an owning pointer would release it a second time.
	IMenu* made = menus()->createPopupMenu(heard);
	edit(made, [&](IMenuAccessor& accessor) { return accessor.insertItem(item(1, u"Last"), -1); });
	// The release happens while `performItem` is still running on this menu, so the menu must keep
	// itself alive until that call is done. It still has to answer ResultOk, and the listener
	// hears nothing further.
	heard->onSelected = [&] { made->release(); };
	EXPECT_EQ(made->performItem(1), ResultOk);
	EXPECT_EQ(heard->heard, std::vector<std::string>{"selected 1"});
}

TEST_F(Gtk3MenusTest, MenuBarTemplateNameAndHelpLast)
{
	IPtr<MenuHeard> heard = owned(new MenuHeard);
	IPtr<IMenu> made = owned(menus()->createMenuBar(heard));
	auto* bar = static_cast<Gtk3Menu*>(made.get());
	IMacMenuBar* named = nullptr;
	ASSERT_EQ(made->queryInterface(IMacMenuBar::iid, reinterpret_cast<void**>(&named)), ResultOk);
	// Given back at once. The pointer stays usable because `made` keeps the same object alive.
	named->release();
	// A name needs both a pointer and a length above zero; missing either one is refused.
	EXPECT_EQ(named->setApplicationName(nullptr, 3), ResultInvalidArgument);
	EXPECT_EQ(named->setApplicationName(u"x", 0), ResultInvalidArgument);
	// A name that holds the old one is put in once, not again and again.
	const std::u16string first = bar->getApplicationName();
	// Holds the old name twice. If renaming replaced the old name wherever it turned up, including
	// in its own result, the titles would grow. After the second rename the three titles must
	// carry just the new name.
	const std::u16string longer = first + u" Pro " + first;
	EXPECT_EQ(named->setApplicationName(longer.c_str(), uint32(longer.size())), ResultOk);
	EXPECT_EQ(named->setApplicationName(u"Shelfwright", 11), ResultOk);
	ASSERT_EQ(bar->getItems().size(), 2u);
	EXPECT_EQ(bar->shownTitle(bar->getItems()[0].tag), "Shelfwright");
	// A fresh bar already has two entries, and the first is the application menu. This pointer is
	// used again after the toolkit's menus are added, to show that they join this same menu.
	Gtk3Menu* application = bar->getItems()[0].submenu;
	ASSERT_NE(application, nullptr);
	std::vector<std::string> titles;
	for(const Gtk3Menu::Item& entry : application->getItems())
		titles.push_back(application->shownTitle(entry.tag));
	EXPECT_EQ(titles, (std::vector<std::string>{"About Shelfwright", "Preferences\xE2\x80\xA6", "Quit Shelfwright"}));

	IPtr<IMenu> help, file, appMenu;
	edit(made, [&](IMenuAccessor& accessor) {
		// All three are appended, in the order Help, App, File, yet the bar ends up as App, File,
		// Help. App and Help carry ids and take over the two template entries, so three items
		// remain and not five.
		accessor.insertItem(item(50, u"Help", MenuItemInfo::kEnabled, "Help"), -1);
		accessor.insertItem(item(51, u"App", MenuItemInfo::kEnabled, "AppMenu"), -1);
		accessor.insertItem(item(60, u"File"), -1);
		help = owned(accessor.createSubmenu(50, heard));
		appMenu = owned(accessor.createSubmenu(51, heard));
		file = owned(accessor.createSubmenu(60, heard));
		return ResultOk;
	});
	EXPECT_EQ(tagsOf(bar), (std::vector<int32>{51, 60, 50}));
	EXPECT_EQ(help.get(), static_cast<IMenu*>(bar->getItems()[2].submenu.get()));
	// The toolkit's Quit is hidden in its File menu; its Preferences replaces the template's;
	// appended items go right after Preferences.
	edit(file, [&](IMenuAccessor& accessor) {
		accessor.insertItem(item(1, u"Open"), -1);
		return accessor.insertItem(item(2, u"Quit", MenuItemInfo::kEnabled, "quit item"), -1);
	});
	auto* fileMenu = static_cast<Gtk3Menu*>(file.get());
	EXPECT_TRUE(gtk_widget_get_visible(widgetOf(fileMenu, 1)));
	EXPECT_FALSE(gtk_widget_get_visible(widgetOf(fileMenu, 2)));
	// A state update that lacks the hidden flag, and this time the id as well, must not bring the
	// item back.
	edit(file, [&](IMenuAccessor& accessor) { return accessor.updateItem(2, item(2, u"Quit"), kUpdateState); });
	EXPECT_FALSE(gtk_widget_get_visible(widgetOf(fileMenu, 2)));
	edit(appMenu, [&](IMenuAccessor& accessor) {
		accessor.insertItem(item(70, u"Settings\u2026", MenuItemInfo::kEnabled, "PreferencesMenu"), -1);
		return accessor.insertItem(item(71, u"Check for Content"), -1);
	});
	// Read through the pointer taken before the edit, so the submenu created for tag 51 is the
	// template's own menu. Item 70 stands where Preferences was and 71 follows it; the entries
	// around them keep their places.
	EXPECT_EQ(tagsOf(application), (std::vector<int32>{-2000, 70, 71, kAfterPreferencesTag}));
	// Another menu added later still comes before Help.
	edit(made, [&](IMenuAccessor& accessor) { return accessor.insertItem(item(61, u"Edit"), -1); });
	EXPECT_EQ(tagsOf(bar), (std::vector<int32>{51, 60, 61, 50}));
}

TEST_F(Gtk3MenusTest, PopupsChooseOrCloseAndTellEachListenerOnce)
{
	GtkWidget* window = Gtk3Testing::showWindow("popup parent", 400, 300, 100, 100);
	IPtr<MenuHeard> heard = owned(new MenuHeard);
	IPtr<IMenu> made = owned(menus()->createPopupMenu(heard));
	IPopupMenu* popup = nullptr;
	ASSERT_EQ(made->queryInterface(IPopupMenu::iid, reinterpret_cast<void**>(&popup)), ResultOk);
	popup->release();
	IPtr<IMenu> bar = owned(menus()->createMenuBar(heard));
	void* none = nullptr;
	// A menu bar must not pass itself off as a popup, although both are made by the same factory
	// and share a class.
	EXPECT_EQ(bar->queryInterface(IPopupMenu::iid, &none), ResultNoInterface);
	edit(made, [&](IMenuAccessor& accessor) {
		// Tags run from 10 to 14, so index 3, which is activated further down, is tag 13.
		for(int32 tag = 10; tag <= 14; ++tag)
			accessor.insertItem(item(tag, u"Choice"), -1);
		return ResultOk;
	});
	EXPECT_EQ(popup->addPopupMenuListener(heard), ResultOk);
	// Adding the same listener again is refused, so the closing is reported to it once and not
	// twice.
	EXPECT_EQ(popup->addPopupMenuListener(heard), ResultFalse);
	EXPECT_EQ(popup->popup(nullptr, kPlatformTypeNSView, 0, 0, {}), ResultInvalidArgument);
	EXPECT_EQ(popup->popup(window, "HWND", 0, 0, {}), ResultInvalidArgument);
	// Arguments are checked before anything is announced: neither refused call may have sent
	// "open".
	EXPECT_TRUE(heard->heard.empty());

	// Escape closes it: 1, and the listener hears of the closing once.
	auto* menu = static_cast<Gtk3Menu*>(made.get());
	// Must be set before `popup()`, which does not return while the menu is open. The delay leaves
	// the menu time to appear for the screenshot, and the source removes itself after one run.
	guint escape = g_timeout_add(300, [](gpointer shell) -> gboolean {
		Gtk3Testing::screenshot(gtk_widget_get_toplevel(GTK_WIDGET(shell)), "popup-menu");
		gtk_menu_shell_cancel(GTK_MENU_SHELL(shell));
		return G_SOURCE_REMOVE;
	}, menu->getShell());
	PopupOptions options;
	options.positionTag = 12;
	// The third argument packs two numbers: 40 in the lower 32 bits and 60 in the upper. The 60 is
	// widened to 64 bits before the shift, because shifting a 32-bit value by 32 is undefined.
	EXPECT_EQ(popup->popup(window, kPlatformTypeNSView, uint64(40) | uint64(60) << 32, 150, options), ResultFalse);
	(void)escape;
	EXPECT_EQ(heard->heard, (std::vector<std::string>{"open", "close", "popup closed"}));

	// Choosing an item: 0, the listener hears the choice without a key. The first menu's grab
	// ends in the loop, as it does between two popups of the program.
	Gtk3Testing::pumpFor(milliseconds(200));
	heard->heard.clear();
	g_timeout_add(300, [](gpointer data) -> gboolean {
		auto* shown = static_cast<Gtk3Menu*>(data);
		// The TRUE makes GTK close the whole menu as part of the activation, which lets `popup()`
		// return.
		gtk_menu_shell_activate_item(GTK_MENU_SHELL(shown->getShell()), shown->getItems()[3].widget, TRUE);
		return G_SOURCE_REMOVE;
	}, menu);
	EXPECT_EQ(popup->popup(window, kPlatformTypeNSView, uint64(40) | uint64(60) << 32, 0, {}), ResultOk);
	// GTK closes the menu before the chosen item acts.
	EXPECT_EQ(heard->heard, (std::vector<std::string>{"open", "close", "selected 13", "popup closed"}));
	EXPECT_EQ(popup->removePopupMenuListener(heard), ResultOk);
	EXPECT_EQ(popup->removePopupMenuListener(heard), ResultFalse);

	// Two render scales of 2 make the font four times its size.
	EXPECT_EQ(menu->applyRenderScale(2), ResultOk);
	EXPECT_EQ(menu->applyRenderScale(2), ResultOk);
	EXPECT_EQ(menu->getFontScale(), 4);
	gtk_widget_destroy(window);
}

TEST_F(Gtk3MenusTest, MenuBarMenusAreDisabledWhileModal)
{
	IPtr<MenuHeard> heard = owned(new MenuHeard);
	IPtr<IMenu> bar = owned(menus()->createMenuBar(heard));
	IPtr<IMenu> file;
	edit(bar, [&](IMenuAccessor& accessor) {
		accessor.insertItem(item(60, u"File"), -1);
		file = owned(accessor.createSubmenu(60, heard));
		return ResultOk;
	});
	edit(file, [&](IMenuAccessor& accessor) {
		accessor.insertItem(item(1, u"Open"), -1);
		// Disabled from the start, as the counterpart to Open: the end of the modal state must not
		// enable it by mistake.
		return accessor.insertItem(item(2, u"Close", 0), -1);
	});
	auto* fileMenu = static_cast<Gtk3Menu*>(file.get());
	// Starts a modal phase by hand, without a modal window.
	factory->getGtk3EventHandler().modalStateChanged(nullptr, true);
	// Showing the shell directly runs the opening code without a popup, a pointer grab or a click.
	gtk_widget_show(fileMenu->getShell());
	EXPECT_FALSE(gtk_widget_get_sensitive(widgetOf(fileMenu, 1)));
	EXPECT_FALSE(gtk_widget_get_sensitive(widgetOf(fileMenu, 2)));
	gtk_widget_hide(fileMenu->getShell());
	// Exactly the items enabled before are enabled again.
	EXPECT_TRUE(gtk_widget_get_sensitive(widgetOf(fileMenu, 1)));
	EXPECT_FALSE(gtk_widget_get_sensitive(widgetOf(fileMenu, 2)));
	// The phase must end before the next part, because while it lasts the items are disabled
	// whatever the listener says.
	factory->getGtk3EventHandler().modalStateChanged(nullptr, false);

	// Outside modal phases, opening asks the listener about each item.
	heard->disabledTag = 1;
	gtk_widget_show(fileMenu->getShell());
	// The item's own flags say enabled, so only the listener's answer for tag 1 can have disabled
	// it.
	EXPECT_FALSE(gtk_widget_get_sensitive(widgetOf(fileMenu, 1)));
	gtk_widget_hide(fileMenu->getShell());
}

} // namespace Quillmark::UI::Platform::Gtk3
