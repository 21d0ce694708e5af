#include "gui/customsettings/CustomSettingsItemFilter.h"

#include "gui/customsettings/CustomSettingsItem.h"

namespace Quillmark::CustomSettings {

namespace Filters {

bool ItemFilterAndMacro::accept(const Item* item) const
{
	for(const ItemFilter* filter : filters)
		if(!filter->accept(item))
			return false;
	return true;
}

bool ItemTargetIDFilter::accept(const Item* item) const
{
	return item && item->getName() == name;
}

bool ItemFocusIDFilter::accept(const Item* item) const
{
	return item && item->getFocusID() == focusID;
}

bool ItemIDFilter::accept(const Item* item) const
{
	return item && item->getID() == id;
}

bool IDPathFilter::accept(const Item* item) const
{
	if(!item)
		return false;
	IdPath parts;
	splitIdPath(path, parts);
	return equalIdPaths(item->getIDPath(), parts);
}

bool ItemTemplateTypeFilter::accept(const Item* item) const
{
	return item && item->isTemplate();
}

bool ItemControlTypeFilter::accept(const Item* item) const
{
	return item && item->isControl();
}

bool ItemWidgetTypeFilter::accept(const Item* item) const
{
	return item && item->isWidget();
}

bool ItemVisibleFilter::accept(const Item* item) const
{
	return item && !item->isHidden();
}

bool ItemTypeMaskFilter::accept(const Item* item) const
{
	return item && (item->getTypeFlags() & mask) == mask;
}

bool ItemMovableTemplateFilter::accept(const Item* item) const
{
	return item && item->isTemplate() && !item->isFixed();
}

bool ItemMovableFilter::accept(const Item* item) const
{
	return item && !item->isFixed();
}

} // namespace Filters

bool splitIdPath(std::string_view text, IdPath& parts)
{
	if(text.empty())
		return false;
	parts.clear();
	size_t start = 0;
	while(true)
	{
		size_t colon = text.find(':', start);
		if(colon == std::string_view::npos)
		{
			parts.emplace_back(text.substr(start));
			return true;
		}
		parts.emplace_back(text.substr(start, colon - start));
		start = colon + 1;
	}
}

bool joinIdPath(const IdPath& parts, std::string& text)
{
	text.clear();
	for(size_t i = 0; i < parts.size(); i++)
	{
		if(i)
			text += ':';
		text += parts[i];
	}
	return !text.empty();
}

bool equalIdPaths(const IdPath& a, const IdPath& b)
{
	return a == b;
}

int32 countCommonIdPathParts(const IdPath& a, const IdPath& b)
{
	int32 count = 0;
	for(size_t i = 0; i < a.size() && i < b.size(); i++)
		if(a[i] == b[i])
			count++;
	return count;
}

bool idPathStartsWith(const IdPath& path, const IdPath& prefix)
{
	if(prefix.empty() || path.size() < prefix.size())
		return false;
	for(size_t i = 0; i < prefix.size(); i++)
		if(path[i] != prefix[i])
			return false;
	return true;
}

bool findInIdPath(const IdPath& path, std::string_view part)
{
	for(const std::string& each : path)
		if(each == part)
			return true;
	return false;
}

bool parseZonePath(std::string_view text, IdPath& parts)
{
	parts.clear();
	if(text.empty())
		return false;
	size_t start = 0;
	while(start < text.size())
	{
		size_t colon = text.find(':', start);
		if(colon == std::string_view::npos)
		{
			parts.emplace_back(text.substr(start));
			break;
		}
		if(colon == start)
			return false;
		parts.emplace_back(text.substr(start, colon - start));
		start = colon + 1;
	}
	if(parts.size() < 2)
		return false;
	const std::string& scope = parts[0];
	const std::string& zone = parts[1];
	return (scope == "project" || scope == "mixer") &&
	       (zone == "lowerzone" || zone == "rightzone" || zone == "leftzone" || zone == "toolbar");
}

Item* findFirstVisibleChild(const Item* item, const Filters::ItemFilter& filter)
{
	if(!item)
		return nullptr;
	for(const ItemPtr& child : item->getChildren())
		if(child && !child->isHidden() && filter.accept(child))
			return child;
	return nullptr;
}

Item* findLastVisibleChild(const Item* item, const Filters::ItemFilter& filter)
{
	if(!item)
		return nullptr;
	const ItemList& children = item->getChildren();
	for(auto each = children.rbegin(); each != children.rend(); ++each)
		if(*each && !(*each)->isHidden() && filter.accept(*each))
			return *each;
	return nullptr;
}

Item* firstVisibleTemplate(const Item* item)
{
	return findFirstVisibleChild(item, Filters::ItemTemplateTypeFilter());
}

Item* lastVisibleTemplate(const Item* item)
{
	return findLastVisibleChild(item, Filters::ItemTemplateTypeFilter());
}

namespace {

bool contains(Item* root, Item* item)
{
	return root == item || root->findDescendant(Filters::ItemInstanceFilter(item)) != nullptr;
}

} // namespace

Item* findCommonParent(Item* root, Item* a, Item* b)
{
	if(!root || !a || !b || a == b)
		return nullptr;
	if(!contains(root, a) || !contains(root, b))
		return nullptr;
	for(const ItemPtr& child : root->getChildren())
		if(Item* found = findCommonParent(child, a, b))
			return found;
	return root;
}

bool countLevels(const Item* item, const Item* target, int32& counter)
{
	if(!item || !item->isDescendant(target))
		return false;
	counter++;
	for(const ItemPtr& child : item->getChildren())
		if(countLevels(child, target, counter))
			break;
	return true;
}

int32 getItemRelation(Item* root, Item* a, Item* b)
{
	if(!root || !a || !b)
		return kRelationNone;
	if(a == b)
		return kRelationSame;
	Item* common = findCommonParent(root, a, b);
	if(!common)
		return kRelationOther;
	int32 toA = 0;
	int32 toB = 0;
	countLevels(common, a, toA);
	countLevels(common, b, toB);
	return toA == 1 && toB == 1 ? kRelationSiblings : kRelationOther;
}

namespace {

constexpr uint64 kFnvOffset = 0xcbf29ce484222325ull;
constexpr uint64 kFnvPrime = 0x100000001b3ull;

void hashShown(const Item* item, uint64& hash)
{
	if(!item || item->isHidden())
		return;
	for(unsigned char byte : item->getName())
	{
		hash ^= byte;
		hash *= kFnvPrime;
	}
	for(const ItemPtr& child : item->getChildren())
		hashShown(child, hash);
}

} // namespace

uint64 hashVisibleLayout(const Item* item)
{
	uint64 hash = kFnvOffset;
	hashShown(item, hash);
	return hash;
}

} // namespace Quillmark::CustomSettings
