/*
 * Reads and writes typed values in an array of name/value attributes. Lookups end in one linear,
 * case-sensitive search, so the first attribute of a name hides later ones. The typed readers
 * parse the text found there, while the writers format their value as text and hand it to
 * setValue, which overwrites or appends. Text pointers returned by the readers point into the
 * attribute and are not copies.
 */
#include "gui/skin/XmlAttributeList.h"

#include "base/Rect.h"
#include "graphics/UColor.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Quillmark {

XmlAttributeList::XmlAttributeList()
{
	setOwnership(kOwned);
}

XmlAttributeList::XmlAttributeList(const CmArray& attributes)
{
	// Set before the first add, so that the list takes over the reference each new clone starts
	// with.
	setOwnership(kOwned);
	for(int32 i = 0; i < attributes.count(); i++)
		if(auto* attribute = static_cast<FXmlAttribute*>(attributes.at(i)))
			add(new FXmlAttribute(*attribute));
}

void XmlAttributeList::merge(const CmArray& other)
{
	// When the other list repeats a name, its last value wins, since each pass overwrites what an
	// earlier one stored.
	for(int32 i = 0; i < other.count(); i++)
		if(auto* attribute = static_cast<FXmlAttribute*>(other.at(i)))
			setValue(*this, attribute->name.text8(), attribute->value.text8());
}

FXmlAttribute* XmlAttributeList::find(const CmArray& list, const char8* name)
{
	if(!name)
		return nullptr;
	for(int32 i = 0; i < list.count(); i++)
	{
		auto* attribute = static_cast<FXmlAttribute*>(list.at(i));
		if(attribute && std::strcmp(attribute->name.text8(), name) == 0)
			return attribute;
	}
	return nullptr;
}

const char8* XmlAttributeList::getValue(const CmArray& list, const char8* name)
{
	const char8* value = findValue(list, name);
	return value ? value : "";
}

const char8* XmlAttributeList::findValue(const CmArray& list, const char8* name)
{
	FXmlAttribute* attribute = find(list, name);
	return attribute ? attribute->value.text8() : nullptr;
}

bool XmlAttributeList::copyValue(const CmArray& list, const char8* name, std::string& out)
{
	const char8* value = findValue(list, name);
	if(!value)
		return false;
	out = value;
	return true;
}

bool XmlAttributeList::getInt(const CmArray& list, const char8* name, int32& out)
{
	const char8* value = findValue(list, name);
	if(!value || !*value)
		return false;
	// Parsed into a local so that a failed parse cannot disturb the caller's value.
	int32 number = 0;
	if(!parseSkinInt(value, number))
		return false;
	out = number;
	return true;
}

bool XmlAttributeList::setInt(CmArray& list, const char8* name, int32 value)
{
	// The longest int32, "-2147483648", takes 11 characters and the terminator.
	char8 text[16];
	std::snprintf(text, sizeof text, "%d", value);
	return setValue(list, name, text);
}

bool XmlAttributeList::getRect(const CmArray& list, const char8* name, Rect& rect)
{
	int32 values[4];
	if(parseCommaSeparatedInts(findValue(list, name), values, 4) != 4)
		return false;
	// Summed in 64 bits because the edges can leave the int32 range: "10,20,100,50" gives right
	// 110 and bottom 70, while "2147483647,0,1,10" gives right 2147483648 and is refused.
	int64 right = int64(values[0]) + values[2];
	int64 bottom = int64(values[1]) + values[3];
	if(right < INT32_MIN || right > INT32_MAX || bottom < INT32_MIN || bottom > INT32_MAX)
		return false;
	rect = Rect(values[0], values[1], static_cast<int32>(right), static_cast<int32>(bottom));
	return true;
}

bool XmlAttributeList::setRect(CmArray& list, const char8* name, const Rect& rect)
{
	char8 text[64];
	// Writes width and height, not right and bottom, so that getRect reads the same rectangle
	// back.
	std::snprintf(text, sizeof text, "%d,%d,%d,%d", rect.left, rect.top, rect.getWidth(), rect.getHeight());
	return setValue(list, name, text);
}

bool XmlAttributeList::setValue(CmArray& list, const char8* name, const char8* value)
{
	if(FXmlAttribute* attribute = find(list, name))
	{
		attribute->value.assign(value ? value : "");
		return true;
	}
	auto* attribute = new FXmlAttribute;
	attribute->name.assign(name ? name : "");
	attribute->value.assign(value ? value : "");
	// An owning list takes the reference over, a sharing one adds its own; a plain list (the
	// tokenizer's) hands its elements to the tokenizer's pool, which releases them.
	if(!list.add(attribute) || list.getOwnership() == kShared)
		attribute->release();
	return true;
}

bool XmlAttributeList::getFlags(const CmArray& list, const char8* name, const SkinKeyword* table, int32& flags)
{
	return parseKeywordFlags(findValue(list, name), table, flags);
}

bool XmlAttributeList::getUColor(const CmArray& list, const char8* name, UColor& color)
{
	return parseSkinColor(findValue(list, name), color);
}

bool XmlAttributeList::getColor(const CmArray& list, const char8* name, uint32& color)
{
	const char8* value = findValue(list, name);
	if(!value || !*value)
		return false;
	int32 base = 10;
	if(value[0] == '#')
	{
		// The '#' has to be skipped, but "0x" may stay because strtoull accepts it in base 16. A
		// plain leading zero remains decimal: "010" is 10.
		value++;
		base = 16;
	}
	else if(value[0] == '0' && (value[1] == 'x' || value[1] == 'X'))
		base = 16;
	char8* end = nullptr;
	unsigned long long number = std::strtoull(value, &end, base);
	// Refuses text without digits, trailing characters as in "12px", and numbers above 32 bits; on
	// overflow strtoull returns its maximum, which the last test also catches.
	if(end == value || *end != 0 || number > 0xFFFFFFFFull)
		return false;
	color = static_cast<uint32>(number);
	return true;
}

} // namespace Quillmark
