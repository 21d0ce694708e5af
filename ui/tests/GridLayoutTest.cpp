/*
 * Checks how the grid layout turns unit positions and spans into bounds within a 200 × 100 area,
 * including gaps, rounding and dimensions that make no sense. Tables of children go through
 * arrange, whose scene and validity are compared. Further tests fix the order of limiting and
 * fitting, and show that measuring ignores the children.
 */
#include "ui/layout/Grid.h"
#include "ui/tests/LayoutTestSupport.h"

#include <cmath>
#include <cstdint>

using namespace Quillmark;
using namespace Quillmark::UI;
using namespace Quillmark::UI::Layout;
using namespace Quillmark::UI::Test;

namespace {

InfoTable fourCells()
{
	// The arguments are column, row, columns spanned and rows spanned; the cells are listed row by
	// row.
	return {Child(0, 0).grid(0, 0, 1, 1), Child(0, 0).grid(1, 0, 1, 1), Child(0, 0).grid(0, 1, 1, 1), Child(0, 0).grid(1, 1, 1, 1)};
}

} // namespace

TEST(GridLayoutTest, Arrange)
{
	struct Row
	{
		const char* name;
		InfoTable children;
		Geometry::IntSize dim;
		// Half the gap comes off each side that faces another cell, so a gap of 10 leaves 95 of
		// 100 while the outer edges stay put. With 4.5 rounded to 5, the inner edges 97.5 and
		// 102.5 snap to 97 and 102, which makes the second column 98 wide. A gap of -4.5 acts as
		// -5 and lets the columns overlap from 97 to 102.
		Geometry::Point gap;
		// A mapping that merely reports the grid kind without being a GridMapping is treated like
		// none, and the child keeps empty bounds.
		std::vector<Expected> scene;
	} rows[] = {
	    {"two by two", fourCells(), {2, 2}, {0, 0},
	     {rect(0, 0, 100, 50), rect(100, 0, 100, 50), rect(0, 50, 100, 50), rect(100, 50, 100, 50)}},
	    {"half the gap from each inner side", fourCells(), {2, 2}, {10, 10},
	     {rect(0, 0, 95, 45), rect(105, 0, 95, 45), rect(0, 55, 95, 45), rect(105, 55, 95, 45)}},
	    // A gap of 4.5 rounds to 5: 2.5 per side, then the edges snap to whole units.
	    {"a fractional gap", fourCells(), {2, 2}, {4.5, 4.5},
	     {rect(0, 0, 97, 47), rect(102, 0, 98, 47), rect(0, 52, 97, 48), rect(102, 52, 98, 48)}},
	    {"a negative gap widens", fourCells(), {2, 2}, {-4.5, 0},
	     {rect(0, 0, 102, 50), rect(97, 0, 103, 50), rect(0, 50, 102, 50), rect(97, 50, 103, 50)}},
	    {"the default span covers the default grid", {Child(0, 0).mapping(new GridMapping)}, {100, 100}, {0, 0},
	     {rect(0, 0, 200, 100)}},
	    {"children without grid mapping keep empty bounds",
	     {Child(0, 0), Child(0, 0).grid(1, 0, 1, 1), Child(0, 0).grid(0, 1, 2, 1), Child(0, 0).mapping(new MappingBase(Mapping::kGrid))},
	     {2, 2}, {6, 6},
	     {rect(0, 0, 0, 0), rect(103, 0, 97, 47), rect(0, 53, 200, 47), rect(0, 0, 0, 0)}},
	    // An axis of no units (or fewer) has none: the cells stay empty in it.
	    {"no units across", fourCells(), {0, 2}, {0, 0},
	     {rect(0, 0, 0, 50), rect(0, 0, 0, 50), rect(0, 50, 0, 50), rect(0, 50, 0, 50)}},
	    {"negative units down", fourCells(), {2, -2}, {0, 0},
	     {rect(0, 0, 100, 0), rect(100, 0, 100, 0), rect(0, 0, 100, 0), rect(100, 0, 100, 0)}},
	    {"a negative span covers nothing", {Child(0, 0).grid(1, 1, -1, 1)}, {2, 2}, {0, 0}, {rect(100, 50, 0, 50)}},
	    {"visibility is not consulted", {Child(0, 0).grid(1, 1, 1, 1).hidden()}, {2, 2}, {0, 0}, {rect(100, 50, 100, 50)}},
	};
	for(Row& row : rows)
	{
		SCOPED_TRACE(row.name);
		auto grid = newLayout<Grid>();
		grid->dim = row.dim;
		grid->gap = row.gap;
		Output output = grid->arrange(inputOf(row.children, rect(0, 0, 200, 100)));
		expectScene(output.scene, row.scene);
		EXPECT_TRUE(output.valid);
	}
}

TEST(GridLayoutTest, ValidatesBeforeFitAndMeasuresNothing)
{
	// The cell is cut to the child's maximum first, then the fit places what is left.
	auto grid = newLayout<Grid>();
	grid->dim = {2, 2};
	grid->fit = kFitNone;
	InfoTable children{Child(30, 20).max(60, 40).grid(0, 0, 1, 1)};
	Output output = grid->arrange(inputOf(children, rect(0, 0, 200, 100)));
	// The 100 × 50 cell is first cut to the maximum of 60 × 40, then the preferred 30 × 20 is
	// centred in that, giving (15, 10). The cut is what breaks both constraints, so the result is
	// invalid although the final bounds would satisfy them.
	Expected cut(rect(15, 10, 30, 20));
	cut.constraints.maxWidth = cut.constraints.maxHeight = false;
	expectScene(output.scene, {cut});
	EXPECT_FALSE(output.valid);

	SizeLimits own;
	own.size = {12.5, 3};
	own.maxSize = {40, 40};
	InfoTable big{Child(500, 500).min(300, 300).grid(0, 0, 1, 1)};
	// The child asks for 500 and a minimum of 300, yet only the layout's own limits come back,
	// with 12.5 unrounded.
	expectLimits(grid->measure(inputOf(big, {}), own), {12.5, 3}, {0, 0}, {40, 40});
}

TEST(GridLayoutTest, BoundsStayFiniteForAnyDimension)
{
	for(Geometry::IntSize dim : {Geometry::IntSize{0, 0}, Geometry::IntSize{-1, 3}, Geometry::IntSize{INT32_MAX, INT32_MIN}})
	{
		auto grid = newLayout<Grid>();
		grid->dim = dim;
		// Start plus span exceeds the range of int32 here, and a dimension of zero would make the
		// unit size a division by zero. Infinity or NaN in the bounds would spread to whatever is
		// computed from them.
		InfoTable children{Child(0, 0).grid(INT32_MAX, INT32_MIN, INT32_MAX, 5)};
		Output output = grid->arrange(inputOf(children, rect(0, 0, 200, 100)));
		const Geometry::Rect& bounds = output.scene[0].bounds;
		for(double value : {bounds.origin.x, bounds.origin.y, bounds.size.width, bounds.size.height})
			EXPECT_TRUE(std::isfinite(value));
	}
}
