// The fly view: the child's rectangle along the path, the position from the view's own
// extent (also when full and collapsed extents agree), the trigger's animation on a test clock,
// the registered creator and the one child it takes.

#include "ValueTestSupport.h"
#include "ViewTestSupport.h"

#include "base/values/IntValue.h"
#include "gui/UAnimator.h"
#include "gui/appui/core/AppCreatorRegistry.h"
#include "gui/values/FloatValue.h"
#include "gui/views/UFlyView.h"

#include <gtest/gtest.h>

namespace Quillmark::ViewTesting {

class FlyViewTest : public ViewTest
{
protected:
	void SetUp() override
	{
		ViewTest::SetUp();
		UAnimator::setClock([this] { return time; });
	}
	void TearDown() override
	{
		UAnimator::setClock(nullptr);
		ViewTest::TearDown();
	}
	void runUntil(uint64 milliseconds)
	{
		while(time < milliseconds)
		{
			time = std::min<uint64>(time + UAnimator::kTickMilliseconds, milliseconds);
			UAnimator::instance()->tick();
			Testing::deliverDeferred();
		}
	}
	// A fly view with the creator's settings and one child, in the window.
	UFlyView* makeFly(int32 flags = UFlyView::kVertical, int32 fullExtent = 260)
	{
		auto* fly = new UFlyView(Point(17, 17), Point(130, 130), fullExtent, Point(0, 0), Point(0, 80), double(0.7f),
		                         Point(20, 80), flags);
		child = new PaintView(Rect(), "child");
		EXPECT_TRUE(fly->addView(child));
		window->addView(fly);
		return fly;
	}
	uint64 time = 1000;
	PaintView* child = nullptr;
};

TEST_F(FlyViewTest, TheCreatorsPathPlacesTheChild)
{
	ASSERT_TRUE(UFlyView::registerAppViews());
	AppUI::ViewCreator creator = AppUI::getAppViewCreator("FlyView");
	ASSERT_TRUE(creator);
	AppUI::AppViewNode node;
	IPtr<UView> made = owned(creator(AppUI::CreatorParams(&node, nullptr)));
	auto* fly = castTo<UFlyView>(made.get());
	ASSERT_NE(fly, nullptr);
	EXPECT_EQ(fly->getFrameRect(), Rect(0, 0, 100, 100));
	auto* first = new PaintView(Rect(5, 5, 60, 60), "first");
	ASSERT_TRUE(fly->addView(first));
	EXPECT_EQ(first->getFrameRect(), Rect(0, 0, 17, 17)) << "the start size";
	IPtr<UView> second = owned(static_cast<UView*>(new PaintView(Rect(), "second")));
	EXPECT_FALSE(fly->addView(second.get())) << "a second child is refused";
	EXPECT_EQ(fly->getChildCount(), 1);

	const struct
	{
		double position;
		Rect rect;
	} cases[] = {
	    {0, Rect(0, 0, 17, 17)},       {0.35, Rect(0, 40, 56, 96)},    {0.7, Rect(0, 79, 96, 175)},
	    {0.85, Rect(10, 79, 122, 191)}, {1, Rect(20, 80, 150, 210)},
	};
	for(const auto& c : cases)
	{
		EXPECT_EQ(fly->flyRect(c.position), c.rect) << c.position;
		fly->setPosition(c.position);
		EXPECT_EQ(first->getFrameRect(), c.rect) << c.position;
	}

	// The curve passes the middle point's pull halfway.
	IPtr<UFlyView> curve = owned(new UFlyView(Point(10, 10), Point(10, 10), 100, Point(0, 0), Point(100, 0), 0.5,
	                                          Point(100, 100), UFlyView::kCurve));
	EXPECT_EQ(curve->flyRect(0.5), Rect(75, 25, 85, 35));
	// A split at either end leaves the single other segment.
	IPtr<UFlyView> atStart = owned(new UFlyView(Point(10, 10), Point(10, 10), 100, Point(0, 0), Point(50, 0), 0,
	                                            Point(50, 50), 0));
	EXPECT_EQ(atStart->flyRect(0.5), Rect(50, 25, 60, 35));
	IPtr<UFlyView> atEnd = owned(new UFlyView(Point(10, 10), Point(10, 10), 100, Point(0, 0), Point(50, 0), 1,
	                                          Point(50, 50), 0));
	EXPECT_EQ(atEnd->flyRect(0.5), Rect(25, 0, 35, 10));
}

TEST_F(FlyViewTest, TheViewsExtentDrivesThePositionEvenWithoutARange)
{
	// Collapsed at 100 high (its first client rect), full at 260.
	UFlyView* fly = makeFly();
	fly->setRect(Rect(0, 0, 100, 100), false);
	ASSERT_EQ(fly->getCollapsedExtent(), 100);
	fly->setRect(Rect(0, 0, 100, 180), false);
	EXPECT_DOUBLE_EQ(fly->getSizePosition(), 0.5);
	EXPECT_EQ(child->getFrameRect(), fly->flyRect(0.5));
	fly->setRect(Rect(0, 0, 100, 400), false);
	EXPECT_DOUBLE_EQ(fly->getSizePosition(), 1.0) << "clamped";
	fly->setRect(Rect(0, 0, 100, 20), false);
	EXPECT_DOUBLE_EQ(fly->getSizePosition(), 0.0);
	EXPECT_EQ(child->getFrameRect(), Rect(0, 0, 17, 17));
	window->removeAllViews();

	// A view whose first client rect already has the full extent (a layout giving it 260 at
	// once) has no range: below it the position is 0, from it on 1.
	fly = makeFly(UFlyView::kVertical, 100);
	fly->setRect(Rect(0, 0, 100, 100), false);
	ASSERT_EQ(fly->getCollapsedExtent(), 100);
	fly->setRect(Rect(0, 0, 100, 80), false);
	EXPECT_DOUBLE_EQ(fly->getSizePosition(), 0.0);
	EXPECT_EQ(child->getFrameRect(), Rect(0, 0, 17, 17));
	fly->setRect(Rect(0, 0, 100, 100), false);
	EXPECT_DOUBLE_EQ(fly->getSizePosition(), 1.0);
	EXPECT_EQ(child->getFrameRect(), Rect(20, 80, 150, 210));
}

TEST_F(FlyViewTest, TheTriggerAnimatesThePosition)
{
	IPtr<Binding::IntValue> trigger = owned(new Binding::IntValue(0, 1));
	UFlyView* fly = makeFly(UFlyView::kTrigger);
	fly->setValue(trigger);
	ASSERT_NE(fly->getPositionValue(), nullptr);
	EXPECT_EQ(fly->getTrigger(), trigger.get());
	trigger->setValue(1);
	Testing::deliverDeferred();
	EXPECT_TRUE(UAnimator::isAnimating(fly));
	runUntil(1200);
	EXPECT_NEAR(fly->getPositionValue()->getNormalized(), 0.5, 0.05);
	runUntil(1400);
	EXPECT_FLOAT_EQ(fly->getPositionValue()->getNormalized(), 1.0f);
	EXPECT_EQ(child->getFrameRect(), Rect(20, 80, 150, 210));
	EXPECT_FALSE(UAnimator::isAnimating(fly));

	// A lone trigger switched off leaves the child.
	trigger->setValue(0);
	Testing::deliverDeferred();
	EXPECT_FALSE(UAnimator::isAnimating(fly));
	runUntil(2000);
	EXPECT_EQ(child->getFrameRect(), Rect(20, 80, 150, 210));
	window->removeAllViews();

	// Both ways: off flies back; the view's end stops a running animation.
	fly = makeFly(UFlyView::kTriggerBothWays);
	fly->setValue(trigger);
	trigger->setValue(1);
	Testing::deliverDeferred();
	runUntil(2400);
	trigger->setValue(0);
	Testing::deliverDeferred();
	runUntil(2800);
	EXPECT_EQ(child->getFrameRect(), Rect(0, 0, 17, 17));
	trigger->setValue(1);
	Testing::deliverDeferred();
	runUntil(2900);
	ASSERT_TRUE(UAnimator::isAnimating(fly));
	IPtr<UFlyView> held = owned(fly);
	ASSERT_TRUE(window->removeView(fly));
	EXPECT_FALSE(UAnimator::isAnimating(fly));
	held.reset();
	runUntil(3400);
}

TEST_F(FlyViewTest, APositionValueMovesTheChild)
{
	IPtr<Binding::FloatValue> position = owned(new Binding::FloatValue(0, 1));
	UFlyView* fly = makeFly(0);
	fly->setValue(position);
	position->setNormalized(0.35f);
	Testing::deliverDeferred();
	EXPECT_EQ(child->getFrameRect(), fly->flyRect(position->getNormalized()));
	// With a value bound, the view's extent no longer moves the child.
	const Rect placed = child->getFrameRect();
	fly->setRect(Rect(0, 0, 400, 400), false);
	EXPECT_EQ(child->getFrameRect(), placed);
}

} // namespace Quillmark::ViewTesting
