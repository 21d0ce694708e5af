#include "graphics/UFormatString.h"

#include "graphics/gtk/IDevice.h"

#include <algorithm>

namespace Quillmark {

namespace FormatStringDetail {

const std::u16string kEllipsis = u"...";

int32 widthOf(const GTK::Font& font, const std::u16string& text)
{
	return text.empty() ? 0 : font.getStringWidth(text.c_str());
}

std::vector<std::u16string> splitParagraphs(const char16* text)
{
	std::vector<std::u16string> paragraphs(1);
	for(const char16* c = text; c && *c; c++)
	{
		if(*c == u'\r' || *c == u'\n')
		{
			if(*c == u'\r' && c[1] == u'\n')
				c++;
			paragraphs.emplace_back();
		}
		else
			paragraphs.back().push_back(*c);
	}
	return paragraphs;
}

// The longest start of the text that fits the width (by characters); at least one character
// when asked, so that wrapping always moves on.
size_t fittingPrefix(const GTK::Font& font, const std::u16string& text, int32 width, bool atLeastOne)
{
	size_t low = 0, high = text.size();
	while(low < high)
	{
		size_t middle = (low + high + 1) / 2;
		if(widthOf(font, text.substr(0, middle)) <= width)
			low = middle;
		else
			high = middle - 1;
	}
	return atLeastOne ? std::max<size_t>(low, text.empty() ? 0 : 1) : low;
}

void wrapParagraph(const GTK::Font& font, std::u16string paragraph, int32 width, std::vector<std::u16string>& lines)
{
	size_t before = lines.size();
	while(width > 0 && widthOf(font, paragraph) > width)
	{
		size_t fits = fittingPrefix(font, paragraph, width, true);
		// Break after the last space inside what fits; a word wider than the line is broken.
		size_t space = paragraph.rfind(u' ', fits);
		size_t cut = space != std::u16string::npos && space > 0 && space <= fits ? space : fits;
		std::u16string line = paragraph.substr(0, cut);
		while(!line.empty() && line.back() == u' ')
			line.pop_back();
		size_t next = cut;
		while(next < paragraph.size() && paragraph[next] == u' ')
			next++;
		if(line.empty() && next == cut)
			break;
		lines.push_back(line);
		paragraph.erase(0, next);
	}
	// An empty paragraph is an empty line; what a break used up whole leaves none.
	if(!paragraph.empty() || lines.size() == before)
		lines.push_back(paragraph);
}

void trimEnd(std::u16string& text)
{
	while(!text.empty() && text.back() == u' ')
		text.pop_back();
}

} // namespace FormatStringDetail

UFormatString::UFormatString(const char16* text, int32 width, const GTK::Font& font)
: font(font), lineHeight(font.getMetrics().height)
{
	for(std::u16string& paragraph : FormatStringDetail::splitParagraphs(text))
		FormatStringDetail::wrapParagraph(font, std::move(paragraph), width, lines);
	for(const std::u16string& line : lines)
		widest = std::max(widest, FormatStringDetail::widthOf(font, line));
}

void UFormatString::draw(GTK::IDevice& device, const Rect& rect, int32 alignment) const
{
	if(lines.empty() || lineHeight <= 0 || rect.isEmpty())
		return;
	int32 shown = std::clamp(rect.getHeight() / lineHeight, 1, getLineCount());
	int32 height = shown * lineHeight;
	int32 top = (alignment & kTop) ? rect.top : (alignment & kBottom) ? rect.bottom - height
	                                                                   : rect.top + (rect.getHeight() - height) / 2;
	uint32 flags = (alignment & kLeft)    ? 0u
	               : (alignment & kRight) ? uint32(GTK::IDevice::kRight)
	                                      : uint32(GTK::IDevice::kCenterH);
	device.setFont(font);
	for(int32 i = 0; i < shown; i++)
	{
		std::u16string text = lines[size_t(i)];
		if(i == shown - 1 && shown < getLineCount())
		{
			// More text follows than the rectangle shows.
			FormatStringDetail::trimEnd(text);
			text += FormatStringDetail::kEllipsis;
		}
		String line(text.c_str());
		if(FormatStringDetail::widthOf(font, text) > rect.getWidth())
			shortenString(line, rect.getWidth(), font, kCutTrimmed);
		Rect lineRect(rect.left, top + i * lineHeight, rect.right, top + (i + 1) * lineHeight);
		device.drawStringInRect(line.text16(), lineRect, flags | GTK::IDevice::kCenterV, 0);
	}
}

void UFormatString::drawString(GTK::IDevice& device, const char16* text, const Rect& rect, const GTK::Font& font,
                               int32 alignment)
{
	UFormatString(text, rect.getWidth(), font).draw(device, rect, alignment);
}

void UFormatString::layoutLines(const char16* text, const GTK::Font& font, int32& widest, int32& height)
{
	UFormatString layout(text, 0, font);
	widest = layout.getWidestLine();
	height = layout.getHeight();
}

int32 UFormatString::measureHeight(const char16* text, int32 width, const GTK::Font& font)
{
	return UFormatString(text, width, font).getHeight();
}

bool UFormatString::shortenString(String& text, int32 width, const GTK::Font& font, int32 mode)
{
	using namespace FormatStringDetail;
	std::u16string original(text.text16() ? text.text16() : u"");
	if(widthOf(font, original) <= width)
		return false;
	if(mode == kAutomatic)
		mode = width < kAutomaticNarrowWidth ? kNarrow : kCutWords;
	int32 room = width - widthOf(font, kEllipsis);
	std::u16string result;
	if(room < 0 && mode == kNarrow)
	{
		// Not even the dots fit: as many of them as do.
		result = kEllipsis.substr(0, fittingPrefix(font, kEllipsis, width, false));
	}
	else
	{
		size_t keep = room < 0 ? 0 : fittingPrefix(font, original, room, false);
		if(mode == kKeepFirst)
			keep = std::max<size_t>(keep, 1);
		std::u16string start = original.substr(0, keep);
		if(mode == kCutWords)
		{
			size_t space = start.rfind(u' ');
			// Only when the next character starts a new word does the cut fall between words.
			bool wordEnds = keep < original.size() && original[keep] == u' ';
			if(!wordEnds && space != std::u16string::npos && space > 0)
				start.erase(space);
		}
		if(mode != kCutCharacters)
			trimEnd(start);
		result = start + kEllipsis;
	}
	text.assign(result.c_str());
	return true;
}

namespace FormatStringDetail {

// The text with characters taken out of its middle so that it fits (a text that fits stays):
// as many as fit, the start getting the extra one; "..." alone (or as many of its dots as fit)
// when nothing else does.
std::u16string middleCut(const GTK::Font& font, const std::u16string& text, int32 width)
{
	if(widthOf(font, text) <= width)
		return text;
	const int32 room = width - widthOf(font, kEllipsis);
	if(room < 0)
		return kEllipsis.substr(0, fittingPrefix(font, kEllipsis, width, false));
	auto cut = [&text](size_t kept) {
		const size_t tail = kept / 2, head = kept - tail;
		return text.substr(0, head) + kEllipsis + text.substr(text.size() - tail);
	};
	size_t low = 0, high = text.size();
	while(low < high)
	{
		const size_t middle = (low + high + 1) / 2;
		if(widthOf(font, cut(middle)) <= width)
			low = middle;
		else
			high = middle - 1;
	}
	return cut(low);
}

} // namespace FormatStringDetail

bool UFormatString::shortenPath(String& text, int32 width, const GTK::Font& font)
{
	using namespace FormatStringDetail;
	const std::u16string original(text.text16() ? text.text16() : u"");
	if(widthOf(font, original) <= width)
		return false;
	// The file name is what follows the last separator that has something after it.
	size_t end = original.size();
	while(end > 0 && original[end - 1] == u'/')
		end--;
	const size_t separator = end > 0 ? original.rfind(u'/', end - 1) : std::u16string::npos;
	std::u16string result;
	if(separator == std::u16string::npos || separator == 0)
		result = middleCut(font, original, width);
	else
	{
		const std::u16string name = original.substr(separator);
		const int32 room = width - widthOf(font, kEllipsis + name);
		if(room >= 0)
			result = original.substr(0, fittingPrefix(font, original.substr(0, separator), room, false)) + kEllipsis + name;
		else
			result = middleCut(font, name.substr(1), width);
	}
	text.assign(result.c_str());
	return true;
}

bool UFormatString::shortenString(String& text, const Rect& rect, GTK::IDevice& device, int32 mode)
{
	return shortenString(text, rect.getWidth(), device.getFont(), mode);
}

} // namespace Quillmark
