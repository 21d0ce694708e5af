/*
 * Looks up a base colour by its exact channels and calls the subclass's deriveColor only on a
 * miss. Stored variants are not derived again, so deriveColor has to depend on nothing that
 * changes later.
 */
#include "graphics/UColorCacheBase.h"

#include <algorithm>
#include <cmath>

namespace Quillmark {

namespace ColorCacheDetail {

uint64 colorKey(const GTK::Color& color)
{
	// Sixteen bits per channel, so different colours cannot collide: red 0xFF00 with alpha 0xFFFF
	// gives 0xFF0000000000FFFF.
	return uint64(color.red) << 48 | uint64(color.green) << 32 | uint64(color.blue) << 16 | color.alpha;
}

int32 scaledPercent(int32 percent, float factor)
{
	// 60 by 1.5 gives 90, 80 by 1.5 gives 120 and is cut to 100. NaN or infinity gives 0, as
	// converting it to an integer would be undefined.
	double scaled = std::round(double(percent) * double(factor));
	return std::isfinite(scaled) ? int32(std::clamp(scaled, 0.0, 100.0)) : 0;
}

} // namespace ColorCacheDetail

UColorCacheBase::~UColorCacheBase() = default;

GTK::Color UColorCacheBase::getCachedColor(const GTK::Color& base)
{
	uint64 key = ColorCacheDetail::colorKey(base);
	if(auto found = colors.find(key); found != colors.end())
		return found->second;
	if(colors.size() >= kMaxColors)
		colors.clear();
	return colors.emplace(key, deriveColor(base)).first->second;
}

GTK::Color UColorCacheHighContrast::deriveColor(const GTK::Color& base) const
{
	bool dark = base.getLightness() < 50;
	uint16 level = dark ? 0xFF00 : 0;
	return GTK::Color(level, level, level, base.alpha);
}

GTK::Color UColorCacheScaleSV::deriveColor(const GTK::Color& base) const
{
	int32 hue = 0, saturation = 0, value = 0;
	base.getHSV(hue, saturation, value);
	// Starts as a copy so that the base's alpha carries over.
	GTK::Color derived(base);
	derived.setHSV(hue, ColorCacheDetail::scaledPercent(saturation, saturationFactor),
	               ColorCacheDetail::scaledPercent(value, valueFactor));
	return derived;
}

} // namespace Quillmark
