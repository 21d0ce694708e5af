#include "gui/menus/MenuModelFactory.h"

namespace Quillmark::UI {

MenuModel* createMenuModel()
{
	return new MenuModel(1);
}

MenuModel* getFirstSharedMenuModel()
{
	static MenuModel model(1);
	return &model;
}

MenuModel* getSecondSharedMenuModel()
{
	static MenuModel model(1);
	return &model;
}

int32 countMenuNodes(const IMenuNode* menu)
{
	if(!menu)
		return 0;
	int32 count = 0;
	for(int32 i = 0; i < menu->countChildren(); i++)
	{
		const IMenuNode* child = menu->getChild(i);
		count++;
		if(child->getType() == IMenuNode::kMenu)
			count += countMenuNodes(child);
	}
	return count;
}

bool hasSubmenu(const IMenuNode* menu)
{
	if(!menu)
		return false;
	for(int32 i = 0; i < menu->countChildren(); i++)
		if(menu->getChild(i)->getType() == IMenuNode::kMenu)
			return true;
	return false;
}

int32 getMenuDepth(const IMenuNode* node)
{
	int32 depth = 0;
	for(const IMenuNode* walk = node ? node->getParent() : nullptr; walk; walk = walk->getParent())
		depth++;
	return depth;
}

} // namespace Quillmark::UI
