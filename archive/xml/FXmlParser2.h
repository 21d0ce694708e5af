#pragma once
// The framework's XML reader on expat: a parser fed from a byte stream in 32 KiB pieces that
// passes element, text and comment events to a handler; the handler base with its element
// stack; and a small indented text writer for XML and HTML output.

#include "base/Buffer.h"
#include "base/CmArray.h"
#include "base/CmObject.h"
#include "base/IBStream.h"

#include <expat.h>

namespace Quillmark {

class IStringResult;
class INewXmlParser;

class INewXmlHandler : public FUnknown
{
public:
	SW_INTERFACE_IID(0x8BC2E9B8, 0x99104B12, 0xAB3540EA, 0x0F9DD7E1)

	// The attributes as expat gives them: name, value, name, value, ..., null.
	virtual void startElement(INewXmlParser* parser, const char8* name, const char8** attributes) = 0;
	virtual void endElement(INewXmlParser* parser, const char8* name) = 0;
	// Not terminated.
	virtual void characterData(INewXmlParser* parser, const char8* text, int32 length) = 0;
	virtual void comment(INewXmlParser* parser, const char8* text) = 0;

protected:
	~INewXmlHandler() = default;
};

class INewXmlParser : public FUnknown
{
public:
	SW_INTERFACE_IID(0xF36C8ED3, 0x96534BCC, 0xB627E1B8, 0x4951078F)

	virtual void setHandler(INewXmlHandler* handler) = 0;
	virtual bool parse(IBStream* stream) = 0;
	virtual int32 stop() = 0;
	virtual bool suspend() = 0;
	virtual bool resume(IBStream* stream) = 0;
	virtual bool reset(const char8* encoding) = 0;
	virtual bool setEncoding(const char8* encoding) = 0;
	virtual bool getErrorText(IStringResult* out) = 0;

protected:
	~INewXmlParser() = default;
};

class FXmlParser2 : public CmObject, public INewXmlParser
{
public:
	SW_OBJECT_CLASS(FXmlParser2, CmObject)

	static constexpr int32 kPieceSize = 32768;
	// Expat's protection against entity expansion, set on every parser.
	static constexpr float kMaximumAmplification = 100.0f;
	static constexpr unsigned long long kAmplificationThreshold = 8u * 1024u * 1024u;

	explicit FXmlParser2(INewXmlHandler* handler = nullptr, const char8* encoding = nullptr);
	FXmlParser2(const FXmlParser2&) = delete;
	~FXmlParser2() override;

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return CmObject::addRef(); }
	uint32 release() override { return CmObject::release(); }

	void setHandler(INewXmlHandler* handler) override;
	// True when the document was read, or when it ended before trailing data (the stream then
	// stands at the first byte after the root element), or when a handler suspended the parse.
	bool parse(IBStream* stream) override;
	int32 stop() override;
	bool suspend() override;
	bool resume(IBStream* stream) override;
	bool reset(const char8* encoding) override;
	bool setEncoding(const char8* encoding) override;
	// "Xml Error: <text> \r\nLine: <n>".
	bool getErrorText(IStringResult* out) override;
	int32 getErrorLine() const;

private:
	void install();
	static void XMLCALL onStart(void* user, const XML_Char* name, const XML_Char** attributes);
	static void XMLCALL onEnd(void* user, const XML_Char* name);
	static void XMLCALL onText(void* user, const XML_Char* text, int length);
	static void XMLCALL onComment(void* user, const XML_Char* text);

	XML_Parser expatParser = nullptr;
	INewXmlHandler* eventHandler = nullptr;
};

// The base of the handlers: an element stack that owns its objects, top at position 0.
class XmlHandler : public CmObject, public INewXmlHandler
{
public:
	SW_OBJECT_CLASS(XmlHandler, CmObject)

	XmlHandler();
	XmlHandler(const XmlHandler& other);

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return CmObject::addRef(); }
	uint32 release() override { return CmObject::release(); }
	CmObject* clone() const override { return new XmlHandler(*this); }

	void startElement(INewXmlParser*, const char8*, const char8**) override {}
	void endElement(INewXmlParser*, const char8*) override {}
	void characterData(INewXmlParser*, const char8*, int32) override {}
	void comment(INewXmlParser*, const char8*) override {}

	// Takes over the caller's reference.
	void pushElement(CmObject* element);
	CmObject* topElement() const;
	void popElement();
	int32 getDepth() const { return elementStack.count(); }

protected:
	CmArray elementStack;
};

// Indented XML or HTML text on a byte stream, built line by line.
class XmlTextWriter
{
public:
	explicit XmlTextWriter(IBStream* stream);
	XmlTextWriter(const XmlTextWriter&) = delete;
	XmlTextWriter& operator=(const XmlTextWriter&) = delete;
	~XmlTextWriter();

	// Every operation that writes answers false when the stream did not take all bytes.
	bool writeHeader(bool utf8);
	bool writeStartTag(const char8* name, bool isEmpty);
	void beginStartTag(const char8* name);
	bool addAttribute(const char8* name, const char8* value);
	bool addAttribute(const char8* name, const char16* value);
	bool addAttribute(const char8* name, int64 value);
	bool addAttribute(const char8* name, uint64 value);
	bool addAttribute(const char8* name, double value);
	bool addText(const char16* text, bool escape);
	bool endStartTag(bool isEmpty);
	bool writeEndTag(const char8* name, bool endInline);
	bool writeText(const char8* text);
	bool writeText(const char16* text);
	bool writeComment(const char8* text);
	bool writeComment(const char16* text);
	bool writeNumber(int64 value);
	bool writeNumber(double value);
	bool writeNewline();
	bool writeLine(int32 depth);

	void setNoLineEnds(bool state) { noLineEnds = state; }
	void setBlankIndent(bool state) { blankIndent = state; }
	int32 getDepth() const { return depth; }

private:
	bool writeBytes(const void* bytes, int32 size);
	bool writeBuffer(Buffer& buffer);

	IBStream* targetStream;
	int32 depth = 0;
	Buffer pendingLine;
	bool noLineEnds = false;
	bool blankIndent = false;
};

} // namespace Quillmark
