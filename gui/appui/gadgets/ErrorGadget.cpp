/*
 * Strokes a gold frame around the control's full size and both of its diagonals; the layout pass
 * supplies the rectangle, so it has to run before the first draw.
 */
#include "gui/appui/gadgets/ErrorGadget.h"

#include "graphics/gtk/Pen.h"
#include "graphics/gtk/ViewDrawPort.h"
#include "gui/appui/core/IProduct.h"

namespace Quillmark::AppUI::Gadgets {

void ErrorGadget::updateLayout(IProduct* product)
{
	// The rectangle starts at 0, 0, so only the product's size matters, not its position.
	const Point size = product->getSize();
	rect = Rect(0, 0, size.x, size.y);
}

void ErrorGadget::draw(GTK::ViewDrawPort& port)
{
	GTK::IDevice* device = port.getDevice();
	if(!device)
		return;
	device->setPen(GTK::Pen(GTK::kGoldColor, false));
	device->frameRect(rect);
	device->moveTo(Point(rect.left, rect.top));
	device->lineTo(Point(rect.right, rect.bottom));
	device->moveTo(Point(rect.right, rect.top));
	device->lineTo(Point(rect.left, rect.bottom));
}

} // namespace Quillmark::AppUI::Gadgets
