/*
 * Pins down the arithmetic on preferred, smallest and largest sizes: sums, gaps, merging,
 * clamping, rounding and the spacings around content. Some functions return a result and others
 * write into an argument, and a few of those leave parts of it untouched, which callers have to
 * allow for. Largest sizes can be as big as DBL_MAX, so sums must stay finite.
 */
#include "ui/layout/SizeLimitOps.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <vector>

using namespace Quillmark;
using namespace Quillmark::UI;
using namespace Quillmark::UI::Layout;

namespace {

// Sets the widths only; the heights keep their defaults, so comparing whole SizeLimits also shows
// whether a function touched them.
SizeLimits widths(double size, double minimum, double maximum)
{
	SizeLimits limits;
	limits.size.width = size;
	limits.minSize.width = minimum;
	limits.maxSize.width = maximum;
	return limits;
}

class InfoVector : public InfoList
{
public:
	uint32 count() const override { return static_cast<uint32>(infos.size()); }
	// The list is const but its infos are meant to be changed through it, as restoreAutoHidden
	// does. The index is not checked and must be below count().
	Info* at(uint32 index) const override { return const_cast<Info*>(&infos[index]); }
	std::vector<Info> infos;
};

} // namespace

TEST(SizeLimitOpsTest, SaturatingSumsNeverOverflow)
{
	// Only the rows that add two values of DBL_MAX size would reach infinity in plain arithmetic;
	// DBL_MAX + 1 already rounds back to DBL_MAX.
	struct Row
	{
		double a, b, sum;
	} rows[] = {
	    {1000000, 1000000, 2000000},
	    {DBL_MAX, 1, DBL_MAX},
	    {DBL_MAX, DBL_MAX, DBL_MAX},
	    {-DBL_MAX, -1, -DBL_MAX},
	    {-DBL_MAX, -DBL_MAX, -DBL_MAX},
	    {DBL_MAX, -1, DBL_MAX - 1},
	    {5, -0.0, 5},
	    {-3, 2, -1},
	};
	for(const Row& row : rows)
	{
		EXPECT_EQ(saturatingAdd(row.a, row.b), row.sum) << row.a << " + " << row.b;
		SizeLimits out;
		addWidths(widths(row.a, row.a, row.a), widths(row.b, row.b, row.b), out);
		EXPECT_EQ(out.size.width, row.sum);
		EXPECT_EQ(out.maxSize.width, row.sum);
	}
}

TEST(SizeLimitOpsTest, GapsAndSpacingsAddAlongTheirAxis)
{
	SizeLimits a = widths(10, 5, 50), b = widths(20, 0, 30);
	a.size.height = 7;
	SizeLimits plain, gapped, zeroGap;
	addWidths(a, b, plain);
	// Widths take only the horizontal part of the gap, so {0, 9} must equal the plain sum. With
	// {4, 9} the preferred width is 10 + 20 + 4 = 34.
	addWidthsWithGap(a, b, {0, 9}, zeroGap);
	addWidthsWithGap(a, b, {4, 9}, gapped);
	EXPECT_EQ(plain, zeroGap);
	EXPECT_EQ(gapped.size.width, 34);
	EXPECT_EQ(gapped.minSize.width, 9);
	EXPECT_EQ(gapped.maxSize.width, 84);
	EXPECT_EQ(gapped.size.height, 0); // the heights of `out` are left alone

	SizeLimits heights;
	// Uses the vertical part: 7 + 9 = 16. The default largest height of 1000000 grows as well and
	// is not capped.
	addGapHeight(a, {4, 9}, heights);
	EXPECT_EQ(heights.size.height, 16);
	EXPECT_EQ(heights.maxSize.height, 1000009);

	Spacings spacings{{1, 2}, {3, 4}};
	SizeLimits grown;
	// Both sides count on each axis: 1 + 3 = 4 for the width, so 10 becomes 14, and 2 + 4 = 6 for
	// the height, so 7 becomes 13.
	addSpacings(a, spacings, grown);
	EXPECT_EQ(grown.size, (Geometry::Size{14, 13}));
	EXPECT_EQ(grown.minSize, (Geometry::Size{9, 6}));
	EXPECT_EQ(grown.maxSize, (Geometry::Size{54, 1000006}));
}

TEST(SizeLimitOpsTest, MergeAndClamp)
{
	// The result has to suit both: the larger preferred and smallest width, but the smaller of the
	// largest widths.
	SizeLimits merged = merge(widths(10, 5, 50), widths(20, 0, 30));
	EXPECT_EQ(merged.size.width, 20);
	EXPECT_EQ(merged.minSize.width, 5);
	EXPECT_EQ(merged.maxSize.width, 30);

	SizeLimits inverted = widths(10, 40, 30);
	// When the limits contradict each other the largest size wins: the smallest drops from 40 to
	// 30, and the preferred 10 is then raised to 30.
	clamp(inverted);
	EXPECT_EQ(inverted.minSize.width, 30);
	EXPECT_EQ(inverted.size.width, 30);
	SizeLimits large = widths(99, 5, 30);
	clamp(large);
	EXPECT_EQ(large.size.width, 30);
}

TEST(SizeLimitOpsTest, RoundingForTheWholeUnitDomain)
{
	SizeLimits limits = widths(10.2, 3.1, 99.9);
	// Preferred and smallest sizes round up and the largest rounds down, so the whole numbers
	// never leave the range given: 3.1 to 99.9 becomes 4 to 99.
	SizeLimits rounded = limitsForDomain(kDomainInt, limits);
	EXPECT_EQ(rounded.size.width, 11);
	EXPECT_EQ(rounded.minSize.width, 4);
	EXPECT_EQ(rounded.maxSize.width, 99);
	EXPECT_EQ(limitsForDomain(kDomainReal, limits), limits);

	SizeLimits out = widths(1, 1, 1);
	// The real domain writes nothing, so the output must already hold usable values.
	roundLimitsForDomain(kDomainReal, limits, out);
	EXPECT_EQ(out, widths(1, 1, 1));

	EXPECT_EQ(ceil(Geometry::Point{1.1, -1.1}), (Geometry::Point{2, -1}));
	Geometry::Size size{1.9, -1.9};
	floorInPlace(size);
	EXPECT_EQ(size, (Geometry::Size{1, -2}));
}

TEST(SizeLimitOpsTest, FramesAndContentThroughSpacings)
{
	Geometry::Rect frame{{7, 8}, {100, 50}};
	// The result is relative to the frame, so its origin 7, 8 drops out: the content starts at 10,
	// 5 and is 100 - 20 by 50 - 10.
	EXPECT_EQ(rodaridRect(frame, Spacings{{10, 5}, {10, 5}}), (Geometry::Rect{{10, 5}, {80, 40}}));
	// The spacings need 120 by 120, more than the frame has; the size stops at zero instead of
	// turning negative.
	EXPECT_EQ(rodaridRect(frame, Spacings{{60, 60}, {60, 60}}), (Geometry::Rect{{60, 60}, {0, 0}}));
	EXPECT_EQ(rodaridRect(frame, Spacings{}), (Geometry::Rect{{0, 0}, {100, 50}}));
	EXPECT_EQ(frameSize({80, 40}, Spacings{{10, 5}, {10, 5}}), (Geometry::Size{100, 50}));
	EXPECT_EQ(frameSize({80, 40}, Spacings{}), (Geometry::Size{80, 40}));
}

TEST(SizeLimitOpsTest, Tests)
{
	SizeLimits limits = widths(10, 5, 50);
	EXPECT_TRUE(isResizable(limits, 0));
	// Equal smallest and largest heights fix axis 1, while axis 0 can still change.
	limits.minSize.height = limits.maxSize.height = 3;
	EXPECT_FALSE(isResizable(limits, 1));
	EXPECT_FALSE(isResizableBoth(limits));
	EXPECT_TRUE(fitsLimits({{0, 0}, {5, 3}}, limits));
	EXPECT_FALSE(fitsLimits({{0, 0}, {51, 3}}, limits));
	EXPECT_TRUE(isZeroOrMaximal({DBL_MAX, DBL_MAX}));
	EXPECT_FALSE(isZeroOrMaximal({0, DBL_MAX}));
	EXPECT_TRUE(hasEmptySize({{3, 4}, {0, 0}}));
	EXPECT_FALSE(isEmptyRect({{3, 4}, {0, 0}}));
	EXPECT_FALSE(hasUnboundedMax(SizeLimits{}));
}

TEST(SizeLimitOpsTest, FillUnsetLimitsTakesOnlyTheUnsetParts)
{
	SizeLimits defaults = widths(1, 2, 3);
	defaults.size.height = defaults.minSize.height = defaults.maxSize.height = 4;
	SizeLimits limits;
	limits.maxSize = {DBL_MAX, DBL_MAX};
	fillUnsetLimits(defaults, limits);
	EXPECT_EQ(limits, defaults);
	SizeLimits partly;
	partly.size = {0, 5};
	// A size counts as unset only if both parts are zero, so {0, 5} stays and its zero width is
	// not filled in.
	fillUnsetLimits(defaults, partly);
	EXPECT_EQ(partly.size, (Geometry::Size{0, 5}));
	EXPECT_EQ(partly.maxSize, (Geometry::Size{kNoMaximum, kNoMaximum}));
}

TEST(SizeLimitOpsTest, RestoreAutoHiddenTouchesOnlyMarkedInfos)
{
	InfoVector infos;
	infos.infos.resize(3);
	infos.infos[0].reserved = true;
	infos.infos[0].visible = false;
	infos.infos[1].visible = false; // hidden for another reason
	// Showing an info again also clears its mark, so a later pass leaves it alone.
	restoreAutoHidden(infos);
	EXPECT_TRUE(infos.infos[0].visible);
	EXPECT_FALSE(infos.infos[0].reserved);
	EXPECT_FALSE(infos.infos[1].visible);
	EXPECT_TRUE(infos.infos[2].visible);
}

TEST(SizeLimitOpsTest, GrowFunctions)
{
	// 10 shared among 4 items gives 2.5, and a first figure of 0.04 does not change that.
	EXPECT_EQ(Detail::proportionalShare({0, 4, 10, 0}), 2.5);
	EXPECT_EQ(Detail::proportionalShare({0.04, 4, 10, 0}), 2.5);
	EXPECT_EQ(Detail::proportionalShare({10, 4, 4, 5}), 2);
	EXPECT_EQ(Detail::proportionalShare({0, 0, 10, 0}), 0); // no items: no share, no division
	EXPECT_EQ(Detail::firstValue({7, 1, 2, 3}), 7);
}
