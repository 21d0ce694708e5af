#pragma once
// Pictures the bitmap tests make themselves: PNG bytes of any content (stored deflate blocks, no
// compressor needed), written to memory or files.

#include "base/Types.h"

#include <functional>
#include <string>
#include <vector>

namespace Quillmark::PictureTesting {

// Straight (not premultiplied) 0xAARRGGBB for each pixel.
using PixelFunction = std::function<uint32(int32 x, int32 y)>;

std::vector<uint8> makePng(int32 width, int32 height, const PixelFunction& pixel);
// One colour all over.
std::vector<uint8> makePng(int32 width, int32 height, uint32 argb);
// A PNG header that claims the size, with no picture behind it.
std::vector<uint8> makePngHeaderOnly(uint32 width, uint32 height);
void writeFile(const std::string& path, const std::vector<uint8>& bytes);

// A fresh folder below the system's temporary folder, removed with the object.
class TemporaryFolder
{
public:
	TemporaryFolder();
	~TemporaryFolder();
	const std::string& path() const { return folder; }

private:
	std::string folder;
};

} // namespace Quillmark::PictureTesting
