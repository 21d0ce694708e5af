// Painters over the image generator stand-in: the registry's first and last rules, rendering with
// and without parameters, the image cache, the directories and the text forms.

#include "graphics/painters/PainterDirectory.h"
#include "graphics/painters/SVGPainter.h"
#include "graphics/tests/GraphicsTestSupport.h"
#include "graphics/tests/PainterTestSupport.h"

#include <climits>
#include <cmath>
#include <thread>
#include <gtest/gtest.h>

namespace Quillmark::Painters {

namespace PaintersTestDetail {

using GTK::Testing::pixelAt;
using GTK::Testing::platformBitmap;
using Testing::GeneratorScope;
using Testing::rectangleDocument;

// Takes over the reference that the find and create functions return, without adding another. A
// null result becomes an empty pointer, which the tests check with get().
Core::RefPtr<Painter> adoptPainter(Painter* painter)
{
	return Core::RefPtr<Painter>::adopt(painter);
}

TEST(PainterRegistry, FirstPainterOfANameWinsLastEffectFileWins)
{
	GeneratorScope scope;
	PainterRegistry& registry = PicMill::instance().getRegistry();
	scope.addPainter("knob", rectangleDocument(20, 10, "#ff0000"), {{"color", {"color", "box", "fill"}}});
	scope.addPainter("knob", rectangleDocument(30, 30, "#00ff00"));
	// The second "knob" and the painter without a document are both dropped, so one entry remains
	// and still has the first one's size, 20 by 10.
	registry.addPainter(PainterData{"broken", nullptr, {}});
	ASSERT_EQ(registry.getPainters().size(), 1u);
	const PainterDefinition& knob = registry.getPainters().at("knob");
	EXPECT_EQ(knob.defaultSize, (Geometry::IntSize{20, 10}));
	// The last text of a binding names the attribute that the parameter sets on the element.
	EXPECT_EQ(knob.bindings.at("color").extra, "fill");

	// Sizes truncate toward zero.
	std::vector<std::string> calls;
	// The recording document reports 20.9 by 10.2 unless told otherwise, so cutting the fractions
	// gives 20 by 10.
	IPtr<PictureMill::IDocument> recording = owned<PictureMill::IDocument>(new Testing::RecordingDocument(&calls));
	registry.addPainter(PainterData{"odd", recording, {}});
	EXPECT_EQ(registry.getPainters().at("odd").defaultSize, (Geometry::IntSize{20, 10}));
	// Sizes beyond int32 saturate, and NaN counts as 0.
	auto* extreme = new Testing::RecordingDocument(&calls);
	// The size is changed before the document is handed over, since the registry derives
	// defaultSize from it.
	extreme->documentWidth = NAN;
	extreme->documentHeight = 1e20;
	registry.addPainter(PainterData{"extreme", owned<PictureMill::IDocument>(extreme), {}});
	EXPECT_EQ(registry.getPainters().at("extreme").defaultSize, (Geometry::IntSize{0, INT32_MAX}));

	const char* first = R"(<svg xmlns="http://www.w3.org/2000/svg"><filter id="glow"/><filter id="only1"/></svg>)";
	const char* second = R"(<svg xmlns="http://www.w3.org/2000/svg"><filter id="glow"/></svg>)";
	// Both files contain "glow" and only the first has "only1". Two names remain: "glow" points to
	// the second document, "only1" still to the first.
	IPtr<PictureMill::IDocument> one = scope.load(first), two = scope.load(second);
	registry.addEffects(one);
	registry.addEffects(two);
	registry.addEffects(nullptr);
	registry.addEffects(recording); // its list fails: nothing
	EXPECT_EQ(registry.getEffects().size(), 2u);
	EXPECT_EQ(registry.getEffects().at("glow").get(), two.get());
	EXPECT_EQ(registry.getEffects().at("only1").get(), one.get());

	EXPECT_FALSE(adoptPainter(createPainter("missing")).get());
	EXPECT_FALSE(createEffect("missing"));
	EXPECT_TRUE(isAvailable());
	// A new generator starts with an empty registry.
	PicMill::instance().setGenerator(scope.generator());
	EXPECT_TRUE(registry.getPainters().empty());
	EXPECT_TRUE(registry.getEffects().empty());
}

TEST(PainterRegistry, NothingIsAvailableWithoutAGenerator)
{
	// This holds whatever tests ran before, because a GeneratorScope sets the generator back to
	// null when it ends.
	EXPECT_FALSE(isAvailable());
	EXPECT_FALSE(getPicMill());
	EXPECT_FALSE(adoptPainter(findPainter("anything")).get());
}

TEST(SVGPainters, ParametersRenderACopyAndNeverTheRegisteredDocument)
{
	GeneratorScope scope;
	scope.addPainter("swatch", rectangleDocument(20, 10, "#ff0000"), {{"color", {"color", "box", "fill"}}});
	Core::RefPtr<Painter> plain = adoptPainter(findPainter("swatch"));
	ASSERT_TRUE(plain.get());
	IPtr<Graphics::IPlatformBitmap> red = owned(plain->render({20, 10}));
	ASSERT_TRUE(red);
	EXPECT_EQ(pixelAt(red, 3, 3), 0xFFFF0000u);

	// A derived painter starts from the same registered document under a name of its own, so its
	// parameters do not reach the base painter.
	Core::RefPtr<Painter> tinted = adoptPainter(findDerivedPainter("swatch", "swatch(1)"));
	ASSERT_TRUE(tinted.get());
	tinted->setParameter("color", formatRgba(0xFF0000FF));
	// No binding has this name, so the value has no element to go to and the picture still comes
	// out blue.
	tinted->setParameter("unbound", "ignored");
	IPtr<Graphics::IPlatformBitmap> blue = owned(tinted->render({20, 10}));
	ASSERT_TRUE(blue);
	EXPECT_EQ(pixelAt(blue, 3, 3), 0xFF0000FFu);
	// The base painter's document is untouched, and so is the registered one.
	plain->setParameter("color", formatRgba(0x8000FF00));
	IPtr<Graphics::IPlatformBitmap> green = owned(plain->render({20, 10}));
	// The colour's alpha 0x80 is written as 0.501961 and has to come back as 128. The shift leaves
	// just the alpha.
	EXPECT_EQ(pixelAt(green, 3, 3) >> 24, 128u);
	// createPainter makes a new painter and does not return the one in use, so it shows what the
	// registered document looks like after the changes above.
	Core::RefPtr<Painter> fresh = adoptPainter(createPainter("swatch"));
	IPtr<Graphics::IPlatformBitmap> stillRed = owned(fresh->render({20, 10}));
	EXPECT_EQ(pixelAt(stillRed, 3, 3), 0xFFFF0000u);

	// An area that is zero or negative gives no image and leaves no entry. The count is still 0
	// because the pictures above came from render(), which does not fill the cache.
	for(Geometry::IntSize size : {Geometry::IntSize{0, 5}, Geometry::IntSize{5, -1}})
	{
		EXPECT_FALSE(owned(plain->getImage(size)));
		EXPECT_EQ(plain->getImageCache().count(), 0u);
	}
}

TEST(SVGPainters, ParametersOfOneElementGoInOneListInNameOrder)
{
	GeneratorScope scope;
	std::vector<std::string> calls;
	IPtr<PictureMill::IDocument> document = owned<PictureMill::IDocument>(new Testing::RecordingDocument(&calls));
	// The bindings are written out of name order on purpose of the check: "b-stroke" stands before
	// "a-fill", and both point to the element "shape".
	BindingMap bindings{{"b-stroke", {"b-stroke", "shape", "stroke"}},
	                    {"a-fill", {"a-fill", "shape", "fill"}},
	                    {"glow", {"glow", "halo", "opacity"}}};
	Core::RefPtr<Painter> held = adoptPainter(new SVGPainter(document, {10, 10}, bindings));
	Painter& painter = *held.get();
	// With no parameter set, the document is rendered directly, so the list shows no clone.
	IPtr<Graphics::IPlatformBitmap> plain = owned(painter.render({4, 4}));
	EXPECT_EQ(calls, (std::vector<std::string>{"render 4x4"}));

	calls.clear();
	painter.setParameters({{"glow", "0.5"}, {"b-stroke", "blue"}, {"a-fill", "red"}});
	IPtr<Graphics::IPlatformBitmap> changed = owned(painter.render({4, 4}));
	// The copy is made before the first change. Each element then gets one call with all its
	// attributes: "halo" before "shape", and within "shape" the attribute of "a-fill" before that
	// of "b-stroke".
	EXPECT_EQ(calls, (std::vector<std::string>{"clone", "halo:opacity=0.5", "shape:fill=red,stroke=blue", "render 4x4"}));
}

TEST(SVGPainters, SeveralThreadsRenderOnePainterAtOnce)
{
	GeneratorScope scope;
	scope.addPainter("shared", rectangleDocument(16, 16, "#ff0000"), {{"color", {"color", "box", "fill"}}});
	Core::RefPtr<Painter> plain = adoptPainter(findPainter("shared"));
	Core::RefPtr<Painter> tinted = adoptPainter(findDerivedPainter("shared", "shared(blue)"));
	tinted->setParameter("color", formatRgba(0xFF0000FF));
	std::vector<std::thread> threads;
	// The threads only count their failures; the check itself runs once, on the main thread after
	// the joins.
	std::atomic<int> wrong{0};
	for(int t = 0; t < 4; t++)
		threads.emplace_back([&, t] {
			for(int i = 0; i < 10; i++)
			{
				// Threads 0 and 2 share the plain painter, 1 and 3 the tinted one, so each painter
				// and its cache are used by two threads at once. A mix-up between the painters
				// would show as the wrong colour.
				Painter* painter = (t % 2) ? tinted.get() : plain.get();
				// The side runs through 8 to 12, and ten rounds visit each size twice. Adding t
				// makes the threads start at different sizes, so new renders and cached images
				// mix.
				int32 side = 8 + (i + t) % 5;
				IPtr<Graphics::IPlatformBitmap> image = owned(painter->getImage({side, side}));
				uint32 expected = (t % 2) ? 0xFF0000FFu : 0xFFFF0000u;
				if(!image || pixelAt(image, side / 2, side / 2) != expected)
					wrong++;
			}
		});
	// The threads hold references to locals of this test, so they must end before it does.
	for(std::thread& thread : threads)
		thread.join();
	EXPECT_EQ(wrong.load(), 0);
	// Every size is cached, some perhaps twice (rendered at once by two threads).
	for(int32 side = 8; side < 13; side++)
		EXPECT_TRUE(owned(plain->findCachedImage({side, side})));
}

TEST(PainterImageCaches, FirstInFirstOutAndKeyedByTheBitmapsOwnSize)
{
	PainterImageCache cache;
	IPtr<Graphics::IPlatformBitmap> first = platformBitmap(1, 1);
	// The entry is found by the bitmap's own pixel size, so no size is passed in.
	cache.insert(first);
	for(int i = 0; i < 1000; i++)
		cache.insert(platformBitmap(2, 1 + i % 3));
	// The 1000 bitmaps have only three sizes, 2 by 1, 2 by 2 and 2 by 3. An equal size does not
	// replace an older entry, so all of them count along with the first.
	EXPECT_EQ(cache.count(), 1001u);
	// A hit protects nothing.
	EXPECT_EQ(owned(cache.find({1, 1})).get(), first.get());
	// The cache is full at 1001 entries, so this one pushes out the oldest, the 1 by 1 bitmap,
	// although it was looked up just before.
	cache.insert(platformBitmap(3, 3));
	EXPECT_EQ(cache.count(), 1001u);
	EXPECT_FALSE(owned(cache.find({1, 1})));
	EXPECT_TRUE(owned(cache.find({3, 3})));
	cache.clear();
	EXPECT_EQ(cache.count(), 0u);
}

TEST(PainterImageCaches, GetImageRendersOnceAndPreRenderKeepsNothing)
{
	GeneratorScope scope;
	std::vector<std::string> calls;
	IPtr<PictureMill::IDocument> document = owned<PictureMill::IDocument>(new Testing::RecordingDocument(&calls));
	auto* painter = new SVGPainter(document, {10, 10}, {});
	Core::RefPtr<Painter> held = adoptPainter(painter);
	EXPECT_FALSE(owned(painter->findCachedImage({6, 6})));
	painter->preRender({6, 6});
	IPtr<Graphics::IPlatformBitmap> image = owned(painter->getImage({6, 6}));
	ASSERT_TRUE(image);
	// The same bitmap comes back, not an equal one. The single recorded render covers preRender,
	// getImage and both look-ups, so looking into the cache renders nothing.
	EXPECT_EQ(owned(painter->findCachedImage({6, 6})).get(), image.get());
	EXPECT_EQ(calls, (std::vector<std::string>{"render 6x6"}));
	// A change of skin empties the cache, and the next look-up finds nothing.
	painter->skinChanged();
	EXPECT_FALSE(owned(painter->findCachedImage({6, 6})));
}

TEST(PainterDirectories, FindEntersDerivedNamesNeedADifferentNewName)
{
	GeneratorScope scope;
	scope.addPainter("base", rectangleDocument(8, 8, "#ff0000"));
	Core::RefPtr<Painter> base = adoptPainter(findPainter("base"));
	ASSERT_TRUE(base.get());
	// The second call returns the painter already in the directory and not a new one.
	EXPECT_EQ(adoptPainter(findPainter("base")).get(), base.get());
	EXPECT_TRUE(hasPainter("base"));
	EXPECT_FALSE(hasPainter("unknown"));

	// Refused because the new name equals the base name; the next call fails because no painter of
	// the base name is registered.
	EXPECT_FALSE(adoptPainter(findDerivedPainter("base", "base")).get());
	EXPECT_FALSE(adoptPainter(findDerivedPainter("unknown", "unknown(1)")).get());
	Core::RefPtr<Painter> derived = adoptPainter(findDerivedPainter("base", "base(7)"));
	ASSERT_TRUE(derived.get());
	EXPECT_NE(derived.get(), base.get());
	// The name is taken by now. Asking to derive it again gives null and not the existing painter,
	// which findPainter returns by its full name.
	EXPECT_FALSE(adoptPainter(findDerivedPainter("base", "base(7)")).get());
	EXPECT_EQ(adoptPainter(findPainter("base(7)")).get(), derived.get());
	EXPECT_EQ(getPainterName(derived.get()), "base(7)");
	EXPECT_EQ(getPainterName(nullptr), "");

	// Emptying the directory leaves held painters alive and forgets their names.
	clearPainters();
	EXPECT_EQ(getPainterName(base.get()), "");
	// The registry still has the definition, so a new painter is made. The old one is still held
	// here, so its address cannot have been reused and the comparison means something.
	EXPECT_NE(adoptPainter(findPainter("base")).get(), base.get());
}

TEST(PainterDirectories, EffectsChangeBitmapsInPlace)
{
	GeneratorScope scope;
	// Each colour row multiplies by -1 and adds 1, giving 1 - c, and the last row keeps alpha. Red
	// (1, 0, 0) therefore turns into cyan (0, 1, 1).
	IPtr<PictureMill::IDocument> effects = scope.load(R"(<svg xmlns="http://www.w3.org/2000/svg">
	  <filter id="invert"><feColorMatrix type="matrix" values="-1 0 0 0 1 0 -1 0 0 1 0 0 -1 0 1 0 0 0 1 0"/></filter></svg>)");
	PicMill::instance().getRegistry().addEffects(effects);
	Core::RefPtr<SVGEffect> effect = Core::RefPtr<SVGEffect>::adopt(findEffect("invert"));
	ASSERT_TRUE(effect.get());
	EXPECT_EQ(Core::RefPtr<SVGEffect>::adopt(findEffect("invert")).get(), effect.get());
	EXPECT_FALSE(findEffect("missing"));
	scope.addPainter("red", rectangleDocument(4, 4, "#ff0000"));
	IPtr<Graphics::IPlatformBitmap> bitmap = owned(adoptPainter(findPainter("red"))->render({4, 4}));
	effect->apply(bitmap);
	EXPECT_EQ(pixelAt(bitmap, 1, 1), 0xFF00FFFFu);
}

TEST(PainterTexts, RgbaAndParameterHashes)
{
	struct Case
	{
		uint32 color;
		const char* text;
	};
	// The number is read as alpha, red, green, blue, and the text puts alpha last as a fraction
	// with six decimals: 0x80 is 128 / 255 = 0.501961.
	for(const Case& c : {Case{0x80FF0000, "rgba(255,0,0,0.501961)"}, Case{0x00000000, "rgba(0,0,0,0.000000)"},
	                     Case{0xFF0A141E, "rgba(10,20,30,1.000000)"}})
		EXPECT_EQ(formatRgba(c.color), c.text);

	// With no bytes to mix in, the hash is the low half of the start value 0xCBF29CE484222325, and
	// 0x84222325 is 2216829733.
	EXPECT_EQ(hashParameters({}), 2216829733u);
	// The low half of 64-bit FNV-1a over the concatenated bytes.
	ParameterMap map{{"color", "rgba(1,2,3,1.000000)"}, {"alpha", "\xFF\x80"}};
	uint64 wide = 0xCBF29CE484222325ull;
	// Names and values follow each other without separators, sorted by name, so "alpha" comes
	// first although it was written second. The bytes are taken as unsigned: a signed 0xFF would
	// widen to all ones and change the upper bits too.
	for(unsigned char byte : std::string("alpha\xFF\x80") + "colorrgba(1,2,3,1.000000)")
		wide = (wide ^ byte) * 0x100000001B3ull;
	EXPECT_EQ(hashParameters(map), uint32(wide));
}

} // namespace PaintersTestDetail

} // namespace Quillmark::Painters

#include "graphics/gtk/Bitmap.h"
#include "graphics/painters/StringsRenderer.h"

namespace Quillmark::Painters {

namespace StringsRendererTestDetail {

TEST(StringsRenderers, SmallTextsAreDrawnLargerAndScaledDownToTheMeasurePlusMargins)
{
	struct Case
	{
		float size;
		int32 factor;
	};
	// The cases sit on both sides of each step: factor 4 still holds at 9, factor 3 at 9.5 and 10,
	// and factor 2 from 10.5 on, however large the text.
	for(const Case& c : {Case{8, 4}, Case{9, 4}, Case{9.5f, 3}, Case{10, 3}, Case{10.5f, 2}, Case{12, 2}, Case{40, 2}})
		EXPECT_EQ(StringsRenderer::supersamplingFactor(c.size), c.factor) << c.size;

	GTK::Font font(u"DejaVu Sans", 0, 0, 12, 1.0f);
	IPtr<StringsRenderer> renderer = owned(new StringsRenderer(font, 0, 0xFF000000, 3, 2));
	// The text is measured with the renderer's own font, as the margins are added to that measure:
	// 3 on the left and right make 6, 2 above and below make 4.
	Geometry::IntSize measured = renderer->getFont().getStringSize(u"Label");
	ASSERT_GT(measured.width, 0);
	std::unique_ptr<GTK::Bitmap> bitmap(renderer->render(u"Label", 0xFF000000, 0, 0, 1.0));
	ASSERT_TRUE(bitmap);
	EXPECT_EQ(bitmap->getWidth(), measured.width + 6);
	EXPECT_EQ(bitmap->getHeight(), measured.height + 4);
	// Something was drawn in the middle, nothing in the margins' corner.
	uint32 ink = 0;
	// The loop skips the side margins and combines the middle row, so one inked pixel anywhere in
	// it gives a non-zero alpha.
	for(int32 x = 3; x < measured.width + 3; x++)
		ink |= GTK::Testing::pixelAt(bitmap->getDefaultRepresentation().bitmap, x, bitmap->getHeight() / 2);
	EXPECT_NE(ink >> 24, 0u);
	EXPECT_EQ(GTK::Testing::pixelAt(bitmap->getDefaultRepresentation().bitmap, 0, 0), 0u);

	IPtr<StringsRenderer> bare = owned(new StringsRenderer(font, 0, 0, 0, 0));
	// An empty text gives no bitmap at all, so callers have to expect null.
	EXPECT_FALSE(std::unique_ptr<GTK::Bitmap>(bare->render(u"", 0xFF000000, 0, 0, 1.0)));
	// A missing effect leaves the text as it is.
	bare->setEffect("missing");
	EXPECT_FALSE(bare->getEffect());
}

} // namespace StringsRendererTestDetail

} // namespace Quillmark::Painters

#include "graphics/gtk/Offscreen.h"

namespace Quillmark::Painters {

namespace StringsRendererTestDetail {

TEST(StringsRenderers, DrawAlignedPlacesTheBitmapByItsFlags)
{
	GTK::Bitmap red(4, 2, 0, 1.0);
	{
		// The device is released at the end of this block, before the bitmap serves as a source.
		auto device = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(&red));
		device->setBrush(GTK::Brush(GTK::Color(0xFFFF0000u)));
		device->fillRect(Rect(0, 0, 4, 2));
	}
	struct Case
	{
		uint32 flags;
		int32 offset;
		// The expected top left pixel of the 4 by 2 bitmap. With 0x01 and 0x10 the offset moves it
		// inward from the left, 1 + 2 = 3, and y stays at the top, 1. With 0x02 and 0x20 it is 21
		// - 4 - 2 = 15 and 11 - 2 = 9. A negative offset pushes it outward: 21 - 4 + 3 = 20, with
		// y centred at 5.
		int32 x, y;
	};
	// Rectangle (1, 1)-(21, 11): centred x = 1 + (21 - (4 + 1)) / 2 = 9, y = 1 + (11 - 3) / 2 = 5.
	for(const Case& c : {Case{0x01 | 0x10, 2, 3, 1}, Case{0x02 | 0x20, 2, 15, 9}, Case{0, 0, 9, 5}, Case{0x02, -3, 20, 5}})
	{
		GTK::Bitmap target(30, 15, 0, 1.0);
		{
			auto device = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(&target));
			StringsRenderer::drawAligned(*device, &red, Rect(1, 1, 21, 11), c.flags, c.offset);
			// A null bitmap is skipped, and the pixels checked below stay as the first call left
			// them.
			StringsRenderer::drawAligned(*device, nullptr, Rect(1, 1, 21, 11), c.flags, c.offset);
		}
		Graphics::IPlatformBitmap* pixels = target.getDefaultRepresentation().bitmap;
		EXPECT_EQ(GTK::Testing::pixelAt(pixels, c.x, c.y), 0xFFFF0000u) << c.flags << " " << c.offset;
		// The pixels to the left and above must be empty, which proves that the corner is exactly
		// here and not just that the bitmap covers this point.
		EXPECT_EQ(GTK::Testing::pixelAt(pixels, c.x - 1, c.y), 0u) << c.flags << " " << c.offset;
		EXPECT_EQ(GTK::Testing::pixelAt(pixels, c.x, c.y - 1), 0u) << c.flags << " " << c.offset;
	}
}

} // namespace StringsRendererTestDetail

} // namespace Quillmark::Painters
