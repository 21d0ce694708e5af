#include "gui/tests/ViewTestSupport.h"
#include "gui/views/UOverlayView.h"

namespace Quillmark::ViewTesting {

class OverlayViewTest : public ViewTest
{
};

// The owner's draw function paints the overlay; without one nothing is painted.
TEST_F(OverlayViewTest, TheDrawFunctionPaintsTheOverlay)
{
	auto* overlay = new UOverlayView(Rect(10, 10, 60, 40));
	window->addView(overlay);
	int32 calls = 0;
	overlay->setDrawFunc([&calls](UOverlayView* self, GTK::PortDevice& port, const Rect&) {
		calls++;
		port.setBrush(GTK::Brush(GTK::Color(0xFFFF0000u)));
		port.fillRect(self->getClientBounds());
	});
	GTK::Bitmap painted(300, 200, 0, 1.0);
	renderWindow(*window, painted);
	EXPECT_EQ(calls, 1);
	EXPECT_EQ(pixelOf(painted, 30, 20), 0xFFFF0000u);
	EXPECT_NE(pixelOf(painted, 70, 20), 0xFFFF0000u);

	overlay->setDrawFunc({});
	GTK::Bitmap cleared(300, 200, 0, 1.0);
	renderWindow(*window, cleared);
	EXPECT_EQ(calls, 1);
	EXPECT_NE(pixelOf(cleared, 30, 20), 0xFFFF0000u);
}

// The draw function gets the area with its edges truncated; a draw-data function wins over it.
TEST_F(OverlayViewTest, DrawCallbacksGetTheAreaTruncatedAndTheDrawDataFunctionWins)
{
	auto* overlay = new UOverlayView(Rect(10, 10, 60, 40));
	window->addView(overlay);
	std::vector<Rect> areas;
	overlay->setDrawFunc([&areas](UOverlayView*, GTK::PortDevice&, const Rect& rect) { areas.push_back(rect); });
	UI::IDrawable* face = overlay->getDrawable();
	EXPECT_EQ(face, overlay->getDrawable());
	UI::ViewDrawData data;
	data.updateRect = {{10.7, 5.2}, {20.6, 3.9}};
	face->draw(data);
	ASSERT_EQ(areas.size(), 1u);
	EXPECT_EQ(areas[0], Rect(10, 5, 31, 9));

	int32 dataCalls = 0;
	overlay->setDrawDataFunc([&dataCalls](UOverlayView*, const UI::ViewDrawData& given) {
		dataCalls++;
		EXPECT_DOUBLE_EQ(given.updateRect.origin.x, 10.7);
	});
	face->draw(data);
	EXPECT_EQ(dataCalls, 1);
	EXPECT_EQ(areas.size(), 1u);
	// Cleared again, the draw function takes over once more.
	overlay->setDrawDataFunc({});
	face->draw(data);
	EXPECT_EQ(areas.size(), 2u);
}

TEST(OverlayViewLevelTest, LevelCodesMapToStackingValues)
{
	const std::pair<int32, int32> cases[] = {{0, 0}, {1, 10}, {2, 100}, {3, 1000}, {4, 10000}, {5, 0}, {-1, 0}};
	for(auto [code, value] : cases)
		EXPECT_EQ(UOverlayView::mapWindowLevel(code), value) << code;
	UOverlayView overlay(Rect(0, 0, 10, 10));
	overlay.setWindowLevel(3);
	EXPECT_EQ(overlay.getWindowLevel(), 3);
	EXPECT_EQ(overlay.getPlatformLevel(), 1000);
}

} // namespace Quillmark::ViewTesting
