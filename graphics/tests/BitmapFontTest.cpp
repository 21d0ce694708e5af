// A bitmap font from a glyph sheet the test draws: four characters "A" to "D" in cells of
// 8 × 10, two to a row, each cell filled in its own colour as wide as the character.

#include "graphics/UBitmapFont.h"
#include "graphics/UFontWrapper.h"
#include "graphics/gtk/Offscreen.h"
#include "graphics/tests/GraphicsTestSupport.h"

#include <gtest/gtest.h>

namespace Quillmark {

namespace {

// One colour and one width per character, so a pixel tells which glyph was drawn and where it
// ends.
const uint32 kGlyphColors[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u};
const int32 kGlyphWidths[4] = {5, 6, 7, 8};

// Without the opaque background, the cell area right of A, B and C stays unpainted: 3, 2 and 1
// columns. hasTransparency is tested on that gap.
IPtr<UBitmap> drawGlyphSheet(bool opaque)
{
	IPtr<UBitmap> sheet = owned(UBitmap::create(16, 20, 1.0));
	if(!sheet)
		return {};
	auto device = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(sheet));
	if(opaque)
	{
		device->setBrush(GTK::Brush(GTK::Color(0xFF000000u)));
		device->fillRect(Rect(0, 0, 16, 20));
	}
	for(int32 i = 0; i < 4; i++)
	{
		device->setBrush(GTK::Brush(GTK::Color(kGlyphColors[i])));
		// Cells fill row by row: D, index 3, starts at (8, 10).
		int32 left = (i % 2) * 8, top = (i / 2) * 10;
		device->fillRect(Rect(left, top, left + kGlyphWidths[i], top + 10));
	}
	return sheet;
}

UBitmapFont::Definition glyphSheetDefinition(UBitmap* sheet)
{
	UBitmapFont::Definition definition;
	definition.sheet = sheet;
	definition.cellWidth = 8;
	definition.cellHeight = 10;
	definition.firstCharacter = 'A';
	// The number of widths also sets how many characters the font has: 'A' to 'D'.
	definition.widths.assign(kGlyphWidths, kGlyphWidths + 4);
	return definition;
}

uint32 glyphPixel(UBitmap* bitmap, int32 x, int32 y)
{
	return GTK::Testing::pixelAt(bitmap->getDefaultRepresentation().bitmap, x, y);
}

} // namespace

TEST(BitmapFont, MeasuresItsCharacters)
{
	ASSERT_NE(GTK::Testing::loadedFactory(), nullptr);
	IPtr<UBitmap> sheet = drawGlyphSheet(false);
	IPtr<UBitmapFont> font = owned(UBitmapFont::create(glyphSheetDefinition(sheet)));
	ASSERT_TRUE(font);
	EXPECT_EQ(font->getHeight(), 10);
	// 5 + 6 + 7 + 8 = 26.
	EXPECT_EQ(font->getStringWidth(u"ABCD"), 26);
	EXPECT_EQ(font->getStringWidth(u"AZa"), 5) << "characters without a glyph have no width";
	EXPECT_EQ(font->getStringWidth(u"A\u0416"), 5) << "no outline font: nothing for characters above 255";
	EXPECT_EQ(font->getStringWidth(nullptr), 0);
	// The space has no glyph and so no width. Each AB is 11 wide, so a width of 12 holds one per
	// line: 3 lines of 10. At 100 all fit on one line.
	EXPECT_EQ(font->getWrappedHeight(u"AB AB AB", 12), 30);
	EXPECT_EQ(font->getWrappedHeight(u"AB AB AB", 100), 10);
	// The offset of 2 moves the text in from the right edge: 40 - 2 = 38, less 11 gives 27; bottom
	// alignment puts the top at 20 - 10 = 10.
	EXPECT_EQ(font->getStringBounds(u"AB", Rect(0, 0, 40, 20), UBitmapFont::kRight | UBitmapFont::kBottom, 2),
	          Rect(27, 10, 38, 20));
}

TEST(BitmapFont, AlignsByPixels)
{
	ASSERT_NE(GTK::Testing::loadedFactory(), nullptr);
	IPtr<UBitmap> sheet = drawGlyphSheet(false);
	IPtr<UBitmapFont> font = owned(UBitmapFont::create(glyphSheetDefinition(sheet)));
	ASSERT_TRUE(font);
	// "AB" is 11 wide: where A's first column and B's last column land.
	const struct
	{
		// The offset of 2 acts from the left or the right edge; centred text ignores it: (40 - 11)
		// / 2 is cut to 14, and (20 - 10) / 2 = 5.
		int32 alignment, firstA, lastB, top;
	} cases[] = {
	    {UBitmapFont::kLeft | UBitmapFont::kTop, 2, 12, 0},
	    {UBitmapFont::kRight | UBitmapFont::kBottom, 27, 37, 10},
	    {0, 14, 24, 5},
	};
	for(const auto& entry : cases)
	{
		IPtr<UBitmap> canvas = owned(UBitmap::create(40, 20, 1.0));
		{
			// The offscreen ends with this block, before the canvas pixels are read.
			auto device = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(canvas));
			font->drawString(u"AB\u0416", *device, Rect(0, 0, 40, 20), entry.alignment, 2);
		}
		SCOPED_TRACE(entry.alignment);
		// Checks just outside and at the edges of each glyph: A covers firstA to firstA + 4, B
		// follows directly and ends at lastB = firstA + 10.
		EXPECT_EQ(glyphPixel(canvas, entry.firstA - 1, entry.top + 1), 0u);
		EXPECT_EQ(glyphPixel(canvas, entry.firstA, entry.top), kGlyphColors[0]);
		EXPECT_EQ(glyphPixel(canvas, entry.firstA + 4, entry.top + 9), kGlyphColors[0]);
		EXPECT_EQ(glyphPixel(canvas, entry.firstA + 5, entry.top), kGlyphColors[1]);
		EXPECT_EQ(glyphPixel(canvas, entry.lastB, entry.top + 9), kGlyphColors[1]);
		EXPECT_EQ(glyphPixel(canvas, entry.lastB + 1, entry.top + 1), 0u) << "the character above 255 draws nothing";
		EXPECT_EQ(glyphPixel(canvas, entry.firstA, entry.top + 10), 0u);
	}
}

TEST(BitmapFont, RefusesDefinitionsOutsideTheSheet)
{
	ASSERT_NE(GTK::Testing::loadedFactory(), nullptr);
	IPtr<UBitmap> sheet = drawGlyphSheet(false);
	// Each case breaks one rule of a definition that is otherwise accepted, as the last check of
	// the test shows. A fifth width needs a third row, 30 pixels of a sheet of 20; cells of 11
	// need 22; 253 with four widths would reach 256.
	const struct
	{
		const char8* what;
		void (*change)(UBitmapFont::Definition&);
	} cases[] = {
	    {"no sheet", [](UBitmapFont::Definition& d) { d.sheet = nullptr; }},
	    {"empty cells", [](UBitmapFont::Definition& d) { d.cellHeight = 0; }},
	    {"negative cells", [](UBitmapFont::Definition& d) { d.cellWidth = -8; }},
	    {"cells wider than the sheet", [](UBitmapFont::Definition& d) { d.cellWidth = 17; }},
	    {"rows below the sheet", [](UBitmapFont::Definition& d) { d.widths.push_back(3); }},
	    {"cells taller than the sheet", [](UBitmapFont::Definition& d) { d.cellHeight = 11; }},
	    {"a width wider than its cell", [](UBitmapFont::Definition& d) { d.widths[1] = 9; }},
	    {"a negative width", [](UBitmapFont::Definition& d) { d.widths[0] = -1; }},
	    {"characters past 255", [](UBitmapFont::Definition& d) { d.firstCharacter = 253; }},
	    {"a negative first character", [](UBitmapFont::Definition& d) { d.firstCharacter = -1; }},
	};
	for(const auto& entry : cases)
	{
		// Built anew for every case so that changes don't add up.
		UBitmapFont::Definition definition = glyphSheetDefinition(sheet);
		entry.change(definition);
		EXPECT_EQ(UBitmapFont::create(definition), nullptr) << entry.what;
	}
	IPtr<UBitmapFont> font = owned(UBitmapFont::create(glyphSheetDefinition(sheet)));
	EXPECT_TRUE(font);
}

TEST(BitmapFont, TransparencyIsFoundOnceAndKept)
{
	ASSERT_NE(GTK::Testing::loadedFactory(), nullptr);
	IPtr<UBitmap> clear = drawGlyphSheet(false);
	IPtr<UBitmapFont> withHoles = owned(UBitmapFont::create(glyphSheetDefinition(clear)));
	EXPECT_TRUE(withHoles->hasTransparency());

	IPtr<UBitmap> opaque = drawGlyphSheet(true);
	IPtr<UBitmapFont> solid = owned(UBitmapFont::create(glyphSheetDefinition(opaque)));
	EXPECT_FALSE(solid->hasTransparency());
	// Clearing makes the sheet transparent after the font has answered once; a fresh look would
	// now say true.
	opaque->clearPixels();
	EXPECT_FALSE(solid->hasTransparency()) << "the first answer is kept";
}

TEST(BitmapFont, ShortensLongTextsInTheMiddle)
{
	ASSERT_NE(GTK::Testing::loadedFactory(), nullptr);
	IPtr<UBitmap> sheet = drawGlyphSheet(false);
	IPtr<UBitmapFont> font = owned(UBitmapFont::create(glyphSheetDefinition(sheet)));
	// Widths add up without the dots, which have no glyph: six A's take exactly 30, and AB with BA
	// takes 22, where one more C would need 29.
	const struct
	{
		const char16* text;
		int32 width;
		const char8* result;
	} cases[] = {
	    {u"AAAAAAA", 5, "AAAAAAA"},          // under 8 characters: left alone
	    {u"ABCDABCD", 100, "ABCDABCD"},      // fits
	    {u"AAAAAAAAAA", 30, "AAA...AAA"},    // "." has no glyph here
	    {u"ABCDDCBA", 22, "AB...BA"},
	    {u"ABCDDCBA", 0, "..."},
	};
	for(const auto& entry : cases)
	{
		String text(entry.text);
		font->shortenToWidth(text, entry.width);
		EXPECT_STREQ(text.text8(), entry.result);
		// A result may be too wide only if it is the untouched text, as with the seven A's, 35
		// wide for a limit of 5.
		EXPECT_TRUE(font->getStringWidth(text.text16()) <= entry.width || std::u16string(text.text16()) == entry.text);
	}
}

TEST(BitmapFont, WrappersPreferTheBitmapFont)
{
	ASSERT_NE(GTK::Testing::loadedFactory(), nullptr);
	IPtr<UBitmap> sheet = drawGlyphSheet(false);
	IPtr<UBitmapFont> font = owned(UBitmapFont::create(glyphSheetDefinition(sheet)));
	IPtr<UBitmap> canvas = owned(UBitmap::create(40, 20, 1.0));
	auto device = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(canvas));
	GTK::Font outline(u"DejaVu Sans", 0, 0, 12, 1.0f);

	UFontWrapper withSheet(*device, outline, font);
	EXPECT_EQ(withSheet.getStringWidth(u"ABCD"), 26);
	EXPECT_EQ(withSheet.getHeight(), 10);
	withSheet.drawString(*device, u"B", Point(3, 4));
	// B drawn at (3, 4) covers columns 3 to 8 and rows 4 to 13.
	EXPECT_EQ(glyphPixel(canvas, 3, 4), kGlyphColors[1]);
	EXPECT_EQ(glyphPixel(canvas, 8, 13), kGlyphColors[1]);
	EXPECT_EQ(glyphPixel(canvas, 9, 4), 0u);

	UFontWrapper plain(*device, outline);
	// Compared with the outline font's own measure, so the result doesn't depend on which font the
	// system supplies.
	EXPECT_EQ(plain.getStringWidth(u"ABCD"), outline.getStringWidth(u"ABCD"));
	plain.setColor(GTK::Color(0xFF0000FFu));
	EXPECT_EQ(plain.getFont().getColor().toARGB(), 0xFF0000FFu);
}

} // namespace Quillmark
