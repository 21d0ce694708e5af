/*
 * Keeps a tree of menus, items and separators together with two lookup maps, one from id to menu
 * or item and one from name to item. Changes must keep three things in step: the parents' child
 * lists, the indexes stored in the nodes and the maps. Parents are looked up by id, so a menu from
 * a copy of the model leads to this model's counterpart. Listeners hear of additions and moves
 * afterwards, but of deletions while the nodes still exist.
 */
#include "gui/menus/MenuModel.h"

#include "core/ArrayList.h"

#include <algorithm>
#include <functional>
#include <unordered_set>
#include <vector>

namespace Quillmark::UI {

namespace MenuModelDetail {

// True when the node is the menu or lies below it.
bool isWithin(const IMenuNode* node, const IMenuNode* menu)
{
	for(const IMenuNode* walk = node; walk; walk = walk->getParent())
		if(walk == menu)
			return true;
	return false;
}

// The named nodes without those that have a strict ancestor among them, each once.
std::vector<IMenuNode*> effectiveNodes(const std::vector<IMenuNode*>& named)
{
	// Moving or deleting a menu takes its contents along, so nodes below a named menu must not be
	// handled again. Naming menu A, an item inside A and A once more gives just A; the order of
	// first mention is kept.
	std::unordered_set<const IMenuNode*> namedSet(named.begin(), named.end());
	std::unordered_set<const IMenuNode*> taken;
	std::vector<IMenuNode*> result;
	for(IMenuNode* node : named)
	{
		bool hasNamedAncestor = false;
		for(const IMenuNode* walk = node->getParent(); walk && !hasNamedAncestor; walk = walk->getParent())
			hasNamedAncestor = namedSet.count(walk) != 0;
		if(!hasNamedAncestor && taken.insert(node).second)
			result.push_back(node);
	}
	return result;
}

IMenuModel::ChangedNode removalEntry(IMenuNode* node)
{
	// Has to be made while the node is still attached, as parent and index are read from it.
	return {node, node->getParent(), nullptr, node->getIndex(), 0};
}

// Tidies one menu of a reduced copy: the source's order and separators come back.
class MenuCleanup : public Core::ITVisitor<IMenu>
{
public:
	explicit MenuCleanup(const IMenuModel& source) : source(source) {}
	void visit(IMenu& menu) override
	{
		if(menu.countChildren() == 0)
			return;
		// A menu the source does not know keeps its own order: its indexes are not the
		// source's positions.
		const IMenu* pattern = source.findMenu(&menu);
		if(!pattern)
			return;
		// The copies still carry the source's indexes, so sorting by them restores the source's
		// order. Separators come second, because they are set by comparing the sorted children
		// with the pattern.
		Menu::sortChildrenByIndex(menu);
		Menu::rebuildSeparators(menu, *pattern);
	}

private:
	const IMenuModel& source;
};

} // namespace MenuModelDetail

size_t MenuModel::NameHash::operator()(const String& text) const
{
	// Only ASCII units are hashed, so that one name hashes alike in either width; the
	// comparison decides between texts that share a hash.
	size_t hash = 1469598103934665603ull;
	int32 length = text.length();
	auto mix = [&hash](uint32 unit) {
		// Units from 0x80 up all enter as 0x80, so names differing only in such characters share a
		// bucket and NameEqual tells them apart.
		hash ^= unit < 0x80 ? unit : 0x80;
		hash *= 1099511628211ull;
	};
	if(text.isEmpty())
		return hash;
	if(text.isWideString())
	{
		const char16* units = text.text16();
		for(int32 i = 0; i < length; i++)
			mix(units[i]);
	}
	else
	{
		const char8* units = text.text8();
		for(int32 i = 0; i < length; i++)
			mix(static_cast<unsigned char>(units[i]));
	}
	return hash;
}

bool MenuModel::NameEqual::operator()(const String& a, const String& b) const
{
	// Empty names equal each other and nothing else, in line with the hash, which returns its
	// start value for them.
	if(a.isEmpty() || b.isEmpty())
		return a.isEmpty() && b.isEmpty();
	return a.compare(b) == 0;
}

// The root takes the first id itself: with firstId 1 the root is 1 and the first node added gets
// 2.
MenuModel::MenuModel(uint64 firstId) : nextId(firstId), root(new Menu(String("root")))
{
	root->setId(nextId++);
	root->setIndex(0);
	idIndex[root->getId()] = root;
}

MenuModel::~MenuModel()
{
	// Both maps hold plain pointers into the tree, so they are emptied before it goes.
	idIndex.clear();
	nameIndex.clear();
	delete root;
}

// Matches by id, not address, and gives this model's own menu. Null for unknown ids and for items.
IMenu* MenuModel::heldMenu(const IMenuNode* node) const
{
	if(!node)
		return nullptr;
	auto found = idIndex.find(node->getId());
	return found != idIndex.end() ? found->second->asMenu() : nullptr;
}

// Stricter than heldMenu: the very same object must be in the model. Separators are not in the id
// map, so they count as held when their parent is.
bool MenuModel::isHeld(const IMenuNode* node) const
{
	if(!node)
		return false;
	if(node->getType() == IMenuNode::kSeparator)
	{
		IMenu* parent = node->getParentMenu();
		return parent && heldMenu(parent) == parent;
	}
	auto found = idIndex.find(node->getId());
	return found != idIndex.end() && found->second == node;
}

void MenuModel::enterId(IMenuNode* node)
{
	idIndex[node->getId()] = node;
}

void MenuModel::enterName(IMenuItem* item)
{
	// A later item of the same name takes over the entry.
	nameIndex[item->getName()] = item;
}

void MenuModel::forgetItem(IMenuItem* item)
{
	auto found = idIndex.find(item->getId());
	// The entry may by now belong to another node with the same id; then it stays.
	if(found != idIndex.end() && found->second == static_cast<IMenuNode*>(item))
		idIndex.erase(found);
	nameIndex.erase(item->getName());
}

// Takes a node and everything below it out of the maps without detaching or deleting anything. It
// reads ids and names, so the nodes must still be alive.
void MenuModel::forgetSubtree(IMenuNode* node)
{
	if(IMenuItem* item = node->asItem())
	{
		forgetItem(item);
		return;
	}
	if(node->getType() != IMenuNode::kMenu)
		return;
	auto found = idIndex.find(node->getId());
	if(found != idIndex.end() && found->second == node)
		idIndex.erase(found);
	for(int32 i = 0; i < node->countChildren(); i++)
		forgetSubtree(node->getChild(i));
}

bool MenuModel::detachFromParent(IMenuNode* node)
{
	IMenu* parent = heldMenu(node->getParent());
	if(!parent)
		return false;
	int32 position = parent->indexOf(node);
	if(position < 0)
		return false;
	parent->removeChildAt(position);
	// Siblings before the gap keep their indexes; those from it on move down by one.
	Menu::renumberFrom(*parent, position);
	return true;
}

// The event, its lists and their iterables live only for this call, so a listener must copy what
// it wants to keep.
void MenuModel::send(int32 type, const ChangedList& nodes, const ChangedList& effective, int32 first, int32 second)
{
	Structures::STLIterable<ChangedNode> nodeIterable(nodes), effectiveIterable(effective);
	ChangeEvent event;
	event.model = this;
	event.type = type;
	event.nodes = &nodeIterable;
	event.effectiveNodes = &effectiveIterable;
	event.firstPosition = first;
	event.secondPosition = second;
	listeners.forEach([&event](Listener* listener) { listener->onChange(event); });
}

void MenuModel::reportAdded(IMenuNode* node)
{
	ChangedList list;
	list.add({node, nullptr, node->getParent(), 0, node->getIndex()});
	send(kAdded, list, list, node->getIndex(), node->getIndex());
}

void MenuModel::reportRemoved(IMenuNode* node)
{
	ChangedList list;
	list.add(MenuModelDetail::removalEntry(node));
	send(kRemoved, list, list, 0, 0);
}

// ---- creating ----------------------------------------------------------------------------------

IMenu* MenuModel::addMenu(IMenu* parent, const String& title)
{
	// For an unknown parent the index is -1, and insertMenu refuses the call.
	return insertMenu(parent, title, parent && heldMenu(parent) ? heldMenu(parent)->countChildren() : -1);
}

IMenuItem* MenuModel::addItem(IMenu* parent, const String& title, const char8* name)
{
	return insertItem(parent, parent && heldMenu(parent) ? heldMenu(parent)->countChildren() : -1, title, name);
}

IMenu* MenuModel::insertMenu(IMenu* parent, const String& title, int32 index)
{
	IMenu* menu = heldMenu(parent);
	// The unsigned comparison covers both ends: with 3 children 0 to 3 pass, 3 appending, while -1
	// becomes 4294967295 and is refused.
	if(!menu || static_cast<uint32>(index) > static_cast<uint32>(menu->countChildren()))
		return nullptr;
	auto* created = new Menu(title);
	created->setId(nextId++);
	created->setIndex(index);
	Menu::insertAndRenumber(*menu, created, index);
	enterId(created);
	reportAdded(created);
	return created;
}

IMenuItem* MenuModel::insertItem(IMenu* parent, int32 index, const String& title, const char8* name)
{
	IMenu* menu = heldMenu(parent);
	if(!menu || static_cast<uint32>(index) > static_cast<uint32>(menu->countChildren()))
		return nullptr;
	auto* created = new MenuItem(title, name);
	created->setId(nextId++);
	created->setIndex(index);
	Menu::insertAndRenumber(*menu, created, index);
	// Both maps are filled before the event goes out, so a listener can already find the item by
	// id and name.
	enterId(created);
	enterName(created);
	reportAdded(created);
	return created;
}

IMenuNode* MenuModel::addSeparator(IMenu* parent)
{
	IMenu* menu = heldMenu(parent);
	if(!menu)
		return nullptr;
	// Made by the menu itself and entered in neither map, which is why isHeld judges separators by
	// their parent.
	IMenuNode* separator = menu->addSeparator();
	reportAdded(separator);
	return separator;
}

IMenuNode* MenuModel::insertSeparator(IMenu* parent, int32 index)
{
	IMenu* menu = heldMenu(parent);
	if(!menu)
		return nullptr;
	IMenuNode* separator = menu->insertSeparator(index);
	if(separator)
		reportAdded(separator);
	return separator;
}

// ---- moving ------------------------------------------------------------------------------------

bool MenuModel::moveNode(IMenu* parent, IMenuNode* node, int32 index)
{
	IMenu* target = heldMenu(parent);
	if(!target || static_cast<uint32>(index) > static_cast<uint32>(target->countChildren()))
		return false;
	// The root stays where it is, and a menu cannot go below itself.
	if(!isHeld(node) || node == static_cast<IMenuNode*>(root) || MenuModelDetail::isWithin(target, node))
		return false;
	IMenuNode* oldParent = node->getParent();
	int32 oldIndex = node->getIndex();
	// The index counts the children as they are before the move. Moving A to 3 in A B C D takes it
	// out first, so it goes in at 2 and gives B C A D, still in front of D.
	int32 position = oldParent && oldParent->getId() == target->getId() && oldIndex < index ? index - 1 : index;

	ChangedList list;
	// Recorded before detaching, while the old parent and index can be read. The event carries the
	// index as requested, not the adjusted position.
	list.add({node, oldParent, target, oldIndex, index});
	if(!detachFromParent(node))
		return false;
	position = std::clamp(position, 0, target->countChildren());
	node->setIndex(position);
	Menu::insertAndRenumber(*target, node, position);

	send(kMoved, list, list, index, 0);
	return true;
}

// Moves several nodes as one block with a single event. Nodes not held here and the root are
// skipped, but a target inside any of the moved menus refuses the whole call before anything has
// changed.
bool MenuModel::moveNodes(IMenu* parent, const NodeList& nodes, int32 index)
{
	IMenu* target = heldMenu(parent);
	if(!target || static_cast<uint32>(index) > static_cast<uint32>(target->countChildren()))
		return false;
	std::vector<IMenuNode*> named;
	nodes.forEach([&](IMenuNode* node) {
		if(isHeld(node) && node != static_cast<IMenuNode*>(root))
			named.push_back(node);
	});
	std::vector<IMenuNode*> effective = MenuModelDetail::effectiveNodes(named);
	for(IMenuNode* node : effective)
		if(MenuModelDetail::isWithin(target, node))
			return false;
	if(effective.empty())
		return true;

	// Each moved child in front of the index shifts the insertion point by one. Moving A and C to
	// 4 in A B C D E counts 2, so the block goes in at 2 of B D E and gives B D A C E.
	int32 before = 0;
	for(IMenuNode* node : effective)
		if(node->getParent() && node->getParent()->getId() == target->getId() && node->getIndex() < index)
			before++;
	int32 position = index - before;

	ChangedList namedList, effectiveList;
	// Both lists are filled before the first removal, for afterwards parents and indexes are no
	// longer the old ones.
	for(size_t i = 0; i < named.size(); i++)
		namedList.add({named[i], named[i]->getParent(), target, named[i]->getIndex(), index + static_cast<int32>(i)});
	for(size_t i = 0; i < effective.size(); i++)
		effectiveList.add(
		    {effective[i], effective[i]->getParent(), target, effective[i]->getIndex(), index + static_cast<int32>(i)});

	std::vector<IMenu*> oldParents;
	for(IMenuNode* node : effective)
	{
		IMenu* from = node->getParentMenu();
		if(from && std::find(oldParents.begin(), oldParents.end(), from) == oldParents.end())
			oldParents.push_back(from);
		if(from)
			from->removeChild(node);
	}
	// Renumbered once per menu after all removals; the target must also have its gaps closed
	// before the block goes in.
	for(IMenu* from : oldParents)
		Menu::renumberFrom(*from, 0);
	position = std::clamp(position, 0, target->countChildren());
	for(size_t i = 0; i < effective.size(); i++)
		target->insertChild(position + static_cast<int32>(i), effective[i]);
	Menu::renumberFrom(*target, position);

	send(kMoved, namedList, effectiveList, index, 0);
	return true;
}

// ---- removing ----------------------------------------------------------------------------------

void MenuModel::removeItem(IMenuItem* item)
{
	if(!item || !heldMenu(item->getParent()))
		return;
	// Sends no event and deletes nothing: the detached item is left to the caller. removeMenu does
	// the same for a menu with all its contents.
	detachFromParent(item);
	forgetItem(item);
}

void MenuModel::removeMenu(IMenu* menu)
{
	if(!menu || static_cast<IMenuNode*>(menu) == static_cast<IMenuNode*>(root) || !heldMenu(menu->getParent()))
		return;
	detachFromParent(menu);
	forgetSubtree(menu);
}

void MenuModel::deleteWithoutEvent(IMenuNode* node)
{
	switch(node->getType())
	{
	// Removing comes first, so neither the parent nor the maps point to the node when it is
	// deleted.
	case IMenuNode::kItem:
		removeItem(node->asItem());
		delete node;
		break;
	case IMenuNode::kMenu:
		removeMenu(node->asMenu());
		delete node;
		break;
	default:
		if(IMenu* parent = node->getParentMenu())
			parent->removeNode(node);
		break;
	}
}

void MenuModel::deleteItem(IMenuItem* item)
{
	if(!item || !isHeld(item))
		return;
	// Reported first, so listeners can still read the item, its parent and its index.
	reportRemoved(item);
	deleteWithoutEvent(item);
}

void MenuModel::deleteMenu(IMenu* menu)
{
	if(!menu || static_cast<IMenuNode*>(menu) == static_cast<IMenuNode*>(root) || !isHeld(menu))
		return;
	reportRemoved(menu);
	deleteWithoutEvent(menu);
}

void MenuModel::deleteSeparator(IMenuNode* separator)
{
	if(!separator || separator->getType() != IMenuNode::kSeparator || !isHeld(separator))
		return;
	reportRemoved(separator);
	deleteWithoutEvent(separator);
}

void MenuModel::deleteNode(IMenuNode* node)
{
	if(!node)
		return;
	switch(node->getType())
	{
	case IMenuNode::kItem:
		deleteItem(node->asItem());
		break;
	case IMenuNode::kMenu:
		deleteMenu(node->asMenu());
		break;
	default:
		deleteSeparator(node);
		break;
	}
}

void MenuModel::deleteNodes(const NodeList& nodes)
{
	std::vector<IMenuNode*> named;
	nodes.forEach([&](IMenuNode* node) {
		if(isHeld(node) && node != static_cast<IMenuNode*>(root))
			named.push_back(node);
	});
	std::vector<IMenuNode*> effective = MenuModelDetail::effectiveNodes(named);
	if(effective.empty())
		return;
	ChangedList namedList, effectiveList;
	for(IMenuNode* node : named)
		namedList.add(MenuModelDetail::removalEntry(node));
	for(IMenuNode* node : effective)
		effectiveList.add(MenuModelDetail::removalEntry(node));
	// One event covers all nodes, with the indexes from before the first deletion: removing
	// children 1 and 2 reports 1 and 2, although the second has moved up to 1 by the time it goes.
	send(kRemoved, namedList, effectiveList, 0, 0);
	for(IMenuNode* node : effective)
		deleteWithoutEvent(node);
}

void MenuModel::deleteChildren(IMenu* menu)
{
	IMenu* held = heldMenu(menu);
	// A counterpart from a copy of the model is not accepted here; it must be this model's own
	// menu.
	if(!held || held != menu)
		return;
	// Runs from the back so that the positions still to come stay valid. Each deletion sends its
	// own event, and a listener may remove further children, hence the second look at the count.
	for(int32 i = held->countChildren() - 1; i >= 0; i--)
		if(i < held->countChildren())
			deleteNode(held->getChild(i));
}

// ---- finding and titles ------------------------------------------------------------------------

IMenuItem* MenuModel::findItem(const uint64& id) const
{
	auto found = idIndex.find(id);
	// An id that belongs to a menu gives null.
	return found != idIndex.end() ? found->second->asItem() : nullptr;
}

IMenuItem* MenuModel::findItemByName(const String& name) const
{
	auto found = nameIndex.find(name);
	return found != nameIndex.end() ? found->second : nullptr;
}

IMenuItem* MenuModel::findItem(const IMenuNode* node) const
{
	return node ? findItem(node->getId()) : nullptr;
}

IMenu* MenuModel::findMenu(const uint64& id) const
{
	auto found = idIndex.find(id);
	return found != idIndex.end() ? found->second->asMenu() : nullptr;
}

IMenu* MenuModel::findMenu(const IMenuNode* node) const
{
	return heldMenu(node);
}

void MenuModel::setTitle(IMenuNode* node, const String& title)
{
	if(!node || node->getType() == IMenuNode::kSeparator)
		return;
	auto found = idIndex.find(node->getId());
	if(found == idIndex.end())
		return;
	// The title goes to the node this model holds under the id, which need not be the object
	// passed in. The name map is not concerned, as it is keyed by name.
	IMenuNode* held = found->second;
	IMenuEntry* entry = held->asEntry();
	if(!entry)
		return;
	entry->setTitle(title);
	ChangedList list;
	list.add({held, held->getParent(), held->getParent(), held->getIndex(), held->getIndex()});
	send(kChanged, list, list, 0, 0);
}

void MenuModel::renumberAll()
{
	renumber(root);
}

void MenuModel::renumber(IMenuNode* node)
{
	IMenu* menu = node ? node->asMenu() : nullptr;
	if(!menu)
		return;
	// Sets the indexes to the positions in the given menu and the menus visited below it, without
	// an event.
	Core::TVisitor<IMenu> numbering([](IMenu& each) { Menu::renumberFrom(each, 0); });
	Menu::visitMenus(*menu, numbering);
}

// ---- copying -----------------------------------------------------------------------------------

IMenuModel* MenuModel::clone() const
{
	// Copied nodes keep their ids, so the new root needs an unused one. If 7 is the next free id,
	// the copy's root gets 7 and its counter goes on at 8. Listeners are not carried over.
	auto* copy = new MenuModel(nextId);
	copy->copyChildren(*root, *copy->root);
	return copy;
}

void MenuModel::copyChildren(const IMenuNode& source, IMenuNode& target)
{
	IMenu* into = heldMenu(&target);
	if(!into)
		return;
	for(int32 i = 0; i < source.countChildren(); i++)
	{
		const IMenuNode* child = source.getChild(i);
		if(const IMenuItem* item = child->asItem())
		{
			auto* copy = new MenuItem(*item);
			enterId(copy);
			enterName(copy);
			into->addChild(copy);
		}
		else if(const IMenu* menu = child->asMenu())
		{
			auto* copy = new Menu(*menu);
			// Must come before the recursion, which finds its target through the id map and would
			// otherwise return at once, leaving the menu empty.
			enterId(copy);
			into->addChild(copy);
			copyChildren(*menu, *copy);
		}
		else
			addSeparator(into);
	}
}

void MenuModel::copyMenuInto(const IMenuNode& source, IMenuNode& target)
{
	const IMenu* menu = source.asMenu();
	IMenu* into = heldMenu(&target);
	// A copy that would attach nowhere is not made.
	if(!menu || !into)
		return;
	auto* copy = new Menu(*menu);
	enterId(copy);
	// Appended at the end under the ids of the source. Unlike insertMenu, this reports no addition
	// for the menu.
	into->addChild(copy);
	copyChildren(*menu, *copy);
}

IMenuNode* MenuModel::copyItemInto(const IMenuNode& source, IMenuNode& target)
{
	const IMenuItem* item = source.asItem();
	IMenu* into = heldMenu(&target);
	if(!item || !into)
		return nullptr;
	auto* copy = new MenuItem(*item);
	enterId(copy);
	enterName(copy);
	into->addChild(copy);
	return copy;
}

// Copies the item and then as many of its parent menus as this model lacks. For an item in File >
// Export, with File known here but not Export, the item goes into a copy of Export and that into
// this model's File. Unknown names are skipped.
void MenuModel::copyItemPath(const IMenuModel& source, const String& name, CopyMode mode)
{
	IMenuItem* original = source.findItemByName(name);
	if(!original)
		return;
	auto* copy = new MenuItem(*original);
	enterId(copy);
	enterName(copy);
	IMenuNode* current = copy;
	for(IMenu* ancestor = original->getParentMenu(); ancestor; ancestor = ancestor->getParentMenu())
	{
		if(IMenu* held = heldMenu(ancestor))
		{
			// The ordered mode places the branch by the index it brought from the source;
			// appending leaves the order to a later cleanup, as copyItems does.
			if(mode == kOrdered)
				Menu::insertByIndex(*held, current);
			else
				held->addChild(current);
			return;
		}
		auto* menuCopy = new Menu(*ancestor);
		enterId(menuCopy);
		menuCopy->addChild(current);
		current = menuCopy;
	}
	// The chain reached the source's root without meeting a menu of this model: it would
	// hang nowhere, so it goes again.
	forgetSubtree(current);
	delete current;
}

void MenuModel::copyItems(const IMenuModel& source, const NameList& names)
{
	names.forEach([&](String& name) { copyItemPath(source, name, kAppend); });
	// Runs once after all names are in, since sorting and separators depend on the complete set of
	// children.
	MenuModelDetail::MenuCleanup cleanup(source);
	Menu::visitMenus(*root, cleanup);
	// Never below this model's own counter, or ids would repeat.
	nextId = std::max(nextId, source.getNextId());
}

} // namespace Quillmark::UI
