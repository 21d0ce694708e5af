#pragma once
// Writes a bitmap of the graphics library as a PNG file, so that a test or a session can look at
// what a headless window shows.

#include "platform/flatcanvas/IPlatformBitmap.h"

#include <string>

namespace Quillmark::UI::Platform::Headless {

class PngWriter
{
public:
	// The bitmap's pixels (premultiplied B, G, R, A in memory) as an 8-bit RGBA PNG at the path;
	// false when the bitmap cannot be read or the file cannot be written whole.
	static bool write(Graphics::IPlatformBitmap* bitmap, const std::string& path);
	// The same file's bytes.
	static bool encode(Graphics::IPlatformBitmap* bitmap, std::string& png);
};

} // namespace Quillmark::UI::Platform::Headless
