#include "gui/views/UISpyImageMagnifierView.h"

#include "graphics/gtk/PortDevice.h"

namespace Quillmark {

UISpyImageMagnifierView::UISpyImageMagnifierView(const Rect& rect)
: UView(rect, nullptr)
{
}

void UISpyImageMagnifierView::setImage(UBitmap* newImage)
{
	image = newImage;
	invalid();
}

void UISpyImageMagnifierView::drawBackground(const Rect&)
{
	if(!image || !image->isValid())
		return;
	const Point frame = getFrameSize();
	const int32 width = image->getWidth();
	const int32 height = image->getHeight();
	GTK::PortDevice port(this);
	port.prepare(GTK::IDevice::kFrame);
	port.drawBitmapAt(image.get(), Point((frame.x - width) / 2, (frame.y - height) / 2), 0);
}

} // namespace Quillmark
