// Derived bitmaps: size stepping, the coloured and desaturated variants the cache keeps, its pool
// of scaled bitmaps and the handles that give them back.

#include "graphics/UBitmapCache.h"
#include "graphics/UCachedBitmap.h"
#include "graphics/UFilmStrip.h"
#include "graphics/tests/GraphicsTestSupport.h"

#include <gtest/gtest.h>

namespace Quillmark {

namespace {

class BitmapCacheTest : public ::testing::Test
{
protected:
	void SetUp() override { UBitmapCache::instance()->clear(); }
	void TearDown() override { UBitmapCache::instance()->clear(); }

	static IPtr<UBitmap> filled(int32 width, int32 height, uint32 argb, double scale = 1.0)
	{
		IPtr<UBitmap> bitmap = owned(UBitmap::create(width, height, scale));
		if(bitmap)
			bitmap->colorize(GTK::Color(argb), 0);
		return bitmap;
	}
	static uint32 pixel(UBitmap* bitmap, int32 x, int32 y)
	{
		return GTK::Testing::pixelAt(bitmap->getDefaultRepresentation().bitmap, x, y);
	}
};

} // namespace

TEST_F(BitmapCacheTest, StepSizeTable)
{
	const struct
	{
		int32 flags;
		Point in, out;
	} cases[] = {
	    {0x3, {10, 70}, {32, 96}},   // both sides by 32
	    {0x2, {10, 70}, {10, 96}},   // the height only
	    {0x1, {10, 70}, {32, 70}},   // the width only
	    {0x0, {10, 70}, {10, 70}},   // neither
	    {0x7, {10, 17}, {16, 32}},   // flag 4: by 16
	    {0x12, {5, 100}, {5, 128}},  // 0x10 without 0x08: by 64
	    {0x1A, {5, 100}, {5, 128}},  // 0x18 is not 0x10: by 32
	    {0x3, {64, 0}, {96, 32}},    // a multiple grows by a whole step
	    {0x16, {1, 64}, {1, 80}},    // flag 4 wins over 0x10
	};
	for(const auto& c : cases)
	{
		Point out;
		UCachedBitmap::stepSize(c.flags, c.in, out);
		EXPECT_EQ(out, c.out) << std::hex << c.flags << " " << std::dec << c.in.x << "," << c.in.y;
	}
}

TEST_F(BitmapCacheTest, DesaturatedVariantsAreMadeOnceAndForgottenWithTheirSource)
{
	IPtr<UBitmap> source = filled(4, 4, 0xFFFF0000u);
	IPtr<UBitmap> first = owned(UCachedBitmap::getDesaturated(source, 1.0f, 1.0f));
	ASSERT_TRUE(first);
	uint32 gray = pixel(first, 1, 1);
	EXPECT_EQ((gray >> 16) & 0xFF, (gray >> 8) & 0xFF);
	EXPECT_EQ((gray >> 8) & 0xFF, gray & 0xFF);
	EXPECT_EQ(pixel(source, 1, 1), 0xFFFF0000u) << "the source keeps its colour";

	IPtr<UBitmap> second = owned(UCachedBitmap::getDesaturated(source, 1.0f, 1.0f));
	EXPECT_EQ(second, first) << "the same key is the same object";
	IPtr<UBitmap> other = owned(UCachedBitmap::getDesaturated(source, 0.5f, 0.5f));
	EXPECT_NE(other, first);
	EXPECT_EQ(UBitmapCache::instance()->countCached(), 2);

	IPtr<UBitmap> colored = owned(UCachedBitmap::getColored(source, GTK::Color(0xFF00FF00u), 0));
	ASSERT_TRUE(colored);
	EXPECT_EQ(pixel(colored, 0, 0), 0xFF00FF00u);
	EXPECT_EQ(UBitmapCache::instance()->countCached(), 3);

	// A source that ends takes its variants out of the cache; handed-out ones live on.
	source = nullptr;
	EXPECT_EQ(UBitmapCache::instance()->countCached(), 0);
	EXPECT_TRUE(first->isValid());
	EXPECT_EQ(UCachedBitmap::getDesaturated(nullptr, 1.0f, 1.0f), nullptr);
	IPtr<UBitmap> empty = owned(new UBitmap);
	EXPECT_EQ(UCachedBitmap::getDesaturated(empty, 1.0f, 1.0f), nullptr);
}

TEST_F(BitmapCacheTest, DerivedVariantsOfAStripStayStrips)
{
	IPtr<UBitmap> pixels = filled(2, 8, 0xFF0000FFu);
	IPtr<UFilmStrip> strip = owned(UFilmStrip::create(pixels, 4));
	IPtr<UBitmap> gray = owned(UCachedBitmap::getDesaturated(strip, 1.0f, 1.0f));
	ASSERT_TRUE(gray);
	auto* grayStrip = castTo<UFilmStrip>(gray.get());
	ASSERT_NE(grayStrip, nullptr);
	EXPECT_EQ(grayStrip->getFrameCount(), 4);
}

TEST_F(BitmapCacheTest, ScaledHandlesDeriveAndGiveBackOnlyOnAChange)
{
	IPtr<UBitmap> source = filled(10, 10, 0xFF204060u);
	IPtr<UScaledBitmapPtr> handle = owned(new UScaledBitmapPtr(source));
	EXPECT_EQ(handle->getWidth(), 10);
	EXPECT_EQ(handle->getBitmapForScale(1.0), source.get()) << "own size at scale 1: the source";

	UBitmap* atTwo = handle->getBitmapForScale(2.0);
	ASSERT_NE(atTwo, nullptr);
	EXPECT_NE(atTwo, source.get());
	GTK::BitmapRepresentation pixels = atTwo->getDefaultRepresentation();
	double width = 0, height = 0;
	pixels.bitmap->getPixelSize(width, height);
	EXPECT_EQ(width, 20);
	EXPECT_EQ(pixel(atTwo, 19, 19), 0xFF204060u);
	EXPECT_EQ(handle->getBitmapForScale(2.0), atTwo) << "kept while size and scale stay";

	handle->setSize(10, 10);
	EXPECT_EQ(handle->getDerived(), atTwo) << "the same size gives nothing back";
	handle->setSize(5, 5);
	EXPECT_EQ(handle->getDerived(), nullptr);
	EXPECT_EQ(UBitmapCache::instance()->countPooled(true), 1) << "only the pool held it: now free";

	// A free pooled bitmap of the right pixel size and scale is taken again instead of a new one.
	handle->setSize(10, 10);
	UBitmap* again = handle->getBitmapForScale(2.0);
	ASSERT_NE(again, nullptr);
	EXPECT_EQ(UBitmapCache::instance()->countPooled(true), 0);
	EXPECT_EQ(UBitmapCache::instance()->countPooled(false), 1);
	EXPECT_EQ(pixel(again, 19, 19), 0xFF204060u);
	EXPECT_EQ(pixel(again, 0, 0), 0xFF204060u);

	// A derived bitmap that someone else still holds leaves the pool instead of being reused.
	IPtr<UBitmap> keptElsewhere = again;
	handle->setSize(7, 7);
	EXPECT_EQ(keptElsewhere->getRefCount(), 1);
	EXPECT_EQ(UBitmapCache::instance()->countPooled(true), 0);
	EXPECT_EQ(UBitmapCache::instance()->countPooled(false), 0);
	EXPECT_TRUE(keptElsewhere->isValid());
}

TEST_F(BitmapCacheTest, ScaledHandlesOfStripsSizeEachFrame)
{
	IPtr<UBitmap> pixels = filled(4, 12, 0xFF00FFFFu);
	IPtr<UFilmStrip> strip = owned(UFilmStrip::create(pixels, 3));
	IPtr<UScaledBitmapPtr> handle = owned(new UScaledBitmapPtr(strip));
	EXPECT_EQ(handle->getWidth(), 4);
	EXPECT_EQ(handle->getHeight(), 4);
	handle->setSize(8, 8);
	auto* scaled = castTo<UFilmStrip>(handle->getBitmapForScale(1.0));
	ASSERT_NE(scaled, nullptr);
	EXPECT_EQ(scaled->getFrameCount(), 3);
	EXPECT_EQ(scaled->getFrameWidth(), 8);
	EXPECT_EQ(scaled->getFrameHeight(), 8);

	// Sizes that no bitmap can hold give nothing.
	handle->setSize(100000, 100000);
	EXPECT_EQ(handle->getBitmapForScale(1.0), nullptr);
	handle->setSize(0, 5);
	EXPECT_EQ(handle->getBitmapForScale(1.0), nullptr);
}

} // namespace Quillmark
