#include "graphics/gtk/LumaRange.h"

#include "graphics/gtk/Color.h"

#include <algorithm>

namespace Quillmark::GTK {

int32 LumaRange::findValueForLuma(int32 hue, int32 saturation, int32 luma, int32 lo, int32 hi)
{
	int32 best = lo;
	while(lo <= hi)
	{
		int32 mid = lo + (hi - lo) / 2;
		Color candidate;
		candidate.setHSV(hue, saturation, mid);
		int32 candidateLuma = candidate.getLumaPercent();
		if(candidateLuma == luma)
			return mid;
		if(luma < candidateLuma)
		{
			if(hi - lo <= 1)
				return mid;
			hi = mid - 1;
		}
		else
		{
			best = mid;
			if(mid >= hi)
				return mid;
			lo = mid + 1;
		}
	}
	return best;
}

uint32 LumaRange::apply(uint32 rgb) const
{
	if(rgb == 0)
		return 0;
	if(!isLimiting())
		return rgb;
	Color color(rgb | 0xFF000000);
	int32 hue, saturation, value;
	color.getHSV(hue, saturation, value);
	// The search and the result use the hue and saturation that survive an 8-bit round trip.
	Color quantised;
	quantised.setHSV(hue, saturation, value);
	int32 unusedValue;
	quantised.getHSV(hue, saturation, unusedValue);
	int32 low = findValueForLuma(hue, saturation, lowest, 0, 100);
	int32 high = findValueForLuma(hue, saturation, highest, 0, 100);
	int32 clamped = std::max(low, std::min(value, high));
	Color result;
	result.setHSV(hue, saturation, clamped);
	return result.toARGB() | 0xFF000000;
}

} // namespace Quillmark::GTK
