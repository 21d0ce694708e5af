/*
 * Answers questions about one skin node from its own fields, its written attributes or its
 * property children. Texts pass through the wizard's variable substitution into one of two
 * buffers, UTF-16 for name, title and tooltip and 8-bit for the rest, so a returned pointer lasts
 * only until its buffer is refilled. Typed getters parse text and fall back to the caller's
 * default. endCall must run before the borrowed node goes away.
 */
#include "gui/plugview/FViewNodeWrapper.h"

#include "graphics/gtk/Color.h"
#include "gui/skin/FViewNode.h"
#include "gui/skin/UIDescription.h"
#include "gui/skin/UIWizard.h"
#include "gui/skin/XmlAttributeList.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace Quillmark {

namespace ViewNodeWrapperDetail {

// The attribute's colour when written as "#" and hexadecimal digits.
bool parseHexColor(const char8* text, uint32& color)
{
	if(!text || text[0] != '#' || !text[1])
		return false;
	uint32 value = 0;
	int32 digits = 0;
	for(const char8* p = text + 1; *p; p++)
	{
		// Eight digits fill the 32 bits, so a ninth fails the whole text. Shorter forms are not
		// padded: "#FF0000" gives 0x00FF0000, with a zero top byte.
		if(!std::isxdigit(static_cast<unsigned char>(*p)) || ++digits > 8)
			return false;
		char8 c = static_cast<char8>(std::tolower(static_cast<unsigned char>(*p)));
		value = (value << 4) | static_cast<uint32>(c <= '9' ? c - '0' : c - 'a' + 10);
	}
	color = value;
	return true;
}

// A signed integer after any leading non-digits; false when there is none.
bool scanInteger(const char8* text, int32& value)
{
	if(!text || !*text)
		return false;
	const char8* p = text;
	// Skips any prefix up to the first digit or sign: "w=-12" gives -12, but "a-b5" fails because
	// the scan stops at the minus.
	while(*p && !std::isdigit(static_cast<unsigned char>(*p)) && *p != '-' && *p != '+')
		p++;
	if(!*p)
		return false;
	char8* end = nullptr;
	long long parsed = std::strtoll(p, &end, 10);
	if(end == p)
		return false;
	// strtoll saturates at the limits of long long, and this clamp does the same for 32 bits:
	// "3000000000" becomes 2147483647.
	if(parsed > INT32_MAX)
		parsed = INT32_MAX;
	if(parsed < INT32_MIN)
		parsed = INT32_MIN;
	value = static_cast<int32>(parsed);
	return true;
}

} // namespace ViewNodeWrapperDetail

FViewNodeWrapper::FViewNodeWrapper(UIWizard* theWizard, FViewNode* theNode) : wizard(theWizard), node(theNode)
{
	if(wizard)
		wizard->addRef();
}

FViewNodeWrapper::~FViewNodeWrapper()
{
	if(wizard)
		wizard->release();
}

void FViewNodeWrapper::endCall()
{
	// A count above one means someone besides the creator still holds the wrapper, so the node is
	// copied while it is still alive. Otherwise the pointer is dropped, and later getters find no
	// node.
	if(refCount.load() > 1 && node && !ownNode)
	{
		ownNode.reset(node->createCopy());
		node = static_cast<FViewNode*>(ownNode.get());
	}
	else if(refCount.load() <= 1)
		node = nullptr;
}

tresult FViewNodeWrapper::queryInterface(const FUID& iid, void** obj)
{
	if(!obj)
		return ResultInvalidArgument;
	if(iid == IViewNode2::iid || iid == IViewNode::iid || iid == FUnknown::iid)
	{
		addRef();
		*obj = asViewNode();
		return ResultOk;
	}
	*obj = nullptr;
	return ResultNoInterface;
}

uint32 FViewNodeWrapper::addRef()
{
	return static_cast<uint32>(++refCount);
}

uint32 FViewNodeWrapper::release()
{
	int32 count = --refCount;
	if(count == 0)
	{
		// Parking the count far below zero keeps an addRef and release pair made during
		// destruction from reaching zero and deleting twice.
		refCount = -1000;
		delete this;
		return 0;
	}
	return static_cast<uint32>(count);
}

const char8* FViewNodeWrapper::substitute(const char8* text)
{
	if(!text)
		return "";
	return wizard ? wizard->substituteVariables(text, false) : text;
}

const char16* FViewNodeWrapper::keepText(const char8* utf8)
{
	lastText.assign("");
	lastText.fromUTF8(substitute(utf8));
	return lastText.text16();
}

const char8* FViewNodeWrapper::keepProperty(const char8* text)
{
	// The copy matters for getAttribute, whose text may belong to a list that dies when it
	// returns.
	lastProperty = substitute(text);
	return lastProperty.c_str();
}

const char16* FViewNodeWrapper::getName()
{
	return keepText(node ? node->getName() : "");
}

const char16* FViewNodeWrapper::getTitle()
{
	return keepText(node ? node->getTitle().getText8() : "");
}

const char16* FViewNodeWrapper::getTooltip()
{
	return keepText(node ? node->getTip().getText8() : "");
}

const char8* FViewNodeWrapper::getAttribute(const char8* name)
{
	if(!node || !name)
		return keepProperty("");
	XmlAttributeList attributes;
	node->writeAttributes(attributes);
	return keepProperty(XmlAttributeList::getValue(attributes, name));
}

int32 FViewNodeWrapper::getAttributeColor(const char8* name, int32 defaultColor)
{
	uint32 color = 0;
	if(!ViewNodeWrapperDetail::parseHexColor(getAttribute(name), color))
		return defaultColor;
	return static_cast<int32>(color);
}

FTagNode* FViewNodeWrapper::propertyAt(int32 index) const
{
	if(!node || index < 0)
		return nullptr;
	// The index moves only on property children: with a property, another node and a property,
	// index 1 finds the third child.
	for(FTagNode* child : node->getChildren())
		if(child->isKind(kSkinProperty) && index-- == 0)
			return child;
	return nullptr;
}

const char8* FViewNodeWrapper::propertyValue(const char8* name) const
{
	if(!node || !name)
		return nullptr;
	for(FTagNode* child : node->getChildren())
		if(child->isKind(kSkinProperty) && std::strcmp(child->getName(), name) == 0)
			return child->getData();
	return nullptr;
}

int32 FViewNodeWrapper::countProperties()
{
	int32 count = 0;
	if(node)
		for(FTagNode* child : node->getChildren())
			if(child->isKind(kSkinProperty))
				count++;
	return count;
}

const char8* FViewNodeWrapper::getPropertyName(int32 index)
{
	FTagNode* property = propertyAt(index);
	return property ? keepProperty(property->getName()) : nullptr;
}

const char8* FViewNodeWrapper::getPropertyValueAt(int32 index)
{
	FTagNode* property = propertyAt(index);
	return keepProperty(property ? property->getData() : "");
}

const char8* FViewNodeWrapper::getProperty(const char8* name)
{
	return keepProperty(propertyValue(name));
}

int32 FViewNodeWrapper::getPropertyInt(const char8* name, int32 defaultValue)
{
	int32 value = 0;
	return ViewNodeWrapperDetail::scanInteger(getProperty(name), value) ? value : defaultValue;
}

bool FViewNodeWrapper::getPropertyBool(const char8* name, bool defaultValue)
{
	const char8* text = getProperty(name);
	// Absent and empty both give the default. Other text besides "true" counts as true only if its
	// integer is exactly 1, so "false" and "2" are false.
	if(!*text)
		return defaultValue;
	if(std::strcmp(text, "true") == 0)
		return true;
	int32 value = 0;
	return ViewNodeWrapperDetail::scanInteger(text, value) && value == 1;
}

uint32 FViewNodeWrapper::getPropertyColor(const char8* name, uint32 defaultColor)
{
	// The wizard gets the text unsubstituted, and lastProperty stays as it was.
	const char8* text = propertyValue(name);
	GTK::Color color;
	if(!text || !*text || !wizard || !wizard->resolveColor(text, color))
		return defaultColor;
	return color.toARGB();
}

int32 FViewNodeWrapper::getPropertyDefinition(const char8* name, int32 defaultValue)
{
	if(!wizard || !name)
		return defaultValue;
	// The name is looked up among the skin description's definitions, not the node's properties,
	// so this needs the wizard but no node.
	UIDescription* description = wizard->getDescription();
	const char8* definition = description ? description->getDefinition(name) : nullptr;
	int32 value = 0;
	return ViewNodeWrapperDetail::scanInteger(definition, value) ? value : defaultValue;
}

} // namespace Quillmark
