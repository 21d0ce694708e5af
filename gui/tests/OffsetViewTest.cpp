// The offset view pans its children together by two values, from the skin's "uoffsetview".

#include "ValueTestSupport.h"
#include "ViewCreationSupport.h"

#include "gui/skin/UIWizard.h"
#include "gui/values/FloatValue.h"
#include "gui/views/UOffsetView.h"
#include "ui/context/ViewListeners.h"

#include <gtest/gtest.h>

namespace Quillmark::ViewTesting {

namespace OffsetViewTesting {

// Checks where two normalized values put the children of a UOffsetView: along each axis the
// content is shifted by the value times the room left, which is the view's size less the
// content's. The children here count their moves, so a test can also tell that nothing was
// shifted, which the final position alone would not show. Changes of a value arrive as deferred
// messages, so the tests deliver them before they look at a frame.
class MoveCounter : public UView
{
public:
	explicit MoveCounter(const Rect& frame) : UView(frame, nullptr) {}
	void onMoved() override
	{
		moves++;
		UView::onMoved();
	}
	int32 moves = 0;
};

} // namespace OffsetViewTesting

using namespace OffsetViewTesting;

// Holds the two values and the children of the view made last; each call of make replaces both
// pointers.
class OffsetViewTest : public ViewTest
{
protected:
	// A 100 × 50 offset view with content of 40 × 20 at (0, 0) in two children.
	UOffsetView* make(Binding::Value* x, Binding::Value* y, int32 style, int32 contentWidth = 40, int32 contentHeight = 20)
	{
		auto* view = new UOffsetView(Rect(0, 0, 100, 50), x, y, style);
		// The children stand side by side: by default one is 20 × 20 and the other 20 × 10, so
		// only together do they span 40 × 20. A view that measured just one of them would shift by
		// the wrong room.
		first = new MoveCounter(Rect(0, 0, contentWidth / 2, contentHeight));
		second = new MoveCounter(Rect(contentWidth / 2, 0, contentWidth, contentHeight / 2));
		view->addView(first);
		view->addView(second);
		window->addView(view);
		return view;
	}
	// Shared by the views a test makes in turn; a value keeps its position from one view to the
	// next.
	IPtr<Binding::FloatValue> x = owned(new Binding::FloatValue(0, 1));
	IPtr<Binding::FloatValue> y = owned(new Binding::FloatValue(0, 1));
	MoveCounter* first = nullptr;
	MoveCounter* second = nullptr;
};

TEST_F(OffsetViewTest, TheValuesPlaceTheContentBetweenTheEdges)
{
	make(x, y, 0);
	const struct
	{
		float x, y;
		Rect first;
	} cases[] = {
	    {0, 0, Rect(0, 0, 20, 20)},
	    {1, 1, Rect(60, 30, 80, 50)},
	    {0.5f, 0.25f, Rect(30, 7, 50, 27)},
	    {0, 1, Rect(0, 30, 20, 50)},
	};
	for(const auto& entry : cases)
	{
		// From the left top each time: the shift is truncated toward zero from where the
		// content stands.
		x->setNormalized(0);
		y->setNormalized(0);
		Testing::deliverDeferred();
		x->setNormalized(entry.x);
		// Delivered between the two changes, so the shift along x is done before the one along y
		// begins.
		Testing::deliverDeferred();
		y->setNormalized(entry.y);
		Testing::deliverDeferred();
		// The room is 100 - 40 = 60 across and 50 - 20 = 30 down. For 0.5 and 0.25 that gives 30
		// and 7.5, cut to 7.
		EXPECT_EQ(first->getFrameRect(), entry.first) << entry.x << "," << entry.y;
		EXPECT_EQ(second->getFrameRect().left, entry.first.right) << "the children move together";
	}

	// The same position again moves nothing.
	const int32 moves = first->moves;
	x->setNormalized(0);
	x->setNormalized(0);
	Testing::deliverDeferred();
	// Sends a message though the value is the same, so the view itself has to find that there is
	// nothing to shift.
	x->changed(1);
	Testing::deliverDeferred();
	EXPECT_EQ(first->moves, moves);
}

TEST_F(OffsetViewTest, InvertedNoValuesAndContentAsLargeAsTheView)
{
	// Only x is bound, so the content keeps its top at 0 while it goes to 100 - 40 = 60 across.
	make(x, nullptr, UOffsetView::kInvertX);
	x->setNormalized(0);
	Testing::deliverDeferred();
	EXPECT_EQ(first->getFrameRect(), Rect(60, 0, 80, 20)) << "inverted, 0 is against the right edge";
	window->removeAllViews();

	make(nullptr, nullptr, 0);
	EXPECT_EQ(first->getFrameRect(), Rect(0, 0, 20, 20));
	EXPECT_EQ(first->moves, 0) << "without values nothing moves";
	window->removeAllViews();

	// Content of the view's own size leaves no room, 100 - 100 and 50 - 50, so each position gives
	// a shift of 0 and no child is moved.
	make(x, y, 0, 100, 50);
	for(float position : {0.0f, 0.3f, 1.0f})
	{
		x->setNormalized(position);
		y->setNormalized(position);
		Testing::deliverDeferred();
		EXPECT_EQ(first->getFrameRect(), Rect(0, 0, 50, 50)) << position;
	}
	EXPECT_EQ(first->moves, 0);
	window->removeAllViews();

	// Larger content starts at a negative position.
	make(x, nullptr, 0, 300, 20);
	x->setNormalized(1);
	Testing::deliverDeferred();
	// The room is 100 - 300 = -200. At 1 the content starts at -200 and its right edge, 300 - 200,
	// meets the view's at 100.
	EXPECT_EQ(first->getFrameRect().left, -200);
}

TEST_F(OffsetViewTest, TheSkinCreatesItWithItsValuesAndStyle)
{
	// The creator has to be registered before the skin's class name can be turned into a view.
	ASSERT_TRUE(UOffsetView::registerSkinCreator());
	UIWizard wizard;
	IPtr<ViewCreationTesting::RecordingController> skinController = owned(new ViewCreationTesting::RecordingController);
	// Only "px" is added; the skin also names "missing", and the view is created all the same.
	skinController->addValue("px");
	ASSERT_TRUE(wizard.parseDescription("<skin><templates><template name='t' size='0,0,200,100'>"
	                                    "<control class='uoffsetview' xvalue='px' yvalue='missing' size='0,0,100,50' "
	                                    "style='invert-yvalue'/></template></templates></skin>"));
	IPtr<UView> root = owned(wizard.createView("t", skinController, nullptr));
	ASSERT_NE(root, nullptr);
	ASSERT_EQ(root->getChildCount(), 1);
	auto* view = castTo<UOffsetView>(root->getChild(0));
	ASSERT_NE(view, nullptr);
	EXPECT_EQ(view->getXValue(), skinController->values["px"]);
	EXPECT_EQ(view->getStyle(), UOffsetView::kInvertY);
	EXPECT_EQ(view->getFrameRect(), Rect(0, 0, 100, 50));

	IPtr<UOffsetView> copy = owned(static_cast<UOffsetView*>(view->clone()));
	// The original goes first, so the copy is asked for its value without it.
	root.reset();
	EXPECT_EQ(copy->getXValue(), skinController->values["px"]) << "the copy holds the value itself";
}

} // namespace Quillmark::ViewTesting
