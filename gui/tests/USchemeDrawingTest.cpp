#include "gui/tests/ViewTestSupport.h"

#include "gui/view/UScheme.h"

using namespace Quillmark;
using namespace Quillmark::ViewTesting;

namespace {

// A scheme with its defaults, drawing into a fresh 100 × 40 offscreen cleared to black.
class SchemeDrawingTest : public ::testing::Test
{
protected:
	SchemeDrawingTest() : bitmap(100, 40, 0, 1.0), device(Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(&bitmap)))
	{
		scheme = owned(new UScheme);
		scheme->resetToDefaults();
		device->setBrush(GTK::Brush(GTK::Color(0xFF000000u)));
		device->fillRect(Rect(0, 0, 100, 40));
	}
	uint32 at(int32 x, int32 y) { return pixelOf(bitmap, x, y); }
	uint32 colour(int32 index) { return scheme->getColor(index).getColor().toARGB(); }

	GTK::Bitmap bitmap;
	Core::ReferencePtr<GTK::Offscreen> device;
	IPtr<UScheme> scheme;
};

constexpr int32 kFrameTopColour = 7, kFrameBottomColour = 8, kDataFieldBackColour = 12, kWindowBackColour = 17,
                kProgressColour = 39;

TEST_F(SchemeDrawingTest, UnknownPartsDrawNothing)
{
	for(int32 code : {19, -11, -8})
		EXPECT_TRUE(scheme->drawPart(*device, Rect(0, 0, 100, 40), code, u"x"));
	EXPECT_EQ(at(50, 20), 0xFF000000u);
	// The rounded parts take the radius on top of the stack, 0 without one.
	EXPECT_EQ(UScheme::getFrameRadius(), 0);
	UScheme::pushFrameRadius(4);
	EXPECT_EQ(UScheme::getFrameRadius(), 4);
	UScheme::popFrameRadius();
	UScheme::popFrameRadius();
	EXPECT_EQ(UScheme::getFrameRadius(), 0);
}

TEST_F(SchemeDrawingTest, SeparatorsFollowTheLongerSide)
{
	scheme->drawPart(*device, Rect(10, 5, 12, 25), 17, nullptr);
	EXPECT_EQ(at(10, 15), colour(kFrameTopColour));
	EXPECT_EQ(at(11, 15), colour(kFrameBottomColour));
	scheme->drawSeparator(*device, Rect(30, 10, 50, 12));
	EXPECT_EQ(at(40, 10), colour(kFrameTopColour));
	EXPECT_EQ(at(40, 11), colour(kFrameBottomColour));
	scheme->drawSeparator(*device, Rect(60, 10, 70, 20));
	EXPECT_EQ(at(65, 10), colour(kFrameTopColour));
	EXPECT_EQ(at(60, 15), 0xFF000000u) << "a square one is horizontal";
}

TEST_F(SchemeDrawingTest, FramesDrawTheirEdges)
{
	constexpr int32 kButtonTop2Colour = 4, kButtonBottomColour = 3;
	scheme->drawPart(*device, Rect(0, 0, 20, 20), 0, nullptr);
	EXPECT_EQ(at(0, 5), colour(kFrameBottomColour));
	EXPECT_EQ(at(5, 0), colour(kFrameBottomColour));
	EXPECT_EQ(at(5, 19), colour(kFrameTopColour));
	EXPECT_EQ(at(19, 5), colour(kFrameTopColour));
	EXPECT_EQ(at(5, 18), colour(kFrameBottomColour)) << "inner bottom line";

	// The notch leaves the bottom-right corner free for a scroll-bar corner (15 pixels).
	scheme->drawWorkAreaFrame(*device, Rect(50, 0, 90, 40), true);
	EXPECT_EQ(at(60, 39), colour(kFrameTopColour));
	EXPECT_EQ(at(80, 39), 0xFF000000u);
	EXPECT_EQ(at(74, 30), colour(kFrameTopColour));
	EXPECT_EQ(at(80, 24), colour(kFrameTopColour));

	// A bevel takes its right and bottom edges as the last pixels.
	scheme->drawBevel(*device, Rect(25, 0, 35, 10), false);
	EXPECT_EQ(at(25, 5), colour(kButtonTop2Colour));
	EXPECT_EQ(at(35, 5), colour(kButtonBottomColour));
	EXPECT_EQ(at(30, 10), colour(kButtonBottomColour));
}

TEST_F(SchemeDrawingTest, ProgressBars)
{
	scheme->drawProgressBar(*device, Rect(0, 0, 100, 10), false, nullptr, 0.5f);
	EXPECT_EQ(at(49, 5), colour(kProgressColour));
	EXPECT_EQ(at(50, 5), colour(kDataFieldBackColour));
	scheme->drawProgressBar(*device, Rect(0, 20, 100, 30), false, nullptr, -1);
	EXPECT_EQ(at(10, 25), colour(kWindowBackColour));
	// A quarter of the width, entering from the left: at 0.5 it spans 37 to 62.
	scheme->drawProgressBar(*device, Rect(0, 30, 100, 40), true, nullptr, 0.5f);
	EXPECT_EQ(at(36, 35), colour(kDataFieldBackColour));
	EXPECT_EQ(at(37, 35), colour(kProgressColour));
	EXPECT_EQ(at(61, 35), colour(kProgressColour));
	EXPECT_EQ(at(62, 35), colour(kDataFieldBackColour));
}

TEST_F(SchemeDrawingTest, AHalfStateTickHasHalfTheAlpha)
{
	GTK::Color white(0xFFFFFFFFu), red(0xFFFF0000u);
	scheme->drawCheckBox(*device, Rect(0, 0, 20, 20), 1, white, white, red, 20);
	scheme->drawCheckBox(*device, Rect(40, 0, 60, 20), 2, white, white, red, 20);
	// The same spot of the tick: full red, then red at half alpha over white.
	uint32 full = 0, half = 0;
	for(int32 y = 0; y < 20 && !full; y++)
		for(int32 x = 0; x < 20 && !full; x++)
			if(at(x, y) == 0xFFFF0000u)
			{
				full = at(x, y);
				half = at(x + 40, y);
			}
	EXPECT_EQ(full, 0xFFFF0000u);
	EXPECT_NEAR(int32((half >> 8) & 0xFF), 0x80, 2) << std::hex << half;
	EXPECT_EQ((half >> 16) & 0xFF, 0xFFu);
}

TEST_F(SchemeDrawingTest, TheDownArrowIsWidestOnItsUpperRow)
{
	device->setPen(GTK::Pen(GTK::Color(0xFFFFFFFFu), 1, false));
	scheme->drawPart(*device, Rect(0, 0, 10, 10), 18, nullptr);
	auto litInRow = [this](int32 y) {
		int32 count = 0;
		for(int32 x = 0; x < 10; x++)
			count += (at(x, y) & 0xFF) > 0x40;
		return count;
	};
	EXPECT_GT(litInRow(4), litInRow(5));
	EXPECT_GT(litInRow(5), litInRow(6));
	EXPECT_EQ(litInRow(8), 0);
}

} // namespace
