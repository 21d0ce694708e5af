// Icons of icon fonts: values, the look-up order of the registry, and drawing that stays inside
// its rectangle.

#include "graphics/IconFonts.h"
#include "graphics/UBitmap.h"
#include "graphics/gtk/Offscreen.h"
#include "graphics/tests/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace Quillmark {

TEST(IconFonts, IconsAreFontAndTextWithASizeThroughTheTransform)
{
	GTK::Font font(u"DejaVu Sans", 0, 0, 12, 1.0f);
	IconFonts::Icon icon(font, "\xE2\x89\xA1");
	IconFonts::Icon copy(icon);
	EXPECT_EQ(copy, icon);
	EXPECT_NE(IconFonts::Icon(font, "x"), icon);
	copy.setColor(GTK::Color(0xFFFF0000u));
	EXPECT_NE(copy, icon) << "the colour belongs to the font description";
	EXPECT_EQ(copy.getColor().toARGB(), 0xFFFF0000u);

	// The transform belongs to the Font class, not to one font: with this one, setSize(10) reads
	// back as 20. It has to be set to null again below, or fonts made by later tests would come
	// out doubled.
	GTK::Font::setSizeTransform([](float size) { return size * 2; });
	icon.setSize(10);
	EXPECT_EQ(icon.getSize(), 20);
	GTK::Font::setSizeTransform(nullptr);
}

TEST(IconFonts, TheFontThatAnsweredLastIsAskedFirst)
{
	ASSERT_NE(GTK::Testing::loadedFactory(), nullptr);
	GTK::Font first(u"DejaVu Sans", 0, 0, 12, 1.0f), second(u"DejaVu Sans", 0, 0, 14, 1.0f);
	// Both fonts answer to "shared", with different texts and sizes, so each later look-up shows
	// by "1" or "2", or by 12 or 14, which font it came from.
	IconFonts::registerIconFont("first", first, {{"shared", "1"}, {"only-first", "F"}});
	IconFonts::registerIconFont("second", second, {{"shared", "2"}, {"only-second", "S"}});

	std::unique_ptr<IconFonts::Icon> icon(IconFonts::findGlyphProvider("shared"));
	ASSERT_TRUE(icon);
	EXPECT_EQ(icon->getText(), "1") << "in the order of registration at first";
	icon.reset(IconFonts::findGlyphProvider("only-second"));
	ASSERT_TRUE(icon);
	EXPECT_EQ(icon->getSize(), 14);
	icon.reset(IconFonts::findGlyphProvider("shared"));
	EXPECT_EQ(icon->getText(), "2") << "the font that answered last is asked first";
	// The answer is a copy: changing it leaves the font's icon as it was.
	icon->setSize(40);
	std::unique_ptr<IconFonts::Icon> again(IconFonts::findGlyphProvider("shared"));
	EXPECT_EQ(again->getSize(), 14);

	EXPECT_EQ(IconFonts::findGlyphProvider("missing"), nullptr);
	EXPECT_EQ(IconFonts::findGlyphProvider(nullptr), nullptr);
	{
		// The factory is gone for the registration and the look-up alike, so this font is known by
		// name and still has no face to answer with.
		GTK::Testing::NoFactoryScope noFaces;
		IconFonts::registerIconFont("faceless", GTK::Font(u"No Such Icon Family", 0, 0, 31, 1.0f), {{"lonely", "L"}});
		EXPECT_EQ(IconFonts::findGlyphProvider("lonely"), nullptr) << "fonts without a face do not answer";
		IconFonts::unregisterIconFont("faceless");
	}
	// The registry outlives the test, so both fonts are removed here. With "second" gone, "shared"
	// falls back to the text "1" of the remaining font.
	IconFonts::unregisterIconFont("second");
	icon.reset(IconFonts::findGlyphProvider("shared"));
	EXPECT_EQ(icon->getText(), "1");
	IconFonts::unregisterIconFont("first");
	EXPECT_EQ(IconFonts::findGlyphProvider("shared"), nullptr);
}

TEST(IconFonts, GlyphsInkOnlyInsideTheirRectangle)
{
	ASSERT_NE(GTK::Testing::loadedFactory(), nullptr);
	GTK::Font font(u"DejaVu Sans", 0, 0, 36, 1.0f);
	font.setColor(GTK::Color(0xFFFF0000u));
	IconFonts::Icon icon(font, "W");
	IPtr<UBitmap> canvas = owned(UBitmap::create(40, 40, 1.0));
	// A "W" at size 36 is much larger than these 12 by 14 pixels, so ink stays inside only if the
	// drawing is clipped.
	const Rect inside(10, 12, 22, 26);
	{
		auto device = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(canvas));
		IconFonts::drawIconGlyph(*device, &icon, inside);
		// A null icon draws nothing; with the whole canvas as its rectangle, stray ink would show
		// up outside the inner rectangle.
		IconFonts::drawIconGlyph(*device, nullptr, Rect(0, 0, 40, 40));
		Rect clip;
		device->getClipRect(clip);
		EXPECT_EQ(clip, Rect(0, 0, 40, 40)) << "the device's clip is given back";
	}
	int32 inked = 0;
	for(int32 y = 0; y < 40; y++)
		for(int32 x = 0; x < 40; x++)
		{
			uint32 pixel = GTK::Testing::pixelAt(canvas->getDefaultRepresentation().bitmap, x, y);
			if(pixel == 0)
				continue;
			EXPECT_TRUE(x >= inside.left && x < inside.right && y >= inside.top && y < inside.bottom) << x << "," << y;
			// The low 16 bits hold green and blue. Smoothed edges lower alpha and red together, as
			// in 0x80800000, so these bits stay 0 for a red icon.
			EXPECT_EQ(pixel & 0x0000FFFFu, 0u) << "in the icon's colour";
			inked++;
		}
	// Keeps the test from passing on a canvas that stayed blank.
	EXPECT_GT(inked, 20);
}

} // namespace Quillmark
