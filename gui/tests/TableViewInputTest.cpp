// The table view's input: presses held back from the cells while the selection controller
// decides, the cell context menu, the delegate's keys and focus traversal between cells.

#include "TableViewTestSupport.h"

#include "base/FMessage.h"
#include "gui/lists/table/RowSelectionController.h"
#include "gui/menus/UMenu.h"

namespace Quillmark::TableViewTesting {
namespace {

using UI::Platform::MouseEventRecord;

// Records the context menus it is asked to fill and adds an item.
class MenuDelegate : public TableView::BasicTableViewDelegate
{
public:
	void appendContextMenu(UMenu* menu, TableView::Cell cell, bool known) override
	{
		calls.push_back({cell, known});
		if(addItem && menu)
			menu->addCommandItem(u"Cell", 1);
	}
	std::vector<std::pair<TableView::Cell, bool>> calls;
	bool addItem = false;
};

class TableViewInputTest : public TableTest
{
protected:
	void selectSingle()
	{
		auto* selection = TableView::createRowSelectionController(0, delegate.get(), {});
		delegate->setSelectionController(selection);
		selection->release();
	}
	void post(int32 kind, double x, double y, uint16 buttons = 1)
	{
		controller->postMouse(platform, kind, 10 + x, 10 + y, buttons, 0);
		controller->processAll();
	}
	ColouredCell* cell(uint32 row, uint32 column)
	{
		return static_cast<ColouredCell*>(rows()->getCellView({row, column}).get());
	}
	UI::IFocusTraversalPolicy* policy() { return rows()->getFocusTraversalPolicy(); }
};

TEST_F(TableViewInputTest, APressTheSelectionTakesReachesTheCellOnlyWhenTheReleaseIsDeclined)
{
	build({100, 120, 80}, 10);
	show();
	selectSingle();
	post(MouseEventRecord::kDown, 50, 25);
	EXPECT_EQ(cell(1, 0)->presses, 0);
	EXPECT_TRUE(rows()->hasPendingPress());
	EXPECT_EQ(delegate->getSelectedRows(), std::vector<uint32>{1});
	// The controller declines the release (no drag ran): the press is replayed to the cell.
	post(MouseEventRecord::kUp, 50, 25);
	EXPECT_EQ(cell(1, 0)->presses, 1);
	EXPECT_FALSE(rows()->hasPendingPress());

	// The pointer leaving the row view drops a held press.
	post(MouseEventRecord::kDown, 50, 45);
	ASSERT_TRUE(rows()->hasPendingPress());
	UI::MouseEvent exit = mouse(400, 45, 0);
	rows()->mouseExited(exit);
	EXPECT_FALSE(rows()->hasPendingPress());
	post(MouseEventRecord::kUp, 50, 45);

	// Without a selection controller the press goes straight to the cell.
	delegate->setSelectionController(nullptr);
	post(MouseEventRecord::kDown, 150, 65);
	EXPECT_EQ(cell(3, 1)->presses, 1);
	post(MouseEventRecord::kUp, 150, 65);
}

TEST_F(TableViewInputTest, TheContextMenuMessageCarriesTheCellWhenItIsKnown)
{
	auto menus = Core::ReferencePtr<MenuDelegate>::adopt(new MenuDelegate);
	delegate = Core::ReferencePtr<TableView::BasicTableViewDelegate>(menus.get());
	installFactory();
	build({100, 120}, 5);
	show();
	IPtr<UMenu> menu = owned(new UMenu);
	IPtr<FMessage> message = owned(new FMessage("ContextMenu"));
	message->setObject("Menu", menu, 0);
	rows()->notify(message);
	ASSERT_EQ(menus->calls.size(), 1u);
	EXPECT_FALSE(menus->calls[0].second);
	EXPECT_EQ(menus->calls[0].first, (TableView::Cell{0, 0}));

	// A right press on a cell with a view shows the menu with the cell's row and column.
	menus->addItem = true;
	UI::MouseEvent right = mouse(150, 45, UI::MouseEvent::kRightButton);
	EXPECT_EQ(rows()->mouseDown(right), UView::kHandled);
	EXPECT_TRUE(right.consumed);
	ASSERT_GE(menus->calls.size(), 2u);
	EXPECT_EQ(menus->calls.back().first, (TableView::Cell{2, 1}));
	EXPECT_TRUE(menus->calls.back().second);
}

TEST_F(TableViewInputTest, KeysGoToTheDelegate)
{
	build({100}, 10);
	show();
	EXPECT_TRUE(rows()->getFocusActions().empty());
	selectSingle();
	EXPECT_EQ(rows()->getFocusActions().size(), 4u);
	EXPECT_EQ(rows()->handleFocusAction(10), TableView::kConsumed);
	EXPECT_EQ(delegate->getSelectedRows(), std::vector<uint32>{0});
	EXPECT_EQ(rows()->handleFocusAction(22), TableView::kNotConsumed);
	EXPECT_TRUE(rows()->getFocusable()->isFocusEnabled());
}

TEST_F(TableViewInputTest, TraversalWithoutFocusableCellsEndsInTheFallback)
{
	build({100, 120}, 100000);
	show();
	selectSingle();
	delegate->setRowSelection({4});
	EXPECT_EQ(policy()->getNextFocusView(rows(), 1), nullptr);
	EXPECT_EQ(policy()->getNextFocusView(rows(), 0), nullptr);
	EXPECT_EQ(delegate->getSelectedRows(), std::vector<uint32>{4}) << "Tab moves no selection";
	// The search made no views that stayed, and gave up long before the last row.
	EXPECT_LT(ColouredCell::alive(), 100);
	EXPECT_EQ(policy()->getDefaultFocusView(), nullptr);
	// From a cell the fallback moves the selection for the arrows.
	ColouredCell* start = cell(2, 0);
	ASSERT_NE(start, nullptr);
	EXPECT_EQ(policy()->getNextFocusView(start, 5), start);
	EXPECT_EQ(delegate->getSelectedRows(), std::vector<uint32>{5});
	EXPECT_EQ(policy()->getNextFocusView(start, 12), nullptr);
}

TEST_F(TableViewInputTest, TraversalVisitsFocusableCellsAndWrapsAround)
{
	focusableCells = true;
	build({100, 120}, 12);
	delegate->getMutableSetup().appendRowRange({20, 3, 1, true, false});
	show();
	UI::IFocusTraversalPolicy* walk = policy();
	ASSERT_TRUE(cell(0, 0));
	EXPECT_EQ(walk->getNextFocusView(rows(), 1), cell(0, 0));
	EXPECT_EQ(cell(11, 1), nullptr) << "below the visible rows";
	UView* end = walk->getNextFocusView(rows(), 0);
	ASSERT_TRUE(end);
	EXPECT_EQ(end, cell(11, 1));
	scrollTo(0);
	ASSERT_TRUE(cell(0, 1) && cell(1, 0));
	EXPECT_EQ(walk->getNextFocusView(cell(0, 0), 3), cell(0, 1));
	EXPECT_EQ(walk->getNextFocusView(cell(0, 1), 3), cell(1, 0));
	// Down on the last row goes to row 0 (made again when it scrolled away).
	UView* last = walk->getNextFocusView(cell(0, 1), 9);
	ASSERT_TRUE(last);
	EXPECT_EQ(last, cell(11, 1));
	UView* top = walk->getNextFocusView(last, 5);
	EXPECT_EQ(top, cell(0, 1));
	// The single-cell row 3: left and right pass over its hidden cells.
	ASSERT_TRUE(cell(2, 1) && cell(3, 0) && cell(4, 0));
	EXPECT_EQ(walk->getNextFocusView(cell(2, 1), 3), cell(3, 0));
	EXPECT_EQ(walk->getNextFocusView(cell(3, 0), 3), cell(4, 0));
	EXPECT_EQ(walk->getNextFocusView(cell(4, 0), 2), cell(3, 0));
}

TEST_F(TableViewInputTest, FocusingACellMakesItsViewAndGivesItTheFocus)
{
	focusableCells = true;
	build({100, 120}, 40);
	show();
	EXPECT_FALSE(rows()->getCellView({30, 1}));
	delegate->focusCell({30, 1});
	ASSERT_TRUE(cell(30, 1));
	EXPECT_EQ(shown->getFocusView(), cell(30, 1));
	// Out of range: nothing happens.
	delegate->focusCell({40, 0});
	delegate->focusCell({3, 2});
	EXPECT_EQ(shown->getFocusView(), cell(30, 1));
	delegate->scrollToCell({30, 1});
	EXPECT_GE(scroll->getVScrollPosition(), 30 * 20 + 20 - 200);
}

} // namespace
} // namespace Quillmark::TableViewTesting
