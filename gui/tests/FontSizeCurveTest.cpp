// Font sizes from heights: the curve through its five points, cubic between them, and the
// cache that remembers each height once.

#include "gui/appui/core/FontSizeCurve.h"

#include <gtest/gtest.h>

#include <limits>

namespace Quillmark::AppUI {
namespace {

TEST(FontSizeCurve, SizesFollowTheSplineInQuarterPoints)
{
	struct Case
	{
		double height;
		double size;
	} cases[] = {
	    // The fixed points come back exactly.
	    {0, 0}, {19, 10.75}, {25, 13}, {50, 25}, {10000, 5000},
	    // Between them a cubic, not a straight line.
	    {12, 7.25}, {20, 11.25}, {30, 15}, {40, 19.75}, {100, 51.5}, {1000, 526.25},
	    // Beyond the ends the end cubics go on.
	    {-5, -3.25},
	};
	for(const Case& c : cases)
		EXPECT_EQ(fontSizeForHeight(c.height), c.size) << c.height;
	EXPECT_EQ(fontSizeForHeight(Rect(0, 10, 5, 35)), 13.0);
	EXPECT_EQ(fontSizeForHeight(Geometry::VRect<double>{{0, 0}, {5, 25}}), 13.0);
	EXPECT_EQ(quarterOf(Rect(0, 10, 5, 50)), 10.0);

	const CubicSpline line({{0, 1}, {2, 5}});
	EXPECT_EQ(line.evaluate(1), 3.0) << "two points give the straight line";
	EXPECT_EQ(line.evaluate(-1), -1.0);
}

TEST(FontSizeCurve, TheCacheKeepsOneEntryPerHeightAndStopsGrowing)
{
	FontSizeCurve& curve = FontSizeCurve::get();
	const double first = fontSizeForHeight(33.3);
	const size_t entries = curve.countEntries();
	EXPECT_EQ(fontSizeForHeight(33.3), first);
	EXPECT_EQ(curve.countEntries(), entries);

	fontSizeForHeight(0.0);
	const size_t withZero = curve.countEntries();
	EXPECT_EQ(fontSizeForHeight(-0.0), 0.0);
	EXPECT_EQ(curve.countEntries(), withZero) << "-0 shares the entry of +0";

	for(double height : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
	                     -std::numeric_limits<double>::infinity()})
	{
		EXPECT_EQ(fontSizeForHeight(height), 0.0) << height;
		EXPECT_EQ(curve.countEntries(), withZero) << "not stored: " << height;
	}

	for(int32 i = 0; i < 5000; i++)
		fontSizeForHeight(1000.5 + i);
	EXPECT_EQ(curve.countEntries(), FontSizeCurve::kMaxEntries);
	EXPECT_EQ(fontSizeForHeight(7777.25), fontSizeForHeight(7777.25)) << "computed beyond the limit";
}

} // namespace
} // namespace Quillmark::AppUI
