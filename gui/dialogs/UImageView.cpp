#include "gui/dialogs/UImageView.h"

#include "graphics/gtk/PortDevice.h"

namespace Quillmark {

namespace ImageViewDetail {

Rect frameFor(const Rect& rect, const UBitmap* bitmap)
{
	if(!rect.isEmpty() || !bitmap)
		return rect;
	return Rect(rect.left, rect.top, rect.left + bitmap->getWidth(), rect.top + bitmap->getHeight());
}

} // namespace ImageViewDetail

UImageView::UImageView(const Rect& rect, UBitmap* shown)
: UView(ImageViewDetail::frameFor(rect, shown), nullptr), bitmap(shown)
{
}

int32 UImageView::draw(const Rect& updateRect)
{
	if(!bitmap)
		return 0;
	GTK::PortDevice port(this);
	port.drawBitmap(bitmap.get(), Rect(0, 0, bitmap->getWidth(), bitmap->getHeight()), getClientBounds(), 0);
	return 1;
}

} // namespace Quillmark
