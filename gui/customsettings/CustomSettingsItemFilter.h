#pragma once
// The filters that searches over a custom-settings item tree take, and the colon-separated ID
// paths by which items, models and zone components are addressed.

#include "base/Types.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Quillmark::CustomSettings {

class Item;
using IdPath = std::vector<std::string>;

namespace Filters {

// Made on the stack where it is used; owns nothing. Every filter but ItemFilterAndMacro
// refuses a null item.
class ItemFilter
{
public:
	virtual bool accept(const Item* item) const = 0;

protected:
	~ItemFilter() = default;
};

// Every filter of its list (not owned) accepts; an empty list accepts everything.
class ItemFilterAndMacro : public ItemFilter
{
public:
	void add(const ItemFilter* filter)
	{
		if(filter)
			filters.push_back(filter);
	}
	bool accept(const Item* item) const override;

private:
	std::vector<const ItemFilter*> filters;
};

class ItemTargetIDFilter : public ItemFilter
{
public:
	explicit ItemTargetIDFilter(std::string name) : name(std::move(name)) {}
	bool accept(const Item* item) const override;

private:
	std::string name;
};

class ItemFocusIDFilter : public ItemFilter
{
public:
	explicit ItemFocusIDFilter(std::string focusID) : focusID(std::move(focusID)) {}
	bool accept(const Item* item) const override;

private:
	std::string focusID;
};

class ItemIDFilter : public ItemFilter
{
public:
	explicit ItemIDFilter(std::string id) : id(std::move(id)) {}
	bool accept(const Item* item) const override;

private:
	std::string id;
};

// The item's ID path equals the parts of the path text; an empty text matches an empty path.
class IDPathFilter : public ItemFilter
{
public:
	explicit IDPathFilter(std::string path) : path(std::move(path)) {}
	bool accept(const Item* item) const override;

private:
	std::string path;
};

class ItemInstanceFilter : public ItemFilter
{
public:
	explicit ItemInstanceFilter(const Item* item) : item(item) {}
	bool accept(const Item* candidate) const override { return candidate && candidate == item; }

private:
	const Item* item;
};

class ItemTemplateTypeFilter : public ItemFilter
{
public:
	bool accept(const Item* item) const override;
};

class ItemControlTypeFilter : public ItemFilter
{
public:
	bool accept(const Item* item) const override;
};

class ItemWidgetTypeFilter : public ItemFilter
{
public:
	bool accept(const Item* item) const override;
};

class ItemVisibleFilter : public ItemFilter
{
public:
	bool accept(const Item* item) const override;
};

// Asks the custom-settings controller's visibility test (the item and its ancestors shown and
// its condition holding), handed over as a function until that controller lands.
class ItemTrueVisibleFilter : public ItemFilter
{
public:
	using Test = std::function<bool(const Item&)>;
	explicit ItemTrueVisibleFilter(Test test) : test(std::move(test)) {}
	bool accept(const Item* item) const override { return item && test && test(*item); }

private:
	Test test;
};

// The item's type flags hold every bit of the mask.
class ItemTypeMaskFilter : public ItemFilter
{
public:
	explicit ItemTypeMaskFilter(int32 mask) : mask(mask) {}
	bool accept(const Item* item) const override;

private:
	int32 mask;
};

class ItemMovableTemplateFilter : public ItemFilter
{
public:
	bool accept(const Item* item) const override;
};

class ItemMovableFilter : public ItemFilter
{
public:
	bool accept(const Item* item) const override;
};

// Accepts everything but null: for the operations that need a filter and want every item.
class ItemAnyFilter : public ItemFilter
{
public:
	bool accept(const Item* item) const override { return item != nullptr; }
};

} // namespace Filters

// ---- ID paths: parts between ':' (no escape, no wildcard, no trim), compared byte for byte ----

// False for an empty text, leaving the parts; else the pieces, empty ones included.
bool splitIdPath(std::string_view text, IdPath& parts);
// True when the joined text is not empty.
bool joinIdPath(const IdPath& parts, std::string& text);
bool equalIdPaths(const IdPath& a, const IdPath& b);
// Equal parts at the same position, up to the shorter length, also after a difference.
int32 countCommonIdPathParts(const IdPath& a, const IdPath& b);
// False for an empty prefix.
bool idPathStartsWith(const IdPath& path, const IdPath& prefix);
bool findInIdPath(const IdPath& path, std::string_view part);
// The zone components' paths: "project" or "mixer", then one of the four zone words. The parts
// found stay filled also when the answer is false; a trailing colon adds no empty part.
bool parseZonePath(std::string_view text, IdPath& parts);

// ---- searches over item trees ----

Item* findFirstVisibleChild(const Item* item, const Filters::ItemFilter& filter);
Item* findLastVisibleChild(const Item* item, const Filters::ItemFilter& filter);
Item* firstVisibleTemplate(const Item* item);
Item* lastVisibleTemplate(const Item* item);
// The deepest item of root's subtree (root included) that holds both; null when a equals b.
Item* findCommonParent(Item* root, Item* a, Item* b);
// Raises the counter once per item on the path from item down to target's parent.
bool countLevels(const Item* item, const Item* target, int32& counter);
enum ItemRelation : int32
{
	kRelationNone = 0,
	kRelationSame = 2,
	kRelationSiblings = 3,
	kRelationOther = 6,
};
int32 getItemRelation(Item* root, Item* a, Item* b);
// 64-bit FNV-1a over the names of the shown items in pre-order, concatenated; a hidden item
// hides its whole subtree.
uint64 hashVisibleLayout(const Item* item);

} // namespace Quillmark::CustomSettings
