#pragma once
// The named action filters that the Edit History offers in its "Filter" menu: one process-wide
// registry, empty until something registers a filter.

#include "base/CmObject.h"
#include "base/String.h"

#include <memory>

namespace Quillmark {

class CmObjectFilter;

class GActionFilterItem : public CmObject
{
public:
	SW_OBJECT_CLASS(GActionFilterItem, CmObject)

	// With owns 1 the filter is deleted with the last copy of the item.
	GActionFilterItem(CmObjectFilter* filter, int32 owns, const char16* name);
	GActionFilterItem(const GActionFilterItem& other) = default;
	CmObject* clone() const override { return new GActionFilterItem(*this); }

	CmObjectFilter* getFilter() const { return filter.get(); }
	int32 ownsFilter() const { return owns; }
	const String& getName() const { return name; }

	// The registry owns its items; they stay until the process ends.
	static void registerActionFilter(CmObjectFilter* filter, int32 owns, const char16* name);
	static int32 countActionFilters();
	// Null outside the registry.
	static CmObjectFilter* getActionFilterAt(int32 index);
	static const GActionFilterItem* getItemAt(int32 index);
	// Empties the registry (tests).
	static void clearActionFilters();

private:
	// Copies share it; an owned filter goes with the last of them.
	std::shared_ptr<CmObjectFilter> filter;
	int32 owns = 0;
	String name;
};

} // namespace Quillmark
