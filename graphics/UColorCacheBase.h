#pragma once
// Colours derived from others (a text colour's high-contrast variant, a ring's hover colour),
// derived once per base colour and then taken from the cache.

#include "graphics/gtk/Color.h"

#include <unordered_map>

namespace Quillmark {

class UColorCacheBase
{
public:
	// How many colours a cache keeps; a full cache starts again empty.
	static constexpr size_t kMaxColors = 1024;

	UColorCacheBase() = default;
	UColorCacheBase(const UColorCacheBase&) = delete;
	UColorCacheBase& operator=(const UColorCacheBase&) = delete;
	virtual ~UColorCacheBase();

	// The variant of the base colour, derived and stored on the first request.
	GTK::Color getCachedColor(const GTK::Color& base);
	size_t countCached() const { return colors.size(); }

protected:
	virtual GTK::Color deriveColor(const GTK::Color& base) const = 0;

private:
	std::unordered_map<uint64, GTK::Color> colors;
};

// Light colours become black, dark ones white (lightness below 50 % counts as dark); alpha stays.
class UColorCacheHighContrast : public UColorCacheBase
{
protected:
	GTK::Color deriveColor(const GTK::Color& base) const override;
};

// Saturation and value (HSV, whole percent) multiplied by the factors and kept within 0 to 100;
// hue and alpha stay.
class UColorCacheScaleSV : public UColorCacheBase
{
public:
	UColorCacheScaleSV(float saturationFactor, float valueFactor)
	: saturationFactor(saturationFactor), valueFactor(valueFactor)
	{
	}

protected:
	GTK::Color deriveColor(const GTK::Color& base) const override;

private:
	float saturationFactor;
	float valueFactor;
};

} // namespace Quillmark
