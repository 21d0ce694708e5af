#pragma once
// The notations of skin attributes: keyword flags and values, justification, number lists,
// booleans and colours.

#include "base/Types.h"

#include <string>

namespace Quillmark {

namespace GTK {
class Color;
}

// One entry of a keyword table; tables end with an entry whose keyword is null.
struct SkinKeyword
{
	const char8* keyword;
	int32 value;
};

// "*" in number lists: no limit.
constexpr int32 kSkinUnboundedInt = 2147483647;
constexpr double kSkinUnboundedDouble = 2147483647.0;

// The OR of the values of every table keyword that occurs in the text as a whole word (no
// letter or "-" beside it); words are separated by blanks or "|". False (and 0) for a null or
// empty text.
bool parseKeywordFlags(const char8* text, const SkinKeyword* table, int32& flags);
// The value of the first keyword equal to the whole text (blanks around it ignored).
bool parseKeywordValue(const char8* text, const SkinKeyword* table, int32& value);
// The keywords whose bits are all set, in table order, joined by "|", as skins write style
// keywords; each bit is named once.
void formatKeywordFlags(int32 flags, const SkinKeyword* table, std::string& out);
bool formatKeywordValue(int32 value, const SkinKeyword* table, std::string& out);

// Justification bits: "center" 0, "left" 1, "right" 2, "top" 0x10, "bottom" 0x20,
// "wordwrap" 0x40, "pathwrap" 0x80.
const SkinKeyword* justificationKeywords();
// The "style" keywords of "scrollview": the bits of the scroll view's styles.
const SkinKeyword* scrollViewStyleKeywords();
// "center" gives 0; other texts are read as keyword flags, where 0 keeps the default.
int32 parseJustification(const char8* text, int32 defaultValue);
void formatJustification(int32 justification, std::string& out);

// Up to maxCount numbers separated by "," (blanks allowed); "*" is kSkinUnboundedDouble.
// Answers how many were read; reading stops at the first piece that is no number.
int32 parseCommaSeparatedDoubles(const char8* text, double* values, int32 maxCount);
// The same for integers; "*" is kSkinUnboundedInt.
int32 parseCommaSeparatedInts(const char8* text, int32* values, int32 maxCount);
// A whole integer (blanks around it allowed).
bool parseSkinInt(const char8* text, int32& value);
// "1", "yes" and "true".
bool parseSkinBool(const char8* text);

// A colour text ("#" with six or eight hex digits, "$" hue-saturation-value, a colour name),
// else a colour of the current scheme by its name, else a named colour of the scheme's skin
// definitions. False for a null or empty text, the colour then unchanged.
bool parseSkinColor(const char8* text, GTK::Color& color);

} // namespace Quillmark
