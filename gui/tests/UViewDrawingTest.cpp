/*
 * Tests how views paint: into the window, through a device port outside a paint pass, and into
 * bitmaps of their own. PaintView records its draw calls as text and fills with a flat colour, so
 * the tests can compare both the rectangle handed to a view and the pixels that result. Positions
 * add up from frame origins and client insets along the parent chain, and clipping follows the
 * same chain. The render scale belongs to the window and must be set before a bitmap is requested.
 */
#include "gui/tests/ViewTestSupport.h"

#include "graphics/UBitmap.h"
#include "ui/context/IDrawable.h"

using namespace Quillmark;
using namespace Quillmark::ViewTesting;

namespace {

constexpr uint32 kRed = 0xFFFF0000;
constexpr uint32 kGreen = 0xFF00FF00;
constexpr uint32 kBlue = 0xFF0000FF;
constexpr uint32 kWhite = 0xFFFFFFFF;

class ViewDrawingTest : public ViewTest
{
};

TEST_F(ViewDrawingTest, UpdateRectsRoundOutwardWithATolerance)
{
	PaintView* view = add(window, Rect(0, 0, 50, 50));
	UI::IDrawable* drawable = view->getDrawable();
	EXPECT_EQ(drawable, view->getDrawable());
	struct Case
	{
		Geometry::Rect update;
		const char* expected;
	};
	// Edges go outward to whole units: 0.5 + 10 = 10.5 becomes 11, and 2 + 3.001 = 5.001 becomes
	// 6. An excess near 1e-14 counts as rounding noise, so those edges stay at 10 and 5.
	const Case cases[] = {
	    {{{0.5, 0.5}, {10, 10}}, "draw 0,0,11,11"},
	    {{{1e-14, 0}, {10, 10}}, "draw 0,0,10,10"},
	    {{{-0.5, 2}, {1, 3.001}}, "draw -1,2,1,6"},
	    {{{0, 2}, {1, 3.00000000000001}}, "draw 0,2,1,5"},
	};
	for(const Case& c : cases)
	{
		// The log accumulates, so it is emptied before each case to leave a single entry to
		// compare.
		view->log.clear();
		UI::ViewDrawData data;
		data.updateRect = c.update;
		drawable->draw(data);
		EXPECT_EQ(view->log, std::vector<std::string>{c.expected});
	}
	UI::ViewDrawData unused;
	EXPECT_FALSE(drawable->wantsChildrenDrawnAfter(unused, unused));
	EXPECT_TRUE(drawable->afterChildren(unused));
}

TEST_F(ViewDrawingTest, ANestedTreeRendersEachColourClippedByItsAncestors)
{
	window->setBackgroundBrush(GTK::Brush(GTK::Color(kWhite)));
	PaintView* red = add(window, Rect(10, 10, 110, 110), "red", kRed);
	// The insets put red's client at 15 to 105 in the window. Green therefore starts at 35 and,
	// being 180 wide, is cut at 105; blue covers 45 to 65.
	red->setInsets(5, 5, 5, 5);
	PaintView* green = add(red, Rect(20, 20, 200, 60), "green", kGreen);
	PaintView* blue = add(green, Rect(10, 10, 30, 30), "blue", kBlue);
	PaintView* skipped = add(window, Rect(200, 10, 250, 60), "skipped", kBlue);
	skipped->setParentDrawn(false);

	GTK::Bitmap bitmap(300, 200, 0, 1.0);
	renderWindow(*window, bitmap);
	struct Probe
	{
		int32 x, y;
		uint32 colour;
	};
	const Probe probes[] = {
	    {5, 5, kWhite},     // window background
	    {12, 12, kWhite},   // red's border: red fills only its client, the border shows the window
	    {16, 16, kRed},     // red's client
	    {36, 36, kGreen},   // green at red's client origin + (20, 20)
	    {46, 46, kBlue},    // blue at green's origin + (10, 10)
	    {66, 66, kGreen},   // past blue
	    {104, 40, kGreen},  // green clipped at red's client right edge (105)
	    {106, 40, kWhite},  // red's right border
	    {220, 20, kWhite},  // not parent-drawn
	};
	for(const Probe& p : probes)
		EXPECT_EQ(pixelOf(bitmap, p.x, p.y), p.colour) << p.x << "," << p.y;
	EXPECT_TRUE(skipped->log.empty());
	// The rectangle is in blue's own coordinates, not the window's, and shows that blue was drawn
	// one time.
	EXPECT_EQ(blue->log, std::vector<std::string>{"draw 0,0,20,20"});

	// drawIntoParent on a view that its parent does not draw does nothing.
	UI::ViewDrawData data;
	data.updateRect = {{0, 0}, {50, 50}};
	skipped->drawIntoParent(data);
	EXPECT_TRUE(skipped->log.empty());
}

TEST_F(ViewDrawingTest, PreparingAPortOutsideAPassUsesTheVisibleRect)
{
	PaintView* outer = add(window, Rect(10, 10, 60, 60));
	PaintView* view = add(outer, Rect(20, 20, 80, 80));
	view->setInsets(2, 3, 0, 0);
	struct Case
	{
		GTK::IDevice::PrepareMode mode;
		Rect requested;
		Rect clip;
		Graphics::PointF origin;
	};
	// The view starts at 30 in the window and its parent ends at 60, so 30 units of the frame are
	// visible. In client mode the insets of 2 and 3 move the origin to 32, 33 and leave 28 by 27.
	const Case cases[] = {
	    {GTK::IDevice::kClient, Rect(0, 0, 100, 100), Rect(0, 0, 28, 27), {32, 33}},
	    {GTK::IDevice::kClient, Rect(5, 5, 10, 10), Rect(5, 5, 10, 10), {32, 33}},
	    {GTK::IDevice::kFrame, Rect(0, 0, 100, 100), Rect(0, 0, 30, 30), {30, 30}},
	    // Ends before the clip begins: empty at the clip's left and top.
	    {GTK::IDevice::kFrame, Rect(-20, -20, -10, -10), Rect(0, 0, 0, 0), {30, 30}},
	};
	for(const Case& c : cases)
	{
		Rect saved;
		// The request refers to these locals, so the clipped rectangle and the origin come back
		// through them. The request's bounds are relative to the origin of the chosen mode.
		Rect bounds = c.requested;
		Graphics::PointF origin;
		GTK::IDeviceClient::PrepareRequest request{c.mode, saved, bounds, origin};
		static_cast<GTK::IDeviceClient*>(view)->preparePort(request);
		EXPECT_EQ(bounds, c.clip);
		EXPECT_EQ(origin.x, c.origin.x);
		EXPECT_EQ(origin.y, c.origin.y);
	}
}

TEST_F(ViewDrawingTest, ViewsRenderIntoBitmapsAsTheirWindowDrawsThem)
{
	window->setBackgroundBrush(GTK::Brush(GTK::Color(kWhite)));
	PaintView* red = add(window, Rect(10, 10, 60, 60), "red", kRed);
	red->setInsets(2, 2, 2, 2);
	add(red, Rect(5, 5, 15, 15), "blue", kBlue);
	// A sibling in front is part of the picture.
	add(window, Rect(50, 50, 70, 70), "green", kGreen);
	struct Probe
	{
		int32 x, y;
		uint32 colour;
	};
	struct Case
	{
		const char* what;
		bool withFrame;
		double scale;
		int32 width, height;
		std::vector<Probe> probes;
	};
	// Without the frame the 2 unit border is left out: 50 - 4 = 46, and 92 at scale 2. Green
	// starts at 50 in the window, which is 50 - 12 = 38 in red's client and 40 in its frame. The
	// frame's corner is white because the window shows through the border.
	const Case cases[] = {
	    {"client", false, 1.0, 46, 46, {{0, 0, kRed}, {5, 5, kBlue}, {15, 15, kRed}, {40, 40, kGreen}}},
	    {"frame", true, 1.0, 50, 50, {{0, 0, kWhite}, {2, 2, kRed}, {7, 7, kBlue}, {42, 42, kGreen}}},
	    {"client at scale 2", false, 2.0, 92, 92, {{1, 1, kRed}, {11, 11, kBlue}, {81, 81, kGreen}}},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		window->setRenderScaleFactor(c.scale);
		IPtr<UBitmap> bitmap = owned(red->renderToBitmap(c.withFrame));
		ASSERT_TRUE(bitmap);
		double width = 0, height = 0;
		bitmap->getDefaultRepresentation().bitmap->getPixelSize(width, height);
		EXPECT_EQ(width, c.width);
		EXPECT_EQ(height, c.height);
		for(const Probe& p : c.probes)
			EXPECT_EQ(pixelOf(*bitmap, p.x, p.y), p.colour) << p.x << "," << p.y;
	}
	// The checks below expect the window's unscaled 300 by 200.
	window->setRenderScaleFactor(1.0);

	IPtr<UBitmap> whole = owned(window->renderToBitmap(false));
	ASSERT_TRUE(whole);
	EXPECT_EQ(whole->getWidth(), 300);
	EXPECT_EQ(whole->getHeight(), 200);
	EXPECT_EQ(pixelOf(*whole, 60, 60), kGreen);

	// Sizes whose pixels leave 32 bits give nothing (the size is not wrapped into range).
	red->setFrameRect(Rect(10, 10, 10 + (1 << 30), 60));
	// The frame is 2^30 wide, so at scale 4 it needs 2^32 pixels, a number that would wrap to 0 in
	// 32 bits.
	window->setRenderScaleFactor(4.0);
	EXPECT_EQ(red->renderToBitmap(true), nullptr);
	window->setRenderScaleFactor(1.0);
}

TEST_F(ViewDrawingTest, AFreeRootRendersAloneAtItsFittedSize)
{
	IPtr<PaintView> root = owned(new PaintView(Rect(5, 5, 25, 25), "root", kRed));
	auto* blue = new PaintView(Rect(0, 0, 4, 4), "blue", kBlue);
	root->addView(IPtr<UView>(owned(static_cast<UView*>(blue))));

	IPtr<UBitmap> bitmap = owned(root->renderToBitmap(true));
	ASSERT_TRUE(bitmap);
	// The fitted window reaches from its origin to the root's far corner.
	EXPECT_EQ(bitmap->getWidth(), 25);
	EXPECT_EQ(bitmap->getHeight(), 25);
	// The root's frame starts at 5, 5, so this pixel lies outside it and no window background
	// fills it.
	EXPECT_EQ(pixelOf(*bitmap, 2, 2), 0u) << "transparent where nothing draws";
	EXPECT_EQ(pixelOf(*bitmap, 6, 6), kBlue);
	EXPECT_EQ(pixelOf(*bitmap, 20, 20), kRed);
	// Rendering must leave no trace on the root: it has no parent afterwards and its frame is
	// unchanged.
	EXPECT_EQ(root->getParent(), nullptr) << "the root is free again";
	EXPECT_EQ(root->getFrameRect(), Rect(5, 5, 25, 25));

	// A view with a parent but no window has no picture.
	EXPECT_EQ(blue->renderToBitmap(false), nullptr);
}

} // namespace
