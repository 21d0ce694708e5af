/*
 * Converts between UTF-16 units and UTF-8 and maps positions between units and characters. Both
 * directions depend on one pairing rule, a lead directly followed by a trail: such a pair is one
 * character, and each other unit is one character by itself. Because the encoder writes exactly
 * one U+FFFD for each unit it cannot keep, positions counted on the units match the characters GTK
 * sees.
 */
#include "platform/gtk3/Gtk3TextUnits.h"

#include <algorithm>

namespace Quillmark::UI::Platform::Gtk3 {

namespace Gtk3TextUnitsDetail {

bool isLead(char16 unit)
{
	return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isTrail(char16 unit)
{
	return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The caller passes a valid code point. U+20AC, for example, takes the three-byte branch and
// becomes E2 82 AC.
void appendUtf8(std::string& out, uint32 code)
{
	if(code < 0x80)
		out += char(code);
	else if(code < 0x800)
	{
		out += char(0xC0 | (code >> 6));
		out += char(0x80 | (code & 0x3F));
	}
	else if(code < 0x10000)
	{
		out += char(0xE0 | (code >> 12));
		out += char(0x80 | ((code >> 6) & 0x3F));
		out += char(0x80 | (code & 0x3F));
	}
	else
	{
		out += char(0xF0 | (code >> 18));
		out += char(0x80 | ((code >> 12) & 0x3F));
		out += char(0x80 | ((code >> 6) & 0x3F));
		out += char(0x80 | (code & 0x3F));
	}
}

void appendUnits(std::u16string& out, uint32 code)
{
	if(code < 0x10000)
		out += char16(code);
	else
	{
		// The remaining 20 bits are split ten and ten: U+1F600 leaves 0xF600, which gives D83D and
		// DE00.
		code -= 0x10000;
		out += char16(0xD800 + (code >> 10));
		out += char16(0xDC00 + (code & 0x3FF));
	}
}

// A pair starts at `index`: a lead followed by a trail.
bool pairAt(const std::u16string& text, size_t index)
{
	return index + 1 < text.size() && isLead(text[index]) && isTrail(text[index + 1]);
}

} // namespace Gtk3TextUnitsDetail

using namespace Gtk3TextUnitsDetail;

std::string utf8FromUnits(const char16* text, size_t count)
{
	std::string out;
	utf8FromUnitsInto(out, text, count);
	return out;
}

void utf8FromUnitsInto(std::string& out, const char16* text, size_t count)
{
	out.clear();
	if(!text)
		return;
	out.reserve(count);
	for(size_t i = 0; i < count; i++)
	{
		const char16 unit = text[i];
		if(isLead(unit) && i + 1 < count && isTrail(text[i + 1]))
		{
			appendUtf8(out, 0x10000 + ((uint32(unit) - 0xD800) << 10) + (uint32(text[i + 1]) - 0xDC00));
			i++;
		}
		else if(isLead(unit) || isTrail(unit) || unit == 0)
			appendUtf8(out, 0xFFFD);
		else
			appendUtf8(out, unit);
	}
}

std::u16string unitsFromUtf8(const char* text, size_t length)
{
	std::u16string out;
	if(!text)
		return out;
	// The byte count is an upper bound for the units, since even a four-byte sequence yields only
	// two.
	out.reserve(length);
	const auto* bytes = reinterpret_cast<const unsigned char*>(text);
	size_t i = 0;
	while(i < length)
	{
		const unsigned char first = bytes[i];
		int extra = 0;
		uint32 code = 0;
		uint32 least = 0;
		if(first < 0x80)
			code = first;
		else if(first >= 0xC2 && first <= 0xDF)
			extra = 1, code = first & 0x1F, least = 0x80;
		else if(first >= 0xE0 && first <= 0xEF)
			extra = 2, code = first & 0x0F, least = 0x800;
		else if(first >= 0xF0 && first <= 0xF4)
			extra = 3, code = first & 0x07, least = 0x10000;
		else
		{
			out += char16(0xFFFD);
			i++;
			continue;
		}
		bool valid = true;
		for(int k = 1; valid && k <= extra; k++)
		{
			if(i + size_t(k) >= length || (bytes[i + k] & 0xC0) != 0x80)
				valid = false;
			else
				code = (code << 6) | (bytes[i + k] & 0x3F);
		}
		// The smallest allowed code rejects overlong forms: E0 80 80 decodes to 0, below 0x800.
		if(!valid || code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
		{
			out += char16(0xFFFD);
			// Only the first byte is skipped and decoding resumes at the next, so E2 82 41 gives
			// two U+FFFD and then A.
			i++;
			continue;
		}
		appendUnits(out, code);
		i += size_t(extra) + 1;
	}
	return out;
}

int64 characterOfUnit(const std::u16string& text, uint64 unit, bool roundUp)
{
	const size_t end = size_t(std::min<uint64>(unit, text.size()));
	int64 characters = 0;
	size_t i = 0;
	while(i < end)
	{
		if(pairAt(text, i))
		{
			// The position splits this pair. With the units a, D83D, DE00, b, unit 2 gives
			// character 1, or 2 when rounding up.
			if(i + 1 == end)
				return characters + (roundUp ? 1 : 0);
			i += 2;
		}
		else
			i++;
		characters++;
	}
	return characters;
}

// A negative offset gives 0. In the units a, D83D, DE00, b, character 2 is at unit 3.
int64 unitOfCharacter(const std::u16string& text, int64 character)
{
	size_t i = 0;
	for(int64 counted = 0; counted < character && i < text.size(); counted++)
		i += pairAt(text, i) ? 2 : 1;
	return int64(i);
}

int64 characterCount(const std::u16string& text)
{
	// The end of the text cannot split a pair, so the rounding flag has no effect here.
	return characterOfUnit(text, text.size(), false);
}

} // namespace Quillmark::UI::Platform::Gtk3
