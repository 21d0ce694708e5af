// Line and rectangle batches: one device call per flush, growth, and the flush at their end.

#include "graphics/gtk/DrawBatch.h"
#include "graphics/tests/RecordingDrawDevice.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Quillmark::GTK {

namespace {

int32 countRecorded(const std::vector<std::string>& log, const std::string& prefix)
{
	// rfind with position 0 can match only at the start of the line. "createLines" therefore
	// counts calls of any size and "createLines 3" only those of three; when both give 1, there
	// was a single call.
	return int32(std::count_if(log.begin(), log.end(), [&](const std::string& line) { return line.rfind(prefix, 0) == 0; }));
}

} // namespace

TEST(DrawBatch, LinesGoOutInOneCallPerFlush)
{
	// Declared outside the block because the batch draws once more when it is destroyed, and its
	// device and log must still exist then.
	Testing::RecordedPhysicalDevice r;
	{
		LineBatch batch(*r.physical, Pen(Color(0xCC000000u), 1, false), 3);
		for(int32 i = 0; i < 3; i++)
			batch.addLine(i, 0, i, 10);
		EXPECT_TRUE(r.device.take().empty()) << "nothing is drawn before a flush";
		batch.flush();
		std::vector<std::string> log = r.device.take();
		EXPECT_EQ(countRecorded(log, "createLines"), 1);
		EXPECT_EQ(countRecorded(log, "createLines 3"), 1);
		EXPECT_EQ(countRecorded(log, "line "), 3);
		batch.flush();
		EXPECT_TRUE(r.device.take().empty()) << "an empty batch draws nothing";

		// A full batch flushes before it takes a fourth line; the rest goes at its end.
		for(int32 i = 0; i < 5; i++)
			batch.addLine(0, i, 10, i);
		log = r.device.take();
		EXPECT_EQ(countRecorded(log, "createLines 3"), 1);
		EXPECT_EQ(batch.count(), 2);
	}
	std::vector<std::string> log = r.device.take();
	EXPECT_EQ(countRecorded(log, "createLines"), 1);
	EXPECT_EQ(countRecorded(log, "createLines 2"), 1);
}

TEST(DrawBatch, RectanglesGrowPastTheirRoomAndFlushAtTheEnd)
{
	Testing::RecordedPhysicalDevice r;
	{
		RectBatch filled(*r.physical, Brush(Color(0x26FF0000u)), Pen(Color(0xCC000000u), 1, false));
		// Positions repeat after 90, and the 60 duplicates are kept: the batch doesn't merge equal
		// rectangles.
		for(int32 i = 0; i < 150; i++)
			filled.addRect(Rect(i % 90, 0, i % 90 + 5, 5));
		EXPECT_EQ(filled.count(), 150);
		EXPECT_TRUE(r.device.take().empty());
	}
	std::vector<std::string> log = r.device.take();
	// Filled first, then outlined: two calls of all 150.
	ASSERT_EQ(countRecorded(log, "createRects 150"), 2);
	auto firstFill = std::find_if(log.begin(), log.end(), [](const std::string& line) { return line.rfind("rect ", 0) == 0; });
	ASSERT_NE(firstFill, log.end());
	// The last character of a "rect" line is the draw mode, 2 for a fill and 1 for a stroke.
	EXPECT_EQ(firstFill->back(), '2') << "the first rectangles are filled: " << *firstFill;
	auto lastRect = std::find_if(log.rbegin(), log.rend(), [](const std::string& line) { return line.rfind("rect ", 0) == 0; });
	EXPECT_EQ(lastRect->back(), '1') << "the outlines come last: " << *lastRect;

	{
		RectBatch outlined(*r.physical, Pen(Color(0xCCFFFFFFu), 1, false));
		outlined.addRect(Rect(1, 1, 4, 4));
	}
	log = r.device.take();
	EXPECT_EQ(countRecorded(log, "createRects 1"), 1);
	// The rectangle spans 1 to 4, and its outline runs half a unit inside that, from 1.5 to 3.5,
	// hence the size of 2. A line one unit wide then covers exactly 1 to 4.
	EXPECT_EQ(countRecorded(log, "rect 1.5,1.5,2,2 1"), 1);
	EXPECT_EQ(countRecorded(log, "stroke CCFFFFFF"), 1);
}

} // namespace Quillmark::GTK
