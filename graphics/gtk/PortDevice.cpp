#include "graphics/gtk/PortDevice.h"

#include "graphics/gtk/Rounding.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace Quillmark::GTK {

namespace PortDeviceDetail {

struct ActivePort
{
	PortDevice* port;
	Graphics::RectF visible;
};

// The innermost active port is at the back. Ports are made and ended on the GUI thread only.
std::deque<ActivePort>& activePorts()
{
	static std::deque<ActivePort> ports;
	return ports;
}

Rect normalised(const Rect& r)
{
	return Rect(r.left, r.top, std::max(r.left, r.right), std::max(r.top, r.bottom));
}

Graphics::RectF toRectF(const Rect& r)
{
	return {double(r.left), double(r.top), double(r.right) - r.left, double(r.bottom) - r.top};
}

// What the queries answer while a port has no physical device.
const Pen& defaultPen()
{
	static const Pen pen;
	return pen;
}

const Brush& defaultBrush()
{
	static const Brush brush;
	return brush;
}

const Font& defaultFont()
{
	static const Font font;
	return font;
}

} // namespace PortDeviceDetail

PortDevice::PortDevice(IDeviceClient* client) : client(client)
{
	if(!client)
		return;
	if(attachClient() == 1 && physical)
		physical->setClipRect(bounds);
}

uint8 PortDevice::attachClient()
{
	auto& ports = PortDeviceDetail::activePorts();
	if(!ports.empty())
	{
		PortDevice* outer = ports.back().port;
		if(outer->physical)
			outer->physical->setClipRect(outer->savedClip);
		outer->undoTranslation();
	}
	IDeviceClient::AttachRequest request{this, physical, savedClip, bounds, origin};
	client->attachPort(request);
	if(physical)
		physical->setClipBound(request.visible);
	ports.push_back({this, request.visible});
	applyOrigin();
	return request.clipFlag;
}

PortDevice::~PortDevice()
{
	undoTranslation();
	auto& ports = PortDeviceDetail::activePorts();
	auto entry = std::find_if(ports.begin(), ports.end(), [this](const auto& e) { return e.port == this; });
	if(physical)
	{
		// An empty clip is put back too when no port lies beneath this one: nobody else would
		// take the port's bounds off a device its owner had clipped to nothing.
		bool outermost = entry == ports.begin() || ports.empty();
		if(!savedClip.isEmpty() || outermost)
			physical->setClipRect(savedClip);
		physical.reset();
	}
	// A port ended out of order leaves no entry behind (the next pop would otherwise reach
	// this port after its end); only the end of the innermost one brings the outer one back.
	if(entry == ports.end())
		return;
	bool wasInnermost = entry + 1 == ports.end();
	ports.erase(entry);
	if(!wasInnermost || ports.empty())
		return;
	PortDeviceDetail::ActivePort& top = ports.back();
	if(top.port->physical)
		top.port->physical->setClipBound(top.visible);
	// The inner port's clip replaced the outer one's bounds, also where no translation had to
	// be undone.
	top.port->needsApply = true;
	top.port->applyOrigin();
}

size_t PortDevice::countActivePorts()
{
	return PortDeviceDetail::activePorts().size();
}

void PortDevice::undoTranslation()
{
	if(!translated || !physical)
		return;
	if(Graphics::IDrawDevice* device = physical->DEPRECATED_toDrawDevice(kClient))
		device->concatTransform({1, 0, 0, 1, -origin.x, -origin.y});
	needsApply = true;
	translated = false;
}

void PortDevice::applyOrigin()
{
	if(!needsApply || !physical)
		return;
	physical->setClipRect(PortDeviceDetail::normalised(bounds));
	if(std::abs(origin.x) > kEpsilon || std::abs(origin.y) > kEpsilon)
	{
		if(Graphics::IDrawDevice* device = physical->DEPRECATED_toDrawDevice(kClient))
			device->concatTransform({1, 0, 0, 1, origin.x, origin.y});
		translated = true;
	}
	needsApply = false;
}

void PortDevice::prepare(PrepareMode newMode)
{
	if(newMode == mode)
		return;
	undoTranslation();
	if(client)
	{
		IDeviceClient::PrepareRequest request{newMode, savedClip, bounds, origin};
		client->preparePort(request);
	}
	applyOrigin();
	mode = newMode;
}

// ---- forwarding ----

void PortDevice::lineTo(const Point& point)
{
	if(physical)
		physical->lineTo(point);
}

void PortDevice::moveTo(const Point& point)
{
	if(physical)
		physical->moveTo(point);
}

void PortDevice::moveBy(const Point& offset)
{
	if(physical)
		physical->moveBy(offset);
}

void PortDevice::fastLines(const int32* values, int32 count)
{
	if(physical)
		physical->fastLines(values, count);
}

void PortDevice::clearRect(const Rect& rect)
{
	if(physical)
		physical->clearRect(rect);
}

void PortDevice::frameRect(const Rect& rect)
{
	if(physical)
		physical->frameRect(rect);
}

void PortDevice::fillRect(const Rect& rect)
{
	if(physical)
		physical->fillRect(rect);
}

void PortDevice::frameRoundRect(const Rect& rect, int32 radius)
{
	if(physical)
		physical->frameRoundRect(rect, radius);
}

void PortDevice::fillRoundRect(const Rect& rect, int32 radius)
{
	applyOrigin();
	if(physical)
		physical->fillRoundRect(rect, radius);
}

void PortDevice::fastRects(TContainer<Rect>& rects, bool fill)
{
	if(physical)
		physical->fastRects(rects, fill);
}

void PortDevice::frameArc(const Rect& rect, float start, float sweep)
{
	if(physical)
		physical->frameArc(rect, start, sweep);
}

void PortDevice::fillArc(const Rect& rect, float start, float sweep, bool frame)
{
	if(physical)
		physical->fillArc(rect, start, sweep, frame);
}

void PortDevice::framePolygon(const Geometry::Polygon& polygon)
{
	if(physical)
		physical->framePolygon(polygon);
}

void PortDevice::fillPolygon(const Geometry::Polygon& polygon)
{
	if(physical)
		physical->fillPolygon(polygon);
}

void PortDevice::drawPolyline(const Geometry::Polygon& polygon)
{
	if(physical)
		physical->drawPolyline(polygon);
}

void PortDevice::setPen(const Pen& pen)
{
	if(physical)
		physical->setPen(pen);
}

void PortDevice::setPenColor(StandardColor color)
{
	if(physical)
		physical->setPenColor(color);
}

const Pen& PortDevice::getPen() const
{
	return physical ? physical->getPen() : PortDeviceDetail::defaultPen();
}

void PortDevice::setBrush(const Brush& brush)
{
	if(physical)
		physical->setBrush(brush);
}

void PortDevice::setBrushColor(StandardColor color)
{
	if(physical)
		physical->setBrushColor(color);
}

const Brush& PortDevice::getBrush() const
{
	return physical ? physical->getBrush() : PortDeviceDetail::defaultBrush();
}

void PortDevice::setFont(const Font& font)
{
	if(physical)
		physical->setFont(font);
}

const Font& PortDevice::getFont() const
{
	return physical ? physical->getFont() : PortDeviceDetail::defaultFont();
}

void PortDevice::drawStringInRect(const char16* text, const Rect& rect, uint32 flags, int32 inset)
{
	if(physical)
		physical->drawStringInRect(text, rect, flags, inset);
}

void PortDevice::drawString(const char16* text, const Point& point)
{
	if(physical)
		physical->drawString(text, point);
}

void PortDevice::drawChar(char16 character, const Point& point)
{
	if(physical)
		physical->drawChar(character, point);
}

void PortDevice::drawBitmapAt(const Bitmap* bitmap, const Point& point, int32 drawMode)
{
	if(physical)
		physical->drawBitmapAt(bitmap, point, drawMode);
}

void PortDevice::drawBitmap(const Bitmap* bitmap, const Rect& source, const Rect& destination, int32 drawMode)
{
	if(physical)
		physical->drawBitmap(bitmap, source, destination, drawMode);
}

void PortDevice::alphaBlend(const Bitmap* bitmap, const Rect& source, const Rect& destination, uint8 alpha)
{
	if(physical)
		physical->alphaBlend(bitmap, source, destination, alpha);
}

void PortDevice::setClipRect(const Rect& rect)
{
	if(!physical)
		return;
	int32 left = std::max(rect.left, bounds.left);
	int32 top = std::max(rect.top, bounds.top);
	physical->setClipRect(
	    Rect(left, top, std::max(left, std::min(rect.right, bounds.right)), std::max(top, std::min(rect.bottom, bounds.bottom))));
}

void PortDevice::getClipRect(Rect& rect) const
{
	if(physical)
		physical->getClipRect(rect);
	else
		rect = Rect();
}

double PortDevice::getScale()
{
	return physical ? physical->getScale() : 1.0;
}

void PortDevice::drawWithDevice(bool applyState, DrawDeviceFunction function)
{
	if(physical)
		physical->drawWithDevice(applyState, function);
}

void PortDevice::drawShape(int32 drawMode, Graphics::PathFillFunction fill)
{
	if(physical)
		physical->drawShape(drawMode, fill);
}

Graphics::IDrawDevice* PortDevice::DEPRECATED_toDrawDevice(PrepareMode prepareMode)
{
	return physical ? physical->DEPRECATED_toDrawDevice(prepareMode) : nullptr;
}

// ---- pixel ports ----

PixelPortDevice::PixelPortDevice(IDeviceClient* client) : PortDevice(client)
{
	enterPixelMode();
}

PixelPortDevice::PixelPortDevice(PortDevice& port) : PortDevice(Unattached{}, port.getClient())
{
	physical = port.getPhysicalDevice();
	sharesPhysical = true;
	bounds = port.getBounds();
	if(physical)
		physical->getClipRect(savedClip);
	enterPixelMode();
}

void PixelPortDevice::enterPixelMode()
{
	double s = getScale();
	if(s == 1.0 || !physical)
		return;
	physical->saveState();
	savedPixelBounds = bounds;
	getClipRect(savedPixelClip);
	scale = s;
	if(Graphics::IDrawDevice* device = physical->DEPRECATED_toDrawDevice(static_cast<PrepareMode>(7)))
	{
		device->concatTransform({1 / s, 0, 0, 1 / s, 0, 0});
		device->saveState();
	}
	Rect pixelBounds = toPixelRect(savedPixelBounds);
	Rect pixelClip = toPixelRect(savedPixelClip);
	int32 left = std::max(pixelClip.left, pixelBounds.left), top = std::max(pixelClip.top, pixelBounds.top);
	pixelClip = Rect(left, top, std::max(left, std::min(pixelClip.right, pixelBounds.right)),
	                 std::max(top, std::min(pixelClip.bottom, pixelBounds.bottom)));
	bounds = pixelBounds;
	physical->setClipBound(PortDeviceDetail::toRectF(pixelBounds));
	setClipRect(pixelClip);
}

PixelPortDevice::~PixelPortDevice()
{
	if(scale != 1.0 && physical)
	{
		bounds = savedPixelBounds;
		setClipRect(savedPixelClip);
		if(Graphics::IDrawDevice* device = physical->DEPRECATED_toDrawDevice(static_cast<PrepareMode>(7)))
			device->restoreState();
		physical->restoreState();
	}
	if(sharesPhysical)
		physical.reset();
}

Rect PixelPortDevice::toPixelRect(const Rect& rect) const
{
	if(scale == 1.0)
		return rect;
	return Rect(floorInt32(rect.left * scale), floorInt32(rect.top * scale), ceilInt32(rect.right * scale),
	            ceilInt32(rect.bottom * scale));
}

Rect PixelPortDevice::toPixelRectOutset(const Rect& rect) const
{
	return toPixelRect(Rect(rect.left - 2, rect.top - 2, rect.right + 2, rect.bottom + 2));
}

} // namespace Quillmark::GTK
