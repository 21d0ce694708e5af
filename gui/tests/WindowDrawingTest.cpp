/*
 * Draws real windows on the headless platform and reads back the pixels, the views' draw logs and
 * the pending state of the platform window. The fixture makes a window but leaves it closed, so
 * that a test can add views, a brush or a scheme before openShown() opens it and flushes the first
 * draw. From then on an invalidation just marks the platform window as pending, and
 * controller->flush() does the painting, so checks on pixels or logs come after a flush. Two tests
 * skip that path and call drawWindow() with a device made on the back buffer.
 */
#include "platform/headless/tests/HeadlessTestSupport.h"

#include "graphics/UBitmap.h"
#include "graphics/gtk/HiDPIBitmapDrawing.h"
#include "gui/appui/colors/AppScene.h"
#include "ui/platform/DirtyRectList.h"

#include <limits>

namespace Quillmark::HeadlessTesting {
namespace {

// An open window at (40, 30) with a client area of 200 x 100 on the headless platform.
class WindowDrawingTest : public HeadlessTest
{
protected:
	// The base comes first. The window is made here but not opened, because some tests need it
	// without a platform window.
	void SetUp() override
	{
		HeadlessTest::SetUp();
		shown = owned(new UWindow(Rect(40, 30, 240, 130), 0, u"drawing"));
	}
	// The exclusive window is static state and would carry over into the next test, so it is
	// cleared before the windows go. The base is torn down last, after both windows have been
	// released.
	void TearDown() override
	{
		UWindow::setExclusiveRedrawWindow(nullptr);
		if(other)
			other->closeAndRelease();
		other.reset();
		shown->closeAndRelease();
		shown.reset();
		HeadlessTest::TearDown();
	}

	// Opens the window and flushes its first draw, so that a later hasPendingDraw() speaks for the
	// test's own invalidation. Returns null if there is no platform window; callers assert on
	// that.
	HeadlessWindow* openShown()
	{
		shown->open();
		HeadlessWindow* platform = platformOf(*shown);
		if(platform)
			controller->flush();
		return platform;
	}

	IPtr<UWindow> shown;
	// Stays null except in the test about the exclusive window, hence the check in TearDown().
	IPtr<UWindow> other;
};

TEST_F(WindowDrawingTest, DirtyRectanglesRoundOutwardsAndBadOnesAreSkipped)
{
	ViewTesting::PaintView* view = add(shown, Rect(0, 0, 200, 100), "view");
	HeadlessWindow* platform = openShown();
	ASSERT_NE(platform, nullptr);
	ASSERT_NE(platform->getBackBuffer(), nullptr);
	IPtr<Graphics::IDrawDevice> device = owned(controller->getGraphics()->createDrawDevice(platform->getBackBuffer()));
	ASSERT_TRUE(device);

	const double nan = std::numeric_limits<double>::quiet_NaN();
	const double inf = std::numeric_limits<double>::infinity();
	struct Case
	{
		Geometry::Rect dirty;
		const char* drawn; // nullptr: skipped
	};
	// The third row holds tiny floating-point errors. Plain flooring would turn the top
	// 1.9999999999999998 into 1 and add a row of pixels; the expected 2 shows that such errors are
	// absorbed.
	const Case cases[] = {
	    {{{0.5, 0.5}, {10, 10}}, "draw 0,0,11,11"},
	    {{{1.0, 2.0}, {3.0, 4.0}}, "draw 1,2,4,6"},
	    {{{3.0000000000000004, 1.9999999999999998}, {2, 2}}, "draw 3,2,5,4"},
	    {{{nan, 0}, {10, 10}}, nullptr},
	    {{{0, 0}, {inf, 10}}, nullptr},
	    {{{0, 0}, {0, 10}}, nullptr},
	};
	for(const Case& each : cases)
	{
		SCOPED_TRACE(each.drawn ? each.drawn : "skipped");
		// The view is shared by the rows and has also logged the first draw, so its log is emptied
		// each time.
		view->log.clear();
		DirtyRectList dirty;
		dirty.add(each.dirty);
		DirtyRectList drawn;
		// The call answers true even when the sole area was skipped; what was really drawn is told
		// by the `drawn` list.
		EXPECT_TRUE(shown->drawWindow(device, dirty, &drawn));
		EXPECT_TRUE(shown->hasBeenDrawn());
		EXPECT_FALSE(shown->isDrawingNow());
		if(each.drawn)
		{
			EXPECT_EQ(view->log, std::vector<std::string>{each.drawn});
			EXPECT_EQ(drawn.count(), 1u);
		}
		else
		{
			EXPECT_TRUE(view->log.empty());
			EXPECT_EQ(drawn.count(), 0u);
		}
	}
}

TEST_F(WindowDrawingTest, EveryAreaOfAPassGetsTheWindowBackground)
{
	// Two areas whose only fill is the window's background: the second fills with the same
	// colour as the first, after the device was restored between them.
	shown->setBackgroundBrush(GTK::Brush(GTK::Color(0xFF2080C0u), false));
	HeadlessWindow* platform = openShown();
	ASSERT_NE(platform, nullptr);
	ASSERT_NE(platform->getBackBuffer(), nullptr);
	IPtr<Graphics::IDrawDevice> device = owned(controller->getGraphics()->createDrawDevice(platform->getBackBuffer()));
	ASSERT_TRUE(device);
	// Opening has already painted the background once. Clearing to black makes sure that the
	// colour found below comes from this pass.
	device->setFillColor(0xFF000000);
	device->clearRect({0, 0, 200, 100});
	DirtyRectList dirty;
	dirty.add({{10, 10}, {30, 20}});
	dirty.add({{120, 60}, {30, 20}});
	EXPECT_TRUE(shown->drawWindow(device, dirty, nullptr));
	device.reset();
	// One point inside each area: (20, 20) lies in 10..40 by 10..30, and (130, 70) in 120..150 by
	// 60..80.
	EXPECT_EQ(platform->pixelAt(20, 20), 0xFF2080C0u);
	EXPECT_EQ(platform->pixelAt(130, 70), 0xFF2080C0u) << "the second area";
}

TEST_F(WindowDrawingTest, ColouredChildrenAppearAtTheirPixels)
{
	add(shown, Rect(10, 10, 60, 40), "red", 0xFFFF0000);
	add(shown, Rect(100, 20, 150, 90), "blue", 0xFF0000FF);
	HeadlessWindow* platform = openShown();
	ASSERT_NE(platform, nullptr);
	EXPECT_EQ(platform->pixelAt(20, 20), 0xFFFF0000u);
	EXPECT_EQ(platform->pixelAt(120, 80), 0xFF0000FFu);
	// (80, 50) lies between the two views, so neither colour may reach it.
	EXPECT_NE(platform->pixelAt(80, 50), 0xFFFF0000u);
	EXPECT_NE(platform->pixelAt(80, 50), 0xFF0000FFu);

	// A view that changes colour repaints through the platform's next pass.
	auto* red = static_cast<ViewTesting::PaintView*>(shown->getChild(0));
	// Changing the colour alone doesn't repaint. invalid() makes the draw pending and the flush
	// carries it out.
	red->fill = 0xFF00FF00;
	red->invalid();
	EXPECT_TRUE(platform->hasPendingDraw());
	controller->flush();
	EXPECT_EQ(platform->pixelAt(20, 20), 0xFF00FF00u);
}

TEST_F(WindowDrawingTest, ARememberedViewDrawsInsteadOfTheTree)
{
	ViewTesting::PaintView* back = add(shown, Rect(0, 0, 200, 100), "back", 0xFFFF0000);
	ViewTesting::PaintView* front = add(shown, Rect(50, 20, 100, 60), "front", 0xFF0000FF);
	// From here on `front` is drawn by itself wherever a dirty area falls on it, and `back` is not
	// asked there.
	shown->rememberView(front);
	HeadlessWindow* platform = openShown();
	ASSERT_NE(platform, nullptr);
	// The first draw has filled the logs; they are emptied so that they show just the next pass.
	back->log.clear();
	front->log.clear();
	shown->invalidRect(Rect(60, 30, 70, 40));
	controller->flush();
	EXPECT_TRUE(back->log.empty()) << "the tree is not drawn where the remembered view is";
	// The log is in the view's own coordinates: the area 60,30..70,40 less the view's corner (50,
	// 20) gives 10,10..20,20.
	EXPECT_EQ(front->log, std::vector<std::string>{"draw 10,10,20,20"});
	EXPECT_EQ(platform->pixelAt(65, 35), 0xFF0000FFu);

	// Elsewhere the tree draws as usual.
	front->log.clear();
	shown->invalidRect(Rect(150, 70, 160, 80));
	controller->flush();
	EXPECT_FALSE(back->log.empty());
	EXPECT_TRUE(front->log.empty());
}

TEST_F(WindowDrawingTest, InvalidationsNeedAPlatformWindowAndTheExclusiveWindow)
{
	// Without a platform window the area is dropped; a render window keeps its own list.
	// (The open flag alone: opening would realise the window.)
	shown->setFlag(UView::kOpen, true);
	shown->invalidRect(Rect(0, 0, 10, 10));
	EXPECT_EQ(shown->getPlatformWindow(), nullptr);
	EXPECT_EQ(shown->getDirtyRects().count(), 0u);
	IPtr<URenderWindow> render = owned(new URenderWindow(Rect(0, 0, 100, 100), 0, u"render"));
	render->setFlag(UView::kOpen, true);
	render->invalidRect(Rect(0, 0, 10, 10));
	EXPECT_EQ(render->getDirtyRects().count(), 1u);
	// The flags were set by hand, so they are taken back before the window is really opened below.
	render->setFlag(UView::kOpen, false);
	shown->setFlag(UView::kOpen, false);

	HeadlessWindow* platform = openShown();
	ASSERT_NE(platform, nullptr);
	other = owned(new UWindow(Rect(300, 30, 400, 130), 0, u"other"));
	other->open();
	HeadlessWindow* otherPlatform = platformOf(*other);
	ASSERT_NE(otherPlatform, nullptr);
	// Drains the first draw of the second window, so that the pending checks below start from
	// nothing.
	controller->flush();

	UWindow::setExclusiveRedrawWindow(other);
	shown->invalidRect(Rect(0, 0, 10, 10));
	EXPECT_FALSE(platform->hasPendingDraw()) << "only the exclusive window takes invalidations";
	other->invalidRect(Rect(0, 0, 10, 10));
	EXPECT_TRUE(otherPlatform->hasPendingDraw());
	controller->flush();

	// The exclusive window is not held: closing it clears it.
	other->closeAndRelease();
	EXPECT_EQ(UWindow::getExclusiveRedrawWindow(), nullptr);
	shown->invalidRect(Rect(0, 0, 10, 10));
	EXPECT_TRUE(platform->hasPendingDraw());
}

// The rows are a NaN origin, a NaN height, a place beyond the 200 by 100 client area and a
// negative width. Nothing is flushed between them, so a draw requested by any row would show.
TEST_F(WindowDrawingTest, InvalidationsOutsideTheClientOrNotFiniteAreIgnored)
{
	HeadlessWindow* platform = openShown();
	ASSERT_NE(platform, nullptr);
	const double nan = std::numeric_limits<double>::quiet_NaN();
	for(const Geometry::Rect& rect : {Geometry::Rect{{nan, 0}, {10, 10}}, Geometry::Rect{{0, 0}, {10, nan}},
	                                  Geometry::Rect{{500, 500}, {10, 10}}, Geometry::Rect{{0, 0}, {-5, 10}}})
	{
		shown->invalidRect(rect);
		EXPECT_FALSE(platform->hasPendingDraw());
	}
}

// The window starts with an explicit red brush although its scheme has another background.
// Refreshing replaces the brush with the scheme's kWindowBack colour and makes a repaint pending.
TEST_F(WindowDrawingTest, RefreshedBackgroundsRepaintAnOpenWindow)
{
	IPtr<UScheme> scheme = owned(new UScheme);
	scheme->resetToDefaults();
	scheme->setColor(UScheme::kWindowBack, GTK::Color(0xFF336699u));
	shown->setScheme(scheme);
	shown->setBackgroundBrush(GTK::Brush(GTK::Color(0xFFFF0000u)));
	HeadlessWindow* platform = openShown();
	ASSERT_NE(platform, nullptr);
	EXPECT_EQ(platform->pixelAt(5, 5), 0xFFFF0000u);
	AppUI::Colors::refreshWindowBackgrounds();
	EXPECT_TRUE(platform->hasPendingDraw());
	controller->flush();
	EXPECT_EQ(platform->pixelAt(5, 5), 0xFF336699u);
}

} // namespace
} // namespace Quillmark::HeadlessTesting

namespace Quillmark::HeadlessTesting {
namespace {

TEST_F(WindowDrawingTest, RenderToBitmapCapturesTheWindowOrAPartAtItsPixelScale)
{
	// A window that was never opened gives no bitmap.
	EXPECT_FALSE(shown->renderToBitmap(Rect()));
	add(shown, Rect(10, 10, 60, 40), "red", 0xFFFF0000);
	add(shown, Rect(100, 20, 150, 90), "blue", 0xFF0000FF);
	ASSERT_NE(openShown(), nullptr);

	// An empty rectangle stands for the whole client area.
	IPtr<UBitmap> whole = shown->renderToBitmap(Rect());
	ASSERT_TRUE(whole);
	EXPECT_EQ(whole->getWidth(), 200);
	EXPECT_EQ(whole->getHeight(), 100);
	EXPECT_EQ(ViewTesting::pixelOf(*whole, 20, 20), 0xFFFF0000u);
	EXPECT_EQ(ViewTesting::pixelOf(*whole, 120, 80), 0xFF0000FFu);

	// A part starts at its own corner; the render scale doubles the pixels, not the points.
	shown->setRenderScaleFactor(2.0);
	controller->flush();
	IPtr<UBitmap> part = shown->renderToBitmap(Rect(90, 10, 160, 50));
	ASSERT_TRUE(part);
	EXPECT_DOUBLE_EQ(part->getDefaultRepresentation().scale, 2.0);
	EXPECT_EQ(part->getWidth(), 70);
	EXPECT_EQ(part->getHeight(), 40);
	// Pixel (40, 40) at scale 2 is point (20, 20) of the part, which is (110, 30) in the window
	// and inside the blue view. Pixel (10, 10) is (95, 15) in the window, left of it.
	EXPECT_EQ(ViewTesting::pixelOf(*part, 2 * 20, 2 * 20), 0xFF0000FFu);
	EXPECT_NE(ViewTesting::pixelOf(*part, 2 * 5, 2 * 5), 0xFF0000FFu);
}

TEST_F(WindowDrawingTest, DrawRecordingAndFrameConstraintsReachThePlatformWindow)
{
	// Without a platform window nothing can record.
	EXPECT_EQ(shown->setDrawCommandRecording(1), ResultNotImplemented);
	// Dropped, not saved for later: the list checked at the end has just the two calls made after
	// opening.
	shown->setPlatformFrameConstraint(1, 1);
	HeadlessWindow* platform = openShown();
	ASSERT_NE(platform, nullptr);

	EXPECT_EQ(shown->setDrawCommandRecording(2), ResultOk);
	EXPECT_EQ(platform->getDrawRecordingMode(), 2);
	EXPECT_EQ(platform->getDrawRecorder(), static_cast<FUnknown*>(GTK::queryHiDPIBitmapDrawing()));
	EXPECT_EQ(shown->setDrawCommandRecording(0), ResultOk);
	EXPECT_EQ(platform->getDrawRecordingMode(), 0);

	shown->setPlatformFrameConstraint(1, 1);
	shown->setPlatformFrameConstraint(1, 0);
	EXPECT_EQ(platform->getFrameConstraints(), (std::vector<std::pair<int32, int32>>{{1, 1}, {1, 0}}));
}

} // namespace
} // namespace Quillmark::HeadlessTesting
