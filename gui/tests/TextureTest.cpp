// Bitmap textures drawn into offscreens and windows: the phase of tiles against their reference
// area, the part of a stretched bitmap under a view, and the reference areas themselves.

#include "ViewTestSupport.h"

#include "gui/view/UTexture.h"

namespace Quillmark {

namespace {

// Column x of the bitmap is opaque with blue = x * 4 (so the colour names the column).
uint32 textureColumnColour(int32 x)
{
	return 0xFF000000u | uint32(x * 4);
}

IPtr<UBitmap> makeColumnBitmap(int32 width, int32 height)
{
	IPtr<UBitmap> bitmap = owned(UBitmap::create(width, height, 1.0));
	if(!bitmap)
		return {};
	auto device = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(bitmap));
	for(int32 x = 0; x < width; ++x)
	{
		device->setBrush(GTK::Brush(GTK::Color(textureColumnColour(x))));
		device->fillRect(Rect(x, 0, x + 1, height));
	}
	return bitmap;
}

class TextureTest : public ViewTesting::ViewTest
{
protected:
	// The texture drawn over (0, 0, width, 4) of a fresh transparent bitmap for the view.
	IPtr<UBitmap> drawInto(UTexture& texture, UView* view, int32 width, const Rect& update = Rect(0, 0, 1000, 1000))
	{
		IPtr<UBitmap> target = owned(UBitmap::create(width, 4, 1.0));
		if(!target)
			return {};
		auto device = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(target));
		texture.draw(*device, Rect(0, 0, width, 4), update, view);
		return target;
	}

	// A free tree: views[0] is the root, each next one the child of the one before, placed at
	// (x, 0) in its parent with the width given.
	std::vector<IPtr<UView>> makeChain(std::initializer_list<std::pair<int32, int32>> placements)
	{
		std::vector<IPtr<UView>> views;
		for(auto [x, width] : placements)
		{
			IPtr<UView> view = owned(new UView(Rect(x, 0, x + width, 10), nullptr));
			if(!views.empty())
				views.back()->addView(IPtr<UView>(view));
			views.push_back(view);
		}
		return views;
	}
};

} // namespace

TEST_F(TextureTest, FactoryChoosesTiledOverScaled)
{
	IPtr<UBitmap> bitmap = makeColumnBitmap(4, 4);
	ASSERT_TRUE(bitmap);
	const struct
	{
		int32 style;
		const char8* className;
	} cases[] = {{3, "UTiledTexture"}, {1, "UTiledTexture"}, {2, "UScaleTexture"}, {0, nullptr}};
	for(const auto& entry : cases)
	{
		UTexture* texture = UTexture::createFromBitmap(bitmap, entry.style, 0, 255);
		if(!entry.className)
		{
			EXPECT_EQ(texture, nullptr) << entry.style;
			continue;
		}
		ASSERT_NE(texture, nullptr) << entry.style;
		EXPECT_STREQ(texture->isA(), entry.className);
		EXPECT_TRUE(texture->isTypeOf("UAlignBitmapTexture"));
		EXPECT_TRUE(texture->isTypeOf("UTexture"));
		texture->release();
	}
	EXPECT_EQ(UTexture::createFromBitmap(nullptr, 1, 0, 255), nullptr);
}

TEST_F(TextureTest, TilesArePhasedByTheirReferenceArea)
{
	IPtr<UBitmap> bitmap = makeColumnBitmap(20, 4);
	ASSERT_TRUE(bitmap);
	const struct
	{
		const char8* what;
		int32 alignment;
		int32 viewX;
		// The bitmap column shown at x = 0, 1 and 20 of the destination.
		int32 columns[3];
	} cases[] = {
	    {"client", 0, 25, {0, 1, 0}},
	    {"parent at 25: the first cell starts at -5", 1, 25, {5, 6, 5}},
	    {"parent at -5: a phase of 15", 1, -5, {15, 16, 15}},
	    {"ancestor beyond the chain stops at the root", 5, 25, {12, 13, 12}},
	};
	for(const auto& entry : cases)
	{
		auto views = makeChain({{0, 300}, {7, 200}, {entry.viewX, 40}});
		UTiledTexture texture(bitmap, entry.alignment, 255);
		IPtr<UBitmap> target = drawInto(texture, views[2], 40);
		ASSERT_TRUE(target);
		EXPECT_EQ(ViewTesting::pixelOf(*target, 0, 1), textureColumnColour(entry.columns[0])) << entry.what;
		EXPECT_EQ(ViewTesting::pixelOf(*target, 1, 1), textureColumnColour(entry.columns[1])) << entry.what;
		EXPECT_EQ(ViewTesting::pixelOf(*target, 20, 1), textureColumnColour(entry.columns[2])) << entry.what;
		EXPECT_EQ(ViewTesting::pixelOf(*target, 39, 3), textureColumnColour((entry.columns[0] + 39) % 20)) << entry.what;
	}
}

TEST_F(TextureTest, ReferenceAreasOfTheAncestors)
{
	// Root at 0 (300 wide), then 7 (200), 11 (120), the view at 3 (40).
	auto views = makeChain({{0, 300}, {7, 200}, {11, 120}, {3, 40}});
	const struct
	{
		int32 alignment;
		Point origin;
		Point size;
	} cases[] = {
	    {0, {0, 0}, {40, 10}},  {1, {3, 0}, {120, 10}},  {2, {14, 0}, {200, 10}},
	    {3, {21, 0}, {300, 10}}, {8, {21, 0}, {300, 10}},
	};
	for(const auto& entry : cases)
	{
		UTiledTexture texture(nullptr, entry.alignment, 255);
		Point origin(0, 0), size(-1, -1);
		EXPECT_TRUE(texture.getAlignOrigin(views[3], origin));
		EXPECT_TRUE(texture.getAlignSize(views[3], size));
		EXPECT_EQ(origin, entry.origin) << entry.alignment;
		EXPECT_EQ(size, entry.size) << entry.alignment;
	}
	// The null platform has no monitor frames: the origin stays in screen coordinates and the
	// size untouched.
	UTiledTexture monitor(nullptr, UTexture::kAlignMonitor, 255);
	Point origin(0, 0), screen(0, 0), size(-1, -1);
	views[3]->localToScreen(screen);
	EXPECT_TRUE(monitor.getAlignOrigin(views[3], origin));
	EXPECT_EQ(origin, screen);
	EXPECT_TRUE(monitor.getAlignSize(views[3], size));
	EXPECT_EQ(size, Point(-1, -1));

	UTiledTexture unknown(nullptr, 12, 255);
	EXPECT_FALSE(unknown.getAlignOrigin(views[3], origin));
	EXPECT_FALSE(unknown.getAlignSize(views[3], size));
}

TEST_F(TextureTest, ScaledBitmapShowsThePartUnderTheView)
{
	// A 40-column bitmap over a 40-wide parent: the view at 20 shows columns 20 to 39 1:1.
	IPtr<UBitmap> bitmap = makeColumnBitmap(40, 4);
	ASSERT_TRUE(bitmap);
	auto views = makeChain({{0, 40}, {20, 20}});
	UScaleTexture texture(bitmap, UTexture::kAlignParent, 255);
	IPtr<UBitmap> target = drawInto(texture, views[1], 20);
	ASSERT_TRUE(target);
	EXPECT_EQ(ViewTesting::pixelOf(*target, 0, 1), textureColumnColour(20));
	EXPECT_EQ(ViewTesting::pixelOf(*target, 19, 1), textureColumnColour(39));

	// A reference area of no size leaves nothing to scale over.
	auto empty = makeChain({{0, 0}, {0, 20}});
	IPtr<UBitmap> none = drawInto(texture, empty[1], 20);
	ASSERT_TRUE(none);
	EXPECT_EQ(ViewTesting::pixelOf(*none, 5, 1), 0u);
}

TEST_F(TextureTest, EmptyBitmapsAndOutsideUpdatesDrawNothing)
{
	auto views = makeChain({{0, 40}, {5, 20}});
	IPtr<UBitmap> empty = owned(new UBitmap);
	UTiledTexture tiled(empty, UTexture::kAlignParent, 255);
	UScaleTexture scaled(empty, UTexture::kAlignParent, 255);
	for(UTexture* texture : {static_cast<UTexture*>(&tiled), static_cast<UTexture*>(&scaled)})
	{
		IPtr<UBitmap> target = drawInto(*texture, views[1], 20);
		ASSERT_TRUE(target);
		EXPECT_EQ(ViewTesting::pixelOf(*target, 3, 1), 0u);
	}

	IPtr<UBitmap> bitmap = makeColumnBitmap(10, 4);
	ASSERT_TRUE(bitmap);
	UImageTexture image(bitmap, 255);
	IPtr<UBitmap> outside = drawInto(image, nullptr, 20, Rect(12, 0, 20, 4));
	ASSERT_TRUE(outside);
	EXPECT_EQ(ViewTesting::pixelOf(*outside, 3, 1), 0u);
	IPtr<UBitmap> partial = drawInto(image, nullptr, 20, Rect(4, 0, 20, 4));
	ASSERT_TRUE(partial);
	EXPECT_EQ(ViewTesting::pixelOf(*partial, 3, 1), 0u);
	EXPECT_EQ(ViewTesting::pixelOf(*partial, 4, 1), textureColumnColour(4));
	EXPECT_EQ(ViewTesting::pixelOf(*partial, 12, 1), 0u);
}

TEST_F(TextureTest, AlphaCountsItsLowByteAndIsRestored)
{
	IPtr<UBitmap> bitmap = makeColumnBitmap(10, 4);
	ASSERT_TRUE(bitmap);
	// 256 + 0: only the low byte counts, so nothing shows.
	UTiledTexture transparent(bitmap, 0, 256);
	IPtr<UBitmap> target = drawInto(transparent, nullptr, 10);
	ASSERT_TRUE(target);
	EXPECT_EQ(ViewTesting::pixelOf(*target, 3, 1), 0u);
	EXPECT_DOUBLE_EQ(bitmap->getAlpha(), 1.0);
}

TEST_F(TextureTest, TextureViewsDrawInTheirWindow)
{
	IPtr<UBitmap> bitmap = makeColumnBitmap(20, 4);
	ASSERT_TRUE(bitmap);
	// Window-aligned tiles inside a parent at 30: the view at 15 in it starts at column 5.
	UView* parent = new UView(Rect(30, 0, 130, 50), nullptr);
	window->addView(parent);
	parent->addView(new UTextureView(Rect(15, 0, 55, 20), new UTiledTexture(bitmap, UTexture::kAlignWindow, 255)));
	parent->addView(new UTextureView(Rect(60, 0, 70, 20), nullptr));
	auto* image = new UTextureImageView(Rect(0, 30, 40, 40), bitmap, 255);
	parent->addView(image);

	GTK::Bitmap rendered(300, 200, 0, 1.0);
	ViewTesting::renderWindow(*window, rendered);
	EXPECT_EQ(ViewTesting::pixelOf(rendered, 45, 2), textureColumnColour(5));
	EXPECT_EQ(ViewTesting::pixelOf(rendered, 60, 2), textureColumnColour(0));
	EXPECT_EQ(ViewTesting::pixelOf(rendered, 33, 32), textureColumnColour(3));

	IPtr<UTextureImageView> copy = owned(static_cast<UTextureImageView*>(image->clone()));
	EXPECT_EQ(copy->getTexture(), image->getTexture());
	EXPECT_TRUE(copy->isTypeOf("UTextureView"));
	EXPECT_TRUE(copy->isTypeOf("UView"));
}

} // namespace Quillmark
