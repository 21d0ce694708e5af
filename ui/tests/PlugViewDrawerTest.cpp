/*
 * Checks that a foreign drawer painting through PlugViewDrawer stays inside the view, whatever
 * clip it asks for. The fixture nests the view in a parent inside a window and attaches a fake
 * drawer; the tests then render the window into a bitmap and read single pixels, red being the
 * drawer's paint and white the window's background. The last test works one level lower and feeds
 * clips straight to a ClipRetainingDrawDevice, comparing what it passes on to a recording device.
 */
#include "graphics/tests/RecordingDrawDevice.h"
#include "gui/plugview/PlugViewDrawer.h"
#include "gui/tests/ViewTestSupport.h"

#include <gtest/gtest.h>

namespace Quillmark {
namespace {

constexpr uint32 kDrawerRed = 0xFFFF0000;
constexpr uint32 kDrawerWhite = 0xFFFFFFFF;

// Sets a clip of its own and fills a rectangle with red.
class FillingDrawer : public PluginHostView::IViewDrawer
{
public:
	tresult queryInterface(const FUID& iid, void** obj) override
	{
		*obj = iid == FUnknown::iid ? static_cast<FUnknown*>(this) : nullptr;
		if(!*obj)
			return ResultNoInterface;
		addRef();
		return ResultOk;
	}
	// The count is only watched: the drawer is a member of the fixture, so reaching 0 must not
	// delete it.
	uint32 addRef() override { return ++references; }
	uint32 release() override { return --references; }

	tresult draw(Graphics::IDrawDevice* device, double x, double y, double width, double height) override
	{
		// Recorded before any painting, so a test can see both that the drawer was called and with
		// which area.
		updates.push_back({x, y, width, height});
		device->setClipRect(clip);
		device->setFillColor(kDrawerRed);
		device->drawRect(fill, Graphics::kDrawFill);
		return ResultOk;
	}
	bool ignoresBackingScale() override { return true; }
	void backingScaleChanged(const UI::WindowEvent&, double) override {}

	// Clip and fill both reach far beyond the 20 by 20 view, so only the device handed to draw()
	// can hold the paint back.
	Graphics::RectF clip{-100, -100, 1000, 1000};
	Graphics::RectF fill{-100, -100, 1000, 1000};
	std::vector<Graphics::RectF> updates;
	uint32 references = 1;
};

class PlugViewDrawerTest : public ViewTesting::ViewTest
{
protected:
	void SetUp() override
	{
		ViewTest::SetUp();
		window->setBackgroundBrush(GTK::Brush(GTK::Color(kDrawerWhite)));
		UView* parent = add(window, Rect(10, 10, 60, 60));
		// Relative to the parent, so in the window the view covers 10 + 5 = 15 up to, but not
		// including, 10 + 25 = 35 in both directions.
		drawerView = new PlugViewDrawer(Rect(5, 5, 25, 25));
		parent->addView(drawerView);
		drawerView->setDrawer(&drawer);
	}

	uint32 render(int32 x, int32 y)
	{
		// A fresh bitmap for each call, so no pixel of an earlier rendering can be mistaken for a
		// new one.
		GTK::Bitmap bitmap(300, 200, 0, 1.0);
		ViewTesting::renderWindow(*window, bitmap);
		return ViewTesting::pixelOf(bitmap, x, y);
	}

	FillingDrawer drawer;
	PlugViewDrawer* drawerView = nullptr;
};

TEST_F(PlugViewDrawerTest, ADrawerPaintsOnlyInsideThePortClip)
{
	// One reference is the fixture's own, the other was taken by setDrawer().
	EXPECT_EQ(drawer.references, 2u);
	EXPECT_EQ(drawerView->getAttachFlags(), uint32(UView::kAttachMask));
	GTK::Bitmap bitmap(300, 200, 0, 1.0);
	ViewTesting::renderWindow(*window, bitmap);
	struct Probe
	{
		int32 x, y;
		uint32 colour;
	};
	const Probe probes[] = {
	    {15, 15, kDrawerRed},   // the drawer view's top left corner (10 + 5)
	    {34, 34, kDrawerRed},   // its last pixel
	    {35, 20, kDrawerWhite}, // just right of it
	    {14, 20, kDrawerWhite}, // just left of it
	    {20, 35, kDrawerWhite}, // just below it
	    {100, 100, kDrawerWhite},
	};
	for(const Probe& p : probes)
		EXPECT_EQ(ViewTesting::pixelOf(bitmap, p.x, p.y), p.colour) << p.x << "," << p.y;
	// Must hold before back() is used, which is undefined on an empty vector.
	ASSERT_FALSE(drawer.updates.empty());
	EXPECT_EQ(drawer.updates.back().width, 20);
	EXPECT_EQ(drawer.updates.back().height, 20);
}

TEST_F(PlugViewDrawerTest, AClipOutsideThePortPaintsNothingAndNoDrawerDrawsNothing)
{
	drawer.clip = {500, 500, 10, 10};
	EXPECT_EQ(render(20, 20), kDrawerWhite);
	// The clip is in the view's own coordinates and covers 15 to 18 in the window, so 16,16 is red
	// while 20,20 keeps the background.
	drawer.clip = {0, 0, 4, 4}; // inside: only that corner
	EXPECT_EQ(render(16, 16), kDrawerRed);
	EXPECT_EQ(render(20, 20), kDrawerWhite);

	// Emptied so that the last check speaks only of the rendering after the drawer was removed.
	drawer.updates.clear();
	drawerView->setDrawer(nullptr);
	EXPECT_EQ(drawer.references, 1u);
	EXPECT_EQ(render(16, 16), kDrawerWhite);
	EXPECT_TRUE(drawer.updates.empty());
}

TEST(ClipRetainingDrawDevices, IntersectTheRequestWithTheRetainedClip)
{
	struct Case
	{
		Graphics::RectF request;
		const char* forwarded;
	};
	// Rectangles are left, top, width and height. In the third case 30..130 by 50..150 meets the
	// retained 10..40 by 20..60 in 30..40 by 50..60, hence 30,50,10,10. Any empty result is passed
	// on as four zeros, not as no clip at all.
	const Case cases[] = {
	    {{0, 0, 100, 100}, "clip 10,20,30,40"},   // larger: the retained clip
	    {{15, 25, 10, 10}, "clip 15,25,10,10"},   // inside: unchanged
	    {{30, 50, 100, 100}, "clip 30,50,10,10"}, // overlapping the far corner
	    {{40, 20, 5, 5}, "clip 0,0,0,0"},         // touching the right edge only
	    {{0, 0, 5, 100}, "clip 0,0,0,0"},         // left of it
	    {{20, 30, -5, 10}, "clip 0,0,0,0"},       // inverted
	};
	GTK::Testing::RecordingDrawDevice target;
	auto* device = new PlugViewDrawer::ClipRetainingDrawDevice(&target, {10, 20, 30, 40});
	// Drops whatever construction recorded, so each take() in the loop holds just the one
	// forwarded clip.
	target.take();
	for(const Case& c : cases)
	{
		device->setClipRect(c.request);
		EXPECT_EQ(target.take(), std::vector<std::string>{c.forwarded});
	}
	// Ends the device, which has to give back its hold on the target and leave only the target's
	// initial reference.
	device->release();
	EXPECT_EQ(target.references, 1u);
}

} // namespace
} // namespace Quillmark
