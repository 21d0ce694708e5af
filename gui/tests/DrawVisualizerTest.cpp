// The draw visualiser on the headless platform, its timer driven tick by tick: flashes of each
// pass fading on their own, the timer's end, bounded lists of windows that do not draw, and
// the overlay's own redraws that flash nothing.

#include "WindowTestSupport.h"

#include "gui/views/UOverlayView.h"
#include "gui/window/WindowDrawVisualizer.h"

namespace Quillmark::WindowTesting {

class DrawVisualizerTest : public WindowCoreTest
{
protected:
	void SetUp() override
	{
		WindowCoreTest::SetUp();
		host = makeWindow(Rect(100, 100, 300, 250));
		host->open();
		platformOf(*host)->capture();
		WindowDrawVisualizer::setEnabled(true);
		host->showDrawVisualizer(true);
		visualizer = host->getDrawVisualizer();
		ASSERT_NE(visualizer, nullptr);
		// Adding the overlay redraws the whole window once; that flash fades before each test.
		platformOf(*host)->capture();
		for(int32 i = 0; i <= WindowDrawVisualizer::kMaxAge; i++)
		{
			visualizer->tick();
			platformOf(*host)->capture();
		}
		ASSERT_EQ(visualizer->getFlashCount(), 0u);
	}
	void TearDown() override
	{
		WindowDrawVisualizer::setEnabled(false);
		if(host)
			host->closeAndRelease();
		host.reset();
		WindowCoreTest::TearDown();
	}

	// A pass of the window over the area, and the overlay's pass after it.
	void redraw(const Rect& rect)
	{
		host->invalidRect(rect);
		platformOf(*host)->capture();
	}
	uint32 flashAlphaAt(double x, double y) { return platformOf(*visualizer->getOverlay())->pixelAt(x, y) >> 24; }

	IPtr<CountedWindow> host;
	WindowDrawVisualizer* visualizer = nullptr;
};

TEST_F(DrawVisualizerTest, OnlyTheSwitchAndNoVisualizerOverlayGetAVisualizer)
{
	UOverlayView* overlay = visualizer->getOverlay();
	ASSERT_NE(overlay, nullptr);
	EXPECT_EQ(overlay->getParent(), host.get());
	EXPECT_EQ(overlay->getAttachFlags(), uint32(UView::kAttachMask));
	EXPECT_TRUE(WindowDrawVisualizer::isVisualizerOverlay(overlay));
	EXPECT_FALSE(WindowDrawVisualizer::create(overlay));
	overlay->showDrawVisualizer(true);
	EXPECT_FALSE(overlay->isDrawVisualizerShown());

	WindowDrawVisualizer::setEnabled(false);
	EXPECT_FALSE(WindowDrawVisualizer::create(host));
	host->showDrawVisualizer(false);
	EXPECT_EQ(host->getChildCount(), 0) << "the overlay leaves with its visualiser";
	EXPECT_FALSE(WindowDrawVisualizer::isVisualizerOverlay(overlay));
}

TEST_F(DrawVisualizerTest, TwoQuickPassesFlashAndFadeEachOnItsOwn)
{
	redraw(Rect(10, 10, 30, 30));
	ASSERT_EQ(visualizer->getFlashCount(), 1u);
	EXPECT_TRUE(visualizer->isTimerRunning());
	redraw(Rect(50, 10, 70, 30));
	EXPECT_EQ(visualizer->getFlashCount(), 2u);
	// The first flash was drawn twice now (0.8, then 0.7), the second once.
	EXPECT_EQ(flashAlphaAt(20, 20), uint32(0.7 * 255));
	EXPECT_EQ(flashAlphaAt(60, 20), uint32(0.8 * 255));
	EXPECT_EQ(flashAlphaAt(100, 100), 0u);
	uint32 colour = platformOf(*visualizer->getOverlay())->pixelAt(60, 20) & 0xFFFFFF;
	EXPECT_EQ(colour & 0xFF, 0u) << "yellow: no blue";
	savePicture(platformOf(*host), "draw-visualizer.png");

	// Each tick redraws the overlay; a flash goes once it has faded out, the later one last.
	int32 ticks = 0;
	while(visualizer->getFlashCount() == 2u && ticks < 20)
	{
		visualizer->tick();
		platformOf(*host)->capture();
		ticks++;
	}
	EXPECT_EQ(visualizer->getFlashCount(), 1u);
	EXPECT_EQ(flashAlphaAt(20, 20), 0u);
	while(visualizer->getFlashCount() != 0u && ticks < 40)
	{
		visualizer->tick();
		platformOf(*host)->capture();
		ticks++;
	}
	EXPECT_EQ(visualizer->getFlashCount(), 0u);
	EXPECT_LE(ticks, 20);
	// The tick that finds nothing stops the timer.
	EXPECT_TRUE(visualizer->isTimerRunning());
	visualizer->tick();
	EXPECT_FALSE(visualizer->isTimerRunning());
}

TEST_F(DrawVisualizerTest, AHiddenWindowsFlashesStayBoundedAndAgeOut)
{
	host->close();
	for(int32 i = 0; i < 100; i++)
		visualizer->addRedraw({{{double(i), 0}, {1, 1}}});
	EXPECT_EQ(visualizer->getFlashCount(), WindowDrawVisualizer::kMaxFlashes);
	for(int32 i = 0; i < WindowDrawVisualizer::kMaxAge; i++)
		visualizer->tick();
	EXPECT_EQ(visualizer->getFlashCount(), 0u);
	visualizer->tick();
	EXPECT_FALSE(visualizer->isTimerRunning());
}

// A platform that composes overlays into the window's pass redraws the window for the overlay:
// that pass, which the window never asked for, flashes nothing.
TEST_F(DrawVisualizerTest, APassForTheOverlaysOwnRedrawAddsNoFlash)
{
	redraw(Rect(10, 10, 30, 30));
	visualizer->tick();
	ASSERT_TRUE(visualizer->hasOwnRedrawPending());
	platformOf(*host)->invalidateRect({{0, 0}, {200, 150}});
	platformOf(*host)->flush();
	EXPECT_EQ(visualizer->getFlashCount(), 1u);
	redraw(Rect(40, 40, 50, 50));
	EXPECT_EQ(visualizer->getFlashCount(), 2u) << "the window's own redraw flashes";
}

} // namespace Quillmark::WindowTesting

namespace Quillmark::WindowTesting {

// Windows and overlays that come while the switch is on get their visualiser as they come.
TEST_F(DrawVisualizerTest, WindowsAndOverlaysThatComeLaterGetAVisualizerToo)
{
	IPtr<CountedWindow> later = makeWindow(Rect(150, 150, 250, 250));
	EXPECT_FALSE(later->isDrawVisualizerShown());
	later->open();
	EXPECT_TRUE(later->isDrawVisualizerShown());
	auto* overlay = new UOverlayView(Rect(10, 10, 60, 40));
	later->addView(overlay);
	EXPECT_TRUE(overlay->isDrawVisualizerShown());
	EXPECT_FALSE(later->getDrawVisualizer()->getOverlay()->isDrawVisualizerShown());
	// The window goes before its overlay's own overlay: nothing of either is left behind.
	later->closeAndRelease();
}

} // namespace Quillmark::WindowTesting
