#include "gui/lists/UMtrxStandardFeedback.h"

#include "base/Saturate.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/app/DropFeedbackColors.h"
#include "gui/lists/UMatrixClient.h"
#include "gui/lists/UMatrixView.h"
#include "gui/views/UOverlayView.h"

namespace Quillmark {

void drawDropMarker(GTK::PortDevice& port, const Rect& rect, bool valid)
{
	const GTK::Color color = valid ? DropFeedbackColors::validColor(GTK::Color(GTK::kGreenColor))
	                               : DropFeedbackColors::invalidColor(GTK::Color(GTK::kRedColor));
	const int32 top = rect.top + rect.getHeight() / 2 - 2;
	port.setBrush(GTK::Brush(color));
	port.fillRect(Rect(rect.left, top, rect.right, top + 4));
}

UMtrxStandardFeedback::UMtrxStandardFeedback(UMatrixView* list) : list(list) {}

UMtrxStandardFeedback::~UMtrxStandardFeedback()
{
	removeMarker();
}

void UMtrxStandardFeedback::removeMarker()
{
	if(!marker)
		return;
	// The marker may outlive this feedback in other hands: it must not call back into it.
	marker->setDrawFunc(nullptr);
	// Taken out of its parent, the marker hands back the reference the parent held.
	if(UView* parent = markerParent.get(); parent && marker->getParent() == parent && parent->removeView(marker))
		marker->release();
	marker->release();
	marker = nullptr;
}

bool UMtrxStandardFeedback::comesFromList(UI::IDragInfo* data) const
{
	UMatrixView* view = list.get();
	if(!data || !view || !view->getClient())
		return false;
	UI::DragDetails details;
	data->getDragInfo(details);
	return details.source && details.source == view->getClient()->getUIView();
}

void UMtrxStandardFeedback::dragEnter(UI::IDragInfo* data, UView* view, const Point& position)
{
	UMatrixView* matrix = list.get();
	if(!matrix || !view)
		return;
	if(!comesFromList(data))
		matrix->deselectAll();
	if(marker)
		return;
	Point local = position;
	view->windowToLocal(local);
	marker = new UOverlayView(Rect(0, local.y - 1, view->getWidth(), saturateInt32(int64(local.y) + 1)));
	marker->setDrawFunc([this, guard = GuardedPtr<UMatrixView>(matrix)](UOverlayView* overlay, GTK::PortDevice& port, const Rect&) {
		// A list that went takes its marker with it.
		if(guard.get())
			drawDropMarker(port, overlay->getClientBounds(), valid && !noMove);
	});
	// One reference for the feedback, one that the parent takes over.
	marker->addRef();
	markerParent = view;
	if(!view->addView(marker))
		marker->release();
	dragMove(data, view, position);
}

void UMtrxStandardFeedback::dragLeave(UView*)
{
	removeMarker();
}

void UMtrxStandardFeedback::dragMove(UI::IDragInfo* data, UView* view, const Point& position)
{
	UMatrixView* matrix = list.get();
	if(!matrix || !view)
		return;
	Point inList = position;
	matrix->windowToLocal(inList);
	int32 column = -1, row = -1;
	Rect cell;
	if(!matrix->findCell(position, column, row, cell))
		row = matrix->getRowCount();
	computeDropTarget(row, data, inList);
	if(!marker)
		return;
	Rect frame = marker->getFrameRect();
	const int32 height = frame.getHeight();
	if(valid || noMove)
	{
		// The row's top in the client, then in the marker's parent.
		Point top(0, saturateInt32(matrix->getRowPosition(targetRow) - 1));
		if(UMatrixClient* client = matrix->getClient())
		{
			client->localToWindow(top);
			view->windowToLocal(top);
		}
		frame.top = top.y - height / 2;
	}
	else
	{
		Point local = position;
		view->windowToLocal(local);
		frame.top = local.y - height / 2;
	}
	frame.bottom = frame.top + height;
	marker->invalid();
	marker->setRect(frame, true);
}

bool UMtrxStandardFeedback::computeDropTarget(int32 row, UI::IDragInfo* data, const Point&)
{
	UMatrixView* matrix = list.get();
	if(!matrix)
		return false;
	const int32 count = matrix->countSelectedRows();
	int32 last = -1;
	for(int32 r = matrix->getRowCount() - 1; r >= 0 && last < 0; r--)
		if(matrix->isRowSelected(r))
			last = r;
	bool contiguous = true;
	if(count >= 2)
		for(int32 r = last - count + 1; r <= last && contiguous; r++)
			contiguous = matrix->isRowSelected(r);
	targetRow = row;
	noMove = row == last + 1;
	if(comesFromList(data))
	{
		if(row == -1)
			return true;
		const bool selected = matrix->isRowSelected(row);
		valid = !((selected && contiguous) || (!selected && row > 0 && matrix->isRowSelected(row - 1) && contiguous));
	}
	else
		valid = true;
	return valid;
}

bool UMtrxDropAtBottomFeedback::computeDropTarget(int32 row, UI::IDragInfo* data, const Point& point)
{
	UMtrxStandardFeedback::computeDropTarget(row, data, point);
	UMatrixView* matrix = list.get();
	targetRow = matrix ? matrix->getRowCount() : 0;
	noMove = false;
	return targetRow != 0;
}

bool UMtrxDropBeforeAfterRowFeedback::computeDropTarget(int32 row, UI::IDragInfo* data, const Point& point)
{
	UMatrixView* matrix = list.get();
	if(!matrix)
		return false;
	Rect cell;
	matrix->getCellRect(0, row, cell);
	if(cell.isEmpty())
		return true;
	// The point in the client's coordinates, as the cell.
	Point local = point;
	matrix->localToWindow(local);
	if(UMatrixClient* client = matrix->getClient())
		client->windowToLocal(local);
	const bool upper = double(local.y - cell.top) / double(cell.bottom - cell.top) < 0.5;
	targetRow = upper ? row : std::min(row + 1, matrix->getRowCount());
	noMove = false;
	if(comesFromList(data))
	{
		valid = !matrix->isRowSelected(row);
		return valid;
	}
	valid = true;
	return false;
}

} // namespace Quillmark
