/*
 * Carries the tree work of custom-settings items: deep copies, searches, and changes to a parent's
 * ordered child list. A parent holds counted references to its children while each child points
 * back with a raw link, so the operations that add or remove a child keep list and link in step.
 * Additions first pass through mayAdopt, which keeps the tree free of loops, and the recursive
 * searches rely on that to end. The four move operations share moveChildren, which rebuilds the
 * order and leaves the links alone. Searches return borrowed pointers or new lists and go through
 * children in list order.
 */
#include "gui/customsettings/CustomSettingsItem.h"

#include "archive/FAttributes.h"
#include "base/CmArray.h"
#include "gui/customsettings/CustomSettingsItemFilter.h"

#include <algorithm>

namespace Quillmark::CustomSettings {

// ---- ItemDesc ----

ItemDesc::ItemDesc(const ItemDesc& other)
: title(other.title), tooltip(other.tooltip), name(other.name), id(other.id), extra(other.extra),
  condition(other.condition), controller(other.controller), family(other.family), symbol(other.symbol),
  command(other.command), help(other.help), shortcut(other.shortcut), style(other.style), type(other.type),
  priority(other.priority), focusID(other.focusID), tag(other.tag), number(other.number), idPath(other.idPath),
  attributes(other.attributes ? new CmArray(*other.attributes) : nullptr)
{
}

ItemDesc& ItemDesc::operator=(const ItemDesc& other)
{
	if(this != &other)
	{
		// The copy is complete before any member here changes, so a failed allocation leaves this
		// description as it was. The swap hands the old attribute list to the copy, whose
		// destructor releases it. A new field has to be added here and in the copy constructor.
		ItemDesc copy(other);
		std::swap(title, copy.title);
		std::swap(tooltip, copy.tooltip);
		std::swap(name, copy.name);
		std::swap(id, copy.id);
		std::swap(extra, copy.extra);
		std::swap(condition, copy.condition);
		std::swap(controller, copy.controller);
		std::swap(family, copy.family);
		std::swap(symbol, copy.symbol);
		std::swap(number, copy.number);
		std::swap(command, copy.command);
		std::swap(help, copy.help);
		shortcut = copy.shortcut;
		style = copy.style;
		type = copy.type;
		priority = copy.priority;
		std::swap(focusID, copy.focusID);
		tag = copy.tag;
		std::swap(idPath, copy.idPath);
		std::swap(attributes, copy.attributes);
	}
	return *this;
}

ItemDesc::~ItemDesc()
{
	if(attributes)
		attributes->release();
}

// ---- ItemImpl ----

ItemImpl::ItemImpl(const ItemDesc& description) : desc(description)
{
	// Only a type of exactly 0 becomes a template; a type with just an alignment, such as 0x2000,
	// stays as it is and has kind 0.
	if(desc.type == 0)
		desc.type = kItemTemplate;
	if(desc.name.empty() && (desc.type & kItemRoot))
		desc.name = "Root";
	if(desc.name.empty())
		desc.name = desc.focusID;
}

ItemImpl::ItemImpl(const Item& other)
{
	// The copy carries later changes made through the setters, such as the hidden bit. An Item of
	// another class passes on only its children.
	if(auto* impl = dynamic_cast<const ItemImpl*>(&other))
		desc = impl->desc;
	for(const ItemPtr& child : other.getChildren())
		if(child)
		{
			ItemPtr copy = copyOf(*child);
			addChild(copy);
		}
}

ItemImpl::~ItemImpl()
{
	setExtraData(nullptr);
	// A child that someone else still holds must not keep naming this item.
	for(ItemPtr& child : children)
		if(child && child->getParent() == this)
			child->setParentLink(nullptr);
}

Item* ItemImpl::getRootItem() const
{
	for(Item* ancestor = parent; ancestor; ancestor = ancestor->getParent())
		if(ancestor->isRoot())
			return ancestor;
	return nullptr;
}

Item* ItemImpl::getChild(int32 index) const
{
	if(index < 0 || index >= countChildren())
		return nullptr;
	return children[static_cast<size_t>(index)].get();
}

bool ItemImpl::getVisibleChildren(ItemNode& out) const
{
	out.items.clear();
	for(const ItemPtr& child : children)
		if(child && !child->isHidden())
			out.items.push_back(child);
	return !out.items.empty();
}

bool ItemImpl::getVisibleChildren(const Filters::ItemFilter& filter, ItemNode& out) const
{
	out.items.clear();
	for(const ItemPtr& child : children)
		if(child && !child->isHidden() && filter.accept(child))
			out.items.push_back(child);
	return !out.items.empty();
}

void ItemImpl::setExtraData(FAttributes* data)
{
	if(data == extraData)
		return;
	if(data)
		data->addRef();
	// The new data is counted above before the old is released, in case the old data holds the
	// last other reference to it.
	if(extraData)
		extraData->release();
	extraData = data;
}

void ItemImpl::setAttributes(CmArray* list)
{
	// Handing in the list already held must not reach the release below, which could destroy the
	// list just before it is stored again.
	if(list == desc.attributes)
		return;
	if(desc.attributes)
		desc.attributes->release();
	desc.attributes = list;
}

bool ItemImpl::isChild(const Item* item) const
{
	return item && std::any_of(children.begin(), children.end(), [item](const ItemPtr& child) { return child.get() == item; });
}

bool ItemImpl::isDescendant(const Item* item) const
{
	if(!item)
		return false;
	for(const ItemPtr& child : children)
		if(child && (child.get() == item || child->isDescendant(item)))
			return true;
	return false;
}

Item* ItemImpl::findChild(const Filters::ItemFilter& filter) const
{
	for(const ItemPtr& child : children)
		if(child && filter.accept(child))
			return child;
	return nullptr;
}

Item* ItemImpl::findDescendant(const Filters::ItemFilter& filter) const
{
	for(const ItemPtr& child : children)
	{
		if(!child)
			continue;
		if(filter.accept(child))
			return child;
		if(Item* found = child->findDescendant(filter))
			return found;
	}
	return nullptr;
}

ItemNodePtr ItemImpl::collectChildren(const Filters::ItemFilter& filter) const
{
	auto node = ItemNodePtr::adopt(new ItemNode);
	for(const ItemPtr& child : children)
		if(child && filter.accept(child))
			node->items.push_back(child);
	return node;
}

ItemNodePtr ItemImpl::collectDescendants(const Filters::ItemFilter& filter) const
{
	auto node = ItemNodePtr::adopt(new ItemNode);
	for(const ItemPtr& child : children)
	{
		if(!child)
			continue;
		if(filter.accept(child))
			node->items.push_back(child);
		// The search goes on below a child the filter refuses. With children A (holding A1) and B
		// and a filter that takes A1 and B, the result is A1, B.
		ItemNodePtr below = child->collectDescendants(filter);
		node->items.insert(node->items.end(), below->items.begin(), below->items.end());
	}
	return node;
}

int32 ItemImpl::getLevel() const
{
	Item* root = getRootItem();
	if(!root)
		return -1;
	int32 level = -1;
	for(Item* ancestor = parent; ancestor; ancestor = ancestor->getParent())
	{
		level++;
		if(ancestor == root)
			break;
	}
	return level;
}

bool ItemImpl::mayAdopt(const Item* item) const
{
	if(!item)
		return false;
	// With B below A, B refuses A, since A lies on the way up from B; B also refuses itself.
	for(const Item* ancestor = this; ancestor; ancestor = ancestor->getParent())
		if(ancestor == item)
			return false;
	return true;
}

bool ItemImpl::addChild(Item* item)
{
	if(!mayAdopt(item))
		return false;
	item->setParentLink(this);
	children.emplace_back(item);
	return true;
}

void ItemImpl::removeChild(Item* item)
{
	auto position = std::find_if(children.begin(), children.end(), [item](const ItemPtr& child) { return child.get() == item; });
	if(position == children.end())
		return;
	// The list's reference may be the last one: the link is cleared while the item lives.
	ItemPtr hold = *position;
	// An item since added to another parent already names that one, and its link must stay.
	if(hold && hold->getParent() == this)
		hold->setParentLink(nullptr);
	children.erase(position);
}

bool ItemImpl::insertChild(Item* item, int32 index)
{
	if(!mayAdopt(item))
		return false;
	item->setParentLink(this);
	// With three children, index 2 inserts before the last one, while 3 or -1 appends.
	if(index < 0 || index >= countChildren())
		children.emplace_back(item);
	else
		children.emplace(children.begin() + index, item);
	return true;
}

bool ItemImpl::insertChildBefore(Item* item, Item* before)
{
	if(!mayAdopt(item))
		return false;
	item->setParentLink(this);
	// A null or unknown sibling gives the end of the list, so the item is appended.
	auto position = std::find_if(children.begin(), children.end(), [before](const ItemPtr& child) { return before && child.get() == before; });
	children.emplace(position, item);
	return true;
}

void ItemImpl::moveChildBefore(Item* key, Item* item)
{
	// A null key stops here, whereas in the list forms it sends the items to the end.
	if(!key || !item)
		return;
	ItemNode one;
	one.items.emplace_back(item);
	moveChildren(key, one, false);
}

void ItemImpl::moveChildAfter(Item* key, Item* item)
{
	if(!key || !item)
		return;
	ItemNode one;
	one.items.emplace_back(item);
	moveChildren(key, one, true);
}

void ItemImpl::moveChildrenBefore(Item* key, const ItemNode& items)
{
	moveChildren(key, items, false);
}

void ItemImpl::moveChildrenAfter(Item* key, const ItemNode& items)
{
	moveChildren(key, items, true);
}

void ItemImpl::moveChildren(Item* key, const ItemNode& items, bool after)
{
	auto moving = [&items](const ItemPtr& child) {
		return std::any_of(items.items.begin(), items.items.end(), [&child](const ItemPtr& item) { return item.get() == child.get(); });
	};
	ItemList rest;
	for(const ItemPtr& child : children)
		if(!moving(child))
			rest.push_back(child);
	// A key that is missing or itself among the moving items is not in rest, so the block goes to
	// the end. With children A, B, C, D, moving D and A after B leaves B, C in rest and gives B,
	// D, A, C.
	auto split = std::find_if(rest.begin(), rest.end(), [key](const ItemPtr& child) { return key && child.get() == key; });
	if(after && split != rest.end())
		++split;
	ItemList result(rest.begin(), split);
	result.insert(result.end(), items.items.begin(), items.items.end());
	result.insert(result.end(), split, rest.end());
	children = std::move(result);
}

} // namespace Quillmark::CustomSettings
