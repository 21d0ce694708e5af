// The archivable colour, brush, pen and font: defaults, constructors, packing, archives and the
// standard font families.

#include "archive/FNewArchive.h"
#include "files/FMemoryStream.h"
#include "graphics/UBrush.h"
#include "graphics/UColor.h"
#include "graphics/UFont.h"
#include "graphics/UPen.h"

#include <gtest/gtest.h>

namespace Quillmark {

namespace {

// One expected colour. Channels have 16 bits, and a packed 8-bit value lands in the high byte, so
// full strength from a packed colour is 0xFF00, not 0xFFFF.
struct ValueColorCase
{
	const char* what;
	UColor color;
	uint16 red, green, blue, alpha;
};

// Writes the object to memory and reads a new one back by class name. The writer has its own scope
// so that it is finished before the stream is rewound and read. The caller gets null on failure,
// otherwise an object it must release.
CmObject* archiveRoundTrip(CmObject& object, const char* className)
{
	FMemoryStream stream;
	{
		FNewArchive writer(&stream, true);
		EXPECT_TRUE(writer.writeObject(&object)) << className;
	}
	stream.rewind();
	FNewArchive reader(&stream, false);
	return reader.readObject(className);
}

} // namespace

TEST(ValueObjects, ColorConstructorsAndDefaults)
{
	// The packed case traces the byte order: 0x80112233 splits into alpha 80, red 11, green 22 and
	// blue 33, and each byte moves up by eight bits, giving 0x8000, 0x1100, 0x2200 and 0x3300. The
	// default differs from four zero channels in its alpha alone.
	const ValueColorCase cases[] = {
	    {"default is opaque black", UColor(), 0, 0, 0, 0xFF00},
	    {"four zero channels are transparent", UColor(0, 0, 0, 0), 0, 0, 0, 0},
	    {"channels as given", UColor(0x1234, 0x5678, 0x9ABC, 0xDEF0), 0x1234, 0x5678, 0x9ABC, 0xDEF0},
	    {"packed", UColor(0x80112233u), 0x1100, 0x2200, 0x3300, 0x8000},
	    {"standard black", UColor(GTK::kBlackColor), 0, 0, 0, 0xFF00},
	    {"standard white", UColor(GTK::kWhiteColor), 0xFF00, 0xFF00, 0xFF00, 0xFF00},
	    {"index 33 is black", UColor(StandardColor(33)), 0, 0, 0, 0xFF00},
	    {"negative index is black", UColor(StandardColor(-1)), 0, 0, 0, 0xFF00},
	};
	for(const ValueColorCase& c : cases)
	{
		EXPECT_EQ(c.color.red, c.red) << c.what;
		EXPECT_EQ(c.color.green, c.green) << c.what;
		EXPECT_EQ(c.color.blue, c.blue) << c.what;
		EXPECT_EQ(c.color.alpha, c.alpha) << c.what;
	}
	// The named standard colours the views ask for are the toolkit's table, not a second one.
	for(StandardColor index : {GTK::kGray20Color, GTK::kGray30Color, GTK::kGray80Color, GTK::kLightRedColor,
	                           GTK::kGreenColor, GTK::kLightGreenColor, GTK::kDarkGreenColor, GTK::kBlueColor,
	                           GTK::kLightBlueColor})
		EXPECT_EQ(UColor(index), GTK::Color(index)) << index;

	UColor color(GTK::kBlueColor);
	color.setAlpha(0x8000);
	EXPECT_EQ(color.toPacked() >> 24, 0x80u);
	EXPECT_TRUE(color.isTypeOf("UColor"));
	EXPECT_TRUE(color.isTypeOf("CmObject"));

	const UBrush brush;
	EXPECT_EQ(brush.getColor(), GTK::Color(GTK::kWhiteColor));
	EXPECT_FALSE(brush.getAntialias());
	const UPen pen;
	EXPECT_EQ(pen.getColor(), GTK::Color());
	EXPECT_EQ(pen.getWidth(), 1);
	EXPECT_EQ(UPen(GTK::kRedColor, false).getWidth(), 1);
	const UFont font;
	EXPECT_EQ(font.getSize(), 12.0f);
	EXPECT_EQ(font.getStyle(), 0);
	EXPECT_EQ(font.getColor(), GTK::Color());
	EXPECT_TRUE(font.getName().isEmpty());
}

// A packed value survives the trip because its bytes go into the high halves and come back from
// there. 0x00FFFFFF shows that the colour channels are kept even at alpha 0. In the other
// direction the low byte is cut, not rounded: 0x12FF gives 0x12, where rounding would give 0x13.
TEST(ValueObjects, PackedColoursRoundTrip)
{
	for(uint32 packed : {0u, 0xFF000000u, 0x00FFFFFFu, 0x80112233u, 0xFFFFFFFFu, 0x01020304u})
		EXPECT_EQ(UColor(packed).toPacked(), packed) << std::hex << packed;
	// Only the high byte of a channel is packed.
	EXPECT_EQ(UColor(0x12FF, 0x34FF, 0x56FF, 0x78FF).toPacked(), 0x78123456u);
}

TEST(ValueObjects, CopiesAreIndependent)
{
	UBrush brush(GTK::Color(0xFF102030u), true);
	UBrush copy(brush);
	// Changes the alpha of the copy. The original must keep 0xFF00, which came from the FF in its
	// packed colour.
	copy.setColorAlpha(0x4000);
	EXPECT_EQ(brush.getColor().alpha, 0xFF00);
	EXPECT_EQ(copy.getColor().alpha, 0x4000);
	EXPECT_TRUE(copy.getAntialias());

	UFont font(kSystemFont, GTK::Font::kBold, 0, 14.0f, 1.0f);
	UFont fontCopy(font);
	fontCopy.setSize(20.0f);
	EXPECT_EQ(font.getSize(), 14.0f);
	EXPECT_TRUE(fontCopy.isEqual(&fontCopy));
	// The two fonts differ in size alone, 20 against 14, so isEqual has to take the size into
	// account.
	EXPECT_FALSE(fontCopy.isEqual(&font));
}

TEST(ValueObjects, ArchivesGiveBackEqualObjects)
{
	// The values are chosen away from the defaults, such as width 3 and a dotted line for the pen,
	// so that a field lost in the archive does not come back equal by chance.
	UColor color(0x80112233u);
	UBrush brush(GTK::Color(0x40FF0000u), true);
	GTK::LineStyle dotted(GTK::LineStyle::kDotted);
	UPen pen(GTK::Color(0xFF00FF00u), 3, true, dotted);
	UFont font(kCourierFont, GTK::Font::kItalic, 5, 17.5f, 0.5f);
	struct
	{
		CmObject* object;
		const char* className;
	} cases[] = {{&color, "UColor"}, {&brush, "UBrush"}, {&pen, "UPen"}, {&font, "UFont"}};
	for(auto& c : cases)
	{
		CmObject* back = archiveRoundTrip(*c.object, c.className);
		// Stops the test here on null, since the next lines use the object.
		ASSERT_NE(back, nullptr) << c.className;
		EXPECT_TRUE(back->isEqual(c.object)) << c.className;
		back->release();
	}

	// A stream that ends early is an error, not a half-read colour.
	FMemoryStream shortStream;
	// Two bytes are enough for one channel out of four. The target starts as white, where each
	// channel is 0xFF00, so a stray 0x1100 would show in whichever channel took it. A failed read
	// must leave the colour as it was.
	shortStream.writeInt16u(0x1100);
	shortStream.rewind();
	FNewArchive reader(&shortStream, false);
	UColor partial(GTK::kWhiteColor);
	EXPECT_FALSE(partial.read(reader));
	EXPECT_EQ(partial, GTK::Color(GTK::kWhiteColor));
}

TEST(ValueObjects, StandardFamiliesResolveToInstalledFaces)
{
	UFont system(kSystemFont, 0, 0, 12.0f, 1.0f);
	UFont courier(kCourierFont, 0, 0, 12.0f, 1.0f);
	EXPECT_EQ(toStdU16String(String(system.getName())), std::u16string(u"DejaVu Sans"));
	EXPECT_EQ(toStdU16String(String(courier.getName())), std::u16string(u"DejaVu Sans Mono"));
	// Families other than the fixed-width one draw with the proportional face.
	EXPECT_EQ(toStdU16String(String(UFont(kApplicationFont, 0, 0, 12.0f, 1.0f).getName())), std::u16string(u"DejaVu Sans"));
	EXPECT_EQ(toStdU16String(String(UFont(StandardFont(7), 0, 0, 12.0f, 1.0f).getName())), std::u16string(u"DejaVu Sans"));
	ASSERT_NE(system.getFontFace(), nullptr);
	ASSERT_NE(courier.getFontFace(), nullptr);
	// Equal widths for narrow and wide letters prove the fixed-width face. The next line is the
	// counterpart: in the proportional face, four i are narrower than four M.
	EXPECT_EQ(courier.getStringWidth(u"iiii"), courier.getStringWidth(u"MMMM"));
	EXPECT_LT(system.getStringWidth(u"iiii"), system.getStringWidth(u"MMMM"));

	UFont colored(kSystemFont, 0, 13.0f, GTK::Color(GTK::kRedColor));
	EXPECT_EQ(colored.getColor(), GTK::Color(GTK::kRedColor));
	// The opacity scales the full 16-bit range: 0.5 * 65535 = 32767.5, cut to 32767. Half of
	// 0xFF00 would be 32640.
	EXPECT_EQ(UFont(kSystemFont, 0, 0, 12.0f, 0.5f).getColor().alpha, 32767);
}

TEST(ValueObjects, ApplicationFontsWithoutAFolderAreNoError)
{
	// The test program has no bundle with a fonts folder: nothing is added, twice.
	EXPECT_FALSE(UFont::loadApplicationFonts());
	// The second call shows that the first failure is not remembered as a success. The system font
	// must still find its face afterwards.
	EXPECT_FALSE(UFont::loadApplicationFonts());
	EXPECT_NE(UFont(kSystemFont, 0, 0, 12.0f, 1.0f).getFontFace(), nullptr);
}

} // namespace Quillmark
