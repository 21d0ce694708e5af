// Align and relative-attach views: the placements of the style table, scaling with the aspect
// kept (an empty child stays as it is), hiding a clipped child, the two-child modes, and edges
// kept at fractions of the view's size; both from the skin as well.

#include "ViewCreationSupport.h"
#include "ViewTestSupport.h"

#include "gui/skin/UIWizard.h"
#include "gui/views/UAlignView.h"
#include "gui/views/URelativeAttachView.h"

#include <gtest/gtest.h>

namespace Quillmark::ViewTesting {

// Each align() call builds a fresh view and child in the window the base fixture supplies. Tests
// that run several cases clear that window between them, so a case never sees the children of the
// one before.
class AlignViewTest : public ViewTest
{
protected:
	// A 100 × 100 align view in the window with one child of the rectangle.
	UAlignView* align(int32 style, const Rect& child)
	{
		// The view is in the window before its child is added, and the tests read the child's
		// frame as soon as align() returns. The placement therefore has to happen on the addition
		// itself, without a resize.
		auto* view = new UAlignView(Rect(0, 0, 100, 100), style, nullptr);
		window->addView(view);
		first = add(view, child, "child");
		return view;
	}
	// The child of the latest align() call. It is a plain pointer that holds no reference, so it
	// is not to be used once the window has been cleared.
	PaintView* first = nullptr;
};

TEST_F(AlignViewTest, TheStyleChoosesThePlace)
{
	using A = UAlignView;
	// Centring takes half the free space: (100 - 40) / 2 = 30 and (100 - 20) / 2 = 40. A limit
	// matters only for a child larger than the view: one 130 wide would centre at -15, so the left
	// limit holds it at 0 and the right limit ends it at 100, starting at -30. An axis without a
	// choice keeps the child's own position, as with the 7 to 27 of the third row.
	const struct
	{
		int32 style;
		Rect child;
		Rect placed;
	} cases[] = {
	    {A::kHCenter | A::kVCenter, Rect(0, 0, 40, 20), Rect(30, 40, 70, 60)},
	    {A::kRight | A::kBottom, Rect(5, 5, 45, 25), Rect(60, 80, 100, 100)},
	    {A::kHCenterLimitLeft, Rect(3, 7, 133, 27), Rect(0, 7, 130, 27)},
	    {A::kHCenterLimitLeft, Rect(3, 7, 43, 27), Rect(30, 7, 70, 27)},
	    {A::kHCenterLimitRight, Rect(0, 0, 130, 10), Rect(-30, 0, 100, 10)},
	    {A::kVCenterLimitTop, Rect(0, 5, 10, 155), Rect(0, 0, 10, 150)},
	    {A::kVCenterLimitBottom, Rect(0, 5, 10, 155), Rect(0, -50, 10, 100)},
	    // The first choice of an axis wins; without any the child stays.
	    {A::kHCenter | A::kRight, Rect(0, 0, 40, 20), Rect(30, 0, 70, 20)},
	    {0, Rect(7, 8, 17, 18), Rect(7, 8, 17, 18)},
	};
	for(const auto& entry : cases)
	{
		SCOPED_TRACE(entry.style);
		align(entry.style, entry.child);
		EXPECT_EQ(first->getFrameRect(), entry.placed);
		window->removeAllViews();
	}
}

TEST_F(AlignViewTest, FitInParentKeepsTheAspectAndLeavesAnEmptyChild)
{
	// The smaller of the two ratios scales both sides: 200 × 100 gives min(0.5, 1), hence 100 ×
	// 50. A child with a zero side has no ratio to scale by and keeps its rectangle, even when the
	// other side is 30.
	const struct
	{
		Rect child;
		Rect fitted;
	} cases[] = {
	    {Rect(0, 0, 200, 100), Rect(0, 0, 100, 50)},
	    {Rect(0, 0, 100, 200), Rect(0, 0, 50, 100)},
	    {Rect(0, 0, 0, 0), Rect(0, 0, 0, 0)},
	    {Rect(0, 0, 30, 0), Rect(0, 0, 30, 0)},
	};
	for(const auto& entry : cases)
	{
		align(UAlignView::kFitInParentKeepRatio, entry.child);
		EXPECT_EQ(first->getFrameRect(), entry.fitted);
		window->removeAllViews();
	}
	// Resizing the view fits the child again.
	UAlignView* view = align(UAlignView::kFitInParentKeepRatio | UAlignView::kHCenter, Rect(0, 0, 200, 100));
	// The height of 50 now limits the 2:1 child to 100 × 50, and centring puts it at (200 - 100) /
	// 2 = 50.
	view->setRect(Rect(0, 0, 200, 50), false);
	EXPECT_EQ(first->getFrameRect(), Rect(50, 0, 150, 50));
}

TEST_F(AlignViewTest, HiddenWhileClippedGrowingAndTwoChildren)
{
	UAlignView* view = align(UAlignView::kHideClipped, Rect(10, 10, 50, 50));
	EXPECT_TRUE(first->isOpen());
	// The right edge at 120 passes the view's 100, and being partly outside is enough to close the
	// child. Moving it back inside opens it again without any other call.
	view->setChildViewRect(first, Rect(80, 10, 120, 50), true);
	EXPECT_FALSE(first->isOpen()) << "partly outside";
	view->setChildViewRect(first, Rect(50, 10, 90, 50), true);
	EXPECT_TRUE(first->isOpen());
	Rect anything(-5, -5, 3, 3);
	// A rectangle that starts outside the view is accepted and comes back unchanged.
	EXPECT_TRUE(view->constrainRect(anything));
	EXPECT_EQ(anything, Rect(-5, -5, 3, 3));
	window->removeAllViews();

	// Each axis grows on its own and does not shrink: the width follows the child to 150, while
	// the height stays 100 although the child needs only 40.
	view = align(UAlignView::kResizeToChild, Rect(0, 0, 150, 40));
	EXPECT_EQ(view->getFrameRect(), Rect(0, 0, 150, 100));
	window->removeAllViews();

	view = align(UAlignView::kHAdjust, Rect(0, 0, 30, 20));
	// The second child comes with an empty rectangle and is given what the first leaves: from x =
	// 30 to the right edge, over the full height. A resize works this out again and keeps the
	// first child's width.
	PaintView* second = add(view, Rect(), "second");
	EXPECT_EQ(second->getFrameRect(), Rect(30, 0, 100, 100));
	view->setRect(Rect(0, 0, 120, 60), false);
	EXPECT_EQ(second->getFrameRect(), Rect(30, 0, 120, 60));
	PaintView* third = add(view, Rect(1, 2, 3, 4), "third");
	EXPECT_EQ(third->getFrameRect(), Rect(1, 2, 3, 4)) << "a third child ends the mode";
	window->removeAllViews();

	view = align(UAlignView::kVAdjust, Rect(0, 0, 30, 20));
	second = add(view, Rect(), "second");
	EXPECT_EQ(second->getFrameRect(), Rect(0, 20, 100, 100));

	view->setGroup("tools");
	EXPECT_TRUE(view->isInGroup("tools"));
	EXPECT_FALSE(view->isInGroup("other"));
}

TEST_F(AlignViewTest, RelativeAttachKeepsEdgesAtTheirFractions)
{
	using R = URelativeAttachView;
	auto* view = new URelativeAttachView(Rect(0, 0, 200, 100), R::kLeft | R::kRight);
	window->addView(view);
	// The fractions are taken when the child is added: 50 / 200 and 150 / 200.
	PaintView* child = add(view, Rect(50, 10, 150, 90), "child");
	EXPECT_FLOAT_EQ(view->getLeft(), 0.25f);
	EXPECT_FLOAT_EQ(view->getRight(), 0.75f);
	for(int32 width : {400, 100, 37})
	{
		// Edges are computed from the stored fractions and cut to whole pixels: at width 37, 9.25
		// becomes 9 and 27.75 becomes 27. Top and bottom are not attached and stay at 10 and 90.
		view->setRect(Rect(0, 0, width, 100), false);
		EXPECT_EQ(child->getFrameRect(), Rect(int32(width * 0.25f), 10, int32(width * 0.75f), 90)) << width;
	}
	window->removeAllViews();

	// Top and bottom; a view without height keeps fractions of 0.
	view = new URelativeAttachView(Rect(0, 0, 100, 0), R::kTop | R::kBottom);
	window->addView(view);
	child = add(view, Rect(0, 10, 10, 20), "child");
	EXPECT_FLOAT_EQ(view->getTop(), 0.0f);
	// With both fractions at 0 the edges land on 0 × 80 = 0, so the child loses its height instead
	// of going back to 10 and 20.
	view->setRect(Rect(0, 0, 100, 80), false);
	EXPECT_EQ(child->getFrameRect(), Rect(0, 0, 10, 0));
}

TEST_F(AlignViewTest, TheSkinMakesBoth)
{
	UIWizard wizard;
	IPtr<ViewCreationTesting::RecordingController> skinController = owned(new ViewCreationTesting::RecordingController);
	// The size attribute holds left, top, width and height, not two corners: the inner view of the
	// second element spans 50 to 150 in a parent 200 wide, which gives the 0.25 and 0.75 checked
	// below.
	ASSERT_TRUE(wizard.parseDescription(
	    "<skin><templates><template name='t' size='0,0,300,300'>"
	    "<align style='hcenter vcenter' group='g' size='0,0,100,100'><view size='0,0,40,20'/></align>"
	    "<relativeattach attach='left right' size='100,0,200,100'><view size='50,0,100,50'/></relativeattach>"
	    "</template></templates></skin>"));
	IPtr<UView> root = owned(wizard.createView("t", skinController, nullptr));
	ASSERT_NE(root, nullptr);
	ASSERT_EQ(root->getChildCount(), 2);
	auto* aligned = castTo<UAlignView>(root->getChild(0));
	ASSERT_NE(aligned, nullptr);
	EXPECT_EQ(aligned->getStyle(), UAlignView::kHCenter | UAlignView::kVCenter);
	EXPECT_TRUE(aligned->isInGroup("g"));
	ASSERT_EQ(aligned->getChildCount(), 1);
	EXPECT_EQ(aligned->getChild(0)->getFrameRect(), Rect(30, 40, 70, 60));
	auto* relative = castTo<URelativeAttachView>(root->getChild(1));
	ASSERT_NE(relative, nullptr);
	EXPECT_FLOAT_EQ(relative->getLeft(), 0.25f);
	EXPECT_FLOAT_EQ(relative->getRight(), 0.75f);
}

} // namespace Quillmark::ViewTesting
