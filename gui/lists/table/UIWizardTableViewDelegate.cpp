/*
 * Connects a skin-built table to its controller. The base class asks for header and cell views
 * through two factories; cells are built from the row template or reused, and their controls are
 * then bound to the controller's values. Column ids stored as view attributes link headers, cells
 * and template nodes. The controller changes the table through changeSetup, reloadData and
 * setSelection, and hears of selections, sorting and menus in return. The scroll view is watched
 * without a reference, so code here asks getScrollView before using it.
 */
#include "gui/lists/table/UIWizardTableViewDelegate.h"

#include "archive/IAttributes.h"
#include "base/FVariant.h"
#include "base/values/Value.h"
#include "core/NoEventQueue.h"
#include "gui/controls/UControl.h"
#include "gui/lists/table/RowSelectionController.h"
#include "gui/lists/table/TableViewSupport.h"
#include "gui/menus/UMenu.h"
#include "gui/skin/FViewNode.h"
#include "gui/skin/IController.h"
#include "gui/skin/UIWizard.h"
#include "gui/view/UScrollValue.h"
#include "gui/view/UScrollView.h"
#include "gui/views/UOverlayView.h"

#include <cmath>
#include <map>

namespace Quillmark::TableView {

const char8* const kHeaderColumnIdAttribute = "ColumnID";
const char8* const kCellColumnIdAttribute = "TableView-ColID";

namespace UIWizardTableDetail {

// These texts are keys in saved states; changing one makes the values saved under it unreachable.
constexpr const char8* kHorizontalScrollKey = "Horizontal Scroll Value";
constexpr const char8* kVerticalScrollKey = "Vertical Scroll Value";
constexpr const char8* kClientWidthKey = "ScrollViewClientWidth";
constexpr double kScrollEpsilon = 2.220446049250313e-16;

// Absent means missing or not an integer, so a column id of 0 is still told apart from no id.
std::optional<int64> viewIntAttribute(UView* view, const char8* name)
{
	if(!view)
		return std::nullopt;
	FStringIDAttribute* attribute = view->find(name);
	if(!attribute || attribute->type() != FAttributeValue::kInteger)
		return std::nullopt;
	return attribute->getInt();
}

bool isControl(UView* view)
{
	return view && view->isTypeOf(UControl::kClassName, true);
}

// A stored double; absent when the key is missing or the number is not finite, 0 when the key
// holds something else.
std::optional<double> storedDouble(IAttributes& attributes, const char8* name)
{
	FVariant value;
	if(attributes.getValue(name, value) != ResultOk)
		return std::nullopt;
	if(!(value.getType() & FVariant::kFloat))
		return 0.0;
	double number = value.getFloat();
	if(!std::isfinite(number))
		return std::nullopt;
	return number;
}

UScrollValue* scrollValueOf(Binding::Value* value)
{
	return value ? castTo<UScrollValue>(value) : nullptr;
}

void scrollTo(UScrollValue* value, double position)
{
	if(!value)
		return;
	double difference = value->getPosition() - position;
	if((difference < 0 ? -difference : difference) <= kScrollEpsilon)
		return;
	value->setPositionAndCommit(position);
}

// The setup accessor of one changeSetup call: row data applies at once, column changes and
// the selection mode are recorded and applied when the function has returned.
class SetupAccessor final : public ITableViewSetupAccessor
{
public:
	SetupAccessor(Setup& setup, const ColumnList& columns) : setup(setup), columns(columns) {}

	int32 setRowCount(int32 count) override
	{
		// The row view makes one entry per row.
		if(count < 0)
			return ResultInvalidArgument;
		// Setting the same count again marks no change, so changeSetup can skip setupChanged and
		// answer ResultFalse.
		if(setup.rowCount != count)
			changed = true;
		setup.rowCount = count;
		return ResultOk;
	}
	int32 clearRowRanges() override
	{
		if(!setup.rowRanges.empty())
			changed = true;
		setup.clearRowRanges();
		return ResultOk;
	}
	int32 addRowRange(uint32 firstRow, uint64 count, bool singleCell, bool verticalLines, double height) override
	{
		// The row walk takes the ranges in list order: they must stay sorted, apart and within
		// 32-bit rows; an endless row could not be laid out.
		if(std::isinf(height))
			return ResultInvalidArgument;
		// The subtraction is done in 64 bits. A range starting at row 4294967290 may hold 6 rows
		// at most, which ends it on the last 32-bit row.
		if(count > (uint64(1) << 32) - firstRow)
			return ResultInvalidArgument;
		if(!setup.rowRanges.empty())
		{
			const RowRange& last = setup.rowRanges.back();
			// After a range of 5 rows at row 10, a start at 14 is refused and one at 15 accepted.
			// Comparing with the last range is enough while the list is kept sorted.
			if(uint64(firstRow) < uint64(last.firstRow) + last.count)
				return ResultInvalidArgument;
		}
		RowRange range;
		range.height = height >= 0 ? height : -1; // also for NaN
		range.firstRow = firstRow;
		range.count = count;
		range.singleCell = singleCell;
		range.verticalLines = verticalLines;
		setup.appendRowRange(range);
		changed = true;
		return ResultOk;
	}
	int32 setColumnVisible(uint64 columnId, bool visible) override
	{
		std::optional<uint32> index = columns.indexOfColumn(columnId);
		if(!index)
			return ResultInvalidArgument;
		// Kept in call order, so the last call wins when a column is named twice.
		visibility.emplace_back(*index, visible);
		changed = true;
		return ResultOk;
	}
	int32 setColumnWidth(uint64 columnId, double width) override
	{
		std::optional<uint32> index = columns.indexOfColumn(columnId);
		// NaN has to be caught here, because both comparisons below are false for it.
		if(!index || std::isnan(width))
			return ResultInvalidArgument;
		const Column& column = columns.getColumns()[*index];
		if(width < column.minWidth || width > column.maxWidth)
			return ResultInvalidArgument;
		widths[*index] = width;
		changed = true;
		return ResultOk;
	}
	int32 setSelectionMode(SelectionMode mode) override
	{
		selectionMode = mode;
		return ResultOk;
	}

	Setup& setup;
	const ColumnList& columns;
	std::vector<std::pair<uint32, bool>> visibility;
	std::map<uint32, double> widths;
	std::optional<int32> selectionMode;
	bool changed = false;
};

} // namespace UIWizardTableDetail

UIWizardTableViewDelegate::UIWizardTableViewDelegate(IPtr<ITableViewController> controller)
    : controller(std::move(controller))
{
	// Neither factory uses the rectangle it is offered. The header factory ignores the current
	// view too, since each header is built once and handed out again.
	setHeaderCellViewFactory([this](uint64 columnId, const Geometry::Rect&, IPtr<UView>, BasicTableViewDelegate&) {
		return makeHeaderCellView(columnId);
	});
	setCellViewFactory([this](uint32 row, uint64 columnId, const Geometry::Rect&, IPtr<UView> current,
	                          BasicTableViewDelegate&) { return makeCellView(row, columnId, std::move(current)); });
	if(this->controller)
	{
		void* listener = nullptr;
		if(this->controller->queryInterface(ITableViewCellListener::iid, &listener) == ResultOk && listener)
			cellListener = owned(static_cast<ITableViewCellListener*>(listener));
	}
}

UIWizardTableViewDelegate::~UIWizardTableViewDelegate()
{
	// A row view that went without detaching would leave the controller holding this table.
	if(controllerAttached && controller)
		controller->detach(this);
	headerViews.clear();
	dragCellView.reset();
	if(dropOverlay)
		removeFromParent(dropOverlay.get());
	dropOverlay.reset();
	sortIndicatorView.reset();
	wizard.reset();
	viewController.reset();
	dropHandler.reset();
	cellListener.reset();
	controller.reset();
}

void UIWizardTableViewDelegate::setViewController(IPtr<IController> controller)
{
	viewController = std::move(controller);
}

void UIWizardTableViewDelegate::setWizard(UIWizard* newWizard)
{
	wizard = newWizard;
}

// The pointer holds no reference; the weak address beside it tells getScrollView whether the view
// still exists. The two must be changed together.
void UIWizardTableViewDelegate::setScrollView(UScrollView* view)
{
	scrollView = view;
	scrollViewAlive = view ? Core::ReferencePtr<Core::WeakAddressRef>::adopt(
	                             Core::WeakAddressRef::add(static_cast<UView*>(view)->Core::WeakGuard::address()))
	                       : Core::ReferencePtr<Core::WeakAddressRef>();
}

UScrollView* UIWizardTableViewDelegate::getScrollView() const
{
	return scrollView && scrollViewAlive && scrollViewAlive->isAlive() ? scrollView : nullptr;
}

// The index follows definition order, the same order as the children of cellsNode, and so serves
// cellNodeAt as well. With duplicate ids the first header wins.
std::optional<uint32> UIWizardTableViewDelegate::findHeaderIndex(uint64 columnId) const
{
	for(size_t index = 0; index < headerViews.size(); ++index)
	{
		std::optional<int64> id = UIWizardTableDetail::viewIntAttribute(headerViews[index].get(), kHeaderColumnIdAttribute);
		if(id && uint64(*id) == columnId)
			return uint32(index);
	}
	return std::nullopt;
}

FTagNode* UIWizardTableViewDelegate::cellNodeAt(uint32 index) const
{
	return cellsNode ? cellsNode->getChild(int32(index)) : nullptr;
}

IPtr<UView> UIWizardTableViewDelegate::makeHeaderCellView(uint64 columnId)
{
	std::optional<uint32> index = findHeaderIndex(columnId);
	return index ? headerViews[*index] : IPtr<UView>();
}

// A current view that carries this column's id is kept and bound to the new row. During
// reloadData, or for a view of another column, a new tree is built from the template. The result
// is null when the column has no view node, the wizard is not set or the tree cannot be built.
IPtr<UView> UIWizardTableViewDelegate::makeCellView(uint32 row, uint64 columnId, IPtr<UView> current)
{
	std::optional<uint32> index = findHeaderIndex(columnId);
	FTagNode* node = index ? cellNodeAt(*index) : nullptr;
	FViewNode* viewNode = node && node->isKind(kSkinView) ? static_cast<FViewNode*>(node) : nullptr;
	std::optional<int64> currentId = UIWizardTableDetail::viewIntAttribute(current.get(), kCellColumnIdAttribute);
	if(!reloading && current && currentId && uint64(*currentId) == columnId)
	{
		if(viewController && viewNode)
			viewController->verifyView(current.get(), viewNode);
		bindCellValues(current.get(), row, columnId);
		return current;
	}
	if(!viewNode || !wizard)
		return nullptr;
	IPtr<UView> view = owned(wizard->createViewTree(nullptr, viewNode, viewController.get(), true));
	if(!view)
		return nullptr;
	bindCellValues(view.get(), row, columnId);
	// This mark is what lets a later call reuse the view.
	view->setInt(kCellColumnIdAttribute, int64(columnId));
	return view;
}

// The cast needs a control, which bindCellValues checks before calling. When the controller
// supplies no value, the control is left as it is.
void UIWizardTableViewDelegate::bindControl(UView* control, uint32 row, uint64 columnId, int32 valueIndex)
{
	FUnknown* value = nullptr;
	if(!controller || controller->getCellValue(row, columnId, valueIndex, value) != ResultOk)
		return;
	static_cast<UControl*>(control)->setValue(objectCast<Binding::Value>(value));
}

// Numbers the controls in tree order and asks the controller for each value by that number. A
// panel holding a slider and a knob, followed by a button, gives slider 0, knob 1 and button 2;
// plain views take no number. Inserting a control into the row template therefore shifts the
// numbers after it.
void UIWizardTableViewDelegate::bindCellValues(UView* cellView, uint32 row, uint64 columnId)
{
	if(!cellView)
		return;
	int32 valueIndex = 0;
	if(UIWizardTableDetail::isControl(cellView))
		bindControl(cellView, row, columnId, valueIndex++);
	// Depth first, each view before its children.
	std::vector<UView*> pending;
	// Pushed from last to first, so that the first child is popped first.
	for(int32 k = cellView->getChildCount(); k-- > 0;)
		pending.push_back(cellView->getChild(k));
	while(!pending.empty())
	{
		UView* view = pending.back();
		pending.pop_back();
		if(!view)
			continue;
		if(UIWizardTableDetail::isControl(view))
			bindControl(view, row, columnId, valueIndex++);
		for(int32 k = view->getChildCount(); k-- > 0;)
			pending.push_back(view->getChild(k));
	}
	// The listener comes last, after the controls have been through binding.
	if(cellListener)
		cellListener->cellViewReady(row, columnId, cellView);
}

void UIWizardTableViewDelegate::attachView(IView* view)
{
	BasicTableViewDelegate::attachView(view);
	// A sort column chosen before the view was attached is reported now, ahead of the controller's
	// own attach call.
	if(auto sort = getColumnList()->getSortColumn())
		sortColumnChanged(sort->first, sort->second);
	if(controller)
	{
		controller->attach(this);
		controllerAttached = true;
	}
}

void UIWizardTableViewDelegate::detachView(IView* view)
{
	if(controller && controllerAttached)
		controller->detach(this);
	// Cleared so that neither a second detachView nor the destructor detaches the controller
	// again.
	controllerAttached = false;
	BasicTableViewDelegate::detachView(view);
}

// What is not known reaches the controller as a null pointer: no cell and no column, the cell
// alone, or both. The pointers lead to local values and hold for the duration of the call.
void UIWizardTableViewDelegate::appendContextMenu(UMenu* menu, Cell cell, bool cellKnown)
{
	if(!controller)
		return;
	IMenu* face = menu ? static_cast<IMenu*>(menu) : nullptr;
	if(!cellKnown)
	{
		controller->appendContextMenu(face, nullptr, nullptr);
		return;
	}
	// The cell counts visible columns, so its column must be converted before it can index the
	// column list.
	std::optional<uint32> index = getColumnList()->visibleToColumnIndex(cell.column);
	if(!index)
	{
		controller->appendContextMenu(face, &cell, nullptr);
		return;
	}
	uint64 id = getColumnList()->getColumns()[*index].id;
	controller->appendContextMenu(face, &cell, &id);
}

void UIWizardTableViewDelegate::setRowSelection(const std::vector<uint32>& rows)
{
	BasicTableViewDelegate::setRowSelection(rows);
	if(controller)
	{
		// Read back after the base call, so the controller hears the selection as stored rather
		// than as requested.
		std::vector<uint32> copy = getSelectedRows();
		controller->selectionChanged({copy.data(), uint32(copy.size())});
	}
}

// Tells the controller first, then moves the single indicator view to the sorted column's header.
// If that column has no header, the indicator stays out of the table.
void UIWizardTableViewDelegate::sortColumnChanged(std::optional<uint64> id, int32 order)
{
	if(!id)
		return;
	if(controller)
		controller->sortColumnChanged(*id, order == 0);
	if(!sortIndicatorView)
		return;
	IPtr<UView> indicator = sortIndicatorView;
	const char16 name[2] = {order != 0 ? char16(0x2227) : char16(0x2228), 0};
	indicator->setName(name);
	removeFromParent(indicator.get());
	std::optional<uint32> index = findHeaderIndex(*id);
	if(!index)
		return;
	UView* header = headerViews[*index].get();
	int32 width = indicator->getWidth();
	Rect client = header->getClientBounds();
	// With client edges at 0 and 120 and an indicator 16 wide, it covers 104 to 120; the attach
	// flags tie it to the top right.
	indicator->setFrameRect(Rect(client.right - width, client.top, client.right, client.bottom));
	indicator->setAttachFlags(UView::kAttachTop | UView::kAttachRight);
	header->addView(indicator);
}

void UIWizardTableViewDelegate::setSelectionMode(int32 mode)
{
	if(mode == kSelectNone)
	{
		setSelectionController(nullptr);
		return;
	}
	if(mode < kSelectSingle || mode > kSelectMultiPreventEmpty)
		return;
	IRowSelectionController* selection = createRowSelectionController(
	    mode - 1, this, [this](uint32 row) { return controller && controller->canSelectRow(row) == ResultOk; });
	if(!selection)
		return;
	setSelectionController(selection);
	// The creation reference is given back after setSelectionController has received the object,
	// and the code below goes through getSelectionController.
	selection->release();
	if(UScrollView* scroll = getScrollView())
		getSelectionController()->setupActions(scroll);
}

// Runs the function first, then applies what the accessor recorded: visibility, widths, the setup
// notice and finally the selection mode. Row data is already in the setup by then. A selection
// mode alone is applied but does not count as a change in the result.
int32 UIWizardTableViewDelegate::changeSetup(void* context, SetupFunction function)
{
	UIWizardTableDetail::SetupAccessor accessor(getMutableSetup(), *getColumnList());
	if(function)
		function(context, accessor);
	if(!accessor.visibility.empty() || !accessor.widths.empty())
	{
		// Copied before the edits, because columnsChanged is given the columns as they were.
		ColumnList previous = *getColumnList();
		std::vector<Column>& columns = getColumnList()->getColumns();
		for(const auto& [index, visible] : accessor.visibility)
		{
			if(visible)
				columns[index].flags &= ~Column::kHidden;
			else
				columns[index].flags |= Column::kHidden;
		}
		for(const auto& [index, width] : accessor.widths)
			columns[index].width = width;
		columnsChanged(previous);
	}
	if(accessor.changed)
		setupChanged();
	if(accessor.selectionMode)
		setSelectionMode(*accessor.selectionMode);
	return accessor.changed ? ResultOk : ResultFalse;
}

int32 UIWizardTableViewDelegate::reloadData()
{
	// While this is set, makeCellView builds new views instead of reusing current ones. It covers
	// just the views requested while setupChanged runs.
	reloading = true;
	setupChanged();
	reloading = false;
	return ResultOk;
}

int32 UIWizardTableViewDelegate::setSelection(RowList rows)
{
	if(rows.count && !rows.rows)
		return ResultInvalidArgument;
	// The rows are all checked before anything changes, so one bad row leaves the old selection
	// whole.
	for(uint32 k = 0; k < rows.count; ++k)
		if(int64(rows.rows[k]) >= int64(getSetup().rowCount))
			return ResultInvalidArgument;
	std::vector<uint32> copy(rows.rows, rows.rows + rows.count);
	// Calling the base method directly skips the override above, so the controller gets no
	// selectionChanged from it for a selection made this way.
	BasicTableViewDelegate::setRowSelection(copy);
	return ResultOk;
}

int32 UIWizardTableViewDelegate::saveState(IAttributes& attributes)
{
	// Without a live scroll view the three scroll values are left out, while writeState still
	// runs.
	if(UScrollView* scroll = getScrollView())
	{
		UScrollValue* horizontal = UIWizardTableDetail::scrollValueOf(scroll->getHScrollValue());
		UScrollValue* vertical = UIWizardTableDetail::scrollValueOf(scroll->getVScrollValue());
		attributes.setValue(UIWizardTableDetail::kHorizontalScrollKey, FVariant(horizontal ? horizontal->getPosition() : 0.0));
		attributes.setValue(UIWizardTableDetail::kVerticalScrollKey, FVariant(vertical ? vertical->getPosition() : 0.0));
		UView* client = scroll->getClientView();
		attributes.setValue(UIWizardTableDetail::kClientWidthKey, FVariant(client ? double(client->getWidth()) : 0.0));
	}
	return writeState(attributes);
}

int32 UIWizardTableViewDelegate::restoreState(IAttributes& attributes)
{
	int32 result = readState(attributes);
	UScrollView* scroll = getScrollView();
	if(result != ResultOk || !scroll)
		return result;
	double horizontal = UIWizardTableDetail::storedDouble(attributes, UIWizardTableDetail::kHorizontalScrollKey).value_or(0.0);
	double vertical = UIWizardTableDetail::storedDouble(attributes, UIWizardTableDetail::kVerticalScrollKey).value_or(0.0);
	if(horizontal != 0 || vertical != 0)
	{
		// The job keeps the delegate but only watches the scroll view: a table closed before the
		// queue runs is left alone.
		Core::ReferencePtr<UIWizardTableViewDelegate> keep(this);
		// The job gets its own copy of the weak address, paired with target, so a later
		// setScrollView does not change which view it checks.
		Core::ReferencePtr<Core::WeakAddressRef> alive = scrollViewAlive;
		UScrollView* target = scroll;
		Model::JobPtr job = Model::makeJob([keep, alive, target, horizontal, vertical]() {
			if(!alive || !alive->isAlive())
				return;
			UIWizardTableDetail::scrollTo(UIWizardTableDetail::scrollValueOf(target->getHScrollValue()), horizontal);
			UIWizardTableDetail::scrollTo(UIWizardTableDetail::scrollValueOf(target->getVScrollValue()), vertical);
		});
		if(Model::IEventQueue* queue = Model::getEventQueue())
			queue->post(job);
	}
	std::optional<double> width = UIWizardTableDetail::storedDouble(attributes, UIWizardTableDetail::kClientWidthKey);
	if(width && *width >= 0)
		if(IColumnResizeController* resize = getColumnResizeController())
			resize->storeViewSize(*width, 0);
	return result;
}

} // namespace Quillmark::TableView
