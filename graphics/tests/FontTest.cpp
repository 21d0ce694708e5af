/*
 * Tests font values, the faces found for them and the widths those faces measure. A font stores a
 * rounded size and takes its face from a shared cache, so fonts that round to the same size share
 * one face. Measuring goes through the face when there is one and falls back to a guess without
 * it. Expected widths allow a difference of 1 because they depend on the installed font and its
 * rendering.
 */
#include "graphics/gtk/Font.h"
#include "graphics/gtk/HiDPIBitmapDrawing.h"
#include "graphics/tests/GraphicsTestSupport.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <gtest/gtest.h>
#include <vector>

namespace Quillmark::GTK {
namespace {

using Testing::NoFactoryScope;

TEST(FontValues, ConstructionSizesOpacityAndEquality)
{
	Font font;
	EXPECT_EQ(font.getSize(), 12.0f);
	EXPECT_EQ(font.getColor(), Color(kBlackColor));
	EXPECT_EQ(Font(u"A", 0, 0, 12, 1.0f).getColor().alpha, 0xFF00);
	// 32767 is 0.5 * 65535 without its fraction, whereas an opacity of 1 gives 0xFF00.
	EXPECT_EQ(Font(u"A", 0, 0, 12, 0.5f).getColor().alpha, 32767);

	struct
	{
		// The rounding step grows with the size: the samples fit a tenth near 9, a quarter near
		// 12, a half near 17 and a whole point near 21.
		float in, out;
	} sizes[] = {{12.3f, 12.25f}, {12.4f, 12.5f}, {17.3f, 17.5f}, {21.5f, 22.0f}, {9.05f, 9.1f}, {15.0f, 15.0f}};
	for(const auto& s : sizes)
		EXPECT_EQ(Font::transformSize(s.in), s.out) << s.in;

	Font a(u"Family", 1, 0, 12, 1.0f), b(u"Family", 1, 0, 12, 1.0f);
	a.setColor(Color(0xFF12, 0, 0, 0xFF00));
	// Each channel differs from the one above in its low byte alone (0xFF12 and 0xFF00, 0 and
	// 0x00FF), so equality looks at the high bytes. Names, in contrast, are compared with their
	// case.
	b.setColor(Color(0xFF00, 0x00FF, 0, 0xFFFF));
	EXPECT_EQ(a, b);
	b.setName(u"family");
	EXPECT_NE(a, b);
}

TEST(FontFaces, MeasuresWithDejaVuSans)
{
	Font font;
	ASSERT_TRUE(font.setFromFamily(u"DejaVu Sans", 0, 12));
	EXPECT_STREQ(String(font.getName()).text8(), "DejaVu Sans");
	EXPECT_NEAR(font.getStringWidth(u"Hello"), 31, 1);
	Font::Metrics metrics = font.getMetrics();
	EXPECT_NEAR(metrics.height, 14, 1);
	EXPECT_NEAR(metrics.ascent, 12, 1);
	EXPECT_NEAR(metrics.descent, 3, 1);
	EXPECT_NEAR(metrics.leading, 0, 1);
	font.setSize(24);
	EXPECT_NEAR(font.getStringWidth(u"Hello"), 61, 1);
	EXPECT_EQ(font.getStringRect(u"Hello"), Rect(0, 0, font.getStringWidth(u"Hello"), font.getMetrics().height));

	Font bold(u"DejaVu Sans", Font::kBold, 0, 12, 1.0f);
	ASSERT_NE(bold.getFontFace(), nullptr);
	EXPECT_EQ(bold.getFontFace()->getFlags(), Graphics::kFaceBold);
	EXPECT_GT(bold.getStringWidth(u"Hello"), 31);
	// An unknown family yields no face; no other family takes its place.
	EXPECT_EQ(Font(u"No Such Family At All", 0, 0, 12, 1.0f).getFontFace(), nullptr);
	EXPECT_GE(Font::findFontIndex(u"DejaVu Sans"), 0);
	EXPECT_EQ(Font::findFontIndex(u"No Such Family At All"), -1);
	Font indexed;
	ASSERT_TRUE(indexed.setFromCollectionIndex(Font::findFontIndex(u"DejaVu Sans"), 0, 12));
	EXPECT_NEAR(indexed.getStringWidth(u"Hello"), 31, 1);
	// The -1 of a failed findFontIndex is refused here, so its result can be passed on unchecked.
	EXPECT_FALSE(indexed.setFromCollectionIndex(-1, 0, 12));
}

TEST(FontFaces, NoncharactersInATextLeaveTheFaceMeasuring)
{
	Font font;
	ASSERT_TRUE(font.setFromFamily(u"DejaVu Sans", 0, 13));
	// Measured before the odd texts, so that the same face can be compared with itself afterwards.
	const int32 before = font.getStringWidth(u"Hello");
	ASSERT_GT(before, 0);
	// The graphics library's text layer refuses these as an invalid string and would keep the
	// face in that error for every later text.
	const char16 planeThree[] = {0xD8BF, 0xDFFF, 0}; // U+3FFFF
	for(const char16* text : {u"a\uFFFFb", u"\uFDD0", u"x\uFFFE", planeThree})
		EXPECT_GT(font.getStringWidth(text), 0);
	EXPECT_EQ(font.getStringWidth(u"Hello"), before);
}

// A face remembers the widths it measured: by the text's characters and length, not by where
// they lie, and a full memory starts over with the same answers.
TEST(FontFaces, RepeatedMeasuresAnswerTheWidthOfEachTextAndLength)
{
	Font font;
	ASSERT_TRUE(font.setFromFamily(u"DejaVu Sans", 0, 14));
	Graphics::IFontFace* face = font.getFontFace();
	ASSERT_NE(face, nullptr);
	const char16 text[] = u"Wide words";
	double whole = 0, part = 0, again = 0;
	ASSERT_EQ(face->getTextWidth(text, 10, whole), ResultOk);
	ASSERT_EQ(face->getTextWidth(text, 4, part), ResultOk);
	EXPECT_GT(part, 0);
	EXPECT_LT(part, whole) << "the same characters with a shorter length";
	std::u16string copy(text);
	ASSERT_EQ(face->getTextWidth(copy.c_str(), 10, again), ResultOk);
	EXPECT_EQ(again, whole) << "the same text elsewhere";
	for(int32 i = 0; i < 600; i++)
	{
		// Builds 600 different texts: 1 to 40 times x, followed by one of 15 letters, since i / 40
		// runs from 0 to 14. A repeated text would be answered from memory and would not help to
		// fill it.
		const std::u16string other = u"n" + std::u16string(size_t(i % 40) + 1, u'x') + char16(u'a' + i / 40);
		ASSERT_EQ(face->getTextWidth(other.c_str(), int32(other.size()), again), ResultOk);
	}
	ASSERT_EQ(face->getTextWidth(text, 4, again), ResultOk);
	EXPECT_EQ(again, part);
	EXPECT_EQ(face->getTextWidth(nullptr, 3, again), 2);
}

TEST(FontFaces, SizesShareFacesByHundredthsAndSettersDropThem)
{
	// Both 12.2 and 12.3 are stored as 12.25, so the two fonts ask for the same face.
	Font a(u"DejaVu Sans", 0, 0, 12.2f, 1.0f), b(u"DejaVu Sans", 0, 0, 12.3f, 1.0f);
	ASSERT_NE(a.getFontFace(), nullptr);
	EXPECT_EQ(a.getFontFace(), b.getFontFace());
	EXPECT_EQ(a.getFontFace()->getSize(), 12.25f);

	// The empty name resolves through "default" but keeps its own cache entry.
	Font unnamed(u"", 0, 0, 12.2f, 1.0f);
	ASSERT_NE(unnamed.getFontFace(), nullptr);

	Graphics::IFontFace* before = a.getFontFace();
	a.setSize(12.3f); // the same stored size: the face stays
	EXPECT_EQ(a.getFontFace(), before);
	Font copy(a);
	EXPECT_EQ(copy.getFontFace(), before);
	Font resized(a, 30);
	EXPECT_NE(resized.getFontFace(), before);
	a.addStyle(Font::kItalic);
	EXPECT_NE(a.getFontFace(), before);
}

TEST(FontFaces, TheCacheKeepsTheFiftyMostRecentFaces)
{
	auto faceAt = [](float size) {
		Font font(u"DejaVu Sans", 0, 0, size, 1.0f);
		// Returning a counted pointer keeps evicted faces alive. Otherwise a new face could be
		// created at an old address, and comparing pointers would prove nothing.
		return IPtr<Graphics::IFontFace>(font.getFontFace());
	};
	// Sizes from 200 up are whole numbers that no other test uses.
	std::vector<IPtr<Graphics::IFontFace>> faces;
	for(int i = 0; i < 50; i++)
		faces.push_back(faceAt(200.0f + i));
	// Without this request 200 would be the oldest entry, and the face for 250 would push it out
	// instead of 201.
	EXPECT_EQ(faceAt(200).get(), faces[0].get()); // now the most recent
	faceAt(250);                                  // the 51st evicts the least recent: 201
	EXPECT_EQ(faceAt(200).get(), faces[0].get());
	EXPECT_NE(faceAt(201).get(), faces[1].get());
}

TEST(FontFaces, WithoutAFactoryMeasuresByGuess)
{
	NoFactoryScope noFactory;
	Font font(u"Whatever", 0, 0, 12, 1.0f);
	EXPECT_EQ(font.getFontFace(), nullptr);
	// Each character counts as wide as the font size, so ten characters at size 12 give 120. The
	// line metrics below are likewise available without a face.
	EXPECT_EQ(font.getStringWidth(u"0123456789"), 120);
	EXPECT_EQ(font.getStringWidth(nullptr), 0);
	Font::Metrics metrics = font.getMetrics();
	EXPECT_EQ((std::array{metrics.height, metrics.ascent, metrics.descent, metrics.leading}), (std::array{10, 7, 3, 3}));
	EXPECT_FALSE(font.setFromFamily(u"DejaVu Sans", 0, 12));
	EXPECT_EQ(Font::findFontIndex(u"DejaVu Sans"), -1);
}

TEST(FontFaces, OnlyAnExistingFolderAddsApplicationFonts)
{
	Graphics::IFontCollection* fonts = getFontCollection();
	ASSERT_NE(fonts, nullptr);
	// Has to be a writable array, because mkdtemp replaces the six X characters in place.
	char pattern[] = "/tmp/sw-fonts-XXXXXX";
	ASSERT_NE(::mkdtemp(pattern), nullptr);
	const std::string folder = pattern;
	const std::string file = folder + "/not-a-folder";
	std::fclose(std::fopen(file.c_str(), "w"));
	EXPECT_EQ(fonts->registerFontFolder((folder + "/missing").c_str()), ResultFalse);
	EXPECT_EQ(fonts->registerFontFolder(file.c_str()), ResultFalse);
	EXPECT_EQ(fonts->registerFontFolder(""), 2);
	// The folder holds no font, just one empty file, and is still accepted: what counts is that it
	// exists.
	EXPECT_EQ(fonts->registerFontFolder(folder.c_str()), ResultOk);
	// Faces still come from the system's fonts after a missing folder was asked for.
	Font font;
	EXPECT_TRUE(font.setFromFamily(u"DejaVu Sans", 0, 12));
	// The file goes first, as rmdir removes empty folders only.
	std::remove(file.c_str());
	::rmdir(folder.c_str());
}

} // namespace
} // namespace Quillmark::GTK
