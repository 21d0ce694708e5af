// The aspect-ratio view: requests corrected to the ratio of the first size (the side that leads,
// rounding, saturation, a start without a size), the side a live resize of its window fixes,
// the window it listens to as it moves between windows and goes, and its skin type.

#include "platform/headless/tests/HeadlessTestSupport.h"

#include "gui/appui/core/AppCreatorRegistry.h"
#include "gui/appui/views/AspectRatioView.h"
#include "gui/skin/UIWizard.h"
#include "ui/platform/IWindowPeer.h"

#include <gtest/gtest.h>

#include <limits>

namespace Quillmark::AppUI::Views {

namespace {

// The saturation cases expect this as a coordinate, not as a length: from a left edge of 100 the
// right edge stops at kMax, so the width there is kMax - 100.
constexpr int32 kMax = std::numeric_limits<int32>::max();

// A parent whose window can be made to differ from the one its view was attached in.
class RehomedParent : public UView
{
public:
	using UView::UView;
	UWindow* getWindow() const override { return rehomed ? answer : UView::getWindow(); }
	// Changes nothing but the answer of getWindow(). The view tree stays as it is and no child is
	// told, so a child attached earlier still believes in the window it was attached in.
	void rehome(UWindow* window)
	{
		rehomed = true;
		answer = window;
	}

private:
	// Kept apart from the answer because null is a valid answer too: after rehome(nullptr) the
	// parent reports no window instead of falling back to UView.
	bool rehomed = false;
	UWindow* answer = nullptr;
};

// The parent takes a reference of its own, and gives it back.
void put(UView* parent, UView* child)
{
	// A failed ASSERT in a helper leaves the helper and not the test, so the steps after a failed
	// put() or take() still run.
	ASSERT_TRUE(parent->addView(IPtr<UView>(child)));
}
void take(UView* parent, UView* child)
{
	// Checked ahead of the release: if the removal fails, the parent still holds its reference,
	// and releasing it here would take away one that is in use.
	ASSERT_TRUE(parent->removeView(child));
	child->release();
}

} // namespace

TEST(AppUIAspectRatioView, RequestsFollowTheLeadingSide)
{
	struct Case
	{
		const char* what;
		Rect start;
		// Begins a live resize before the request, so that the side that changed more leads. The
		// saturation rows need it: from 2000000000 by 1 the request changes just the height, to
		// 1001, and the width that follows exceeds int32. Outside a live resize the wide view's
		// width would lead.
		bool live;
		Rect request;
		// The view's shape picks the leading side, not the request's. A 40 by 30 view asked for 10
		// by 45 keeps the width, and 10 * 30 / 40 = 7.5 becomes 8, so the bottom is 5 + 8 = 13. A
		// 10 by 20 view asked for 30 by 25 keeps the height, and 12.5 becomes 13, so the right
		// edge is -30 + 13 = -17.
		Rect result;
	} cases[] = {
	    {"a move passes", Rect(0, 0, 200, 100), false, Rect(10, 10, 210, 110), Rect(10, 10, 210, 110)},
	    {"an empty request passes", Rect(0, 0, 200, 100), false, Rect(0, 0, 0, 50), Rect(0, 0, 0, 50)},
	    {"the wider side leads", Rect(0, 0, 200, 100), false, Rect(0, 0, 300, 100), Rect(0, 0, 300, 150)},
	    {"a square's height leads", Rect(0, 0, 100, 100), false, Rect(0, 0, 101, 120), Rect(0, 0, 120, 120)},
	    {"7.5 rounds up", Rect(0, 0, 40, 30), false, Rect(5, 5, 15, 50), Rect(5, 5, 15, 13)},
	    {"12.5 rounds up", Rect(0, 0, 10, 20), false, Rect(-30, 0, 0, 25), Rect(-30, 0, -17, 25)},
	    {"a fitting request is kept", Rect(0, 0, 200, 100), false, Rect(0, 0, 400, 200), Rect(0, 0, 400, 200)},
	    {"a wide view's width saturates", Rect(0, 0, 2000000000, 1), true, Rect(100, 0, 2000000100, 1001),
	     Rect(100, 0, kMax, 1001)},
	    {"a tall view's height saturates", Rect(0, 0, 1, 2000000000), true, Rect(0, 100, 1001, 2000000100),
	     Rect(0, 100, 1001, kMax)},
	};
	for(const Case& c : cases)
	{
		// Each row needs a new view, since a view keeps the ratio of its first size.
		IPtr<AspectRatioView> view = owned(new AspectRatioView(c.start));
		if(c.live)
			view->beginLiveResize();
		// constrainRect() writes its correction into the argument, so the row's own request must
		// stay untouched for the comparison. It returns true when it had nothing to correct.
		Rect rect = c.request;
		EXPECT_EQ(view->constrainRect(rect), c.result == c.request) << c.what;
		EXPECT_EQ(rect, c.result) << c.what;
	}
}

TEST(AppUIAspectRatioView, TheRatioIsTakenOnceFromASizeWithBothSides)
{
	for(const Rect& start : {Rect(0, 0, 100, 0), Rect(0, 0, 0, 50)})
	{
		IPtr<AspectRatioView> view = owned(new AspectRatioView(start));
		Rect rect(0, 0, 200, 50);
		EXPECT_TRUE(view->constrainRect(rect)) << "no ratio yet: the request passes";
		EXPECT_EQ(rect, Rect(0, 0, 200, 50));
		EXPECT_EQ(view->getRatio(), 0);

		// The first size with both sides: 100 / 50 fixes the ratio at 2, and a width of 300 then
		// gives a height of 150.
		view->setFrameRect(Rect(0, 0, 100, 50));
		rect = Rect(0, 0, 300, 50);
		EXPECT_FALSE(view->constrainRect(rect));
		EXPECT_EQ(rect, Rect(0, 0, 300, 150));
		EXPECT_EQ(view->getRatio(), 2);
		// Sizes of another shape later keep it.
		view->setFrameRect(Rect(0, 0, 100, 100));
		// The frame is now square, so the height leads as in the square case above, but the width
		// still comes from the old ratio: 300 * 2 = 600. A ratio taken again from 100 by 100 would
		// give 300.
		rect = Rect(0, 0, 100, 300);
		view->constrainRect(rect);
		EXPECT_EQ(rect, Rect(0, 0, 600, 300));
	}

	IPtr<AspectRatioView> view = owned(new AspectRatioView(Rect(0, 0, 40, 30)));
	view->beginLiveResize();
	Rect rect(0, 0, 80, 30);
	// This call makes the choice of side that the copy is checked for: the width grows by 40 and
	// the height by nothing, so the width leads. The view's own frame stays 40 by 30, as
	// constrainRect() changes just its argument.
	view->constrainRect(rect);
	IPtr<AspectRatioView> copy = owned(castTo<AspectRatioView>(view->clone()));
	ASSERT_TRUE(copy);
	EXPECT_DOUBLE_EQ(copy->getRatio(), 4.0 / 3.0);
	EXPECT_TRUE(copy->isLiveResizing());
	EXPECT_TRUE(copy->isSideChosen());
	EXPECT_FALSE(copy->isHeightLeading());
	EXPECT_EQ(copy->getFrameRect(), Rect(0, 0, 40, 30));
	EXPECT_STREQ(copy->isA(), "AspectRatioView");
	for(const char* name : {"AspectRatioView", "UView", "CmObject", "FObject"})
		EXPECT_TRUE(copy->isTypeOf(name)) << name;
	// With false the name is compared with the object's own class and the bases are left out.
	EXPECT_FALSE(copy->isTypeOf("UView", false));
}

class AppUIAspectRatioViewTest : public HeadlessTesting::HeadlessTest
{
protected:
	void TearDown() override
	{
		// Windows are closed and their references dropped before the base class tears down the
		// headless platform they live on. One that is no longer live is skipped, as it must not be
		// closed twice.
		for(IPtr<UWindow>& shown : windows)
			if(shown->isWindowLive())
				shown->closeAndRelease();
		windows.clear();
		HeadlessTest::TearDown();
	}
	UWindow* openWindow(int32 x)
	{
		IPtr<UWindow> made = owned(new UWindow(Rect(x, 100, x + 300, 300), 0, u"aspect"));
		made->open();
		windows.push_back(made);
		// The raw pointer stays valid for the whole test because the list holds a reference until
		// TearDown().
		return made.get();
	}
	// The user's drag of the window's size as the platform reports it.
	void sizing(UWindow* target, bool begin)
	{
		UI::Platform::IWindowPeer* peer = platformOf(*target)->getPeer();
		ASSERT_TRUE(peer);
		begin ? peer->onSizingBegin() : peer->onSizingEnd();
	}
	std::vector<IPtr<UWindow>> windows;
};

TEST_F(AppUIAspectRatioViewTest, ALiveResizeFixesTheLeadingSideUntilItEnds)
{
	UWindow* first = openWindow(100);
	auto* view = new AspectRatioView(Rect(0, 0, 200, 100));
	first->addView(view);
	EXPECT_EQ(view->getListenedWindow(), first);

	sizing(first, true);
	EXPECT_TRUE(view->isLiveResizing());
	// The height changes more than the width, so it leads, although the view is wider.
	Rect rect(0, 0, 210, 130);
	EXPECT_FALSE(view->constrainRect(rect));
	EXPECT_EQ(rect, Rect(0, 0, 260, 130));
	EXPECT_TRUE(view->isHeightLeading());
	// Judged afresh, this request changes the width alone and would become 300 by 150. The choice
	// made by the first request holds until the resize ends, so a height of 100 brings the width
	// back to 200.
	rect = Rect(0, 0, 300, 100);
	view->constrainRect(rect);
	EXPECT_EQ(rect, Rect(0, 0, 200, 100)) << "only the width asked for, the height still leads";

	sizing(first, false);
	EXPECT_FALSE(view->isLiveResizing());
	EXPECT_FALSE(view->isSideChosen());
	EXPECT_FALSE(view->isHeightLeading());
	rect = Rect(0, 0, 300, 100);
	view->constrainRect(rect);
	EXPECT_EQ(rect, Rect(0, 0, 300, 150));

	// A tie goes to the height.
	sizing(first, true);
	// Both sides grow by 20 from 200 by 100. The height leads, giving 120 * 2 = 240; a leading
	// width would have given 220 by 110.
	rect = Rect(0, 0, 220, 120);
	view->constrainRect(rect);
	EXPECT_EQ(rect, Rect(0, 0, 240, 120));
	sizing(first, false);
}

TEST_F(AppUIAspectRatioViewTest, TheViewLeavesTheWindowItRegisteredWith)
{
	UWindow* first = openWindow(100);
	UWindow* second = openWindow(500);
	IPtr<AspectRatioView> view = owned(new AspectRatioView(Rect(0, 0, 200, 100)));
	put(first, view.get());
	take(first, view.get());
	put(second, view.get());
	EXPECT_EQ(view->getListenedWindow(), second);
	sizing(first, true);
	EXPECT_FALSE(view->isLiveResizing()) << "the first window no longer tells it";
	sizing(first, false);
	sizing(second, true);
	EXPECT_TRUE(view->isLiveResizing());
	sizing(second, false);

	// Its parent answers another window, or none, by the time the view leaves.
	for(UWindow* elsewhere : {second, static_cast<UWindow*>(nullptr)})
	{
		auto* parent = new RehomedParent(Rect(0, 0, 300, 200), nullptr);
		first->addView(parent);
		IPtr<AspectRatioView> inside = owned(new AspectRatioView(Rect(0, 0, 200, 100)));
		put(parent, inside.get());
		EXPECT_EQ(inside->getListenedWindow(), first);
		// From here a lookup through the parent finds the second window or none, while the view is
		// still registered with the first. Leaving has to use the remembered window, or the sizing
		// call below would still reach the view.
		parent->rehome(elsewhere);
		take(parent, inside.get());
		EXPECT_EQ(inside->getListenedWindow(), nullptr);
		sizing(first, true);
		EXPECT_FALSE(inside->isLiveResizing());
		sizing(first, false);
		ASSERT_TRUE(first->removeView(parent));
		parent->release();
	}

	// Moved on and gone: neither window calls it any more.
	take(second, view.get());
	put(first, view.get());
	take(first, view.get());
	put(second, view.get());
	take(second, view.get());
	// Drops the last reference. The loop below has no expectation of its own: a registration left
	// in either window would make it call a destroyed view.
	view.reset();
	for(UWindow* shown : {first, second})
	{
		sizing(shown, true);
		sizing(shown, false);
	}
}

TEST_F(AppUIAspectRatioViewTest, TheSkinTypeMakesTheViewOverTheNodesRectangleOnly)
{
	ASSERT_TRUE(AspectRatioView::registerWithUIWizard());
	UIWizard wizard;
	ASSERT_TRUE(wizard.parseDescription("<skin><templates><template name='t' size='0,0,300,200'>"
	                                    "<aspect-ratio-view name='Kept' size='10,20,160,120' tooltip='tip'>"
	                                    "<view size='0,0,50,50'/></aspect-ratio-view>"
	                                    "</template></templates></skin>"));
	IPtr<UView> root = owned(wizard.createView("t", nullptr, nullptr));
	ASSERT_TRUE(root);
	ASSERT_EQ(root->getChildCount(), 1);
	auto* view = castTo<AspectRatioView>(root->getChild(0));
	ASSERT_TRUE(view);
	// The node's size holds the origin, width and height, while Rect holds edges: 10 + 160 = 170
	// and 20 + 120 = 140.
	EXPECT_EQ(view->getFrameRect(), Rect(10, 20, 170, 140));
	// No request has been corrected yet, so the ratio is still 0 although 160 by 120 has both
	// sides.
	EXPECT_EQ(view->getRatio(), 0);
	EXPECT_EQ(view->getTooltipText().length(), 0) << "the creator applies nothing else of the node";
	EXPECT_EQ(view->getChildCount(), 1);

	UWindow* shown = openWindow(100);
	// The view sits one level below the root, so this checks that attaching and detaching a whole
	// tree reaches it.
	put(shown, root.get());
	EXPECT_EQ(view->getListenedWindow(), shown);
	take(shown, root.get());
	EXPECT_EQ(view->getListenedWindow(), nullptr);
}

} // namespace Quillmark::AppUI::Views
