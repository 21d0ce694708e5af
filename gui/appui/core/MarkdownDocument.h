#pragma once
// Lightly marked-up value texts: headings, bullet lines, bold, italic, underlined links and
// coloured spans become one flat list of words, each with its own font size, style and colour,
// measured once per text, placed left to right with word wrap and drawn one by one.

#include "base/Rect.h"
#include "core/IReference.h"

#include <atomic>
#include <string>
#include <string_view>
#include <vector>

namespace Quillmark {

class String;

namespace GTK {
class Font;
class IDevice;
} // namespace GTK

namespace AppUI::Markdown {

enum BulletKind : int32
{
	kNoBullet = 0,
	kHyphenBullet = 1,
	kStarBullet = 2,
	kNumberedBullet = 3
};

struct Style
{
	// The number of leading '#' of a heading line, else 0.
	int32 headingLevel = 0;
	int32 bulletKind = kNoBullet;
	// 0xAARRGGBB of a coloured span; 0 is the font's own colour.
	uint32 color = 0;
	uint8 heading = 0;
};

struct FontSpec
{
	// The font's style bits: 1 bold, 2 italic, 4 underline.
	int32 styleBits = 0;
	float size = 0;
	uint32 color = 0;
};

class LayoutCursor;

class Word : public Core::ReferenceImpl<Core::IReference, std::atomic<int>>
{
public:
	Word(std::u16string text, int32 styleBits, const Style& style, std::u16string link = {});

	// Size and colour from the base font and the heading level; the rect becomes the text's
	// size, and the space width that of one blank unless the word is glued.
	void measure(const GTK::Font& baseFont);
	void place(LayoutCursor& cursor);
	void draw(GTK::IDevice& device) const;

	bool isLineEnd() const { return text == u"\n"; }

	std::u16string text;
	std::u16string link;
	Rect rect;
	int32 spaceWidth = 0;
	int32 itemIndent = 0;
	bool glued = false;
	Style style;
	FontSpec font;
};

using WordRef = Core::ReferencePtr<Word>;
using WordList = std::vector<WordRef>;

class LayoutCursor
{
public:
	void placeWord(Word& word);
	void placeLineEnd(Word& word);
	void newLine(int32 x);

	Rect rect;
	int32 gap = 0;
	int32 hangingIndent = 0;
	uint8 lineSpacing = 0;
	int32 width = 0;
};

class Document
{
public:
	Document() { cursor.lineSpacing = 115; }

	void layout(int32 width);
	void draw(GTK::IDevice& device) const;

	WordList words;
	LayoutCursor cursor;
};

class Parser
{
public:
	// Empties the list and fills it with the text's words, each line closed by a line-end word.
	static void parse(std::u16string_view text, WordList& words);
};

void parseAndMeasure(const String& text, const GTK::Font& baseFont, WordList& words);
void parse(const String& text, WordList& words);

// The break and tab replacements that run before the text is split into lines.
std::u16string normalizeBreaks(std::u16string_view text);
// Without blanks, tabs, carriage returns and line feeds at either end.
std::u16string_view trimBlanks(std::u16string_view text);
// The number of '#' of a heading line, 0 for other lines.
int32 headingLevel(std::u16string_view line);
// The bullet the first three characters make, kNoBullet when none.
int32 bulletKind(std::u16string_view line);
// Opaque black when the text is no colour.
uint32 colorFromText(std::u16string_view text);
float headingScale(int32 level);

} // namespace AppUI::Markdown
} // namespace Quillmark
