/*
 * Runs the WordWrap layout on tables of children and compares the boxes, size limits and dividers
 * it works out. Children fill a line from the left and go on to the next when their minimum widths
 * no longer fit, with the first wrapGap value between neighbours and the second between lines.
 */
#include "ui/layout/WordWrap.h"
#include "ui/tests/LayoutTestSupport.h"

using namespace Quillmark;
using namespace Quillmark::UI;
using namespace Quillmark::UI::Layout;
using namespace Quillmark::UI::Test;

namespace {

// The minimum equals the size, so a word can't shrink and has to wrap.
Child word(double width, double height = 20)
{
	return Child(width, height).min(width, height);
}

} // namespace

TEST(WordWrapLayoutTest, Arrange)
{
	// In a panel of 150 two words take 60 + 10 + 60 = 130 and a third would need 200, so it starts
	// a line at 20 + 5 = 25. Three children of minimum 50 fit on one line of 200 and share it as
	// 67, 67 and 66. With automatic hiding, a second line that would end at 45 in a panel 30 high
	// is hidden.
	struct Row
	{
		const char* name;
		InfoTable children;
		Geometry::Point gap;
		DimensionType autoHide;
		Geometry::Rect panel;
		std::vector<Expected> scene;
	} rows[] = {
	    {"two lines", {word(60), word(60), word(60), word(60)}, {10, 5}, kDimensionNone, rect(0, 0, 150, 100),
	     {rect(0, 0, 60, 20), rect(70, 0, 60, 20), rect(0, 25, 60, 20), rect(70, 25, 60, 20)}},
	    {"three lines", {word(60), word(60), word(60), word(60), word(60)}, {10, 5}, kDimensionNone, rect(0, 0, 150, 100),
	     {rect(0, 0, 60, 20), rect(70, 0, 60, 20), rect(0, 25, 60, 20), rect(70, 25, 60, 20), rect(0, 50, 60, 20)}},
	    {"children shrink before lines break",
	     {Child(100, 20).min(50, 0), Child(100, 20).min(50, 0), Child(100, 20).min(50, 0)}, {0, 0}, kDimensionNone,
	     rect(0, 0, 200, 100), {rect(0, 0, 67, 20), rect(67, 0, 67, 20), rect(134, 0, 66, 20)}},
	    {"a child wider than the panel stays first", {word(300)}, {0, 0}, kDimensionNone, rect(0, 0, 150, 100),
	     {rect(0, 0, 300, 20)}},
	    {"an invisible child takes no room", {word(60), word(60).hidden(), word(60)}, {10, 5}, kDimensionNone,
	     rect(0, 0, 130, 100), {rect(0, 0, 60, 20), hiddenAt(rect(60, 0, 60, 20)), rect(70, 0, 60, 20)}},
	    {"a panel without width keeps one line", {word(60), word(60), word(60), word(60)}, {10, 5}, kDimensionNone,
	     rect(0, 0, 0, 100), {rect(0, 0, 60, 20), rect(70, 0, 60, 20), rect(140, 0, 60, 20), rect(210, 0, 60, 20)}},
	    {"every line as high as the tallest", {Child(60, 10).min(60, 0), Child(60, 30).min(60, 0)}, {0, 0}, kDimensionNone,
	     rect(0, 0, 120, 100), {rect(0, 0, 60, 30), rect(60, 0, 60, 30)}},
	    {"lines past the bottom are hidden", {word(60), word(60), word(60), word(60)}, {10, 5}, kDimensionHorizontal,
	     rect(0, 0, 150, 30),
	     {rect(0, 0, 60, 20), rect(70, 0, 60, 20), hiddenAt(rect(0, 0, 60, 20), true), hiddenAt(rect(0, 0, 60, 20), true)}},
	    {"the first line is never hidden", {word(60, 50), word(60, 50)}, {10, 5}, kDimensionBoth, rect(0, 0, 150, 30),
	     {rect(0, 0, 70, 50), rect(80, 0, 70, 50)}},
	};
	for(Row& row : rows)
	{
		SCOPED_TRACE(row.name);
		auto wrap = newLayout<WordWrap>();
		wrap->wrapGap = row.gap;
		wrap->autoHideMode = row.autoHide;
		Output output = wrap->arrange(inputOf(row.children, row.panel));
		expectScene(output.scene, row.scene);
	}
}

TEST(WordWrapLayoutTest, MeasureBreaksDownToTheWidestChild)
{
	InfoTable children{Child(30, 20).min(30, 0), Child(80, 40).min(80, 0), Child(50, 10).min(50, 0), Child(99, 99).min(99, 0).hidden()};
	auto wrap = newLayout<WordWrap>();
	wrap->wrapGap = {5, 0};
	expectLimits(wrap->measure(inputOf(children, {}), SizeLimits{}), {170, 40}, {80, 40}, {kNoMaximum, kNoMaximum});
}

TEST(WordWrapLayoutTest, DividersUseTheFlowsGap)
{
	auto wrap = newLayout<WordWrap>();
	wrap->wrapGap = {10, 5};
	wrap->gap = 4;
	InfoTable children{word(60), word(60)};
	BoxTable frames{rect(0, 0, 60, 20), rect(70, 0, 60, 20)};
	// Both points lie in the opening from 60 to 70, but the divider goes by gap, 4, and not by the
	// wrapGap of 10: 65 in the middle hits and 68 misses.
	EXPECT_TRUE(wrap->findDivider(children, frames, {65, 10}).found);
	EXPECT_FALSE(wrap->findDivider(children, frames, {68, 10}).found);
}
