// The JSON list text, byte for byte: layout, commas, null entries, numbers and escaped UTF-8 texts;
// the stream writer gives the tree writer's bytes and takes back parts whole.
#include "library/JSonWriter.h"
#include "library/JSonStreamWriter.h"

#include "files/FMemoryStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace Quillmark;

namespace JSonTest {

std::string bytesOf(FMemoryStream& stream)
{
	return std::string(reinterpret_cast<const char*>(stream.getData()), size_t(stream.getSize()));
}

// The root's text after `build` filled it; whether write() answered true is checked as well.
std::string written(const std::function<void(JSonObject&)>& build, bool expectWritten = true)
{
	FMemoryStream stream;
	{
		JSonWriter writer(&stream);
		build(writer.getRoot());
		EXPECT_EQ(writer.write(), expectWritten);
	}
	return bytesOf(stream);
}

void addString(JSonEntries& entries, const std::string& name, const std::string& value)
{
	entries.adopt(new JSonString(name, value));
}

} // namespace JSonTest

using namespace JSonTest;

TEST(JSonWriter, EmptyRootAndMissingStreamWriteNothing)
{
	EXPECT_EQ(written([](JSonObject&) {}, false), "");
	JSonWriter writer(nullptr);
	addString(writer.getRoot().members, "a", "b");
	EXPECT_FALSE(writer.write());
}

TEST(JSonWriter, WritesTheListLayoutByteForByte)
{
	struct Case
	{
		const char* what;
		std::function<void(JSonObject&)> build;
		std::string text;
	};
	const Case cases[] = {
	    {"one string member: fourteen bytes, ending with the brace",
	     [](JSonObject& root) { addString(root.members, "a", "b"); }, "{\n\t\"a\" : \"b\"\n}"},
	    {"empty array", [](JSonObject& root) { root.members.adopt(new JSonArray("list")); },
	     "{\n\t\"list\" :\n\t[\n\t]\n}"},
	    {"empty unnamed object at indentation 2, not last",
	     [](JSonObject& root) {
		     auto* list = new JSonArray("l");
		     list->elements.adopt(new JSonObject);
		     list->elements.adopt(new JSonBool("b", false));
		     root.members.adopt(list);
	     },
	     "{\n\t\"l\" :\n\t[\n\t\t{\n\t\t},\n\t\t\"b\" : false\n\t]\n}"},
	    {"scalars inside an array keep their names; an array's empty name is written",
	     [](JSonObject& root) {
		     auto* list = new JSonArray("");
		     addString(list->elements, "name", "x");
		     list->elements.adopt(new JSonBool("flag", true));
		     list->elements.adopt(new JSonType("nothing"));
		     root.members.adopt(list);
	     },
	     "{\n\t\"\" :\n\t[\n\t\t\"name\" : \"x\",\n\t\t\"flag\" : true,\n\t\t\"nothing\" : null\n\t]\n}"},
	    {"a null last entry leaves the comma before it",
	     [](JSonObject& root) {
		     addString(root.members, "a", "1");
		     root.members.add(nullptr);
	     },
	     "{\n\t\"a\" : \"1\",\n}"},
	    {"names and texts escape quotes, backslashes and control characters, and end at a zero byte",
	     [](JSonObject& root) {
		     addString(root.members, "q\"uote", "say \"hi\"\\\t\n\r\b\f\x01\x1f\x7f");
		     addString(root.members, "zero", std::string("ab\0cd", 5));
	     },
	     "{\n\t\"q\\\"uote\" : \"say \\\"hi\\\"\\\\\\t\\n\\r\\b\\f\\u0001\\u001F\x7f\",\n\t\"zero\" : \"ab\"\n}"},
	    {"UTF-8 passes unchanged; each byte of no valid sequence becomes the escape of its value",
	     [](JSonObject& root) {
		     addString(root.members, "\xCE\xA9mega", "\xE6\x97\xA5\xE2\x98\x83 \xF0\x9F\x8E\xB5");
		     // Mac Roman omega, a lone continuation byte, a cut-off sequence, an overlong slash, a
		     // surrogate.
		     addString(root.members, "bad", "\xBD|\x80|\xE6\x97|\xC0\xAF|\xED\xA0\x80");
	     },
	     "{\n\t\"\xCE\xA9mega\" : \"\xE6\x97\xA5\xE2\x98\x83 \xF0\x9F\x8E\xB5\",\n\t\"bad\" : "
	     "\"\\udcbd|\\udc80|\\udce6\\udc97|\\udcc0\\udcaf|\\udced\\udca0\\udc80\"\n}"},
	};
	for(const Case& c : cases)
		EXPECT_EQ(written(c.build), c.text) << c.what;
	EXPECT_EQ(written(cases[0].build).size(), 14u);
}

TEST(JSonWriter, NumbersAsIntegersTruncateAndSaturate)
{
	struct Case
	{
		float value;
		int32 isFloat;
		const char* text;
	};
	const Case cases[] = {
	    {2.9f, 0, "2"},
	    {-2.9f, 0, "-2"},
	    {0.0f, 0, "0"},
	    {1e10f, 0, "2147483647"},
	    {-1e10f, 0, "-2147483648"},
	    {std::nanf(""), 0, "0"},
	    {HUGE_VALF, 0, "2147483647"},
	    {1.5f, 1, "1.500000"},
	    {-0.25f, 1, "-0.250000"},
	};
	for(const Case& c : cases)
	{
		std::string text = written([&](JSonObject& root) { root.members.adopt(new JSonNum("n", c.isFloat, c.value)); });
		EXPECT_EQ(text, std::string("{\n\t\"n\" : ") + c.text + "\n}") << c.value;
	}
}

TEST(JSonWriter, WritingLeavesTheTreeAndCanRepeat)
{
	FMemoryStream stream;
	JSonWriter writer(&stream);
	auto* list = new JSonArray("l");
	addString(list->elements, "s", "t");
	writer.getRoot().members.add(list);
	EXPECT_EQ(list->getRefCount(), 2);
	list->release();
	EXPECT_TRUE(writer.write());
	EXPECT_TRUE(writer.write());
	std::string once = "{\n\t\"l\" :\n\t[\n\t\t\"s\" : \"t\"\n\t]\n}";
	EXPECT_EQ(bytesOf(stream), once + once);
	EXPECT_EQ(list->getRefCount(), 1);

	// The parts write straight to the stream too, at the given indentation.
	stream.clear();
	JSonObject object;
	EXPECT_TRUE(writer.writeObject(&object, 2, false));
	EXPECT_FALSE(writer.writeObject(nullptr, 0, true));
	EXPECT_FALSE(writer.writeArray(nullptr, 0, true));
	EXPECT_EQ(bytesOf(stream), "\t\t{\n\t\t},\n");
}

namespace JSonStreamTest {

// One value, given once and written both through the tree and through the stream writer.
struct Value
{
	int32 kind = JSonType::kNull;
	std::string name;
	std::string text;
	float number = 0;
	bool isFloat = false;
	bool flag = false;
	std::vector<Value> entries;
};

Value object(std::vector<Value> entries)
{
	Value value;
	value.kind = JSonType::kObject;
	value.entries = std::move(entries);
	return value;
}

Value array(const std::string& name, std::vector<Value> entries)
{
	Value value = object(std::move(entries));
	value.kind = JSonType::kArray;
	value.name = name;
	return value;
}

Value text(const std::string& name, const std::string& body)
{
	Value value;
	value.kind = JSonType::kString;
	value.name = name;
	value.text = body;
	return value;
}

Value number(const std::string& name, bool isFloat, float amount)
{
	Value value;
	value.kind = JSonType::kNumber;
	value.name = name;
	value.isFloat = isFloat;
	value.number = amount;
	return value;
}

Value boolean(const std::string& name, bool flag)
{
	Value value;
	value.kind = JSonType::kBool;
	value.name = name;
	value.flag = flag;
	return value;
}

JSonType* treeOf(const Value& value)
{
	switch(value.kind)
	{
		case JSonType::kObject:
		case JSonType::kArray:
		{
			JSonObject* object = nullptr;
			JSonArray* array = nullptr;
			if(value.kind == JSonType::kObject)
				object = new JSonObject;
			else
				array = new JSonArray(value.name);
			JSonEntries& entries = object ? object->members : array->elements;
			for(const Value& entry : value.entries)
				entries.adopt(treeOf(entry));
			return object ? static_cast<JSonType*>(object) : array;
		}
		case JSonType::kString: return new JSonString(value.name, value.text);
		case JSonType::kNumber: return new JSonNum(value.name, value.isFloat ? 1 : 0, value.number);
		case JSonType::kBool: return new JSonBool(value.name, value.flag);
		default: return nullptr;
	}
}

void stream(JSonStreamWriter& writer, const Value& value)
{
	switch(value.kind)
	{
		case JSonType::kObject:
		case JSonType::kArray:
			if(value.kind == JSonType::kObject)
				writer.beginObject();
			else
				writer.beginArray(value.name);
			for(const Value& entry : value.entries)
				stream(writer, entry);
			if(value.kind == JSonType::kObject)
				writer.endObject();
			else
				writer.endArray();
			return;
		case JSonType::kString: writer.addString(value.name, value.text); return;
		case JSonType::kNumber: writer.addNumber(value.name, value.isFloat, value.number); return;
		case JSonType::kBool: writer.addBool(value.name, value.flag); return;
		default: return;
	}
}

std::string treeText(const std::vector<Value>& members)
{
	return written([&](JSonObject& root) {
		for(const Value& member : members)
			root.members.adopt(treeOf(member));
	});
}

// The root with the members, streamed; `during` runs on the writer before the root closes.
std::string streamText(const std::vector<Value>& members,
                       const std::function<void(JSonStreamWriter&)>& during = nullptr)
{
	FMemoryStream memory;
	{
		JSonStreamWriter writer(&memory);
		writer.beginObject();
		for(const Value& member : members)
			stream(writer, member);
		if(during)
			during(writer);
		writer.endObject();
	}
	return bytesOf(memory);
}

// Enough entries that the text passes the flush size more than once.
Value largeArray(const std::string& name)
{
	std::vector<Value> entries;
	for(int i = 0; i < 4000; i++)
		entries.push_back(object({text("name", "Entry \"" + std::to_string(i) + "\""), number("n", false, float(i))}));
	return array(name, std::move(entries));
}

} // namespace JSonStreamTest

TEST(JSonStreamWriter, WritesTheTreeWritersBytes)
{
	using namespace JSonStreamTest;
	struct Case
	{
		const char* what;
		std::vector<Value> members;
	};
	const Case cases[] = {
	    {"one scalar of each kind", {text("a", "b"), number("i", false, -2.9f), number("f", true, 1.5f), boolean("t", true),
	                                 boolean("f", false)}},
	    {"empty containers, first, between and last",
	     {array("", {}), array("l", {object({}), array("inner", {}), object({})}), object({})}},
	    {"scalars inside arrays keep their names; nesting three deep",
	     {array("outer", {text("name", "x"), object({array("mid", {object({text("deep", "y")})}), boolean("b", true)})})}},
	    {"escapes, a zero byte, UTF-8 and bytes of no valid sequence, in names and texts",
	     {text("q\"uote\\", "say \"hi\"\\\t\n\r\b\f\x01\x1f\x7f"), text(std::string("ze\0ro", 5), std::string("ab\0cd", 5)),
	      text("\xCE\xA9", "\xE6\x97\xA5 \xF0\x9F\x8E\xB5 \xBD|\x80|\xE6\x97|\xC0\xAF|\xED\xA0\x80")}},
	    {"numbers held to the integer range and NaN",
	     {number("big", false, 1e10f), number("small", false, -1e10f), number("nan", false, std::nanf("")),
	      number("huge", true, 3e38f)}},
	    {"a text longer than the flush size", {text("long", std::string(JSonStreamWriter::kFlushSize + 100, 'x'))}},
	    {"many entries across several flushes", {largeArray("many"), text("after", "z")}},
	};
	for(const Case& c : cases)
		EXPECT_EQ(streamText(c.members), treeText(c.members)) << c.what;
}

TEST(JSonStreamWriter, TakingBackLeavesNoTraceAndKeepingChangesNothing)
{
	using namespace JSonStreamTest;
	const std::vector<Value> kept = {text("first", "1"), array("list", {object({text("a", "b")})}), text("last", "2")};
	const std::string expected = treeText(kept);

	// A part taken back before the first member, between two, inside an array and after the last;
	// one of them larger than the flush size, so that nothing it holds may have gone out early.
	auto takenBack = [](JSonStreamWriter& writer, const Value& part) {
		JSonStreamWriter::Mark mark = writer.mark();
		stream(writer, part);
		writer.takeBack(mark);
	};
	FMemoryStream memory;
	{
		JSonStreamWriter writer(&memory);
		writer.beginObject();
		takenBack(writer, text("gone", "x"));
		stream(writer, kept[0]);
		takenBack(writer, largeArray("gone"));
		writer.beginArray("list");
		takenBack(writer, object({text("gone", "y")}));
		JSonStreamWriter::Mark entry = writer.mark();
		writer.beginObject();
		// An inner part taken back inside an outer one that stays.
		takenBack(writer, text("gone", "z"));
		writer.addString("a", "b");
		writer.endObject();
		writer.keep(entry);
		takenBack(writer, object({}));
		writer.endArray();
		stream(writer, kept[2]);
		takenBack(writer, array("gone", {text("k", "v")}));
		writer.endObject();
	}
	EXPECT_EQ(bytesOf(memory), expected);

	// An outer part taken back with an inner one kept: both go.
	EXPECT_EQ(streamText(kept,
	                     [](JSonStreamWriter& writer) {
		                     JSonStreamWriter::Mark outer = writer.mark();
		                     writer.beginArray("gone");
		                     JSonStreamWriter::Mark inner = writer.mark();
		                     writer.addString("kept", "inside");
		                     writer.keep(inner);
		                     writer.endArray();
		                     writer.takeBack(outer);
	                     }),
	          expected);

	// A mark inside containers closed since: taken back, they are open again as they were at
	// the mark, and what is written in them and after them is separated as it would have been.
	EXPECT_EQ(streamText({},
	                     [](JSonStreamWriter& writer) {
		                     writer.beginArray("list");
		                     writer.beginObject();
		                     writer.addString("a", "b");
		                     JSonStreamWriter::Mark inside = writer.mark();
		                     writer.endObject();
		                     writer.endArray();
		                     writer.addString("gone", "x");
		                     writer.takeBack(inside);
		                     writer.addString("c", "d");
		                     writer.endObject();
		                     stream(writer, object({}));
		                     writer.endArray();
	                     }),
	          treeText({array("list", {object({text("a", "b"), text("c", "d")}), object({})})}));

	// Kept all at once, the open parts stay, a later keep changes nothing, and the text goes out
	// while it grows; while a mark is open, nothing after it does.
	FMemoryStream early;
	{
		JSonStreamWriter writer(&early);
		JSonStreamWriter::Mark document = writer.mark();
		writer.beginObject();
		JSonStreamWriter::Mark part = writer.mark();
		writer.beginArray("list");
		stream(writer, largeArray("held"));
		EXPECT_EQ(early.getSize(), 0);
		writer.keepAll();
		stream(writer, largeArray("inner"));
		EXPECT_GT(early.getSize(), 0);
		writer.endArray();
		writer.keep(part);
		writer.keep(document);
		writer.endObject();
	}
	EXPECT_EQ(bytesOf(early), treeText({array("list", {largeArray("held"), largeArray("inner")})}));

	// The whole document taken back writes nothing at all.
	FMemoryStream nothing;
	{
		JSonStreamWriter writer(&nothing);
		JSonStreamWriter::Mark document = writer.mark();
		writer.beginObject();
		stream(writer, largeArray("gone"));
		writer.takeBack(document);
	}
	EXPECT_EQ(nothing.getSize(), 0);

	// Without a stream nothing is written and nothing fails.
	JSonStreamWriter idle(nullptr);
	idle.beginObject();
	stream(idle, largeArray("none"));
	idle.endObject();
	idle.flush();
}

TEST(JSonStreamWriter, EntriesWrittenApartAreTheBytesOfEntriesWrittenInPlace)
{
	using namespace JSonStreamTest;
	// Into an array two levels deep: first into an empty one, then after an entry written in
	// place, then nothing; the apart text larger than the flush size, so that none of it may go
	// anywhere before it is taken.
	const Value inPlace = object({text("here", "1")});
	const std::vector<Value> apart = {object({text("a", "x"), array("inner", {boolean("b", true)})}), largeArray("big")};
	auto writtenApart = [](const std::vector<Value>& entries) {
		JSonStreamWriter writer(JSonStreamWriter::EntriesAt{2});
		for(const Value& entry : entries)
			stream(writer, entry);
		return writer.takeEntries();
	};
	const std::string entries = writtenApart(apart);
	EXPECT_EQ(streamText({}, [&](JSonStreamWriter& writer) {
		          writer.beginArray("first");
		          writer.addEntries(entries);
		          writer.endArray();
		          writer.beginArray("after");
		          stream(writer, inPlace);
		          writer.addEntries(entries);
		          writer.addEntries(writtenApart({}));
		          writer.endArray();
	          }),
	          treeText({array("first", apart), array("after", {inPlace, apart[0], apart[1]})}));
}
