#pragma once
// A text of the skin: kept as its 8-bit bytes, with the UTF-16 form built on first use.

#include "base/Types.h"

#include <string>

namespace Quillmark {

class SkinString
{
public:
	SkinString() = default;
	explicit SkinString(const char8* text, bool eightBitMode = false) { assign(text, eightBitMode); }

	// With eightBitMode each byte becomes one unit; else the bytes are read as UTF-8.
	void assign(const char8* text, bool eightBitMode = false);
	void clear();

	const char8* getText8() const { return text8.c_str(); }
	const char16* getUtf16() const;
	bool isEmpty() const { return text8.empty(); }
	bool isEightBitMode() const { return eightBit; }

private:
	std::string text8;
	mutable std::u16string text16;
	mutable bool converted = false;
	bool eightBit = false;
};

} // namespace Quillmark
