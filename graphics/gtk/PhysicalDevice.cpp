#include "graphics/gtk/PhysicalDevice.h"

#include "base/ToUtf8String.h"
#include "graphics/gtk/Bitmap.h"
#include "graphics/gtk/DevicePaths.h"
#include "graphics/gtk/Rounding.h"

#include <cmath>
#include <memory>

namespace Quillmark::GTK {

namespace PhysicalDeviceDetail {

constexpr float kFullTurn = 6.2831855f;
constexpr float kArcEpsilon = 1.1920929e-7f;

Graphics::RectF toRectF(const Rect& r)
{
	return {double(r.left), double(r.top), double(r.right) - r.left, double(r.bottom) - r.top};
}

Graphics::RectF framed(const Rect& r)
{
	return {r.left + 0.5, r.top + 0.5, double(r.right) - r.left - 1, double(r.bottom) - r.top - 1};
}

Rect normalised(const Rect& r)
{
	return Rect(std::min(r.left, r.right), std::min(r.top, r.bottom), r.right, r.bottom);
}

uint32 packed(const Color& c)
{
	return c.toARGB();
}

} // namespace PhysicalDeviceDetail

PhysicalDevice::PhysicalDevice(IDeviceClient* client) : client(client) {}

PhysicalDevice::PhysicalDevice(Graphics::IDrawDevice* device)
{
	attach(device);
}

PhysicalDevice::~PhysicalDevice() = default;

void PhysicalDevice::attach(Graphics::IDrawDevice* device)
{
	drawPort = std::make_unique<DrawPort>(device);
	storeClip(clip);
}

void PhysicalDevice::storeClip(const Rect& rect)
{
	clip = PhysicalDeviceDetail::normalised(rect);
	if(drawPort)
	{
		Graphics::RectF r = PhysicalDeviceDetail::toRectF(clip);
		drawPort->setClipRect(r.x, r.y, r.width, r.height);
	}
}

double PhysicalDevice::getScale()
{
	if(deviceScale == -1.0)
		deviceScale = drawPort ? drawPort->getTransform().a : 1.0;
	return deviceScale;
}

void PhysicalDevice::moveBy(const Point& offset)
{
	penPosition.x = int32(uint32(penPosition.x) + uint32(offset.x));
	penPosition.y = int32(uint32(penPosition.y) + uint32(offset.y));
}

void PhysicalDevice::lineTo(const Point& point)
{
	if(!isDrawable())
		return;
	double x1 = penPosition.x, y1 = penPosition.y, x2 = point.x, y2 = point.y;
	// An odd number of device pixels wide: centred on pixel centres.
	if(saturatingInt32(lineWidth * getScale()) % 2 != 0)
	{
		x1 += 0.5;
		y1 += 0.5;
		x2 += 0.5;
		y2 += 0.5;
	}
	drawPort->setAntialias(pen.getAntialias());
	drawPort->strokeLine(x1, y1, x2, y2);
	penPosition = point;
}

void PhysicalDevice::fastLines(const int32* values, int32 count)
{
	if(!values || count <= 0 || !isDrawable())
		return;
	double offset = getScale() == 1.0 && saturatingInt32(lineWidth) % 2 != 0 ? 0.5 : 0;
	drawPort->setAntialias(pen.getAntialias());
	// Whole groups of four only: a count that is not a multiple of four never reads past it.
	int32 lines = count / 4;
	if(IPtr<Graphics::IFastLines> batch = drawPort->createFastLines(lines))
	{
		for(int32 i = 0; i < lines * 4; i += 4)
			batch->addLine({values[i] + offset, values[i + 1] + offset}, {values[i + 2] + offset, values[i + 3] + offset});
		drawPort->drawFastLines(batch);
		return;
	}
	auto drawEach = [&](Graphics::IDrawDevice& device) {
		for(int32 i = 0; i < lines * 4; i += 4)
			device.drawLine({values[i] + offset, values[i + 1] + offset}, {values[i + 2] + offset, values[i + 3] + offset});
	};
	drawPort->drawWithDrawDevice(Graphics::kDrawStroke, drawEach);
}

void PhysicalDevice::clearRect(const Rect& rect)
{
	if(isDrawable())
		drawPort->clearRect(PhysicalDeviceDetail::toRectF(rect));
}

void PhysicalDevice::frameRect(const Rect& rect)
{
	if(rect.isEmpty() || !isDrawable())
		return;
	drawPort->setAntialias(pen.getAntialias());
	drawPort->drawRect(Graphics::kDrawStroke, PhysicalDeviceDetail::framed(rect));
}

void PhysicalDevice::fillRect(const Rect& rect)
{
	if(rect.isEmpty() || !isDrawable())
		return;
	drawPort->setAntialias(brush.getAntialias());
	drawPort->drawRect(Graphics::kDrawFill, PhysicalDeviceDetail::toRectF(rect));
}

void PhysicalDevice::frameRoundRect(const Rect& rect, int32 radius)
{
	if(rect.isEmpty() || !isDrawable())
		return;
	if(IPtr<Graphics::IGraphicsPath> path = createRoundRectPath(rect, radius))
	{
		drawPort->setAntialias(true);
		drawPort->drawPath(path, Graphics::kDrawStroke);
	}
}

void PhysicalDevice::fillRoundRect(const Rect& rect, int32 radius)
{
	if(rect.isEmpty() || !isDrawable())
		return;
	if(IPtr<Graphics::IGraphicsPath> path = createRoundRectPath(rect, radius))
	{
		drawPort->setAntialias(true);
		drawPort->drawPath(path, Graphics::kDrawFill);
	}
}

void PhysicalDevice::fastRects(TContainer<Rect>& rects, bool fill)
{
	if(rects.isEmpty() || !isDrawable())
		return;
	int32 mode = fill ? Graphics::kDrawFill : Graphics::kDrawStroke;
	auto shapeOf = [fill](const Rect& r) {
		return fill ? PhysicalDeviceDetail::toRectF(r) : PhysicalDeviceDetail::framed(r);
	};
	std::unique_ptr<TIterator<Rect>> iterator(rects.newIterator());
	if(IPtr<Graphics::IFastRects> batch = drawPort->createFastRects(rects.total()))
	{
		for(; iterator && !iterator->done();)
			batch->addRect(shapeOf(iterator->next()));
		drawPort->drawFastRects(batch, mode);
		return;
	}
	auto drawEach = [&](Graphics::IDrawDevice& device) {
		for(; iterator && !iterator->done();)
			device.drawRect(shapeOf(iterator->next()), mode);
	};
	drawPort->drawWithDrawDevice(mode, drawEach);
}

void PhysicalDevice::frameArc(const Rect& rect, float start, float sweep)
{
	using namespace PhysicalDeviceDetail;
	if(!isDrawable())
		return;
	float s = std::min(sweep, kFullTurn);
	if(std::abs(s - kFullTurn) <= kArcEpsilon)
		drawPort->drawEllipse(Graphics::kDrawStroke, framed(rect));
	else if(IPtr<Graphics::IGraphicsPath> path = createPiePath(rect, start, s))
		drawPort->drawPath(path, Graphics::kDrawStroke);
}

void PhysicalDevice::fillArc(const Rect& rect, float start, float sweep, bool frame)
{
	using namespace PhysicalDeviceDetail;
	if(std::abs(sweep) <= kArcEpsilon || !isDrawable())
		return;
	float s = std::min(sweep, kFullTurn);
	if(std::abs(s - kFullTurn) <= kArcEpsilon)
	{
		drawPort->setAntialias(frame ? pen.getAntialias() : brush.getAntialias());
		drawPort->drawEllipse(frame ? Graphics::kDrawFillAndStroke : Graphics::kDrawFill, toRectF(rect));
	}
	else if(IPtr<Graphics::IGraphicsPath> path = createPiePath(rect, start, s))
	{
		drawPort->setAntialias(brush.getAntialias());
		drawPort->drawPath(path, Graphics::kDrawFill);
	}
}

void PhysicalDevice::drawPolygonPath(const Geometry::Polygon& polygon, bool filled, bool closed, int32 mode)
{
	if(!isDrawable())
		return;
	if(IPtr<Graphics::IGraphicsPath> path = createPolygonPath(polygon, filled, closed))
		drawPort->drawPath(path, mode);
}

void PhysicalDevice::framePolygon(const Geometry::Polygon& polygon)
{
	if(polygon.isEmpty() || !isDrawable())
		return;
	drawPort->setAntialias(pen.getAntialias());
	drawPolygonPath(polygon, false, true, Graphics::kDrawStroke);
}

void PhysicalDevice::drawPolyline(const Geometry::Polygon& polygon)
{
	if(polygon.isEmpty() || !isDrawable())
		return;
	drawPort->setAntialias(pen.getAntialias());
	drawPolygonPath(polygon, false, false, Graphics::kDrawStroke);
}

void PhysicalDevice::fillPolygon(const Geometry::Polygon& polygon)
{
	if(polygon.isEmpty())
		return;
	Pen remembered = pen;
	setPen(Pen(brush.getColor(), 1, true));
	drawPolygonPath(polygon, true, true, Graphics::kDrawFill);
	setPen(remembered);
}

void PhysicalDevice::setPen(const Pen& newPen)
{
	if(!drawPort)
		return;
	pen = newPen;
	lineWidth = pen.getWidth();
	drawPort->setStrokeColor(PhysicalDeviceDetail::packed(pen.getColor()));
	drawPort->setLineWidth(lineWidth);
	drawPort->setAntialias(pen.getAntialias());
	drawPort->setLineStyle(pen.getLineStyle().getDrawPattern());
}

void PhysicalDevice::setPenColor(StandardColor color)
{
	setPen(Pen(color, false));
}

void PhysicalDevice::setBrush(const Brush& newBrush)
{
	if(!drawPort)
		return;
	brush = newBrush;
	drawPort->setFillColor(PhysicalDeviceDetail::packed(brush.getColor()));
}

void PhysicalDevice::setBrushColor(StandardColor color)
{
	setBrush(Brush(color, false));
}

void PhysicalDevice::setFont(const Font& newFont)
{
	font = newFont;
	if(drawPort)
	{
		drawPort->setFontFace(font.getFontFace());
		drawPort->setTextColor(PhysicalDeviceDetail::packed(font.getColor()));
	}
}

void PhysicalDevice::drawStringInRect(const char16* text, const Rect& rect, uint32 flags, int32 inset)
{
	if(!isDrawable())
		return;
	int32 horizontal = (flags & kCenterH) ? 1 : (flags & kRight) ? 2 : 0;
	int32 vertical = (flags & kCenterV) ? 1 : (flags & kBottom) ? 2 : 0;
	drawPort->drawString(text, horizontal, vertical, inset, PhysicalDeviceDetail::toRectF(rect));
}

void PhysicalDevice::drawString(const char16* text, const Point& point)
{
	Graphics::IFontFace* face = font.getFontFace();
	if(!text || !isDrawable() || !face)
		return;
	auto draw = [&](Graphics::IDrawDevice& device) {
		uint32 color = PhysicalDeviceDetail::packed(font.getColor());
		Graphics::FontMetrics faceMetrics;
		Graphics::RectF box;
		int32 length = int32(strlen16(text));
		if(face->getMetrics(faceMetrics, &device) == ResultOk && faceMetrics.fixedAdvance != -1.0)
			// The library offers no direct-text extension: a fixed advance only sizes the box.
			box = {double(point.x), point.y - faceMetrics.ascent, std::ceil(length * faceMetrics.fixedAdvance),
			       faceMetrics.ascent + faceMetrics.descent};
		else
		{
			Font::Metrics metrics = font.getMetrics();
			box = {double(point.x), double(point.y) - metrics.ascent, double(font.getStringWidth(text)),
			       double(metrics.ascent) + metrics.descent};
		}
		std::string utf8 = utf16ToUtf8(text, size_t(length));
		device.drawText(utf8.c_str(), box, face, color, Graphics::kTextCenterH | Graphics::kTextCenterV);
	};
	drawPort->drawWithDrawDevice(0, draw);
}

void PhysicalDevice::drawChar(char16 character, const Point& point)
{
	const char16 text[2] = {character, 0};
	drawString(text, point);
}

void PhysicalDevice::drawBitmapAt(const Bitmap* bitmap, const Point& point, int32 mode)
{
	if(!bitmap || !drawPort)
		return;
	int32 width = bitmap->getWidth(), height = bitmap->getHeight();
	drawBitmap(bitmap, Rect(0, 0, width, height), Rect(point.x, point.y, point.x + width, point.y + height), mode);
}

void PhysicalDevice::drawBitmap(const Bitmap* bitmap, const Rect& source, const Rect& destination, int32 mode)
{
	if(!bitmap || !isDrawable())
		return;
	auto draw = [&](Graphics::IDrawDevice& device) { bitmap->draw(&device, source, destination, int16(mode)); };
	drawPort->drawWithDrawDevice(0, draw);
}

void PhysicalDevice::alphaBlend(const Bitmap* bitmap, const Rect& source, const Rect& destination, uint8 alpha)
{
	if(!bitmap || !isDrawable())
		return;
	auto draw = [&](Graphics::IDrawDevice& device) { bitmap->drawWithAlpha(&device, source, destination, 0, alpha / 255.0); };
	drawPort->drawWithDrawDevice(0, draw);
}

void PhysicalDevice::setClipRect(const Rect& rect)
{
	storeClip(rect);
}

void PhysicalDevice::setClipBound(Graphics::RectF bound)
{
	if(drawPort)
		drawPort->setClipBound(bound.x, bound.y, bound.width, bound.height);
}

void PhysicalDevice::saveState()
{
	if(drawPort)
		drawPort->saveState();
}

void PhysicalDevice::restoreState()
{
	if(drawPort)
		drawPort->restoreState();
}

void PhysicalDevice::drawWithDevice(bool applyState, DrawDeviceFunction function)
{
	if(drawPort)
		drawPort->drawWithDrawDevice(applyState ? Graphics::kDrawFillAndStroke : 0, function);
}

void PhysicalDevice::drawShape(int32 mode, Graphics::PathFillFunction fill)
{
	if(drawPort)
		drawPort->drawShape(mode, fill);
}

Graphics::IDrawDevice* PhysicalDevice::DEPRECATED_toDrawDevice(PrepareMode mode)
{
	if(!drawPort)
		return nullptr;
	if(mode != 0)
		drawPort->drawWithDrawDevice(Graphics::kDrawFillAndStroke, [](Graphics::IDrawDevice&) {});
	// The caller may change the transform or draw directly: both are asked and sent again.
	deviceScale = -1.0;
	drawPort->markAllChanged();
	return drawPort->getDrawDevice();
}

PixelScope::PixelScope(PhysicalDevice& device) : device(device)
{
	if(!device.drawPort)
		return;
	device.drawPort->saveState();
	double s = device.getScale();
	if(s == 1.0)
		return;
	if(Graphics::IDrawDevice* drawDevice = device.DEPRECATED_toDrawDevice(IDevice::kFrame))
		drawDevice->concatTransform({1 / s, 0, 0, 1 / s, 0, 0});
	device.deviceScale = 1.0;
	const Rect& c = device.clip;
	device.storeClip(Rect(floorInt32(c.left * s), floorInt32(c.top * s), ceilInt32(c.right * s), ceilInt32(c.bottom * s)));
}

PixelScope::~PixelScope()
{
	if(device.drawPort)
		device.drawPort->restoreState();
	device.deviceScale = -1.0;
}

} // namespace Quillmark::GTK
