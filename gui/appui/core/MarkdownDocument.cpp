/*
 * Turns marked-up text into a flat list of words, then sizes, places and draws them. The steps
 * must run in that order: parsing sets each word's style and glue mark, measuring turns these into
 * a font, a size and a trailing space, and layout moves the measured rectangles without changing
 * the size of text words. A new width therefore needs only another layout, while a new base font
 * needs measuring and layout again. Parsing works line by line, and the line-end words it adds are
 * what make layout break where the text did.
 */
#include "gui/appui/core/MarkdownDocument.h"

#include "base/String.h"
#include "graphics/gtk/Color.h"
#include "graphics/gtk/Font.h"
#include "graphics/gtk/IDevice.h"

#include <array>
#include <utility>

namespace Quillmark::AppUI::Markdown {

namespace MarkdownDetail {

constexpr std::u16string_view kColorOpen = u"{color:";
constexpr std::u16string_view kColorClose = u"{color}";
constexpr std::u16string_view kLineEnd = u"\n";

bool isTrimmed(char16 c)
{
	return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// Finds closing markers in one text. Openings that find no closing come in runs (a text of lone
// stars or brackets): a search that failed from a position fails from every later one, and one
// that found its marker finds the same one from any position up to it, so neither is repeated.
class MarkerSearch
{
public:
	// The order must match the needles table, which is indexed by these values.
	enum Marker : size_t
	{
		kBrace,
		kColorEnd,
		kBracket,
		kParenthesis,
		kTwoStars,
		kStar,
		kMarkerCount
	};

	explicit MarkerSearch(std::u16string_view text) : text(text) {}

	// After a search from 4 that found 10, a call from 7 is answered from the memo and one from 11
	// scans again. A failed search stores npos, the largest size_t, so the upper bound then holds
	// for every later start.
	size_t find(Marker marker, size_t from)
	{
		Memo& memo = memos[marker];
		if(memo.valid && from >= memo.from && from <= memo.found)
			return memo.found;
		memo = {true, from, text.find(needle(marker), from)};
		return memo.found;
	}

private:
	struct Memo
	{
		bool valid = false;
		size_t from = 0;
		// npos when nothing follows.
		size_t found = std::u16string_view::npos;
	};

	static std::u16string_view needle(Marker marker)
	{
		static constexpr std::array<std::u16string_view, kMarkerCount> needles = {u"}", kColorClose, u"]", u")",
		                                                                           u"**", u"*"};
		return needles[marker];
	}

	// A view, so the text must outlive the search.
	std::u16string_view text;
	std::array<Memo, kMarkerCount> memos;
};

// Appends to the caller's list; nested spans share that list, so words stay in reading order.
struct InlineParser
{
	WordList& words;

	// Splits at blanks only and reads no markers, so stars or brackets inside a bold, italic or
	// link span stay as characters. Every word gets its own copy of the style and link: a link
	// label of three words becomes three words with the same target.
	void addWords(std::u16string_view span, int32 styleBits, const Style& style, std::u16string_view link)
	{
		size_t position = 0;
		while(position < span.size())
		{
			while(position < span.size() && span[position] == u' ')
				++position;
			size_t end = span.find(u' ', position);
			if(end == std::u16string_view::npos)
				end = span.size();
			const std::u16string_view word = trimBlanks(span.substr(position, end - position));
			// Trailing blanks end the loop with an empty piece, which must not become a word.
			if(!word.empty())
				words.push_back(WordRef::adopt(new Word(std::u16string(word), styleBits, style, std::u16string(link))));
			position = end;
		}
	}

	// Adds the marker as a word of its own and returns how many characters of the line it used, 0
	// without a bullet: "- " takes 2, "1. " takes 3.
	size_t parseBullet(std::u16string_view text, Style& style)
	{
		const int32 kind = bulletKind(text);
		if(kind == kNoBullet)
			return 0;
		static constexpr std::u16string_view markers[] = {u"", u"     -", u"     \u2022", u"     #"};
		words.push_back(WordRef::adopt(new Word(std::u16string(markers[kind]), 0, style)));
		style.bulletKind = kind;
		return kind == kNumberedBullet ? 3 : 2;
	}

	// Marks the span's last word glued when a character other than a blank follows its close.
	void glue(size_t countBefore, std::u16string_view text, size_t next)
	{
		// In "**bold**, next" the comma follows the close directly, so "bold" gets no space after
		// it. The count check matters for an empty span such as "****", which adds no word:
		// without it an earlier word would be glued, or back() called on an empty list.
		if(words.size() > countBefore && next < text.size() && text[next] != u' ')
			words.back()->glued = true;
	}

	// The style is taken by value, so a bullet or colour set here does not reach the caller's
	// copy.
	void parseInline(std::u16string_view text, Style style, bool bulletsAllowed)
	{
		MarkerSearch search(text);
		constexpr size_t npos = std::u16string_view::npos;
		size_t position = bulletsAllowed ? parseBullet(text, style) : 0;
		while(position < text.size())
		{
			const std::u16string_view rest = text.substr(position);
			if(rest.starts_with(kColorOpen))
			{
				const size_t brace = search.find(MarkerSearch::kBrace, position + kColorOpen.size());
				// The closing is looked for only behind the brace that ends the colour text; if
				// either is missing, the opening is handled as plain text below.
				const size_t close = brace == npos ? npos : search.find(MarkerSearch::kColorEnd, brace + 1);
				if(close != npos)
				{
					const size_t colorStart = position + kColorOpen.size();
					Style inner = style;
					inner.color = colorFromText(text.substr(colorStart, brace - colorStart));
					// The span is parsed as a text of its own, so bold, italic and links work
					// inside it. Bullets are off because it does not begin a line.
					parseInline(text.substr(brace + 1, close - brace - 1), inner, false);
					position = close + kColorClose.size();
					continue;
				}
			}
			if(rest[0] == u'[')
			{
				const size_t bracket = search.find(MarkerSearch::kBracket, position + 1);
				// Only "](" with nothing between makes a link. In "[Help](topic)" the bracket is
				// at 5 and the parenthesis at 12, which gives the label "Help" and the target
				// "topic".
				if(bracket != npos && bracket + 1 < text.size() && text[bracket + 1] == u'(')
				{
					const size_t parenthesis = search.find(MarkerSearch::kParenthesis, bracket + 2);
					if(parenthesis != npos)
					{
						const size_t before = words.size();
						addWords(text.substr(position + 1, bracket - position - 1), GTK::Font::kUnderline, style,
						         text.substr(bracket + 2, parenthesis - bracket - 2));
						position = parenthesis + 1;
						glue(before, text, position);
						continue;
					}
				}
			}
			// Two stars are tested before one, or "**" would be read as an empty italic span. When
			// no second "**" follows, the first star is stepped over and the next may still open
			// an italic: "**a*" gives an italic "a".
			if(rest.starts_with(u"**"))
			{
				const size_t close = search.find(MarkerSearch::kTwoStars, position + 2);
				if(close != npos)
				{
					const size_t before = words.size();
					addWords(text.substr(position + 2, close - position - 2), GTK::Font::kBold, style, {});
					position = close + 2;
					glue(before, text, position);
					continue;
				}
			}
			else if(rest[0] == u'*')
			{
				const size_t close = search.find(MarkerSearch::kStar, position + 1);
				if(close != npos)
				{
					const size_t before = words.size();
					addWords(text.substr(position + 1, close - position - 1), GTK::Font::kItalic, style, {});
					position = close + 1;
					glue(before, text, position);
					continue;
				}
			}
			const size_t runEnd = plainRunEnd(text, position);
			if(runEnd > position)
			{
				addWords(text.substr(position, runEnd - position), 0, style, {});
				position = runEnd;
				continue;
			}
			// Reached when an opening at this position has no closing. Without this step the loop
			// would never advance; "[a" becomes the word "a".
			++position;
		}
	}

	// The nearest opening from the position on: "{color:", a star (which "**" begins with) or '['.
	static size_t plainRunEnd(std::u16string_view text, size_t position)
	{
		for(size_t index = position; index < text.size(); ++index)
		{
			const char16 c = text[index];
			// A brace that does not begin "{color:" is ordinary text and does not end the run.
			if(c == u'*' || c == u'[' || (c == u'{' && text.substr(index).starts_with(kColorOpen)))
				return index;
		}
		return text.size();
	}
};

void appendLineEnd(WordList& words)
{
	words.push_back(WordRef::adopt(new Word(std::u16string(kLineEnd), 0, Style())));
}

} // namespace MarkdownDetail

// ---- steps of parsing ----

std::u16string normalizeBreaks(std::u16string_view text)
{
	// Order matters: the two-part breaks come before their single parts, or "\r\n" would turn into
	// two line feeds and add an empty line. Written-out escapes, a backslash and a letter, are
	// replaced as well as the real characters.
	static constexpr std::pair<std::u16string_view, std::u16string_view> replacements[] = {
	    {u"\\r\\n", u"\n"}, {u"\r\n", u"\n"}, {u"\\r", u"\n"}, {u"\r", u"\n"},
	    {u"\\n", u"\n"},    {u"\\t", u" "},   {u"\t", u" "},
	};
	std::u16string result(text);
	for(const auto& [sequence, replacement] : replacements)
	{
		if(result.find(sequence) == std::u16string::npos)
			continue;
		std::u16string replaced;
		replaced.reserve(result.size());
		size_t from = 0;
		for(size_t found = result.find(sequence); found != std::u16string::npos; found = result.find(sequence, from))
		{
			replaced.append(result, from, found - from);
			replaced.append(replacement);
			from = found + sequence.size();
		}
		replaced.append(result, from);
		result = std::move(replaced);
	}
	return result;
}

// Returns a view into the argument's storage; a text of blanks alone gives an empty view.
std::u16string_view trimBlanks(std::u16string_view text)
{
	size_t start = 0;
	size_t end = text.size();
	while(start < end && MarkdownDetail::isTrimmed(text[start]))
		++start;
	while(end > start && MarkdownDetail::isTrimmed(text[end - 1]))
		--end;
	return text.substr(start, end - start);
}

int32 headingLevel(std::u16string_view line)
{
	if(line.size() < 2 || line[0] != u'#')
		return 0;
	// The run of '#' must be followed by a blank: "## Title" gives 2, while "##Title" and "##"
	// give 0.
	const size_t run = line.find_first_not_of(u'#');
	return run != std::u16string_view::npos && line[run] == u' ' ? int32(run) : 0;
}

int32 bulletKind(std::u16string_view line)
{
	if(line.size() < 3)
		return kNoBullet;
	if(line[0] == u'-' && line[1] == u' ')
		return kHyphenBullet;
	if(line[0] == u'*' && line[1] == u' ')
		return kStarBullet;
	// One digit only: "1. x" is a bullet, "12. x" is not, because its second character is no
	// point.
	if(line[0] >= u'0' && line[0] <= u'9' && line[1] == u'.' && line[2] == u' ')
		return kNumberedBullet;
	return kNoBullet;
}

uint32 colorFromText(std::u16string_view text)
{
	String colorText;
	colorText.assign(text.data(), int32(text.size()), false);
	GTK::Color color;
	// The fallback cannot be 0, since measure takes a style colour of 0 as the base font's own.
	return GTK::Color::fromString(colorText.text8(), color) ? color.toARGB() : 0xFF000000u;
}

float headingScale(int32 level)
{
	if(level <= 0)
		return 1.0f;
	if(level == 1)
		return 2.0f;
	// Falls evenly from level 2 to 5: 1.82, 1.64, 1.46, 1.28. Deeper levels stay at 1.1.
	if(level <= 5)
		return 2.0f - 0.9f * float(level - 1) / 5.0f;
	return 1.1f;
}

void Parser::parse(std::u16string_view text, WordList& words)
{
	words.clear();
	// The lines below are views into this string, so it must live until the loop ends; the words
	// copy their text and do not depend on it.
	const std::u16string normalized = normalizeBreaks(text);
	const std::u16string_view all(normalized);
	MarkdownDetail::InlineParser parser{words};
	size_t start = 0;
	while(start < all.size())
	{
		size_t end = all.find(u'\n', start);
		if(end == std::u16string_view::npos)
			end = all.size();
		std::u16string_view line = trimBlanks(all.substr(start, end - start));
		// Moves past the end after the last line, so "a" and "a\n" give the same words. An empty
		// text gives none.
		start = end + 1;
		if(line.empty())
		{
			MarkdownDetail::appendLineEnd(words);
			continue;
		}
		Style style;
		style.headingLevel = headingLevel(line);
		if(style.headingLevel > 0)
		{
			style.heading = 1;
			// Drops the '#' run and the blank that headingLevel has already found there, so the
			// substr start is within the line.
			line = trimBlanks(line.substr(size_t(style.headingLevel) + 1));
		}
		parser.parseInline(line, style, true);
		MarkdownDetail::appendLineEnd(words);
	}
}

void parse(const String& text, WordList& words)
{
	Parser::parse(std::u16string_view(text.text16(), size_t(text.length())), words);
}

void parseAndMeasure(const String& text, const GTK::Font& baseFont, WordList& words)
{
	parse(text, words);
	for(WordRef& word : words)
		word->measure(baseFont);
}

// ---- words ----

Word::Word(std::u16string text, int32 styleBits, const Style& style, std::u16string link)
: lineEnd(text == MarkdownDetail::kLineEnd), style(style), text(std::move(text)), link(std::move(link))
{
	font.styleBits = styleBits;
}

void Word::measure(const GTK::Font& baseFont)
{
	font.size = baseFont.getSize() * headingScale(style.headingLevel);
	font.color = style.color != 0 ? style.color : baseFont.getColor().toARGB();
	GTK::Font measured(baseFont, font.size);
	measured.setStyle(font.styleBits);
	measured.setColor(GTK::Color(font.color));
	const Geometry::IntSize size = measured.getStringSize(text.c_str());
	// Puts the word back at the origin, so a layout must follow each measuring.
	rect = Rect(0, 0, size.width, size.height);
	spaceWidth = glued ? 0 : measured.getStringWidth(u" ");
	itemIndent = style.bulletKind != kNoBullet ? rect.getWidth() + spaceWidth : 0;
}

void Word::draw(GTK::IDevice& device) const
{
	const GTK::Font& current = device.getFont();
	// The device's font holds its size as the size transform left it; compared with the word's
	// size the same way, runs of alike words keep the device's font.
	if(current.getSize() != GTK::Font::transformSize(font.size) || current.getStyle() != font.styleBits ||
	   current.getColor().toARGB() != font.color)
	{
		// Only size, style and colour come from the word; the face is the device's own, so it must
		// match the measured font for the text to fit its rectangle.
		GTK::Font changed(current, font.size);
		changed.setStyle(font.styleBits);
		changed.setColor(GTK::Color(font.color));
		device.setFont(changed);
	}
	// A line's end takes its font and its place like a word, but a line feed has no glyph: the
	// font would draw its missing-glyph box.
	if(!lineEnd)
		device.drawStringInRect(text.c_str(), rect, style.heading == 1 ? uint32(GTK::IDevice::kCenterH) : 0u, 0);
}

// ---- layout ----

namespace MarkdownDetail {

// Layout runs over every word at every size change; its steps stay inline in its loop.
inline void startLine(LayoutCursor& cursor, int32 x)
{
	// The new line takes the height of the cursor's rectangle, that of the last word placed. With
	// spacing 115, bottom 30 and height 30, the top is 30 + 0.15 × 30 = 34.5, cut to 34.
	const int32 height = cursor.rect.getHeight();
	const int32 top = int32(float(cursor.rect.bottom) + (float(cursor.lineSpacing) / 100.0f - 1.0f) * float(height));
	cursor.rect = Rect(x, top, x, top + height);
	cursor.gap = 0;
}

inline void placeLineEnd(LayoutCursor& cursor, Word& word)
{
	// One pixel wide and as high as the cursor's rectangle, so a line end still has a place after
	// the last word.
	word.rect = Rect(cursor.rect.right, cursor.rect.top, cursor.rect.right + 1, cursor.rect.bottom);
	// Wrapped lines of an item start at the hanging indent; it ends with the item's line.
	cursor.hangingIndent = 0;
	startLine(cursor, 0);
}

inline void placeWord(LayoutCursor& cursor, Word& word)
{
	const int32 wordWidth = word.rect.getWidth();
	// With right edge 90, gap 5, word 10 and width 100 the sum is 105, so the word wraps. Words
	// are not split: one wider than the width runs past it.
	if(cursor.rect.right + cursor.gap + wordWidth > cursor.width)
		startLine(cursor, cursor.hangingIndent);
	// Read again after the test, because startLine has moved the edge and cleared the gap.
	const int32 left = cursor.rect.right + cursor.gap;
	word.rect = Rect(left, cursor.rect.top, left + wordWidth, cursor.rect.top + word.rect.getHeight());
	cursor.rect = word.rect;
	cursor.gap = word.spaceWidth;
	if(word.style.bulletKind != kNoBullet && cursor.hangingIndent == 0 && word.itemIndent != 0)
		cursor.hangingIndent = word.itemIndent;
}

inline void place(LayoutCursor& cursor, Word& word)
{
	if(word.isLineEnd())
		placeLineEnd(cursor, word);
	else
		placeWord(cursor, word);
}

} // namespace MarkdownDetail

void Word::place(LayoutCursor& cursor)
{
	MarkdownDetail::place(cursor, *this);
}

void LayoutCursor::newLine(int32 x)
{
	MarkdownDetail::startLine(*this, x);
}

void LayoutCursor::placeLineEnd(Word& word)
{
	MarkdownDetail::placeLineEnd(*this, word);
}

void LayoutCursor::placeWord(Word& word)
{
	MarkdownDetail::placeWord(*this, word);
}

void Document::layout(int32 newWidth)
{
	// Placed with a cursor of its own, which the words' rectangles cannot alias, so that it
	// stays in registers.
	LayoutCursor placing;
	// The spacing is the one setting carried over; position, gap and indent start from zero, so
	// repeated layouts do not build on each other.
	placing.lineSpacing = cursor.lineSpacing;
	placing.width = newWidth;
	for(WordRef& word : words)
		MarkdownDetail::place(placing, *word);
	cursor = placing;
}

void Document::draw(GTK::IDevice& device) const
{
	for(const WordRef& word : words)
		word->draw(device);
}

} // namespace Quillmark::AppUI::Markdown
