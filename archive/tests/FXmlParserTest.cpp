/*
 * Drives the XML parser and writer over small in-memory inputs and compares what they report or
 * write with expected text. RecordingParser turns the callbacks into one log string, and ParseRun
 * performs a whole parse in its constructor, so a parser test can be a table of inputs against
 * log, result and error code. PlugHandler keeps a similar log for the component interfaces
 * obtained from the class factory. Options must be set before the parse starts, and a stream has
 * to be rewound after it is filled.
 */
#include "archive/xml/FPlugXmlParser.h"
#include "archive/xml/FXmlParser.h"
#include "base/ClassFactory.h"
#include "archive/xml/FXmlWriter.h"
#include "files/FMemoryStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace Quillmark;

namespace {

// 8-bit text passes through byte for byte, but a wide character from 80 hex up becomes a question
// mark. A question mark in a log can therefore tell that the value arrived as wide text.
std::string str8(const String& s)
{
	if(!s.isWideString())
		return s.text8() ? s.text8() : "";
	std::string out;
	for(const char16* p = s.text16(); p && *p; p++)
		out += static_cast<char>(*p < 0x80 ? *p : '?');
	return out;
}

// Records every callback as text: [name a=1 /] {text} <0> for the end of a run, (/name), #comment#.
class RecordingParser : public FXmlParser
{
public:
	explicit RecordingParser(FStream* stream) : FXmlParser(stream) {}

	bool startElement(const char8* name, CmArray& attributes, bool isEmpty, void*) override
	{
		log += "[";
		log += name;
		for(int32 i = 0; i < attributes.count(); i++)
		{
			auto* attribute = static_cast<FXmlAttribute*>(attributes.at(i));
			log += " " + str8(attribute->name) + "=" + str8(attribute->value);
		}
		log += isEmpty ? " /]" : "]";
		// Parses the element's content from inside its own start callback. An empty element is
		// left out, as it has no content to parse.
		if(nestedParse && !isEmpty && std::strcmp(name, nestedParse) == 0)
		{
			if(silent)
				parseSilently(nullptr);
			else
				parse(nullptr);
			log += "|back|";
		}
		// The element is logged before it is refused, so the log shows where the parse stopped.
		return failOn.empty() || failOn != name;
	}
	bool endElement(const char8* name, void*) override
	{
		log += "(/" + std::string(name) + ")";
		return true;
	}
	void characters(const char8* text, int32 length, void*) override
	{
		if(length == 0)
			log += "<0>";
		else
		{
			log += "{" + std::string(text, length) + "}";
			pieces.push_back(length);
		}
	}
	void comment(const char8* text, void*, bool isLast) override
	{
		log += "#" + std::to_string(std::strlen(text)) + (isLast ? "L" : "") + "#";
	}

	std::string log;
	std::vector<int32> pieces;
	const char8* nestedParse = nullptr;
	bool silent = false;
	std::string failOn;
};

struct ParseRun
{
	// Declared before parser, because members are initialised in this order and the parser is
	// built from the stream.
	FMemoryStream* stream;
	RecordingParser parser;
	bool ok;

	ParseRun(const std::string& text, uint32 options = 0)
	: stream(new FMemoryStream), parser(stream)
	{
		stream->writeRaw(text.data(), static_cast<int64>(text.size()));
		stream->rewind();
		// The parser keeps its own reference, so the stream lives on for the parse below.
		stream->release();
		parser.parseOptions = options;
		ok = parser.parse(nullptr);
	}
};

struct Case
{
	const char* input;
	bool ok;
	int32 error;
	const char* log; // null: not checked
};

} // namespace

TEST(FXmlParserTest, GrammarAndErrorsFromTable)
{
	// The longest name and value that fit, 47 and 2,047 characters, each beside one that is a
	// character too long. They are named strings because the table keeps pointers into them.
	const std::string name47(47, 'n'), name48(48, 'n');
	const std::string value2047(2047, 'v'), value2048(2048, 'v');
	const std::string longName = "<a " + name47 + "=\"1\"/>";
	const std::string tooLongName = "<a " + name48 + "=\"1\"/>";
	const std::string longValue = "<a x=\"" + value2047 + "\"/>";
	const std::string tooLongValue = "<a x=\"" + value2048 + "\"/>";
	// The log holds what was reported before a failure, so a wrong end tag still leaves its start
	// tag there. An end tag that merely begins with the open name is reported under the open name.
	const Case cases[] = {
		{"<a x=\"1\">t</a>", true, 0, "[a x=1]{t}<0>(/a)"},
		{"<a x = \n '1' y=\"2\"/>", true, 0, "[a x=1 y=2 /]"},
		// Nested tags inside text stay text.
		{"<a>x<b>y</b></a>", true, 0, "[a]{x<b>y</b>}<0>(/a)"},
		// End tags match by prefix.
		{"<a></ab>", true, 0, "[a](/a)"},
		{"<a></a >", false, 1, "[a]"},
		{"</a>", false, 1, ""},
		{"<a></b>", false, 1, "[a]"},
		// Input that ends between tokens or inside a name or text token ends the parse well.
		{"<a><b>", true, 0, "[a][b]"},
		{"<a><bcd", true, 0, "[a]"},
		{"<a>text", true, 0, "[a]"},
		// Inside the attribute part of a tag or declaration it fails with code 1.
		{"<a x=\"1\"", false, 1, ""},
		{"<a x", false, 1, ""},
		{"<?xml version=\"1.0\"", false, 1, ""},
		{"<?xml version=\"1.0\"\n encoding=\"utf-8\"?><a/>", false, 1, ""},
		// Inside a comment, CDATA section or document type it fails with code 3.
		{"<a><!-- open", false, 3, "[a]"},
		{"<![CDATA[ab", false, 3, ""},
		{"<!DOCTYPE a [ <!ELEMENT a> ", false, 3, ""},
		{"<!DOCTYPE a [<!ENTITY x \">\">]><a/>", true, 0, "[a /]"},
		{"<![CDATA[<x>]]><a/>", true, 0, "[a /]"},
		{"<!-- one <!-- two --> still --><a/>", true, 0, "[a /]"},
		{"<!x>", false, 1, ""},
		// A byte-order mark is text.
		{"\xEF\xBB\xBF<a/>", true, 0, "{\xEF\xBB\xBF}<0>[a /]"},
		{longName.c_str(), true, 0, nullptr},
		{tooLongName.c_str(), false, 1, ""},
		{longValue.c_str(), true, 0, nullptr},
		{tooLongValue.c_str(), false, 1, ""},
		{"<a x=\"1\" y>", false, 1, ""},
		{"<a x=1>", false, 1, ""},
		{"<a / >", false, 1, ""},
	};
	for(const Case& c : cases)
	{
		ParseRun run(c.input);
		EXPECT_EQ(run.ok, c.ok) << c.input;
		EXPECT_EQ(run.parser.errorCode, c.error) << c.input;
		if(c.log)
			EXPECT_EQ(run.parser.log, c.log) << c.input;
	}
}

TEST(FXmlParserTest, AttributesReadAlikeAcrossTheInputChunksAndStopAtAZeroByte)
{
	// The attribute's name, its "=", its quotes and its value each fall on the chunk boundary once
	// (a run of blanks longer than a token is an error of its own).
	for(int32 pad = FXmlParser::kChunkSize - 16; pad <= FXmlParser::kChunkSize; pad++)
	{
		// The name starts at offset pad + 2, so over the 17 runs it moves from 14 bytes before the
		// boundary to 2 bytes past it. The double quote is plain text here, because a single quote
		// opened the value.
		ParseRun run("<a" + std::string(static_cast<size_t>(pad), ' ') + "xy = 'va\"lue' z=\"1\"/>");
		EXPECT_TRUE(run.ok) << pad;
		EXPECT_EQ(run.parser.log, "[a xy=va\"lue z=1 /]") << pad;
	}
	// The lengths are passed because a string built from the literal alone would stop at its zero
	// byte.
	const std::string zeroInValue("<a x=\"v\0w\"/>", 12);
	const std::string zeroInName("<a x\0=\"1\"/>", 11);
	for(const std::string& text : {zeroInValue, zeroInName})
	{
		ParseRun run(text);
		EXPECT_FALSE(run.ok);
		EXPECT_EQ(run.parser.errorCode, 1);
	}
	// A tag longer than a token fails whether a quote, a zero byte or more text follows.
	for(const std::string& tail : {std::string("\"/>"), std::string(1, '\0'), std::string("tt\"/>")})
	{
		// The six opening bytes and the value put the tail three bytes past one chunk, so the tag
		// has outgrown a chunk whatever the tail holds.
		ParseRun run("<a x=\"" + std::string(FXmlParser::kChunkSize - 3, 'v') + tail);
		EXPECT_FALSE(run.ok);
		EXPECT_EQ(run.parser.errorCode, 1);
	}
}

TEST(FXmlParserTest, NulByteInTextEndsTheParse)
{
	ParseRun run(std::string("<a>x\0y</a>", 10));
	EXPECT_TRUE(run.ok);
	// The x before the zero byte is not reported, just as when the input stops inside a short
	// text.
	EXPECT_EQ(run.parser.log, "[a]");
}

TEST(FXmlParserTest, ErrorMessagesAndLines)
{
	EXPECT_EQ(str8(FXmlParser::getErrorMessage(1)), "Xml data malformed!");
	EXPECT_EQ(str8(FXmlParser::getErrorMessage(2)), "Unexpected tag or invalid attributes!");
	EXPECT_EQ(str8(FXmlParser::getErrorMessage(3)), "Unexpected end of file!");
	EXPECT_EQ(str8(FXmlParser::getErrorMessage(4)), "Not enough actual attributes in tag!");
	EXPECT_EQ(str8(FXmlParser::getErrorMessage(5)), "Unexpected Tag!");
	EXPECT_EQ(str8(FXmlParser::getErrorMessage(0)), "");

	ParseRun broken("<a>\r\n\n\r<b>\n</c>");
	EXPECT_FALSE(broken.ok);
	String line;
	broken.parser.getErrorLine(line);
	EXPECT_EQ(str8(line), "Line 4");
	EXPECT_EQ(str8(broken.parser.getCurrentStartTag()), "a");

	// A callback that refuses gives code 2, and nothing is called after it.
	FMemoryStream* stream = new FMemoryStream;
	stream->writeRaw("<a><b/><c/></a>", 15);
	stream->rewind();
	RecordingParser parser(stream);
	stream->release();
	parser.failOn = "b";
	EXPECT_FALSE(parser.parse(nullptr));
	EXPECT_EQ(parser.errorCode, 2);
	EXPECT_EQ(parser.log, "[a][b /]");
}

TEST(FXmlParserTest, ReportsTheDetailedErrorOnlyForMalformedData)
{
	// Static because the callback is a lambda without captures, which can only reach variables of
	// static duration.
	static std::string report;
	FXmlParser::setErrorOutput([](const String& text) { report = str8(text); });
	ParseRun malformed("<a></b>");
	EXPECT_NE(report.find("Error Message:     Xml data malformed!\n"), std::string::npos);
	EXPECT_NE(report.find("Current Token:     </b>\n"), std::string::npos);
	EXPECT_NE(report.find(std::string(72, '-') + "\n\n<a></b>"), std::string::npos);
	report.clear();
	ParseRun unexpectedEnd("<!-- x");
	EXPECT_TRUE(report.empty());
	// The output is set for the class, not for one parser, so it would otherwise stay in place for
	// later tests.
	FXmlParser::setErrorOutput(nullptr);
}

TEST(FXmlParserTest, DeclarationSetsUtf8OnlyForTheExactName)
{
	ParseRun lower("<?xml version=\"1.0\" encoding=\"utf-8\"?><a/>");
	// 65001 is the UTF-8 code page; the name in capitals is not recognised and leaves the code
	// page at 0.
	EXPECT_EQ(lower.parser.codePage, 65001);
	ParseRun upper("<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>");
	EXPECT_EQ(upper.parser.codePage, 0);
	// Without a blank after its name the instruction's name runs on to the next blank.
	ParseRun glued("<?xml?> v=\"1\"?><a/>");
	EXPECT_TRUE(glued.ok);
	EXPECT_EQ(glued.parser.log, "[a /]");
}

TEST(FXmlParserTest, OptionsChangeTheDialect)
{
	// The backslash keeps the quote from closing the value but stays in the text. Without the
	// option the value ends at that quote, and the b after it breaks the tag.
	ParseRun escaped("<a x=\"a\\\"b\"/>", FXmlParser::kXmlBackslashEscapes);
	EXPECT_EQ(escaped.parser.log, "[a x=a\\\"b /]");
	ParseRun plain("<a x=\"a\\\"b\"/>");
	EXPECT_FALSE(plain.ok);

	ParseRun linesOnly("<a x=\"1\"/>", FXmlParser::kXmlLineBreaksOnly);
	EXPECT_FALSE(linesOnly.ok);
	EXPECT_EQ(linesOnly.parser.errorCode, 1);

	ParseRun stopAtRoot("<a></a><b/>", FXmlParser::kXmlStopAtRootEnd);
	EXPECT_TRUE(stopAtRoot.ok);
	EXPECT_EQ(stopAtRoot.parser.log, "[a](/a)");

	// The question mark comes from str8 and shows that the value is wide.
	ParseRun wide("<a x=\"&eacute;\"/>", FXmlParser::kXmlWideEntityValues);
	ASSERT_EQ(wide.parser.log, "[a x=? /]");

	// The same entity as a single byte: E9 in Latin-1, 8E in the default Mac Roman table.
	ParseRun latin("<a x=\"&eacute;\"/>", FXmlParser::kXmlLatin1Entities);
	EXPECT_EQ(latin.parser.log, "[a x=\xE9 /]");
	ParseRun roman("<a x=\"&eacute;\"/>");
	EXPECT_EQ(roman.parser.log, "[a x=\x8E /]");
}

TEST(FXmlParserTest, EntityDecodingMakesOnePass)
{
	// The results are what a single pass leaves: the ampersand made in the first case does not
	// start a new entity. Numbers keep their low byte, so 321, which is 141 hex, gives 41 hex, the
	// letter A, while 256, whose low byte is zero, stays as written. An entity without its
	// semicolon stays too.
	const struct
	{
		const char* in;
		const char* out;
	} cases[] = {
		{"&amp;lt;", "&lt;"},
		{"&#65;&#x41;", "AA"},
		{"&#X41;", "&#X41;"},
		{"&#256;", "&#256;"},
		{"&#321;", "A"},
		{"&unknown;", "&unknown;"},
		{"a & b", "a & b"},
		{"&amp&lt;", "&amp<"},
		{"&nl;&cr;&dollar;", "\n\r$"},
		{"&#x;&#;", "&#x;&#;"},
		{"&thorn;&nbsp;&curren;", "\xFF\xFF\xDB"},
	};
	for(const auto& c : cases)
	{
		// Decoding works in place, so each literal needs a writable copy.
		char8 text[64];
		std::strcpy(text, c.in);
		bool high = false;
		FXmlParser::decodeEntities(text, &high, false);
		EXPECT_STREQ(text, c.out) << c.in;
	}
}

TEST(FXmlParserTest, LongTextArrivesInChunks)
{
	std::string text(5000, 't');
	ParseRun run("<a>" + text + "</a>");
	EXPECT_TRUE(run.ok);
	EXPECT_EQ(run.parser.pieces, (std::vector<int32>{4096, 904}));
	EXPECT_EQ(run.parser.log.substr(run.parser.log.size() - 8), "}<0>(/a)");

	// A short text cut off by the end of input ends the parse well, but one that has already
	// filled a piece of 4,096 fails.
	ParseRun unfinished("<a>" + text);
	EXPECT_FALSE(unfinished.ok);
	EXPECT_EQ(unfinished.parser.errorCode, 3);
}

TEST(FXmlParserTest, ReportedCommentsArriveInPieces)
{
	ParseRun empty("<!----><a/>", FXmlParser::kXmlReportComments);
	EXPECT_EQ(empty.parser.log, "[a /]");
	ParseRun longComment("<!--" + std::string(5000, 'c') + "-->", FXmlParser::kXmlReportComments);
	EXPECT_EQ(longComment.parser.log, "#4094##906L#");
	// The letters a, b and c make up the three; the marks of the inner comment are not counted.
	ParseRun nested("<!--a<!--b-->c-->", FXmlParser::kXmlReportComments);
	EXPECT_EQ(nested.parser.log, "#3L#");
	// With flat comments the same input gives two pieces of one character, each marked as the last
	// of its comment.
	ParseRun flat("<!--a<!--b-->c-->", FXmlParser::kXmlReportComments | FXmlParser::kXmlFlatComments);
	EXPECT_TRUE(flat.ok);
	EXPECT_EQ(flat.parser.log, "#1L##1L#");
}

TEST(FXmlParserTest, NestedParseReturnsAfterTheElement)
{
	for(bool silent : {false, true})
	{
		FMemoryStream* stream = new FMemoryStream;
		const char* text = "<r><a><b/>x</a><c/></r>";
		stream->writeRaw(text, static_cast<int64>(std::strlen(text)));
		stream->rewind();
		RecordingParser parser(stream);
		stream->release();
		parser.nestedParse = "a";
		parser.silent = silent;
		EXPECT_TRUE(parser.parse(nullptr));
		// Either way the nested parse consumes the element up to its end tag, and the outer one
		// goes on at c. The silent one still reports the start of b, but neither the text nor the
		// end tag.
		if(silent)
			EXPECT_EQ(parser.log, "[r][a][b /]|back|[c /](/r)");
		else
			EXPECT_EQ(parser.log, "[r][a][b /]{x}<0>(/a)|back|[c /](/r)");
	}
}

TEST(FXmlParserTest, TellAndSyncLeaveTheStreamAfterTheRoot)
{
	FMemoryStream* stream = new FMemoryStream;
	stream->writeRaw("<a></a>TAIL", 11);
	stream->rewind();
	RecordingParser parser(stream);
	parser.parseOptions = FXmlParser::kXmlStopAtRootEnd;
	EXPECT_TRUE(parser.parse(nullptr));
	// 7 is the length of the root element. The parser reads its input in chunks, so the stream
	// itself may stand further on; the sync moves it to where the parse ended.
	EXPECT_EQ(parser.tell(), 7);
	parser.syncStreamPosition();
	char8 tail[5] = {};
	EXPECT_EQ(stream->readRaw(tail, 4), 4);
	EXPECT_STREQ(tail, "TAIL");
	stream->release();
}

TEST(FXmlWriterTest, FullModeEncodingReadsBackEveryByte)
{
	char8 all[256];
	// Bytes 1 to 255 fill places 0 to 254. Zero is left out because it would end the text; it
	// takes the last place as terminator.
	for(int32 i = 1; i < 256; i++)
		all[i - 1] = static_cast<char8>(i);
	all[255] = 0;
	Buffer out;
	ASSERT_TRUE(FXmlWriter::appendEncoded(out, all, false));
	// The encoder appends text without a terminator, which must be added before the buffer is read
	// as a string.
	out.put(static_cast<uint8>(0));
	std::string encoded = out.str8();
	EXPECT_NE(encoded.find("&#xa0;"), std::string::npos);
	EXPECT_NE(encoded.find("&thorn;"), std::string::npos);
	EXPECT_EQ(encoded.find('<'), std::string::npos);
	std::vector<char8> text(encoded.begin(), encoded.end());
	text.push_back(0);
	FXmlParser::decodeEntities(text.data(), nullptr, false);
	EXPECT_STREQ(text.data(), all);

	Buffer basic;
	FXmlWriter::appendEncoded(basic, "a<b & 'c' \"d\" $", true);
	basic.put(static_cast<uint8>(0));
	EXPECT_STREQ(basic.str8(), "a&lt;b &amp; 'c' &quot;d&quot; $");

	Buffer wide;
	ASSERT_TRUE(FXmlWriter::appendEncodedWide(wide, u"<caf\u00e9>"));
	wide.put(static_cast<uint8>(0));
	EXPECT_STREQ(wide.str8(), "&lt;caf\xC3\xA9&gt;");
}

namespace {

std::string contents(FMemoryStream* stream)
{
	return std::string(reinterpret_cast<const char*>(stream->getData()), static_cast<size_t>(stream->getSize()));
}

// Accepts a fixed number of bytes, then refuses every write.
class FullStream : public FMemoryStream
{
public:
	explicit FullStream(int64 room) : room(room) {}
	int64 writeRaw(const void* buffer, int64 size) override
	{
		// A write that does not fit is taken in part, so the caller sees a count below the one it
		// asked for; once room is 0, nothing more is stored.
		int64 n = size < room ? size : room;
		room -= n;
		return n > 0 ? FMemoryStream::writeRaw(buffer, n) : 0;
	}
	int64 room;
};

} // namespace

TEST(FXmlWriterTest, WritesExactLines)
{
	FMemoryStream* stream = new FMemoryStream;
	FXmlWriter writer(stream, FXmlWriter::kXmlSkipEmptyAttributes | FXmlWriter::kXmlEncodeValues);
	const char8* names[] = {"x", "y"};
	const char8* values[] = {"1", ""};
	EXPECT_EQ(writer.writeStartTag("a", 2, names, values, false), ResultOk);
	EXPECT_EQ(writer.writeStartTag("b", 0, nullptr, nullptr, true), ResultOk);
	// b was written as an empty element and is not open, so there is nothing to close and nothing
	// is written.
	EXPECT_EQ(writer.writeEndTag("b"), ResultFalse);
	// Each line of the text gets an indented line of its own, and the empty one disappears.
	EXPECT_EQ(writer.writeText("one\ntwo\n\nthree", true), ResultOk);
	EXPECT_EQ(writer.writeText("never", false), ResultFalse);
	// A comment of blanks alone succeeds but writes nothing.
	EXPECT_TRUE(writer.writeComment("   "));
	EXPECT_TRUE(writer.writeComment(" hi "));
	const char8* encoded[] = {"v"};
	const char8* encodedValues[] = {"a<b & $x\n"};
	EXPECT_EQ(writer.writeStartTag("c", 1, encoded, encodedValues, true), ResultOk);
	EXPECT_EQ(writer.writeEndTag("a"), ResultOk);
	EXPECT_EQ(contents(stream), "<a x=\"1\">\r\n\t<b/>\r\n\tone\r\n\ttwo\r\n\tthree\r\n\t<!-- hi -->\r\n"
	                            "\t<c v=\"a&lt;b &amp; &dollar;x&nl;\"/>\r\n</a>\r\n");
	stream->release();

	FMemoryStream* rawStream = new FMemoryStream;
	// Without kXmlEncodeValues the value goes out as given, here with a bare quote inside the
	// quotes, so escaping is left to the caller.
	FXmlWriter raw(rawStream, 0);
	const char8* quoted[] = {"<\""};
	raw.writeStartTag("q", 1, encoded, quoted, true);
	EXPECT_EQ(contents(rawStream), "<q v=\"<\"\"/>\r\n");
	rawStream->release();
}

TEST(FXmlWriterTest, FailedWritesAreReported)
{
	// The start tag of a with its line break takes 5 bytes: room 0 or 1 cuts it, 5 fits it
	// exactly, and 8 cuts the tag after it. In each case the writes that follow must fail as well.
	for(int64 room : {0, 1, 5, 8})
	{
		FullStream* stream = new FullStream(room);
		FXmlWriter writer(stream, 0);
		writer.writeStartTag("a", 0, nullptr, nullptr, false);
		EXPECT_EQ(writer.writeStartTag("bb", 0, nullptr, nullptr, true), ResultFalse) << room;
		EXPECT_FALSE(writer.writeComment("c"));
		EXPECT_EQ(writer.writeText("t", true), ResultFalse);
		EXPECT_FALSE(writer.writeNewline());
		stream->release();
	}
	FXmlWriter none(nullptr, 0);
	EXPECT_EQ(none.writeStartTag("a", 0, nullptr, nullptr, true), ResultFalse);
}

namespace {

// A plug-in's handler: records what the component hands on.
class PlugHandler : public IXmlParserHandler
{
public:
	bool startElement(IXmlParser2* parser, const char8* name, int32 count, const char8** names, const char8** values,
	                  bool isEmpty, void*) override
	{
		log += "[" + std::string(name);
		for(int32 i = 0; i < count; i++)
			log += " " + std::string(names[i]) + "=" + values[i];
		log += isEmpty ? "/]" : "]";
		// For an empty element the current element is still the one around it, so b is logged with
		// @a.
		const char8* current = nullptr;
		parser->getCurrentElementName(&current);
		log += std::string("@") + current;
		// The callback still returns true after this, so the stop alone ends the parse.
		if(stopAt == name)
			parser->stop(stopReason);
		return true;
	}
	bool endElement(IXmlParser2*, const char8* name, void*) override
	{
		log += "(/" + std::string(name) + ")";
		return true;
	}
	void characters(IXmlParser2*, const char8* text, int32 length, void*) override { log += std::string(text, length); }

	std::string log;
	std::string stopAt;
	int32 stopReason = 0;
};

IXmlParser2* makePlugParser()
{
	// The component is made by the id of IXmlParser and then asked for IXmlParser2, which adds a
	// reference; releasing made leaves the caller with that one.
	FUnknown* made = ClassFactory::instance()->createByCID(IXmlParser::iid);
	if(!made)
		return nullptr;
	void* parser = nullptr;
	made->queryInterface(IXmlParser2::iid, &parser);
	made->release();
	return static_cast<IXmlParser2*>(parser);
}

} // namespace

TEST(FPlugXmlParserTest, ComponentReportsToItsHandler)
{
	auto* stream = new FMemoryStream;
	std::string text = "<a x=\"1\"><b/>t</a>";
	stream->writeRaw(text.data(), static_cast<int64>(text.size()));
	stream->rewind();

	IXmlParser2* parser = makePlugParser();
	ASSERT_NE(parser, nullptr);
	PlugHandler handler;
	EXPECT_EQ(parser->parse(nullptr), 5);
	EXPECT_EQ(parser->init(nullptr, &handler), ResultInvalidArgument);
	// After the parse without input and the init without a stream, even a proper init is refused,
	// so the full run below uses a new component.
	EXPECT_EQ(parser->init(static_cast<IBStream*>(stream), &handler), ResultFalse);
	parser->release();

	parser = makePlugParser();
	ASSERT_EQ(parser->init(static_cast<IBStream*>(stream), &handler), ResultOk);
	EXPECT_EQ(parser->parse(nullptr), ResultOk);
	EXPECT_EQ(handler.log, "[a x=1]@a[b/]@at(/a)");
	parser->release();

	// 51 attributes are one too many; a stop from the handler ends the parse with its code.
	struct Case
	{
		std::string input;
		std::string stopAt;
		int32 reason;
		int32 error;
	} cases[] = {{"<a" + [] {
		             std::string many;
		             for(int i = 0; i < 51; i++)
			             many += " a" + std::to_string(i) + "=\"v\"";
		             return many;
	             }() + "/>",
	              "", 0, FXmlParser::kUnexpectedTag},
	             {"<a><b/></a>", "b", 1, FXmlParser::kUnexpectedTag},
	             {"<a><b/></a>", "b", 7, FXmlParser::kMalformed}};
	for(const Case& c : cases)
	{
		// The stream is reused, and a shorter input would otherwise leave the end of the previous
		// one behind it.
		stream->setSize(0);
		stream->writeRaw(c.input.data(), static_cast<int64>(c.input.size()));
		stream->rewind();
		PlugHandler stopping;
		stopping.stopAt = c.stopAt;
		stopping.stopReason = c.reason;
		auto* plug = new FPlugXmlParser;
		ASSERT_EQ(plug->init(static_cast<IBStream*>(stream), &stopping), ResultOk);
		EXPECT_EQ(plug->parse(nullptr), ResultFalse);
		EXPECT_EQ(plug->errorCode, c.error);
		plug->release();
	}
	stream->release();
}

TEST(FXmlWriterTest, ComponentEscapesValues)
{
	FUnknown* made = ClassFactory::instance()->createByCID(IXmlWriter::iid);
	ASSERT_NE(made, nullptr);
	void* face = nullptr;
	ASSERT_EQ(made->queryInterface(IXmlWriter::iid, &face), ResultOk);
	made->release();
	auto* writer = static_cast<IXmlWriter*>(face);
	auto* stream = new FMemoryStream;
	EXPECT_EQ(writer->setStream(stream), ResultOk);
	const char8* names[] = {"v"};
	const char8* values[] = {"a<$"};
	EXPECT_EQ(writer->writeStartTag("e", 1, names, values, true), ResultOk);
	EXPECT_EQ(writer->writeEndTag("e"), ResultFalse);
	// The writer is released first; the test's own reference keeps the stream for the comparison.
	writer->release();
	EXPECT_EQ(std::string(reinterpret_cast<const char*>(stream->getData()), static_cast<size_t>(stream->getSize())),
	          "<e v=\"a&lt;&dollar;\"/>\r\n");
	stream->release();
}
