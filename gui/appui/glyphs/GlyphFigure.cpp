/*
 * Holds the shared line styles, the size checks before rectangles and ellipses, and the path
 * building behind each figure. A figure opens its sink on construction, collects lines and arcs,
 * and is spent by one draw.
 */
#include "gui/appui/glyphs/GlyphFigure.h"

#include "graphics/gtk/HiDPIBitmapDrawing.h"

namespace Quillmark::AppUI::Glyphs {

const GTK::DashPattern& solidGlyphLine()
{
	// Static, so the returned reference stays valid after the call.
	static constexpr GTK::DashPattern record{};
	return record;
}

const GTK::DashPattern& dottedGlyphLine()
{
	static constexpr GTK::DashPattern record{0, 0, 0, 0, 2, {2.0, 2.0}};
	return record;
}

const GTK::DashPattern& chevronGlyphLine()
{
	static constexpr GTK::DashPattern record{1, 1};
	return record;
}

void drawGlyphRect(Graphics::IDrawDevice& device, const Graphics::RectF& rect, int32 mode)
{
	// A size of exactly 0 still goes to the device.
	if(rect.width >= 0 && rect.height >= 0)
		device.drawRect(rect, mode);
}

void drawGlyphEllipse(Graphics::IDrawDevice& device, const Graphics::RectF& rect, int32 mode)
{
	if(rect.width >= 0 && rect.height >= 0)
		device.drawEllipse(rect, mode);
}

GlyphFigure::GlyphFigure(Graphics::PointF start, bool filled) : path(GTK::getHiDPIBitmapDrawingObject())
{
	// Either step may yield nothing; the null sink then turns every later call into a no-op.
	if(path)
		sink = owned(path->openSink());
	if(sink)
		sink->beginFigure(start, filled);
}

GlyphFigure& GlyphFigure::lineTo(Graphics::PointF point)
{
	if(sink)
		sink->addLine(point);
	return *this;
}

GlyphFigure& GlyphFigure::arc(const Graphics::RectF& rect, double startAngle, double endAngle)
{
	if(sink)
		sink->addArc(rect, startAngle, endAngle);
	return *this;
}

void GlyphFigure::draw(Graphics::IDrawDevice& device, int32 mode, bool closed)
{
	if(!sink)
		return;
	sink->endFigure(closed);
	// The sink is let go before the path is drawn, and a second draw finds none and returns.
	sink = nullptr;
	device.drawPath(path, mode, 0);
}

} // namespace Quillmark::AppUI::Glyphs
