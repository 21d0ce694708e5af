/*
 * Checks how Bitmap keeps renderings of one picture at several scales, finds them by exact or
 * nearest scale, and asks a provider for missing ones. TestProvider plays that provider: it can be
 * switched to fail, and it counts requests so that caching shows from outside. Further tests cover
 * copying, pixel operations, sub-bitmaps, the pixel iterator and the codec list. Drawing is
 * checked as text, through a device that logs its calls and hands the log over on take().
 */
#include "graphics/gtk/Bitmap.h"
#include "graphics/gtk/HiDPIBitmapDrawing.h"
#include "graphics/gtk/PixelIterator.h"
#include "graphics/tests/GraphicsTestSupport.h"
#include "graphics/tests/RecordingDrawDevice.h"

#include "base/IList.h"
#include "platform/flatcanvas/IPlatformBitmap.h"

#include <gtest/gtest.h>

namespace Quillmark::GTK {
namespace {

using Testing::pixelAt;

// Renders a bitmap of 10 × 10 points at any scale it is asked for, unless told to fail.
class TestProvider : public Core::ReferenceImpl<IScaledBitmapProvider>
{
public:
	// Accepts the scale as it is, so a stored rendering carries exactly the scale that was
	// requested.
	double resolveScale(void*, double scale) override { return scale; }
	Graphics::IPlatformBitmap* createBitmap(void*, double scale) override
	{
		// Counted before the failure check, so refused requests show up too; the test of
		// remembered failures depends on that.
		requests++;
		return fail ? nullptr : queryHiDPIBitmapDrawing()->createBitmap(10 * scale, 10 * scale);
	}
	// The size is in points and independent of scale, which lets a bitmap report its width before
	// anything is rendered.
	Geometry::IntSize getSize(void*) override { return {10, 10}; }

	bool fail = false;
	int32 requests = 0;
};

// Opens the implementation's own lookups to the test.
class OpenBitmap : public Bitmap
{
public:
	using Bitmap::Bitmap;
	// Goes past the nearest-scale fallback: a provider that fails gives an empty result here
	// instead of some other stored scale.
	BitmapRepresentation getOrCreate(double scale) { return impl->getOrCreateRepresentation(scale); }
};

// Lists the scales in storage order, so comparing the result also checks the order of the entries.
std::vector<double> scalesOf(const Bitmap& bitmap)
{
	std::vector<double> scales;
	for(int32 i = 0; i < bitmap.getRepresentationCount(); i++)
		scales.push_back(bitmap.getRepresentation(i).scale);
	return scales;
}

TEST(Bitmaps, RepresentationsSizesAndNearestLookup)
{
	Bitmap bitmap(Testing::platformBitmap(5, 5), 2.0);
	EXPECT_EQ(bitmap.getWidth(), 3); // ceil(2.5)
	EXPECT_EQ(bitmap.getHeight(), 3);
	EXPECT_EQ(bitmap.getBitDepth(), 32);

	Bitmap plain;
	plain.addRepresentation(Testing::platformBitmap(10, 10), 1.0);
	plain.addRepresentation(Testing::platformBitmap(30, 30), 3.0);
	EXPECT_EQ(plain.getNearestRepresentation(2.0).scale, 3.0); // a tie goes to the later entry
	// The same scales in the opposite order. 2.0 is again 1 away from both, yet the answer is now
	// 1.0, so position in the list decides a tie, not the larger scale.
	Bitmap reversed;
	reversed.addRepresentation(Testing::platformBitmap(30, 30), 3.0);
	reversed.addRepresentation(Testing::platformBitmap(10, 10), 1.0);
	EXPECT_EQ(reversed.getNearestRepresentation(2.0).scale, 1.0);
	// Asking for -1 yields the first entry, here 3.0. An exact lookup of 2.0 finds nothing even
	// though it has neighbours on both sides.
	EXPECT_EQ(reversed.getRepresentationForScale(-1).scale, 3.0);
	EXPECT_FALSE(reversed.getRepresentationForScale(2.0));
	// An index past the end gives an empty representation, which tests as false.
	EXPECT_FALSE(reversed.getRepresentation(5));

	IPtr<Graphics::IPlatformBitmap> replacement = Testing::platformBitmap(10, 10);
	// Adding at a scale that is already present replaces the bitmap stored there.
	reversed.addRepresentation(replacement, 1.0);
	EXPECT_EQ(reversed.getRepresentationForScale(1.0).bitmap.get(), replacement.get());
	// A null bitmap removes the entry of that scale. With both gone the bitmap is invalid and its
	// size falls to 0 × 0.
	reversed.addRepresentation(nullptr, 3.0);
	reversed.addRepresentation(nullptr, 1.0);
	EXPECT_FALSE(reversed.isValid());
	EXPECT_EQ(reversed.getSize(), (Geometry::IntSize{0, 0}));
}

TEST(Bitmaps, ProvidersRenderOnDemandAndRememberFailures)
{
	// The test keeps its own reference so that it can flip fail and read requests while the bitmap
	// uses the provider.
	auto provider = Core::ReferencePtr<TestProvider>::adopt(new TestProvider);
	OpenBitmap bitmap(provider.get(), nullptr);
	// Validity and size come from the provider alone; the count of 0 shows that nothing has been
	// rendered yet.
	EXPECT_TRUE(bitmap.isValid());
	EXPECT_EQ(bitmap.getWidth(), 10);
	EXPECT_EQ(bitmap.getRepresentationCount(), 0);
	bitmap.getRepresentationForScale(1.0);
	bitmap.getRepresentationForScale(3.0);
	EXPECT_EQ(scalesOf(bitmap), (std::vector<double>{1.0, 3.0}));
	// With a working provider the nearest lookup renders 2.0 itself and does not settle for 1.0 or
	// 3.0.
	EXPECT_EQ(bitmap.getNearestRepresentation(2.0).scale, 2.0);

	provider->fail = true;
	EXPECT_EQ(bitmap.getNearestRepresentation(1.2).scale, 1.0); // the nearest stored one
	EXPECT_FALSE(bitmap.getOrCreate(4.0));
	int32 asked = provider->requests;
	EXPECT_FALSE(bitmap.getOrCreate(4.0)); // the failure is remembered
	EXPECT_EQ(provider->requests, asked);
	provider->fail = false;
	// Failures are remembered per scale: 5.0 was not asked for before, so it reaches the provider
	// again.
	EXPECT_EQ(bitmap.getOrCreate(5.0).scale, 5.0);

	EXPECT_TRUE(bitmap.clearProviderCache());
	EXPECT_EQ(bitmap.getRepresentationCount(), 0);

	// Adding a representation makes it a plain bitmap.
	bitmap.addRepresentation(Testing::platformBitmap(20, 20), 2.0);
	// The provider is let go, so there is no cache to clear, 4.0 can no longer be rendered, and
	// the nearest lookup has only 2.0 to offer.
	EXPECT_EQ(bitmap.getProvider(), nullptr);
	EXPECT_FALSE(bitmap.clearProviderCache());
	EXPECT_FALSE(bitmap.getRepresentationForScale(4.0));
	EXPECT_EQ(bitmap.getNearestRepresentation(4.0).scale, 2.0);
}

TEST(Bitmaps, CopiesFlagsAndPixelOperations)
{
	Bitmap source(4, 2, 0, 1.0);
	// Mode 0 overwrites colour and alpha alike, which gives the pixels a known value to follow
	// through the copies.
	source.colorize(Color(0x80FF0000u), 0);
	source.setAlpha(0.25);
	source.setFlag(0, true);
	source.setTransparentColorApplied(true);
	source.addRepresentation(Testing::platformBitmap(8, 4), 2.0);
	Bitmap copy(source);
	EXPECT_EQ(scalesOf(copy), (std::vector<double>{1.0, 2.0}));
	EXPECT_EQ(copy.getAlpha(), 0.25);
	EXPECT_TRUE(copy.isTransparentColorApplied());
	// Alpha and the transparent-colour mark travel with a copy, but this flag does not.
	EXPECT_FALSE(copy.hasFlag(0));
	// The copy owns separate platform bitmaps with equal pixels, so changing one leaves the other
	// alone.
	EXPECT_NE(copy.getDefaultRepresentation().bitmap.get(), source.getDefaultRepresentation().bitmap.get());
	EXPECT_EQ(pixelAt(copy.getDefaultRepresentation().bitmap, 3, 1), 0x80FF0000u);

	Bitmap target(4, 2, 0, 1.0);
	EXPECT_TRUE(target.copyPixelsFrom(&source));
	EXPECT_EQ(pixelAt(target.getDefaultRepresentation().bitmap, 0, 0), 0x80FF0000u);
	// One pixel wider than the source: sizes must match for the pixels to be copied.
	Bitmap other(5, 2, 0, 1.0);
	EXPECT_FALSE(other.copyPixelsFrom(&source));
	EXPECT_FALSE(other.copyPixelsFrom(nullptr));

	// 0x80 × 0.5 = 0x40 in the top byte.
	target.scaleAlpha(0.5);
	EXPECT_EQ(pixelAt(target.getDefaultRepresentation().bitmap, 0, 0) >> 24, 0x40u);
	target.colorize(Color(0xFF00FF00u), 1); // keeps alpha
	EXPECT_EQ(pixelAt(target.getDefaultRepresentation().bitmap, 0, 0), 0x4000FF00u);
	// 0x40 is 64, and 64 × 128 / 255 = 32.1, stored as 0x20.
	target.colorize(Color(0x8000FF00u), 2); // alpha × 128/255
	EXPECT_EQ(pixelAt(target.getDefaultRepresentation().bitmap, 0, 0) >> 24, 0x20u);

	// The transparent colour applies once: a second call changes nothing.
	Bitmap keyed(2, 1, 0, 1.0);
	keyed.colorize(Color(0xFF0000FFu), 0);
	keyed.makeTransparent(Color(0xFF0000FFu));
	EXPECT_EQ(pixelAt(keyed.getDefaultRepresentation().bitmap, 0, 0), 0u);
	keyed.colorize(Color(0xFF0000FFu), 0);
	keyed.makeTransparent(Color(0xFF0000FFu));
	EXPECT_EQ(pixelAt(keyed.getDefaultRepresentation().bitmap, 0, 0), 0xFF0000FFu);
	keyed.clearPixels();
	EXPECT_EQ(pixelAt(keyed.getDefaultRepresentation().bitmap, 1, 0), 0u);

	// Taking hands the only representation to the caller and leaves the bitmap empty.
	BitmapRepresentation taken = keyed.takeDefaultRepresentation();
	EXPECT_TRUE(taken);
	EXPECT_FALSE(keyed.hasRepresentations());
}

TEST(Bitmaps, SubBitmapsAndDrawingAnswers)
{
	Bitmap bitmap(10, 10, 0, 1.0);
	bitmap.colorize(Color(0xFF112233u), 0);
	// Left and right are both 5, so the area has no width and there is no sub-bitmap.
	EXPECT_EQ(bitmap.getSubBitmap(Rect(5, 5, 5, 9), -1), nullptr);
	// Rect takes left, top, right and bottom: 6 - 2 = 4 wide and 5 - 2 = 3 high, which makes (3,
	// 2) the last pixel.
	OwnedBitmap sub(bitmap.getSubBitmap(Rect(2, 2, 6, 5), -1));
	ASSERT_TRUE(sub);
	EXPECT_EQ(sub->getSize(), (Geometry::IntSize{4, 3}));
	EXPECT_EQ(pixelAt(sub->getDefaultRepresentation().bitmap, 3, 2), 0xFF112233u);

	Testing::RecordingDrawDevice device;
	EXPECT_TRUE(bitmap.drawWithAlpha(&device, Rect(0, 0, 10, 10), Rect(5, 5, 15, 15), 0, 0.0));
	EXPECT_TRUE(device.take().empty()); // alpha 0 draws nothing
	EXPECT_FALSE(bitmap.drawWithAlpha(nullptr, Rect(0, 0, 10, 10), Rect(0, 0, 10, 10), 0, 1.0));
	// Source and destination have the same size, so the bitmap is placed unstretched. The 20 × 20
	// destination below needs the stretching path with save and restore.
	bitmap.drawWithAlpha(&device, Rect(0, 0, 10, 10), Rect(5, 5, 15, 15), 0, 1.0);
	EXPECT_EQ(device.take(), (std::vector<std::string>{"bitmapAt 0,0,10,10 5,5 1"}));
	bitmap.drawWithAlpha(&device, Rect(0, 0, 10, 10), Rect(0, 0, 20, 20), 0, 1.0);
	EXPECT_EQ(device.take(), (std::vector<std::string>{"save", "bitmap 0,0,20,20 1", "restore"}));

	// A 2.0 representation on a device of scale 2 is drawn at its own density, and stretched in
	// device pixels.
	Bitmap sharp(Testing::platformBitmap(20, 20), 2.0);
	device.concatTransform({2, 0, 0, 2, 0, 0});
	// Empties the log after the transform, so the next comparison sees the drawing calls alone.
	device.take();
	sharp.drawWithAlpha(&device, Rect(0, 0, 10, 10), Rect(1, 1, 11, 11), 0, 0.5);
	EXPECT_EQ(device.take(), (std::vector<std::string>{"bitmapScaled 0,0,10,10 1,1 2 0.5"}));
	// The 0.5 transform cancels the device scale of 2, so the rectangle is given in device pixels:
	// 1 becomes 2 and 20 becomes 40.
	sharp.drawWithAlpha(&device, Rect(0, 0, 10, 10), Rect(1, 1, 21, 21), 0, 1.0);
	EXPECT_EQ(device.take(), (std::vector<std::string>{"save", "concat 0.5,0.5,0,0", "bitmap 2,2,40,40 1", "restore"}));
}

TEST(Bitmaps, PixelIteratorWalksEveryPixelOnce)
{
	IPtr<Graphics::IPlatformBitmap> bitmap = Testing::platformBitmap(3, 2);
	int32 count = 0;
	for(PixelIterator it(bitmap, Graphics::kLockWrite); it.isValid(); it.next())
	{
		// Stores the coordinates in the channels, so the last pixel (2, 1) must read red 2, green
		// 1, blue 0.
		it.red() = uint8(it.getX());
		it.green() = uint8(it.getY());
		it.alpha() = 255;
		count++;
	}
	EXPECT_EQ(count, 6);
	EXPECT_EQ(pixelAt(bitmap, 2, 1), 0xFF020100u);
	// Without a bitmap the iterator is invalid from the start, so a loop over it runs zero times.
	PixelIterator none(nullptr, Graphics::kLockRead);
	EXPECT_FALSE(none.isValid());
}

TEST(Bitmaps, ImageCodecsComeFromTheLibrary)
{
	IList* codecs = getImageCodecs();
	ASSERT_NE(codecs, nullptr);
	ASSERT_EQ(codecs->getCount(), 1);
	IPtr<Graphics::IImageCodec> png = queryInterfaceOf<Graphics::IImageCodec>(codecs->getAt(0));
	ASSERT_TRUE(png);
	EXPECT_STREQ(png->getFileExtension(), "png");
	// Repeated calls return the same list, so codecs must not be used once the release below has
	// run.
	EXPECT_EQ(getImageCodecs(), codecs);
	releaseImageCodecs();
}

} // namespace
} // namespace Quillmark::GTK
