#pragma once
// The framework's own streaming reader of a tolerant, non-validating XML dialect: it pulls bytes
// from a stream, keeps the stack of open elements and hands start tags, end tags, text runs and
// comments to the callbacks of a derived class. Bytes pass through as they stand; entities are
// decoded in attribute values only.

#include "archive/xml/FXmlAttribute.h"
#include "base/CmArray.h"

#include <string>
#include <vector>

namespace Quillmark {

class FStream;

class FXmlParser
{
public:
	enum Options : uint32
	{
		kXmlReportComments = 0x01,
		kXmlBackslashEscapes = 0x02,
		kXmlFlatComments = 0x04,
		kXmlLineBreaksOnly = 0x08,
		kXmlStopAtRootEnd = 0x10,
		kXmlWideEntityValues = 0x20,
		kXmlLatin1Entities = 0x40
	};

	enum ErrorCode : int32
	{
		kNoError = 0,
		kMalformed = 1,
		kUnexpectedTag = 2,
		kUnexpectedEnd = 3,
		kMissingAttributes = 4,
		kUnexpectedElement = 5
	};

	enum TokenKind : int32
	{
		kTokenEnd = 0,
		kTokenBad = 1,
		kTokenStartTag = 2,
		kTokenEndTag = 3,
		kTokenEmptyClose = 4,
		kTokenAttribute = 5,
		kTokenTagClose = 6,
		kTokenText = 7,
		kTokenLineBreak = 8,
		kTokenBlanks = 9,
		kTokenInstructionStart = 10,
		kTokenInstructionEnd = 11,
		kTokenCommentStart = 12,
		kTokenCDataStart = 14,
		kTokenDocTypeStart = 16
	};

	static constexpr int32 kChunkSize = 4096;
	static constexpr int32 kMaxNameLength = 47;
	static constexpr int32 kMaxValueLength = 2047;

	using ErrorOutput = void (*)(const String& report);

	explicit FXmlParser(FStream* stream);
	FXmlParser(const FXmlParser&) = delete;
	FXmlParser& operator=(const FXmlParser&) = delete;
	virtual ~FXmlParser();

	void setStream(FStream* stream);
	FStream* getStream() const { return inputStream; }

	// True when no error is set at the end; may be called again from startElement to read that
	// element's content (it then returns after the element's end tag).
	bool parse(void* userData);
	// A nested parse without end-element and text callbacks.
	void parseSilently(void* userData);

	String getErrorMessage() const;
	static String getErrorMessage(int32 code);
	void getErrorLine(String& out) const;
	const String& getCurrentStartTag() const;
	int32 getDepth() const { return static_cast<int32>(tagStack.size()); }
	// The stream position of the next unread byte.
	int64 tell() const;
	// Puts the stream at the next unread byte, so that its owner can read on after the parser.
	void syncStreamPosition();

	// Decodes entity and character references in place, in one pass; always true.
	static bool decodeEntities(char8* text, bool* hasHighByte, bool latin1);

	static void setErrorOutput(ErrorOutput output);

	// The callbacks; false ends the parse with kUnexpectedTag unless an error was set.
	virtual bool startElement(const char8* name, CmArray& attributes, bool isEmpty, void* userData) = 0;
	virtual bool endElement(const char8* name, void* userData) { return true; }
	// A text run arrives in pieces; a piece of length 0 ends the run.
	virtual void characters(const char8* text, int32 length, void* userData) {}
	virtual void comment(const char8* text, void* userData, bool isLast) {}

	int32 errorCode = kNoError;
	uint32 parseOptions = 0;
	int32 codePage = 0;
	bool skipping = false;
	bool stopRequested = false;
	bool reportErrors = true;
	int32 lineCount = 0;

protected:
	int32 readToken(bool insideTag);
	void reportError();

private:
	// Byte input with look-ahead; -1 at the end of input. Called for every byte: the bytes at
	// hand are taken here, and only the refill is a call.
	int32 getChar()
	{
		if(readPos >= inputFill && !fill(1))
			return -1;
		return input[readPos++];
	}
	int32 peekChar(int32 offset = 0)
	{
		if(inputFill - readPos <= offset && !fill(offset + 1))
			return -1;
		return input[readPos + offset];
	}
	bool fill(int32 wanted);

	bool putToken(int32 c)
	{
		if(tokenLength >= kChunkSize)
			return false;
		token[tokenLength++] = static_cast<char8>(c);
		return true;
	}
	int32 readTokenBody(bool insideTag);
	int32 takeUntil(int32 stop);
	void countLineBreak(int32 c);

	bool readStartTag(const char8* name, void* userData);
	bool readAttribute(CmArray& list);
	void readEndTag(void* userData);
	void readText(void* userData);
	void readProcessingInstruction();
	void skipComment();
	void readComment(void* userData);
	void skipCData();
	void skipDocType();
	void releaseAttributes(CmArray& list);
	void fail(int32 code);

	FStream* inputStream = nullptr;
	std::vector<uint8> input;
	int32 readPos = 0;
	int32 inputFill = 0;
	bool inputEnded = false;

	char8 token[kChunkSize + 8];
	int32 tokenLength = 0;
	std::vector<std::string> tagStack;
	std::vector<FXmlAttribute*> attributePool;
	mutable String currentTag;
};

} // namespace Quillmark
