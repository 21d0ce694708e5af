/*
 * Queries the installed factory for its picture interfaces on each call, keeping neither, so a
 * change of factory takes effect at once and callers own what they receive.
 */
#include "graphics/gtk/ImageDecoder.h"

#include "graphics/gtk/HiDPIBitmapDrawing.h"

namespace Quillmark::GTK {

IPtr<Graphics::IPlatformBitmap> decodeBitmap(IBStream* stream)
{
	if(!stream)
		return {};
	IPtr<Graphics::IImageDecoder> decoder = queryInterfaceOf<Graphics::IImageDecoder>(getHiDPIBitmapDrawing());
	if(!decoder)
		return {};
	return owned(decoder->createBitmapFromStream(stream));
}

IPtr<Graphics::IImageSizeReader> getImageSizeReader()
{
	return queryInterfaceOf<Graphics::IImageSizeReader>(getHiDPIBitmapDrawing());
}

} // namespace Quillmark::GTK
