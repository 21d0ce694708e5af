/*
 * Writes XML to a byte stream call by call, and reads XML through expat as events. A Writer runs
 * from begin to end: its calls build bytes in scratch, send them with flush and move writerState,
 * while openElements holds the names that still need an end tag. After fail, only end, which
 * releases the stream, lets begin succeed again. Reader::parse feeds pieces of a stream to expat,
 * whose callbacks pass the events to an IProcessor.
 */
#include "archive/xml/XmlStream.h"

#include "archive/xml/FXmlParser2.h"

#include <cstring>

namespace Quillmark::Xml {

// Writer -------------------------------------------------------------------------------------

Writer::~Writer()
{
	if(outStream)
		outStream->release();
}

// Drops the open names, so that a later end adds no tags to the damaged document and answers
// kFailed.
int32 Writer::fail()
{
	openElements.clear();
	writerState = kBroken;
	return kFailed;
}

bool Writer::flush()
{
	if(scratch.empty())
		return true;
	int32 size = static_cast<int32>(scratch.size());
	int32 written = 0;
	bool ok = outStream && outStream->write(scratch.data(), size, &written) == ResultOk && written == size;
	scratch.clear();
	if(ok)
		lineStart = false;
	return ok;
}

void Writer::indent(size_t depth)
{
	// The break goes before a line, not after it. lineStart leaves it out for the first output
	// after begin, whose own text is empty or ends in a break.
	if(!lineStart)
		scratch += '\n';
	scratch.append(depth, '\t');
}

// "a-1" passes and "1a" does not: digits, '-' and '.' may not come first. ':' and '_' pass
// anywhere, as do the bytes of non-ASCII characters.
bool Writer::isValidName(std::string_view name)
{
	if(name.empty() || std::strchr("-.0123456789", name[0]))
		return false;
	for(char c : name)
		if(c == ' ' || (c != 0 && std::strchr("\"`!#$%&'()*+,/;<=>?@[\\]^{|}~", c)))
			return false;
	return true;
}

void Writer::appendEscaped(std::string& out, std::string_view text)
{
	for(char c : text)
	{
		switch(c)
		{
		case '&':
			out += "&amp;";
			break;
		case '<':
			out += "&lt;";
			break;
		case '>':
			out += "&gt;";
			break;
		case '"':
			out += "&quot;";
			break;
		case '\'':
			out += "&apos;";
			break;
		// A parser turns a literal tab or line break in an attribute value into a blank, and a raw
		// carriage return into a line feed; the numeric references preserve them.
		case '\n':
			out += "&#10;";
			break;
		case '\t':
			out += "&#x9;";
			break;
		case '\r':
			out += "&#xD;";
			break;
		default:
			out += c;
			break;
		}
	}
}

int32 Writer::begin(IPtr<IBStream>& stream, uint32 options, const std::string& doctype)
{
	if(writerState != kClosed)
		return kFailed;
	if(!stream.get())
		return kNoStream;
	if(outStream)
		outStream->release();
	// The caller's reference passes to the writer, which releases it in end, in the destructor or
	// on the failed flush below.
	outStream = stream.detach();
	scratch.clear();
	if(!(options & kXmlNoDeclaration))
		scratch = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
	if(!doctype.empty())
		scratch += "<!DOCTYPE " + doctype + ">\n";
	if(!flush())
	{
		outStream->release();
		outStream = nullptr;
		return kFailed;
	}
	writerOptions = options;
	writerState = kOpen;
	// Has to follow the flush above, which would clear it.
	lineStart = true;
	return kOk;
}

int32 Writer::end()
{
	bool ok = writerState == kOpen || writerState == kStartTagOpen;
	if(ok)
	{
		while(!openElements.empty() && ok)
			ok = endElement() == kOk;
		if(ok && (writerOptions & kXmlIndent))
		{
			scratch = "\n";
			ok = flush();
		}
	}
	if(outStream)
		outStream->release();
	outStream = nullptr;
	openElements.clear();
	writerState = kClosed;
	lineStart = false;
	return ok ? kOk : kFailed;
}

// The '>' is held back until content arrives, since an element without any ends in " />" instead.
// Callers run this before they put anything in scratch, because the assignment overwrites it.
bool Writer::closeStartTag()
{
	if(writerState != kStartTagOpen)
		return true;
	scratch = ">";
	writerState = kOpen;
	return flush();
}

int32 Writer::startElement(const char8* name, size_t length)
{
	if(!outStream)
		return kNotBegun;
	std::string_view view(name ? name : "", name ? length : 0);
	if((writerState != kOpen && writerState != kStartTagOpen) || view.empty())
		return fail();
	if((writerOptions & kXmlCheckNames) && !isValidName(view))
		return fail();
	if(!closeStartTag())
		return fail();
	if(writerOptions & kXmlIndent)
		indent(openElements.size());
	scratch += '<';
	scratch.append(view);
	if(!flush())
		return fail();
	openElements.emplace_back(view);
	writerState = kStartTagOpen;
	return kOk;
}

int32 Writer::addAttribute(const char8* name, size_t nameLength, const char8* value, size_t valueLength)
{
	if(!outStream)
		return kNotBegun;
	if(writerState != kStartTagOpen || !name || !nameLength || !value || !valueLength)
		return fail();
	scratch += ' ';
	scratch.append(name, nameLength);
	scratch += "=\"";
	appendEscaped(scratch, std::string_view(value, valueLength));
	scratch += '"';
	return flush() ? kOk : fail();
}

int32 Writer::endElement()
{
	if(!outStream)
		return kNotBegun;
	if(writerState == kStartTagOpen)
		scratch = " />";
	else if(writerState == kOpen && !openElements.empty())
	{
		if(writerOptions & kXmlIndent)
			indent(openElements.size() - 1);
		scratch += "</" + openElements.back() + ">";
	}
	else
		return kFailed;
	if(!flush())
		return fail();
	openElements.pop_back();
	writerState = kOpen;
	return kOk;
}

int32 Writer::comment(const char8* text, size_t length)
{
	if(!outStream)
		return kNotBegun;
	if(writerState != kOpen || !text || !length)
		return fail();
	std::string_view view(text, length);
	// XML forbids "--" inside a comment and '-' at its end. This refusal writes nothing and leaves
	// the writer usable.
	if((writerOptions & kXmlCheckComments) && (view.back() == '-' || view.find("--") != std::string_view::npos))
		return kFailed;
	scratch = "<!--";
	scratch.append(view);
	scratch += "-->";
	if(!(writerOptions & kXmlIndent))
		scratch += '\n';
	return flush() ? kOk : fail();
}

int32 Writer::text(const char8* bytes, size_t length, bool escape)
{
	if(!outStream)
		return kNotBegun;
	if(!closeStartTag())
		return fail();
	if(writerState != kOpen || !bytes || !length)
		return fail();
	std::string_view view(bytes, length);
	if(!(writerOptions & kXmlIndent))
	{
		if(escape)
			appendEscaped(scratch, view);
		else
			scratch.append(view);
		return flush() ? kOk : fail();
	}
	// Indented text starts on its own line and is cut into pieces of at most kTextPiece bytes,
	// counted before escaping.
	indent(openElements.size());
	size_t at = 0;
	while(at < view.size())
	{
		size_t piece = view.size() - at < kTextPiece ? view.size() - at : kTextPiece;
		// A break never splits a UTF-8 character.
		if(at + piece < view.size())
		{
			// Steps back while the first byte after the cut is a continuation byte: a two-byte
			// character at offsets 79 and 80 moves the cut from 80 to 79. If end reaches 0, the
			// full piece stays, so the loop still advances.
			size_t end = piece;
			while(end > 0 && (static_cast<uint8>(view[at + end]) & 0xC0) == 0x80)
				end--;
			if(end > 0)
				piece = end;
		}
		if(escape)
			appendEscaped(scratch, view.substr(at, piece));
		else
			scratch.append(view.substr(at, piece));
		at += piece;
		if(at < view.size())
		{
			scratch += '\n';
			scratch.append(openElements.size(), '\t');
		}
	}
	return flush() ? kOk : fail();
}

// Reader -------------------------------------------------------------------------------------

namespace {

struct ReaderContext
{
	XML_Parser parser;
	IProcessor& processor;
	IProcessor::Attributes attributes;
};

// XML_FALSE makes the stop final: XML_ParseBuffer then reports an error, so a parse stopped by its
// processor returns with ok false.
void stopWhen(ReaderContext& context, int32 answer)
{
	if(answer == 1)
		XML_StopParser(context.parser, XML_FALSE);
}

void XMLCALL onStart(void* user, const XML_Char* name, const XML_Char** attributes)
{
	auto& context = *static_cast<ReaderContext*>(user);
	context.attributes.clear();
	// expat passes names and values in turn, closed by a null. The views point into expat's
	// memory, so the list is rebuilt for each element.
	for(int32 i = 0; attributes && attributes[i]; i += 2)
		context.attributes.emplace_back(attributes[i], attributes[i + 1] ? attributes[i + 1] : "");
	stopWhen(context, context.processor.startElement(name, context.attributes));
}

void XMLCALL onEnd(void* user, const XML_Char* name)
{
	auto& context = *static_cast<ReaderContext*>(user);
	stopWhen(context, context.processor.endElement(name));
}

// expat may deliver one run of text in several calls, so a processor that needs the whole has to
// join them.
void XMLCALL onText(void* user, const XML_Char* text, int length)
{
	auto& context = *static_cast<ReaderContext*>(user);
	stopWhen(context, context.processor.characters(std::string_view(text, static_cast<size_t>(length))));
}

void XMLCALL onComment(void* user, const XML_Char* text)
{
	auto& context = *static_cast<ReaderContext*>(user);
	stopWhen(context, context.processor.comment(text));
}

const char8* encodingName(int32 encoding)
{
	switch(encoding)
	{
	case Reader::kUtf8:
		return "UTF-8";
	case Reader::kUtf16:
		return "UTF-16";
	case Reader::kUtf16BE:
		return "UTF-16BE";
	case Reader::kUtf16LE:
		return "UTF-16LE";
	case Reader::kUsAscii:
		return "US-ASCII";
	case Reader::kLatin1:
		return "ISO-8859-1";
	// Given null, expat works out the encoding from the byte order mark or the declaration;
	// kEncodingNone ends up here.
	default:
		return nullptr;
	}
}

} // namespace

Reader::Result Reader::parse(IPtr<IBStream>& stream, IProcessor& processor, int32 encoding, bool allowTrailingData)
{
	Result result;
	XML_Parser parser = XML_ParserCreate(encodingName(encoding));
	if(!parser)
	{
		result.message = "Could not create expat parser";
		return result;
	}
	XML_SetBillionLaughsAttackProtectionMaximumAmplification(parser, FXmlParser2::kMaximumAmplification);
	XML_SetBillionLaughsAttackProtectionActivationThreshold(parser, FXmlParser2::kAmplificationThreshold);
	ReaderContext context{parser, processor, {}};
	XML_SetUserData(parser, &context);
	XML_SetStartElementHandler(parser, onStart);
	XML_SetEndElementHandler(parser, onEnd);
	XML_SetCharacterDataHandler(parser, onText);
	XML_SetCommentHandler(parser, onComment);
	for(;;)
	{
		void* buffer = XML_GetBuffer(parser, kPieceSize);
		if(!buffer)
		{
			result.message = "XML_GetBuffer returned nullptr";
			break;
		}
		int32 count = 0;
		// A failed read or a null stream counts as the end of input. The zero makes the next call
		// the final one, where a document cut short still gives an expat error.
		if(!stream.get() || stream->read(buffer, kPieceSize, &count) != ResultOk || count < 0)
			count = 0;
		if(XML_ParseBuffer(parser, count, count == 0) == XML_STATUS_ERROR)
		{
			XML_Error error = XML_GetErrorCode(parser);
			if(allowTrailingData && error == XML_ERROR_JUNK_AFTER_DOC_ELEMENT)
			{
				// The last piece may reach well past the root element, so the stream moves back to
				// the offset where expat met the extra bytes.
				XML_Index index = XML_GetCurrentByteIndex(parser);
				if(index > 0 && stream.get())
					stream->seek(index, IBStream::kSeekSet, nullptr);
				result.ok = true;
				break;
			}
			const XML_LChar* text = XML_ErrorString(error);
			result.message = text ? text : "";
			result.line = static_cast<int64>(XML_GetCurrentLineNumber(parser));
			result.column = static_cast<int64>(XML_GetCurrentColumnNumber(parser));
			break;
		}
		if(count == 0)
		{
			result.ok = true;
			break;
		}
	}
	XML_ParserFree(parser);
	return result;
}

} // namespace Quillmark::Xml
