// Skin units to pixels: a node's rectangle from its unit rectangle, its limits and the locale's
// unit size, with unit texts that are not finite numbers.

#include "gui/appui/core/LocaleData.h"
#include "gui/skin/FViewNode.h"
#include "gui/skin/XmlAttributeList.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace Quillmark::AppUI {
namespace {

using Attributes = std::vector<std::pair<const char*, const char*>>;

// As the parser hands an element's attributes on, so "size" is read as the rectangle.
XmlAttributeList elementOf(const Attributes& attributes)
{
	XmlAttributeList list;
	for(const auto& [name, value] : attributes)
	{
		// Each pair becomes an attribute object of its own, added in the order given.
		auto* attribute = new FXmlAttribute;
		attribute->name.assign(name);
		attribute->value.assign(value);
		list.add(attribute);
	}
	return list;
}

// One unit is 25 pixels and halves round up, so 0.5 units make 13. A unit-rect holds position and
// size: "1,0,4,1" starts at 25 and is 100 wide, which puts its right edge at 125.
TEST(LocaleData, ViewRectanglesFromUnits)
{
	const int32 kMax = std::numeric_limits<int32>::max();
	struct Case
	{
		Attributes attributes;
		// Limits act before the conversion: 4 units with a maximum of 2 give 50 pixels. A maximum
		// of 10000 is not stored as a limit, yet 20000 units still end at 10000, or 250000 pixels.
		// A "size" without width gives an empty rectangle at the origin, and "adaptive" lets
		// "size" win over the units.
		Rect rect;
		bool hasMin;
		// Compared only when hasMin is set. A minimum of "nan,1e300" is kept as 0 and the largest
		// int32.
		int32 minSize[2];
		bool hasMax;
	} cases[] = {
	    {{{"unit-rect", "1,0,4,1"}}, Rect(25, 0, 125, 25), false, {}, false},
	    {{{"unit-size", "0.5,0.5"}}, Rect(0, 0, 13, 13), false, {}, false},
	    {{{"unit-size", "2,1"}, {"min-unit-size", "3,1"}}, Rect(0, 0, 75, 25), true, {75, 25}, false},
	    {{{"unit-size", "20000,1"}, {"max-unit-size", "10000,10000"}}, Rect(0, 0, 250000, 25), false, {}, false},
	    {{{"unit-size", "4,4"}, {"max-unit-size", "2,10000"}}, Rect(0, 0, 50, 100), false, {}, true},
	    {{{"size", "3,4,20,10"}}, Rect(3, 4, 23, 14), false, {}, false},
	    {{{"size", "3,4,0,10"}}, Rect(0, 0, 0, 0), false, {}, false},
	    {{{"adaptive", "yes"}, {"unit-size", "4,4"}, {"size", "1,1,5,5"}}, Rect(1, 1, 6, 6), false, {}, false},
	    // Outside data: edges stay within int32 and what is not a finite number counts as 0.
	    {{{"unit-rect", "1e300,0,1e300,1"}}, Rect(kMax, 0, kMax, 25), false, {}, false},
	    {{{"unit-rect", "nan,inf,2,1"}}, Rect(0, 0, 50, 25), false, {}, false},
	    {{{"unit-size", "inf,nan"}}, Rect(0, 0, 0, 0), false, {}, false},
	    {{{"unit-size", "2,1"}, {"min-unit-size", "nan,1e300"}}, Rect(0, 0, 50, kMax), true, {0, kMax}, false},
	    {{{"unit-size", "2,1"}, {"max-unit-size", "inf,nan"}}, Rect(0, 0, 0, 0), false, {}, true},
	};
	const LocaleData none;
	for(const Case& c : cases)
	{
		FViewNode node;
		node.readAttributes(elementOf(c.attributes));
		const char8* text = c.attributes[0].second;
		EXPECT_EQ(calcViewRect(node, none), c.rect) << text;
		// The first call leaves the pixel limits in the node, and a second call must not be
		// changed by them.
		EXPECT_EQ(calcViewRect(node, none), c.rect) << "again: " << text;
		// The -1 shows up in the comparison if getMinSize reports a limit without writing it.
		int32 size[2] = {-1, -1};
		EXPECT_EQ(node.getMinSize(size), c.hasMin) << text;
		if(c.hasMin)
		{
			EXPECT_EQ(size[0], c.minSize[0]) << text;
			EXPECT_EQ(size[1], c.minSize[1]) << text;
		}
		EXPECT_EQ(node.getMaxSize(size), c.hasMax) << text;
	}
}

TEST(LocaleData, TheLocaleFillsAndLimitsANodeWithoutUnits)
{
	LocaleData locale;
	locale.flags = LocaleData::kUnitSize | LocaleData::kMinUnitSize | LocaleData::kMaxUnitSize;
	locale.unitWidth = 3;
	locale.unitHeight = 1;
	locale.minUnitWidth = 4;
	locale.maxUnitHeight = 0.5;
	locale.maxUnitWidth = 9;
	FViewNode node;
	// The width of 3 is raised to the minimum of 4, giving 100. The height of 1 is cut to 0.5,
	// which is 12.5 pixels and rounds to 13.
	EXPECT_EQ(calcViewRect(node, locale), Rect(0, 0, 100, 13));
	int32 size[2];
	// The node has no attributes, so these limits were put there by calcViewRect from the locale.
	ASSERT_TRUE(node.getMinSize(size));
	EXPECT_EQ(size[0], 100);
	ASSERT_TRUE(node.getMaxSize(size));
	EXPECT_EQ(size[1], 13);

	// The node's own limits come first.
	FViewNode own;
	own.setAttribute("unit-size", "1,1");
	own.setAttribute("min-unit-size", "2,0");
	// The node's minimum of 2 replaces the locale's 4, or the width would be 100. It has no
	// maximum of its own, so the locale's 0.5 still cuts the height to 13.
	EXPECT_EQ(calcViewRect(own, locale), Rect(0, 0, 50, 13));

	locale.unitX = 0.5;
	locale.unitY = std::numeric_limits<double>::quiet_NaN();
	// The plain conversion ignores the limits: the width stays at 3 units, from 13 to 88, and the
	// height at 1. The NaN position becomes 0.
	EXPECT_EQ(toPixelRect(locale), Rect(13, 0, 88, 25));
	int32 values[4];
	toPixelValues(locale, values);
	EXPECT_EQ(values[2], 75);
	minPixelSize(locale, size);
	EXPECT_EQ(size[0], 100);
	// Without its flag the minimum of 4 no longer counts and the width of 3 is used.
	// maxUnitPixelSize does not depend on the flag here: 9 units still give 225.
	locale.flags = 0;
	minPixelSize(locale, size);
	EXPECT_EQ(size[0], 75) << "the unit size without a limit";
	maxUnitPixelSize(locale, size);
	EXPECT_EQ(size[0], 225);
	// The value text width was never set, and it comes out negative instead of as 0.
	EXPECT_EQ(valueTextPixelWidth(locale), -25);
}

} // namespace
} // namespace Quillmark::AppUI
