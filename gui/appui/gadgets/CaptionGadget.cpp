#include "gui/appui/gadgets/CaptionGadget.h"

#include "graphics/gtk/Brush.h"
#include "graphics/gtk/ViewDrawPort.h"
#include "gui/appui/colors/Algorithm.h"

namespace Quillmark::AppUI::Gadgets {

void CaptionGadget::updateColors(IProduct*, Colors::IAlgorithm* algorithm)
{
	captionColor = GTK::Color(algorithm->getColor(182));
}

void CaptionGadget::draw(GTK::ViewDrawPort& port)
{
	if(GTK::IDevice* device = port.getDevice())
	{
		device->setBrush(GTK::Brush(captionColor));
		device->fillRect(rect);
	}
}

} // namespace Quillmark::AppUI::Gadgets
