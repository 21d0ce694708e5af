#include "base/ToUtf8String.h"

namespace Quillmark {

bool appendUtf16AsUtf8(std::string& out, const char16* text, size_t count)
{
	if(!text || count == 0)
		return true;
	const size_t start = out.size();
	out.reserve(start + count * 3);
	for(size_t i = 0; i < count; i++)
	{
		uint32 code = text[i];
		if(code >= 0xD800 && code <= 0xDBFF)
		{
			if(i + 1 >= count || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF)
			{
				out.resize(start);
				return false;
			}
			code = 0x10000 + ((code - 0xD800) << 10) + (uint32(text[i + 1]) - 0xDC00);
			i++;
		}
		else if(code >= 0xDC00 && code <= 0xDFFF)
		{
			out.resize(start);
			return false;
		}
		if(code < 0x80)
			out.push_back(char(code));
		else if(code < 0x800)
		{
			out.push_back(char(0xC0 | (code >> 6)));
			out.push_back(char(0x80 | (code & 0x3F)));
		}
		else if(code < 0x10000)
		{
			out.push_back(char(0xE0 | (code >> 12)));
			out.push_back(char(0x80 | ((code >> 6) & 0x3F)));
			out.push_back(char(0x80 | (code & 0x3F)));
		}
		else
		{
			out.push_back(char(0xF0 | (code >> 18)));
			out.push_back(char(0x80 | ((code >> 12) & 0x3F)));
			out.push_back(char(0x80 | ((code >> 6) & 0x3F)));
			out.push_back(char(0x80 | (code & 0x3F)));
		}
	}
	return true;
}

std::string utf16ToUtf8(const char16* text, size_t count)
{
	std::string out;
	appendUtf16AsUtf8(out, text, count);
	return out;
}

std::string_view toUtf8View(const String& text, std::string& scratch)
{
	if(text.isWideString())
	{
		scratch = utf16ToUtf8(text.text16(), size_t(text.length()));
		return scratch;
	}
	const char8* bytes = text.text8();
	return bytes ? std::string_view(bytes, size_t(text.length())) : std::string_view();
}

std::string toUtf8String(const String& text)
{
	if(text.isWideString())
		return utf16ToUtf8(text.text16(), size_t(text.length()));
	const char8* bytes = text.text8();
	return bytes ? std::string(bytes, size_t(text.length())) : std::string();
}

} // namespace Quillmark
