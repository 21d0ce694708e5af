#pragma once
// Drawing a table's lines and fills on the draw port of one view's drawing pass.

#include "graphics/gtk/DrawPort.h"
#include "graphics/gtk/PhysicalDevice.h"
#include "graphics/gtk/ViewDrawPort.h"
#include "ui/context/IDrawable.h"

namespace Quillmark::TableView {

// Runs the function on the pass's draw port (view coordinates, clipped to the update
// rectangle), its state saved around it; nothing without a device.
template <class Function>
void withDrawPort(const UI::ViewDrawData& data, Function&& function)
{
	if(!data.portFactory || !data.portFactory->getDevice())
		return;
	GTK::ViewDrawPort viewPort = data.portFactory->createDrawPort(data.offset.x, data.offset.y, data.updateRect);
	auto* physical = static_cast<GTK::PhysicalDevice*>(data.portFactory->getDevice());
	GTK::DrawPort* port = physical ? physical->getDrawPort() : nullptr;
	if(!port)
		return;
	port->saveState();
	function(*port);
	port->restoreState();
}

// Solid lines of the colour and width, moved half a pixel so that whole coordinates hit pixel
// centres.
inline void prepareGridLines(GTK::DrawPort& port, uint32 colour, double width)
{
	port.concatTransform({1, 0, 0, 1, 0.5, 0.5});
	port.setStrokeColor(colour);
	port.setLineWidth(width);
	GTK::DashPattern solid;
	solid.kind = GTK::DashPattern::kSolid;
	port.setLineStyle(solid);
	port.setAntialias(true);
}

} // namespace Quillmark::TableView
