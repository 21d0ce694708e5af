/*
 * Runs the flow layout over tables of children and compares the bounds, visibility and limits it
 * reports. Each row of a table fills a FlowFields, flowOf turns that into a layout, and arrange or
 * measure works on the row's children. Arranging may mark children as hidden for its own second
 * pass and must clear those marks before it returns, since the same child table is used again. The
 * last tests cover presets and the dragging of a divider, which starts from the frames of an
 * earlier arrangement.
 */
#include "ui/layout/Flow.h"
#include "ui/tests/LayoutTestSupport.h"

using namespace Quillmark;
using namespace Quillmark::UI;
using namespace Quillmark::UI::Layout;
using namespace Quillmark::UI::Test;

namespace {

// The fields of a flow that a row sets.
struct FlowFields
{
	double gap = 0;
	Geometry::Orientation dir = Geometry::kHorizontal;
	ResizeMode sizing = kResizeEqual;
	// Auto-hide names the axis in which children that do not fit may be hidden.
	DimensionType autoHide = kDimensionNone;
	bool distributeSpace = false;
	FitType fit = kFitUnset;
};

Core::RefPtr<Flow> flowOf(const FlowFields& fields)
{
	auto flow = newLayout<Flow>();
	flow->gap = fields.gap;
	flow->dir = fields.dir;
	flow->sizing = fields.sizing;
	flow->autoHideMode = fields.autoHide;
	flow->distributeSpaceAgain = fields.distributeSpace;
	flow->fit = fields.fit;
	return flow;
}

FlowFields gapped(double gap)
{
	FlowFields fields;
	fields.gap = gap;
	return fields;
}

} // namespace

TEST(FlowLayoutTest, Arrange)
{
	FlowFields projected;
	projected.sizing = kResizeProjected;
	FlowFields hiding;
	hiding.autoHide = kDimensionHorizontal;
	FlowFields hidingAndSharing = hiding;
	hidingAndSharing.distributeSpace = true;
	// The line runs horizontally here, so this hides a child for lack of height, not of width.
	FlowFields hidingAcross;
	hidingAcross.autoHide = kDimensionVertical;
	FlowFields column = gapped(5);
	column.dir = Geometry::kVertical;
	FlowFields noFit;
	noFit.fit = kFitNone;
	// The child needs a height of 40 in a line of 30. It is reported hidden at its minimum height
	// with that constraint marked as broken, and the whole arrangement counts as invalid.
	Expected tooLow = hiddenAt(rect(0, 0, 100, 40), true);
	tooLow.constraints.minHeight = false;

	// Flow shares out the surplus over the preferred sizes, not the whole line. With equal sizing,
	// 200 less two gaps of 10 and three widths of 50 leaves 30, so each child grows by 10 to 60.
	// Projected sizing splits a surplus of 70 in the ratio 20:40:80, adding 10, 20 and 40. In the
	// column, 45 is left and each child gets 22.5: 42.5 and 52.5, whose shared edge snaps so that
	// the heights become 43 and 52.
	struct Row
	{
		const char* name;
		InfoTable children;
		FlowFields fields;
		// A child at its maximum leaves its share to the others: a surplus of 50 gives them 25
		// each, hence 75. In the group row the first group takes 10 up to its maximum of 60, and
		// the remaining 40 is split into 20 and 20.
		double width, height;
		// Four children of 40 need 160 in a line of 100, so the last two are hidden and 80 is
		// used. Without sharing the rest stays free; with it the two visible ones grow to 50.
		// Children hidden this way still report bounds, placed where the line has got to.
		std::vector<Expected> scene;
		bool valid;
	} rows[] = {
	    {"equal shares", {Child(50, 10), Child(50, 10), Child(50, 10)}, gapped(10), 200, 30,
	     {rect(0, 0, 60, 30), rect(70, 0, 60, 30), rect(140, 0, 60, 30)}, true},
	    {"projected shares", {Child(20, 10), Child(40, 10), Child(80, 10)}, projected, 210, 30,
	     {rect(0, 0, 30, 30), rect(30, 0, 60, 30), rect(90, 0, 120, 30)}, true},
	    {"a child at its maximum takes no share", {Child(50, 10), Child(50, 10).max(50, 100), Child(50, 10)}, {}, 200, 30,
	     {rect(0, 0, 75, 30), rect(75, 0, 50, 30), rect(125, 0, 75, 30)}, true},
	    // Group 1 takes what it can first; priority 0 belongs to the default group.
	    {"priority groups", {Child(50, 10).flow(1).max(60, 100), Child(50, 10), Child(50, 10).flow(0)}, {}, 200, 30,
	     {rect(0, 0, 60, 30), rect(60, 0, 70, 30), rect(130, 0, 70, 30)}, true},
	    {"an invisible child takes no room", {Child(50, 10), Child(50, 10).hidden(), Child(50, 10)}, gapped(10), 110, 30,
	     {rect(0, 0, 50, 30), hiddenAt(rect(50, 0, 50, 30)), rect(60, 0, 50, 30)}, true},
	    {"rounding hands whole units to the first", {Child(10, 10), Child(10, 10)}, {}, 21, 30,
	     {rect(0, 0, 11, 30), rect(11, 0, 10, 30)}, true},
	    {"a shrinking line", {Child(60, 10).min(10, 0), Child(60, 10).min(10, 0)}, {}, 100, 30,
	     {rect(0, 0, 50, 30), rect(50, 0, 50, 30)}, true},
	    {"children that cannot shrink are hidden from the last",
	     {Child(40, 10).min(40, 0), Child(40, 10).min(40, 0), Child(40, 10).min(40, 0), Child(40, 10).min(40, 0)},
	     hiding,
	     100,
	     30,
	     {rect(0, 0, 40, 30), rect(40, 0, 40, 30), hiddenAt(rect(80, 0, 40, 30), true), hiddenAt(rect(120, 0, 40, 30), true)},
	     true},
	    {"the others share the room of hidden children",
	     {Child(40, 10).min(40, 0), Child(40, 10).min(40, 0), Child(40, 10).min(40, 0), Child(40, 10).min(40, 0)},
	     hidingAndSharing,
	     100,
	     30,
	     {rect(0, 0, 50, 30), rect(50, 0, 50, 30), hiddenAt(rect(100, 0, 40, 30), true), hiddenAt(rect(100, 0, 40, 30), true)},
	     true},
	    {"the higher priority number is hidden first",
	     {Child(40, 10).min(40, 0).flow(2000), Child(40, 10).min(40, 0), Child(40, 10).min(40, 0)},
	     hiding,
	     90,
	     30,
	     {hiddenAt(rect(0, 0, 40, 30), true), rect(0, 0, 40, 30), rect(40, 0, 40, 30)},
	     true},
	    {"hidden across the line", {Child(50, 10).min(0, 40)}, hidingAcross, 100, 30, {tooLow}, false},
	    {"a vertical line", {Child(10, 20), Child(10, 30)}, column, 40, 100, {rect(0, 0, 40, 43), rect(0, 48, 40, 52)}, true},
	    {"fit and anchor inside the shares", {Child(50, 10)}, noFit, 100, 30, {rect(25, 10, 50, 10)}, true},
	};
	// The rows are not const because arranging writes the visible and reserved marks into the
	// children.
	for(Row& row : rows)
	{
		SCOPED_TRACE(row.name);
		Output output = flowOf(row.fields)->arrange(inputOf(row.children, rect(0, 0, row.width, row.height)));
		expectScene(output.scene, row.scene);
		EXPECT_EQ(output.valid, row.valid);
		// Children hidden for the second pass are visible again once it is done.
		for(const Info& info : row.children.infos)
			EXPECT_FALSE(info.reserved);
	}
}

TEST(FlowLayoutTest, ArrangeShowsChildrenThatAnEarlierPassHid)
{
	// A child marked reserved was hidden by the layout itself, so a new pass has to try it again.
	// Now 80 holds both widths of 40 and it comes back. This differs from a child that is
	// invisible on its own account, which takes up no room.
	InfoTable children{Child(40, 10).reserved(), Child(40, 10)};
	Output output = newLayout<Flow>()->arrange(inputOf(children, rect(0, 0, 80, 10)));
	expectScene(output.scene, {rect(0, 0, 40, 10), rect(40, 0, 40, 10)});
	EXPECT_TRUE(children.infos[0].visible);
	EXPECT_FALSE(children.infos[0].reserved);
}

TEST(FlowLayoutTest, Measure)
{
	// The layout's own limits act as a floor under what the children ask for. They show only where
	// the children ask for no width: then the result is 15 with a minimum of 5.
	SizeLimits own;
	own.size = {15, 0};
	own.minSize = {5, 0};
	FlowFields column = gapped(4);
	column.dir = Geometry::kVertical;
	FlowFields hiding = gapped(4);
	hiding.autoHide = kDimensionHorizontal;
	struct Row
	{
		const char* name;
		InfoTable children;
		FlowFields fields;
		// Along the line sizes and gaps add up, and across it the largest counts: 50 + 4 + 30 = 84
		// wide and 40 high, with a minimum of 10 + 4 + 20 = 34 by 10. A shrink factor of 0.0 turns
		// the preferred width of 50 into the minimum, in place of 10.
		Geometry::Size size, minimum, maximum;
	} rows[] = {
	    {"along x", {Child(50, 20).min(10, 5), Child(30, 40).min(20, 10)}, gapped(4), {84, 40}, {34, 10}, {kNoMaximum, kNoMaximum}},
	    {"along y", {Child(50, 20).min(10, 5), Child(30, 40).min(20, 10)}, column, {50, 64}, {20, 19}, {kNoMaximum, kNoMaximum}},
	    {"hidden children impose no width", {Child(50, 20).min(10, 5), Child(30, 40).min(20, 10)}, hiding, {15, 40}, {5, 10},
	     {kNoMaximum, kNoMaximum}},
	    {"a child that may not shrink counts its preferred width", {Child(50, 20).min(10, 5).flow(1000, 0.0)}, {}, {50, 20},
	     {50, 5}, {kNoMaximum, kNoMaximum}},
	};
	for(Row& row : rows)
	{
		SCOPED_TRACE(row.name);
		expectLimits(flowOf(row.fields)->measure(inputOf(row.children, {}), own), row.size, row.minimum, row.maximum);
	}
}

TEST(FlowLayoutTest, PresetsSetTheDirectionAlwaysAndTheRestWhereUnset)
{
	PresetDefaults row;
	row.gap = {3, 3};
	PresetDefaults column;
	column.gap = {5, 5};
	column.direction = Geometry::kVertical;
	column.anchor = kAnchorNorth;
	column.autoHide = kDimensionBoth;
	column.distributeSpace = true;

	auto flow = newLayout<Flow>();
	// The direction is overwritten although it was set by hand, whereas the gap is taken only
	// because nothing had set it.
	flow->dir = Geometry::kVertical;
	flow->applyPreset(row);
	EXPECT_EQ(flow->dir, Geometry::kHorizontal);
	EXPECT_EQ(flow->gap, 3);

	auto other = newLayout<Flow>();
	// Values set beforehand win over the preset, so gap and anchor stay while the unset fields are
	// filled in.
	other->gap = 7;
	other->anchor = kAnchorEast;
	other->applyPreset(column);
	EXPECT_EQ(other->dir, Geometry::kVertical);
	EXPECT_EQ(other->gap, 7);
	EXPECT_EQ(other->anchor, kAnchorEast);
	EXPECT_EQ(other->autoHideMode, kDimensionBoth);
	EXPECT_TRUE(other->distributeSpaceAgain);

	other->autoHideMode = kDimensionVertical;
	// The second preset leaves distributeSpace at its default, and that does not switch off what
	// the first one turned on.
	other->applyPreset(row);
	EXPECT_EQ(other->autoHideMode, kDimensionVertical);
	EXPECT_TRUE(other->distributeSpaceAgain);
}

TEST(FlowLayoutTest, DividersAndHandles)
{
	auto flow = newLayout<Flow>();
	EXPECT_TRUE(flow->supportsInnerResize());
	flow->handle = true;
	// Handles need both flags; asking for them without inner resizing has no effect.
	EXPECT_FALSE(flow->hasHandles());
	flow->innerResize = true;
	EXPECT_TRUE(flow->hasHandles());

	InfoTable children{Child(50, 10).min(20, 0).max(80, 100), Child(50, 10).min(20, 0)};
	Input input = inputOf(children, rect(0, 0, 100, 30));
	BoxTable frames(flow->arrange(input).scene);
	// The children meet at x = 50, and with no gap between them a point one unit inside the second
	// still hits the divider.
	DividerHit hit = flow->findDivider(children, frames, {51, 15});
	EXPECT_TRUE(hit.found);
	EXPECT_TRUE(hit.resizable);
	EXPECT_EQ(hit.before, 0u);
	EXPECT_EQ(hit.after, 1u);

	expectScene(flow->arrangeDragged(input, DividerDrag{0, 1, 0, {70, 15}, &frames}).scene,
	            {rect(0, 0, 70, 30), rect(70, 0, 30, 30)});
	// The drag stops at 80 for two reasons that agree here: the first child's maximum is 80, and
	// the second may not go below 20 of the 100.
	expectScene(flow->arrangeDragged(input, DividerDrag{0, 1, 0, {95, 15}, &frames}).scene,
	            {rect(0, 0, 80, 30), rect(80, 0, 20, 30)});
	// A drag kept across a change of children: indices past them give the plain arrangement.
	for(DividerDrag stale : {DividerDrag{0, 7, 0, {70, 15}, &frames}, DividerDrag{9, 1, 0, {70, 15}, &frames}})
		expectScene(flow->arrangeDragged(input, stale).scene, {rect(0, 0, 50, 30), rect(50, 0, 50, 30)});
}
