#include "gui/views/UImageViewer.h"

#include "graphics/gtk/ImageTiling.h"
#include "graphics/gtk/PortDevice.h"

namespace Quillmark {

void UImageViewer::setOptions(uint32 bits)
{
	bits &= kOptionMask;
	if(bits == options)
		return;
	options = bits;
	invalid();
}

void UImageViewer::setBitmap(UBitmap* newBitmap)
{
	if(newBitmap == bitmap.get())
		return;
	bitmap = newBitmap;
	invalid();
}

int32 UImageViewer::draw(const Rect& updateRect)
{
	if(bitmap && bitmap->isValid())
	{
		GTK::PortDevice port(this);
		Rect client = getClientBounds();
		bool fits = bitmap->getWidth() <= client.getWidth() && bitmap->getHeight() <= client.getHeight();
		if((options & kFit) && (!fits || (options & kEnlarge)))
		{
			Rect area = client;
			if(!(options & kCenter))
			{
				// Fitted at the top left corner: the fitted size, placed at the origin.
				double scale = std::min(double(client.getWidth()) / bitmap->getWidth(),
				                        double(client.getHeight()) / bitmap->getHeight());
				area = Rect(0, 0, int32(bitmap->getWidth() * scale), int32(bitmap->getHeight() * scale));
			}
			GTK::ImageTiling::drawScaled(port, bitmap, area, true);
		}
		else
		{
			Point origin;
			if(options & kCenter)
				origin = Point((client.getWidth() - bitmap->getWidth()) / 2, (client.getHeight() - bitmap->getHeight()) / 2);
			port.drawBitmapAt(bitmap, origin, 0);
		}
	}
	return UView::draw(updateRect);
}

} // namespace Quillmark
