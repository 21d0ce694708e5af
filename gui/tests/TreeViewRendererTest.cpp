/*
 * Checks the column geometry of DefaultColumnRenderer without opening a window: each test builds a
 * renderer from a column list and asks it about points and indices. Hit testing, counting,
 * rectangles and focus walks all rest on the same running sum of column widths, so the tests work
 * out their expected edges from that sum. Misses and ended walks answer with index -1. The last
 * part covers the shared static column renderer and the factory that hands out renderers through
 * the ICellRenderer interface.
 */
#include "gui/tests/TreeViewTestSupport.h"

#include "gui/lists/tree/StaticColumnRenderer.h"

#include <gtest/gtest.h>

namespace Quillmark::TreeViewTesting::TreeViewRendererTesting {

using namespace TreeView;

TEST(TreeViewRendererTest, HitTestingFollowsTheIndentation)
{
	// The columns meet at x 20 and end at 240. Both carry the indent flag, yet the row shifts only
	// once: at depth 2 the text spans 50 to 270, not 80 to 300.
	DefaultColumnRenderer renderer({{Column::kExpanderColumn, 20, true}, {Column::kTextColumn, 220, true}}, -1);
	struct Case
	{
		int32 x;
		uint32 depth;
		int32 index;
		// A miss has type 0 along with index -1.
		int32 type;
	};
	// Left edges belong to a column and right edges don't, so 19 is still the expander, 20 is
	// already text and 240 misses. Space freed by the indentation hits nothing.
	const std::vector<Case> cases{
	    {10, 0, 0, Column::kExpanderColumn}, {0, 0, 0, Column::kExpanderColumn},  {19, 0, 0, Column::kExpanderColumn},
	    {20, 0, 1, Column::kTextColumn},     {239, 0, 1, Column::kTextColumn},    {240, 0, -1, 0},
	    // At depth 2 the expander spans 30 to 50.
	    {10, 2, -1, 0},                      {29, 2, -1, 0},                      {30, 2, 0, Column::kExpanderColumn},
	    {35, 2, 0, Column::kExpanderColumn}, {49, 2, 0, Column::kExpanderColumn}, {50, 2, 1, Column::kTextColumn},
	    {269, 2, 1, Column::kTextColumn},    {270, 2, -1, 0},
	};
	for(const Case& c : cases)
	{
		const ColumnHit hit = renderer.hitTest(Point(c.x, 5), c.depth, 20);
		EXPECT_EQ(hit.index, c.index) << c.x << " at depth " << c.depth;
		EXPECT_EQ(hit.type, c.type) << c.x << " at depth " << c.depth;
	}
	// Outside the row height nothing is hit.
	EXPECT_EQ(renderer.hitTest(Point(10, 20), 0, 20).index, -1);
	EXPECT_EQ(renderer.hitTest(Point(10, -1), 0, 20).index, -1);
}

TEST(TreeViewRendererTest, CountingAndFocusableColumnWalks)
{
	// gap, text, gap, icon, text, gap
	DefaultColumnRenderer renderer({{Column::kGapColumn, 10, false},
	                                {Column::kTextColumn, 50, false},
	                                {Column::kGapColumn, 10, false},
	                                {Column::kIconColumn, 20, false},
	                                {Column::kTextColumn, 50, false},
	                                {Column::kGapColumn, 10, false}},
	                               -1);
	// The column edges lie at 0, 10, 60, 70, 90, 140 and 150; the expectations below follow from
	// them.
	EXPECT_EQ(renderer.getTotalWidth(), 150);
	EXPECT_EQ(renderer.getColumnType(-1), 0);
	EXPECT_EQ(renderer.getColumnType(6), 0);
	EXPECT_EQ(renderer.getColumnType(3), Column::kIconColumn);

	EXPECT_EQ(renderer.countColumnsOfTypeBefore(Point(5, 5), Column::kTextColumn, 20), 0u);
	// x 100 falls in column 4 (90 to 140), so one text column and two gaps lie before it.
	EXPECT_EQ(renderer.countColumnsOfTypeBefore(Point(100, 5), Column::kTextColumn, 20), 1u);
	EXPECT_EQ(renderer.countColumnsOfTypeBefore(Point(100, 5), Column::kGapColumn, 20), 2u);
	// A point or an index past the end counts the whole row.
	EXPECT_EQ(renderer.countColumnsOfTypeBefore(Point(999, 5), Column::kTextColumn, 20), 2u);
	EXPECT_EQ(renderer.countColumnsOfTypeBeforeIndex(0, Column::kGapColumn), 0u);
	EXPECT_EQ(renderer.countColumnsOfTypeBeforeIndex(5, Column::kGapColumn), 2u);
	EXPECT_EQ(renderer.countColumnsOfTypeBeforeIndex(99, Column::kTextColumn), 2u);

	// The second argument counts among columns of the same type, from 0.
	EXPECT_EQ(renderer.getColumnRect(Column::kTextColumn, 1, 20), Rect(90, 0, 140, 20));
	EXPECT_EQ(renderer.getColumnRect(Column::kIconColumn, 0, 18), Rect(70, 0, 90, 18));
	// No check column exists here, so the answer falls back to the last one.
	EXPECT_EQ(renderer.getColumnRect(Column::kCheckColumn, 0, 20), Rect(140, 0, 150, 20)) << "the last column";

	// Type-7 columns are skipped both ways.
	EXPECT_EQ(renderer.firstFocusableColumn(), 1);
	EXPECT_EQ(renderer.lastFocusableColumn(), 4);
	EXPECT_EQ(renderer.nextFocusableColumn(-1), 1);
	EXPECT_EQ(renderer.nextFocusableColumn(1), 3);
	// The walks don't wrap around. They accept one place outside the row as a start, -1 going
	// forward and 6 going back; anything further out gives -1.
	EXPECT_EQ(renderer.nextFocusableColumn(4), -1);
	EXPECT_EQ(renderer.nextFocusableColumn(-2), -1);
	EXPECT_EQ(renderer.previousFocusableColumn(4), 3);
	EXPECT_EQ(renderer.previousFocusableColumn(3), 1);
	EXPECT_EQ(renderer.previousFocusableColumn(1), -1);
	EXPECT_EQ(renderer.previousFocusableColumn(0), -1);
	EXPECT_EQ(renderer.previousFocusableColumn(6), 4);
	EXPECT_EQ(renderer.previousFocusableColumn(7), -1);
	EXPECT_FALSE(renderer.isColumnFocusable(0));
	EXPECT_TRUE(renderer.isColumnFocusable(4));
	EXPECT_FALSE(renderer.isColumnFocusable(6));

	// Without columns there is no last column to fall back on, so the rectangle is empty.
	DefaultColumnRenderer empty({}, -1);
	EXPECT_EQ(empty.getColumnRect(Column::kTextColumn, 0, 20), Rect());
	EXPECT_EQ(empty.firstFocusableColumn(), -1);
	EXPECT_EQ(empty.lastFocusableColumn(), -1);
	EXPECT_EQ(empty.hitTest(Point(0, 0), 0, 20).index, -1);

	// The one static column renderer counts nothing.
	EXPECT_EQ(StaticColumnRenderer::instance().retain(), 10);
	EXPECT_EQ(StaticColumnRenderer::instance().release(), 10);
	EXPECT_EQ(renderer.getColumnRenderer(), &StaticColumnRenderer::instance());
	// Null is kept as it is; the static renderer doesn't come back as a default.
	renderer.setColumnRenderer(nullptr);
	EXPECT_EQ(renderer.getColumnRenderer(), nullptr);

	const ColumnRendererFactory factory = makeDefaultRendererFactory();
	std::shared_ptr<ICellRenderer> made = factory({{Column::kTextColumn, 30, false}}, 0);
	auto* madeDefault = dynamic_cast<DefaultColumnRenderer*>(made.get());
	// Asserted, because the next line dereferences the pointer.
	ASSERT_NE(madeDefault, nullptr);
	EXPECT_EQ(madeDefault->getStretchColumn(), 0);
}

} // namespace Quillmark::TreeViewTesting::TreeViewRendererTesting
