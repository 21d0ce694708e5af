// The cross-hair over a window's view on the headless platform, with both kinds of cursor
// line: where its lines lie for each width and outline, which lines a move touches, hiding,
// the pixels of a wide outlined cross-hair, the view that follows the mouse, and lines whose
// view went first.

#include "WindowTestSupport.h"

#include "core/ComponentRegistry.h"
#include "gui/preferences/PreferenceManager.h"
#include "gui/views/CrossHairPreference.h"
#include "gui/views/NoOverlayLine.h"
#include "gui/views/OverlayLine.h"
#include "gui/views/UCrossHairView.h"
#include "gui/views/UOverlayView.h"

#include <memory>

namespace Quillmark::WindowTesting {

namespace CrossHairTesting {

// Opaque blue with no red in it, so red found in a pixel of the view was painted over it by a
// line.
constexpr uint32 kBlue = 0xFF0000FFu;

// Takes one byte out of a 0xAARRGGBB pixel: shift 16 gives red and 0 gives blue, so
// channel(0xFFE60019, 16) is 0xE6.
uint32 channel(uint32 pixel, int32 shift)
{
	return (pixel >> shift) & 0xFF;
}

// A blue view that records its invalidations and lets a cross-hair paint into its drawing.
class CrossHairHostView : public UView
{
public:
	explicit CrossHairHostView(const Rect& frame) : UView(frame, nullptr) {}

	// The fill has to come first, since it would otherwise cover the lines the cross-hair paints.
	int32 draw(const Rect& updateRect) override
	{
		GTK::PortDevice port(this);
		port.setBrush(GTK::Brush(GTK::Color(kBlue)));
		port.fillRect(getClientBounds());
		if(crossHair)
		{
			// The update rectangle arrives in the view's own coordinates while the cross-hair
			// works in the window's. For the view at (20, 30), an update of (0, 0, 200, 150) is
			// passed on as (20, 30, 220, 180).
			const Point offset = getWindowOffset();
			crossHair->draw(Rect(updateRect.left + offset.x, updateRect.top + offset.y, updateRect.right + offset.x,
			                     updateRect.bottom + offset.y));
		}
		return UView::draw(updateRect);
	}
	// Notes the rectangle in view coordinates and still forwards it, so the window repaints as
	// usual.
	bool invalidRect(const Geometry::Rect& rect) override
	{
		invalidated.push_back(rect);
		return UView::invalidRect(rect);
	}

	// Borrowed: whoever sets it must clear it before the cursor dies, or the next drawing would
	// call into a destroyed object.
	UCrossHairCursor* crossHair = nullptr;
	std::vector<Geometry::Rect> invalidated;
};

// Turns edges into origin and size, the form the lines report: Rect(99, 30, 101, 180) becomes
// {{99, 30}, {2, 150}}.
Geometry::Rect asLineRect(const Rect& rect)
{
	return {{double(rect.left), double(rect.top)}, {double(rect.getWidth()), double(rect.getHeight())}};
}

} // namespace CrossHairTesting

class CrossHairCursorTest : public WindowCoreTest
{
protected:
	void SetUp() override
	{
		WindowCoreTest::SetUp();
		host = makeWindow(Rect(100, 100, 400, 300));
		// The view covers x 20 to 220 and y 30 to 180 of the window, which is where the expected
		// numbers in the tests come from.
		content = new CrossHairTesting::CrossHairHostView(Rect(20, 30, 220, 180));
		host->addView(content);
		host->open();
	}
	void TearDown() override
	{
		// The cursors are locals of the test bodies and already gone here, so the view must not
		// draw through this pointer while the window closes.
		content->crossHair = nullptr;
		// The global preference goes while its manager still exists; after that the manager is
		// taken out of its global place before it is released.
		UCrossHairCursor::releasePreference();
		if(manager)
		{
			Preferences::setManager(nullptr);
			manager->release();
		}
		// The registry only borrows directFactory, a member of this fixture, so its record has to
		// be gone before the fixture is destroyed.
		useFactory(nullptr);
		if(host)
			host->closeAndRelease();
		host.reset();
		WindowCoreTest::TearDown();
	}

	// The lines' factory; null goes back to the built-in overlay one.
	void useFactory(ICursorLineFactory* factory)
	{
		// The old record is removed first, so null simply leaves nothing registered. The lookup
		// with true comes last, so that the factory in use follows the changed registry.
		Core::IComponentRegistry& registry = Core::getAppContext()->registry();
		registry.remove(ICursorLineFactory::interfaceName);
		if(factory)
			registry.set(Core::makeBorrowedRecord<ICursorLineFactory>(factory));
		getCursorLineFactory(true);
	}

	// The global preference with both lines shown at the width and outline given.
	void makePreference(int32 width, bool outline, uint32 color = 0xFFFF0000)
	{
		// One manager serves the whole test, however often a loop calls this; only the preference
		// is made anew. It must be set first, because without a manager no global preference comes
		// into being.
		if(!manager)
		{
			manager = new Preferences::Manager;
			Preferences::setManager(manager);
		}
		Preferences::Path path;
		path.setCategory(std::u16string_view(u"Editing")).setPage(std::u16string_view(u"Cross Hair"));
		UCrossHairCursor::makePreference(path, color);
		CrossHairPreference* preference = UCrossHairCursor::getPreference();
		ASSERT_NE(preference, nullptr);
		// The horizontal line is off by default and has to be switched on; the vertical one is on
		// already.
		ASSERT_TRUE(preference->setHorizontalLineShown(true));
		// The value must be an int32, since the preference ignores a width of another kind.
		ASSERT_TRUE(Preferences::setValue(preference->childPath(CursorLinePreference::kLineWidthName), Preferences::Value(width)));
		ASSERT_TRUE(Preferences::setValue(preference->childPath(CursorLinePreference::kOutlineName), Preferences::Value(outline)));
	}

	// The cast is unchecked, so this may only be used on lines made while directFactory was in
	// use.
	static Geometry::Rect lastRectOf(ICursorLine* line) { return static_cast<NoOverlayLine*>(line)->getLastRect(); }
	uint32 hostPixel(double x, double y) { return platformOf(*host)->pixelAt(x, y); }

	IPtr<CountedWindow> host;
	CrossHairTesting::CrossHairHostView* content = nullptr;
	Preferences::Manager* manager = nullptr;
	NoOverlayLineFactory directFactory;
};

TEST_F(CrossHairCursorTest, TheLinesLieAroundThePointByWidthAndOutline)
{
	using CrossHairTesting::asLineRect;
	const struct
	{
		int32 width; // 0: the preferences never applied
		bool outline;
		// Pixels before the point and from the point on. Their sum is the thickness, the width
		// plus two for an outline, and the smaller half lies before: width 3 with an outline is 5
		// thick, so lo is 2 and hi is 3, and at x 100 the column runs from 98 up to 103.
		int32 lo, hi;
	} cases[] = {
	    {0, false, 0, 0}, {1, false, 0, 1}, {2, false, 1, 1}, {3, false, 1, 2},
	    {1, true, 1, 2},  {2, true, 2, 2},  {3, true, 2, 3},
	};
	for(bool direct : {true, false})
		for(const auto& c : cases)
		{
			SCOPED_TRACE(testing::Message() << (direct ? "direct" : "overlay") << " width " << c.width << " outline " << c.outline);
			// The factory is chosen before the cursor exists, so that the cursor's lines come from
			// it.
			useFactory(direct ? &directFactory : nullptr);
			UCrossHairCursor crossHair(*content, 0);
			// In the overlay round the width 0 case still finds the global preference left by the
			// direct round. The cursor has to ignore it until applyPreferences is called, and so
			// keeps lines without thickness.
			if(c.width > 0)
			{
				makePreference(c.width, c.outline);
				crossHair.applyPreferences();
			}
			crossHair.moveTo(Point(100, 80));
			crossHair.show();
			Rect horizontal, vertical;
			crossHair.getLineRects(horizontal, vertical);
			// Along the line the view's extent in window coordinates: it lies at (20, 30).
			EXPECT_EQ(horizontal, Rect(20, 80 - c.lo, 220, 80 + c.hi));
			EXPECT_EQ(vertical, Rect(100 - c.lo, 30, 100 + c.hi, 180));
			if(direct)
			{
				EXPECT_EQ(lastRectOf(crossHair.getHorizontalLine()), asLineRect(horizontal));
				EXPECT_EQ(lastRectOf(crossHair.getVerticalLine()), asLineRect(vertical));
			}
			else if(c.width > 0)
			{
				auto* line = static_cast<OverlayLine*>(crossHair.getVerticalLine());
				EXPECT_EQ(line->getOverlay()->getPreciseFrameRect(), asLineRect(vertical)) << "the overlay's own thickness agrees";
			}
		}
}

TEST_F(CrossHairCursorTest, AMoveTouchesOnlyTheLinesWhoseCoordinateChangedAndHiddenLinesStayOff)
{
	useFactory(&directFactory);
	makePreference(1, false);
	UCrossHairCursor crossHair(*content, 0);
	crossHair.applyPreferences();
	crossHair.moveTo(Point(100, 80));
	std::vector<Geometry::Rect>& invalidated = content->invalidated;
	// Clears what the setup caused, so that the counts below belong to the cursor alone.
	invalidated.clear();
	// A move before show only stores the point; the line has no place yet.
	EXPECT_EQ(lastRectOf(crossHair.getVerticalLine()), Geometry::Rect{}) << "nothing on the screen before show";

	crossHair.show();
	EXPECT_EQ(invalidated.size(), 2u);
	// Each entry starts from the point before it: the same point touches nothing, a change of x
	// only the vertical line, a change of y only the horizontal one, and a change of both touches
	// both.
	const struct
	{
		Point to;
		size_t touched;
	} moves[] = {{Point(100, 80), 0}, {Point(110, 80), 1}, {Point(110, 90), 1}, {Point(120, 100), 2}};
	for(const auto& move : moves)
	{
		invalidated.clear();
		crossHair.moveTo(move.to);
		EXPECT_EQ(invalidated.size(), move.touched) << move.to.x << "," << move.to.y;
	}
	// The x-only move went to the vertical line alone.
	invalidated.clear();
	crossHair.moveTo(Point(130, 100));
	ASSERT_EQ(invalidated.size(), 1u);
	// The one pixel wide column goes from x 120 to 130, so the window columns 120 to 130 are
	// dirty, 11 in all. Less the view's origin of (20, 30) that starts at (100, 0).
	EXPECT_EQ(invalidated[0], (Geometry::Rect{{100, 0}, {11, 150}})) << "old and new column, in the view's coordinates";

	// Hidden: both lines leave the screen, moves are only stored, show places both there.
	invalidated.clear();
	crossHair.hide();
	EXPECT_EQ(invalidated.size(), 2u);
	EXPECT_EQ(lastRectOf(crossHair.getHorizontalLine()), Geometry::Rect{});
	invalidated.clear();
	crossHair.moveTo(Point(150, 120));
	EXPECT_TRUE(invalidated.empty());
	EXPECT_EQ(crossHair.getPosition(), Point(150, 120));
	crossHair.show();
	// The point stored while hidden is used now: x 150 over the view's full height, and below y
	// 120 over its full width.
	EXPECT_EQ(lastRectOf(crossHair.getVerticalLine()), (Geometry::Rect{{150, 30}, {1, 150}}));
	EXPECT_EQ(lastRectOf(crossHair.getHorizontalLine()), (Geometry::Rect{{20, 120}, {200, 1}}));

	// A line hidden by a flag is never shown, whatever the preferences say, and never touched.
	UCrossHairCursor vertical(*content, UCrossHairCursor::kNoHorizontalLine);
	// The preference asks for the horizontal line here, so the flag alone keeps it off.
	vertical.applyPreferences();
	vertical.show();
	invalidated.clear();
	vertical.moveTo(Point(60, 60));
	EXPECT_EQ(invalidated.size(), 1u);
	EXPECT_EQ(lastRectOf(vertical.getHorizontalLine()), Geometry::Rect{});
	// Applying the preferences leaves the flags as the constructor got them.
	EXPECT_EQ(vertical.getHideFlags(), UCrossHairCursor::kNoHorizontalLine);
}

TEST_F(CrossHairCursorTest, WithoutAPreferenceOnlyTheVerticalLineShowsOnePixelWide)
{
	useFactory(&directFactory);
	UCrossHairCursor crossHair(*content, 0);
	// No manager is set in this test, so the fixed defaults are applied.
	crossHair.applyPreferences();
	crossHair.moveTo(Point(100, 80));
	crossHair.show();
	Rect horizontal, vertical;
	crossHair.getLineRects(horizontal, vertical);
	// A line that is not shown reports an empty rectangle, not one without thickness at its place.
	EXPECT_EQ(horizontal, Rect());
	EXPECT_EQ(vertical, Rect(100, 30, 101, 180));
	auto* line = static_cast<NoOverlayLine*>(crossHair.getVerticalLine());
	EXPECT_EQ(line->getColor(), 0xE6FFFFFFu);
	// A line made on its own starts with its outline enabled, so the cursor has switched it off.
	EXPECT_FALSE(line->isOutlineEnabled());
}

TEST_F(CrossHairCursorTest, AWideOutlinedCrossHairPaintsTheSamePixelsWithBothLineKinds)
{
	using namespace CrossHairTesting;
	for(bool direct : {true, false})
	{
		SCOPED_TRACE(direct ? "direct" : "overlay");
		useFactory(direct ? &directFactory : nullptr);
		// The colour is given with alpha 0; the line is still painted at alpha 0xE6.
		makePreference(2, true, 0x00FF0000);
		UCrossHairCursor crossHair(*content, 0);
		crossHair.applyPreferences();
		// The view calls the cross-hair's draw in both rounds. A second coat over overlay lines
		// would raise the red well past the tolerance of 2, so the checks also show that none is
		// added.
		content->crossHair = &crossHair;
		crossHair.moveTo(Point(100, 80));
		crossHair.show();
		host->redraw();
		savePicture(platformOf(*host), direct ? "crosshair-direct.png" : "crosshair-overlay.png");
		// Across each line: outline, two pixels of line, outline. Red at alpha 0xE6 over blue;
		// a dark line gets a white outline at alpha 0xCC.
		const double across[] = {97, 98, 99, 100, 101, 102};
		// Width 2 with an outline is 4 thick around x 100, so it covers 98 to 101; the samples at
		// 97 and 102 must be untouched background.
		for(int32 index = 0; index < 6; ++index)
		{
			// The column is sampled at y 150 and the row at x 50, both far from where the lines
			// cross. The point is (100, 80), so the row's coordinates are 20 less than the
			// column's: 98 becomes 78.
			const uint32 column = hostPixel(across[index], 150);
			const uint32 row = hostPixel(50, across[index] - 20);
			const bool outline = index == 1 || index == 4;
			const bool line = index == 2 || index == 3;
			for(uint32 pixel : {column, row})
			{
				if(line)
				{
					EXPECT_NEAR(double(channel(pixel, 16)), 0xE6, 2) << index;
					// What shows through of the blue below: 255 * (1 - 230 / 255) is 25.
					EXPECT_NEAR(double(channel(pixel, 0)), 255 * (1 - 0xE6 / 255.0), 2) << index;
				}
				else if(outline)
				{
					EXPECT_NEAR(double(channel(pixel, 16)), 0xCC, 2) << index;
					// White and the background both have full blue, so mixing them leaves it at
					// 0xFF.
					EXPECT_EQ(channel(pixel, 0), 0xFFu) << index;
				}
				else
					EXPECT_EQ(pixel, kBlue) << index;
			}
		}
		// Hidden and detached before the cursor goes out of scope at the end of the round.
		crossHair.hide();
		content->crossHair = nullptr;
		host->redraw();
		EXPECT_EQ(hostPixel(99, 150), kBlue) << "gone with hide";
	}
}

TEST_F(CrossHairCursorTest, TheCrossHairViewFollowsTheMouseInWindowCoordinatesAndACopyHasItsOwn)
{
	useFactory(&directFactory);
	// Lies to the right of the content view, so the mouse can be over one and not the other.
	auto* view = new UCrossHairView(Rect(240, 30, 300, 180));
	host->addView(view);
	UCrossHairCursor* crossHair = view->getCrossHair();
	ASSERT_NE(crossHair, nullptr);
	crossHair->applyPreferences();
	HeadlessTesting::HeadlessWindow* platform = platformOf(*host);
	// The moves are only queued here and delivered by processAll; the position checked is that of
	// the last one.
	controller->postMouse(platform, UI::Platform::MouseEventRecord::kMove, 250, 100, 0);
	controller->postMouse(platform, UI::Platform::MouseEventRecord::kMove, 260, 110, 0);
	controller->processAll();
	EXPECT_TRUE(crossHair->isShown());
	// In window coordinates; in the view's own it would be (20, 80).
	EXPECT_EQ(crossHair->getPosition(), Point(260, 110));
	EXPECT_EQ(lastRectOf(crossHair->getVerticalLine()), (Geometry::Rect{{260, 30}, {1, 150}}));
	// This point lies over the content view, so the mouse has left the cross-hair view and the
	// lines go.
	controller->postMouse(platform, UI::Platform::MouseEventRecord::kMove, 100, 100, 0);
	controller->processAll();
	EXPECT_FALSE(crossHair->isShown());

	// The copy draws over itself: it outlives the original and its cross-hair.
	std::unique_ptr<UCrossHairView> copy(static_cast<UCrossHairView*>(view->clone()));
	ASSERT_NE(copy->getCrossHair(), nullptr);
	EXPECT_NE(copy->getCrossHair(), crossHair);
	// From here on view and crossHair must not be used; only the copy and its own cursor are.
	host->removeView(view);
	view->release();
	// The copy was never added to a window, and showing and moving its cursor has to work all the
	// same.
	copy->getCrossHair()->show();
	copy->getCrossHair()->moveTo(Point(5, 5));
	EXPECT_EQ(static_cast<CmObject*>(copy->getCrossHair())->clone(), nullptr) << "a cursor copy would share its lines";
}

TEST_F(CrossHairCursorTest, ADirectLineForgetsItsViewWhenTheViewGoesFirst)
{
	useFactory(&directFactory);
	auto* doomed = new CrossHairTesting::CrossHairHostView(Rect(10, 10, 60, 60));
	host->addView(doomed);
	// A line used directly stands beside a whole cursor on the same view, as both have to cope
	// with losing it.
	NoOverlayLine line(ICursorLine::kVertical);
	line.setLineWidth(1);
	line.show(*doomed, false);
	// Gives the line a place on the view, so that there is something it could try to erase later.
	line.setPosition({{20, 10}, {1, 50}});
	// Held by a pointer so that it can be destroyed at a chosen moment, after its view.
	auto crossHair = owned(new UCrossHairCursor(*doomed, 0));
	crossHair->show();
	host->removeView(doomed);
	doomed->release();

	// Nothing of the view is reached any more.
	line.setPosition({{30, 10}, {1, 50}});
	// Drawing, invalidating and asking for the bounds each need the view; without one they do
	// nothing or answer an empty rectangle.
	line.draw({{30, 10}, {1, 50}}, {{0, 0}, {400, 300}});
	line.invalidate({{0, 0}, {10, 10}});
	EXPECT_EQ(line.getViewBounds(), Geometry::Rect{});
	crossHair->moveTo(Point(40, 40));
	crossHair->hide();
	// Destroying the cursor must not reach for the view either.
	crossHair.reset();
	// Shown on a live view again it works as before.
	line.show(*content, false);
	// Cleared after show, so that only the new place is counted.
	content->invalidated.clear();
	line.setPosition({{50, 40}, {1, 20}});
	EXPECT_EQ(content->invalidated.size(), 1u);
}

} // namespace Quillmark::WindowTesting
