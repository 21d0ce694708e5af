/*
 * Converts pixels between GDK pixbufs, the graphics library's bitmaps and Cairo image surfaces.
 * Pixbuf pixels are premultiplied and reordered on the way in; bitmap pixels already have Cairo's
 * layout, so on the way out they are copied row by row or, in Gtk3BitmapSurface, shared under a
 * read lock. Each route needs a bitmap whose pixel access reports B, G, R, A and yields null
 * otherwise.
 */
#include "platform/gtk3/Gtk3Bitmaps.h"

#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cmath>
#include <cstring>

namespace Quillmark::UI::Platform::Gtk3 {

Graphics::IPlatformBitmap* bitmapFromPixbuf(Graphics::IFactory* graphics, GdkPixbuf* pixbuf)
{
	Graphics::IHiDPIBitmapDrawing* service = graphics ? graphics->getBitmapService() : nullptr;
	if(!service || !pixbuf || gdk_pixbuf_get_bits_per_sample(pixbuf) != 8 ||
	   gdk_pixbuf_get_colorspace(pixbuf) != GDK_COLORSPACE_RGB)
		return nullptr;
	const int width = gdk_pixbuf_get_width(pixbuf);
	const int height = gdk_pixbuf_get_height(pixbuf);
	const int channels = gdk_pixbuf_get_n_channels(pixbuf);
	const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
	if(width <= 0 || height <= 0 || channels < (alpha ? 4 : 3))
		return nullptr;
	IPtr<Graphics::IPlatformBitmap> bitmap = owned(service->createBitmap(width, height));
	if(!bitmap)
		return nullptr;
	IPtr<Graphics::IPixelAccess> access = owned(bitmap->lock(Graphics::kLockWrite));
	if(!access || access->getFormat() != Graphics::kPixelBGRA)
		return nullptr;
	const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf);
	const int stride = gdk_pixbuf_get_rowstride(pixbuf);
	for(int y = 0; y < height; y++)
	{
		uint8* target = access->getRow(y);
		if(!target)
			return nullptr;
		// Rows are found by the stride, since a pixbuf may pad them: 5 pixels of 3 channels use 15
		// bytes but may take 16.
		const guchar* source = pixels + size_t(y) * size_t(stride);
		for(int x = 0; x < width; x++, source += channels, target += 4)
		{
			const unsigned a = alpha ? source[3] : 255u;
			// Premultiplied with rounding to the nearest: 200 at alpha 128 gives (25600 + 127) /
			// 255 = 100, and at alpha 255 the value stays as it is.
			target[0] = uint8((source[2] * a + 127) / 255);
			target[1] = uint8((source[1] * a + 127) / 255);
			target[2] = uint8((source[0] * a + 127) / 255);
			target[3] = uint8(a);
		}
	}
	access.reset();
	return bitmap.detach();
}

cairo_surface_t* surfaceFromBitmap(FUnknown* bitmap)
{
	void* object = nullptr;
	if(!bitmap || bitmap->queryInterface(Graphics::IPlatformBitmap::iid, &object) != ResultOk || !object)
		return nullptr;
	IPtr<Graphics::IPlatformBitmap> platformBitmap = owned(static_cast<Graphics::IPlatformBitmap*>(object));
	double width = 0;
	double height = 0;
	platformBitmap->getPixelSize(width, height);
	// Written as a negated test so that NaN fails too; the bounds keep the copy, at 4 bytes a
	// pixel, within 64 MiB.
	if(!(width >= 1 && height >= 1 && width <= 4096 && height <= 4096))
		return nullptr;
	IPtr<Graphics::IPixelAccess> access = owned(platformBitmap->lock(Graphics::kLockRead));
	if(!access || access->getFormat() != Graphics::kPixelBGRA)
		return nullptr;
	cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(width), int(height));
	if(cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
	{
		cairo_surface_destroy(surface);
		return nullptr;
	}
	cairo_surface_flush(surface);
	unsigned char* data = cairo_image_surface_get_data(surface);
	const int stride = cairo_image_surface_get_stride(surface);
	// A missing row stays transparent, as Cairo clears a new image surface.
	for(int y = 0; y < int(height); y++)
		if(const uint8* row = access->getRow(y))
			std::memcpy(data + size_t(y) * size_t(stride), row, size_t(width) * 4);
	cairo_surface_mark_dirty(surface);
	return surface;
}

Gtk3BitmapSurface::Gtk3BitmapSurface(Graphics::IPlatformBitmap* bitmap, double scale)
{
	if(!bitmap)
		return;
	double width = 0;
	double height = 0;
	bitmap->getPixelSize(width, height);
	access = owned(bitmap->lock(Graphics::kLockRead));
	const int w = int(width);
	const int h = int(height);
	uint8* first = access ? access->getRow(0) : nullptr;
	const int stride = access ? access->getBytesPerRow() : 0;
	// Cairo steps from row to row by one stride, so row 1 must begin exactly a stride after row 0;
	// a single row has nothing to compare.
	const bool contiguous = h <= 1 || (access && access->getRow(1) == first + stride);
	if(first && access->getFormat() == Graphics::kPixelBGRA && contiguous &&
	   stride >= cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, w) && stride % 4 == 0)
		surface = cairo_image_surface_create_for_data(first, CAIRO_FORMAT_ARGB32, w, h, stride);
	else
	{
		// The read access is let go first, because surfaceFromBitmap locks the bitmap itself.
		access = nullptr;
		surface = surfaceFromBitmap(bitmap);
	}
	if(surface && cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
	{
		cairo_surface_destroy(surface);
		surface = nullptr;
	}
	if(surface)
		cairo_surface_set_device_scale(surface, scale, scale);
}

Gtk3BitmapSurface::~Gtk3BitmapSurface()
{
	// The access is a member and goes after this body, so shared pixels stay locked until the
	// surface has been given up.
	if(surface)
		cairo_surface_destroy(surface);
}

} // namespace Quillmark::UI::Platform::Gtk3
