#pragma once
// Text laid out in lines for a width and a font (wrapped at spaces, broken inside words that are
// wider than a line), drawn with an alignment; and the shortening of a text to a width.
//
// Alignment flags: 0x1 left, 0x2 right, neither centred; 0x10 top, 0x20 bottom, neither
// centred. Lines are the font's height (ascent + descent) apart.

#include "base/Rect.h"
#include "base/String.h"
#include "graphics/gtk/Font.h"

#include <string>
#include <vector>

namespace Quillmark {

namespace GTK {
class IDevice;
}

class UFormatString
{
public:
	enum Alignment : int32
	{
		kLeft = 0x1,
		kRight = 0x2,
		kTop = 0x10,
		kBottom = 0x20
	};

	// How shortenString cuts a text that is too wide (docs/BITMAPS.md). The result ends in "...".
	enum ShortenMode : int32
	{
		kCutCharacters = 0,  // the longest start that fits before "..."
		kCutTrimmed = 1,     // as 0, without spaces before "..."
		kCutWords = 2,       // as 1, cut after a whole word when one fits
		kKeepFirst = 3,      // as 1, keeping at least the first character
		kNarrow = 4,         // as 1; where not even "..." fits, the dots that fit
		kAutomatic = 5       // 4 below 90 pixels of width, else 2
	};
	static constexpr int32 kAutomaticNarrowWidth = 90;

	// Laid out for the width (0 or less: lines break only at line breaks).
	UFormatString(const char16* text, int32 width, const GTK::Font& font);

	int32 getLineCount() const { return int32(lines.size()); }
	const std::u16string& getLine(int32 index) const { return lines[size_t(index)]; }
	int32 getWidestLine() const { return widest; }
	int32 getLineHeight() const { return lineHeight; }
	int32 getHeight() const { return lineHeight * getLineCount(); }
	// Lines below the rectangle are left out; the last line shown ends in "..." when text is
	// left out after it.
	void draw(GTK::IDevice& device, const Rect& rect, int32 alignment) const;

	// Laid out for the rectangle's width and drawn in it with the font.
	static void drawString(GTK::IDevice& device, const char16* text, const Rect& rect, const GTK::Font& font,
	                       int32 alignment);
	// Lines only at line breaks: the widest line and the total height.
	static void layoutLines(const char16* text, const GTK::Font& font, int32& widest, int32& height);
	// The height the text needs wrapped to the width: lines × line height.
	static int32 measureHeight(const char16* text, int32 width, const GTK::Font& font);
	// Shortens the text in place to the width by the mode; true when it changed. A text that fits
	// stays as it is.
	static bool shortenString(String& text, int32 width, const GTK::Font& font, int32 mode);
	static bool shortenString(String& text, const Rect& rect, GTK::IDevice& device, int32 mode);
	// Shortens a path in place to the width by taking characters out of its middle: the folders
	// give way first, so that the start of the path and its file name stay ("/Library/Ap.../
	// Strings.kpxsound"); a file name too wide by itself keeps its start and end around "...".
	// True when it changed.
	static bool shortenPath(String& text, int32 width, const GTK::Font& font);

private:
	GTK::Font font;
	std::vector<std::u16string> lines;
	int32 widest = 0;
	int32 lineHeight = 0;
};

} // namespace Quillmark
