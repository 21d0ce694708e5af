#include "graphics/gtk/PixelIterator.h"

#include "graphics/gtk/Rounding.h"

namespace Quillmark::GTK {

PixelIterator::PixelIterator(Graphics::IPlatformBitmap* platformBitmap, int32 lockMode) : bitmap(platformBitmap)
{
	if(!bitmap)
		return;
	double w = 0, h = 0;
	bitmap->getPixelSize(w, h);
	width = saturatingInt32(w);
	height = saturatingInt32(h);
	access = owned(bitmap->lock(lockMode));
	if(access)
		format = access->getFormat();
	// The channel offsets of each format; an unknown format keeps those of format 3.
	static constexpr int32 kOffsets[4][4] = {{1, 2, 3, 0}, {0, 1, 2, 3}, {3, 2, 1, 0}, {2, 1, 0, 3}};
	if(format >= 0 && format <= 3)
	{
		redOffset = kOffsets[format][0];
		greenOffset = kOffsets[format][1];
		blueOffset = kOffsets[format][2];
		alphaOffset = kOffsets[format][3];
	}
	if(width > 0 && height > 0 && access)
		pixel = access->getRow(0);
}

PixelIterator::~PixelIterator()
{
	access.reset(); // ends the lock before the bitmap goes
	bitmap.reset();
}

void PixelIterator::next()
{
	if(!pixel)
		return;
	if(int32(++column) < width)
	{
		pixel += 4;
		return;
	}
	column = 0;
	if(int32(++row) >= height)
	{
		pixel = nullptr;
		return;
	}
	pixel = access->getRow(int32(row));
}

uint8* PixelIterator::rowFromStart(int32 y) const
{
	uint8* first = rowStart(0);
	return first ? first + ptrdiff_t(y) * getBytesPerRow() : nullptr;
}

} // namespace Quillmark::GTK
