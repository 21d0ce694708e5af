/*
 * Identity rests on the ID alone, so two items with different texts or flags still count as the
 * same key in a hash table. Texts arrive as UTF-8 and turn into String on the first get().
 */
#include "gui/controls/UTipExItem.h"

#include "base/ConstString.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace Quillmark {

bool UTipExItem::isEqual(const CmObject* other) const
{
	auto* item = other && other->isTypeOf(kClassName, true) ? static_cast<const UTipExItem*>(other) : nullptr;
	return item && item->id == id;
}

int32 UTipExItem::compare(const CmObject* other) const
{
	auto* item = other && other->isTypeOf(kClassName, true) ? static_cast<const UTipExItem*>(other) : nullptr;
	if(!item)
		return CmObject::compare(other);
	const int result = std::strcmp(id.c_str(), item->id.c_str());
	return result < 0 ? -1 : result > 0 ? 1 : 0;
}

uint32 UTipExItem::hash(uint32 tableSize) const
{
	// Equal IDs must give equal hashes; an empty ID goes to bucket 0.
	if(id.empty())
		return 0;
	return ConstString::hashString8(id.c_str(), tableSize);
}

const String& UTipExItem::LazyText::get() const
{
	if(!utf8.empty())
	{
		// The reader hands over valid UTF-8; a text that does not convert stays empty.
		converted = String(utf8.c_str(), kCP_UTF8, int32(std::min<size_t>(utf8.size(), INT32_MAX)), true);
		// Swapping frees the buffer, and the empty utf8 marks the text as converted.
		std::string().swap(utf8);
	}
	return converted;
}

void UTipExItem::LazyText::setUtf8(const char8* text, size_t length)
{
	converted = String();
	if(text)
		utf8.assign(text, length);
	else
		utf8.clear();
}

} // namespace Quillmark
