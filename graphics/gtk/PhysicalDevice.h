#pragma once
// The device that really draws: it keeps clip, pen position, pen, brush and font, and turns
// every call into draw-port calls (or, for batches, text and bitmaps, draw-device calls inside
// the draw port's drawWithDrawDevice). Screens, offscreens and temporary devices derive from it.

#include "graphics/gtk/IDevice.h"

#include <atomic>
#include <memory>

namespace Quillmark::GTK {

class PhysicalDevice : public Core::ReferenceImpl<IPhysicalDevice, std::atomic<int32>>
{
public:
	explicit PhysicalDevice(IDeviceClient* client = nullptr);
	explicit PhysicalDevice(Graphics::IDrawDevice* device);
	~PhysicalDevice() override;

	// A new draw port over the draw device (the previous one ends); the stored clip is set on it.
	void attach(Graphics::IDrawDevice* device);
	DrawPort* getDrawPort() const { return drawPort.get(); }

	void lineTo(const Point& point) override;
	void moveTo(const Point& point) override { penPosition = point; }
	void moveBy(const Point& offset) override;
	void fastLines(const int32* values, int32 count) override;
	void clearRect(const Rect& rect) override;
	void frameRect(const Rect& rect) override;
	void fillRect(const Rect& rect) override;
	void frameRoundRect(const Rect& rect, int32 radius) override;
	void fillRoundRect(const Rect& rect, int32 radius) override;
	void fastRects(TContainer<Rect>& rects, bool fill) override;
	void frameArc(const Rect& rect, float start, float sweep) override;
	void fillArc(const Rect& rect, float start, float sweep, bool frame) override;
	void framePolygon(const Geometry::Polygon& polygon) override;
	void fillPolygon(const Geometry::Polygon& polygon) override;
	void drawPolyline(const Geometry::Polygon& polygon) override;
	void setPen(const Pen& pen) override;
	void setPenColor(StandardColor color) override;
	const Pen& getPen() const override { return pen; }
	void setBrush(const Brush& brush) override;
	void setBrushColor(StandardColor color) override;
	const Brush& getBrush() const override { return brush; }
	void setFont(const Font& font) override;
	const Font& getFont() const override { return font; }
	void drawStringInRect(const char16* text, const Rect& rect, uint32 flags, int32 inset) override;
	void drawString(const char16* text, const Point& point) override;
	void drawChar(char16 character, const Point& point) override;
	void drawBitmapAt(const Bitmap* bitmap, const Point& point, int32 mode) override;
	void drawBitmap(const Bitmap* bitmap, const Rect& source, const Rect& destination, int32 mode) override;
	void alphaBlend(const Bitmap* bitmap, const Rect& source, const Rect& destination, uint8 alpha) override;
	void setClipRect(const Rect& rect) override;
	void getClipRect(Rect& rect) const override { rect = clip; }
	double getScale() override;
	IPhysicalDevice* asPhysicalDevice() override { return this; }
	IPortDevice* asPortDevice() override { return nullptr; }
	const IPhysicalDevice* asPhysicalDevice() const override { return this; }
	const IPortDevice* asPortDevice() const override { return nullptr; }
	IDeviceClient* getClient() const override { return client; }
	void drawWithDevice(bool applyState, DrawDeviceFunction function) override;
	void drawShape(int32 mode, Graphics::PathFillFunction fill) override;
	Graphics::IDrawDevice* DEPRECATED_toDrawDevice(PrepareMode mode) override;

	void reserved() override {}
	void saveState() override;
	void restoreState() override;
	bool isOffscreen() const override { return false; }
	Bitmap* getBitmap() const override { return nullptr; }
	void setClipBound(Graphics::RectF bound) override;

protected:
	// Has a draw port and a clip that is not empty.
	bool isDrawable() const { return drawPort && !clip.isEmpty(); }
	// Stores the clip normalised and sends it to the draw port.
	void storeClip(const Rect& rect);

private:
	friend class PixelScope;

	void drawPolygonPath(const Geometry::Polygon& polygon, bool filled, bool closed, int32 mode);

	Rect clip{-1073741823, -1073741823, 1073741823, 1073741823};
	Point penPosition;
	Pen pen;
	Brush brush;
	Font font;
	double lineWidth = 1.0;
	double deviceScale = -1.0;
	IDeviceClient* client = nullptr;
	std::unique_ptr<DrawPort> drawPort;
};

// Switches a physical device to device-pixel coordinates for the length of a scope.
class PixelScope
{
public:
	explicit PixelScope(PhysicalDevice& device);
	PixelScope(const PixelScope&) = delete;
	PixelScope& operator=(const PixelScope&) = delete;
	~PixelScope();

private:
	PhysicalDevice& device;
};

} // namespace Quillmark::GTK
