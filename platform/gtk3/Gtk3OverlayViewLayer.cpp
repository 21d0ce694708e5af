/*
 * Collects the rectangles an overlay wants redrawn and, when displayed, has the peer paint them
 * into a bitmap in one draw event. Requests wait in a list between displays, and a resize drops
 * them, so the next display paints the whole box it is given. The rectangles stay in layer units
 * all the way; only the device transform knows the pixel scale.
 */
#include "platform/gtk3/Gtk3OverlayViewLayer.h"

#include <cmath>

namespace Quillmark::UI::Platform::Gtk3 {

namespace Gtk3OverlayViewLayerDetail {

constexpr double kViewLayerEpsilon = 2.220446049250313e-16;

bool isUnboundedRect(const Geometry::Rect& rect)
{
	for(double value : {rect.origin.x, rect.origin.y, rect.size.width, rect.size.height})
		if(!std::isfinite(value))
			return true;
	return false;
}

} // namespace Gtk3OverlayViewLayerDetail

using namespace Gtk3OverlayViewLayerDetail;

Gtk3OverlayViewLayer::Gtk3OverlayViewLayer(IWindowPeer* givenPeer, Graphics::IFactory* graphics)
: peer(givenPeer), bitmap(graphics)
{
}

bool Gtk3OverlayViewLayer::resize(double width, double height, double scale)
{
	size = {width, height};
	dirty.removeAll();
	marked = true;
	return bitmap.resize(width, height, scale);
}

void Gtk3OverlayViewLayer::setNeedsDisplayInRect(const Geometry::Rect& rect)
{
	if(isUnboundedRect(rect))
	{
		// The size comes from the last resize and has to be finite, or this call would not end.
		setNeedsDisplayInRect({{0, 0}, size});
		return;
	}
	if(std::fabs(rect.size.width) > kViewLayerEpsilon && std::fabs(rect.size.height) > kViewLayerEpsilon)
	{
		bool listed = false;
		for(uint32 index = 0; index < dirty.count() && !listed; index++)
			listed = dirty.at(index) == rect;
		if(!listed)
			dirty.add(rect);
	}
	marked = true;
}

void Gtk3OverlayViewLayer::display(const Geometry::Rect& box)
{
	// Cleared before the peer draws: a request made during onDraw marks the layer again, and as
	// the list is emptied at the end, the next display then paints its whole box.
	marked = false;
	if(dirty.count() == 0)
		dirty.add({{std::trunc(box.origin.x), std::trunc(box.origin.y)}, {std::trunc(box.size.width), std::trunc(box.size.height)}});
	if(peer && bitmap.isReady())
	{
		IPtr<IWindowPeer> keep(peer);
		// The event points to this copy, so a request the peer makes while drawing does not change
		// the list it is walking through.
		DirtyRectList areas;
		for(uint32 index = 0; index < dirty.count(); index++)
			areas.add(dirty.at(index));
		Graphics::IDrawDevice* device = bitmap.getDevice();
		const double scale = bitmap.getScale();
		device->saveState();
		// At scale 2 a rectangle 10 units wide covers 20 pixels.
		device->concatTransform({scale, 0, 0, scale, 0, 0});
		// The overlay paints over a clear layer: what it leaves out stays see-through.
		for(uint32 index = 0; index < areas.count(); index++)
		{
			const Geometry::Rect& area = areas.at(index);
			device->clearRect({area.origin.x, area.origin.y, area.size.width, area.size.height});
		}
		DrawEventRecord event;
		event.device = device;
		event.dirty = &areas;
		keep->onDraw(event);
		device->restoreState();
	}
	dirty.removeAll();
}

} // namespace Quillmark::UI::Platform::Gtk3
