#include "gui/edit/GDragFeedback.h"

#include "graphics/gtk/Brush.h"
#include "graphics/gtk/Pen.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/trees/GViewer.h"
#include "gui/trees/GViewerModel.h"
#include "gui/view/UScheme.h"
#include "gui/window/UOverlayDrawing.h"

namespace Quillmark {

namespace {

constexpr int32 kLabelFont = 5;

uint16 alphaOf(float factor)
{
	// Truncated, as the 16-bit alpha has always been.
	return uint16(factor * 65535.0f);
}

void strokeOutline(GTK::PortDevice& port, const Rect& rect)
{
	port.moveTo(Point(rect.left, rect.top));
	port.lineTo(Point(rect.right - 1, rect.top));
	port.lineTo(Point(rect.right - 1, rect.bottom - 1));
	port.lineTo(Point(rect.left, rect.bottom - 1));
	port.lineTo(Point(rect.left, rect.top));
}

Rect grown(const Rect& rect, int32 by)
{
	return Rect(rect.left - by, rect.top - by, rect.right + by, rect.bottom + by);
}

void uniteInto(Rect& area, const Rect& rect)
{
	if(area.isEmpty())
		area = rect;
	else
		area.unite(rect);
}

Rect clipped(const Rect& rect, const Rect& clip)
{
	Rect result;
	rect.intersection(clip, result);
	return result;
}

} // namespace

GDragFeedback::GDragFeedback(GViewer* viewer, UDragPack* pack, int32 options)
: viewer(viewer), options(options), overlay(owned(new UOverlayDrawing))
{
	if(!viewer || !pack)
		return;
	own = pack->isSourceView(viewer);
	Rect bounds;
	if(!own)
	{
		if(viewer->getForeignDragRect(pack, bounds))
			size = Point(bounds.getWidth(), bounds.getHeight());
		return;
	}
	if(!viewer->getDraggedObjectsRect(pack, bounds))
		return;
	pack->setDragRect(bounds);
	const Point start = pack->getStartPosition();
	const Point topLeft(bounds.left, bounds.top);
	Point anchor;
	viewer->getDragAnchor(topLeft, pack, anchor);
	size.x = anchor.x;
	position.x = anchor.x + bounds.left;
	grabOffset.x = start.x - position.x;
	if(verticalOffsets())
	{
		size.y = anchor.y;
		position.y = anchor.y + bounds.top;
		grabOffset.y = start.y - position.y;
	}
	else
	{
		Point adjusted = topLeft;
		viewer->adjustPoint(adjusted, pack);
		size.y = adjusted.y - bounds.top;
		position.y = adjusted.y;
		grabOffset.y = start.y - adjusted.y;
	}
}

GDragFeedback::~GDragFeedback() = default;

bool GDragFeedback::verticalOffsets() const
{
	GViewerModel* model = viewer ? viewer->getModel() : nullptr;
	return model && model->hasOption(GViewerModel::kVerticalDragOffsets);
}

Point GDragFeedback::toViewer(const Point& screenPoint) const
{
	Point point = screenPoint;
	viewer->screenToLocal(point);
	return point;
}

Rect GDragFeedback::toWindow(const Rect& rect) const
{
	Point topLeft(rect.left, rect.top);
	viewer->localToWindow(topLeft);
	return Rect(topLeft.x, topLeft.y, topLeft.x + rect.getWidth(), topLeft.y + rect.getHeight());
}

Rect GDragFeedback::clientInWindow() const
{
	return toWindow(viewer->getClientRectInParent());
}

bool GDragFeedback::computePosition(UDragPack* pack, const Point& screenMouse, Point& result)
{
	if(!viewer || !pack)
		return false;
	Point point = toViewer(screenMouse);
	point.x -= grabOffset.x;
	if(verticalOffsets())
		point.y -= grabOffset.y;
	viewer->adjustPoint(point, pack);
	const Point start = pack->getStartPosition();
	if(pack->getFlags() & UDragPack::kHoldX)
		point.x = start.x - grabOffset.x;
	if(pack->getFlags() & UDragPack::kHoldY)
		point.y = start.y - grabOffset.y;
	result = point;
	return point.x != position.x || point.y != position.y;
}

bool GDragFeedback::getFeedbackRect(UDragPack* pack, Rect& rect, bool draw)
{
	if(!viewer || !pack)
		return false;
	if(own)
	{
		const Rect& dragged = pack->getDragRect();
		const int32 top = std::max(position.y - size.y, 0);
		const int32 left = position.x - size.x;
		rect = Rect(left, top, left + dragged.getWidth(), top + dragged.getHeight());
	}
	else
		rect = Rect(position.x, position.y, position.x + size.x, position.y + size.y);
	if(draw)
		if(Core::ReferencePtr<GTK::PortDevice> port = overlay->attachTo(viewer.get()))
		{
			drawFeedbackRect(*port, rect, 1.0f);
			const Rect touched = toWindow(grown(rect, 2));
			uniteInto(painted, touched);
			overlay->addDirtyRect(port.get(), touched);
		}
	return true;
}

void GDragFeedback::drawFeedbackRect(GTK::PortDevice& port, const Rect& rect, float strength)
{
	Rect saved;
	port.getClipRect(saved);
	port.setClipRect(rect);
	GTK::Color white(GTK::kWhiteColor);
	white.alpha = alphaOf(0.3f * strength);
	port.setBrush(GTK::Brush(white));
	port.fillRect(rect);
	white.alpha = alphaOf(0.8f * strength);
	port.setPen(GTK::Pen(white, 3, false));
	strokeOutline(port, rect);
	port.setPen(GTK::Pen(GTK::Color(GTK::kBlackColor), 1, false));
	strokeOutline(port, rect);
	port.setClipRect(saved);
}

void GDragFeedback::readLabel(UDragPack* pack)
{
	label = String();
	if(viewer)
		viewer->getDropDescription(position, pack, label);
}

bool GDragFeedback::getLabelRect(Rect& rect) const
{
	if(label.isEmpty() || !viewer)
		return false;
	UScheme* scheme = viewer->getScheme();
	const GTK::Font font = scheme ? scheme->getFont(kLabelFont) : GTK::Font();
	const Geometry::IntSize text = font.getStringSize(label.text16());
	const int32 width = text.width + 10;
	const int32 height = text.height + 4;
	const int32 left = mouse.x + 5;
	const int32 bottom = mouse.y - 3;
	rect = Rect(left, bottom - height, left + width, bottom);
	return true;
}

void GDragFeedback::drawLabel()
{
	Rect box;
	if(!getLabelRect(box))
		return;
	Core::ReferencePtr<GTK::PortDevice> port = overlay->attachTo(viewer.get());
	if(!port)
		return;
	UScheme* scheme = viewer->getScheme();
	GTK::Font font = scheme ? scheme->getFont(kLabelFont) : GTK::Font();
	GTK::Color ink(GTK::kBlackColor);
	ink.alpha = 0xFE00;
	font.setColor(ink);
	port->setBrush(GTK::Brush(GTK::Color(0xF0FFFFFFu)));
	port->fillRect(box);
	port->setFont(font);
	port->drawStringInRect(label.text16(), box, GTK::IDevice::kCenterH | GTK::IDevice::kCenterV, 0);
	overlay->addDirtyRect(port.get(), toWindow(box));
}

void GDragFeedback::eraseArea(const Rect& area)
{
	if(area.isEmpty())
		return;
	const Point offset = viewer->getWindowOffset();
	overlay->erase(Rect(area.left - offset.x, area.top - offset.y, area.right - offset.x, area.bottom - offset.y),
	               viewer.get());
}

void GDragFeedback::drawAll(UDragPack* pack)
{
	painted = Rect();
	Rect landing;
	getFeedbackRect(pack, landing, true);
	readLabel(pack);
	Rect box;
	if(getLabelRect(box))
	{
		drawLabel();
		uniteInto(painted, toWindow(box));
	}
	painted = clipped(painted, clientInWindow());
}

void GDragFeedback::show(UDragPack* pack, UView*)
{
	if(!viewer || !pack)
		return;
	IPtr<GViewer> keep(viewer);
	const Point screen = pack->getScreenPosition();
	computePosition(pack, screen, position);
	if(options & kShowCrossHair)
		viewer->showCrossHair(nullptr, position, nullptr, false, false, false, false);
	mouse = toViewer(screen);
	drawAll(pack);
}

void GDragFeedback::hide(UDragPack*, UView*)
{
	if(!viewer)
		return;
	IPtr<GViewer> keep(viewer);
	eraseArea(painted);
	painted = Rect();
	if(options & kShowCrossHair)
		viewer->hideCrossHair(nullptr, false);
}

void GDragFeedback::move(UDragPack* pack, UView*, const Point& screenPosition)
{
	if(!viewer || !pack)
		return;
	IPtr<GViewer> keep(viewer);
	// The painted area is kept in window coordinates, so a viewer that scrolled meanwhile still
	// finds what it drew.
	computePosition(pack, screenPosition, position);
	mouse = toViewer(screenPosition);
	Rect landing;
	getFeedbackRect(pack, landing, false);
	Rect area = painted;
	uniteInto(area, toWindow(landing));
	readLabel(pack);
	Rect box;
	if(getLabelRect(box))
		uniteInto(area, toWindow(box));
	if(options & kShowCrossHair)
		viewer->moveCrossHair(nullptr, position, nullptr, false, false);
	// Not clipped: what was painted before a scroll may lie outside the client area now.
	eraseArea(area);
	drawAll(pack);
}

} // namespace Quillmark
