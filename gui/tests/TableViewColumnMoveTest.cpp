// The table view's column moves (the live order, non-moveable neighbours, auto-scroll on the
// test clock's ticks, the end of a move) and the drag images of selected rows.

#include "TableViewTestSupport.h"

#include "graphics/UBitmap.h"
#include "gui/lists/table/ColumnMoveController.h"
#include "gui/views/UOverlayView.h"

namespace Quillmark::TableViewTesting {
namespace {

class TableViewColumnMoveTest : public TableTest
{
protected:
	// A move of the visible column, started at the header point x.
	void begin(uint32 column, double x)
	{
		ASSERT_EQ(delegate->beginColumnMove(column, mouse(x, 10)), std::optional<uint64>(1));
		start = x;
	}
	void drag(double dx) { delegate->trackColumnMove(1, mouse(start + dx, 10)); }
	TableView::ColumnMoveController* move() const { return rows()->getColumnMove(); }
	int32 countOverlays() const
	{
		int32 count = 0;
		for(int32 i = 0; i < scroll->getChildCount(); ++i)
			count += scroll->getChild(i)->isTypeOf("UOverlayView", true) ? 1 : 0;
		return count;
	}

	double start = 0;
};

TEST_F(TableViewColumnMoveTest, AColumnSwapsWithANeighbourPastItsMiddle)
{
	build({100, 120, 80}, 10, 20, 20);
	show();
	begin(1, 160);
	EXPECT_EQ(countOverlays(), 1);
	EXPECT_FLOAT_EQ(move()->getOverlay()->getAlpha(), 0.7f);
	EXPECT_FALSE(rows()->getHeaderView()->getTitleView(1)->isParentDrawn());
	// Left: the overlay's left edge must enter the left half of the neighbour.
	drag(-50);
	EXPECT_EQ(move()->getOrder(), (std::vector<uint32>{0, 1, 2}));
	drag(-51);
	EXPECT_EQ(move()->getOrder(), (std::vector<uint32>{1, 0, 2}));
	controller->flush();
	savePicture(platform, "table-column-move.png");
	EXPECT_DOUBLE_EQ(rows()->getHeaderView()->getTitleView(0)->getPreciseFrameRect().origin.x, 120);
	// Back: now its right edge must enter the right half of the column it passed.
	drag(0);
	EXPECT_EQ(move()->getOrder(), (std::vector<uint32>{1, 0, 2}));
	drag(-10);
	EXPECT_EQ(move()->getOrder(), (std::vector<uint32>{0, 1, 2}));
	// Right: its right edge must pass the middle of the right neighbour.
	drag(39);
	EXPECT_EQ(move()->getOrder(), (std::vector<uint32>{0, 1, 2}));
	drag(40);
	EXPECT_EQ(move()->getOrder(), (std::vector<uint32>{0, 2, 1}));
	// All columns fit the view: no auto-scroll even at its edge.
	drag(139);
	EXPECT_FALSE(move()->isScrolling());
	// A cancelled move answers the identity order and leaves no overlay behind.
	EXPECT_EQ(delegate->endColumnMove(2, false), std::vector<uint32>());
	EXPECT_EQ(delegate->endColumnMove(1, true), (std::vector<uint32>{0, 1, 2}));
	EXPECT_EQ(countOverlays(), 0);
	EXPECT_TRUE(rows()->getHeaderView()->getTitleView(1)->isParentDrawn());
	EXPECT_FALSE(rows()->getColumnMove());
	EXPECT_TRUE(rows()->getCellView({0, 1}));
}

TEST_F(TableViewColumnMoveTest, AColumnStopsInFrontOfANonMoveableNeighbourAndSomeCannotMove)
{
	build({100, 120, 80}, 10, 20, 20);
	delegate->getColumnList()->getColumns()[0].flags &= ~uint32(Column::kMoveable);
	delegate->syncSetupColumns();
	show();
	EXPECT_EQ(delegate->beginColumnMove(0, mouse(50, 10)), std::nullopt);
	begin(1, 160);
	EXPECT_EQ(delegate->beginColumnMove(2, mouse(250, 10)), std::nullopt) << "one move at a time";
	drag(-90);
	EXPECT_EQ(move()->getOrder(), (std::vector<uint32>{0, 1, 2}));
	EXPECT_EQ(delegate->endColumnMove(1, false), (std::vector<uint32>{0, 1, 2}));
}

TEST_F(TableViewColumnMoveTest, MovesNeedRowsAndSize)
{
	build({100, 50, 80}, 0, 20, 20);
	Column& empty = delegate->getColumnList()->getColumns()[1];
	empty.minWidth = empty.width = 0;
	delegate->syncSetupColumns();
	show();
	EXPECT_EQ(delegate->beginColumnMove(0, mouse(50, 10)), std::nullopt) << "no rows";
	delegate->getMutableSetup().rowCount = 3;
	delegate->setupChanged();
	EXPECT_EQ(delegate->beginColumnMove(1, mouse(100, 10)), std::nullopt) << "no width";
	EXPECT_TRUE(rows()->getCellView({0, 0}));
}

TEST_F(TableViewColumnMoveTest, AutoScrollRunsOnOneTimerFasterNearTheEdgeUntilTheEnd)
{
	build({150, 150, 150}, 10, 20, 20);
	show();
	begin(1, 200);
	// Wider than the view (450 in 300): near the right edge the table scrolls.
	delegate->trackColumnMove(1, mouse(295, 10));
	EXPECT_TRUE(move()->isScrolling());
	EXPECT_EQ(scroll->getHScrollPosition(), 12);
	delegate->trackColumnMove(1, mouse(320, 10));
	EXPECT_EQ(scroll->getHScrollPosition(), 12 + 15) << "at the edge: the full speed, a twentieth of the width";
	Timer* timer = move()->getTimer();
	ASSERT_NE(timer, nullptr);
	int32 ticks = 0;
	while(move()->isScrolling() && ticks < 1000)
	{
		move()->onTimer(timer);
		++ticks;
		ASSERT_TRUE(!move()->isScrolling() || move()->getTimer() == timer) << "the tick keeps its timer";
	}
	EXPECT_EQ(scroll->getHScrollPosition(), 150);
	EXPECT_EQ(move()->getTimerStarts(), 1u);
	EXPECT_EQ(move()->getTimer(), nullptr);
	delegate->endColumnMove(1, false);
}

TEST_F(TableViewColumnMoveTest, EndingAMoveDuringAutoScrollStopsItAndShowsTheTitleAgain)
{
	build({200, 200, 200}, 10, 20, 20);
	show();
	begin(0, 100);
	delegate->trackColumnMove(1, mouse(298, 10));
	ASSERT_TRUE(move()->isScrolling());
	Core::ReferencePtr<TableView::ColumnMoveController> kept(move());
	delegate->endColumnMove(1, true);
	// Still referenced here: the end removed nothing yet.
	EXPECT_EQ(countOverlays(), 1);
	kept.reset();
	EXPECT_EQ(countOverlays(), 0);
	EXPECT_TRUE(rows()->getHeaderView()->getTitleView(0)->isParentDrawn());

	// The whole table goes in the middle of a scrolling move.
	begin(0, 100);
	delegate->trackColumnMove(1, mouse(298, 10));
	ASSERT_TRUE(move()->isScrolling());
	shown->closeAndRelease();
	shown.reset();
	scroll.reset();
}

TEST_F(TableViewColumnMoveTest, ADragImageHoldsTheSelectedRowsOnly)
{
	build({100, 120, 80}, 10, 20, 0);
	show();
	delegate->setRowSelection({5, 3});
	TableView::DragImage image = rows()->createDragImage(mouse(10, 65), std::nullopt);
	ASSERT_TRUE(image.bitmap);
	EXPECT_EQ(image.bitmap->getWidth(), 300);
	EXPECT_EQ(image.bitmap->getHeight(), 60);
	EXPECT_DOUBLE_EQ(image.x, -10);
	EXPECT_DOUBLE_EQ(image.y, -5);
	EXPECT_EQ(ViewTesting::pixelOf(*image.bitmap, 50, 10), kColumnColours[0]);
	EXPECT_EQ(ViewTesting::pixelOf(*image.bitmap, 150, 50), kColumnColours[1]);
	EXPECT_EQ(ViewTesting::pixelOf(*image.bitmap, 50, 30), 0u) << "row 4 is not selected";
	// The cells of other rows are drawn by the row view again.
	EXPECT_TRUE(rows()->getCellView({4, 0})->isParentDrawn());

	TableView::DragImage column = rows()->createDragImage(mouse(150, 65), 1u);
	ASSERT_TRUE(column.bitmap);
	EXPECT_EQ(column.bitmap->getWidth(), 120);
	EXPECT_EQ(ViewTesting::pixelOf(*column.bitmap, 50, 10), kColumnColours[1]);
	EXPECT_DOUBLE_EQ(column.x, -150);
}

TEST_F(TableViewColumnMoveTest, ADragImageOfManyRowsIsCapped)
{
	build({100, 120}, 100000, 20, 0);
	show();
	std::vector<uint32> all(100000);
	for(uint32 k = 0; k < all.size(); ++k)
		all[k] = k;
	delegate->setRowSelection(all);
	TableView::DragImage image = rows()->createDragImage(mouse(10, 10), std::nullopt);
	ASSERT_TRUE(image.bitmap);
	EXPECT_EQ(image.bitmap->getHeight(), 2040);
	EXPECT_LT(ColouredCell::alive(), 400);
}

} // namespace
} // namespace Quillmark::TableViewTesting
