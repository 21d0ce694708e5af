/*
 * Checks drawing through a back buffer at two levels: BackBufferDrawStrategy and Gtk3StagingBitmap
 * alone, then Gtk3View in real windows. At the lower level a scroll moves pixels and reports the
 * uncovered strips, a draw repaints those, and the result is compared byte by byte with a full
 * redraw. At the upper level a recording peer counts draws while the main loop is pumped, because
 * the frame clock draws later than the call that asks for it. Draw mode, pacing and draw options
 * are static and reach across tests, so the fixture's TearDown() closes the windows and resets
 * them.
 */
#include "platform/gtk3/BackBufferDrawStrategy.h"
#include "platform/gtk3/Gtk3DrawOptions.h"
#include "platform/gtk3/Gtk3StagingBitmap.h"
#include "platform/gtk3/Gtk3View.h"
#include "platform/gtk3/Gtk3Window.h"
#include "platform/gtk3/tests/Gtk3TestSupport.h"

#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace Quillmark::UI::Platform::Gtk3 {

namespace Gtk3DrawStrategyTesting {

using std::chrono::milliseconds;

// Content that scrolls: cells of 7 by 5 points, each in a colour of its own, seen through an
// offset; only the dirty rectangles are painted, so that pixels a scroll failed to move stay
// wrong.
struct ScrollingContent
{
	// Added to a view position to get the content position: with offsetY 20 the top of the view
	// shows content row 20 / 5 = 4.
	double offsetX = 0;
	double offsetY = 0;

	// Depends on column and row alone, so two separate paintings of a cell agree. Column 1, row 0
	// gives 73856093, which is 0x466F45D; the low 24 bits with full alpha make 0xFF66F45D.
	static uint32 cellColour(int64 column, int64 row)
	{
		const uint32 mix = uint32(column * 73856093 ^ row * 19349663);
		return 0xFF000000u | (mix & 0x00FFFFFFu);
	}

	void paint(Graphics::IDrawDevice& device, const DirtyRectList& dirty) const
	{
		for(uint32 index = 0; index < dirty.count(); index++)
		{
			const Geometry::Rect& area = dirty.at(index);
			// Each rectangle gets its own saved state; without it the clip of one would still be
			// in force for the next.
			device.saveState();
			device.setClipRect({area.origin.x, area.origin.y, area.size.width, area.size.height});
			// floor() matters for negative positions: with offsetX -5 the left edge lies in column
			// -1, while a bare cast of -5 / 7 would give column 0 and leave a gap.
			const int64 firstColumn = int64(std::floor((area.left() + offsetX) / 7));
			const int64 lastColumn = int64(std::floor((area.left() + area.size.width + offsetX) / 7));
			const int64 firstRow = int64(std::floor((area.top() + offsetY) / 5));
			// The last row is included, so an edge exactly on a cell border adds one row too many:
			// height 80 gives row 16, which begins at 80. The clip keeps it from being painted.
			const int64 lastRow = int64(std::floor((area.top() + area.size.height + offsetY) / 5));
			for(int64 row = firstRow; row <= lastRow; row++)
				for(int64 column = firstColumn; column <= lastColumn; column++)
				{
					device.setFillColor(cellColour(column, row));
					device.drawRect({column * 7 - offsetX, row * 5 - offsetY, 7, 5}, 2);
				}
			device.restoreState();
		}
	}
};

// The first pixel (x, y) where the bitmaps differ, or (-1, -1).
std::pair<int32, int32> firstDifference(Graphics::IPlatformBitmap* a, Graphics::IPlatformBitmap* b)
{
	double width = 0;
	double height = 0;
	a->getPixelSize(width, height);
	double otherWidth = 0;
	double otherHeight = 0;
	b->getPixelSize(otherWidth, otherHeight);
	// Bitmaps of different size give (-2, -2), which neither a match nor a pixel position can
	// give.
	if(width != otherWidth || height != otherHeight)
		return {-2, -2};
	// The smart pointers hold both locks until the function returns, also when it leaves early at
	// the first difference.
	IPtr<Graphics::IPixelAccess> first = owned(a->lock(Graphics::kLockRead));
	IPtr<Graphics::IPixelAccess> second = owned(b->lock(Graphics::kLockRead));
	for(int32 y = 0; y < int32(height); y++)
	{
		// Rows are fetched one at a time because a row may be longer in memory than its pixels;
		// within a row each pixel takes four bytes.
		const uint8* one = first->getRow(y);
		const uint8* two = second->getRow(y);
		for(int32 x = 0; x < int32(width); x++)
			if(std::memcmp(one + x * 4, two + x * 4, 4) != 0)
				return {x, y};
	}
	return {-1, -1};
}

class Gtk3DrawStrategyTest : public Gtk3Testing::Gtk3PlatformTest
{
protected:
	void TearDown() override
	{
		// Windows are destroyed first, while the settings they were drawn with still hold, and the
		// short pump lets GTK deal with what that leaves in its queue before the platform shuts
		// down.
		for(IPtr<Gtk3Window>& window : windows)
			window->destroy();
		windows.clear();
		Gtk3View::setDrawModeForTesting(-1);
		Gtk3View::setPacedForTesting(-1);
		Gtk3DrawOptions::resetForTesting();
		Gtk3Testing::pumpFor(milliseconds(30));
		Gtk3PlatformTest::TearDown();
	}

	// The content is captured by reference: it must outlive the returned function, and a changed
	// offset takes effect at the next draw. The list of drawn rectangles is left empty.
	BackBufferDrawStrategy::DrawFunction painter(const ScrollingContent& content)
	{
		return [&content](Graphics::IDrawDevice& device, const DirtyRectList& dirty, DirtyRectList&) {
			content.paint(device, dirty);
		};
	}

	Gtk3Window* openShown(Gtk3Testing::RecordingPeer* peer, const Geometry::Rect& frame)
	{
		IWindow* made = Gtk3Testing::makeWindow(peer, kWindowKindDocument, kWindowTitle | kWindowFrame, frame);
		if(!made)
			return nullptr;
		auto* window = static_cast<Gtk3Window*>(made);
		// The vector takes over the reference from makeWindow(). The plain pointer returned stays
		// valid until TearDown(), and the caller must not release it.
		windows.push_back(owned(window));
		window->show(true, 0);
		GtkWidget* view = window->getView()->getWidget();
		// Showing a window is asynchronous. A size above 1 is awaited as well, because GTK starts
		// a widget at 1 by 1 before its first real layout.
		Gtk3Testing::pumpUntil([&] {
			GdkWindow* own = gtk_widget_get_window(view);
			return own && gdk_window_is_viewable(own) && window->getView()->getSize().width > 1;
		});
		// Late resize and expose events cause further draws; letting them pass keeps them out of
		// the counts that the tests take next.
		Gtk3Testing::pumpFor(milliseconds(150));
		return window;
	}

	std::vector<IPtr<Gtk3Window>> windows;
};

// A peer that reports painting only the first half (left) of each dirty rectangle.
class HalfPaintingPeer : public Gtk3Testing::RecordingPeer
{
public:
	tresult onDraw(const DrawEventRecord& event) override
	{
		// The base class does the recording and counting that the tests read through draws.
		RecordingPeer::onDraw(event);
		// Both lists may be absent, so they are tested in the loop condition before the first
		// access.
		for(uint32 index = 0; event.drawn && event.dirty && index < event.dirty->getCount(); index++)
		{
			Geometry::Rect rect = event.dirty->getRect(index);
			// Only the report is halved: a dirty rectangle 40 wide and 30 high is reported as 20
			// by 30 at the same origin.
			rect.size.width /= 2;
			event.drawn->addRect(rect);
		}
		return ResultOk;
	}
};

} // namespace Gtk3DrawStrategyTesting

using namespace Gtk3DrawStrategyTesting;

TEST_F(Gtk3DrawStrategyTest, PixelScrollsMatchAFullRedrawAtScalesOneAndTwo)
{
	struct Case
	{
		double scale;
		Geometry::Rect area;
		double dx;
		double dy;
	};
	// Covers both directions and diagonals, areas that touch the edges and areas that do not, and
	// half a point at scale 2, which is exactly one pixel.
	const Case cases[] = {
	    {1, {{0, 0}, {120, 80}}, 0, -20}, {1, {{0, 0}, {120, 80}}, 0, 13},   {1, {{10, 5}, {60, 50}}, -7, 0},
	    {1, {{10, 5}, {60, 50}}, 5, -3},  {2, {{0, 0}, {120, 80}}, 0, -20},  {2, {{10, 5}, {60, 50}}, -7, 4},
	    {2, {{0, 0}, {120, 80}}, 0.5, 0}, {2, {{30, 20}, {90, 60}}, 9, 11},
	};
	for(const Case& test : cases)
	{
		SCOPED_TRACE(testing::Message() << "scale " << test.scale << " area " << test.area.left() << ","
		                                << test.area.top() << " by " << test.dx << "," << test.dy);
		ScrollingContent content;
		BackBufferDrawStrategy scrolled(factory->getGraphicsFactory());
		ASSERT_TRUE(scrolled.resize(test.scale, {120, 80}));
		// The buffer must hold the unscrolled content first, or the scroll would have nothing to
		// move.
		scrolled.draw(painter(content));

		// The content moves against the scroll; what the area uncovers is drawn again.
		content.offsetX -= test.dx;
		// A dy of -20 moves the pixels up, so the content seen at the top is 20 further down:
		// offsetY becomes 0 - (-20) = 20.
		content.offsetY -= test.dy;
		const Geometry::Rect area = test.area;
		// scroll() only records the move and reports the uncovered strips; they are repainted
		// because the callback marks them dirty. The pixels are moved by the next draw().
		scrolled.scroll([&](const Geometry::Rect& strip) { scrolled.addDirtyRect(strip); }, {test.dx, test.dy}, area);
		// Outside the scrolled area the content does not move: drawn again as it now is.
		const Geometry::Rect whole{{0, 0}, {120, 80}};
		if(area != whole)
		{
			// Four rectangles surround the area: above, below, left and right. For the area at
			// (10, 5) of 60 by 50 they end or begin at y 5, y 55, x 10 and x 70. The area itself
			// is left out, so a wrongly moved pixel in it is not painted over.
			scrolled.addDirtyRect({{0, 0}, {120, area.top()}});
			scrolled.addDirtyRect({{0, area.top() + area.size.height}, {120, 80}});
			scrolled.addDirtyRect({{0, area.top()}, {area.left(), area.size.height}});
			scrolled.addDirtyRect({{area.left() + area.size.width, area.top()}, {120, area.size.height}});
		}
		scrolled.draw(painter(content));

		// A second strategy, which never scrolled, paints the same offsets in full and serves as
		// the reference.
		BackBufferDrawStrategy redrawn(factory->getGraphicsFactory());
		ASSERT_TRUE(redrawn.resize(test.scale, {120, 80}));
		redrawn.draw(painter(content));
		const auto difference = firstDifference(scrolled.getBitmap().getBitmap(), redrawn.getBitmap().getBitmap());
		EXPECT_EQ(difference, std::make_pair(-1, -1));
	}
}

TEST_F(Gtk3DrawStrategyTest, ScrollsOfOneAreaAddUpAndLargeOnesDrawAgain)
{
	BackBufferDrawStrategy strategy(factory->getGraphicsFactory());
	ASSERT_TRUE(strategy.resize(1, {100, 100}));
	int32 draws = 0;
	std::vector<Geometry::Rect> drawn;
	// Keeps only the rectangles of the latest draw and paints nothing, since just the dirty list
	// matters here.
	auto record = [&](Graphics::IDrawDevice&, const DirtyRectList& dirty, DirtyRectList&) {
		draws++;
		drawn.clear();
		for(uint32 index = 0; index < dirty.count(); index++)
			drawn.push_back(dirty.at(index));
	};
	// An empty dirty list draws everything.
	strategy.draw(record);
	EXPECT_EQ(drawn, (std::vector<Geometry::Rect>{Geometry::Rect{{0, 0}, {100, 100}}}));

	std::vector<Geometry::Rect> strips;
	const Geometry::Rect area{{0, 0}, {100, 50}};
	strategy.scroll([&](const Geometry::Rect& strip) { strips.push_back(strip); }, {0, -10}, area);
	strategy.scroll([&](const Geometry::Rect& strip) { strips.push_back(strip); }, {0, -10}, area);
	ASSERT_EQ(strategy.getPendingScrolls().size(), 1u);
	EXPECT_EQ(strategy.getPendingScrolls()[0].offset, (Geometry::Point{0, -20}));
	// The strip follows the sum, not the last step: the area is 50 high and has moved up by 20, so
	// the lower 20 rows from y 30 are uncovered.
	EXPECT_EQ(strips.back(), (Geometry::Rect{{0, 30}, {100, 20}}));

	// A scroll beyond its area has nothing to move: the area is drawn again.
	strategy.draw(record);
	// The draw before this line used up the earlier scrolls, so this one stands alone. Its 80
	// exceeds the area's height of 50; the callback is empty, so the area reaches the dirty list
	// without its help.
	strategy.scroll({}, {0, 80}, area);
	strategy.draw(record);
	EXPECT_EQ(drawn, std::vector<Geometry::Rect>{area});
	EXPECT_TRUE(strategy.getPendingScrolls().empty());
}

TEST_F(Gtk3DrawStrategyTest, StagingBitmapClipsUploadsAndBothEndsOfScrollCopies)
{
	Gtk3StagingBitmap bitmap(factory->getGraphicsFactory());
	ASSERT_TRUE(bitmap.resize(100, 50, 1));
	// 100 pixels of four bytes each, with no padding at the end of a row.
	EXPECT_EQ(bitmap.getStride(), 400);
	struct Upload
	{
		Geometry::Rect rect;
		PixelRect expected;
	};
	// Points equal pixels at scale 1. In the fractional case x runs from 1.5 to 3.5 and touches
	// pixels 1, 2 and 3, and y from 2.25 to 4.25 touches 2, 3 and 4, hence 3 by 3. A size that is
	// not a number uploads nothing.
	const Upload uploads[] = {
	    {{{90, 10}, {30, 10}}, {90, 10, 10, 10}}, // past the right edge: clipped
	    {{{100, 10}, {5, 5}}, {}},                // starting beyond it: nothing
	    {{{-5, -5}, {10, 10}}, {0, 0, 5, 5}},     // a negative origin shortens the size
	    {{{1.5, 2.25}, {2, 2}}, {1, 2, 3, 3}},    // fractions: every pixel touched
	    {{{0, 0}, {std::nan(""), 4}}, {}},
	};
	for(const Upload& upload : uploads)
		EXPECT_EQ(bitmap.clipUpload(upload.rect), upload.expected);

	// 10 by 10 points by (0, 5) at scale 2: 20 by 20 pixels to y + 10.
	Gtk3StagingBitmap doubled(factory->getGraphicsFactory());
	ASSERT_TRUE(doubled.resize(50, 50, 2));
	// The result is the destination in pixels, not the source: the origin (10, 10) moves to (10,
	// 15) and doubles to (20, 30).
	EXPECT_EQ(doubled.scrollCopy({0, 5}, {{10, 10}, {10, 10}}), (PixelRect{20, 30, 20, 20}));
	// A destination past the bitmap's edges is clipped, and so is the source that lands there.
	EXPECT_TRUE(doubled.scrollCopy({0, 10}, {{0, 40}, {50, 10}}).isEmpty());
	// The strip from 40 to 50 would land at 45 to 55; only 45 to 50 fits, which is pixel row 90
	// and ten rows.
	EXPECT_EQ(doubled.scrollCopy({0, 5}, {{0, 40}, {50, 10}}), (PixelRect{0, 90, 100, 10}));
	// Moved left by 30, the columns 0 to 50 land at -30 to 20, so 20 points or 40 pixels remain.
	EXPECT_EQ(doubled.scrollCopy({-30, 0}, {{0, 0}, {50, 50}}), (PixelRect{0, 0, 40, 100}));
	EXPECT_EQ(doubled.scrollCopy({0, 0}, {{0, 0}, {50, 50}}), PixelRect{});
	// Scales that are not usable count as 1.
	Gtk3StagingBitmap odd(factory->getGraphicsFactory());
	ASSERT_TRUE(odd.resize(10, 10, std::nan("")));
	EXPECT_EQ(odd.getPixelWidth(), 10);
	// An empty bitmap is refused, and resize() says so through its result.
	EXPECT_FALSE(odd.resize(0, 10, 1));
}

TEST_F(Gtk3DrawStrategyTest, OnlyPaintedRectanglesAreQueuedAndHiddenWindowsWait)
{
	// Both settings are made before the window opens, so that its view works with them from the
	// first frame.
	Gtk3View::setDrawModeForTesting(int32(Gtk3DrawMode::kBackBuffer));
	Gtk3View::setPacedForTesting(1);
	IPtr<HalfPaintingPeer> peer = owned(new HalfPaintingPeer);
	Gtk3Window* window = openShown(peer, {{100, 100}, {200, 120}});
	ASSERT_NE(window, nullptr);
	Gtk3View* view = window->getView();
	// The first full draw must be over, or it would be taken for the answer to the invalidation
	// below.
	Gtk3Testing::pumpUntil([&] { return view->getFrameCount() > 0; });

	int32 before = peer->draws;
	window->invalidateRect({{20, 20}, {40, 30}});
	// The frame clock draws, not the call.
	EXPECT_EQ(peer->draws, before);
	ASSERT_TRUE(Gtk3Testing::pumpUntil([&] { return peer->draws > before; }));
	// The queued rectangle is what the peer reported, half of the 40 that were invalidated.
	EXPECT_EQ(view->getLastQueuedRects(), (std::vector<Geometry::Rect>{Geometry::Rect{{20, 20}, {20, 30}}}));

	// Iconified: nothing is drawn, the rectangles wait; restored: drawn.
	gtk_window_iconify(window->getNativeWindow());
	Gtk3Testing::pumpUntil([&] { return window->isOccluded(); });
	// The window manager iconifies in its own time and the wait may run out, so the state is
	// asserted before anything builds on it.
	ASSERT_TRUE(window->isOccluded());
	before = peer->draws;
	window->invalidateRect({{0, 0}, {10, 10}});
	// There is no event to wait for when nothing should happen, so a fixed time has to pass.
	Gtk3Testing::pumpFor(milliseconds(300));
	EXPECT_EQ(peer->draws, before);
	EXPECT_EQ(view->getPendingRects().count(), 1u);
	gtk_window_deiconify(window->getNativeWindow());
	gtk_window_present(window->getNativeWindow());
	ASSERT_TRUE(Gtk3Testing::pumpUntil([&] { return peer->draws > before; }));
	// The waiting rectangle is used up by the draw and must not be painted again with the next
	// one.
	EXPECT_EQ(view->getPendingRects().count(), 0u);
}

TEST_F(Gtk3DrawStrategyTest, PixelScrollsOfTheWindowRoundToWholePixels)
{
	Gtk3View::setDrawModeForTesting(int32(Gtk3DrawMode::kBackBuffer));
	IPtr<Gtk3Testing::RecordingPeer> peer = owned(new Gtk3Testing::RecordingPeer);
	Gtk3Window* window = openShown(peer, {{100, 100}, {200, 120}});
	ASSERT_NE(window, nullptr);
	window->updateNow();
	// The scale belongs to the screen the test runs on, so the expected offsets are computed from
	// it and not written down.
	const double scale = window->getBackingScaleFactor();
	BackBufferDrawStrategy* strategy = window->getView()->getStrategy();
	ASSERT_NE(strategy, nullptr);
	struct Case
	{
		double dy;
		double scrolled; // the offset recorded, in view units
	};
	// On a 2x screen 0.3 units scroll nothing and 0.5 one pixel; on a 1x one neither moves.
	const Case cases[] = {{0.3, std::trunc(0.3 * scale) / scale}, {0.5, std::trunc(0.5 * scale) / scale}, {-3, -3}};
	for(const Case& test : cases)
	{
		SCOPED_TRACE(test.dy);
		// Draws first, so the scroll of the previous case is used up and the list can hold only
		// the one made here.
		window->updateNow();
		Geometry::Rect scrolled;
		ASSERT_EQ(window->scrollPixelRect(scrolled, {{0, 0}, {200, 100}}, 0, test.dy), ResultOk);
		if(test.scrolled == 0)
			EXPECT_TRUE(strategy->getPendingScrolls().empty());
		else
		{
			ASSERT_EQ(strategy->getPendingScrolls().size(), 1u);
			EXPECT_EQ(strategy->getPendingScrolls()[0].offset.y, test.scrolled);
		}
	}
	// Drawing directly there are no pixels to move.
	Gtk3View::setDrawModeForTesting(int32(Gtk3DrawMode::kDirect));
	// A new window is opened after the mode has changed, so it never has a back buffer.
	IPtr<Gtk3Testing::RecordingPeer> direct = owned(new Gtk3Testing::RecordingPeer);
	Gtk3Window* other = openShown(direct, {{400, 100}, {100, 100}});
	Geometry::Rect scrolled;
	EXPECT_EQ(other->scrollPixelRect(scrolled, {{0, 0}, {10, 10}}, 0, 1), ResultNotImplemented);
}

TEST_F(Gtk3DrawStrategyTest, GameModeDrawsOncePerTickAndTheRateShowsAfterASecond)
{
	Gtk3View::setDrawModeForTesting(int32(Gtk3DrawMode::kBackBuffer));
	IPtr<Gtk3Testing::RecordingPeer> peer = owned(new Gtk3Testing::RecordingPeer);
	Gtk3Window* window = openShown(peer, {{100, 100}, {200, 120}});
	ASSERT_NE(window, nullptr);
	Gtk3View* view = window->getView();
	GdkFrameClock* clock = gtk_widget_get_frame_clock(view->getWidget());
	ASSERT_NE(clock, nullptr);

	// The mode changes while the window is already open, so the view has to react to the change
	// itself.
	Gtk3DrawOptions::setFPSMode(kFPSModeGameMode);
	EXPECT_EQ(view->getFPSText(), "FPS:  0.0");
	const int64 framesBefore = view->getFrameCount();
	const int64 ticksBefore = gdk_frame_clock_get_frame_counter(clock);
	// Longer than a second, so that at least one rate has been worked out by the end.
	Gtk3Testing::pumpFor(milliseconds(1300));
	const int64 frames = view->getFrameCount() - framesBefore;
	const int64 ticks = gdk_frame_clock_get_frame_counter(clock) - ticksBefore;
	EXPECT_GT(frames, 5);
	// One frame more than ticks is allowed, since the two counters are not read at the same
	// instant.
	EXPECT_LE(frames, ticks + 1);

	// "FPS:" and five places for the rate, one decimal.
	const std::string text = view->getFPSText();
	// Starts below every accepted value, so a text that was not parsed cannot pass for a rate.
	double rate = -1;
	ASSERT_EQ(text.size(), 9u) << text;
	ASSERT_EQ(std::sscanf(text.c_str(), "FPS:%lf", &rate), 1) << text;
	// The limits are wide because the real rate depends on the screen and the load of the machine.
	EXPECT_GT(rate, 3.0);
	EXPECT_LE(rate, 130.0);
	Gtk3Testing::screenshot(view->getWidget(), "strategy-fps");
	EXPECT_TRUE(view->isFPSShown());

	Gtk3DrawOptions::setFPSMode(kFPSModeOff);
	EXPECT_FALSE(view->isFPSShown());
	const int64 stopped = view->getFrameCount();
	Gtk3Testing::pumpFor(milliseconds(200));
	// One or two frames may already be under way when the mode ends; continued drawing would give
	// many more in 200 milliseconds.
	EXPECT_LE(view->getFrameCount() - stopped, 2);
}

TEST_F(Gtk3DrawStrategyTest, SwitchingToDirectDrawingAtRunTimeDropsTheBackBuffer)
{
	// No draw mode is forced here, because that would hide what the chosen backend does.
	IPtr<Gtk3Testing::RecordingPeer> peer = owned(new Gtk3Testing::RecordingPeer);
	Gtk3Window* window = openShown(peer, {{100, 100}, {120, 80}});
	ASSERT_NE(window, nullptr);
	EXPECT_EQ(window->getView()->getDrawMode(), Gtk3DrawMode::kBackBuffer);
	Gtk3DrawOptions::setDrawBackend(kDrawBackendCoreGraphics);
	// The main loop has not run since the switch, so the view changes its mode and drops the
	// buffer within setDrawBackend().
	EXPECT_EQ(window->getView()->getDrawMode(), Gtk3DrawMode::kDirect);
	EXPECT_FALSE(window->getView()->hasBackBuffer());
	// Counted after the switch, so the draw awaited next goes the direct way.
	const int32 before = peer->draws;
	Gtk3Testing::pumpUntil([&] { return peer->draws > before; });
	EXPECT_GT(peer->draws, before);
	// The count shows only that the peer was asked to draw; the pixel in the middle of the 120 by
	// 80 view shows that its colour reached the widget.
	EXPECT_EQ(Gtk3Testing::pixelAt(window->getView()->getWidget(), 60, 40), 0x3366CC);
	Gtk3DrawOptions::setDrawBackend(kDrawBackendCoreGraphicsWithMetalLayer);
	// Of the two CoreGraphics backends only the one without the layer draws directly, and the way
	// back also works on an open window.
	EXPECT_EQ(window->getView()->getDrawMode(), Gtk3DrawMode::kBackBuffer);
}

} // namespace Quillmark::UI::Platform::Gtk3
