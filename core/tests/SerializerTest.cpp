/*
 * Checks the text and binary forms that a serializer table provides by type name, for scalars,
 * lists, records and properties. Helpers push a value through the table into a string or a memory
 * stream and back, so the tests can compare exact characters and bytes. Many checks concern bad
 * input: what the read returns and what is left in the target. Scalars keep their old value when a
 * binary read fails, whereas lists and records keep what was read up to that point.
 */
#include "core/AnyObject.h"
#include "core/EnumTextIO.h"
#include "core/FormatNumber.h"
#include "core/Path.h"
#include "core/SerializerTable.h"
#include "core/Structures.h"
#include "core/URI.h"

#include "MemoryStream.h"
#include "TestTypes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Quillmark;
using namespace Quillmark::Core;
using namespace Quillmark::CoreTest;

namespace {

struct Record
{
	int32 a = 0;
	String b;
	bool c = false;
};

const char8* recordName()
{
	// The static makes the registration run once, at the first call, so a test can run alone or in
	// any order. Callers need the name from here before they use the type.
	static const char8* name = [] {
		TypeEntry* type = TypeRegistry::instance().addType(recordDescription<Record>("SerialTest::Record"));
		type->equal = [](const void* x, const void* y) {
			auto& l = *static_cast<const Record*>(x);
			auto& r = *static_cast<const Record*>(y);
			return l.a == r.a && l.b == r.b && l.c == r.c;
		};
		// The order of these calls is the order of the comma and binary forms, and it gives c the
		// index 2 in a stored property.
		MappedFields::addField(type, SW_TEST_FIELD(Record, a, "int32"));
		MappedFields::addField(type, SW_TEST_FIELD(Record, b, "Core::String"));
		MappedFields::addField(type, SW_TEST_FIELD(Record, c, "bool"));
		return "SerialTest::Record";
	}();
	return name;
}

template <class T>
String textOf(const char8* typeName, const T& value)
{
	// Starts with old text to prove that a writer replaces the string instead of appending to it.
	String text = "stale";
	EXPECT_TRUE(SerializerTable::instance().textIO(typeName)->write(&value, text));
	return text;
}

template <class T>
std::vector<uint8> bytesOf(const char8* typeName, const T& value, bool swap = false)
{
	MemoryStream stream;
	// The last value asks the coder to swap the byte order of numbers.
	BinaryCoder coder{&stream, 0, swap ? 1 : 0};
	EXPECT_TRUE(SerializerTable::instance().dataIO(typeName)->write(&value, coder));
	return stream.data();
}

template <class T>
bool readBytes(const char8* typeName, std::vector<uint8> bytes, T& value, bool swap = false)
{
	MemoryStream stream(std::move(bytes));
	BinaryCoder coder{&stream, 0, swap ? 1 : 0};
	// The serializer gets an untyped pointer, so T has to be the type that typeName stands for.
	return SerializerTable::instance().dataIO(typeName)->read(&value, coder);
}

std::vector<uint8> int32Bytes(int32 value)
{
	std::vector<uint8> bytes(4);
	// Host byte order, which matches a coder that does not swap.
	std::memcpy(bytes.data(), &value, 4);
	return bytes;
}

std::vector<uint8> join(std::initializer_list<std::vector<uint8>> parts)
{
	std::vector<uint8> all;
	for(const auto& part : parts)
		all.insert(all.end(), part.begin(), part.end());
	return all;
}

} // namespace

TEST(SerializerTest, FormatNumber)
{
	// Decimals are an upper limit: trailing zeros go, halves round away from zero (2.5 gives 3,
	// -2.5 gives -3), and a zero result has no sign. Large values show the limits of a double:
	// 9.223372036854775807e18 is stored as 2^63 and so ends in 808, and 1e19 lies beyond the int64
	// range.
	const struct
	{
		double value;
		int decimals;
		const char* text;
	} cases[] = {
		{3.14159, 6, "3.14159"}, {1e-7, 6, "0"}, {2.5, 0, "3"}, {-2.5, 0, "-3"}, {0.5, 6, "0.5"},
		{static_cast<double>(0.1f), 6, "0.1"}, {2.0, 6, "2"}, {-2.0, 6, "-2"}, {-0.0, 6, "0"},
		{1.0 / 3.0, 6, "0.333333"}, {0.000123, 6, "0.000123"}, {1e12 + 0.5, 6, "1000000000000.5"},
		{1e15 + 0.25, 6, "1000000000000000.2"}, {1e19, 0, "10000000000000000000"},
		{9.223372036854775807e18, 6, "9223372036854775808"},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.text);
		EXPECT_EQ(formatNumber(c.value, c.decimals), c.text);
	}
	EXPECT_EQ(formatNumber(std::numeric_limits<double>::infinity(), 6), "inf");
}

TEST(SerializerTest, ScalarTextForms)
{
	EXPECT_EQ(textOf("int8", int8(-128)), "-128");
	EXPECT_EQ(textOf("uint8", uint8(200)), "200");
	EXPECT_EQ(textOf("uint64", std::numeric_limits<uint64>::max()), "18446744073709551615");
	EXPECT_EQ(textOf("int64", std::numeric_limits<int64>::min()), "-9223372036854775808");
	EXPECT_EQ(textOf("uint32", uint32(4000000000u)), "4000000000");
	EXPECT_EQ(textOf("bool", true), "1");
	EXPECT_EQ(textOf("float", 0.1f), "0.1");
	// Writing keeps the outer spaces, but reading trims them, so such a string does not survive a
	// round trip through text.
	EXPECT_EQ(textOf("Core::String", String(" as is ")), " as is ");
	EXPECT_EQ(textOf("FUID", FUID(0x01234567, 0x89ABCDEF, 0, 0xFFFFFFFF)), "0123456789ABCDEF00000000FFFFFFFF");
	EXPECT_EQ(textOf("Core::URI", URI(StringView("s://h/p?q#f"))), "s://h/p?q#f");
	EXPECT_EQ(textOf("Structures::BinaryData", Structures::BinaryData{'a', 'b', 'c'}), "YWJj");
	EXPECT_EQ(textOf("Structures::BinaryData", Structures::BinaryData{'a', 'b'}), "YWI=");

	SerializerTable& table = SerializerTable::instance();
	bool flag = false;
	// The bool reader accepts a leading space and a capital letter.
	EXPECT_TRUE(table.textIO("bool")->read(&flag, " True"));
	EXPECT_TRUE(flag);
	uint8 wrapped = 0;
	EXPECT_TRUE(table.textIO("uint8")->read(&wrapped, "300"));
	// Values out of range wrap instead of failing: 300 - 256 = 44.
	EXPECT_EQ(wrapped, 44);
	String text;
	EXPECT_TRUE(table.textIO("Core::String")->read(&text, "  trimmed \n"));
	EXPECT_EQ(text, "trimmed");
	FUID id(1, 2, 3, 4);
	// An id needs exactly 32 hex digits. This text has 31 and the next one ends in a G; both fail
	// and leave the id unchanged, while lower case is accepted.
	EXPECT_FALSE(table.textIO("FUID")->read(&id, "0123456789ABCDEF00000000FFFFFFF"));
	EXPECT_FALSE(table.textIO("FUID")->read(&id, "0123456789ABCDEF00000000FFFFFFFG"));
	EXPECT_EQ(id, FUID(1, 2, 3, 4));
	EXPECT_TRUE(table.textIO("FUID")->read(&id, "0123456789abcdef00000000ffffffff"));
	EXPECT_EQ(id, FUID(0x01234567, 0x89ABCDEF, 0, 0xFFFFFFFF));
	Structures::BinaryData data;
	EXPECT_TRUE(table.textIO("Structures::BinaryData")->read(&data, "YWI="));
	EXPECT_EQ(data, (Structures::BinaryData{'a', 'b'}));
	URI uri("kpx://box/x");
	// A scheme cannot begin with a digit. The read still succeeds, but it replaces the old address
	// with an empty one.
	EXPECT_TRUE(table.textIO("Core::URI")->read(&uri, "9bad://x"));
	EXPECT_EQ(uri, URI());
}

TEST(SerializerTest, ScalarBinaryForms)
{
	// These bytes assume a little-endian host: unswapped, the low byte 2 comes first.
	EXPECT_EQ(bytesOf("uint16", uint16(0x0102), true), (std::vector<uint8>{1, 2}));
	EXPECT_EQ(bytesOf("uint16", uint16(0x0102), false), (std::vector<uint8>{2, 1}));
	uint16 back = 0;
	EXPECT_TRUE(readBytes("uint16", {1, 2}, back, true));
	EXPECT_EQ(back, 0x0102);
	// A string is stored as an int32 length and its characters, with no terminator.
	EXPECT_EQ(bytesOf("Core::String", String("ab")), join({int32Bytes(2), {'a', 'b'}}));
	double d = 0;
	EXPECT_TRUE(readBytes("double", bytesOf("double", 2.75), d));
	EXPECT_EQ(d, 2.75);
	bool flag = false;
	// A byte other than 1 is read as true as well.
	EXPECT_TRUE(readBytes("bool", {7}, flag));
	EXPECT_TRUE(flag);
	int32 number = 5;
	// Three bytes are too few for an int32, so the read fails before it touches the target.
	EXPECT_FALSE(readBytes("int32", {1, 2, 3}, number));
	EXPECT_EQ(number, 5);

	FUID id(0x01020304, 5, 6, 7);
	FUID readId;
	EXPECT_TRUE(readBytes("FUID", bytesOf("FUID", id, true), readId, true));
	EXPECT_EQ(readId, id);
	EXPECT_FALSE(readBytes("FUID", {1, 2, 3, 4, 5}, readId));
	EXPECT_EQ(readId, id);

	URI uri(StringView("s://h/p"));
	URI readUri;
	EXPECT_TRUE(readBytes("Core::URI", bytesOf("Core::URI", uri), readUri));
	EXPECT_EQ(readUri, uri);
}

TEST(SerializerTest, LengthsBeyondTheStreamOrNegativeFailTheRead)
{
	for(const char8* type : {"Core::String", "Core::Path", "Core::URI"})
	{
		SCOPED_TRACE(type);
		String text = "keep";
		Path path(String("keep"));
		URI uri("keep");
		// The reader takes an untyped pointer, so the target has to be the variable of the type
		// whose name is being tested.
		void* target = StringView(type) == StringView("Core::String") ? static_cast<void*>(&text)
		               : StringView(type) == StringView("Core::Path") ? static_cast<void*>(&path)
		                                                              : static_cast<void*>(&uri);
		// Four kinds of bad length: 5 with only 3 characters behind it, a negative one, the
		// largest int32 with a single character, and a length field cut off after 2 bytes.
		for(const auto& bytes : {join({int32Bytes(5), {'a', 'b', 'c'}}), int32Bytes(-1),
		                         join({int32Bytes(std::numeric_limits<int32>::max()), {'a'}}), std::vector<uint8>{1, 0}})
		{
			MemoryStream stream(bytes);
			BinaryCoder coder{&stream, 0, 0};
			EXPECT_FALSE(SerializerTable::instance().dataIO(type)->read(target, coder));
		}
		EXPECT_EQ(text, "keep");
		EXPECT_EQ(path.text(), "keep");
		EXPECT_EQ(uri, URI("keep"));
	}
	Structures::BinaryData data{1};
	EXPECT_FALSE(readBytes("Structures::BinaryData", join({int32Bytes(4), {1, 2}}), data));
	EXPECT_EQ(data, Structures::BinaryData{1});
	// A coder made without a stream makes the write fail.
	BinaryCoder noStream;
	EXPECT_FALSE(SerializerTable::instance().dataIO("Structures::BinaryData")->write(&data, noStream));
}

TEST(SerializerTest, ListForms)
{
	Structures::StringList strings{"a", "", "b"};
	// Writing keeps the empty item, but reading text trims the pieces and drops empty ones. Only
	// the binary form brings all three items back.
	EXPECT_EQ(textOf("Structures::StringList", strings), "a||b");
	Structures::StringList readStrings;
	SerializerTable& table = SerializerTable::instance();
	EXPECT_TRUE(table.textIO("Structures::StringList")->read(&readStrings, " a ||b"));
	EXPECT_EQ(readStrings, (Structures::StringList{"a", "b"}));

	Structures::Int32List numbers{9};
	// The list starts with a 9 to show that reading replaces the old items.
	EXPECT_TRUE(table.textIO("Structures::Int32List")->read(&numbers, "1|2|3"));
	EXPECT_EQ(numbers, (Structures::Int32List{1, 2, 3}));
	EXPECT_TRUE(table.textIO("Structures::Int32List")->read(&numbers, "||"));
	EXPECT_TRUE(numbers.empty());
	EXPECT_FALSE(table.textIO("Structures::Int32List")->read(&numbers, "1|x|3"));
	// The list already has room for all three pieces when x fails, so the items from there on stay
	// 0.
	EXPECT_EQ(numbers, (Structures::Int32List{1, 0, 0}));

	EXPECT_EQ(bytesOf("Structures::FloatList", Structures::FloatList{}), int32Bytes(0));
	EXPECT_EQ(bytesOf("Structures::StringList", Structures::StringList{"ab", ""}),
	          join({int32Bytes(2), int32Bytes(2), {'a', 'b'}, int32Bytes(0)}));
	Structures::StringList back;
	EXPECT_TRUE(readBytes("Structures::StringList", bytesOf("Structures::StringList", strings), back));
	EXPECT_EQ(back, strings);
}

TEST(SerializerTest, ListCountsBeyondTheStreamOrNegativeFailTheRead)
{
	Structures::DoubleList doubles{5.0};
	std::vector<uint8> one = bytesOf("double", 1.5);
	// The count promises 3 values and the stream holds one, so the read fails but the old 5.0 is
	// replaced by the 1.5 that arrived.
	EXPECT_FALSE(readBytes("Structures::DoubleList", join({int32Bytes(3), one}), doubles));
	// Only what arrived is kept.
	EXPECT_EQ(doubles, (Structures::DoubleList{1.5}));
	EXPECT_FALSE(readBytes("Structures::DoubleList", int32Bytes(-2), doubles));
	EXPECT_TRUE(doubles.empty());
	Structures::StringList strings{"x"};
	// With a huge count and no items behind it, the read fails and the old item is gone as well.
	EXPECT_FALSE(readBytes("Structures::StringList", int32Bytes(std::numeric_limits<int32>::max()), strings));
	EXPECT_TRUE(strings.empty());
	EXPECT_FALSE(readBytes("Structures::UInt8List", {1, 0}, strings));
}

TEST(SerializerTest, RecordCommaForm)
{
	const char8* name = recordName();
	TextIO* csv = SerializerTable::instance().textIO(name);
	// Asking again gives the same serializer object, not a new one.
	EXPECT_EQ(SerializerTable::instance().textIO(name), csv);
	Record record{5, "x", true};
	String text;
	EXPECT_TRUE(csv->write(&record, text));
	EXPECT_EQ(text, "5,x,1");

	// An empty piece leaves its field alone, so b keeps x while a and c change.
	EXPECT_TRUE(csv->read(&record, "7,,0"));
	EXPECT_EQ(record.a, 7);
	EXPECT_EQ(record.b, "x");
	EXPECT_FALSE(record.c);
	EXPECT_FALSE(csv->read(&record, ""));
	EXPECT_EQ(record.a, 7);
	record.c = true;
	// Fields without a piece keep their values too; only a wholly empty text fails.
	EXPECT_TRUE(csv->read(&record, "9"));
	EXPECT_EQ(record.a, 9);
	EXPECT_EQ(record.b, "x");
	EXPECT_TRUE(record.c);
	// A field that does not parse keeps its value; pieces after the last field are ignored.
	EXPECT_TRUE(csv->read(&record, "5,x,1,extra"));
	EXPECT_TRUE(csv->read(&record, "y,z,maybe"));
	// The number field ends up as 0 after the piece y, like the failed item in the list test,
	// while maybe leaves the bool as it was. The read reports success all the same.
	EXPECT_EQ(record.a, 0);
	EXPECT_EQ(record.b, "z");
	EXPECT_TRUE(record.c);
}

TEST(SerializerTest, RecordKeyValueForm)
{
	const char8* name = recordName();
	ItemKeyValueIO keyValue;
	// Binds the serializer to its record type, so it has to come before the first read or write.
	keyValue.init(name);
	Record record{5, "", true};
	String text;
	EXPECT_TRUE(keyValue.write(&record, text));
	// The empty string field is left out of the text.
	EXPECT_EQ(text, "a:5;c:1");

	Record target{0, "old", false};
	// Pairs are matched by key, so their order is free, the unknown zz is skipped and b, which is
	// not named, keeps its value.
	EXPECT_TRUE(keyValue.read(&target, "c:1;zz:4;a:3"));
	EXPECT_EQ(target.a, 3);
	EXPECT_TRUE(target.c);
	EXPECT_EQ(target.b, "old");
	// Here an empty value does clear the field, unlike an empty piece in the comma form.
	EXPECT_TRUE(keyValue.read(&target, "b:"));
	EXPECT_EQ(target.b, "");
	// A value ends at the next colon, so only s is left of the address; a key without a colon
	// changes nothing.
	EXPECT_TRUE(keyValue.read(&target, "b:s://h:8/p;a"));
	EXPECT_EQ(target.b, "s");
	EXPECT_EQ(target.a, 3);
	EXPECT_FALSE(keyValue.read(&target, ""));
}

TEST(SerializerTest, RecordBinaryForm)
{
	const char8* name = recordName();
	Record record{5, "x", true};
	// The fields follow each other with no names or count: 4 bytes for a, 4 + 1 for b and 1 for c,
	// 10 in all.
	EXPECT_EQ(bytesOf(name, record), join({int32Bytes(5), int32Bytes(1), {'x'}, {1}}));
	Record back;
	EXPECT_TRUE(readBytes(name, bytesOf(name, record), back));
	EXPECT_EQ(back.a, 5);
	EXPECT_EQ(back.b, "x");
	EXPECT_TRUE(back.c);
	EXPECT_FALSE(readBytes(name, join({int32Bytes(6), int32Bytes(9)}), back));
	// The record is filled field by field, so a already has its new value when the length 9 of b
	// finds no characters.
	EXPECT_EQ(back.a, 6);
}

TEST(SerializerTest, PropertyBinaryFormNamesTypeAndIndex)
{
	const char8* name = recordName();
	AnyProp prop = AnyProp::make(name, "c");
	bool on = true;
	prop.set(&on);
	std::vector<uint8> bytes = bytesOf("Core::AnyProp", prop);
	// One byte for the length of the type name, the name itself, one byte for the field index and
	// then the value. The name has 18 characters, so the whole takes 21 bytes.
	std::vector<uint8> expected{static_cast<uint8>(std::strlen(name))};
	expected.insert(expected.end(), name, name + std::strlen(name));
	expected.push_back(2);
	expected.push_back(1);
	EXPECT_EQ(bytes, expected);

	AnyProp back;
	ASSERT_TRUE(readBytes("Core::AnyProp", bytes, back));
	// Comparing pointers shows that the name and index led back to the same registered field.
	EXPECT_EQ(back.field(), prop.field());
	EXPECT_TRUE(*static_cast<bool*>(back.value()));

	std::vector<uint8> badIndex = bytes;
	// The index is the last byte but one. The record has fields 0 to 2, so 3 is just out of range.
	badIndex[badIndex.size() - 2] = 3;
	AnyProp untouched;
	EXPECT_FALSE(readBytes("Core::AnyProp", badIndex, untouched));
	EXPECT_EQ(untouched.field(), nullptr);
	std::vector<uint8> badName = bytes;
	// Byte 0 is the length, so this changes the first letter and names a type that is not
	// registered.
	badName[1] = 'X';
	EXPECT_FALSE(readBytes("Core::AnyProp", badName, untouched));
	EXPECT_FALSE(readBytes("Core::AnyProp", {200, 'a'}, untouched));
}

TEST(SerializerTest, EnumTextTables)
{
	// The value is the position in the table. Entry 0 gets no name, which the checks on empty text
	// below depend on.
	EnumTextIO<int32, 6> table;
	table.setItem(1, "center");
	table.setItem(2, "north");
	table.setItem(3, "east");
	table.setItem(4, "south");
	table.setItem(5, "west");
	int32 value = -1;
	EXPECT_TRUE(table.read(&value, "east"));
	EXPECT_EQ(value, 3);
	// Names must match exactly: neither another case nor a leading space is accepted, and a failed
	// read keeps the old value.
	EXPECT_FALSE(table.read(&value, "East"));
	EXPECT_FALSE(table.read(&value, " east"));
	EXPECT_EQ(value, 3);
	String text;
	value = 4;
	EXPECT_TRUE(table.write(&value, text));
	EXPECT_EQ(text, "south");
	value = 0;
	// Writing the unnamed entry fails and clears the text, just as a value outside 0 to 5 does,
	// although reading an empty text succeeds and gives 0.
	EXPECT_FALSE(table.write(&value, text));
	EXPECT_EQ(text, "");
	for(int32 outside : {6, 100, -1})
	{
		text = "stale";
		EXPECT_FALSE(table.write(&outside, text));
		EXPECT_EQ(text, "");
	}
	// An unnamed entry is an empty text.
	EXPECT_TRUE(table.read(&value, ""));
	EXPECT_EQ(value, 0);
	table.setItem(5, "north");
	EXPECT_TRUE(table.read(&value, "north"));
	// Both 2 and 5 are now called north, and the lower entry wins.
	EXPECT_EQ(value, 2);
}

TEST(SerializerTest, ReplacingASerializerReachesTheRegistryEntry)
{
	struct Upper : TextIO
	{
		bool read(void*, const StringView&) override { return false; }
		bool write(const void*, String& text) override
		{
			text = "UP";
			return true;
		}
	};
	// A type of its own, so that the replaced serializer does not affect the tests of the other
	// record.
	TypeEntry* type = TypeRegistry::instance().addType(recordDescription<Record>("SerialTest::Replaced"));
	// Not deleted here, because the registry entry still points to it after the test.
	auto* upper = new Upper;
	SerializerTable::instance().setTextIO("SerialTest::Replaced", upper);
	EXPECT_EQ(type->textIO, upper);
	EXPECT_EQ(SerializerTable::instance().textIO("SerialTest::Replaced"), upper);
}
