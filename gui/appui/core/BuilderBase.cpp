/*
 * Works out a node's size in units, and the ratio and percentage derived from it; unitSizeOf tries
 * the pixel rectangle, the node's unit rectangle and the locale in that order.
 */
#include "gui/appui/core/BuilderBase.h"

#include "gui/appui/core/CreatorParams.h"
#include "gui/skin/FViewNode.h"

#include <cmath>

// attach, the part and state setters and the destructor reach the product and are defined
// beside it.

namespace Quillmark::AppUI {

namespace builderbase_detail {

// A unit is 25 pixels here: 50 px give 8.25, floored to 8 quarters or 2.0, and less than 5 px give
// 0.
double quarterUnits(int64 pixels) { return std::floor(4.0 * double(pixels) / 25.0 + 0.25) / 4.0; }

double finiteOrZero(double value) { return std::isfinite(value) ? value : 0.0; }

} // namespace builderbase_detail

UnitSize unitSizeOf(const CreatorParams& params)
{
	const Rect rect = params.getRect();
	if(!rect.isEmpty())
		return {builderbase_detail::quarterUnits(int64(rect.right) - rect.left),
		        builderbase_detail::quarterUnits(int64(rect.bottom) - rect.top)};
	double unit[4] = {0, 0, 0, 0};
	const auto* node = dynamic_cast<const FViewNode*>(params.getNode());
	// The width alone decides: a zero, infinite or NaN width passes on to the locale, a height of
	// 0 does not.
	if(node && node->getUnitRect(unit) && builderbase_detail::finiteOrZero(unit[2]) != 0)
		return {unit[2], builderbase_detail::finiteOrZero(unit[3])};
	const LocaleData& locale = params.getLocaleData();
	if(locale.has(LocaleData::kUnitSize))
		return {builderbase_detail::finiteOrZero(locale.unitWidth),
		        builderbase_detail::finiteOrZero(locale.unitHeight)};
	return {};
}

float aspectRatioOf(const UnitSize& size) { return float(size.width / size.height); }

uint8 percentPerUnitOf(double unitHeight, int8 extra)
{
	const double sum = unitHeight + extra;
	// Written negated so that NaN also gives 100. From 1.0 up the result fits a uint8: 2 + 1 gives
	// 33.
	if(!(sum >= 1.0))
		return 100;
	return uint8(100.0 * (1.0 / sum));
}

} // namespace Quillmark::AppUI
