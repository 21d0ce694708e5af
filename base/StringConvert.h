#pragma once
// Conversions of text ranges between code pages and UTF-16, shared by the string classes.

#include "base/ConstString.h"

#include <string>

namespace Quillmark::StringConvert {

// Decodes `length` bytes (stopping early at a 0 byte) from the code page; false when the bytes
// are not valid in it.
bool toUtf16(const char8* bytes, size_t length, uint32 codePage, std::u16string& out);
// Encodes `length` units (stopping early at a 0 unit); a character the code page cannot
// represent becomes "?".
bool toCodePage(const char16* units, size_t length, uint32 codePage, std::string& out);

// A 0-terminated UTF-16 copy of a view's text (converting 8-bit text with code page 0).
bool wideCopy(const ConstString& text, std::u16string& out);

} // namespace Quillmark::StringConvert
