// Routing of a table's input to its selection and column-resize controllers, and the setup
// copy aligned to device pixels.

#include "gui/lists/table/DelegateAdapter.h"

#include "graphics/gtk/Rounding.h"
#include "gui/lists/table/RowSelectionController.h"

#include <cmath>

namespace Quillmark::TableView {

namespace DelegateAdapterDetail {

// Halves away from zero.
double roundDistance(double value)
{
	return std::round(value);
}

} // namespace DelegateAdapterDetail

AdapterBase::AdapterBase(const Setup& setup) : setup(setup) {}

AdapterBase::~AdapterBase()
{
	// Actions on a view may keep the controller; it must not reach this delegate any more.
	if(auto* controller = dynamic_cast<BaseSelectionController*>(selectionController.get()))
		controller->detachDelegate();
}

void AdapterBase::setViewSize(double width, double height)
{
	// NaN and infinite sizes stop here, so the resize controller has finite lengths to fit the
	// columns to.
	if(!std::isfinite(width) || !std::isfinite(height))
		return;
	if(columnResizeController)
		columnResizeController->fitToViewSize(width, height);
}

int32 AdapterBase::onCellMouseDown(Cell cell, UI::MouseEvent& event)
{
	if(selectionController && event.kind == UI::MouseEvent::kLeftButton)
	{
		int32 result = selectionController->onRowMouseDown(cell.row, event);
		if(result != kNotConsumed)
			return result;
	}
	return kNotConsumed;
}

int32 AdapterBase::onCellMouseUp(Cell cell, UI::MouseEvent& event)
{
	if(selectionController && event.kind == UI::MouseEvent::kLeftButton)
	{
		int32 result = selectionController->onRowMouseUp(cell.row, event);
		if(result != kNotConsumed)
			return result;
	}
	return kNotConsumed;
}

int32 AdapterBase::onCellMouseMoved(Cell cell, UI::MouseEvent& event)
{
	if(selectionController && event.kind == UI::MouseEvent::kLeftButton)
	{
		int32 result = selectionController->onRowMouseMoved(cell.row, event);
		if(result != kNotConsumed)
			return result;
	}
	return kNotConsumed;
}

std::unordered_set<uint32> AdapterBase::getWantedKeys()
{
	return selectionController ? selectionController->getWantedKeys() : std::unordered_set<uint32>();
}

int32 AdapterBase::onKey(uint32 key)
{
	// Answers other than kConsumed become kNotConsumed, whereas the mouse methods above pass on
	// whatever the controller returned.
	if(selectionController && selectionController->onKey(key) == kConsumed)
		return kConsumed;
	return kNotConsumed;
}

void AdapterBase::onCellFocused(Cell cell)
{
	if(selectionController)
		selectionController->onCellFocused(cell);
}

// Follows one drag from press to release. The claimed flag asks for the resize cursor, while
// event.consumed reports that the event was used. An early return leaves both as the caller set
// them, so the caller has to initialise them. A table with a single column is not resized here.
void AdapterBase::onColumnResizeEvent(uint32 column, uint8 phase, UI::MouseEvent& event, bool& claimed)
{
	if(!columnResizeController || setup.columns.size() == 1 || phase > kResizeRelease)
		return;
	switch(phase)
	{
		case kResizeHover:
			claimed = true;
			event.consumed = 1;
			break;
		case kResizePress:
			if(event.kind == UI::MouseEvent::kLeftButton)
			{
				columnResizeDrag = ResizeDrag{column, event.position.x, event.position.y};
				claimed = true;
				event.consumed = 1;
			}
			else
				columnResizeDrag.reset();
			break;
		case kResizeDrag:
			if(columnResizeDrag)
			{
				event.consumed = 1;
				// The distance runs from the last accepted position, which stays put while the
				// rounded step is 0, so slow movement adds up. With a press at x 100, a move to
				// 100.3 rounds to 0 and keeps 100; a move to 100.6 then rounds to 1 and is passed
				// on.
				double distance = DelegateAdapterDetail::roundDistance(event.position.x - columnResizeDrag->x);
				if(std::isfinite(distance) && std::abs(distance) > kWidthEpsilon)
				{
					// Option alone resizes without making up the difference on the right.
					bool compensate = event.modifiers != UI::MouseEvent::kOption;
					// The controller may end the drag through a setup change; keep it alive.
					Core::ReferencePtr<IColumnResizeController> keep(columnResizeController);
					// When the controller refuses the step the start position stays, so the next
					// event offers the whole distance again. The drag is tested once more because
					// the call may have cleared it.
					if(keep->resizeColumn(columnResizeDrag->column, compensate, distance) && columnResizeDrag)
					{
						columnResizeDrag->x = event.position.x;
						columnResizeDrag->y = event.position.y;
					}
				}
			}
			claimed = columnResizeDrag.has_value();
			break;
		case kResizeRelease:
			if(columnResizeDrag)
			{
				columnResizeDrag.reset();
				event.consumed = 1;
			}
			claimed = false;
			break;
	}
}

UView* AdapterBase::getNextFocusView(UView* current, int32 direction)
{
	return selectionController ? selectionController->getNextFocusView(current, direction) : nullptr;
}

void AdapterBase::setupChanged()
{
	// The selection controller learns the row count before the view refreshes. A negative count
	// becomes 0; cast directly, -1 would turn into 4294967295 rows.
	if(selectionController)
		selectionController->setRowCount(uint32(std::max(setup.rowCount, 0)));
	if(view)
		view->updateSetup();
}

void AdapterBase::setRowSelection(const std::vector<uint32>& rows)
{
	// Callers can edit the list from getSelectedRows and pass it back in; then nothing is copied
	// and the view is just told.
	if(&rows != &selectedRows)
		selectedRows = rows;
	if(view)
		view->updateSelection(selectedRows);
}

void AdapterBase::setColumnResizeController(IColumnResizeController* controller)
{
	if(controller != columnResizeController.get())
		columnResizeController = controller;
}

void AdapterBase::setSelectionController(IRowSelectionController* controller)
{
	// Setting the same controller again must return early, or the detach below would cut off the
	// one still in use. A new controller gets its row count from the next setupChanged, not from
	// here.
	if(controller == selectionController.get())
		return;
	if(auto* old = dynamic_cast<BaseSelectionController*>(selectionController.get()))
		old->detachDelegate();
	selectionController = controller;
}

void AdapterBase::scrollToCell(Cell cell)
{
	if(view)
		view->scrollToCell(cell);
}

void AdapterBase::focusCell(Cell cell)
{
	if(view)
		view->focusCell(cell);
}

uint32 AdapterBase::getVisibleRowCount()
{
	return view ? view->getVisibleRowCount() : 0;
}

std::optional<uint64> AdapterBase::beginColumnMove(uint32 column, const UI::MouseEvent& event)
{
	return view ? view->beginColumnMove(column, event) : std::nullopt;
}

void AdapterBase::trackColumnMove(uint64 token, const UI::MouseEvent& event)
{
	if(view)
		view->trackColumnMove(token, event);
}

std::vector<uint32> AdapterBase::endColumnMove(uint64 token, bool cancel)
{
	return view ? view->endColumnMove(token, cancel) : std::vector<uint32>();
}

double alignToPixels(double value, double scale)
{
	if(!std::isfinite(scale) || scale <= 0)
		scale = 1.0;
	// At scale 2 a length of 10.1 is 20.2 device pixels, which becomes 21 and returns as 10.5; a
	// length of 10 stays 10.
	return double(GTK::ceilInt32(value * scale)) / scale;
}

std::optional<Setup> makePixelAligned(const Setup& setup, double scale)
{
	Setup copy = setup;
	bool replaced = false;
	auto align = [scale, &replaced](double& value) {
		double aligned = alignToPixels(value, scale);
		// Written as a negated comparison so that a NaN length, for which every comparison is
		// false, counts as changed and is replaced.
		if(!(std::abs(aligned - value) <= kWidthEpsilon))
		{
			value = aligned;
			replaced = true;
		}
	};
	align(copy.rowHeight);
	align(copy.headerHeight);
	for(ColumnGeometry& geometry : copy.columns)
		align(geometry.width);
	for(RowRange& range : copy.rowRanges)
		align(range.height);
	// Empty tells getSetup to answer with the stored setup itself.
	if(!replaced)
		return std::nullopt;
	return copy;
}

void PixelAlignedAdapter::setPixelScaleFactor(double factor)
{
	pixelScaleFactor = std::isfinite(factor) && factor > 0 ? factor : 1.0;
	setupChanged();
}

void PixelAlignedAdapter::setupChanged()
{
	// The aligned copy is renewed before the base class notifies the view, because getSetup
	// prefers that copy and would otherwise still hand out the old lengths.
	alignedSetup = makePixelAligned(setup, pixelScaleFactor);
	AdapterBase::setupChanged();
}

} // namespace Quillmark::TableView
