/*
 * Passes a plug-in's list calls on to the model created in the constructor and, through it, to
 * whatever view the model has at that moment. The view is looked up again on each call, so the
 * code works before a view is attached and after it has gone. Source, listeners, row count and
 * column setup are kept in the model and outlive a view; selection, scrolling and column
 * visibility belong to the view and have no effect without one. In the other direction the model
 * calls selectionChanged, and dependents then read the row back through getValue.
 */
#include "gui/plugview/UMatrixValue.h"

#include "base/ClassFactory.h"
#include "base/Saturate.h"
#include "gui/lists/UColumnList.h"
#include "gui/lists/UMatrixView.h"
#include "gui/plugview/UPlugMatrixDef.h"

namespace Quillmark {

namespace MatrixValueDetail {

FUnknown* makeMatrixValue()
{
	auto* made = new UMatrixValue;
	// Going through IValue2 fixes which of the object's interface bases supplies the FUnknown
	// pointer.
	return static_cast<IValue2*>(made);
}

const FUID kMatrixValueClassId = UMatrixValue::kClassId;
// Built during static initialisation. The id it points to is defined above it in the same file, so
// it is initialised first.
MetaClass gMatrixValueClass(nullptr, makeMatrixValue, &kMatrixValueClassId);

} // namespace MatrixValueDetail

// The body is empty because the call itself is what counts: a reference from elsewhere makes a
// linker take this object file from a static library, and the registration object above comes with
// it.
void UMatrixValue::linkClassRecords()
{
}

UMatrixValue::UMatrixValue() : Binding::IntValue(0, 1)
{
	// The model's initial reference stays here until the destructor releases it. Passing an
	// unfinished object is fine because the model's constructor just stores the pointer.
	definition = new UPlugMatrixDef(this);
}

UMatrixValue::~UMatrixValue()
{
	// The view may keep the model: it must not point at a value that is gone.
	definition->forgetValue();
	definition->release();
}

UMatrixView* UMatrixValue::getView() const
{
	return definition->getMatrixView();
}

// The model's rowSelected calls this before it tells the plug-in's selection listener, so
// dependents hear of a new row first.
void UMatrixValue::selectionChanged()
{
	changed(kChanged);
	commit();
}

tresult UMatrixValue::queryInterface(const FUID& iid, void** obj)
{
	if(!obj)
		return ResultInvalidArgument;
	// Each of these lines returns on a match; what is left over goes to the base, which answers
	// for the value interfaces.
	SW_QUERY_INTERFACE(iid, obj, IMatrix)
	SW_QUERY_INTERFACE(iid, obj, IMatrixEx)
	SW_QUERY_INTERFACE(iid, obj, IMatrixExSortable)
	SW_QUERY_INTERFACE(iid, obj, IMatrixExColumnStorage)
	return Binding::IntValue::queryInterface(iid, obj);
}

// ---- the value ----

int32 UMatrixValue::getValue()
{
	UMatrixView* view = getView();
	// Without a view the row reads as 0, the value's minimum, while getFirstSelected answers -1 in
	// the same case.
	return view ? view->getFirstSelectedRow() : 0;
}

void UMatrixValue::setValue(int32 row)
{
	// A row set while there is no view is dropped, not remembered for a later one.
	if(UMatrixView* view = getView())
		view->selectRow(row);
}

int32 UMatrixValue::getMax()
{
	// Five rows give a maximum of 4; an empty list gives -1, which lies below getMin.
	return getRowCount() - 1;
}

void UMatrixValue::setMax(int32 maximum)
{
	// The inverse of getMax: a maximum of 9 asks for 10 rows. The sum is formed in 64 bits because
	// the largest int32 plus one would overflow before it could be clamped.
	if(UMatrixView* view = getView())
		view->setRowCount(saturateInt32(int64(maximum) + 1));
}

void UMatrixValue::setEnabled(bool enabled)
{
	// Cells are drawn dimmed while the value is disabled, so a real change needs a repaint.
	// Comparing before and after spares one when the same state is set again.
	const bool was = isEnabled();
	Binding::IntValue::setEnabled(enabled);
	if(was != isEnabled())
		if(UMatrixView* view = getView())
			view->invalid();
}

// ---- IMatrix ----

tresult UMatrixValue::setDataSource(IMatrixSource* source)
{
	definition->setDataSource(source);
	return ResultOk;
}

tresult UMatrixValue::setRowCount(int32 count)
{
	if(count < 0)
		return ResultInvalidArgument;
	UMatrixView* view = getView();
	if(count == getRowCount())
	{
		// An unchanged count still asks for a repaint, so a plug-in can call this after changing
		// cell contents.
		if(view)
			view->invalidateRow(-1);
		return ResultOk;
	}
	if(view)
		view->setRowCount(count);
	// Stored even while a view is attached, so that getRowCount has an answer once the view is
	// gone.
	definition->setRememberedRowCount(count);
	return ResultOk;
}

tresult UMatrixValue::redrawRow(int32 row)
{
	if(UMatrixView* view = getView())
		view->invalidateRow(row);
	return ResultOk;
}

tresult UMatrixValue::select(int32 row)
{
	if(UMatrixView* view = getView())
	{
		// Row -1 stands for all rows, here and in deselect.
		if(row == -1)
			view->selectAll();
		else
			view->selectRow(row);
	}
	return ResultOk;
}

tresult UMatrixValue::deselect(int32 row)
{
	if(UMatrixView* view = getView())
	{
		if(row == -1)
			view->deselectAll();
		else
			view->deselectRow(row);
	}
	return ResultOk;
}

int32 UMatrixValue::getRowCount()
{
	UMatrixView* view = getView();
	return view ? view->getRowCount() : definition->getRememberedRowCount();
}

bool UMatrixValue::isSelected(int32 row)
{
	UMatrixView* view = getView();
	return view && view->isRowSelected(row);
}

int32 UMatrixValue::getFirstSelected()
{
	UMatrixView* view = getView();
	return view ? view->getFirstSelectedRow() : -1;
}

tresult UMatrixValue::makeCellVisible(const char8* column, int32 row)
{
	UMatrixView* view = getView();
	if(!view)
		return ResultOk;
	int32 number = column ? definition->findColumn(column) : -1;
	// A null or unknown column falls back to the first one, so the row is still brought into view.
	if(number < 0)
		number = 0;
	UColumnList* list = view->getColumnList();
	// The model counts columns in the order they were added, the view by what is visible now, so
	// the number has to be translated. A negative position is replaced by 0 below.
	int32 position = list ? list->numberToVisibleIndex(number) : number;
	view->scrollCellIntoView(position < 0 ? 0 : position, row);
	return ResultOk;
}

// ---- IMatrixEx ----

tresult UMatrixValue::setSelectionListener(IMatrixSelectionListener* listener)
{
	definition->setSelectionListener(listener);
	return ResultOk;
}

tresult UMatrixValue::setColumnHidden(const char8* column, bool hidden)
{
	const int32 number = definition->findColumn(column);
	if(number < 0)
		return ResultInvalidArgument;
	UMatrixView* view = getView();
	UColumnList* list = view ? view->getColumnList() : nullptr;
	UColumn* found = list ? list->findColumnByID(number) : nullptr;
	// The id is known to the model but there is no view, list or list column for it; 4 keeps this
	// apart from an unknown id.
	if(!found)
		return 4;
	// True exactly when something has to change: a visible column that should be hidden, or a
	// hidden one that should be shown.
	if(found->isVisible() == hidden)
	{
		list->setColumnVisible(number, !hidden);
		view->invalid();
	}
	return ResultOk;
}

tresult UMatrixValue::isColumnVisible(const char8* column)
{
	const int32 number = definition->findColumn(column);
	if(number < 0)
		return ResultInvalidArgument;
	UMatrixView* view = getView();
	UColumnList* list = view ? view->getColumnList() : nullptr;
	UColumn* found = list ? list->findColumnByID(number) : nullptr;
	if(!found)
		return 4;
	// The answer travels in the result code: 1 for visible, 0 for hidden, with 4 above for no list
	// column.
	return found->isVisible() ? 1 : 0;
}

// ---- IMatrixExSortable ----

tresult UMatrixValue::setSortListener(IMatrixSortListener* listener)
{
	definition->setSortListener(listener);
	return ResultOk;
}

const char8* UMatrixValue::getSortColumn()
{
	UMatrixView* view = getView();
	UColumnList* list = view ? view->getColumnList() : nullptr;
	if(!list || !(list->getFlags() & UColumnList::kSorted))
		return nullptr;
	UPlugColDef* column = definition->getColumn(list->getSortColumn());
	// The pointer leads into the column's own string, so it is good only as long as that column
	// definition lives.
	return column ? column->getId().c_str() : nullptr;
}

tresult UMatrixValue::isSortAscending()
{
	UMatrixView* view = getView();
	UColumnList* list = view ? view->getColumnList() : nullptr;
	if(!list || !(list->getFlags() & UColumnList::kSorted))
		return ResultNotImplemented;
	return (list->getFlags() & UColumnList::kSortInverse) ? 0 : 1;
}

// ---- IMatrixExColumnStorage ----

tresult UMatrixValue::setColumnSetup(const char8* setup)
{
	// Null leaves the stored setup as it was; an empty string is passed on and replaces it.
	if(!setup)
		return ResultFalse;
	definition->setColumnSetup(setup);
	return ResultOk;
}

} // namespace Quillmark
