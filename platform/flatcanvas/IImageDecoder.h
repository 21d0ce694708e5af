#pragma once
// Pictures read from streams: the factory's decoder and its image-size reader, both asked for
// by interface on the factory. Encoded data is outside input: whatever a stream holds, the
// answer is a bitmap or null, and no picture makes the library allocate more than its bounds
// (docs/GRAPHICS.md).

#include "base/IBStream.h"
#include "platform/flatcanvas/IPlatformBitmap.h"

namespace Quillmark::Graphics {

class IImageDecoder : public FUnknown
{
public:
	SW_INTERFACE_IID(0x352515EE, 0x83724854, 0xB8726AE8, 0x00F4828D)

	// A new bitmap of the picture that the stream holds from its current position on, with
	// one reference for the caller; null for data the library cannot read or that is too large.
	virtual IPlatformBitmap* createBitmapFromStream(IBStream* stream) = 0;

protected:
	~IImageDecoder() = default;
};

class IImageSizeReader : public FUnknown
{
public:
	SW_INTERFACE_IID(0x609092DE, 0x1E93462B, 0xBDC51C4A, 0x5EF75243)

	enum Result : int32
	{
		kSizeRead = 0,
		kSizeUnreadable = 1,
		// The size is known only after decoding (a format whose header this reader does not read).
		kSizeNeedsDecoding = 3
	};

	// The pixel size from the picture's header, without decoding the picture.
	virtual tresult readImageSize(IBStream* stream, int32& width, int32& height) = 0;

protected:
	~IImageSizeReader() = default;
};

} // namespace Quillmark::Graphics
