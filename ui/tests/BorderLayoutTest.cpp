/*
 * Checks the border layout through tables of children and expected results, and through simulated
 * drags of the divider between two children. The helpers build a child for one border position,
 * and the rows chain limits onto it. Arranging uses a panel of 100 by 100; measuring passes an
 * empty one and checks preferred, minimum and maximum size.
 */
#include "ui/layout/Border.h"
#include "ui/tests/LayoutTestSupport.h"

using namespace Quillmark;
using namespace Quillmark::UI;
using namespace Quillmark::UI::Layout;
using namespace Quillmark::UI::Test;

namespace {

Child north(double width, double height)
{
	return Child(width, height).border(kBorderNorth);
}
Child south(double width, double height)
{
	return Child(width, height).border(kBorderSouth);
}
Child west(double width, double height)
{
	return Child(width, height).border(kBorderWest);
}
Child east(double width, double height)
{
	return Child(width, height).border(kBorderEast);
}
Child centre(double width, double height)
{
	return Child(width, height).border(kBorderCenter);
}

Core::RefPtr<Border> borderOf(Geometry::Point gap, Geometry::Orientation fill)
{
	auto layout = newLayout<Border>();
	layout->gap = gap;
	layout->fill = fill;
	return layout;
}

// A child squeezed below its minimum keeps its minimum width in the scene; the cleared flag
// reports the broken limit.
Expected tooNarrow(Geometry::Rect bounds)
{
	Expected expected(bounds);
	expected.constraints.minWidth = false;
	return expected;
}

} // namespace

// In the row with a narrow centre, the trailing side keeps 1 unit and the centre its maximum of
// 30, so the centre starts at 100 - 1 - 30 = 69. Where the sides share the surplus, the centre
// takes 20 and the sides ask for 60, which leaves 20, split into 10 for each side.
TEST(BorderLayoutTest, Arrange)
{
	struct Row
	{
		const char* name;
		InfoTable children;
		// x is the gap between columns and y between rows: with y = 5, north 20 and south 30 leave
		// the centre 100 - 20 - 30 - 2 * 5 = 40, starting at 25.
		Geometry::Point gap;
		// The fill decides who gets the corners: with kHorizontal north and south span the whole
		// width, with kVertical west and east span the whole height.
		Geometry::Orientation fill;
		// Entries follow the order of the children, not their position; a child that gets no place
		// is expected as an empty rectangle.
		std::vector<Expected> scene;
		// False when a limit of a placed child is broken. In the deficit row west ends at 10, the
		// centre runs from 14 to 94 and east starts at 98, so only 2 units remain for its minimum
		// of 10.
		bool valid;
	} rows[] = {
	    {"a centre fills the panel", {centre(10, 10)}, {}, Geometry::kHorizontal, {rect(0, 0, 100, 100)}, true},
	    // The empty sides keep a token extent of one unit; the trailing one is fixed first.
	    {"a narrow centre", {centre(10, 10).max(30, kNoMaximum)}, {}, Geometry::kHorizontal, {rect(69, 0, 30, 100)}, true},
	    {"north and centre",
	     {north(50, 20), centre(10, 10)},
	     {},
	     Geometry::kHorizontal,
	     {rect(0, 0, 100, 20), rect(0, 20, 100, 80)},
	     true},
	    {"the sides share what the centre cannot take",
	     {west(30, 10), east(30, 10), centre(10, 10).max(20, kNoMaximum)},
	     {},
	     Geometry::kHorizontal,
	     {rect(0, 0, 40, 100), rect(60, 0, 40, 100), rect(40, 0, 20, 100)},
	     true},
	    // Both sides go down to their minimum, the rest of the deficit comes from the trailing side.
	    {"a deficit below the trailing minimum",
	     {west(30, 10).min(10, 0), east(30, 10).min(10, 0), centre(10, 10).min(80, 0)},
	     {4, 4},
	     Geometry::kHorizontal,
	     {rect(0, 0, 10, 100), tooNarrow(rect(98, 0, 10, 100)), rect(14, 0, 80, 100)},
	     false},
	    {"the free space becomes the gap between the sides",
	     {west(30, 10), east(30, 10)},
	     {},
	     Geometry::kVertical,
	     {rect(0, 0, 30, 100), rect(70, 0, 30, 100)},
	     true},
	    {"vertical fill: the sides run from top to bottom",
	     {west(20, 10), east(20, 10), north(10, 10), centre(10, 10)},
	     {},
	     Geometry::kVertical,
	     {rect(0, 0, 20, 100), rect(80, 0, 20, 100), rect(20, 0, 60, 10), rect(20, 10, 60, 90)},
	     true},
	    {"of two at one position the last is placed",
	     {north(10, 30), north(10, 20), centre(10, 10)},
	     {},
	     Geometry::kHorizontal,
	     {rect(0, 0, 0, 0), rect(0, 0, 100, 20), rect(0, 20, 100, 80)},
	     true},
	    // Its item still takes the place of its (empty) side.
	    {"an invisible side takes no room",
	     {west(30, 10), east(30, 10).hidden(), centre(10, 10)},
	     {},
	     Geometry::kHorizontal,
	     {rect(0, 0, 30, 100), hiddenAt(rect(100, 0, 0, 100)), rect(30, 0, 70, 100)},
	     true},
	    {"north, south and a gap",
	     {north(10, 20), south(10, 30), centre(10, 10)},
	     {0, 5},
	     Geometry::kHorizontal,
	     {rect(0, 0, 100, 20), rect(0, 70, 100, 30), rect(0, 25, 100, 40)},
	     true},
	    // Children that name no position keep their default items instead of being read as
	    // border mappings.
	    {"children without border position",
	     {Child(10, 10), Child(10, 10).place(kAnchorEast), Child(10, 10).border(kBorderUnset),
	      Child(10, 10).mapping(new MappingBase(Mapping::kBorder)), centre(10, 10)},
	     {},
	     Geometry::kHorizontal,
	     {rect(0, 0, 0, 0), rect(0, 0, 0, 0), rect(0, 0, 0, 0), rect(0, 0, 0, 0), rect(0, 0, 100, 100)},
	     true},
	};
	for(Row& row : rows)
	{
		SCOPED_TRACE(row.name);
		auto layout = borderOf(row.gap, row.fill);
		Output output = layout->arrange(inputOf(row.children, rect(0, 0, 100, 100)));
		expectScene(output.scene, row.scene);
		EXPECT_EQ(output.valid, row.valid);
	}
}

// Along the stacking direction sizes add up, across it the largest counts. With horizontal fill
// the four children need max(100, 30 + 40 + 30) = 100 by 20 + 50 = 70; with vertical fill they
// need 30 + 100 + 30 = 160 by max(50, 20 + 40) = 60.
TEST(BorderLayoutTest, Measure)
{
	struct Row
	{
		const char* name;
		InfoTable children;
		// The gap depends on the minimums: north over centre is 20 + 50 + 6 = 76 high, and 70 once
		// the minimums are gone.
		Geometry::Point gap;
		Geometry::Orientation fill;
		Geometry::Size size, minimum, maximum;
	} rows[] = {
	    // One gap between the two children with a minimum height, the centre counted.
	    {"north over centre",
	     {north(80, 20).min(40, 10), centre(50, 50).min(30, 30)},
	     {4, 6},
	     Geometry::kHorizontal,
	     {80, 76},
	     {40, 46},
	     {kNoMaximum, kNoMaximum}},
	    {"no gap without minimum",
	     {north(80, 20), centre(50, 50)},
	     {4, 6},
	     Geometry::kHorizontal,
	     {80, 70},
	     {0, 0},
	     {kNoMaximum, kNoMaximum}},
	    {"horizontal fill: north over the row",
	     {north(100, 20), west(30, 50), east(30, 50), centre(40, 40)},
	     {},
	     Geometry::kHorizontal,
	     {100, 70},
	     {0, 0},
	     {kNoMaximum, kNoMaximum}},
	    {"vertical fill: the sides beside the column",
	     {north(100, 20), west(30, 50), east(30, 50), centre(40, 40)},
	     {},
	     Geometry::kVertical,
	     {160, 60},
	     {0, 0},
	     {kNoMaximum, kNoMaximum}},
	    {"sides without centre",
	     {west(30, 50).min(10, 5), east(20, 40).min(10, 5)},
	     {3, 3},
	     Geometry::kHorizontal,
	     {53, 50},
	     {23, 5},
	     {kNoMaximum, kNoMaximum}},
	    {"nothing visible", {centre(40, 40).hidden(), Child(50, 50)}, {}, Geometry::kHorizontal, {0, 0}, {0, 0}, {0, 0}},
	};
	for(Row& row : rows)
	{
		SCOPED_TRACE(row.name);
		auto layout = borderOf(row.gap, row.fill);
		expectLimits(layout->measure(inputOf(row.children, {}), SizeLimits{}), row.size, row.minimum, row.maximum);
	}
}

TEST(BorderLayoutTest, DividersFollowTheDragWithinBothNeighboursLimits)
{
	auto layout = newLayout<Border>();
	EXPECT_TRUE(layout->supportsInnerResize());
	EXPECT_FALSE(layout->hasHandles());
	InfoTable children{west(30, 10).min(10, 0).max(50, kNoMaximum), centre(10, 10).min(20, 0)};
	Input input = inputOf(children, rect(0, 0, 100, 100));
	BoxTable frames(layout->arrange(input).scene);
	ASSERT_EQ(frames.boxes[0], rect(0, 0, 30, 100));

	DividerHit hit = layout->findDivider(children, frames, {31, 50});
	EXPECT_TRUE(hit.found);
	EXPECT_TRUE(hit.resizable);
	EXPECT_EQ(hit.before, 0u);
	EXPECT_EQ(hit.after, 1u);
	EXPECT_EQ(hit.alongX, 1);

	struct Row
	{
		double pointer;
		// West stays between its minimum 10 and maximum 50: pointer 80 gives 50 and pointer 0
		// gives 10. The centre takes the rest and stays well above its minimum of 20.
		double westWidth;
	} rows[] = {{45, 45}, {80, 50}, {10, 10}, {0, 10}};
	for(const Row& row : rows)
	{
		SCOPED_TRACE(row.pointer);
		Output output = layout->arrangeDragged(input, DividerDrag{0, 1, 0, {row.pointer, 50}, &frames});
		EXPECT_EQ(output.scene[0].bounds, rect(0, 0, row.westWidth, 100));
		EXPECT_EQ(output.scene[1].bounds, rect(row.westWidth, 0, 100 - row.westWidth, 100));
	}

	// A west side that cannot change makes the divider fixed.
	InfoTable rigid{west(30, 10).min(30, 0).max(30, kNoMaximum), centre(10, 10)};
	EXPECT_FALSE(layout->findDivider(rigid, frames, {31, 50}).resizable);

	// The caller keeps a drag across events while children come and go: indices past the
	// children give the plain arrangement.
	for(DividerDrag stale : {DividerDrag{5, 1, 0, {45, 50}, &frames}, DividerDrag{0, 2, 0, {45, 50}, &frames}})
		expectScene(layout->arrangeDragged(input, stale).scene, {rect(0, 0, 30, 100), rect(30, 0, 70, 100)});
}
