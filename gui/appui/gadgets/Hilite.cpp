/*
 * Fills a rounded rectangle in a colour that follows the mouse: layout makes the outline,
 * colouring sets the fill, and drawing does nothing until there are both an outline and a device.
 */
#include "gui/appui/gadgets/Hilite.h"

#include "graphics/gtk/ViewDrawPort.h"
#include "gui/appui/colors/Algorithm.h"
#include "gui/appui/core/IProduct.h"

namespace Quillmark::AppUI::Hilites {

void Hilite::updateLayout(IProduct*)
{
	GTK::ComplexShape::Description outline;
	GTK::ComplexShape::appendRectCorners(outline.corners, GTK::RoundRect(rect, 1.5));
	shape = Core::ReferencePtr<GTK::ComplexShape::ShapePoints>::adopt(new GTK::ComplexShape::ShapePoints(outline));
}

void Hilite::updateColors(IProduct* product, Colors::IAlgorithm* algorithm)
{
	// The zero alpha byte hides the white, so draw needs no test for the mouse.
	renderer.fillColor = product->hasState(kStateMouseInside) ? algorithm->getColor(32) : 0x00FFFFFFu;
	renderer.defaultDrawMode = Graphics::kDrawFill;
}

void Hilite::draw(GTK::ViewDrawPort& port)
{
	if(shape && port.getDevice())
		renderer.draw(*port.getDevice(), *shape, 0);
}

} // namespace Quillmark::AppUI::Hilites
