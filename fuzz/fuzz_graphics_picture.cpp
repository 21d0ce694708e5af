// Feeds outside bytes to the picture readers: the size reader of the graphics library, then its
// decoder, and what the framework does with a decoded picture (a counted bitmap, a film strip of
// a frame count taken from the data, a desaturated variant). Nothing may crash, overflow,
// allocate without bound or loop.
#include "files/FMemoryStream.h"
#include "fuzz/FuzzGraphics.h"
#include "graphics/UBitmapCache.h"
#include "graphics/UCachedBitmap.h"
#include "graphics/UFilmStrip.h"
#include "graphics/gtk/ImageDecoder.h"

#include <cstdint>

using namespace Quillmark;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if(!FuzzGraphics::installFactory())
		return 0;
	IPtr<FMemoryStream> stream = owned(new FMemoryStream);
	stream->writeRaw(data, int64(size));
	stream->rewind();
	if(IPtr<Graphics::IImageSizeReader> reader = GTK::getImageSizeReader())
	{
		int32 width = 0, height = 0;
		if(reader->readImageSize(stream, width, height) == Graphics::IImageSizeReader::kSizeRead &&
		   (width <= 0 || height <= 0))
			__builtin_trap();
		stream->rewind();
	}
	IPtr<Graphics::IPlatformBitmap> decoded = GTK::decodeBitmap(stream);
	if(!decoded)
		return 0;
	IPtr<UBitmap> bitmap = owned(new UBitmap(decoded, 1.0));
	int32 frames = size > 0 ? int32(int8_t(data[size - 1])) : 1;
	if(IPtr<UFilmStrip> strip = owned(UFilmStrip::create(bitmap, frames)))
	{
		if(strip->getFrameHeight() <= 0 || strip->getFrameRect(frames - 1).bottom > strip->getHeight())
			__builtin_trap();
	}
	IPtr<UBitmap> gray = owned(UCachedBitmap::getDesaturated(bitmap, 0.5f, 1.0f));
	gray = nullptr;
	bitmap = nullptr;
	if(UBitmapCache* cache = UBitmapCache::instance(false); cache && cache->countCached() != 0)
		__builtin_trap();
	return 0;
}
