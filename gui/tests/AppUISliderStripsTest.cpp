// The slim slider strips: track and handle geometry by gadget height, the fill of each extent
// with its colour rules, the colour list, the vertical strip's orientation, the duo strip's
// range, degenerate rectangles, and the pixels of a drawn strip.

#include "AppUIWidgetTestSupport.h"

#include "graphics/gtk/ComplexShape.h"
#include "gui/appui/values/AuxValueProxy.h"
#include "gui/appui/widgets/SliderStripWidgets.h"

#include <gtest/gtest.h>

namespace Quillmark::AppUI::Widgets {
namespace {

using namespace WidgetTesting;

// The two nodes differ only in their colour list. "plain" has none, so its fill falls back to
// colour id 41; "two" lists red and then green, and the strip's extent and value decide which one
// is used.
const char* const kStripSkin = "<container name='nodes'>"
                               "<strip-node name='plain'/>"
                               "<strip-node name='two' widget-color='#FF0000|#00FF00'/>"
                               "</container>";

// Compares with a small tolerance, because the expected numbers are worked out separately in
// floating point.
void expectRect(const Graphics::RectF& rect, double x, double y, double width, double height)
{
	EXPECT_NEAR(rect.x, x, 1e-9);
	EXPECT_NEAR(rect.y, y, 1e-9);
	EXPECT_NEAR(rect.width, width, 1e-9);
	EXPECT_NEAR(rect.height, height, 1e-9);
}

// Builds a strip inside a real widget control, with its attributes taken from a named node of the
// skin. Tests then read the geometry and colours that the update left in the strip.
class SliderStrips : public WidgetTest
{
protected:
	void SetUp() override
	{
		WidgetTest::SetUp();
		// The tag is registered before the skin that uses it is loaded.
		registerTypes({"strip-node"});
		ASSERT_TRUE(skin.load());
	}
	// A strip over the value whose gadget and widget are both the rectangle, brought up to date.
	template <class Strip>
	IPtr<WidgetControl> makeStrip(Strip*& strip, int32 extent, Binding::Value* value, const Rect& rect,
	                            const char8* nodeName = "plain", uint32 state = kStateEnabled)
	{
		strip = new Strip(extent);
		// The extra reference belongs to the raw pointer handed back to the test, which keeps the
		// strip valid beside the control. Each test must therefore end its use with
		// strip->release().
		strip->retain();
		IPtr<WidgetControl> control = owned(makeWidgetControl(value, {new PartRenderer(Renderers::kGadgetPart), strip}, nodeName));
		control->setPartRect(Renderers::kGadgetPart, rect);
		control->setPartRect(Renderers::kWidgetPart, rect);
		// Rectangles and state have to be in place before the update, since the strip derives its
		// geometry from the first and its colours from the second.
		control->setStateDirect(state, true);
		update(control, *strip);
		return control;
	}
	TestSkin skin{kStripSkin};
};

TEST_F(SliderStrips, TrackAndHandleFollowTheGadgetHeight)
{
	EXPECT_EQ(getCrossDivisor(25), 2.5);
	EXPECT_EQ(getCrossDivisor(19), 2.65);
	// Between heights 19 and 25 the divisor falls evenly, by 0.025 a pixel: 22 is three pixels
	// short of 25, giving 2.5 + 0.075 = 2.575. Height 40 below shows that it stays at 2.5 for
	// taller gadgets.
	EXPECT_NEAR(getCrossDivisor(22), 2.575, 1e-12);
	struct Case
	{
		int32 height;
		double divisor;
	};
	for(const Case& c : {Case{25, 2.5}, Case{19, 2.65}, Case{22, 2.575}, Case{40, 2.5}})
		for(int32 v : {0, 100})
		{
			SCOPED_TRACE(testing::Message() << c.height << " at " << v);
			SlimSliderStripHorizWidget* strip = nullptr;
			auto value = percent(v);
			IPtr<WidgetControl> control = makeStrip(strip, kExtentLeft, value, Rect(10, 5, 110, 5 + c.height));
			// At height 25 the inset is 10, leaving a track 5 high. The ends give up an eighth of
			// the height each, so the track starts 3.125 in and is 93.75 wide.
			const double h = c.height, inset = h / c.divisor;
			const Graphics::RectF& track = strip->getTrackRect();
			expectRect(track, 10 + h * 0.125, 5 + inset, 100 - h * 0.25, h - 2 * inset);
			// The handle is a square of 2.25 track heights, 11.25 for a gadget 25 high, centred
			// across the gadget.
			const double size = track.height * 2.25;
			const Graphics::RectF& handle = strip->getHandleRect();
			EXPECT_NEAR(handle.width, size, 1e-9);
			EXPECT_NEAR(handle.y, 5 + (h - size) * 0.5, 1e-9);
			// One pixel beyond the track at either end.
			if(v == 0)
				EXPECT_NEAR(handle.x, track.x - 1, 1e-9);
			else
				EXPECT_NEAR(handle.x + size, track.x + track.width + 1, 1e-9);
			// The behaviours' rectangles, truncated.
			Rect asked;
			ASSERT_TRUE(strip->getRect(kStripTrackPart, asked));
			EXPECT_EQ(asked, toIntegerRect(track));
			ASSERT_TRUE(strip->getRect(kStripHandlePart, asked));
			EXPECT_EQ(asked, toIntegerRect(handle));
			// A strip with one value has no range part, so the request must fail; the duo strip
			// answers it.
			EXPECT_FALSE(strip->getRect(kStripRangePart, asked));
			strip->release();
		}
}

TEST_F(SliderStrips, EachExtentFillsFromItsStartAndDropsColoursItHides)
{
	// Gadget 25 high, 100 wide: track x 3.125, width 93.75, height 5, handle S 11.25.
	const double tx = 3.125, tw = 93.75, s = 11.25;
	// Left edge of the handle for a normalized value. It runs from one pixel before the track to
	// one pixel past it, less the handle's own width: 93.75 + 2 - 11.25 = 84.5 of travel, so 0.25
	// gives 2.125 + 21.125 = 23.25.
	auto handleAt = [&](double v) { return tx - 1 + (tw + 2 - s) * v; };
	struct Case
	{
		const char* label;
		int32 extent, value, defaultValue;
		double from, to; // the fill, to − from wide; both 0 for an empty fill
		bool filled, tracked;
	};
	// The middle of the track is 50, and the handle starts at 23.25 for 25 percent and at 65.5 for
	// 75 percent.
	const double m = tx + tw / 2, h25 = handleAt(0.25), h75 = handleAt(0.75);
	// A fill reaches 2 pixels under the handle so that no gap shows: "left" at 25 ends at 25.25.
	// From the middle or the default it starts half a handle further out. In the "center" case at
	// 50 the fill runs from 53.625 to 55.625, wholly under the handle, so its colour is dropped.
	// "defvalue" at its default has an empty fill and still keeps its colour.
	const Case cases[] = {
	    {"none", kExtentNone, 25, -1, 0, 0, false, true},
	    {"left", kExtentLeft, 25, -1, tx, h25 + 2, true, true},
	    {"left at the maximum: the overhang keeps the track", kExtentLeft, 100, -1, tx, handleAt(1) + 2, true, true},
	    {"right", kExtentRight, 25, -1, h25 + s - 2, tx + tw, true, true},
	    {"center, left of the middle", kExtentCenter, 25, -1, h25 + s - 2, m + s / 2, true, true},
	    {"center, right of it", kExtentCenter, 75, -1, m - s / 2, h75 + 2, true, true},
	    {"center in the middle: inside the handle", kExtentCenter, 50, -1, handleAt(0.5) + s - 2, m + s / 2, false, true},
	    {"defvalue below its default", kExtentDefValue, 25, 75, h25 + s - 2, tx + tw * 0.75 + s / 2, true, true},
	    {"defvalue at its default", kExtentDefValue, 75, 75, 0, 0, true, true},
	    {"defvalue without default: the middle", kExtentDefValue, 75, -1, m - s / 2, h75 + 2, true, true},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.label);
		SlimSliderStripHorizWidget* strip = nullptr;
		auto value = percent(c.value, c.defaultValue);
		IPtr<WidgetControl> control = makeStrip(strip, c.extent, value, Rect(0, 0, 100, 25));
		const Graphics::RectF& fill = strip->getFillRect();
		// Two zeros stand for an empty fill, for which only the width is checked and not the
		// position.
		if(c.from == 0 && c.to == 0)
			EXPECT_EQ(fill.width, 0);
		else
		{
			EXPECT_NEAR(fill.x, c.from, 1e-9);
			EXPECT_NEAR(fill.width, c.to - c.from, 1e-9);
			EXPECT_NEAR(fill.y, strip->getTrackRect().y, 1e-9);
		}
		const bool none = c.extent == kExtentNone;
		EXPECT_EQ(strip->getValueFillColor(), c.filled && !none ? idColor(41) : 0u);
		EXPECT_EQ(strip->getTrackColor(), c.tracked ? idColor(40) : 0u);
		strip->release();
	}
}

TEST_F(SliderStrips, ColoursComeFromTheStateAndTheColourList)
{
	struct Case
	{
		const char* label;
		const char8* node;
		int32 extent, value, defaultValue;
		uint32 state, fill;
	};
	// The two extents pick the second colour in opposite directions: "center" takes it above the
	// middle, "defvalue" below the default. With a default of 60, a value of 20 is green and 80 is
	// red.
	const Case cases[] = {
	    {"no list: id 41", "plain", kExtentLeft, 30, -1, kStateEnabled, idColor(41)},
	    {"first colour", "two", kExtentLeft, 30, -1, kStateEnabled, 0xFFFF0000},
	    {"center past the middle: second", "two", kExtentCenter, 80, -1, kStateEnabled, 0xFF00FF00},
	    {"center before it: first", "two", kExtentCenter, 20, -1, kStateEnabled, 0xFFFF0000},
	    {"defvalue below its default: second", "two", kExtentDefValue, 20, 60, kStateEnabled, 0xFF00FF00},
	    {"defvalue above: first", "two", kExtentDefValue, 80, 60, kStateEnabled, 0xFFFF0000},
	    {"disabled", "two", kExtentLeft, 30, -1, 0, 0},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.label);
		SlimSliderStripHorizWidget* strip = nullptr;
		auto value = percent(c.value, c.defaultValue);
		IPtr<WidgetControl> control = makeStrip(strip, c.extent, value, Rect(0, 0, 100, 25), c.node, c.state);
		EXPECT_EQ(strip->getValueFillColor(), c.fill);
		const bool enabled = c.state & kStateEnabled;
		// Disabled, the handle and both frames move to the next colour id, while track and value
		// fill get no colour at all, not even one from the node's list.
		EXPECT_EQ(strip->getHandleFrameColor(), idColor(enabled ? 34 : 35));
		EXPECT_EQ(strip->getTrackColor(), enabled ? idColor(40) : 0u);
		EXPECT_EQ(strip->getTrackFrameColor(), idColor(enabled ? 38 : 39));
		EXPECT_EQ(strip->getHandleFillColor(), idColor(enabled ? 36 : 37));
		strip->release();
	}
	EXPECT_STREQ(getExtentWord(kExtentDefValue), "defvalue");
	EXPECT_STREQ(getExtentWord(kExtentClip), "clip");
	EXPECT_STREQ(getExtentWord(kExtentLeft), "left");
	EXPECT_STREQ(getExtentWord(1), "none");
	// A number without a word of its own still answers "none", not a null pointer.
	EXPECT_STREQ(getExtentWord(42), "none");
}

TEST_F(SliderStrips, TheVerticalStripHasItsMaximumAtTheTop)
{
	// Gadget 20 wide, 100 high: divisor 2.5 by the height, applied to the width.
	for(int32 v : {100, 0})
	{
		SCOPED_TRACE(v);
		SlimSliderStripVertiWidget* strip = nullptr;
		auto value = percent(v);
		IPtr<WidgetControl> control = makeStrip(strip, kExtentBottom, value, Rect(0, 0, 20, 100));
		const Graphics::RectF& track = strip->getTrackRect();
		// The inset is 20 / 2.5 = 8 on both sides, leaving a track 4 wide. The ends use the width
		// as well: an eighth of 20 is 2.5, so the track is 95 long.
		expectRect(track, 8, 2.5, 4, 95);
		const Graphics::RectF& handle = strip->getHandleRect();
		EXPECT_NEAR(handle.width, 9, 1e-9);
		EXPECT_NEAR(handle.x, 5.5, 1e-9);
		if(v == 100)
		{
			// At the maximum the handle starts at 1.5, one pixel above the track, and the fill
			// runs from 8.5 down to 97.5.
			EXPECT_NEAR(handle.y, track.y - 1, 1e-9);
			// "bottom" fills from below the handle to the lower end.
			EXPECT_NEAR(strip->getFillRect().y, handle.y + 9 - 2, 1e-9);
			EXPECT_NEAR(strip->getFillRect().y + strip->getFillRect().height, track.y + track.height, 1e-9);
		}
		else
		{
			// At the minimum the handle overhangs the lower end by the same single pixel.
			EXPECT_NEAR(handle.y + handle.height, track.y + track.height + 1, 1e-9);
		}
		strip->release();
	}
}

TEST_F(SliderStrips, TheDuoStripSpansItsTwoValues)
{
	struct Case
	{
		const char* label;
		int32 lower, upper;
		bool pill;
		uint32 fill;
	};
	for(const Case& c : {Case{"apart", 20, 60, false, 0xFFFF0000}, Case{"equal: one pill and the marker", 40, 40, true, 0xFFFF0000},
	                     Case{"inverted: the second colour", 60, 20, false, 0xFF00FF00}})
	{
		SCOPED_TRACE(c.label);
		auto lower = percent(c.lower), upper = percent(c.upper);
		// A control takes one value, so the proxy carries both: the first becomes the lower end
		// and the second the upper.
		IPtr<Values::AuxValueProxy> proxy = Values::createAuxValueProxy(Values::AuxValueSpec(lower), Values::AuxValueSpec(upper));
		SlimSliderDuoStripHorizWidget* strip = nullptr;
		IPtr<WidgetControl> control = makeStrip(strip, kExtentNone, proxy.get(), Rect(0, 0, 100, 25), "two");
		EXPECT_EQ(strip->getValueFillColor(), c.fill);
		// Track 3.125..96.875, S 11.25, travel 14.375 wide 71.25.
		const double travel = 14.375, width = 71.25, s = 11.25;
		// The handles sit outside the range, so a handle's width is kept free at each end: 93.75 -
		// 22.5 = 71.25. Values 20 and 60 land at 28.625 and 57.125.
		const double a = travel + width * c.lower / 100, b = travel + width * c.upper / 100;
		const Graphics::RectF& range = strip->getRangeRect();
		// Inverted values give the same rectangle as ordered ones, never a negative width; only
		// the fill colour shows the inversion.
		EXPECT_NEAR(range.x, std::min(a, b), 1e-4);
		EXPECT_NEAR(range.width, std::abs(a - b), 1e-4);
		// The span adds one handle on either side of the range: for 20 and 60 it starts at 17.375
		// and is 51 wide.
		expectRect(strip->getSpanRect(), range.x - s, range.y + (range.height - s) / 2, range.width + 2 * s, s);
		EXPECT_NEAR(strip->getLeftHandleRect().x + s, range.x, 1e-9);
		EXPECT_NEAR(strip->getRightHandleRect().x, range.x + range.width, 1e-9);
		EXPECT_EQ(strip->isPill(), c.pill);
		// Equal values leave a range of no width, so the two handles touch. At 40 the span starts
		// at 31.625 and the marker at 37.25, which centres it on the shared position 42.875 in the
		// middle third of the height.
		const Graphics::RectF& marker = strip->getMarkerRect();
		if(c.pill)
			expectRect(marker, strip->getSpanRect().x + 2 * s / 4, strip->getSpanRect().y + s / 3, s, s / 3);
		else
			EXPECT_EQ(marker.width, 0);
		Rect asked;
		ASSERT_TRUE(strip->getRect(kStripRangePart, asked));
		EXPECT_EQ(asked, toIntegerRect(range));
		strip->release();
	}
	// Without an aux value nothing is spanned or drawn.
	auto plain = percent(30);
	SlimSliderDuoStripHorizWidget* strip = nullptr;
	IPtr<WidgetControl> control = makeStrip(strip, kExtentNone, plain, Rect(0, 0, 100, 25));
	EXPECT_EQ(strip->getSpanRect().width, 0);
	GTK::Bitmap target(100, 25, 0, 1.0);
	drawInto(target, *strip);
	// The pixel lies in the middle of the strip, where a track or handle would show if anything
	// were painted.
	EXPECT_EQ(ViewTesting::pixelOf(target, 50, 12), 0u);
	strip->release();
}

TEST_F(SliderStrips, DegenerateRectanglesKeepEverySizeAtZeroOrMore)
{
	ASSERT_NE(GTK::Testing::loadedFactory(), nullptr);
	// The arguments are edges, so Rect(5, 5, 1, -20) is -4 wide and -25 high. In the last one the
	// height is ordinary but the width is 1, and the track formula would give 1 - 6.25 = -5.25
	// without a lower limit.
	for(const Rect& rect : {Rect(0, 0, 0, 0), Rect(0, 0, 1, 1), Rect(5, 5, 1, -20), Rect(0, 0, 100, -6), Rect(0, 0, 1, 25)})
	{
		SCOPED_TRACE(testing::Message() << rect.getWidth() << " x " << rect.getHeight());
		SlimSliderStripHorizWidget* horizontal = nullptr;
		SlimSliderStripVertiWidget* vertical = nullptr;
		SlimSliderDuoStripHorizWidget* duo = nullptr;
		auto value = percent(50), upper = percent(70);
		IPtr<Values::AuxValueProxy> proxy = Values::createAuxValueProxy(Values::AuxValueSpec(value), Values::AuxValueSpec(upper));
		IPtr<WidgetControl> a = makeStrip(horizontal, kExtentCenter, value, rect);
		IPtr<WidgetControl> b = makeStrip(vertical, kExtentMiddle, value, rect);
		IPtr<WidgetControl> c = makeStrip(duo, kExtentNone, proxy.get(), rect);
		for(const Graphics::RectF* r : {&horizontal->getTrackRect(), &horizontal->getHandleRect(), &horizontal->getFillRect(),
		                                &vertical->getTrackRect(), &vertical->getHandleRect(), &duo->getSpanRect(),
		                                &duo->getRangeRect(), &duo->getLeftHandleRect()})
		{
			EXPECT_GE(r->width, 0);
			EXPECT_GE(r->height, 0);
		}
		// No pixel is compared here; the drawing only has to get through with such sizes.
		GTK::Bitmap target(20, 20, 0, 1.0);
		drawInto(target, *horizontal);
		drawInto(target, *vertical);
		drawInto(target, *duo);
		horizontal->release();
		vertical->release();
		duo->release();
	}
}

TEST_F(SliderStrips, ADrawnStripShowsTrackFillAndHandleInTheirColours)
{
	ASSERT_NE(GTK::Testing::loadedFactory(), nullptr);
	SlimSliderStripHorizWidget* strip = nullptr;
	auto value = percent(50);
	IPtr<WidgetControl> control = makeStrip(strip, kExtentLeft, value, Rect(0, 0, 200, 40));
	scene = nullptr;
	Colors::CustomAlgorithm colors;
	// Every id that the strip uses when enabled gets a known colour, so a pixel tells which part
	// painted it.
	colors.setCustomColor(40, 0xFF0000FF); // track
	colors.setCustomColor(41, 0xFF00FF00); // fill
	colors.setCustomColor(36, 0xFFFF0000); // handle fill
	colors.setCustomColor(34, 0xFF000000); // handle frame
	colors.setCustomColor(38, 0xFF0000FF); // track frame
	// The fixture has already updated the strip with other colours, so both updates run again with
	// these before anything is drawn.
	strip->updateColors(control, &colors);
	strip->updateState(control, &colors);
	GTK::Bitmap target(200, 40, 0, 1.0);
	drawInto(target, *strip);
	keepPicture(target, "appui-slider-strip");
	// Track 5..195 by 16..24 (40 / 2.5 = 16), handle S 18 centred at 100.
	EXPECT_EQ(ViewTesting::pixelOf(target, 50, 20), 0xFF00FF00u) << "the fill left of the handle";
	// Column 150 lies beyond the fill, which ends at 93, and beyond the handle, which covers 91 to
	// 109.
	EXPECT_EQ(ViewTesting::pixelOf(target, 150, 20), 0xFF0000FFu) << "the track right of it";
	EXPECT_EQ(ViewTesting::pixelOf(target, 100, 20), 0xFFFF0000u) << "the handle";
	// Row 5 is also above the handle, which reaches from 11 to 29.
	EXPECT_EQ(ViewTesting::pixelOf(target, 150, 5), 0u) << "nothing above the track";
	strip->release();
}

} // namespace
} // namespace Quillmark::AppUI::Widgets
