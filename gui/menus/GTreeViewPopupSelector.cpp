/*
 * Answers the popup's questions about rows by passing them to the tree view inside the scroll
 * view, or to its viewer. When the list view is no tree view, each call quietly does nothing or
 * answers false.
 */
#include "gui/menus/GTreeViewPopupSelector.h"

#include "gui/trees/GTreeView.h"
#include "gui/trees/GTreeViewerBase.h"
#include "gui/view/UScrollView.h"

namespace Quillmark {

GTreeViewPopupSelector::GTreeViewPopupSelector(UScrollView* treeScrollView, UControl* owner)
: UPopupSelector(treeScrollView, owner)
{
}

GTreeView* GTreeViewPopupSelector::treeView() const
{
	return castTo<GTreeView>(getListView());
}

GTreeViewerBase* GTreeViewPopupSelector::viewer() const
{
	GTreeView* view = treeView();
	return view ? view->getViewer() : nullptr;
}

// The column is left unset, as in getSelection; callers get only a row.
bool GTreeViewPopupSelector::hitTest(const Point& point, int32& row, int32&)
{
	GTreeView* view = treeView();
	return view && view->hitEntry(point, nullptr, &row);
}

void GTreeViewPopupSelector::setHilite(int32 row, int32, bool on)
{
	if(GTreeViewerBase* tree = viewer())
		tree->selectRowIndex(row, on);
}

bool GTreeViewPopupSelector::getSelection(int32& row, int32&)
{
	GTreeViewerBase* tree = viewer();
	GTreeEntry* focus = tree ? tree->getFocusEntry() : nullptr;
	if(!focus)
		return false;
	// A focus entry without a row gives a negative number, which counts as no selection.
	row = tree->getRowOfEntry(focus);
	return row >= 0;
}

bool GTreeViewPopupSelector::handleClick(const Point& point)
{
	GTreeView* view = treeView();
	// True only when an expander took the press.
	return view && view->clickExpander(point);
}

} // namespace Quillmark
