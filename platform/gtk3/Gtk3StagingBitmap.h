#pragma once
// The back buffer of a view drawn through the back-buffer strategy: one bitmap of the graphics
// library, of the view's size at its scale, that the peer paints into and the draw signal shows
// as it is. Painting and showing share the GUI thread, so there is no second copy to keep in
// step and no frame to wait for. Rectangles in points become whole pixels here: an upload (the
// area the draw signal must show again) is clipped to the bitmap, and a scroll moves pixels
// inside it through a scratch copy (source and destination overlap), both clipped to the bitmap.

#include "platform/flatcanvas/IDrawDevice.h"
#include "platform/flatcanvas/IFactory.h"
#include "platform/flatcanvas/IPlatformBitmap.h"
#include "ui/platform/IDirtyRectList.h"

typedef struct _cairo cairo_t;

namespace Quillmark::UI::Platform::Gtk3 {

struct PixelRect
{
	int32 x = 0;
	int32 y = 0;
	int32 width = 0;
	int32 height = 0;

	bool isEmpty() const { return width <= 0 || height <= 0; }
	bool operator==(const PixelRect&) const = default;
};

class Gtk3StagingBitmap
{
public:
	explicit Gtk3StagingBitmap(Graphics::IFactory* graphics);
	~Gtk3StagingBitmap();
	Gtk3StagingBitmap(const Gtk3StagingBitmap&) = delete;
	Gtk3StagingBitmap& operator=(const Gtk3StagingBitmap&) = delete;

	// A new, cleared bitmap for the size (points) at the scale; false (and no bitmap) when a side
	// is below one pixel or beyond 32,767, or the library cannot make it. Scales that are not
	// finite or not above 0 count as 1.
	bool resize(double width, double height, double scale);
	bool isReady() const { return bitmap != nullptr && device != nullptr; }

	Graphics::IPlatformBitmap* getBitmap() const { return bitmap; }
	// Draws in pixels; the strategy scales it to points.
	Graphics::IDrawDevice* getDevice() const { return device; }
	double getScale() const { return scale; }
	int32 getPixelWidth() const { return pixelWidth; }
	int32 getPixelHeight() const { return pixelHeight; }
	// Bytes per row as Cairo lays out the pixel width.
	int32 getStride() const;

	// The pixels of the rectangle (points) inside the bitmap: a negative origin is clamped to 0
	// and shortens the size by the part cut off, an origin beyond the size gives nothing, the size
	// is clipped at the bitmap's edge.
	PixelRect clipUpload(const Geometry::Rect& rect) const;
	// Moves the pixels of the source (points) by the offset (points), each truncated to whole
	// pixels; the source and the destination are both clipped to the bitmap. Answers the pixels
	// that changed (the clipped destination), empty when nothing moved.
	PixelRect scrollCopy(const Geometry::Point& offset, const Geometry::Rect& source);

	// Paints the bitmap's pixels for the rectangles (points) of the view.
	void paint(cairo_t* cr, const Graphics::IDirtyRectList& areas) const;

private:
	void drop();

	IPtr<Graphics::IFactory> graphics;
	Graphics::IPlatformBitmap* bitmap = nullptr; // one reference
	Graphics::IDrawDevice* device = nullptr; // one reference
	double scale = 1.0;
	int32 pixelWidth = 0;
	int32 pixelHeight = 0;
};

} // namespace Quillmark::UI::Platform::Gtk3
