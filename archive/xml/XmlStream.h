#pragma once
// The newer core's XML layer: a writer that puts a document element by element onto a byte
// stream, checking the order of calls, and a reader that feeds a byte stream through expat and
// passes the events as views to a processor.

#include "base/FUnknown.h"
#include "base/IBStream.h"
#include "core/IReference.h"

#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Quillmark::Xml {

class IModule : public Core::IReference
{
};

class IWriter : public IModule
{
public:
	enum Options : uint32
	{
		kXmlIndent = 0x01,
		kXmlCheckNames = 0x02,
		kXmlCheckComments = 0x04,
		kXmlNoDeclaration = 0x08
	};
	enum ResultCode : int32
	{
		kOk = 0,
		kFailed = 1,
		kNoStream = 2,
		kNotBegun = 5
	};

	virtual int32 begin(IPtr<IBStream>& stream, uint32 options, const std::string& doctype) = 0;
	virtual int32 end() = 0;
	virtual int32 startElement(const char8* name, size_t length) = 0;
	virtual int32 addAttribute(const char8* name, size_t nameLength, const char8* value, size_t valueLength) = 0;
	virtual int32 endElement() = 0;
	virtual int32 comment(const char8* text, size_t length) = 0;
	virtual int32 text(const char8* bytes, size_t length, bool escape) = 0;
};

class Writer : public Core::ReferenceImpl<IWriter, int>
{
public:
	enum State : int32
	{
		kClosed = 0,
		kOpen = 1,
		kStartTagOpen = 2,
		kBroken = 3
	};

	static constexpr size_t kTextPiece = 80;

	Writer() = default;
	~Writer() override;

	int32 begin(IPtr<IBStream>& stream, uint32 options, const std::string& doctype) override;
	int32 end() override;
	int32 startElement(const char8* name, size_t length) override;
	int32 addAttribute(const char8* name, size_t nameLength, const char8* value, size_t valueLength) override;
	int32 endElement() override;
	int32 comment(const char8* text, size_t length) override;
	int32 text(const char8* bytes, size_t length, bool escape) override;

	State getState() const { return writerState; }
	size_t getDepth() const { return openElements.size(); }

	static bool isValidName(std::string_view name);
	static void appendEscaped(std::string& out, std::string_view text);

private:
	int32 fail();
	bool flush();
	bool closeStartTag();
	void indent(size_t depth);

	IBStream* outStream = nullptr;
	std::deque<std::string> openElements;
	State writerState = kClosed;
	uint32 writerOptions = 0;
	bool lineStart = false;
	std::string scratch;
};

// Events of the reader; each answers 1 to stop the parse. Views are valid during the call only.
class IProcessor
{
public:
	using Attributes = std::vector<std::pair<std::string_view, std::string_view>>;

	virtual ~IProcessor() = default;
	virtual int32 startElement(std::string_view name, const Attributes& attributes) = 0;
	virtual int32 endElement(std::string_view name) = 0;
	virtual int32 comment(std::string_view text) = 0;
	virtual int32 characters(std::string_view text) = 0;
};

class Reader
{
public:
	enum Encoding : int32
	{
		kEncodingNone = 0,
		kUtf8 = 1,
		kUtf16 = 2,
		kUtf16BE = 3,
		kUtf16LE = 4,
		kUsAscii = 5,
		kLatin1 = 6
	};

	struct Result
	{
		bool ok = false;
		std::string message;
		int64 line = 0;
		int64 column = 0;
	};

	// The base of processors: every event does nothing and goes on.
	class ProcessorAdapter : public IProcessor
	{
	public:
		int32 startElement(std::string_view, const Attributes&) override { return 0; }
		int32 endElement(std::string_view) override { return 0; }
		int32 comment(std::string_view) override { return 0; }
		int32 characters(std::string_view) override { return 0; }
	};

	static constexpr int32 kPieceSize = 32768;

	// With allowTrailingData, bytes after the root element end the parse well and the stream
	// is left at the first of them.
	static Result parse(IPtr<IBStream>& stream, IProcessor& processor, int32 encoding, bool allowTrailingData);
};

} // namespace Quillmark::Xml
