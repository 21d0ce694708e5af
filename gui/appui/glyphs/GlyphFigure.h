#pragma once
// What the glyph families share: the colour fallbacks, the measures taken from the rectangle,
// the three line styles, shapes that refuse a mirrored rectangle, and the one path figure a
// glyph draws. The state bits are the product's (ProductState).

#include "base/Rect.h"
#include "graphics/gtk/IDevice.h"
#include "gui/appui/core/FontSizeCurve.h"
#include "gui/appui/core/IProduct.h"
#include "platform/flatcanvas/DashPattern.h"
#include "platform/flatcanvas/IDrawDevice.h"

namespace Quillmark::AppUI::Glyphs {

// Colour 0 stands for the device's pen or brush colour.
inline uint32 orPen(uint32 color, const GTK::IDevice& device)
{
	return color ? color : device.getPen().getColor().toARGB();
}
inline uint32 orBrush(uint32 color, const GTK::IDevice& device)
{
	return color ? color : device.getBrush().getColor().toARGB();
}
// The same colour at alpha 0x7F: a pressed control previews its next state.
inline uint32 pressedPreview(uint32 color)
{
	return (color & 0x00FFFFFFu) | 0x7F000000u;
}

// The square standing on the rectangle's left edge.
inline Rect squared(Rect rect)
{
	rect.right = rect.left + rect.getHeight();
	return rect;
}
// A quarter of the height, truncated: how far marks stand inside their square.
inline int32 quarterInset(const Rect& rect)
{
	return int32(quarterOf(rect));
}
inline Graphics::RectF toRectF(const Rect& rect)
{
	return {double(rect.left), double(rect.top), double(rect.getWidth()), double(rect.getHeight())};
}
// The rectangle grown by 0.45 on every side, so that a stroked ring covers its pixels.
inline Graphics::RectF haloOf(const Rect& rect)
{
	Graphics::RectF r = toRectF(rect);
	return {r.x - 0.45, r.y - 0.45, r.width + 0.9, r.height + 0.9};
}
// Centres `rect` in `outer`, each offset half the difference, truncated.
inline Rect centeredIn(Rect rect, const Rect& outer)
{
	rect.centerInside(outer);
	return rect;
}

// The line styles of the glyphs: solid (all zero), dotted 2/2 and the chevron's.
const GTK::DashPattern& solidGlyphLine();
const GTK::DashPattern& dottedGlyphLine();
const GTK::DashPattern& chevronGlyphLine();

// A rectangle or ellipse whose width or height came out below 0 (a rectangle only a few pixels
// high, after the insets) is left out instead of being drawn mirrored.
void drawGlyphRect(Graphics::IDrawDevice& device, const Graphics::RectF& rect, int32 mode);
void drawGlyphEllipse(Graphics::IDrawDevice& device, const Graphics::RectF& rect, int32 mode);

// Runs the drawing with the device's draw device between a saved and a restored state; an
// empty rectangle does not touch the device.
template <class Drawing>
void drawVectorGlyph(GTK::IDevice& device, const Rect& rect, Drawing&& drawing)
{
	if(rect.isEmpty())
		return;
	device.drawWithDevice(false, drawing);
}

// One figure of a new path. Without a path or a builder the figure is left out; the builder
// and the path are released on every way out.
class GlyphFigure
{
public:
	GlyphFigure(Graphics::PointF start, bool filled);
	GlyphFigure(const GlyphFigure&) = delete;
	GlyphFigure& operator=(const GlyphFigure&) = delete;

	GlyphFigure& lineTo(Graphics::PointF point);
	GlyphFigure& arc(const Graphics::RectF& rect, double startAngle, double endAngle);
	// Ends the figure, releases the builder and draws the path.
	void draw(Graphics::IDrawDevice& device, int32 mode, bool closed);

private:
	IPtr<Graphics::IGraphicsPath> path;
	IPtr<Graphics::IGraphicsPathSink> sink;
};

// The pill on D as arcs: the left half circle from its bottom up, the right one back down; the
// straight edges are the joins. The figure is begun at (D.x + D.h / 2, D.y + D.h).
void addPillFigure(GlyphFigure& figure, const Graphics::RectF& d);

} // namespace Quillmark::AppUI::Glyphs
