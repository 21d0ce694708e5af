#pragma once
// Skin images drawn stretched, repeated, or in three or nine parts around fixed margins, so that
// one small bitmap can dress a control of any size. Every function takes a clip (the area that
// needs drawing) and sends no piece that misses it; the device's own clip still applies, and the
// repeating and stretching ones work by the part of the clip inside it, so that a destination far
// larger than what shows costs no more than one that fits.
// Source rectangles are in the bitmap's points, destinations in device units; margins are the
// widths of the left, top, right and bottom borders.

#include "base/Rect.h"
#include "graphics/gtk/Bitmap.h"

namespace Quillmark::GTK {

class IDevice;

namespace ImageTiling {

enum TilingType : int32
{
	kTiledHoriz = 1,
	kTiledVerti = 2,
	kThreePartsHoriz = 3,
	kThreePartsVerti = 4,
	kTiled = 5,
	kNinePartsTiled = 6,
	kNinePartsTiledNoCentre = 7,
	kStretched = 8,
	kNinePartsStretched = 11,
	kNinePartsStretchedNoCentre = 12
};

// The stretched sections of a nine-part drawing, kept between calls by their owner.
struct ScaledPartsCache
{
	OwnedBitmap topEdge;
	OwnedBitmap bottomEdge;
	OwnedBitmap leftEdge;
	OwnedBitmap rightEdge;
	OwnedBitmap centre;

	void release() { *this = ScaledPartsCache(); }
};

// One section, scaled when the sizes differ (copied out first, so that scaling never picks up
// pixels from outside it); the slot keeps the copy between calls.
void drawSection(IDevice& device, const Bitmap* bitmap, const Rect& source, const Rect& destination,
                 OwnedBitmap* cacheSlot = nullptr);
// The whole bitmap fitted into the destination with its aspect kept, centred; unscaled when it
// fits and enlarging is off.
void drawScaled(IDevice& device, const Bitmap* bitmap, const Rect& destination, bool enlarge);
void drawStretched(IDevice& device, const Bitmap* bitmap, const Rect& destination, const Rect& clip);
void drawTiledHoriz(IDevice& device, const Bitmap* bitmap, const Rect& destination, const Rect& clip);
void drawTiledVerti(IDevice& device, const Bitmap* bitmap, const Rect& destination, const Rect& clip);
void drawTiled(IDevice& device, const Bitmap* bitmap, const Rect& area, const Rect& clip);
void drawTiledMarginHoriz(IDevice& device, const Bitmap* bitmap, const Rect& destination, const Rect& clip,
                          const Rect& margins);
void drawTiledMarginVerti(IDevice& device, const Bitmap* bitmap, const Rect& destination, const Rect& clip,
                          const Rect& margins);
void drawTiledMarginArea(IDevice& device, const Bitmap* bitmap, const Rect& destination, const Rect& clip,
                         const Rect& margins);
void drawTiledMarginEdge(IDevice& device, const Bitmap* bitmap, const Rect& destination, const Rect& clip,
                         const Rect& margins);
void drawScaledMarginArea(IDevice& device, const Bitmap* bitmap, const Rect& destination, const Rect& clip,
                          const Rect& margins, ScaledPartsCache* cache = nullptr);
void drawScaledMarginEdge(IDevice& device, const Bitmap* bitmap, const Rect& destination, const Rect& clip,
                          const Rect& margins);
// Repeated on a grid of bitmap-sized cells whose lines lie where x + dx and y + dy are
// multiples of the bitmap's width and height.
void drawTiledFromOrigin(IDevice& device, const Bitmap* bitmap, const Rect& area, Point offset);
// By tiling type; other types draw nothing.
void draw(IDevice& device, const Bitmap* bitmap, int32 type, const Rect& destination, const Rect& clip,
          const Rect& margins);
// The source drawn with the tiling type over the whole target.
void renderIntoBitmap(const Bitmap* source, Bitmap* target, int32 type, const Rect& margins);
// The region (in, and out) narrowed to the pixels whose alpha exceeds threshold × 255; left as
// it was when none does.
void getOpaqueBounds(const Bitmap* bitmap, Rect& region, float threshold);

// Switches the nine-part and edge drawings to rendering through an intermediate bitmap at the
// bitmap's own scale; answers the previous setting.
bool setRenderAtBitmapScale(bool on);

} // namespace ImageTiling
} // namespace Quillmark::GTK
