// Bitmap displays and level scales: the frame a value picks, blinking, the dimmed look, the
// drawn and bitmap levels with their steps, peaks, the editing drag and the bands a change
// invalidates.

#include "BitmapViewTestSupport.h"
#include "ControlWindowTestSupport.h"
#include "ValueTestSupport.h"

#include "base/FMessage.h"
#include "base/values/IntValue.h"
#include "gui/view/UTimer.h"
#include "gui/views/UBitmapDisplay.h"
#include "gui/views/UDrawnScale.h"

#include <limits>

namespace Quillmark::HeadlessTesting {

namespace BitmapDisplayTesting {

// The four opaque colours differ from one another, so a single pixel read back tells which frame
// was drawn. The index here is the frame number, which is also the value when the range starts at
// 0.
const std::vector<uint32> kFrameColours = {0xFF101010u, 0xFF204080u, 0xFF40C020u, 0xFFE0A000u};

// Returns an owning reference. The tests keep it while a display is open, because they go on to
// change the value behind the display's back.
IPtr<Binding::IntValue> intValue(int32 minimum, int32 maximum, int32 value)
{
	IPtr<Binding::IntValue> made = owned(new Binding::IntValue(minimum, maximum));
	made->setValue(value);
	return made;
}

// The spread between the strongest and the weakest channel.
int32 spread(uint32 argb)
{
	// Alpha is left out, so only the hue's strength counts: 0xFF40C020 has channels 64, 192 and 32
	// and a spread of 160, while a pure grey gives 0.
	const int32 r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
	return std::max({r, g, b}) - std::min({r, g, b});
}

} // namespace BitmapDisplayTesting

using namespace BitmapDisplayTesting;

// The tests share one rhythm: change a value, call deliverDeferred so that the view hears of it,
// flush so that it is painted, and only then read a pixel. Reading earlier would see the old
// picture.
class BitmapDisplayTest : public ControlWindowTest
{
};

TEST_F(BitmapDisplayTest, TheValuePicksTheFrame)
{
	// Four frames of 32 x 32 stacked in 32 x 128: value 2 shows rows 64..96.
	IPtr<UBitmap> frames = BitmapViewTesting::bands(32, 128, kFrameColours);
	// The range 0 to 3 holds four values, one for each frame.
	IPtr<Binding::IntValue> value = intValue(0, 3, 2);
	auto* display = openInWindow(new UBitmapDisplay(Rect(0, 0, 32, 32), value, frames, 0, nullptr, nullptr), 32, 32);
	EXPECT_EQ(platform->pixelAt(16, 16), kFrameColours[2]);
	value->setValue(3);
	Testing::deliverDeferred();
	controller->flush();
	EXPECT_EQ(platform->pixelAt(16, 16), kFrameColours[3]);
	// The display answers 1 to a wheel message, whereas the drawn scale tested further down
	// answers 0 to the same one.
	EXPECT_EQ(display->notify(owned(new FMessage("Wheel")).get()), 1);
	closeWindow();

	// Side by side, with an overlay centred and moved by its offset; the "on" overlay while the
	// value is not 0.
	IPtr<UBitmap> strip = BitmapViewTesting::bands(128, 32, kFrameColours, true);
	IPtr<UBitmap> dot = BitmapViewTesting::solid(4, 4, 0xFFFFFFFFu);
	IPtr<UBitmap> lit = BitmapViewTesting::solid(4, 4, 0xFFFF00FFu);
	// Set before the window opens, so the first painting already shows frame 1 with the "on"
	// overlay.
	value->setValue(1);
	auto* overlaid = openInWindow(new UBitmapDisplay(Rect(0, 0, 32, 32), value, strip, UBitmapDisplay::kBitmapDisplayFramesSideBySide,
	                                                 dot, lit),
	                              32, 32);
	// Centred, the 4 x 4 overlay would cover 14 to 18 both ways; the offset moves it to 19 to 23
	// across. The probe at (19, 15) is outside the centred place, so it proves that the offset was
	// applied.
	overlaid->setOverlayOffset(Point(5, 0));
	overlaid->invalid();
	controller->flush();
	// This corner lies clear of the overlay and shows the frame alone.
	EXPECT_EQ(platform->pixelAt(2, 2), kFrameColours[1]);
	EXPECT_EQ(platform->pixelAt(14 + 5, 15), 0xFFFF00FFu);
	value->setValue(0);
	Testing::deliverDeferred();
	controller->flush();
	EXPECT_EQ(platform->pixelAt(14 + 5, 15), 0xFFFFFFFFu);
	EXPECT_EQ(platform->pixelAt(2, 2), kFrameColours[0]);
}

TEST_F(BitmapDisplayTest, RangesWithoutFramesDrawNothing)
{
	IPtr<UBitmap> frames = BitmapViewTesting::bands(32, 128, kFrameColours);
	struct Case
	{
		const char* name;
		int32 minimum, maximum;
	};
	// Counting frames as maximum - minimum + 1 gives -2 for the first range. For the second it
	// gives 2 to the power 32, which does not fit into an int32.
	const Case cases[] = {
	    {"inverted", 5, 2},
	    {"overflowing", std::numeric_limits<int32>::min(), std::numeric_limits<int32>::max()},
	};
	for(const Case& c : cases)
	{
		IPtr<Binding::IntValue> value = owned(new Binding::IntValue(c.minimum, c.maximum));
		openInWindow(new UBitmapDisplay(Rect(0, 0, 32, 32), value, frames, 0, nullptr, nullptr), 32, 32);
		// Any of the four colours would mean that some frame was drawn, so the pixel is held
		// against each of them.
		for(uint32 colour : kFrameColours)
			EXPECT_NE(platform->pixelAt(16, 16), colour) << c.name;
		closeWindow();
	}
}

TEST_F(BitmapDisplayTest, BlinkingAlternatesWithFrameZero)
{
	IPtr<UBitmap> frames = BitmapViewTesting::bands(32, 128, kFrameColours);
	IPtr<Binding::IntValue> value = intValue(0, 3, 0);
	auto* display = openInWindow(
	    new UBitmapDisplay(Rect(0, 0, 32, 32), value, frames, UBitmapDisplay::kBitmapDisplayBlink, nullptr, nullptr), 32, 32);
	// At value 0 both phases would show frame 0, so no timer is expected until the value leaves 0.
	EXPECT_EQ(display->getBlinkTimer(), nullptr);
	value->setValue(2);
	Testing::deliverDeferred();
	controller->flush();
	ASSERT_NE(display->getBlinkTimer(), nullptr);
	EXPECT_EQ(display->getBlinkTimer()->getInterval(), 350);
	EXPECT_EQ(platform->pixelAt(16, 16), kFrameColours[2]);
	// Each tick flips the phase.
	IPtr<FMessage> tick = owned(new FMessage("Timer"));
	// The tick is handed to the display directly, so the phase changes at a known point and the
	// test need not wait for the interval.
	EXPECT_EQ(display->notify(tick), 1);
	controller->flush();
	EXPECT_EQ(platform->pixelAt(16, 16), kFrameColours[0]);
	display->notify(tick);
	controller->flush();
	EXPECT_EQ(platform->pixelAt(16, 16), kFrameColours[2]);
	// The display is in the phase that shows frame 2, so going back to 0 must both drop the timer
	// and repaint with frame 0.
	value->setValue(0);
	Testing::deliverDeferred();
	controller->flush();
	EXPECT_EQ(display->getBlinkTimer(), nullptr);
	EXPECT_EQ(platform->pixelAt(16, 16), kFrameColours[0]);
}

TEST_F(BitmapDisplayTest, ADisabledValueDimsOrHides)
{
	IPtr<UBitmap> frames = BitmapViewTesting::bands(32, 128, kFrameColours);
	IPtr<Binding::IntValue> value = intValue(0, 3, 2);
	value->setEnabled(false);
	openInWindow(new UBitmapDisplay(Rect(0, 0, 32, 32), value, frames, UBitmapDisplay::kBitmapDisplayDimmed, nullptr, nullptr),
	             32, 32);
	// Kept for the second half of the test, where hiding has to look different from dimming as
	// well as from the full frame.
	const uint32 dimmed = platform->pixelAt(16, 16);
	EXPECT_NE(dimmed, kFrameColours[2]);
	// Half desaturated: nearer to grey than the frame's own colour.
	EXPECT_LT(spread(dimmed), spread(kFrameColours[2])) << std::hex << dimmed;
	closeWindow();
	openInWindow(new UBitmapDisplay(Rect(0, 0, 32, 32), value, frames, UBitmapDisplay::kBitmapDisplayHideDisabled, nullptr,
	                                nullptr),
	             32, 32);
	EXPECT_NE(platform->pixelAt(16, 16), kFrameColours[2]);
	EXPECT_NE(platform->pixelAt(16, 16), dimmed);
}

TEST_F(BitmapDisplayTest, TheDrawnScaleFillsToTheSteppedLevel)
{
	// Alpha is forced to full so that the colour can be compared directly with a window pixel.
	const uint32 green = GTK::Color(GTK::StandardColor(16)).toARGB() | 0xFF000000u;
	IPtr<Binding::IntValue> value = intValue(0, 100, 50);
	IPtr<Binding::IntValue> peak = intValue(0, 100, 0);
	auto* scale = openInWindow(new UDrawnScale(Rect(0, 0, 100, 10), value, peak, 0), 100, 10);
	// Half of 100 points is 50, which a step of 4 brings down to 48. Pixel 47 is therefore the
	// last one filled and 48 the first one left black.
	scale->setPixelStep(4);
	scale->invalid();
	controller->flush();
	EXPECT_EQ(scale->getValuePosition(), 48);
	EXPECT_EQ(platform->pixelAt(47, 5), green);
	EXPECT_EQ(platform->pixelAt(48, 5), 0xFF000000u);
	// A peak at 0 draws no marker; at 0.8 one step wide.
	EXPECT_EQ(platform->pixelAt(0, 5), green);
	// The marker for 80 covers the step from 80 to 84: pixel 81 is lit and 84 is already
	// background again.
	peak->setValue(80);
	Testing::deliverDeferred();
	controller->flush();
	EXPECT_EQ(platform->pixelAt(81, 5), green);
	EXPECT_EQ(platform->pixelAt(84, 5), 0xFF000000u);

	// A step of 0 or below from the skin counts as 1.
	for(int32 step : {0, -3})
	{
		// With a step of 1 the level is no longer rounded down and stands at 50, making pixel 49
		// the last one filled.
		scale->setPixelStep(step);
		EXPECT_EQ(scale->getValuePosition(), 50) << step;
		scale->invalid();
		controller->flush();
		EXPECT_EQ(platform->pixelAt(49, 5), green) << step;
	}
	EXPECT_EQ(scale->notify(owned(new FMessage("Wheel")).get()), 0);
}

TEST_F(BitmapDisplayTest, DraggingAnEditableScale)
{
	IPtr<Binding::IntValue> value = intValue(0, 127, 0);
	openInWindow(new UDrawnScale(Rect(0, 0, 20, 100), value, UDrawnScale::kScaleVertical | UDrawnScale::kScaleEditable),
	             20, 100);
	struct Case
	{
		const char* name;
		int32 y;
		int16 modifiers;
		int32 start;
		int32 expected;
	};
	// The pull of the fine mode is cut towards zero: from 100, the press at 50 aims at 63, a tenth
	// of -37 becomes -3, and 97 results.
	const Case cases[] = {
	    // (100 - 25) x 127 / 100.
	    {"plain", 25, 0, 0, 95},
	    {"at the top", 0, 0, 0, 127},
	    {"at the bottom", 99, 0, 50, 1},
	    // With Shift a tenth of the way from where fine mode began: 63 from 0 gives 6.
	    {"fine", 50, 1, 0, 6},
	    {"fine from 100", 50, 1, 100, 97},
	};
	for(const Case& c : cases)
	{
		value->setValue(c.start);
		// Moves the clock on so that each press is well apart in time from that of the previous
		// case.
		controller->advanceTime(2000);
		mouse(Record::kMove, 10, c.y, 0, c.modifiers);
		// Press and release are both queued before anything is processed. The press runs a drag
		// loop of its own, which needs the release waiting in the queue to come to an end.
		controller->postMouse(platform, Record::kDown, 10, c.y, 1, c.modifiers);
		controller->postMouse(platform, Record::kUp, 10, c.y, 1, c.modifiers);
		controller->processAll();
		Testing::deliverDeferred();
		EXPECT_EQ(value->getValue(), c.expected) << c.name;
	}
	// The modifiers live in the shared controller instance, so the Shift of the last case would
	// otherwise carry over.
	UController::instance().setModifiers(0);
	closeWindow();

	// An empty scale, or one whose value is disabled, edits nothing.
	value->setValue(5);
	// With a height of 0 there is no length to divide the position by. The press still answers
	// true, and the value is still enabled here so that emptiness alone is tested.
	IPtr<UDrawnScale> empty = owned(new UDrawnScale(Rect(0, 0, 20, 0), value, UDrawnScale::kScaleVertical | UDrawnScale::kScaleEditable));
	EXPECT_TRUE(empty->onMouseDown(Point(5, 0)));
	value->setEnabled(false);
	IPtr<UDrawnScale> disabled = owned(new UDrawnScale(Rect(0, 0, 20, 100), value, UDrawnScale::kScaleEditable));
	EXPECT_TRUE(disabled->onMouseDown(Point(5, 0)));
	EXPECT_EQ(value->getValue(), 5);
}

// The whole int32 range on 100 points: the products of position and range need 64 bits.
TEST_F(BitmapDisplayTest, EditingSpansTheWholeInt32Range)
{
	constexpr int32 kMost = std::numeric_limits<int32>::max();
	constexpr int32 kLeast = std::numeric_limits<int32>::min();
	struct Case
	{
		const char* name;
		int32 minimum;
		int32 style;
		int32 x, y;
		int32 expected;
	};
	// From minimum to maximum the full range is 4294967295, more than an int32 holds. At x = 99
	// the share is 99 × 4294967295 / 100 = 4252017622, and adding the minimum gives 2104533974.
	// The right end stays one point short of the maximum, while y = 0 on a vertical scale reaches
	// it.
	const Case cases[] = {
	    // 75 × 2147483647 / 100.
	    {"vertical, from 0", 0, UDrawnScale::kScaleVertical, 10, 25, 1610612735},
	    {"vertical, the top", kLeast, UDrawnScale::kScaleVertical, 10, 0, kMost},
	    // Half way: (0.5 × 2 × range + 1) / 2 above the minimum.
	    {"horizontal, the middle", kLeast, 0, 50, 10, 0},
	    {"horizontal, the right end", kLeast, 0, 99, 10, 2104533974},
	};
	for(const Case& c : cases)
	{
		// Starting at the minimum means that every expected result has to come from the press.
		IPtr<Binding::IntValue> value = intValue(c.minimum, kMost, c.minimum);
		openInWindow(new UDrawnScale(Rect(0, 0, 100, 100), value, c.style | UDrawnScale::kScaleEditable), 100, 100);
		controller->advanceTime(2000);
		mouse(Record::kMove, c.x, c.y, 0);
		controller->postMouse(platform, Record::kDown, c.x, c.y, 1);
		controller->postMouse(platform, Record::kUp, c.x, c.y, 1);
		controller->processAll();
		Testing::deliverDeferred();
		EXPECT_EQ(value->getValue(), c.expected) << c.name;
		closeWindow();
	}
}

// A press whose release never comes: the drag ends when the scale's window closes.
TEST_F(BitmapDisplayTest, EditingEndsWhenTheWindowCloses)
{
	IPtr<Binding::IntValue> value = intValue(0, 127, 0);
	openInWindow(new UDrawnScale(Rect(0, 0, 20, 100), value, UDrawnScale::kScaleVertical | UDrawnScale::kScaleEditable),
	             20, 100);
	controller->advanceTime(2000);
	mouse(Record::kMove, 10, 50, 0);
	controller->postMouse(platform, Record::kDown, 10, 50, 1);
	// Queued where the release would be, so it runs while the drag is still waiting for one.
	controller->postJob([this] { closeWindow(); });
	controller->processAll();
	// Closing keeps what the press had set, 50 × 127 / 100 cut to 63, instead of going back to 0.
	EXPECT_EQ(value->getValue(), 63);
	EXPECT_FALSE(value->isEditing()) << "the edit ended with the loop";
}

namespace BitmapDisplayTesting {

// Keeps the rectangles it invalidates.
class RecordingBitmapScale : public UBitmapScale
{
public:
	using UBitmapScale::UBitmapScale;
	// Notes the rectangle and then passes it on, so the window is still repainted as usual. This
	// override would hide the base class's other overloads of the name, which the
	// using-declaration after it brings back.
	bool invalidRect(const Rect& rect) override
	{
		invalidated.push_back(rect);
		return UBitmapScale::invalidRect(rect);
	}
	using UBitmapScale::invalidRect;
	std::vector<Rect> invalidated;
};

} // namespace BitmapDisplayTesting

TEST_F(BitmapDisplayTest, TheBitmapScaleInvalidatesOnlyTheBandThatChanged)
{
	IPtr<UBitmap> level = BitmapViewTesting::solid(10, 100, 0xFF00C000u);
	IPtr<UBitmap> rest = BitmapViewTesting::solid(10, 100, 0xFF300000u);
	IPtr<Binding::IntValue> value = intValue(0, 100, 60);
	auto* scale = openInWindow(
	    new RecordingBitmapScale(Rect(0, 0, 10, 100), value, UDrawnScale::kScaleVertical, level, rest, Point(0, 0)), 10, 100);
	// The drawn level counts from the top: 60 of 100 leaves 40 rows above it. Row 50 comes from
	// the level bitmap and row 30 from the rest bitmap.
	EXPECT_EQ(scale->getDrawnLevel(), 40);
	EXPECT_EQ(platform->pixelAt(5, 50), 0xFF00C000u);
	EXPECT_EQ(platform->pixelAt(5, 30), 0xFF300000u);
	// Forgets what opening the window invalidated, so that only the coming change is recorded.
	scale->invalidated.clear();
	value->setValue(64);
	Testing::deliverDeferred();
	EXPECT_EQ(scale->getDrawnLevel(), 36);
	// Going from 60 to 64 lifts the edge from row 40 to row 36, and only the rows between need
	// painting. Comparing the whole list also rules out a second or larger rectangle.
	EXPECT_EQ(scale->invalidated, std::vector<Rect>{Rect(0, 36, 10, 40)});
	controller->flush();
	// Row 38 belonged to the rest bitmap before the change, so its new colour shows that the
	// narrow band was enough.
	EXPECT_EQ(platform->pixelAt(5, 38), 0xFF00C000u);

	// A skin scale with a pixel step of 0 still draws.
	scale->setPixelStep(0);
	scale->invalid();
	controller->flush();
	EXPECT_EQ(platform->pixelAt(5, 37), 0xFF00C000u);
}

} // namespace Quillmark::HeadlessTesting
