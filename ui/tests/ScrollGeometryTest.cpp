/*
 * Tests the geometry behind repainting and scrolling: keeping a short list of dirty rectangles,
 * moving that list along with pending scrolls, and turning a scroll into whole pixels plus the
 * areas it uncovers. Results are compared as vectors in list order, so a change in the order of
 * merging or of the strips fails a test even if the same area is covered.
 */
#include "ui/platform/ScrollGeometry.h"

#include <gtest/gtest.h>

#include <limits>

namespace Quillmark::UI::Platform {
namespace {

using Geometry::Rect;

// Takes an origin and a size, not two corners: box(10, 0, 10, 10) spans x from 10 to 20.
Rect box(double x, double y, double width, double height)
{
	return {{x, y}, {width, height}};
}

std::vector<Rect> contents(const DirtyRects& list)
{
	std::vector<Rect> rects;
	for(uint32 index = 0; index < list.count(); index++)
		rects.push_back(list.at(index));
	return rects;
}

struct MergeCase
{
	const char* name;
	std::vector<Rect> listed;
	Rect added;
	// True when the call changed the list; covered, empty and not finite rectangles answer false.
	bool answer;
	std::vector<Rect> after;
};

TEST(ScrollGeometryTest, AddingMergesWhereTheUnionWastesNoArea)
{
	constexpr double nan = std::numeric_limits<double>::quiet_NaN();
	// Two rectangles are joined when their union costs no more than it saves. The neighbours have
	// 100 + 100 of area and a union of 200, so they join. The overlapping pair covers 175, but its
	// union is 15 by 15 = 225, so 50 would be wasted for an overlap of 25 and both stay.
	const MergeCase cases[] = {
	    {"neighbours form one rectangle", {box(10, 0, 10, 10)}, box(0, 0, 10, 10), true, {box(0, 0, 20, 10)}},
	    {"overlap smaller than the waste stays apart",
	     {box(5, 5, 10, 10)},
	     box(0, 0, 10, 10),
	     true,
	     {box(5, 5, 10, 10), box(0, 0, 10, 10)}},
	    {"a covering rectangle replaces both", {box(0, 0, 5, 5), box(20, 20, 5, 5)}, box(0, 0, 30, 30), true, {box(0, 0, 30, 30)}},
	    {"a covered rectangle changes nothing", {box(0, 0, 30, 30)}, box(5, 5, 5, 5), false, {box(0, 0, 30, 30)}},
	    {"an equal rectangle changes nothing", {box(1, 2, 3, 4)}, box(1, 2, 3, 4), false, {box(1, 2, 3, 4)}},
	    {"zero height changes nothing", {box(0, 0, 5, 5)}, box(0, 0, 10, 0), false, {box(0, 0, 5, 5)}},
	    {"not finite is refused", {box(0, 0, 5, 5)}, box(nan, 0, 10, 10), false, {box(0, 0, 5, 5)}},
	    {"a merge that reaches a third merges again",
	     {box(0, 0, 10, 10), box(20, 0, 10, 10)},
	     box(10, 0, 10, 10),
	     true,
	     {box(0, 0, 30, 10)}},
	};
	for(const MergeCase& test : cases)
	{
		SCOPED_TRACE(test.name);
		DirtyRects list;
		for(const Rect& rect : test.listed)
			list.add(rect);
		EXPECT_EQ(addRectMerged(list, test.added), test.answer);
		EXPECT_EQ(contents(list), test.after);
	}
}

TEST(ScrollGeometryTest, ABurstOfScatteredAreasCollapsesIntoItsBoundsBeyondTheCap)
{
	DirtyRects list;
	// The boxes stand 20 apart in alternating rows, so a union of two neighbours would be 25 by 25
	// for only 50 of dirty area, and each keeps its own entry.
	for(int32 index = 0; index < int32(kMaxDirtyRects); index++)
		EXPECT_TRUE(addRectMerged(list, box(index * 20.0, (index % 2) * 20.0, 5, 5)));
	EXPECT_EQ(list.count(), kMaxDirtyRects);
	// One rectangle beyond the cap replaces the whole list by its bounds. The width ends at the
	// last box of the loop, the height at 100 + 5.
	EXPECT_TRUE(addRectMerged(list, box(0, 100, 5, 5)));
	ASSERT_EQ(list.count(), 1u);
	EXPECT_EQ(list.at(0), box(0, 0, (kMaxDirtyRects - 1) * 20.0 + 5, 105));
	// Later areas inside the bounds add nothing; the list stays short.
	for(int32 index = 0; index < 1000; index++)
		addRectMerged(list, box(index % 100, 7, 1, 1));
	EXPECT_EQ(list.count(), 1u);
}

TEST(ScrollGeometryTest, ScrollsMovePendingAreasAndUncoverStrips)
{
	DirtyRects list;
	list.add(box(10, 10, 10, 10)); // inside the scrolled area
	list.add(box(90, 10, 20, 10)); // straddles its right edge
	list.add(box(200, 200, 5, 5)); // elsewhere
	std::vector<PendingScroll> scrolls;
	std::vector<Rect> strips;
	auto record = [&strips](const Rect& rect) { strips.push_back(rect); };
	Rect area = box(0, 0, 100, 100);

	// The first rectangle moves up from y 10 to 0. Of the second, the part inside the area moves
	// to y 0 and the part right of x 100 stays at y 10, so one rectangle of height 20 covers both.
	recordScroll(scrolls, list, record, {0, -10}, area);
	EXPECT_EQ(contents(list), (std::vector<Rect>{box(10, 0, 10, 10), box(90, 0, 20, 20), box(200, 200, 5, 5)}));
	EXPECT_EQ(list.getBounds(), box(10, 0, 195, 205));

	strips.clear();
	// A second scroll of the same area is added to the pending one instead of queued: -10 and -10
	// give -20, and the strip is the bottom 20 for the whole distance.
	recordScroll(scrolls, list, record, {0, -10}, area);
	ASSERT_EQ(scrolls.size(), 1u);
	EXPECT_EQ(scrolls[0].offset, (Geometry::Point{0, -20}));
	EXPECT_EQ(strips, (std::vector<Rect>{box(0, 80, 100, 20)}));

	// A move out of the area leaves nothing of a rectangle inside it.
	DirtyRects gone;
	gone.add(box(10, 10, 10, 10));
	// The rectangle would land at y -40, outside the area, so it is dropped, and the bounds must
	// become empty with it.
	shiftDirtyRects(gone, {0, -50}, box(0, 0, 100, 30));
	EXPECT_EQ(gone.count(), 0u);
	EXPECT_EQ(gone.getBounds(), Rect{});
}

TEST(ScrollGeometryTest, HostileScrollsMoveNothingAndExposeTheWholeArea)
{
	constexpr double inf = std::numeric_limits<double>::infinity();
	DirtyRects list;
	list.add(box(10, 10, 10, 10));
	std::vector<PendingScroll> scrolls;
	std::vector<Rect> strips;
	recordScroll(scrolls, list, [&strips](const Rect& rect) { strips.push_back(rect); }, {inf, 0}, box(0, 0, 50, 50));
	EXPECT_TRUE(scrolls.empty());
	EXPECT_EQ(strips, (std::vector<Rect>{box(0, 0, 50, 50)}));
	EXPECT_EQ(contents(list), (std::vector<Rect>{box(0, 0, 50, 50)}));

	// One infinite axis cancels the other as well: the 3 is not applied and the whole area is
	// repainted.
	PixelScrollInfo info = computePixelScroll({inf, 3}, 1, box(0, 0, 10, 10));
	EXPECT_EQ(info.offset, (Geometry::Point{0, 0}));
	EXPECT_EQ(info.exposed, (std::vector<Rect>{box(0, 0, 10, 10)}));
	// A factor that is NaN or zero gives no pixels at all, so here nothing is exposed, unlike with
	// an infinite offset.
	EXPECT_TRUE(computePixelScroll({1, 1}, std::nan(""), box(0, 0, 10, 10)).exposed.empty());
	EXPECT_TRUE(computePixelScroll({1, 1}, 0, box(0, 0, 10, 10)).exposed.empty());
}

TEST(ScrollGeometryTest, PixelScrollsRoundToWholePixels)
{
	PixelScrollInfo small = computePixelScroll({0, 0.2}, 2, box(0.25, 0, 10, 10));
	EXPECT_EQ(small.offset, (Geometry::Point{0, 0}));
	EXPECT_TRUE(small.exposed.empty());

	// The area runs from 0.5 to 10.5, and only the pixels 1 to 10 lie wholly inside and can be
	// moved. The move by 3 uncovers x 1 to 4; the partly covered pixels at both edges are exposed
	// too.
	PixelScrollInfo info = computePixelScroll({3, 0}, 1, box(0.5, 0, 10, 10));
	EXPECT_EQ(info.area, box(1, 0, 9, 10));
	EXPECT_EQ(info.offset, (Geometry::Point{3, 0}));
	EXPECT_EQ(info.exposed, (std::vector<Rect>{box(1, 0, 3, 10), box(0, 0, 1, 10), box(10, 0, 1, 10)}));

	// Offsets are cut towards zero, so -2.7 gives -2 and not -3. The second strip is 18 wide, not
	// 20, because the first already holds the corner.
	PixelScrollInfo both = computePixelScroll({-2.7, 4.9}, 1, box(0, 0, 20, 10));
	EXPECT_EQ(both.offset, (Geometry::Point{-2, 4}));
	EXPECT_EQ(both.exposed, (std::vector<Rect>{box(18, 0, 2, 10), box(0, 0, 18, 4)}));
}

} // namespace
} // namespace Quillmark::UI::Platform
