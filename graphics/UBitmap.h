#pragma once
// The framework's bitmap: a reference-counted, archivable object that is a toolkit bitmap at the
// same time, so that every device draws it. Copies share the pixels; derived bitmaps (scaled,
// coloured, desaturated) come from the bitmap cache (UBitmapCache.h).

#include "base/CmObject.h"
#include "base/Point.h"
#include "graphics/gtk/Bitmap.h"

#include <string>
#include <utility>
#include <vector>

namespace Quillmark {

namespace BitmapDetail {

// The toolkit's bitmap whose release gives back a reference of the object that holds it, so
// that a bitmap handed to toolkit code as a GTK::Bitmap is never deleted under its holders.
class CountedBitmapPart : public GTK::Bitmap
{
public:
	using GTK::Bitmap::Bitmap;

	void release() override { releaseBitmapReference(); }
	bool isCounted() const override { return true; }

protected:
	CountedBitmapPart() = default;
	// Shares the pixels: the same platform bitmaps (and provider), size, flags and alpha.
	struct SharePixels
	{
	};
	CountedBitmapPart(const CountedBitmapPart& other, SharePixels);
	// A deep copy through the toolkit's copy.
	struct CopyPixels
	{
	};
	CountedBitmapPart(const CountedBitmapPart& other, CopyPixels) : GTK::Bitmap(other) {}
	// Takes the other's platform bitmaps (and provider), size, flags and alpha in place of its
	// own; dropPixels leaves none.
	void sharePixelsOf(const GTK::Bitmap& other);
	void dropPixels();

	virtual void releaseBitmapReference() = 0;
};

} // namespace BitmapDetail

class UBitmap : public CmObject, public BitmapDetail::CountedBitmapPart
{
public:
	SW_OBJECT_CLASS(UBitmap, CmObject)
	SW_CLASS_RECORD

	// Pixel formats of new bitmaps; the graphics library stores every format as 32-bit colour
	// with alpha.
	enum PixelFormat : int32
	{
		kDefaultFormat = 0
	};

	// An empty bitmap (no pixels, not valid).
	UBitmap();
	// Over a platform bitmap at a scale factor (the size in points is the pixel size / scale).
	UBitmap(Graphics::IPlatformBitmap* bitmap, double scale);
	// New transparent pixels for a size in points at the scale; not valid when the size or the
	// pixel count is refused (docs/GRAPHICS.md).
	UBitmap(const Point& size, int32 format, double scale);
	// Drawn through a scaled-bitmap provider; the representation best suited to the scale is
	// loaded at once.
	UBitmap(GTK::IScaledBitmapProvider* provider, int32 entry, double scale);
	UBitmap(GTK::IScaledBitmapProvider* provider, double scale) : UBitmap(provider, 0, scale) {}
	// Shares the pixels and the drawing factor (alpha).
	UBitmap(const UBitmap& other);
	~UBitmap() override;

	// A new bitmap of the size in points at the scale, with one reference for the caller; null
	// when no pixels can be made.
	static UBitmap* create(int32 width, int32 height, double scale);
	// The picture of a file (and its scale variants beside it, name_2.00x.png); null when the
	// file cannot be read as a picture.
	static UBitmap* createFromFile(const char8* path);
	// Reads the pictures whose names end in ".svg" for createFromFile; without one they give
	// no bitmap. The layer that draws such pictures installs it at start.
	using VectorFileLoader = UBitmap* (*)(const char8* path);
	static void setVectorFileLoader(VectorFileLoader loader);

	using CmObject::addRef;
	using CmObject::release;
	tresult queryInterface(const FUID& iid, void** obj) override;

	// The bitmap that holds the pixels: this one; bitmaps that stand for another answer that.
	const UBitmap* getOriginalBitmap() const override { return this; }
	UBitmap* getOriginalBitmap() { return const_cast<UBitmap*>(std::as_const(*this).getOriginalBitmap()); }
	// A copy with pixels of its own, with one reference for the caller.
	UBitmap* createDeepCopy() const;
	// The pixels of a rectangle (points) clipped to the bitmap, copied into a new bitmap at the
	// bitmap's first scale, with one reference for the caller; null when nothing of it is left.
	UBitmap* createSection(const Rect& rect) const;

	// Attributes of a named element of a vector picture; false when the picture has none.
	virtual bool setElementAttributes(const char8* element,
	                                  const std::vector<std::pair<std::string, std::string>>& attributes);
	virtual bool isVectorBased() const { return false; }
	// A copy of another size in points at this bitmap's first scale, with one reference for
	// the caller; null when it cannot be made.
	virtual UBitmap* createResized(const Point& size) const;

	// A bitmap of this one's kind over other pixels (a film strip keeps its frames), with one
	// reference for the caller; null when that kind cannot hold those pixels.
	virtual UBitmap* createSameKind(UBitmap* pixels) const;

	// The scale of the first representation (1.0 without one).
	double getScaleFactor() const;
	// A number no other bitmap of the process has had, for keys of derived bitmaps.
	uint64 getSerial() const { return serial; }

	CmObject* clone() const override { return new UBitmap(*this); }

protected:
	struct CopyPixels
	{
	};
	UBitmap(const UBitmap& other, CopyPixels);

	void releaseBitmapReference() override { CmObject::release(); }

private:
	friend class UBitmapCache;

	const uint64 serial;
	// Set once a derived bitmap was cached for this one, so that its end clears them.
	bool hasDerived = false;
};

} // namespace Quillmark
