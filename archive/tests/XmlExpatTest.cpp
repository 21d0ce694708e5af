/*
 * Exercises the XML code in both directions: parsing into handlers, processors and a document
 * tree, and writing through a text writer, a document save and a state-checked writer. Input comes
 * from memory streams, and parse events are flattened into one log string so that their order can
 * be compared in a single check. Output is compared byte for byte, including byte order mark, line
 * ends and indentation. Streams with limited room drive the failure paths. The streams, parsers
 * and handlers are reference counted, so a test releases what it created with new.
 */
#include "archive/xml/FXmlParser2.h"
#include "archive/xml/XmlDocument.h"
#include "archive/xml/XmlStream.h"
#include "base/StringObject.h"
#include "files/FMemoryStream.h"

#include <gtest/gtest.h>

#include <string>

using namespace Quillmark;

namespace {

// The caller owns the returned reference. The rewind matters because a parser reads from the
// current position, which writing has left at the end.
FMemoryStream* expatStreamOf(const std::string& text)
{
	auto* stream = new FMemoryStream;
	stream->writeRaw(text.data(), static_cast<int64>(text.size()));
	stream->rewind();
	return stream;
}

std::string expatContents(FMemoryStream* stream)
{
	return std::string(reinterpret_cast<const char*>(stream->getData()), static_cast<size_t>(stream->getSize()));
}

// toMultiByte converts the string in place, so the work is done on a copy and the caller's text
// stays as it was. A null result becomes an empty string, which std::string could not be built
// from otherwise.
std::string expatUtf8(const String& text)
{
	String copy(text);
	copy.toMultiByte(kCP_UTF8);
	return copy.text8() ? copy.text8() : "";
}

class LoggingHandler : public XmlHandler
{
public:
	void startElement(INewXmlParser* parser, const char8* name, const char8** attributes) override
	{
		log += "<" + std::string(name);
		// The array alternates names and values and ends with a null name, so the loop moves two
		// entries at a time.
		for(int i = 0; attributes[i]; i += 2)
			log += " " + std::string(attributes[i]) + "=" + attributes[i + 1];
		log += ">";
		if(suspendAt == name)
			parser->suspend();
	}
	void endElement(INewXmlParser*, const char8* name) override { log += "</" + std::string(name) + ">"; }
	// Expat's character data is not null-terminated, so the length must be used.
	void characterData(INewXmlParser*, const char8* text, int32 length) override { log += std::string(text, length); }
	void comment(INewXmlParser*, const char8* text) override { log += "#" + std::string(text) + "#"; }

	std::string log;
	std::string suspendAt;
};

// Accepts a fixed number of bytes, then refuses every write.
class ExpatFullStream : public FMemoryStream
{
public:
	explicit ExpatFullStream(int64 room) : room(room) {}
	int64 writeRaw(const void* buffer, int64 size) override
	{
		// A write that crosses the limit is cut to the remaining room: with 10 bytes left, a write
		// of 38 stores 10 and returns 10, and later writes return 0.
		int64 n = size < room ? size : room;
		room -= n;
		return n > 0 ? FMemoryStream::writeRaw(buffer, n) : 0;
	}
	int64 room;
};

} // namespace

TEST(FXmlParser2Test, PassesEventsAndLeavesTrailingData)
{
	auto* handler = new LoggingHandler;
	auto* parser = new FXmlParser2(handler, nullptr);
	FMemoryStream* stream = expatStreamOf("<a x=\"1\">t<!--c--><b/></a>TRAILING");
	EXPECT_TRUE(parser->parse(stream));
	EXPECT_EQ(handler->log, "<a x=1>t#c#<b></b></a>");
	// The ninth byte stays zero and terminates the 8 bytes read, as the string comparison needs.
	// Reading them here shows that the parser left the stream right behind the root's end tag,
	// even if it had read further ahead.
	char tail[9] = {};
	EXPECT_EQ(stream->readRaw(tail, 8), 8);
	EXPECT_STREQ(tail, "TRAILING");
	stream->release();
	parser->release();
	handler->release();
}

TEST(FXmlParser2Test, EmptyStreamGivesTheErrorText)
{
	auto* parser = new FXmlParser2(nullptr, nullptr);
	FMemoryStream* stream = expatStreamOf("");
	EXPECT_FALSE(parser->parse(stream));
	auto* text = new StringObject;
	ASSERT_TRUE(parser->getErrorText(text));
	EXPECT_EQ(expatUtf8(*text), std::string("Xml Error: ") + XML_ErrorString(XML_ERROR_NO_ELEMENTS) + " \r\nLine: 1");
	text->release();
	stream->release();
	parser->release();
}

TEST(FXmlParser2Test, SuspendAndResume)
{
	auto* handler = new LoggingHandler;
	handler->suspendAt = "b";
	auto* parser = new FXmlParser2(handler, nullptr);
	FMemoryStream* stream = expatStreamOf("<a><b/><c/></a>");
	EXPECT_TRUE(parser->parse(stream));
	// Suspending inside the start event of an empty tag does not hold back its end event, so </b>
	// is already logged. The stop takes effect before c.
	EXPECT_EQ(handler->log, "<a><b></b>");
	EXPECT_TRUE(parser->resume(stream));
	EXPECT_EQ(handler->log, "<a><b></b><c></c></a>");
	stream->release();
	parser->release();
	handler->release();
}

TEST(FXmlParser2Test, EntityExpansionIsLimited)
{
	std::string bomb = "<!DOCTYPE l [<!ENTITY a \"aaaaaaaaaa\">";
	std::string previous = "a";
	// Entity a is 10 characters long and each further one repeats its predecessor ten times: b
	// gives 100, and j, nine steps on, gives 10^10. The input itself stays below a kilobyte, so
	// the parse has to fail by limiting the expansion, not the input size.
	for(char c = 'b'; c <= 'j'; c++)
	{
		bomb += std::string("<!ENTITY ") + c + " \"";
		for(int i = 0; i < 10; i++)
			bomb += "&" + previous + ";";
		bomb += "\">";
		previous = std::string(1, c);
	}
	bomb += "]><l>&j;</l>";
	auto* parser = new FXmlParser2(nullptr, nullptr);
	FMemoryStream* stream = expatStreamOf(bomb);
	EXPECT_FALSE(parser->parse(stream));
	stream->release();
	parser->release();
}

TEST(XmlTextWriterTest, WritesIndentedLines)
{
	auto* stream = new FMemoryStream;
	{
		XmlTextWriter writer(stream);
		EXPECT_TRUE(writer.writeHeader(true));
		EXPECT_TRUE(writer.writeStartTag("a", false));
		writer.beginStartTag("b");
		writer.addAttribute("s", "x<$");
		// UTF-16 input: the accented letter must come out as the two UTF-8 bytes C3 A9, and the
		// quote as an entity.
		writer.addAttribute("w", u"\u00e9\"");
		writer.addAttribute("i", static_cast<int64>(-3));
		writer.addAttribute("u", static_cast<uint64>(7));
		writer.addAttribute("d", 0.5);
		EXPECT_TRUE(writer.endStartTag(false));
		// Switches indentation from tabs to blanks, which gives c six spaces at depth two. It is
		// switched back before the end tag of b, so that tag gets its tab again.
		writer.setBlankIndent(true);
		EXPECT_TRUE(writer.writeStartTag("c", true));
		EXPECT_TRUE(writer.writeComment("note"));
		writer.setBlankIndent(false);
		EXPECT_TRUE(writer.writeEndTag("b", false));
		EXPECT_TRUE(writer.writeText("1<2"));
		EXPECT_TRUE(writer.writeNumber(static_cast<int64>(42)));
		EXPECT_TRUE(writer.writeEndTag("a", false));
	}
	// Text and numbers are written without breaks or indentation, so "1<2" and 42 run together as
	// 1&lt;242 and the end tag of a follows on the same line. The dollar sign is escaped as well.
	EXPECT_EQ(expatContents(stream), "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<a>\r\n"
	                            "\t<b s=\"x&lt;&dollar;\" w=\"\xC3\xA9&quot;\" i=\"-3\" u=\"7\" d=\"0.5\">\r\n"
	                            "      <c/>\r\n<!-- note -->\r\n\t</b>\r\n1&lt;242</a>\r\n");
	stream->release();

	// Ten bytes cannot hold the declaration, so the header fails; the tag after it finds no room
	// left and fails too.
	auto* full = new ExpatFullStream(10);
	XmlTextWriter failing(full);
	EXPECT_FALSE(failing.writeHeader(false));
	EXPECT_FALSE(failing.writeStartTag("a", true));
	full->release();
}

TEST(XmlDocumentTest, LoadQueryAndSave)
{
	Xml::Document document;
	FMemoryStream* input = expatStreamOf("<a x=\"1\"><b/>t<!--c--></a>");
	ASSERT_TRUE(document.load(input, false));
	input->release();
	Xml::Element* root = document.getRoot();
	ASSERT_EQ(root->countChildren(), 3);
	EXPECT_EQ(root->countAttributes(), 1);
	EXPECT_TRUE(root->getChild(0)->isTypeOf("Element"));
	EXPECT_TRUE(root->getChild(1)->isTypeOf("ElementData"));
	EXPECT_TRUE(root->getChild(2)->isTypeOf("Comment"));

	auto* plain = new FMemoryStream;
	ASSERT_TRUE(document.save(plain, false));
	EXPECT_EQ(expatContents(plain), "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<a x=\"1\"><b/>t<!--c--></a>");
	plain->release();
	auto* formatted = new FMemoryStream;
	ASSERT_TRUE(document.save(formatted, true));
	// Formatting puts no break between b and the text t, while the elements and the comment start
	// on lines of their own.
	const std::string expected =
	    "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<a x=\"1\">\n\t<b/>t\n\t<!--c-->\n</a>";
	EXPECT_EQ(expatContents(formatted), expected);
	formatted->release();
	// Formatting twice does not double the indentation.
	auto* again = new FMemoryStream;
	ASSERT_TRUE(document.save(again, true));
	EXPECT_EQ(expatContents(again), expected);
	again->release();

	// Twenty bytes end inside the declaration, and save has to report the short write.
	auto* full = new ExpatFullStream(20);
	EXPECT_FALSE(document.save(full, false));
	full->release();
}

TEST(XmlDocumentTest, TextsFindsAndMerges)
{
	Xml::Document document;
	FMemoryStream* input =
	    expatStreamOf("<r><i k=\"1\">  a <x/> b</i><i k=\"2\"><j k=\"3\">\n\t</j></i><!--caf\xC3\xA9--></r>");
	ASSERT_TRUE(document.load(input, false));
	input->release();
	Xml::Element* root = document.getRoot();
	Xml::Element* first = root->findChildElement(u"i", u"k", u"1", false);
	ASSERT_NE(first, nullptr);
	String text;
	EXPECT_TRUE(first->getText(text));
	// The text parts on both sides of x are joined to "  a  b" and trimmed at the ends; the two
	// inner spaces stay.
	EXPECT_EQ(expatUtf8(text), "a  b");
	Xml::Element* deep = root->findChildElement(u"j", u"k", u"3", true);
	ASSERT_NE(deep, nullptr);
	String blank;
	// This element holds just a newline and a tab, which counts as having no text.
	EXPECT_FALSE(deep->getText(blank));
	// The last argument selects a deep search. Without it the direct children of the root are
	// searched, and j sits one level lower, inside the second i.
	EXPECT_EQ(root->findChildElement(u"j", u"k", u"3", false), nullptr);

	// Merging adds to the equal element already there.
	FMemoryStream* more = expatStreamOf("<r><j k=\"3\"><new/></j></r>");
	ASSERT_TRUE(document.load(more, true));
	more->release();
	root = document.getRoot();
	Xml::Element* merged = root->findChildElement(u"j", u"k", u"3", true);
	ASSERT_NE(merged, nullptr);
	EXPECT_NE(merged->findChildElement(u"new", nullptr, nullptr, false), nullptr);
	// The merged j stood directly under r, yet its equal was found inside the second i. The root
	// therefore keeps its two i elements and the comment instead of gaining a fourth child.
	EXPECT_EQ(root->countChildren(), 3);

	// The comment keeps its non-ASCII text through a save.
	auto* saved = new FMemoryStream;
	ASSERT_TRUE(document.save(saved, false));
	EXPECT_NE(expatContents(saved).find("<!--caf\xC3\xA9-->"), std::string::npos);
	saved->release();

	Xml::Element copy(*root);
	EXPECT_TRUE(copy.isEqual(root, false));
	EXPECT_EQ(copy.countChildren(), root->countChildren());

	// A failing merge empties the document.
	FMemoryStream* broken = expatStreamOf("<r><unclosed></r>");
	EXPECT_FALSE(document.load(broken, true));
	broken->release();
	EXPECT_EQ(document.getRoot(), nullptr);
}

namespace {

// Holds a writer that has begun on a fresh memory stream. The struct keeps its own reference to
// the stream, so the bytes can still be read after the writer has ended.
struct WriterRun
{
	FMemoryStream* stream = new FMemoryStream;
	Xml::Writer* writer = new Xml::Writer;

	explicit WriterRun(uint32 options)
	{
		IPtr<IBStream> target(static_cast<IBStream*>(stream));
		EXPECT_EQ(writer->begin(target, options, ""), 0);
		// begin takes the stream out of the caller's pointer and leaves it null.
		EXPECT_EQ(target.get(), nullptr);
	}
	~WriterRun()
	{
		writer->release();
		stream->release();
	}
	std::string text() const { return expatContents(stream); }
};

// This writer uses upper-case UTF-8, a plain newline and no byte order mark, unlike the text
// writer and the document save above.
const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

} // namespace

TEST(XmlWriterTest, StateMachineAndExactBytes)
{
	{
		WriterRun run(0);
		EXPECT_EQ(run.writer->startElement("a", 1), 0);
		EXPECT_EQ(run.writer->addAttribute("x", 1, "1\t\n\r<", 5), 0);
		EXPECT_EQ(run.writer->endElement(), 0);
		EXPECT_EQ(run.writer->end(), 0);
		// Tab, newline and carriage return become character references, because an XML parser
		// would otherwise normalize them to spaces in an attribute value. An element without
		// content closes as an empty tag.
		EXPECT_EQ(run.text(), kDeclaration + "<a x=\"1&#x9;&#10;&#xD;&lt;\" />");
	}
	{
		WriterRun run(Xml::IWriter::kXmlIndent);
		run.writer->startElement("a", 1);
		run.writer->startElement("b", 1);
		run.writer->text("t&", 2, true);
		run.writer->endElement();
		run.writer->comment("c", 1);
		// The element a is still open here; end writes its end tag.
		EXPECT_EQ(run.writer->end(), 0);
		EXPECT_EQ(run.text(), kDeclaration + "<a>\n\t<b>\n\t\tt&amp;\n\t</b><!--c-->\n</a>\n");
	}
	{
		WriterRun run(Xml::IWriter::kXmlIndent | Xml::IWriter::kXmlNoDeclaration);
		run.writer->startElement("a", 1);
		std::string text(200, 'x');
		run.writer->text(text.data(), text.size(), false);
		run.writer->end();
		// Indented text is broken after 80 bytes: 200 bytes give lines of 80, 80 and 40.
		EXPECT_EQ(run.text(), "<a>\n\t" + std::string(80, 'x') + "\n\t" + std::string(80, 'x') + "\n\t" +
		                          std::string(40, 'x') + "\n</a>\n");
	}
	{
		// A break never splits a UTF-8 character.
		WriterRun run(Xml::IWriter::kXmlIndent | Xml::IWriter::kXmlNoDeclaration);
		run.writer->startElement("a", 1);
		// The two-byte character occupies bytes 80 and 81, so a break after 80 bytes would cut it
		// in half. The break moves in front of it and the first line keeps 79 bytes.
		std::string text = std::string(79, 'x') + "\xC3\xA9" + "y";
		run.writer->text(text.data(), text.size(), false);
		run.writer->end();
		EXPECT_EQ(run.text(), "<a>\n\t" + std::string(79, 'x') + "\n\t\xC3\xA9y\n</a>\n");
	}
	{
		WriterRun run(0);
		run.writer->startElement("a", 1);
		// A comment straight after startElement is refused, while the start tag is still open to
		// attributes. The writer is then broken, and later calls fail with 1 as well.
		EXPECT_EQ(run.writer->comment("c", 1), 1);
		EXPECT_EQ(run.writer->getState(), Xml::Writer::kBroken);
		EXPECT_EQ(run.writer->startElement("b", 1), 1);
	}
	{
		WriterRun run(Xml::IWriter::kXmlCheckComments | Xml::IWriter::kXmlCheckNames);
		run.writer->startElement("a", 1);
		run.writer->text("x", 1, false);
		// A refused comment text, with a double hyphen inside or a hyphen at the end, does not
		// break the writer: the next comment succeeds. A bad element name does break it.
		EXPECT_EQ(run.writer->comment("a--b", 4), 1);
		EXPECT_EQ(run.writer->comment("a-", 2), 1);
		EXPECT_EQ(run.writer->comment("fine", 4), 0);
		EXPECT_EQ(run.writer->startElement("1abc", 4), 1);
		EXPECT_EQ(run.writer->getState(), Xml::Writer::kBroken);
	}
	EXPECT_FALSE(Xml::Writer::isValidName("a b"));
	EXPECT_FALSE(Xml::Writer::isValidName(".a"));
	EXPECT_TRUE(Xml::Writer::isValidName("a.b-1"));

	auto* unbegun = new Xml::Writer;
	// The codes tell the cases apart: 5 for a writer that has not begun, 2 for a null stream, and
	// 1 below for a failed write.
	EXPECT_EQ(unbegun->startElement("a", 1), 5);
	IPtr<IBStream> none;
	EXPECT_EQ(unbegun->begin(none, 0, ""), 2);
	unbegun->release();

	// The declaration takes 39 of the 45 bytes, so it fits and the output for "html" after it does
	// not. This places the failure in the second part of begin.
	auto* full = new ExpatFullStream(45);
	auto* writer = new Xml::Writer;
	IPtr<IBStream> target(static_cast<IBStream*>(full));
	EXPECT_EQ(writer->begin(target, 0, "html"), 1);
	writer->release();
	full->release();
}

namespace {

class RecordingProcessor : public Xml::Reader::ProcessorAdapter
{
public:
	int32 startElement(std::string_view name, const Attributes& attributes) override
	{
		log += "<" + std::string(name);
		for(const auto& [key, value] : attributes)
			log += " " + std::string(key) + "=" + std::string(value);
		log += ">";
		// A nonzero result stops the parse, which the reader then reports as aborted.
		return name == stopAt ? 1 : 0;
	}
	int32 endElement(std::string_view name) override
	{
		log += "</" + std::string(name) + ">";
		return 0;
	}
	int32 characters(std::string_view text) override
	{
		log += text;
		return 0;
	}
	int32 comment(std::string_view text) override
	{
		log += "#" + std::string(text) + "#";
		return 0;
	}

	std::string log;
	std::string stopAt;
};

} // namespace

TEST(XmlReaderTest, ParsesIntoProcessors)
{
	FMemoryStream* memory = expatStreamOf("<a k=\"v\">x<!--n--></a>rest");
	IPtr<IBStream> stream(static_cast<IBStream*>(memory));
	RecordingProcessor processor;
	Xml::Reader::Result result = Xml::Reader::parse(stream, processor, Xml::Reader::kUtf8, true);
	EXPECT_TRUE(result.ok);
	EXPECT_EQ(processor.log, "<a k=v>x#n#</a>");
	char tail[5] = {};
	EXPECT_EQ(memory->readRaw(tail, 4), 4);
	EXPECT_STREQ(tail, "rest");

	memory->rewind();
	RecordingProcessor strict;
	// With the last argument false, data after the root element is an error; with true, as above,
	// it is left in the stream for the next read.
	result = Xml::Reader::parse(stream, strict, 0, false);
	EXPECT_FALSE(result.ok);
	EXPECT_EQ(result.message, XML_ErrorString(XML_ERROR_JUNK_AFTER_DOC_ELEMENT));
	EXPECT_EQ(result.line, 1);

	memory->rewind();
	RecordingProcessor stopping;
	stopping.stopAt = "a";
	result = Xml::Reader::parse(stream, stopping, 0, true);
	EXPECT_FALSE(result.ok);
	EXPECT_EQ(result.message, XML_ErrorString(XML_ERROR_ABORTED));
	memory->release();
}
