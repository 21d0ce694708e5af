// The JSON list text, byte for byte: layout, commas, null entries, numbers and escaped UTF-8 texts.
#include "library/JSonWriter.h"

#include "files/FMemoryStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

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
	    {"UTF-8 passes unchanged; a byte of no valid sequence becomes U+FFFD",
	     [](JSonObject& root) {
		     addString(root.members, "\xCE\xA9mega", "\xE6\x97\xA5\xE2\x98\x83 \xF0\x9F\x8E\xB5");
		     // Mac Roman omega, a lone continuation byte, a cut-off sequence, an overlong slash, a
		     // surrogate.
		     addString(root.members, "bad", "\xBD|\x80|\xE6\x97|\xC0\xAF|\xED\xA0\x80");
	     },
	     "{\n\t\"\xCE\xA9mega\" : \"\xE6\x97\xA5\xE2\x98\x83 \xF0\x9F\x8E\xB5\",\n\t\"bad\" : "
	     "\"\xEF\xBF\xBD|\xEF\xBF\xBD|\xEF\xBF\xBD\xEF\xBF\xBD|\xEF\xBF\xBD\xEF\xBF\xBD|"
	     "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\"\n}"},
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
