#pragma once
// Texts cross the platform seam as UTF-16 units; GTK keeps UTF-8 and counts positions in
// characters. These convert both ways: a unit that is not valid UTF-16 (an unpaired
// surrogate) becomes U+FFFD in GTK and is counted back as one unit, and a position inside a
// surrogate pair moves outwards to the nearer edge of the pair that keeps the range whole.
// Plain functions over strings, usable without a display.

#include "base/Types.h"

#include <string>

namespace Quillmark::UI::Platform::Gtk3 {

// UTF-8 of `count` units; unpaired surrogates (and U+0000, which GTK's texts cannot hold)
// become U+FFFD.
std::string utf8FromUnits(const char16* text, size_t count);
// The same into `out` (replacing what it held, keeping its storage).
void utf8FromUnitsInto(std::string& out, const char16* text, size_t count);
// UTF-16 units of UTF-8 text; invalid bytes become U+FFFD.
std::u16string unitsFromUtf8(const char* text, size_t length);

// The character offset of a unit position of the text, clamped to the text. A position
// between the two units of a pair moves to the pair's start, or to its end with `roundUp`.
int64 characterOfUnit(const std::u16string& text, uint64 unit, bool roundUp);
// The unit position of a character offset, clamped to the text.
int64 unitOfCharacter(const std::u16string& text, int64 character);
// The number of characters (code points) of the units.
int64 characterCount(const std::u16string& text);

} // namespace Quillmark::UI::Platform::Gtk3
