// Colour conversions: LAB and packed colours, mixing, lightness, the contrast tint, packed HSVA
// and the LAB settings text, also under a user locale that writes decimal commas.

#include "gui/appui/colors/ColorConversions.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

namespace Quillmark::AppUI::Colors {

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Compares component by component, so a failure names the component that is off. EXPECT_NEAR also
// fails on NaN, so a component that became NaN cannot pass.
void expectLab(const LAB::Color& color, float hue, float chroma, float lightness, float alpha, float tolerance = 1e-4f)
{
	EXPECT_NEAR(color.hue, hue, tolerance);
	EXPECT_NEAR(color.chroma, chroma, tolerance);
	EXPECT_NEAR(color.lightness, lightness, tolerance);
	EXPECT_NEAR(color.alpha, alpha, tolerance);
}

} // namespace

TEST(ColorConversionsTest, LabToPackedColours)
{
	struct Case
	{
		const char* what;
		LAB::Color lab;
		uint32 expected;
	};
	// Fractions of a channel are dropped, not rounded: alpha 0.5 is 0.5 * 255 = 127.5, which gives
	// 0x7F. Each non-finite component counts as 0 on its own, so the infinite lightness gives
	// black while its alpha of 1 still makes it opaque.
	const Case cases[] = {
	    {"default scene colour, red clips to 0", {210, 50, 50, 1}, 0xFF008BA0u},
	    {"lightness 100 is white whatever the chroma", {120, 131, 100, 1}, 0xFFFFFFFFu},
	    {"lightness 0 is black whatever the chroma", {300, 131, 0, 1}, 0xFF000000u},
	    {"alpha above 1 is held to opaque", {210, 50, 50, 3}, 0xFF008BA0u},
	    {"alpha below 0 is held to transparent", {210, 50, 50, -1}, 0x00008BA0u},
	    {"alpha truncates", {210, 50, 50, 0.5f}, 0x7F008BA0u},
	    {"non-finite components count as 0", {kNaN, kInf, kNaN, kNaN}, 0x00000000u},
	    {"an infinite lightness counts as 0", {210, 50, -kInf, 1}, 0xFF000000u},
	};
	for(const Case& c : cases)
		EXPECT_EQ(labToRgb(c.lab), c.expected) << c.what;
}

TEST(ColorConversionsTest, PackedColoursToLabAndTheGamut)
{
	expectLab(rgbToLab(0xFF000000u), 0, 0, 0, 1, 1e-3f);
	// White is checked with bounds because its chroma comes out close to 0 but need not be exactly
	// 0, and the hue of so small a chroma carries no meaning.
	LAB::Color white = rgbToLab(0xFFFFFFFFu);
	EXPECT_NEAR(white.lightness, 100, 0.01);
	EXPECT_LT(white.chroma, 0.05);
	EXPECT_EQ(rgbToLab(0x00FFFFFFu).alpha, 0.0f);
	// Hue is 0..360 and chroma plain CIE chroma, so the way back is not the identity.
	LAB::Color teal = rgbToLab(0xFF008BA0u);
	EXPECT_GE(teal.hue, 0);
	EXPECT_LT(teal.hue, 360);
	// The colour that labToRgb makes from lightness 50 reads back as about 53.3. Code that stores
	// a colour as LAB must therefore not expect the same components, or the same packed colour,
	// after a trip there and back.
	EXPECT_NEAR(teal.lightness, 53.3, 0.5);
	EXPECT_NE(labToRgb(teal), 0xFF008BA0u);

	// This is the colour whose red clips to 0 in the first test, and it still counts as inside:
	// only channels that come out too high put a colour outside the gamut.
	EXPECT_TRUE(isLabInGamut({210, 50, 50, 1})) << "negative linear channels have no bound";
	EXPECT_TRUE(isLabInGamut({40, 0, 100, 1}));
	EXPECT_FALSE(isLabInGamut({60, 131, 80, 1}));
}

TEST(ColorConversionsTest, MixesAndBlends)
{
	// White over black makes each result channel equal to the weight itself, and the two partial
	// alphas show that the result is opaque whatever the inputs carry.
	constexpr uint32 first = 0x40FFFFFFu, second = 0x80000000u;
	struct Case
	{
		const char* what;
		uint32 result;
		uint32 expected;
	};
	// The weight is the fraction times 255, truncated and cut to its low byte: 0.999 gives 254.7,
	// so 254; 1.5 gives 382, and 382 - 256 = 126; -0.5 gives -127, and 256 - 127 = 129. A
	// percentage works alike, 50 * 255 / 100 = 127. The channels themselves are not truncated: in
	// the last case blue is (96 * 127 + 32 * 128) / 255 = 63.9 and must read 64.
	const Case cases[] = {
	    {"0.001 gives the second colour, opaque", mixColors(first, second, 0.001), 0xFF000000u},
	    {"0.999 is weight 254, not the first colour", mixColors(first, second, 0.999), 0xFFFEFEFEu},
	    {"1 gives the first colour, opaque", mixColors(first, second, 1.0), 0xFFFFFFFFu},
	    {"1.5 wraps to weight 126", mixColors(first, second, 1.5), 0xFF7E7E7Eu},
	    {"-0.5 is weight 129, never negative", mixColors(first, second, -0.5), 0xFF818181u},
	    {"NaN is weight 0", mixColors(first, second, std::nan("")), 0xFF000000u},
	    {"a huge fraction stays in range", mixColors(first, second, 1e300), 0xFF000000u},
	    {"blend 50 uses weight 127", blendColors(first, second, 50), 0xFF7F7F7Fu},
	    {"blend 100 gives the first", blendColors(first, second, 100), 0xFFFFFFFFu},
	    {"blend 0 gives the second", blendColors(first, second, 0), 0xFF000000u},
	    {"blend -50 wraps to weight 129", blendColors(first, second, -50), 0xFF818181u},
	    {"per channel", mixColors(0xFF204060u, 0xFF604020u, 0.5), 0xFF404040u},
	};
	for(const Case& c : cases)
		EXPECT_EQ(c.result, c.expected) << c.what;
}

TEST(ColorConversionsTest, LightnessAndContrastTint)
{
	EXPECT_NEAR(perceivedLightness(0xFF808080u), 0.46, 0.005);
	EXPECT_FLOAT_EQ(perceivedLightness(0xFFFFFFFFu), 1.0f);
	EXPECT_EQ(perceivedLightness(0xFF000000u), 0.0f);

	// Strength 1 keeps the colour (made opaque); strength 0 gives the grey: on black, from a
	// dark colour the target is light (held to 0.9), on white it is dark (held to 0.1).
	EXPECT_EQ(contrastingColor(0x80123456u, 0xFF000000u, 1.0f), 0xFF123456u);
	// The held targets are truncated to a byte: 0.9 * 255 = 229.5 gives 0xE5, and 0.1 * 255 = 25.5
	// gives 0x19 in the next line.
	EXPECT_EQ(contrastingColor(0xFF000000u, 0xFF000000u, 0.0f), 0xFFE5E5E5u);
	EXPECT_EQ(contrastingColor(0xFFFFFFFFu, 0xFFFFFFFFu, 0.0f), 0xFF191919u);
}

TEST(ColorConversionsTest, PackedHsva)
{
	// The fields are hue in bits 0 to 8, saturation from bit 9, value from bit 16 and alpha from
	// bit 23. Values too large are held to the maximum, not wrapped: hue 400 becomes 359, not 40.
	EXPECT_EQ(packHsva(400, 120, 50, 255), 359u | 100u << 9 | 50u << 16 | 100u << 23);
	struct Case
	{
		uint32 argb;
		uint32 hsva;
	};
	// Pure colours fall exactly on whole degrees and percentages, so they survive both directions.
	// With only 101 steps for 256 channel levels, other colours can't all do so. The blue case
	// shows that alpha 0 keeps the colour.
	const Case roundTrips[] = {
	    {0xFFFF0000u, packHsva(0, 100, 100, 100)},
	    {0xFF00FF00u, packHsva(120, 100, 100, 100)},
	    {0x000000FFu, packHsva(240, 100, 100, 0)},
	    {0xFFFFFFFFu, packHsva(0, 0, 100, 100)},
	};
	for(const Case& c : roundTrips)
	{
		EXPECT_EQ(hsvaFromRgb(c.argb), c.hsva) << std::hex << c.argb;
		EXPECT_EQ(unpackHsva(c.hsva), c.argb) << std::hex << c.argb;
	}
	// Alphas between grow with the alpha.
	const uint32 half = (hsvaFromRgb(0x80FF0000u) >> 23) & 0x7F;
	EXPECT_GT(half, 0u);
	EXPECT_LT(half, 100u);
	// Saturation, value and alpha fields above 100 count as 100.
	EXPECT_EQ(unpackHsva(0u | 127u << 9 | 127u << 16 | 127u << 23), 0xFFFF0000u);
}

TEST(ColorConversionsTest, ThemeRecordsCompareWithinAHundredth)
{
	ThemeInfo a{1, {210, 50, 50, 1}};
	ThemeInfo b = a;
	// Just inside the tolerance. This offset stays in place for the next check, where the chroma
	// alone goes over it.
	b.accent.hue += 0.009f;
	EXPECT_TRUE(isSameThemeInfo(a, b));
	b.accent.chroma += 0.02f;
	EXPECT_FALSE(isSameThemeInfo(a, b));
	// Starts again from an equal record, so that only the appearance differs.
	b = a;
	b.appearance = 2;
	EXPECT_FALSE(isSameThemeInfo(a, b));
}

TEST(ColorConversionsTest, ReadingLabTexts)
{
	struct Case
	{
		const char* text;
		bool parses;
		LAB::Color expected;
	};
	// Accepted values are held to hue 40 to 400, chroma 0 to 131, lightness 0 to 100 and alpha 0
	// to 1, so hue 10.5 becomes 40 and chroma 200 becomes 131. A missing alpha means 1. A text
	// that does not parse gives the fallback {40, 60, 100, 1}, and a number that overflows, such
	// as 1e999, is refused like a written infinity.
	const Case cases[] = {
	    {"L210,50,50", true, {210, 50, 50, 1}},
	    {"L10.5,200,50,0.5", true, {40, 131, 50, 0.5f}},
	    {"L210.00,50.00,50.00,1.00", true, {210, 50, 50, 1}},
	    {"L 210 , +50 ;\t50 /1e-1", true, {210, 50, 50, 0.1f}},
	    {"L500,-3,101,2", true, {400, 0, 100, 1}},
	    {"X210,50,50,1", false, {40, 60, 100, 1}},
	    {"L1,2", false, {40, 60, 100, 1}},
	    {"", false, {40, 60, 100, 1}},
	    {"L", false, {40, 60, 100, 1}},
	    {"Lnan,1,2", false, {40, 60, 100, 1}},
	    {"Linf,1,2,1", false, {40, 60, 100, 1}},
	    {"L1,2,inf", false, {40, 60, 100, 1}},
	    {"L1,2,1e999", false, {40, 60, 100, 1}},
	    {"L1,2,+-3", false, {40, 60, 100, 1}},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.text);
		LAB::Color parsed;
		EXPECT_EQ(parseLabString(c.text, parsed), c.parses);
		// The components are checked through labFromString, which turns a failed parse into the
		// fallback; parseLabString only reports the failure.
		expectLab(labFromString(c.text), c.expected.hue, c.expected.chroma, c.expected.lightness, c.expected.alpha);
	}
	// A failed parse leaves the components read so far, unclamped, and the rest untouched.
	LAB::Color partial{7, 7, 7, 7};
	// 500 and -2 lie outside the accepted ranges on purpose, since values inside them could not
	// show whether clamping had run.
	EXPECT_FALSE(parseLabString("L500,-2,nan", partial));
	expectLab(partial, 500, -2, 7, 7);
}

TEST(ColorConversionsTest, WritingLabTextsInEveryLocale)
{
	EXPECT_EQ(toLabString(LAB::Color{210, 50, 50, 1}), "L210.00,50.00,50.00,1.00");
	// 0.125 is exact in binary and so a true tie between 0.12 and 0.13; it goes to the even digit.
	EXPECT_EQ(toLabString(LAB::Color{40.004f, 0.125f, 99.999f, 0.5f}), "L40.00,0.12,100.00,0.50");

	// A program that takes the user's numeric locale would write "210,00" through printf.
	const char* previous = std::setlocale(LC_NUMERIC, nullptr);
	// A copy is needed because later setlocale calls may overwrite the string that the pointer
	// refers to.
	std::string saved = previous ? previous : "C";
	bool comma = false;
	for(const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8", "de_DE"})
		if(std::setlocale(LC_NUMERIC, name))
		{
			// Locale names differ between systems. The first one that exists stays set for the
			// write and the read below.
			comma = true;
			break;
		}
	std::string text;
	EXPECT_TRUE(toLabString(LAB::Color{210.5f, 50, 50, 1}, text));
	LAB::Color back;
	// A locale-dependent strtof would stop at the point here and read 210.
	bool parsed = parseLabString("L210.5,50.25,50,0.75", back);
	// The locale belongs to the whole process, so it is put back before the results are compared
	// and before the skip can leave the test.
	std::setlocale(LC_NUMERIC, saved.c_str());
	EXPECT_EQ(text, "L210.50,50.00,50.00,1.00");
	EXPECT_TRUE(parsed);
	expectLab(back, 210.5f, 50.25f, 50, 0.75f);
	if(!comma)
		GTEST_SKIP() << "no decimal-comma locale on this machine; checked in the C locale only";
}

} // namespace Quillmark::AppUI::Colors
