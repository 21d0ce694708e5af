/*
 * Derives interaction times from the double-click interval. The functions without arguments ask
 * the controller each time and leave the arithmetic to the Timing namespace, or just saturate the
 * interval as it is.
 */
#include "gui/appui/controls/InteractionTiming.h"

#include "gui/app/UController.h"

#include <algorithm>
#include <limits>

namespace Quillmark::AppUI::Controls::Behaviors {

namespace {

int64 platformInterval()
{
	return int64(UController::instance().getDoubleClickTime());
}

int32 saturate(int64 value)
{
	return int32(std::clamp<int64>(value, std::numeric_limits<int32>::min(), std::numeric_limits<int32>::max()));
}

// The upper bound first, the lower bound last.
int32 limit(int64 value, int32 low, int32 high)
{
	if(value > high)
		value = high;
	if(value < low)
		value = low;
	return int32(value);
}

} // namespace

namespace Timing {

int32 repeatDelay(int64 doubleClick)
{
	const double scaled = double(doubleClick) * 1.5;
	// A double beyond the int64 range must not be cast, so 4e18 and more becomes the largest
	// int64, which the limit cuts to 2000. An interval of 500 gives 750.
	return limit(scaled >= 4e18 ? std::numeric_limits<int64>::max() : int64(scaled), 50, 2000);
}

int32 repeatInterval(int64 doubleClick)
{
	return limit(doubleClick / 3, 10, 1000);
}

int32 holdDelay(int64 doubleClick)
{
	// Only intervals from 20 to 100 keep their tenfold value: 500 gives 5000, cut to 1000.
	return limit(doubleClick * 10, 200, 1000);
}

int32 twoThirds(int64 doubleClick)
{
	// Multiplied before dividing, so 500 gives 333; dividing first would give 332.
	return saturate(2 * doubleClick / 3);
}

int32 half(int64 doubleClick)
{
	return saturate(doubleClick / 2);
}

} // namespace Timing

int32 doubleClickTime()
{
	return saturate(platformInterval());
}

int32 repeatDelay()
{
	return Timing::repeatDelay(platformInterval());
}

int32 repeatInterval()
{
	return Timing::repeatInterval(platformInterval());
}

int32 holdDelay()
{
	return Timing::holdDelay(platformInterval());
}

int32 twoThirdsDoubleClickTime()
{
	return Timing::twoThirds(platformInterval());
}

int32 halfDoubleClickTime()
{
	return Timing::half(platformInterval());
}

} // namespace Quillmark::AppUI::Controls::Behaviors
