#pragma once
// The factory's picture decoder and image-size reader: PNG through Cairo, with the header
// checked against the library's bounds before anything is decoded.

#include "platform/flatcanvas/IImageDecoder.h"
#include "platform/flatcanvas/src/Counted.h"

namespace Quillmark::Graphics::FlatCanvas {

// The most encoded bytes read from one stream.
constexpr int64 kMaxEncodedBytes = int64(256) << 20;
// The most pixels of one decoded picture (8192 × 8192).
constexpr int64 kMaxDecodedPixels = int64(1) << 26;

IPlatformBitmap* decodeBitmap(IBStream* stream);
tresult readImageSize(IBStream* stream, int32& width, int32& height);

} // namespace Quillmark::Graphics::FlatCanvas
