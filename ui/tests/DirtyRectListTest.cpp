// The dirty rectangles of a window: kept as added, with the bounds of all of them.

#include "ui/platform/DirtyRectList.h"

#include <gtest/gtest.h>

#include <vector>

namespace Quillmark {

namespace {

Geometry::Rect dirtyRect(double x, double y, double width, double height)
{
	return {{x, y}, {width, height}};
}

TEST(DirtyRectList, KeepsEveryRectangleAndTheirBounds)
{
	struct Case
	{
		const char* name;
		std::vector<Geometry::Rect> added;
		Geometry::Rect bounds;
	};
	// Bounds run from the smallest origin to the largest far edge: for "two apart", x goes from 0
	// to 15 and y from 10 to 22, giving a size of 15 × 12. A zero size still counts, so the point
	// at (9, 9) stretches the bounds to it. With a size of -3 the far edge is 1, which adds
	// nothing, while the origin moves the near edge from 5 to 4.
	const Case cases[] = {
	    {"empty", {}, dirtyRect(0, 0, 0, 0)},
	    {"one", {dirtyRect(3, 4, 5, 6)}, dirtyRect(3, 4, 5, 6)},
	    {"two apart", {dirtyRect(10, 10, 5, 5), dirtyRect(0, 20, 2, 2)}, dirtyRect(0, 10, 15, 12)},
	    {"the same twice", {dirtyRect(1, 2, 3, 4), dirtyRect(1, 2, 3, 4)}, dirtyRect(1, 2, 3, 4)},
	    {"an empty one widens by its position", {dirtyRect(0, 0, 2, 2), dirtyRect(9, 9, 0, 0)}, dirtyRect(0, 0, 9, 9)},
	    {"a negative size widens by its origin", {dirtyRect(5, 5, 2, 2), dirtyRect(4, 4, -3, -3)}, dirtyRect(4, 4, 3, 3)},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		DirtyRectList list;
		Graphics::IDirtyRectList& asInterface = list;
		for(const Geometry::Rect& r : c.added)
			asInterface.addRect(r);
		ASSERT_EQ(asInterface.getCount(), c.added.size());
		// Duplicates stay in the list and the order of adding is kept, so an index means the same
		// in both.
		for(uint32 index = 0; index < c.added.size(); index++)
			EXPECT_EQ(asInterface.getRect(index), c.added[index]);
		EXPECT_EQ(asInterface.getBounds(), c.bounds);
	}
}

TEST(DirtyRectList, IsCountedAndAnswersItsInterfaces)
{
	// The count starts at 1 for the new object, and the two queries that succeed add one each,
	// making 3. The refused query adds nothing and clears the out pointer.
	auto* list = new DirtyRectList;
	void* found = nullptr;
	EXPECT_EQ(list->queryInterface(Graphics::IDirtyRectList::iid, &found), ResultOk);
	EXPECT_EQ(found, static_cast<Graphics::IDirtyRectList*>(list));
	EXPECT_EQ(list->queryInterface(FUnknown::iid, &found), ResultOk);
	EXPECT_EQ(list->queryInterface(IDependent::iid, &found), ResultNoInterface);
	EXPECT_EQ(found, nullptr);
	EXPECT_EQ(list->release(), 2u);
	EXPECT_EQ(list->release(), 1u);
	EXPECT_EQ(list->release(), 0u) << "the last release frees the list (ASan watches)";

	const uint8 expected[16] = {0xD3, 0xF7, 0x7A, 0xA9, 0x7F, 0x7E, 0x7A, 0x4D,
	                            0xB3, 0x9B, 0x2B, 0x49, 0x3C, 0x2C, 0x13, 0xB3};
	EXPECT_TRUE(std::equal(expected, expected + 16, Graphics::IDirtyRectList::iid.bytes()));
}

} // namespace

} // namespace Quillmark
