// The Key Commands dialog's command tree over a manager built in code: rows and cells, the
// reset and customized rules, the filters, selection, renderers and column geometry, rows that
// outlive their commands; and the window zones with their "showMacros" value.

#include "CommandTestSupport.h"

#include "base/values/IntValue.h"
#include "graphics/UBitmap.h"
#include "graphics/gtk/Offscreen.h"
#include "graphics/tests/GraphicsTestSupport.h"
#include "graphics/tests/PictureTestSupport.h"
#include "gui/commands/keycommandsdialog/GCommandEditTreeContext.h"
#include "gui/commands/keycommandsdialog/GCommandManagerRenderer.h"
#include "gui/commands/keycommandsdialog/KeyCommandWindowZoneCreator.h"
#include "gui/skin/IController.h"
#include "gui/skin/UIDescription.h"
#include "gui/skin/UIWizard.h"
#include "gui/zones/WindowZones.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace Quillmark {

using namespace CommandTesting;

namespace KeyCommandTreeTesting {

std::u16string shown(const std::vector<UKeyCode>& keys)
{
	std::u16string text;
	for(const UKeyCode& key : keys)
	{
		String display = key.makeDisplayString(true);
		display.toWideString();
		text += (text.empty() ? u"" : u"; ") + std::u16string(display.text16());
	}
	return text;
}

// "Beta" (One: registered Ctrl+1, also Ctrl+2; Two: no key) and "alpha" (Find: Ctrl+F), and
// "Empty" without commands.
class CommandTreeFixture : public CommandFixture
{
protected:
	void SetUp() override
	{
		CommandFixture::SetUp();
		const UKeyCode find = ctrl(u'f');
		const UKeyCode one = ctrl(u'1');
		manager.addCommand("alpha", "Find", u"Find", &find, nullptr);
		manager.addCommand("Beta", "Two", u"Two");
		manager.addCommand("Beta", "One", u"One", &one, nullptr);
		manager.assignKey("Beta", "One", ctrl(u'2'));
		manager.addCategory("Empty");
	}
	void TearDown() override
	{
		for(int32 option : {GCommandManager::kNoRowActions, GCommandManager::kOnlyAssigned,
		                    GCommandManager::kAdditionalKeysOption})
			manager.setOption(option, false);
		CommandFixture::TearDown();
	}
	Core::ReferencePtr<GCommandEditTreeContext> makeTree()
	{
		return Core::ReferencePtr<GCommandEditTreeContext>::adopt(new GCommandEditTreeContext(&manager));
	}
	static std::vector<std::u16string> firstTexts(GCommandEditTreeContext& tree)
	{
		std::vector<std::u16string> texts;
		for(const TreeView::ColumnCellData& cell : tree.getCells())
			texts.push_back(cell.texts.front().first);
		return texts;
	}
	static std::vector<bool> visible(GCommandEditTreeContext& tree)
	{
		std::vector<bool> flags;
		for(const TreeView::ColumnCellData& cell : tree.getCells())
			flags.push_back(cell.visible);
		return flags;
	}
};

} // namespace KeyCommandTreeTesting

using KeyCommandTreeTesting::CommandTreeFixture;

TEST_F(CommandTreeFixture, RowsAreCategoriesInTitleOrderWithTheirCommandsAndKeys)
{
	manager.setOption(GCommandManager::kAdditionalKeysOption, true);
	auto tree = makeTree();
	// Capitals first; the category without commands has no row.
	EXPECT_EQ(firstTexts(*tree), (std::vector<std::u16string>{u"Beta", u"One", u"Two", u"alpha", u"Find"}));
	const auto& cells = tree->getCells();
	for(uint32 row = 0; row < cells.size(); ++row)
	{
		EXPECT_EQ(cells[row].id, int32(row));
		EXPECT_EQ(cells[row].hasChildren, cells[row].depth == 0);
	}
	EXPECT_EQ(cells[0].expanded, 0);
	EXPECT_EQ(cells[1].texts[1].first, KeyCommandTreeTesting::shown({ctrl(u'1'), ctrl(u'2')}));
	EXPECT_TRUE(cells[2].texts[1].first.empty());
	ASSERT_EQ(cells[1].icons.size(), 3u);
	EXPECT_STREQ(cells[1].icons[0].bitmapName, "trashcanIcon");
	EXPECT_STREQ(cells[1].icons[1].bitmapName, "undoIcon");
	EXPECT_STREQ(cells[1].icons[2].bitmapName, "plusIcon");
	EXPECT_EQ(cells[1].icons[2].toolTip, u"Assign Additional Key");
	// Two has no key: remove and add disabled, reset disabled too (it has no registered key).
	ASSERT_EQ(cells[2].extras.size(), 3u);
	EXPECT_EQ(cells[2].extras[0].first, 0);
	EXPECT_EQ(cells[2].extras[1].first, 0);
	EXPECT_EQ(cells[2].extras[2].first, 0);
	EXPECT_EQ(cells[1].extras[0].first, 1);
	EXPECT_TRUE(cells[0].icons.empty());

	// Without the additional-keys option there is no third action; with kNoRowActions none.
	manager.setOption(GCommandManager::kAdditionalKeysOption, false);
	EXPECT_EQ(makeTree()->getCells()[1].icons.size(), 2u);
	manager.setOption(GCommandManager::kNoRowActions, true);
	EXPECT_TRUE(makeTree()->getCells()[1].icons.empty());
	manager.setOption(GCommandManager::kNoRowActions, false);

	// Only assigned: Two drops out; a category left without commands has no row.
	manager.setOption(GCommandManager::kOnlyAssigned, true);
	manager.removeKeysOf("alpha", "Find");
	EXPECT_EQ(firstTexts(*makeTree()), (std::vector<std::u16string>{u"Beta", u"One"}));
}

TEST_F(CommandTreeFixture, ResetAndCustomizedRules)
{
	struct Case
	{
		const char* label;
		std::vector<UKeyCode> registered;
		std::vector<UKeyCode> current;
		bool canReset;
		bool customized;
	};
	const UKeyCode a = ctrl(u'a');
	const UKeyCode b = ctrl(u'b');
	const UKeyCode c = ctrl(u'c');
	const std::vector<Case> cases = {
	    {"the registered keys", {a, b}, {a, b}, false, false},
	    {"the registered keys in another order", {a, b}, {b, a}, true, false},
	    {"as many keys, one shared", {a, b}, {a, c}, false, false},
	    {"as many keys, none shared", {a}, {c}, true, true},
	    {"a different number of keys", {a}, {a, b}, false, true},
	    {"registered keys all removed", {a}, {}, true, false},
	    {"no registered key, one current", {}, {c}, true, true},
	    {"no key at all", {}, {}, false, false},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.label);
		manager.removeAllCommands();
		GCommand* command = manager.addCommand("Cat", "Cmd", u"Cmd");
		for(const UKeyCode& key : c.registered)
			command->appendKey(key);
		for(const UKeyCode& key : c.current)
			manager.assignKey("Cat", "Cmd", key);
		auto tree = makeTree();
		ASSERT_EQ(tree->getCellCount(), 2u);
		EXPECT_EQ(tree->getCells()[1].extras[1].first, c.canReset ? 1 : 0);
		EXPECT_EQ(GCommandEditTreeContext::isCustomized(manager, *command), c.customized);
	}
}

TEST_F(CommandTreeFixture, FiltersTestTheCategoriesWholeCommandList)
{
	auto tree = makeTree();
	tree->showUsedCommands();
	EXPECT_EQ(visible(*tree), (std::vector<bool>{true, true, false, true, true}));
	EXPECT_EQ(tree->getCells()[0].expanded, 1);
	tree->showUnusedCommands();
	EXPECT_EQ(visible(*tree), (std::vector<bool>{true, false, true, false, false}));
	// One has Ctrl+1 registered and Ctrl+2 besides: a different number of keys.
	tree->showCustomizedCommands();
	EXPECT_EQ(visible(*tree), (std::vector<bool>{true, true, false, false, false}));
	tree->showAllCommands();
	EXPECT_EQ(visible(*tree), (std::vector<bool>{true, true, true, true, true}));

	// Only assigned commands listed: the unused filter still opens Beta for Two, which has no row.
	manager.setOption(GCommandManager::kOnlyAssigned, true);
	auto assigned = makeTree();
	assigned->showUnusedCommands();
	EXPECT_EQ(visible(*assigned), (std::vector<bool>{true, false, false, false}));
}

TEST_F(CommandTreeFixture, SelectionOperations)
{
	auto tree = makeTree();
	tree->setSelectedRow(GCommandEditTreeContext::kNoRow, true, false);
	tree->setSelectedRow(tree->getCellCount(), true, false);
	EXPECT_EQ(tree->getSelectedRow(), -1);
	EXPECT_EQ(tree->getSelectedCommand(), nullptr);

	// Revealing marks the row and opens its category.
	tree->setSelectedRow(4, true, false);
	EXPECT_EQ(tree->getSelectedCommand(), manager.findCommand("alpha", "Find"));
	EXPECT_TRUE(tree->getCells()[4].marked);
	EXPECT_EQ(tree->getCells()[3].expanded, 1);
	EXPECT_EQ(tree->getCells()[0].expanded, 0);
	// Keeping the marks changes no cell.
	tree->setSelectedRow(2, false, true);
	EXPECT_EQ(tree->getSelectedRow(), 2);
	EXPECT_FALSE(tree->getCells()[2].marked);
	tree->setSelectedRow(2, false, false);
	EXPECT_TRUE(tree->getCells()[2].marked);
	// A category row is selected but names no command.
	tree->setSelectedRow(0, false, true);
	EXPECT_EQ(tree->getSelectedCommand(), nullptr);

	tree->selectCommand(*manager.findCommand("Beta", "One"));
	EXPECT_EQ(tree->getSelectedRow(), 1);
	EXPECT_EQ(tree->getCells()[0].expanded, 1);
	GCommand stranger("Nowhere", "Nothing");
	tree->selectCommand(stranger);
	EXPECT_EQ(tree->getSelectedRow(), 1);

	EXPECT_EQ(tree->findCommandRow(String("Beta"), String("one")), GCommandEditTreeContext::kNoRow);
	EXPECT_EQ(tree->findRow(manager.findCategory("alpha")), 3u);
	EXPECT_EQ(tree->getCommandAt(3), nullptr);
	EXPECT_EQ(tree->getCommandAt(99), nullptr);
	auto plain = owned(new CmObject);
	EXPECT_FALSE(GCommandEditTreeContext::getRowText(plain).has_value());
}

TEST_F(CommandTreeFixture, RenderersPerRowAndTheKeyColumnsExtent)
{
	auto tree = makeTree();
	const auto& category = tree->getCellRenderer(0);
	const auto& command = tree->getCellRenderer(1);
	ASSERT_TRUE(category && command);
	EXPECT_NE(category.get(), command.get());
	EXPECT_EQ(tree->getCellRenderer(3).get(), category.get());
	EXPECT_EQ(tree->getCellRenderer(4).get(), command.get());
	// Gap 20, first text 150: the key text column starts at 170 and is 200 wide, moved in by
	// the 15 pixels of the command's depth 1 as the row draws it.
	EXPECT_EQ(tree->getColumnRect(1, 5, 1, 18), Rect(185, 0, 385, 18));

	// The check-box layout must be chosen before the first request; an emptied factory still
	// gives a default renderer.
	TreeView::ColumnRendererFactory saved = GCommandManagerRenderer::commandRenderer();
	GCommandManagerRenderer::commandRenderer() = nullptr;
	auto checked = makeTree();
	checked->withCheckBoxes = true;
	auto* renderer = dynamic_cast<TreeView::DefaultColumnRenderer*>(checked->getCellRenderer(1).get());
	GCommandManagerRenderer::commandRenderer() = saved;
	ASSERT_NE(renderer, nullptr);
	EXPECT_EQ(renderer->getColumns().size(), GCommandEditTreeContext::kCommandColumnsWithCheckBox.size());
	EXPECT_EQ(renderer->getStretchColumn(), 2);
}

// A command row drawn as the tree view draws it, with the skin's action icons (red for remove,
// blue for reset): only the marked row shows them, each in its icon column.
TEST_F(CommandTreeFixture, OnlyAMarkedRowShowsItsActionIcons)
{
	const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("KeyCommandIcons" + std::to_string(getpid()));
	std::filesystem::create_directories(folder);
	PictureTesting::writeFile((folder / "trash.png").string(), PictureTesting::makePng(12, 12, 0xFFFF0000u));
	PictureTesting::writeFile((folder / "undo.png").string(), PictureTesting::makePng(12, 12, 0xFF0000FFu));
	std::ofstream((folder / "skin.xml").string()) << "<skin><resources><bitmap name='trashcanIcon' file='trash.png'/>"
	                                              << "<bitmap name='undoIcon' file='undo.png'/></resources></skin>";
	ASSERT_TRUE(UIWizard::getInstance()->loadSkin((folder / "skin.xml").string()));

	auto tree = makeTree();
	tree->setSelectedRow(1, false, false);
	ASSERT_TRUE(tree->getCells()[1].marked);
	ASSERT_FALSE(tree->getCells()[2].marked);
	auto* renderer = dynamic_cast<TreeView::DefaultColumnRenderer*>(tree->getCellRenderer(1).get());
	ASSERT_NE(renderer, nullptr);
	auto drawn = [&](uint32 row, int32 icon) {
		IPtr<UBitmap> canvas = owned(UBitmap::create(600, 18, 1.0));
		auto device = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(canvas));
		renderer->draw(*device, Rect(0, 0, 600, 18), tree->getCellData(row), false, false, -1);
		const Rect column = tree->getColumnRect(row, TreeView::Column::kIconColumn, uint32(icon), 18);
		// The icon is drawn at the left of its column, which a command row has one level in.
		return GTK::Testing::pixelAt(canvas->getDefaultRepresentation().bitmap, column.left + 3, 6);
	};
	EXPECT_EQ(drawn(1, 0), 0xFFFF0000u) << "remove, on the marked row";
	EXPECT_EQ(drawn(1, 1), 0xFF0000FFu) << "reset, on the marked row";
	for(int32 icon : {0, 1})
	{
		const uint32 pixel = drawn(2, icon);
		EXPECT_TRUE(pixel != 0xFFFF0000u && pixel != 0xFF0000FFu) << "icon " << icon << " of the unmarked row";
	}
	UIWizard::deleteInstance();
	std::filesystem::remove_all(folder);
}

TEST_F(CommandTreeFixture, RowsOutliveCommandsTheManagerDrops)
{
	auto tree = makeTree();
	manager.removeCommand("alpha", "Find");
	manager.removeAllCommands();
	GCommand* gone = tree->getCommandAt(4);
	ASSERT_NE(gone, nullptr);
	EXPECT_STREQ(gone->getName().text8(), "Find");
	EXPECT_EQ(GCommandEditTreeContext::getRowText(gone), std::optional<std::u16string>(u"Find"));
	tree->selectCommand(*gone);
	EXPECT_EQ(tree->getSelectedRow(), 4);
}

namespace KeyCommandTreeTesting {

// Publishes "showMacros" when asked to.
class ZoneOwner : public FController, public Core::WeakGuard
{
public:
	explicit ZoneOwner(bool withValue)
	{
		if(withValue)
			showMacros = owned(new Binding::IntValue(0, 1));
	}
	Binding::Value* getValue(const char8* name) override
	{
		return showMacros && std::string(name) == "showMacros" ? showMacros.get() : nullptr;
	}
	IPtr<Binding::IntValue> showMacros;
};

} // namespace KeyCommandTreeTesting

TEST(KeyCommandZones, ZonesSwitchShowMacrosWhileTheControllerLives)
{
	using KeyCommandTreeTesting::ZoneOwner;
	auto owner = owned(new ZoneOwner(true));
	auto creator = Core::ReferencePtr<KeyCommandWindowZoneCreator>::adopt(new KeyCommandWindowZoneCreator(owner, *owner));
	creator->onViewInserted("keycommand:macros", nullptr);
	EXPECT_EQ(owner->showMacros->getValue(), 1);
	creator->onViewWillBeRemoved("keycommand:alternatekeysets");
	EXPECT_EQ(owner->showMacros->getValue(), 0);
	creator->onViewInserted("keycommands:main", nullptr);
	EXPECT_EQ(owner->showMacros->getValue(), 1);

	// Without the value nothing happens; with the controller gone, nothing is called.
	auto bare = owned(new ZoneOwner(false));
	KeyCommandWindowZoneCreator withoutValue(bare, *bare);
	withoutValue.onViewInserted("keycommand:macros", nullptr);
	owner = nullptr;
	creator->onViewInserted("keycommand:macros", nullptr);
	creator->onViewWillBeRemoved("keycommand:macros");
	EXPECT_EQ(creator->createView("keycommand:macros"), nullptr);
}

TEST(KeyCommandZones, TheWindowLinksItsThreeZones)
{
	auto* state = dynamic_cast<WindowZones::Entity::WidgetStatus*>(KeyCommandWindowZoneCreator::describeZones("keycommand-dialog"));
	ASSERT_NE(state, nullptr);
	EXPECT_EQ(state->rodaridToArea, (std::map<std::string, std::string, std::less<>>{{"keycommands:main", "area:top"},
	                                                                                 {"keycommand:alternatekeysets", "area:middle"},
	                                                                                 {"keycommand:macros", "area:bottom"}}));
	WindowZones::UViewCreator::unregisterWindow("keycommand-dialog");
}

} // namespace Quillmark
