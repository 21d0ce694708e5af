#pragma once
// Bitmaps the bitmap views' tests draw themselves: solid ones, ones of stacked bands, a
// collection whose every index has a colour of its own, and a small bitmap font.

#include "graphics/UBitmap.h"
#include "graphics/UBitmapCollection.h"
#include "graphics/UBitmapFont.h"
#include "graphics/gtk/Brush.h"
#include "graphics/gtk/Offscreen.h"

#include <vector>

namespace Quillmark::BitmapViewTesting {

// Rows of equal height, top to bottom (or columns, left to right), in the colours given.
inline IPtr<UBitmap> bands(int32 width, int32 height, const std::vector<uint32>& colours, bool sideBySide = false)
{
	IPtr<UBitmap> bitmap = owned(UBitmap::create(width, height, 1.0));
	if(!bitmap || colours.empty())
		return bitmap;
	auto device = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(bitmap.get()));
	const int32 count = int32(colours.size());
	for(int32 i = 0; i < count; i++)
	{
		device->setBrush(GTK::Brush(GTK::Color(colours[size_t(i)])));
		if(sideBySide)
			device->fillRect(Rect(width * i / count, 0, width * (i + 1) / count, height));
		else
			device->fillRect(Rect(0, height * i / count, width, height * (i + 1) / count));
	}
	return bitmap;
}

inline IPtr<UBitmap> solid(int32 width, int32 height, uint32 colour)
{
	return bands(width, height, {colour});
}

// The colour of index i of a test collection.
constexpr uint32 indexColour(int32 index)
{
	return 0xFF000000u | uint32(0x10 + index * 0x0F) << 16 | uint32(0x80 + index * 3) << 8 | uint32(0xF0 - index * 9);
}

// One solid bitmap per size, index i in indexColour(i).
inline IPtr<UBitmapCollection> collection(const std::vector<Point>& sizes)
{
	IPtr<UBitmapCollection> made = owned(new UBitmapCollection);
	for(size_t i = 0; i < sizes.size(); i++)
		made->addBitmap(solid(sizes[i].x, sizes[i].y, indexColour(int32(i))).get());
	return made;
}

// Characters from ' ' to '~' in cells of 8 x 10, each `width` wide and filled in the colour.
inline IPtr<UBitmapFont> glyphFont(uint32 colour, int32 width = 6)
{
	constexpr int32 kColumns = 16, kFirst = 32, kCount = 95;
	IPtr<UBitmap> sheet = owned(UBitmap::create(kColumns * 8, ((kCount + kColumns - 1) / kColumns) * 10, 1.0));
	if(!sheet)
		return {};
	{
		auto device = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(sheet.get()));
		device->setBrush(GTK::Brush(GTK::Color(colour)));
		for(int32 i = 0; i < kCount; i++)
			device->fillRect(Rect((i % kColumns) * 8, (i / kColumns) * 10, (i % kColumns) * 8 + width, (i / kColumns) * 10 + 10));
	}
	UBitmapFont::Definition definition;
	definition.sheet = sheet;
	definition.cellWidth = 8;
	definition.cellHeight = 10;
	definition.firstCharacter = kFirst;
	definition.widths.assign(kCount, width);
	return owned(UBitmapFont::create(definition));
}

} // namespace Quillmark::BitmapViewTesting
