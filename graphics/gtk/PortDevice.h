#pragma once
// The device a view draws through for one drawing pass. At construction it asks its client for
// the physical device, the client's area (the bounds, used as clip), the origin (a translation)
// and the clip to restore afterwards; it then clips and translates and forwards every drawing
// operation. Ports nest: a process-wide stack of active ports suspends the outer port while an
// inner one lives and brings it back when the inner one ends.

#include "graphics/gtk/IDevice.h"

#include <atomic>

namespace Quillmark::GTK {

class PortDevice : public Core::ReferenceImpl<IPortDevice, std::atomic<int32>>, public Core::NonCopyable
{
public:
	explicit PortDevice(IDeviceClient* client);
	~PortDevice() override;

	void lineTo(const Point& point) override;
	void moveTo(const Point& point) override;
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
	const Pen& getPen() const override;
	void setBrush(const Brush& brush) override;
	void setBrushColor(StandardColor color) override;
	const Brush& getBrush() const override;
	void setFont(const Font& font) override;
	const Font& getFont() const override;
	void drawStringInRect(const char16* text, const Rect& rect, uint32 flags, int32 inset) override;
	void drawString(const char16* text, const Point& point) override;
	void drawChar(char16 character, const Point& point) override;
	void drawBitmapAt(const Bitmap* bitmap, const Point& point, int32 mode) override;
	void drawBitmap(const Bitmap* bitmap, const Rect& source, const Rect& destination, int32 mode) override;
	void alphaBlend(const Bitmap* bitmap, const Rect& source, const Rect& destination, uint8 alpha) override;
	// Intersected with the bounds first.
	void setClipRect(const Rect& rect) override;
	void getClipRect(Rect& rect) const override;
	double getScale() override;
	IPhysicalDevice* asPhysicalDevice() override { return nullptr; }
	IPortDevice* asPortDevice() override { return this; }
	const IPhysicalDevice* asPhysicalDevice() const override { return nullptr; }
	const IPortDevice* asPortDevice() const override { return this; }
	IDeviceClient* getClient() const override { return client; }
	void drawWithDevice(bool applyState, DrawDeviceFunction function) override;
	void drawShape(int32 mode, Graphics::PathFillFunction fill) override;
	Graphics::IDrawDevice* DEPRECATED_toDrawDevice(PrepareMode mode) override;

	Core::ReferencePtr<IPhysicalDevice>& getPhysicalDevice() override { return physical; }
	void prepare(PrepareMode mode) override;
	void prepareClient() override { prepare(kClient); }
	void prepareFrame() override { prepare(kFrame); }

	const Rect& getBounds() const { return bounds; }
	Graphics::PointF getOrigin() const { return origin; }
	// How many ports are active (made for a client and not yet ended).
	static size_t countActivePorts();

protected:
	// A port that asks no client and is not stacked (the pixel port made from another port).
	struct Unattached
	{
	};
	PortDevice(Unattached, IDeviceClient* client) : client(client) {}

	// Brings pending bounds and origin into force.
	void applyOrigin();
	void undoTranslation();

	PrepareMode mode = kClient;
	Core::ReferencePtr<IPhysicalDevice> physical;
	IDeviceClient* client = nullptr;
	Rect savedClip;
	Rect bounds;
	Graphics::PointF origin;
	bool needsApply = true;
	bool translated = false;

private:
	// Suspends the outer port, asks the client and stacks this port; answers the clip flag.
	uint8 attachClient();
};

// A port device in device pixels: it undoes the draw device's scale for its user.
class PixelPortDevice : public PortDevice
{
public:
	explicit PixelPortDevice(IDeviceClient* client);
	// Over another port's physical device and bounds, without asking the client again.
	explicit PixelPortDevice(PortDevice& port);
	~PixelPortDevice() override;

	// Unchanged at scale 1.0; else left and top rounded down, right and bottom up.
	Rect toPixelRect(const Rect& rect) const;
	// Grown by 2 on every side first.
	Rect toPixelRectOutset(const Rect& rect) const;
	double getPixelScale() const { return scale; }

private:
	void enterPixelMode();

	double scale = 1.0;
	Rect savedPixelClip;
	Rect savedPixelBounds;
	bool sharesPhysical = false;
};

} // namespace Quillmark::GTK
