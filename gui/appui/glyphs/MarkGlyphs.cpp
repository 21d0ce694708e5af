// Check, partial, cross and radio marks, and the boxes and buttons built on them.

#include "gui/appui/glyphs/GlyphFigure.h"
#include "gui/appui/glyphs/Glyphs.h"

#include <algorithm>

namespace Quillmark::AppUI::Glyphs {

namespace {

enum class Mark
{
	kCheck,
	kPartial,
	kCross,
	kRadio
};


// Radios preview their dot only when pressed at the minimum too.
bool previewsMark(Mark mark, uint32 state)
{
	if(mark == Mark::kRadio)
		return (state & (kStateAtMinimum | kStatePressed)) == (kStateAtMinimum | kStatePressed);
	return state & kStatePressed;
}

bool showsMark(Mark mark, uint32 state)
{
	if(mark == Mark::kRadio)
		return (state & kStateValueOn) || previewsMark(mark, state);
	return state & (kStateValueOn | kStatePressed);
}

// The stroked check on M, its last point one pixel above M.
void drawCheck(Graphics::IDrawDevice& draw, const Rect& m)
{
	GlyphFigure({double(m.left), double(m.top + m.getHeight() / 2)}, true)
	    .lineTo({double(m.left + m.getWidth() / 2), double(m.bottom)})
	    .lineTo({double(m.right), double(m.top - 1)})
	    .draw(draw, Graphics::kDrawStroke, false);
}

void drawCross(Graphics::IDrawDevice& draw, const Rect& m)
{
	draw.drawLine({double(m.left), double(m.top)}, {double(m.right), double(m.bottom)});
	draw.drawLine({double(m.left), double(m.bottom)}, {double(m.right), double(m.top)});
}

// The frame (state bit 0x1000) and the mark or dot of one mark glyph inside its drawing; R is
// the left square inset by h / insetDivisor.
void drawMark(GTK::IDevice& device, Graphics::IDrawDevice& draw, Mark kind, int32 insetDivisor, const Rect& rect,
              uint32 state, uint32 color, uint32 color2)
{
	const int32 h = rect.getHeight();
	const Rect r = squared(rect).inset(h / insetDivisor);
	const Rect r1 = Rect(r).inset(1);
	const Rect m = Rect(r).inset(quarterInset(r));
	uint32 mark = orPen(color, device);
	const uint32 fill = orBrush(color2, device);
	const bool radio = kind == Mark::kRadio;

	draw.setStrokeColor(mark);
	draw.setLineStyle(solidGlyphLine());
	draw.setFillColor(fill);
	draw.setLineWidth(radio ? r.getHeight() * 0.125 : r.getHeight() / 10.0);
	draw.setAntialias(true);

	if(state & kStateForced1)
	{
		if(radio)
			drawGlyphEllipse(draw, haloOf(r), Graphics::kDrawFillAndStroke);
		else
			drawGlyphRect(draw, toRectF(r1), Graphics::kDrawFillAndStroke);
	}
	if(!showsMark(kind, state))
		return;
	if(previewsMark(kind, state))
	{
		mark = pressedPreview(mark);
		draw.setStrokeColor(mark);
	}
	switch(kind)
	{
		case Mark::kCheck:
			draw.setLineWidth(r.getHeight() * 0.125);
			drawCheck(draw, m);
			break;
		case Mark::kPartial:
			drawGlyphRect(draw, toRectF(Rect(r1).inset(quarterInset(r))), Graphics::kDrawFillAndStroke);
			break;
		case Mark::kCross: drawCross(draw, m); break;
		case Mark::kRadio:
		{
			const double d = r.getHeight() / 4.1;
			draw.setFillColor(mark);
			Graphics::RectF box = toRectF(r);
			drawGlyphEllipse(draw, {box.x + d, box.y + d, box.width - 2 * d, box.height - 2 * d}, Graphics::kDrawFill);
			break;
		}
	}
}

void drawMarkGlyph(GTK::IDevice& device, Mark kind, int32 insetDivisor, const Rect& rect, uint32 state, uint32 color,
                   uint32 color2)
{
	drawVectorGlyph(device, rect, [&](Graphics::IDrawDevice& draw) {
		drawMark(device, draw, kind, insetDivisor, rect, state, color, color2);
	});
}

// The box glyphs fill their box first, on the device's own pen and brush, which stay set; their
// frame and inner square then take the fill colour the box left on the draw device.
void drawBoxGlyph(GTK::IDevice& device, Mark mark, const Rect& rect, uint32 state, uint32 color, uint32 color2)
{
	if(rect.isEmpty())
		return;
	drawGlyphBox(device, rect, color2, color2);
	drawVectorGlyph(device, rect, [&](Graphics::IDrawDevice& draw) {
		const int32 h = rect.getHeight();
		const Rect r = squared(rect).inset(h / 10);
		const Rect r1 = Rect(r).inset(1);
		const Rect m = Rect(r).inset(quarterInset(r));
		const uint32 stroke = orPen(color, device);
		draw.setStrokeColor(stroke);
		draw.setLineStyle(solidGlyphLine());
		draw.setLineWidth(r.getHeight() / 6.0);
		draw.setAntialias(true);
		if(mark != Mark::kCheck && (state & kStateForced1))
			drawGlyphRect(draw, toRectF(r1), Graphics::kDrawFillAndStroke);
		if(!showsMark(mark, state))
			return;
		if(state & kStatePressed)
			draw.setStrokeColor(pressedPreview(stroke));
		switch(mark)
		{
			case Mark::kCheck: drawCheck(draw, m); break;
			case Mark::kPartial:
				drawGlyphRect(draw, toRectF(Rect(r1).inset(quarterInset(r))), Graphics::kDrawFillAndStroke);
				break;
			default: drawCross(draw, m); break;
		}
	});
}

} // namespace

void drawCheckMarkGlyph(GTK::IDevice& device, const Rect& rect, uint32 state, uint32 color, uint32 color2)
{
	drawMarkGlyph(device, Mark::kCheck, 6, rect, state, color, color2);
}

void drawCheckMarkPartialGlyph(GTK::IDevice& device, const Rect& rect, uint32 state, uint32 color, uint32 color2)
{
	drawMarkGlyph(device, Mark::kPartial, 6, rect, state, color, color2);
}

void drawCrossMarkGlyph(GTK::IDevice& device, const Rect& rect, uint32 state, uint32 color, uint32 color2)
{
	drawMarkGlyph(device, Mark::kCross, 6, rect, state, color, color2);
}

void drawRadioMarkGlyph(GTK::IDevice& device, const Rect& rect, uint32 state, uint32 color, uint32 color2)
{
	drawMarkGlyph(device, Mark::kRadio, 5, rect, state, color, color2);
}

void drawCheckBoxGlyph(GTK::IDevice& device, const Rect& rect, uint32 state, uint32 color, uint32 color2)
{
	drawBoxGlyph(device, Mark::kCheck, rect, state, color, color2);
}

void drawCheckBoxPartialGlyph(GTK::IDevice& device, const Rect& rect, uint32 state, uint32 color, uint32 color2)
{
	drawBoxGlyph(device, Mark::kPartial, rect, state, color, color2);
}

void drawCrossBoxGlyph(GTK::IDevice& device, const Rect& rect, uint32 state, uint32 color, uint32 color2)
{
	drawBoxGlyph(device, Mark::kCross, rect, state, color, color2);
}

void drawRadioButtonGlyph(GTK::IDevice& device, const Rect& rect, uint32 state, uint32 color, uint32 color2)
{
	drawVectorGlyph(device, rect, [&](Graphics::IDrawDevice& draw) {
		const int32 h = rect.getHeight();
		const Rect r = squared(rect).inset(h / 12);
		uint32 mark = orPen(color, device);
		draw.setStrokeColor(mark);
		draw.setLineStyle(solidGlyphLine());
		draw.setFillColor(orBrush(color2, device));
		draw.setLineWidth(r.getHeight() * 0.125);
		draw.setAntialias(true);
		// The disc covers the whole rectangle, an oval when it is not square.
		drawGlyphEllipse(draw, toRectF(rect), Graphics::kDrawFill);
		if(!showsMark(Mark::kRadio, state))
			return;
		if(previewsMark(Mark::kRadio, state))
			mark = pressedPreview(mark);
		const double d = double(r.getHeight() / 5);
		draw.setFillColor(mark);
		Graphics::RectF box = toRectF(r);
		drawGlyphEllipse(draw, {box.x + d, box.y + d, box.width - 2 * d, box.height - 2 * d}, Graphics::kDrawFill);
	});
}

void drawGlyphBox(GTK::IDevice& device, const Rect& rect, uint32 frameColor, uint32 fillColor)
{
	if(frameColor)
		device.setPen(GTK::Pen(GTK::Color(frameColor), 1, false));
	if(fillColor)
		device.setBrush(GTK::Brush(GTK::Color(fillColor), false));
	const int32 radius = std::min(rect.getWidth(), rect.getHeight()) / 8;
	device.fillRoundRect(rect, radius);
	device.frameRoundRect(rect, radius);
}

} // namespace Quillmark::AppUI::Glyphs
