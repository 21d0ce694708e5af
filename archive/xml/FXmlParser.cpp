/*
 * Turns the bytes of an FStream into calls of a derived class. parse fetches a token with
 * readToken and passes control to a reader or skipper, which takes the rest of that construct from
 * the same input. They share the look-ahead buffer, the last token and the stack of open element
 * names; the next readToken overwrites the token, so what must last is copied first. errorCode
 * steers the flow: once it is no longer kNoError, the parse loop ends.
 */
#include "archive/xml/FXmlParser.h"

#include "archive/xml/XmlEntities.h"
#include "base/OneTimeProcedure.h"
#include "files/FFileType.h"
#include "files/FStream.h"

#include <atomic>
#include <cstring>

namespace Quillmark {

namespace {

std::atomic<FXmlParser::ErrorOutput> errorOutput{nullptr};

bool isBlank(int32 c)
{
	return c == ' ' || c == '\t';
}

bool isSpace(int32 c)
{
	return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool isLetter(int32 c)
{
	return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

FFileType& xmlFileType()
{
	static FFileType type(u"XML File", 0, u"xml", u"xml", u"text/xml");
	return type;
}

bool xmlParserStartUp()
{
	FFileType::registerType(&xmlFileType());
	// The writers' byte-to-entity table is ready before the first document is written.
	XmlEntities::escapeOf(0);
	return true;
}

OneTimeProcedure xmlParserStartUpProcedure(xmlParserStartUp, "FXmlParser", 0);

} // namespace

FXmlParser::FXmlParser(FStream* stream)
{
	setStream(stream);
}

FXmlParser::~FXmlParser()
{
	setStream(nullptr);
	for(FXmlAttribute* attribute : attributePool)
		attribute->release();
}

void FXmlParser::setStream(FStream* stream)
{
	// The new stream is referenced before the old one is released, so setting the same stream
	// again cannot destroy it.
	if(stream)
		stream->addRef();
	if(inputStream)
		inputStream->release();
	inputStream = stream;
	// Look-ahead bytes of the former stream are dropped here, while the stack of open elements and
	// the line count stay as they are.
	readPos = 0;
	inputFill = 0;
	inputEnded = false;
}

// Input ------------------------------------------------------------------------------------

bool FXmlParser::fill(int32 wanted)
{
	// Makes at least the wanted number of unread bytes available. With readPos 4090, inputFill
	// 4096 and 8 wanted, the 6 unread bytes move to the front, the buffer grows to 4102 and the
	// next chunk is read in behind them. Pointers into input do not survive this call.
	while(inputFill - readPos < wanted && !inputEnded)
	{
		if(readPos > 0)
		{
			std::memmove(input.data(), input.data() + readPos, inputFill - readPos);
			inputFill -= readPos;
			readPos = 0;
		}
		if(static_cast<int32>(input.size()) - inputFill < kChunkSize)
			input.resize(inputFill + kChunkSize);
		int64 count = inputStream ? inputStream->readRaw(input.data() + inputFill, kChunkSize) : 0;
		// A failed read counts as the end of the input, and the flag holds until setStream or
		// syncStreamPosition clears it.
		if(count <= 0)
		{
			inputEnded = true;
			break;
		}
		inputFill += static_cast<int32>(count);
	}
	return inputFill - readPos >= wanted;
}

int64 FXmlParser::tell() const
{
	if(!inputStream)
		return -1;
	// The stream is ahead of the parser by the unread bytes: at stream position 4096 with 100 of
	// 4096 bytes used, the result is 4096 - 3996 = 100.
	return inputStream->tell() - (inputFill - readPos);
}

void FXmlParser::syncStreamPosition()
{
	if(!inputStream)
		return;
	// tell needs the buffer counters, so the position is taken before they are cleared.
	int64 position = tell();
	inputStream->seek(position, IBStream::kSeekSet);
	readPos = 0;
	inputFill = 0;
	inputEnded = false;
}

// Tokens -----------------------------------------------------------------------------------

void FXmlParser::countLineBreak(int32 c)
{
	// CR LF and LF CR count as one break, while two equal bytes count as two, because the second
	// is left for the next call.
	int32 next = peekChar();
	if((c == '\r' && next == '\n') || (c == '\n' && next == '\r'))
		getChar();
	lineCount++;
}

// Takes bytes into the token up to and including the first one equal to stop, as a loop of
// getChar and putToken would, but a run of bytes at a time: kTokenEnd at a zero byte or the end of
// the input, kTokenBad when a byte finds the token full, 0 once the stop byte is in the token.
int32 FXmlParser::takeUntil(int32 stop)
{
	for(;;)
	{
		if(readPos >= inputFill && !fill(1))
			return kTokenEnd;
		const uint8* at = input.data() + readPos;
		int32 available = inputFill - readPos;
		int32 run = 0;
		while(run < available && at[run] != stop && at[run] != 0)
			run++;
		int32 room = kChunkSize - tokenLength;
		if(run > room)
		{
			// With 4090 bytes in the token and a run of 10, room is 6: six bytes are copied and
			// seven are used up, since the byte that finds the token full has been read too.
			std::memcpy(token + tokenLength, at, static_cast<size_t>(room));
			tokenLength += room;
			readPos += room + 1;
			return kTokenBad;
		}
		std::memcpy(token + tokenLength, at, static_cast<size_t>(run));
		tokenLength += run;
		readPos += run;
		if(run < available)
		{
			int32 c = input[readPos++];
			if(c == 0)
				return kTokenEnd;
			return putToken(c) ? 0 : kTokenBad;
		}
	}
}

int32 FXmlParser::readToken(bool insideTag)
{
	tokenLength = 0;
	int32 kind = readTokenBody(insideTag);
	// The token array is 8 bytes longer than kChunkSize, so the closing zero fits even behind a
	// full token.
	token[tokenLength] = 0;
	return kind;
}

int32 FXmlParser::readTokenBody(bool insideTag)
{
	int32 c = getChar();
	if(c <= 0)
		return kTokenEnd;

	if(c == '\r' || c == '\n')
	{
		putToken(c);
		int32 next = peekChar();
		if((c == '\r' && next == '\n') || (c == '\n' && next == '\r'))
			putToken(getChar());
		lineCount++;
		return kTokenLineBreak;
	}

	// With kXmlLineBreaksOnly set, spaces and tabs outside a tag fall through to the text branch
	// instead of being dropped as blanks.
	if(isBlank(c) && !(parseOptions & kXmlLineBreaksOnly))
	{
		putToken(c);
		while(isBlank(peekChar()))
			if(!putToken(getChar()))
				return kTokenBad;
		return kTokenBlanks;
	}

	if(insideTag)
	{
		if(c == '/' || c == '?')
		{
			putToken(c);
			int32 next = peekChar();
			// The closing bracket must follow directly; another byte makes the token bad and stays
			// in the input.
			if(next != '>')
				return next <= 0 ? kTokenEnd : kTokenBad;
			putToken(getChar());
			return c == '/' ? kTokenEmptyClose : kTokenInstructionEnd;
		}
		if(c == '>')
		{
			putToken(c);
			return kTokenTagClose;
		}
		putToken(c);
		if(c != '=')
			if(int32 kind = takeUntil('='))
				return kind;
		// Space after the equals sign is left out of the token, so that readAttribute finds the
		// quote right behind it: a = "b" is stored as a ="b".
		while(isSpace(peekChar()))
			getChar();
		int32 quote = getChar();
		if(quote <= 0)
			return kTokenEnd;
		if(quote != '"' && quote != '\'')
			return kTokenBad;
		if(!putToken(quote))
			return kTokenBad;
		bool backslashEscapes = (parseOptions & kXmlBackslashEscapes) != 0;
		if(!backslashEscapes)
		{
			int32 kind = takeUntil(quote);
			return kind ? kind : kTokenAttribute;
		}
		for(;;)
		{
			c = getChar();
			if(c <= 0)
				return kTokenEnd;
			// A quote that directly follows a backslash does not end the value. The backslash
			// itself stays in the token.
			bool escaped = backslashEscapes && token[tokenLength - 1] == '\\' && tokenLength > 1;
			if(!putToken(c))
				return kTokenBad;
			if(c == quote && !escaped)
				return kTokenAttribute;
		}
	}

	if(c != '<')
	{
		putToken(c);
		for(;;)
		{
			int32 next = peekChar();
			if(next <= 0)
				return kTokenEnd;
			// A full token is handed out as text; readText then fetches the rest of the run from
			// the input.
			if(tokenLength >= kChunkSize)
				return kTokenText;
			if(next == '<')
			{
				if(tagStack.empty())
					return kTokenText;
				// Inside an element only its own end tag ends the text; what follows the name is
				// not looked at.
				const std::string& name = tagStack.back();
				// Offset 0 is the bracket, 1 the slash, and the name begins at 2. peekChar refills
				// as needed, so the end tag may lie across two chunks.
				bool ends = peekChar(1) == '/';
				for(size_t i = 0; ends && i < name.size(); i++)
					ends = peekChar(static_cast<int32>(i) + 2) == static_cast<uint8>(name[i]);
				if(ends)
					return kTokenText;
			}
			putToken(getChar());
		}
	}

	putToken(c);
	int32 next = peekChar();
	if(next == '!')
	{
		putToken(getChar());
		int32 kind;
		int32 more;
		next = peekChar();
		if(next == '[')
		{
			kind = kTokenCDataStart;
			more = 7;
		}
		else if(next == '-')
		{
			kind = kTokenCommentStart;
			more = 2;
		}
		else if(next == 'D' || next == 'd')
		{
			kind = kTokenDocTypeStart;
			more = 7;
		}
		else
			return next <= 0 ? kTokenEnd : kTokenBad;
		// The kind was chosen by a single byte; the rest of the opening is taken by count: 7 bytes
		// for [CDATA[ or DOCTYPE, 2 for the dashes of a comment.
		for(int32 i = 0; i < more; i++)
		{
			c = getChar();
			if(c <= 0)
				return kTokenEnd;
			putToken(c);
		}
		return kind;
	}
	if(next == '/')
	{
		putToken(getChar());
		for(;;)
		{
			c = getChar();
			if(c <= 0)
				return kTokenEnd;
			if(isSpace(c))
				return kTokenBad;
			if(!putToken(c))
				return kTokenBad;
			if(c == '>')
				return kTokenEndTag;
		}
	}
	if(next == '?')
	{
		putToken(getChar());
		for(;;)
		{
			next = peekChar();
			if(next <= 0)
				return kTokenEnd;
			if(isSpace(next))
				return kTokenInstructionStart;
			if(!putToken(getChar()))
				return kTokenBad;
		}
	}
	for(;;)
	{
		next = peekChar();
		if(next <= 0)
			return kTokenEnd;
		// The ending byte is only peeked at, because readStartTag has to see the slash or bracket
		// as its own token.
		if(isSpace(next) || next == '/' || next == '>')
			return kTokenStartTag;
		if(!putToken(getChar()))
			return kTokenBad;
	}
}

// Parsing ----------------------------------------------------------------------------------

void FXmlParser::fail(int32 code)
{
	errorCode = code;
	// Only kMalformed goes to the error output; the other codes are left for the caller to read.
	if(code == kMalformed)
		reportError();
}

bool FXmlParser::parse(void* userData)
{
	errorCode = kNoError;
	// In a nested call from startElement the element is already on the stack: at depth 3 this
	// gives 2, and the end tag that brings the stack down to 2 returns. At depth 0 it is -1, which
	// no stack size equals. An empty element is not pushed, so a nested call for it would read on
	// in its parent.
	int32 returnDepth = static_cast<int32>(tagStack.size()) - 1;
	while(errorCode == kNoError)
	{
		// The flag is looked at between tokens, ends the parse without an error and is not cleared
		// here.
		if(stopRequested)
			return true;
		switch(readToken(false))
		{
		case kTokenEnd:
			return errorCode == kNoError;
		case kTokenStartTag:
		{
			std::string name(token + 1, tokenLength - 1);
			readStartTag(name.c_str(), userData);
			break;
		}
		case kTokenEndTag:
			readEndTag(userData);
			if(errorCode == kNoError)
			{
				// Returning here leaves the bytes after the root unread, and syncStreamPosition
				// can then hand them back to the stream's owner.
				if((parseOptions & kXmlStopAtRootEnd) && tagStack.empty())
					return true;
				if(static_cast<int32>(tagStack.size()) == returnDepth)
					return true;
			}
			break;
		case kTokenText:
			readText(userData);
			break;
		// Breaks and blanks met between tokens are dropped, so white space at the start of an
		// element's text does not reach characters.
		case kTokenLineBreak:
		case kTokenBlanks:
			break;
		case kTokenInstructionStart:
			readProcessingInstruction();
			break;
		case kTokenCommentStart:
			if(parseOptions & kXmlReportComments)
				readComment(userData);
			else
				skipComment();
			break;
		case kTokenCDataStart:
			skipCData();
			break;
		case kTokenDocTypeStart:
			skipDocType();
			break;
		default:
			fail(kMalformed);
			return false;
		}
	}
	return errorCode == kNoError;
}

void FXmlParser::parseSilently(void* userData)
{
	// The former value is restored rather than set to false, so a silent parse inside another one
	// does not switch the callbacks back on. startElement is still called while skipping.
	bool wasSkipping = skipping;
	skipping = true;
	parse(userData);
	skipping = wasSkipping;
}

bool FXmlParser::readStartTag(const char8* name, void* userData)
{
	CmArray list;
	bool isEmpty = false;
	bool done = false;
	while(!done && errorCode == kNoError)
	{
		switch(readToken(true))
		{
		case kTokenLineBreak:
		case kTokenBlanks:
			break;
		case kTokenAttribute:
			if(!readAttribute(list))
				fail(kMalformed);
			break;
		case kTokenEmptyClose:
			isEmpty = true;
			done = true;
			break;
		case kTokenTagClose:
			done = true;
			break;
		default:
			fail(kMalformed);
			break;
		}
	}
	if(errorCode == kNoError)
	{
		// The name is pushed before the callback, so that a nested parse and getCurrentStartTag
		// find this element on top. An empty element gets no stack entry and therefore no
		// endElement call.
		if(!isEmpty)
			tagStack.emplace_back(name);
		if(!startElement(name, list, isEmpty, userData) && errorCode == kNoError)
			errorCode = kUnexpectedTag;
	}
	// This runs after a failure too, so attributes read before the error also return to the pool.
	releaseAttributes(list);
	return errorCode == kNoError;
}

void FXmlParser::releaseAttributes(CmArray& list)
{
	// The objects are used again for later tags; a callback must not hold on to pointers from its
	// list.
	for(int32 i = 0; i < list.count(); i++)
		attributePool.push_back(static_cast<FXmlAttribute*>(list.at(i)));
	list.removeAll();
}

bool FXmlParser::readAttribute(CmArray& list)
{
	int32 i = 0;
	while(i < tokenLength && token[i] != 0 && !isSpace(token[i]) && token[i] != '=')
		i++;
	int32 nameLength = i;
	// A name of 47 bytes passes and one of 48 makes the tag malformed.
	if(nameLength > kMaxNameLength)
		return false;
	while(i < tokenLength && token[i] != '=')
	{
		if(!isSpace(token[i]))
			return false;
		i++;
	}
	if(i >= tokenLength)
		return false;
	i++;
	if(i >= tokenLength || (token[i] != '"' && token[i] != '\''))
		return false;
	int32 valueStart = i + 1;
	// For the token id="ab" of 7 bytes the opening quote is at 3, so the value starts at 4 and has
	// 7 - 1 - 4 = 2 bytes; the 1 is the closing quote.
	int32 valueLength = tokenLength - 1 - valueStart;
	if(valueLength < 0 || valueLength > kMaxValueLength)
		return false;

	char8 value[kMaxValueLength + 1];
	std::memcpy(value, token + valueStart, valueLength);
	value[valueLength] = 0;
	bool hasHighByte = false;
	// A decoded reference turns into a single byte, so the text can only get shorter and fits its
	// buffer.
	decodeEntities(value, &hasHighByte, (parseOptions & kXmlLatin1Entities) != 0);

	FXmlAttribute* attribute;
	if(attributePool.empty())
		attribute = new FXmlAttribute;
	else
	{
		attribute = attributePool.back();
		attributePool.pop_back();
	}
	attribute->name.assign(token, nameLength, false);
	// The conversion through kCP_System needs both the option and a decoded byte of 0x80 or more;
	// high bytes that stood in the document as such do not trigger it.
	if((parseOptions & kXmlWideEntityValues) && hasHighByte)
		attribute->value = String(value, kCP_System, -1, true);
	else
		attribute->value.assign(value);
	list.add(attribute);
	return true;
}

void FXmlParser::readEndTag(void* userData)
{
	if(tagStack.empty())
	{
		fail(kMalformed);
		return;
	}
	// The name is moved out before the pop because the callback still needs it. During endElement
	// the top of the stack is already the parent.
	std::string name = std::move(tagStack.back());
	tagStack.pop_back();
	int32 length = static_cast<int32>(name.size());
	if(tokenLength - 2 < length || std::memcmp(token + 2, name.data(), length) != 0)
	{
		fail(kMalformed);
		return;
	}
	if(!skipping && !endElement(name.c_str(), userData) && errorCode == kNoError)
		errorCode = kUnexpectedTag;
}

void FXmlParser::readText(void* userData)
{
	// The token holds the first piece of the run; the loop below delivers what follows it, and a
	// piece of length 0 closes the run.
	if(!skipping)
		characters(token, tokenLength, userData);
	char8 chunk[kChunkSize + 1];
	int32 count = 0;
	for(;;)
	{
		int32 c = peekChar();
		if(c <= 0)
		{
			fail(kUnexpectedEnd);
			return;
		}
		if(c == '<')
		{
			int32 next = peekChar(1);
			// A bracket counts as markup only in front of these bytes, so the one in "1 < 2"
			// remains text.
			if(next == '!' || next == '/' || next == '?' || next == '_' || isLetter(next))
				break;
		}
		chunk[count++] = static_cast<char8>(getChar());
		if(count == kChunkSize)
		{
			// The chunk has no closing zero, so a callback has to go by the length.
			if(!skipping)
				characters(chunk, count, userData);
			count = 0;
		}
	}
	if(skipping)
		return;
	if(count > 0)
		characters(chunk, count, userData);
	characters(chunk, 0, userData);
}

void FXmlParser::readProcessingInstruction()
{
	CmArray list;
	bool done = false;
	while(!done && errorCode == kNoError)
	{
		// Every instruction, not just the xml declaration, is read as a list of attributes; other
		// content is malformed.
		switch(readToken(true))
		{
		case kTokenBlanks:
			break;
		case kTokenAttribute:
			if(!readAttribute(list))
				fail(kMalformed);
			break;
		case kTokenInstructionEnd:
			done = true;
			break;
		default:
			fail(kMalformed);
			break;
		}
	}
	if(errorCode == kNoError)
	{
		for(int32 i = 0; i < list.count(); i++)
		{
			auto* attribute = static_cast<FXmlAttribute*>(list.at(i));
			// The comparison is exact and in lower case. It only sets codePage for others to read;
			// the bytes themselves are not converted.
			if(!attribute->name.isWideString() && !attribute->value.isWideString() &&
			   std::strcmp(attribute->name.text8(), "encoding") == 0 &&
			   std::strcmp(attribute->value.text8(), "utf-8") == 0)
				codePage = kCP_UTF8;
		}
	}
	releaseAttributes(list);
}

void FXmlParser::skipComment()
{
	// Comments nest here: in <!-- a <!-- b --> c --> the level runs 1, 2, 1, 0, and the second
	// closing mark ends the skip.
	int32 level = 1;
	for(;;)
	{
		int32 c = getChar();
		if(c <= 0)
		{
			fail(kUnexpectedEnd);
			return;
		}
		if(c == '-' && peekChar(0) == '-' && peekChar(1) == '>')
		{
			getChar();
			getChar();
			if(--level == 0)
				return;
		}
		else if(c == '<' && peekChar(0) == '!' && peekChar(1) == '-' && peekChar(2) == '-')
		{
			getChar();
			getChar();
			getChar();
			level++;
		}
		else if(c == '\r' || c == '\n')
			countLineBreak(c);
	}
}

void FXmlParser::readComment(void* userData)
{
	char8 text[kChunkSize];
	int32 count = 0;
	int32 level = 1;
	auto handOn = [&](bool isLast) {
		// An empty piece is not handed on, so a comment without content causes no callback.
		if(count == 0)
			return;
		text[count] = 0;
		comment(text, userData, isLast);
		count = 0;
	};
	for(;;)
	{
		int32 c = getChar();
		if(c <= 0)
		{
			fail(kUnexpectedEnd);
			return;
		}
		if(c == '-' && peekChar(0) == '-' && peekChar(1) == '>')
		{
			getChar();
			getChar();
			if(--level == 0)
			{
				handOn(true);
				return;
			}
			continue;
		}
		if(c == '<' && peekChar(0) == '!' && peekChar(1) == '-' && peekChar(2) == '-')
		{
			getChar();
			getChar();
			getChar();
			// With flat comments an inner opening ends the current piece as a comment of its own
			// and the level stays 1: <!-- a <!-- b --> arrives as two comments.
			if(parseOptions & kXmlFlatComments)
				handOn(true);
			else
				level++;
			continue;
		}
		text[count++] = static_cast<char8>(c);
		if(c == '\r' || c == '\n')
		{
			int32 next = peekChar();
			if((c == '\r' && next == '\n') || (c == '\n' && next == '\r'))
				text[count++] = static_cast<char8>(getChar());
			lineCount++;
		}
		// One pass adds at most two bytes, so count goes from 4093 to 4095 at worst, and the
		// closing zero still fits at index 4095 of the 4096.
		if(count >= kChunkSize - 2)
			handOn(false);
	}
}

void FXmlParser::skipCData()
{
	for(;;)
	{
		int32 c = getChar();
		if(c <= 0)
		{
			fail(kUnexpectedEnd);
			return;
		}
		// The two following bytes are only peeked at, so in ]]]> the first bracket is passed over
		// and the second one ends the section. The content is dropped without a characters call.
		if(c == ']' && peekChar(0) == ']' && peekChar(1) == '>')
		{
			getChar();
			getChar();
			return;
		}
		if(c == '\r' || c == '\n')
			countLineBreak(c);
	}
}

void FXmlParser::skipDocType()
{
	bool inQuotes = false;
	int32 brackets = 0;
	for(;;)
	{
		int32 c = getChar();
		if(c <= 0)
		{
			fail(kUnexpectedEnd);
			return;
		}
		if(c == '\r' || c == '\n')
			countLineBreak(c);
		else if(c == '"')
			inQuotes = !inQuotes;
		else if(!inQuotes)
		{
			if(c == '[')
				brackets++;
			else if(c == ']' && brackets > 0)
				brackets--;
			else if(c == '>' && brackets == 0)
				return;
		}
	}
}

// Entities ---------------------------------------------------------------------------------

bool FXmlParser::decodeEntities(char8* text, bool* hasHighByte, bool latin1)
{
	if(!text)
		return true;
	size_t length = std::strlen(text);
	size_t i = 0;
	while(i < length)
	{
		if(text[i] != '&')
		{
			i++;
			continue;
		}
		const char8* semicolon = static_cast<const char8*>(std::memchr(text + i + 1, ';', length - i - 1));
		// Without a semicolon ahead no later reference can be complete either, so the rest stays
		// as it is.
		if(!semicolon)
			break;
		const char8* body = text + i + 1;
		int32 bodyLength = static_cast<int32>(semicolon - body);
		uint32 value = 0;
		bool known = false;
		if(bodyLength >= 2 && body[0] == '#' && body[1] == 'x')
		{
			known = bodyLength > 2;
			for(int32 k = 2; k < bodyLength && known; k++)
			{
				char8 d = body[k];
				if(d >= '0' && d <= '9')
					value = value * 16 + (d - '0');
				else if((d | 0x20) >= 'a' && (d | 0x20) <= 'f')
					value = value * 16 + ((d | 0x20) - 'a' + 10);
				else
					known = false;
			}
		}
		else if(bodyLength >= 1 && body[0] == '#')
		{
			known = bodyLength > 1;
			for(int32 k = 1; k < bodyLength && known; k++)
			{
				char8 d = body[k];
				if(d >= '0' && d <= '9')
					value = value * 10 + (d - '0');
				else
					known = false;
			}
		}
		else
		{
			value = XmlEntities::decode(body, bodyLength, latin1);
			known = value != 0;
		}
		uint8 byte = static_cast<uint8>(value & 0xFF);
		// One byte is all that is stored. A reference whose low byte is 0, such as &#256;, is left
		// as written, because a zero would cut the string short.
		if(!known || byte == 0)
		{
			// Only the ampersand is passed over, so a real reference before the same semicolon is
			// still found.
			i++;
			continue;
		}
		text[i] = static_cast<char8>(byte);
		size_t referenceEnd = (semicolon - text) + 1;
		// The move includes the closing zero. For x&#60;y the length is 7 and the reference ends
		// at 6, so two bytes move to index 2 and the length becomes 7 - 4 = 3.
		std::memmove(text + i + 1, text + referenceEnd, length - referenceEnd + 1);
		length -= referenceEnd - (i + 1);
		if(byte >= 0x80 && hasHighByte)
			*hasHighByte = true;
		// The decoded byte is stepped over, so &#38;lt; becomes &lt; and is not decoded a second
		// time.
		i++;
	}
	return true;
}

// Errors -----------------------------------------------------------------------------------

String FXmlParser::getErrorMessage(int32 code)
{
	switch(code)
	{
	case kMalformed:
		return String(u"Xml data malformed!");
	case kUnexpectedTag:
		return String(u"Unexpected tag or invalid attributes!");
	case kUnexpectedEnd:
		return String(u"Unexpected end of file!");
	case kMissingAttributes:
		return String(u"Not enough actual attributes in tag!");
	case kUnexpectedElement:
		return String(u"Unexpected Tag!");
	default:
		return String(u"");
	}
}

String FXmlParser::getErrorMessage() const
{
	return getErrorMessage(errorCode);
}

void FXmlParser::getErrorLine(String& out) const
{
	out.printf("Line %d", lineCount + 1);
}

const String& FXmlParser::getCurrentStartTag() const
{
	// The returned reference is to one shared string that the next call fills anew.
	if(tagStack.empty())
		currentTag.assign("");
	else
		currentTag.assign(tagStack.back().c_str());
	return currentTag;
}

void FXmlParser::setErrorOutput(ErrorOutput output)
{
	errorOutput.store(output);
}

void FXmlParser::reportError()
{
	// The pointer is loaded once, so the test and the call use the same function even if another
	// thread replaces the output in between.
	ErrorOutput output = errorOutput.load();
	if(!reportErrors || !output)
		return;
	String message = getErrorMessage();
	String report;
	report.append(u"Error Message:     ").append(message).append('\n');
	report.append("Current Start Tag: ").append(tagStack.empty() ? "" : tagStack.back().c_str()).append('\n');
	report.append("Current Token:     ").append(token, tokenLength).append('\n');
	report.append('-', 72).append('\n').append('\n');
	int32 end = inputFill;
	int32 start = 0;
	// The report ends with the buffered input from its start up to the first zero byte, including
	// bytes already parsed.
	while(start < end && input[start] != 0)
		start++;
	report.append(reinterpret_cast<const char8*>(input.data()), start);
	output(report);
}

} // namespace Quillmark
