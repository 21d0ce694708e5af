/*
 * Keeps one process-wide list of named action filters, in order of registration. Registering
 * appends, so an item's index stays valid until the list is cleared, and a lookup outside the
 * range gives null.
 */
#include "gui/undo/GActionFilterItem.h"

#include "base/CmContainer.h"

#include <vector>

namespace Quillmark {

namespace GActionFilterItemDetail {

std::vector<IPtr<GActionFilterItem>>& registry()
{
	static std::vector<IPtr<GActionFilterItem>> items;
	return items;
}

} // namespace GActionFilterItemDetail

// Only the value 1 passes ownership. With other values the shared pointer gets a deleter that does
// nothing, so the caller has to keep the filter alive as long as an item or copy refers to it.
GActionFilterItem::GActionFilterItem(CmObjectFilter* filter, int32 owns, const char16* name)
: filter(owns == 1 ? std::shared_ptr<CmObjectFilter>(filter) : std::shared_ptr<CmObjectFilter>(filter, [](CmObjectFilter*) {})),
  owns(owns),
  name(name ? name : u"")
{
}

void GActionFilterItem::registerActionFilter(CmObjectFilter* filter, int32 owns, const char16* name)
{
	GActionFilterItemDetail::registry().push_back(owned(new GActionFilterItem(filter, owns, name)));
}

int32 GActionFilterItem::countActionFilters()
{
	return int32(GActionFilterItemDetail::registry().size());
}

const GActionFilterItem* GActionFilterItem::getItemAt(int32 index)
{
	auto& items = GActionFilterItemDetail::registry();
	return index >= 0 && index < int32(items.size()) ? items[size_t(index)].get() : nullptr;
}

CmObjectFilter* GActionFilterItem::getActionFilterAt(int32 index)
{
	const GActionFilterItem* item = getItemAt(index);
	return item ? item->getFilter() : nullptr;
}

void GActionFilterItem::clearActionFilters()
{
	GActionFilterItemDetail::registry().clear();
}

} // namespace Quillmark
