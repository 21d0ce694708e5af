// The framework's bitmaps: pixels at a scale, shared copies, film strips, collections and the
// opacity scope, and bitmaps of the application's resources.

#include "core/ComponentProvider.h"
#include "core/IResourceManager.h"
#include "files/FMemoryStream.h"
#include "files/FNPath.h"
#include "graphics/UBitmap.h"
#include "graphics/UBitmapCollection.h"
#include "graphics/UBitmapOpacityScope.h"
#include "graphics/UBitmapResource.h"
#include "graphics/UFilmStrip.h"
#include "graphics/gtk/Offscreen.h"
#include "graphics/tests/GraphicsTestSupport.h"
#include "graphics/tests/PictureTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Quillmark {

namespace {

// The index is the frame number, so a drawn pixel names its frame.
const uint32 kFrameColors[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u};

uint32 bitmapPixel(const GTK::Bitmap& bitmap, int32 x, int32 y)
{
	return GTK::Testing::pixelAt(bitmap.getDefaultRepresentation().bitmap, x, y);
}

// A strip of four 10 × 10 frames in the four colours, drawn through an offscreen.
IPtr<UFilmStrip> makeColorStrip()
{
	IPtr<UBitmap> pixels = owned(UBitmap::create(10, 40, 1.0));
	if(!pixels)
		return {};
	{
		auto device = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(pixels));
		for(int32 frame = 0; frame < 4; frame++)
		{
			device->setBrush(GTK::Brush(GTK::Color(kFrameColors[frame])));
			device->fillRect(Rect(0, frame * 10, 10, frame * 10 + 10));
		}
	}
	return owned(UFilmStrip::create(pixels, 4));
}

} // namespace

TEST(BitmapObjects, PixelsFollowTheScaleAndCopiesShareThem)
{
	// 10 points at scale 2 make 20 × 20 pixels, while getWidth and getHeight keep answering in
	// points.
	IPtr<UBitmap> bitmap = owned(new UBitmap(Point(10, 10), UBitmap::kDefaultFormat, 2.0));
	ASSERT_TRUE(bitmap->isValid());
	EXPECT_EQ(bitmap->getWidth(), 10);
	EXPECT_EQ(bitmap->getHeight(), 10);
	GTK::BitmapRepresentation pixels = bitmap->getDefaultRepresentation();
	double width = 0, height = 0;
	pixels.bitmap->getPixelSize(width, height);
	EXPECT_EQ(width, 20);
	EXPECT_EQ(height, 20);
	EXPECT_EQ(pixels.scale, 2.0);
	EXPECT_TRUE(bitmap->isTypeOf("UBitmap"));
	EXPECT_EQ(bitmap->getOriginalBitmap(), bitmap.get());

	// Set before the copy is made, since only then can the copy show that it takes the factor
	// over.
	bitmap->setAlpha(0.25);
	IPtr<UBitmap> copy = owned(new UBitmap(*bitmap));
	EXPECT_EQ(copy->getDefaultRepresentation().bitmap, pixels.bitmap) << "a copy shares the pixels";
	EXPECT_EQ(copy->getAlpha(), 0.25) << "and the drawing factor";
	EXPECT_NE(copy->getSerial(), bitmap->getSerial());
	// Painted through the original and read through the copy: shared pixels show the change, up to
	// the last one at (19, 19).
	bitmap->colorize(GTK::Color(0xFF336699u), 0);
	EXPECT_EQ(bitmapPixel(*copy, 19, 19), 0xFF336699u);

	IPtr<UBitmap> deep = owned(bitmap->createDeepCopy());
	EXPECT_NE(deep->getDefaultRepresentation().bitmap, pixels.bitmap);
	EXPECT_EQ(bitmapPixel(*deep, 0, 0), 0xFF336699u);

	// Its toolkit part answers the bitmap interface with the default representation.
	void* answer = nullptr;
	ASSERT_EQ(bitmap->queryInterface(Graphics::IPlatformBitmap::iid, &answer), ResultOk);
	EXPECT_EQ(answer, pixels.bitmap.get());
	// queryInterface hands out a counted reference, so the test gives it back.
	static_cast<Graphics::IPlatformBitmap*>(answer)->release();

	// Toolkit code that releases the bitmap as a GTK::Bitmap gives back a reference only.
	bitmap->addRef();
	GTK::Bitmap* part = bitmap;
	EXPECT_TRUE(part->isCounted());
	// The extra reference taken above is the one released here, so the count falls by one and the
	// IPtr still owns the bitmap.
	int32 before = bitmap->getRefCount();
	part->release();
	EXPECT_EQ(bitmap->getRefCount(), before - 1);
}

TEST(BitmapObjects, RefusedSizesGiveNoBitmap)
{
	// create answers null for a side or scale that isn't positive, where the constructor leaves an
	// object that isn't valid.
	EXPECT_EQ(UBitmap::create(0, 10, 1.0), nullptr);
	EXPECT_EQ(UBitmap::create(10, -1, 1.0), nullptr);
	EXPECT_EQ(UBitmap::create(10, 10, 0.0), nullptr);
	// Beyond the toolkit's bound a side, whether by size or by scale.
	EXPECT_EQ(UBitmap::create(40000, 1, 1.0), nullptr);
	EXPECT_EQ(UBitmap::create(20000, 1, 2.0), nullptr);
	// Side times scale is far beyond an int32, and converting such a double to an integer is
	// undefined, so the size has to be refused as a double.
	EXPECT_FALSE(UBitmap(Point(0x7FFFFFFF, 0x7FFFFFFF), 0, 1e300).isValid());
	IPtr<UBitmap> largest = owned(UBitmap::create(32767, 1, 1.0));
	EXPECT_TRUE(largest);
}

TEST(BitmapObjects, PicturesLoadFromFiles)
{
	PictureTesting::TemporaryFolder folder;
	// The two files differ in colour, so a pixel shows which of them was read: red for the plain
	// one, blue for the variant at twice the size.
	PictureTesting::writeFile(folder.path() + "/red.png", PictureTesting::makePng(3, 2, 0xFFFF0000u));
	PictureTesting::writeFile(folder.path() + "/red_2.00x.png", PictureTesting::makePng(6, 4, 0xFF0000FFu));
	// Begins like a PNG and then breaks off, so recognising the start isn't enough to load it.
	PictureTesting::writeFile(folder.path() + "/broken.png", {0x89, 'P', 'N', 'G', 1, 2, 3});

	IPtr<UBitmap> red = owned(UBitmap::createFromFile((folder.path() + "/red.png").c_str()));
	ASSERT_TRUE(red);
	EXPECT_EQ(red->getWidth(), 3);
	EXPECT_EQ(red->getHeight(), 2);
	EXPECT_EQ(bitmapPixel(*red, 2, 1), 0xFFFF0000u);
	// The high-resolution variant beside it is found by its name.
	GTK::BitmapRepresentation sharp = red->getNearestRepresentation(2.0);
	ASSERT_TRUE(sharp);
	EXPECT_EQ(sharp.scale, 2.0);
	EXPECT_EQ(GTK::Testing::pixelAt(sharp.bitmap, 5, 3), 0xFF0000FFu);

	EXPECT_EQ(UBitmap::createFromFile((folder.path() + "/broken.png").c_str()), nullptr);
	EXPECT_EQ(UBitmap::createFromFile((folder.path() + "/missing.png").c_str()), nullptr);
	EXPECT_EQ(UBitmap::createFromFile(""), nullptr);
}

TEST(BitmapObjects, FilmStripDrawsTheFrameOfAPosition)
{
	IPtr<UFilmStrip> strip = makeColorStrip();
	ASSERT_TRUE(strip);
	EXPECT_TRUE(strip->isTypeOf("UFilmStrip"));
	EXPECT_TRUE(strip->isTypeOf("UBitmap"));
	EXPECT_EQ(strip->getFrameWidth(), 10);
	EXPECT_EQ(strip->getFrameHeight(), 10);
	EXPECT_EQ(strip->getFrameRect(2), Rect(0, 20, 10, 30));

	const struct
	{
		// 0.49 and 0.5 lie on two sides of a frame change. Positions outside 0 to 1 are held to
		// the first or last frame, and NaN gives the first.
		double position;
		int32 frame;
	} cases[] = {{0, 0}, {0.49, 1}, {0.5, 2}, {1, 3}, {-1, 0}, {2, 3}, {std::nan(""), 0}};
	for(const auto& c : cases)
	{
		EXPECT_EQ(strip->getFrameForPosition(c.position), c.frame) << c.position;
		IPtr<UBitmap> target = owned(UBitmap::create(10, 10, 1.0));
		{
			auto device = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(target));
			strip->drawAtPosition(*device, Point(0, 0), c.position);
		}
		EXPECT_EQ(bitmapPixel(*target, 5, 5), kFrameColors[c.frame]) << c.position;
		// Row 9 is the frame's last, next to the following frame in the strip, so a shift by one
		// row would show.
		EXPECT_EQ(bitmapPixel(*target, 0, 9), kFrameColors[c.frame]) << c.position;
	}
}

TEST(BitmapObjects, SectionsAreClippedToTheirBitmap)
{
	IPtr<UFilmStrip> strip = makeColorStrip();
	ASSERT_TRUE(strip);
	struct
	{
		// The second rectangle is cut to (5, 35, 10, 40). The third spans the whole int32 range,
		// so its width can't be computed in 32 bits before clipping; rows 25 to 27 remain, all in
		// frame 2.
		Rect rect;
		int32 width, height;
		uint32 colour;
	} cases[] = {
	    {Rect(0, 10, 10, 20), 10, 10, kFrameColors[1]},
	    {Rect(5, 35, 20, 60), 5, 5, kFrameColors[3]},
	    {Rect(INT32_MIN, 25, INT32_MAX, 28), 10, 3, kFrameColors[2]},
	};
	for(const auto& c : cases)
	{
		IPtr<UBitmap> section = owned(strip->createSection(c.rect));
		ASSERT_TRUE(section);
		EXPECT_EQ(section->getWidth(), c.width);
		EXPECT_EQ(section->getHeight(), c.height);
		EXPECT_EQ(bitmapPixel(*section, 0, 0), c.colour);
		EXPECT_EQ(bitmapPixel(*section, c.width - 1, c.height - 1), c.colour);
	}
	// Nothing of the rectangle inside the bitmap, or an empty one: no section.
	for(Rect empty : {Rect(0, 40, 10, 50), Rect(-10, -10, 0, 0), Rect(5, 5, 5, 9), Rect(8, 8, 2, 2)})
		EXPECT_EQ(strip->createSection(empty), nullptr);

	// At scale 2 the section keeps the scale: its pixels are the source's pixels.
	IPtr<UBitmap> sharp = owned(UBitmap::create(4, 4, 2.0));
	ASSERT_TRUE(sharp);
	{
		auto device = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(sharp));
		device->setBrush(GTK::Brush(GTK::Color(kFrameColors[0])));
		device->fillRect(Rect(0, 0, 4, 4));
		device->setBrush(GTK::Brush(GTK::Color(kFrameColors[2])));
		device->fillRect(Rect(2, 0, 4, 4));
	}
	// Starting at point 1 skips 2 source pixels. The colour changes at point 2, source pixel 4, so
	// in the section pixel 1 still has the old colour and pixel 2 the new one; (5, 7) is its last
	// pixel.
	IPtr<UBitmap> half = owned(sharp->createSection(Rect(1, 0, 4, 4)));
	ASSERT_TRUE(half);
	EXPECT_EQ(half->getScaleFactor(), 2.0);
	EXPECT_EQ(half->getWidth(), 3);
	EXPECT_EQ(bitmapPixel(*half, 1, 0), kFrameColors[0]);
	EXPECT_EQ(bitmapPixel(*half, 2, 0), kFrameColors[2]);
	EXPECT_EQ(bitmapPixel(*half, 5, 7), kFrameColors[2]);
}

TEST(BitmapObjects, FilmStripRefusesFrameCountsWithoutPixels)
{
	// 40 rows: 41 frames would leave less than one row each, while 40 leave exactly one.
	IPtr<UBitmap> pixels = owned(UBitmap::create(10, 40, 1.0));
	for(int32 frames : {0, -3, 41, 0x7FFFFFFF})
		EXPECT_EQ(UFilmStrip::create(pixels, frames), nullptr) << frames;
	IPtr<UFilmStrip> thin = owned(UFilmStrip::create(pixels, 40));
	ASSERT_TRUE(thin);
	EXPECT_EQ(thin->getFrameHeight(), 1);
	EXPECT_EQ(UFilmStrip::create(nullptr, 1), nullptr);
}

TEST(BitmapObjects, CollectionsAnswerOnlyInsideTheirRange)
{
	UBitmapCollection collection;
	EXPECT_FALSE(collection.getSelected());
	IPtr<UBitmap> first = owned(UBitmap::create(1, 1, 1.0));
	IPtr<UBitmap> second = owned(UBitmap::create(2, 2, 1.0));
	collection.addBitmap(first);
	// Null is skipped and takes no index, so second ends up at 1.
	collection.addBitmap(nullptr);
	collection.addBitmap(second);
	EXPECT_EQ(collection.getCount(), 2);
	EXPECT_EQ(collection.getBitmap(1), second);
	for(int32 index : {-1, 2, 100})
	{
		EXPECT_FALSE(collection.getBitmap(index)) << index;
		collection.select(index);
		EXPECT_FALSE(collection.getSelected()) << index;
	}
	collection.select(0);
	EXPECT_EQ(collection.getSelected(), first);
	collection.select(5);
	EXPECT_EQ(collection.getSelected(), first) << "a wrong index keeps the selection";
	// One reference is this test's, one the collection's; being selected adds none.
	EXPECT_EQ(first->getRefCount(), 2) << "the collection holds one reference";
}

TEST(BitmapObjects, OpacityScopeRestoresTheFactor)
{
	IPtr<UBitmap> bitmap = owned(UBitmap::create(1, 1, 1.0));
	bitmap->setAlpha(0.75);
	{
		UBitmapOpacityScope scope(bitmap, 0.5f);
		EXPECT_EQ(bitmap->getAlpha(), 0.5);
		EXPECT_EQ(bitmap->getRefCount(), 2);
	}
	EXPECT_EQ(bitmap->getAlpha(), 0.75);
	EXPECT_EQ(bitmap->getRefCount(), 1);

	// Compared as 32-bit floats: a double that rounds to the same float is left alone.
	bitmap->setAlpha(0.1);
	{
		// 0.1f widened to double is about 0.1000000015, so the exact comparison would fail had the
		// scope set it.
		UBitmapOpacityScope scope(bitmap, 0.1f);
		EXPECT_EQ(bitmap->getAlpha(), 0.1) << "the same float: not replaced";
	}
	EXPECT_EQ(bitmap->getAlpha(), 0.1);
	// A null bitmap is accepted; the scope then has nothing to change or restore.
	UBitmapOpacityScope none(nullptr, 0.5f);
}

} // namespace Quillmark

namespace Quillmark {

namespace {

// Serves one picture under one name, as the application's resource manager serves its bundle.
class PictureResourceManager : public Resource::IManager, public Core::ITProvider<Resource::IManager>
{
public:
	explicit PictureResourceManager(std::vector<uint8> picture) : picture(std::move(picture)) {}
	// Provider and manager in one object: the test installs it as the provider, and get hands out
	// the manager.
	Resource::IManager* get() override { return this; }
	Resource::OpenResult open(const char16* name, int32) override
	{
		// The name arrives as UTF-16 and must match exactly; otherwise the result is empty, with
		// no stream.
		if(!name || std::u16string(name) != u"about-\u00E9.png")
			return {};
		auto* stream = new FMemoryStream;
		stream->writeRaw(picture.data(), int64(picture.size()));
		// Writing leaves the position at the end, so it goes back to the first byte for the
		// reader.
		stream->rewind();
		return {int32(picture.size()), static_cast<IBStream*>(stream)};
	}

private:
	std::vector<uint8> picture;
};

} // namespace

TEST(BitmapObjects, ResourcesLoadByName)
{
	ASSERT_NE(GTK::Testing::loadedFactory(), nullptr);
	PictureResourceManager manager(PictureTesting::makePng(6, 4, 0xFF336699u));
	// Put back at the end. After the replacement the test uses EXPECT only: a failed ASSERT would
	// return early and leave the provider pointing at a manager that no longer exists.
	auto* saved = Core::currentProvider<Resource::IManager>;
	Core::currentProvider<Resource::IManager> = &manager;
	{
		// The bytes C3 A9 are é in UTF-8, which becomes the U+00E9 that the manager compares with.
		IPtr<UBitmapResource> bitmap = owned(new UBitmapResource("about-\xC3\xA9.png"));
		EXPECT_TRUE(bitmap->isLoaded());
		EXPECT_EQ(bitmap->getWidth(), 6);
		EXPECT_EQ(bitmap->getHeight(), 4);
		EXPECT_TRUE(bitmap->isTypeOf("UBitmap"));
		EXPECT_EQ(bitmapPixel(*bitmap, 5, 3), 0xFF336699u);
		// In the last name the byte C3 lacks its second half, so it is not valid UTF-8 and finds
		// nothing.
		for(const char8* missing : {"", "other.png", "about-\xC3.png"})
		{
			IPtr<UBitmapResource> none = owned(new UBitmapResource(missing));
			EXPECT_FALSE(none->isLoaded()) << missing;
			EXPECT_EQ(none->getWidth(), 0);
		}
		IPtr<UBitmapResource> none = owned(new UBitmapResource(nullptr));
		EXPECT_FALSE(none->isLoaded());
	}
	Core::currentProvider<Resource::IManager> = saved;
}

} // namespace Quillmark
