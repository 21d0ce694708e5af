/*
 * Runs the desktop against a headless platform with a made-up monitor layout and checks the
 * rectangles and marks it derives from it. The controller moves the mouse or swaps the monitors,
 * and the next desktop call has to reflect that. Fitting works on a monitor's work area, whereas
 * centring uses the whole display as long as there are several monitors.
 */
#include "platform/headless/tests/HeadlessTestSupport.h"

namespace Quillmark::HeadlessTesting {
namespace {

// Two monitors side by side: the first with a menu bar of 25 above its work area.
class DesktopScreensTest : public HeadlessTest
{
protected:
	UI::Platform::Headless::Options options() override
	{
		UI::Platform::Headless::Options result = testOptions();
		// Each monitor is a pair of origin and size: first the whole display, then its work area.
		// Together they span x from 0 to 3200.
		result.monitors = {{{{0, 0}, {1920, 1080}}, {{0, 25}, {1920, 1055}}},
		                   {{{1920, 0}, {1280, 1024}}, {{1920, 0}, {1280, 1024}}}};
		return result;
	}
};

TEST_F(DesktopScreensTest, RectanglesAreFittedIntoTheMonitorUnderTheMouse)
{
	struct Case
	{
		const char* what;
		Geometry::Point mouse;
		Rect from;
		Rect to;
	};
	// Fitting keeps 8 units clear of the work area's edges. On the second monitor the right limit
	// is 3200 - 8 = 3192, so a width of 200 starts at 2992; on the first the top limit is 25 + 8 =
	// 33.
	const Case cases[] = {
	    {"over the right edge of the second monitor", {2500, 500}, {3100, 900, 3300, 1000}, {2992, 900, 3192, 1000}},
	    {"above and left of the first one's work area", {100, 100}, {-50, 0, 150, 100}, {8, 33, 208, 133}},
	    {"wider than the monitor: the left edge wins", {100, 100}, {0, 40, 3000, 140}, {8, 40, 3008, 140}},
	    {"inside already", {100, 100}, {500, 500, 700, 600}, {500, 500, 700, 600}},
	    {"the mouse on no monitor: the main one", {5000, 5000}, {3100, 900, 3300, 1000}, {1712, 900, 1912, 1000}},
	    {"edges near int32 do not wrap", {100, 100}, {2147483000, 0, 2147483600, 100}, {1312, 33, 1912, 133}},
	};
	for(const Case& each : cases)
	{
		SCOPED_TRACE(each.what);
		controller->setMousePosition(each.mouse);
		Rect rect = each.from;
		desktop->placeOnMouseMonitor(rect);
		EXPECT_EQ(rect, each.to);
	}
}

TEST_F(DesktopScreensTest, RectanglesAreCentredOnTheMouseMonitor)
{
	controller->setMousePosition({2500, 500});
	Rect rect(0, 0, 200, 100);
	desktop->centerOnMouseMonitor(rect);
	EXPECT_EQ(rect, Rect(2460, 462, 2660, 562)) << "on the whole display of the second monitor";

	controller->setMousePosition({100, 100});
	rect = Rect(0, 0, 2001, 100);
	desktop->centerOnMouseMonitor(rect);
	// (1920 - 2001) / 2 is -40.5 and becomes -40.
	EXPECT_EQ(rect, Rect(-40, 490, 1961, 590)) << "half the difference, truncated towards zero";

	// With one monitor the main work area is used.
	controller->setMonitors({{{{0, 0}, {1920, 1080}}, {{0, 25}, {1920, 1055}}}});
	rect = Rect(0, 0, 200, 100);
	desktop->centerOnMouseMonitor(rect);
	// The top is 25 + (1055 - 100) / 2 = 502, so the menu bar now counts.
	EXPECT_EQ(rect, Rect(860, 502, 1060, 602));
	EXPECT_EQ(desktop->getMainWorkArea(), Rect(0, 25, 1920, 1080));
}

TEST_F(DesktopScreensTest, TheRestoringMarkDefersMaximizing)
{
	EXPECT_FALSE(desktop->defersMaximizing());
	desktop->setRestoring(true);
	EXPECT_TRUE(desktop->isRestoring());
	EXPECT_TRUE(desktop->defersMaximizing());
	desktop->setRestoring(false);
	EXPECT_FALSE(desktop->defersMaximizing());
}

TEST_F(DesktopScreensTest, TheDesktopSpansAllMonitors)
{
	// Made after the platform, the desktop knows the monitors from the start.
	EXPECT_EQ(desktop->getFrameRect(), Rect(0, 0, 3200, 1080));
	EXPECT_EQ(desktop->getClientRect(), Rect(0, 0, 3200, 1080));

	// A monitor left of the first one: the rectangle starts at its left edge, the client at 0.
	controller->setMonitors({{{{-1280, 100}, {1280, 1024}}, {{-1280, 100}, {1280, 1024}}},
	                         {{{0, 0}, {1920, 1080}}, {{0, 25}, {1920, 1055}}}});
	// The union reaches from -1280 to 1920 and down to 100 + 1024 = 1124.
	EXPECT_EQ(desktop->getBounds(), Rect(-1280, 0, 1920, 1124));
	EXPECT_EQ(desktop->getClientRect(), Rect(0, 0, 3200, 1124));
}

} // namespace
} // namespace Quillmark::HeadlessTesting
