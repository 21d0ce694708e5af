// An option menu with the "popuptree" style on the GTK platform: a click opens its menu as a
// tree in a popup window below it, the typed letters go to the popup's search field and narrow
// the tree, and Return chooses the first match into the option menu's value. The screenshot of
// the narrowed popup is kept.
#include "platform/gtk3/tests/Gtk3DesktopTest.h"

#include "base/FMessenger.h"
#include "base/values/StringValue.h"
#include "gui/app/UDesktop.h"
#include "gui/menus/UMenu.h"
#include "gui/menus/UOptionMenu.h"
#include "gui/menus/trees/UMenuTreeInformer.h"
#include "gui/menus/trees/UPopupMenuTreeController.h"
#include "gui/trees/GTree.h"
#include "gui/trees/GTreeEntry.h"
#include "gui/window/UWindow.h"

#include <gdk/gdkkeysyms.h>
#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <string>

namespace Quillmark::Gtk3MenuTreePopupTesting {

using std::chrono::milliseconds;

void tap(unsigned key)
{
	Gtk3Testing::fakeKey(key, true);
	Gtk3Testing::fakeKey(key, false);
}

// The titles of the entries that show: visible, under visible parents.
std::string shown(MenuTrees::UMenuTreeInformer& informer)
{
	std::string titles;
	GTreeEntry* root = informer.getTree()->getRoot();
	for(GTreeEntry* entry = GTreeEntry::nextBelow(root, root); entry; entry = GTreeEntry::nextBelow(entry, root))
	{
		bool visible = true;
		for(GTreeEntry* up = entry; up && up != root; up = up->getParentEntry())
			visible = visible && informer.isVisible(up);
		auto* item = dynamic_cast<UMenuItem*>(entry->getData());
		if(!visible || !item || item->isSeparator())
			continue;
		titles += titles.empty() ? "" : ", ";
		for(const char16* c = item->getTitle().text16(); c && *c; c++)
			titles += char(*c);
	}
	return titles;
}

class Gtk3MenuTreePopupTest : public Gtk3Testing::Gtk3DesktopTest
{
protected:
	void closeWindows() override
	{
		if(UWindow* popup = desktop->findWindowByType(UWindow::kPopupWindow))
			popup->closeAndRelease();
		if(window)
			window->closeAndRelease();
		window.reset();
	}

	IPtr<UWindow> window;
};

TEST_F(Gtk3MenuTreePopupTest, APopupTreeOptionMenuOpensItsTreeAndTypingNarrowsIt)
{
	// Bass (Finger Bass, Slap Bass, Synth (Acid Line, Wobble)), Keys (Piano, Organ), Drums.
	IPtr<UMenu> menu = owned(new UMenu(u"Sounds"));
	auto* bass = static_cast<UMenu*>(menu->addItem(new UMenu(u"Bass")));
	bass->addCommandItem(u"Finger Bass", 1);
	bass->addCommandItem(u"Slap Bass", 2);
	auto* synth = static_cast<UMenu*>(bass->addItem(new UMenu(u"Synth")));
	synth->addCommandItem(u"Acid Line", 3);
	synth->addCommandItem(u"Wobble", 4);
	auto* keys = static_cast<UMenu*>(menu->addItem(new UMenu(u"Keys")));
	keys->addCommandItem(u"Piano", 5);
	keys->addCommandItem(u"Organ", 6);
	menu->addCommandItem(u"Drums", 7);

	window = owned(new UWindow(Rect(100, 100, 500, 400), 0, u"Sounds"));
	auto* options = new UOptionMenu(Rect(20, 20, 180, 42), UOptionMenu::kPopupTree, menu, nullptr, 0, 0);
	window->addView(options);
	window->open();
	desktop->setMainWindow(window);
	auto* shownWindow = static_cast<GtkWidget*>(window->getNativeWindow());
	ASSERT_NE(shownWindow, nullptr);
	ASSERT_TRUE(Gtk3Testing::pumpUntil([&] {
		GdkWindow* own = gtk_widget_get_window(shownWindow);
		return own && gdk_window_is_viewable(own);
	}));
	gtk_window_present(GTK_WINDOW(shownWindow));
	Gtk3Testing::pumpUntil([&] { return gtk_window_is_active(GTK_WINDOW(shownWindow)); });

	// The user clicks the option menu.
	int originX = 0;
	int originY = 0;
	gdk_window_get_origin(gtk_widget_get_window(shownWindow), &originX, &originY);
	Gtk3Testing::fakeMotion(originX + 60, originY + 30);
	Gtk3Testing::pumpFor(milliseconds(100));
	Gtk3Testing::fakeButton(1, true);
	Gtk3Testing::pumpFor(milliseconds(50));
	Gtk3Testing::fakeButton(1, false);
	UWindow* popup = nullptr;
	ASSERT_TRUE(Gtk3Testing::pumpUntil([&] {
		popup = desktop->findWindowByType(UWindow::kPopupWindow);
		auto* native = popup ? static_cast<GtkWidget*>(popup->getNativeWindow()) : nullptr;
		return native && gtk_widget_get_mapped(native);
	})) << "the click opens the tree popup";
	EXPECT_GT(options->getPopupTreeControl().getId(), 0);
	auto* tree = dynamic_cast<MenuTrees::UPopupMenuTreeController*>(popup->getController());
	ASSERT_NE(tree, nullptr);
	MenuTrees::UMenuTreeInformer* informer = tree->getMenuInformer();
	ASSERT_NE(informer, nullptr);
	EXPECT_EQ(shown(*informer), "Bass, Finger Bass, Slap Bass, Synth, Acid Line, Wobble, Keys, Piano, Organ, Drums")
	    << "three branches open fully expanded";
	auto* popupWidget = static_cast<GtkWidget*>(popup->getNativeWindow());
	// Below the option menu, whose bottom edge lies at 42.
	int popupY = 0;
	gdk_window_get_origin(gtk_widget_get_window(popupWidget), nullptr, &popupY);
	EXPECT_GE(popupY, originY + 40);

	// The search field has the focus: what is typed goes to the filter value and narrows the tree.
	Gtk3Testing::pumpFor(milliseconds(300));
	for(unsigned key : {GDK_KEY_w, GDK_KEY_o, GDK_KEY_b})
		tap(key);
	auto* filter = castTo<Binding::StringValue>(tree->findValue(MenuTrees::UMenuTreeController::kFilter));
	ASSERT_NE(filter, nullptr);
	EXPECT_TRUE(Gtk3Testing::pumpUntil([&] {
		const char16* text = filter->getText().text16();
		return text && std::u16string(text) == u"wob";
	}));
	EXPECT_TRUE(Gtk3Testing::pumpUntil([&] { return shown(*informer) == "Bass, Synth, Wobble"; }))
	    << shown(*informer);
	Gtk3Testing::pumpFor(milliseconds(300));
	EXPECT_FALSE(Gtk3Testing::screenshot(popupWidget, "menu-tree-popup-filtered").empty());

	// Return in the search field chooses the selected match and closes the popup.
	tap(GDK_KEY_Return);
	// The deferred close is a message of the program's loop, which this test runs by hand.
	EXPECT_TRUE(Gtk3Testing::pumpUntil([&] {
		FMessenger::instance()->deliverMessages();
		return !desktop->findWindowByType(UWindow::kPopupWindow);
	}))
	    << "the choice closes the popup";
	EXPECT_EQ(options->getValue()->getValue(), menu->getFlatIndex(synth->getItem(1)));
}

} // namespace Quillmark::Gtk3MenuTreePopupTesting
