#pragma once
// The component interfaces of the framework's XML tokenizer and line writer, as plug-ins reach
// them through the class factory.

#include "base/FUnknown.h"

namespace Quillmark {

class IXmlParser2;

// The common base of the XML components.
class IXmlModule : public FUnknown
{
protected:
	~IXmlModule() = default;
};

// A plug-in's receiver of the tokenizer's events; not reference-counted.
class IXmlParserHandler
{
public:
	// False ends the parse with error 2.
	virtual bool startElement(IXmlParser2* parser, const char8* name, int32 count, const char8** names,
	                          const char8** values, bool isEmpty, void* userData) = 0;
	virtual bool endElement(IXmlParser2* parser, const char8* name, void* userData) = 0;
	virtual void characters(IXmlParser2* parser, const char8* text, int32 length, void* userData) = 0;

protected:
	~IXmlParserHandler() = default;
};

class IXmlParser : public IXmlModule
{
public:
	SW_INTERFACE_IID(0x1E918FA1, 0x96E911D5, 0xBECC00A0, 0xC9A636BC)

	// 0; 1 when a handler is already set; 2 without a stream or when it is no FStream.
	virtual tresult init(FUnknown* stream, IXmlParserHandler* handler) = 0;
	// 0 when the document was read, 1 on failure, 5 without a handler.
	virtual tresult parse(void* userData) = 0;
	// Ends the running parse with error 2 (reason 1) or 1 (any other reason).
	virtual tresult stop(int32 reason) = 0;
	virtual tresult getCurrentElementName(const char8** name) = 0;

protected:
	~IXmlParser() = default;
};

class IXmlParser2 : public IXmlParser
{
public:
	SW_INTERFACE_IID(0x2537E8B9, 0xF40C4885, 0x8FFD8E5D, 0x5FE6C312)

	virtual tresult setLineBreaksOnly(bool state) = 0;
	virtual tresult setStopAtRootEnd() = 0;
	// Puts the stream at the first byte the tokenizer has not used.
	virtual tresult syncStreamPosition() = 0;

protected:
	~IXmlParser2() = default;
};

class IBStream;

class IXmlWriter : public IXmlModule
{
public:
	SW_INTERFACE_IID(0xB17ED555, 0xCA824F33, 0xAF3AE93C, 0x6B7260B7)

	virtual tresult setStream(IBStream* stream) = 0;
	virtual tresult writeStartTag(const char8* name, int32 count, const char8** names, const char8** values,
	                              bool isEmpty) = 0;
	virtual tresult writeEndTag(const char8* name) = 0;
	virtual tresult writeText(const char8* text, bool asLines) = 0;

protected:
	~IXmlWriter() = default;
};

} // namespace Quillmark
