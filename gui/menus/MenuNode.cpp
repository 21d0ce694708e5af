#include "gui/menus/MenuNode.h"

#include <algorithm>
#include <vector>

namespace Quillmark::UI {

IMenu* MenuNode::getParentMenu() const
{
	IMenuNode* parent = getParent();
	return parent ? parent->asMenu() : nullptr;
}

IMenuNode* Separator::clone() const
{
	auto* copy = new Separator;
	copy->setId(getId());
	copy->setIndex(getIndex());
	return copy;
}

MenuItem::MenuItem(const String& title, const char8* name) : TMenuEntry<true>(title), name(name ? name : "")
{
}

MenuItem::MenuItem(const IMenuItem& source) : TMenuEntry<true>(source), name(source.getName())
{
}

IMenuNode* MenuItem::clone() const
{
	return new MenuItem(static_cast<const IMenuItem&>(*this));
}

Menu::Menu(const String& title) : TMenuEntry<false>(title)
{
}

Menu::Menu(const IMenu& source) : TMenuEntry<false>(source)
{
}

Menu::~Menu()
{
	// Children are taken out before they go, so none of them sees a dying parent.
	while(int32 count = countChildren())
	{
		IMenuNode* child = getChild(count - 1);
		removeChildAt(count - 1);
		delete child;
	}
}

IMenuNode* Menu::clone() const
{
	return new Menu(static_cast<const IMenu&>(*this));
}

IMenuNode* Menu::addSeparator()
{
	auto* separator = new Separator;
	separator->setIndex(countChildren());
	addChild(separator);
	return separator;
}

IMenuNode* Menu::insertSeparator(int32 index)
{
	if(static_cast<uint32>(index) > static_cast<uint32>(countChildren()))
		return nullptr;
	auto* separator = new Separator;
	separator->setIndex(index);
	insertAndRenumber(*this, separator, index);
	return separator;
}

void Menu::removeNode(IMenuNode* node)
{
	int32 position = indexOf(node);
	if(position < 0)
		return;
	removeChildAt(position);
	renumberFrom(*this, position);
	delete node;
}

void Menu::insertAndRenumber(IMenu& menu, IMenuNode* node, int32 index)
{
	menu.insertChild(index, node);
	renumberFrom(menu, index + 1);
}

void Menu::insertByIndex(IMenu& menu, IMenuNode* node)
{
	int32 count = menu.countChildren();
	for(int32 i = 0; i < count; i++)
		if(menu.getChild(i)->getIndex() > node->getIndex())
		{
			menu.insertChild(i, node);
			return;
		}
	menu.addChild(node);
}

void Menu::sortChildrenByIndex(IMenu& menu)
{
	int32 count = menu.countChildren();
	if(count < 2)
		return;
	std::vector<IMenuNode*> children;
	children.reserve(static_cast<size_t>(count));
	for(int32 i = 0; i < count; i++)
		children.push_back(menu.getChild(i));
	std::sort(children.begin(), children.end(),
	          [](const IMenuNode* a, const IMenuNode* b) { return a->getIndex() < b->getIndex(); });
	menu.removeAllChildren();
	for(IMenuNode* child : children)
		menu.addChild(child);
}

void Menu::rebuildSeparators(IMenu& menu, const IMenu& pattern)
{
	int32 count = menu.countChildren();
	std::vector<IMenuNode*> children;
	children.reserve(static_cast<size_t>(count));
	for(int32 i = 0; i < count; i++)
		children.push_back(menu.getChild(i));
	menu.removeAllChildren();

	// Entry i: the separators among the pattern's children 0 to i.
	int32 patternCount = pattern.countChildren();
	std::vector<int32> separatorsUpTo(static_cast<size_t>(std::max(patternCount, 0)));
	int32 running = 0;
	for(int32 i = 0; i < patternCount; i++)
	{
		if(pattern.getChild(i)->getType() == IMenuNode::kSeparator)
			running++;
		separatorsUpTo[static_cast<size_t>(i)] = running;
	}

	int32 lastCount = -1;
	for(IMenuNode* child : children)
	{
		if(child->getType() == IMenuNode::kSeparator)
		{
			delete child;
			continue;
		}
		int32 index = child->getIndex();
		// A position the pattern does not have tells nothing about separators: the child
		// joins the run before it.
		if(index >= 0 && index < patternCount)
		{
			int32 value = separatorsUpTo[static_cast<size_t>(index)];
			if(value != lastCount && lastCount != -1)
				menu.addSeparator();
			lastCount = value;
		}
		menu.addChild(child);
	}
}

void Menu::renumberFrom(IMenu& menu, int32 position)
{
	int32 count = menu.countChildren();
	for(int32 i = std::max(position, 0); i < count; i++)
		menu.getChild(i)->setIndex(i);
}

void Menu::visitMenus(IMenu& menu, Core::ITVisitor<IMenu>& visitor)
{
	visitor.visit(menu);
	for(int32 i = 0; i < menu.countChildren(); i++)
		if(IMenu* submenu = menu.getChild(i)->asMenu())
			visitMenus(*submenu, visitor);
}

} // namespace Quillmark::UI
