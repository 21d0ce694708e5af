/*
 * Builds the whole two-pane layout in its constructor. The order matters: the folder view is given
 * the tree view, the title line needs the folder view's viewer, and the splitter needs both panes.
 * The views are handed to the view tree, and the members are plain pointers into it.
 */
#include "gui/trees/GExplorerView.h"

#include "gui/controls/USeparatorView.h"
#include "gui/lists/UColumnList.h"
#include "gui/trees/GFolderTitleView.h"
#include "gui/trees/GFolderView.h"
#include "gui/trees/GTreeView.h"
#include "gui/trees/GTreeViewer.h"

#include <algorithm>

namespace Quillmark {

namespace GExplorerViewDetail {

constexpr int32 kTitleHeight = 20;
constexpr int32 kTitleColumnWidth = 50;
constexpr uint64 kPaneStyle = 0x18803;
constexpr uint64 kPlainFolderStyle = 0x11;
constexpr int32 kHideLeaves = 0x1;
constexpr uint32 kSeparatorStyle = 0x100;

} // namespace GExplorerViewDetail

using namespace GExplorerViewDetail;

GExplorerView::GExplorerView(const Rect& rect, GTreeInformer* informer, const char16* columnTitle, bool withTitle,
                             int32 split, int32 headerHeight)
: UView(rect, columnTitle)
{
	const int32 width = getClientBounds().getWidth();
	const int32 height = getClientBounds().getHeight();
	// A split beyond the width would leave the right pane a negative width.
	const int32 left = split > 0 ? std::min(split, width) : width / 2;
	// For a width of 400, a split of 150 gives 150 and 250, a split of 500 gives 400 and 0, and a
	// split of 0 gives 200 and 200.
	const int32 contents = split > 0 ? width - left : left;
	const bool header = columnTitle != nullptr;

	treeView = new GTreeView(Rect(0, 0, left, height), informer, header ? kHideLeaves | GTreeView::kWithHeader : kHideLeaves,
	                         kPaneStyle, headerHeight);
	if(header)
	{
		auto* list = new UColumnList(UColumnList::kMove | UColumnList::kSize);
		list->addColumn(kTitleColumnWidth, columnTitle, -1, 0, nullptr, -1);
		treeView->setColumnList(list);
		// Gives up the creation reference; from here the list lives on what the tree view holds.
		list->release();
	}
	addView(treeView);

	const int32 top = withTitle ? kTitleHeight : 0;
	const uint64 folderStyle = (withTitle ? kPaneStyle : kPlainFolderStyle) | (header ? UScrollView::kTitle : 0);
	folderView = new GFolderView(Rect(0, top, contents, height), treeView, folderStyle, headerHeight);
	folderView->setAttachFlags(kAttachMask);
	if(withTitle)
	{
		titleView = new GFolderTitleView(Rect(0, 0, contents, kTitleHeight), folderView->getFolderViewer());
		titleView->setAttachFlags(kAttachLeft | kAttachTop | kAttachRight);
	}
	// Children are placed from the pane's own corner, which is why the folder and title rectangles
	// start at 0 and not at left.
	auto* pane = new UView(Rect(left, 0, width, height), nullptr);
	pane->addView(folderView);
	if(titleView)
		pane->addView(titleView);
	addView(pane);

	separator = new USeparatorView(treeView, pane, kSeparatorStyle, nullptr, -1);
	addView(separator);
}

} // namespace Quillmark
