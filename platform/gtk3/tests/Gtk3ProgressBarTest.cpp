/*
 * Tests the GTK progress bar and scroll bar through the toolkit's interfaces and through the
 * pixels and faked clicks of a real window. For the scroll bar the direction of control is the
 * point: the toolkit's range is turned into a GtkAdjustment without telling the listener, while a
 * user's scroll goes to the listener as a gesture and leaves the adjustment alone. The listener
 * writes what it hears as lines of text, which the tests compare.
 */
#include "platform/gtk3/Gtk3ProgressBar.h"
#include "platform/gtk3/tests/Gtk3ControlTestSupport.h"

#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Quillmark::UI::Platform::Gtk3 {

namespace Gtk3ProgressBarTesting {

using std::chrono::milliseconds;

// Keeps a scroll as "gesture position", for example "1 34", and begin and end as words, so that
// one list holds the order of them all.
class RecordingScrollListener : public CountedPlatformObject<IScrollBarListener>
{
public:
	tresult queryInterface(const FUID& iid, void** object) override
	{
		if(iid == FUnknown::iid)
			return answer(static_cast<FUnknown*>(this), object);
		return refuse(object);
	}
	void onScrollBegin(IScrollBar*) override { heard.add("begin"); }
	void onScrollEnd(IScrollBar*) override { heard.add("end"); }
	void onScroll(IScrollBar*, ScrollBarGesture gesture, int32 position) override
	{
		heard.add(std::to_string(int(gesture)) + " " + std::to_string(position));
	}

	Gtk3Testing::Heard heard;
};

// The theme's fill of a progress bar (the window behind is a darker blue).
bool isFill(int64 pixel)
{
	// Negative values are refused before the channels are looked at. 0x3584E4 passes: 0xE4 is over
	// 0xC0, 0x84 over 0x80 and 0x35 under 0x80.
	return pixel >= 0 && (pixel & 0xFF) > 0xC0 && ((pixel >> 8) & 0xFF) > 0x80 && ((pixel >> 16) & 0xFF) < 0x80;
}

using Gtk3ProgressBarTest = Gtk3Testing::Gtk3ControlTest;

} // namespace Gtk3ProgressBarTesting

using namespace Gtk3ProgressBarTesting;

TEST_F(Gtk3ProgressBarTest, AHalfFilledBarAndAPulsingOne)
{
	SW_GTK3_REQUIRE_DISPLAY();
	ASSERT_TRUE(openWindow());
	IPtr<Gtk3ProgressBar> bar = owned(new Gtk3ProgressBar);
	void* tag = nullptr;
	ASSERT_EQ(bar->queryInterface(IControlNoKeyboardFocusTag::iid, &tag), ResultOk);
	// A successful query hands out a reference, which is given back here; otherwise the bar would
	// outlive the test.
	static_cast<FUnknown*>(tag)->release();
	EXPECT_FALSE(gtk_widget_get_can_focus(bar->getWidget()));
	ASSERT_NE(embed(bar, {{20, 20}, {300, 20}}), nullptr);
	bar->setValue(0.5);
	double value = 0;
	bar->getValue(value);
	EXPECT_EQ(value, 0.5);
	shot("progress-half");
	GtkAllocation area;
	gtk_widget_get_allocation(bar->getWidget(), &area);
	// Filled on the left half, empty on the right.
	bool filled = false;
	bool empty = true;
	for(int y = 0; y < area.height; y++)
	{
		// The drawn bar can be thinner than the widget, so both columns are searched over the full
		// height. One hit is enough for the filled side, at a quarter of the width, while a single
		// hit spoils the empty side, at three quarters.
		filled = filled || isFill(pixelOf(bar->getWidget(), area.width / 4, y));
		empty = empty && !isFill(pixelOf(bar->getWidget(), area.width * 3 / 4, y));
	}
	EXPECT_TRUE(filled);
	EXPECT_TRUE(empty);

	struct Case
	{
		double given;
		double kept;
	};
	// Values are held between 0 and 1. NaN fails every comparison and so needs its own care; it
	// becomes 0. The last row shows that an ordinary value still passes unchanged after it.
	const Case cases[] = {{2.0, 1.0}, {-1.0, 0.0}, {std::numeric_limits<double>::quiet_NaN(), 0.0}, {0.25, 0.25}};
	for(const Case& test : cases)
	{
		bar->setValue(test.given);
		bar->getValue(value);
		EXPECT_EQ(value, test.kept) << test.given;
	}

	// Starts at a value that is neither mode, so the check cannot pass unless getMode writes to
	// it.
	int32 mode = -1;
	bar->setMode(kIndeterminate);
	bar->getMode(mode);
	EXPECT_EQ(mode, kIndeterminate);
	EXPECT_TRUE(bar->isPulsing());
	Gtk3Testing::pumpFor(milliseconds(450));
	// Three pulses within 450 ms means one at least about every 150 ms.
	EXPECT_GE(bar->getPulseCount(), 3);
	shot("progress-pulsing");
	// Off screen it rests; back on screen it pulses again.
	gtk_widget_hide(bar->getWidget());
	// Read straight after hiding, with no events pumped in between, so the pulsing has to stop
	// within the hide call itself.
	EXPECT_FALSE(bar->isPulsing());
	gtk_widget_show(bar->getWidget());
	EXPECT_TRUE(bar->isPulsing());
	// Any mode but 1 is determinate.
	bar->setMode(2);
	bar->getMode(mode);
	EXPECT_EQ(mode, kDeterminate);
	EXPECT_FALSE(bar->isPulsing());

	PlugViewRect optimal;
	EXPECT_EQ(bar->getOptimalSize(optimal), ResultOk);
	EXPECT_GT(optimal.bottom, 0);
	// A press does not focus it.
	clickAt(bar->getWidget(), 30, 10);
	EXPECT_FALSE(bar->isFocused());
}

// The adjustment counts from 0: value is position - minimum, page is the visible amount, and upper
// is maximum - minimum + visible. GTK stops the value at upper - page, so without the added page
// the maximum could not be reached. The row -50 to 50 with 10 visible gives upper 110 and page 10.
TEST_F(Gtk3ProgressBarTest, TheScrollRangeBecomesTheAdjustment)
{
	SW_GTK3_REQUIRE_DISPLAY();
	IPtr<Gtk3ScrollBar> bar = owned(new Gtk3ScrollBar(kVertical));
	IPtr<RecordingScrollListener> listener = owned(new RecordingScrollListener);
	bar->setListener(listener);
	GtkAdjustment* adjustment = gtk_range_get_adjustment(GTK_RANGE(bar->getWidget()));
	struct Case
	{
		int32 minimum;
		int32 maximum;
		int32 visible;
		int32 position;
		bool enabled;
		double value;
		double upper;
		double page;
	};
	// The order of the rows matters. A disabled bar keeps the adjustment it had, so both disabled
	// rows expect the 30, 100, 0 of the row before them. In the last row 0 - INT32_MIN is
	// 2147483648, which does not fit an int32, so the difference has to be taken in a wider type;
	// a double holds these numbers exactly.
	const Case cases[] = {
	    {0, 100, 20, 50, true, 50, 120, 20},
	    // A negative visible amount counts as none.
	    {0, 100, -1, 30, true, 30, 100, 0},
	    // Equal ends: disabled, the knob stays.
	    {10, 10, 5, 10, false, 30, 100, 0},
	    // Reversed ends: disabled as well.
	    {50, 10, 5, 20, false, 30, 100, 0},
	    {-50, 50, 10, -50, true, 0, 110, 10},
	    // The whole 32-bit range: no overflow.
	    {INT32_MIN, INT32_MAX, 10, 0, true, 2147483648.0, 4294967305.0, 10},
	};
	for(const Case& test : cases)
	{
		bar->setScrollRange(test.minimum, test.maximum, test.visible, test.position);
		EXPECT_EQ(bar->isEnabled(), test.enabled) << test.minimum << " " << test.maximum;
		EXPECT_EQ(gtk_adjustment_get_value(adjustment), test.value) << test.minimum << " " << test.maximum;
		EXPECT_EQ(gtk_adjustment_get_upper(adjustment), test.upper) << test.minimum << " " << test.maximum;
		EXPECT_EQ(gtk_adjustment_get_page_size(adjustment), test.page) << test.minimum << " " << test.maximum;
		EXPECT_EQ(gtk_adjustment_get_lower(adjustment), 0);
	}
	// The toolkit's ranges tell nobody.
	EXPECT_TRUE(listener->heard.lines.empty());

	bar->setScrollRange(0, 100, 20, 0);
	struct Thumb
	{
		double fraction;
		int32 position;
	};
	// The value is rounded and then kept within the range: 33.3 gives 33, 33.5 gives 34, 150 gives
	// 100 and -20 gives 0.
	const Thumb thumbs[] = {{0.333, 33}, {0.335, 34}, {0.0, 0}, {1.0, 100}, {1.5, 100}, {-0.2, 0}};
	for(const Thumb& test : thumbs)
		EXPECT_EQ(bar->thumbPosition(test.fraction * 100), test.position) << test.fraction;
	bar->setScrollRange(-10, 10, 2, 0);
	// The minimum is added back after rounding: 10.5 becomes 11, and -10 + 11 is 1.
	EXPECT_EQ(bar->thumbPosition(10.5), 1);
}

TEST_F(Gtk3ProgressBarTest, ClicksAndDragsOnTheScrollBarGiveGesturesAndLeaveItToTheToolkit)
{
	SW_GTK3_REQUIRE_DISPLAY();
	ASSERT_TRUE(openWindow());
	// Arrows at both ends, and a press in the trough pages (as the toolkit's own bars do).
	g_object_set(gtk_settings_get_default(), "gtk-primary-button-warps-slider", false, nullptr);
	IPtr<Gtk3ScrollBar> bar = owned(new Gtk3ScrollBar(kHorizontal));
	GtkCssProvider* arrows = gtk_css_provider_new();
	gtk_css_provider_load_from_data(
	    arrows, "scrollbar { -GtkScrollbar-has-backward-stepper: true; -GtkScrollbar-has-forward-stepper: true; }", -1, nullptr);
	// The style goes to this one widget's context, so other scroll bars keep the theme's look.
	gtk_style_context_add_provider(gtk_widget_get_style_context(bar->getWidget()), GTK_STYLE_PROVIDER(arrows),
	                               GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
	IPtr<RecordingScrollListener> listener = owned(new RecordingScrollListener);
	bar->setListener(listener);
	// With 20 visible the adjustment runs to 120 and the knob covers 50 to 70, which puts its
	// middle at the middle of the trough. That leaves room to click on both sides.
	bar->setScrollRange(0, 100, 20, 50);
	ASSERT_NE(embed(bar, {{20, 100}, {300, 16}}), nullptr);
	shot("scroll-bar");
	GtkAdjustment* adjustment = gtk_range_get_adjustment(GTK_RANGE(bar->getWidget()));
	GtkAllocation area;
	gtk_widget_get_allocation(bar->getWidget(), &area);
	const int middle = area.height / 2;

	// Every kind of scroll GTK reports, as the arrows, keys and wheel give them.
	struct Scroll
	{
		GtkScrollType scroll;
		double value;
		const char* heard;
	};
	// Steps, pages and ends report their gesture with position 0, whatever value GTK suggests; the
	// listener's side works out the new position. A jump alone carries one: 33.5 is rounded and
	// heard as "1 34".
	const Scroll scrolls[] = {{GTK_SCROLL_STEP_BACKWARD, 49, "2 0"}, {GTK_SCROLL_STEP_LEFT, 49, "2 0"},
	                          {GTK_SCROLL_STEP_FORWARD, 51, "3 0"},  {GTK_SCROLL_STEP_DOWN, 51, "3 0"},
	                          {GTK_SCROLL_PAGE_UP, 30, "4 0"},       {GTK_SCROLL_PAGE_RIGHT, 70, "5 0"},
	                          {GTK_SCROLL_START, 0, "6 0"},          {GTK_SCROLL_END, 100, "7 0"},
	                          {GTK_SCROLL_JUMP, 33.5, "1 34"}};
	for(const Scroll& test : scrolls)
	{
		gboolean handled = false;
		g_signal_emit_by_name(bar->getWidget(), "change-value", test.scroll, test.value, &handled);
		// A handled signal keeps GTK from applying the value itself, which is why the adjustment
		// still reads 50 after the clicks below.
		EXPECT_TRUE(handled);
		EXPECT_EQ(listener->heard.last(), test.heard);
	}
	// Clicks in the trough page, as the user gives them.
	clickAt(bar->getWidget(), 40, middle);
	EXPECT_EQ(listener->heard.last(), "4 0");
	clickAt(bar->getWidget(), area.width - 40, middle);
	EXPECT_EQ(listener->heard.last(), "5 0");
	// GTK did not move the bar: the toolkit does that.
	EXPECT_EQ(gtk_adjustment_get_value(adjustment), 50);

	GdkRectangle slider;
	// GTK returns the slider's start and end, not its length. The width field therefore holds the
	// end here, and half the sum of the two is the middle of the knob.
	gtk_range_get_slider_range(GTK_RANGE(bar->getWidget()), &slider.x, &slider.width);
	const int knob = (slider.x + slider.width) / 2;
	dragIn(bar->getWidget(), knob, middle, knob + 60, middle);
	ASSERT_FALSE(listener->heard.lines.empty());
	const std::string& dragged = listener->heard.last();
	// The number starts after the gesture and the space. Dragging 60 pixels to the right must give
	// a position above the 50 it began at.
	EXPECT_EQ(dragged.substr(0, 2), "1 ");
	EXPECT_GT(std::stoi(dragged.substr(2)), 50);
	EXPECT_EQ(listener->heard.count("begin") + listener->heard.count("end"), 0);

	// Without a listener the bar moves as GTK moves it.
	bar->setListener(nullptr);
	clickAt(bar->getWidget(), area.width - 40, middle);
	EXPECT_GT(gtk_adjustment_get_value(adjustment), 50);
	// The setting belongs to the default GtkSettings that other widgets in the process share, so
	// it is switched back on.
	g_object_set(gtk_settings_get_default(), "gtk-primary-button-warps-slider", true, nullptr);
	// Gives back the reference from gtk_css_provider_new; the style context holds its own.
	g_object_unref(arrows);
}

} // namespace Quillmark::UI::Platform::Gtk3
