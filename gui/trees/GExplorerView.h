#pragma once
// A two-pane explorer: a folder tree on the left, a splitter, and on the right the contents of
// the folder opened in the tree, optionally under a title line naming it.

#include "gui/view/UView.h"

namespace Quillmark {

class GFolderTitleView;
class GFolderView;
class GTreeInformer;
class GTreeView;
class USeparatorView;

class GExplorerView : public UView
{
public:
	SW_OBJECT_CLASS(GExplorerView, UView)

	// A column title gives both panes a header, the tree's with that one column; a split of 0
	// or less halves the width.
	GExplorerView(const Rect& rect, GTreeInformer* informer, const char16* columnTitle, bool withTitle, int32 split,
	              int32 headerHeight);

	// The view tree owns them.
	GTreeView* getTreeView() const { return treeView; }
	GFolderView* getFolderView() const { return folderView; }
	GFolderTitleView* getTitleView() const { return titleView; }
	USeparatorView* getSeparator() const { return separator; }

private:
	GTreeView* treeView = nullptr;
	GFolderView* folderView = nullptr;
	GFolderTitleView* titleView = nullptr;
	USeparatorView* separator = nullptr;
};

} // namespace Quillmark
