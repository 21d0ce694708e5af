/*
 * Turns the tokenizer's callbacks into attribute trees, lists, strings and binary blocks. An
 * element that holds values starts a nested parse through readContent, and the Context passed
 * along tells the callbacks what they are filling. A start method that returns false makes the
 * parse fail; true lets it go on. Objects go into the instances table and references to the linker
 * as they are met, and read joins them at the end, because a reference may come before its object.
 */
#include "archive/FXmlArchiveParser.h"

#include "archive/FAttrList.h"
#include "archive/FAttributes.h"
#include "archive/FXmlArchive.h"
#include "base/CmBuffer.h"
#include "base/CmHashTable.h"
#include "base/HexDigit.h"
#include "base/StringConvert.h"
#include "files/FMemoryStream.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace Quillmark {

namespace {

// The value of the first attribute of the name, or null.
const String* valueOf(CmArray& attributes, const char8* name)
{
	for(int32 i = 0; i < attributes.count(); i++)
	{
		auto* attribute = static_cast<FXmlAttribute*>(attributes.at(i));
		if(!attribute || attribute->name.isWideString())
			continue;
		const char8* key = attribute->name.text8();
		if(key && std::strcmp(key, name) == 0)
			return &attribute->value;
	}
	return nullptr;
}

// The 8-bit text of a value (a UTF-16 value converted in a copy).
std::string textOf(const String* value)
{
	if(!value)
		return {};
	if(value->isWideString())
	{
		std::string out;
		const char16* units = value->text16();
		StringConvert::toCodePage(units ? units : u"", static_cast<size_t>(value->length()), kCP_System, out);
		return out;
	}
	const char8* text = value->text8();
	return text ? std::string(text) : std::string();
}

// Numbers start at the first digit (or sign); missing or unreadable ones count as 0.
const char8* numberStart(const std::string& text, bool withSign)
{
	// The result points into the given string, which must stay alive while it is used. "id-12"
	// starts at -12 with the sign allowed and at 12 without; text without a digit gives the
	// terminator, which converts to 0.
	const char8* p = text.c_str();
	while(*p && !(*p >= '0' && *p <= '9') && !(withSign && (*p == '-' || *p == '+')))
		p++;
	return p;
}

int64 integerOf(const String* value)
{
	std::string text = textOf(value);
	return std::strtoll(numberStart(text, true), nullptr, 10);
}

// A minus sign is dropped here, so "-16" gives 16; startRoot handles negative identifiers itself.
uint64 identifierOf(const String* value)
{
	std::string text = textOf(value);
	return std::strtoull(numberStart(text, false), nullptr, 10);
}

double floatOf(const String* value)
{
	std::string text = textOf(value);
	return std::strtod(text.c_str(), nullptr);
}

bool isAscii(const std::string& text)
{
	for(char8 c : text)
		if(static_cast<uint8>(c) >= 0x80)
			return false;
	return true;
}

} // namespace

// Reaches the callbacks as userData. The kind must fit the class of the value, because characters
// casts by the kind alone.
struct FXmlArchiveParser::Context
{
	int32 kind;
	CmObject* value;
	const char8* rootName = nullptr;
	int32 nibbleCount = 0;
	uint8 nibbles[2] = {0, 0};

	// Null means that there is no tree to put named values in: inside a list, or at document level
	// when the parser was given no target.
	FAttributes* targetTree(FXmlArchiveParser& parser) const
	{
		if(kind == kDocument)
			return parser.target;
		return castTo<FAttributes>(value);
	}
};

FXmlArchiveParser::FXmlArchiveParser(FXmlArchive& archive, FAttributes* target, FAttributes** rootObjects,
                                     FAttributes** rootAttributeOwners, const char8* wantedRoot)
: FXmlParser(archive.getStream()),
  target(target),
  rootObjects(rootObjects),
  rootAttributeOwners(rootAttributeOwners),
  wantedRoot(wantedRoot),
  instances(FXmlObject::newInstanceTable())
{
}

FXmlArchiveParser::~FXmlArchiveParser()
{
	instances->release();
}

bool FXmlArchiveParser::read(const char8* rootName)
{
	Context document{kDocument, nullptr, rootName};
	// A document that ends inside its root element was cut short: what it holds is not all that
	// was written, unless reading stopped early on purpose.
	bool ok = parse(&document) && rootSeen && (stopRequested || getDepth() == 0);
	// Linking waits for the whole document, so that references to objects further down are
	// resolved too; after a failure they stay without a target.
	if(ok)
		linker.linkAll(*instances);
	return ok;
}

// The caller still owns the value, also on failure, and an empty element leaves it as it was
// created. With the limit of 128, contexts are entered at depths 0 to 127 and the next one fails.
bool FXmlArchiveParser::readContent(int32 kind, CmObject* value, bool isEmpty)
{
	if(isEmpty)
		return true;
	// Each context costs a nested parse: outside data must not nest without end.
	if(depth >= FXmlArchive::kMaxDepth)
		return false;
	Context context{kind, value};
	depth++;
	bool ok = parse(&context);
	depth--;
	return ok && errorCode == kNoError;
}

void FXmlArchiveParser::skipContent(bool isEmpty)
{
	if(!isEmpty)
		parseSilently(nullptr);
}

// The linker takes a reference of its own; the one returned is for the caller to pass on to a tree
// or list. startObject uses the count to decide whether reading may stop early.
FXmlReference* FXmlArchiveParser::newReference(uint64 id)
{
	auto* reference = new FXmlReference(id);
	linker.addReference(reference);
	referenceCount++;
	return reference;
}

bool FXmlArchiveParser::startElement(const char8* name, CmArray& attributes, bool isEmpty, void* userData)
{
	// Must come before the context test: skipped content is parsed without a context and would
	// otherwise fail.
	if(skipping || stopRequested)
		return true;
	auto* context = static_cast<Context*>(userData);
	if(!context || !name)
		return false;

	if(std::strcmp(name, "rootObjects") == 0)
		return true;
	if(std::strcmp(name, "root") == 0)
		return startRoot(attributes, isEmpty);
	if(std::strcmp(name, "obj") == 0)
		return startObject(attributes, isEmpty, *context);
	if(std::strcmp(name, "member") == 0)
		return startMember(attributes, isEmpty, *context);
	if(std::strcmp(name, "list") == 0)
		return startList(attributes, isEmpty, *context);
	if(std::strcmp(name, "item") == 0)
		return startItem(attributes, isEmpty, *context);
	if(std::strcmp(name, "int") == 0 || std::strcmp(name, "float") == 0)
	{
		FAttributes* tree = context->targetTree(*this);
		if(!tree)
			return false;
		const String* key = valueOf(attributes, "name");
		if(!key)
			return true;
		std::string keyText = textOf(key);
		const String* value = valueOf(attributes, "value");
		if(name[0] == 'i')
			return tree->setInt64(keyText.c_str(), integerOf(value), FAttributes::kAppend);
		return tree->setFloat(keyText.c_str(), floatOf(value), FAttributes::kAppend);
	}
	if(std::strcmp(name, "string") == 0)
		return startString(attributes, isEmpty, *context);
	if(std::strcmp(name, "bin") == 0)
		return startBinary(attributes, isEmpty, *context);

	// The root name is tested last, so it must differ from the element names handled above.
	if(context->kind == kDocument)
	{
		if(context->rootName && std::strcmp(name, context->rootName) == 0)
		{
			rootSeen = true;
			return true;
		}
		errorCode = kUnexpectedElement;
	}
	return false;
}

// An element with content is a named attribute section; an empty one names a root object by its
// ID, and the object itself may follow later. The second form requires a name and a non-zero
// identifier.
bool FXmlArchiveParser::startRoot(CmArray& attributes, bool isEmpty)
{
	const String* key = valueOf(attributes, "name");
	std::string keyText = textOf(key);
	const String* idText = valueOf(attributes, "ID");
	std::string idString = textOf(idText);
	uint64 id = 0;
	// A negative identifier is cut to 32 bits and then read as unsigned: "-16" becomes 4294967280,
	// which matches an object whose ID is written as that number.
	if(!idString.empty() && idString[0] == '-')
		id = static_cast<uint32>(static_cast<int32>(std::strtoll(idString.c_str(), nullptr, 10)));
	else
		id = identifierOf(idText);

	if(!isEmpty)
	{
		if(!key)
			return false;
		// A single-tree document has no list for sections: passed over.
		if(!rootAttributeOwners)
		{
			skipContent(false);
			return true;
		}
		auto* section = new FAttributes;
		if(!readContent(kObjectContent, section, false))
		{
			section->release();
			return false;
		}
		return (*rootAttributeOwners)->setObject(keyText.c_str(), section, FAttributes::kAdopted, FAttributes::kAppend);
	}
	if(!key || id == 0)
		return false;
	if(!rootObjects)
		return true;
	if(wantedRoot)
	{
		if(keyText != wantedRoot)
			return true;
		wantedId = id;
	}
	return (*rootObjects)->setObject(keyText.c_str(), newReference(id), FAttributes::kAdopted, FAttributes::kAppend);
}

// A class and an ID make a new instance, an ID without a class refers to an object described
// elsewhere, and an element without a usable ID is passed over with its content.
bool FXmlArchiveParser::startObject(CmArray& attributes, bool isEmpty, Context& context)
{
	if(attributes.count() == 0)
	{
		skipContent(isEmpty);
		return true;
	}
	const String* className = valueOf(attributes, "class");
	const String* key = valueOf(attributes, "name");
	uint64 id = identifierOf(valueOf(attributes, "ID"));
	std::string keyText = textOf(key);
	if(id == 0)
	{
		skipContent(isEmpty);
		return true;
	}
	FAttributes* tree = context.targetTree(*this);
	FObjectList* list = nullptr;
	if(context.kind != kDocument && !tree)
		list = castTo<FObjectList>(context.value);

	if(!className)
	{
		if(!key || (!tree && !list))
		{
			skipContent(isEmpty);
			return true;
		}
		FXmlReference* reference = newReference(id);
		if(tree)
			return tree->setObject(keyText.c_str(), reference, FAttributes::kAdopted, FAttributes::kAppend);
		list->objects.add(reference);
		return true;
	}

	if(wantedId != 0 && wantedId != id)
	{
		skipContent(isEmpty);
		return true;
	}
	auto* state = new FAttributes;
	// Opened before the content is read, so that nested objects and references are recorded as
	// belonging to this one. endInstance has to follow on the failure path too, or the linker's
	// stack would stay unbalanced.
	linker.beginInstance();
	if(!readContent(kObjectContent, state, isEmpty))
	{
		linker.endInstance(nullptr);
		state->release();
		return false;
	}
	std::string classText = textOf(className);
	auto* instance = new FXmlInstance(id, ConstString(classText.c_str()), state);
	linker.endInstance(instance);
	instances->add(instance);
	bool ok = true;
	// The table holds its own reference, so an instance with no place in a tree or list can be
	// released here and still be found when references are linked.
	if(tree && key)
		ok = tree->setObject(keyText.c_str(), instance, FAttributes::kAdopted, FAttributes::kAppend);
	else if(list)
		list->objects.add(instance);
	else
		instance->release();
	// A count of 1 means that the root's own reference is the only one made, so the rest of the
	// document is passed over.
	if(wantedId != 0 && wantedId == id && referenceCount == 1)
		stopRequested = true;
	return ok;
}

bool FXmlArchiveParser::startMember(CmArray& attributes, bool isEmpty, Context& context)
{
	const String* key = valueOf(attributes, "name");
	// Without a name the content stands in the element's place.
	if(!key)
		return true;
	FAttributes* tree = context.targetTree(*this);
	if(!tree)
		return false;
	auto* member = new FAttributes;
	if(!readContent(kMemberContent, member, isEmpty))
	{
		member->release();
		return false;
	}
	return tree->setObject(textOf(key).c_str(), member, FAttributes::kAdopted);
}

// The type picks both the list class and the context kind, which have to agree because startItem
// casts the list by the kind. An unknown type starts no nested parse; its items then reach
// startItem in the surrounding context and are passed over.
bool FXmlArchiveParser::startList(CmArray& attributes, bool isEmpty, Context& context)
{
	const String* key = valueOf(attributes, "name");
	const String* type = valueOf(attributes, "type");
	FAttributes* tree = context.targetTree(*this);
	if(!key || !type || !tree)
		return false;
	std::string typeText = textOf(type);
	FAttrList* list = nullptr;
	int32 kind = 0;
	if(typeText == "obj")
	{
		list = new FObjectList(true);
		kind = kObjectItems;
	}
	else if(typeText == "list")
	{
		list = new FSubList;
		kind = kTreeItems;
	}
	else if(typeText == "int")
	{
		list = new FIntList;
		kind = kIntItems;
	}
	else if(typeText == "float")
	{
		list = new FFloatList;
		kind = kFloatItems;
	}
	else if(typeText == "string")
	{
		list = new FStringList(true);
		kind = kStringItems;
	}
	else
		return true;
	if(!readContent(kind, list, isEmpty))
	{
		list->release();
		return false;
	}
	return tree->setObject(textOf(key).c_str(), list, FAttributes::kAdopted, FAttributes::kAppend);
}

// Number and object items carry their value in an attribute and must be empty; tree items must
// have content; strings may come either way. Items outside a list are ignored.
bool FXmlArchiveParser::startItem(CmArray& attributes, bool isEmpty, Context& context)
{
	const String* value = valueOf(attributes, "value");
	switch(context.kind)
	{
		case kIntItems:
		{
			auto* list = castTo<FIntList>(context.value);
			if(!isEmpty || !list)
				return false;
			list->append(integerOf(value));
			return true;
		}
		case kFloatItems:
		{
			auto* list = castTo<FFloatList>(context.value);
			if(!isEmpty || !list)
				return false;
			list->append(floatOf(value));
			return true;
		}
		case kStringItems:
		{
			auto* list = castTo<FStringList>(context.value);
			if(!list)
				return false;
			std::u16string wide;
			if(!isEmpty)
			{
				// A text too long for an attribute value stands as content.
				std::string text;
				if(!readText(text))
					return false;
				if(!text.empty() && !StringConvert::toUtf16(text.data(), text.size(), static_cast<uint32>(codePage), wide))
					return true;
			}
			else if(!value)
				return true;
			else if(value->isWideString())
			{
				const char16* units = value->text16();
				wide.assign(units ? units : u"", static_cast<size_t>(value->length()));
			}
			else
			{
				const char8* text = value->text8();
				if(text && *text && !StringConvert::toUtf16(text, std::strlen(text), static_cast<uint32>(codePage), wide))
					return true;
			}
			char16* copy = FStringList::duplicate(wide.c_str(), static_cast<int32>(wide.size()));
			if(copy)
				list->append(copy);
			return true;
		}
		case kObjectItems:
		{
			auto* list = castTo<FObjectList>(context.value);
			if(!isEmpty || !list)
				return false;
			uint64 id = identifierOf(value);
			if(id != 0)
				list->objects.add(newReference(id));
			return true;
		}
		case kTreeItems:
		{
			auto* list = castTo<FSubList>(context.value);
			if(isEmpty || !list)
				return false;
			auto* tree = new FAttributes;
			if(!readContent(kTreeItemContent, tree, false))
			{
				tree->release();
				return false;
			}
			list->trees.add(tree);
			return true;
		}
		default:
			return true;
	}
}

// Text marked wide is taken as UTF-8 and stored as UTF-16; unmarked ASCII from the attribute stays
// 8-bit; other 8-bit text is converted from the system code page. So "abc" as an unmarked value
// goes to setString8, but as content to setString16. Text that cannot be converted leaves the
// attribute out without failing the parse.
bool FXmlArchiveParser::startString(CmArray& attributes, bool isEmpty, Context& context)
{
	FAttributes* tree = context.targetTree(*this);
	if(!tree)
		return false;
	const String* wideMark = valueOf(attributes, "wide");
	std::string mark = textOf(wideMark);
	bool wide = mark == "true" || mark == "1";
	const String* key = valueOf(attributes, "name");
	if(!key)
	{
		skipContent(isEmpty);
		return true;
	}
	std::string keyText = textOf(key);
	const String* value = valueOf(attributes, "value");
	if(value && value->isWideString())
		return tree->setString16(keyText.c_str(), value->text16() ? value->text16() : u"", true, FAttributes::kAppend);

	std::string text;
	bool fromContent = value == nullptr;
	if(value)
		text = textOf(value);
	else if(!isEmpty && !readText(text))
		return false;

	std::u16string converted;
	if(wide)
	{
		if(!text.empty() && !StringConvert::toUtf16(text.data(), text.size(), kCP_UTF8, converted))
			return true;
		return tree->setString16(keyText.c_str(), converted.c_str(), true, FAttributes::kAppend);
	}
	if(!fromContent && isAscii(text))
		return tree->setString8(keyText.c_str(), text.c_str(), true, FAttributes::kAppend);
	if(!text.empty() && !StringConvert::toUtf16(text.data(), text.size(), kCP_System, converted))
		return true;
	return tree->setString16(keyText.c_str(), converted.c_str(), true, FAttributes::kAppend);
}

bool FXmlArchiveParser::readText(std::string& text)
{
	auto* collected = new CmBuffer;
	collected->setGrowStep(4096);
	if(!readContent(kTextContent, collected, false))
	{
		collected->release();
		return false;
	}
	text.assign(collected->str8() ? collected->str8() : "", collected->getFill());
	collected->release();
	// The content stops at the first zero byte, as the text it is read into does.
	text.resize(std::strlen(text.c_str()));
	// The line end after the text and the closing line's indentation are not part of it.
	while(!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ' || text.back() == '\t'))
		text.pop_back();
	// Decoded after the trimming, so that a trailing blank written as an entity is kept.
	decodeEntities(text.data(), nullptr, (parseOptions & kXmlLatin1Entities) != 0);
	// Decoding in place shortens the text, so its length is taken again from the terminator.
	text.resize(std::strlen(text.c_str()));
	return true;
}

bool FXmlArchiveParser::startBinary(CmArray& attributes, bool isEmpty, Context& context)
{
	const String* key = valueOf(attributes, "name");
	FAttributes* tree = context.targetTree(*this);
	if(!key || !tree)
		return false;
	auto* block = new FMemoryStream;
	if(!readContent(kBinaryContent, block, isEmpty))
	{
		block->release();
		return false;
	}
	// Writing left the position at the end; whoever takes the block from the tree is to read from
	// its start.
	block->rewind();
	return tree->setObject(textOf(key).c_str(), block, FAttributes::kAdopted, FAttributes::kAppend);
}

// May be called several times for one element, so text is appended and a hex digit left over waits
// in the context for the next call. Contexts of other kinds ignore their text, such as line breaks
// between elements.
void FXmlArchiveParser::characters(const char8* text, int32 length, void* userData)
{
	auto* context = static_cast<Context*>(userData);
	if(!context)
		return;
	if(context->kind == kTextContent)
	{
		if(length > 0)
			static_cast<CmBuffer*>(context->value)->put(text, static_cast<uint32>(length));
		return;
	}
	if(context->kind != kBinaryContent)
		return;
	auto* block = static_cast<FMemoryStream*>(context->value);
	if(length == 0)
	{
		// The run ended: a lone digit makes no byte. The block is rewound once the element
		// ends, so that a run after a comment adds to it.
		context->nibbleCount = 0;
		return;
	}
	uint8 bytes[256];
	int32 count = 0;
	for(int32 i = 0; i < length; i++)
	{
		// Characters that are no hex digits, such as line breaks, are skipped and do not break a
		// pair. "4" and "F" give 4 * 16 + 15 = 79.
		int32 digit = hexDigitValue(text[i]);
		if(digit < 0)
			continue;
		context->nibbles[context->nibbleCount++] = static_cast<uint8>(digit);
		if(context->nibbleCount < 2)
			continue;
		context->nibbleCount = 0;
		bytes[count++] = static_cast<uint8>((context->nibbles[0] << 4) | context->nibbles[1]);
		if(count == static_cast<int32>(sizeof bytes))
		{
			block->writeRaw(bytes, count);
			count = 0;
		}
	}
	if(count > 0)
		block->writeRaw(bytes, count);
}

} // namespace Quillmark
