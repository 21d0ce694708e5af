#pragma once
// The framework's tokenizer as a component: reports to a plug-in's plain handler.

#include "archive/xml/FXmlParser.h"
#include "archive/xml/IXmlParser.h"

#include <atomic>

namespace Quillmark {

class FPlugXmlParser : public FXmlParser, public IXmlParser2
{
public:
	// More attributes in one tag fail the parse.
	static constexpr int32 kMaxAttributes = 50;

	FPlugXmlParser();
	~FPlugXmlParser() override = default;

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override;
	uint32 release() override;

	tresult init(FUnknown* stream, IXmlParserHandler* handler) override;
	tresult parse(void* userData) override;
	tresult stop(int32 reason) override;
	tresult getCurrentElementName(const char8** name) override;
	tresult setLineBreaksOnly(bool state) override;
	tresult setStopAtRootEnd() override;
	tresult syncStreamPosition() override;

	bool startElement(const char8* name, CmArray& attributes, bool isEmpty, void* userData) override;
	bool endElement(const char8* name, void* userData) override;
	void characters(const char8* text, int32 length, void* userData) override;

private:
	std::atomic<uint32> refCount{1};
	IXmlParserHandler* handler = nullptr;
};

} // namespace Quillmark
