// The resize edges of a frameless window: corner boxes, the uneven bands outside the edges.

#include "gui/window/WindowBorderHitTest.h"

#include <gtest/gtest.h>

#include <climits>

namespace Quillmark {

TEST(WindowBorderHitTestTest, CornersEdgesAndBands)
{
	const struct
	{
		Point point;
		int32 edge;
	} cases[] = {
	    {{0, 0}, 3},     {{17, 5}, 3},     {{5, 17}, 3},     {{199, 0}, 6},   {{0, 99}, 9},
	    {{199, 99}, 12}, {{195, 95}, 12},  {{6, 6}, 0},      {{100, 50}, 0},  {{5, 50}, 1},
	    {{-5, 50}, 1},   {{-6, 50}, 0},    {{195, 50}, 4},   {{205, 50}, 4},  {{206, 50}, 0},
	    {{100, -5}, 2},  {{100, 5}, 2},    {{100, 95}, 8},   {{100, 105}, 8}, {{100, 106}, 0},
	    // The left and right bands ignore y.
	    {{0, 500}, 1},   {{200, -300}, 4},
	};
	for(const auto& entry : cases)
		EXPECT_EQ(windowBorderHitTest(200, 100, entry.point), entry.edge) << entry.point.x << "," << entry.point.y;
}

TEST(WindowBorderHitTestTest, ExtremeSizesDoNotOverflow)
{
	EXPECT_EQ(windowBorderHitTest(INT32_MAX, INT32_MAX, Point(INT32_MAX - 1, INT32_MAX - 1)), 12);
	EXPECT_EQ(windowBorderHitTest(INT32_MIN, INT32_MIN, Point(0, 0)), 3);
	EXPECT_EQ(windowBorderHitTest(0, 0, Point(INT32_MIN, INT32_MAX)), 0);
}

} // namespace Quillmark
