#pragma once
// Bitmaps derived from others (scaled to a size and screen, coloured, desaturated), made once
// and kept by the bitmap cache, and the counted handles through which views hold them.

#include "base/FObject.h"
#include "base/Point.h"
#include "graphics/UBitmap.h"

namespace Quillmark {

class UCachedBitmap : public FObject
{
public:
	// Size stepping: flag 4 steps by 16, else by 64 when flags & 0x18 is 0x10, else by 32. Flags
	// 1 and 2 together step both sides, 2 alone the height, 1 alone the width (the other side
	// is copied). A stepped side d becomes d + step - (d mod step): a multiple grows by a whole
	// step.
	static void stepSize(int32 flags, const Point& size, Point& stepped);

	// The source coloured (GTK::Bitmap::colorize modes), cached; one reference for the caller,
	// null when it cannot be made.
	static UBitmap* getColored(UBitmap* source, const GTK::Color& color, int32 mode);
	// The source desaturated by the gray and alpha factors, every representation, cached under
	// "desat-<source>-<factors>"; one reference for the caller, null when it cannot be made.
	static UBitmap* getDesaturated(UBitmap* source, float grayFactor, float alphaFactor);

	// The bitmap to draw at the device scale; null when none can be made.
	virtual UBitmap* getBitmapForScale(double scale) = 0;
};

// A counted handle on a source bitmap and the bitmap derived from it.
class UCachedBitmapPtr : public UCachedBitmap
{
public:
	explicit UCachedBitmapPtr(UBitmap* source) : source(source) {}

	UBitmap* getSource() const { return source; }
	UBitmap* getDerived() const { return derived; }
	double getDerivedScale() const { return derivedScale; }
	// The source itself.
	UBitmap* getBitmapForScale(double scale) override { return source; }

protected:
	friend class UBitmapCache;

	IPtr<UBitmap> source;
	IPtr<UBitmap> derived;
	double derivedScale = 0;
};

// A handle that draws its source at a size of its own (a size for each frame of a film strip).
class UScaledBitmapPtr : public UCachedBitmapPtr
{
public:
	// The size starts as the source's (a film strip's frame size).
	explicit UScaledBitmapPtr(UBitmap* source);

	int32 getWidth() const { return width; }
	int32 getHeight() const { return height; }
	// A new size gives the derived bitmap back to the cache; the same size changes nothing.
	void setSize(int32 newWidth, int32 newHeight);
	// The source itself at scale 1 and its own size; otherwise the derived bitmap for that scale
	// and size, made again when either changed.
	UBitmap* getBitmapForScale(double scale) override;

private:
	int32 width = 0;
	int32 height = 0;
};

} // namespace Quillmark
