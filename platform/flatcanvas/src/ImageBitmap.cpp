/*
 * Puts Cairo image surfaces behind the platform's bitmap interface, lends out their pixels and
 * copies between them. Sizes given to the service pass through pixelCount, which turns an unusable
 * side into 0, and then ImageBitmap::create, which refuses it. The copiers take bitmaps by
 * interface and reach the pixels through surfaceOf. Since pixels are touched behind Cairo's back,
 * surfaces are flushed before being read directly and marked dirty after being written.
 */
#include "platform/flatcanvas/src/ImageBitmap.h"

#include "base/IList.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Quillmark::Graphics::FlatCanvas {

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "Cairo's ARGB32 is B, G, R, A in memory only on little-endian");

namespace {

// A lock lasts as long as this object: creating it flushes Cairo's pending drawing into memory,
// and destroying it tells Cairo that the pixels changed. Until a writing lock is released, Cairo
// may not notice the new pixels.
class PixelAccess : public Counted<IPixelAccess>
{
public:
	PixelAccess(ImageBitmap* bitmap, int32 mode) : bitmap(bitmap), mode(mode) { cairo_surface_flush(bitmap->surface()); }
	~PixelAccess() override
	{
		if(mode != kLockRead)
			cairo_surface_mark_dirty(bitmap->surface());
	}

	int32 getFormat() override { return kPixelBGRA; }
	int32 getBytesPerRow() override { return cairo_image_surface_get_stride(bitmap->surface()); }
	uint8* getRow(int32 y) override
	{
		if(y < 0 || y >= bitmap->height())
			return nullptr;
		// Widened before multiplying: in a bitmap of the largest size a row takes 131068 bytes, so
		// the last rows start about 4.29 billion bytes in, beyond int32.
		return cairo_image_surface_get_data(bitmap->surface()) + ptrdiff_t(y) * getBytesPerRow();
	}

private:
	IPtr<ImageBitmap> bitmap;
	int32 mode;
};

class PngCodec : public Counted<IImageCodec>
{
public:
	const char8* getFileExtension() override { return "png"; }
	const char8* getMimeType() override { return "image/png"; }
};

// Rounds halves up, so 2.5 gives 3 and 2.4 gives 2. Two rectangles sharing an edge get the same
// pixel line for it, without gap or overlap.
int32 edge(double value)
{
	return int32(std::floor(value + 0.5));
}

} // namespace

ImageBitmap* ImageBitmap::create(int32 width, int32 height)
{
	if(width < 1 || height < 1 || width > kMaxBitmapSide || height > kMaxBitmapSide)
		return nullptr;
	cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
	// Cairo reports failure through the status of an error surface, never by a null pointer.
	if(cairo_surface_status(image) != CAIRO_STATUS_SUCCESS)
	{
		cairo_surface_destroy(image);
		return nullptr;
	}
	return new ImageBitmap(image);
}

ImageBitmap::~ImageBitmap()
{
	cairo_surface_destroy(image);
}

void ImageBitmap::getPixelSize(double& w, double& h)
{
	w = width();
	h = height();
}

IPixelAccess* ImageBitmap::lock(int32 mode)
{
	if(mode < kLockRead || mode > kLockWrite)
		return nullptr;
	return new PixelAccess(this, mode);
}

tresult ImageBitmap::setOption(int32 value)
{
	option = value;
	return ResultOk;
}

cairo_surface_t* surfaceOf(IPlatformBitmap* bitmap)
{
	// The surface is borrowed: the bitmap's destructor destroys it, so the bitmap must outlive its
	// use.
	IPtr<ISurfaceHolder> holder = queryAs<ISurfaceHolder>(bitmap);
	return holder ? holder->surface() : nullptr;
}

int32 pixelCount(double side)
{
	if(!std::isfinite(side) || side < 1 || side >= kMaxBitmapSide + 1)
		return 0;
	// 99.5 gives 99, but 99.9999999999 gives 100. The clamp matters just under the limit:
	// 32767.9999999999 passes the check above, and the tolerance would lift it to 32768.
	return std::clamp(int32(std::floor(side + 1e-9)), 1, kMaxBitmapSide);
}

IPlatformBitmap* BitmapService::createBitmap(double width, double height)
{
	return ImageBitmap::create(pixelCount(width), pixelCount(height));
}

tresult BitmapService::getImageCodecs(IList* list)
{
	if(!list)
		return 2;
	IPtr<IImageCodec> png = owned<IImageCodec>(new PngCodec);
	list->append(png);
	return ResultOk;
}

IPlatformBitmap* BitmapService::copyRect(IPlatformBitmap* source, const RectF& pixels)
{
	cairo_surface_t* from = surfaceOf(source);
	if(!from || !std::isfinite(pixels.x) || !std::isfinite(pixels.y) || !std::isfinite(pixels.width) ||
	   !std::isfinite(pixels.height))
		return nullptr;
	int32 sourceWidth = cairo_image_surface_get_width(from);
	int32 sourceHeight = cairo_image_surface_get_height(from);
	// Edges round to the nearest pixel line, then the rectangle is clipped to the source.
	double left = std::clamp(pixels.x, 0.0, double(sourceWidth));
	double top = std::clamp(pixels.y, 0.0, double(sourceHeight));
	// The far edge is clamped by itself, not the width: x = -10 with width 30 gives edges 0 and
	// 20, so 20 columns are copied.
	double right = std::clamp(pixels.x + pixels.width, 0.0, double(sourceWidth));
	double bottom = std::clamp(pixels.y + pixels.height, 0.0, double(sourceHeight));
	int32 x0 = edge(left), y0 = edge(top), x1 = edge(right), y1 = edge(bottom);
	// An empty, negative or wholly outside rectangle leaves a side below 1, which create answers
	// with null.
	ImageBitmap* copy = ImageBitmap::create(x1 - x0, y1 - y0);
	if(!copy)
		return nullptr;
	cairo_surface_flush(from);
	const uint8* sourceData = cairo_image_surface_get_data(from);
	int32 sourceStride = cairo_image_surface_get_stride(from);
	uint8* targetData = cairo_image_surface_get_data(copy->surface());
	int32 targetStride = cairo_image_surface_get_stride(copy->surface());
	// Rows are copied singly because the strides differ: Cairo pads nothing the two surfaces must
	// share, and the target is often narrower.
	for(int32 y = y0; y < y1; y++)
		std::memcpy(targetData + ptrdiff_t(y - y0) * targetStride, sourceData + ptrdiff_t(y) * sourceStride + x0 * 4,
		            size_t(x1 - x0) * 4);
	cairo_surface_mark_dirty(copy->surface());
	return copy;
}

tresult BitmapService::copyPixels(IPlatformBitmap* source, IPlatformBitmap* target)
{
	cairo_surface_t* from = surfaceOf(source);
	cairo_surface_t* to = surfaceOf(target);
	if(!from || !to)
		return 2;
	int32 width = cairo_image_surface_get_width(from);
	int32 height = cairo_image_surface_get_height(from);
	if(width != cairo_image_surface_get_width(to) || height != cairo_image_surface_get_height(to))
		return ResultFalse;
	// Besides being needless, copying a surface onto itself would give memcpy overlapping ranges,
	// which is undefined.
	if(from == to)
		return ResultOk;
	cairo_surface_flush(from);
	cairo_surface_flush(to);
	for(int32 y = 0; y < height; y++)
		std::memcpy(cairo_image_surface_get_data(to) + ptrdiff_t(y) * cairo_image_surface_get_stride(to),
		            cairo_image_surface_get_data(from) + ptrdiff_t(y) * cairo_image_surface_get_stride(from), size_t(width) * 4);
	cairo_surface_mark_dirty(to);
	return ResultOk;
}

} // namespace Quillmark::Graphics::FlatCanvas
