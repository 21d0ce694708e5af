/*
 * Connects a scroll view with the tree viewer it hosts. Column lists go to both the header and the
 * viewer, size changes are passed down to the viewer, and points are converted to its coordinates
 * before it is asked for a row. The viewer is looked up from the client view on each call, so the
 * methods cope with having none.
 */
#include "gui/trees/GTreeViewBase.h"

#include "gui/lists/UColumnList.h"
#include "gui/lists/UColumnView.h"
#include "gui/trees/GTreeViewer.h"
#include "gui/window/UWindow.h"

namespace Quillmark {

GTreeViewBase::GTreeViewBase(const Rect& rect, uint64 style, int32 headerHeight)
: UScrollView(rect, nullptr, style | kTreeViewStyle, headerHeight)
{
}

GTreeViewBase::GTreeViewBase() = default;

GTreeViewerBase* GTreeViewBase::getViewer() const
{
	return castTo<GTreeViewerBase>(getClientView());
}

void GTreeViewBase::setupHeader(bool withHeader)
{
	// Comes first, because the header below takes its width from the client bounds.
	updateClientRect();
	GTreeViewerBase* viewer = getViewer();
	if(!withHeader || !viewer)
		return;
	UColumnList* list = viewer->getColumnList();
	if(!list)
	{
		auto* made = new UColumnList(UColumnList::kMove | UColumnList::kSize);
		viewer->setColumnList(made);
		// The viewer has the list by now, so the creating reference is given up. The list is then
		// read back from the viewer, so the header shows the one it really uses.
		made->release();
		list = viewer->getColumnList();
	}
	setStyleFlags(kMoveTitle);
	setTitleView(new UColumnView(Rect(0, 0, getClientBounds().getWidth(), getTitleHeight()), list, viewer));
}

bool GTreeViewBase::setColumnList(UColumnList* list)
{
	// The header switches first, but the result is the viewer's alone: without a viewer it is
	// false.
	if(auto* header = castTo<UColumnView>(getTitleView()))
		header->setColumnList(list);
	GTreeViewerBase* viewer = getViewer();
	return viewer && viewer->setColumnList(list);
}

bool GTreeViewBase::onSized(const Rect& oldClient)
{
	UWindow* window = getWindow();
	GTreeViewerBase* viewer = getViewer();
	// Until there is a platform window and a viewer, the ordinary scroll view handling does the
	// work.
	if(!window || !window->getPlatformWindow() || !viewer)
		return UScrollView::onSized(oldClient);
	// Sizing the viewer can run other code, so the view holds itself until the end.
	IPtr<GTreeViewBase> keep(this);
	UView::onSized(oldClient);
	// The second argument is true only when the height changed: from 300 x 200 to 400 x 200 it is
	// false.
	viewer->updateSize(false, getHeight() != oldClient.getHeight());
	invalid();
	return true;
}

bool GTreeViewBase::toViewer(const Point& point, Point& local) const
{
	GTreeViewerBase* viewer = getViewer();
	if(!viewer)
		return false;
	// Through every view between the two, as the window sees them.
	local = point;
	localToWindow(local);
	viewer->windowToLocal(local);
	return viewer->hitTest(local);
}

bool GTreeViewBase::hitEntry(const Point& point, GTreeEntry** entry, int32* row)
{
	Point local;
	if(!toViewer(point, local))
		return false;
	GTreeViewerBase* viewer = getViewer();
	GTreeViewerBase::RowInfo info;
	info.row = viewer->getRowAt(local.y);
	// getRowAt does not know how many rows exist; findRow settles that and fills in the entry.
	if(info.row < 0 || !viewer->findRow(info) || !info.entry)
		return false;
	if(entry)
		*entry = info.entry;
	if(row)
		*row = info.row;
	return true;
}

bool GTreeViewBase::clickExpander(const Point& point)
{
	Point local;
	// Asks for GTreeViewer and not the base class, so a client of another viewer kind gives false.
	auto* viewer = castTo<GTreeViewer>(getClientView());
	if(!viewer || !toViewer(point, local))
		return false;
	GTreeViewerBase::RowInfo info;
	info.row = viewer->getRowAt(local.y);
	if(info.row < 0 || !viewer->findRow(info) || !info.entry)
		return false;
	return viewer->clickExpander(local, info);
}

} // namespace Quillmark
