/*
 * Draws through record ports of a lazily made overlay window and remembers the bounding area of
 * what was drawn. attachTo makes and opens the overlay, the drawing helpers report their extent to
 * addDirtyRect, and clear turns that area into an erase. The overlay is held by one counted
 * reference, given up either in windowClosed or in the destructor, whichever comes first.
 */
#include "gui/window/UOverlayDrawing.h"

#include "base/Saturate.h"
#include "graphics/gtk/Brush.h"
#include "graphics/gtk/Pen.h"
#include "gui/view/UScheme.h"
#include "gui/views/UOverlayView.h"
#include "gui/window/UOverlayWindow.h"

namespace Quillmark {

namespace UOverlayDrawingDetail {

constexpr float kOpacity = 0.8f;
constexpr int32 kLabelFont = 5;

// The window the drawing lies over: the view's, or below an overlay view the window that holds it.
UWindow* targetWindowOf(UView* view)
{
	UWindow* window = view ? view->getWindow() : nullptr;
	// Overlay views can be nested, so the walk goes on until it meets a window that is none, or
	// runs out of parents and yields null.
	while(window && objectCast<UOverlayView>(window))
	{
		UView* parent = window->getParent();
		window = parent ? parent->getWindow() : nullptr;
	}
	return window;
}

Rect grown(const Rect& rect, int32 dx, int32 dy)
{
	return {saturateInt32(int64(rect.left) - dx), saturateInt32(int64(rect.top) - dy),
	        saturateInt32(int64(rect.right) + dx), saturateInt32(int64(rect.bottom) + dy)};
}

} // namespace UOverlayDrawingDetail

UOverlayDrawing::UOverlayDrawing(const UOverlayDrawing& other) : CmObject(other), dirty(other.dirty)
{
}

UOverlayDrawing::~UOverlayDrawing()
{
	UOverlayWindow* held = overlay;
	if(!held)
		return;
	// Forgetting the overlay and unsubscribing come before the close, so that closing cannot call
	// windowClosed and release the same reference twice.
	overlay = nullptr;
	held->removeCloseNotification(this);
	// The overlay was made for this drawing alone: it ends with it.
	held->closeAndRelease();
	held->release();
}

Core::ReferencePtr<GTK::PortDevice> UOverlayDrawing::attachTo(UView* view)
{
	if(!view)
		return {};
	// Later calls reuse the overlay whatever view they pass; a new target is looked up only after
	// the overlay has closed.
	if(!overlay)
	{
		UWindow* target = UOverlayDrawingDetail::targetWindowOf(view);
		if(!target)
			return {};
		overlay = new UOverlayWindow(target, UOverlayWindow::kNoActivate);
		overlay->setOpacity(UOverlayDrawingDetail::kOpacity);
		overlay->open();
		overlay->addCloseNotification(this);
	}
	Core::ReferencePtr<UOverlayWindow::OverlayRecordPort> port = overlay->createRecordPort(view);
	return Core::ReferencePtr<GTK::PortDevice>(port.get());
}

void UOverlayDrawing::erase(const Rect& rect, UView* view)
{
	if(!overlay)
		return;
	// The erasing is itself recorded: when this port is destroyed at the end of the function, its
	// picture is added to the overlay.
	Core::ReferencePtr<UOverlayWindow::OverlayRecordPort> port = overlay->createRecordPort(view);
	Rect saved;
	port->getClipRect(saved);
	port->setClipRect(rect);
	port->clearRect(rect);
	port->setClipRect(saved);
}

void UOverlayDrawing::clear(UView* view)
{
	if(!overlay || dirty.isEmpty())
		return;
	// The area is kept in window coordinates but erase wants the view's. With the view at offset
	// 30, 20, the area 100, 50, 200, 120 becomes 70, 30, 170, 100. Without a view it is passed on
	// unchanged.
	Rect area = dirty;
	if(view)
	{
		Point offset;
		view->getWindowOffset(offset);
		area = {saturateInt32(int64(area.left) - offset.x), saturateInt32(int64(area.top) - offset.y),
		        saturateInt32(int64(area.right) - offset.x), saturateInt32(int64(area.bottom) - offset.y)};
	}
	erase(area, view);
	dirty = Rect();
}

void UOverlayDrawing::addDirtyRect(GTK::PortDevice*, const Rect& rect)
{
	// The first rectangle is taken as it is; later ones widen the area to a common bounding box,
	// which also covers the gaps between them.
	if(dirty.isEmpty())
		dirty = rect;
	else
		dirty.unite(rect);
}

void UOverlayDrawing::drawLabel(GTK::PortDevice& port, const Point& where, const char16* text)
{
	if(!text)
		return;
	UScheme* scheme = overlay ? overlay->getScheme() : UScheme::getCurrent(UScheme::getDefault());
	GTK::Font font = scheme ? scheme->getFont(UOverlayDrawingDetail::kLabelFont) : GTK::Font();
	Geometry::IntSize size = font.getStringSize(text);
	Rect textRect(where.x, where.y, saturateInt32(int64(where.x) + size.width), saturateInt32(int64(where.y) + size.height));
	// Text of 60 by 12 at 100, 40 gets the box 95, 38, 165, 54, and the area marked dirty below is
	// 87, 30, 173, 62.
	Rect box = UOverlayDrawingDetail::grown(textRect, 5, 2);
	port.setBrush(GTK::Brush(GTK::Color(0xFFFFFFF0u)));
	port.fillRect(box);
	port.setPen(GTK::Pen(GTK::Color(0xFF404040u), 1, false));
	port.frameRect(box);
	port.setFont(font);
	port.drawStringInRect(text, box, GTK::IDevice::kCenterH | GTK::IDevice::kCenterV, 0);
	addDirtyRect(&port, UOverlayDrawingDetail::grown(box, 8, 8));
}

void UOverlayDrawing::drawMarkerFrame(GTK::PortDevice& port, const Rect& rect)
{
	Rect outer = UOverlayDrawingDetail::grown(rect, 1, 1);
	port.setPen(GTK::Pen(GTK::Color(0xFF505050u), 1, false));
	port.frameRect(outer);
	port.setPen(GTK::Pen(GTK::Color(0xFFB0B0B0u), 1, false));
	port.frameRect(rect);
	// The outer frame encloses the inner one, so marking it covers both: for 10, 10, 50, 30 it is
	// 9, 9, 51, 31.
	addDirtyRect(&port, outer);
}

void UOverlayDrawing::windowClosed(FUnknown*)
{
	UOverlayWindow* closed = overlay;
	// Cleared before the release, so nothing reached from it finds the old pointer; the next
	// attachTo makes a new overlay.
	overlay = nullptr;
	if(closed)
		closed->release();
}

} // namespace Quillmark
