/*
 * Keeps an off-screen bitmap with a draw device on it and shows parts of it on a Cairo context.
 * resize() has to succeed first; clipUpload(), scrollCopy() and paint() check isReady() and
 * otherwise do nothing. Rectangles come in unscaled units and are multiplied by the scale to get
 * pixels, rounded outwards for uploads but truncated for scrolling.
 */
#include "platform/gtk3/Gtk3StagingBitmap.h"

#include "platform/gtk3/Gtk3Bitmaps.h"
#include "platform/gtk3/Gtk3FrameMath.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace Quillmark::UI::Platform::Gtk3 {

namespace Gtk3StagingBitmapDetail {

// Truncated towards zero, held inside the int32 range (not a number is 0).
int32 truncatedPixels(double value)
{
	// Only NaN differs from itself. It has to be caught before the cast, which is undefined for
	// it.
	if(!(value == value))
		return 0;
	return int32(std::clamp(std::trunc(value), -2147483648.0, 2147483647.0));
}

// The part of a pixel rectangle inside (0, 0, width, height).
PixelRect clipToBitmap(int64 x, int64 y, int64 w, int64 h, int32 width, int32 height)
{
	// The sums are 64-bit, so x + w cannot overflow for int32 input. With x = -5, w = 20 and a
	// width of 100, the result starts at 0 and is 15 wide.
	const int64 left = std::max<int64>(x, 0);
	const int64 top = std::max<int64>(y, 0);
	const int64 right = std::min<int64>(x + w, width);
	const int64 bottom = std::min<int64>(y + h, height);
	if(right <= left || bottom <= top)
		return {};
	return {int32(left), int32(top), int32(right - left), int32(bottom - top)};
}

} // namespace Gtk3StagingBitmapDetail

using namespace Gtk3StagingBitmapDetail;

Gtk3StagingBitmap::Gtk3StagingBitmap(Graphics::IFactory* factory) : graphics(factory) {}

Gtk3StagingBitmap::~Gtk3StagingBitmap()
{
	drop();
}

void Gtk3StagingBitmap::drop()
{
	// The device goes before the bitmap it draws on.
	if(device)
		device->release();
	device = nullptr;
	if(bitmap)
		bitmap->release();
	bitmap = nullptr;
	pixelWidth = 0;
	pixelHeight = 0;
}

bool Gtk3StagingBitmap::resize(double width, double height, double newScale)
{
	// The old pixels are gone whatever happens next; after a failure there is neither bitmap nor
	// device, and the size is 0.
	drop();
	scale = usableScale(newScale);
	Graphics::IHiDPIBitmapDrawing* service = graphics ? graphics->getBitmapService() : nullptr;
	int32 w = 0;
	int32 h = 0;
	if(!service || !backBufferPixelSize({width, height}, scale, w, h))
		return false;
	bitmap = service->createBitmap(w, h);
	if(bitmap)
		device = graphics->createDrawDevice(bitmap);
	if(!device)
	{
		drop();
		return false;
	}
	pixelWidth = w;
	pixelHeight = h;
	return true;
}

int32 Gtk3StagingBitmap::getStride() const
{
	return cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, pixelWidth);
}

PixelRect Gtk3StagingBitmap::clipUpload(const Geometry::Rect& rect) const
{
	if(!isReady() || !isFiniteRect(rect))
		return {};
	// Outwards to whole pixels, so that a rectangle on a fraction shows all it touched.
	const double left = std::floor(rect.left() * scale);
	// At scale 1.5, a top of 1 and a height of 1 cover 1.5 to 3, which gives pixel rows 1 and 2.
	const double top = std::floor(rect.top() * scale);
	const double right = std::ceil((rect.left() + rect.size.width) * scale);
	const double bottom = std::ceil((rect.top() + rect.size.height) * scale);
	if(left >= pixelWidth || top >= pixelHeight)
		return {};
	// Converting a huge double to int64 is undefined, so values are held first; the limits lie
	// beyond any int32 bitmap size and do not alter the clipped result.
	const auto clamp = [](double v) { return int64(std::clamp(v, -4294967296.0, 4294967296.0)); };
	return clipToBitmap(clamp(left), clamp(top), clamp(right) - clamp(left), clamp(bottom) - clamp(top), pixelWidth,
	                    pixelHeight);
}

PixelRect Gtk3StagingBitmap::scrollCopy(const Geometry::Point& offset, const Geometry::Rect& source)
{
	if(!isReady() || !isFiniteRect(source) || !std::isfinite(offset.x) || !std::isfinite(offset.y))
		return {};
	// A move of less than one pixel truncates to 0, and if both are 0 nothing is copied.
	const int64 dx = truncatedPixels(offset.x * scale);
	const int64 dy = truncatedPixels(offset.y * scale);
	// The source inside the bitmap, then its destination inside it, then the source again as
	// much as still lands inside.
	PixelRect from = clipToBitmap(truncatedPixels(source.left() * scale), truncatedPixels(source.top() * scale),
	                              truncatedPixels(source.size.width * scale), truncatedPixels(source.size.height * scale),
	                              pixelWidth, pixelHeight);
	if(from.isEmpty() || (dx == 0 && dy == 0))
		return {};
	const PixelRect to = clipToBitmap(from.x + dx, from.y + dy, from.width, from.height, pixelWidth, pixelHeight);
	if(to.isEmpty())
		return {};
	// Maps the clipped destination back. Scrolling a bitmap 100 rows high by -30 leaves
	// destination rows 0 to 69, so the source becomes rows 30 to 99.
	from = {int32(to.x - dx), int32(to.y - dy), to.width, to.height};
	IPtr<Graphics::IPixelAccess> access = owned(bitmap->lock(Graphics::kLockReadWrite));
	if(!access || access->getFormat() != Graphics::kPixelBGRA)
		return {};
	// Source and destination may overlap, so all rows go through a scratch copy; a direct copy
	// could read rows it had already overwritten. A missing source row also returns before
	// anything is written.
	const size_t rowBytes = size_t(from.width) * 4;
	std::vector<uint8> scratch(rowBytes * size_t(from.height));
	for(int32 row = 0; row < from.height; row++)
	{
		const uint8* line = access->getRow(from.y + row);
		if(!line)
			return {};
		std::memcpy(scratch.data() + size_t(row) * rowBytes, line + size_t(from.x) * 4, rowBytes);
	}
	for(int32 row = 0; row < to.height; row++)
		if(uint8* line = access->getRow(to.y + row))
			std::memcpy(line + size_t(to.x) * 4, scratch.data() + size_t(row) * rowBytes, rowBytes);
	return to;
}

void Gtk3StagingBitmap::paint(cairo_t* cr, const Graphics::IDirtyRectList& areas) const
{
	if(!isReady() || !cr)
		return;
	Gtk3BitmapSurface pixels(bitmap, scale);
	if(!pixels.surface)
		return;
	cairo_save(cr);
	cairo_set_source_surface(cr, pixels.surface, 0, 0);
	for(uint32 index = 0; index < areas.getCount(); index++)
	{
		const Geometry::Rect rect = areas.getRect(index);
		cairo_rectangle(cr, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
	}
	// Fills all areas in one go and clears the path, which cairo_restore() would not do.
	cairo_fill(cr);
	cairo_restore(cr);
}

} // namespace Quillmark::UI::Platform::Gtk3
