// The matrix view's row model: row counts and the selection they make, single and
// definition-kept selections, column fitting, scrolling cells into view, the drag image and a
// list of a hundred million rows.

#include "ListTestSupport.h"
#include "ValueTestSupport.h"

#include "graphics/UBitmap.h"
#include "gui/lists/UColumnView.h"
#include "gui/lists/TeaExposed.h"

#include <variant>

#include <limits>

namespace Quillmark::HeadlessTesting {

class MatrixModelTest : public MatrixTest
{
};

TEST_F(MatrixModelTest, RowCountsSelectAsTheStyleSaysAndAnnounceOnlyChanges)
{
	struct Step
	{
		int32 count;
		int32 selectBefore; // -1: none
		std::vector<int32> selected;
		int32 messages;
	};
	struct Case
	{
		uint64 style;
		std::vector<Step> steps;
		const char* what;
	};
	const Case cases[] = {
	    {0, {{5, -1, {}, 1}, {5, -1, {}, 0}, {-1, -1, {}, 0}, {2, -1, {}, 1}}, "plain"},
	    {UMatrixView::kNeverEmpty, {{5, -1, {0}, 1}, {3, 4, {0, 2}, 1}, {3, -1, {0, 2}, 0}, {6, -1, {0, 2}, 1}}, "never empty"},
	    {UMatrixView::kNeverEmpty, {{5, -1, {0}, 1}, {4, 1, {0, 1}, 1}}, "the highest selected row stays"},
	};
	for(const Case& c : cases)
	{
		definition = owned(new GridDef);
		definition->addRef();
		IPtr<UMatrixView> view = owned(new UMatrixView(Rect(0, 0, 200, 100), c.style | UMatrixView::kSelectable, definition.get(), nullptr, 0));
		IPtr<Testing::RecordingDependent> dependent = owned(new Testing::RecordingDependent);
		view->addDependent(dependent.get());
		list = view.get();
		for(const Step& step : c.steps)
		{
			if(step.selectBefore >= 0)
				view->selectRow(step.selectBefore);
			Testing::deliverDeferred();
			dependent->messages.clear();
			view->setRowCount(step.count);
			Testing::deliverDeferred();
			EXPECT_EQ(selectedRows(), step.selected) << c.what << " " << step.count;
			EXPECT_EQ(dependent->count(1), step.messages) << c.what << " " << step.count;
		}
		view->removeDependent(dependent.get());
	}
	list = nullptr;
}

TEST_F(MatrixModelTest, ADefinitionKeepingTheSelectionIsAskedForEveryRow)
{
	definition = owned(new GridDef);
	definition->addRef();
	IPtr<UMatrixView> view = owned(new UMatrixView(Rect(0, 0, 200, 100), UMatrixView::kSelectable | UMatrixView::kDefinitionSelects,
	                                               definition.get(), nullptr, 0));
	view->setRowCount(4);
	// The base definition reports every row selected; the view's own bits stay empty.
	EXPECT_TRUE(view->isRowSelected(3));
	EXPECT_EQ(view->getFirstSelectedRow(), 0);
	EXPECT_EQ(view->getFocusRow(), 0);
	EXPECT_TRUE(view->getSelection().isEmpty());
	view->selectRow(2);
	EXPECT_TRUE(view->getSelection().isEmpty());
	EXPECT_FALSE(view->isRowSelected(-1));
}

TEST_F(MatrixModelTest, SingleSelectionKeepsOneRow)
{
	definition = owned(new GridDef);
	definition->addRef();
	IPtr<UMatrixView> view = owned(new UMatrixView(Rect(0, 0, 200, 100), UMatrixView::kSelectable | UMatrixView::kSingleSelection,
	                                               definition.get(), nullptr, 0));
	list = view.get();
	view->setRowCount(5);
	view->selectRow(1);
	view->selectRow(3);
	view->selectRow(7);
	EXPECT_EQ(selectedRows(), std::vector<int32>{3});
	view->selectAll();
	EXPECT_EQ(selectedRows().size(), 1u);
	list = nullptr;
}

TEST_F(MatrixModelTest, OneVisibleColumnFillsTheClientAndTheHeaderFollows)
{
	// Without a header, fitting makes the only column as wide as the list.
	open(Rect(0, 0, 200, 100), 0, {50}, 3);
	EXPECT_EQ(list->getColumnList()->getColumnAtIndex(0)->getWidth(), 200);

	// With a vertical bar the column takes the width beside it.
	window->closeAndRelease();
	window.reset();
	open(Rect(0, 0, 200, 100), UScrollView::kVScroll, {50}, 30);
	const int32 bar = list->getScheme()->getMetric(6);
	EXPECT_EQ(list->getColumnList()->getColumnAtIndex(0)->getWidth(), 200 - bar);

	// Two columns are left alone unless the last one stretches.
	window->closeAndRelease();
	window.reset();
	open(Rect(0, 0, 200, 100), 0, {50, 60}, 3);
	EXPECT_EQ(list->getColumnList()->getTotalWidth(), 110);
	window->closeAndRelease();
	window.reset();
	open(Rect(0, 0, 200, 100), UMatrixView::kStretchLast, {50, 60}, 3);
	EXPECT_EQ(list->getColumnList()->getColumnAtIndex(1)->getWidth(), 150);

	// The header's name takes the single column's title.
	window->closeAndRelease();
	window.reset();
	list = makeList(Rect(0, 0, 200, 100), UMatrixView::kHeader, {50}, 3, 20, 18);
	openWith(list);
	ASSERT_NE(list->getHeaderView(), nullptr);
	EXPECT_TRUE(list->hasStyle(UMatrixView::kHasHeader));
	list->setName(u"Name");
	EXPECT_EQ(toStdU16String(list->getColumnList()->getColumnAtIndex(0)->getTitle()), u"Name");
}

TEST_F(MatrixModelTest, CellsScrollIntoViewKeepingAMostlyVisibleColumnWithBit51)
{
	struct Case
	{
		uint64 style;
		int32 column, row;
		int32 h, v;
	};
	const Case cases[] = {
	    {UScrollView::kHScroll, 1, 0, 60, 0},
	    {uint64(UScrollView::kHScroll) | UMatrixView::kKeepHorizontal, 1, 0, 0, 0},
	    {uint64(UScrollView::kHScroll) | UMatrixView::kKeepHorizontal, 2, 5, 140, -1},
	    {UScrollView::kHScroll, -1, 5, 0, -1},
	};
	for(const Case& c : cases)
	{
		open(Rect(0, 0, 100, 60), c.style, {80, 80, 80}, 10);
		list->scrollCellIntoView(c.column, c.row);
		EXPECT_EQ(list->getHScrollPosition(), c.h) << c.column << "," << c.row << " " << std::hex << c.style;
		if(c.v >= 0)
			EXPECT_EQ(list->getVScrollPosition(), c.v);
		else
			EXPECT_GT(list->getVScrollPosition(), 0) << "row 5 lies below the visible rows";
		window->closeAndRelease();
		window.reset();
	}
}

TEST_F(MatrixModelTest, TheDragImageHoldsAtMostTwentyRows)
{
	open(Rect(0, 0, 200, 100), UMatrixView::kSelectable, {200}, 60);
	EXPECT_EQ(list->createDragBitmap(), nullptr) << "nothing selected";
	for(int32 row = 5; row < 55; row++)
		list->selectRow(row);
	IPtr<UBitmap> image = owned(list->createDragBitmap());
	ASSERT_NE(image, nullptr);
	EXPECT_EQ(image->getHeight(), 20 * 20);
	EXPECT_EQ(image->getWidth(), 200);

	list->setRowHeight(0);
	EXPECT_EQ(list->createDragBitmap(), nullptr) << "rows of no height give no image";
}

TEST_F(MatrixModelTest, AHundredMillionRowsOfThirtyPointsNeitherWrapNorMisplace)
{
	constexpr int32 kRows = 100000000;
	open(Rect(0, 0, 200, 100), uint64(UScrollView::kVScroll) | UMatrixView::kSelectable, {200}, kRows, 30);
	EXPECT_EQ(list->getRowPosition(kRows), int64(kRows) * 30);
	EXPECT_EQ(list->getClient()->getFrameRect().getHeight(), std::numeric_limits<int32>::max());
	EXPECT_EQ(list->getRowAt(int64(2000000000)), 66666666);

	int32 column = -1, row = -1;
	Rect cell;
	EXPECT_TRUE(list->findCellInClient(Point(10, 2000000000), column, row, cell));
	EXPECT_EQ(row, 66666666);
	EXPECT_EQ(cell.top, 66666666 * 30);
	EXPECT_EQ(cell.bottom, 66666667 * 30);

	// Rows past the int32 range saturate instead of wrapping.
	list->getClient()->getCellRect(0, kRows - 1, cell);
	EXPECT_EQ(cell.top, std::numeric_limits<int32>::max());
	list->selectRow(kRows - 1);
	list->invalidateRow(kRows - 1);
	list->scrollCellIntoView(0, kRows - 1);
	list->scrollCellIntoView(0, 70000000);
	controller->flush();
	EXPECT_TRUE(list->isRowSelected(kRows - 1));
	list->deselectAll();
	EXPECT_EQ(list->getFirstSelectedRow(), -1);
}

TEST_F(MatrixModelTest, CopiesShareNoOwnedStateAndTheCurrentObjectsHandedInAreReleased)
{
	open(Rect(0, 0, 200, 100), UMatrixView::kSelectable, {200}, 3);
	EXPECT_EQ(list->clone(), nullptr) << "scroll views are not copied";
	EXPECT_EQ(list->getClient()->clone(), nullptr) << "a client belongs to its view";
	IPtr<UMatrixDef> copy = owned(static_cast<UMatrixDef*>(definition->clone()));
	EXPECT_EQ(copy->getMatrixView(), nullptr);
	EXPECT_EQ(definition->getMatrixView(), list);

	// The reference handed in with the current definition or column list is the view's to drop.
	const int32 definitionCount = definition->getRefCount();
	definition->addRef();
	list->setMatrixDef(definition.get());
	EXPECT_EQ(definition->getRefCount(), definitionCount);
	UColumnList* columns = list->getColumnList();
	const int32 columnCount = columns->getRefCount();
	columns->addRef();
	list->setColumnList(columns);
	EXPECT_EQ(columns->getRefCount(), columnCount);

	// A replaced definition is told it left; a gone view leaves its definition without view.
	IPtr<GridDef> other = owned(new GridDef);
	other->addRef();
	list->setMatrixDef(other.get());
	EXPECT_EQ(definition->getMatrixView(), nullptr);
	EXPECT_EQ(other->getMatrixView(), list);
	window->closeAndRelease();
	window.reset();
	list = nullptr;
	EXPECT_EQ(other->getMatrixView(), nullptr);
	EXPECT_EQ(other->getTextWidth(u"text", 0), 0);
}

TEST_F(MatrixModelTest, TheClientExposesItsEditRowAndSmallStateDotsDrawNothing)
{
	open(Rect(0, 0, 200, 100), UMatrixView::kSelectable, {200}, 3);
	list->setFocusRow(2);
	DevAzuva::Expose::ITeaExposed* exposed = nullptr;
	ASSERT_EQ(list->getClient()->queryInterface(DevAzuva::Expose::ITeaExposed::iid, reinterpret_cast<void**>(&exposed)), ResultOk);
	ASSERT_NE(exposed, nullptr);
	const DevAzuva::Expose::PropList& properties = exposed->getExposedProperties();
	ASSERT_EQ(properties.size(), 1u);
	EXPECT_EQ(properties[0].name, "edit_row_index");
	EXPECT_EQ(std::get<int64>(properties[0].getter(*exposed)), 2);
	exposed->release();

	// A dot in a square below one point is not drawn; a larger one is, in the text colour.
	struct DotDef : GridDef
	{
		bool drawCell(GTK::PortDevice& device, const Rect& cell, int32 column, int32 row) override
		{
			GTK::Font font = device.getFont();
			font.setColor(GTK::Color(0xFFFF0000u));
			device.setFont(font);
			drawStateDot(device, Rect(cell.left, cell.top, cell.left + 2, cell.top + 2), false);
			drawStateDot(device, Rect(cell.left + 100, cell.top, cell.left + 120, cell.top + 20), row == 1);
			return true;
		}
	};
	auto* dots = new DotDef;
	list->setMatrixDef(dots);
	redraw();
	EXPECT_EQ(pixel(1, 1), 0xFFFFFFFFu);
	EXPECT_EQ(pixel(110, 10), 0xFFFF0000u) << "a filled dot";
	EXPECT_EQ(pixel(110, 30), 0xFFFFFFFFu) << "a ring is empty inside";
}

} // namespace Quillmark::HeadlessTesting
