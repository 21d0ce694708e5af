// The arrow-button control: stepping and repeating on a test clock, the momentary one-arrow
// forms, copies, transparent boxes, arrow sizes and the drawn arrows.

#include "ControlWindowTestSupport.h"
#include "ValueTestSupport.h"

#include "base/values/IntValue.h"
#include "gui/controls/UUpDownBox.h"

namespace Quillmark::HeadlessTesting {

namespace UpDownBoxTesting {

// Drives an arrow-button box in a headless window with mouse events in window coordinates and
// timers advanced by hand, then checks the bound value, the held part and the painted pixels. Each
// test makes a ranged integer, opens a box on it at a fixed place and presses one of its halves.
// The value changes on the press itself and again on repeat ticks, so tests state how far time has
// moved before reading it. Some tests also count the commits a listener hears, or call the mouse
// methods directly.
class UpDownBoxTest : public ControlWindowTest
{
protected:
	IPtr<Binding::IntValue> makeValue(int32 minimum, int32 maximum, int32 start)
	{
		IPtr<Binding::IntValue> value = owned(new Binding::IntValue(minimum, maximum));
		value->setValue(start);
		return value;
	}
	// The box at (20, 10) in a window 120 × 80.
	UUpDownBox* openBox(const Rect& size, int32 style, Binding::Value* value)
	{
		// Only the width and height of the given rectangle count; its position is ignored.
		return openInWindow(new UUpDownBox(Rect(20, 10, 20 + size.getWidth(), 10 + size.getHeight()), style, value, nullptr),
		                    120, 80);
	}
};

TEST_F(UpDownBoxTest, AHeldArrowStepsAtOnceThenAfterThreeDelayTicksEveryFiftyMilliseconds)
{
	IPtr<Binding::IntValue> value = makeValue(0, 10, 5);
	UUpDownBox* box = openBox(Rect(0, 0, 16, 20), UUpDownBox::kUpDown, value);

	// A click on the upper half steps up once.
	press(28, 15);
	// Window point (28, 15) is (8, 5) in the box, within the upper ten of its 20 rows.
	EXPECT_EQ(box->getHeldPart(), UUpDownBox::kFirstPart);
	mouse(Record::kUp, 28, 15, 0);
	EXPECT_EQ(value->getValue(), 6);
	EXPECT_EQ(box->getHeldPart(), UUpDownBox::kNoPart);

	// Holding the lower half: steps at 0, 200, 250 and 300 ms.
	value->setValue(5);
	press(28, 25);
	struct Step
	{
		uint32 at;
		int32 value;
	};
	// The press steps from 5 to 4 at once. The ticks at 50, 100 and 150 ms only count down the
	// delay, and from 200 ms on each tick steps. The entries at 199 and 249 ms pin down that no
	// step comes early.
	const Step steps[] = {{0, 4}, {150, 4}, {199, 4}, {200, 3}, {249, 3}, {250, 2}, {300, 1}, {330, 1}};
	uint32 clock = 0;
	for(const Step& step : steps)
	{
		// The timers take a distance and not a time, so the third entry, for example, advances by
		// 199 - 150 = 49 ms.
		timers.advance(step.at - clock);
		clock = step.at;
		EXPECT_EQ(value->getValue(), step.value) << step.at << " ms";
	}
	// The release stops the repeat; the timer object stays until the next press.
	mouse(Record::kUp, 28, 25, 0);
	EXPECT_EQ(timers.countRunning(), 0u);
	EXPECT_TRUE(box->hasRepeatTimer());
	timers.advance(500);
	EXPECT_EQ(value->getValue(), 1);
}

TEST_F(UpDownBoxTest, AReleaseOutsideTheBoxStillEndsTheRepeat)
{
	IPtr<Binding::IntValue> value = makeValue(0, 100, 50);
	UUpDownBox* box = openBox(Rect(0, 0, 16, 20), UUpDownBox::kUpDown, value);
	press(28, 15);
	// The box ends at x 36 and y 30, so the pointer is well outside it; the release must reach the
	// box all the same.
	mouse(Record::kMove, 90, 60, 1);
	mouse(Record::kUp, 90, 60, 0);
	EXPECT_EQ(box->getHeldPart(), UUpDownBox::kNoPart);
	timers.advance(1000);
	// Only the step of the press itself, 50 to 51; a repeat left running would have gone on
	// counting.
	EXPECT_EQ(value->getValue(), 51);
}

TEST_F(UpDownBoxTest, LeftRightStepsUpOnTheRightHalfAndDrawsItPressed)
{
	IPtr<Binding::IntValue> value = makeValue(0, 10, 5);
	UUpDownBox* box = openBox(Rect(0, 0, 40, 16), UUpDownBox::kLeftRight, value);
	// The first part is the one that steps up, and in this form it is the right half.
	EXPECT_EQ(box->getFirstPart(), Rect(20, 0, 40, 16));
	EXPECT_EQ(box->getSecondPart(), Rect(0, 0, 20, 16));
	// Reads the 16 rows the box covers. Columns are window columns, so the halves lie at 20 to 40
	// and 40 to 60.
	auto pixelsOf = [this](int32 left, int32 right) {
		std::vector<uint32> pixels;
		for(int32 y = 10; y < 26; y++)
			for(int32 x = left; x < right; x++)
				pixels.push_back(platform->pixelAt(x, y));
		return pixels;
	};
	// Both halves are read before the press, as the reference for the raised look.
	const std::vector<uint32> raisedRight = pixelsOf(40, 60);
	const std::vector<uint32> raisedLeft = pixelsOf(20, 40);
	press(52, 18);
	// Brings the repaint to the screen before pixels are read; without it the old picture could be
	// compared.
	controller->flush();
	savePicture(platform, "updown-leftright-pressed.png");
	EXPECT_EQ(value->getValue(), 6);
	EXPECT_EQ(box->getHeldPart(), UUpDownBox::kFirstPart);
	EXPECT_NE(pixelsOf(40, 60), raisedRight);
	// Only the held half may change its look.
	EXPECT_EQ(pixelsOf(20, 40), raisedLeft);
	mouse(Record::kUp, 52, 18, 0);
	controller->flush();
	EXPECT_EQ(pixelsOf(40, 60), raisedRight);

	// Window x 24 is 4 in the box, in the left half, which steps down.
	press(24, 18);
	mouse(Record::kUp, 24, 18, 0);
	EXPECT_EQ(value->getValue(), 5);
}

TEST_F(UpDownBoxTest, OneArrowBoxesAreMomentaryButtons)
{
	IPtr<Binding::IntValue> value = makeValue(0, 1, 0);
	IPtr<Testing::RecordingListener> listener = owned(new Testing::RecordingListener);
	value->setListener(static_cast<IDependent*>(static_cast<FObject*>(listener.get())), 0, false);
	UUpDownBox* box = openBox(Rect(0, 0, 20, 20), UUpDownBox::kDown, value);
	press(30, 20);
	// The press goes to the maximum and the release back to the minimum, which makes the two
	// commits counted below.
	EXPECT_EQ(value->getValue(), 1);
	EXPECT_TRUE(box->isPressed());
	EXPECT_TRUE(box->onMouseEnter(Point(5, 5)));
	EXPECT_FALSE(box->onMouseExit(Point(5, 5)));
	mouse(Record::kUp, 30, 20, 0);
	EXPECT_EQ(value->getValue(), 0);
	EXPECT_EQ(listener->commits, 2);

	// With "repeat" each repeat tick goes to the minimum and back to the maximum.
	IPtr<Binding::IntValue> repeating = makeValue(0, 1, 0);
	IPtr<Testing::RecordingListener> heard = owned(new Testing::RecordingListener);
	repeating->setListener(static_cast<IDependent*>(static_cast<FObject*>(heard.get())), 0, false);
	// The same box goes on with a second value, so its commits are counted from zero by a listener
	// of their own.
	box->setValue(repeating);
	box->setStyle(UUpDownBox::kDown | UUpDownBox::kRepeat);
	press(30, 20);
	EXPECT_EQ(heard->commits, 1);
	timers.advance(199);
	EXPECT_EQ(heard->commits, 1);
	timers.advance(1);
	// One commit for the press, then two for the tick at 200 ms, which goes down to 0 and up to 1
	// again.
	EXPECT_EQ(heard->commits, 3);
	timers.advance(100);
	// The ticks at 250 and 300 ms add two commits each: 3 + 4 = 7. Each tick ends on the maximum,
	// so the value reads 1 while the button is held.
	EXPECT_EQ(heard->commits, 7);
	EXPECT_EQ(repeating->getValue(), 1);
	mouse(Record::kUp, 30, 20, 0);
	EXPECT_EQ(repeating->getValue(), 0);
	// The listeners are declared after their values and let go of first, so they are detached
	// before that.
	value->setListener(nullptr, 0, false);
	repeating->setListener(nullptr, 0, false);
}

TEST_F(UpDownBoxTest, ATransparentBoxDrawsNothingAndStillSteps)
{
	IPtr<Binding::IntValue> value = makeValue(0, 10, 5);
	openBox(Rect(0, 0, 16, 20), UUpDownBox::kUpDown | UUpDownBox::kTransparent, value);
	// Sampled outside the box, which begins at (20, 10).
	const uint32 background = platform->pixelAt(5, 5);
	for(int32 y = 11; y < 30; y += 3)
		for(int32 x = 21; x < 36; x += 3)
			EXPECT_EQ(platform->pixelAt(x, y), background) << x << "," << y;
	press(28, 25);
	mouse(Record::kUp, 28, 25, 0);
	EXPECT_EQ(value->getValue(), 4);
}

TEST_F(UpDownBoxTest, ArrowSizesAndPolygons)
{
	struct Case
	{
		int32 style;
		int32 width;
		int32 height;
		int32 size;
	};
	// The LED look gives a larger arrow in the same 12 by 8 box, 2 instead of 1, and even a 4 by 4
	// box gets size 1 and not 0.
	const Case cases[] = {
	    {UUpDownBox::kUpDown, 12, 8, 1},
	    {UUpDownBox::kUpDown, 30, 30, 5},
	    {UUpDownBox::kUpDown | UUpDownBox::kLedLook, 12, 8, 2},
	    {UUpDownBox::kLeftRight, 30, 12, 4},
	    {UUpDownBox::kLeftRight, 4, 4, 1},
	};
	for(const Case& c : cases)
		EXPECT_EQ(UUpDownBox::twoArrowSize(c.style, c.width, c.height), c.size) << c.width << "x" << c.height;

	// Size 3 gives a tip at x 3 above a base from x 0 to 6 at y 3, so an arrow is twice as wide as
	// its size.
	Geometry::Polygon up = UUpDownBox::makeArrow(UUpDownBox::kArrowUp, 3);
	size_t count = 0;
	const Geometry::Point* points = up.getPoints(count);
	ASSERT_EQ(count, 3u);
	EXPECT_EQ(points[0].x, 3);
	EXPECT_EQ(points[1].x, 6);
	EXPECT_EQ(points[1].y, 3);
	EXPECT_EQ(points[2].x, 0);
}

TEST_F(UpDownBoxTest, ACopyStartsWithoutTheOriginalsTimerAndOutlivesIt)
{
	IPtr<Binding::IntValue> value = makeValue(0, 100, 50);
	UUpDownBox* box = openBox(Rect(0, 0, 16, 20), UUpDownBox::kUpDown, value);
	press(28, 15);
	ASSERT_TRUE(box->hasRepeatTimer());
	// Copied while the original is held: the held part and the shared value come along, the
	// running timer does not.
	IPtr<UUpDownBox> copy = owned(static_cast<UUpDownBox*>(box->clone()));
	EXPECT_FALSE(copy->hasRepeatTimer());
	EXPECT_EQ(copy->getValue(), value.get());
	EXPECT_EQ(copy->getHeldPart(), UUpDownBox::kFirstPart);
	mouse(Record::kUp, 28, 15, 0);
	// The original goes with its window, so box must not be used from here on.
	closeWindow();

	// The copy steps and repeats on its own timer once the original is gone.
	EXPECT_TRUE(copy->onMouseDown(Point(5, 2)));
	timers.advance(200);
	// 51 came from the press on the original, 52 from the press on the copy and 53 from its first
	// repeat after 200 ms. The copy is in no window, so its mouse points are its own coordinates.
	EXPECT_EQ(value->getValue(), 53);
	copy->onMouseUp(Point(5, 2));
	// The copy's timer goes with it, so the time that passes afterwards must reach neither the
	// copy nor the value.
	copy.reset();
	timers.advance(200);
	EXPECT_EQ(value->getValue(), 53);
}

} // namespace UpDownBoxTesting

} // namespace Quillmark::HeadlessTesting
