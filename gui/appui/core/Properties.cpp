#include "gui/appui/core/Properties.h"

#include "base/String.h"
#include "components/Translator.h"
#include "gui/skin/FTagNode.h"

#include <array>
#include <cstring>

namespace Quillmark::AppUI {

namespace {

const uint64 kTipHash = hashPropertyName("tip");

bool isExtendedHash(uint64 hash)
{
	static const std::array<uint64, 6> extended = {hashPropertyName("aux-value"), hashPropertyName("tip-selector"),
	                                               kStringColorPropertyHash,     kWidgetColorPropertyHash,
	                                               kSwitchColorPropertyHash,     kSymbolColorPropertyHash};
	for(uint64 known : extended)
		if(known == hash)
			return true;
	return false;
}

std::string_view findIn(const std::vector<PropertyEntry>& entries, uint64 hash)
{
	for(const PropertyEntry& entry : entries)
		if(entry.nameHash == hash)
			return entry.value;
	return {};
}

std::u16string translated(const char8* utf8)
{
	std::u16string text = convertUtf8ToUtf16(utf8, std::strlen(utf8));
	if(Translator* translator = Translator::instance())
		if(const char16* result = translator->translate16(text.c_str()))
			return result;
	return text;
}

} // namespace

uint64 hashPropertyName(const char8* name)
{
	if(!name)
		return 0;
	uint64 hash = 0xcbf29ce484222325ull;
	for(const char8* c = name; *c; ++c)
	{
		// Sign-extended: bytes from 0x80 up change the upper bits too.
		hash ^= static_cast<uint64>(static_cast<int64>(static_cast<signed char>(*c)));
		hash *= 0x100000001b3ull;
	}
	return hash;
}

Properties* Properties::create(const FTagNode& node) { return new Properties(node); }

Properties::Properties(const FTagNode& node)
{
	for(int32 index = 0; index < node.countChildren(); index++)
	{
		const FTagNode* child = node.getChild(index);
		if(!child || !child->isKind(kSkinProperty))
			continue;
		uint64 hash = hashPropertyName(child->getName());
		if(hash == kTipHash)
			tips.push_back({hash, translated(child->getAttributeText("title"))});
		else if(isExtendedHash(hash))
			extendedValues.push_back({hash, child->getData(), child->getAttributeText("extra")});
		else
			values.push_back({hash, child->getData(), {}});
	}
}

std::string_view Properties::findValue(const char8* name) const { return findIn(values, hashPropertyName(name)); }

std::string_view Properties::findExtendedValue(const char8* name) const
{
	return findIn(extendedValues, hashPropertyName(name));
}

std::string_view Properties::findValueByHash(uint64 nameHash) const { return findIn(values, nameHash); }

std::string_view Properties::findExtendedValueByHash(uint64 nameHash) const
{
	return findIn(extendedValues, nameHash);
}

std::u16string_view Properties::getTip(uint32 index) const
{
	if(index >= tips.size())
		return u"Error";
	return tips[index].text;
}

} // namespace Quillmark::AppUI
