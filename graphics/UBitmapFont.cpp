/*
 * Measures, wraps, shortens and draws text with glyphs cut from a bitmap sheet. create checks the
 * whole definition once, and the later methods rely on that without testing again. Drawing and
 * measuring share one path: layout splits the text into lines, widthOf sums the character widths,
 * and placeLine sets each line in the rectangle. Characters above 255 take their width and their
 * drawing from the outline font.
 */
#include "graphics/UBitmapFont.h"

#include "graphics/gtk/IDevice.h"
#include "graphics/gtk/PixelIterator.h"

#include <algorithm>

namespace Quillmark {

UBitmapFont* UBitmapFont::create(const Definition& definition)
{
	const UBitmap* sheet = definition.sheet;
	if(!sheet || !sheet->isValid() || definition.cellWidth <= 0 || definition.cellHeight <= 0)
		return nullptr;
	int32 count = int32(definition.widths.size());
	// The sum is the index past the last character: 224 widths from character 32 give 256 and
	// pass, 225 are refused.
	if(definition.firstCharacter < 0 || int64(definition.firstCharacter) + count > 256)
		return nullptr;
	// A part of a cell left over at the right edge is not counted: a sheet 100 wide with cells of
	// 16 has 6 columns. The test below also keeps the row count from dividing by zero.
	int32 columns = sheet->getWidth() / definition.cellWidth;
	if(columns < 1)
		return nullptr;
	// Every cell lies inside the sheet: nothing is ever read outside its pixels.
	int64 rows = (int64(count) + columns - 1) / columns;
	// Rows are rounded up, so a partly filled last row needs its full height: 20 characters in 6
	// columns take 4 rows.
	if(rows * definition.cellHeight > sheet->getHeight())
		return nullptr;
	for(int32 width : definition.widths)
		if(width < 0 || width > definition.cellWidth)
			return nullptr;
	return new UBitmapFont(definition);
}

int32 UBitmapFont::getCharacterWidth(char16 character) const
{
	if(character > 255)
	{
		if(!outline)
			return 0;
		char16 text[2] = {character, 0};
		return outline->getStringWidth(text);
	}
	int32 index = int32(character) - definition.firstCharacter;
	return index >= 0 && index < int32(definition.widths.size()) ? definition.widths[size_t(index)] : 0;
}

int32 UBitmapFont::widthOf(const std::u16string& text) const
{
	// Summed in 64 bits and capped, so that a very long text cannot wrap to a negative width.
	int64 width = 0;
	for(char16 character : text)
		width += getCharacterWidth(character);
	return int32(std::min<int64>(width, INT32_MAX));
}

int32 UBitmapFont::getStringWidth(const char16* text) const
{
	return text ? widthOf(text) : 0;
}

std::vector<std::u16string> UBitmapFont::layout(const char16* text, int32 width, int32 alignment) const
{
	std::u16string all(text ? text : u"");
	if(!(alignment & kMultiLine))
		return {all};
	std::vector<std::u16string> lines;
	std::u16string line;
	size_t position = 0;
	// position may equal the size after a trailing space; the last word is then empty and the loop
	// ends.
	while(position <= all.size())
	{
		size_t end = all.find(u' ', position);
		std::u16string word = all.substr(position, end == std::u16string::npos ? std::u16string::npos : end - position);
		std::u16string joined = line.empty() ? word : line + u' ' + word;
		// A word wider than the width still gets a line of its own, uncut. With glyphs 10 wide and
		// a width of 50, "one two three" becomes three lines, as "one two" already needs 70.
		if(!line.empty() && widthOf(joined) > width)
		{
			lines.push_back(line);
			line = word;
		}
		else
			line = joined;
		if(end == std::u16string::npos)
			break;
		position = end + 1;
	}
	// Added even when empty, so callers always get at least one line.
	lines.push_back(line);
	return lines;
}

Rect UBitmapFont::placeLine(int32 lineWidth, int32 top, const Rect& rect, int32 alignment, int32 margin) const
{
	int32 horizontal = alignment & kHorizontalMask;
	// The margin has no effect on centred text. For a rectangle from 0 to 100, a line of 30 and a
	// margin of 5, left alignment starts at 5, right at 65 and centred at 35.
	int32 left = horizontal == kLeft ? rect.left + margin
	             : horizontal == kRight ? rect.right - margin - lineWidth
	                                    : rect.left + (rect.getWidth() - lineWidth) / 2;
	return Rect(left, top, left + lineWidth, top + getHeight());
}

Rect UBitmapFont::getStringBounds(const char16* text, const Rect& rect, int32 alignment, int32 margin) const
{
	std::vector<std::u16string> lines = layout(text, rect.getWidth(), alignment);
	int32 height = getHeight() * int32(lines.size());
	// drawString uses the same formula, so the two must change together or the bounds no longer
	// match what is drawn.
	int32 top = (alignment & kTop) ? rect.top : (alignment & kBottom) ? rect.bottom - height
	                                                                   : rect.top + (rect.getHeight() - height) / 2;
	Rect bounds;
	for(size_t i = 0; i < lines.size(); i++)
	{
		Rect line = placeLine(widthOf(lines[i]), top + int32(i) * getHeight(), rect, alignment, margin);
		bounds = i == 0 ? line : Rect(std::min(bounds.left, line.left), bounds.top, std::max(bounds.right, line.right), line.bottom);
	}
	return bounds;
}

int32 UBitmapFont::getWrappedHeight(const char16* text, int32 width) const
{
	return getHeight() * int32(layout(text, width, kMultiLine).size());
}

void UBitmapFont::drawLine(const std::u16string& line, GTK::IDevice& device, Point origin) const
{
	int32 columns = definition.sheet->getWidth() / definition.cellWidth;
	for(char16 character : line)
	{
		int32 width = getCharacterWidth(character);
		if(character > 255)
		{
			if(outline && width > 0)
			{
				char16 text[2] = {character, 0};
				device.setFont(*outline);
				device.drawStringInRect(text, Rect(origin.x, origin.y, origin.x + width, origin.y + getHeight()),
				                        GTK::IDevice::kCenterV, 0);
			}
		}
		else if(width > 0)
		{
			// A width above 0 proves that the index lies within the widths, as getCharacterWidth
			// gives 0 elsewhere. With first character 32 and 16 columns, 'A' (65) has index 33:
			// column 1, row 2.
			int32 index = int32(character) - definition.firstCharacter;
			int32 column = index % columns, row = index / columns;
			Rect source(column * definition.cellWidth, row * definition.cellHeight,
			            column * definition.cellWidth + width, (row + 1) * definition.cellHeight);
			device.drawBitmap(definition.sheet, source,
			                  Rect(origin.x, origin.y, origin.x + width, origin.y + getHeight()), 0);
		}
		origin.x += width;
	}
}

void UBitmapFont::drawString(const char16* text, GTK::IDevice& device, const Rect& rect, int32 alignment, int32 margin,
                             int32) const
{
	if(!text || !*text)
		return;
	std::vector<std::u16string> lines = layout(text, rect.getWidth(), alignment);
	int32 height = getHeight() * int32(lines.size());
	int32 top = (alignment & kTop) ? rect.top : (alignment & kBottom) ? rect.bottom - height
	                                                                   : rect.top + (rect.getHeight() - height) / 2;
	for(size_t i = 0; i < lines.size(); i++)
	{
		Rect line = placeLine(widthOf(lines[i]), top + int32(i) * getHeight(), rect, alignment, margin);
		drawLine(lines[i], device, Point(line.left, line.top));
	}
}

bool UBitmapFont::shortenToWidth(String& text, int32 width) const
{
	std::u16string current(text.text16() ? text.text16() : u"");
	if(int32(current.size()) < kMinShortenLength || widthOf(current) <= width)
		return false;
	// Characters go from the middle, alternately from its left and its right side.
	std::u16string head = current.substr(0, current.size() / 2), tail = current.substr(current.size() / 2);
	bool fromHead = true;
	// "ABCDEFGH" is tried as "ABCD...EFGH", then "ABC...EFGH", then "ABC...FGH". When one side
	// runs out the other goes on shrinking, and if nothing fits, "..." alone remains.
	while(!head.empty() || !tail.empty())
	{
		if(widthOf(head + u"..." + tail) <= width)
			break;
		if((fromHead && !head.empty()) || tail.empty())
			head.pop_back();
		else
			tail.erase(0, 1);
		fromHead = !fromHead;
	}
	text.assign((head + u"..." + tail).c_str());
	return true;
}

bool UBitmapFont::hasTransparency() const
{
	// An empty optional means not yet computed, so a false answer is kept as well as a true one.
	if(transparent)
		return *transparent;
	bool found = false;
	for(int32 i = 0; !found && i < definition.sheet->getRepresentationCount(); i++)
	{
		GTK::BitmapRepresentation representation = definition.sheet->getRepresentation(i);
		if(!representation)
			continue;
		// The scan stops at the first pixel whose alpha is below 0xFF; a fully opaque sheet is
		// read to its end in every representation.
		for(GTK::PixelIterator it(representation.bitmap, Graphics::kLockRead); it.isValid() && !found; it.next())
			found = it.alpha() != 0xFF;
	}
	transparent = found;
	return found;
}

} // namespace Quillmark
