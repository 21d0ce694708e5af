/*
 * Lays out children with the different styles of the layouter and compares the resulting frames,
 * then checks the mouse button masks. A container gets its children at the origin, the layouter is
 * given its style, margins and item size, and layout moves or resizes the children and in some
 * styles the container as well. Frames are in the container's coordinates. Position sums are held
 * at the int32 limit, and a Suspender postpones the work until the outermost one ends.
 */
#include "gui/tests/ViewTestSupport.h"

#include "gui/view/MouseButtonMasks.h"
#include "gui/view/UViewLayouter.h"

#include <limits>

using namespace Quillmark;
using namespace Quillmark::ViewTesting;

namespace {

class ViewLayouterTest : public ViewTest
{
protected:
	// A container in the window with children of the given sizes at the origin.
	UView* containerWith(const Rect& frame, std::initializer_list<Point> sizes)
	{
		// Children start on top of one another at 0, 0, so a frame that differs afterwards was set
		// by the layout.
		UView* container = add(window, frame);
		for(const Point& size : sizes)
			add(container, Rect(0, 0, size.x, size.y));
		return container;
	}
	// Frames come in child order, which is also the order in which the layouter places them.
	static std::vector<Rect> framesOf(UView* container)
	{
		std::vector<Rect> frames;
		for(int32 i = 0; i < container->getChildCount(); i++)
			frames.push_back(container->getChild(i)->getFrameRect());
		return frames;
	}
};

TEST_F(ViewLayouterTest, AnEmptyContainerShrinksToItsMarginsOnlyInALiveWindow)
{
	UViewLayouter layouter;
	layouter.setMargins(4, 3, 0, 0);
	IPtr<UView> free = owned(new UView(Rect(0, 0, 50, 50), nullptr));
	layouter.layout(free);
	// A view outside a window is left alone, whatever margins are set.
	EXPECT_EQ(free->getFrameRect(), Rect(0, 0, 50, 50));

	UView* container = add(window, Rect(10, 10, 60, 60));
	container->setInsets(1, 1, 1, 1);
	layouter.layout(container);
	// The width is 1 + 1 for the insets plus the margin 4, giving 6, and the height is 2 + 3 = 5.
	// Margins count once, not on both sides.
	EXPECT_EQ(container->getFrameRect(), Rect(10, 10, 16, 15));
}

TEST_F(ViewLayouterTest, StackedArrangements)
{
	using L = UViewLayouter;
	struct Case
	{
		const char* what;
		uint32 style;
		int32 itemSize;
		int32 spacing;
		std::vector<Rect> expected;
	};
	// An item size of -1 means that children advance by their own extent plus the spacing. A fixed
	// size of 40 with spacing 5 puts them at 0, 45 and 90; the second child keeps its width of 60
	// and so overlaps the third. The alignments and the equal size refer to the tallest child, 13
	// high.
	const Case cases[] = {
	    {"fixed item size", L::kHorizontal, 40, 5, {Rect(0, 0, 10, 10), Rect(45, 0, 105, 13), Rect(90, 0, 110, 10)}},
	    {"own extents", L::kHorizontal, -1, 5, {Rect(0, 0, 10, 10), Rect(15, 0, 75, 13), Rect(80, 0, 100, 10)}},
	    {"column", 0, -1, 2, {Rect(0, 0, 10, 10), Rect(0, 12, 60, 25), Rect(0, 27, 20, 37)}},
	    {"centred: a difference of 3 moves by 1", L::kHorizontal | L::kAlignCenter, -1, 0,
	     {Rect(0, 1, 10, 11), Rect(10, 0, 70, 13), Rect(70, 1, 90, 11)}},
	    {"far side", L::kHorizontal | L::kAlignFar, -1, 0, {Rect(0, 3, 10, 13), Rect(10, 0, 70, 13), Rect(70, 3, 90, 13)}},
	    {"equal size", L::kHorizontal | L::kEqualSize, -1, 0, {Rect(0, 0, 10, 13), Rect(10, 0, 70, 13), Rect(70, 0, 90, 13)}},
	};
	for(const Case& c : cases)
	{
		// Built anew for each case, since a layout changes the frames that the next one would
		// start from.
		UView* container = containerWith(Rect(0, 0, 200, 100), {{10, 10}, {60, 13}, {20, 10}});
		UViewLayouter layouter(c.style);
		layouter.itemSize = c.itemSize;
		layouter.setMargins(0, 0, c.spacing, c.spacing);
		layouter.layout(container);
		EXPECT_EQ(framesOf(container), c.expected) << c.what;
	}
}

TEST_F(ViewLayouterTest, ClippingKeepsTheFirstChildUnlessToldOtherwise)
{
	for(bool clipFirst : {false, true})
	{
		UView* container = containerWith(Rect(0, 0, 50, 20), {{80, 10}, {20, 10}});
		UViewLayouter layouter(UViewLayouter::kHorizontal | UViewLayouter::kClip | (clipFirst ? UViewLayouter::kClipFirst : 0));
		layouter.layout(container);
		// The first child is 80 wide in an area of 50. It stays open by default, so the container
		// does not end up empty; kClipFirst gives up that exception.
		EXPECT_EQ(container->getChild(0)->hasFlag(UView::kOpen), !clipFirst);
		EXPECT_FALSE(container->getChild(1)->hasFlag(UView::kOpen));
		EXPECT_EQ(container->getFrameRect(), Rect(0, 0, 50, 20)) << "a clipping container keeps its size";
	}
}

TEST_F(ViewLayouterTest, EqualDivisionSharesTheExtentWithSpacing)
{
	UView* container = containerWith(Rect(0, 0, 100, 20), {{5, 5}, {5, 5}, {5, 5}});
	UViewLayouter layouter(UViewLayouter::kHorizontal | UViewLayouter::kEqualSizeAttached);
	layouter.setMargins(0, 0, 10, 10);
	layouter.layout(container);
	// Two gaps of 10 leave 80 for three children. Cutting 80 / 3 down at each boundary gives 0,
	// 26, 53 and 80, so the widths are 26, 27 and 27 and the last child ends exactly at 100.
	EXPECT_EQ(framesOf(container), (std::vector<Rect>{Rect(0, 0, 26, 20), Rect(36, 0, 63, 20), Rect(73, 0, 100, 20)}));
}

TEST_F(ViewLayouterTest, WrappedLines)
{
	// Nine children that would fit four to a row keep the aspect with three.
	UView* grid = containerWith(Rect(0, 0, 40, 40), {});
	for(int i = 0; i < 9; i++)
		add(grid, Rect(0, 0, 10, 10));
	// Three to a row gives three rows, the square shape of the 40 by 40 area; four would give rows
	// of 4, 4 and 1.
	UViewLayouter keepAspect(UViewLayouter::kWordWrap | UViewLayouter::kWrapKeepsAspect);
	keepAspect.layout(grid);
	EXPECT_EQ(grid->getChild(2)->getFrameRect(), Rect(20, 0, 30, 10));
	EXPECT_EQ(grid->getChild(3)->getFrameRect(), Rect(0, 10, 10, 20));
	EXPECT_EQ(grid->getChild(8)->getFrameRect(), Rect(20, 20, 30, 30));

	// Rows break where the next child would pass the area, and at a child marked to.
	UView* rows = containerWith(Rect(0, 0, 25, 100), {{10, 10}, {10, 10}, {10, 10}});
	rows->getChild(0)->setInt("NewLine", 1);
	UViewLayouter wrap(UViewLayouter::kWordWrap);
	wrap.layout(rows);
	// The mark counts even on the first child, so the first line stays empty and placing starts at
	// 10. The third child would reach 30, past the area's 25, and wraps.
	EXPECT_EQ(framesOf(rows), (std::vector<Rect>{Rect(0, 10, 10, 20), Rect(10, 10, 20, 20), Rect(0, 20, 10, 30)}));

	// An indenting child starts at the margin; the lines after it start at the indent.
	UView* indented = containerWith(Rect(0, 0, 25, 100), {{10, 10}, {10, 10}, {10, 10}, {10, 10}});
	indented->getChild(1)->setInt("NewLineAndIndent", 1);
	UViewLayouter indenting(UViewLayouter::kWordWrap);
	indenting.layout(indented);
	EXPECT_EQ(framesOf(indented), (std::vector<Rect>{Rect(0, 0, 10, 10), Rect(0, 10, 10, 20), Rect(10, 10, 20, 20), Rect(10, 20, 20, 30)}));
	// The indent is the width of the marked child. The last child would end at 30 on the second
	// line, so it wraps and starts at 10.
	EXPECT_EQ(indenting.getIndent(), 10);
}

TEST_F(ViewLayouterTest, FitInParentByAttachSharesWhatTheOneSidedChildrenLeave)
{
	UView* container = containerWith(Rect(0, 0, 100, 20), {{20, 5}, {5, 5}, {30, 5}, {5, 5}});
	// Only this child is attached on one side. Its 20 is taken from 100, and the two children
	// attached on both sides share the remaining 80 as 40 each. The third child's 30 is not
	// deducted, so the row runs to 130. The spacing of 7 is not applied in this mode.
	container->getChild(0)->setAttachFlags(UView::kAttachLeft);
	container->getChild(1)->setAttachFlags(UView::kAttachLeft | UView::kAttachRight);
	container->getChild(3)->setAttachFlags(UView::kAttachLeft | UView::kAttachRight);
	UViewLayouter layouter(UViewLayouter::kHorizontal | UViewLayouter::kFitInParentAttached);
	layouter.setMargins(0, 0, 7, 7);
	layouter.layout(container);
	EXPECT_EQ(framesOf(container),
	          (std::vector<Rect>{Rect(0, 0, 20, 20), Rect(20, 0, 60, 20), Rect(60, 0, 90, 20), Rect(90, 0, 130, 20)}));
}

TEST_F(ViewLayouterTest, StretchedViewsFillTheAreaAndKeepTheirFramesOnTheNextLayout)
{
	UView* container = containerWith(Rect(0, 0, 100, 30), {{20, 10}, {20, 10}, {20, 10}});
	UViewLayouter layouter(UViewLayouter::kHorizontal | UViewLayouter::kClip | UViewLayouter::kStretchViews);
	layouter.layout(container);
	std::vector<Rect> first = framesOf(container);
	// 100 / 3 is cut to 33 for all three, so one unit stays free at the right.
	EXPECT_EQ(first, (std::vector<Rect>{Rect(0, 0, 33, 30), Rect(33, 0, 66, 30), Rect(66, 0, 99, 30)}));
	layouter.layout(container);
	// The stretched frames must not feed back into the next layout as new natural sizes.
	EXPECT_EQ(framesOf(container), first);
}

// Children as wide as the coordinates reach: every sum stops at the int32 limit instead of
// wrapping (the sanitizer reports a wrap).
TEST_F(ViewLayouterTest, ChildrenAsWideAsTheCoordinatesStopAtTheLimit)
{
	constexpr int32 kMost = std::numeric_limits<int32>::max();
	UView* row = containerWith(Rect(0, 0, 100, 30), {{kMost, 10}, {10, 10}});
	UViewLayouter stacking(UViewLayouter::kHorizontal);
	stacking.setMargins(5, 5, 3, 3);
	stacking.layout(row);
	// The first child would end at 5 + kMost and is held at kMost, so the second starts there with
	// no width left.
	EXPECT_EQ(framesOf(row), (std::vector<Rect>{Rect(5, 5, kMost, 15), Rect(kMost, 5, kMost, 15)}));
	EXPECT_EQ(row->getFrameRect().right, kMost);

	// A child wider than int32 itself (from far left to far right) keeps its left edge.
	UView* wide = containerWith(Rect(0, 0, 100, 30), {});
	// The width is 2^32 - 2, which is outside int32, so it must not be computed in 32 bits.
	add(wide, Rect(std::numeric_limits<int32>::min() + 1, 0, kMost, 10));
	UViewLayouter wrapping(UViewLayouter::kWordWrap);
	wrapping.setMargins(2, 2, 0, 0);
	wrapping.layout(wide);
	EXPECT_EQ(framesOf(wide), (std::vector<Rect>{Rect(2, 2, kMost, 12)}));
}

TEST_F(ViewLayouterTest, ASuspendedLayouterLaysOutOnceAtTheEnd)
{
	UView* container = containerWith(Rect(0, 0, 100, 30), {{20, 10}, {20, 10}});
	UViewLayouter layouter(UViewLayouter::kHorizontal);
	{
		UViewLayouter::Suspender outer(layouter, container, true);
		{
			UViewLayouter::Suspender inner(layouter, container, true);
			layouter.layout(container);
		}
		// The explicit layout call and the end of the inner Suspender change nothing while the
		// outer one lives; its end runs the layout that was held back.
		EXPECT_EQ(container->getChild(1)->getFrameRect(), Rect(0, 0, 20, 10));
	}
	EXPECT_FALSE(layouter.isSuspended());
	EXPECT_EQ(container->getChild(1)->getFrameRect(), Rect(20, 0, 40, 10));
}

TEST(MouseButtonMasks, KeepTheButtonsAndThePlatformBits)
{
	const struct
	{
		uint16 word;
		uint32 normalized, buttons;
	} cases[] = {{0x01FF, 0x0107, 0x7}, {0x00F8, 0, 0}, {0xFF05, 0xFF05, 0x5}};
	// The low three bits are the buttons and the high byte passes through, while bits 3 to 7 are
	// dropped: 0x01FF becomes 0x0107. mouseButtons keeps the low three bits alone.
	for(const auto& c : cases)
	{
		EXPECT_EQ(normalizeMouseState(c.word), c.normalized);
		EXPECT_EQ(mouseButtons(c.word), c.buttons);
	}
}

} // namespace
