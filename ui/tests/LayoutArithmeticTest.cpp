/*
 * Checks the number work beneath the layouts with tables of inputs and hand-worked results:
 * snapping to whole units, placing a child in its cell, measuring a line, hiding what does not
 * fit, and finding and dragging dividers. Most tests build child limits in an InfoTable, put
 * starting bounds into a Scene, run one function that changes the scene in place, and compare the
 * bounds. Because of those in-place changes, table-driven cases start from a fresh scene or copy.
 * Rectangles are written as x, y, width, height, so a right or bottom edge has to be added up
 * before it is compared with a snapped one.
 */
#include "ui/layout/IntTransform.h"
#include "ui/layout/LayoutArithmetic.h"
#include "ui/tests/LayoutTestSupport.h"

#include <cmath>

using namespace Quillmark;
using namespace Quillmark::UI;
using namespace Quillmark::UI::Layout;
using namespace Quillmark::UI::Test;

// Both functions forgive a small error next to a whole number, and the rows bracket it between
// 0.04 and 0.06. 2.96 is close enough to count as 3, while 2.94 falls to 2. A start rounds the
// other way: 2.04 still counts as 2, but 2.06 moves up to 3.
TEST(LayoutArithmeticTest, SnapsDownUnlessJustBelowTheNextUnit)
{
	struct Row
	{
		double value, whole, start;
	} rows[] = {
	    {2.96, 3, 3}, {2.94, 2, 3}, {-0.97, -1, -1}, {3.0, 3, 3}, {2.04, 2, 2}, {2.06, 2, 3},
	};
	for(const Row& row : rows)
	{
		SCOPED_TRACE(row.value);
		EXPECT_EQ(snapToWhole(row.value), row.whole);
		EXPECT_EQ(snapStartToWhole(row.value), row.start);
	}
}

TEST(LayoutArithmeticTest, PanelShrinksInwardToWholeUnitsOutsideTheRealDomain)
{
	InfoTable none;
	// The left edge 0.4 moves up to 1 and the right edge 0.4 + 10.2 = 10.6 down to 10, which
	// leaves a width of 9. Vertically 2 stays and 7.5 becomes 7, height 5. Rounding the width by
	// itself would give 10 and stick out of the panel.
	Input input = inputOf(none, rect(0.4, 2, 10.2, 5.5));
	EXPECT_EQ(panelForDomain(kDomainInt, input), rect(1, 2, 9, 5));
	EXPECT_EQ(panelForDomain(kDomainUnset, input), rect(1, 2, 9, 5));
	EXPECT_EQ(panelForDomain(kDomainReal, input), input.panel);
}

TEST(LayoutArithmeticTest, SnapEdges)
{
	// The edges are one more than the extents: segment i runs from edges[i] to edges[i + 1], so
	// neighbours share an edge and no unit is lost or counted twice.
	struct Row
	{
		std::vector<double> extents;
		// These need not be whole. In the last row 0.5 to 25.7 becomes 1 to 25; the second segment
		// keeps its 10 units at the end, 15 to 25, and the first gets 1 to 15.
		double start, end;
		std::vector<double> edges;
	} rows[] = {
	    {{10, 0, 10}, 0, 20, {0, 10, 10, 20}},
	    // The larger second segment is fixed first with length 1 and leaves the first none.
	    {{0.4, 0.4}, 0, 1, {0, 0, 1}},
	    {{3, 4}, 5, 5, {5, 5, 5}},
	    {{0, 0}, 0, 10, {0, 0, 0}},
	    // Token extents of empty sides snap to one unit each.
	    {{0.01, 0, 30, 0, 0.01}, 0, 100, {0, 69, 69, 99, 99, 100}},
	    {{20, 0, 80, 0, 0}, 0, 100, {0, 20, 20, 100, 100, 100}},
	    {{30, 39.99, 0, 0, 30}, 0, 100, {0, 30, 70, 70, 70, 100}},
	    {{10, 4, 80, 4, 2}, 0, 100, {0, 10, 14, 94, 98, 100}},
	    // A middle segment longer than its whole length starts at the next unit ...
	    {{10.3, 20.4, 11.3}, 0, 42, {0, 11, 31, 42}},
	    // ... otherwise towards the neighbour whose rounding costs it relatively less.
	    {{10.2, 20.6, 11.2}, 0, 42, {0, 11, 32, 42}},
	    {{10.1, 20.6, 11.3}, 0, 42, {0, 10, 31, 42}},
	    // The end stretches the last segment, which is then fixed first from its end: the one
	    // before it takes the rest.
	    {{10, 10, 0}, 0, 30, {0, 20, 30, 30}},
	    {{10, 10}, 0.5, 25.7, {1, 15, 25}},
	};
	// Worked row: 10.3, 20.4, 11.3 puts the middle segment at 10.3 with a whole length of 20. It
	// starts at the next unit, 11, and ends at 31, leaving 11 units for each neighbour.
	for(const Row& row : rows)
	{
		SCOPED_TRACE(testing::Message() << "extents from " << row.start << " to " << row.end << " first " << row.extents[0]);
		EXPECT_EQ(snapEdges(row.extents, row.start, row.end), row.edges);
	}
}

// Without a fit the child keeps its size and the anchor distributes the spare room: 100 - 60 = 40
// and 40 - 20 = 20, all of it before the child for south-east, half of it for the centre. An unset
// anchor centres too. Halves go down, so a spare 39 gives 19.
TEST(LayoutArithmeticTest, AnchorAndFitPlaceAChildInsideItsCell)
{
	struct Row
	{
		const char* name;
		Child child;
		// Fit and anchor are the container's choice; a child that brings its own through place()
		// overrides them.
		FitType fit;
		AnchorType anchor;
		Geometry::Rect cell;
		// For the ratio 30 to 10 the full width of 100 needs a height of 33.3, snapped to 33. The
		// spare 6.7 is halved to 3.3, which gives y = 3.
		Geometry::Rect placed;
	} rows[] = {
	    {"none south-east", Child(60, 20), kFitNone, kAnchorSouthEast, rect(0, 0, 100, 40), rect(40, 20, 60, 20)},
	    {"none unset anchor", Child(60, 20), kFitNone, kAnchorUnset, rect(0, 0, 100, 40), rect(20, 10, 60, 20)},
	    {"none north-west", Child(60, 20), kFitNone, kAnchorNorthWest, rect(5, 5, 100, 40), rect(5, 5, 60, 20)},
	    {"none west", Child(60, 20), kFitNone, kAnchorWest, rect(0, 0, 100, 40), rect(0, 10, 60, 20)},
	    {"none north", Child(60, 20), kFitNone, kAnchorNorth, rect(0, 0, 100, 40), rect(20, 0, 60, 20)},
	    {"halves snap down", Child(60, 20), kFitNone, kAnchorCenter, rect(0, 0, 99, 39), rect(19, 9, 60, 20)},
	    {"horizontal keeps the width", Child(60, 20), kFitHorizontal, kAnchorUnset, rect(0, 0, 100, 40), rect(0, 10, 100, 20)},
	    {"vertical keeps the height", Child(60, 20), kFitVertical, kAnchorUnset, rect(0, 0, 100, 40), rect(20, 0, 60, 40)},
	    {"both fills", Child(60, 20), kFitBoth, kAnchorSouthEast, rect(0, 0, 100, 40), rect(0, 0, 100, 40)},
	    {"unset fills", Child(60, 20), kFitUnset, kAnchorSouthEast, rect(0, 0, 100, 40), rect(0, 0, 100, 40)},
	    {"larger than the cell stays", Child(160, 60), kFitNone, kAnchorCenter, rect(0, 0, 100, 40), rect(0, 0, 100, 40)},
	    {"aspect, too wide", Child(0, 0).min(10, 10), kFitKeepAspectRatio, kAnchorUnset, rect(0, 0, 100, 40), rect(30, 0, 40, 40)},
	    {"aspect, too high", Child(0, 0).min(30, 10), kFitKeepAspectRatio, kAnchorUnset, rect(0, 0, 100, 40), rect(0, 3, 100, 33)},
	    {"aspect to the east", Child(0, 0).min(10, 10), kFitKeepAspectRatio, kAnchorEast, rect(0, 0, 100, 40), rect(60, 0, 40, 40)},
	    {"the child's own anchor wins", Child(60, 20).place(kAnchorEast), kFitNone, kAnchorWest, rect(0, 0, 100, 40),
	     rect(40, 10, 60, 20)},
	    {"the child's own fit wins", Child(60, 20).place(kAnchorUnset, kFitBoth), kFitNone, kAnchorWest, rect(0, 0, 100, 40),
	     rect(0, 0, 100, 40)},
	    {"invisible children stay", Child(60, 20).hidden(), kFitNone, kAnchorCenter, rect(0, 0, 100, 40), rect(0, 0, 100, 40)},
	    // No minimum in an axis gives no ratio, and an empty cell no shape: the child stays.
	    {"aspect without minimum width", Child(0, 0).min(0, 10), kFitKeepAspectRatio, kAnchorUnset, rect(0, 0, 100, 40),
	     rect(0, 0, 100, 40)},
	    {"aspect without minimum height", Child(0, 0).min(10, 0), kFitKeepAspectRatio, kAnchorUnset, rect(0, 0, 100, 40),
	     rect(0, 0, 100, 40)},
	    {"aspect in an empty cell", Child(0, 0).min(10, 10), kFitKeepAspectRatio, kAnchorUnset, rect(3, 4, 0, 40),
	     rect(3, 4, 0, 40)},
	};
	for(const Row& row : rows)
	{
		SCOPED_TRACE(row.name);
		InfoTable infos{row.child};
		Scene scene;
		// The item starts out filling the cell, so a child that is left alone shows the cell's
		// bounds as its result.
		scene.add(itemAt(row.cell));
		applyAnchorFit(inputOf(infos, row.cell), scene, row.fit, row.anchor);
		EXPECT_EQ(scene[0].bounds, row.placed);
	}
}

// Each item is cut to its child's limits and the limits it broke are marked on it. The output then
// collects the marks of all items, but only visible items make it invalid.
TEST(LayoutArithmeticTest, ValidationCutsBoundsIntoLimitsAndVisibleItemsDecide)
{
	InfoTable infos{Child(0, 0).min(50, 0).max(30, 100), Child(0, 0).min(0, 20), Child(0, 0).max(10, 10).hidden(),
	                Child(0, 0)};
	Output output;
	for(const Geometry::Rect& bounds : {rect(0, 0, 40, 10), rect(0, 0, 10, 10), rect(0, 0, 50, 50), rect(1, 2, 3, 4)})
		output.scene.add(itemAt(bounds));
	output.scene[2].visible = false; // the scene item's own visibility, not the info's, decides
	validateScene(inputOf(infos, rect(0, 0, 100, 100)), output);

	// Width 40 breaks both the minimum of 50 and the maximum of 30. The maximum is applied last,
	// so the item ends at 30 with both marks cleared.
	Expected first{rect(0, 0, 30, 10)};
	first.constraints.minWidth = first.constraints.maxWidth = false; // a minimum above the maximum ends at it
	Expected second{rect(0, 0, 10, 20)};
	second.constraints.minHeight = false;
	Expected third{rect(0, 0, 10, 10)};
	third.constraints.maxWidth = third.constraints.maxHeight = false;
	third.visible = false;
	expectScene(output.scene, {first, second, third, Expected{rect(1, 2, 3, 4)}});
	EXPECT_FALSE(output.valid);
	EXPECT_FALSE(output.constraints.minWidth);
	EXPECT_FALSE(output.constraints.maxWidth);
	EXPECT_FALSE(output.constraints.minHeight);
	// Only the invisible third item broke a maximum height, so this mark shows that invisible
	// items still count towards the output's constraints.
	EXPECT_FALSE(output.constraints.maxHeight);

	// Only an invisible item breaking its limits: the output stays valid, its constraints do not.
	InfoTable hiddenOnly{Child(0, 0).max(10, 10), Child(0, 0)};
	Output quiet;
	quiet.scene.add(itemAt(rect(0, 0, 50, 5)));
	// The info itself is not hidden here, so only the scene item's flag can be what keeps the
	// output valid.
	quiet.scene[0].visible = false;
	quiet.scene.add(itemAt(rect(0, 0, 5, 5)));
	validateScene(inputOf(hiddenOnly, rect(0, 0, 100, 100)), quiet);
	EXPECT_TRUE(quiet.valid);
	EXPECT_FALSE(quiet.constraints.maxWidth);
}

TEST(LayoutArithmeticTest, MeasureLine)
{
	// Along x with gap 5: widths add up with one gap between two counted children, heights merge.
	InfoTable infos{Child(50, 20).min(10, 5).max(100, 30), Child(30, 40).min(20, 10), Child(99, 99).hidden(),
	                Child(7, 3).min(2, 1).reserved()};
	SizeLimits own;
	// The reserved child counts although it is not shown; the hidden one does not. That makes
	// three children and two gaps.
	SizeLimits line = measureLine(inputOf(infos, {}), 0, own, &minimumAlong, 5);
	// Width is 50 + 30 + 7 + 2 * 5 = 97, minimum width 10 + 20 + 2 + 10 = 42. The tallest child is
	// 40 high, but the merged maximum of 30 cuts it. One child without a maximum width leaves the
	// whole line without one.
	expectLimits(line, {97, 30}, {42, 10}, {kNoMaximum, 30});

	// The item minimum replaces the children's own, and the domain rounds.
	auto preferredWidth = [](const Info& info, int32 axis) { return along(info.size, axis); };
	InfoTable fractional{Child(10.5, 4.2), Child(10.2, 3)};
	SizeLimits rounded = measureLine(inputOf(fractional, {}), 0, own, preferredWidth, 0);
	// 10.5 + 10.2 = 20.7 rounds up to 21, and 4.2 to 5. Rounding down would leave the children too
	// little room. The minimum width is 21 as well because the callback returns the preferred
	// width.
	expectLimits(rounded, {21, 5}, {21, 0}, {kNoMaximum, kNoMaximum});
	SizeLimits real = measureLine(inputOf(fractional, {}, kDomainReal), 0, own, preferredWidth, 0);
	EXPECT_DOUBLE_EQ(real.size.width, 20.7);

	// Along y the roles swap; the container's own limits merge in.
	SizeLimits big;
	big.size = {200, 0};
	big.maxSize = {300, 80};
	SizeLimits column = measureLine(inputOf(infos, {}), 1, big, &minimumAlong, 2);
	// Heights now add up: 20 + 40 + 3 + 2 * 2 = 67, with a minimum of 5 + 10 + 1 + 4 = 20. The own
	// width of 200 beats the widest child but is cut to the children's maximum of 100. The own
	// maximum height of 80 limits a line that has none.
	expectLimits(column, {100, 67}, {20, 20}, {100, 80});

	// Without a counted child the line is unbounded and takes the own limits.
	InfoTable empty{Child(50, 50).hidden()};
	expectLimits(measureLine(inputOf(empty, {}), 0, big, &minimumAlong, 5), {200, 0}, {0, 0}, {300, 80});
}

// A direction that can hide its overflow need not ask for room for all children, so size and
// minimum there come from the container's own limits. The other direction keeps what was measured.
TEST(LayoutArithmeticTest, AutoHideLimitsKeepTheOwnSizeInTheHiddenDirection)
{
	SizeLimits own;
	own.size = {10, 20};
	own.minSize = {1, 2};
	SizeLimits measured;
	measured.size = {100, 200};
	measured.minSize = {50, 60};
	struct Row
	{
		DimensionType dimension;
		Geometry::Size size, minimum;
	} rows[] = {
	    {kDimensionNone, {100, 200}, {50, 60}},
	    {kDimensionHorizontal, {10, 200}, {1, 60}},
	    {kDimensionVertical, {100, 20}, {50, 2}},
	    {kDimensionBoth, {10, 20}, {1, 2}},
	};
	for(const Row& row : rows)
	{
		// The function overwrites its last argument, so each row works on a copy.
		SizeLimits result = measured;
		applyAutoHideLimits(row.dimension, own, result);
		EXPECT_EQ(result.size, row.size);
		EXPECT_EQ(result.minSize, row.minimum);
	}
}

TEST(LayoutArithmeticTest, AutoHideHidesWhatSticksOutOfThePanel)
{
	auto sceneOf = [] {
		Scene scene;
		// Against a panel of 100 by 50 the second item ends at 100.04, which the snapping
		// tolerance forgives. The third ends at 110 and sticks out only sideways; the fourth ends
		// at 60 and sticks out only downwards.
		for(const Geometry::Rect& bounds : {rect(0, 0, 50, 50), rect(50, 0, 50.04, 50), rect(60, 0, 50, 50), rect(0, 40, 50, 20)})
			scene.add(itemAt(bounds));
		return scene;
	};
	struct Row
	{
		DimensionType dimension;
		bool hidden;
		std::vector<bool> visible;
	} rows[] = {
	    {kDimensionNone, false, {true, true, true, true}},
	    {kDimensionHorizontal, true, {true, true, false, true}},
	    {kDimensionVertical, true, {true, true, true, false}},
	    {kDimensionBoth, true, {true, true, false, false}},
	};
	for(const Row& row : rows)
	{
		SCOPED_TRACE(int(row.dimension));
		Scene scene = sceneOf();
		// The result says whether anything was hidden, so it stays false when no direction is
		// enabled even though two items stick out.
		EXPECT_EQ(autoHide(row.dimension, rect(0, 0, 100, 50), scene), row.hidden);
		for(size_t i = 0; i < scene.count(); i++)
		{
			EXPECT_EQ(scene[i].visible, row.visible[i]);
			// A hidden item is also marked as clipped, which tells it apart from one that was
			// invisible for another reason.
			EXPECT_EQ(scene[i].clipped, !row.visible[i]);
		}
	}
}

// A narrow gap is widened on both sides so that it can be caught: a gap from 50 to 52 with a pad
// of 2 accepts 48 but not 47. A gap of 8 is wide enough by itself and accepts only points inside
// it.
TEST(LayoutArithmeticTest, FindDividerAt)
{
	struct Row
	{
		const char* name;
		BoxTable boxes;
		Geometry::Point point, gap;
		DividerHit hit;
	} rows[] = {
	    {"gap 2 pads by 2", {rect(0, 0, 50, 20), rect(52, 0, 50, 20)}, {53, 10}, {2, 2}, {true, false, 0, 1, 1, 2}},
	    {"left of the gap within the pad", {rect(0, 0, 50, 20), rect(52, 0, 50, 20)}, {48, 10}, {2, 2}, {true, false, 0, 1, 1, -3}},
	    {"beyond the pad", {rect(0, 0, 50, 20), rect(52, 0, 50, 20)}, {47, 10}, {2, 2}, {}},
	    {"gap 8 has no pad", {rect(0, 0, 50, 20), rect(58, 0, 50, 20)}, {54, 10}, {8, 8}, {true, false, 0, 1, 1, 0}},
	    {"gap 8 outside the gap", {rect(0, 0, 50, 20), rect(58, 0, 50, 20)}, {49, 10}, {8, 8}, {}},
	    {"stacked children", {rect(0, 0, 50, 20), rect(0, 22, 50, 20)}, {10, 21.5}, {2, 2}, {true, false, 0, 1, 0, 0.5}},
	    {"later boxes win", {rect(0, 0, 50, 20), rect(50, 0, 50, 20), rect(50, 0, 50, 20)}, {50, 10}, {0, 0}, {true, false, 0, 2, 1, 0}},
	    {"above the boxes", {rect(0, 0, 50, 20), rect(52, 0, 50, 20)}, {51, 30}, {2, 2}, {}},
	};
	for(const Row& row : rows)
	{
		SCOPED_TRACE(row.name);
		// Whether the divider can move is not compared, because that depends on the children's
		// limits, which this search is not given.
		DividerHit hit = findDividerAt(row.boxes, row.point, row.gap, kDividerCatch);
		EXPECT_EQ(hit.found, row.hit.found);
		EXPECT_EQ(hit.before, row.hit.before);
		EXPECT_EQ(hit.after, row.hit.after);
		EXPECT_EQ(hit.alongX, row.hit.alongX);
		// The offset is measured from the middle of the gap. With the gap from 50 to 52 the middle
		// is 51, so 53 gives 2 and 48 gives -3.
		EXPECT_DOUBLE_EQ(hit.offset, row.hit.offset);
	}
}

// What one side gains the other loses, so the three widths still add up to 150. The neighbours of
// the divider change first, and children further away help once a neighbour has reached its limit.
TEST(LayoutArithmeticTest, DragLineMovesTheDividerWithinTheChildrensRooms)
{
	// Three children side by side; the line is arranged as their current frames.
	auto children = [](double maxMiddle, double minLast) {
		return InfoTable{Child(50, 10).min(20, 0).max(80, 10), Child(50, 10).min(20, 0).max(maxMiddle, 10),
		                 Child(50, 10).min(minLast, 0).max(50, 10)};
	};
	struct Row
	{
		const char* name;
		// With a middle maximum of 55 and the divider dragged from 100 to 130, the middle child
		// takes 5 and the first the other 25, becoming 75 wide. The last shrinks from 50 to 20.
		double maxMiddle, minLast;
		uint32 before, after;
		double pointer;
		bool resizable;
		std::vector<Geometry::Rect> placed;
	} rows[] = {
	    {"right", 80, 40, 0, 1, 70, true, {rect(0, 0, 70, 10), rect(70, 0, 30, 10), rect(100, 0, 50, 10)}},
	    {"right until the first child's maximum", 80, 40, 0, 1, 120, true,
	     {rect(0, 0, 80, 10), rect(80, 0, 20, 10), rect(100, 0, 50, 10)}},
	    {"left", 80, 40, 0, 1, 30, true, {rect(0, 0, 30, 10), rect(30, 0, 70, 10), rect(100, 0, 50, 10)}},
	    {"right until the last child's minimum", 80, 40, 1, 2, 130, true,
	     {rect(0, 0, 50, 10), rect(50, 0, 60, 10), rect(110, 0, 40, 10)}},
	    {"the child before is full: the first grows", 55, 0, 1, 2, 130, true,
	     {rect(0, 0, 75, 10), rect(75, 0, 55, 10), rect(130, 0, 20, 10)}},
	    {"left until the last child's maximum", 80, 40, 1, 2, 60, true,
	     {rect(0, 0, 50, 10), rect(50, 0, 50, 10), rect(100, 0, 50, 10)}},
	};
	for(const Row& row : rows)
	{
		SCOPED_TRACE(row.name);
		InfoTable infos = children(row.maxMiddle, row.minLast);
		BoxTable frames{rect(0, 0, 50, 10), rect(50, 0, 50, 10), rect(100, 0, 50, 10)};
		Output output;
		for(const Geometry::Rect& frame : frames.boxes)
			output.scene.add(itemAt(frame));
		// The drag refers to the frames by pointer, so the table has to outlive it.
		DividerDrag drag{row.before, row.after, 0, {row.pointer, 5}, &frames};
		DividerState state;
		state.fromDrag(infos, drag, {0, 0});
		// Works out the room on both sides and whether the divider can move, so it comes after
		// fromDrag and before dragLine.
		state.evaluate();
		EXPECT_EQ(state.hit.resizable, row.resizable);
		dragLine(state, output);
		for(size_t i = 0; i < row.placed.size(); i++)
			EXPECT_EQ(output.scene[i].bounds, row.placed[i]) << "item " << i;
	}
}

TEST(LayoutArithmeticTest, DividerStateSumsTheRoomsOnBothSides)
{
	InfoTable infos{Child(0, 0).min(20, 0).max(60, 0), Child(0, 0).min(10, 0).max(90, 0), Child(0, 0).min(0, 0).max(99, 0).hidden(),
	                Child(0, 0).min(30, 0).max(40, 0)};
	// The frames give the current widths. Growth is maximum less width and shrinkage is width less
	// minimum, so the last child at 35 has 5 either way.
	BoxTable frames{rect(0, 0, 50, 10), rect(52, 0, 50, 10), rect(104, 0, 50, 10), rect(156, 0, 35, 10)};
	DividerState state;
	state.fromPoint(infos, frames, {103, 5}, {2, 2});
	ASSERT_TRUE(state.hit.found);
	EXPECT_EQ(state.hit.before, 1u);
	// The search looks only at the boxes, so the invisible child can still be the neighbour even
	// though it offers no room.
	EXPECT_EQ(state.hit.after, 2u);
	EXPECT_EQ(state.axis, 0);
	state.evaluate();
	// Before: children 0 and 1; after: the invisible child gives nothing, child 3 the rest.
	EXPECT_EQ(state.growBefore, 10 + 40);
	// Child 0 can give 50 - 20 = 30 and child 1 can give 50 - 10 = 40.
	EXPECT_EQ(state.shrinkBefore, 30 + 40);
	EXPECT_EQ(state.growAfter, 5);
	EXPECT_EQ(state.shrinkAfter, 5);
	EXPECT_TRUE(state.hit.resizable);

	// Everything at its limits: no room on either side.
	InfoTable rigid{Child(0, 0).min(50, 0).max(50, 0), Child(0, 0).min(50, 0).max(50, 0)};
	BoxTable pair{rect(0, 0, 50, 10), rect(50, 0, 50, 10)};
	DividerState stuck;
	stuck.fromPoint(rigid, pair, {50, 5}, {0, 0});
	stuck.evaluate();
	// A divider without room is still found; only the resizable flag tells the caller that
	// dragging it would do nothing.
	EXPECT_TRUE(stuck.hit.found);
	EXPECT_FALSE(stuck.hit.resizable);
}

// Edges are cut to the panel and snapped one by one, and the size follows from them. In the first
// row the right edge 10.3 + 30.5 = 40.8 becomes 40, so the width is 30; 20.97 is close enough to
// 21 to be moved up.
TEST(LayoutArithmeticTest, SnapGridSnapsEdgesInsideThePanel)
{
	struct Row
	{
		Geometry::Rect panel, bounds, snapped;
	} rows[] = {
	    {rect(0, 0, 100, 100), rect(10.3, 20.97, 30.5, 10), rect(10, 21, 30, 10)},
	    {rect(0, 0, 100, 100), rect(90, -5, 20, 10), rect(90, 0, 10, 5)},
	    {rect(0.03, 0, 100, 100), rect(0, 0, 10, 10), rect(0, 0, 10, 10)},
	    {rect(0.06, 0, 100, 100), rect(0, 0, 10, 10), rect(1, 0, 9, 10)},
	};
	for(const Row& row : rows)
	{
		Scene scene;
		scene.add(itemAt(row.bounds));
		// The panel's own edge is snapped as a start: 0.03 still counts as 0, but 0.06 pushes the
		// item to 1 and narrows it from 10 to 9.
		snapGrid(row.panel, scene);
		EXPECT_EQ(scene[0].bounds, row.snapped);
	}
}

TEST(LayoutArithmeticTest, IntTransformDividesThenOffsets)
{
	IntTransform transform = IntTransform::identity();
	EXPECT_EQ(transform.map(Geometry::IntPoint{7, -3}), (Geometry::IntPoint{7, -3}));
	transform += Geometry::IntPoint{1, 1};
	transform *= Geometry::IntPoint{2, 2};
	// 10 / 2 - 1 = 4, and 7 / 2 is 3 in whole numbers, less 1 is 2. The offset is subtracted after
	// the division and is not scaled by a later divisor.
	EXPECT_EQ(transform.map(Geometry::IntPoint{10, 7}), (Geometry::IntPoint{4, 2}));
	// Only the position takes the offset. The size is just divided, 10 by 4 becoming 5 by 2.
	EXPECT_EQ(transform.map(Geometry::IntRect{{10, 6}, {10, 4}}), (Geometry::IntRect{{4, 2}, {5, 2}}));
	// Drops the offset but keeps the divisor of 2, as the next result shows.
	transform.clearOffset();
	EXPECT_EQ(transform.map(Geometry::IntPoint{10, 7}), (Geometry::IntPoint{5, 3}));
	// A divisor of 0 leaves the coordinate instead of dividing by zero.
	transform *= Geometry::IntPoint{0, 1};
	// Divisors multiply, so x now has 2 * 0 = 0 and passes 10 through, while y keeps 2 and gives
	// 3.
	EXPECT_EQ(transform.map(Geometry::IntPoint{10, 7}), (Geometry::IntPoint{10, 3}));
}
