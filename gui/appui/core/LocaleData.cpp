/*
 * Converts skin layout units to pixels, at 25 pixels a unit, and settles a node's rectangle from
 * its own attributes with the locale data as fallback. Values that are not finite become 0 and
 * results are clamped to 32 bits, so odd skin input cannot overflow the conversion. The smaller
 * functions convert single members of the locale data in the same way.
 */
#include "gui/appui/core/LocaleData.h"

#include "gui/skin/FViewNode.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Quillmark::AppUI {

namespace {

constexpr double kUnit = 25.0;
// A part at or above it is no maximum.
constexpr double kNoMaximum = 10000.0;

int32 clampEdge(int64 value)
{
	return int32(std::clamp<int64>(value, std::numeric_limits<int32>::min(), std::numeric_limits<int32>::max()));
}

double finiteOrZero(double value) { return std::isfinite(value) ? value : 0.0; }

// Unit values come from the skin; the comma-list parser takes "nan", "inf" and 1e300.
bool readUnits(bool given, double* values, int32 count)
{
	// Values that were not given are zeroed too, whatever the caller had put in the array.
	for(int32 i = 0; i < count; i++)
		values[i] = given ? finiteOrZero(values[i]) : 0.0;
	return given;
}

Rect pixelRect(double x, double y, double width, double height)
{
	const int32 left = unitsToPixels(x);
	const int32 top = unitsToPixels(y);
	// Position and size are rounded up separately, so the width does not depend on the position: x
	// 0.5 and width 1.5 give left 13 and right 13 + 38 = 51.
	return Rect(left, top, clampEdge(int64(left) + unitsToPixels(width)),
	            clampEdge(int64(top) + unitsToPixels(height)));
}

} // namespace

int32 unitsToPixels(double units)
{
	if(!std::isfinite(units))
		return 0;
	// Rounds towards positive infinity: 0.5 units give 13 pixels, -0.5 give -12. The clamp comes
	// before the cast because converting an out-of-range double to int32 is undefined.
	const double pixels = std::ceil(kUnit * units);
	return int32(std::clamp(pixels, double(std::numeric_limits<int32>::min()),
	                        double(std::numeric_limits<int32>::max())));
}

Rect calcViewRect(FViewNode& node, const LocaleData& localeData)
{
	if(node.getAdaptive())
		return node.getRect();
	double unit[4] = {0, 0, 0, 0};
	readUnits(node.getUnitRect(unit), unit, 4);
	// Only a node without both width and height takes the default size, and then at position 0, 0;
	// one given dimension is enough to keep its own rectangle.
	if(unit[2] == 0 && unit[3] == 0)
	{
		if(!localeData.has(LocaleData::kUnitSize))
		{
			const Rect rect = node.getRect();
			return rect.left >= rect.right || rect.top >= rect.bottom ? Rect(0, 0, 0, 0) : rect;
		}
		unit[0] = 0;
		unit[1] = 0;
		unit[2] = finiteOrZero(localeData.unitWidth);
		unit[3] = finiteOrZero(localeData.unitHeight);
	}

	double minimum[2] = {0, 0};
	readUnits(node.getMinUnitSize(minimum), minimum, 2);
	// The locale minimum replaces both dimensions, and only if the node has no positive minimum in
	// either.
	if(!(minimum[0] > 0 || minimum[1] > 0) && localeData.has(LocaleData::kMinUnitSize))
	{
		minimum[0] = finiteOrZero(localeData.minUnitWidth);
		minimum[1] = finiteOrZero(localeData.minUnitHeight);
	}
	double maximum[2] = {kNoMaximum, kNoMaximum};
	// The read zeroes a maximum that was not given, which would limit the size to 0, so the
	// no-limit value is put back.
	if(!readUnits(node.getMaxUnitSize(maximum), maximum, 2))
		maximum[0] = maximum[1] = kNoMaximum;
	if(!(maximum[0] < kNoMaximum || maximum[1] < kNoMaximum) && localeData.has(LocaleData::kMaxUnitSize))
	{
		maximum[0] = finiteOrZero(localeData.maxUnitWidth);
		maximum[1] = finiteOrZero(localeData.maxUnitHeight);
	}
	// The minimum wins over a smaller maximum: size 1 with minimum 3 and maximum 2 gives 3, while
	// size 5 with minimum 0 and maximum 2 gives 2.
	for(int32 i = 0; i < 2; i++)
		unit[2 + i] = unit[2 + i] < minimum[i] ? minimum[i] : std::min(unit[2 + i], maximum[i]);

	node.setRect(pixelRect(unit[0], unit[1], unit[2], unit[3]));
	if(minimum[0] > 0 || minimum[1] > 0)
	{
		const int32 size[2] = {unitsToPixels(minimum[0]), unitsToPixels(minimum[1])};
		node.setMinSize(size);
	}
	if(maximum[0] < kNoMaximum || maximum[1] < kNoMaximum)
	{
		const int32 size[2] = {unitsToPixels(maximum[0]), unitsToPixels(maximum[1])};
		node.setMaxSize(size);
	}
	return node.getRect();
}

Rect toPixelRect(const LocaleData& localeData)
{
	return pixelRect(localeData.unitX, localeData.unitY, localeData.unitWidth, localeData.unitHeight);
}

void toPixelValues(const LocaleData& localeData, int32 out[4])
{
	out[0] = unitsToPixels(localeData.unitX);
	out[1] = unitsToPixels(localeData.unitY);
	out[2] = unitsToPixels(localeData.unitWidth);
	out[3] = unitsToPixels(localeData.unitHeight);
}

void minPixelSize(const LocaleData& localeData, int32 out[2])
{
	// Without a minimum of its own the preferred size serves as the minimum; minUnitPixelSize
	// converts the minimum members without this fallback.
	const bool given = localeData.has(LocaleData::kMinUnitSize);
	out[0] = unitsToPixels(given ? localeData.minUnitWidth : localeData.unitWidth);
	out[1] = unitsToPixels(given ? localeData.minUnitHeight : localeData.unitHeight);
}

void maxPixelSize(const LocaleData& localeData, int32 out[2])
{
	const bool given = localeData.has(LocaleData::kMaxUnitSize);
	out[0] = unitsToPixels(given ? localeData.maxUnitWidth : localeData.unitWidth);
	out[1] = unitsToPixels(given ? localeData.maxUnitHeight : localeData.unitHeight);
}

void minUnitPixelSize(const LocaleData& localeData, int32 out[2])
{
	out[0] = unitsToPixels(localeData.minUnitWidth);
	out[1] = unitsToPixels(localeData.minUnitHeight);
}

void maxUnitPixelSize(const LocaleData& localeData, int32 out[2])
{
	out[0] = unitsToPixels(localeData.maxUnitWidth);
	out[1] = unitsToPixels(localeData.maxUnitHeight);
}

int32 valueTextPixelWidth(const LocaleData& localeData) { return unitsToPixels(localeData.valueTextUnitWidth); }

} // namespace Quillmark::AppUI
