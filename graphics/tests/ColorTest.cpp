/*
 * Checks Color, whose channels hold 16 bits, with an 8-bit value v stored as v × 256, and
 * LumaRange, which moves a packed colour into a band of brightness. Text is parsed and written
 * first, then come the conversions to and from HSV and HSL, and finally blending, luma and
 * distance. Many expected values depend on results being truncated and on 0xFF00, not 0xFFFF,
 * being what an 8-bit 255 turns into.
 */
#include "graphics/gtk/Color.h"
#include "graphics/gtk/LumaRange.h"

#include "base/String.h"

#include <array>
#include <limits>
#include <gtest/gtest.h>

namespace Quillmark::GTK {
namespace {

// One text with the channels it should give; those left out are 0, which suits rows that are not
// understood.
struct TextCase
{
	const char* text;
	bool understood;
	uint16 red = 0, green = 0, blue = 0, alpha = 0;
};

TEST(ColorText, ParsesHashDollarNamesAndUndefined)
{
	// Hash forms need exactly 7 or 9 characters, with alpha last. Dollar forms hold hue,
	// saturation, value and an optional alpha in percent; without it alpha is 0xFFFF, not 0xFF00.
	// Hexadecimal digits may be of either case, but names must match exactly.
	const TextCase cases[] = {
	    {"#FF000080", true, 0xFF00, 0, 0, 0x8000},
	    {"#FF0000", true, 0xFF00, 0, 0, 0xFF00},
	    {"#ff8000", true, 0xFF00, 0x8000, 0, 0xFF00},
	    {"#FF00", false},
	    {"#FF0000 ", false},
	    // Seven characters but no hexadecimal field: the start values, opaque black.
	    {"#GHIJKL", true, 0, 0, 0, 0xFF00},
	    {"$0,0,100", true, 0xFF00, 0xFF00, 0xFF00, 0xFFFF},
	    {"$120,100,100", true, 0, 0xFF00, 0, 0xFFFF},
	    // 50 × 2.55 lies just below 127.5 in floating point.
	    {"$0,0,50,50", true, 0x7F00, 0x7F00, 0x7F00, 32767},
	    {"$ 240 , 100 , 100 , 0", true, 0, 0, 0xFF00, 0},
	    {"undefined", true, 0, 0, 0, 0},
	    {"red", true, 0xFF00, 0, 0, 0xFF00},
	    {"Red", false},
	    {"gray5", true, 0xEB00, 0xEB00, 0xEB00, 0xFF00},
	    {"", false},
	    {"nothing", false},
	};
	for(const TextCase& c : cases)
	{
		// A start value unlike any expected result, so a refused text can be seen to leave the
		// colour untouched.
		Color color(0x12345678u);
		EXPECT_EQ(Color::fromString(c.text, color), c.understood) << c.text;
		Color expected = c.understood ? Color(c.red, c.green, c.blue, c.alpha) : Color(0x12345678u);
		EXPECT_EQ(color, expected) << c.text;
		// parse has no way to report failure; it returns the default colour, opaque black.
		EXPECT_EQ(Color::parse(c.text), c.understood ? expected : Color()) << c.text;
	}
	Color color(0x12345678u);
	EXPECT_FALSE(Color::fromString(color, nullptr));
	EXPECT_EQ(color, Color(0x12345678u));
}

TEST(ColorText, DollarFieldsBeyondTheIntegerRangeSaturate)
{
	Color color;
	ASSERT_TRUE(Color::fromString("$99999999999999999999,-99999999999999999999,99999999999999999999", color));
	// Saturation at or below 0 gives grey; the value is clamped to 100.
	EXPECT_EQ(color, Color(0xFF00, 0xFF00, 0xFF00, 0xFFFF));
	// A negative alpha stops at 0 and does not wrap round to a large 16-bit value.
	ASSERT_TRUE(Color::fromString("$-5,100,100,-7", color));
	EXPECT_EQ(color.alpha, 0);
}

TEST(ColorText, WritesNamesAndHexForms)
{
	// A known name wins; otherwise opaque colours take six digits and others eight.
	struct
	{
		uint32 argb;
		const char* text;
	} cases[] = {{0xFFEBEBEB, "gray5"}, {0xFFFF0000, "red"}, {0xFF123456, "#123456"}, {0x00000000, "#00000000"}};
	for(const auto& c : cases)
	{
		String text;
		EXPECT_STREQ(Color(c.argb).toString(text).text8(), c.text);
	}
	String text;
	// Only the high byte of a channel is written, so alpha 0xFEFF becomes FE and counts as not
	// opaque.
	EXPECT_STREQ(Color(0x1200, 0x3400, 0x5600, 0xFEFF).toString(text).text8(), "#123456FE");
	Color undefinedColor;
	Color::fromString("undefined", undefinedColor);
	// The text "undefined" can be read but is not written back; the colour returns as plain zeros.
	EXPECT_STREQ(undefinedColor.toString(text).text8(), "#00000000");
}

TEST(ColorValues, StandardColorsPackedFormAndEightBitChannels)
{
	EXPECT_EQ(Color(), Color(0, 0, 0, 0xFF00));
	EXPECT_EQ(Color(kGoldColor).toARGB(), 0xFFFFCC66u);
	// Indexes outside the standard colours, above or below, fall back to black.
	EXPECT_EQ(Color(StandardColor(33)), Color(kBlackColor));
	EXPECT_EQ(Color(StandardColor(-1)), Color(kBlackColor));
	EXPECT_EQ(Color::fromRGBA8(255, 1, 2, 3), Color(0xFF00, 0x100, 0x200, 0x300));
	EXPECT_EQ(Color(0x80FF0102u), Color(0xFF00, 0x100, 0x200, 0x8000));
	// 50 % of 0xFFFF is 32767.5, truncated to 32767.
	EXPECT_EQ(Color::fromHSV(0, 100, 100, 50), Color(0xFF00, 0, 0, 32767));
}

TEST(ColorValues, ConvertsBetweenRgbHsvAndHsl)
{
	int32 h, s, v;
	Color(0xFFFF0000u).getHSV(h, s, v);
	EXPECT_EQ((std::array{h, s, v}), (std::array{0, 100, 100}));
	Color(0xFF00FFFFu).getHSV(h, s, v);
	EXPECT_EQ((std::array{h, s, v}), (std::array{180, 100, 100}));
	// Black has neither hue nor saturation, and both are reported as 0.
	Color(0xFF000000u).getHSV(h, s, v);
	EXPECT_EQ((std::array{h, s, v}), (std::array{0, 0, 0}));
	// Lightness is the middle of the largest and smallest channel: (255 + 128) / 2 / 255 = 0.751,
	// so 75.
	Color(0xFFFF8080u).getHSL(h, s, v);
	EXPECT_EQ((std::array{h, s, v}), (std::array{0, 100, 75}));

	EXPECT_EQ(Color().setHSL(120, 100, 50).toARGB(), 0xFF00FF00u);
	EXPECT_EQ(Color().setHSL(0, 0, 50).toARGB(), 0xFF7F7F7Fu);
	EXPECT_EQ(Color(0xFFFF0000u).setHue(240).toARGB(), 0xFF0000FFu);
	// White, not grey, because this saturation is the one of HSV: red has value 100 and keeps it.
	// In HSL the result would be mid grey.
	EXPECT_EQ(Color(0xFFFF0000u).setSaturation(0).toARGB(), 0xFFFFFFFFu);
	// The factor is no plain multiplication, since 0 × 2 would stay black; a factor of 2 takes
	// even black to white.
	EXPECT_EQ(Color(0xFF000000u).scaleLightness(2.0f).toARGB(), 0xFFFFFFFFu);
	EXPECT_EQ(Color(0xFF808080u).setLightness(0).toARGB(), 0xFF000000u);
	// Values far outside 0 to 100 stay within the channels.
	EXPECT_EQ(Color().setHSV(0, 0, std::numeric_limits<int32>::max()).toARGB(), 0xFFFFFFFFu);
	EXPECT_EQ(Color().setHSV(0, 0, std::numeric_limits<int32>::min()).toARGB(), 0xFF000000u);
	// None of these touches alpha.
	EXPECT_EQ(Color(0x40FF0000u).setHue(120).alpha, 0x4000);
}

TEST(ColorValues, AdjustsHueSaturationAndLuminance)
{
	// Lightness 50: a shift of +50 gives (0.5 - 0.5^1.5625) × 100 + 50 = 66, of -50 gives 36.
	EXPECT_EQ(Color(0xFF808080u).adjustHSL(0, 0, 50).toARGB(), 0xFFA8A8A8u);
	// 66 % of 255 is 168.3 and 36 % is 91.8, truncated to 0xA8 and 0x5B.
	EXPECT_EQ(Color(0xFF808080u).adjustHSL(0, 0, -50).toARGB(), 0xFF5B5B5Bu);
	EXPECT_EQ(Color(0xFFFF0000u).adjustHSL(120, 0, 0).toARGB(), 0xFF00FF00u);
	// Saturation stops at 0 and leaves the grey of lightness 50.
	EXPECT_EQ(Color(0xFFFF0000u).adjustHSL(0, -200, 0).toARGB(), 0xFF7F7F7Fu);

	// A falling curve from 1 at entry 0 to 0 at entry 255; black takes entry 0 and turns white.
	double curve[256];
	for(int i = 0; i < 256; i++)
		curve[i] = 1.0 - i / 255.0;
	EXPECT_EQ(Color(0xFF000000u).adjustHSLWithCurve(0, curve, 1.0).toARGB(), 0xFFFFFFFFu);
}

TEST(ColorValues, ComposesLumaAndDistance)
{
	Color transparent(0, 0, 0, 0);
	// Two colours without any alpha give zeros, a case where dividing by the combined alpha would
	// fail.
	EXPECT_EQ(transparent.blend(Color(0xFF00, 0xFF00, 0, 0)), Color(0, 0, 0, 0));
	// 0xFF00 is not quite opaque: the colour below still shows a little.
	EXPECT_EQ(Color(0xFF0000FFu).blend(Color(0xFFFF0000u)), Color(65026, 0, 253, 65534));
	// The factor scales the second colour's alpha before it is laid over the first: 0.996 × 0.5 =
	// 0.498, and together 0.498 + 0.996 × 0.502 = 0.998 of 65535, which is 65407.
	EXPECT_EQ(Color(Color(0xFFFFFFFFu), Color(0xFF000000u), 0.5f), Color(32703, 32703, 32703, 65407));
	EXPECT_EQ(Color(Color(0xFF0000FFu), Color(0xFFFF0000u), 0.0f), Color(0xFF0000FFu));

	// White is 0xFF00 of 0xFFFF, or 99.6 %, truncated to 99.
	EXPECT_EQ(Color(kWhiteColor).getLumaPercent(), 99);
	EXPECT_TRUE(Color(kWhiteColor).isBrighterThan(0.9f));
	// The comparison is strict: luma 0 is not brighter than 0.
	EXPECT_FALSE(Color(kBlackColor).isBrighterThan(0.0f));
	EXPECT_NEAR(Color(kBlackColor).getDistance(Color(kWhiteColor)), 0.98348f, 1e-4);
	EXPECT_TRUE(Color(0xFF101010u).isSimilar(Color(0xFF111111u), 0.01f));
	EXPECT_FALSE(Color(kBlackColor).isSimilar(Color(kWhiteColor), 0.5f));
}

TEST(ColorLumaRange, PullsTheValueIntoTheBand)
{
	EXPECT_FALSE(LumaRange(0, 100).isLimiting());
	EXPECT_TRUE(LumaRange(0, 99).isLimiting());
	// Black is within the band and comes back as 0, without the 0xFF alpha seen in the adjusted
	// results. A range that does not limit returns its input unchanged too.
	EXPECT_EQ(LumaRange(0, 50).apply(0), 0u);
	EXPECT_EQ(LumaRange(0, 100).apply(0x123456), 0x123456u);
	// 0x82 is 130, and 130 / 255 = 0.509 still counts as 50 in whole percent.
	EXPECT_EQ(LumaRange(0, 50).apply(0xFFFFFF), 0xFF828282u);
	// Red's luma (29 %) is already inside 20 to 80.
	EXPECT_EQ(LumaRange(20, 80).apply(0xFF0000), 0xFFFF0000u);
	// Pure blue never reaches 30 %: the search keeps its best, the full value.
	EXPECT_EQ(LumaRange(30, 100).apply(0x00005A), 0xFF0000FFu);
}

} // namespace
} // namespace Quillmark::GTK
