/*
 * Makes coloured, desaturated and scaled versions of a bitmap. Filtered copies are looked up in
 * UBitmapCache by a text key, built scale by scale when missing, given the source's kind and
 * stored. A scaled handle instead keeps its one derived bitmap itself and works with the cache to
 * release it and to reuse pooled pixels. Without a cache instance, filtering and scaling answer
 * null.
 */
#include "graphics/UCachedBitmap.h"

#include "graphics/UBitmapCache.h"
#include "graphics/UFilmStrip.h"

#include <cmath>
#include <cstdio>

namespace Quillmark {

namespace CachedBitmapDetail {

int32 stepped(int32 side, int32 step)
{
	// With step 32, a side of 33 gives 33 + 32 - 1 = 64, while 64 gives 64 + 32 - 0 = 96.
	return side + step - side % step;
}

std::string sourceText(const UBitmap& source)
{
	char8 text[24];
	std::snprintf(text, sizeof(text), "%llu", static_cast<unsigned long long>(source.getSerial()));
	return text;
}

// Adds the representation of a filtered copy as the scale's representation of the result.
void addFiltered(UBitmap& result, GTK::Bitmap* filtered, double scale)
{
	GTK::OwnedBitmap owner(filtered);
	// A filter that gave no bitmap adds nothing, so the result just lacks that scale.
	if(!owner)
		return;
	if(GTK::BitmapRepresentation representation = owner->getDefaultRepresentation())
		result.addRepresentation(representation.bitmap, scale);
}

// A result of the source's kind (a strip stays a strip) over the pixels; one reference.
UBitmap* asSourceKind(const UBitmap& source, UBitmap* pixels)
{
	// Takes over the caller's reference at once, so the early return below releases the pixels as
	// well.
	IPtr<UBitmap> owner = owned(pixels);
	if(!pixels || !pixels->isValid())
		return nullptr;
	// The pixels were gathered from representations alone, so size and opacity still have to be
	// carried over from the source.
	Geometry::IntSize size = source.getSize();
	pixels->setSize(size.width, size.height);
	pixels->setAlpha(source.getAlpha());
	return source.createSameKind(pixels);
}

} // namespace CachedBitmapDetail

void UCachedBitmap::stepSize(int32 flags, const Point& size, Point& stepped)
{
	// Flag 4 wins over the other two bits. Flags 0x10 alone give 64, but 0x18 has both bits set,
	// fails the comparison and gives 32.
	int32 step = (flags & 4) ? 16 : (flags & 0x18) == 0x10 ? 64 : 32;
	stepped = size;
	if(flags & 1)
		stepped.x = CachedBitmapDetail::stepped(size.x, step);
	if(flags & 2)
		stepped.y = CachedBitmapDetail::stepped(size.y, step);
}

UBitmap* UCachedBitmap::getColored(UBitmap* source, const GTK::Color& color, int32 mode)
{
	UBitmapCache* cache = UBitmapCache::instance();
	UBitmap* original = source ? source->getOriginalBitmap() : nullptr;
	if(!cache || !original || !original->isValid())
		return nullptr;
	char8 key[96];
	// The key starts from the original's serial, so handles with the same original share an entry:
	// serial 7, opaque red and mode 1 give "color-7-FFFF0000-1".
	std::snprintf(key, sizeof(key), "color-%s-%08X-%d", CachedBitmapDetail::sourceText(*original).c_str(),
	              color.toARGB(), mode);
	if(UBitmap* found = cache->find(key))
		return found;
	auto* pixels = new UBitmap;
	for(int32 i = 0; i < original->getRepresentationCount(); i++)
	{
		GTK::BitmapRepresentation representation = original->getRepresentation(i);
		if(!representation)
			continue;
		GTK::Bitmap copy(representation.bitmap, representation.scale);
		// colorize is called for its effect on the bitmap itself, so it gets one of its own;
		// desaturated, used further down, returns its result instead.
		GTK::Bitmap* colored = new GTK::Bitmap(copy);
		colored->colorize(color, mode);
		CachedBitmapDetail::addFiltered(*pixels, colored, representation.scale);
	}
	UBitmap* result = CachedBitmapDetail::asSourceKind(*original, pixels);
	// A failed result is not stored, so the next request tries again.
	if(result)
		cache->store(key, original, result);
	return result;
}

UBitmap* UCachedBitmap::getDesaturated(UBitmap* source, float grayFactor, float alphaFactor)
{
	UBitmapCache* cache = UBitmapCache::instance();
	UBitmap* original = source ? source->getOriginalBitmap() : nullptr;
	if(!cache || !original || !original->isValid())
		return nullptr;
	char8 factors[48];
	// %g keeps six significant digits: factors 0.5 and 1 become "0.5,1", and factors that agree to
	// six digits share an entry.
	std::snprintf(factors, sizeof(factors), "%g,%g", double(grayFactor), double(alphaFactor));
	char8 key[96];
	std::snprintf(key, sizeof(key), "desat-%s-%s", CachedBitmapDetail::sourceText(*original).c_str(), factors);
	if(UBitmap* found = cache->find(key))
		return found;
	auto* pixels = new UBitmap;
	for(int32 i = 0; i < original->getRepresentationCount(); i++)
	{
		GTK::BitmapRepresentation representation = original->getRepresentation(i);
		if(!representation)
			continue;
		GTK::Bitmap view(representation.bitmap, representation.scale);
		CachedBitmapDetail::addFiltered(*pixels, view.desaturated(grayFactor, alphaFactor), representation.scale);
	}
	UBitmap* result = CachedBitmapDetail::asSourceKind(*original, pixels);
	if(result)
		cache->store(key, original, result);
	return result;
}

UScaledBitmapPtr::UScaledBitmapPtr(UBitmap* source) : UCachedBitmapPtr(source)
{
	// Without a source the size stays 0 by 0, which getBitmapForScale answers with null.
	if(!source)
		return;
	if(auto* strip = castTo<UFilmStrip>(source))
	{
		width = strip->getFrameWidth();
		height = strip->getFrameHeight();
	}
	else
	{
		width = source->getWidth();
		height = source->getHeight();
	}
}

void UScaledBitmapPtr::setSize(int32 newWidth, int32 newHeight)
{
	if(newWidth == width && newHeight == height)
		return;
	width = newWidth;
	height = newHeight;
	// getBitmapForScale recognises a usable derived bitmap by its scale alone, so one of the old
	// size must be released here or it would be drawn again.
	if(UBitmapCache* cache = UBitmapCache::instance())
		cache->releaseProcessedBitmap(*this);
}

UBitmap* UScaledBitmapPtr::getBitmapForScale(double scale)
{
	// Written as !(scale > 0) so that a NaN scale is turned away too.
	if(!source || !source->isValid() || width <= 0 || height <= 0 || !(scale > 0))
		return nullptr;
	auto* strip = castTo<UFilmStrip>(source.get());
	int32 frames = strip ? strip->getFrameCount() : 1;
	int32 naturalWidth = strip ? strip->getFrameWidth() : source->getWidth();
	int32 naturalHeight = strip ? strip->getFrameHeight() : source->getHeight();
	if(scale == 1.0 && width == naturalWidth && height == naturalHeight)
		return source;
	if(derived && derivedScale == scale)
		return derived;
	UBitmapCache* cache = UBitmapCache::instance();
	if(!cache)
		return nullptr;
	cache->releaseProcessedBitmap(*this);
	// Sizes are checked in 64 bits: no skin asks for more pixels than a bitmap may hold.
	int64 totalHeight = int64(height) * frames;
	// Rounding up keeps a partly covered last pixel: width 33 at scale 1.5 is 49.5 and takes 50.
	// For a strip the height covers all frames, so 64 frames of 50 points take 4800 pixels at that
	// scale.
	double pixelWidth = std::ceil(width * scale), pixelHeight = std::ceil(double(totalHeight) * scale);
	if(totalHeight > INT32_MAX || pixelWidth > 32767 || pixelHeight > 32767)
		return nullptr;
	// Plain bitmaps go through the pool; a strip's pixels are held by the strip made over them.
	IPtr<UBitmap> pixels = strip ? IPtr<UBitmap>() : cache->takeFromPool(int32(pixelWidth), int32(pixelHeight), scale);
	// A pooled bitmap can still hold an earlier picture, which would show through transparent
	// parts of the new one.
	if(pixels)
		pixels->clearPixels();
	else
	{
		// create is given points and the scale, whereas the pool above is asked in pixels.
		pixels = owned(UBitmap::create(width, int32(totalHeight), scale));
		if(!pixels)
			return nullptr;
		if(!strip)
			cache->addToPool(pixels);
	}
	// The source rectangle is in the source's points and the target in pixels. A strip is scaled
	// in a single draw, all frames together.
	Rect from(0, 0, source->getWidth(), source->getHeight());
	Rect to(0, 0, int32(pixelWidth), int32(pixelHeight));
	pixels->drawFrom(source->getOriginalBitmap(), from, to, 0);
	derived = strip ? owned(source->createSameKind(pixels)) : pixels;
	if(!derived)
		return nullptr;
	derivedScale = scale;
	return derived;
}

} // namespace Quillmark
