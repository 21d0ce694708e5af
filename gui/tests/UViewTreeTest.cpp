/*
 * Checks the tree that views form: when a view counts as open, how children are reached and
 * removed, how points and visible areas pass through the ancestors, and who owns what when views
 * are copied or destroyed. Some trees hang under the fixture's window, others under a free root
 * held by an IPtr, where the lack of a window or the end of the root matters. add() gives back a
 * plain pointer to a child that its parent keeps.
 */
#include "gui/skin/IController.h"
#include "gui/tests/ViewTestSupport.h"

using namespace Quillmark;
using namespace Quillmark::ViewTesting;

namespace {

// Adds nothing to ViewTest; it gives these tests a suite name of their own.
class ViewTreeTest : public ViewTest
{
};

TEST_F(ViewTreeTest, ANewViewIsOpenButNotInAnOpenTreeUntilUnderAWindow)
{
	IPtr<UView> free = owned(new UView(Rect(0, 0, 10, 10), u"free"));
	// The flag is the view's own state and isOpen() the outcome: that also needs a window above,
	// which neither this view nor its child has.
	EXPECT_EQ(free->getFlags(), uint32(UView::kOpen));
	EXPECT_FALSE(free->isOpen());
	PaintView* child = add(free, Rect(0, 0, 5, 5));
	EXPECT_FALSE(child->isOpen());
	EXPECT_EQ(child->getWindow(), nullptr);

	PaintView* inWindow = add(window, Rect(0, 0, 5, 5));
	EXPECT_TRUE(inWindow->isOpen());
	EXPECT_TRUE(inWindow->isAttached());
	EXPECT_EQ(inWindow->getWindow(), window.get());
}

TEST_F(ViewTreeTest, ChildAccessOutsideTheRangeAnswersNothing)
{
	PaintView* a = add(window, Rect(0, 0, 5, 5), "a");
	PaintView* b = add(window, Rect(0, 0, 5, 5), "b");
	EXPECT_EQ(window->getChild(-1), nullptr);
	EXPECT_EQ(window->getChild(2), nullptr);
	EXPECT_EQ(window->getChildIndex(nullptr), -1);
	EXPECT_EQ(window->getChildIndex(window), -1);
	EXPECT_EQ(window->getNextChild(a), b);
	EXPECT_EQ(window->getNextChild(b), nullptr);
	EXPECT_EQ(window->prevView(b), a);
	EXPECT_EQ(window->prevView(a), nullptr);
	EXPECT_EQ(a->getDepth(), 1u);
	EXPECT_TRUE(window->isParentOf(a));
	EXPECT_FALSE(a->isParentOf(a));
	// A view cannot become a child of its own descendant, nor be listed twice.
	EXPECT_FALSE(a->addView(static_cast<UView*>(window)));
	EXPECT_FALSE(window->addView(static_cast<UView*>(a)));
	EXPECT_EQ(window->getChildCount(), 2);
}

TEST_F(ViewTreeTest, ViewsAskTheirParentsForTheirController)
{
	class ControlledRoot : public UView
	{
	public:
		// Only the root answers with a controller of its own. The grandchild, two levels down,
		// gets it through child; nothing above the window has one, so the window answers null.
		IController* getController() const override { return controller.get(); }
		IPtr<FController> controller = owned(new FController);
	};
	IPtr<ControlledRoot> root = owned(new ControlledRoot);
	auto* child = new PaintView(Rect(0, 0, 5, 5), "child");
	root->addView(IPtr<UView>(owned(static_cast<UView*>(child))));
	PaintView* grandchild = add(child, Rect(0, 0, 2, 2));
	EXPECT_EQ(grandchild->getController(), static_cast<IController*>(root->controller.get()));
	EXPECT_EQ(window->getController(), nullptr);
}

TEST_F(ViewTreeTest, AttachFlagsAreReplacedNotAdded)
{
	UView view;
	view.setAttachFlags(0xa00);
	view.setFlag(UView::kMarked, true);
	// Shares no bit with 0xa00, so adding would give 0xf00. kMarked lies outside the attach bits
	// and must survive the replacement.
	view.setAttachFlags(0x500);
	EXPECT_EQ(view.getAttachFlags(), 0x500u);
	EXPECT_TRUE(view.hasFlag(UView::kMarked));
}

TEST_F(ViewTreeTest, RemovingTheCurrentChildInsideALoopGoesOnWithTheNext)
{
	PaintView* views[4];
	for(int i = 0; i < 4; i++)
		views[i] = add(window, Rect(0, 0, 5, 5), std::to_string(i).c_str());
	std::vector<std::string> seen;
	for(UI::ChildWalker walker(window->getCore()->children); !walker.done(); walker.advance())
	{
		auto* view = static_cast<PaintView*>(UView::ofCore(walker.current()));
		seen.push_back(view->label);
		if(view == views[1])
		{
			// The walker still stands on this child when it is removed and released, so advancing
			// must not depend on it; "2" and "3" are visited all the same. The label was read
			// beforehand.
			window->removeView(view);
			view->release();
		}
	}
	EXPECT_EQ(seen, (std::vector<std::string>{"0", "1", "2", "3"}));
	EXPECT_EQ(window->getChildCount(), 3);
}

TEST_F(ViewTreeTest, WindowOffsetLeavesOutTheRootFrameOrigin)
{
	PaintView* outer = add(window, Rect(10, 20, 110, 120));
	outer->setInsets(2, 3, 0, 0);
	PaintView* inner = add(outer, Rect(5, 5, 50, 50));
	// Outer origin (10, 20), outer insets (2, 3) and inner origin (5, 5) add up to (17, 28).
	EXPECT_EQ(inner->getWindowOffset(), Point(17, 28));

	struct Conversion
	{
		void (UView::*convert)(Point&) const;
		Point expected;
	};
	// Each conversion starts from (1, 1). The parent step adds 5, the window step (17, 28), and
	// the screen step a further 100 both ways: 1 + 17 + 100 = 118. Inner has no insets, so its
	// frame and local results agree.
	const Conversion conversions[] = {
	    {&UView::localToParent, {6, 6}},    {&UView::parentToLocal, {-4, -4}}, {&UView::frameToParent, {6, 6}},
	    {&UView::parentToFrame, {-4, -4}},  {&UView::localToWindow, {18, 29}}, {&UView::windowToLocal, {-16, -27}},
	    {&UView::frameToWindow, {18, 29}},  {&UView::localToScreen, {118, 129}}, {&UView::screenToLocal, {-116, -127}},
	};
	for(const Conversion& c : conversions)
	{
		Point p(1, 1);
		(inner->*c.convert)(p);
		EXPECT_EQ(p, c.expected);
	}
	Geometry::Point precise{1.5, 1.5};
	inner->localToScreen(precise);
	EXPECT_EQ(precise, (Geometry::Point{118.5, 129.5}));
}

TEST_F(ViewTreeTest, VisibleRectsAreClippedByEveryAncestor)
{
	PaintView* outer = add(window, Rect(10, 10, 60, 60));
	PaintView* inner = add(outer, Rect(40, -5, 80, 30));
	// In inner's own coordinates: outer is 50 wide and inner starts at 40, leaving 0 to 10; the 5
	// rows above outer's top are cut, leaving 5 to 35.
	EXPECT_EQ(inner->getVisibleClientRect(), Rect(0, 5, 10, 35));
	EXPECT_EQ(inner->getVisibleFrameRect(), Rect(0, 5, 10, 35));
	EXPECT_TRUE(inner->isPointInVisibleFrame(Point(9, 5)));
	// The right edge is exclusive: 9 is inside, 10 is not.
	EXPECT_FALSE(inner->isPointInVisibleFrame(Point(10, 5)));
	PaintView* outside = add(outer, Rect(60, 0, 70, 10));
	Rect visible;
	EXPECT_FALSE(outside->getVisibleClientRect(visible));
	EXPECT_TRUE(visible.isEmpty());
}

TEST_F(ViewTreeTest, ACopyHasItsOwnCoreAndStartsDetached)
{
	PaintView* original = add(window, Rect(5, 6, 25, 36), "original");
	original->setName(u"named");
	original->setTipExID("tip");
	IPtr<UView> copy = owned(new UView(*original));
	EXPECT_EQ(copy->getParent(), nullptr);
	EXPECT_FALSE(copy->isAttached());
	// With a shared core, resizing or destroying the copy, both tried below, would reach the
	// original.
	EXPECT_NE(copy->getCore(), original->getCore());
	EXPECT_EQ(copy->getFrameRect(), original->getFrameRect());
	EXPECT_STREQ(copy->getTipExID(), "tip");
	copy->setRect(Rect(0, 0, 1, 1), true);
	EXPECT_EQ(original->getFrameRect(), Rect(5, 6, 25, 36));
	copy.reset();
	EXPECT_EQ(original->getFrameRect(), Rect(5, 6, 25, 36));
	EXPECT_EQ(window->getChild(0), original);

	IPtr<CmObject> cloned = owned(original->clone());
	ASSERT_TRUE(cloned);
	EXPECT_NE(static_cast<UView*>(cloned.get())->getCore(), original->getCore());
}

TEST_F(ViewTreeTest, FrameRectStoresKeepDoublesAndCacheTruncatedEdges)
{
	UView view;
	view.setFrameRect(Geometry::Rect{{0.7, 0}, {10.6, 5}});
	EXPECT_EQ(view.getPreciseFrameRect(), (Geometry::Rect{{0.7, 0}, {10.6, 5}}));
	// Truncated, not rounded. The second pair is a size, and the right edge is 0 + 10, not the 11
	// that 0.7 + 10.6 would give.
	EXPECT_EQ(view.getFrameRect(), Rect(0, 0, 10, 5));
	// Edges that leave the int32 range saturate.
	view.setFrameRect(Geometry::Rect{{3e9, -3e9}, {1e10, 1}});
	EXPECT_EQ(view.getFrameRect().left, std::numeric_limits<int32>::max());
	EXPECT_EQ(view.getFrameRect().top, std::numeric_limits<int32>::min());
	EXPECT_EQ(view.getFrameRect().right, std::numeric_limits<int32>::max());
}

TEST_F(ViewTreeTest, DestroyingAParentReleasesItsChildrenAndSaysDestroyed)
{
	IPtr<UView> parent = owned(new UView(Rect(0, 0, 10, 10), nullptr));
	auto* child = new PaintView(Rect(0, 0, 5, 5), "child");
	// A second reference: the parent takes over the first and drops it when it dies, and the child
	// must outlive that for the check on getParent().
	IPtr<UView> keep(child);
	parent->addView(child);
	NoticeLog log;
	parent->addViewListener(&log);
	parent.reset();
	EXPECT_EQ(child->getParent(), nullptr);
	EXPECT_EQ(log.notices, std::vector<std::string>{"destroyed"});
}

} // namespace
