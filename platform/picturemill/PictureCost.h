#pragma once
// What drawing a document takes, as the generator counts it before librsvg draws a pixel, and
// what it decides from that: to draw the picture as asked, smaller (and drawn up to its size),
// or not at all. The generator draws by this verdict; tests, fuzz targets and benchmarks read it
// to see the bound hold without timing a drawing.

#include "base/Types.h"

#include <string>
#include <vector>

namespace Quillmark::Xml {
class Element;
}

namespace Quillmark::PictureMill {

// A drawing stays within this many pixel passes (about half a second on one core) and this many
// pixels of surfaces (128 MiB) besides its bitmap.
inline constexpr double kMostPicturePasses = double(int64(1) << 28);
inline constexpr double kMostSurfacePixels = double(int64(1) << 25);

struct PictureVerdict
{
	// The share of the picture's sides it is drawn at: 1 as asked, less when it is drawn smaller
	// and drawn up to its size, 0 when it is not drawn.
	double scale = 0;
	// What the drawing takes at that scale, and what it would take as asked.
	double passes = 0;
	double surfacePixels = 0;
	double askedPasses = 0;
	double askedSurfacePixels = 0;
	// The steps counting the drawing took: elements visited, terms carried, bytes read (64 a
	// step); past 2^22 the picture is refused.
	double countingSteps = 0;
	// Why the picture is not drawn; empty when it is.
	std::string refusal;
	// What the picture is drawn without (embedded images, references to other documents), each
	// with its cause.
	std::vector<std::string> leftOut;
};

// The verdict on the document's bytes, read as the generator reads a file, drawn into a picture
// of width × height pixels; a document the generator cannot read is refused.
PictureVerdict judgePicture(const std::string& bytes, int32 width, int32 height);

// Draws the tree into pixels of Cairo's ARGB32 layout within the bound, as the verdict says: as
// asked, or smaller and drawn up to the size (bilinear); false when the picture is refused or
// librsvg refuses it. What it is drawn without, or why it is not drawn, goes to standard error.
// With everyImage, a picture that would be drawn without one of its images is refused.
bool drawPicture(Xml::Element* root, uint8* pixels, int32 width, int32 height, int32 bytesPerRow, bool everyImage);

} // namespace Quillmark::PictureMill
