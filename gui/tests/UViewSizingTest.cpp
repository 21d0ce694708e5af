/*
 * Checks how views answer changes of size: which notices go out and in what order, how children
 * follow a parent through their attach flags, which areas become dirty, and how limits and locks
 * hold back a new rect. The tests build small trees under the fixture's window or a free root,
 * change a rect, and compare frame rects, notice logs or dirty rects. The window gathers dirty
 * rects until they are cleared, so a test clears them between building its tree and the change it
 * measures. Rect is written as four edges, Geometry::Rect as origin and size.
 */
#include "gui/tests/ViewTestSupport.h"

#include "base/FAttributeValue.h"

using namespace Quillmark;
using namespace Quillmark::ViewTesting;

namespace {

class ViewSizingTest : public ViewTest
{
protected:
	// Empties the window's list as it reads it, so each call answers just what was invalidated
	// since the last clearing.
	std::vector<Geometry::Rect> dirty()
	{
		std::vector<Geometry::Rect> rects;
		for(uint32 i = 0; i < window->getDirtyRects().count(); i++)
			rects.push_back(window->getDirtyRects().at(i));
		window->clearDirtyRects();
		return rects;
	}
};

TEST_F(ViewSizingTest, NoticesArriveInOrderThroughTheLifeCycle)
{
	auto* view = new PaintView(Rect(0, 0, 10, 10), "v");
	NoticeLog log;
	view->addViewListener(&log);
	window->addView(view);
	// Closing takes an attached view out of the tree first, so "removing" and "removed" come
	// before "closed". The second close() adds nothing to the log, and neither does the second
	// open().
	view->close();
	view->close();
	view->open();
	view->open();
	view->setVisible(false);
	view->setVisible(true);
	view->setRect(Rect(5, 5, 20, 20), true);
	window->removeView(view);
	// removeView() leaves the caller a reference, so the view lives until here and "destroyed"
	// comes last, while the log on the stack still exists.
	view->release();
	EXPECT_EQ(log.notices, (std::vector<std::string>{"attached", "removing", "removed", "closed", "attached", "opened",
	                                                 "hidden", "shown", "sized", "moved", "removing", "removed",
	                                                 "destroyed"}));
}

TEST_F(ViewSizingTest, AncestorChainRelayBitsFollowTheDeepestListener)
{
	PaintView* a = add(window, Rect(0, 0, 100, 100), "a");
	PaintView* b = add(a, Rect(0, 0, 80, 80), "b");
	PaintView* c = add(b, Rect(0, 0, 60, 60), "c");
	auto* d = new PaintView(Rect(0, 0, 40, 40), "d");
	d->setFlag(UView::kWantsAncestorSize, true);
	c->addView(d);
	for(UView* relay : {static_cast<UView*>(c), static_cast<UView*>(b), static_cast<UView*>(a), static_cast<UView*>(window)})
		EXPECT_TRUE(relay->hasFlag(UView::kRelaysAncestorSize));
	EXPECT_FALSE(a->hasFlag(UView::kRelaysAncestorMove));

	// A resize at the top reaches d through the chain.
	a->setRect(Rect(0, 0, 120, 100), true);
	EXPECT_EQ(d->log.back(), "ancestor sized");

	// b wants the notices itself: the chain above it stays when d leaves.
	b->setFlag(UView::kWantsAncestorSize, true);
	c->removeView(d);
	d->release();
	// Nothing at or below c wants the notice now, so c drops the bit; b keeps it for its own sake,
	// and a because of b.
	EXPECT_FALSE(c->hasFlag(UView::kRelaysAncestorSize));
	EXPECT_TRUE(b->hasFlag(UView::kRelaysAncestorSize));
	EXPECT_TRUE(a->hasFlag(UView::kRelaysAncestorSize));
}

TEST_F(ViewSizingTest, AutosizeFollowsTheAttachFlags)
{
	PaintView* parent = add(window, Rect(0, 0, 100, 100));
	struct Case
	{
		uint32 attach;
		bool follows;
		Rect expected;
	};
	// The parent grows by 50 across and 20 down. Left and right together stretch the child: 40 +
	// 50 = 90, with the left edge still at 10. Right alone shifts both edges, 10 to 60 and 40 to
	// 90. Without flags the child stays put.
	const Case cases[] = {
	    {UView::kAttachLeft | UView::kAttachRight, false, Rect(10, 10, 90, 20)},
	    {UView::kAttachRight, false, Rect(60, 10, 90, 20)},
	    {UView::kAttachBottom, false, Rect(10, 30, 40, 40)},
	    {UView::kAttachTop | UView::kAttachBottom, false, Rect(10, 10, 40, 40)},
	    {0, false, Rect(10, 10, 40, 20)},
	    {0, true, Rect(10, 10, 40, 20)},
	};
	std::vector<PaintView*> children;
	for(const Case& c : cases)
	{
		PaintView* child = add(parent, Rect(10, 10, 40, 20));
		child->setAttachFlags(c.attach);
		child->setFollowsParentSize(c.follows);
		children.push_back(child);
	}
	parent->setRect(Rect(0, 0, 150, 120), true);
	for(size_t i = 0; i < children.size(); i++)
		EXPECT_EQ(children[i]->getFrameRect(), cases[i].expected) << i;
	// Neither of these two rects changed; only the child that follows the parent's size hears
	// "sized".
	EXPECT_TRUE(children[4]->log.empty());
	EXPECT_EQ(children[5]->log, std::vector<std::string>{"sized"});

	// No autosize while the flag is set.
	parent->setNoAutosize(true, false);
	parent->setRect(Rect(0, 0, 100, 100), true);
	// The parent shrank by 50, yet the stretched child keeps its right edge at 90 and does not
	// return to 40.
	EXPECT_EQ(children[0]->getFrameRect(), Rect(10, 10, 90, 20));
}

TEST_F(ViewSizingTest, GrowingInvalidatesOnlyTheChangedStrips)
{
	PaintView* view = add(window, Rect(10, 10, 60, 40));
	view->setInsets(0, 0, 2, 3);
	window->clearDirtyRects();
	view->setRect(Rect(10, 10, 70, 40), true);
	// Old right 60, border 2 + 1: from 57, 10 + 3 wide; nothing below.
	EXPECT_EQ(dirty(), (std::vector<Geometry::Rect>{{{57, 10}, {13, 30}}}));

	// Old bottom 40, border 3 + 1: from 36, 10 + 4 high, over the full width of 60.
	view->setRect(Rect(10, 10, 70, 50), true);
	EXPECT_EQ(dirty(), (std::vector<Geometry::Rect>{{{10, 36}, {60, 14}}}));

	// A move saves no part of the frame: the whole old one and the whole new one are listed,
	// separately although they overlap.
	view->setRect(Rect(20, 10, 80, 50), true);
	EXPECT_EQ(dirty(), (std::vector<Geometry::Rect>{{{10, 10}, {60, 40}}, {{20, 10}, {60, 40}}}));

	view->log.clear();
	EXPECT_TRUE(view->setRect(Rect(20, 10, 80, 50), true));
	EXPECT_TRUE(view->log.empty());
	EXPECT_TRUE(dirty().empty());
}

TEST_F(ViewSizingTest, ALockedRectIsRefused)
{
	PaintView* view = add(window, Rect(0, 0, 10, 10));
	view->setFlag(UView::kRectLocked, true);
	EXPECT_FALSE(view->setRect(Rect(0, 0, 20, 20), true));
	EXPECT_EQ(view->getFrameRect(), Rect(0, 0, 10, 10));
}

TEST_F(ViewSizingTest, ConstraintRoundsLimitsWithinFiveHundredths)
{
	struct Case
	{
		double minimum, maximum;
		int32 proposedWidth, expectedWidth;
	};
	// A minimum rounds up and a maximum rounds down, unless a whole number lies within 0.05 on the
	// other side: 10.04 counts as 10 but 10.06 needs 11, 19.96 counts as 20 but 19.94 allows only
	// 19.
	const Case cases[] = {
	    {10.04, 1000000, 5, 10}, {10.06, 1000000, 5, 11}, {0, 19.96, 30, 20}, {0, 19.94, 30, 19}, {0, 1000000, 500, 500},
	};
	for(const Case& c : cases)
	{
		PaintView* view = add(window, Rect(0, 0, 15, 15));
		// The child is needed: a view without children accepts the proposal as it is, like the
		// leaf below.
		add(view, Rect(0, 0, 5, 5));
		UI::SizeLimits limits;
		limits.minSize.width = c.minimum;
		limits.maxSize.width = c.maximum;
		view->getCore()->effectiveLimits = limits;
		view->getCore()->limitsValid = 1;
		Rect proposal(0, 0, c.proposedWidth, 15);
		// True means the proposal was acceptable as it stood; otherwise it has been corrected in
		// place.
		EXPECT_EQ(view->constrainRect(proposal), c.proposedWidth == c.expectedWidth);
		EXPECT_EQ(proposal.getWidth(), c.expectedWidth) << c.minimum << " " << c.maximum;
	}
	// Without children any rect goes.
	PaintView* leaf = add(window, Rect(0, 0, 15, 15));
	Rect anything(0, 0, -5, 3);
	EXPECT_TRUE(leaf->constrainRect(anything));
	EXPECT_EQ(anything, Rect(0, 0, -5, 3));
}

TEST_F(ViewSizingTest, ConstraintOfAStretchedChildMovesTheProposal)
{
	PaintView* parent = add(window, Rect(0, 0, 50, 50));
	PaintView* child = add(parent, Rect(0, 0, 50, 50));
	// Attached on both sides, the child would shrink with the parent from 50 to 10. Its minimum is
	// 40, so the missing 30 are added and the proposal's right edge goes from 10 to 40.
	child->setAttachFlags(UView::kAttachLeft | UView::kAttachRight);
	add(child, Rect(0, 0, 5, 5));
	UI::SizeLimits limits;
	limits.minSize.width = 40;
	child->getCore()->effectiveLimits = limits;
	child->getCore()->limitsValid = 1;
	parent->getCore()->limitsValid = 1;
	Rect proposal(0, 0, 10, 50);
	EXPECT_FALSE(parent->constrainRect(proposal));
	EXPECT_EQ(proposal, Rect(0, 0, 40, 50));
	EXPECT_EQ(parent->find("ViewSizeContrainsCorrupted"), nullptr);
}

TEST_F(ViewSizingTest, SizeToFitCoversTheOriginAndTheOpenChildren)
{
	struct Case
	{
		int32 extraRight, extraBottom;
		Rect expected;
	};
	// An extra of -1 leaves that edge where it was, here 110. Otherwise the edge is frame origin +
	// far edge of the open child + extra + both insets, as in 10 + 60 + 3 + 2 = 75. The gap before
	// the child at (20, 30) is kept.
	const Case cases[] = {
	    {-1, 5, Rect(10, 10, 110, 10 + 70 + 5 + 4)},
	    {0, 0, Rect(10, 10, 10 + 60 + 2, 10 + 70 + 4)},
	    {3, -1, Rect(10, 10, 10 + 63 + 2, 110)},
	};
	for(const Case& c : cases)
	{
		PaintView* view = add(window, Rect(10, 10, 110, 110));
		view->setInsets(1, 2, 1, 2);
		add(view, Rect(20, 30, 60, 70));
		PaintView* closed = add(view, Rect(0, 0, 200, 200));
		closed->close();
		view->sizeToFit(c.extraRight, c.extraBottom);
		EXPECT_EQ(view->getFrameRect(), c.expected);
		EXPECT_FALSE(view->hasFlag(UView::kNoAutosize));
	}
}

TEST_F(ViewSizingTest, InsertAndRemoveWithRoomShiftTheTiledChildren)
{
	PaintView* column = add(window, Rect(0, 0, 100, 200));
	PaintView* first = add(column, Rect(0, 0, 100, 20));
	PaintView* second = add(column, Rect(0, 20, 100, 40));
	PaintView* stretch = add(column, Rect(0, 40, 100, 100));
	// This child takes up the change: only its top edge moves, so what lies past it keeps its
	// place.
	stretch->setAttachFlags(UView::kAttachTop | UView::kAttachBottom);
	PaintView* below = add(column, Rect(0, 100, 100, 120));

	auto* inserted = new PaintView(Rect(0, 20, 100, 30), "inserted");
	// Downwards: bit 0 vertical, bit 1 towards larger coordinates.
	column->insertViewWithRoom(owned(static_cast<UView*>(inserted)), 5, 3);
	// Height 10 plus 5 extra is 15, which is also how far the second child moves and how much the
	// stretched one loses.
	EXPECT_EQ(inserted->getFrameRect(), Rect(0, 20, 100, 35));
	EXPECT_EQ(first->getFrameRect(), Rect(0, 0, 100, 20));
	EXPECT_EQ(second->getFrameRect(), Rect(0, 35, 100, 55));
	EXPECT_EQ(stretch->getFrameRect(), Rect(0, 55, 100, 100));
	EXPECT_EQ(below->getFrameRect(), Rect(0, 100, 100, 120));

	column->removeViewWithRoom(inserted, 3);
	EXPECT_EQ(column->getChildIndex(inserted), -1);
	inserted->release();
	EXPECT_EQ(second->getFrameRect(), Rect(0, 20, 100, 40));
	EXPECT_EQ(stretch->getFrameRect(), Rect(0, 40, 100, 100));
	EXPECT_EQ(below->getFrameRect(), Rect(0, 100, 100, 120));
}

TEST_F(ViewSizingTest, ResizeByGrowsTheRootWhenTheParentsLetIt)
{
	IPtr<UView> root = owned(new UView(Rect(0, 0, 100, 100), nullptr));
	auto* child = new PaintView(Rect(0, 0, 50, 50), "child");
	root->addView(child);
	int32 dx = 10, dy = 5;
	// Only the root grows here; the child stays at 50 x 50, as its final width of 50 + 7 shows.
	EXPECT_TRUE(child->resizeBy(child, dx, dy));
	EXPECT_EQ(root->getFrameRect(), Rect(0, 0, 110, 105));

	child->setFlag(UView::kFixedSize, true);
	Rect target(0, 0, 80, 80);
	EXPECT_FALSE(child->resizeTo(target));

	child->setFlag(UView::kFixedSize, false);
	dx = 7;
	dy = 0;
	EXPECT_TRUE(child->resizeWithAncestors(dx, dy));
	EXPECT_EQ(dx, 7);
	EXPECT_EQ(root->getFrameRect(), Rect(0, 0, 117, 105));
	EXPECT_EQ(child->getFrameRect(), Rect(0, 0, 57, 50));
}

TEST_F(ViewSizingTest, InvalidationNeedsAWindowAndAnOpenView)
{
	IPtr<UView> free = owned(new UView(Rect(0, 0, 10, 10), nullptr));
	EXPECT_FALSE(free->invalid());
	PaintView* outer = add(window, Rect(10, 10, 60, 60));
	PaintView* inner = add(outer, Rect(40, 40, 80, 80));
	window->clearDirtyRects();
	// Inner starts at (50, 50) in the window, so 20 x 20 would reach 70; outer ends at 60, which
	// leaves 10 x 10.
	EXPECT_TRUE(inner->invalidRect(Rect(0, 0, 20, 20)));
	// Clipped by the outer view's client area.
	EXPECT_EQ(dirty(), (std::vector<Geometry::Rect>{{{50, 50}, {10, 10}}}));
	inner->close();
	EXPECT_FALSE(inner->invalid());
}

} // namespace
