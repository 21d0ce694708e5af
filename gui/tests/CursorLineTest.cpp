// Cursor lines over a window's view on the headless platform: the overlay line's frame and
// pixels with its outline, the appearance rules both kinds share, the direct line's tile,
// invalidations and drawing, and the factory the application registers.

#include "WindowTestSupport.h"

#include "core/ComponentRegistry.h"
#include "graphics/UBitmap.h"
#include "graphics/gtk/PixelIterator.h"
#include "gui/views/NoOverlayLine.h"
#include "gui/views/OverlayLine.h"
#include "gui/views/UOverlayView.h"

#include <memory>

namespace Quillmark::WindowTesting {

namespace CursorLineTesting {

// Has no red, so the red of a white outline over it equals the outline's alpha.
constexpr uint32 kBlue = 0xFF0000FFu;

uint32 red(uint32 pixel)
{
	return (pixel >> 16) & 0xFF;
}

uint32 blue(uint32 pixel)
{
	return pixel & 0xFF;
}

// A blue view that records its invalidations (in its own coordinates) and lets a direct line
// draw over it.
class LineHostView : public UView
{
public:
	explicit LineHostView(const Rect& frame) : UView(frame, nullptr) {}

	// The background is filled before the line is drawn, as it would paint over it otherwise.
	int32 draw(const Rect& updateRect) override
	{
		GTK::PortDevice port(this);
		port.setBrush(GTK::Brush(GTK::Color(kBlue)));
		port.fillRect(getClientBounds());
		if(line)
		{
			// The line wants window coordinates, so only the origin is moved and the size stays:
			// (0, 0, 200, 150) becomes {{20, 30}, {200, 150}}.
			const Point offset = getWindowOffset();
			line->draw(lineRect, Geometry::Rect{{double(updateRect.left + offset.x), double(updateRect.top + offset.y)},
			                                    {double(updateRect.getWidth()), double(updateRect.getHeight())}});
		}
		return UView::draw(updateRect);
	}
	// Recorded before the base class sees it, so the list holds what the line asked for.
	bool invalidRect(const Geometry::Rect& rect) override
	{
		invalidated.push_back(rect);
		return UView::invalidRect(rect);
	}

	// Borrowed, and must be cleared before the line dies.
	ICursorLine* line = nullptr;
	// The whole line in window coordinates; it may reach beyond the view, and the line cuts it.
	Geometry::Rect lineRect;
	std::vector<Geometry::Rect> invalidated;
};

} // namespace CursorLineTesting

class CursorLineTest : public WindowCoreTest
{
protected:
	void SetUp() override
	{
		WindowCoreTest::SetUp();
		host = makeWindow(Rect(100, 100, 400, 300));
		// The view covers x 20 to 220 and y 30 to 180 of the window.
		content = new CursorLineTesting::LineHostView(Rect(20, 30, 220, 180));
		host->addView(content);
		host->open();
	}
	void TearDown() override
	{
		// The line was a local of the test body and is gone by now, so closing the window must not
		// draw through it.
		content->line = nullptr;
		if(host)
			host->closeAndRelease();
		host.reset();
		WindowCoreTest::TearDown();
	}

	uint32 hostPixel(double x, double y) { return platformOf(*host)->pixelAt(x, y); }

	IPtr<CountedWindow> host;
	CursorLineTesting::LineHostView* content = nullptr;
};

TEST_F(CursorLineTest, AnOverlayLineLiesOnItsPlaceWithAnOutlineOnBothSidesAndGoesWithHide)
{
	using namespace CursorLineTesting;
	OverlayLine line(ICursorLine::kVertical);
	// Counts the line alone; the outline adds one pixel on each side, 4 in all.
	line.setLineWidth(2);
	EXPECT_TRUE(CursorLineGeometry::isZero(line.getViewBounds())) << "not shown yet";
	line.show(*content, false);
	ASSERT_NE(line.getOverlay(), nullptr);
	EXPECT_EQ(line.getViewBounds(), (Geometry::Rect{{20, 30}, {200, 150}}));

	// Two pixels of line and one of outline on each side; the length is cut to the view.
	line.setPosition({{100, 10}, {1, 400}});
	// The width of 1 passed in is not used: the overlay takes its own thickness of 4 from x 100
	// on. Along the line, 10 to 410 is cut to the view's 30 to 180.
	EXPECT_EQ(line.getOverlay()->getPreciseFrameRect(), (Geometry::Rect{{100, 30}, {4, 150}}));
	host->redraw();
	// Across from x 100 come outline, two pixels of line and outline again, and 104 is the view's
	// blue once more.
	const uint32 outline = hostPixel(100, 100);
	const uint32 inner = hostPixel(101, 100);
	EXPECT_NEAR(double(red(outline)), 0xCC, 2) << "white outline, alpha 0xCC, over blue";
	EXPECT_NEAR(double(red(inner)), 0, 2);
	EXPECT_NEAR(double(blue(inner)), 255 * (1 - 0xB3 / 255.0), 2) << "black line, alpha 0xB3, over blue";
	EXPECT_NEAR(double(red(hostPixel(103, 100))), 0xCC, 2);
	EXPECT_EQ(hostPixel(104, 100), kBlue);
	// The view ends at y 180, so y 190 must look like the bare window at (5, 5).
	EXPECT_EQ(hostPixel(101, 190), hostPixel(5, 5)) << "nothing below the view";

	// Without the outline the line alone, its own width across.
	line.setOutlineEnabled(false);
	// Placed again at the same rectangle, so that the frame is worked out with the new thickness.
	line.setPosition({{100, 10}, {1, 400}});
	EXPECT_EQ(line.getOverlay()->getPreciseFrameRect().size.width, 2.0);

	// Outside the view the line is empty; hiding takes the overlay out of the window.
	line.setPosition({{500, 10}, {1, 400}});
	EXPECT_EQ(line.getOverlay()->getPreciseFrameRect().size.width, 0.0);
	// The overlay is a child of the window and not of the view it covers. The pointer must not be
	// used after hide.
	UOverlayView* overlay = line.getOverlay();
	EXPECT_EQ(overlay->getParent(), host.get());
	line.hide();
	EXPECT_EQ(line.getOverlay(), nullptr);
	host->redraw();
	EXPECT_EQ(hostPixel(101, 100), kBlue);
}

TEST_F(CursorLineTest, BothKindsKeepOneAppearanceWhoseOutlineFollowsTheLineUntilSet)
{
	// Handled through the common base, so the same rules are checked for both kinds.
	std::unique_ptr<CursorLineBase> lines[] = {std::make_unique<OverlayLine>(ICursorLine::kHorizontal),
	                                           std::make_unique<NoOverlayLine>(ICursorLine::kHorizontal)};
	for(auto& line : lines)
	{
		// A new line has no width yet, is black at alpha 0xB3 and has a white outline at alpha
		// 0xCC.
		EXPECT_EQ(line->getLineWidth(), 0.0);
		EXPECT_EQ(line->getColor(), 0xB3000000u);
		EXPECT_EQ(line->getOutlineColor(), 0xCCFFFFFFu);
		EXPECT_TRUE(line->isOutlineEnabled());
		// Each change of the line's colour picks the outline again, until setOutlineColor is
		// called.
		line->setColor(0xFFF0F0F0);
		EXPECT_EQ(line->getOutlineColor(), 0xCC000000u) << "a bright line gets a black outline";
		line->setColor(0xFF202020);
		EXPECT_EQ(line->getOutlineColor(), 0xCCFFFFFFu) << "a dark one a white outline";
		line->setOutlineColor(0x80FF0000);
		line->setColor(0xFFF0F0F0);
		EXPECT_EQ(line->getOutlineColor(), 0x80FF0000u) << "a chosen outline stays";
		// Not a number leaves the width at 0 and is never stored, as every later size would be
		// spoiled by it.
		line->setLineWidth(std::numeric_limits<double>::quiet_NaN());
		EXPECT_EQ(line->getLineWidth(), 0.0);
	}
	EXPECT_EQ(CursorLineBase::automaticOutlineColor(0x00FFFFFF), 0xCC000000u) << "brightness ignores alpha";
}

TEST_F(CursorLineTest, ADirectLinesTileRepeatsItsPatternAlongTheLine)
{
	// The tile is 3 pixels across the line and 5 along it, so the sides swap with the orientation.
	const struct
	{
		int32 orientation;
		bool outline;
		int32 width, height;
	} cases[] = {
	    {ICursorLine::kVertical, true, 3, 5},
	    {ICursorLine::kHorizontal, true, 5, 3},
	    {ICursorLine::kHorizontal, false, 5, 3},
	};
	for(const auto& c : cases)
	{
		NoOverlayLine line(c.orientation);
		EXPECT_EQ(line.getTile(), nullptr) << "no width, no tile";
		line.setColor(0xFF204080);
		line.setOutlineColor(0x80FFFFFF);
		line.setOutlineEnabled(c.outline);
		// The fraction is dropped, which gives 3 pixels across. The outline takes its two pixels
		// out of these, so one pixel of line is left in the middle.
		line.setLineWidth(3.7);
		ASSERT_NE(line.getTile(), nullptr);
		EXPECT_EQ(line.getTile()->getWidth(), c.width);
		EXPECT_EQ(line.getTile()->getHeight(), c.height);
		for(GTK::PixelIterator pixel(line.getTile()->getRepresentation(0).bitmap, Graphics::kLockRead); pixel.isValid();
		    pixel.next())
		{
			// The position across the line is x for a vertical line and y for a horizontal one;
			// the pixels along it must all be alike.
			const uint32 across = c.orientation == ICursorLine::kVertical ? pixel.getX() : pixel.getY();
			const bool edge = c.outline && (across == 0 || across == 2);
			// Premultiplied: half-transparent white keeps half of each channel.
			EXPECT_EQ(pixel.alpha(), edge ? 0x80 : 0xFF);
			// The line's colour is opaque, so its channels stay as given, 0x20 and 0x40.
			EXPECT_EQ(pixel.red(), edge ? 0x80 : 0x20);
			EXPECT_EQ(pixel.green(), edge ? 0x80 : 0x40);
		}
	}
}

TEST_F(CursorLineTest, ADirectLineInvalidatesWhereItWasAndGoesAndDrawsItsTileIntoTheView)
{
	using namespace CursorLineTesting;
	NoOverlayLine line(ICursorLine::kVertical);
	line.setColor(0xFFFF0000);
	line.setOutlineEnabled(false);
	line.show(*content, false);
	// Drops what show itself may have caused, so that the next entry is the first placement.
	content->invalidated.clear();

	// Window coordinates in, view coordinates invalidated: the view lies at (20, 30).
	line.setPosition({{50, 30}, {2, 150}});
	ASSERT_EQ(content->invalidated.size(), 1u);
	EXPECT_EQ(content->invalidated[0], (Geometry::Rect{{30, 0}, {2, 150}}));
	EXPECT_EQ(line.getTile()->getWidth(), 2) << "the width across came from the rectangle";
	line.setPosition({{60, 30}, {2, 150}});
	// The line goes from x 50 to 60 and is 2 wide, so 50 to 62 is dirty, which is 30 to 42 in the
	// view.
	EXPECT_EQ(content->invalidated.back(), (Geometry::Rect{{30, 0}, {12, 150}})) << "old and new together";
	line.setPosition({{600, 30}, {2, 150}});
	// The new place at 600 is outside the view, so only the old one at 60 is erased, which is 40
	// in the view.
	EXPECT_EQ(content->invalidated.back(), (Geometry::Rect{{40, 0}, {2, 150}})) << "outside: only the old place";

	// The view's drawing calls the line back; it paints only inside the view.
	content->line = &line;
	// The view hands the line a rectangle that reaches beyond its top and bottom, from y 10 to
	// 410.
	content->lineRect = {{60, 10}, {2, 400}};
	host->redraw();
	EXPECT_EQ(hostPixel(60, 100), 0xFFFF0000u);
	EXPECT_EQ(hostPixel(61, 100), 0xFFFF0000u);
	EXPECT_EQ(hostPixel(62, 100), kBlue);
	// The line's rectangle covers y 20, but the view starts at 30, so the window's background must
	// still show.
	EXPECT_EQ(hostPixel(60, 20), hostPixel(5, 5)) << "not above the view";
	// Drawing also notes where the line now is, already cut to the view, although setPosition had
	// last put it outside.
	EXPECT_EQ(line.getLastRect(), (Geometry::Rect{{60, 30}, {2, 150}}));

	// Showing it over another view erases it from the one it leaves.
	content->line = nullptr;
	content->invalidated.clear();
	// Declared after the line and so destroyed before it, which is fine because a direct line
	// forgets a view that goes first.
	LineHostView other(Rect(0, 0, 10, 10));
	line.show(other, true);
	ASSERT_EQ(content->invalidated.size(), 1u);
	// The place noted by the drawing, x 60 in the window, is what gets erased.
	EXPECT_EQ(content->invalidated[0], (Geometry::Rect{{40, 0}, {2, 150}}));
	EXPECT_TRUE(CursorLineGeometry::isZero(line.getLastRect()));
}

TEST_F(CursorLineTest, TheRegisteredFactoryServesElseTheOverlayOne)
{
	EXPECT_TRUE(getCursorLineFactory(true)->usesOverlay()) << "nothing registered";
	Core::IComponentRegistry& registry = Core::getAppContext()->registry();
	NoOverlayLineFactory direct;
	// The registry does not own the factory, a local here, so the record has to be removed before
	// the test ends.
	registry.set(Core::makeBorrowedRecord<ICursorLineFactory>(&direct));
	ICursorLineFactory* factory = getCursorLineFactory(true);
	EXPECT_EQ(factory, &direct);
	// createLine hands the line over to the caller, who has to delete it.
	std::unique_ptr<ICursorLine> line(factory->createLine(ICursorLine::kHorizontal));
	EXPECT_NE(dynamic_cast<NoOverlayLine*>(line.get()), nullptr);
	registry.remove(ICursorLineFactory::interfaceName);
	// Asked again after the removal, so that the choice falls back to the built-in factory and no
	// longer names the local one.
	EXPECT_TRUE(getCursorLineFactory(true)->usesOverlay());
}

} // namespace Quillmark::WindowTesting
