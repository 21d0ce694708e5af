// The Key Commands dialog's macro tree over a manager built in code: macros by name with their
// steps and keys, selection by row and by macro and step, and rows that outlive a replaced
// macro.

#include "CommandTestSupport.h"

#include "archive/FAttributes.h"
#include "gui/commands/keycommandsdialog/GCommandMacroTreeContext.h"

namespace Quillmark {

using namespace CommandTesting;
using Macros::GCommandMacroTreeContext;
using Macros::MacroSelection;

namespace MacroTreeTesting {

// Macros "b" (Edit - Cut, then Plug's Later, whose category the manager does not know),
// "B" (no steps) and "A" (Edit - Cut) with Ctrl+M.
class MacroTreeFixture : public CommandFixture
{
protected:
	void SetUp() override
	{
		CommandFixture::SetUp();
		manager.setMacrosEnabled(true);
		manager.addCommand("Edit", "Cut", u"Cut");
		for(const char* name : {"b", "B", "A"})
			manager.addMacro(name, String(name).text16());
		macro("b")->appendStep(manager.findCommand("Edit", "Cut"));
		later = owned(new GCommand("Plug", "Later", u"Later"));
		macro("b")->appendStep(later);
		macro("A")->appendStep(manager.findCommand("Edit", "Cut"));
		manager.assignKey("Macro", "A", ctrl(u'm'));
	}
	GMacroCommand* macro(const char* name) { return castTo<GMacroCommand>(manager.findCommand("Macro", name)); }
	Core::ReferencePtr<GCommandMacroTreeContext> makeTree()
	{
		return Core::ReferencePtr<GCommandMacroTreeContext>::adopt(new GCommandMacroTreeContext(&manager));
	}
	IPtr<GCommand> later;
};

} // namespace MacroTreeTesting

using MacroTreeTesting::MacroTreeFixture;

TEST_F(MacroTreeFixture, MacrosByNameWithStepsAndKeys)
{
	auto tree = makeTree();
	std::vector<std::u16string> texts;
	for(const TreeView::ColumnCellData& cell : tree->getCells())
		texts.push_back(cell.texts.front().first);
	EXPECT_EQ(texts, (std::vector<std::u16string>{u"A", u"Edit - Cut", u"B", u"b", u"Edit - Cut", u"Later"}));
	const auto& cells = tree->getCells();
	EXPECT_EQ(cells[0].texts[1].first, String(ctrl(u'm').makeDisplayString(true)).text16());
	EXPECT_EQ(cells[0].extras.at(0).first, 1);
	EXPECT_TRUE(cells[2].texts[1].first.empty());
	EXPECT_EQ(cells[2].extras.at(0).first, 0);
	EXPECT_STREQ(cells[2].icons.at(0).bitmapName, "trashcanIcon");
	EXPECT_TRUE(cells[1].icons.empty());
	EXPECT_EQ(cells[0].expanded, 0);
	EXPECT_EQ(tree->getColumnRect(0, 5, 1, 16), Rect(170, 0, 370, 16));

	manager.removeAllCommands();
	EXPECT_EQ(makeTree()->getCellCount(), 0u);
}

TEST_F(MacroTreeFixture, SelectingRowsMacrosAndSteps)
{
	auto tree = makeTree();
	EXPECT_EQ(tree->getSelection().object, nullptr);
	tree->setSelectedRow(5, false);
	MacroSelection step = tree->getSelection();
	EXPECT_EQ(step.object, later.get());
	EXPECT_EQ(step.parent, macro("b"));
	EXPECT_EQ(step.stepIndex, 1);
	EXPECT_TRUE(tree->getCells()[5].marked);
	// The selected row again changes nothing.
	tree->modifyCell(5, [](TreeView::ColumnCellData& cell) { cell.marked = false; });
	tree->setSelectedRow(5, true);
	EXPECT_FALSE(tree->getCells()[5].marked);

	tree->selectItem({macro("A"), nullptr, -1});
	EXPECT_EQ(tree->getSelectedRow(), 0);
	EXPECT_EQ(tree->getCells()[0].expanded, 1);
	tree->selectItem({later.get(), macro("b"), 1});
	EXPECT_EQ(tree->getSelectedRow(), 5);
	EXPECT_EQ(tree->getCells()[3].expanded, 1);
	// Positions outside the macro's steps would name a neighbouring row: nothing is selected.
	for(int32 index : {2, -1, -3})
	{
		tree->selectItem({later.get(), macro("b"), index});
		EXPECT_EQ(tree->getSelectedRow(), 5);
	}
	tree->selectItem({later.get(), macro("B"), 0});
	EXPECT_EQ(tree->getSelectedRow(), 5);
	tree->selectItem({manager.findCommand("Edit", "Cut"), nullptr, -1});
	EXPECT_EQ(tree->getSelectedRow(), 5);
}

TEST_F(MacroTreeFixture, RowsOutliveAMacroAStoredOneReplaces)
{
	auto tree = makeTree();
	auto stored = owned(new FAttributes);
	auto* set = new FAttributes;
	set->setString8("Name", "b");
	stored->addToSubList("Macros", set);
	manager.readAttributes(*stored);
	EXPECT_NE(macro("b"), tree->getRows()[3].object.get());
	tree->setSelectedRow(4, false);
	MacroSelection selection = tree->getSelection();
	ASSERT_NE(selection.parent, nullptr);
	EXPECT_STREQ(selection.parent->getName().text8(), "b");
	EXPECT_EQ(selection.stepIndex, 0);
}

} // namespace Quillmark
