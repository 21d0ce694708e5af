#pragma once
// A folder viewer in a scroll view, linked to a tree viewer or over an informer alone.

#include "gui/trees/GTreeViewBase.h"

namespace Quillmark {

class GFolderViewer;
class GTreeInformer;
class GTreeView;
class GTreeViewer;

class GFolderView : public GTreeViewBase
{
public:
	SW_OBJECT_CLASS(GFolderView, GTreeViewBase)

	// Scroll style bit 0x4 asks for the column header.
	GFolderView(const Rect& rect, GTreeView* treeView, uint64 style, int32 headerHeight);
	GFolderView(const Rect& rect, GTreeViewer* treeViewer, uint64 style, int32 headerHeight);
	GFolderView(const Rect& rect, GTreeInformer* informer, uint64 style, int32 headerHeight);

	GFolderViewer* getFolderViewer() const;
	// The folder viewer's linked viewer; null without one.
	GTreeViewer* getTreeViewer() const;

private:
	void host(GFolderViewer* viewer);
};

} // namespace Quillmark
