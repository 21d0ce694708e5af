#pragma once
// Platform bitmaps as Cairo image surfaces (premultiplied ARGB32, pixel format 3), their pixel
// access, and the bitmap service with its copiers and codec list.

#include "platform/flatcanvas/IPlatformBitmap.h"
#include "platform/flatcanvas/src/Counted.h"

#include <cairo.h>

namespace Quillmark::Graphics::FlatCanvas {

// The largest side of a bitmap in pixels.
constexpr int32 kMaxBitmapSide = 32767;

// Asked for by interface: the surface behind one of our bitmaps.
class ISurfaceHolder : public FUnknown
{
public:
	SW_INTERFACE_IID(0x4C1F0A9E, 0x27D84E55, 0xA0B36C21, 0x9E7D5F03)

	virtual cairo_surface_t* surface() = 0;

protected:
	~ISurfaceHolder() = default;
};

class ImageBitmap : public Counted<IPlatformBitmap, IPlatformBitmapOptions, ISurfaceHolder>
{
public:
	// Null for a size outside 1 to kMaxBitmapSide.
	static ImageBitmap* create(int32 width, int32 height);

	~ImageBitmap() override;

	void getPixelSize(double& width, double& height) override;
	IPixelAccess* lock(int32 mode) override;
	tresult setOption(int32 value) override;
	cairo_surface_t* surface() override { return image; }

	int32 width() const { return cairo_image_surface_get_width(image); }
	int32 height() const { return cairo_image_surface_get_height(image); }

private:
	explicit ImageBitmap(cairo_surface_t* image) : image(image) {}

	cairo_surface_t* image;
	int32 option = 0;
};

// The surface of a bitmap made by this library; null for any other.
cairo_surface_t* surfaceOf(IPlatformBitmap* bitmap);

// A usable pixel count from a size in doubles: whole pixels (a side within 1e-9 below a whole
// number counts as that number); 0 when not finite or outside 1 to kMaxBitmapSide.
int32 pixelCount(double side);

class BitmapService : public Counted<IHiDPIBitmapDrawing, IBitmapCopier, IPixelCopier>
{
public:
	IPlatformBitmap* createBitmap(double width, double height) override;
	tresult getImageCodecs(IList* list) override;
	IPlatformBitmap* copyRect(IPlatformBitmap* source, const RectF& pixels) override;
	tresult copyPixels(IPlatformBitmap* source, IPlatformBitmap* target) override;
};

} // namespace Quillmark::Graphics::FlatCanvas
