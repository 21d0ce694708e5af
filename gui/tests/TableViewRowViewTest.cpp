// The table view's body: layout with recycled cell views, single-cell rows, the header, grid
// lines and selection at pixels, and selection changes of many rows.

#include "TableViewTestSupport.h"

namespace Quillmark::TableViewTesting {
namespace {

class TableViewRowViewTest : public TableTest
{
};

// Records the rectangles it invalidates.
class RecordingRowView : public TableView::RowView
{
public:
	using RowView::RowView;
	bool invalidRect(const Geometry::Rect& rect) override
	{
		rects.push_back(rect);
		return RowView::invalidRect(rect);
	}
	std::vector<Geometry::Rect> rects;
};

TEST_F(TableViewRowViewTest, OnlyVisibleCellsHoldViewsAndScrolledOutViewsAreOfferedAgain)
{
	build({100, 100, 100}, 100);
	show();
	// 200 units show rows 0 to 9 and the top edge of row 10, which counts as visible.
	EXPECT_EQ(rows()->getVisibleRowCount(), 11u);
	EXPECT_EQ(countCellViews(), 33);
	EXPECT_DOUBLE_EQ(rows()->getPreciseFrameRect().size.height, 2000);
	const int32 madeAtStart = made;

	// One pixel of scrolling runs a pass; the same visible rectangle again does not, unless forced.
	uint32 passes = rows()->getPassCount();
	scrollTo(1);
	EXPECT_EQ(rows()->getPassCount(), passes + 1);
	EXPECT_FALSE(rows()->updateCellViews(false));
	EXPECT_TRUE(rows()->updateCellViews(true));
	// A page further: the views that left are handed back and reused. Rows 9 to 20 touch the
	// visible area now, one row more than at the top: only its three cells are new.
	scrollTo(200);
	EXPECT_EQ(made, madeAtStart + 3);
	EXPECT_EQ(countCellViews(), 36);
	ASSERT_TRUE(rows()->getCellView({12, 1}));
	EXPECT_EQ(static_cast<ColouredCell*>(rows()->getCellView({12, 1}).get())->row, 12u);
	EXPECT_FALSE(rows()->getCellView({0, 0}));

	// A factory that ignores the offered views: the pooled ones go at the end of the pass.
	reuse = false;
	scrollTo(600);
	EXPECT_EQ(countCellViews(), 36);
	EXPECT_EQ(ColouredCell::alive(), 36);
	EXPECT_EQ(made, madeAtStart + 3 + 36);
}

TEST_F(TableViewRowViewTest, ASingleCellRowShowsOneCellAsWideAsAllColumns)
{
	build({100, 80, 60}, 6);
	delegate->getMutableSetup().appendRowRange({30, 2, 1, true, false});
	show();
	EXPECT_TRUE(rows()->getCellView({2, 0}));
	EXPECT_FALSE(rows()->getCellView({2, 1}));
	EXPECT_FALSE(rows()->getCellView({2, 2}));
	EXPECT_EQ(rows()->getCellRect({2, 0}), (Geometry::Rect{{0, 40}, {240, 30}}));
	EXPECT_EQ(rows()->getCellRect({3, 1}), (Geometry::Rect{{100, 70}, {80, 20}}));
	EXPECT_EQ(rows()->findCell({150, 50}), (TableView::Cell{2, 0}));
	EXPECT_EQ(rows()->findCell({240, 70}), (TableView::Cell{2, 0})) << "edges count, the first cell first";
	EXPECT_EQ(rows()->findCell({241, 5}), std::nullopt);
	EXPECT_FALSE(rows()->getCellRect({6, 0}));
}

TEST_F(TableViewRowViewTest, TheHeaderIsMadeOnceAndGoesWithItsHeight)
{
	build({100, 80, 60}, 5, 20, 22);
	show();
	TableView::HeaderView* header = rows()->getHeaderView();
	ASSERT_NE(header, nullptr);
	EXPECT_EQ(scroll->getTitleView(), header);
	EXPECT_TRUE(scroll->getStyle() & UScrollView::kTitle);
	EXPECT_EQ(header->countTitleViews(), 3u);
	EXPECT_EQ(header->getColumnRect(1), (Geometry::Rect{{100, 0}, {80, 22}}));
	EXPECT_TRUE(header->getTitleView(0)->isTypeOf("ColumnTitleView", true));
	delegate->getMutableSetup().lineColour = 0xFF00FF00u;
	delegate->setupChanged();
	EXPECT_EQ(rows()->getHeaderView(), header);

	delegate->getMutableSetup().headerHeight = 0;
	delegate->setupChanged();
	EXPECT_EQ(rows()->getHeaderView(), nullptr);
	EXPECT_EQ(scroll->getTitleView(), nullptr);
	EXPECT_FALSE(scroll->getStyle() & UScrollView::kTitle);
}

TEST_F(TableViewRowViewTest, AHeaderSetupDifferingOnlyInResizableDoesNotRelayout)
{
	build({100, 80, 60}, 5, 20, 22);
	show();
	TableView::HeaderView* header = rows()->getHeaderView();
	const uint32 layouts = header->getLayoutCount();
	auto same = std::make_shared<TableView::Setup>(*header->getSharedSetup());
	same->columns[1].resizable = !same->columns[1].resizable;
	header->setSetup(same);
	EXPECT_EQ(header->getLayoutCount(), layouts);
	EXPECT_EQ(header->getSharedSetup(), same);
	header->setSetup(same);
	auto wider = std::make_shared<TableView::Setup>(*same);
	wider->columns[1].width = 90;
	header->setSetup(wider);
	EXPECT_EQ(header->getLayoutCount(), layouts + 1);
}

TEST_F(TableViewRowViewTest, GridLinesAndTheSelectionShowAtTheirPixels)
{
	build({100, 80, 60}, 20);
	// The third column has no views: the selection fill shows there.
	skipColumn = 3;
	show();
	savePicture(platform, "table-plain.png");
	constexpr uint32 kBlack = 0xFF000000u;
	constexpr uint32 kWhite = 0xFFFFFFFFu;
	// A horizontal line under each row, a vertical one at each column's right edge.
	EXPECT_EQ(bodyPixel(50, 20), kBlack);
	EXPECT_EQ(bodyPixel(50, 10), kColumnColours[0]);
	EXPECT_EQ(bodyPixel(100, 10), kBlack);
	EXPECT_EQ(bodyPixel(180, 10), kBlack);
	EXPECT_EQ(bodyPixel(0, 10), kColumnColours[0]) << "no line at the left edge";
	EXPECT_EQ(bodyPixel(210, 30), kWhite);

	delegate->setRowSelection({1, 3});
	savePicture(platform, "table-selected.png");
	EXPECT_EQ(bodyPixel(210, 30), 0xFF3232FFu);
	EXPECT_EQ(bodyPixel(210, 70), 0xFF3232FFu);
	EXPECT_EQ(bodyPixel(210, 50), kWhite);
	EXPECT_EQ(bodyPixel(50, 30), kColumnColours[0]) << "cells draw over the fill";
	ColouredCell* cell = static_cast<ColouredCell*>(rows()->getCellView({1, 0}).get());
	EXPECT_TRUE(cell->isSelectHilite());
	EXPECT_EQ(cell->hiliteNotices, std::vector<int32>{5});

	// A selection entry past the rows stops the painting there.
	delegate->setRowSelection({5, 40, 7});
	EXPECT_EQ(bodyPixel(210, 110), 0xFF3232FFu);
	EXPECT_EQ(bodyPixel(210, 150), kWhite);
	EXPECT_EQ(bodyPixel(210, 30), kWhite);

	// Lines off: only cells and fills.
	delegate->getMutableSetup().horizontalLines = false;
	delegate->getMutableSetup().verticalLines = false;
	delegate->setupChanged();
	EXPECT_EQ(bodyPixel(50, 20), kColumnColours[0]);
	EXPECT_EQ(bodyPixel(100, 10), kColumnColours[1]);
}

TEST_F(TableViewRowViewTest, AChangeBetweenSelectionsOfManyRowsTouchesOnlyTheRowsThatDiffer)
{
	build({100, 80}, 100000, 20);
	show();
	std::vector<uint32> first(100000);
	for(uint32 k = 0; k < first.size(); ++k)
		first[k] = k;
	delegate->setRowSelection(first);
	EXPECT_EQ(rows()->getLastSelectionChange(), 100000u);
	std::vector<uint32> second(first.begin() + 1, first.end());
	second.push_back(5);
	delegate->setRowSelection(second);
	EXPECT_EQ(rows()->getLastSelectionChange(), 1u);
	EXPECT_FALSE(rows()->getCellView({0, 0})->isSelectHilite());
	EXPECT_TRUE(rows()->getCellView({1, 0})->isSelectHilite());
}

TEST_F(TableViewRowViewTest, ATableWithRowsButNoColumnsLaysOutEmptyRows)
{
	build({}, 4);
	show();
	EXPECT_EQ(rows()->countRows(), 4u);
	EXPECT_EQ(rows()->countCells(0), 0u);
	EXPECT_EQ(rows()->getHeaderView(), nullptr);
	rows()->scrollToCell({0, 0});
	EXPECT_EQ(scroll->getVScrollPosition(), 0);
	// Growing the table gives every new row its cells.
	delegate->getColumnList()->addColumn(tableColumn(1, 50, 0));
	delegate->syncSetupColumns();
	delegate->getMutableSetup().rowCount = 30;
	delegate->setupChanged();
	EXPECT_EQ(rows()->countCells(29), 1u);
	rows()->scrollToCell({29, 0});
	EXPECT_GT(scroll->getVScrollPosition(), 0);
}

TEST_F(TableViewRowViewTest, InvalidatingARowCoversHalfTheLineBelowIt)
{
	build({100, 80}, 10);
	auto* body = new RecordingRowView(Rect(0, 0, 300, 200), delegate.get());
	scroll = owned(new UScrollView(Rect(10, 10, 310, 210), body, 0, 16));
	shown->addView(IPtr<UView>(scroll.get()));
	shown->open();
	const Geometry::Rect lastRow{{0, 180}, {180, 20.5}};
	// Every pass that shows the last row repaints its line.
	EXPECT_NE(std::find(body->rects.begin(), body->rects.end(), lastRow), body->rects.end());
	body->rects.clear();
	body->invalidateRows(3, 2);
	ASSERT_EQ(body->rects.size(), 1u);
	EXPECT_EQ(body->rects[0], (Geometry::Rect{{0, 40}, {180, 20.5}}));
	// Past the rows nothing is invalidated; without lines the row alone.
	body->rects.clear();
	body->invalidateRows(10, 40);
	EXPECT_TRUE(body->rects.empty());
	delegate->getMutableSetup().horizontalLines = false;
	delegate->setupChanged();
	body->rects.clear();
	body->invalidateRows(2, 3);
	ASSERT_EQ(body->rects.size(), 1u);
	EXPECT_EQ(body->rects[0], (Geometry::Rect{{0, 40}, {180, 20}}));
}

TEST_F(TableViewRowViewTest, ANegativeRowCountIsNoneAndTheDelegateForgetsABodyThatGoes)
{
	build({100}, -5);
	show();
	EXPECT_EQ(rows()->countRows(), 0u);
	EXPECT_EQ(delegate->getView(), static_cast<TableView::IView*>(rows()));
	// A body that never was in a window still takes itself off the delegate when it goes.
	auto* body = new TableView::RowView(Rect(0, 0, 10, 10), delegate.get());
	delegate->attachView(body);
	static_cast<UView*>(body)->release();
	EXPECT_EQ(delegate->getView(), nullptr);
}

} // namespace
} // namespace Quillmark::TableViewTesting
