#include "gui/skin/SkinString.h"

#include "base/StringConvert.h"

namespace Quillmark {

void SkinString::assign(const char8* text, bool eightBitMode)
{
	text8.assign(text ? text : "");
	text16.clear();
	converted = false;
	eightBit = eightBitMode;
}

void SkinString::clear()
{
	assign(nullptr);
}

const char16* SkinString::getUtf16() const
{
	if(!converted)
	{
		text16.clear();
		if(eightBit)
		{
			for(unsigned char c : text8)
				text16.push_back(static_cast<char16>(c));
		}
		else
			StringConvert::toUtf16(text8.data(), text8.size(), kCP_UTF8, text16);
		converted = true;
	}
	return text16.c_str();
}

} // namespace Quillmark
