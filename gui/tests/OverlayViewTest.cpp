#include "platform/headless/tests/HeadlessTestSupport.h"

#include "gui/skin/FViewNode.h"
#include "gui/skin/UIWizard.h"
#include "gui/views/UOverlayView.h"
#include "gui/view/UScrollView.h"
#include "gui/views/UPanel.h"

#include <algorithm>

namespace Quillmark::ViewTesting {

class OverlayViewTest : public ViewTest
{
};

// The draw function gets the area with its edges truncated; a draw-data function wins over it.
TEST_F(OverlayViewTest, DrawCallbacksGetTheAreaTruncatedAndTheDrawDataFunctionWins)
{
	auto* overlay = new UOverlayView(Rect(10, 10, 60, 40));
	window->addView(overlay);
	std::vector<Rect> areas;
	overlay->setDrawFunc([&areas](UOverlayView*, GTK::PortDevice&, const Rect& rect) { areas.push_back(rect); });
	UI::IDrawable* face = overlay->getDrawable();
	EXPECT_EQ(face, overlay->getDrawable());
	UI::ViewDrawData data;
	data.updateRect = {{10.7, 5.2}, {20.6, 3.9}};
	face->draw(data);
	ASSERT_EQ(areas.size(), 1u);
	EXPECT_EQ(areas[0], Rect(10, 5, 31, 9));

	int32 dataCalls = 0;
	overlay->setDrawDataFunc([&dataCalls](UOverlayView*, const UI::ViewDrawData& given) {
		dataCalls++;
		EXPECT_DOUBLE_EQ(given.updateRect.origin.x, 10.7);
	});
	face->draw(data);
	EXPECT_EQ(dataCalls, 1);
	EXPECT_EQ(areas.size(), 1u);
	// Cleared again, the draw function takes over once more.
	overlay->setDrawDataFunc({});
	face->draw(data);
	EXPECT_EQ(areas.size(), 2u);
}

// A window that is never realised has nothing to float the overlay on: its own pass leaves the
// overlay out, and the overlay stays a closed-off root without platform overlay.
TEST_F(OverlayViewTest, UnderAnUnrealisedWindowTheOverlayIsNeitherDrawnNorRealised)
{
	auto* overlay = new UOverlayView(Rect(10, 10, 60, 40));
	EXPECT_TRUE(overlay->isOpen());
	EXPECT_EQ(overlay->getWindow(), overlay);
	EXPECT_FALSE(overlay->invalid());
	EXPECT_TRUE(overlay->open());
	EXPECT_TRUE(overlay->close());
	EXPECT_TRUE(overlay->isOpen());
	EXPECT_TRUE(overlay->isTypeOf("UWindow"));
	EXPECT_EQ(overlay->getWindowType(), UWindow::kOverlayWindow);

	window->addView(overlay);
	int32 calls = 0;
	overlay->setDrawFunc([&calls](UOverlayView* self, GTK::PortDevice& port, const Rect&) {
		calls++;
		port.setBrush(GTK::Brush(GTK::Color(0xFFFF0000u)));
		port.fillRect(self->getClientBounds());
	});
	GTK::Bitmap painted(300, 200, 0, 1.0);
	renderWindow(*window, painted);
	EXPECT_EQ(calls, 0);
	EXPECT_NE(pixelOf(painted, 30, 20), 0xFFFF0000u);
	EXPECT_EQ(overlay->getPlatformWindow(), nullptr);
	EXPECT_FALSE(overlay->invalid());
	Point offset(7, 7);
	overlay->getWindowOffset(offset);
	EXPECT_EQ(offset, Point(0, 0));
}

TEST(OverlayViewLevelTest, LevelCodesMapToStackingValues)
{
	const std::pair<int32, int32> cases[] = {{0, 0}, {1, 10}, {2, 100}, {3, 1000}, {4, 10000}, {5, 0}, {-1, 0}};
	for(auto [code, value] : cases)
		EXPECT_EQ(UOverlayView::mapWindowLevel(code), value) << code;
	UOverlayView overlay(Rect(0, 0, 10, 10));
	overlay.setWindowLevel(3);
	EXPECT_EQ(overlay.getWindowLevel(), 3);
	EXPECT_EQ(overlay.getPlatformLevel(), 1000);
}

} // namespace Quillmark::ViewTesting

namespace Quillmark::HeadlessTesting {
namespace {

constexpr uint32 kOverlayWhite = 0xFFFFFFFFu;
constexpr uint32 kOverlayRed = 0xFFFF0000u;
constexpr uint32 kOverlayBlue = 0xFF80C0FFu;

// A realised window at (40, 30), 300 × 200 on white, with a light blue holder view at (20, 10)
// in it; the overlay lies at (10, 20) in the holder, 100 × 40: at (30, 30) in the window.
class OverlayWindowTest : public HeadlessTest
{
protected:
	void SetUp() override
	{
		HeadlessTest::SetUp();
		shown = owned(new UWindow(Rect(40, 30, 340, 230), 0, u"overlays"));
		shown->setBackgroundBrush(GTK::Brush(GTK::Color(kOverlayWhite)));
		holder = add(shown, Rect(20, 10, 220, 160), "holder", kOverlayBlue);
	}
	void TearDown() override
	{
		if(shown)
			shown->closeAndRelease();
		shown.reset();
		HeadlessTest::TearDown();
	}

	HeadlessWindow* open()
	{
		shown->open();
		platform = platformOf(*shown);
		controller->flush();
		return platform;
	}
	// A red bar painted by the draw function; the holder keeps the only other reference.
	UOverlayView* addBar(UView* parent, const Rect& frame = Rect(10, 20, 110, 60))
	{
		auto* overlay = new UOverlayView(frame);
		overlay->setDrawFunc([](UOverlayView* self, GTK::PortDevice& port, const Rect&) {
			port.setBrush(GTK::Brush(GTK::Color(kOverlayRed)));
			port.fillRect(self->getClientBounds());
		});
		parent->addView(overlay);
		return overlay;
	}
	HeadlessWindow* platformOverlay(UOverlayView* overlay)
	{
		return overlay ? controller->findWindow(overlay->getNativeWindow()) : nullptr;
	}
	static bool listed(UOverlayView* overlay)
	{
		std::vector<IPtr<UOverlayView>> all = UOverlayView::getAttachedOverlays();
		return std::any_of(all.begin(), all.end(), [overlay](const IPtr<UOverlayView>& each) { return each == overlay; });
	}
	void savePicture(const char* name) { HeadlessTest::savePicture(platform, name); }

	IPtr<UWindow> shown;
	UView* holder = nullptr;
	HeadlessWindow* platform = nullptr;
};

TEST_F(OverlayWindowTest, ARedBarFloatsOverTheRenderedWindowAtItsArea)
{
	ASSERT_NE(open(), nullptr);
	UOverlayView* overlay = addBar(holder);
	HeadlessWindow* layer = platformOverlay(overlay);
	ASSERT_NE(layer, nullptr);
	EXPECT_EQ(layer->getParentWindow(), platform);
	EXPECT_TRUE(layer->isVisible());
	EXPECT_EQ(layer->getFrame(), (Geometry::Rect{{30, 30}, {100, 40}}));
	EXPECT_TRUE(listed(overlay));
	controller->flush();
	savePicture("overlay-bar.png");

	const struct
	{
		double x, y;
		uint32 pixel;
	} probes[] = {{30, 30, kOverlayRed}, {129, 69, kOverlayRed}, {80, 50, kOverlayRed},  {29, 50, kOverlayBlue},
	              {130, 50, kOverlayBlue}, {80, 29, kOverlayBlue}, {80, 70, kOverlayBlue}, {10, 5, kOverlayWhite}};
	for(const auto& probe : probes)
		EXPECT_EQ(platform->pixelAt(probe.x, probe.y), probe.pixel) << probe.x << "," << probe.y;
	// Invisible at opacity 0; without a draw function the overlay's surface is transparent.
	overlay->setAlpha(0);
	EXPECT_EQ(platform->pixelAt(80, 50), kOverlayBlue);
	overlay->setAlpha(1);
	overlay->setDrawFunc({});
	EXPECT_TRUE(overlay->invalid());
	EXPECT_EQ(platform->pixelAt(80, 50), kOverlayBlue);

	// The mouse is that of the window below.
	shown->setLastMouse(Point(50, 60), 0);
	Point where;
	ASSERT_TRUE(overlay->getMouseLocation(where));
	EXPECT_EQ(where, Point(50, 60));
}

TEST_F(OverlayWindowTest, TheFrameFollowsAncestorsAndOnlyANewSizeRedrawsTheWholeOverlay)
{
	ASSERT_NE(open(), nullptr);
	UOverlayView* overlay = addBar(holder);
	HeadlessWindow* layer = platformOverlay(overlay);
	ASSERT_NE(layer, nullptr);
	controller->flush();
	ASSERT_FALSE(layer->hasPendingDraw());

	// The holder moves: the overlay moves along without being redrawn.
	holder->setRect(Rect(50, 40, 250, 190), true);
	EXPECT_EQ(layer->getFrame(), (Geometry::Rect{{60, 60}, {100, 40}}));
	EXPECT_FALSE(layer->hasPendingDraw());
	EXPECT_EQ(platform->pixelAt(60, 60), kOverlayRed);
	EXPECT_EQ(platform->pixelAt(30, 30), kOverlayWhite);
	EXPECT_EQ(platform->pixelAt(59, 59), kOverlayBlue);

	// The same frame again does not reach the platform overlay.
	const int32 requests = layer->getFrameRequestCount();
	EXPECT_FALSE(overlay->setRect(overlay->getFrameRect(), true));
	EXPECT_EQ(layer->getFrameRequestCount(), requests);

	// A new size redraws the whole new area.
	overlay->setRect(Rect(10, 20, 130, 70), false);
	EXPECT_EQ(layer->getFrame(), (Geometry::Rect{{60, 60}, {120, 50}}));
	ASSERT_EQ(layer->getPendingRects().count(), 1u);
	EXPECT_EQ(layer->getPendingRects().at(0), (Geometry::Rect{{0, 0}, {120, 50}}));
	EXPECT_EQ(platform->pixelAt(175, 105), kOverlayRed);

	// A view inside the overlay invalidates the overlay's own surface at its own place.
	controller->flush();
	UView* inside = add(overlay, Rect(5, 6, 25, 16), "inside");
	controller->flush();
	inside->invalid();
	ASSERT_EQ(layer->getPendingRects().count(), 1u);
	EXPECT_EQ(layer->getPendingRects().at(0), (Geometry::Rect{{5, 6}, {20, 10}}));

	// The window's render scale reaches the overlay and scales its frame.
	shown->setRenderScaleFactor(2.0);
	EXPECT_DOUBLE_EQ(overlay->getRenderScaleFactor(), 2.0);
	EXPECT_EQ(layer->getFrame(), (Geometry::Rect{{120, 120}, {240, 100}}));
	savePicture("overlay-scaled.png");
	EXPECT_EQ(platform->pixelAt(355, 215), kOverlayRed);
	EXPECT_EQ(platform->pixelAt(125, 125), kOverlayRed);
}

TEST_F(OverlayWindowTest, LevelAndFadeReachThePlatformOverlay)
{
	ASSERT_NE(open(), nullptr);
	UOverlayView* overlay = new UOverlayView(Rect(10, 20, 110, 60));
	// Settings made before attaching are handed over when the platform overlay comes.
	overlay->setWindowLevel(2);
	overlay->setOpacityAnimationDuration(0.5f);
	overlay->setAlpha(0.5f);
	holder->addView(overlay);
	HeadlessWindow* layer = platformOverlay(overlay);
	ASSERT_NE(layer, nullptr);
	EXPECT_EQ(layer->getZPosition(), 100);
	EXPECT_FLOAT_EQ(layer->getOpacityAnimationDuration(), 0.5f);
	EXPECT_DOUBLE_EQ(layer->getOpacity(), 0.5);

	const std::pair<int32, int32> levels[] = {{1, 10}, {2, 100}, {3, 1000}, {4, 10000}, {0, 0}, {5, 0}, {-1, 0}};
	for(auto [code, z] : levels)
	{
		overlay->setWindowLevel(code);
		EXPECT_EQ(layer->getZPosition(), z) << code;
	}

	// Hidden at once, then faded in over a quarter second.
	overlay->setOpacityAnimationDuration(0);
	overlay->setAlpha(0);
	EXPECT_DOUBLE_EQ(layer->getOpacity(), 0.0);
	EXPECT_FLOAT_EQ(layer->getLastOpacityChangeDuration(), 0.0f);
	overlay->setOpacityAnimationDuration(0.25f);
	overlay->setAlpha(1);
	EXPECT_DOUBLE_EQ(layer->getOpacity(), 1.0);
	EXPECT_FLOAT_EQ(layer->getLastOpacityChangeDuration(), 0.25f);
	EXPECT_FLOAT_EQ(overlay->getOpacityAnimationDuration(), 0.25f);
}

// A window attaches its tree once its platform window exists: an overlay added before the first
// open floats from then on. Attaching it once more changes nothing.
TEST_F(OverlayWindowTest, AnOverlayAddedBeforeTheFirstOpenFloatsOnceTheWindowOpens)
{
	UOverlayView* overlay = addBar(holder);
	EXPECT_EQ(overlay->getPlatformWindow(), nullptr);
	EXPECT_FALSE(listed(overlay));
	ASSERT_NE(open(), nullptr);
	HeadlessWindow* layer = platformOverlay(overlay);
	ASSERT_NE(layer, nullptr);
	EXPECT_TRUE(listed(overlay));
	EXPECT_EQ(platform->pixelAt(80, 50), kOverlayRed);

	// True for the same parent, false for another.
	EXPECT_TRUE(overlay->attached(holder));
	EXPECT_FALSE(overlay->attached(shown));
	EXPECT_EQ(platformOverlay(overlay), layer);
	EXPECT_EQ(UOverlayView::getAttachedOverlays().size(), 1u);
}

// The window keeps its listeners raw: once the overlay is removed or gone, a scale change of
// the window must reach nothing of it.
TEST_F(OverlayWindowTest, RemovalAndCopiesLeaveTheWindowsListenersAndTheListClean)
{
	ASSERT_NE(open(), nullptr);
	UOverlayView* overlay = addBar(holder);
	ASSERT_NE(platformOverlay(overlay), nullptr);

	// A copy starts detached: no platform overlay, not listed, the settings kept.
	overlay->setWindowLevel(4);
	IPtr<UOverlayView> copy = owned(static_cast<UOverlayView*>(overlay->clone()));
	ASSERT_TRUE(copy);
	EXPECT_EQ(copy->getPlatformWindow(), nullptr);
	EXPECT_EQ(copy->getWindowLevel(), 4);
	EXPECT_TRUE(copy->hasDrawFunc());
	EXPECT_FALSE(listed(copy));
	copy.reset();
	shown->setRenderScaleFactor(1.5);
	EXPECT_DOUBLE_EQ(overlay->getRenderScaleFactor(), 1.5);

	IPtr<UView> kept(overlay);
	ASSERT_TRUE(holder->removeView(overlay));
	overlay->release();
	EXPECT_EQ(overlay->getPlatformWindow(), nullptr);
	EXPECT_FALSE(listed(overlay));
	EXPECT_EQ(platform->pixelAt(80, 50), kOverlayBlue);
	shown->setRenderScaleFactor(2.0);
	EXPECT_DOUBLE_EQ(overlay->getRenderScaleFactor(), 1.5);
	kept.reset();
	shown->setRenderScaleFactor(1.0);

	// Gone with its window: the overlay forgets the window before the window goes.
	UOverlayView* second = addBar(holder);
	ASSERT_TRUE(listed(second));
	shown->closeAndRelease();
	shown.reset();
	EXPECT_TRUE(UOverlayView::getAttachedOverlays().empty());
}

// The overlay has no mouse of its own: clicks on the window reach the views inside it, and the
// window below lets go of a view inside it when the overlay leaves.
TEST_F(OverlayWindowTest, TheWindowBelowHandsClicksInAndLetsGoOfRemovedViews)
{
	ASSERT_NE(open(), nullptr);
	UOverlayView* overlay = addBar(holder);
	ViewTesting::PaintView* inside = add(overlay, Rect(5, 6, 25, 16), "inside");
	controller->postClick(platform, 40, 40);
	controller->processAll();
	ASSERT_FALSE(inside->log.empty());
	EXPECT_EQ(inside->log.front(), "down 5,4");

	shown->setMouseCaptureView(inside);
	ASSERT_EQ(shown->getMouseCaptureView(), inside);
	IPtr<UView> kept(overlay);
	ASSERT_TRUE(holder->removeView(overlay));
	overlay->release();
	EXPECT_EQ(shown->getMouseCaptureView(), nullptr);
}

// Scroll bars drawn by the scheme: dark grey strips.
class OverlayBarScheme : public UScheme
{
public:
	OverlayBarScheme() { resetToDefaults(); }
	UView* createControl(int32 kind, const Rect& rect, int32, Binding::Value*, const char16*) override
	{
		return kind == 4 ? new ViewTesting::PaintView(rect, "bar", 0xFF404040u) : nullptr;
	}
};

// The fading bar of a scroll view floats in an overlay: invisible while idle, shown over the
// content once the content scrolls.
TEST_F(OverlayWindowTest, AScrollViewsFadingBarShowsOverTheContentWhenItScrolls)
{
	OverlayBarScheme scheme;
	UScheme::ScopedCurrent current(&scheme);
	ASSERT_NE(open(), nullptr);
	auto* content = new ViewTesting::PaintView(Rect(0, 0, 100, 400), "content", kOverlayBlue);
	auto* view = new UScrollView(Rect(0, 0, 100, 100), content, UScrollView::kVScroll | UScrollView::kOverlayScrollbars, 0);
	holder->addView(view);
	auto* overlay = static_cast<UOverlayView*>(view->getVScrollOverlay());
	ASSERT_NE(overlay, nullptr);
	ASSERT_NE(platformOverlay(overlay), nullptr);
	// The strip lies along the right edge: x 85 to 100 in the scroll view, 105 to 120 in the window.
	EXPECT_EQ(platform->pixelAt(110, 50), kOverlayBlue);
	view->setVScrollPosition(30);
	view->barMessage(1, "VerticalScroll");
	EXPECT_FLOAT_EQ(overlay->getAlpha(), 1.0f);
	savePicture("overlay-scroll-bar.png");
	EXPECT_EQ(platform->pixelAt(110, 50), 0xFF404040u);
	EXPECT_EQ(platform->pixelAt(100, 50), kOverlayBlue);
	holder->removeView(view);
	view->release();
}

TEST(OverlayViewSkinTest, TheSkinCreatorBuildsAnOverlayFromTheNodesRectangle)
{
	UIWizard::ViewCreator creator = UIWizard::findViewCreator("overlayview");
	ASSERT_NE(creator, nullptr);
	FViewNode node;
	node.setRect(Rect(5, 6, 50, 40));
	IPtr<UView> made = owned(creator(&node, nullptr));
	ASSERT_TRUE(made);
	EXPECT_STREQ(made->isA(), "UOverlayView");
	EXPECT_EQ(made->getFrameRect(), Rect(5, 6, 50, 40));
}

TEST_F(OverlayWindowTest, APanelIsKeyButNeverMainAndUsesThePanelColour)
{
	IPtr<UPanel> panel = owned(new UPanel(Rect(10, 10, 110, 60), 0, u"tools"));
	EXPECT_TRUE(panel->isTypeOf("UWindow"));
	EXPECT_EQ(panel->getWindowType(), UWindow::kPanelWindow);
	EXPECT_TRUE(panel->hasWindowFlag(UWindow::kCanBecomeKey));
	EXPECT_FALSE(panel->hasWindowFlag(UWindow::kCanBecomeMain));
	UScheme* scheme = panel->getScheme();
	ASSERT_NE(scheme, nullptr);
	EXPECT_EQ(panel->getBackgroundColor().toARGB(), scheme->getColor(UPanel::kPanelBackColor).getColor().toARGB());
	panel->setBackgroundColor(GTK::Color(0xFF102030u));
	EXPECT_EQ(panel->getBackgroundColor().toARGB(), 0xFF102030u);
	IPtr<UWindow> copy = owned(static_cast<UWindow*>(panel->clone()));
	EXPECT_STREQ(copy->isA(), "UPanel");
	EXPECT_EQ(copy->getFrameRect(), panel->getFrameRect());
}

} // namespace
} // namespace Quillmark::HeadlessTesting
