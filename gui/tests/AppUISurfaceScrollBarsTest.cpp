// The surface scroll bars on a headless window: orientation, the track shown while the pointer
// hovers thumb or track, the arrows faded and the bar hidden while there is nothing to scroll,
// and bars thinner than the insets of their rounded parts.

#include "ViewTestSupport.h"

#include "gui/appui/colors/AppColor.h"
#include "gui/appui/views/SurfaceScrollBars.h"
#include "gui/view/UScrollValue.h"

namespace Quillmark::AppUI {

class AppUISurfaceScrollBarsTest : public ViewTesting::ViewTest
{
protected:
	// Draws the whole window anew at each call, so the pixel shows the state of that moment. The
	// value for a failed rendering has an alpha of 0xDE and so cannot equal the opaque colours it
	// is compared with.
	uint32 pixelAt(int32 x, int32 y)
	{
		IPtr<UBitmap> bitmap = owned(window->renderToBitmap(false));
		return bitmap ? ViewTesting::pixelOf(*bitmap, x, y) : 0xDEADBEEFu;
	}
	// A page of 20 in a maximum of 100 leaves something to scroll; a maximum of 0 is what leaves
	// nothing.
	IPtr<UScrollValue> scrollValue(int32 maximum, int32 page)
	{
		IPtr<UScrollValue> value = owned(new UScrollValue);
		value->setMax(maximum);
		value->setPageSize(page);
		return value;
	}
	// The position counts from the bar's own corner, not the window's.
	static UI::MouseEvent at(double x, double y, uint8 buttons = 0)
	{
		UI::MouseEvent event;
		event.position = {x, y};
		event.buttons = buttons;
		return event;
	}
};

// The lowest bit of the style is set for a vertical bar, and the simple bar adds 2: 12 by 200
// gives 1 and 3. A square of 20 by 20 is not narrower than high, so it counts as horizontal with 0
// and 2.
TEST_F(AppUISurfaceScrollBarsTest, OnlyAStrictlyNarrowerBarIsVertical)
{
	struct Case
	{
		Rect rect;
		int32 full;
		int32 simple;
	};
	for(const Case& c : {Case{Rect(0, 0, 12, 200), 1, 3}, Case{Rect(0, 0, 20, 20), 0, 2}, Case{Rect(0, 0, 200, 12), 0, 2}})
	{
		IPtr<SurfaceScrollBar> full = owned(SurfaceScrollBar::create(c.rect, nullptr));
		IPtr<SimpleSurfaceScrollBar> simple = owned(SimpleSurfaceScrollBar::create(c.rect, nullptr));
		EXPECT_EQ(full->getStyle(), c.full) << c.rect.getWidth() << "x" << c.rect.getHeight();
		EXPECT_EQ(simple->getStyle(), c.simple) << c.rect.getWidth() << "x" << c.rect.getHeight();
	}
}

TEST_F(AppUISurfaceScrollBarsTest, TheTrackShowsWhileThePointerIsOverThumbOrTrack)
{
	IPtr<UScrollValue> value = scrollValue(100, 20);
	// The bar sits at the window's origin, so the same numbers serve as mouse positions in the bar
	// and as pixels of the window.
	auto* bar = SurfaceScrollBar::create(Rect(0, 0, 12, 200), value);
	window->addView(bar);
	const double below = 200 - bar->getButtonLength() - 5; // on the track, below the thumb
	const uint32 background = Colors::getAppColor(23) | 0xFF000000u;
	const uint32 track = Colors::getAppColor(24) | 0xFF000000u;
	EXPECT_EQ(pixelAt(6, int32(below)), background);

	struct Step
	{
		const char* label;
		UI::MouseEvent event;
		bool exit;
		int32 hover;
	};
	// The order matters, as each step starts from the hover part the one before left. The pressed
	// move at y 5 keeps the track only because the second step put it there, and the fifth returns
	// to the track so that leaving has something to hide.
	const Step steps[] = {
	    {"over the thumb", at(6, bar->getButtonLength() + 2), false, UCustomScrollBar::kThumb},
	    {"thumb to track", at(6, below), false, UCustomScrollBar::kTrack},
	    {"a pressed button changes nothing", at(6, 5, 1), false, UCustomScrollBar::kTrack},
	    {"over the increment button", at(6, 195), false, UCustomScrollBar::kIncrementButton},
	    {"back on the track", at(6, below), false, UCustomScrollBar::kTrack},
	    {"leaving", at(-5, -5), true, UCustomScrollBar::kNoPart},
	};
	for(const Step& step : steps)
	{
		UI::MouseEvent event = step.event;
		if(step.exit)
			bar->mouseExited(event);
		else
			bar->mouseMoved(event);
		EXPECT_EQ(bar->getHoverPart(), step.hover) << step.label;
		// Derived from the expected part and not from the bar, so the pixel is checked
		// independently; over an arrow button the track stays hidden.
		const bool trackShown = step.hover == UCustomScrollBar::kThumb || step.hover == UCustomScrollBar::kTrack;
		EXPECT_EQ(pixelAt(6, int32(below)), trackShown ? track : background) << step.label;
	}
}

// The top byte of an arrow's colour is its alpha: 255 while there is a range, 51, a fifth of that,
// when there is none. The other three bytes stay the same.
TEST_F(AppUISurfaceScrollBarsTest, AnEmptyRangeFadesTheArrowsAndHidesTheBarUntilThereIsARangeAgain)
{
	IPtr<UScrollValue> value = scrollValue(100, 20);
	auto* bar = SurfaceScrollBar::create(Rect(0, 0, 12, 200), value);
	window->addView(bar);
	const uint32 arrow = Colors::getAppColor(28);
	EXPECT_EQ(bar->getArrowColor(UCustomScrollBar::kDecrementButton) >> 24, 255u);

	value->setMax(0);
	EXPECT_EQ(bar->getArrowColor(UCustomScrollBar::kDecrementButton), (arrow & 0xFFFFFFu) | 51u << 24);
	EXPECT_EQ(bar->getArrowColor(UCustomScrollBar::kIncrementButton) >> 24, 51u);
	// Called for its side effect, as computing the thumb also updates the visibility, but from the
	// lengths of the previous call. A change of the range therefore shows only after the second
	// call, both when hiding here and when showing again below.
	bar->getThumbRect();
	EXPECT_TRUE(bar->isVisible()) << "the lengths of the computation before";
	bar->getThumbRect();
	EXPECT_FALSE(bar->isVisible()) << "the thumb fills the track";

	value->setMax(100);
	bar->getThumbRect();
	bar->getThumbRect();
	EXPECT_TRUE(bar->isVisible());
	UI::MouseEvent over = at(6, 195);
	bar->mouseMoved(over);
	EXPECT_EQ(bar->getArrowColor(UCustomScrollBar::kIncrementButton), arrow) << "hovered: the colour's own alpha";
}

TEST_F(AppUISurfaceScrollBarsTest, BarsThinnerThanTheirInsetsDrawWithinThemselves)
{
	IPtr<UScrollValue> value = scrollValue(100, 20);
	// Read before either bar exists, at a point between their later places, as the untouched
	// background.
	const uint32 clear = pixelAt(20, 100);
	auto* full = SurfaceScrollBar::create(Rect(10, 0, 13, 200), value);
	window->addView(full);
	// This is x 11 in the window. Hovering makes the bar draw its track too; without it the check
	// of the pixels would miss that part.
	UI::MouseEvent onTrack = at(1, 150);
	full->mouseMoved(onTrack);
	ASSERT_EQ(full->getHoverPart(), UCustomScrollBar::kTrack);
	auto* simple = SimpleSurfaceScrollBar::create(Rect(30, 0, 31, 200), value);
	window->addView(simple);
	for(double breadth : {3.0, 4.0, 0.0})
		EXPECT_EQ(SurfaceScrollBar::getPartRadius(breadth), 0.0) << breadth << ": no negative radius";
	EXPECT_EQ(SurfaceScrollBar::getPartRadius(12), 2.0);
	// One rendering serves all 232 pixels, which pixelAt() would each draw anew.
	IPtr<UBitmap> bitmap = owned(window->renderToBitmap(false));
	// The columns are the two on either side of each bar. The right edge is not part of a bar, so
	// 13 and 31 must already be clear.
	for(int32 y = 0; y < 200; y += 7)
		for(int32 x : {8, 9, 13, 14, 28, 29, 31, 32})
			EXPECT_EQ(ViewTesting::pixelOf(*bitmap, x, y), clear) << x << "," << y;
}

} // namespace Quillmark::AppUI
