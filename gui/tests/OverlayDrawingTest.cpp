// Overlay windows and overlay drawing on the headless platform: recorded drawing composed over a
// window's content and erased again, an overlay that follows its anchor through scrolls and
// outlives it, the offset layer for far views, drawings over overlay views, and the ownership
// rules of the drawing object.

#include "WindowTestSupport.h"

#include "base/UpdateHandler.h"
#include "base/values/Value.h"
#include "gui/view/UScrollView.h"
#include "gui/views/UOverlayView.h"
#include "gui/window/UOverlayDrawing.h"
#include "gui/window/UOverlayWindow.h"

namespace Quillmark::WindowTesting {

namespace OverlayWindowTesting {

constexpr uint32 kBlue = 0xFF0000FFu;
constexpr uint32 kRed = 0xFFFF0000u;

uint32 channel(uint32 pixel, int32 shift)
{
	return (pixel >> shift) & 0xFF;
}

void deliverDeferred()
{
	if(UpdateHandler* handler = UpdateHandler::instance(true))
		handler->triggerDeferredUpdates();
}

} // namespace OverlayWindowTesting

class OverlayDrawingTest : public WindowCoreTest
{
protected:
	void SetUp() override
	{
		WindowCoreTest::SetUp();
		host = makeWindow(Rect(100, 100, 400, 300));
		content = add(host, Rect(20, 30, 220, 180), "content", OverlayWindowTesting::kBlue);
		host->open();
	}
	void TearDown() override
	{
		if(host)
			host->closeAndRelease();
		host.reset();
		WindowCoreTest::TearDown();
	}

	uint32 hostPixel(double x, double y) { return platformOf(*host)->pixelAt(x, y); }

	IPtr<CountedWindow> host;
	UView* content = nullptr;
};

TEST_F(OverlayDrawingTest, RecordedFillComposesOverTheContentAndEraseClearsItAgain)
{
	using namespace OverlayWindowTesting;
	ASSERT_EQ(hostPixel(25, 35), kBlue);

	auto drawing = owned(new UOverlayDrawing);
	{
		Core::ReferencePtr<GTK::PortDevice> port = drawing->attachTo(content);
		ASSERT_TRUE(port);
		port->setBrush(GTK::Brush(GTK::Color(kRed)));
		port->fillRect(Rect(10, 10, 30, 30));
	}
	UOverlayWindow* overlay = drawing->getOverlay();
	ASSERT_NE(overlay, nullptr);
	EXPECT_EQ(overlay->getAnchor(), host.get());
	EXPECT_EQ(overlay->getOpacity(), 0.8f);
	EXPECT_EQ(overlay->getWindowType(), UWindow::kOverlayWindow);
	EXPECT_FALSE(overlay->shouldKeepOnScreen()) << "an anchored overlay goes where its anchor is";
	HeadlessTesting::HeadlessWindow* layer = platformOf(*overlay);
	ASSERT_NE(layer, nullptr);
	EXPECT_EQ(layer->getParentWindow(), platformOf(*host)) << "a layer of the host window";
	EXPECT_EQ(layer->getFrame().origin.x, 0.0);
	EXPECT_FALSE(layer->isKey());

	// The content view lies at (20, 30): the fill covers (30, 40) to (50, 60) of the window, at
	// the overlay's opacity over the blue the window drew.
	uint32 over = hostPixel(40, 50);
	EXPECT_NEAR(double(channel(over, 16)), 0.8 * 255, 2.0) << std::hex << over;
	EXPECT_NEAR(double(channel(over, 0)), 0.2 * 255, 2.0) << std::hex << over;
	EXPECT_EQ(hostPixel(25, 35), kBlue) << "outside the fill the window's own pixels show";
	EXPECT_EQ(overlay->getPictureCount(), 0u) << "pictures are replayed once and dropped";
	savePicture(platformOf(*host), "overlay-fill.png");

	// A second port reuses the overlay; the pixels drawn before stay.
	{
		Core::ReferencePtr<GTK::PortDevice> port = drawing->attachTo(content);
		port->setBrush(GTK::Brush(GTK::Color(kRed)));
		port->fillRect(Rect(100, 10, 110, 20));
	}
	EXPECT_EQ(drawing->getOverlay(), overlay);
	EXPECT_NEAR(double(channel(hostPixel(125, 45), 16)), 0.8 * 255, 2.0);
	EXPECT_NEAR(double(channel(hostPixel(40, 50), 16)), 0.8 * 255, 2.0);

	// Erasing the first fill makes the overlay transparent there again.
	drawing->erase(Rect(10, 10, 30, 30), content);
	EXPECT_EQ(hostPixel(40, 50), kBlue);
	EXPECT_NEAR(double(channel(hostPixel(125, 45), 16)), 0.8 * 255, 2.0) << "the other fill stays";

	// The dirty area is kept in window coordinates and cleared as a whole.
	drawing->addDirtyRect(nullptr, Rect(120, 40, 130, 50));
	drawing->addDirtyRect(nullptr, Rect(125, 45, 135, 55));
	EXPECT_EQ(drawing->getDirtyRect(), Rect(120, 40, 135, 55));
	drawing->clear(content);
	EXPECT_FALSE(drawing->hasDirtyRect());
	EXPECT_EQ(hostPixel(125, 45), kBlue);

	drawing.reset();
	EXPECT_EQ(platformOf(*host)->pixelAt(125, 45), kBlue);
}

TEST_F(OverlayDrawingTest, NullViewsAndViewsWithoutWindowGetNoPortAndNoOverlay)
{
	auto drawing = owned(new UOverlayDrawing);
	EXPECT_FALSE(drawing->attachTo(nullptr));
	auto* loose = new UView(Rect(0, 0, 10, 10), nullptr);
	EXPECT_FALSE(drawing->attachTo(loose));
	loose->release();
	EXPECT_EQ(drawing->getOverlay(), nullptr);
	drawing->erase(Rect(0, 0, 5, 5), content);
	drawing->addDirtyRect(nullptr, Rect(0, 0, 5, 5));
	drawing->clear(content);
	EXPECT_TRUE(drawing->hasDirtyRect()) << "clearing needs an overlay";
}

// A copy of a drawing shares no overlay, so its end cannot close the original's; a closed
// overlay is forgotten and released.
TEST_F(OverlayDrawingTest, ACopyStartsWithoutOverlayAndAClosedOverlayIsReleased)
{
	auto drawing = owned(new UOverlayDrawing);
	drawing->attachTo(content);
	drawing->addDirtyRect(nullptr, Rect(1, 2, 3, 4));
	IPtr<UOverlayWindow> overlay(drawing->getOverlay());
	ASSERT_TRUE(overlay);
	{
		IPtr<UOverlayDrawing> copy = owned(static_cast<UOverlayDrawing*>(drawing->clone()));
		EXPECT_EQ(copy->getOverlay(), nullptr);
		EXPECT_EQ(copy->getDirtyRect(), Rect(1, 2, 3, 4));
	}
	EXPECT_TRUE(overlay->isOpen());
	EXPECT_EQ(drawing->getOverlay(), overlay.get());

	overlay->closeAndRelease();
	EXPECT_EQ(drawing->getOverlay(), nullptr);
	int32 before = overlay->getRefCount();
	drawing.reset();
	EXPECT_EQ(overlay->getRefCount(), before) << "nothing is released twice";
}

TEST_F(OverlayDrawingTest, AnOverlayOverAViewFollowsItsScrollsAndOutlivesIt)
{
	using namespace OverlayWindowTesting;
	auto* client = new UView(Rect(0, 0, 600, 600), nullptr);
	auto* scrollView = new UScrollView(Rect(0, 0, 200, 150), client, UScrollView::kHScroll | UScrollView::kVScroll, 0);
	host->addView(scrollView);
	UView* anchor = add(client, Rect(10, 100, 60, 140), "anchor");
	deliverDeferred();

	auto overlay = owned(new UOverlayWindow(anchor, 0));
	ASSERT_TRUE(overlay->open());
	Rect before = overlay->getFrameRect();
	EXPECT_EQ(before.getWidth(), 50);
	auto* vertical = static_cast<UScrollValue*>(scrollView->getVScrollValue());
	ASSERT_NE(vertical, nullptr);
	vertical->setValue(40);
	deliverDeferred();
	Rect after = overlay->getFrameRect();
	EXPECT_EQ(after.top, before.top - 40) << "the overlay moved with the scrolled anchor";
	EXPECT_EQ(after.left, before.left);
	EXPECT_EQ(platformOf(*overlay)->getFrame().origin.y, double(after.top - host->getFrameRect().top));

	// The anchor goes first: the overlay keeps its place and touches nothing of it.
	client->removeView(anchor);
	anchor->release();
	EXPECT_EQ(overlay->getAnchor(), nullptr);
	overlay->followAnchor();
	vertical->setValue(10);
	deliverDeferred();
	EXPECT_EQ(overlay->getFrameRect(), after);
	overlay->closeAndRelease();
}

TEST_F(OverlayDrawingTest, AFarViewReplaysThroughTheOffsetLayerUntilThePassEnds)
{
	using namespace OverlayWindowTesting;
	constexpr int32 kFar = 33554432; // 2^25
	// The parent lies so far to the left that its far child shows at x = 20 of the window.
	UView* parent = add(host, Rect(20 - kFar, 0, 300, 200), "parent");
	UView* far = add(parent, Rect(kFar, 10, kFar + 100, 110), "far");
	ASSERT_EQ(far->getWindowOffset(), Point(20, 10));

	IPtr<UOverlayWindow> overlay = owned(new UOverlayWindow(host, 0));
	overlay->open();
	{
		Core::ReferencePtr<UOverlayWindow::OverlayRecordPort> port = overlay->createRecordPort(far);
		port->setBrush(GTK::Brush(GTK::Color(kRed)));
		port->fillRect(Rect(0, 0, 10, 10));
	}
	EXPECT_TRUE(overlay->usesOffsetLayer());
	EXPECT_EQ(overlay->getPictureCount(), 1u);
	EXPECT_EQ(channel(hostPixel(25, 15), 16), 0xFFu);
	EXPECT_EQ(hostPixel(25, 15), kRed);
	EXPECT_NE(hostPixel(35, 15), kRed);
	EXPECT_FALSE(overlay->usesOffsetLayer()) << "the end of the pass switches it off";
	EXPECT_EQ(overlay->getPictureCount(), 0u);
	overlay->closeAndRelease();
}

TEST_F(OverlayDrawingTest, PicturesRecordedWhileTheOverlayIsNotDrawnGoWithItsClose)
{
	IPtr<UOverlayWindow> overlay = owned(new UOverlayWindow(host, 0));
	overlay->open();
	platformOf(*overlay)->show(false, 0);
	for(int32 i = 0; i < 3; i++)
	{
		Core::ReferencePtr<UOverlayWindow::OverlayRecordPort> port = overlay->createRecordPort(content);
		port->fillRect(Rect(0, 0, 5, 5));
	}
	platformOf(*host)->capture();
	EXPECT_EQ(overlay->getPictureCount(), 3u) << "a hidden overlay does not draw";
	overlay->close();
	EXPECT_EQ(overlay->getPictureCount(), 0u);
	overlay->closeAndRelease();
}

TEST_F(OverlayDrawingTest, AViewInsideAnOverlayViewIsDrawnOverTheWindowBelowIt)
{
	auto* overlayView = new UOverlayView(Rect(50, 50, 150, 120));
	host->addView(overlayView);
	UView* inner = add(overlayView, Rect(5, 5, 40, 40), "inner");
	ASSERT_NE(overlayView->getPlatformWindow(), nullptr);

	auto drawing = owned(new UOverlayDrawing);
	{
		Core::ReferencePtr<GTK::PortDevice> port = drawing->attachTo(inner);
		ASSERT_TRUE(port);
		port->setBrush(GTK::Brush(GTK::Color(OverlayWindowTesting::kRed)));
		port->fillRect(Rect(0, 0, 10, 10));
	}
	ASSERT_NE(drawing->getOverlay(), nullptr);
	EXPECT_EQ(drawing->getOverlay()->getAnchor(), host.get());
	// The inner view lies at (55, 55) of the window.
	EXPECT_NEAR(double(OverlayWindowTesting::channel(hostPixel(57, 57), 16)), 0.8 * 255, 2.0);
}

} // namespace Quillmark::WindowTesting
