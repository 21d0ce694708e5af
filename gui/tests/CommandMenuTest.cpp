// Command keys in menus, through a menu layer of the test's own: the macro menu sorted by
// title, key texts, keys shown on items and taken away again, and menus that hold themselves.

#include "CommandTestSupport.h"


namespace Quillmark {

using namespace CommandTesting;

namespace CommandMenuTesting {

// Puts the test's own menus in place of the menu layer after the base is set up, and takes them
// out before the base is torn down, while the member still exists.
class MenuFixture : public CommandFixture
{
protected:
	void SetUp() override
	{
		CommandFixture::SetUp();
		setCommandMenus(&menus);
	}
	void TearDown() override
	{
		setCommandMenus(nullptr);
		CommandFixture::TearDown();
	}
	TestMenus menus;
};

} // namespace CommandMenuTesting

using CommandMenuTesting::MenuFixture;

TEST_F(MenuFixture, MacroMenuListsMacrosByTitleWithTheirKeys)
{
	// While macros are disabled there is no macro menu to be had.
	EXPECT_EQ(manager.createMacroMenu(), nullptr);
	manager.setMacrosEnabled(true);
	CmObject* menu = manager.createMacroMenu();
	ASSERT_NE(menu, nullptr);
	for(const char16* title : {u"beta", u"Alpha", u"gamma"})
		manager.addMacro(String(title).text8(), title);
	manager.assignKey("Macro", "beta", ctrl(u'b'));
	manager.fillMacroMenu(menu);
	// A reference to the menu's own list, so the checks after the second filling see the new
	// state.
	auto& items = TestMenus::items(menu);
	ASSERT_EQ(items.size(), 3u);
	EXPECT_EQ(items[0].title, "Alpha");
	EXPECT_EQ(items[1].title, "beta");
	EXPECT_EQ(items[2].title, "gamma");
	// The key was assigned with a small b; menus show it upper case.
	EXPECT_EQ(items[1].key.character, u'B');
	EXPECT_TRUE(items[0].key.isEmpty());
	EXPECT_TRUE(manager.removeMacroMenu(menu));
	// The manager forgets the menu at the first removal, so the second finds nothing. The menu
	// itself can still be filled.
	EXPECT_FALSE(manager.removeMacroMenu(menu));
	// Macros off: the menu stays empty.
	manager.setMacrosEnabled(false);
	// Filling starts by dropping what the menu held: the three items from before are gone.
	manager.fillMacroMenu(menu);
	EXPECT_TRUE(items.empty());
}

TEST_F(MenuFixture, KeyTextsAndTooltips)
{
	const UKeyCode cut = ctrl(u'x');
	const UKeyCode f5(0, 21, 0);
	manager.addCommand("Edit", "Cut", nullptr, &cut, nullptr);
	manager.assignKey("Edit", "Cut", f5);
	String text;
	ASSERT_TRUE(manager.getKeyText("Edit", "Cut", text));
	// All keys of the command are named, in the order they were assigned, the default key first.
	const std::string expected = std::string("(") + String(cut.makeDisplayString(true)).text8() + ", " +
	                             String(f5.makeDisplayString(true)).text8() + ")";
	EXPECT_EQ(String(text).text8(), expected);
	String tip;
	EXPECT_TRUE(manager.getCommandTooltip("Edit", "Cut", String(), tip));
	// With no text given, the command's title stands before the keys.
	EXPECT_EQ(std::string(String(tip).text8()), std::string("Cut ") + expected);
	manager.addCommand("Edit", "Trim", u"Trim Ends");
	// A command without keys answers false and leaves the caller's text as it was.
	String untouched("unchanged");
	EXPECT_FALSE(manager.getKeyText("Edit", "Trim", untouched));
	EXPECT_STREQ(untouched.text8(), "unchanged");
	EXPECT_TRUE(manager.getCommandTooltip("Edit", "Trim", String("Trims"), tip));
	// The given text takes the place of the title "Trim Ends", and the mark follows where Cut had
	// its keys.
	EXPECT_STREQ(tip.text8(), "Trims [!]");
	EXPECT_FALSE(manager.getCommandTooltip("Edit", "Absent", String(), tip));
	EXPECT_FALSE(manager.getCommandTooltip(nullptr, "Cut", String(), tip));
}

TEST_F(MenuFixture, MenuItemsShowTheFirstKeyUpperCaseAndLoseItWithTheKey)
{
	const UKeyCode quit = ctrl(u'q');
	GCommand* command = manager.addCommand("File", "Quit", nullptr, &quit, nullptr);
	auto top = owned(new Menu);
	auto sub = owned(new Menu);
	top->items.push_back({"Quit", command, nullptr, {}});
	top->items.push_back({"More", nullptr, sub, {}});
	sub->items.push_back({"Quit again", command, nullptr, {}});
	// The submenu holds the top menu: the walk visits each once.
	sub->items.push_back({"Back", nullptr, top, {}});
	// Only the top menu is on the bar; the submenu is reached through the item that holds it.
	menus.bar.push_back(top);

	manager.updateMenuKeys();
	EXPECT_EQ(top->items[0].key.character, u'Q');
	EXPECT_EQ(sub->items[0].key.character, u'Q');
	manager.removeKeysOf("File", "Quit");
	manager.updateMenuKeys();
	EXPECT_TRUE(top->items[0].key.isEmpty());
	EXPECT_TRUE(sub->items[0].key.isEmpty());
	// Sets the key on the command's items directly, without an assignment, and reaches the nested
	// item too.
	manager.setMenuKey(command, ctrl(u'w'));
	EXPECT_EQ(sub->items[0].key.character, u'W');
	std::vector<CmObject*> all;
	GCommandManager::collectAllMenus(all);
	// Only the menu on the bar is collected; the submenu is not listed separately.
	EXPECT_EQ(all.size(), 1u);
	// The two menus hold each other, so one side has to let go before either can be freed.
	sub->items.clear();
}

} // namespace Quillmark
