#pragma once
// Affine transforms of the plane as SVG writes them (x' = a x + c y + e, y' = b x + d y + f), and
// the two ways a document writes them: the transform attribute's list and the CSS property. A
// transform that cannot be read is unknown: its numbers are NaN, and so is all that follows from
// it, so that nothing is counted for less than librsvg might draw.

#include <cmath>
#include <string>

namespace Quillmark::PictureMill {

struct Affine
{
	double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

	static Affine translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
	static Affine scaling(double x, double y) { return {x, 0, 0, y, 0, 0}; }
	static Affine rotation(double degrees);
	static Affine unknown() { return {NAN, NAN, NAN, NAN, NAN, NAN}; }

	// This transform after the inner one.
	Affine operator*(const Affine& inner) const
	{
		return {a * inner.a + c * inner.b, b * inner.a + d * inner.b, a * inner.c + c * inner.d,
		        b * inner.c + d * inner.d, a * inner.e + c * inner.f + e, b * inner.e + d * inner.f + f};
	}
	bool isIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && e == 0 && f == 0; }
	bool isKnown() const { return std::isfinite(a + b + c + d + e + f); }
	// The length of a row of the linear part: how far a unit along both axes reaches on that
	// row's axis, as librsvg sizes a pattern's tile.
	double rowLength(int row) const { return row == 0 ? std::hypot(a, c) : std::hypot(b, d); }
};

// The transform attribute's list ("translate(10 20) scale(2)"); unknown unless it is written
// as librsvg certainly reads it.
Affine parseTransformList(const std::string& text);
// The CSS transform property ("scale(2) rotate(45deg)", "none"); unknown unless it is written as
// librsvg certainly reads it.
Affine parseCssTransform(const std::string& text);

} // namespace Quillmark::PictureMill
