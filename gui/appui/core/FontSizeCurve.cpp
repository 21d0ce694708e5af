/*
 * Turns a pixel height into a font size, evaluating the spline on a miss and answering stored
 * heights from a map; the free functions all use the one shared curve.
 */
#include "gui/appui/core/FontSizeCurve.h"

#include <bit>
#include <cmath>

namespace Quillmark::AppUI {

size_t FontSizeCurve::Hash::operator()(double height) const
{
	// +0 and -0 compare equal but differ in their bits, so both must hash alike.
	return std::hash<uint64>()(height == 0 ? 0 : std::bit_cast<uint64>(height));
}

FontSizeCurve::FontSizeCurve() : spline({{0, 0}, {19, 10.75}, {25, 13}, {50, 25}, {10000, 5000}})
{
	cache.max_load_factor(1.0f);
}

FontSizeCurve& FontSizeCurve::get()
{
	static FontSizeCurve curve;
	return curve;
}

double FontSizeCurve::sizeFor(double height)
{
	if(!std::isfinite(height))
		return 0;
	if(auto found = cache.find(height); found != cache.end())
		return found->second;
	// A spline value of 10.8 becomes 43.2, rounds to 43 and gives 10.75.
	const double size = std::round(spline.evaluate(height) * 4) / 4;
	if(cache.size() < kMaxEntries)
		cache.emplace(height, size);
	return size;
}

double fontSizeForHeight(double height) { return FontSizeCurve::get().sizeFor(height); }

// Widened first, because bottom minus top can overflow 32 bits.
double fontSizeForHeight(const Rect& rect) { return fontSizeForHeight(double(int64(rect.bottom) - rect.top)); }

double fontSizeForHeight(const Geometry::VRect<double>& rect) { return fontSizeForHeight(rect.size.height); }

} // namespace Quillmark::AppUI
