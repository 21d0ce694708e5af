// The toggle switch and the glyphs built from circles: the swatch circle, the colour slider's
// handle, the remove and preview rings and the search lens.

#include "core/Polygon.h"
#include "gui/appui/glyphs/GlyphFigure.h"
#include "gui/appui/glyphs/Glyphs.h"

namespace Quillmark::AppUI::Glyphs {

namespace {

// Antialiasing, the solid line, the width and both colours, as the round glyphs start.
void beginRound(Graphics::IDrawDevice& draw, uint32 stroke, uint32 fill, double lineWidth)
{
	draw.setAntialias(true);
	draw.setLineStyle(solidGlyphLine());
	draw.setLineWidth(lineWidth);
	draw.setStrokeColor(stroke);
	draw.setFillColor(fill);
}

// A halo ellipse around the left square inset by h / insetDivisor, with its ring drawn only
// when `ring` is set; answers the square.
Rect drawRing(GTK::IDevice& device, Graphics::IDrawDevice& draw, const Rect& rect, int32 insetDivisor,
              double widthDivisor, bool ring, uint32 color, uint32 color2)
{
	const Rect r = squared(rect).inset(rect.getHeight() / insetDivisor);
	beginRound(draw, orPen(color, device), orBrush(color2, device), r.getHeight() / widthDivisor);
	if(ring)
		drawGlyphEllipse(draw, haloOf(r), Graphics::kDrawFillAndStroke);
	return r;
}

} // namespace

void addPillFigure(GlyphFigure& figure, const Graphics::RectF& d)
{
	figure.arc({d.x, d.y, d.height, d.height}, 90, 270);
	figure.arc({d.x + d.width - d.height, d.y, d.height, d.height}, 270, 90);
}

void drawToggleGlyph(GTK::IDevice& device, const Rect& rect, uint32 state, uint32 color, uint32 color2)
{
	drawVectorGlyph(device, rect, [&](Graphics::IDrawDevice& draw) {
		const Rect r = Rect(rect).inset(rect.getHeight() / 5);
		const int32 rh = r.getHeight();
		const uint32 mark = orPen(color, device), fill = orBrush(color2, device);
		const bool on = state & kStateAtMaximum;
		beginRound(draw, fill, fill, rh * 0.125);

		// The track: a pill over the whole width, an outline when off and solid when on.
		const Graphics::RectF d = toRectF(r);
		GlyphFigure track({d.x + d.height / 2, d.y + d.height}, on);
		addPillFigure(track, d);
		track.draw(draw, on ? Graphics::kDrawFillAndStroke : Graphics::kDrawStroke, true);

		const uint32 knob = on ? mark : fill;
		draw.setFillColor(state & kStatePressed ? pressedPreview(knob) : knob);
		// The knob stands at the left, at the right when on, in the middle while pressed; a
		// narrow track lets it overlap the ends.
		Rect k = r;
		if(state & kStatePressed)
		{
			k.right = k.left + rh;
			k = centeredIn(k, r);
		}
		else if(on)
			k.left = r.right - rh;
		else
			k.right = r.left + rh;
		k.inset(quarterInset(r));
		k.right = k.left + k.getHeight();
		k.inset(-1);
		drawGlyphEllipse(draw, toRectF(k), Graphics::kDrawFill);
	});
}

void drawCircleGlyph(GTK::IDevice& device, const Rect& rect, uint32, uint32 color, uint32 color2)
{
	drawVectorGlyph(device, rect, [&](Graphics::IDrawDevice& draw) {
		drawRing(device, draw, rect, 4, 15.0, true, color, color2);
	});
}

void drawColorSliderHandleGlyph(GTK::IDevice& device, const Rect& rect, uint32, uint32 color, uint32 color2)
{
	drawVectorGlyph(device, rect, [&](Graphics::IDrawDevice& draw) {
		drawRing(device, draw, rect, 5, 8.0, true, color, color2);
	});
}

void drawRemoveGlyph(GTK::IDevice& device, const Rect& rect, uint32 state, uint32 color, uint32 color2)
{
	drawVectorGlyph(device, rect, [&](Graphics::IDrawDevice& draw) {
		const Rect r = drawRing(device, draw, rect, 6, 10.0, state & kStateForced1, color, color2);
		const Rect m = Rect(r).inset(quarterInset(r));
		draw.drawLine({double(m.left), double(m.top)}, {double(m.right), double(m.bottom)});
		draw.drawLine({double(m.left), double(m.bottom)}, {double(m.right), double(m.top)});
	});
}

void drawPreviewGlyph(GTK::IDevice& device, const Rect& rect, uint32 state, uint32 color, uint32 color2)
{
	if(rect.isEmpty())
		return;
	drawVectorGlyph(device, rect, [&](Graphics::IDrawDevice& draw) {
		drawRing(device, draw, rect, 6, 10.0, state & kStateForced1, color, color2);
	});
	// The play triangle goes on the device's own brush after the saved drawing state ended, so
	// that the brush it leaves set is also the one the device goes on filling with.
	static Geometry::Polygon triangle(8);
	const Rect r = squared(rect).inset(rect.getHeight() / 6);
	const Rect p = Rect(r).inset(r.getHeight() / 3);
	const double u = p.getHeight() / 10.0;
	device.setBrush(GTK::Brush(GTK::Color(orPen(color, device)), false));
	triangle.clear();
	triangle.moveTo({p.left + u / 2, p.top - 2 * u});
	triangle.addPoint({double(p.right), double(p.top + p.getHeight() / 2)});
	triangle.addPoint({p.left + u / 2, double(p.bottom)});
	triangle.addPoint({p.left + u / 2, p.top - 2 * u});
	device.fillPolygon(triangle);
}

void drawSearchGlyph(GTK::IDevice& device, const Rect& rect, uint32, uint32 color, uint32 color2)
{
	drawVectorGlyph(device, rect, [&](Graphics::IDrawDevice& draw) {
		const int32 h = rect.getHeight();
		const double u = h / 10.0, left = rect.left, top = rect.top, bottom = rect.bottom;
		beginRound(draw, orPen(color, device), orBrush(color2, device), h * 0.125);
		drawGlyphEllipse(draw, {left + 2 * u, top + u, 7 * u, 7 * u}, Graphics::kDrawStroke);
		draw.drawLine({left, bottom}, {left + 3 * u, bottom - 3 * u});
	});
}

} // namespace Quillmark::AppUI::Glyphs
