// The multi-pane view: one pane shown at a time, the tab strip's layout and drawing, tab clicks,
// the bound value both ways, Left and Right navigation, and the pane list's edge cases.

#include "ControlWindowTestSupport.h"
#include "ValueTestSupport.h"

#include "base/values/IntValue.h"
#include "gui/menus/UKeyCode.h"
#include "gui/view/UScheme.h"
#include "gui/views/UMultiPane.h"

#include <string>
#include <vector>

namespace Quillmark::HeadlessTesting {

// Drives a UMultiPane through calls, mouse clicks, key codes and a bound value, and checks that
// these routes agree on the active index and on the one child shown. The helpers build on each
// other: openPanes fills the view before it goes into a window, so clicks and pixel reads meet a
// finished tab strip. Positions are computed from the view's own tab width and the scheme's tab
// height, so the checks follow the scheme's font and metrics. Reading a pixel first delivers
// deferred messages and flushes drawing, which lets a test change the view and look at once.
class MultiPaneTest : public ControlWindowTest
{
protected:
	// A pane named by the text; the multi-pane takes the reference.
	static UView* pane(const char16* name) { return new UView(Rect(0, 0, 100, 50), name); }
	UMultiPane* openPanes(int32 style, std::initializer_list<const char16*> names)
	{
		auto* view = new UMultiPane(Rect(0, 0, 300, 200), style);
		for(const char16* name : names)
			view->addView(pane(name));
		return openInWindow(view, 300, 200);
	}
	int32 tabHeight() const { return UScheme::getDefault()->getMetric(12); }
	uint32 pixel(int32 x, int32 y)
	{
		Testing::deliverDeferred();
		controller->flush();
		return platformOf(*controlWindow)->pixelAt(x, y);
	}
	void click(int32 x, int32 y)
	{
		press(x, y);
		mouse(Record::kUp, x, y, 1);
	}
};

TEST_F(MultiPaneTest, OnePaneIsShownAtATime)
{
	// This view is not put in a window: the pane list and the single child work without one.
	IPtr<UMultiPane> view = owned(new UMultiPane(Rect(0, 0, 300, 200), UMultiPane::kTabsTop));
	UView* first = pane(u"One");
	view->addView(first);
	view->addView(pane(u"Two"));
	view->addView(pane(u"Three"));
	EXPECT_EQ(view->getPaneCount(), 3);
	EXPECT_EQ(view->getActivePane(), 0);
	ASSERT_EQ(view->getChildCount(), 1);
	EXPECT_EQ(view->getChild(0), first) << "later panes are only listed";

	view->setActivePane(2);
	EXPECT_EQ(view->getChild(0), view->getPane(2));
	// Choosing the shown pane again must not add it as a second child.
	view->setActivePane(2);
	EXPECT_EQ(view->getChildCount(), 1);
	// The index is kept as given, not clamped: with three panes 7 stays 7, and the view is left
	// without a child.
	view->setActivePane(7);
	EXPECT_EQ(view->getChildCount(), 0) << "an index past the last pane shows none";
	EXPECT_EQ(view->getActivePane(), 7);

	// Removing a pane that is not shown keeps the shown one; removing the shown one at index 0
	// shows none.
	view->setActivePane(1);
	UView* second = view->getPane(1);
	// The result is false although the pane does leave the list: the count falls from 3 to 2.
	EXPECT_FALSE(view->removeView(view->getPane(2)));
	EXPECT_EQ(view->getPaneCount(), 2);
	EXPECT_EQ(view->getChild(0), second);
	view->setActivePane(0);
	view->removeView(view->getPane(0));
	// One pane is left in the list, yet it does not move up into the place of the removed one.
	EXPECT_EQ(view->getPaneCount(), 1);
	EXPECT_EQ(view->getChildCount(), 0);

	// A copy keeps the settings but starts without the original's panes.
	view->setFixedTabWidth(55);
	IPtr<UMultiPane> copy = owned(static_cast<UMultiPane*>(view->clone()));
	EXPECT_EQ(copy->getPaneCount(), 0);
	EXPECT_EQ(copy->getChildCount(), 0);
	EXPECT_EQ(copy->getActivePane(), -1);
	// The original goes before the copy gets a pane, so the copy has to work alone. Its index goes
	// from -1 to 0 with its first pane.
	view.reset();
	copy->addView(pane(u"Own"));
	EXPECT_EQ(copy->getActivePane(), 0);
}

TEST_F(MultiPaneTest, TabsAreAsWideAsTheWidestNameOrShareTheWidth)
{
	UMultiPane* view = openPanes(UMultiPane::kTabsTop, {u"A", u"Longer", u"Mid"});
	GTK::Font bold = UScheme::getDefault()->getFont(12);
	bold.addStyle(GTK::Font::kBold);
	// Guards the case: if three tabs of this width did not fit into 300, the tabs would share the
	// width and the next check would test the wrong rule.
	ASSERT_LT(3 * (bold.getStringWidth(u"Longer") + 18), 300);
	EXPECT_EQ(view->getTabWidth(), bold.getStringWidth(u"Longer") + 18);
	// With a frame the strip starts 6 pixels in, so tab 1 runs from 6 + width to 6 + 2 * width.
	EXPECT_EQ(view->getTabRect(1), Rect(6 + view->getTabWidth(), 0, 6 + 2 * view->getTabWidth(), tabHeight()));
	closeWindow();

	auto* many = new UMultiPane(Rect(0, 0, 300, 200), UMultiPane::kTabsTop | UMultiPane::kHideFrame);
	for(int32 i = 0; i < 40; i++)
		many->addView(pane(u"Longer"));
	openInWindow(many, 300, 200);
	// Forty tabs at the width of their name would not fit, so they share the strip: 300 / 40 is
	// 7.5, cut to 7.
	EXPECT_EQ(many->getTabWidth(), 7);
	EXPECT_EQ(many->getTabRect(0).left, 0) << "without frame the strip starts at the edge";
	closeWindow();

	auto* bottom = new UMultiPane(Rect(0, 0, 300, 200), UMultiPane::kTabsBottom);
	bottom->addView(pane(u"One"));
	openInWindow(bottom, 300, 200);
	EXPECT_EQ(bottom->getTabRect(0).top, 200 - tabHeight());
	// With the tabs at the bottom the client area ends 2 pixels above the strip, not directly at
	// it.
	EXPECT_EQ(bottom->getClientRect().bottom, 200 - tabHeight() - 2);
}

TEST_F(MultiPaneTest, ClicksOnTabsAndTheBoundValueChooseThePane)
{
	// The range starts as 0 to 0, so a maximum of 2 can only come from binding the value to a view
	// with three panes.
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 0));
	UMultiPane* view = openPanes(UMultiPane::kTabsTop, {u"One", u"Two", u"Three"});
	view->setValue(value);
	EXPECT_EQ(value->getMax(), 2) << "raised to the last pane";
	const int32 width = view->getTabWidth();
	const int32 y = tabHeight() / 2;

	// The middle of tab 1: 6 for the frame, one whole tab, then half a tab.
	click(6 + width + width / 2, y);
	EXPECT_EQ(view->getActivePane(), 1);
	EXPECT_EQ(value->getValue(), 1);

	value->setValue(2);
	// A change made on the value reaches the view as a deferred message, so it is delivered before
	// the view is asked.
	Testing::deliverDeferred();
	EXPECT_EQ(view->getActivePane(), 2);
	EXPECT_EQ(view->getChild(0), view->getPane(2));

	// Right of the last tab, inside the strip: not a tab.
	click(6 + 3 * width + 2, y);
	// The last tab ends at 6 + 3 * width; the click 2 pixels further leaves pane 2 chosen instead
	// of falling to the nearest tab.
	EXPECT_EQ(view->getActivePane(), 2);

	// A disabled value takes the click without effect.
	value->setEnabled(false);
	click(6 + width / 2, y);
	EXPECT_EQ(view->getActivePane(), 2);
	value->setEnabled(true);
	// The same click now works, which shows that the disabled value held it back and not the
	// position.
	click(6 + width / 2, y);
	EXPECT_EQ(view->getActivePane(), 0);
}

TEST_F(MultiPaneTest, LeftAndRightStepThroughThePanes)
{
	UMultiPane* view = openPanes(UMultiPane::kTabsTop, {u"One", u"Two"});
	// Stepping stops at both ends and does not wrap round. The answer kNotHandled tells the caller
	// that nothing moved.
	EXPECT_EQ(view->navigate(UMultiPane::kNavigatePrevious), UView::kNotHandled) << "at the first pane";
	EXPECT_EQ(view->navigate(UMultiPane::kNavigateNext), UView::kHandled);
	EXPECT_EQ(view->getActivePane(), 1);
	EXPECT_EQ(view->navigate(UMultiPane::kNavigateNext), UView::kNotHandled) << "at the last pane";
	// The focus command takes the same step back, from 1 to 0, but answers with a result code
	// instead of kHandled.
	EXPECT_EQ(view->handleFocusCommand(UMultiPane::kNavigatePrevious), ResultOk);
	EXPECT_EQ(view->getActivePane(), 0);
	// A code other than the two steps is refused and leaves the pane as it is.
	EXPECT_EQ(view->navigate(3), UView::kNotHandled);
	EXPECT_TRUE(view->wantsNavigationKeys());
	EXPECT_EQ(view->getFocusable(), static_cast<UI::IFocusable*>(view));
	// The arrow keys reach it as navigation codes 7 and 8.
	EXPECT_TRUE(view->onKeyDown(UKeyCode(0, UKeyCode::kRightArrow, 0)));
	EXPECT_EQ(view->getActivePane(), 1);
	EXPECT_TRUE(view->onKeyDown(UKeyCode(0, UKeyCode::kLeftArrow, 0)));
	EXPECT_EQ(view->getActivePane(), 0);
}

TEST_F(MultiPaneTest, TheActiveTabIsDrawnApartAndHiddenTabsTakeNothing)
{
	UMultiPane* view = openPanes(UMultiPane::kTabsTop, {u"One", u"Two", u"Three"});
	// Taken once and used for both pictures, so the two lists of pixels cover the same area in the
	// same order and can be compared as wholes.
	const Rect tab = view->getTabRect(1);
	// The pixels of tab 1, inactive and then active: the active tab is drawn apart.
	auto tabPixels = [&] {
		std::vector<uint32> pixels;
		for(int32 y = tab.top; y < tab.bottom; y++)
			for(int32 x = tab.left; x < tab.right; x++)
				pixels.push_back(pixel(x, y));
		return pixels;
	};
	// Pane 0 is active at first, so tab 1 must be read here, before the step makes it the active
	// one.
	const std::vector<uint32> inactive = tabPixels();
	EXPECT_EQ(view->navigate(UMultiPane::kNavigateNext), UView::kHandled);
	const std::vector<uint32> active = tabPixels();
	savePicture(platform, "multi-pane-tabs.png");
	EXPECT_NE(active, inactive);
	EXPECT_NE(pixel(tab.left + 4, tab.top + 4), 0u) << "the tab face is drawn";
	closeWindow();

	UMultiPane* hidden = openPanes(UMultiPane::kTabsTop | UMultiPane::kHideTabs, {u"One", u"Two"});
	click(10, 3);
	EXPECT_EQ(hidden->getActivePane(), 0);
	// Hidden tabs have a width of 0, not the width their names would need.
	EXPECT_EQ(hidden->getTabWidth(), 0);
	savePicture(platform, "multi-pane-hidden-tabs.png");
}

} // namespace Quillmark::HeadlessTesting
