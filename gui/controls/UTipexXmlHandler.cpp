#include "gui/controls/UTipexXmlHandler.h"

#include "base/CmContainer.h"
#include "base/CmString.h"
#include "base/StringConvert.h"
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

bool isSpace(char8 c)
{
	return c == ' ' || (c >= '\t' && c <= '\r');
}

// The collected text without the white space around it, converted once: white space is ASCII,
// so trimming the UTF-8 bytes trims the same characters.
String trimmedText(const std::string& utf8, std::u16string& scratch)
{
	size_t first = 0, last = utf8.size();
	while(first < last && isSpace(utf8[first]))
		first++;
	while(last > first && isSpace(utf8[last - 1]))
		last--;
	String text;
	if(first == last)
		return text;
	// The parser hands over valid UTF-8; a text that does not convert stays empty.
	if(StringConvert::toUtf16(utf8.data() + first, last - first, kCP_UTF8, scratch))
		text.assign(scratch.data(), int32(scratch.size()), false);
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
	String text = wasCollecting ? trimmedText(collected, converted) : String();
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
		open->setTitle(std::move(text));
	else if(named(name, "brief"))
		open->setBrief(std::move(text));
	else if(named(name, "link"))
	{
		const bool hasLink = !text.isEmpty();
		if(hasLink)
			open->setLink(std::move(text));
		if(open->getFlags() & UTipExItem::kLinkOnly)
		{
			if(hasLink)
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
