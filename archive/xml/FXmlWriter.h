#pragma once
// Writes XML line by line onto a stream: one tag, comment or text line per line, one tab per open
// element, CR LF line ends, with the end tags checked against the open elements. Also the
// escaping every framework XML writer shares.

#include "archive/xml/IXmlParser.h"
#include "base/Buffer.h"
#include "base/CmContainer.h"
#include "base/CmObject.h"
#include "files/FStream.h"

#include <string>
#include <vector>

namespace Quillmark {

class FXmlWriter : public CmObject, public IXmlWriter
{
public:
	SW_OBJECT_CLASS(FXmlWriter, CmObject)

	enum Options : int32
	{
		kXmlSkipEmptyAttributes = 0x01,
		kXmlEncodeValues = 0x02
	};

	explicit FXmlWriter(FStream* stream = nullptr, int32 options = kXmlEncodeValues);
	FXmlWriter(const FXmlWriter& other);
	~FXmlWriter() override;

	CmObject* clone() const override { return new FXmlWriter(*this); }
	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return CmObject::addRef(); }
	uint32 release() override { return CmObject::release(); }

	// An FStream is written directly; any other byte stream through a stream of our own.
	tresult setStream(IBStream* stream) override;
	FStream* getStream() const { return outputStream; }

	// Attributes are FXmlAttribute objects.
	bool writeStartTag(const char8* name, CmContainer& attributes, bool isEmpty);
	tresult writeStartTag(const char8* name, int32 count, const char8** names, const char8** values,
	                      bool isEmpty) override;
	tresult writeEndTag(const char8* name) override;
	tresult writeText(const char8* text, bool asLines) override;
	bool writeComment(const char8* text);
	virtual bool writeLine(const char8* text, int32 depth);
	bool writeNewline();

	int32 getDepth() const { return static_cast<int32>(tagStack.size()); }

	// Appends text with its markup characters escaped; in full mode also the bytes that have an
	// entity, so that the parser's entity decoding gives back every byte.
	static bool appendEncoded(Buffer& out, const char8* text, bool basicOnly);
	// Escapes the four markup characters and appends the text as UTF-8.
	static bool appendEncodedWide(Buffer& out, const char16* text);

protected:
	bool writeBytes(const void* bytes, int64 size);

	FStream* outputStream = nullptr;
	std::vector<std::string> tagStack;
	int32 writeOptions;
	Buffer lineBuffer;
};

// An FStream over a plain byte stream.
class FIBStream : public FStream
{
public:
	SW_OBJECT_CLASS(FIBStream, FStream)

	explicit FIBStream(IBStream* stream, int16 byteOrder = kLittleEndian);
	FIBStream(const FIBStream& other);
	~FIBStream() override;

	CmObject* clone() const override { return new FIBStream(*this); }

	void rewind() override;
	int64 readRaw(void* buffer, int64 size) override;
	int64 writeRaw(const void* buffer, int64 size) override;
	using FStream::seek;
	using FStream::tell;
	int64 seek(int64 pos, int32 mode) override;
	int64 tell() override;

private:
	IBStream* target;
	IBStreamer* streamer;
};

} // namespace Quillmark
