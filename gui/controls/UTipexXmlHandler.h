#pragma once
// The reader of "tipex.xml": "tip" elements with an "ID" open an item, "title", "brief" and
// "link" give it its texts (plain text only), "dynamic" with a "keyCode" style asks for the
// view's key command; a "link" with an "ID" outside any tip makes a link-only item.

#include "archive/xml/FXmlParser2.h"

#include <string>

namespace Quillmark {

class CmContainer;
class UTipExItem;

class UTipexXmlHandler : public XmlHandler
{
public:
	SW_OBJECT_CLASS(UTipexXmlHandler, XmlHandler)

	// Finished items go into the table (which is to own them).
	explicit UTipexXmlHandler(CmContainer& table);
	UTipexXmlHandler(const UTipexXmlHandler&) = delete;
	~UTipexXmlHandler() override;

	void startElement(INewXmlParser* parser, const char8* name, const char8** attributes) override;
	void endElement(INewXmlParser* parser, const char8* name) override;
	void characterData(INewXmlParser* parser, const char8* text, int32 length) override;

	// Reads the stream into the table; false with the parser's error text on a bad document.
	static bool read(IBStream* stream, CmContainer& table, String& error);

private:
	CmContainer& table;
	UTipExItem* open = nullptr;
	std::string collected;
	bool collecting = false;
};

} // namespace Quillmark
