/*
 * Checks the two strategies that give a zone its scrolling. The default one puts children into a
 * clipper view, places bars beside it, links them to the values of an inner scroll view and hands
 * wheel messages to whichever bar is open. The overlay one places nothing itself and changes the
 * style of the scroll view it finds in the zone. Control passes from the zone to its strategy, and
 * a strategy listens to its values, so the tests also cover which of them may end first.
 */
#include "ZoneViewTestSupport.h"

#include "base/FMessage.h"
#include "base/values/IntValue.h"
#include "gui/app/UController.h"
#include "gui/controls/UControl.h"
#include "gui/view/UScrollView.h"
#include "gui/zones/ZoneViewScrollbarDefaultStrategy.h"
#include "gui/zones/ZoneViewScrollerOverlayStrategy.h"

namespace Quillmark::ZoneTesting {
namespace {

using ZoneViews::ZoneViewClipperView;
using ZoneViews::ZoneViewScrollbarDefaultStrategy;
using ZoneViews::ZoneViewScrollerOverlayStrategy;

// A bar handed in by code: remembers the wheel messages it is given.
class RecordingBar : public UControl
{
public:
	RecordingBar(Binding::Value* value) : UControl(Rect(0, 0, 10, 10), nullptr, value, 0) {}
	// Returns 1 to mark the wheel as taken and keeps the distance it received, so a change of sign
	// on the way shows. Other messages go to the base class.
	int32 notify(FMessage* message) override
	{
		if(message && message->nameEquals("Wheel"))
		{
			wheels++;
			distance = message->getFloat("Distance");
			return 1;
		}
		return UControl::notify(message);
	}
	int32 wheels = 0;
	double distance = 0;
};

class ZoneScrollingTest : public ZoneWindowTest
{
protected:
	void SetUp() override
	{
		ZoneWindowTest::SetUp();
		// The modifiers belong to one controller for the whole process. They are cleared before
		// and after each test, so a key set by one cannot steer the wheel in the next.
		UController::instance().setModifiers(0);
	}
	void TearDown() override
	{
		UController::instance().setModifiers(0);
		ZoneWindowTest::TearDown();
	}
	// A zone 200 x 150 without borders or insets (client = frame) with a default strategy.
	TestZone* zoneWith(int32 scrollers, UView* parent = nullptr)
	{
		// With a parent the new zone's reference goes to that parent; without one it stays with
		// the caller, who wraps it in owned() or adds the zone to a window later.
		auto* zone = new TestZone(Rect(0, 0, 200, 150), ZoneViews::kNoHorizontalInset);
		zone->setScrollerStrategy(Core::ReferencePtr<ZoneViews::IZoneViewScrollerStrategy>::adopt(
		                              new ZoneViewScrollbarDefaultStrategy(scrollers))
		                              .get());
		if(parent)
			parent->addView(zone);
		return zone;
	}
	// The cast is unchecked and holds for zones built by zoneWith(), which installs this class.
	static ZoneViewScrollbarDefaultStrategy* strategyOf(ZoneViews::ZoneViewBase* zone)
	{
		return static_cast<ZoneViewScrollbarDefaultStrategy*>(zone->getScrollerStrategy());
	}
	// The range starts at 0, so a maximum of 0 leaves nothing to scroll.
	static IPtr<Binding::IntValue> rangeValue(int32 max)
	{
		return owned(new Binding::IntValue(0, max));
	}
};

TEST_F(ZoneScrollingTest, WithoutBarsChildrenGoIntoTheZoneAndTheWheelIsNotTaken)
{
	UWindow* window = openWindow();
	TestZone* zone = zoneWith(0, window);
	auto* child = new UView(Rect(0, 0, 20, 20), nullptr);
	zone->addView(child);
	EXPECT_EQ(zone->getFirstChild(), child);
	EXPECT_EQ(strategyOf(zone)->getClipper(), nullptr);
	FMessage wheel("Wheel");
	EXPECT_EQ(strategyOf(zone)->handleWheel(&wheel), 0);
	EXPECT_EQ(strategyOf(zone)->handleWheel(nullptr), 0);
	EXPECT_TRUE(zone->removeView(child));
	child->release();
}

TEST_F(ZoneScrollingTest, ABottomBarLiesTwoBelowAContentAreaThatEndsTenAboveTheBottom)
{
	UWindow* window = openWindow();
	TestZone* zone = zoneWith(ZoneViews::kScrollerBottomEdge, window);
	ZoneViewScrollbarDefaultStrategy* strategy = strategyOf(zone);
	ZoneViewClipperView* clipper = strategy->getClipper();
	ASSERT_NE(clipper, nullptr);
	const Rect client = zone->getClientBounds();
	// With a client area of 200 x 150 the clipper is 140 high. The bar takes 142 to 150, which
	// leaves the gap of two.
	EXPECT_EQ(clipper->getFrameRect(), Rect(0, 0, client.right, client.bottom - 10));
	EXPECT_EQ(clipper->getAttachFlags(), uint32(UView::kAttachMask));

	// Children go into the clipper, and a scroll view's horizontal value becomes the zone's.
	auto* content = new UView(Rect(0, 0, 400, 300), nullptr);
	auto* scroll = new UScrollView(Rect(0, 0, 150, 100), content, UScrollView::kHScroll | UScrollView::kVScroll, 0);
	zone->addView(scroll);
	EXPECT_EQ(scroll->getParent(), clipper);
	// The very same value object is shared, so moving the bar scrolls the inner view without any
	// copying between them.
	EXPECT_EQ(strategy->getHScrollValue(), scroll->getHScrollValue());
	EXPECT_EQ(strategy->getVScrollValue(), nullptr) << "no right bar: the vertical value stays the scroll view's";

	UView* bar = strategy->getHScrollBar();
	ASSERT_NE(bar, nullptr) << "made as a \"scroll-bar\" control";
	EXPECT_EQ(bar->getParent(), zone) << "beside the clipper, not in it";
	EXPECT_EQ(bar->getFrameRect(), Rect(0, client.bottom - 8, client.right, client.bottom));
	EXPECT_EQ(bar->getAttachFlags(), uint32(UView::kAttachLeft | UView::kAttachRight | UView::kAttachBottom));
	EXPECT_EQ(static_cast<UControl*>(bar)->getValue(), scroll->getHScrollValue());
	// The child is taken out through the zone although the clipper is its parent, so callers need
	// not know where it was placed.
	EXPECT_TRUE(zone->removeView(scroll));
	scroll->release();
}

TEST_F(ZoneScrollingTest, AnAutoBarIsOpenOnlyWhileItsValueNeedsScrolling)
{
	UWindow* window = openWindow();
	TestZone* zone = zoneWith(ZoneViews::kScrollerBottomEdgeAuto | ZoneViews::kScrollerRightEdgeAuto, window);
	ZoneViewScrollbarDefaultStrategy* strategy = strategyOf(zone);
	IPtr<Binding::IntValue> flat = rangeValue(0);
	IPtr<Binding::IntValue> tall = rangeValue(500);
	const Rect client = zone->getClientBounds();

	zone->setHScrollValue(flat.get());
	ASSERT_NE(strategy->getHScrollBar(), nullptr);
	EXPECT_EQ(strategy->getContentRect(), client) << "the flat value takes no room";
	// The second update closes the bar of a value that needs no scrolling.
	zone->setHScrollValue(nullptr);
	zone->setHScrollValue(flat.get());
	EXPECT_FALSE(strategy->getHScrollBar()->isOpen());
	EXPECT_EQ(strategy->getClipper()->getFrameRect(), client);

	// An edit-state notice of the value updates its bar: a range appeared.
	flat->setMax(300);
	// Changing the maximum is followed by an explicit notice. The strategy reacts to that, opens
	// the bar and makes the clipper 10 lower.
	flat->FObject::changed(Binding::Value::kEditStateChanged);
	EXPECT_TRUE(strategy->getHScrollBar()->isOpen());
	EXPECT_EQ(strategy->getClipper()->getFrameRect(), Rect(0, 0, client.right, client.bottom - 10));

	zone->setVScrollValue(tall.get());
	zone->setVScrollValue(nullptr);
	zone->setVScrollValue(tall.get());
	UView* vertical = strategy->getVScrollBar();
	ASSERT_NE(vertical, nullptr);
	EXPECT_TRUE(vertical->isOpen());
	// Both bars take their room: 200 x 150 becomes 190 x 140. The vertical bar covers 192 to 200
	// and ends at 140 like the clipper, so the two bars do not meet in the corner.
	EXPECT_EQ(strategy->getClipper()->getFrameRect(), Rect(0, 0, client.right - 10, client.bottom - 10));
	EXPECT_EQ(strategy->getVScrollBarRect(), Rect(client.right - 8, 0, client.right, client.bottom - 10));
}

TEST_F(ZoneScrollingTest, TheWheelGoesToTheOpenBarsByModifierAndTheHorizontalOneMayInvertIt)
{
	UWindow* window = openWindow();
	IPtr<TestZone> zone = owned(zoneWith(0));
	ZoneViewScrollbarDefaultStrategy* strategy = strategyOf(zone.get());
	IPtr<Binding::IntValue> h = rangeValue(100);
	IPtr<Binding::IntValue> v = rangeValue(100);
	// Open bars lie in a window; these stand anywhere in it.
	IPtr<RecordingBar> hBar(new RecordingBar(h.get()));
	IPtr<RecordingBar> vBar(new RecordingBar(v.get()));
	window->addView(hBar.get());
	window->addView(vBar.get());
	strategy->setHScrollBar(hBar.get());
	strategy->setVScrollBar(vBar.get());
	ASSERT_EQ(strategy->getHScrollBar(), hBar.get());
	// Handing in a bar also makes its value the strategy's.
	ASSERT_EQ(strategy->getHScrollValue(), h.get());

	FMessage wheel("Wheel");
	wheel.setFloat("Distance", 3.0);
	wheel.setInt("InvertDeltaForHScroll", 1);
	EXPECT_EQ(zone->notify(&wheel), 1);
	EXPECT_EQ(hBar->wheels, 1) << "no modifier: horizontal";
	EXPECT_EQ(hBar->distance, 3.0) << "both bars open: not inverted";
	// The Option key turns the wheel to the vertical bar.
	UController::instance().setModifiers(UKeyCode::kOption);
	EXPECT_EQ(zone->notify(&wheel), 1);
	EXPECT_EQ(vBar->wheels, 1);

	// Option is still held, but the vertical bar is no longer open, so the message falls to the
	// horizontal one. As the single open bar it honours the request in the message, and 3.0
	// arrives as -3.0.
	vBar->close();
	EXPECT_EQ(zone->notify(&wheel), 1);
	EXPECT_EQ(hBar->wheels, 2);
	EXPECT_EQ(hBar->distance, -3.0) << "the horizontal bar alone inverts on request";
	hBar->close();
	// No bar is open any more, and the zone reports the wheel as not taken.
	EXPECT_EQ(zone->notify(&wheel), 0);

	// A second bar handed in while one is there clears the member, and the new value makes
	// the zone a bar of its own.
	strategy->setHScrollBar(vBar.get());
	EXPECT_EQ(strategy->getHScrollValue(), v.get());
	ASSERT_NE(strategy->getHScrollBar(), nullptr);
	EXPECT_NE(strategy->getHScrollBar(), vBar.get());
	EXPECT_EQ(strategy->getHScrollBar()->getParent(), zone.get());
	strategy->setHScrollBar(nullptr);
	EXPECT_EQ(strategy->getHScrollValue(), nullptr);
}

TEST_F(ZoneScrollingTest, OneDirectionLeavesTheInnerScrollViewItsOtherDirectionAndItsWheel)
{
	UWindow* window = openWindow();
	// Built without a parent, so that the scroll view goes in before the zone reaches the window.
	// The values are compared on both sides of that step.
	TestZone* zone = zoneWith(ZoneViews::kScrollerBottomEdge | ZoneViews::kScrollerOneDirection);
	auto* scroll =
	    new UScrollView(Rect(0, 0, 150, 100), new UView(Rect(0, 0, 400, 300), nullptr), UScrollView::kHScroll | UScrollView::kVScroll, 0);
	zone->addView(scroll);
	// The scroll view has a vertical value at this point, which makes the null further down a
	// result of the attachment.
	ASSERT_NE(scroll->getVScrollValue(), nullptr);
	window->addView(zone);
	EXPECT_EQ(strategyOf(zone)->getHScrollValue(), scroll->getHScrollValue());
	EXPECT_EQ(scroll->getVScrollValue(), nullptr) << "shares the horizontal direction, gives up the vertical one";
}

TEST_F(ZoneScrollingTest, AStrategyAndItsValuesMayEndInEitherOrder)
{
	// The strategy first: the value must not call its freed receiver.
	IPtr<Binding::IntValue> value = rangeValue(10);
	{
		// The inner scope ends the zone and its strategy while the value lives on. The two notices
		// after it would reach freed memory if the strategy had not signed off.
		IPtr<TestZone> zone = owned(zoneWith(ZoneViews::kScrollerBottomEdge));
		zone->setHScrollValue(value.get());
	}
	value->setValue(5);
	value->FObject::changed(Binding::Value::kEditStateChanged);
	value.reset();

	// A value that reports its end is forgotten.
	IPtr<TestZone> zone = owned(zoneWith(ZoneViews::kScrollerBottomEdge));
	IPtr<Binding::IntValue> ending = rangeValue(10);
	zone->setHScrollValue(ending.get());
	// The end is announced by hand while the test still holds the value, so the strategy's answer
	// can be checked without touching a dead object.
	ending->FObject::changed(FObject::kDestroyed);
	EXPECT_EQ(strategyOf(zone.get())->getHScrollValue(), nullptr);
}

TEST_F(ZoneScrollingTest, TheOverlayStrategyStylesTheScrollViewAndOutlivesItsWindow)
{
	UWindow* window = openWindow();
	auto* zone = new TestZone(Rect(0, 0, 200, 150), 0);
	// The test keeps its own reference, which is what lets the strategy live on after the zone and
	// the window are gone.
	auto strategy = Core::ReferencePtr<ZoneViewScrollerOverlayStrategy>::adopt(
	    new ZoneViewScrollerOverlayStrategy(ZoneViews::kScrollerOverlay | ZoneViews::kScrollerRightEdge));
	zone->setScrollerStrategy(strategy.get());
	// Narrow content: the horizontal bar, once gone, is not needed again.
	auto* scroll = new UScrollView(Rect(0, 0, 150, 100), new UView(Rect(0, 0, 100, 300), nullptr), UScrollView::kHScroll, 0);
	zone->addView(scroll);
	EXPECT_EQ(scroll->getParent(), zone) << "the overlay strategy places no child";
	window->addView(zone);
	ASSERT_EQ(strategy->getScrollView(), scroll);
	EXPECT_EQ(strategy->getScrollViewWindow(), window);
	// The scroll view was made with kHScroll alone. That bit is gone now, and kVScroll, which
	// nobody passed in, is there.
	const uint64 style = scroll->getStyle();
	EXPECT_FALSE(style & UScrollView::kHScroll) << "right edge only: the horizontal bar goes";
	for(uint64 bit : {UScrollView::kVScroll, UScrollView::kOverlayScrollbars, UScrollView::kAutoHideHorizontal,
	                  UScrollView::kAutoHideVertical})
		EXPECT_TRUE(style & bit) << bit;
	FMessage wheel("Wheel");
	// The answer 0 leaves the wheel to the scroll view, which does its own scrolling here.
	EXPECT_EQ(strategy->handleWheel(&wheel), 0);

	// The window closes first; the strategy, held here, ends afterwards.
	zoneWindow->closeAndRelease();
	zoneWindow.reset();
	// The strategy has let go of the window when it closed, so ending the strategy afterwards does
	// not reach back to it.
	EXPECT_EQ(strategy->getScrollViewWindow(), nullptr);
	strategy = nullptr;
}

} // namespace
} // namespace Quillmark::ZoneTesting
