#pragma once
// Entry points to menu models: new models, two process-wide models, and read-only questions
// about menu trees.

#include "gui/menus/MenuModel.h"

namespace Quillmark::UI {

// A new model whose root has id 1; the caller owns it.
MenuModel* createMenuModel();
// Each its own process-wide model, made on first use (first id 1), gone at process exit.
MenuModel* getFirstSharedMenuModel();
MenuModel* getSecondSharedMenuModel();

// Every node below the menu; 0 for null.
int32 countMenuNodes(const IMenuNode* menu);
// True when a child is a menu.
bool hasSubmenu(const IMenuNode* menu);
// The number of ancestors; 0 for null or a node without parent.
int32 getMenuDepth(const IMenuNode* node);

} // namespace Quillmark::UI
