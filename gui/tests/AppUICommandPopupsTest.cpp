// The command popup's menu over the process command manager: categories and commands in the
// natural order of their titles with copies of the commands on the items, one category filled
// again, the answer without a command manager, the command an item carries, and the popup's
// window handing the choice to the caller.

#include "CommandTestSupport.h"
#include "TranslatingScope.h"
#include "TreeViewerBaseTestSupport.h"

#include "base/values/IntValue.h"
#include "gui/app/UDesktop.h"
#include "gui/appui/popups/CommandPopups.h"
#include "gui/menus/UMenu.h"
#include "gui/menus/UMenuItem.h"
#include "gui/menus/UMenuValue.h"
#include "gui/menus/trees/UMenuTreeInformer.h"
#include "gui/menus/trees/UPopupMenuTreeController.h"
#include "gui/skin/UIWizard.h"
#include "gui/trees/GTreeViewerBase.h"
#include "gui/window/UPopupWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Quillmark::AppUI::Popups {
namespace CommandPopupsTesting {

using Log = std::vector<std::string>;

// "Category: Command, Command" per submenu.
Log contents(const CommandPopups& popups)
{
	// Items are read in menu order, so comparing two logs checks the sorting as well as the
	// contents. An item with an empty submenu still yields its title and a colon.
	Log made;
	for(const IPtr<UMenuItem>& item : popups.getMenuValue()->getMenu()->getItems())
	{
		std::string line = String(item->getTitle()).text8() + std::string(":");
		if(UMenu* submenu = item->getSubMenu())
			for(const IPtr<UMenuItem>& entry : submenu->getItems())
				line += " " + std::string(String(entry->getTitle()).text8());
		made.push_back(line);
	}
	return made;
}

// Installs the manager as the process-wide one and fills it in an order that is deliberately not
// the expected one: "Track 10" before "Track 2", and "B 10" before "B 2". Plain character
// comparison would also put 10 ahead of 2, so only a natural order passes. The category "Empty"
// has no commands and gets no submenu in the expected menus.
void addCommands(GCommandManager& manager)
{
	setCommandManager(&manager);
	manager.addCommand("Track 10", "b10", u"B 10");
	manager.addCommand("Track 10", "b2", u"B 2");
	manager.addCommand("Track 2", "x", u"X");
	manager.addCommand("Audio", "mute", u"Mute");
	manager.addCategory("Empty");
}

// The commands are in place before a test body runs, because CommandPopups fills its menu when it
// is constructed. A test that needs other commands in the first menu must change the manager
// before that.
class CommandPopupsTest : public CommandTesting::CommandFixture
{
protected:
	void SetUp() override
	{
		CommandFixture::SetUp();
		addCommands(manager);
	}

	// As a member it is constructed before SetUp installs a manager and destroyed after TearDown.
	CommandTesting::KeepInstalledCommandManager keepManager;
};

TEST_F(CommandPopupsTest, CategoriesAndCommandsComeInNaturalOrderWithCopiesOfTheCommands)
{
	CommandPopups popups;
	ASSERT_NE(popups.getMenuValue(), nullptr);
	EXPECT_EQ(contents(popups), (Log{"Audio: Mute", "Track 2: X", "Track 10: B 2 B 10"}));

	// Index 2 is "Track 10", the last category in natural order, and index 1 within it is "B 10",
	// which follows "B 2".
	UMenuItem* item = popups.getMenuValue()->getMenu()->getItem(2)->getSubMenu()->getItem(1);
	GCommand* carried = CommandPopups::commandOfItem(item);
	ASSERT_NE(carried, nullptr);
	EXPECT_NE(carried, manager.findCommand("Track 10", "b10")) << "a copy of its own";
	EXPECT_EQ(std::string(carried->getCategory().text8()), "Track 10");
	EXPECT_EQ(std::string(carried->getName().text8()), "b10");
	EXPECT_EQ(item->getTag(), 0);

	// Built once: later commands wait for their category to be filled again.
	manager.addCommand("Audio", "solo", u"Solo");
	EXPECT_EQ(contents(popups)[0], "Audio: Mute");
}

TEST_F(CommandPopupsTest, OneCategoryIsFilledAgainByItsTitleAndName)
{
	// The popups object is made before the commands change, so its menu still shows the old state
	// until updateCategory is called. The same object serves all rows, and each expected log
	// therefore includes the effects of the rows before it.
	CommandPopups popups;
	manager.addCommand("Audio", "solo", u"Solo 10");
	manager.addCommand("Audio", "solo2", u"Solo 9");
	// This empties the category. Its submenu stays in the menu and shows up as "Track 2:" with
	// nothing after the colon.
	manager.removeCommand("Track 2", "x");
	struct Update
	{
		const char16* title;
		const char16* name;
		Log after;
	} updates[] = {
	    {u"Audio", u"Audio", {"Audio: Mute Solo 9 Solo 10", "Track 2: X", "Track 10: B 2 B 10"}},
	    {u"Track 2", u"Track 2", {"Audio: Mute Solo 9 Solo 10", "Track 2:", "Track 10: B 2 B 10"}},
	    // The title finds the submenu, the name the commands.
	    {u"Track 10", u"Audio", {"Audio: Mute Solo 9 Solo 10", "Track 2:", "Track 10: Mute Solo 9 Solo 10"}},
	    {u"Video", u"Audio", {"Audio: Mute Solo 9 Solo 10", "Track 2:", "Track 10: Mute Solo 9 Solo 10"}},
	};
	for(const Update& update : updates)
	{
		// The last row asks for "Video", a title that no submenu has, and must leave the menu
		// exactly as the third row left it.
		popups.updateCategory(String(update.title), String(update.name));
		EXPECT_EQ(contents(popups), update.after) << String(update.title).text8();
	}
}

TEST_F(CommandPopupsTest, UnderATranslationTitlesAndOrderAreTranslatedAndASubmenuIsFoundByItsTranslation)
{
	// The translations must be known before CommandPopups is constructed, since the titles are
	// translated and sorted while the menu is built. "Zeta Audio" then moves from the first place
	// to the last.
	TranslatingScope translating;
	translating.add(u"Audio", u"Zeta Audio");
	translating.add(u"Mute", u"Stumm");
	translating.add(u"Solo", u"Allein");
	CommandPopups popups;
	EXPECT_EQ(contents(popups), (Log{"Track 2: X", "Track 10: B 2 B 10", "Zeta Audio: Stumm"}));
	manager.addCommand("Audio", "solo", u"Solo");
	// The caller passes the untranslated title, yet the submenu called "Zeta Audio" is found.
	// "Allein" now precedes "Stumm", the reverse of the untranslated order Mute, Solo.
	popups.updateCategory(String(u"Audio"), String(u"Audio"));
	EXPECT_EQ(contents(popups).back(), "Zeta Audio: Allein Stumm");
}

TEST_F(CommandPopupsTest, WithoutACommandManagerThePopupAnswersNullAtOnce)
{
	setCommandManager(nullptr);
	CommandPopups popups;
	EXPECT_EQ(popups.getMenuValue(), nullptr);
	int32 calls = 0;
	// Starts with a real command, so the null checked below can only have come from the callback.
	GCommand* heard = manager.findCommand("Audio", "mute");
	popups.runCommandPopup(Point(10, 10), nullptr, [&](GCommand* command) {
		++calls;
		heard = command;
	});
	// The callback has run by the time runCommandPopup returns; no window or message loop is
	// involved.
	EXPECT_EQ(calls, 1);
	EXPECT_EQ(heard, nullptr);
	popups.updateCategory(String(u"Audio"), String(u"Audio"));
	EXPECT_EQ(popups.getMenuValue(), nullptr);
}

TEST_F(CommandPopupsTest, AnItemGivesTheCommandItCarriesOrNull)
{
	auto menu = owned(new UMenu);
	UMenuItem* plain = menu->addCommandItem(u"plain", 0);
	UMenuItem* other = menu->addCommandItem(u"other", 0);
	// An object stored under the right key but of another type must be answered with null, not
	// cast blindly.
	other->setObject("Command", new Binding::IntValue(0, 1), 1);
	UMenuItem* asInterface = menu->addCommandItem(u"interface", 0);
	GCommand* command = manager.findCommand("Audio", "mute");
	// Stored as an interface, the very same command comes back, whereas the popup's own items
	// carry copies.
	asInterface->setUnknown("Command", command, 2);
	EXPECT_EQ(CommandPopups::commandOfItem(nullptr), nullptr);
	EXPECT_EQ(CommandPopups::commandOfItem(plain), nullptr);
	EXPECT_EQ(CommandPopups::commandOfItem(other), nullptr);
	EXPECT_EQ(CommandPopups::commandOfItem(asInterface), command);
}

// The popup in a headless window; an item is chosen as Return would choose it.
class CommandPopupWindowTest : public TreeViewerTesting::TreeViewerBaseTest
{
protected:
	void SetUp() override
	{
		TreeViewerBaseTest::SetUp();
		// This fixture works on the process-wide manager, so commands left from an earlier test
		// must go before the known set is added.
		CommandTesting::resetCommandManager();
		addCommands(manager);
	}
	void TearDown() override
	{
		// openPopup passes over windows that are already closing, so each round finds another
		// popup until none is left. The base class is torn down last, after the popups are closed.
		while(UWindow* open = openPopup())
			open->closeAndRelease();
		UIWizard::deleteInstance();
		CommandTesting::resetCommandManager();
		TreeViewerBaseTest::TearDown();
	}
	UPopupWindow* openPopup()
	{
		struct Open : CmObjectFilter
		{
			bool matches(CmObject* object) override
			{
				auto* window = objectCast<UPopupWindow>(object);
				return window && window->isWindowLive() && !window->hasWindowFlag(UWindow::kClosing);
			}
		} filter;
		UDesktop* desktop = UDesktop::getInstance();
		return desktop ? objectCast<UPopupWindow>(desktop->findWindow(filter)) : nullptr;
	}
	// Selects the item's entry in the menu tree's first viewer and then has the informer choose
	// what is selected. A failed ASSERT_TRUE leaves only this helper, not the calling test.
	static void choose(UWindow* window, UMenuItem* item)
	{
		auto* tree = dynamic_cast<MenuTrees::UPopupMenuTreeController*>(window->getController());
		ASSERT_TRUE(tree);
		MenuTrees::UMenuTreeInformer* menuInformer = tree->getMenuInformer();
		auto* viewer = dynamic_cast<GTreeViewerBase*>(menuInformer->getViewer(0));
		ASSERT_TRUE(viewer);
		GTreeEntry* entry = menuInformer->getTree()->findEntry(item);
		ASSERT_TRUE(entry);
		viewer->selectEntry(entry, false, true, true);
		menuInformer->chooseSelected();
	}

	GCommandManager& manager = GCommandManager::instance();
	CommandTesting::KeepInstalledCommandManager keepManager;
};

// The function hears the item's own copy of its command, null for an item without one, and
// nothing when the popup closes unchosen; either way the popup lets the function go with its
// window.
TEST_F(CommandPopupWindowTest, AChoiceHandsTheItemsCommandAndTheClosedPopupLetsTheFunctionGo)
{
	CommandPopups popups;
	UMenu* track2 = popups.getMenuValue()->getMenu()->getItem(1)->getSubMenu();
	ASSERT_TRUE(track2);
	// Added straight to the built menu, so the item carries no command and choosing it must report
	// null.
	UMenuItem* plain = track2->addCommandItem(u"Plain", 0);
	struct Case
	{
		const char* what;
		UMenuItem* chosen;
		int32 calls;
	} cases[] = {
	    {"a command", popups.getMenuValue()->getMenu()->getItem(0)->getSubMenu()->getItem(0), 1},
	    {"an item without a command", plain, 1},
	    {"no choice", nullptr, 0},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		// The callback captures the token by value, so the use count tells whether any copy of the
		// callback is still alive: above 1 while the popup holds it, back to 1 once it is gone.
		auto token = std::make_shared<int>(0);
		int32 calls = 0;
		GCommand* heard = nullptr;
		popups.runCommandPopup(Point(100, 100), nullptr, [&, token](GCommand* command) {
			++calls;
			heard = command;
		});
		// Holds a reference of its own, so the window can still be queried after the choice has
		// closed it.
		IPtr<UPopupWindow> window(openPopup());
		ASSERT_TRUE(window);
		EXPECT_GE(window->getFrameRect().top, 100);
		EXPECT_GT(token.use_count(), 1) << "the open popup keeps the function";
		// The row without an item takes the window's activation away instead, which must not call
		// the function.
		if(c.chosen)
			choose(window, c.chosen);
		else
			window->onActivate(false);
		controller->processAll();
		EXPECT_EQ(calls, c.calls);
		// For the row without a choice commandOfItem(nullptr) is null as well, so one expectation
		// covers all three rows.
		EXPECT_EQ(heard, CommandPopups::commandOfItem(c.chosen));
		if(window->isWindowLive())
			window->closeAndRelease();
		// The window owns the callback, so this last reference has to go before the token is
		// counted.
		window.reset();
		EXPECT_EQ(token.use_count(), 1) << "the closed popup let the function go";
	}
	// The menu belongs to popups and outlives the windows, so the chosen item and its copy can
	// still be read here.
	GCommand* copy = CommandPopups::commandOfItem(cases[0].chosen);
	ASSERT_TRUE(copy);
	EXPECT_NE(copy, manager.findCommand("Audio", "mute"));
	EXPECT_EQ(openPopup(), nullptr);
}

} // namespace CommandPopupsTesting
} // namespace Quillmark::AppUI::Popups
