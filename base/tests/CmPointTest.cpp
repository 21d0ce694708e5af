/*
 * Tests the point and rectangle objects that wrap plain Point and Rect values. The same values
 * travel as raw integers, as archived objects, as named attributes, and inside messages and
 * attribute lists, and each route is read back and compared. Stored layouts are checked against
 * literal numbers, because a matching swap in writer and reader would pass a pure round trip.
 * Lookups of a wrong type or a missing name must give null or false.
 */
#include "base/CmPoint.h"

#include "archive/FAttributes.h"
#include "archive/FNewArchive.h"
#include "base/ClassFactory.h"
#include "base/CmRect.h"
#include "base/FAttributeValue.h"
#include "base/FMessage.h"
#include "files/FMemoryStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace Quillmark;

namespace {

// Views the stream's bytes as integers in the machine's own byte order. The division drops an
// incomplete last value, so 24 bytes give 6 numbers.
std::vector<int32> int32sOf(const FMemoryStream& stream)
{
	std::vector<int32> values(size_t(stream.getSize()) / 4);
	std::memcpy(values.data(), stream.getData(), values.size() * 4);
	return values;
}

} // namespace

TEST(CmPoint, ClassNamesAndRegistryNames)
{
	CmPoint point;
	CmRect rect;
	EXPECT_STREQ(point.isA(), "CmPoint");
	EXPECT_STREQ(rect.isA(), "CmRect");
	EXPECT_TRUE(point.isTypeOf("CmObject"));
	EXPECT_FALSE(rect.isA("CmObject"));
	// Archives know them under other names.
	EXPECT_STREQ(point.getMetaClass()->className, "UPoint");
	EXPECT_STREQ(rect.getMetaClass()->className, "URect");
	// The factory goes by the class record's name, not by the one isA reports. It returns an
	// object with a reference the caller must release.
	for(const char8* name : {"UPoint", "URect"})
	{
		FUnknown* made = ClassFactory::instance()->createInstance(name);
		ASSERT_NE(made, nullptr) << name;
		EXPECT_NE(objectCast<CmObject>(made), nullptr);
		made->release();
	}
}

TEST(CmPoint, EqualityAndOrder)
{
	CmPoint a(Point(1, 2));
	CmPoint same(Point(1, 2));
	CmPoint greater(Point(1, 3));
	CmRect rect(Rect(1, 2, 3, 4));
	CmRect otherRect(Rect(1, 2, 3, 5));
	EXPECT_TRUE(a.isEqual(&same));
	EXPECT_FALSE(a.isEqual(&greater));
	EXPECT_FALSE(a.isEqual(&rect));
	EXPECT_FALSE(rect.isEqual(&a));
	EXPECT_FALSE(a.isEqual(nullptr));
	EXPECT_EQ(a.compare(&same), 0);
	EXPECT_EQ(a.compare(&greater), -1);
	EXPECT_EQ(greater.compare(&a), 1);
	// Against another class or null, compare gives 1. Point against rectangle and rectangle
	// against point both give 1, so the sign carries no order between classes.
	EXPECT_EQ(a.compare(&rect), 1);
	EXPECT_EQ(a.compare(nullptr), 1);
	EXPECT_EQ(rect.compare(&otherRect), -1);
	EXPECT_EQ(otherRect.compare(&rect), 1);
	EXPECT_EQ(rect.compare(&a), 1);

	CmObject* copy = rect.clone();
	EXPECT_TRUE(rect.isEqual(copy));
	EXPECT_EQ(copy->getRefCount(), 1);
	copy->release();
}

TEST(CmPoint, BinaryFormsAndRoundTrips)
{
	CmRect rect(Rect(1, 2, 3, 4)); // left, top, right, bottom
	CmPoint point(Point(5, -7));
	{
		FMemoryStream stream;
		FNewArchive writer(&stream, true);
		EXPECT_TRUE(rect.write(writer));
		EXPECT_TRUE(point.write(writer));
		// A rectangle is stored as top, left, bottom, right, so Rect(1, 2, 3, 4) becomes 2, 1, 4,
		// 3. The point follows as 5, -7. Changing this order would make existing data read back
		// with its sides swapped.
		EXPECT_EQ(int32sOf(stream), (std::vector<int32>{2, 1, 4, 3, 5, -7}));
		stream.rewind();
		FNewArchive reader(&stream, false);
		CmRect rectBack;
		CmPoint pointBack;
		EXPECT_TRUE(rectBack.read(reader));
		EXPECT_TRUE(pointBack.read(reader));
		EXPECT_TRUE(rectBack.isEqual(&rect));
		EXPECT_TRUE(pointBack.isEqual(&point));
	}
	{
		FMemoryStream stream;
		{
			FNewArchive writer(&stream, true);
			EXPECT_TRUE(writer.writeObject(&rect));
			EXPECT_TRUE(writer.writeObject(&point));
		}
		stream.rewind();
		FNewArchive reader(&stream, false);
		// The expected class is given by its isA name, although the class record says URect. The
		// objects must be read in the order they were written.
		CmObject* rectBack = reader.readObject("CmRect");
		CmObject* pointBack = reader.readObject("CmPoint");
		ASSERT_NE(rectBack, nullptr);
		ASSERT_NE(pointBack, nullptr);
		EXPECT_TRUE(rectBack->isEqual(&rect));
		EXPECT_TRUE(pointBack->isEqual(&point));
		rectBack->release();
		pointBack->release();
	}
	{
		FMemoryStream stream;
		// Writing straight to a stream gives the same two integers as the archive form, with
		// nothing around them.
		point.writeTo(stream);
		EXPECT_EQ(int32sOf(stream), (std::vector<int32>{5, -7}));
		stream.rewind();
		CmPoint back;
		EXPECT_TRUE(back.readFrom(stream));
		EXPECT_TRUE(back.isEqual(&point));
	}
}

TEST(CmPoint, ShortStreamReadsWhatItHas)
{
	FMemoryStream stream;
	stream.writeInt32(2);
	stream.writeInt32(1);
	stream.rewind();
	FNewArchive reader(&stream, false);
	CmRect rect(Rect(9, 9, 9, 9));
	// Eight bytes cover top and left, then the stream runs out. The read reports false but keeps
	// what it got, so a caller must not take the rectangle as unchanged after a failure.
	EXPECT_FALSE(rect.read(reader));
	EXPECT_EQ(rect.top, 2);
	EXPECT_EQ(rect.left, 1);
	EXPECT_EQ(rect.bottom, 9);
	EXPECT_EQ(rect.right, 9);
}

TEST(CmPoint, MessageHelpers)
{
	FMessage message("Frame");
	EXPECT_TRUE(setCmPointAttribute(&message, "origin", Point(3, 4)));
	EXPECT_TRUE(setCmRectAttribute(&message, "frame", Rect(1, 2, 3, 4)));
	message.setInt("number", 5);

	// The result points at the point kept with the message, so it is not released here and must
	// not be used after the message is gone.
	Point* origin = getCmPointAttribute(&message, "origin");
	ASSERT_NE(origin, nullptr);
	EXPECT_EQ(*origin, Point(3, 4));
	Rect* frame = getCmRectAttribute(&message, "frame");
	ASSERT_NE(frame, nullptr);
	EXPECT_EQ(frame->bottom, 4);

	EXPECT_EQ(getCmPointAttribute(&message, "frame"), nullptr) << "a rectangle is no point";
	EXPECT_EQ(getCmRectAttribute(&message, "origin"), nullptr);
	// A name that exists with another type gives null just like a missing name, so the lookup does
	// not tell the two cases apart.
	EXPECT_EQ(getCmPointAttribute(&message, "number"), nullptr);
	EXPECT_EQ(getCmPointAttribute(&message, "missing"), nullptr);
	EXPECT_EQ(getCmPointAttribute(nullptr, "origin"), nullptr);

	// The copy travels with the message.
	FMessage* copy = static_cast<FMessage*>(message.clone());
	Point* copied = getCmPointAttribute(copy, "origin");
	ASSERT_NE(copied, nullptr);
	// The clone has a point of its own: equal coordinates at a different address.
	EXPECT_NE(copied, origin);
	EXPECT_EQ(*copied, Point(3, 4));
	copy->release();
}

TEST(CmPoint, AttributeListHelpers)
{
	FStrIDAttributeList list;
	EXPECT_TRUE(list.setCmPoint("p", Point(-1, 8)));
	EXPECT_TRUE(list.setCmRect("r", Rect(0, 0, 10, 20), FStrIDAttributeList::kMarkNotArchived));
	list.setInt("i", 3);
	CmRect* shared = new CmRect(Rect(5, 6, 7, 8));
	list.setUnknown("u", static_cast<IDependent*>(shared), 2);

	ASSERT_NE(list.getCmPoint("p"), nullptr);
	EXPECT_EQ(*list.getCmPoint("p"), Point(-1, 8));
	ASSERT_NE(list.getCmRect("r"), nullptr);
	EXPECT_EQ(list.getCmRect("r")->bottom, 20);
	EXPECT_TRUE(list.find("r")->getFlags() & FAttributeValue::kNotArchived);
	// An interface attribute gives its object.
	EXPECT_EQ(list.getCmRect("u"), static_cast<Rect*>(shared));
	// The two references are the one from new and the one the list holds.
	EXPECT_EQ(shared->getRefCount(), 2) << "the lookup gave back the reference it took";

	EXPECT_EQ(list.getCmRect("p"), nullptr);
	EXPECT_EQ(list.getCmPoint("i"), nullptr);
	EXPECT_EQ(list.getCmPoint("missing"), nullptr);

	FUnsortedAttributeList unsorted;
	unsorted.setCmPoint("p", Point(1, 1));
	ASSERT_NE(unsorted.getCmPoint("p"), nullptr);
	list.removeAll();
	shared->release();
}

TEST(CmPoint, AttributeForms)
{
	CmPoint point(Point(5, -7));
	FAttributes attributes;
	EXPECT_TRUE(point.writeAttributes(attributes));
	EXPECT_EQ(attributes.getInt64Value("H"), 5);
	EXPECT_EQ(attributes.getInt64Value("V"), -7);

	CmRect rect(Rect(1, 2, 3, 4));
	FAttributes rectAttributes;
	EXPECT_TRUE(rect.writeAttributes(rectAttributes));
	for(auto [name, value] : {std::pair{"L", 1}, {"T", 2}, {"R", 3}, {"B", 4}})
		EXPECT_EQ(rectAttributes.getInt64Value(name), value) << name;

	// Reading takes what is there and leaves the rest.
	FAttributes partial;
	// With V alone present, 9, 9 becomes 9, 11: the missing H leaves its coordinate as it was and
	// is not an error.
	partial.setInt64("V", 11);
	CmPoint target(Point(9, 9));
	EXPECT_TRUE(target.readAttributes(partial));
	// The cast picks the comparison of plain Point values instead of one between objects.
	EXPECT_EQ(static_cast<Point&>(target), Point(9, 11));

	// Through a stored attribute tree and back.
	FAttributes tree;
	EXPECT_TRUE(tree.saveObject("frame", &rect));
	FMemoryStream stream;
	{
		FNewArchive writer(&stream, true);
		EXPECT_TRUE(writer.writeObject(&tree));
	}
	stream.rewind();
	FNewArchive reader(&stream, false);
	CmObject* back = reader.readObject("FAttributes");
	ASSERT_NE(back, nullptr);
	CmRect rectBack;
	// loadObject fills an existing rectangle from the named entry, so the caller supplies an
	// object of the right class.
	EXPECT_TRUE(static_cast<FAttributes*>(back)->loadObject("frame", &rectBack));
	EXPECT_TRUE(rectBack.isEqual(&rect));
	back->release();
}

TEST(CmPoint, NamedSubTrees)
{
	FAttributes attributes;
	EXPECT_TRUE(writePointAttributes(attributes, "origin", Point(3, -4)));
	EXPECT_TRUE(writeRectAttributes(attributes, "frame", Rect(1, 2, 3, 4)));
	ASSERT_NE(attributes.getAttributes("origin"), nullptr);
	// The name leads to a nested attribute set that holds the coordinates under the same H and V
	// names as the object form.
	EXPECT_EQ(attributes.getAttributes("origin")->getInt64Value("V"), -4);

	Point point;
	EXPECT_TRUE(readPointAttributes(attributes, "origin", point));
	EXPECT_EQ(point, Point(3, -4));
	Rect rect;
	EXPECT_TRUE(readRectAttributes(attributes, "frame", rect));
	EXPECT_EQ(rect.left, 1);
	EXPECT_EQ(rect.bottom, 4);

	Rect untouched(7, 7, 7, 7);
	// A missing sub-tree gives false and leaves the target alone, so a caller can preset defaults
	// before reading.
	EXPECT_FALSE(readRectAttributes(attributes, "missing", untouched));
	EXPECT_EQ(untouched.left, 7);
	EXPECT_EQ(untouched.bottom, 7);
	attributes.setInt64("number", 1);
	// The name exists here but holds an integer and no sub-tree, which also counts as a failure.
	EXPECT_FALSE(readPointAttributes(attributes, "number", point));
}
