#include "gui/controls/UTipexXmlHandler.h"

#include "base/CmContainer.h"
#include "base/CmString.h"
#include "gui/controls/UTipExItem.h"

#include <cstring>

namespace Quillmark {

namespace UTipexXmlHandlerDetail {

const char8* attributeOf(const char8** attributes, const char8* name)
{
	for(int32 i = 0; attributes && attributes[i] && attributes[i + 1]; i += 2)
		if(std::strcmp(attributes[i], name) == 0)
			return attributes[i + 1];
	return nullptr;
}

bool named(const char8* name, const char8* wanted)
{
	return name && std::strcmp(name, wanted) == 0;
}

String trimmedText(const std::string& utf8)
{
	String text(utf8.c_str(), kCP_UTF8, int32(utf8.size()), true);
	text.trim();
	return text;
}

} // namespace UTipexXmlHandlerDetail

UTipexXmlHandler::UTipexXmlHandler(CmContainer& table) : table(table) {}

UTipexXmlHandler::~UTipexXmlHandler()
{
	if(open)
		open->release();
}

void UTipexXmlHandler::startElement(INewXmlParser* parser, const char8* name, const char8** attributes)
{
	using namespace UTipexXmlHandlerDetail;
	// A child element ends the collection: text elements hold plain text only.
	collecting = false;
	collected.clear();
	if(named(name, "tip"))
	{
		if(open)
		{
			// A tip inside a tip: the document is refused.
			if(parser)
				parser->stop();
			return;
		}
		if(const char8* id = attributeOf(attributes, "ID"))
			open = new UTipExItem(id);
		return;
	}
	if(named(name, "title") || named(name, "brief"))
	{
		collecting = true;
		return;
	}
	if(named(name, "link"))
	{
		if(!open)
			if(const char8* id = attributeOf(attributes, "ID"))
				open = new UTipExItem(id, UTipExItem::kLinkOnly);
		collecting = true;
		return;
	}
	if(named(name, "dynamic") && open)
	{
		const char8* style = attributeOf(attributes, "style");
		if(style && std::strstr(style, "keyCode"))
			open->addFlags(UTipExItem::kAppendKeyCommand);
	}
}

void UTipexXmlHandler::characterData(INewXmlParser*, const char8* text, int32 length)
{
	if(collecting && text && length > 0)
		collected.append(text, size_t(length));
}

void UTipexXmlHandler::endElement(INewXmlParser*, const char8* name)
{
	using namespace UTipexXmlHandlerDetail;
	const bool wasCollecting = collecting;
	const String text = wasCollecting ? trimmedText(collected) : String();
	collecting = false;
	collected.clear();
	if(!open)
		return;
	if(named(name, "tip"))
	{
		if(!(open->getFlags() & UTipExItem::kLinkOnly))
		{
			table.add(open);
			open = nullptr;
		}
		return;
	}
	if(!wasCollecting)
		return;
	if(named(name, "title"))
		open->setTitle(text);
	else if(named(name, "brief"))
		open->setBrief(text);
	else if(named(name, "link"))
	{
		if(!text.isEmpty())
			open->setLink(text);
		if(open->getFlags() & UTipExItem::kLinkOnly)
		{
			if(!text.isEmpty())
				table.add(open);
			else
				open->release();
			open = nullptr;
		}
	}
}

bool UTipexXmlHandler::read(IBStream* stream, CmContainer& table, String& error)
{
	if(!stream)
		return false;
	IPtr<UTipexXmlHandler> handler = owned(new UTipexXmlHandler(table));
	IPtr<FXmlParser2> parser = owned(new FXmlParser2(handler.get()));
	if(parser->parse(stream))
		return true;
	IPtr<CmString> text = owned(new CmString);
	parser->getErrorText(text.get());
	error = *text;
	if(error.isEmpty())
		error = u"Xml Error";
	return false;
}

} // namespace Quillmark
