// Scroll values, the scroll client and the scroll view: bars that come and go, ranges, moving
// the client on value changes, the wheel, keys and scrolling a rect into view.

#include "ViewTestSupport.h"

#include "base/FMessage.h"
#include "base/UpdateHandler.h"
#include "gui/menus/UKeyCode.h"
#include "gui/view/UScheme.h"
#include "gui/view/UScrollView.h"
#include "gui/UAnimator.h"
#include "gui/app/UController.h"
#include "gui/views/UOverlayView.h"
#include "platform/host/RunLoop.h"

#include <cmath>
#include <limits>

namespace Quillmark {

namespace {

// A scheme that makes plain views for scroll bars, so that bars can be counted and placed.
class BarScheme : public UScheme
{
public:
	BarScheme() { resetToDefaults(); }
	UView* createControl(int32 kind, const Rect& rect, int32 orientation, Binding::Value*, const char16*) override
	{
		if(kind != 4)
			return nullptr;
		auto* bar = new UView(rect, orientation == 0 ? u"hbar" : u"vbar");
		return bar;
	}
};

// A client of rows 10 points high, each filled with its own colour, that logs its messages.
class RowsView : public UView
{
public:
	RowsView(int32 width, int32 rows) : UView(Rect(0, 0, width, rows * 10), nullptr) {}

	static uint32 rowColour(int32 row) { return 0xFF000000u | uint32((row * 7) & 0xFF) << 8 | uint32(row & 0xFF); }

	int32 draw(const Rect& updateRect) override
	{
		GTK::PortDevice port(this);
		for(int32 row = 0; row * 10 < getHeight(); ++row)
		{
			port.setBrush(GTK::Brush(GTK::Color(rowColour(row))));
			port.fillRect(Rect(0, row * 10, getWidth(), row * 10 + 10));
		}
		return UView::draw(updateRect);
	}
	int32 notify(FMessage* message) override
	{
		messages.push_back(message->getName());
		if(message->nameEquals("UpdateSize"))
			sizes.push_back({int32(message->getInt("OldSizeX")), int32(message->getInt("OldSizeY")),
			                 int32(message->getInt("NewSizeX")), int32(message->getInt("NewSizeY"))});
		return 0;
	}

	std::vector<std::string> messages;
	std::vector<Rect> sizes;
};

// Values announce their changes later, from the update pass: run it now.
void deliverChanges()
{
	if(UpdateHandler* handler = UpdateHandler::instance(true))
		handler->triggerDeferredUpdates();
}

int64 attributeInt(const UView& view, const char8* key)
{
	auto* attribute = view.find(key);
	return attribute ? attribute->getInt() : -1;
}

double attributeFloat(const UView& view, const char8* key)
{
	auto* attribute = view.find(key);
	return attribute ? attribute->getFloat() : -1.0;
}

class ScrollViewTest : public ViewTesting::ViewTest
{
protected:
	// A scroll view at (0, 0, width, height) in the window over a rows client.
	UScrollView* addScrollView(uint64 style, int32 width, int32 height, int32 clientWidth, int32 rows)
	{
		client = new RowsView(clientWidth, rows);
		auto* view = new UScrollView(Rect(0, 0, width, height), client, style, 0);
		window->addView(view);
		return view;
	}

	IPtr<FMessage> wheel(double distance, int32 axis = 1)
	{
		IPtr<FMessage> message = owned(new FMessage("Wheel"));
		message->setFloat("Distance", distance);
		message->setInt("Axis", axis);
		return message;
	}

	RowsView* client = nullptr;
};

class ScrollValueWatcher : public CmObject
{
public:
	void update(CmObject*, int32 message) override { messages.push_back(message); }
	std::vector<int32> messages;
};

class EvenSteps : public IScrollStepProvider
{
public:
	int32 snap(int32 position, int32 direction) override
	{
		const int32 down = position - position % 4;
		return direction == kNext ? down + 4 : direction == kPrevious ? down : (position % 4 >= 2 ? down + 4 : down);
	}
};

} // namespace

TEST(ScrollValueTest, PositionsStepsAndSnapping)
{
	IPtr<UScrollValue> value = owned(new UScrollValue);
	EXPECT_EQ(value->getMax(), 0);
	EXPECT_EQ(value->getPageSize(), -1);
	value->setMax(100);
	value->setValue(2);
	ScrollValueWatcher watcher;
	value->addDependent(&watcher);

	// A fraction within the same integer value only announces a change.
	value->setPosition(2.5);
	deliverChanges();
	EXPECT_EQ(value->getValue(), 2);
	EXPECT_DOUBLE_EQ(value->getPosition(), 2.5);
	EXPECT_EQ(watcher.messages, std::vector<int32>{1});
	value->setPosition(7.25);
	EXPECT_EQ(value->getValue(), 7);
	// Not a number is not taken; a huge one clamps instead of overflowing.
	value->setPosition(std::nan(""));
	EXPECT_DOUBLE_EQ(value->getPosition(), 7.25);
	value->setPosition(1e300);
	EXPECT_EQ(value->getValue(), 100);

	value->setLineStep(0);
	value->setPageStep(-5);
	EXPECT_EQ(value->getLineStep(), 1);
	EXPECT_EQ(value->getPageStep(), 1);
	value->setValue(500);
	EXPECT_EQ(value->getValue(), 100);
	EXPECT_DOUBLE_EQ(value->getPosition(), 100.0);
	EXPECT_EQ(value->constrainPosition(-3.5), 0);
	EXPECT_EQ(value->constrainPosition(42.9), 42);

	EvenSteps steps;
	value->setStepProvider(&steps);
	value->setValue(10);
	EXPECT_EQ(value->getValue(), 12);
	EXPECT_EQ(value->getLineStep(), 4);

	IPtr<UScrollValue> copy = owned(static_cast<UScrollValue*>(value->clone()));
	EXPECT_EQ(copy->getValue(), 12);
	EXPECT_TRUE(copy->isTypeOf("Binding::IntValue"));
	value->removeDependent(&watcher);
}

TEST_F(ScrollViewTest, RowsMoveUnderTheScrolledArea)
{
	UScrollView* view = addScrollView(UScrollView::kVScroll, 100, 50, 85, 100);
	// The default scheme's bar is the drawn one, bound to the view's value.
	ASSERT_NE(view->getVScrollBar(), nullptr);
	EXPECT_STREQ(view->getVScrollBar()->isA(), "UCustomScrollBar");
	EXPECT_DOUBLE_EQ(view->getVisibleWidth(), 85);
	EXPECT_DOUBLE_EQ(view->getVisibleHeight(), 50);
	auto* value = static_cast<UScrollValue*>(view->getVScrollValue());
	EXPECT_EQ(value->getMax(), 1000 - 50);
	EXPECT_EQ(value->getPageSize(), 50);
	EXPECT_EQ(value->getPageStep(), 45);
	EXPECT_EQ(value->getLineStep(), 10);

	view->setVScrollPosition(35);
	deliverChanges();
	EXPECT_EQ(client->getFrameRect().top, -35);
	GTK::Bitmap rendered(300, 200, 0, 1.0);
	ViewTesting::renderWindow(*window, rendered);
	EXPECT_EQ(ViewTesting::pixelOf(rendered, 10, 0), RowsView::rowColour(3));
	EXPECT_EQ(ViewTesting::pixelOf(rendered, 10, 5), RowsView::rowColour(4));
	EXPECT_EQ(ViewTesting::pixelOf(rendered, 10, 49), RowsView::rowColour(8));

	// Scroll steps count rows: the range is in rows, the client moves by whole rows.
	view->setScrollSteps(-1, 10);
	deliverChanges();
	EXPECT_EQ(value->getMax(), 95);
	view->setVScrollPosition(7);
	deliverChanges();
	EXPECT_EQ(client->getFrameRect().top, -70);
}

TEST_F(ScrollViewTest, RangesWithAStepOverAnEmptyClient)
{
	UScrollView* view = addScrollView(UScrollView::kVScroll, 100, 50, 85, 0);
	view->setScrollSteps(10, 10);
	auto* value = static_cast<UScrollValue*>(view->getVScrollValue());
	// An empty client would divide by zero: one unit, one visible.
	EXPECT_EQ(value->getPageSize(), 1);
	EXPECT_EQ(value->getMax(), 0);
}

TEST_F(ScrollViewTest, AutohideBarsFollowTheClientSize)
{
	BarScheme scheme;
	UScheme::ScopedCurrent current(&scheme);
	const uint64 style = UScrollView::kHScroll | UScrollView::kVScroll | UScrollView::kAutoHideHorizontal |
	                     UScrollView::kAutoHideVertical;
	// 100 × 50 with rows of 100 wide: exactly as wide, and short enough: no bars.
	UScrollView* exact = addScrollView(style, 100, 50, 100, 3);
	EXPECT_EQ(exact->getHScrollBar(), nullptr);
	EXPECT_EQ(exact->getVScrollBar(), nullptr);
	EXPECT_DOUBLE_EQ(exact->getVisibleHeight(), 50);

	// One point wider: a horizontal bar, whose room makes the 40-high client too tall.
	UScrollView* wider = addScrollView(style, 100, 50, 101, 4);
	ASSERT_NE(wider->getHScrollBar(), nullptr);
	ASSERT_NE(wider->getVScrollBar(), nullptr);
	// Drawn bars float in overlays.
	ASSERT_NE(wider->getHScrollOverlay(), nullptr);
	EXPECT_EQ(wider->getHScrollOverlay()->getFrameRect(), Rect(0, 35, 85, 50));
	EXPECT_EQ(wider->getVScrollOverlay()->getFrameRect(), Rect(85, 0, 100, 35));
	EXPECT_EQ(wider->getVScrollBar()->getFrameRect(), Rect(0, 0, 15, 35));
	EXPECT_DOUBLE_EQ(wider->getVisibleWidth(), 85);
	EXPECT_DOUBLE_EQ(wider->getVisibleHeight(), 35);

	// Clearing the vertical axis puts the client back at y 0 and its value at 0.
	wider->setVScrollPosition(3);
	deliverChanges();
	EXPECT_EQ(client->getFrameRect().top, -3);
	EXPECT_TRUE(wider->clearStyleFlags(UScrollView::kVScroll | UScrollView::kAutoHideVertical));
	EXPECT_EQ(wider->getVScrollBar(), nullptr);
	EXPECT_EQ(wider->getVScrollPosition(), 0);
	EXPECT_EQ(client->getFrameRect().top, 0);
}

TEST_F(ScrollViewTest, OverlayBarsTakeNoRoom)
{
	BarScheme scheme;
	UScheme::ScopedCurrent current(&scheme);
	UScrollView* view =
	    addScrollView(UScrollView::kHScroll | UScrollView::kVScroll | UScrollView::kOverlayScrollbars, 100, 50, 300, 30);
	EXPECT_NE(view->getVScrollBar(), nullptr);
	EXPECT_DOUBLE_EQ(view->getVisibleWidth(), 100);
	EXPECT_DOUBLE_EQ(view->getVisibleHeight(), 50);
	EXPECT_EQ(view->getVScrollBarWidth(), 0);
}

TEST_F(ScrollViewTest, DisplacedNeighboursFollowTheBarLength)
{
	BarScheme scheme;
	UScheme::ScopedCurrent current(&scheme);
	UScrollView* view = addScrollView(UScrollView::kHScroll | UScrollView::kDisplaceNeighbours, 69, 50, 300, 3);
	auto* neighbour = new UView(Rect(2, 35, 10, 50), nullptr);
	view->addView(neighbour);
	// 69 - 10: a bar of 59 closes the neighbour and starts at 0.
	view->setHScrollBarInsets(10, -1);
	EXPECT_FALSE(neighbour->isOpen());
	EXPECT_EQ(view->getHScrollOverlay()->getFrameRect().left, 0);
	view->setRect(Rect(0, 0, 70, 50), true);
	view->setStyleFlags(UScrollView::kDisplaceNeighbours);
	EXPECT_TRUE(neighbour->isOpen());
	EXPECT_EQ(view->getHScrollOverlay()->getFrameRect().left, 10);
}

TEST_F(ScrollViewTest, WheelNotchesAndPreciseAccumulation)
{
	UScrollView* view = addScrollView(UScrollView::kHScroll | UScrollView::kVScroll, 100, 65, 400, 100);
	// Visible 85 × 50: the derived vertical notch is 10, the horizontal one -8.
	const struct
	{
		double distance;
		int32 axis;
		int32 v, h;
	} cases[] = {{-0.3, 1, 10, 0}, {-2, 1, 30, 0}, {0.3, 1, 20, 0}, {-1, 2, 20, 0}, {1, 2, 20, 8}};
	for(const auto& entry : cases)
	{
		EXPECT_EQ(view->notify(wheel(entry.distance, entry.axis)), 1);
		EXPECT_EQ(view->getVScrollPosition(), entry.v) << entry.distance;
		EXPECT_EQ(view->getHScrollPosition(), entry.h) << entry.distance;
	}

	// With Shift the wheel turns horizontally, the derived notch running the other way.
	UI::MouseEvent event;
	event.modifiers = UI::MouseEvent::kShift;
	view->onMouseWheel(event);
	view->notify(wheel(-1));
	EXPECT_EQ(view->getHScrollPosition(), 0);
	EXPECT_EQ(view->getVScrollPosition(), 20);

	// Precise events: a notch of 10 (wheel step 20 over a scroll step of 2).
	view->setScrollSteps(-1, 2);
	view->setWheelSteps(-1, 20);
	view->setVScrollPosition(100);
	deliverChanges();
	auto precise = [&](double distance) {
		IPtr<FMessage> message = wheel(distance);
		message->setFloat("PreciseDistance", distance);
		return view->notify(message);
	};
	EXPECT_EQ(precise(6), 1);
	EXPECT_EQ(view->getVScrollPosition(), 100);
	EXPECT_EQ(precise(6), 1);
	EXPECT_EQ(view->getVScrollPosition(), 99);
	EXPECT_DOUBLE_EQ(attributeFloat(*view, "APSDv"), 11.0);
	// A stale start only records itself.
	view->setInt("APSDTv", attributeInt(*view, "APSDTv") - 250);
	precise(6);
	EXPECT_EQ(view->getVScrollPosition(), 99);
	EXPECT_DOUBLE_EQ(attributeFloat(*view, "APSDv"), 6.0);
	EXPECT_EQ(precise(std::numeric_limits<double>::infinity()), 0);
	EXPECT_EQ(view->getVScrollPosition(), 99);

	// A wheel step below the scroll step still scrolls by one.
	view->setWheelSteps(-1, 1);
	view->setVScrollPosition(50);
	deliverChanges();
	view->notify(wheel(-1));
	EXPECT_EQ(view->getVScrollPosition(), 51);
}

TEST_F(ScrollViewTest, NothingToScrollPassesTheWheelOn)
{
	UScrollView* view = addScrollView(UScrollView::kVScroll, 100, 50, 85, 2);
	EXPECT_EQ(view->notify(wheel(-1)), 0);
}

TEST_F(ScrollViewTest, PageAndLineKeys)
{
	UScrollView* view = addScrollView(UScrollView::kVScroll, 100, 50, 85, 100);
	EXPECT_FALSE(view->scrollByPage(3));
	EXPECT_FALSE(view->scrollByLine(0));
	EXPECT_TRUE(view->scrollByPage(2));
	EXPECT_EQ(view->getVScrollPosition(), 45);
	EXPECT_TRUE(view->scrollByLine(-2));
	EXPECT_EQ(view->getVScrollPosition(), 35);

	// Page down in a view inside the scroll view asks for +2, only without modifiers.
	auto* inner = new UView(Rect(0, 0, 10, 10), nullptr);
	client->addView(inner);
	EXPECT_FALSE(inner->onKeyDown(UKeyCode(0, UKeyCode::kPageDown, UKeyCode::kShift)));
	EXPECT_EQ(view->getVScrollPosition(), 35);
	EXPECT_TRUE(inner->onKeyDown(UKeyCode(0, UKeyCode::kPageDown, 0)));
	EXPECT_EQ(view->getVScrollPosition(), 80);
	EXPECT_TRUE(inner->onKeyDown(UKeyCode(0, UKeyCode::kPageUp, 0)));
	EXPECT_EQ(view->getVScrollPosition(), 35);
}

TEST_F(ScrollViewTest, ScrollRectIntoView)
{
	UScrollView* view = addScrollView(UScrollView::kVScroll, 100, 50, 85, 100);
	// Already visible: nothing changes.
	EXPECT_TRUE(view->scrollRectIntoView(Rect(0, 10, 10, 20), 0));
	deliverChanges();
	EXPECT_EQ(view->getVScrollPosition(), 0);
	// Below: its bottom comes to the visible bottom.
	EXPECT_TRUE(view->scrollRectIntoView(Rect(0, 100, 10, 110), 0));
	deliverChanges();
	EXPECT_EQ(view->getVScrollPosition(), 60);
	// Above: its top comes to the visible top.
	EXPECT_TRUE(view->scrollRectIntoView(Rect(0, 20, 10, 30), 0));
	deliverChanges();
	EXPECT_EQ(view->getVScrollPosition(), 20);
	// Through IScrollView, from a view inside the client.
	auto* inner = new UView(Rect(0, 500, 10, 510), nullptr);
	client->addView(inner);
	EXPECT_TRUE(inner->makeRectVisible(inner->getClientBounds(), 0));
	deliverChanges();
	EXPECT_EQ(view->getVScrollPosition(), 460);
	IScrollView* face = nullptr;
	ASSERT_EQ(view->queryInterface(IScrollView::iid, reinterpret_cast<void**>(&face)), ResultOk);
	face->release();

	// A second scroll within 40 ms waits until they have passed.
	EXPECT_TRUE(view->scrollRectIntoView(Rect(0, 0, 10, 10), UScrollView::kWaitScrollInterval));
	deliverChanges();
	const int64 first = attributeInt(*client, UScrollView::kLastScroll);
	EXPECT_TRUE(view->scrollRectIntoView(Rect(0, 900, 10, 910), UScrollView::kWaitScrollInterval));
	deliverChanges();
	EXPECT_GE(attributeInt(*client, UScrollView::kLastScroll) - first, 40);
}

TEST_F(ScrollViewTest, ScrollClientTellsItsClient)
{
	UScrollView* view =
	    addScrollView(UScrollView::kAdjustTargetWidth | UScrollView::kAdjustTargetHeight, 100, 50, 85, 100);
	client->sizes.clear();
	view->setRect(Rect(0, 0, 120, 60), true);
	ASSERT_FALSE(client->sizes.empty());
	EXPECT_EQ(client->sizes.back(), Rect(100, 50, 120, 60));
	// Both adjust styles: only the height follows.
	EXPECT_EQ(client->getHeight(), 60);
	EXPECT_EQ(client->getWidth(), 85);

	// Coordinates of 2^24 and more go through an offset port.
	UScrollClient* scrollClient = view->getScrollClient();
	client->setRect(Rect(0, -16777216, 85, -16777216 + 60), false);
	EXPECT_TRUE(scrollClient->isViewPortEngaged());
	client->setRect(Rect(0, -16777215, 85, -16777215 + 60), false);
	EXPECT_FALSE(scrollClient->isViewPortEngaged());

	// Other messages reach the client view.
	IPtr<FMessage> message = owned(new FMessage("Hello"));
	view->notify(message);
	EXPECT_EQ(client->messages.back(), "Hello");
}

TEST_F(ScrollViewTest, CopiesAreEmpty)
{
	UScrollView* view = addScrollView(UScrollView::kVScroll, 100, 50, 85, 100);
	EXPECT_EQ(view->clone(), nullptr);
	IPtr<UScrollView> copy = owned(new UScrollView(*view));
	EXPECT_EQ(copy->getClientView(), nullptr);
	EXPECT_EQ(copy->getScrollClient(), nullptr);
	EXPECT_EQ(copy->getStyle(), 0u);
	EXPECT_FALSE(copy->setTitleView(new UView(Rect(0, 0, 1, 1), nullptr)));

	IPtr<UScrollClient> clientCopy = owned(static_cast<UScrollClient*>(view->getScrollClient()->clone()));
	EXPECT_EQ(clientCopy->getClientView(), nullptr);
	EXPECT_FALSE(clientCopy->isViewPortEngaged());
}

TEST_F(ScrollViewTest, AnimatedScrollsAndTheScroller)
{
	UScrollView* view = addScrollView(UScrollView::kVScroll, 100, 50, 85, 100);
	uint64 time = 1000;
	UAnimator::setClock([&time] { return time; });
	EXPECT_TRUE(view->scrollRectIntoView(Rect(0, 100, 10, 110), UScrollView::kAnimate));
	EXPECT_EQ(view->getVScrollPosition(), 0);
	time += 175;
	UAnimator::instance()->tick();
	const int32 halfway = view->getVScrollPosition();
	EXPECT_GT(halfway, 0);
	EXPECT_LT(halfway, 60);
	time += 400;
	UAnimator::instance()->tick();
	EXPECT_EQ(view->getVScrollPosition(), 60);
	UAnimator::setClock(nullptr);

	// The guard raises the editing flags for its lifetime only.
	{
		UScrollView::EditingGuard guard(*view);
		EXPECT_TRUE(view->isAnyValueEditing());
	}
	EXPECT_FALSE(view->isAnyValueEditing());

	// A scroller for a view inside the client: the mouse below the visible part asks for the
	// step that brings the margin around it into sight.
	auto* inner = new ViewTesting::PaintView(Rect(0, 0, 85, 1000), "inner");
	client->addView(inner);
	UScroller scroller(5);
	EXPECT_FALSE(scroller.prepare(nullptr));
	window->setLastMouse(Point(20, 70), 1);
	ASSERT_TRUE(scroller.prepare(inner));
	EXPECT_EQ(scroller.getScrollView(), view);
	EXPECT_EQ(scroller.getDx(), 0);
	EXPECT_EQ(scroller.getDy(), 25);
	scroller.scroll();
	EXPECT_EQ(view->getVScrollPosition(), 85);
	EXPECT_FALSE(view->isAnyValueEditing());
	EXPECT_GT(attributeInt(*view, UScrollView::kLastScroll), 0);
	// Inside the visible part there is nothing to do.
	window->setLastMouse(Point(20, 20), 1);
	EXPECT_FALSE(scroller.prepare(inner));
}

TEST_F(ScrollViewTest, OverlayBarsFadeAndWiden)
{
	BarScheme scheme;
	UScheme::ScopedCurrent current(&scheme);
	UScrollView* view = addScrollView(UScrollView::kVScroll | UScrollView::kOverlayScrollbars, 100, 50, 100, 100);
	auto* overlay = static_cast<UOverlayView*>(view->getVScrollOverlay());
	ASSERT_NE(overlay, nullptr);
	auto& loop = Host::RunLoop::main();
	// The defaults: invisible until the content scrolls, visible at once, faded 0.25 s later.
	EXPECT_FLOAT_EQ(overlay->getAlpha(), 0.0f);
	view->setVScrollPosition(30);
	deliverChanges();
	EXPECT_FLOAT_EQ(overlay->getAlpha(), 1.0f);
	EXPECT_FLOAT_EQ(overlay->getOpacityAnimationDuration(), 0.25f);
	loop.runUntil([&] { return overlay->getAlpha() == 0.0f; }, std::chrono::seconds(10));
	EXPECT_FLOAT_EQ(overlay->getAlpha(), 0.0f);

	// A dragged bar never fades.
	view->barMessage(1, "VerticalScroll");
	EXPECT_EQ(view->getBarState(1), UScrollView::kBarScrolling);
	loop.run(std::chrono::milliseconds(400));
	EXPECT_FLOAT_EQ(overlay->getAlpha(), 1.0f);
	view->barMessage(1, "ScrollDone");
	EXPECT_EQ(view->getBarState(1), UScrollView::kBarHovered);

	// With a reduction of 3 the idle bar is 12 of the strip's 15, flush with its right edge.
	view->barExited(1);
	view->setOverlayScrollbarParams(3, 1.0f, 0.0f, 0.0f);
	EXPECT_EQ(view->getVScrollBar()->getFrameRect(), Rect(3, 0, 15, 50));
	// Leaving within 100 ms does not widen it; staying does.
	view->barEntered(1);
	view->barExited(1);
	loop.run(std::chrono::milliseconds(150));
	EXPECT_EQ(view->getVScrollBar()->getWidth(), 12);
	view->barEntered(1);
	loop.runUntil([&] { return view->getBarState(1) == UScrollView::kBarHovered; }, std::chrono::seconds(10));
	EXPECT_EQ(view->getVScrollBar()->getFrameRect(), Rect(0, 0, 15, 50));
	EXPECT_FLOAT_EQ(overlay->getAlpha(), 1.0f);
	view->barExited(1);
	EXPECT_EQ(view->getVScrollBar()->getWidth(), 12);
	EXPECT_FLOAT_EQ(overlay->getAlpha(), 0.0f);

	// Equal looks: a scroll changes nothing.
	view->setOverlayScrollbarParams(0, 1.0f, 1.0f, 0.25f);
	view->setVScrollPosition(10);
	deliverChanges();
	EXPECT_EQ(view->getBarState(1), UScrollView::kBarIdle);
}

TEST_F(ScrollViewTest, HandScrollFollowsTheMouseUntilRelease)
{
	UScrollView* view = addScrollView(UScrollView::kVScroll, 100, 50, 85, 100);
	// Without the hand-scroll button the press is the view's ordinary one, also with Command held.
	UController::instance().setInputState(4);
	UController::instance().setMouseDown(Geometry::Point{20, 40}, 1);
	view->onMouseDown(Point(20, 40));
	EXPECT_EQ(view->getVScrollPosition(), 0);

	// Main-loop ticks move the window's mouse up by 20, then by 10 more with the buttons up.
	struct Steps : ITimerCallback
	{
		UWindow* window;
		int32 tick = 0;
		void onTimer(Timer*) override
		{
			++tick;
			if(tick == 1)
				window->setLastMouse(Point(20, 20), UScrollView::kHandScrollButton);
			else if(tick == 2)
				window->setLastMouse(Point(20, 10), 0);
		}
	} steps;
	steps.window = window.get();
	window->setLastMouse(Point(20, 40), UScrollView::kHandScrollButton);
	UController::instance().setInputState(0);
	UController::instance().setMouseDown(Geometry::Point{20, 40}, UScrollView::kHandScrollButton);
	Timer* timer = Timer::create(&steps, 20);
	ASSERT_NE(timer, nullptr);
	EXPECT_TRUE(view->onMouseDown(Point(20, 40)));
	timer->stop();
	timer->release();
	UController::instance().setMouseUp(0);
	deliverChanges();
	EXPECT_EQ(view->getVScrollPosition(), 30);
	EXPECT_EQ(client->getFrameRect().top, -30);
}

} // namespace Quillmark
