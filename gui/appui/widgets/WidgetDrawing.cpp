#include "gui/appui/widgets/WidgetDrawing.h"

#include "graphics/gtk/Color.h"
#include "graphics/gtk/ComplexShape.h"
#include "graphics/gtk/HiDPIBitmapDrawing.h"
#include "platform/flatcanvas/IDrawDevice.h"

namespace Quillmark::AppUI::Widgets {

namespace {

void drawOutline(Graphics::IDrawDevice& device, const GTK::ComplexShape::ShapePoints* outline, int32 mode)
{
	if(!outline || !outline->isDrawable())
		return;
	IPtr<Graphics::IGraphicsPath> path = GTK::getHiDPIBitmapDrawingObject();
	IPtr<Graphics::IGraphicsPathAccessible> accessible = GTK::queryInterfaceOf<Graphics::IGraphicsPathAccessible>(path);
	IPtr<Graphics::IGraphicsPathAccessor> accessor =
	    accessible ? owned(accessible->openAccessor()) : IPtr<Graphics::IGraphicsPathAccessor>();
	if(!accessor)
		return;
	GTK::ComplexShape::buildPath(*accessor, *outline);
	device.drawPath(path, mode, 0);
}

} // namespace

uint32 layOver(uint32 base, uint32 overlay, uint16 alpha)
{
	GTK::Color top(overlay);
	top.alpha = alpha;
	return GTK::Color(base).blend(top).toARGB();
}

void fillShape(Graphics::IDrawDevice& device, const GTK::ComplexShape::ShapePoints* outline, uint32 color)
{
	if(color == 0)
		return;
	device.setFillColor(color);
	drawOutline(device, outline, Graphics::kDrawFill);
}

void strokeShape(Graphics::IDrawDevice& device, const GTK::ComplexShape::ShapePoints* outline, uint32 color,
                   double lineWidth)
{
	if(color == 0)
		return;
	device.setStrokeColor(color);
	device.setLineWidth(lineWidth);
	drawOutline(device, outline, Graphics::kDrawStroke);
}

} // namespace Quillmark::AppUI::Widgets
