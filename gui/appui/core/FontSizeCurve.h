#pragma once
// Text sizes from the height a text has to fill: one smooth curve through five fixed points
// (25 px, one unit, give 13 points), rounded to quarter points and remembered per height.

#include "base/Rect.h"
#include "base/Types.h"
#include "core/Geometry.h"
#include "gui/appui/core/CubicSpline.h"

#include <unordered_map>

namespace Quillmark::AppUI {

class FontSizeCurve
{
public:
	// Heights asked beyond this many are computed, not stored.
	static constexpr size_t kMaxEntries = 4096;

	// Made on first use, destroyed at exit.
	static FontSizeCurve& get();

	// A multiple of 0.25; 0, unstored, for a height that is not finite.
	double sizeFor(double height);
	size_t countEntries() const { return cache.size(); }

private:
	FontSizeCurve();

	// Exact values, -0 as +0: a NaN never equals itself, so it is never stored.
	struct Hash
	{
		size_t operator()(double height) const;
	};
	CubicSpline spline;
	std::unordered_map<double, double, Hash> cache;
};

// The font size in points for a height in pixels.
double fontSizeForHeight(double height);
double fontSizeForHeight(const Rect& rect);
double fontSizeForHeight(const Geometry::VRect<double>& rect);

// A quarter of a length; of a rectangle's height.
inline double quarterOf(double length) { return length * 0.25; }
inline double quarterOf(const Rect& rect) { return quarterOf(double(int64(rect.bottom) - rect.top)); }
inline double quarterOf(const Geometry::VRect<double>& rect) { return quarterOf(rect.size.height); }

} // namespace Quillmark::AppUI
