// The glyphs of dragging, reordering and splitting: the splitter bar with its grip, the drag
// marker, the dotted drag handle, the reorder handle from the icon font and the tab underline.

#include "graphics/IconFonts.h"
#include "gui/appui/colors/AppColor.h"
#include "gui/appui/glyphs/GlyphFigure.h"
#include "gui/appui/glyphs/Glyphs.h"

#include <memory>

namespace Quillmark::AppUI::Glyphs {

void drawSeparatorGlyph(GTK::IDevice& device, const Rect& rect, int32 style)
{
	// Made on first use and following the application scene until exit.
	static Colors::AppColor band(17), line(18), marks(19);
	auto fill = [&](const GTK::Color& color, const Rect& r) {
		device.setBrush(GTK::Brush(color, false));
		device.fillRect(r);
	};
	const int32 kGrip = 26;
	const int32 kMarkOffsets[] = {2, 8, 14, 20};
	Rect s = rect;
	if(rect.getWidth() > rect.getHeight())
	{
		s.bottom = s.top + 4;
		s.centerVertically(rect);
		fill(band, s);
		s.inset(0, 1);
		fill(line, s);
		if(style != 8)
			return;
		// The grip keeps its length also where the bar is shorter.
		Rect g = s;
		g.right = g.left + kGrip;
		g.centerHorizontally(s);
		fill(band, g);
		for(int32 offset : kMarkOffsets)
			fill(marks, Rect(g.left + offset, g.top, g.left + offset + 4, g.bottom));
	}
	else
	{
		s.right = s.left + 4;
		s.centerHorizontally(rect);
		fill(band, s);
		s.inset(1, 0);
		fill(line, s);
		if(style != 8)
			return;
		Rect g = s;
		g.bottom = g.top + kGrip;
		g.centerVertically(s);
		fill(band, g);
		for(int32 offset : kMarkOffsets)
			fill(marks, Rect(g.left, g.top + offset, g.right, g.top + offset + 4));
	}
}

void drawDragMarkerGlyph(GTK::IDevice& device, const Rect& rect, uint32, uint32 color, uint32)
{
	drawVectorGlyph(device, rect, [&](Graphics::IDrawDevice& draw) {
		const int32 h = rect.getHeight();
		const Rect r = Rect(rect).inset(0, (h - h / 2 - 2) / 2);
		const int32 hr = r.getHeight();
		const uint32 c = orBrush(color, device);
		draw.setFillColor(c);
		draw.setAntialias(true);
		const double right = r.right, top = r.top;
		GlyphFigure({right, top}, true)
		    .lineTo({right - 2 * (hr / 2), top + hr / 2 + 0.5})
		    .lineTo({right, r.bottom + 0.5})
		    .lineTo({right, top})
		    .draw(draw, Graphics::kDrawFill, true);
		// The dots start on an odd column, so that markers side by side line up.
		draw.setLineStyle(dottedGlyphLine());
		draw.setLineWidth(2.0);
		draw.setStrokeColor(c);
		const double ym = r.top + hr * 0.5 + 0.5;
		draw.drawLine({double(r.left + r.left % 2 + 1), ym}, {double(r.right - r.right % 2 - hr), ym});
	});
}

void drawDragHandleGlyph(GTK::IDevice& device, const Rect& rect, uint32, uint32 color, uint32)
{
	drawVectorGlyph(device, rect, [&](Graphics::IDrawDevice& draw) {
		// A band 10 pixels high in the middle; a lower rectangle lets the dots reach beyond it.
		const Rect r = Rect(rect).inset(0, (rect.getHeight() - 10) / 2);
		const uint32 c = orBrush(color, device);
		draw.setFillColor(c);
		draw.setAntialias(true);
		draw.setLineStyle(dottedGlyphLine());
		draw.setLineWidth(3.0);
		draw.setStrokeColor(c);
		const double x = r.left + r.getWidth() * 0.5;
		draw.drawLine({x, double(r.top)}, {x, double(r.bottom)});
	});
}

void drawReorderHandleGlyph(GTK::IDevice& device, const Rect& rect, uint32, uint32 color, uint32)
{
	if(rect.isEmpty())
		return;
	// The registry hands over a new icon: it goes with this call on every way out.
	std::unique_ptr<IconFonts::Icon> icon(IconFonts::findGlyphProvider("reorderIcon"));
	if(!icon)
		return;
	drawVectorGlyph(device, rect, [&](Graphics::IDrawDevice& draw) {
		const int32 h = rect.getHeight();
		const double m = h * 0.31999999999999995 * 0.5;
		const uint32 c = orBrush(color, device);
		draw.setAntialias(true);
		icon->setColor(GTK::Color(c));
		icon->setSize(float(h - 2 * m));
		const Graphics::RectF box{double(rect.left), rect.top + m, double(rect.getWidth()), h - 2 * m};
		if(Graphics::IFontFace* face = icon->getFont().getFontFace())
			draw.drawText(icon->getText().c_str(), box, face, c, 0);
	});
}

void drawNavTabTopGlyph(GTK::IDevice& device, const Rect& rect, uint32, uint32 color, uint32)
{
	drawVectorGlyph(device, rect, [&](Graphics::IDrawDevice& draw) {
		// A bar as thick as the rectangle is high, centred on its bottom edge.
		draw.setStrokeColor(orPen(color, device));
		draw.setAntialias(true);
		draw.setLineWidth(rect.getHeight());
		draw.drawLine({double(rect.left), double(rect.bottom)}, {double(rect.right), double(rect.bottom)});
	});
}

} // namespace Quillmark::AppUI::Glyphs
