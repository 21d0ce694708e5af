// Rubber bands: tracking in every mode, limits and flips, the shared overlay that lives exactly
// as long as a band does, the band areas it repaints, scroll notices, and the pixels it draws.

#include "ViewTestSupport.h"

#include "base/UpdateHandler.h"
#include "gui/view/RubberBandCollector.h"
#include "gui/view/URubberBand.h"
#include "gui/view/UScheme.h"
#include "gui/view/UScrollView.h"
#include "gui/window/UOverlayWindow.h"

#include <memory>

namespace Quillmark {

namespace RubberBandTesting {

// Drives rubber bands in a window and checks their geometry, the overlay they share and the pixels
// that overlay shows. Creating a band registers it with the shared collector and releasing it
// takes it out again, so bands are held by a pointer that releases them. The collector opens the
// overlay with the first live band and closes it with the last; a band that outlived its test
// would show up in the next one. Band rectangles are in the origin view's coordinates, overlay
// areas and pixels in the window's, which differ by (20, 30).
struct BandDeleter
{
	void operator()(URubberBand* band) const { band->release(); }
};
using BandPtr = std::unique_ptr<URubberBand, BandDeleter>;

BandPtr makeBand(UView* view, const Rect& rect, const Point& start, uint16 mode)
{
	return BandPtr(new URubberBand(view, rect, start, mode));
}

// Counts how often a window tells that it closed.
class CloseCounter : public ICloseWindowNotification
{
public:
	void windowClosed(FUnknown*) override { ++count; }
	int32 count = 0;
};

// Copies the areas out as integer rectangles, so they compare with a Rect and stay readable after
// the window's list is cleared.
std::vector<Rect> dirtyRectsOf(const UWindow& window)
{
	std::vector<Rect> rects;
	const DirtyRectList& list = window.getDirtyRects();
	for(uint32 i = 0; i < list.count(); ++i)
	{
		const Geometry::Rect& r = list.at(i);
		rects.push_back(Rect(int32(r.left()), int32(r.top()), int32(r.right()), int32(r.bottom())));
	}
	return rects;
}

bool contains(const std::vector<Rect>& rects, const Rect& rect)
{
	return std::find(rects.begin(), rects.end(), rect) != rects.end();
}

uint32 alphaOf(uint32 pixel)
{
	return pixel >> 24;
}

uint32 redOf(uint32 pixel)
{
	return (pixel >> 16) & 0xFF;
}

class RubberBandTest : public ViewTesting::ViewTest
{
protected:
	void SetUp() override
	{
		ViewTest::SetUp();
		// The origin view does not sit at its parent's origin, so window offsets count.
		view = add(window, Rect(20, 30, 220, 180), "origin");
	}

	RubberBandCollector& collector() { return RubberBandCollector::instance(); }

	UView* view = nullptr;
};

// One row: rect, start and mode make the band, limits are set on it, and a single track to the
// point "to" must give the expected fields.
struct TrackCase
{
	const char* name;
	uint16 mode;
	Rect rect;
	Point start;
	Rect limits;
	Point to;
	Rect expected;
	uint16 expectedMode;
	bool flippedH;
	bool flippedV;
};

// Starts at -2147483647, one above the int32 minimum, so both signs reach equally far. A new band
// must report exactly these limits, which RectsLimitsFlipsAndCopies checks.
constexpr Rect kNoLimits{-2147483647, -2147483647, 2147483647, 2147483647};

TEST_F(RubberBandTest, TracksInEveryMode)
{
	// Mode bits as the rows use them: 0x01 line, 0x02 move, 0x04 left, 0x08 right, 0x10 top and
	// 0x20 bottom edge. With 0x8000 an edge may cross its opposite and swap roles with it: in the
	// first row the right edge goes from 10 to 4, so the rectangle spans 4 to 10 and 0x8028
	// becomes 0x8024. Without that bit the edge stops at 10. A move keeps its size at a limit: 30
	// wide against 100, it stops with its left at 70.
	const TrackCase cases[] = {
	    {"crossing right edge swaps roles", 0x8028, {10, 10, 10, 10}, {10, 10}, kNoLimits, {4, 20}, {4, 10, 10, 20}, 0x8024, false, false},
	    {"right edge stops at the left one", 0x0028, {10, 10, 10, 10}, {10, 10}, kNoLimits, {4, 20}, {10, 10, 10, 20}, 0x0028, false, false},
	    {"crossing top edge swaps roles", 0x8010, {10, 10, 50, 50}, {10, 10}, kNoLimits, {0, 60}, {10, 50, 50, 60}, 0x8020, false, false},
	    {"top edge stops at the bottom one", 0x0010, {10, 10, 50, 50}, {10, 10}, kNoLimits, {0, 60}, {10, 50, 50, 50}, 0x0010, false, false},
	    {"left and top edges follow", 0x0014, {10, 10, 50, 50}, {10, 10}, kNoLimits, {20, 30}, {20, 30, 50, 50}, 0x0014, false, false},
	    {"edges stay inside the limits", 0x0028, {10, 10, 10, 10}, {10, 10}, {0, 0, 30, 30}, {100, 100}, {10, 10, 30, 30}, 0x0028, false, false},
	    {"left edge stays inside the limits", 0x0004, {10, 10, 50, 50}, {10, 10}, {5, 5, 100, 100}, {0, 5}, {5, 10, 50, 50}, 0x0004, false, false},
	    {"move keeps the grab offset", 0x0002, {10, 10, 40, 40}, {15, 15}, kNoLimits, {50, 60}, {45, 55, 75, 85}, 0x0002, false, false},
	    {"move stops at the right and bottom limits", 0x0002, {10, 10, 40, 40}, {15, 15}, {0, 0, 100, 100}, {200, 200}, {70, 70, 100, 100}, 0x0002, false, false},
	    {"move stops at the left and top limits", 0x0002, {10, 10, 40, 40}, {15, 15}, {0, 0, 100, 100}, {-50, -50}, {0, 0, 30, 30}, 0x0002, false, false},
	    {"move at the edge of int32 saturates", 0x0002, {0, 0, 30, 30}, {0, 0}, kNoLimits, {2147483647, -2147483647}, {2147483617, -2147483647, 2147483647, -2147483617}, 0x0002, false, false},
	    {"line passing its anchor flips both ways", 0x0001, {10, 10, 10, 10}, {10, 10}, kNoLimits, {2, 3}, {2, 3, 10, 10}, 0x0001, true, true},
	    {"line ahead of its anchor", 0x0001, {10, 10, 10, 10}, {10, 10}, kNoLimits, {30, 40}, {10, 10, 30, 40}, 0x0001, false, false},
	};
	for(const TrackCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		BandPtr band = makeBand(view, c.rect, c.start, c.mode);
		band->setLimits(c.limits);
		band->track(c.to);
		EXPECT_EQ(band->getRect(), c.expected);
		EXPECT_EQ(band->getMode(), c.expectedMode);
		EXPECT_EQ(band->isFlippedHorizontally(), c.flippedH);
		EXPECT_EQ(band->isFlippedVertically(), c.flippedV);
		// The last point is the one asked for, not the one reached: the row that tracks to (200,
		// 200) stops at (70, 70) and still keeps (200, 200).
		EXPECT_EQ(band->getLastPoint(), c.to);
	}
}

// A line's rectangle stays in order, left before right and top before bottom, and the two flip
// flags tell which corner is the anchor. They follow the latest point, so a line that swings back
// loses its flips.
TEST_F(RubberBandTest, ALineKeepsItsAnchorWhileItsEndSwingsAround)
{
	BandPtr band = makeBand(view, {10, 10, 10, 10}, {10, 10}, URubberBand::kLine);
	band->track({2, 3});
	EXPECT_EQ(band->getAnchorCorner(), Point(10, 10));
	EXPECT_EQ(band->getMovingCorner(), Point(2, 3));
	band->track({20, 25});
	EXPECT_EQ(band->getRect(), Rect(10, 10, 20, 25));
	EXPECT_FALSE(band->isFlippedHorizontally());
	EXPECT_FALSE(band->isFlippedVertically());
	EXPECT_EQ(band->getAnchorCorner(), Point(10, 10));
	// x is past the anchor and y before it, so the vertical flip alone is set: the anchor is the
	// left-bottom corner of (10, 5, 30, 10) and the moving end its right-top.
	band->track({30, 5});
	EXPECT_EQ(band->getRect(), Rect(10, 5, 30, 10));
	EXPECT_FALSE(band->isFlippedHorizontally());
	EXPECT_TRUE(band->isFlippedVertically());
	EXPECT_EQ(band->getAnchorCorner(), Point(10, 10));
	EXPECT_EQ(band->getMovingCorner(), Point(30, 5));
}

TEST_F(RubberBandTest, RectsLimitsFlipsAndCopies)
{
	BandPtr band = makeBand(view, {10, 10, 40, 40}, {15, 15}, URubberBand::kMove);
	EXPECT_EQ(band->getGrabOffset(), Point(5, 5));
	EXPECT_EQ(band->getLimits(), kNoLimits);

	// In move mode a new rectangle takes a new grab offset.
	band->setRect({100, 100, 120, 130}, {110, 103}, false);
	EXPECT_EQ(band->getGrabOffset(), Point(10, 3));
	// (60, 60) less the offset (10, 3) puts the top-left at (50, 57); the size of 20 by 30 stays.
	band->track({60, 60});
	EXPECT_EQ(band->getRect(), Rect(50, 57, 70, 87));

	// A top-left inside the limits; when the band is wider than they are, the right limit wins.
	band->setLimits({0, 0, 100, 50});
	Point topLeft(-5, 90);
	band->clampToLimits(topLeft);
	EXPECT_EQ(topLeft, Point(0, 20));
	band->setLimits({0, 0, 15, 15});
	topLeft = Point(-5, -5);
	// 15 - 20 = -5 and 15 - 30 = -15: both lie before the left and top limits of 0 and still win.
	band->clampToLimits(topLeft);
	EXPECT_EQ(topLeft, Point(-5, -15));

	BandPtr edges = makeBand(view, {1, 2, 3, 4}, {0, 0}, URubberBand::kLeftEdge | URubberBand::kBottomEdge);
	// A flip swaps the two coordinates and the edge bit without putting them in order, so left 3
	// ends up past right 1.
	edges->flipHorizontally();
	EXPECT_EQ(edges->getRect(), Rect(3, 2, 1, 4));
	EXPECT_EQ(edges->getMode(), URubberBand::kRightEdge | URubberBand::kBottomEdge);
	edges->flipVertically();
	EXPECT_EQ(edges->getRect(), Rect(3, 4, 1, 2));
	EXPECT_EQ(edges->getMode(), URubberBand::kRightEdge | URubberBand::kTopEdge);

	// A copy has everything of the original but is not live.
	BandPtr line = makeBand(view, {10, 10, 10, 10}, {10, 10}, URubberBand::kLine);
	line->setLimits({-100, -100, 100, 100});
	line->track({2, 3});
	BandPtr copy(static_cast<URubberBand*>(line->clone()));
	EXPECT_EQ(copy->getRect(), line->getRect());
	EXPECT_EQ(copy->getLimits(), line->getLimits());
	EXPECT_EQ(copy->getGrabOffset(), line->getGrabOffset());
	EXPECT_EQ(copy->getLastPoint(), line->getLastPoint());
	EXPECT_EQ(copy->getMode(), line->getMode());
	EXPECT_TRUE(copy->isFlippedHorizontally());
	EXPECT_TRUE(copy->isFlippedVertically());
	EXPECT_EQ(collector().getBands().size(), 3u);

	EXPECT_STREQ(copy->isA(), "URubberBand");
	EXPECT_TRUE(copy->isTypeOf("CmObject", true));
	EXPECT_TRUE(copy->isTypeOf("FObject", true));
	EXPECT_FALSE(copy->isTypeOf("CmObject", false));
}

TEST_F(RubberBandTest, TheOverlayLivesExactlyWhileABandDoes)
{
	// Set before the first band, since the overlay is made with that band and has to match the
	// window's scale.
	window->setRenderScaleFactor(2.0);
	ASSERT_TRUE(collector().getBands().empty());
	EXPECT_EQ(collector().getOverlay(), nullptr);

	BandPtr first = makeBand(view, {0, 0, 10, 10}, {0, 0}, URubberBand::kMove);
	UOverlayWindow* overlay = collector().getOverlay();
	ASSERT_NE(overlay, nullptr);
	EXPECT_TRUE(overlay->isOpen());
	EXPECT_EQ(overlay->getWindowType(), UWindow::kOverlayWindow);
	EXPECT_EQ(overlay->getStyle() & UOverlayWindow::kNoActivate, UOverlayWindow::kNoActivate);
	EXPECT_EQ(overlay->getAnchor(), window.get());
	EXPECT_EQ(overlay->getFrameRect(), window->getFrameRect()) << "it lies over the whole window";
	EXPECT_EQ(overlay->getRenderScaleFactor(), 2.0);
	EXPECT_EQ(overlay->clone(), nullptr);
	ASSERT_EQ(overlay->getChildCount(), 1);
	EXPECT_EQ(overlay->getChild(0)->getFrameRect(), Rect(0, 0, 300, 200));
	EXPECT_EQ(overlay->getChild(0)->getAttachFlags(), uint32(UView::kAttachMask));
	EXPECT_EQ(collector().getOriginView(), view);
	CloseCounter closes;
	// Counts closes from here, to tell a single close from a repeated one, which a null overlay
	// alone would not show.
	overlay->addCloseNotification(&closes);

	// A second band, started elsewhere, shares the overlay and the first band's origin view.
	UView* other = add(window, Rect(0, 0, 10, 10));
	BandPtr second = makeBand(other, {0, 0, 5, 5}, {0, 0}, URubberBand::kMove);
	EXPECT_EQ(collector().getOverlay(), overlay);
	EXPECT_EQ(collector().getOriginView(), view);

	// A copy outlives the first band; the band that is gone last takes the overlay down, once.
	BandPtr copy(static_cast<URubberBand*>(first->clone()));
	first.reset();
	EXPECT_EQ(collector().getOverlay(), overlay);
	EXPECT_EQ(closes.count, 0);
	// This is the last live band although the copy still exists, so its release closes the overlay
	// and clears the origin view.
	second.reset();
	EXPECT_EQ(collector().getOverlay(), nullptr);
	EXPECT_EQ(closes.count, 1);
	EXPECT_EQ(collector().getOriginView(), nullptr);
	EXPECT_FALSE(collector().remove(copy.get())) << "a copy was never in the list";
	copy.reset();
	EXPECT_EQ(closes.count, 1) << "a copy never takes the overlay down";

	// The next band starts afresh; a copy dropped while it lives leaves its overlay alone.
	BandPtr next = makeBand(other, {0, 0, 5, 5}, {0, 0}, URubberBand::kMove);
	ASSERT_NE(collector().getOverlay(), nullptr);
	EXPECT_EQ(collector().getOriginView(), other);
	BandPtr(static_cast<URubberBand*>(next->clone())).reset();
	EXPECT_NE(collector().getOverlay(), nullptr);
	EXPECT_EQ(collector().getBands().size(), 1u);
}

TEST_F(RubberBandTest, MovingABandRepaintsItsOldAndNewAreaInTheOverlay)
{
	BandPtr band = makeBand(view, {5, 5, 15, 15}, {5, 5}, URubberBand::kMove);
	UOverlayWindow* overlay = collector().getOverlay();
	ASSERT_NE(overlay, nullptr);
	overlay->clearDirtyRects();

	// Tracking to the last point, or to the right-bottom corner, does nothing at all.
	band->track({15, 15});
	band->track({0, 0});
	EXPECT_EQ(overlay->getDirtyRects().count(), 0u);
	EXPECT_EQ(band->getRect(), Rect(5, 5, 15, 15));

	// The view lies at (20, 30) in the window: areas are moved there and grown by 2.
	band->track({10, 20});
	EXPECT_EQ(band->getRect(), Rect(10, 20, 20, 30));
	std::vector<Rect> dirty = dirtyRectsOf(*overlay);
	EXPECT_TRUE(contains(dirty, Rect(23, 33, 37, 47))) << "the old area";
	EXPECT_TRUE(contains(dirty, Rect(28, 48, 42, 62))) << "the new area";
	overlay->clearDirtyRects();
	band->track({10, 20});
	EXPECT_EQ(overlay->getDirtyRects().count(), 0u);

	// Every live band is repainted, also when another one moves or takes a new rectangle.
	BandPtr still = makeBand(view, {100, 100, 110, 110}, {100, 100}, URubberBand::kMove);
	band->setRect({0, 0, 10, 10}, {0, 0}, true);
	dirty = dirtyRectsOf(*overlay);
	EXPECT_TRUE(contains(dirty, Rect(118, 128, 132, 142))) << "the band that did not move";
	EXPECT_TRUE(contains(dirty, Rect(18, 28, 32, 42)));
	overlay->clearDirtyRects();
	band->setRect({1, 1, 10, 10}, {0, 0}, false);
	EXPECT_EQ(overlay->getDirtyRects().count(), 0u);
}

TEST_F(RubberBandTest, AScrollOfTheEnclosingScrollViewAsksForAFullClear)
{
	auto* client = new UView(Rect(0, 0, 600, 600), nullptr);
	auto* scrollView = new UScrollView(Rect(0, 0, 200, 150), client, UScrollView::kHScroll | UScrollView::kVScroll, 0);
	window->addView(scrollView);
	// Value changes reach the collector through deferred updates, so it sees nothing of a scroll
	// until the handler is triggered.
	auto deliver = [] {
		if(UpdateHandler* handler = UpdateHandler::instance(true))
			handler->triggerDeferredUpdates();
	};
	auto* vertical = static_cast<UScrollValue*>(scrollView->getVScrollValue());
	auto* horizontal = static_cast<UScrollValue*>(scrollView->getHScrollValue());
	ASSERT_NE(vertical, nullptr);
	ASSERT_NE(horizontal, nullptr);
	// Flushes what building the scroll view left pending, so that cannot raise the flag once the
	// band exists.
	deliver();
	ASSERT_GT(vertical->getMax(), 40);
	ASSERT_GT(horizontal->getMax(), 30);

	// The origin view has to lie inside the scroll view, as the collector listens to the scroll
	// values around it.
	BandPtr band = makeBand(client, {0, 0, 10, 10}, {0, 0}, URubberBand::kMove);
	ASSERT_NE(collector().getOverlay(), nullptr);
	EXPECT_FALSE(collector().needsGeometry());
	vertical->setValue(40);
	deliver();
	EXPECT_TRUE(collector().needsGeometry());

	// The next drawing clears it.
	GTK::Bitmap bitmap(300, 200, 0, 1.0);
	ViewTesting::renderWindow(*collector().getOverlay(), bitmap);
	EXPECT_FALSE(collector().needsGeometry());
	// The two values move one at a time, with a drawing between them, to show that the collector
	// listens to both.
	horizontal->setValue(30);
	deliver();
	EXPECT_TRUE(collector().needsGeometry());
	// Lowers the flag before the band goes, so that a raised one at the end would have to come
	// from the later scrolls.
	ViewTesting::renderWindow(*collector().getOverlay(), bitmap);

	// Without bands the collector no longer listens.
	band.reset();
	vertical->setValue(10);
	horizontal->setValue(10);
	deliver();
	EXPECT_FALSE(collector().needsGeometry());
}

TEST_F(RubberBandTest, BandsDrawATintedRectangleWithTwoOutlinesAndLinesInTheOverlay)
{
	// In the view at (20, 30): a rectangle band at (10, 10, 50, 40), an empty one, a horizontal
	// line band (an empty rectangle that still draws its line) and a band reaching out of the view.
	BandPtr rectBand = makeBand(view, {10, 10, 50, 40}, {10, 10}, URubberBand::kMove);
	BandPtr empty = makeBand(view, {100, 10, 100, 40}, {100, 10}, URubberBand::kMove);
	BandPtr line = makeBand(view, {10, 100, 10, 100}, {10, 100}, URubberBand::kLine);
	line->track({60, 100});
	BandPtr outside = makeBand(view, {150, 100, 260, 140}, {150, 100}, URubberBand::kMove);
	UOverlayWindow* overlay = collector().getOverlay();
	ASSERT_NE(overlay, nullptr);

	GTK::Bitmap bitmap(300, 200, 0, 1.0);
	ViewTesting::renderWindow(*overlay, bitmap);
	auto pixel = [&](int32 x, int32 y) { return ViewTesting::pixelOf(bitmap, x, y); };

	// The rectangle band lies at (30, 40, 70, 70) in the window.
	uint32 tint = pixel(50, 55);
	EXPECT_EQ(alphaOf(tint), 0x26u) << std::hex << tint;
	GTK::Color select = view->getScheme()->getColor(UScheme::kListSelect).getColor();
	// The pixel's colour is multiplied by its alpha, so the expected red is the scheme's 16-bit
	// red brought to 8 bits and scaled by 0x26 / 255, about 15 percent. A difference of 2 is left
	// for rounding.
	EXPECT_NEAR(double(redOf(tint)), (select.red >> 8) * 0x26 / 255.0, 2.0) << std::hex << tint;
	// Right and bottom are exclusive: for (30, 40, 70, 70) the outermost pixels are column 69 and
	// row 69. The dark outline lies there and the light one just inside it.
	for(Point edge : {Point(30, 55), Point(69, 55), Point(50, 40), Point(50, 69)})
	{
		uint32 outline = pixel(edge.x, edge.y);
		EXPECT_GE(alphaOf(outline), 0xCCu) << edge.x << "," << edge.y << " " << std::hex << outline;
		EXPECT_LT(redOf(outline), 0x20u) << edge.x << "," << edge.y << " " << std::hex << outline;
	}
	for(Point edge : {Point(31, 55), Point(68, 55), Point(50, 41), Point(50, 68)})
	{
		uint32 inner = pixel(edge.x, edge.y);
		EXPECT_GE(alphaOf(inner), 0xCCu) << edge.x << "," << edge.y << " " << std::hex << inner;
		EXPECT_GE(redOf(inner), 0xC0u) << edge.x << "," << edge.y << " " << std::hex << inner;
	}
	EXPECT_EQ(pixel(29, 55), 0u) << "transparent outside the band";
	// Both the left and right edge of the empty band fall on x = 120, so outlines drawn for it
	// would show here.
	EXPECT_EQ(pixel(120, 55), 0u) << "an empty rectangle draws nothing";

	// The line from (30, 130) to (80, 130).
	uint32 onLine = pixel(50, 130);
	EXPECT_GE(alphaOf(onLine), 0xCCu) << std::hex << onLine;
	EXPECT_LT(redOf(onLine), 0x20u) << std::hex << onLine;
	EXPECT_EQ(pixel(50, 132), 0u);

	// Clipped to the view's client area (20, 30, 220, 180) in the window.
	EXPECT_GE(alphaOf(pixel(170, 150)), 0x26u);
	// The band reaches from 170 to 280 in the window, so x = 230 is inside the band but past the
	// view's right edge at 220.
	EXPECT_EQ(pixel(230, 150), 0u) << "nothing outside the origin view";
}

} // namespace RubberBandTesting

} // namespace Quillmark
