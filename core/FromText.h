#pragma once
// Parsers of the basic value types from text views. Each trims white space (" \n\r\t"),
// converts, moves the view's start past what it used and reports success; the target is
// written only on success, except that the integer parsers write 0 when no digit is found.

#include "base/Types.h"
#include "core/String.h"
#include "core/StringView.h"

#include <vector>

namespace Quillmark::Core {

// "0", "1", "true" or "false" at the start, letter case ignored.
bool fromText(StringView& text, bool& value);
// Decimal digits read into the target's width; the result wraps, it is not range-checked.
bool fromText(StringView& text, uint8& value);
bool fromText(StringView& text, uint16& value);
bool fromText(StringView& text, uint32& value);
bool fromText(StringView& text, uint64& value);
// An optional "-", then decimal digits; the result wraps as above.
bool fromText(StringView& text, int8& value);
bool fromText(StringView& text, int16& value);
bool fromText(StringView& text, int32& value);
bool fromText(StringView& text, int64& value);
// The C library's conversion in the C locale.
bool fromText(StringView& text, float& value);
bool fromText(StringView& text, double& value);
// The trimmed text; always succeeds.
bool fromText(StringView& text, String& value);

// The same parsers over a pointer and a length.
template <class T>
bool fromText(const char8* text, size_t length, T& value)
{
	StringView view(text, length);
	return fromText(view, value);
}

// The pieces between the separators, in order; an empty text gives one empty piece unless
// empty pieces are skipped.
std::vector<StringView> splitText(StringView text, char8 separator, bool skipEmpty);
std::vector<StringView> splitAtChar(StringView text, char8 separator, bool dropEmpty);
// Copies of the pieces between any of the delimiter characters; an empty text gives one empty
// piece unless empty pieces are skipped.
std::vector<String> splitText(const String& text, const String& delimiters, bool skipEmpty);

} // namespace Quillmark::Core
