#include "gui/window/UOverlayWindow.h"

namespace Quillmark {

namespace UOverlayWindowDetail {

// The anchor's visible client area in its window, moved onto the screen by the window's
// position; without a window the area stays in the anchor's root coordinates.
Rect screenAreaOf(const UView* anchor)
{
	if(!anchor)
		return {};
	Rect area = anchor->getVisibleClientRect();
	if(area.isEmpty())
		area = Rect(area.left, area.top, area.left, area.top);
	Point origin;
	anchor->getWindowOffset(origin);
	if(UWindow* window = anchor->getWindow())
		window->convertToScreen(origin);
	return {area.left + origin.x, area.top + origin.y, area.right + origin.x, area.bottom + origin.y};
}

} // namespace UOverlayWindowDetail

UOverlayWindow::UOverlayWindow(UView* anchor, uint32 style)
: UWindow(UOverlayWindowDetail::screenAreaOf(anchor), style | kNoActivate, nullptr), anchor(anchor)
{
	// Until it is realised over its anchor's window, the overlay collects what it must repaint;
	// it takes the size of its anchor, however small.
	keepDirtyList(true);
	initMinimumSize({0, 0});
}

void UOverlayWindow::followAnchor()
{
	if(!anchor)
		return;
	UWindow* anchorWindow = anchor->getWindow();
	double scale = anchorWindow ? anchorWindow->getRenderScaleFactor() : 1.0;
	Rect target = UOverlayWindowDetail::screenAreaOf(anchor);
	if(target != getFrameRect())
		setRect(target, true);
	setRenderScaleFactor(scale);
}

bool UOverlayWindow::open()
{
	followAnchor();
	return UWindow::open();
}

void UOverlayWindow::drawBackground(const Rect& updateRect)
{
	GTK::PortDevice port(this);
	port.clearRect(updateRect);
}

Core::ReferencePtr<GTK::PortDevice> UOverlayWindow::createDrawDevice()
{
	return Core::ReferencePtr<GTK::PortDevice>::adopt(new GTK::PortDevice(this));
}

} // namespace Quillmark
