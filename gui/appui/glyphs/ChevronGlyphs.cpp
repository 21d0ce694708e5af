// The pointing glyphs: the expand chevron, the scroll arrows, the option-menu triangle, the
// value stepper, the command bullet, the sort mark, the info triangle and the corner wedge.

#include "core/Polygon.h"
#include "gui/appui/glyphs/GlyphFigure.h"
#include "gui/appui/glyphs/Glyphs.h"

#include <cmath>

namespace Quillmark::AppUI::Glyphs {

namespace {

// Fills a triangle with the device's own brush: the polygon is the caller's kept one.
void fillTriangle(GTK::IDevice& device, Geometry::Polygon& polygon, Geometry::Point a, Geometry::Point b,
                  Geometry::Point c)
{
	// The polygon still holds the previous triangle, so it is emptied first. Adding the first
	// corner again at the end closes the outline.
	polygon.clear();
	polygon.moveTo(a);
	polygon.addPoint(b);
	polygon.addPoint(c);
	polygon.addPoint(a);
	device.fillPolygon(polygon);
}

} // namespace

void drawExpandTriangleGlyph(GTK::IDevice& device, const Rect& rect, uint32 state, uint32 color, uint32,
                             bool centered)
{
	drawVectorGlyph(device, rect, [&](Graphics::IDrawDevice& draw) {
		const double h = rect.getHeight();
		// Under the mouse the chevron grows by 3 / 2.25.
		const double s = std::floor(state & kStateMouseInside ? h / 2.25 : h / 3.0);
		double x0 = rect.left;
		if(centered)
			x0 += (rect.getWidth() - s) * 0.5;
		const uint32 c = orBrush(color, device);
		draw.setAntialias(true);
		draw.setStrokeColor(c);
		draw.setFillColor(c);
		draw.setLineStyle(chevronGlyphLine());
		draw.setLineWidth(s / 5.0);
		// The chevron is s long and half as deep, and b centres that depth in the square of side
		// s. With s = 6, a is 3 and b is 1.5: at height 18 the open chevron runs from 7.5 to 10.5
		// below the top, around the middle at 9.
		const double y0 = rect.top + (h - s) * 0.5, a = s * 0.5, b = (s - a) * 0.5;
		// Points down while the value is on, otherwise to the right.
		if(state & kStateValueOn)
		{
			const double y1 = y0 + b;
			GlyphFigure({x0, y1}, true)
			    .lineTo({x0 + a, y1 + a})
			    .lineTo({x0 + s, y1})
			    .draw(draw, Graphics::kDrawStroke, false);
		}
		else
		{
			const double x1 = x0 + b;
			GlyphFigure({x1, y0}, true)
			    .lineTo({x1 + a, y0 + a})
			    .lineTo({x1, y0 + s})
			    .draw(draw, Graphics::kDrawStroke, false);
		}
	});
}

void drawExpandTriangleGlyphLeft(GTK::IDevice& device, const Rect& rect, uint32 state, uint32 color, uint32 color2)
{
	drawExpandTriangleGlyph(device, rect, state, color, color2, false);
}

void drawExpandTriangleGlyphCentered(GTK::IDevice& device, const Rect& rect, uint32 state, uint32 color,
                                     uint32 color2)
{
	drawExpandTriangleGlyph(device, rect, state, color, color2, true);
}

void drawScrollerArrowGlyph(GTK::IDevice& device, const Rect& rect, Direction direction, uint32, uint32 color, uint32)
{
	// A quarter goes from each side, then the extent along the pointing direction becomes half of
	// the other one. A 24 pixel square gives 12 by 12, then 12 by 6 for up and down.
	Rect r = Rect(rect).inset(int32(rect.getWidth() * 0.25), int32(rect.getHeight() * 0.25));
	if(direction == kDirectionUp || direction == kDirectionDown)
		r.bottom = r.top + int32(r.getWidth() * 0.5);
	else if(direction == kDirectionRight || direction == kDirectionLeft)
		r.right = r.left + int32(r.getHeight() * 0.5);
	else
		return;
	// Shortening moved only the bottom or right edge, which left the arrow off centre; in the 24
	// pixel square its top goes from 6 to 9.
	r = centeredIn(r, rect);
	drawVectorGlyph(device, rect, [&](Graphics::IDrawDevice& draw) {
		// Colour 0 draws transparent, and the width stays the one the device already has.
		draw.setStrokeColor(color);
		draw.setLineStyle(solidGlyphLine());
		draw.setAntialias(true);
		const double left = r.left, top = r.top, right = r.right, bottom = r.bottom;
		const double midX = r.left + r.getWidth() / 2, midY = r.top + r.getHeight() / 2;
		Graphics::PointF from, tip, to;
		switch(direction)
		{
			case kDirectionUp: from = {left, bottom}; tip = {midX, top}; to = {right, bottom}; break;
			case kDirectionRight: from = {left, top}; tip = {right, midY}; to = {left, bottom}; break;
			case kDirectionDown: from = {left, top}; tip = {midX, bottom}; to = {right, top}; break;
			case kDirectionLeft: from = {right, top}; tip = {left, midY}; to = {right, bottom}; break;
		}
		// The figure stays open, so only the two legs that meet at the tip are stroked.
		GlyphFigure(from, false).lineTo(tip).lineTo(to).draw(draw, Graphics::kDrawStroke, false);
	});
}

void drawOptionMenuGlyph(GTK::IDevice& device, const Rect& rect, uint32, uint32 color, uint32)
{
	drawVectorGlyph(device, rect, [&](Graphics::IDrawDevice& draw) {
		const double h = rect.getHeight();
		// A height of 18 gives a triangle 6 wide whose flat top lies half a pixel below the top of
		// its centred square, with the tip on the square's bottom edge.
		const double s = std::floor(h / 3.0);
		const double x0 = rect.left + (rect.getWidth() - s) * 0.5, y0 = rect.top + (h - s) * 0.5;
		draw.setFillColor(orBrush(color, device));
		draw.setAntialias(true);
		GlyphFigure({x0, y0 + 0.5}, true)
		    .lineTo({x0 + s, y0 + 0.5})
		    .lineTo({x0 + s * 0.5, y0 + s})
		    .draw(draw, Graphics::kDrawFill, true);
	});
}

void drawSortMarkGlyph(GTK::IDevice& device, const Rect& rect, uint32 state, uint32 color, uint32)
{
	// A value at neither end has no mark.
	if(!(state & (kStateAtMinimum | kStateAtMaximum)))
		return;
	drawVectorGlyph(device, rect, [&](Graphics::IDrawDevice& draw) {
		// The mark stands at the left edge, whatever the width. A height of 24 leaves a 16 pixel
		// square for r and an 8 pixel one for m, stroked 2 wide.
		const Rect r = squared(rect).inset(rect.getHeight() / 6);
		const Rect m = Rect(r).inset(quarterInset(r));
		draw.setStrokeColor(orPen(color, device));
		draw.setLineStyle(solidGlyphLine());
		draw.setLineWidth(r.getHeight() * 0.125);
		draw.setAntialias(true);
		const double left = m.left, top = m.top, right = m.right, bottom = m.bottom;
		// At minimum wins when both bits are set. The other mark is the same open figure turned
		// upside down and set one pixel lower.
		if(state & kStateAtMinimum)
			GlyphFigure({left, top}, true)
			    .lineTo({left, bottom})
			    .lineTo({right, top})
			    .draw(draw, Graphics::kDrawStroke, false);
		else
			GlyphFigure({left, bottom + 1}, true)
			    .lineTo({left, top + 1})
			    .lineTo({right, bottom + 1})
			    .draw(draw, Graphics::kDrawStroke, false);
	});
}

void drawInfoTriangleGlyph(GTK::IDevice& device, const Rect& rect, uint32 state, uint32 color, uint32)
{
	drawVectorGlyph(device, rect, [&](Graphics::IDrawDevice& draw) {
		const Rect r = Rect(rect).inset(rect.getHeight() / 5);
		const Rect t = Rect(r).inset(r.getHeight() / 8);
		const uint32 c = orPen(color, device);
		draw.setStrokeColor(c);
		draw.setFillColor(c);
		draw.setLineStyle(solidGlyphLine());
		draw.setLineWidth(r.getHeight() / 10.0);
		draw.setAntialias(true);
		GlyphFigure({double(t.left), double(t.bottom)}, true)
		    .lineTo({t.left + t.getWidth() / 2 + 0.5, double(t.top)})
		    .lineTo({double(t.right), double(t.bottom)})
		    .draw(draw, state & kStateValueOn ? Graphics::kDrawFillAndStroke : Graphics::kDrawStroke, true);
	});
}

void drawValueUpDownGlyph(GTK::IDevice& device, const Rect& rect, uint32 state, uint32 color, uint32)
{
	// Tested here because this glyph paints on the device directly, without drawVectorGlyph and
	// its own test.
	if(rect.isEmpty())
		return;
	// Shared by all calls to avoid building a polygon each time, which relies on drawing staying
	// on one thread.
	static Geometry::Polygon polygon(8);
	const double h = rect.getHeight();
	// Each triangle is s wide and half of s2 high. For a height of 18, s is 6, s2 is 9, yt is 4.5
	// and ym is 9; shifted apart by 1.5 each, the triangles cover 3 to 7.5 and 10.5 to 15, with a
	// gap of 3.
	const double s = std::floor(h / 3.0), a = s * 0.5, s2 = s + a;
	const double x0 = rect.left + (rect.getWidth() - s) * 0.5, xm = x0 + a;
	const double yt = rect.top + (h - s2) * 0.5, ym = yt + s2 * 0.5;
	// Only an enabled value dims the triangle of the end it stands at.
	auto colorAtEnd = [&](uint32 end) {
		GTK::Color c(color);
		if((state & end) && (state & kStateEnabled))
			c.alpha = 0x7FFF;
		return c;
	};
	// The upper triangle belongs to the maximum and the lower to the minimum, so each needs its
	// own brush before it is filled.
	device.setBrush(GTK::Brush(colorAtEnd(kStateAtMaximum), false));
	fillTriangle(device, polygon, {x0, ym - 1.5}, {xm, yt - 1.5}, {x0 + s, ym - 1.5});
	device.setBrush(GTK::Brush(colorAtEnd(kStateAtMinimum), false));
	fillTriangle(device, polygon, {x0, ym + 1.5}, {x0 + s, ym + 1.5}, {xm, yt + s2 + 1.5});
}

void drawCommandBulletGlyph(GTK::IDevice& device, const Rect& rect, uint32, uint32 color, uint32)
{
	static Geometry::Polygon polygon(8);
	// A height of 24 gives a centred 8 pixel square; the triangle spans its left edge and points
	// right.
	const int32 s = rect.getHeight() / 3;
	const Rect b = centeredIn(Rect(0, 0, s, s), rect);
	if(color)
		device.setBrush(GTK::Brush(GTK::Color(color), false));
	fillTriangle(device, polygon, {b.left + 0.5, b.top + 0.5}, {b.right + 0.5, b.top + b.getHeight() * 0.5 + 0.5},
	             {b.left + 0.5, b.bottom + 0.5});
}

void drawWedgeGlyph(GTK::IDevice& device, const Rect& rect, uint32, uint32 color, uint32)
{
	static Geometry::Polygon polygon(8);
	// Keeps the middle third of the height, then moves it down by a third of itself: a height of
	// 27 gives 9 to 18, then 12 to 21. The full width stays.
	Rect r = Rect(rect).inset(0, rect.getHeight() / 3);
	const int32 d = r.getHeight() / 3;
	r.top += d;
	r.bottom += d;
	if(color)
		device.setBrush(GTK::Brush(GTK::Color(color), false));
	// The right angle sits at the bottom right, and the long side rises from the lower left to the
	// upper right.
	fillTriangle(device, polygon, {r.right + 0.5, r.top + 0.5}, {r.right + 0.5, r.bottom + 0.5},
	             {r.left + 0.5, r.bottom + 0.5});
}

} // namespace Quillmark::AppUI::Glyphs
