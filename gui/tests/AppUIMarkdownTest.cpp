// Markdown value texts: the word lists that texts make (styles, glue, links, colours, bullets,
// headings), measuring, the placement of words with wrap and hanging indents, and drawing with
// as few font changes as the words allow.

#include "ViewTestSupport.h"

#include "base/String.h"
#include "graphics/UBitmap.h"
#include "graphics/gtk/Font.h"
#include "graphics/gtk/Offscreen.h"
#include "gui/appui/core/MarkdownDocument.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Quillmark::AppUI::Markdown {
namespace {

constexpr int32 kBold = GTK::Font::kBold;
constexpr int32 kItalic = GTK::Font::kItalic;
constexpr int32 kUnderline = GTK::Font::kUnderline;
// Alpha comes first, then red, green and blue. The colour tag "#FF0000" has no alpha digits, and
// the parser is expected to return it fully opaque, as this value.
constexpr uint32 kRed = 0xFFFF0000u;

// The defaults describe a plain body word, so a table row names just the fields in which its word
// differs. Colour 0 means that no span applies, which is distinct from opaque black, 0xFF000000.
struct ExpectedWord
{
	std::u16string text;
	int32 bits = 0;
	bool glued = false;
	std::u16string link = {};
	uint32 color = 0;
	int32 bullet = kNoBullet;
	int32 level = 0;
};

// A line end is a word of its own, and its other fields are compared as well. "# Title" therefore
// expects level 1 on "Title" but level 0 on the line end after it.
const ExpectedWord kEnd{u"\n"};

struct ParseCase
{
	const char* label;
	std::u16string text;
	std::vector<ExpectedWord> words;
};

// Parsing alone sets text, style bits and links. Sizes and places come from the later measuring
// and layout steps, so they are not to be read from this list.
WordList parsed(const std::u16string& text)
{
	WordList words;
	Parser::parse(text, words);
	return words;
}

TEST(Markdown, TextsBecomeWordLists)
{
	// A list marker becomes a separate word of five blanks and a sign, while the bullet kind sits
	// on the first word after it. "Glued" marks a word with no blank before its successor:
	// "**bold**text" glues "bold", "**bold** text" does not. An opening without its closing drops
	// its own signs and keeps the rest as text, so "[label]" leaves "label]". A backslash followed
	// by n, r or t counts as the break or blank it names, which is why "C:\new\tab" splits.
	const ParseCase cases[] = {
	    {"plain words", u"Hello world", {{.text = u"Hello"}, {.text = u"world"}, kEnd}},
	    {"heading", u"# Title", {{.text = u"Title", .level = 1}, kEnd}},
	    {"no blank after the run", u"#Title", {{.text = u"#Title"}, kEnd}},
	    {"nothing but '#'", u"###", {{.text = u"###"}, kEnd}},
	    {"deep heading", u"###### x", {{.text = u"x", .level = 6}, kEnd}},
	    {"bold inside a heading", u"## **big** one", {{.text = u"big", .bits = kBold, .level = 2}, {.text = u"one", .level = 2}, kEnd}},
	    {"hyphen bullet", u"- item", {{.text = u"     -"}, {.text = u"item", .bullet = kHyphenBullet}, kEnd}},
	    {"star bullet", u"* item", {{.text = u"     \u2022"}, {.text = u"item", .bullet = kStarBullet}, kEnd}},
	    {"numbered", u"3. item", {{.text = u"     #"}, {.text = u"item", .bullet = kNumberedBullet}, kEnd}},
	    {"a lone hyphen", u"- ", {{.text = u"-"}, kEnd}},
	    {"two digits are no number", u"10. x", {{.text = u"10."}, {.text = u"x"}, kEnd}},
	    {"bold glued", u"**bold**text", {{.text = u"bold", .bits = kBold, .glued = true}, {.text = u"text"}, kEnd}},
	    {"bold and a blank", u"**bold** text", {{.text = u"bold", .bits = kBold}, {.text = u"text"}, kEnd}},
	    {"unclosed bold loses both stars", u"**open", {{.text = u"open"}, kEnd}},
	    {"italic glued", u"*it*alic", {{.text = u"it", .bits = kItalic, .glued = true}, {.text = u"alic"}, kEnd}},
	    {"markup inside bold is literal", u"**a *b* [c](d)**", {{.text = u"a", .bits = kBold}, {.text = u"*b*", .bits = kBold}, {.text = u"[c](d)", .bits = kBold}, kEnd}},
	    {"link", u"[two words](target) after",
	     {{.text = u"two", .bits = kUnderline, .glued = false, .link = u"target"}, {.text = u"words", .bits = kUnderline, .glued = false, .link = u"target"}, {.text = u"after"}, kEnd}},
	    {"unclosed link", u"[label]", {{.text = u"label]"}, kEnd}},
	    {"coloured span", u"{color:#FF0000}red **bold**{color}",
	     {{.text = u"red", .color = kRed}, {.text = u"bold", .bits = kBold, .color = kRed}, kEnd}},
	    {"spans do not nest", u"{color:#FF0000}a {color:#0000FF}b{color} c{color}",
	     {{.text = u"a", .color = kRed}, {.text = u"color:#0000FF}b", .color = kRed}, {.text = u"c{color}"}, kEnd}},
	    {"a colour that does not parse", u"{color:nonsense}x{color}", {{.text = u"x", .color = 0xFF000000u}, kEnd}},
	    {"no bullet inside a span", u"{color:red}- x{color}", {{.text = u"-", .color = kRed}, {.text = u"x", .color = kRed}, kEnd}},
	    {"escaped breaks anywhere", u"C:\\new\\tab", {{.text = u"C:"}, kEnd, {.text = u"ew"}, {.text = u"ab"}, kEnd}},
	    {"tabs are blanks", u"a\tb", {{.text = u"a"}, {.text = u"b"}, kEnd}},
	    {"every break form", u"a\r\nb\\r\\nc\rd", {{.text = u"a"}, kEnd, {.text = u"b"}, kEnd, {.text = u"c"}, kEnd, {.text = u"d"}, kEnd}},
	    {"empty text", u"", {}},
	    {"empty lines", u"a\n\nb", {{.text = u"a"}, kEnd, kEnd, {.text = u"b"}, kEnd}},
	    {"no empty last line", u"a\n", {{.text = u"a"}, kEnd}},
	};
	for(const ParseCase& test : cases)
	{
		WordList words = parsed(test.text);
		// The loop below indexes both lists with one index, so unequal lengths have to stop here.
		// The assertion leaves the whole test, and the cases after a mismatch do not run.
		ASSERT_EQ(words.size(), test.words.size()) << test.label;
		for(size_t index = 0; index < words.size(); ++index)
		{
			const Word& word = *words[index];
			const ExpectedWord& expected = test.words[index];
			EXPECT_EQ(word.text, expected.text) << test.label << " #" << index;
			EXPECT_EQ(word.font.styleBits, expected.bits) << test.label << " #" << index;
			EXPECT_EQ(word.glued, expected.glued) << test.label << " #" << index;
			EXPECT_EQ(word.link, expected.link) << test.label << " #" << index;
			EXPECT_EQ(word.style.color, expected.color) << test.label << " #" << index;
			EXPECT_EQ(word.style.bulletKind, expected.bullet) << test.label << " #" << index;
			EXPECT_EQ(word.style.headingLevel, expected.level) << test.label << " #" << index;
			// The heading flag has no column in the table; it must be 1 for levels above 0 and 0
			// otherwise.
			EXPECT_EQ(word.style.heading, expected.level > 0 ? 1 : 0) << test.label << " #" << index;
		}
	}
}

TEST(Markdown, RunsOfUnmatchedOpeningsStayLinear)
{
	// Each kind of opening that finds no closing, many thousand times over: the parse must not
	// search to the end once per opening (the test would take minutes if it did).
	for(const std::u16string& unit : {std::u16string(u"["), std::u16string(u"*"), std::u16string(u"**x"),
	                                  std::u16string(u"{color:"), std::u16string(u"{color:x}"), std::u16string(u"[a]"),
	                                  std::u16string(u"[a]("), std::u16string(u"{")})
	{
		// The longest unit has 9 characters, giving a text of 360,000. Searching to the end from
		// each of the 40,000 openings would take about 7 billion steps. No time is measured, so a
		// quadratic parser shows up as a very slow run.
		std::u16string text;
		for(int32 count = 0; count < 40000; ++count)
			text += unit;
		WordList words = parsed(text);
		// Reading the last word below needs a list that is not empty.
		ASSERT_FALSE(words.empty());
		EXPECT_EQ(words.back()->text, u"\n");
	}
	// A closing far away is still found by every opening before it.
	WordList words = parsed(u"[[[a](b)");
	ASSERT_EQ(words.size(), 2u);
	// The first bracket opens the link and its label runs up to "](", so the two later brackets
	// stay in the label as plain text.
	EXPECT_EQ(words[0]->text, u"[[a");
	EXPECT_EQ(words[0]->link, u"b");
}

TEST(Markdown, HeadingScalesAndMeasuring)
{
	// The index is the level. Level 0 is body text, levels 1 to 6 fall from 2.0 to 1.1 in steps of
	// 0.18, and deeper levels stay at 1.1.
	const float scales[] = {1.0f, 2.0f, 1.82f, 1.64f, 1.46f, 1.28f, 1.1f, 1.1f};
	for(int32 level = 0; level < 8; ++level)
		EXPECT_NEAR(headingScale(level), scales[level], 1e-6f) << level;

	GTK::Font base;
	ASSERT_TRUE(base.setFromFamily(u"DejaVu Sans", 0, 12));
	base.setColor(GTK::Color(0xFF336699u));
	WordList words;
	parseAndMeasure(String(u"# Big\n- **item** x\n{color:#FF0000}red{color}"), base, words);
	// The eight words are Big, line end, marker, item, x, line end, red, line end; the indices
	// used below follow from this order.
	ASSERT_EQ(words.size(), 8u);
	const Word& big = *words[0];
	// Base size 12 times the level 1 scale of 2.0.
	EXPECT_EQ(big.font.size, 24.0f);
	EXPECT_EQ(big.font.color, 0xFF336699u) << "the base font's colour";
	EXPECT_GT(big.spaceWidth, 0);
	const Word& item = *words[3];
	EXPECT_EQ(item.font.size, 12.0f);
	// The indent for continuation lines is the width of the item's first word plus its blank, not
	// the width of the marker.
	EXPECT_EQ(item.itemIndent, item.rect.getWidth() + item.spaceWidth);
	EXPECT_EQ(words[2]->itemIndent, 0) << "the marker has no bullet kind of its own";
	EXPECT_EQ(words[6]->font.color, kRed);
	EXPECT_GT(big.rect.getHeight(), item.rect.getHeight());

	// The same list is passed again and must be replaced, not extended: three words are expected,
	// not eleven. The references taken above belong to the earlier content and must not be read
	// after this call.
	parseAndMeasure(String(u"**glued**x"), base, words);
	ASSERT_EQ(words.size(), 3u);
	EXPECT_TRUE(words[0]->glued);
	EXPECT_EQ(words[0]->spaceWidth, 0);
	EXPECT_EQ(words[0]->rect.left, 0);
	EXPECT_GT(words[0]->rect.getWidth(), 0);
}

// Ten pixels per character, height 10 and a blank of 5, so that placements read plainly.
Document sized(const std::u16string& text)
{
	// These fixed sizes take the place of font measuring, so the expected rectangles do not depend
	// on an installed font. In "- ab" the marker has six characters and is 60 wide, and "ab" gets
	// an indent of 20 + 5 = 25.
	Document document;
	Parser::parse(text, document.words);
	for(WordRef& word : document.words)
	{
		word->rect = Rect(0, 0, word->isLineEnd() ? 0 : 10 * int32(word->text.size()), 10);
		word->spaceWidth = word->glued ? 0 : 5;
		word->itemIndent = word->style.bulletKind != kNoBullet ? word->rect.getWidth() + word->spaceWidth : 0;
	}
	return document;
}

struct Placed
{
	std::u16string text;
	Rect rect;
};

std::vector<Placed> placed(const Document& document)
{
	std::vector<Placed> result;
	for(const WordRef& word : document.words)
		result.push_back({word->text, word->rect});
	return result;
}

// A failed length check returns from this helper alone, and the calling test goes on with its next
// layout; the label tells which one failed.
void expectPlaced(const Document& document, const std::vector<Placed>& expected, const char* label)
{
	const std::vector<Placed> actual = placed(document);
	ASSERT_EQ(actual.size(), expected.size()) << label;
	for(size_t index = 0; index < actual.size(); ++index)
	{
		const Rect& a = actual[index].rect;
		const Rect& e = expected[index].rect;
		EXPECT_TRUE(a.left == e.left && a.top == e.top && a.right == e.right && a.bottom == e.bottom)
		    << label << " #" << index << ": (" << a.left << ", " << a.top << ", " << a.right << ", " << a.bottom
		    << ")";
	}
}

TEST(Markdown, LayoutPlacesWordsWithWrapAndHangingIndents)
{
	Document hello = sized(u"Hello world");
	// The spacing is a percentage: 10 * 115 / 100 is 11.5, truncated to 11, the step between line
	// tops in the expectations below.
	EXPECT_EQ(hello.cursor.lineSpacing, 115);
	hello.layout(200);
	expectPlaced(hello, {{u"Hello", {0, 0, 50, 10}}, {u"world", {55, 0, 105, 10}}, {u"\n", {105, 0, 106, 10}}},
	             "fits");
	// A new line starts 15 percent of the last word's height below it, truncated.
	hello.layout(100);
	// "world" would end at 55 + 50 = 105, past the width of 100. "Hello" is back at the origin, so
	// a second layout of the same document starts afresh and does not build on the first.
	expectPlaced(hello, {{u"Hello", {0, 0, 50, 10}}, {u"world", {0, 11, 50, 21}}, {u"\n", {50, 11, 51, 21}}},
	             "wraps");

	// Continuation lines of a bullet start at the first word's width and blank.
	Document bullet = sized(u"- ab cd ef\nx");
	bullet.layout(100);
	// "cd" would span 90 to 110 and wraps to 25, the indent set by "ab". The line end clears that
	// indent, so "x" starts at 0 again.
	expectPlaced(bullet,
	             {{u"     -", {0, 0, 60, 10}},
	              {u"ab", {65, 0, 85, 10}},
	              {u"cd", {25, 11, 45, 21}},
	              {u"ef", {50, 11, 70, 21}},
	              {u"\n", {70, 11, 71, 21}},
	              {u"x", {0, 22, 10, 32}},
	              {u"\n", {10, 22, 11, 32}}},
	             "bullet");

	// An overflowing word is never split; it takes a new line, which at the very top is the first.
	Document wide = sized(u"overflowing\na\noverflowing");
	wide.layout(50);
	// The line end at 110 stays beside its word although it lies beyond the width of 50. After "a"
	// the next line would start at 22; the wide word moves on once more, to 33, and leaves that
	// line empty.
	expectPlaced(wide,
	             {{u"overflowing", {0, 0, 110, 10}},
	              {u"\n", {110, 0, 111, 10}},
	              {u"a", {0, 11, 10, 21}},
	              {u"\n", {10, 11, 11, 21}},
	              {u"overflowing", {0, 33, 110, 43}},
	              {u"\n", {110, 33, 111, 43}}},
	             "overflow");
}

// Counts the fonts it is given.
class FontCountingOffscreen : public GTK::Offscreen
{
public:
	using GTK::Offscreen::Offscreen;
	// Overriding the virtual call lets the count include fonts set from inside the document's
	// drawing. The font is still passed on, so the pixels checked later are real.
	void setFont(const GTK::Font& font) override
	{
		++fontChanges;
		GTK::Offscreen::setFont(font);
	}
	int32 fontChanges = 0;
};

// The right and bottom edges are excluded, so neighbouring rectangles share no pixel. The test is
// a plain function pointer, which accepts lambdas without captures.
int32 inkIn(GTK::Bitmap& bitmap, const Rect& rect, bool (*isInk)(uint32))
{
	int32 count = 0;
	for(int32 y = rect.top; y < rect.bottom; ++y)
		for(int32 x = rect.left; x < rect.right; ++x)
			count += isInk(ViewTesting::pixelOf(bitmap, x, y)) ? 1 : 0;
	return count;
}

TEST(Markdown, DrawingChangesTheFontOnlyBetweenUnlikeWords)
{
	GTK::Font base;
	ASSERT_TRUE(base.setFromFamily(u"DejaVu Sans", 0, 14));
	Document document;
	parseAndMeasure(String(u"Word **Word** {color:#FF0000}red red{color}\n# Head"), base, document.words);
	document.layout(400);
	ASSERT_EQ(document.words.size(), 7u);

	IPtr<UBitmap> bitmap = owned(UBitmap::create(400, 80, 1.0));
	FontCountingOffscreen device(bitmap);
	// The white ground counts as neither dark nor red, so the pixels counted later come from the
	// drawn text.
	device.setBrush(GTK::Brush(GTK::Color(0xFFFFFFFFu)));
	device.fillRect(Rect(0, 0, 400, 80));
	device.setFont(base);
	// Setting the base font was itself counted, so the counter restarts. The device now holds the
	// font of the first plain word, which therefore needs no change.
	device.fontChanges = 0;
	document.draw(device);
	// Bold, red, plain again for the line end, the heading and its line end.
	EXPECT_EQ(device.fontChanges, 5);

	// Pure red has a full red channel and so is not dark, while white fails the red test by its
	// full green channel. The two counts thus keep plain and coloured text apart.
	auto dark = [](uint32 pixel) { return ((pixel >> 16) & 0xFF) < 0x80 && ((pixel >> 8) & 0xFF) < 0x80; };
	auto red = [](uint32 pixel) { return ((pixel >> 16) & 0xFF) > 0xC0 && ((pixel >> 8) & 0xFF) < 0x60; };
	const int32 plainInk = inkIn(*bitmap, document.words[0]->rect, dark);
	const int32 boldInk = inkIn(*bitmap, document.words[1]->rect, dark);
	EXPECT_GT(plainInk, 0);
	EXPECT_GT(boldInk, plainInk) << "the bold run has heavier strokes";
	EXPECT_GT(inkIn(*bitmap, document.words[2]->rect, red), 0);
	EXPECT_EQ(inkIn(*bitmap, document.words[0]->rect, red), 0);
	// The heading's word is centred in its own rectangle, which has its own width: it draws there.
	EXPECT_GT(inkIn(*bitmap, document.words[5]->rect, dark), 0);
	// A line's end draws no missing-glyph box where it stands (its own rectangle is 1 wide).
	const Rect& lineEnd = document.words[4]->rect;
	// The probe is 16 pixels wide because a glyph box would spill past the 1 pixel rectangle. No
	// word follows on this line, so dark pixels here could come from the line end alone.
	EXPECT_EQ(inkIn(*bitmap, Rect(lineEnd.left, lineEnd.top, lineEnd.left + 16, lineEnd.bottom), dark), 0);
}

} // namespace
} // namespace Quillmark::AppUI::Markdown
