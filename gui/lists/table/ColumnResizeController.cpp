// Column widths for handle drags and for the table's visible width.

#include "gui/lists/table/ColumnResizeController.h"

#include "gui/lists/table/ColumnList.h"
#include "gui/lists/table/DelegateAdapter.h"

#include <cmath>

namespace Quillmark::TableView {

// Fills the setup's geometry without announcing it; setupChanged() is first called by a later
// apply().
ColumnResizeController::ColumnResizeController(AdapterBase* delegate, std::shared_ptr<ColumnList> columns)
: delegate(delegate), columns(std::move(columns))
{
	if(this->delegate && this->columns)
		this->delegate->getMutableSetup().columns = this->columns->makeGeometry();
}

// A round trip: the list's widths go into the setup, the delegate is told, and whatever the setup
// then holds is taken back into the list. The reading back must come last, so that changes made
// during the announcement reach the list.
void ColumnResizeController::apply()
{
	if(!delegate || !columns)
		return;
	delegate->getMutableSetup().columns = columns->makeGeometry();
	delegate->setupChanged();
	columns->applyGeometry(delegate->getStoredSetup().columns);
}

bool ColumnResizeController::resizeColumn(uint32 column, bool compensate, double distance)
{
	if(!columns || !columns->resizeVisibleColumn(column, compensate, distance, viewWidth))
		return false;
	apply();
	return true;
}

void ColumnResizeController::fitToViewSize(double width, double height)
{
	if(!std::isfinite(width) || !std::isfinite(height) || !columns)
		return;
	const double total = columns->getTotalWidth();
	const double previous = viewWidth;
	// Columns the user made wider than the view stay so until the view outgrows them.
	const bool keep = std::abs(previous) > kWidthEpsilon && std::abs(total - previous) >= 1.0 && width <= total;
	// With a previous view of 500 and columns totalling 620, a new width of 600 leaves them alone,
	// while 650 fits them again. On the first call the previous width is 0, so the columns are
	// fitted.
	if(!keep && columns->fitToWidth(width))
		apply();
	viewWidth = width;
	viewHeight = height;
}

// Records the size without touching the columns; the next resize or fit measures against it.
void ColumnResizeController::storeViewSize(double width, double height)
{
	if(!std::isfinite(width) || !std::isfinite(height))
		return;
	viewWidth = width;
	viewHeight = height;
}

} // namespace Quillmark::TableView
