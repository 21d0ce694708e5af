#include "gui/controls/UTipExItem.h"

#include "base/ConstString.h"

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
	if(id.empty())
		return 0;
	return ConstString::hashString8(id.c_str(), tableSize);
}

} // namespace Quillmark
