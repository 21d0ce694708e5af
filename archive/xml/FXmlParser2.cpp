/*
 * Wraps an expat parser as INewXmlParser, gives handlers a stack of element objects, and writes
 * XML as text. parse reads the stream straight into expat's buffer, and expat calls the static
 * functions, which find their object through the user data and forward to the event handler. The
 * writer gathers markup in pendingLine, and writeLine sends it out with indentation taken from
 * depth. beginStartTag, the addAttribute calls and endStartTag belong in that order, since
 * beginStartTag empties the pending line and endStartTag writes it.
 */
#include "archive/xml/FXmlParser2.h"

#include "archive/xml/FXmlWriter.h"
#include "base/ClassFactory.h"
#include "base/IString.h"
#include "base/String.h"
#include "base/StringConvert.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace Quillmark {

namespace {

// Made by class id: no handler, the document names its encoding.
FUnknown* newParser()
{
	return static_cast<INewXmlParser*>(new FXmlParser2);
}

MetaClass gParserById(nullptr, newParser, &INewXmlParser::iid);

} // namespace

// FXmlParser2 -------------------------------------------------------------------------------

FXmlParser2::FXmlParser2(INewXmlHandler* handler, const char8* encoding)
{
	setHandler(handler);
	// expat returns null when it cannot get memory; the methods that use the parser test for that
	// first.
	expatParser = XML_ParserCreate(encoding);
	install();
}

FXmlParser2::~FXmlParser2()
{
	if(expatParser)
		XML_ParserFree(expatParser);
	setHandler(nullptr);
}

void FXmlParser2::install()
{
	if(!expatParser)
		return;
	// XML_ParserReset clears the user data and the handlers, which is why reset calls this method
	// again.
	XML_SetUserData(expatParser, this);
	XML_SetStartElementHandler(expatParser, onStart);
	XML_SetEndElementHandler(expatParser, onEnd);
	XML_SetCharacterDataHandler(expatParser, onText);
	XML_SetCommentHandler(expatParser, onComment);
	XML_SetBillionLaughsAttackProtectionMaximumAmplification(expatParser, kMaximumAmplification);
	XML_SetBillionLaughsAttackProtectionActivationThreshold(expatParser, kAmplificationThreshold);
}

tresult FXmlParser2::queryInterface(const FUID& iid, void** obj)
{
	SW_QUERY_INTERFACE(iid, obj, INewXmlParser)
	return CmObject::queryInterface(iid, obj);
}

void FXmlParser2::setHandler(INewXmlHandler* handler)
{
	// Taking the new reference first keeps a handler alive when it is set a second time.
	if(handler)
		handler->addRef();
	if(eventHandler)
		eventHandler->release();
	eventHandler = handler;
}

bool FXmlParser2::parse(IBStream* stream)
{
	if(!expatParser || !stream)
		return false;
	for(;;)
	{
		void* buffer = XML_GetBuffer(expatParser, kPieceSize);
		if(!buffer)
			return false;
		int32 count = 0;
		// A failed read is treated as the end of the stream; expat then gets its final empty piece
		// and reports an error if the document is incomplete.
		if(stream->read(buffer, kPieceSize, &count) != ResultOk || count < 0)
			count = 0;
		XML_Status status = XML_ParseBuffer(expatParser, count, count == 0);
		// After a suspend, expat keeps the unparsed part of the piece, and resume has to go on
		// from there.
		if(status == XML_STATUS_SUSPENDED)
			return true;
		if(status == XML_STATUS_ERROR)
			break;
		if(count == 0)
			return true;
	}
	// Data after the root element belongs to the stream's owner: leave the stream there.
	if(XML_GetErrorCode(expatParser) == XML_ERROR_JUNK_AFTER_DOC_ELEMENT)
	{
		XML_Index index = XML_GetCurrentByteIndex(expatParser);
		if(index > 0)
		{
			// The index counts from the first byte given to expat and is used as an absolute
			// position, so it fits a stream that was read from its beginning.
			stream->seek(index, IBStream::kSeekSet, nullptr);
			return true;
		}
	}
	return false;
}

int32 FXmlParser2::stop()
{
	// XML_FALSE makes the stop final: the running parse returns false with XML_ERROR_ABORTED.
	// suspend passes XML_TRUE, which resume can continue.
	return expatParser ? XML_StopParser(expatParser, XML_FALSE) : 0;
}

bool FXmlParser2::suspend()
{
	if(expatParser)
		XML_StopParser(expatParser, XML_TRUE);
	return true;
}

bool FXmlParser2::resume(IBStream* stream)
{
	if(!expatParser)
		return false;
	XML_Status status = XML_ResumeParser(expatParser);
	if(status == XML_STATUS_ERROR)
		return false;
	if(status == XML_STATUS_SUSPENDED)
		return true;
	XML_ParsingStatus parsing;
	XML_GetParsingStatus(expatParser, &parsing);
	// Resuming has dealt with the piece left in expat. If that was the final one there is nothing
	// more to read; otherwise parse goes on with the stream.
	if(parsing.parsing == XML_FINISHED)
		return true;
	return parse(stream);
}

bool FXmlParser2::reset(const char8* encoding)
{
	if(!expatParser)
		return false;
	XML_ParserReset(expatParser, encoding);
	install();
	return true;
}

bool FXmlParser2::setEncoding(const char8* encoding)
{
	return expatParser && XML_SetEncoding(expatParser, encoding) == XML_STATUS_OK;
}

int32 FXmlParser2::getErrorLine() const
{
	if(!expatParser)
		return 0;
	int32 line = static_cast<int32>(XML_GetCurrentLineNumber(expatParser));
	if(XML_GetErrorCode(expatParser) == XML_ERROR_ABORTED)
		line--;
	return line;
}

bool FXmlParser2::getErrorText(IStringResult* out)
{
	if(!expatParser)
		return false;
	const XML_LChar* text = XML_ErrorString(XML_GetErrorCode(expatParser));
	if(!text)
		return false;
	char8 message[512];
	std::snprintf(message, sizeof message, "Xml Error: %s \r\nLine: %lld", text, static_cast<long long>(getErrorLine()));
	if(out)
		out->setText(message);
	return true;
}

void XMLCALL FXmlParser2::onStart(void* user, const XML_Char* name, const XML_Char** attributes)
{
	auto* self = static_cast<FXmlParser2*>(user);
	if(self->eventHandler)
		self->eventHandler->startElement(self, name, attributes);
}

void XMLCALL FXmlParser2::onEnd(void* user, const XML_Char* name)
{
	auto* self = static_cast<FXmlParser2*>(user);
	if(self->eventHandler)
		self->eventHandler->endElement(self, name);
}

void XMLCALL FXmlParser2::onText(void* user, const XML_Char* text, int length)
{
	auto* self = static_cast<FXmlParser2*>(user);
	// expat's text has no closing zero and one run may come in several calls, so a handler must
	// use the length and join the pieces.
	if(self->eventHandler)
		self->eventHandler->characterData(self, text, length);
}

void XMLCALL FXmlParser2::onComment(void* user, const XML_Char* text)
{
	auto* self = static_cast<FXmlParser2*>(user);
	if(self->eventHandler)
		self->eventHandler->comment(self, text);
}

// XmlHandler --------------------------------------------------------------------------------

XmlHandler::XmlHandler()
{
	elementStack.setOwnership(CmContainer::kOwned);
}

XmlHandler::XmlHandler(const XmlHandler& other) : CmObject(other)
{
	elementStack.setOwnership(CmContainer::kOwned);
	for(int32 i = 0; i < other.elementStack.count(); i++)
	{
		CmObject* element = other.elementStack.at(i);
		// Both stacks own their elements, so the copy needs a reference of its own for each one it
		// shares.
		element->addRef();
		elementStack.add(element);
	}
}

tresult XmlHandler::queryInterface(const FUID& iid, void** obj)
{
	SW_QUERY_INTERFACE(iid, obj, INewXmlHandler)
	return CmObject::queryInterface(iid, obj);
}

void XmlHandler::pushElement(CmObject* element)
{
	// The top of the stack is index 0. No reference is added here, unlike in the copy constructor,
	// so the caller hands over its own.
	elementStack.insertAt(0, element);
}

CmObject* XmlHandler::topElement() const
{
	return elementStack.count() > 0 ? elementStack.at(0) : nullptr;
}

void XmlHandler::popElement()
{
	if(elementStack.count() > 0)
		elementStack.removeAt(0);
}

// XmlTextWriter -----------------------------------------------------------------------------

XmlTextWriter::XmlTextWriter(IBStream* stream) : targetStream(stream)
{
	if(targetStream)
		targetStream->addRef();
}

XmlTextWriter::~XmlTextWriter()
{
	if(targetStream)
		targetStream->release();
}

bool XmlTextWriter::writeBytes(const void* bytes, int32 size)
{
	// Nothing to write is a success even without a stream; otherwise a short write counts as a
	// failure.
	if(size == 0)
		return true;
	int32 written = 0;
	return targetStream && targetStream->write(bytes, size, &written) == ResultOk && written == size;
}

bool XmlTextWriter::writeBuffer(Buffer& buffer)
{
	return writeBytes(buffer.data(), static_cast<int32>(buffer.getFill()));
}

bool XmlTextWriter::writeLine(int32 lineDepth)
{
	bool ok = true;
	// An empty pending line writes nothing at all, not even a line end. At depth 2 a filled one is
	// preceded by two tabs, or by six spaces with blankIndent.
	if(pendingLine.getFill() > 0)
	{
		for(int32 i = 0; i < lineDepth && ok; i++)
			ok = blankIndent ? writeBytes("   ", 3) : writeBytes("\t", 1);
		ok = ok && writeBuffer(pendingLine);
		if(!noLineEnds)
			ok = ok && writeBytes("\r\n", 2);
	}
	// The line is emptied after a failed write as well, so its content is not sent again with the
	// next one.
	pendingLine.setFillSize(0);
	return ok;
}

bool XmlTextWriter::writeHeader(bool utf8)
{
	if(utf8)
	{
		pendingLine.setFillSize(0);
		// The first three bytes are the UTF-8 byte order mark, so the header has to be the first
		// thing written to the stream.
		pendingLine.put("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>");
	}
	else
		pendingLine.put("<?xml version=\"1.0\"?>");
	return writeLine(0);
}

bool XmlTextWriter::writeStartTag(const char8* name, bool isEmpty)
{
	pendingLine.setFillSize(0);
	pendingLine.put("<");
	pendingLine.put(name);
	pendingLine.put(isEmpty ? "/>" : ">");
	// The depth is read before it grows: a tag at depth 1 gets one tab, its children two, and
	// writeEndTag returns to 1 for the matching end tag.
	int32 lineDepth = depth;
	if(!isEmpty)
		depth++;
	return writeLine(lineDepth);
}

void XmlTextWriter::beginStartTag(const char8* name)
{
	pendingLine.setFillSize(0);
	pendingLine.put("<");
	pendingLine.put(name);
}

bool XmlTextWriter::addAttribute(const char8* name, const char8* value)
{
	bool ok = pendingLine.put(" ") && pendingLine.put(name) && pendingLine.put("=\"");
	// The value and the closing quote are appended even after an earlier failure, which keeps the
	// quotes paired; ok carries the failure to the caller.
	ok = FXmlWriter::appendEncoded(pendingLine, value, false) && ok;
	return pendingLine.put("\"") && ok;
}

bool XmlTextWriter::addAttribute(const char8* name, const char16* value)
{
	bool ok = pendingLine.put(" ") && pendingLine.put(name) && pendingLine.put("=\"");
	ok = FXmlWriter::appendEncodedWide(pendingLine, value) && ok;
	return pendingLine.put("\"") && ok;
}

bool XmlTextWriter::addAttribute(const char8* name, int64 value)
{
	char8 text[32];
	std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
	return pendingLine.put(" ") && pendingLine.put(name) && pendingLine.put("=\"") && pendingLine.put(text) &&
	       pendingLine.put("\"");
}

bool XmlTextWriter::addAttribute(const char8* name, uint64 value)
{
	char8 text[32];
	std::snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(value));
	return pendingLine.put(" ") && pendingLine.put(name) && pendingLine.put("=\"") && pendingLine.put(text) &&
	       pendingLine.put("\"");
}

bool XmlTextWriter::addAttribute(const char8* name, double value)
{
	char8 text[96];
	// Fifty significant digits are more than the 17 a double needs to be read back unchanged. 0.5
	// stays short, while 0.1 shows its long binary expansion. Sign, leading zeros and exponent
	// still fit in 96 bytes.
	std::snprintf(text, sizeof text, "%.50g", value);
	return pendingLine.put(" ") && pendingLine.put(name) && pendingLine.put("=\"") && pendingLine.put(text) &&
	       pendingLine.put("\"");
}

bool XmlTextWriter::addText(const char16* text, bool escape)
{
	if(escape)
		return FXmlWriter::appendEncodedWide(pendingLine, text);
	if(!text)
		return true;
	// Unescaped text goes in as plain UTF-8, so the caller answers for any markup characters in
	// it.
	std::string utf8;
	if(!StringConvert::toCodePage(text, std::char_traits<char16>::length(text), kCP_UTF8, utf8))
		return false;
	return pendingLine.put(utf8.data(), static_cast<uint32>(utf8.size()));
}

bool XmlTextWriter::endStartTag(bool isEmpty)
{
	pendingLine.put(isEmpty ? "/>" : ">");
	int32 lineDepth = depth;
	if(!isEmpty)
		depth++;
	return writeLine(lineDepth);
}

bool XmlTextWriter::writeEndTag(const char8* name, bool endInline)
{
	// The test keeps depth from going below zero when there are more end tags than start tags.
	if(depth > 0)
		depth--;
	pendingLine.setFillSize(0);
	pendingLine.put("</");
	pendingLine.put(name);
	pendingLine.put(">");
	// With line ends off, the end tag follows its content on the same line, as in <a>text</a>, and
	// an indent would become part of the text.
	bool ok = writeLine(noLineEnds ? 0 : depth);
	if(endInline && noLineEnds)
	{
		// This ends the inline stretch: line ends are switched on again, and the break that
		// writeLine left out is written here.
		noLineEnds = false;
		ok = writeBytes("\r\n", 2) && ok;
	}
	return ok;
}

bool XmlTextWriter::writeText(const char8* text)
{
	Buffer escaped;
	FXmlWriter::appendEncoded(escaped, text, true);
	// Text goes directly to the stream and not through pendingLine, so a start tag in progress
	// must be finished with endStartTag first.
	return writeBuffer(escaped);
}

bool XmlTextWriter::writeText(const char16* text)
{
	Buffer escaped;
	if(!FXmlWriter::appendEncodedWide(escaped, text))
		return false;
	return writeBuffer(escaped);
}

bool XmlTextWriter::writeComment(const char8* text)
{
	Buffer line;
	line.put("<!-- ");
	line.put(text ? text : "");
	line.put(" -->");
	// Comments bypass writeLine as well and therefore get no indent.
	bool ok = writeBuffer(line);
	if(!noLineEnds)
		ok = writeBytes("\r\n", 2) && ok;
	return ok;
}

bool XmlTextWriter::writeComment(const char16* text)
{
	std::string utf8;
	// A null text skips the conversion and gives an empty comment, while a failed conversion
	// writes nothing.
	if(text && !StringConvert::toCodePage(text, std::char_traits<char16>::length(text), kCP_UTF8, utf8))
		return false;
	return writeComment(utf8.c_str());
}

bool XmlTextWriter::writeNumber(int64 value)
{
	char8 text[32];
	int n = std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
	return writeBytes(text, n);
}

bool XmlTextWriter::writeNumber(double value)
{
	char8 text[96];
	int n = std::snprintf(text, sizeof text, "%.50g", value);
	return writeBytes(text, n);
}

bool XmlTextWriter::writeNewline()
{
	// The break is written whatever noLineEnds says.
	return writeBytes("\r\n", 2);
}

} // namespace Quillmark
