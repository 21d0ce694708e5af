// The drawn scroll bar: thumb geometry, the parts under points, pressed and raised looks, the
// paging timeline on the test clock until the thumb meets the mouse, presses that lose their
// release, and the wheel's direction.

#include "ControlWindowTestSupport.h"
#include "ValueTestSupport.h"

#include "base/FMessage.h"
#include "gui/view/UScheme.h"
#include "gui/view/UScrollValue.h"
#include "gui/views/UCustomScrollBar.h"

namespace Quillmark::HeadlessTesting {

namespace ScrollBarTesting {

// 0 to `maximum`, `visible` of it shown, at `position`, paging by `page`.
IPtr<UScrollValue> makeScrollValue(int32 maximum, int32 visible, double position, int32 page = 90, int32 line = 10)
{
	IPtr<UScrollValue> value = owned(new UScrollValue);
	value->setMax(maximum);
	value->setPageSize(visible);
	value->setPageStep(page);
	value->setLineStep(line);
	value->setPosition(position);
	return value;
}

} // namespace ScrollBarTesting

class CustomScrollBarTest : public ControlWindowTest
{
protected:
	UCustomScrollBar* openBar(UScrollValue* value, int32 width, int32 height, int32 style)
	{
		return openInWindow(new UCustomScrollBar(Rect(0, 0, width, height), value, style), width + 40, height + 40);
	}
};

// A vertical bar 200 high over 0..400 with 100 visible: a 168 track, a 33.6 thumb at 83.2 for
// position 200; a tiny visible share still gives 32; a bar exactly two buttons long has a track
// of 1; short horizontal bars split into two button halves.
TEST_F(CustomScrollBarTest, ThumbGeometry)
{
	using ScrollBarTesting::makeScrollValue;
	IPtr<UScrollValue> value = makeScrollValue(400, 100, 200);
	auto* bar = openBar(value, 20, 200, UCustomScrollBar::kScrollBarVertical);
	EXPECT_DOUBLE_EQ(bar->getTrackLength(), 168);
	Geometry::Rect thumb = bar->getThumbRect();
	EXPECT_DOUBLE_EQ(bar->getThumbLength(), 33.6);
	EXPECT_DOUBLE_EQ(thumb.top(), 83.2);
	EXPECT_DOUBLE_EQ(thumb.size.width, 20);
	EXPECT_EQ(bar->getPartAt(10, 90), UCustomScrollBar::kThumb);
	EXPECT_EQ(bar->getPartAt(10, 50), UCustomScrollBar::kTrack);
	EXPECT_EQ(bar->getPartAt(10, 5), UCustomScrollBar::kDecrementButton);
	EXPECT_EQ(bar->getPartAt(10, 195), UCustomScrollBar::kIncrementButton);
	EXPECT_EQ(bar->getPartAt(30, 250), UCustomScrollBar::kNoPart);

	value->setPageSize(1);
	bar->getThumbRect();
	EXPECT_DOUBLE_EQ(bar->getThumbLength(), 32);
	// A negative visible extent and a range over the whole int32 neither divide by zero nor
	// overflow.
	value->setPageSize(-5);
	bar->getThumbRect();
	EXPECT_TRUE(std::isfinite(bar->getThumbLength()));
	value->setMin(INT32_MIN);
	value->setMax(INT32_MAX);
	value->setPageSize(100);
	Geometry::Rect wide = bar->getThumbRect();
	EXPECT_FALSE(bar->isThumbHidden());
	EXPECT_GE(wide.top(), 16);
	// No range: no thumb.
	value->setMin(0);
	value->setMax(0);
	EXPECT_EQ(bar->getThumbRect(), Geometry::Rect{});
	EXPECT_TRUE(bar->isThumbHidden());
	closeWindow();

	IPtr<UScrollValue> exact = makeScrollValue(10, 1, 0);
	auto* tight = openBar(exact, 20, 32, UCustomScrollBar::kScrollBarVertical);
	EXPECT_DOUBLE_EQ(tight->getTrackLength(), 1.0);
	closeWindow();

	// A horizontal bar's buttons are as long as the bar is high: 20 each of 30.
	IPtr<UScrollValue> shortValue = makeScrollValue(100, 10, 50);
	auto* overlapping = openBar(shortValue, 30, 20, 0);
	EXPECT_DOUBLE_EQ(overlapping->getButtonLength(), 20);
	EXPECT_TRUE(overlapping->doButtonsOverlap());
	EXPECT_TRUE(overlapping->acceptsHorizontalWheel());
	press(14, 10);
	ASSERT_NE(overlapping->getPressState(), nullptr);
	EXPECT_EQ(overlapping->getPressState()->part, UCustomScrollBar::kDecrementButton);
	mouse(Record::kUp, 14, 10, 1);
	press(16, 10);
	ASSERT_NE(overlapping->getPressState(), nullptr);
	EXPECT_EQ(overlapping->getPressState()->part, UCustomScrollBar::kIncrementButton);
	mouse(Record::kUp, 16, 10, 1);
	EXPECT_EQ(overlapping->getPressState(), nullptr);
	savePicture(platform, "scroll-bar-halves.png");
	// Both halves are buttons; no thumb is drawn.
	EXPECT_EQ(overlapping->getDrawnThumbRect(), Geometry::Rect{});
}

// Holding the mouse in the track after the thumb pages at once, after 500 ms, then every 20 ms,
// until the thumb's trailing edge passes the mouse; from there the thumb follows the mouse with
// the grab point where it was reached. The release ends the press.
TEST_F(CustomScrollBarTest, PagingUntilTheThumbMeetsTheMouse)
{
	using ScrollBarTesting::makeScrollValue;
	IPtr<UScrollValue> value = makeScrollValue(400, 100, 0);
	auto* bar = openBar(value, 20, 200, UCustomScrollBar::kScrollBarVertical);
	press(10, 150);
	controller->setMouseButtons(1);
	ASSERT_NE(bar->getPressState(), nullptr);
	EXPECT_EQ(bar->getPressState()->part, UCustomScrollBar::kTrackAfter);
	EXPECT_EQ(value->getValue(), 90);
	timers.advance(499);
	EXPECT_EQ(value->getValue(), 90);
	timers.advance(1);
	EXPECT_EQ(value->getValue(), 180);
	timers.advance(20);
	EXPECT_EQ(value->getValue(), 270);
	timers.advance(20);
	// Thumb 136.96 to 170.56 now covers the mouse at 150.
	EXPECT_EQ(value->getValue(), 360);
	EXPECT_EQ(bar->getPressState()->action, UCustomScrollBar::kDragThumb);
	EXPECT_EQ(timers.countRunning(), 0u);
	timers.advance(100);
	EXPECT_EQ(value->getValue(), 360);
	// The grab point stays 13.04 below the thumb's top.
	EXPECT_NEAR(bar->getPressState()->grabOffset, 150 - 136.96, 1e-9);
	mouse(Record::kMove, 10, 100, 1);
	EXPECT_NEAR(value->getPosition(), 400 / 134.4 * (100 - 13.04 - 16), 1e-6);
	savePicture(platform, "scroll-bar-dragged.png");
	mouse(Record::kUp, 10, 100, 1);
	controller->setMouseButtons(0);
	EXPECT_EQ(bar->getPressState(), nullptr);

	// Paging stops at the limit: the clamped target writes nothing more.
	value->setPosition(380);
	press(10, 10);
	controller->setMouseButtons(1);
	EXPECT_EQ(value->getValue(), 370);
	timers.advance(500);
	timers.advance(20 * 50);
	EXPECT_EQ(value->getValue(), 0);
	mouse(Record::kUp, 10, 10, 1);
	controller->setMouseButtons(0);
}

// A press whose release never arrives ends at the next step once the button is up, and a bar
// taken out of its window mid-press stops its repeat at once.
TEST_F(CustomScrollBarTest, APressThatLosesItsReleaseStops)
{
	using ScrollBarTesting::makeScrollValue;
	IPtr<UScrollValue> value = makeScrollValue(4000, 100, 0);
	auto* bar = openBar(value, 20, 200, UCustomScrollBar::kScrollBarVertical);
	IPtr<UView> keep(bar);
	press(10, 190);
	controller->setMouseButtons(1);
	EXPECT_EQ(value->getValue(), 10);
	timers.advance(500);
	EXPECT_EQ(value->getValue(), 20);
	// The button went up somewhere the bar did not hear.
	controller->setMouseButtons(0);
	timers.advance(20);
	EXPECT_EQ(bar->getPressState(), nullptr);
	timers.advance(1000);
	EXPECT_EQ(value->getValue(), 20);
	EXPECT_EQ(timers.countRunning(), 0u);

	press(10, 190);
	controller->setMouseButtons(1);
	EXPECT_EQ(value->getValue(), 30);
	ASSERT_EQ(timers.countRunning(), 1u);
	controlWindow->removeView(bar);
	EXPECT_EQ(timers.countRunning(), 0u);
	timers.advance(2000);
	EXPECT_EQ(value->getValue(), 30);
	controller->setMouseButtons(0);
	bar->release();
}

// The pressed part shows the scheme's pressed face, the others the raised one; a disabled
// value draws neither track nor thumb.
TEST_F(CustomScrollBarTest, PressedAndRaisedParts)
{
	using ScrollBarTesting::makeScrollValue;
	IPtr<UScrollValue> value = makeScrollValue(400, 100, 200);
	auto* bar = openBar(value, 20, 200, UCustomScrollBar::kScrollBarVertical);
	savePicture(platform, "scroll-bar.png");
	// The faces differ at their top-left edge: light when raised, dark when pressed.
	const uint32 raisedButton = platform->pixelAt(0.5, 0.5);
	const uint32 raisedThumb = platform->pixelAt(0.5, 84.5);
	EXPECT_EQ(platform->pixelAt(0.5, 184.5), raisedButton);
	press(3, 3);
	controller->setMouseButtons(1);
	controller->flush();
	savePicture(platform, "scroll-bar-pressed.png");
	EXPECT_NE(platform->pixelAt(0.5, 0.5), raisedButton);
	EXPECT_EQ(platform->pixelAt(0.5, 184.5), raisedButton);
	mouse(Record::kUp, 3, 3, 1);
	controller->setMouseButtons(0);
	controller->flush();
	EXPECT_EQ(platform->pixelAt(0.5, 0.5), raisedButton);
	value->setPosition(200);
	Testing::deliverDeferred();
	controller->flush();
	press(3, 100);
	controller->setMouseButtons(1);
	controller->flush();
	EXPECT_NE(platform->pixelAt(0.5, 84.5), raisedThumb);
	mouse(Record::kUp, 3, 100, 1);
	controller->setMouseButtons(0);
	value->setEnabled(false);
	bar->invalid();
	controller->flush();
	EXPECT_EQ(bar->getDrawnThumbRect(), Geometry::Rect{});
}

// The wheel's distance is negated on a vertical bar unless inverted; a value change redraws
// the old and new thumb only; the steps follow the scroll value.
TEST_F(CustomScrollBarTest, WheelValueChangesAndSteps)
{
	using ScrollBarTesting::makeScrollValue;
	IPtr<UScrollValue> value = makeScrollValue(400, 100, 200, 77, 7);
	auto* bar = openBar(value, 20, 200, UCustomScrollBar::kScrollBarVertical);
	EXPECT_EQ(bar->getLineStep(), 7);
	EXPECT_EQ(bar->getPageStep(), 77);
	IPtr<FMessage> wheel = owned(new FMessage("Wheel"));
	wheel->setFloat("Distance", 1.0);
	bar->notify(wheel);
	EXPECT_DOUBLE_EQ(wheel->getFloat("Distance"), -1.0);
	IPtr<FMessage> inverted = owned(new FMessage("Wheel"));
	inverted->setFloat("Distance", 1.0);
	inverted->setInt("Inverted", 1);
	bar->notify(inverted);
	EXPECT_DOUBLE_EQ(inverted->getFloat("Distance"), 1.0);

	controller->flush();
	ASSERT_NE(bar->getDrawnThumbRect().size.height, 0);
	ASSERT_FALSE(platform->hasPendingDraw());
	value->setPageStep(50);
	value->setPosition(300);
	Testing::deliverDeferred();
	EXPECT_EQ(bar->getPageStep(), 50);
	// Only the span of the old and new thumb (83.2 to 150.4) waits to be drawn.
	const UI::Platform::DirtyRects& pending = platform->getPendingRects();
	ASSERT_GT(pending.count(), 0u);
	for(uint32 i = 0; i < pending.count(); i++)
	{
		EXPECT_GE(pending.at(i).top(), 83.0);
		EXPECT_LE(pending.at(i).bottom(), 151.0);
	}

	// Another value class gets steps 1 and 5.
	IPtr<UCustomScrollBar> plain = owned(new UCustomScrollBar(Rect(0, 0, 100, 16), owned(new Binding::IntValue(0, 10)), 0));
	EXPECT_EQ(plain->getLineStep(), 1);
	EXPECT_EQ(plain->getPageStep(), 5);
	EXPECT_EQ(plain->clone(), nullptr);
	UScheme scheme;
	IPtr<UView> made = owned(scheme.createControl(4, Rect(0, 0, 16, 100), 1, nullptr, nullptr));
	ASSERT_TRUE(made);
	EXPECT_STREQ(made->isA(), "UCustomScrollBar");
	EXPECT_TRUE(static_cast<UCustomScrollBar*>(made.get())->isVertical());
}

} // namespace Quillmark::HeadlessTesting
