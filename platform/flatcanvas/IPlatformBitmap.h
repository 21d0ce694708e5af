#pragma once
// Pixel bitmaps of the graphics library, their pixel access, and the factory's bitmap service
// with its optional copiers and its list of image codecs.

#include "base/FUnknown.h"
#include "platform/flatcanvas/GraphicsTypes.h"

namespace Quillmark {
class IList;
}

namespace Quillmark::Graphics {

// A lock on a bitmap's pixels, held until the access object is released.
class IPixelAccess : public FUnknown
{
public:
	SW_INTERFACE_IID(0xBB525465, 0xA9CC4CC9, 0x9C9C01E1, 0xDBBD6752)

	virtual int32 getFormat() = 0; // PixelFormat
	virtual int32 getBytesPerRow() = 0;
	// The first pixel of row y; null outside the bitmap.
	virtual uint8* getRow(int32 y) = 0;

protected:
	~IPixelAccess() = default;
};

class IPlatformBitmap : public FUnknown
{
public:
	SW_INTERFACE_IID(0xA815C3E4, 0xA7114CAD, 0x9EBF08FA, 0xC9A0D1C5)

	virtual void getPixelSize(double& width, double& height) = 0;
	// A LockMode; the access comes with one reference for the caller, null on failure.
	virtual IPixelAccess* lock(int32 mode) = 0;

protected:
	~IPlatformBitmap() = default;
};

// Asked for by interface on a platform bitmap.
class IPlatformBitmapOptions : public FUnknown
{
public:
	SW_INTERFACE_IID(0x5DAB96B5, 0x4580457D, 0x8151F092, 0x9E400261)

	virtual tresult setOption(int32 option) = 0;

protected:
	~IPlatformBitmapOptions() = default;
};

// One image file format the library reads and writes.
class IImageCodec : public FUnknown
{
public:
	SW_INTERFACE_IID(0xA177DBE8, 0xD5094F6B, 0xA465D833, 0x1B1B919B)

	// File name extension without the point, lower case.
	virtual const char8* getFileExtension() = 0;
	virtual const char8* getMimeType() = 0;

protected:
	~IImageCodec() = default;
};

// The factory's bitmap service.
class IHiDPIBitmapDrawing : public FUnknown
{
public:
	SW_INTERFACE_IID(0x3AD4705E, 0xC09B4F09, 0x8AFC07CC, 0xED50CFF6)

	// A cleared bitmap of the pixel size, with one reference for the caller; null when a side
	// is not a usable size.
	virtual IPlatformBitmap* createBitmap(double width, double height) = 0;
	// Appends one IImageCodec per format; 0 when the list was accepted.
	virtual tresult getImageCodecs(IList* list) = 0;

protected:
	~IHiDPIBitmapDrawing() = default;
};

// Asked for by interface on the bitmap service.
class IBitmapCopier : public FUnknown
{
public:
	SW_INTERFACE_IID(0xD06E79DD, 0x7B1D4243, 0x826D14DE, 0x86F9230A)

	// A new bitmap holding the pixel rectangle of the source (clipped to the source), with one
	// reference for the caller; null when nothing of the source is inside.
	virtual IPlatformBitmap* copyRect(IPlatformBitmap* source, const RectF& pixels) = 0;

protected:
	~IBitmapCopier() = default;
};

// Asked for by interface on the bitmap service.
class IPixelCopier : public FUnknown
{
public:
	SW_INTERFACE_IID(0x3EC49ABA, 0x50D94F32, 0xAB4649B9, 0xA6EB889E)

	// 0 when the pixels were copied; the two bitmaps must have the same pixel size.
	virtual tresult copyPixels(IPlatformBitmap* source, IPlatformBitmap* target) = 0;

protected:
	~IPixelCopier() = default;
};

} // namespace Quillmark::Graphics
