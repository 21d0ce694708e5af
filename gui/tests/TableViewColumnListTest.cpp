// The table view's column model: fitting, resizing with compensation, geometry and reordering,
// and the refusal of lengths that are not finite.

#include "gui/lists/table/ColumnList.h"

#include "TableViewColumns.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Quillmark::TableView {
namespace {

constexpr uint32 kFlex = Column::kCompressible | Column::kMoveable | Column::kHideable;

Column makeColumn(uint64 id, double width, double minWidth, double maxWidth, uint32 flags)
{
	return TableViewTesting::tableColumn(id, width, flags, minWidth, maxWidth);
}

// Three columns of 100 filling 300: a fixed-limit first one, two compressible ones.
ColumnList threeColumns()
{
	ColumnList list;
	list.addColumn(makeColumn(1, 100, 50, 200, Column::kMoveable | Column::kSortable));
	list.addColumn(makeColumn(2, 100, 50, 150, kFlex));
	list.addColumn(makeColumn(3, 100, 80, 400, kFlex | Column::kSortable));
	return list;
}

std::vector<double> widths(const ColumnList& list)
{
	std::vector<double> result;
	for(const Column& column : list.getColumns())
		result.push_back(column.width);
	return result;
}

TEST(TableViewColumnListTest, FittingSpreadsOverCompressibleColumnsWithinTheirLimits)
{
	ColumnList list = threeColumns();
	// Nothing to do: the width is the total already.
	EXPECT_FALSE(list.fitToWidth(300));
	// Shrinking by 60 takes from both compressible columns in proportion to their room.
	EXPECT_TRUE(list.fitToWidth(240));
	EXPECT_DOUBLE_EQ(list.getTotalWidth(), 240);
	EXPECT_DOUBLE_EQ(list.getColumns()[0].width, 100);
	// Far too narrow: both stop at their minimum and the total stays above the target.
	EXPECT_TRUE(list.fitToWidth(10));
	EXPECT_EQ(widths(list), (std::vector<double>{100, 50, 80}));
	EXPECT_FALSE(list.fitToWidth(10));
	// Growing stops at the maximums.
	EXPECT_TRUE(list.fitToWidth(5000));
	EXPECT_EQ(widths(list), (std::vector<double>{100, 150, 400}));
	EXPECT_LE(list.getLastFitRounds(), list.fitRoundLimit());

	ColumnList fixed;
	fixed.addColumn(makeColumn(1, 100, 50, 200, 0));
	EXPECT_FALSE(fixed.fitToWidth(40));
	EXPECT_EQ(widths(fixed), (std::vector<double>{100}));
}

TEST(TableViewColumnListTest, LengthsThatAreNotFiniteAreRefusedAndTheFitEnds)
{
	const double nan = std::numeric_limits<double>::quiet_NaN();
	const double inf = std::numeric_limits<double>::infinity();
	ColumnList list = threeColumns();
	for(double bad : {nan, inf, -inf})
	{
		EXPECT_FALSE(list.addColumn(makeColumn(9, bad, 0, 10, 0)));
		EXPECT_FALSE(list.addColumn(makeColumn(9, 5, 0, bad, 0)));
		EXPECT_FALSE(list.fitToWidth(bad));
		EXPECT_FALSE(list.resizeColumn(1, false, true, bad, 300));
		EXPECT_FALSE(list.resizeColumn(1, false, true, 10, bad));
		std::vector<ColumnGeometry> geometry = list.makeGeometry();
		geometry[1].width = bad;
		list.applyGeometry(geometry);
	}
	EXPECT_EQ(widths(list), (std::vector<double>{100, 100, 100}));
	EXPECT_EQ(list.countColumns(), 3u);

	// Limits written past addColumn: the fit gives up instead of running for ever.
	list.getColumns()[1].maxWidth = inf;
	list.getColumns()[2].maxWidth = inf;
	list.fitToWidth(1e300);
	EXPECT_LE(list.getLastFitRounds(), list.fitRoundLimit());
	list.getColumns()[1].width = nan;
	list.fitToWidth(200);
	EXPECT_LE(list.getLastFitRounds(), list.fitRoundLimit());
}

TEST(TableViewColumnListTest, LimitsClampTheMinimumWinningOverACrossedMaximum)
{
	ColumnList list;
	ASSERT_TRUE(list.addColumn(makeColumn(1, 10, 60, 40, 0)));
	EXPECT_DOUBLE_EQ(list.getColumns()[0].width, 60);
	EXPECT_TRUE(list.getColumns()[0].has(Column::kResizable));
	EXPECT_FALSE(list.addColumn(makeColumn(1, 10, 0, 40, 0))) << "ids are unique";
	ColumnList fixed;
	fixed.addColumn(makeColumn(2, 30, 30, 30, 0));
	EXPECT_FALSE(fixed.getColumns()[0].has(Column::kResizable));
	EXPECT_FALSE(fixed.resizeColumn(0, false, false, 10, 100));
	EXPECT_FALSE(fixed.resizeColumn(5, false, false, 10, 100));
}

TEST(TableViewColumnListTest, ResizingHandsTheDifferenceToTheColumnsOnTheRight)
{
	// Widening a column of a table that filled the width exactly squeezes the next compressible one.
	ColumnList list = threeColumns();
	EXPECT_TRUE(list.resizeColumn(0, false, true, 30, 300));
	EXPECT_EQ(widths(list), (std::vector<double>{130, 70, 100}));
	// Narrowing makes the next compressible column grow, up to its maximum; the rest goes on.
	EXPECT_TRUE(list.resizeColumn(0, false, true, -80, 300));
	EXPECT_EQ(widths(list), (std::vector<double>{50, 150, 100}));
	EXPECT_DOUBLE_EQ(list.getTotalWidth(), 300);
	EXPECT_TRUE(list.resizeColumn(1, false, true, -100, 300));
	EXPECT_EQ(widths(list), (std::vector<double>{50, 50, 200}));

	// A table narrower than the width squeezes nothing: the columns on the right grow to fill
	// it, the first up to its maximum, the next taking the rest.
	ColumnList narrow = threeColumns();
	EXPECT_TRUE(narrow.resizeColumn(0, false, true, 30, 400));
	EXPECT_EQ(widths(narrow), (std::vector<double>{130, 150, 120}));
	ColumnList wide = threeColumns();
	EXPECT_TRUE(wide.resizeColumn(0, false, true, 30, 250));
	EXPECT_EQ(widths(wide), (std::vector<double>{130, 100, 100}));

	// Without compensation only the column changes; a hidden column is reached by its index.
	ColumnList hidden = threeColumns();
	hidden.getColumns()[1].flags |= Column::kHidden;
	EXPECT_TRUE(hidden.resizeColumn(1, false, false, 10, 300));
	EXPECT_DOUBLE_EQ(hidden.getColumns()[1].width, 110);
	EXPECT_TRUE(hidden.resizeVisibleColumn(1, false, 10, 300));
	EXPECT_DOUBLE_EQ(hidden.getColumns()[2].width, 110);
	EXPECT_FALSE(hidden.resizeVisibleColumn(2, false, 10, 300));
}

TEST(TableViewColumnListTest, GeometryReorderingAndTheSortFollowTheVisibleColumns)
{
	ColumnList list = threeColumns();
	list.getColumns()[0].flags |= Column::kHidden;
	std::vector<ColumnGeometry> geometry = list.makeGeometry();
	ASSERT_EQ(geometry.size(), 2u);
	EXPECT_TRUE(geometry[0].moveable);
	// One entry short: nothing changes.
	list.applyGeometry({{70, false, false}});
	EXPECT_EQ(widths(list), (std::vector<double>{100, 100, 100}));
	list.applyGeometry({{70, false, true}, {90, true, false}});
	EXPECT_EQ(widths(list), (std::vector<double>{100, 70, 90}));
	EXPECT_FALSE(list.getColumns()[1].has(Column::kMoveable));
	EXPECT_TRUE(list.getColumns()[1].has(Column::kHideable));

	// Only a permutation is taken; the hidden column keeps its place.
	const std::vector<std::vector<uint32>> refused = {{1, 1}, {0}, {0, 2}, {0, 1, 1}};
	for(const auto& order : refused)
	{
		list.reorderVisibleColumns(order);
		EXPECT_EQ(list.getColumns()[1].id, 2u);
		EXPECT_EQ(list.getColumns()[2].id, 3u);
	}
	list.reorderVisibleColumns({0, 1});
	EXPECT_EQ(list.getColumns()[1].id, 2u);
	list.reorderVisibleColumns({1, 0});
	EXPECT_EQ(list.getColumns()[0].id, 1u);
	EXPECT_EQ(list.getColumns()[1].id, 3u);
	EXPECT_EQ(list.getColumns()[2].id, 2u);
	EXPECT_EQ(list.visibleToColumnIndex(0), 1u);
	EXPECT_EQ(list.visibleToColumnIndex(2), std::nullopt);
	EXPECT_EQ(list.nextCompressibleColumn(0), 1u);
	EXPECT_EQ(list.nextResizableColumn(2), std::nullopt);

	// The first sortable column in list order, hidden or not.
	EXPECT_FALSE(list.getSortColumn());
	list.initDefaultSort();
	EXPECT_EQ(list.getSortColumn(), std::make_pair(uint64(1), int32(1)));
	list.setTitle(77, u"Orphan");
	EXPECT_EQ(list.getTitle(77), std::u16string(u"Orphan"));
	EXPECT_FALSE(list.getTitle(1));
	ColumnList plain;
	plain.initDefaultSort();
	EXPECT_FALSE(plain.getSortColumn());
	EXPECT_FALSE(plain.hasSortableColumn());
}

TEST(TableViewColumnListTest, CellsTravelAsOneValueWithTheRowLow)
{
	Cell cell{7, 3};
	EXPECT_EQ(cell.pack(), (uint64(3) << 32) | 7u);
	EXPECT_EQ(Cell::unpack(cell.pack()), cell);
	TableView::Setup setup;
	setup.rowHeight = 18;
	setup.appendRowRange({-1, 4, 2, true, false});
	EXPECT_DOUBLE_EQ(setup.rowRanges[0].height, 18);
	EXPECT_EQ(setup.lineColour, 0xff000000u);
	EXPECT_EQ(setup.selectionColour, 0xff3232ffu);
}

} // namespace
} // namespace Quillmark::TableView
