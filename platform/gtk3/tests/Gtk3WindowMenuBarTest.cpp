#include "platform/gtk3/Gtk3Menus.h"
#include "platform/gtk3/Gtk3View.h"
#include "platform/gtk3/Gtk3Window.h"
#include "platform/gtk3/tests/Gtk3TestSupport.h"

#include <gdk/gdkkeysyms.h>
#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace Quillmark::UI::Platform::Gtk3 {

namespace Gtk3WindowMenuBarTesting {

using std::chrono::milliseconds;

class ChosenItems : public CountedPlatformObject<IMenuListener>
{
public:
	tresult queryInterface(const FUID& iid, void** object) override
	{
		if(iid == IMenuListener::iid || iid == FUnknown::iid)
			return answer(static_cast<IMenuListener*>(this), object);
		return refuse(object);
	}
	tresult isItemEnabled(IMenu*, int32 tag) override
	{
		asked.push_back(tag);
		return tag == refusedTag ? ResultFalse : ResultOk;
	}
	void itemSelected(IMenu*, int32 tag, const KeyCode* key) override
	{
		chosen.push_back(std::to_string(tag) + (key ? " key" : ""));
	}
	void itemHighlighted(IMenu*, int32) override {}
	void menuWillOpen(IMenu*) override {}
	void menuDidClose(IMenu*) override {}

	std::vector<std::string> chosen;
	std::vector<int32> asked;
	int32 refusedTag = -1;
};

class Updater : public CountedPlatformObject<IMenuUpdater>
{
public:
	explicit Updater(std::function<tresult(IMenuAccessor&)> edit) : edit(std::move(edit)) {}
	tresult queryInterface(const FUID&, void** object) override { return refuse(object); }
	tresult updateMenu(IMenu*, IMenuAccessor* accessor) override { return edit(*accessor); }
	std::function<tresult(IMenuAccessor&)> edit;
};

MenuItemInfo entry(int32 tag, const char16* title, KeyCode key = {}, const char* id = nullptr)
{
	MenuItemInfo info;
	info.id = id;
	info.idLength = id ? uint32(std::strlen(id)) : 0;
	info.tag = tag;
	info.title = title;
	info.titleLength = uint32(std::char_traits<char16>::length(title));
	info.flags = MenuItemInfo::kEnabled;
	info.key = key;
	return info;
}

class Gtk3WindowMenuBarTest : public Gtk3Testing::Gtk3PlatformTest
{
protected:
	void TearDown() override
	{
		for(auto& window : windows)
			window->destroy();
		windows.clear();
		bar = nullptr;
		Gtk3Testing::pumpFor(milliseconds(30));
		Gtk3PlatformTest::TearDown();
	}
	Gtk3Window* open(int x)
	{
		IPtr<Gtk3Testing::RecordingPeer> peer = owned(new Gtk3Testing::RecordingPeer);
		peer->keyAnswer = ResultFalse;
		peers.push_back(peer);
		IWindow* made = Gtk3Testing::makeWindow(peer, kWindowKindDocument, kWindowTitle | kWindowFrame, {{double(x), 200}, {300, 200}});
		if(!made)
			return nullptr;
		windows.push_back(owned(static_cast<Gtk3Window*>(made)));
		made->show(true, 0);
		Gtk3Window* window = windows.back();
		watchShortcuts(window);
		Gtk3Testing::pumpUntil([&] { return gtk_window_is_active(window->getNativeWindow()); });
		return window;
	}
	// A bar with File > Save (Ctrl-S).
	void makeBar()
	{
		bar = owned(factory->getMenuFactory()->createMenuBar(chosen));
		IPtr<Updater> fill = owned(new Updater([&](IMenuAccessor& accessor) {
			accessor.insertItem(entry(1, u"File"), -1);
			file = owned(accessor.createSubmenu(1, chosen));
			return ResultOk;
		}));
		bar->runUpdater(fill);
		IPtr<Updater> items = owned(new Updater([&](IMenuAccessor& accessor) {
			accessor.insertItem(entry(10, u"Save", KeyCode{u'S', 0, kCommand}), -1);
			accessor.insertItem(entry(11, u"Close"), -1);
			return ResultOk;
		}));
		file->runUpdater(items);
	}
	static IWindowMenuBar* menuFace(Gtk3Window* window)
	{
		void* face = nullptr;
		if(window->queryInterface(IWindowMenuBar::iid, &face) != ResultOk)
			return nullptr;
		auto* menu = static_cast<IWindowMenuBar*>(face);
		menu->release();
		return menu;
	}
	// GTK takes a changed shortcut into the window's keys only in an idle round after the change
	// ("keys-changed"); a key pressed before that round finds the window's old keys. A loop busy
	// with the window's events under load may not reach that round between a bar's coming and
	// the next key, so every press waits for it.
	static constexpr const char* kShortcutsPending = "sw-test-shortcuts-pending";
	static void markShortcutsPending(GtkAccelGroup*, guint, GdkModifierType, GClosure*, gpointer window)
	{
		g_object_set_data(G_OBJECT(window), kShortcutsPending, GINT_TO_POINTER(1));
	}
	static void markShortcutsTaken(GtkWindow* window, gpointer)
	{
		g_object_set_data(G_OBJECT(window), kShortcutsPending, nullptr);
	}
	void watchShortcuts(Gtk3Window* window)
	{
		GtkWindow* native = window->getNativeWindow();
		// Connected to the window's life: a group that outlives it tells nobody.
		for(GSList* group = gtk_accel_groups_from_object(G_OBJECT(native)); group; group = group->next)
			g_signal_connect_object(group->data, "accel-changed", G_CALLBACK(markShortcutsPending), native, GConnectFlags(0));
		g_signal_connect_after(native, "keys-changed", G_CALLBACK(markShortcutsTaken), nullptr);
	}
	// Ctrl-S in the window, once it has the keyboard and its shortcuts; returns once the window's
	// view has the plain key that follows it, so that the shortcut has been handled, whether it
	// chose an item or not.
	void pressControlS(Gtk3Window* window) { pressControl(window, GDK_KEY_s); }
	void pressControl(Gtk3Window* window, unsigned key, bool shift = false)
	{
		Gtk3Testing::pumpUntil([&] { return !g_object_get_data(G_OBJECT(window->getNativeWindow()), kShortcutsPending); });
		gtk_window_present(window->getNativeWindow());
		Gtk3Testing::pumpUntil([&] { return gtk_window_is_active(window->getNativeWindow()); });
		Gtk3Testing::giveKeyboard(GTK_WIDGET(window->getNativeWindow()));
		gtk_widget_grab_focus(window->getView()->getWidget());
		// The keys go where the focus is: the window has the keyboard, its view the focus, and the
		// bar it shows is mapped (an item's shortcut acts only then).
		GtkWidget* slot = window->getMenuBarSlot();
		Gtk3Testing::pumpUntil([&] {
			return gtk_window_has_toplevel_focus(window->getNativeWindow()) && gtk_widget_is_focus(window->getView()->getWidget()) &&
			       (!gtk_widget_get_visible(slot) || (gtk_widget_get_mapped(slot) && gtk_widget_get_allocated_height(slot) > 1));
		});
		Gtk3Testing::RecordingPeer& peer = *peers[size_t(std::find(windows.begin(), windows.end(), window) - windows.begin())];
		const size_t keysBefore = peer.keys.size();
		Gtk3Testing::fakeKey(GDK_KEY_Control_L, true);
		if(shift)
			Gtk3Testing::fakeKey(GDK_KEY_Shift_L, true);
		Gtk3Testing::fakeKey(key, true);
		Gtk3Testing::fakeKey(key, false);
		if(shift)
			Gtk3Testing::fakeKey(GDK_KEY_Shift_L, false);
		Gtk3Testing::fakeKey(GDK_KEY_Control_L, false);
		Gtk3Testing::fakeKey(GDK_KEY_z, true);
		Gtk3Testing::fakeKey(GDK_KEY_z, false);
		EXPECT_TRUE(Gtk3Testing::pumpUntil([&] {
			for(size_t at = keysBefore; at < peer.keys.size(); at++)
				if(peer.keys[at].kind == UI::Platform::KeyEventRecord::kDown && (peer.keys[at].key & 0xFFFF) == 'z')
					return true;
			return false;
		})) << "the window's view never had the key after the shortcut";
	}

	IPtr<ChosenItems> chosen = owned(new ChosenItems);
	IPtr<IMenu> bar;
	IPtr<IMenu> file;
	std::vector<IPtr<Gtk3Testing::RecordingPeer>> peers;
	std::vector<IPtr<Gtk3Window>> windows;
};

} // namespace Gtk3WindowMenuBarTesting

using namespace Gtk3WindowMenuBarTesting;

TEST_F(Gtk3WindowMenuBarTest, ADocumentWindowPacksTheBarAndItsShortcutsWork)
{
	SW_GTK3_REQUIRE_DISPLAY();
	Gtk3Window* first = open(100);
	ASSERT_NE(first, nullptr);
	makeBar();
	IWindowMenuBar* face = menuFace(first);
	ASSERT_NE(face, nullptr);
	EXPECT_FALSE(face->isMenuShown());
	EXPECT_EQ(face->setMenuBar(bar, 0), ResultOk);
	GtkWidget* shell = static_cast<Gtk3Menu*>(bar.get())->getShell();
	EXPECT_EQ(gtk_widget_get_parent(shell), first->getMenuBarSlot());
	EXPECT_TRUE(face->isMenuShown());
	Gtk3Testing::pumpFor(milliseconds(200));
	Gtk3Testing::screenshot(GTK_WIDGET(first->getNativeWindow()), "window-menu-bar");
	EXPECT_GT(gtk_widget_get_allocated_height(first->getMenuBarSlot()), 10);
	// The peer knows of the client area under the bar.
	ASSERT_FALSE(peers[0]->frames.empty());
	EXPECT_EQ(peers[0]->frames.back().second.size.height, gtk_widget_get_allocated_height(first->getView()->getWidget()));

	pressControlS(first);
	EXPECT_EQ(chosen->chosen, (std::vector<std::string>{"10 key"}));

	// The bar goes to the window that shows it now; the first window's keys do nothing, and it
	// keeps its size and its view's.
	gint width = 0, height = 0;
	gtk_window_get_size(first->getNativeWindow(), &width, &height);
	const int viewHeight = gtk_widget_get_allocated_height(first->getView()->getWidget());
	Gtk3Window* second = open(500);
	ASSERT_NE(second, nullptr);
	EXPECT_EQ(menuFace(second)->setMenuBar(bar, 0), ResultOk);
	EXPECT_EQ(gtk_widget_get_parent(shell), second->getMenuBarSlot());
	EXPECT_FALSE(face->isMenuShown());
	Gtk3Testing::pumpFor(milliseconds(300));
	gint widthAfter = 0, heightAfter = 0;
	gtk_window_get_size(first->getNativeWindow(), &widthAfter, &heightAfter);
	EXPECT_EQ(heightAfter, height);
	EXPECT_EQ(gtk_widget_get_allocated_height(first->getView()->getWidget()), viewHeight);
	pressControlS(second);
	EXPECT_EQ(chosen->chosen.size(), 2u);
	pressControlS(first);
	EXPECT_EQ(chosen->chosen.size(), 2u);

	// Hidden, then none: the bar leaves the window and its keys with it.
	menuFace(second)->setMenuHidden(true);
	EXPECT_FALSE(menuFace(second)->isMenuShown());
	EXPECT_FALSE(gtk_widget_get_visible(second->getMenuBarSlot()));
	menuFace(second)->setMenuHidden(false);
	EXPECT_EQ(menuFace(second)->setMenuBar(nullptr, 0), ResultOk);
	EXPECT_EQ(gtk_widget_get_parent(shell), nullptr);
	pressControlS(second);
	EXPECT_EQ(chosen->chosen.size(), 2u);
	menuFace(second)->setMenuBarLines(2);
	EXPECT_EQ(menuFace(second)->getMenuBarLines(), 2);

	// Only our menu bars go in: a popup menu is refused.
	IPtr<IMenu> popup = owned(factory->getMenuFactory()->createPopupMenu(chosen));
	EXPECT_EQ(menuFace(second)->setMenuBar(popup, 0), ResultInvalidArgument);
}

TEST_F(Gtk3WindowMenuBarTest, ShortcutsAskTheListenerAndStandardItemsGoToTheView)
{
	SW_GTK3_REQUIRE_DISPLAY();
	Gtk3Window* window = open(100);
	ASSERT_NE(window, nullptr);
	bar = owned(factory->getMenuFactory()->createMenuBar(chosen));
	IPtr<IMenu> edit;
	IPtr<Updater> fill = owned(new Updater([&](IMenuAccessor& accessor) {
		accessor.insertItem(entry(2, u"Edit"), -1);
		edit = owned(accessor.createSubmenu(2, chosen));
		return ResultOk;
	}));
	bar->runUpdater(fill);
	IPtr<Updater> items = owned(new Updater([&](IMenuAccessor& accessor) {
		accessor.insertItem(entry(20, u"Copy", KeyCode{u'C', 0, kCommand}, "kCopyMenuItem"), -1);
		accessor.insertItem(entry(21, u"Find", KeyCode{u'F', 0, kCommand}), -1);
		return ResultOk;
	}));
	edit->runUpdater(items);
	ASSERT_EQ(menuFace(window)->setMenuBar(bar, 0), ResultOk);

	// A shortcut asks the listener first; a refused item is not chosen.
	chosen->refusedTag = 21;
	pressControl(window, GDK_KEY_f);
	EXPECT_TRUE(chosen->chosen.empty());
	EXPECT_NE(std::find(chosen->asked.begin(), chosen->asked.end(), 21), chosen->asked.end());
	chosen->refusedTag = -1;
	pressControl(window, GDK_KEY_f);
	EXPECT_EQ(chosen->chosen, (std::vector<std::string>{"21 key"}));
	// Only the item's own keys: Ctrl-Shift-F is not Ctrl-F.
	pressControl(window, GDK_KEY_f, true);
	EXPECT_EQ(chosen->chosen.size(), 1u);

	// The copy item goes to the view's own command, by its key as by a click; the listener
	// hears nothing of it.
	context.heard.clear();
	pressControl(window, GDK_KEY_c);
	Gtk3Testing::pumpFor(milliseconds(200));
	EXPECT_EQ(context.count("command Edit Copy"), 1);
	EXPECT_EQ(edit->performItem(20), ResultOk);
	EXPECT_EQ(context.count("command Edit Copy"), 2);
	EXPECT_EQ(chosen->chosen.size(), 1u);
}

TEST_F(Gtk3WindowMenuBarTest, TheWindowGrowsByItsMenuBarAndTheViewKeepsItsSize)
{
	SW_GTK3_REQUIRE_DISPLAY();
	makeBar();
	const struct
	{
		const char* what;
		uint32 flags;
		bool limited; // the toolkit's limits hold the view at its size
		bool barFirst; // the bar comes before the window shows
	} cases[] = {
	    {"fixed size, bar after showing", kWindowTitle | kWindowFrame, false, false},
	    {"fixed size, bar before showing", kWindowTitle | kWindowFrame, false, true},
	    {"sizable, bar after showing", kWindowTitle | kWindowFrame | kWindowSizable, false, false},
	    {"sizable, bar before showing", kWindowTitle | kWindowFrame | kWindowSizable, false, true},
	    {"limited to its size, bar before showing", kWindowTitle | kWindowFrame | kWindowSizable, true, true},
	    {"limited to its size, bar after showing", kWindowTitle | kWindowFrame | kWindowSizable, true, false},
	};
	for(const auto& entry : cases)
	{
		SCOPED_TRACE(entry.what);
		IPtr<Gtk3Testing::RecordingPeer> peer = owned(new Gtk3Testing::RecordingPeer);
		if(entry.limited)
		{
			peer->constraintsAnswer = ResultOk;
			peer->minimum = {320, 240};
			peer->maximum = {320, 240};
		}
		IWindow* made = Gtk3Testing::makeWindow(peer, kWindowKindDocument, entry.flags, {{150, 150}, {320, 240}});
		ASSERT_NE(made, nullptr);
		IPtr<Gtk3Window> window = owned(static_cast<Gtk3Window*>(made));
		GtkWidget* view = window->getView()->getWidget();
		if(entry.barFirst)
			EXPECT_EQ(menuFace(window)->setMenuBar(bar, 0), ResultOk);
		window->show(true, 0);
		Gtk3Testing::pumpUntil([&] { return gtk_widget_get_mapped(view); });
		Gtk3Testing::pumpFor(milliseconds(300));
		if(!entry.barFirst)
		{
			EXPECT_EQ(menuFace(window)->setMenuBar(bar, 0), ResultOk);
			Gtk3Testing::pumpUntil([&] { return gtk_widget_get_allocated_height(view) == 240; });
			Gtk3Testing::pumpFor(milliseconds(200));
		}
		const int barHeight = gtk_widget_get_allocated_height(window->getMenuBarSlot());
		EXPECT_GT(barHeight, 10);
		EXPECT_EQ(gtk_widget_get_allocated_width(view), 320);
		EXPECT_EQ(gtk_widget_get_allocated_height(view), 240);
		gint width = 0, height = 0;
		gtk_window_get_size(window->getNativeWindow(), &width, &height);
		EXPECT_EQ(height, 240 + barHeight);
		// The toolkit hears of the client under the bar, of the size it asked for, its content
		// starting at the view's corner; the frame holds the bar.
		ASSERT_FALSE(peer->frames.empty());
		EXPECT_EQ(peer->frames.back().second, (Geometry::Rect{{0, 0}, {320, 240}}));
		EXPECT_GE(peer->frames.back().first.size.height, 240 + barHeight);
		if(!entry.barFirst && !entry.limited && (entry.flags & kWindowSizable))
			Gtk3Testing::screenshot(GTK_WIDGET(window->getNativeWindow()), "window-menu-bar-grown");

		// Without the bar the window is the view's size again.
		EXPECT_EQ(menuFace(window)->setMenuBar(nullptr, 0), ResultOk);
		EXPECT_FALSE(gtk_widget_get_visible(window->getMenuBarSlot()));
		Gtk3Testing::pumpUntil([&] {
			gtk_window_get_size(window->getNativeWindow(), &width, &height);
			return height == 240;
		});
		EXPECT_EQ(height, 240);
		EXPECT_EQ(gtk_widget_get_allocated_height(view), 240);
		window->destroy();
		Gtk3Testing::pumpFor(milliseconds(50));
	}
}

TEST_F(Gtk3WindowMenuBarTest, AChangedShortcutReplacesTheOldOne)
{
	SW_GTK3_REQUIRE_DISPLAY();
	Gtk3Window* window = open(100);
	ASSERT_NE(window, nullptr);
	makeBar();
	menuFace(window)->setMenuBar(bar, 0);
	IPtr<Updater> rekey = owned(new Updater([&](IMenuAccessor& accessor) {
		return accessor.updateItem(10, entry(10, u"Save", KeyCode{u'D', 0, kCommand}), kUpdateShortcut);
	}));
	file->runUpdater(rekey);
	pressControlS(window);
	EXPECT_TRUE(chosen->chosen.empty());
	pressControl(window, GDK_KEY_d);
	EXPECT_EQ(chosen->chosen, (std::vector<std::string>{"10 key"}));
	// The window going leaves the bar whole for the next window.
	window->destroy();
	windows.clear();
	EXPECT_EQ(gtk_widget_get_parent(static_cast<Gtk3Menu*>(bar.get())->getShell()), nullptr);
	EXPECT_EQ(static_cast<Gtk3Menu*>(bar.get())->getAccelGroup(), nullptr);
}

} // namespace Quillmark::UI::Platform::Gtk3
