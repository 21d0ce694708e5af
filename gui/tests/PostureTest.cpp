// Posture words read and written, and the rounded rectangles a posture and a rounding make.

#include "gui/appui/core/CreatorParams.h"
#include "gui/appui/core/Posture.h"
#include "gui/skin/FViewNode.h"

#include <gtest/gtest.h>

#include <limits>

namespace Quillmark::AppUI {
namespace {

TEST(Posture, WordsCountOnlyWhole)
{
	struct Case
	{
		const char* text;
		uint16 posture;
	} cases[] = {
	    {"auto row", 0x201},
	    {"row|left", 0x009},
	    {"row,left", 0x009},
	    {"rows", 0},
	    {"top-left", 0},
	    {"row\xc3\xa9 left", 0x009}, // a byte above 0x7F is no letter
	    {"column grid fence underscore bottom right top", 0x1f6},
	    {"", 0},
	    {nullptr, 0},
	};
	for(const Case& c : cases)
		EXPECT_EQ(parsePosture(c.text), c.posture) << (c.text ? c.text : "null");

	EXPECT_EQ(formatPosture(0x1d9), "row|left|right|bottom|fence|underscore");
	EXPECT_EQ(formatPosture(0), "");
	for(uint32 posture = 0; posture < 0x400; posture++)
		ASSERT_EQ(parsePosture(formatPosture(uint16(posture)).c_str()), posture);

	FControlNode node;
	CreatorParams(&node, nullptr).setPosture(kPostureRow | kPostureLeft);
	EXPECT_STREQ(node.getAttributeText("posture"), "row|left");
}

TEST(Posture, RoundRectanglesRoundOnlyTheOuterCornersAndOpenTheInnerSides)
{
	const Rect rect(0, 0, 40, 20);
	const double kNaN = std::numeric_limits<double>::quiet_NaN();
	struct Case
	{
		const char* label;
		uint16 posture;
		int8 kind;
		RoundingValue value;
		double stroke;
		GTK::RoundRect expected;
	} cases[] = {
	    {"no posture, pixels capped at half the shorter side", 0, kRoundingPixels, {.pixels = 50}, 2,
	     GTK::RoundRect(1, 1, 38, 18, 10)},
	    {"left end of a row: right side open", kPostureRow | kPostureLeft, kRoundingPixels, {.pixels = 50}, 2,
	     GTK::RoundRect(1, 1, 42, 18, 10, 0, 0, 10)},
	    {"middle of a row with a fence", kPostureRow | kPostureFence, kRoundingUnits, {.units = 0.2}, 1,
	     GTK::RoundRect(-1.5, 0.5, 41, 19, 0, 0, 0, 0)},
	    {"right end with a fence draws its left side", kPostureRow | kPostureRight | kPostureFence, kRoundingUnits,
	     {.units = 0.2}, 1, GTK::RoundRect(0.5, 0.5, 39, 19, 0, 5, 5, 0)},
	    {"top of a column with an underscore", kPostureColumn | kPostureTop | kPostureUnderscore, kRoundingPercent,
	     {.percent = 150}, 0, GTK::RoundRect(0, 0, 40, 20, 10, 10, 0, 0)},
	    {"percent of half the shorter side", 0, kRoundingPercent, {.percent = 50}, 0, GTK::RoundRect(0, 0, 40, 20, 5)},
	    {"negative radius", 0, kRoundingPixels, {.pixels = -4}, 0, GTK::RoundRect(0, 0, 40, 20, 0)},
	    {"radius not finite", 0, kRoundingUnits, {.units = kNaN}, 0, GTK::RoundRect(0, 0, 40, 20, 0)},
	    {"unknown kind", 0, 9, {.pixels = 4}, 0, GTK::RoundRect(0, 0, 40, 20, 0)},
	};
	for(const Case& c : cases)
	{
		const GTK::RoundRect made = makePostureRoundRect(rect, c.posture, c.kind, c.value, c.stroke);
		const GTK::RoundRect& e = c.expected;
		EXPECT_EQ(made.x, e.x) << c.label;
		EXPECT_EQ(made.y, e.y) << c.label;
		EXPECT_EQ(made.width, e.width) << c.label;
		EXPECT_EQ(made.height, e.height) << c.label;
		EXPECT_EQ(made.topLeft, e.topLeft) << c.label;
		EXPECT_EQ(made.topRight, e.topRight) << c.label;
		EXPECT_EQ(made.bottomRight, e.bottomRight) << c.label;
		EXPECT_EQ(made.bottomLeft, e.bottomLeft) << c.label;
	}
	EXPECT_EQ(roundingRadius(Rect(0, 0, -1, 20), kRoundingPixels, {.pixels = 4}), 0.0) << "a negative size";

	// Two radii: the corners between two sides of the posture itself take the outer one.
	const GTK::RoundRect two = makeTwoRadiusRoundRect(rect, kPostureRow | kPostureTop | kPostureLeft,
	                                                  {kRoundingPixels, {.pixels = 6}},
	                                                  {kRoundingPixels, {.pixels = 2}}, 2);
	EXPECT_EQ(two.x, 1.0);
	EXPECT_EQ(two.width, 38.0);
	EXPECT_EQ(two.topLeft, 6.0);
	EXPECT_EQ(two.topRight, 2.0);
	EXPECT_EQ(two.bottomLeft, 2.0) << "the row's bottom side does not count";
}

} // namespace
} // namespace Quillmark::AppUI
