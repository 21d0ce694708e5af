#include "gui/trees/GFolderView.h"

#include "gui/trees/GFolderViewer.h"
#include "gui/trees/GTreeView.h"
#include "gui/trees/GTreeViewer.h"

namespace Quillmark {

GFolderView::GFolderView(const Rect& rect, GTreeView* treeView, uint64 style, int32 headerHeight)
: GFolderView(rect, treeView ? treeView->getTreeViewer() : nullptr, style, headerHeight)
{
}

GFolderView::GFolderView(const Rect& rect, GTreeViewer* treeViewer, uint64 style, int32 headerHeight)
: GTreeViewBase(rect, style, headerHeight)
{
	host(new GFolderViewer(Rect(0, 0, rect.getWidth(), rect.getHeight()), treeViewer));
}

GFolderView::GFolderView(const Rect& rect, GTreeInformer* informer, uint64 style, int32 headerHeight)
: GTreeViewBase(rect, style, headerHeight)
{
	host(new GFolderViewer(Rect(0, 0, rect.getWidth(), rect.getHeight()), informer));
}

void GFolderView::host(GFolderViewer* viewer)
{
	setClientView(viewer);
	setupHeader((getStyle() & kTitle) != 0);
}

GFolderViewer* GFolderView::getFolderViewer() const
{
	return castTo<GFolderViewer>(getClientView());
}

GTreeViewer* GFolderView::getTreeViewer() const
{
	GFolderViewer* viewer = getFolderViewer();
	return viewer ? viewer->getLinkedViewer() : nullptr;
}

} // namespace Quillmark
