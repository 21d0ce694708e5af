/*
 * Draws one painter image at the view's own origin and asks for pre-rendering when the view gains
 * a parent or changes size.
 */
#include "gui/painters/SVGView.h"

#include "graphics/gtk/PortDevice.h"
#include "gui/window/UWindow.h"

namespace Quillmark::SVG {

View::View(const Rect& rect, const char8* painterName) : UView(rect, nullptr), image(painterName) {}

int32 View::draw(const Rect&)
{
	GTK::PortDevice port(this);
	image.drawAt(port, Point(0, 0));
	return true;
}

bool View::attached(UView* parent)
{
	// The window comes from the parent because the base class attaches this view only afterwards.
	if(parent)
		image.requestPreRender(image.getSize(), parent->getWindow());
	return UView::attached(parent);
}

bool View::onSized(const Rect& oldClient)
{
	image.render({getWidth(), getHeight()});
	image.requestPreRender({getWidth(), getHeight()}, getWindow());
	return UView::onSized(oldClient);
}

} // namespace Quillmark::SVG
