#pragma once
// Shortening a one-line text until it fits a width: an ellipsis in place of the end, digits
// dropped from the end of a number, or the number kept whole behind a shortened head.

#include "base/String.h"

namespace Quillmark::GTK {
class Font;
}

namespace Quillmark::AppUI::Strings {

// Answers the output's width in pixels; an overflow of up to 2 pixels keeps the whole text and
// answers the given width.
int32 shortenText(const String& text, const GTK::Font& font, int32 width, String& output);
// The whole text, "," read as "." and surrounding blanks ignored, is a number.
bool isNumericText(const String& text);

} // namespace Quillmark::AppUI::Strings
