#pragma once
// Pixels between GDK and the graphics library: theme icons and screen captures come as GDK
// pixbufs (straight RGBA), the library's bitmaps hold premultiplied B, G, R, A, which is also
// Cairo's image format, so cursors go to GDK as Cairo surfaces.

#include "platform/flatcanvas/IFactory.h"
#include "platform/flatcanvas/IPlatformBitmap.h"

typedef struct _GdkPixbuf GdkPixbuf;
typedef struct _cairo_surface cairo_surface_t;

namespace Quillmark::UI::Platform::Gtk3 {

// A new bitmap of the graphics back end with the pixbuf's pixels (one reference), or null.
Graphics::IPlatformBitmap* bitmapFromPixbuf(Graphics::IFactory* graphics, GdkPixbuf* pixbuf);
// A new Cairo image surface with the bitmap's pixels (the caller destroys it), or null.
cairo_surface_t* surfaceFromBitmap(FUnknown* bitmap);

// The bitmap's pixels as a Cairo surface (at the device scale), without a copy where the layout
// allows (premultiplied B, G, R, A rows, as Cairo's own format is); the access stays locked while
// the surface lives. `surface` is null when the pixels cannot be shown.
struct Gtk3BitmapSurface
{
	IPtr<Graphics::IPixelAccess> access;
	cairo_surface_t* surface = nullptr;

	Gtk3BitmapSurface(Graphics::IPlatformBitmap* bitmap, double scale);
	~Gtk3BitmapSurface();
	Gtk3BitmapSurface(const Gtk3BitmapSurface&) = delete;
	Gtk3BitmapSurface& operator=(const Gtk3BitmapSurface&) = delete;
};

} // namespace Quillmark::UI::Platform::Gtk3
