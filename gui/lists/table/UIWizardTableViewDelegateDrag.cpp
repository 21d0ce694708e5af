// Drags out of a skin-built table and drops onto its rows.

#include "gui/app/IDataPackage.h"
#include "gui/app/UDragPack.h"
#include "gui/lists/table/TableViewSupport.h"
#include "gui/lists/table/UIWizardTableViewDelegate.h"
#include "gui/view/IViewHilitePlane.h"
#include "gui/view/UScrollView.h"
#include "gui/views/UOverlayView.h"
#include "graphics/UBitmap.h"

#include <cmath>

namespace Quillmark::TableView {

namespace UIWizardTableDragDetail {

// Tells whether the view can show a drop highlight of its own. The query hands back a counted
// reference, which is released at once because the answer is all that is needed; without that,
// each step of a drag would leak one. A null view counts as no.
bool hasHilitePlane(UView* view)
{
	if(!view)
		return false;
	void* plane = nullptr;
	if(view->queryInterface(IViewHilitePlane::iid, &plane) != ResultOk || !plane)
		return false;
	static_cast<IViewHilitePlane*>(plane)->release();
	return true;
}

FUnknown* packageOf(UI::DragEvent& event)
{
	return event.details.data;
}

} // namespace UIWizardTableDragDetail

// Gets the data for the selected rows from the controller, runs the drag to its end and reports
// the outcome. False means that no drag began: there was no controller, no data, or data that is
// neither a package nor a CmObject. Once the loop has run the answer is true, whatever the drag's
// result.
bool UIWizardTableViewDelegate::startDrag(const UI::MouseEvent& event)
{
	if(!controller)
		return false;
	// The drag runs the platform's loop, in which the table may close.
	Core::ReferencePtr<UIWizardTableViewDelegate> keepDelegate(this);
	std::vector<uint32> rows = getSelectedRows();
	// The list points into rows, so rows must stay alive and unchanged until dragFinished has
	// received the same list.
	RowList list{rows.data(), uint32(rows.size())};
	FUnknown* data = nullptr;
	int32 flags = 0;
	if(controller->createDragData(list, data, flags) != ResultOk || !data)
		return false;
	IPtr<FUnknown> package(data);
	void* found = nullptr;
	IPtr<IDataPackage> dataPackage;
	if(data->queryInterface(IDataPackage::iid, &found) == ResultOk && found)
		dataPackage = owned(static_cast<IDataPackage*>(found));
	// Either a ready package or one object to carry.
	CmObject* object = dataPackage ? nullptr : CmObject::fromUnknown(data);
	if(!dataPackage && !object)
		return false;
	UScrollView* scroll = getScrollView();
	IPtr<UView> source(scroll ? scroll->getClientView() : nullptr);
	int16 dragFlags = (flags & kDragWithPlatformFlag) ? int16(UDragPack::kDragOutAllowed) : int16(0);
	IPtr<UDragPack> drag = dataPackage ? owned(new UDragPack(dataPackage, source.get(), dragFlags))
	                                   : owned(new UDragPack(object, source.get(), dragFlags));
	Core::ReferencePtr<IView> keepView(getView());
	DragImage image;
	if(keepView)
	{
		std::optional<uint32> column;
		if(flags & kDragImageFirstColumnOnly)
			column = 0;
		image = keepView->createDragImage(event, column);
	}
	Point offset(GTK::saturatingInt32(image.x), GTK::saturatingInt32(image.y));
	int32 result = drag->startDrag(image.bitmap.get(), image.bitmap ? &offset : nullptr);
	// The controller is checked again because it may have gone during the loop. Results outside 1
	// to 3 are reported as 0: a 2 is passed on, while 7 or -1 arrives as 0.
	if(controller)
		controller->dragFinished(list, package.get(), result >= 1 && result <= 3 ? result : 0);
	return true;
}

bool UIWizardTableViewDelegate::dragEnter(UI::DragEvent& event)
{
	if(!dropHandler)
		return false;
	return dropHandler->dragEntered(UIWizardTableDragDetail::packageOf(event)) == ResultOk;
}

bool UIWizardTableViewDelegate::dragLeave(UI::DragEvent& event)
{
	if(!dropHandler)
		return false;
	dropHandler->dragLeft(UIWizardTableDragDetail::packageOf(event));
	clearDragCell();
	return true;
}

// Turns the pointer's position into a target and asks the handler about it, then about the other
// operation on the pointer's own row if the first is refused. A target stays set just when the
// handler accepted it, which drop() relies on.
bool UIWizardTableViewDelegate::dragMove(UI::DragEvent& event)
{
	if(!dropHandler)
		return false;
	IView* table = getView();
	std::optional<Cell> cell = table ? table->findCell(event.details.position) : std::nullopt;
	std::optional<Geometry::Rect> rect = cell ? table->getCellRect(*cell) : std::nullopt;
	if(!cell || !rect)
	{
		if(dragTarget)
			clearDragCell();
		return true;
	}
	// The outer quarters of a row mean "between rows", the middle half means "onto". With a height
	// of 20 the quarter is 5: offset 3 drops before this row, 10 onto it, and 17 before the next
	// one. Offsets of exactly 5 and 15 still count as onto.
	double offset = event.details.position.y - rect->origin.y;
	double height = rect->size.height;
	double quarter = height / 4;
	Cell target = *cell;
	DropOperation operation = kDropOnto;
	if(offset < quarter)
		operation = kDropBefore;
	else if(std::fabs(offset - height) < quarter)
	{
		// In the last row this gives a row number equal to the row count, so a handler must be
		// ready for that value.
		target.row = cell->row + 1;
		operation = kDropBefore;
	}
	// An unchanged target was already accepted, so the handler is not asked again at every small
	// move.
	if(dragTarget && dragTarget->cell == target && dragTarget->operation == operation)
		return true;
	std::optional<uint32> index = getColumnList()->visibleToColumnIndex(cell->column);
	uint64 columnId = index ? getColumnList()->getColumns()[*index].id : 0;
	FUnknown* package = UIWizardTableDragDetail::packageOf(event);
	if(dropHandler->canDrop(package, target.row, columnId, operation, &dropIndicatorStyle) == ResultOk)
	{
		setNewDragCell(target, operation);
		return true;
	}
	// The other operation on the pointer's own row.
	DropOperation other = operation == kDropBefore ? kDropOnto : kDropBefore;
	// For the lower quarter of row 4 the first question was "before row 5", and this one is "onto
	// row 4". The handler is tested again since its own first call may have led to its removal.
	if(dropHandler && dropHandler->canDrop(package, cell->row, columnId, other, &dropIndicatorStyle) == ResultOk)
		setNewDragCell(*cell, other);
	else
		clearDragCell();
	return true;
}

uint8 UIWizardTableViewDelegate::drop(UI::DragEvent& event)
{
	if(!dropHandler || !dragTarget)
		return 0;
	Core::ReferencePtr<UIWizardTableViewDelegate> keep(this);
	IView* table = getView();
	std::optional<Cell> cell = table ? table->findCell(event.details.position) : std::nullopt;
	if(!cell)
		return 0;
	// A target taken from a lower quarter names the next row and so differs here even if the
	// pointer stood still; dragMove then finds the same target and leaves it alone. After a real
	// move the handler decides afresh, and may leave no target.
	if(cell->row != dragTarget->cell.row || cell->column != dragTarget->cell.column)
	{
		dragMove(event);
		if(!dragTarget || !dropHandler)
			return 0;
	}
	std::optional<uint32> index = getColumnList()->visibleToColumnIndex(dragTarget->cell.column);
	uint64 columnId = index ? getColumnList()->getColumns()[*index].id : 0;
	int32 effect = dropHandler->drop(UIWizardTableDragDetail::packageOf(event), dragTarget->cell.row, columnId,
	                                 dragTarget->operation);
	return effect >= 0 && effect <= 2 ? uint8(effect) : 0;
}

// Shows the target in one of two ways: a cell view with a highlight plane is switched on for
// "onto" and off for "before", while any other cell view is marked by an overlay. The previous
// cell's highlight goes off first, so two cells are never lit by this delegate at once.
void UIWizardTableViewDelegate::setNewDragCell(Cell cell, DropOperation operation)
{
	if(dragTarget && dragTarget->cell == cell && dragTarget->operation == operation)
		return;
	IView* table = getView();
	IPtr<UView> cellView = table ? table->getCellView(cell) : IPtr<UView>();
	if(dragCellView && UIWizardTableDragDetail::hasHilitePlane(dragCellView.get()))
		dragCellView->setDropTarget(false);
	if(cellView)
	{
		if(UIWizardTableDragDetail::hasHilitePlane(cellView.get()))
		{
			cellView->setDropTarget(operation == kDropOnto);
			if(dropOverlay)
				removeFromParent(dropOverlay.get());
			dropOverlay.reset();
		}
		else
		{
			UView* parent = cellView->getParent();
			if(!dropOverlay)
			{
				dropOverlay = owned(new UOverlayView(Rect()));
				dropOverlay->setDrawFunc([this](UOverlayView* overlay, GTK::PortDevice& port, const Rect&) {
					if(!dropIndicatorStyle.visible)
						return;
					double width = std::isfinite(dropIndicatorStyle.lineWidth) ? dropIndicatorStyle.lineWidth : 0;
					// The stroke is at least one pixel wide. A line width of 2.5 gives a pen of 3
					// and an inset of 1, so the frame starts 1 inside the left and top edges and
					// ends 2 inside the right and bottom ones.
					int32 pen = std::max(1, GTK::saturatingInt32(std::ceil(width)));
					port.setPen(GTK::Pen(GTK::Color(dropIndicatorStyle.colour), pen, true));
					Rect client = overlay->getClientBounds();
					// The pen is centred on the edges it strokes.
					int32 inset = pen / 2;
					port.frameRect(Rect(client.left + inset, client.top + inset, client.right - (pen - inset),
					                    client.bottom - (pen - inset)));
				});
				if(parent)
					parent->addView(IPtr<UView>(dropOverlay.get()));
			}
			Rect frame = cellView->getFrameRect();
			double x = frame.left;
			double y = frame.top;
			double width = frame.right - frame.left;
			double height = frame.bottom - frame.top;
			if(dropIndicatorStyle.fullRowWidth && parent)
			{
				x = 0;
				width = parent->getWidth();
			}
			// A line width of 2 on a cell from (0, 40) to (100, 60) gives x 1, y 41, width 98 and
			// height 18. For "before", y becomes 39 and the height 2, a strip across the cell's
			// upper edge at 40. A width that is not finite counts as 0.
			double line = std::isfinite(dropIndicatorStyle.lineWidth) ? dropIndicatorStyle.lineWidth : 0;
			if(line / 2 > kWidthEpsilon)
			{
				x += line / 2;
				y += line / 2;
			}
			width -= line;
			height -= line;
			if(operation == kDropBefore)
			{
				y -= line;
				height = line;
			}
			dropOverlay->setFrameRect(Geometry::Rect{{x, y}, {std::max(width, 0.0), std::max(height, 0.0)}});
		}
	}
	dragCellView = cellView;
	dragTarget = DragTarget{cell, operation};
}

// Can be called with nothing marked, as each step copes with empty members. Resetting the target
// also makes the next dragMove ask the handler again.
void UIWizardTableViewDelegate::clearDragCell()
{
	if(dragCellView && UIWizardTableDragDetail::hasHilitePlane(dragCellView.get()))
		dragCellView->setDropTarget(false);
	if(dropOverlay)
		removeFromParent(dropOverlay.get());
	dropOverlay.reset();
	dragCellView.reset();
	dragTarget.reset();
}

} // namespace Quillmark::TableView
