#include "platform/headless/tests/HeadlessTestSupport.h"

#include "gui/app/UBaseView.h"
#include "gui/views/UOverlayView.h"
#include "platform/flatcanvas/IGraphicsPath.h"
#include "ui/context/Focusable.h"

namespace Quillmark::HeadlessTesting {
namespace {

constexpr uint32 kFocusNavigation = 0x400;
constexpr uint32 kFocusWhite = 0xFFFFFFFF;

// A focus adapter that draws its own outline (a small square inside the view) or answers that
// it has none.
class ShapedFocusable : public UI::FocusableAdapter
{
public:
	tresult getFocusShape(Graphics::IGraphicsPathSink* sink) override
	{
		if(!ownShape)
			return ResultNotImplemented;
		sink->beginFigure({10, 5}, false);
		sink->addLine({20, 5});
		sink->addLine({20, 15});
		sink->addLine({10, 15});
		sink->endFigure(true);
		return ResultOk;
	}
	bool ownShape = false;
};

// A window with keyboard navigation at (40, 30), 200 x 100, on a white background.
class WindowFocusFrameTest : public HeadlessTest
{
protected:
	void SetUp() override
	{
		HeadlessTest::SetUp();
		shown = owned(new UWindow(Rect(40, 30, 240, 130), kFocusNavigation, u"focus"));
		shown->setBackgroundBrush(GTK::Brush(GTK::Color(kFocusWhite)));
	}
	void TearDown() override
	{
		shown->closeAndRelease();
		shown.reset();
		HeadlessTest::TearDown();
	}

	ViewTesting::PaintView* focusAt(const Rect& frame)
	{
		ViewTesting::PaintView* view = add(shown, frame, "focus");
		view->focusable = &focusable;
		return view;
	}
	HeadlessWindow* show()
	{
		shown->open();
		HeadlessWindow* platform = platformOf(*shown);
		if(platform)
			controller->flush();
		return platform;
	}
	// Not the background: some ring colour lies on the pixel.
	static bool tinted(uint32 pixel) { return pixel != kFocusWhite; }

	IPtr<UWindow> shown;
	ShapedFocusable focusable;
};

TEST_F(WindowFocusFrameTest, TheRingIsCutAtTheWindowEdgeForAViewAtTwoTen)
{
	ViewTesting::PaintView* view = focusAt(Rect(2, 10, 42, 30));
	HeadlessWindow* platform = show();
	ASSERT_NE(platform, nullptr);
	shown->setFocusView(view);
	UOverlayView* overlay = shown->getFocusFrameOverlay();
	ASSERT_NE(overlay, nullptr);
	EXPECT_EQ(shown->getChild(0), overlay) << "the overlay is the window's first child";
	EXPECT_EQ(overlay->getWindowLevel(), 3);
	// Margins (2, 4): the overlay starts at the left window edge.
	EXPECT_EQ(overlay->getFrameRect(), Rect(0, 6, 44, 34));
	controller->flush();

	// The outer line lies 2 outside the view, the inner one 1 outside; both inside the overlay.
	EXPECT_TRUE(tinted(platform->pixelAt(20, 8))) << "outer line above the view";
	EXPECT_TRUE(tinted(platform->pixelAt(20, 9))) << "inner line above the view";
	EXPECT_TRUE(tinted(platform->pixelAt(43, 20))) << "right of the view";
	EXPECT_TRUE(tinted(platform->pixelAt(0, 20))) << "cut at the window's left edge";
	EXPECT_FALSE(tinted(platform->pixelAt(20, 5))) << "outside the ring";
	EXPECT_FALSE(tinted(platform->pixelAt(20, 20))) << "inside the view";
	EXPECT_FALSE(tinted(platform->pixelAt(60, 20)));

	// Moving the view moves the overlay; a notice without a change leaves it.
	view->setRect(Rect(100, 50, 140, 70), true);
	EXPECT_EQ(overlay->getFrameRect(), Rect(96, 46, 144, 74));
	controller->flush();
	EXPECT_FALSE(tinted(platform->pixelAt(20, 8))) << "the old ring is gone";
	EXPECT_TRUE(tinted(platform->pixelAt(120, 48)));
	view->invalid();
	EXPECT_EQ(overlay->getFrameRect(), Rect(96, 46, 144, 74));

	// No focus view: the overlay is emptied.
	shown->setFocusView(nullptr);
	EXPECT_TRUE(overlay->getFrameRect().isEmpty());
	controller->flush();
	EXPECT_FALSE(tinted(platform->pixelAt(120, 48)));
}

TEST_F(WindowFocusFrameTest, AnOwnShapeReplacesTheRectangleAndAnEmptyViewHasNoRing)
{
	ViewTesting::PaintView* view = focusAt(Rect(50, 20, 90, 60));
	HeadlessWindow* platform = show();
	ASSERT_NE(platform, nullptr);

	struct Case
	{
		const char* what;
		bool ownShape;
		Rect frame;
		bool cornerRing; // at the view's top-left corner, 2 outside
		bool shapeRing;  // around the own square (view 10..20 x 5..15)
	};
	const Case cases[] = {
	    {"rectangle", false, Rect(50, 20, 90, 60), true, false},
	    {"own shape", true, Rect(50, 20, 90, 60), false, true},
	    {"width 0, rectangle", false, Rect(50, 20, 50, 60), false, false},
	    {"width 0, own shape", true, Rect(50, 20, 50, 60), false, false},
	};
	for(const Case& each : cases)
	{
		SCOPED_TRACE(each.what);
		focusable.ownShape = each.ownShape;
		view->setRect(each.frame, true);
		shown->showFocusFrame(nullptr);
		controller->flush();
		shown->showFocusFrame(view);
		shown->getFocusFrameOverlay()->invalid();
		controller->flush();
		EXPECT_EQ(tinted(platform->pixelAt(60, 18)), each.cornerRing);
		// The own square's top edge lies at view y 5: its outer line scales to about y 23.
		EXPECT_EQ(tinted(platform->pixelAt(66, 23)) || tinted(platform->pixelAt(66, 24)), each.shapeRing);
	}
}

TEST_F(WindowFocusFrameTest, ARemovedOrDestroyedViewLeavesNoDanglingListener)
{
	ViewTesting::PaintView* view = focusAt(Rect(50, 20, 90, 60));
	HeadlessWindow* platform = show();
	ASSERT_NE(platform, nullptr);
	shown->showFocusFrame(view);
	UOverlayView* overlay = shown->getFocusFrameOverlay();
	ASSERT_NE(overlay, nullptr);
	EXPECT_FALSE(overlay->getFrameRect().isEmpty());
	ASSERT_TRUE(shown->removeView(view));
	IPtr<UView> removed = owned(static_cast<UView*>(view));
	EXPECT_TRUE(overlay->getFrameRect().isEmpty());
	controller->flush();
	EXPECT_FALSE(tinted(platform->pixelAt(60, 18)));
	removed.reset();
	EXPECT_NO_FATAL_FAILURE(shown->showFocusFrame(nullptr));

	// A window without keyboard navigation draws no ring.
	IPtr<UWindow> plain = owned(new UWindow(Rect(300, 30, 400, 130), 0, u"plain"));
	ViewTesting::PaintView* other = add(plain, Rect(10, 10, 50, 50), "other");
	plain->open();
	plain->showFocusFrame(other);
	EXPECT_EQ(plain->getFocusFrameOverlay(), nullptr);
	plain->closeAndRelease();
}

TEST_F(WindowFocusFrameTest, ARootViewBesideTheRingClosesItsWindow)
{
	auto* root = new UBaseView(Rect(0, 0, 200, 100));
	shown->addView(root);
	ViewTesting::PaintView* view = add(root, Rect(50, 20, 90, 60), "focus");
	view->focusable = &focusable;
	ASSERT_NE(show(), nullptr);
	shown->setFocusView(view);
	ASSERT_NE(shown->getFocusFrameOverlay(), nullptr);
	ASSERT_EQ(shown->getChildCount(), 2);
	EXPECT_EQ(root->getOwnWindow(), shown.get()) << "the ring is no content";
	EXPECT_TRUE(shown->requestClose());
	EXPECT_FALSE(shown->isWindowLive());
}

// The views paint themselves through ports of their own; the last one to draw must not cut the
// ring, which lies outside it, out of the pass.
TEST_F(WindowFocusFrameTest, TheRingShowsAroundViewsThatPaintThemselves)
{
	add(shown, Rect(10, 60, 40, 90), "before", 0xFF00AA00);
	ViewTesting::PaintView* view = focusAt(Rect(100, 50, 140, 70));
	view->fill = 0xFFFF0000;
	HeadlessWindow* platform = show();
	ASSERT_NE(platform, nullptr);
	shown->setFocusView(view);
	controller->flush();
	EXPECT_EQ(platform->pixelAt(120, 60), 0xFFFF0000u) << "the view itself";
	EXPECT_TRUE(tinted(platform->pixelAt(120, 48))) << "outer line above the view";
	EXPECT_TRUE(tinted(platform->pixelAt(142, 60))) << "right of the view";
	EXPECT_FALSE(tinted(platform->pixelAt(120, 40))) << "outside the ring";
	EXPECT_EQ(platform->pixelAt(20, 70), 0xFF00AA00u);
}

} // namespace
} // namespace Quillmark::HeadlessTesting
