#pragma once
// Walks the pixels of a platform bitmap row by row under one lock, with the channel offsets of
// the bitmap's pixel format. The lock ends with the iterator.

#include "platform/flatcanvas/IPlatformBitmap.h"

namespace Quillmark::GTK {

class PixelIterator
{
public:
	PixelIterator(Graphics::IPlatformBitmap* bitmap, int32 lockMode);
	PixelIterator(const PixelIterator&) = delete;
	PixelIterator& operator=(const PixelIterator&) = delete;
	~PixelIterator();

	// False once the walk has passed the last pixel (or when there is none).
	bool isValid() const { return pixel != nullptr; }
	void next();

	uint8& red() const { return pixel[redOffset]; }
	uint8& green() const { return pixel[greenOffset]; }
	uint8& blue() const { return pixel[blueOffset]; }
	uint8& alpha() const { return pixel[alphaOffset]; }
	uint8* current() const { return pixel; }
	uint32 getX() const { return column; }
	uint32 getY() const { return row; }
	int32 getWidth() const { return width; }
	int32 getHeight() const { return height; }
	int32 getFormat() const { return format; }
	int32 getBytesPerRow() const { return access ? access->getBytesPerRow() : 0; }
	// Row y's first pixel as the pixel access reports it.
	uint8* rowStart(int32 y) const { return access ? access->getRow(y) : nullptr; }
	// Row y addressed from row 0 by the row length.
	uint8* rowFromStart(int32 y) const;

	int32 redOffset = 2, greenOffset = 1, blueOffset = 0, alphaOffset = 3;

private:
	IPtr<Graphics::IPlatformBitmap> bitmap;
	IPtr<Graphics::IPixelAccess> access;
	int32 width = 0;
	int32 height = 0;
	int32 format = Graphics::kPixelBGRA;
	uint32 column = 0;
	uint32 row = 0;
	uint8* pixel = nullptr;
};

} // namespace Quillmark::GTK
