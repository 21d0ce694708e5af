/*
 * Builds a GTreeViewer as large as the given rectangle, makes it the scroll view's client and adds
 * the header on request.
 */
#include "gui/trees/GTreeView.h"

#include "gui/trees/GTreeViewer.h"

namespace Quillmark {

GTreeView::GTreeView(const Rect& rect, GTreeInformer* informer, int32 viewerFlags, uint64 style, int32 headerHeight)
: GTreeViewBase(rect, style | uint64(viewerFlags & kWithHeader), headerHeight)
{
	// Must come before setupHeader, which finds the viewer through the client view.
	setClientView(new GTreeViewer(Rect(0, 0, rect.getWidth(), rect.getHeight()), informer, viewerFlags));
	setupHeader((viewerFlags & kWithHeader) != 0);
	if(viewerFlags & GTreeViewerBase::kTransparent)
		setStyleFlags(kNoScreenCopy);
}

GTreeViewer* GTreeView::getTreeViewer() const
{
	// Null when the client is not a GTreeViewer.
	return castTo<GTreeViewer>(getClientView());
}

UView* GTreeView::getFocusableView()
{
	return getClientView();
}

} // namespace Quillmark
