#pragma once
// The one drawing interface that view, control, glyph and painter code draws through: integer
// drawing with a current pen, brush, font and clip, plus escapes to the graphics library's draw
// device. Physical devices own the drawing state and a draw port over one draw device; port
// devices are handed to one client for one drawing pass and forward to a physical device,
// translated and clipped to the client's area.
//
// Conventions of every physical device: coordinates are device units (the draw device's
// transform maps them to pixels); a rectangle covers left to right and top to bottom, right and
// bottom excluded; filling covers exactly that; framing strokes x + 0.5, y + 0.5, width - 1,
// height - 1; polygon points move by half a unit; angles are radians, clockwise on the screen.

#include "base/Rect.h"
#include "base/TContainer.h"
#include "core/IReference.h"
#include "core/Polygon.h"
#include "graphics/gtk/Brush.h"
#include "graphics/gtk/DrawPort.h"
#include "graphics/gtk/Font.h"
#include "graphics/gtk/Pen.h"

namespace Quillmark::GTK {

class Bitmap;
class IDeviceClient;
class IPhysicalDevice;
class IPortDevice;

class IDevice : public Core::IReference
{
public:
	enum PrepareMode : int32
	{
		kClient = 0, // the client's client area, the mode every port device starts in
		kFrame = 1   // the client's whole frame
	};

	// drawStringInRect flags.
	enum TextFlags : uint32
	{
		kCenterH = 0x01,
		kRight = 0x02,
		kCenterV = 0x10,
		kBottom = 0x20
	};

	// Strokes from the pen position to the point, which becomes the pen position.
	virtual void lineTo(const Point& point) = 0;
	virtual void moveTo(const Point& point) = 0;
	virtual void moveBy(const Point& offset) = 0;
	// Separate lines, four values each (x1, y1, x2, y2); count is the number of values.
	virtual void fastLines(const int32* values, int32 count) = 0;
	virtual void clearRect(const Rect& rect) = 0;
	virtual void frameRect(const Rect& rect) = 0;
	virtual void fillRect(const Rect& rect) = 0;
	virtual void frameRoundRect(const Rect& rect, int32 radius) = 0;
	virtual void fillRoundRect(const Rect& rect, int32 radius) = 0;
	virtual void fastRects(TContainer<Rect>& rects, bool fill) = 0;
	// A pie slice of the ellipse in the rectangle; a full turn is the ellipse.
	virtual void frameArc(const Rect& rect, float start, float sweep) = 0;
	virtual void fillArc(const Rect& rect, float start, float sweep, bool frame) = 0;
	virtual void framePolygon(const Geometry::Polygon& polygon) = 0;
	virtual void fillPolygon(const Geometry::Polygon& polygon) = 0;
	virtual void drawPolyline(const Geometry::Polygon& polygon) = 0;
	virtual void setPen(const Pen& pen) = 0;
	// Width 1, solid, the default antialias.
	virtual void setPenColor(StandardColor color) = 0;
	virtual const Pen& getPen() const = 0;
	virtual void setBrush(const Brush& brush) = 0;
	virtual void setBrushColor(StandardColor color) = 0;
	virtual const Brush& getBrush() const = 0;
	// The font's colour becomes the text colour.
	virtual void setFont(const Font& font) = 0;
	virtual const Font& getFont() const = 0;
	// Aligned by TextFlags in the rectangle narrowed by the inset on the left and the right.
	virtual void drawStringInRect(const char16* text, const Rect& rect, uint32 flags, int32 inset) = 0;
	// The baseline starts at the point.
	virtual void drawString(const char16* text, const Point& point) = 0;
	virtual void drawChar(char16 character, const Point& point) = 0;
	virtual void drawBitmapAt(const Bitmap* bitmap, const Point& point, int32 mode) = 0;
	// Source in the bitmap's points, destination in device units.
	virtual void drawBitmap(const Bitmap* bitmap, const Rect& source, const Rect& destination, int32 mode) = 0;
	// As drawBitmap with the opacity alpha / 255.
	virtual void alphaBlend(const Bitmap* bitmap, const Rect& source, const Rect& destination, uint8 alpha) = 0;
	virtual void setClipRect(const Rect& rect) = 0;
	virtual void getClipRect(Rect& rect) const = 0;
	// Device pixels per unit: the horizontal scale of the draw device's transform.
	virtual double getScale() = 0;
	virtual IPhysicalDevice* asPhysicalDevice() = 0;
	virtual IPortDevice* asPortDevice() = 0;
	virtual const IPhysicalDevice* asPhysicalDevice() const = 0;
	virtual const IPortDevice* asPortDevice() const = 0;
	virtual IDeviceClient* getClient() const = 0;
	// Runs the function with the draw device inside a saved and restored state; pending
	// antialias and clip are sent first, with applyState also the pending pen and brush values.
	virtual void drawWithDevice(bool applyState, DrawDeviceFunction function) = 0;
	virtual void drawShape(int32 mode, Graphics::PathFillFunction fill) = 0;
	// The draw device itself, for drawing around the device; a non-zero mode first sends all
	// pending state. Null without a draw device.
	virtual Graphics::IDrawDevice* DEPRECATED_toDrawDevice(PrepareMode mode) = 0;
};

class IPhysicalDevice : public IDevice
{
public:
	virtual void reserved() = 0;
	virtual void saveState() = 0;
	virtual void restoreState() = 0;
	virtual bool isOffscreen() const = 0;
	// The target of an offscreen; null for other devices.
	virtual Bitmap* getBitmap() const = 0;
	// The rectangle every later clip is intersected with.
	virtual void setClipBound(Graphics::RectF bound) = 0;
};

class IPortDevice : public IDevice
{
public:
	// The physical device the port forwards to (may be empty).
	virtual Core::ReferencePtr<IPhysicalDevice>& getPhysicalDevice() = 0;
	virtual void prepare(PrepareMode mode) = 0;
	virtual void prepareClient() = 0;
	virtual void prepareFrame() = 0;
};

// The view (or view draw port) a port device draws for.
class IDeviceClient
{
public:
	struct AttachRequest
	{
		IPortDevice* port;
		// The client puts the physical device to draw on here; empty when not ready to draw.
		Core::ReferencePtr<IPhysicalDevice>& physicalDevice;
		// The physical device's current clip, restored when the port ends.
		Rect& savedClip;
		// The port's area in the physical device's integer coordinates.
		Rect& bounds;
		// The translation the port applies.
		Graphics::PointF& origin;
		Graphics::RectF visible{};
		// A client that has clipped the physical device itself sets this to 0.
		uint8 clipFlag = 1;
	};

	struct PrepareRequest
	{
		IDevice::PrepareMode mode;
		Rect& savedClip;
		Rect& bounds;
		Graphics::PointF& origin;
	};

	virtual void attachPort(AttachRequest& request) = 0;
	virtual void preparePort(PrepareRequest& request) = 0;

protected:
	~IDeviceClient() = default;
};

} // namespace Quillmark::GTK
