/*
 * Checks the bitmap's filter operations from two sides: which parameters reach the filters, and
 * which pixels come out. RecordingFilters installs itself as the toolkit's factory for its
 * lifetime and hands out Filter wrappers that log the settings before passing them to the real
 * filter. Tests call an operation and then take() to compare and empty the log. The pixel tests
 * run on the stripes pattern, whose colours tell columns and rows apart, with the real filters in
 * place.
 */
#include "graphics/gtk/Bitmap.h"
#include "graphics/gtk/HiDPIBitmapDrawing.h"
#include "graphics/tests/GraphicsTestSupport.h"

#include "base/FVariant.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Quillmark::GTK {
namespace {

using Testing::pixelAt;

// Wraps the library's filters and writes down every parameter the toolkit sets. With
// `emptyResults` a filter answers a read of "Bitmap" with success but no bitmap.
class RecordingFilters : public Graphics::IFactory, public Graphics::IFilterFactory
{
public:
	class Filter final : public Graphics::IBitmapFilter
	{
	public:
		Filter(RecordingFilters& owner, IPtr<Graphics::IBitmapFilter> inner) : owner(owner), inner(std::move(inner)) {}
		tresult queryInterface(const FUID&, void**) override { return ResultNoInterface; }
		uint32 addRef() override { return ++count; }
		uint32 release() override
		{
			// The count starts at 1 for the creator, so the release that reaches 0 also drops the
			// wrapped filter through its IPtr.
			uint32 now = --count;
			if(now == 0)
				delete this;
			return now;
		}
		tresult setParameter(const char8* name, const FVariant& value) override
		{
			// Stays "object" when the value is neither a number nor a vector. Integers are logged
			// in hex, so a colour reads as 80FF0000.
			char text[64] = "object";
			if(value.getType() == FVariant::kFloat)
				std::snprintf(text, sizeof(text), "%g", value.getFloat());
			else if(value.getType() == FVariant::kInteger)
				std::snprintf(text, sizeof(text), "%llX", static_cast<unsigned long long>(value.getInt()));
			else if(IPtr<Graphics::IVector> vector = queryInterfaceOf<Graphics::IVector>(value.getObject()))
				std::snprintf(text, sizeof(text), "%gx%g", vector->getX(), vector->getY());
			// The bitmap is passed on but not logged, which keeps the expected logs to the
			// settings alone.
			if(std::string(name) != "Bitmap")
				owner.log.push_back(std::string(name) + "=" + text);
			return inner->setParameter(name, value);
		}
		tresult getParameter(const char8* name, FVariant& value, int32 flags) override
		{
			return owner.emptyResults ? ResultOk : inner->getParameter(name, value, flags);
		}

	private:
		RecordingFilters& owner;
		IPtr<Graphics::IBitmapFilter> inner;
		uint32 count = 1;
	};

	// real is taken before the body runs, so it holds the loaded factory and not this object; the
	// destructor puts it back.
	RecordingFilters() : real(Testing::loadedFactory()) { setHiDPIBitmapDrawing(this); }
	~RecordingFilters() { setHiDPIBitmapDrawing(real); }

	tresult queryInterface(const FUID&, void**) override { return ResultNoInterface; }
	// Lives on the test's stack, so references are not counted and release never deletes it.
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }
	Graphics::IGraphicsPath* createPath() override { return real->createPath(); }
	Graphics::IDrawDevice* createDrawDevice(Graphics::IPlatformBitmap* bitmap) override
	{
		return real->createDrawDevice(bitmap);
	}
	Graphics::IHiDPIBitmapDrawing* getBitmapService() override { return real->getBitmapService(); }
	// Returning itself routes createFilter through this class; the other factory calls go to the
	// real one.
	Graphics::IFilterFactory* getFilterFactory() override { return this; }
	Graphics::IFontCollection* getFontCollection() override { return real->getFontCollection(); }
	Graphics::IBitmapFilter* createFilter(const char8* name) override
	{
		Graphics::IBitmapFilter* inner = real->getFilterFactory()->createFilter(name);
		return inner ? new Filter(*this, owned(inner)) : nullptr;
	}

	std::vector<std::string> take()
	{
		std::vector<std::string> result;
		// Swapping leaves the log empty, so the next check sees only what was set since this one.
		result.swap(log);
		return result;
	}

	Graphics::IFactory* real;
	std::vector<std::string> log;
	bool emptyResults = false;
};

using Log = std::vector<std::string>;

// A bitmap of one colour per pixel column: column x has red 40 × x.
Bitmap* stripes(int32 width, int32 height, double scale = 1.0)
{
	auto* bitmap = new Bitmap(width, height, 0, scale);
	BitmapRepresentation first = bitmap->getRepresentation(0);
	IPtr<Graphics::IPixelAccess> access = owned(first.bitmap->lock(Graphics::kLockWrite));
	double w, h;
	// Asks for pixels, since a scale above 1 gives more of them than the width and height passed
	// in.
	first.bitmap->getPixelSize(w, h);
	for(int32 y = 0; y < int32(h); y++)
		for(int32 x = 0; x < int32(w); x++)
		{
			uint8* p = access->getRow(y) + x * 4;
			// Bytes lie blue, green, red, alpha: row 1 of column 2 reads as 0xFF50003C. Red would
			// wrap from column 7 on, as 280 exceeds a byte.
			p[0] = uint8(y * 60), p[1] = 0, p[2] = uint8(x * 40), p[3] = 255;
		}
	return bitmap;
}

TEST(BitmapFilters, ParametersAreSetAsDocumented)
{
	RecordingFilters filters;
	OwnedBitmap bitmap(stripes(4, 4));
	// Neutral values land on 0.5 and the ends of the ranges on 0 or 1: hue 180 gives 1, saturation
	// -100 gives 0.
	EXPECT_TRUE(bitmap->adjustHSL(0, 0, 0));
	EXPECT_EQ(filters.take(), (Log{"hueOffset=0.5", "saturationShift=0.5", "luminanceShift=0.5"}));
	bitmap->adjustHSL(180, -100, 100);
	EXPECT_EQ(filters.take(), (Log{"hueOffset=1", "saturationShift=0", "luminanceShift=1"}));

	struct
	{
		// The factors match percent % 101 / 100: 100 gives 1, 101 starts again at 0, and 250
		// leaves 48. A negative percent stays negative.
		int32 percent;
		const char* factor;
	} tints[] = {{100, "factor=1"}, {101, "factor=0"}, {250, "factor=0.48"}, {150, "factor=0.49"}, {-20, "factor=-0.2"}};
	for(const auto& t : tints)
	{
		bitmap->tint(Color(0x80FF0000u), t.percent);
		EXPECT_EQ(filters.take(), (Log{"color=80FF0000", t.factor})) << t.percent;
	}
	// A quarter turn is sent as a fraction of the full circle: 90 / 360 = 0.25.
	OwnedBitmap(bitmap->rotated(90, true));
	EXPECT_EQ(filters.take(), (Log{"angle=0.25", "extend=1", "interpolation=1"}));
	OwnedBitmap(bitmap->mirrored(true, false));
	EXPECT_EQ(filters.take(), (Log{"horizontal=1", "vertical=0"}));

	// Mode 0 halves in steps: 100 points to 30 goes through 65.
	OwnedBitmap wide(new Bitmap(100, 10, 0, 1.0));
	OwnedBitmap scaled(wide->getScaledCopy({30, 10}, 0, -1));
	ASSERT_TRUE(scaled);
	EXPECT_EQ(filters.take(), (Log{"destinationSize=65x10", "destinationSize=30x10"}));
	EXPECT_EQ(scaled->getSize(), (Geometry::IntSize{30, 10}));
}

TEST(BitmapFilters, OnlyTheFirstRepresentationIsFiltered)
{
	OwnedBitmap bitmap(stripes(2, 1));
	bitmap->addRepresentation(owned(queryHiDPIBitmapDrawing()->createBitmap(4, 2)), 2.0);
	IPtr<Graphics::IPlatformBitmap> second = bitmap->getRepresentation(1).bitmap;
	ASSERT_TRUE(bitmap->mirror(true, false));
	// Column 1 with red 40 (0x28) has moved to column 0; blue is 0 in row 0.
	EXPECT_EQ(pixelAt(bitmap->getRepresentation(0).bitmap, 0, 0), 0xFF280000u);
	EXPECT_EQ(bitmap->getRepresentation(1).bitmap.get(), second.get());

	RecordingFilters filters;
	// From here a filter reports success but gives no bitmap, so the first representation is
	// dropped and the one at 2.0 moves to index 0.
	filters.emptyResults = true;
	EXPECT_TRUE(bitmap->desaturate(1, 1));
	EXPECT_EQ(bitmap->getRepresentationCount(), 1); // a result without a bitmap removes it
	EXPECT_EQ(bitmap->getRepresentation(0).scale, 2.0);
	EXPECT_EQ(bitmap->desaturated(1, 1), nullptr);

	OwnedBitmap empty(new Bitmap);
	EXPECT_FALSE(empty->mirror(true, true));
}

TEST(BitmapFilters, TheLibraryFiltersWorkOnPixels)
{
	OwnedBitmap bitmap(stripes(3, 2));
	OwnedBitmap twice(bitmap->mirrored(true, true));
	ASSERT_TRUE(twice);
	// Mirroring both ways a second time must bring back the original pixels.
	twice->mirror(true, true);
	for(int32 x = 0; x < 3; x++)
		for(int32 y = 0; y < 2; y++)
			EXPECT_EQ(pixelAt(twice->getDefaultRepresentation().bitmap, x, y), pixelAt(bitmap->getDefaultRepresentation().bitmap, x, y));

	OwnedBitmap gray(bitmap->desaturated(1.0f, 1.0f));
	ASSERT_TRUE(gray);
	uint32 p = pixelAt(gray->getDefaultRepresentation().bitmap, 2, 1);
	EXPECT_EQ((p >> 16) & 0xFF, (p >> 8) & 0xFF);
	EXPECT_EQ((p >> 8) & 0xFF, p & 0xFF);
	EXPECT_EQ(p >> 24, 0xFFu);

	OwnedBitmap rotated(bitmap->rotated(90, true));
	ASSERT_TRUE(rotated);
	EXPECT_EQ(rotated->getSize(), (Geometry::IntSize{2, 3}));

	bitmap->tint(Color(0xFF00FF00u), 100);
	EXPECT_EQ(pixelAt(bitmap->getDefaultRepresentation().bitmap, 1, 1), 0xFF00FF00u);
}

TEST(BitmapFilters, ScaledCopies)
{
	OwnedBitmap source(stripes(4, 4));
	source->setAlpha(0.5);
	OwnedBitmap same(source->getScaledCopy({4, 4}, 1, -1));
	ASSERT_TRUE(same);
	EXPECT_EQ(same->getAlpha(), 0.5);
	// Even at an unchanged size the copy gets pixels of its own.
	EXPECT_NE(same->getDefaultRepresentation().bitmap.get(), source->getDefaultRepresentation().bitmap.get());

	// Nearest neighbour: every other pixel going down, each pixel twice going up.
	OwnedBitmap half(source->getScaledCopy({2, 2}, 3, -1));
	ASSERT_TRUE(half);
	IPtr<Graphics::IPlatformBitmap> from = source->getDefaultRepresentation().bitmap;
	IPtr<Graphics::IPlatformBitmap> to = half->getDefaultRepresentation().bitmap;
	for(auto [x, y] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}})
		EXPECT_EQ(pixelAt(to, x, y), pixelAt(from, 2 * x, 2 * y));
	OwnedBitmap twice(half->getScaledCopy({4, 4}, 3, -1));
	for(int32 x = 0; x < 4; x++)
		EXPECT_EQ(pixelAt(twice->getDefaultRepresentation().bitmap, x, 3), pixelAt(to, x / 2, 1));

	// Large enlargements: accumulated positions stay on the source's last column and row.
	OwnedBitmap narrow(stripes(7, 3));
	// Column 30000 maps to 30000 * 7 / 30001, just under 7, so a rounding error in a running sum
	// could step past column 6, the last one.
	OwnedBitmap stretched(narrow->getScaledCopy({30001, 17}, 3, -1));
	ASSERT_TRUE(stretched);
	EXPECT_EQ(pixelAt(stretched->getDefaultRepresentation().bitmap, 30000, 16),
	          pixelAt(narrow->getDefaultRepresentation().bitmap, 6, 2));

	OwnedBitmap drawn(source->getScaledCopy({8, 8}, 2, -1));
	ASSERT_TRUE(drawn);
	EXPECT_EQ(drawn->getSize(), (Geometry::IntSize{8, 8}));
	OwnedBitmap dense(source->getScaledCopy({4, 4}, 1, 2.0));
	ASSERT_TRUE(dense);
	// Only a 1.0 representation exists: 8 pixels at 2.0 become 4 at 1.0.
	EXPECT_EQ(dense->getRepresentation(0).scale, 1.0);
	EXPECT_EQ(dense->getSize(), (Geometry::IntSize{4, 4}));
}

} // namespace
} // namespace Quillmark::GTK
