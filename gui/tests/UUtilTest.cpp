/*
 * Checks the view helpers: callbacks on attach and destroy, focus on attach, a reverse child walk,
 * rectangle growth, size limits and template creation. The views are hung into the fixture's
 * window where a helper depends on being attached, and effects are read from counters, frames,
 * dirty rectangles or reference counts. The template test also replaces the description held by
 * the shared wizard, so it puts an empty one back at the end.
 */
#include "gui/skin/IController.h"
#include "gui/skin/UIDescription.h"
#include "gui/skin/UIWizard.h"
#include "gui/tests/ViewTestSupport.h"

#include "gui/view/URowColumn.h"
#include "gui/view/UUtil.h"
#include "ui/context/Focusable.h"

using namespace Quillmark;
using namespace Quillmark::ViewTesting;

namespace {

class UUtilTest : public ViewTest
{
};

TEST_F(UUtilTest, AttachProceduresRunOnceOrEveryTime)
{
	for(bool once : {true, false})
	{
		IPtr<UView> view = owned(new UView(Rect(0, 0, 10, 10), nullptr));
		int runs = 0;
		// The view is attached twice below, so a procedure registered with once set runs 1 time
		// and the other runs 2 times.
		UUtil::doOnAttach(view, [&runs] { runs++; }, once);
		window->addView(view.get());
		window->removeView(view);
		window->addView(view.get());
		EXPECT_EQ(runs, once ? 1 : 2);
		window->removeView(view);
	}
	bool destroyed = false;
	IPtr<UView> view = owned(new UView);
	UUtil::doOnDestroy(view, [&destroyed] { destroyed = true; });
	view.reset();
	EXPECT_TRUE(destroyed);
	// A null view is accepted and the procedure is dropped; running it would fail the test.
	UUtil::doOnAttach(nullptr, [] { FAIL(); });
}

TEST_F(UUtilTest, FocusOnAttach)
{
	UI::FocusableAdapter focusable;
	focusable.setFocusEnabled(true);
	auto* view = new PaintView(Rect(0, 0, 10, 10), "focus");
	// Set before attaching, since the focus is requested at the moment the view enters the window.
	view->focusable = &focusable;
	UUtil::focusViewOnAttach(view);
	window->addView(static_cast<UView*>(view));
	EXPECT_EQ(desktop->getDesktopFocusView(), view);
}

TEST_F(UUtilTest, ReverseWalkStopsWhenAskedAndSurvivesRemovals)
{
	for(const char* label : {"a", "b", "c", "d"})
		add(window, Rect(0, 0, 5, 5), label);
	std::vector<std::string> seen;
	// The order is d, c, a: while c is visited, b at index 1 and c itself go away, and the walk
	// must carry on with a rather than with a stale index. Answering false at a ends it, and a and
	// d remain.
	UUtil::forEachChildReverse(window, [this, &seen](UView* child) {
		auto* view = static_cast<PaintView*>(child);
		seen.push_back(view->label);
		if(view->label == "c")
		{
			// Remove this one and the one below it.
			UView* below = window->getChild(1);
			window->removeView(below);
			below->release();
			window->removeView(child);
			child->release();
		}
		return view->label != "a";
	});
	EXPECT_EQ(seen, (std::vector<std::string>{"d", "c", "a"}));
	EXPECT_EQ(window->getChildCount(), 2);
}

TEST_F(UUtilTest, GrowByInsetsSaturates)
{
	Rect rect(0, 0, 10, 10);
	// The two horizontal amounts are added before the fraction is dropped: 10 + 1.5 + 2.7 = 14.2
	// gives 14, whereas cutting them singly would give 13. The origin stays where it is.
	UUtil::growByInsets(rect, 1.5, -0.0, 2.7, 3);
	EXPECT_EQ(rect, Rect(0, 0, 14, 13));
	UUtil::growByInsets(rect, 1e300, 0, 1e300, 0);
	EXPECT_EQ(rect.right, std::numeric_limits<int32>::max());
}

TEST_F(UUtilTest, ConstrainedFrameRect)
{
	PaintView* plain = add(window, Rect(5, 5, 25, 25));
	Rect frame;
	// False means that no limit changed the frame, yet the output still receives the view's own
	// frame.
	EXPECT_FALSE(UUtil::getConstrainedFrameRect(plain, frame));
	EXPECT_EQ(frame, Rect(5, 5, 25, 25));

	PaintView* limited = add(window, Rect(5, 5, 25, 25));
	add(limited, Rect(0, 0, 5, 5));
	UI::SizeLimits limits;
	limits.minSize = {30, 25};
	// The limits are written straight into the core and marked valid. The 20 by 20 frame then
	// grows to the minimum of 30 by 25 from its fixed corner, so it ends at 35 and 30.
	limited->getCore()->effectiveLimits = limits;
	limited->getCore()->limitsValid = 1;
	EXPECT_TRUE(UUtil::getConstrainedFrameRect(limited, frame));
	EXPECT_EQ(frame, Rect(5, 5, 35, 30));
}

TEST_F(UUtilTest, UpdateLayoutNeedsALayoutContainer)
{
	PaintView* view = add(window, Rect(5, 5, 25, 25));
	window->clearDirtyRects();
	UUtil::updateLayout(view);
	EXPECT_EQ(window->getDirtyRects().count(), 0u);
	EXPECT_EQ(view->getFrameRect(), Rect(5, 5, 25, 25));
}

TEST_F(UUtilTest, TemplateViewsKeepTheirControllerAlive)
{
	UIWizard* wizard = UIWizard::getInstance();
	ASSERT_TRUE(wizard->parseDescription("<skin><templates><template name='panel' size='0,0,40,20'>"
	                                     "<view name='inner' size='0,0,10,10'/></template></templates></skin>"));
	IPtr<FController> controller = owned(new FController);
	const int32 before = controller->getRefCount();
	EXPECT_EQ(UUtil::createTemplateViewWithController("panel", nullptr), nullptr);
	EXPECT_EQ(UUtil::createTemplateViewWithController("absent", controller), nullptr);
	EXPECT_EQ(controller->getRefCount(), before) << "no view, no reference kept";

	// What the template's views hold of the controller themselves.
	UView* plain = UIWizard::collapseSingleChildContainer(wizard->createView("panel", controller, nullptr));
	ASSERT_NE(plain, nullptr);
	const int32 heldByViews = controller->getRefCount() - before;
	plain->release();

	UView* view = UUtil::createTemplateViewWithController("panel", controller);
	ASSERT_NE(view, nullptr);
	EXPECT_EQ(controller->getRefCount(), before + heldByViews + 1) << "one more for the view's whole life";
	view->release();
	EXPECT_EQ(controller->getRefCount(), before) << "the view gave its reference back when it ended";
	// The wizard instance is shared, so the 'panel' template would otherwise stay available to
	// later tests.
	IPtr<UIDescription> empty = owned(new UIDescription);
	wizard->setDescription(empty);
}

} // namespace
