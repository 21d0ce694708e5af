#include "platform/gtk3/Gtk3FrameMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Quillmark::UI::Platform::Gtk3 {

namespace Gtk3FrameMathTesting {

const std::vector<MonitorArea> kTwoMonitors = {
    {{{0, 0}, {1920, 1080}}, {{0, 30}, {1920, 1050}}},
    {{{1920, 0}, {1280, 1024}}, {{1920, 0}, {1280, 1000}}},
};

} // namespace Gtk3FrameMathTesting

using namespace Gtk3FrameMathTesting;

TEST(Gtk3FrameMath, CornersStayOnAMonitorsWorkArea)
{
	struct Row
	{
		uint8 kind;
		double x;
		double y;
		int32 own;
		Geometry::Point expected;
	};
	const Row rows[] = {
	    {1, 100, 200, 0, {100, 200}},
	    // Inside the frame but above the work area: onto its top edge.
	    {1, 100, 5, 0, {100, 30}},
	    {1, 2000, 100, 0, {2000, 100}},
	    // On no monitor: onto the window's own monitor's area.
	    {1, -500, -500, 1, {1920, 0}},
	    {1, 9000, 9000, 0, {1920, 1080}},
	    // Without any monitor to go by the corner goes to the origin.
	    {2, -5, 7, -1, {0, 0}},
	    // Full-screen windows look for the monitor whose corner they have.
	    {5, 1920, 0, 0, {1920, 0}},
	    {5, 1900, 0, 1, {1920, 0}},
	    // Overlays go where they are asked.
	    {7, -50, -60, 0, {-50, -60}},
	};
	for(const Row& row : rows)
	{
		SCOPED_TRACE(testing::Message() << "kind " << int(row.kind) << " at " << row.x << ", " << row.y);
		std::vector<MonitorArea> monitors = row.own < 0 ? std::vector<MonitorArea>{} : kTwoMonitors;
		EXPECT_EQ(keepCornerOnScreen(row.kind, row.x, row.y, monitors, row.own), row.expected);
	}
}

TEST(Gtk3FrameMath, FramesThatAreNotFiniteAreRefusedAndEdgesSaturate)
{
	double x = std::nan("");
	double y = 0;
	double width = 10;
	double height = 10;
	EXPECT_FALSE(sanitizeFrame(x, y, width, height));
	x = 3e9;
	y = -3e9;
	width = 5e9;
	height = -4;
	ASSERT_TRUE(sanitizeFrame(x, y, width, height));
	EXPECT_EQ(x, double(std::numeric_limits<int32>::max()));
	EXPECT_EQ(y, double(std::numeric_limits<int32>::min()));
	EXPECT_EQ(width, 0);
	EXPECT_EQ(height, 0);
	x = 2e9;
	y = 0;
	width = 1e9;
	height = 1;
	ASSERT_TRUE(sanitizeFrame(x, y, width, height));
	EXPECT_EQ(x + width, double(std::numeric_limits<int32>::max()));
}

TEST(Gtk3FrameMath, ZoomsGoToTheStandardFrameAndComeBack)
{
	// Narrowed to the maximum size on the axes that exceed it, at the current corner.
	const Geometry::Rect zoomed = standardFrame({{0, 30}, {1920, 1050}}, {300, 200}, true, {800, 5000});
	EXPECT_EQ(zoomed, (Geometry::Rect{{300, 30}, {800, 1050}}));
	EXPECT_EQ(standardFrame({{0, 30}, {1920, 1050}}, {300, 200}, false, {800, 600}),
	          (Geometry::Rect{{0, 30}, {1920, 1050}}));

	const Geometry::Rect area{{0, 30}, {1920, 1050}};
	OwnZoomState state;
	// Made at the full area: it is zoomed, and comes back to the area inset by 20.
	checkZoomState(state, area, area);
	EXPECT_TRUE(state.zoomed);
	EXPECT_EQ(toggleZoom(state, area, area), (Geometry::Rect{{20, 50}, {1880, 1010}}));
	EXPECT_FALSE(state.zoomed);
	const Geometry::Rect small{{100, 100}, {400, 300}};
	EXPECT_EQ(toggleZoom(state, small, area), area);
	EXPECT_EQ(toggleZoom(state, area, area), small);
}

TEST(Gtk3FrameMath, BackBuffersHaveWholePixelsUpToTheLimit)
{
	int32 width = 0;
	int32 height = 0;
	ASSERT_TRUE(backBufferPixelSize({100.5, 20}, 2, width, height));
	EXPECT_EQ(width, 201);
	EXPECT_EQ(height, 40);
	EXPECT_TRUE(backBufferPixelSize({32767, 1}, 1, width, height));
	// Beyond it the view draws directly.
	EXPECT_FALSE(backBufferPixelSize({16384, 10}, 2, width, height));
	EXPECT_FALSE(backBufferPixelSize({0, 10}, 1, width, height));
	EXPECT_FALSE(backBufferPixelSize({std::nan(""), 10}, 1, width, height));
	EXPECT_EQ(toBacking({{1, 2}, {3, 4}}, 2), (Geometry::Rect{{2, 4}, {6, 8}}));
	EXPECT_EQ(fromBacking({{2, 4}, {6, 8}}, std::nan("")), (Geometry::Rect{{2, 4}, {6, 8}}));
}

} // namespace Quillmark::UI::Platform::Gtk3
