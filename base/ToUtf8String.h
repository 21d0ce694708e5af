#pragma once
// UTF-8 forms of framework and UTF-16 texts.

#include "base/String.h"

#include <string>
#include <string_view>

namespace Quillmark {

// Empty for a count of 0 and for units that are not valid UTF-16 (an unpaired surrogate).
std::string utf16ToUtf8(const char16* text, size_t count);
// The same appended to the text, for writers that convert many texts into one buffer; for units
// that are not valid UTF-16 nothing is appended and the answer is false.
bool appendUtf16AsUtf8(std::string& out, const char16* text, size_t count);
// A wide string through utf16ToUtf8 over its whole length; an 8-bit one byte for byte, its
// code page unchanged.
std::string toUtf8String(const String& text);
// The same as a view, for readers that only look at the text: of the text's own bytes when it is
// 8-bit, else of `scratch`, which then holds the conversion. Valid while both stay as they are.
std::string_view toUtf8View(const String& text, std::string& scratch);

} // namespace Quillmark
