/*
 * Checks how bitmaps are repeated, stretched and cut into parts, both as a list of drawing calls
 * and as pixels. For the geometry, a drawing function gets a PieceRecorder, which turns each
 * drawBitmap call into text, and take() hands over the list and empties it before the next call.
 * For the pixels, a bitmap is drawn into through an Offscreen or a ViewCanvas and then read back.
 * Several pixel tests draw the same picture by two routes and compare them, so the expected values
 * come from a second drawing and not from fixed numbers.
 */
#include "graphics/gtk/Bitmap.h"
#include "graphics/gtk/ImageTiling.h"
#include "graphics/gtk/Offscreen.h"
#include "graphics/gtk/ViewDrawPort.h"
#include "graphics/tests/GraphicsTestSupport.h"

#include <gtest/gtest.h>
#include <functional>
#include <limits>

namespace Quillmark::GTK::ImageTiling {
namespace {

// A device without a draw device that writes down every bitmap it is asked to draw: the
// source (in the drawn bitmap's points) and the destination.
class PieceRecorder : public PhysicalDevice
{
public:
	// The cast selects the constructor that takes a client; the recorder has none.
	PieceRecorder() : PhysicalDevice(static_cast<IDeviceClient*>(nullptr)) {}
	void drawBitmap(const Bitmap* bitmap, const Rect& source, const Rect& destination, int32) override
	{
		// The buffer fits the longest text exactly: eight numbers of up to 11 characters make 88,
		// seven separators make 95, and the closing zero makes 96.
		char text[96];
		std::snprintf(text, sizeof(text), "%d,%d,%d,%d>%d,%d,%d,%d", source.left, source.top, source.right, source.bottom,
		              destination.left, destination.top, destination.right, destination.bottom);
		pieces.push_back(text);
		sizes.push_back(bitmap->getSize());
	}
	// Moving the vector into the result leaves it empty, so the next drawing starts a new list.
	// The sizes are cleared along with it, which keeps both lists in step.
	std::vector<std::string> take()
	{
		sizes.clear();
		return std::move(pieces);
	}
	std::vector<std::string> pieces;
	std::vector<Geometry::IntSize> sizes;
};

using Pieces = std::vector<std::string>;
// A clip that leaves the small destinations uncut. The destinations of billions of points in later
// tests reach past it.
const Rect kEverywhere(-100000, -100000, 100000, 100000);

TEST(ImageTiling, TilesRepeatAndTheLastOneIsNarrowed)
{
	auto recorder = Core::ReferencePtr<PieceRecorder>::adopt(new PieceRecorder);
	Bitmap tile(10, 4, 0, 1.0);
	// 25 points hold two tiles of 10 and a rest of 5. The last source is narrowed to 5 as well, so
	// the tile is cut off and not squeezed.
	drawTiledHoriz(*recorder, &tile, Rect(0, 0, 25, 4), kEverywhere);
	EXPECT_EQ(recorder->take(), (Pieces{"0,0,10,4>0,0,10,4", "0,0,10,4>10,0,20,4", "0,0,5,4>20,0,25,4"}));
	// Tiles beyond the clip are not sent.
	drawTiledHoriz(*recorder, &tile, Rect(0, 0, 1000, 4), Rect(500, 0, 515, 4));
	// The clip ends at 515, inside the second tile, and that tile is still sent whole: the clip
	// chooses tiles here but does not narrow them.
	EXPECT_EQ(recorder->take(), (Pieces{"0,0,10,4>500,0,510,4", "0,0,10,4>510,0,520,4"}));
	// The pieces go row by row. With a tile of 10 by 4, the rest is 2 points across and 2 down, so
	// the corner piece is 2 by 2.
	drawTiled(*recorder, &tile, Rect(0, 0, 12, 6), kEverywhere);
	EXPECT_EQ(recorder->take(),
	          (Pieces{"0,0,10,4>0,0,10,4", "0,0,2,4>10,0,12,4", "0,0,10,2>0,4,10,6", "0,0,2,2>10,4,12,6"}));
}

TEST(ImageTiling, ThreePartMarginsShrinkInClosedForm)
{
	auto recorder = Core::ReferencePtr<PieceRecorder>::adopt(new PieceRecorder);
	Bitmap bitmap(30, 4, 0, 1.0);
	// The margins want 10 + 10 points and only 15 are there, so they shrink to 7 and 8 and no
	// middle is left. Each keeps its outer edge: the right source starts at 30 - 8 = 22.
	drawTiledMarginHoriz(*recorder, &bitmap, Rect(0, 0, 15, 4), kEverywhere, Rect(10, 0, 10, 0));
	EXPECT_EQ(recorder->take(), (Pieces{"0,0,7,4>0,0,7,4", "22,0,30,4>7,0,15,4"}));
	// With 40 points the margins keep their 10 each, and the middle source, columns 10 to 20, is
	// repeated twice to fill the 20 points between them.
	drawTiledMarginHoriz(*recorder, &bitmap, Rect(0, 0, 40, 4), kEverywhere, Rect(10, 0, 10, 0));
	EXPECT_EQ(recorder->take(), (Pieces{"0,0,10,4>0,0,10,4", "10,0,20,4>10,0,20,4", "10,0,20,4>20,0,30,4", "20,0,30,4>30,0,40,4"}));
	// A destination of negative width ends at once; margins as wide as the bitmap leave a tile
	// of width 0, which is skipped.
	drawTiledMarginHoriz(*recorder, &bitmap, Rect(0, 0, -2000000000, 4), kEverywhere, Rect(10, 0, 10, 0));
	EXPECT_TRUE(recorder->take().empty());
	// 15 + 15 uses up all 30 columns of the bitmap. The middle source is empty, so just the two
	// margins are drawn and the 70 points between them stay bare.
	drawTiledMarginHoriz(*recorder, &bitmap, Rect(0, 0, 100, 4), kEverywhere, Rect(15, 0, 15, 0));
	EXPECT_EQ(recorder->take().size(), 2u);
	// Margins of 15 and 2 use up the bitmap's 30 by 4 points in both directions. The parts between
	// the corners have a source of width or height 0, and the repetition still has to end.
	drawTiledMarginArea(*recorder, &bitmap, Rect(0, 0, 100, 100), kEverywhere, Rect(15, 2, 15, 2));
	drawTiledMarginEdge(*recorder, &bitmap, Rect(0, 0, 100, 100), kEverywhere, Rect(15, 2, 15, 2));
	EXPECT_FALSE(recorder->take().empty());
}

TEST(ImageTiling, ScaledFittingAndEmptyBitmaps)
{
	auto recorder = Core::ReferencePtr<PieceRecorder>::adopt(new PieceRecorder);
	Bitmap wide(100, 50, 0, 1.0);
	// Fitting 100 by 50 into 40 by 40 scales by 0.4 to 40 by 20, and centring leaves (40 - 20) / 2
	// = 10 above and below.
	drawScaled(*recorder, &wide, Rect(0, 0, 40, 40), true);
	EXPECT_EQ(recorder->take(), (Pieces{"0,0,100,50>0,10,40,30"}));
	// Without fitting, the picture is not enlarged: it keeps 100 by 50 and is centred, at (200 -
	// 100) / 2 = 50 and (200 - 50) / 2 = 75.
	drawScaled(*recorder, &wide, Rect(0, 0, 200, 200), false);
	EXPECT_EQ(recorder->take(), (Pieces{"0,0,100,50>50,75,150,125"}));

	// A bitmap built without a size gives the repetition no step from tile to tile, so these calls
	// have to return before they start one.
	Bitmap empty;
	drawScaled(*recorder, &empty, Rect(0, 0, 40, 40), true);
	drawTiledFromOrigin(*recorder, &empty, Rect(0, 0, 40, 40), {3, 3});
	drawTiled(*recorder, &empty, Rect(0, 0, 40, 40), kEverywhere);
	// For these type numbers nothing is drawn, although the bitmap and the destination both have a
	// size.
	for(int32 type : {9, 10, 0, 13})
		draw(*recorder, &wide, type, Rect(0, 0, 40, 40), kEverywhere, Rect());
	EXPECT_TRUE(recorder->take().empty());
}

TEST(ImageTiling, NinePartsCullToTheClip)
{
	auto recorder = Core::ReferencePtr<PieceRecorder>::adopt(new PieceRecorder);
	Bitmap bitmap(30, 30, 0, 1.0);
	// The clip covers only the centre: no corner is drawn.
	drawTiledMarginArea(*recorder, &bitmap, Rect(0, 0, 100, 100), Rect(40, 40, 60, 60), Rect(10, 10, 10, 10));
	// The first nine characters are the left, top and right of the source. The centre spans 10 to
	// 20, so a piece of a corner or side would begin differently.
	for(const std::string& piece : recorder->take())
		EXPECT_EQ(piece.substr(0, 9), "10,10,20,") << piece;
	// A destination far larger than the clip draws only the pieces around it.
	drawTiledMarginArea(*recorder, &bitmap, Rect(-2000000000, -2000000000, 2000000000, 2000000000), Rect(0, 0, 25, 25),
	                    Rect(10, 10, 10, 10));
	// A clip of 25 points touches at most four tiles of 10 in each direction, which gives 4 x 4 =
	// 16. The destination is 4,000,000,000 points wide, more than an int32 can hold, so its extent
	// cannot be computed in that type.
	EXPECT_LE(recorder->take().size(), 16u);
	drawScaledMarginArea(*recorder, &bitmap, Rect(0, 0, 100, 100), Rect(40, 40, 60, 60), Rect(10, 10, 10, 10));
	// The source starts at 0,0 and not at 10,10 because the centre is first cut out into a 10 by
	// 10 bitmap of its own, which is then stretched.
	EXPECT_EQ(recorder->take(), (Pieces{"0,0,10,10>10,10,90,90"}));
	// The edge variant leaves the centre out, and this clip shows nothing but the centre.
	drawScaledMarginEdge(*recorder, &bitmap, Rect(0, 0, 100, 100), Rect(40, 40, 60, 60), Rect(10, 10, 10, 10));
	EXPECT_TRUE(recorder->take().empty());
	drawScaledMarginEdge(*recorder, &bitmap, Rect(0, 0, 100, 100), kEverywhere, Rect(10, 10, 10, 10));
	// Four corners and four stretched sides.
	EXPECT_EQ(recorder->take().size(), 8u);

	ScaledPartsCache cache;
	drawScaledMarginArea(*recorder, &bitmap, Rect(0, 0, 100, 100), kEverywhere, Rect(10, 10, 10, 10), &cache);
	ASSERT_TRUE(cache.centre);
	// Kept only for comparing addresses; the cache goes on owning the bitmap. The second call
	// shrinks the destination from 100 to 80, which changes the stretch but not the cut-out
	// section.
	const Bitmap* kept = cache.centre.get();
	drawScaledMarginArea(*recorder, &bitmap, Rect(0, 0, 80, 80), kEverywhere, Rect(10, 10, 10, 10), &cache);
	EXPECT_EQ(cache.centre.get(), kept); // same section size: reused
}

TEST(ImageTiling, GridFromAnOrigin)
{
	auto recorder = Core::ReferencePtr<PieceRecorder>::adopt(new PieceRecorder);
	Bitmap tile(10, 10, 0, 1.0);
	// The origin is the point of the tile that lies on the destination's top left corner. The
	// first tile starts at its column 3 and so has 7 columns left; the second fills the remaining
	// 5.
	drawTiledFromOrigin(*recorder, &tile, Rect(0, 0, 12, 5), {3, 0});
	// Grid lines lie at x = 7 and 17.
	EXPECT_EQ(recorder->take(), (Pieces{"3,0,10,5>0,0,7,5", "0,0,5,5>7,0,12,5"}));
}

struct ViewCanvas
{
	ViewCanvas(int32 width, int32 height, double scale = 1.0)
	: bitmap(width, height, 0, scale), offscreen(Core::ReferencePtr<Offscreen>::adopt(new Offscreen(&bitmap))),
	  view(*offscreen, 0, 0, {0, 0, double(width), double(height)})
	{
	}
	// Coordinates are pixels of the stored bitmap, which match the points of the view while the
	// scale is 1.
	uint32 at(int32 x, int32 y) const { return Testing::pixelAt(bitmap.getDefaultRepresentation().bitmap, x, y); }

	// The order of these members matters: the offscreen is built on the bitmap's address and the
	// view on the offscreen, and members are built in the order of declaration and destroyed in
	// reverse.
	Bitmap bitmap;
	Core::ReferencePtr<Offscreen> offscreen;
	ViewDrawPort view;
};

// Two columns: red, then blue.
OwnedBitmap twoColours(int32 width, int32 height)
{
	OwnedBitmap bitmap(new Bitmap(width, height, 0, 1.0));
	// The whole bitmap turns red first, then the columns from width / 2 on are painted over:
	// columns 2 and 3 of a tile 4 wide.
	bitmap->colorize(Color(kRedColor), 0);
	auto canvas = Core::ReferencePtr<Offscreen>::adopt(new Offscreen(bitmap.get()));
	canvas->setBrush(Brush(Color(kBlueColor)));
	canvas->fillRect(Rect(width / 2, 0, width, height));
	return bitmap;
}

TEST(ImageTiling, PatternFillAndRepetitionDrawTheSame)
{
	OwnedBitmap tile = twoColours(4, 4);
	ViewCanvas pattern(20, 8);
	// This drawing goes through the view's device and the next one straight to the offscreen. The
	// two must agree in each column of the sampled row.
	drawTiled(*pattern.view.getDevice(), tile.get(), Rect(1, 0, 19, 8), kEverywhere);
	ViewCanvas explicitTiles(20, 8);
	drawTiled(*explicitTiles.offscreen, tile.get(), Rect(1, 0, 19, 8), kEverywhere);
	for(int32 x = 0; x < 20; x++)
		EXPECT_EQ(pattern.at(x, 5), explicitTiles.at(x, 5)) << x;
	// The repetition starts at the destination's left edge, 1, so columns 1 and 2 are red and 3
	// and 4 blue. Columns 0 and 19 lie outside and stay transparent.
	EXPECT_EQ(pattern.at(1, 0), 0xFFFF0000u);
	EXPECT_EQ(pattern.at(3, 0), 0xFF0000FFu);
	EXPECT_EQ(pattern.at(0, 0), 0u);
	EXPECT_EQ(pattern.at(19, 0), 0u);
}

TEST(ImageTiling, RenderingIntoBitmapsAndOpaqueBounds)
{
	OwnedBitmap source = twoColours(10, 10);
	Bitmap target(30, 10, 0, 1.0);
	// Margins of 5 and 5 use up the source's 10 columns, so its red half lands at the left end of
	// the target and its blue half at the right end.
	renderIntoBitmap(source.get(), &target, kThreePartsHoriz, Rect(5, 0, 5, 0));
	IPtr<Graphics::IPlatformBitmap> pixels = target.getDefaultRepresentation().bitmap;
	EXPECT_EQ(Testing::pixelAt(pixels, 0, 0), 0xFFFF0000u);
	EXPECT_EQ(Testing::pixelAt(pixels, 29, 9), 0xFF0000FFu);

	Bitmap sparse(20, 20, 0, 1.0);
	auto canvas = Core::ReferencePtr<Offscreen>::adopt(new Offscreen(&sparse));
	canvas->setBrush(Brush(Color(0x80FFFFFFu)));
	canvas->fillRect(Rect(3, 7, 12, 8));
	Rect region(0, 0, 20, 20);
	// The region is both input and result. The fill has an alpha of 128 / 255, about 0.5: above
	// 0.25 it counts and the region shrinks to it; at 0.9 no pixel counts and the region stays as
	// given.
	getOpaqueBounds(&sparse, region, 0.25f);
	EXPECT_EQ(region, Rect(3, 7, 12, 8));
	Rect untouched(0, 0, 20, 20);
	getOpaqueBounds(&sparse, untouched, 0.9f);
	EXPECT_EQ(untouched, Rect(0, 0, 20, 20));
}

TEST(ImageTiling, RenderingAtTheBitmapScale)
{
	Bitmap dense(20, 20, 0, 2.0);
	dense.colorize(Color(kGreenColor), 0);
	ViewCanvas direct(40, 40);
	drawTiledMarginArea(*direct.view.getDevice(), &dense, Rect(0, 0, 40, 40), kEverywhere, Rect(5, 5, 5, 5));
	// The switch is shared by all drawing and the call returns its old value. Nothing may leave
	// the test before it is put back, or later tests would draw by the other route.
	bool previous = setRenderAtBitmapScale(true);
	ViewCanvas intermediate(40, 40);
	drawTiledMarginArea(*intermediate.view.getDevice(), &dense, Rect(0, 0, 40, 40), kEverywhere, Rect(5, 5, 5, 5));
	setRenderAtBitmapScale(previous);
	// The points fall into different parts: two opposite corners, the centre, and the left side at
	// x = 2, inside the margin of 5.
	for(auto [x, y] : {std::pair{0, 0}, {20, 20}, {39, 39}, {2, 30}})
		EXPECT_EQ(intermediate.at(x, y), direct.at(x, y)) << x << "," << y;
	EXPECT_EQ(intermediate.at(20, 20), 0xFF00FF00u);
}

// Rows of the colours, top to bottom, each `rows` high.
OwnedBitmap rowsOf(int32 width, int32 rows, const std::vector<uint32>& colours, double scale = 1.0)
{
	const int32 height = rows * int32(colours.size());
	OwnedBitmap bitmap(new Bitmap(width, height, 0, scale));
	auto canvas = Core::ReferencePtr<Offscreen>::adopt(new Offscreen(bitmap.get()));
	for(size_t i = 0; i < colours.size(); i++)
	{
		canvas->setBrush(Brush(Color(colours[i])));
		canvas->fillRect(Rect(0, int32(i) * rows, width, int32(i + 1) * rows));
	}
	return bitmap;
}

// A destination far larger than what shows: the repeated pattern is placed near the clip in
// whole tile steps and shows the same rows as a small destination of the same phase, and a
// stretched picture copies and draws only its rows that land in the clip, with the pixels the
// whole stretch gives there.
TEST(ImageTiling, FarLargerDestinationsDrawTheirShownPartAsASmallOneWould)
{
	const std::vector<uint32> colours = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u, 0xFF00FFFFu};
	OwnedBitmap tile = rowsOf(4, 1, {0xFFFF0000u, 0xFF0000FFu, 0xFF00FF00u});
	ViewCanvas far(4, 12), near(4, 12);
	// Both tops lie 2 above a multiple of the tile's height.
	drawTiledVerti(*far.view.getDevice(), tile.get(), Rect(0, -1000000000, 4, 1000000000), kEverywhere);
	drawTiledVerti(*near.view.getDevice(), tile.get(), Rect(0, -4, 4, 20), kEverywhere);
	for(int32 y = 0; y < 12; y++)
		EXPECT_EQ(far.at(1, y), near.at(1, y)) << y;
	// Row 0 lies 4 rows below the top at -4, and 4 mod 3 = 1 picks the tile's second colour, blue.
	// This ties the comparison to a known colour, so two equally wrong drawings would not pass.
	EXPECT_EQ(near.at(1, 0), 0xFF0000FFu);

	struct Case
	{
		const char* what;
		double scale;
		Rect destination;
		Rect clip;
	};
	const Case cases[] = {
	    {"taller than the canvas", 1.0, Rect(0, -900, 20, 3100), kEverywhere},
	    {"wider and taller", 1.0, Rect(-333, -700, 517, 2900), kEverywhere},
	    {"cut by the clip", 1.0, Rect(0, 0, 20, 4000), Rect(0, 13, 20, 37)},
	    {"from a picture of scale 2", 2.0, Rect(0, -1201, 20, 2799), kEverywhere},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		OwnedBitmap picture = rowsOf(3, 2, colours, c.scale);
		ViewCanvas part(20, 60), whole(20, 60);
		drawStretched(*part.view.getDevice(), picture.get(), c.destination, c.clip);
		// drawSection takes no clip, so the reference drawing gets it through the device, and it
		// must be set before the drawing. The section is the whole picture: 3 columns, and five
		// colours of 2 rows each make 10.
		whole.view.getDevice()->setClipRect(c.clip);
		drawSection(*whole.view.getDevice(), picture.get(), Rect(0, 0, 3, 10), c.destination);
		int32 differing = 0;
		for(int32 y = 0; y < 60; y++)
			for(int32 x = 0; x < 20; x++)
			{
				const bool inClip = x >= c.clip.left && x < c.clip.right && y >= c.clip.top && y < c.clip.bottom;
				const uint32 expected = inClip ? whole.at(x, y) : 0u;
				const uint32 got = part.at(x, y);
				// Each of the four channels may be off by 1, which leaves room for rounding
				// between the two routes. The break counts a pixel once, however many channels
				// differ.
				for(int32 shift : {0, 8, 16, 24})
					if(std::abs(int32((got >> shift) & 0xFF) - int32((expected >> shift) & 0xFF)) > 1)
					{
						differing++;
						break;
					}
			}
		EXPECT_EQ(differing, 0);
		// This point lies inside the clip and the destination of all the cases, so two blank
		// canvases cannot pass as equal.
		EXPECT_NE(part.at(10, 30), 0u);
	}
}

// The device's own clip bounds the work, whatever clip the caller gives: a destination a million
// points wide, given as its own clip, sends the pieces of the 30 points that show.
TEST(ImageTiling, TheDevicesClipBoundsTheWorkOfAHugeDestination)
{
	Bitmap tile(10, 4, 0, 1.0);
	const Rect huge(0, 0, 1000000, 8);
	const Rect margins(2, 1, 2, 1);
	struct Case
	{
		const char* what;
		std::function<void(IDevice&)> draw;
	};
	const Case cases[] = {
	    {"repeated across", [&](IDevice& device) { drawTiledHoriz(device, &tile, huge, huge); }},
	    {"repeated on a grid", [&](IDevice& device) { drawTiled(device, &tile, huge, huge); }},
	    {"three parts", [&](IDevice& device) { drawTiledMarginHoriz(device, &tile, huge, huge, margins); }},
	    {"nine parts", [&](IDevice& device) { drawTiledMarginArea(device, &tile, huge, huge, margins); }},
	    {"nine parts without the centre", [&](IDevice& device) { drawTiledMarginEdge(device, &tile, huge, huge, margins); }},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		auto recorder = Core::ReferencePtr<PieceRecorder>::adopt(new PieceRecorder);
		recorder->setClipRect(Rect(20, 0, 50, 8));
		c.draw(*recorder);
		EXPECT_GT(recorder->pieces.size(), 0u);
		// Without the device's clip one row alone would take 100,000 tiles. In the 30 visible
		// points the nine parts need the most: middle tiles 6 wide and 2 high give 5 columns, and
		// 3 rows of them with the two margin rows make 5 rows, 25 pieces in all.
		EXPECT_LE(recorder->pieces.size(), 40u);
	}
}

} // namespace
} // namespace Quillmark::GTK::ImageTiling
