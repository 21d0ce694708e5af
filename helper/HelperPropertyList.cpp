/*
 * Turns XML text into a tree of values by following expat's element events. parse hands a parser
 * the caller's value as the root; start creates a value inside the innermost open container, and
 * end stores the collected text and closes containers. Open containers lie on a stack, where a
 * null entry stands for the plist level. The first error stops expat, and parse then answers false
 * with an emptied value.
 */
#include "helper/HelperPropertyList.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <expat.h>

namespace Quillmark {

namespace {

class PropertyListParser
{
public:
	explicit PropertyListParser(HelperPropertyList& root) : root(root) {}

	static void XMLCALL onStart(void* data, const XML_Char* name, const XML_Char**)
	{
		static_cast<PropertyListParser*>(data)->start(name);
	}
	static void XMLCALL onEnd(void* data, const XML_Char* name)
	{
		static_cast<PropertyListParser*>(data)->end(name);
	}
	static void XMLCALL onText(void* data, const XML_Char* text, int length)
	{
		auto* parser = static_cast<PropertyListParser*>(data);
		// Expat may split one run of text over several calls, hence the append. Text between
		// elements, such as indentation, is dropped.
		if(parser->collecting)
			parser->text.append(text, static_cast<size_t>(length));
	}

	std::string error;
	XML_Parser xml = nullptr;

private:
	void fail(const std::string& reason)
	{
		// Expat may still deliver an end event after the stop, as for an empty element, so a later
		// failure must not replace the first reason.
		if(error.empty())
			error = reason;
		XML_StopParser(xml, XML_FALSE);
	}

	// Makes the new value inside the current container (or as the root) and answers it.
	HelperPropertyList* place()
	{
		if(stack.empty())
		{
			fail("a value outside <plist>");
			return nullptr;
		}
		HelperPropertyList* parent = stack.back();
		if(!parent)
		{
			if(rootPlaced)
			{
				fail("more than one value in <plist>");
				return nullptr;
			}
			rootPlaced = true;
			return &root;
		}
		if(parent->type == HelperPropertyList::kArray)
		{
			// Growing the vector may move its elements, but only the innermost open container
			// grows, so no pointer on the stack is left pointing at a moved sibling.
			parent->array.emplace_back();
			return &parent->array.back();
		}
		if(!haveKey)
		{
			fail("a dictionary value without its key");
			return nullptr;
		}
		haveKey = false;
		// A key given twice yields two entries, and find answers the first.
		parent->dictionary.push_back({pendingKey, HelperPropertyList()});
		return &parent->dictionary.back().value;
	}

	void start(const char* name)
	{
		if(collecting)
		{
			fail(std::string("<") + name + "> inside a text element");
			return;
		}
		if(std::strcmp(name, "plist") == 0)
		{
			if(sawPlist)
				fail("a second <plist>");
			sawPlist = true;
			stack.push_back(nullptr);
			return;
		}
		if(std::strcmp(name, "key") == 0)
		{
			if(stack.empty() || !stack.back() || stack.back()->type != HelperPropertyList::kDictionary || haveKey)
			{
				fail("a misplaced <key>");
				return;
			}
			collecting = true;
			text.clear();
			return;
		}
		HelperPropertyList::Type type;
		if(std::strcmp(name, "dict") == 0)
			type = HelperPropertyList::kDictionary;
		else if(std::strcmp(name, "array") == 0)
			type = HelperPropertyList::kArray;
		else if(std::strcmp(name, "string") == 0)
			type = HelperPropertyList::kString;
		else if(std::strcmp(name, "integer") == 0)
			type = HelperPropertyList::kInteger;
		else if(std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0)
			type = HelperPropertyList::kBoolean;
		else
		{
			fail(std::string("unsupported element <") + name + ">");
			return;
		}
		HelperPropertyList* value = place();
		if(!value)
			return;
		value->type = type;
		if(type == HelperPropertyList::kBoolean)
			value->boolean = name[0] == 't';
		if(type == HelperPropertyList::kDictionary || type == HelperPropertyList::kArray)
			stack.push_back(value);
		else if(type != HelperPropertyList::kBoolean)
		{
			current = value;
			collecting = true;
			text.clear();
		}
	}

	void end(const char* name)
	{
		if(std::strcmp(name, "plist") == 0 || std::strcmp(name, "dict") == 0 || std::strcmp(name, "array") == 0)
		{
			if(!stack.empty() && stack.back() && stack.back()->type == HelperPropertyList::kDictionary && haveKey)
				fail("a key without its value");
			// A container that place refused was never pushed, yet its end may still come: a lone
			// empty array element without a plist arrives here with an empty stack.
			if(!stack.empty())
				stack.pop_back();
			return;
		}
		// Booleans collect no text: start has already set them from the element's name.
		if(!collecting)
			return;
		collecting = false;
		if(std::strcmp(name, "key") == 0)
		{
			pendingKey = text;
			haveKey = true;
			return;
		}
		if(!current)
			return;
		if(current->type == HelperPropertyList::kString)
			current->string = text;
		else if(current->type == HelperPropertyList::kInteger)
		{
			char* stop = nullptr;
			// Only errno tells an overflow from the largest value, so an older error must be
			// cleared first. 9223372036854775808 fails by errno and 12a by the character left at
			// stop; empty text needs its own test, since stop then points at the terminating null.
			errno = 0;
			current->integer = std::strtoll(text.c_str(), &stop, 10);
			if(text.empty() || *stop || errno)
				fail("a malformed <integer>");
		}
		current = nullptr;
	}

	HelperPropertyList& root;
	std::vector<HelperPropertyList*> stack;
	HelperPropertyList* current = nullptr;
	std::string text;
	std::string pendingKey;
	bool haveKey = false;
	bool collecting = false;
	bool sawPlist = false;
	bool rootPlaced = false;

public:
	bool complete() const { return sawPlist && rootPlaced; }
};

} // namespace

const HelperPropertyList* HelperPropertyList::find(const std::string& key) const
{
	for(const Entry& entry : dictionary)
		if(entry.key == key)
			return &entry.value;
	return nullptr;
}

std::string HelperPropertyList::stringValue(const std::string& key) const
{
	const HelperPropertyList* value = find(key);
	return value && value->type == kString ? value->string : std::string();
}

bool HelperPropertyList::parse(const std::string& xml, HelperPropertyList& value, std::string& error)
{
	value = HelperPropertyList();
	// At most 16777216 bytes pass, which also keeps the size within the int that XML_Parse takes.
	if(xml.size() > (16u << 20))
	{
		error = "too large";
		return false;
	}
	PropertyListParser parser(value);
	XML_Parser handle = XML_ParserCreate("UTF-8");
	if(!handle)
	{
		error = "out of memory";
		return false;
	}
	// fail stops the parser through this handle, so it must be set before parsing begins.
	parser.xml = handle;
	XML_SetUserData(handle, &parser);
	XML_SetElementHandler(handle, PropertyListParser::onStart, PropertyListParser::onEnd);
	XML_SetCharacterDataHandler(handle, PropertyListParser::onText);
	bool parsed = XML_Parse(handle, xml.data(), static_cast<int>(xml.size()), XML_TRUE) == XML_STATUS_OK;
	// After a stop from fail, expat itself reports only an abort, so the handler's own reason is
	// kept.
	if(!parsed && parser.error.empty())
		parser.error = XML_ErrorString(XML_GetErrorCode(handle));
	XML_ParserFree(handle);
	// An empty plist element is well-formed XML and makes no handler fail, so it is caught here.
	if(parsed && parser.error.empty() && !parser.complete())
		parser.error = "no value in <plist>";
	error = parser.error;
	if(!error.empty())
	{
		value = HelperPropertyList();
		return false;
	}
	return true;
}

} // namespace Quillmark
