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

// Compared in place: every element of a large tip file passes through several of these, and
// most differ at the first character.
inline bool named(const char8* name, const char8* wanted)
{
	if(!name)
		return false;
	while(*wanted && *name == *wanted)
	{
		name++;
		wanted++;
	}
	return *name == *wanted;
}

bool isSpace(char8 c)
{
	return c == ' ' || (c >= '\t' && c <= '\r');
}

// The collected text without the white space around it. White space is ASCII, so the UTF-8
// bytes are trimmed as they are; the item converts them when they are first shown.
struct Trimmed
{
	const char8* text;
	size_t length;
};

Trimmed trimmed(const std::string& utf8)
{
	size_t first = 0, last = utf8.size();
	while(first < last && isSpace(utf8[first]))
		first++;
	while(last > first && isSpace(utf8[last - 1]))
		last--;
	return {utf8.data() + first, last - first};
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
	collecting = false;
	if(!open || named(name, "tip"))
	{
		collected.clear();
		if(open && !(open->getFlags() & UTipExItem::kLinkOnly))
		{
			table.add(open);
			open = nullptr;
		}
		return;
	}
	if(!wasCollecting)
	{
		collected.clear();
		return;
	}
	const Trimmed text = trimmed(collected);
	if(named(name, "title"))
		open->setTitleUtf8(text.text, text.length);
	else if(named(name, "brief"))
		open->setBriefUtf8(text.text, text.length);
	else if(named(name, "link"))
	{
		const bool hasLink = text.length > 0;
		if(hasLink)
			open->setLinkUtf8(text.text, text.length);
		if(open->getFlags() & UTipExItem::kLinkOnly)
		{
			if(hasLink)
				table.add(open);
			else
				open->release();
			open = nullptr;
		}
	}
	collected.clear();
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
