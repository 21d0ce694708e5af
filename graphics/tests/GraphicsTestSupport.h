#pragma once
// What the toolkit's tests share: the graphics library loaded from the bundle and installed as
// the process's factory (by a test environment), a scope that takes it away, and pixel reading.

#include "graphics/gtk/HiDPIBitmapDrawing.h"

namespace Quillmark::GTK::Testing {

// The factory the environment loaded; null when the library could not be loaded.
Graphics::IFactory* loadedFactory();
// The DejaVu Sans file the tests register.
constexpr const char* kDejaVuSansPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Runs a test part without an installed factory.
class NoFactoryScope
{
public:
	NoFactoryScope() : saved(getHiDPIBitmapDrawing()) { setHiDPIBitmapDrawing(nullptr); }
	~NoFactoryScope() { setHiDPIBitmapDrawing(saved); }

private:
	IPtr<Graphics::IFactory> saved;
};

// A new, transparent platform bitmap of the pixel size.
IPtr<Graphics::IPlatformBitmap> platformBitmap(int32 width, int32 height);

// A pixel of a platform bitmap as 0xAARRGGBB (premultiplied, as stored); 0 outside.
uint32 pixelAt(Graphics::IPlatformBitmap* bitmap, int32 x, int32 y);

} // namespace Quillmark::GTK::Testing
