// Named cursors with their platform numbers, and custom cursors of a bitmap.

#include "graphics/UCursor.h"
#include "graphics/tests/GraphicsTestSupport.h"

#include <gtest/gtest.h>

namespace Quillmark {

TEST(Cursor, NamesGiveTheirPlatformNumbers)
{
	// Numbers may repeat: size-horizontal and split-horizontal both expect 5, and pointhand and
	// pencil both expect 12, so a number can't be turned back into one name.
	const struct
	{
		const char8* name;
		int32 number;
	} cases[] = {
	    {"arrow", 0},         {"cross", 1},         {"no", 2},          {"help", 3},
	    {"beam", 4},          {"size-horizontal", 5}, {"size-vertical", 6}, {"size-nw-se", 7},
	    {"size-sw-ne", 8},    {"size-all", 9},      {"wait", 10},       {"copy", 11},
	    {"pointhand", 12},    {"movehand", 13},     {"split-horizontal", 5}, {"split-vertical", 6},
	    {"pencil", 12},
	};
	for(const auto& entry : cases)
	{
		SCOPED_TRACE(entry.name);
		UCursor* cursor = UCursor::getNamedCursor(entry.name);
		ASSERT_NE(cursor, nullptr);
		EXPECT_EQ(cursor->getNumber(), entry.number);
		EXPECT_EQ(cursor->getName(), entry.name);
		EXPECT_EQ(UCursor::getNamedCursor(entry.name), cursor) << "named cursors are shared";
		EXPECT_EQ(UCursor::getNamedCursorNumber(entry.name), entry.number);
	}
	// Names sharing a number are still cursors of their own.
	EXPECT_NE(UCursor::getNamedCursor("split-horizontal"), UCursor::getNamedCursor("size-horizontal"));
	// A name must match in full and in case: "Arrow" differs by its capital, "size" is only the
	// start of size-all, and "arrow " has a space too many.
	for(const char8* unknown : {"", "Arrow", "size", "arrow "})
		EXPECT_EQ(UCursor::getNamedCursor(unknown), nullptr) << unknown;
	EXPECT_EQ(UCursor::getNamedCursor(nullptr), nullptr);
	// The number lookup has no null to return, so an unknown name answers kCustom.
	EXPECT_EQ(UCursor::getNamedCursorNumber("nothing"), UCursor::kCustom);
}

TEST(Cursor, CustomCursorsClipTheirHotSpotToTheBitmap)
{
	ASSERT_NE(GTK::Testing::loadedFactory(), nullptr);
	IPtr<UBitmap> bitmap = owned(UBitmap::create(16, 12, 2.0));
	ASSERT_TRUE(bitmap);
	const struct
	{
		// Each coordinate is clipped by itself to the last pixel, 15 across and 11 down for the 16
		// by 12 bitmap. {-5, 2} changes only in x, and the INT32 extremes must clip without
		// overflowing.
		Point asked, clipped;
	} cases[] = {
	    {{3, 4}, {3, 4}}, {{-5, 2}, {0, 2}}, {{16, 12}, {15, 11}}, {{INT32_MAX, INT32_MIN}, {15, 0}},
	};
	for(const auto& entry : cases)
	{
		IPtr<UCursor> cursor = owned(UCursor::createCustom(bitmap, entry.asked));
		ASSERT_TRUE(cursor);
		EXPECT_TRUE(cursor->isCustom());
		EXPECT_EQ(cursor->getBitmap(), bitmap.get());
		EXPECT_EQ(cursor->getHotSpot().x, entry.clipped.x);
		EXPECT_EQ(cursor->getHotSpot().y, entry.clipped.y);
	}
	// A default-constructed bitmap is refused just as a null one is.
	IPtr<UBitmap> empty = owned(new UBitmap);
	EXPECT_EQ(UCursor::createCustom(empty, Point()), nullptr);
	EXPECT_EQ(UCursor::createCustom(nullptr, Point()), nullptr);
}

} // namespace Quillmark
