#pragma once
// Pictures read from streams through the installed graphics library: its decoder, and its
// image-size reader for sizes without decoding. Without a factory (or when the factory offers
// neither) nothing is read.

#include "platform/flatcanvas/IImageDecoder.h"

namespace Quillmark::GTK {

// A new platform bitmap of the stream's picture; null for unreadable or oversized data.
IPtr<Graphics::IPlatformBitmap> decodeBitmap(IBStream* stream);
// The factory's image-size reader, null when it has none.
IPtr<Graphics::IImageSizeReader> getImageSizeReader();

} // namespace Quillmark::GTK
