// The ready-made delegate: column changes, cell and title views, and the stored state.

#include "gui/lists/table/BasicTableViewDelegate.h"

#include "archive/FAttributes.h"
#include "base/FVariant.h"
#include "gui/lists/table/ColumnResizeController.h"
#include "gui/lists/table/ColumnTitleView.h"
#include "gui/lists/table/TableViewSupport.h"
#include "gui/view/UView.h"

#include <cmath>
#include <limits>
#include <unordered_set>

namespace Quillmark::TableView {

namespace BasicDelegateDetail {

// A value of the wrong type reads as 0.
bool readInt(IAttributes& attributes, const char8* name, int64& out)
{
	FVariant value;
	if(attributes.getValue(name, value) != ResultOk)
		return false;
	out = (value.getType() & FVariant::kInteger) ? value.getInt() : 0;
	return true;
}

bool readFloat(IAttributes& attributes, const char8* name, double& out)
{
	FVariant value;
	if(attributes.getValue(name, value) != ResultOk)
		return false;
	out = (value.getType() & FVariant::kFloat) ? value.getFloat() : 0.0;
	return true;
}

// The next entry of a list as an attribute tree (one reference for the caller); `exhausted`
// when the list has no more.
IPtr<IAttributes> nextEntry(IAttributes& attributes, const char8* name, bool& exhausted)
{
	FVariant value;
	exhausted = attributes.unqueueValue(name, value) != ResultOk;
	if(exhausted)
		return nullptr;
	FUnknown* object = (value.getType() & FVariant::kObject) ? value.getObject() : nullptr;
	IAttributes* entry = nullptr;
	if(!object || object->queryInterface(IAttributes::iid, reinterpret_cast<void**>(&entry)) != ResultOk)
		return nullptr;
	return owned(entry);
}

bool sortDiffers(const ColumnList& a, const ColumnList& b)
{
	return a.getSortColumn() != b.getSortColumn();
}

struct StoredColumn
{
	uint64 id = 0;
	double width = 0;
	bool hidden = false;
	uint32 index = 0;
};

} // namespace BasicDelegateDetail

BasicTableViewDelegate::BasicTableViewDelegate() : columnList(std::make_shared<ColumnList>())
{
	auto* controller = new ColumnResizeController(this, columnList);
	setColumnResizeController(controller);
	controller->release();
}

BasicTableViewDelegate::~BasicTableViewDelegate() = default;

void BasicTableViewDelegate::create(Core::ReferencePtr<BasicTableViewDelegate>& out)
{
	out = Core::ReferencePtr<BasicTableViewDelegate>::adopt(new BasicTableViewDelegate);
}

void BasicTableViewDelegate::setNoColumnHidingMenu(bool on)
{
	noColumnHidingMenu = on;
	ColumnList unchanged = *columnList;
	columnsChanged(unchanged);
}

void BasicTableViewDelegate::syncSetupColumns()
{
	setup.columns = columnList->makeGeometry();
}

void BasicTableViewDelegate::columnsChanged(const ColumnList& previous)
{
	if(std::abs(previous.getTotalWidth() - columnList->getTotalWidth()) > kWidthEpsilon)
		columnList->fitToWidth(previous.getTotalWidth());
	syncSetupColumns();
	if(BasicDelegateDetail::sortDiffers(previous, *columnList))
	{
		auto sort = columnList->getSortColumn();
		sortColumnChanged(sort ? std::optional<uint64>(sort->first) : std::nullopt, sort ? sort->second : 0);
	}
	setupChanged();
}

IPtr<UView> BasicTableViewDelegate::createHeaderCellView(uint32 column, IPtr<UView> reusable, const Geometry::Rect& rect)
{
	IPtr<ColumnTitleView> title;
	if(reusable && reusable->isTypeOf(ColumnTitleView::kClassName, true))
		title = static_cast<ColumnTitleView*>(reusable.get());
	else
	{
		Rect frame = toTruncatedRect(rect);
		title = owned(new ColumnTitleView(this, columnList, column, frame));
	}
	if(headerCellViewFactory)
	{
		std::optional<uint32> index = columnList->visibleToColumnIndex(column);
		uint64 id = index ? columnList->getColumns()[*index].id : 0;
		IPtr<UView> previous = title->getFirstChild();
		Geometry::Rect local{{0, 0}, rect.size};
		IPtr<UView> custom = headerCellViewFactory(id, local, previous, *this);
		if(custom != previous)
		{
			if(previous)
				removeFromParent(previous);
			if(custom)
			{
				removeFromParent(custom);
				title->addView(custom);
				custom->setAttachFlags(UView::kAttachMask);
				custom->setRect(title->getClientBounds(), true);
			}
		}
	}
	title->setNoColumnHidingMenu(noColumnHidingMenu);
	return IPtr<UView>(title.get());
}

IPtr<UView> BasicTableViewDelegate::createCellView(Cell cell, IPtr<UView> reusable, const Geometry::Rect& rect)
{
	if(!cellViewFactory)
		return nullptr;
	std::optional<uint32> index = columnList->visibleToColumnIndex(cell.column);
	uint64 id = index ? columnList->getColumns()[*index].id : 0;
	return cellViewFactory(cell.row, id, rect, std::move(reusable), *this);
}

int32 BasicTableViewDelegate::writeState(IAttributes& attributes)
{
	const std::vector<Column>& columns = columnList->getColumns();
	attributes.setValue("ColumnCount", FVariant(int64(columns.size())));
	for(const Column& column : columns)
	{
		IPtr<FAttributes> entry = owned(new FAttributes);
		entry->setValue("ID", FVariant(int64(column.id)));
		if(std::optional<ColumnList::Title> title = columnList->getTitle(column.id))
			entry->setValue("Title", FVariant(title->c_str()));
		entry->setValue("width", FVariant(column.width));
		entry->setValue("hidden", FVariant(int64(column.isVisible() ? 0 : 1)));
		if(attributes.queueValue("Columns", FVariant(static_cast<FUnknown*>(static_cast<IAttributes*>(entry.get())))) != ResultOk)
			return kStateNoEntry;
	}
	if(auto sort = columnList->getSortColumn())
	{
		attributes.setValue("SortedColumn", FVariant(int64(sort->first)));
		attributes.setValue("SortedColumnOrder", FVariant(int64(sort->second)));
	}
	attributes.setValue("SelectionCount", FVariant(int64(selectedRows.size())));
	for(uint32 row : selectedRows)
	{
		IPtr<FAttributes> entry = owned(new FAttributes);
		entry->setValue("RowIndex", FVariant(int64(row)));
		if(attributes.queueValue("Selection", FVariant(static_cast<FUnknown*>(static_cast<IAttributes*>(entry.get())))) != ResultOk)
			return kStateNoEntry;
	}
	return kStateOk;
}

int32 BasicTableViewDelegate::readState(IAttributes& attributes)
{
	using namespace BasicDelegateDetail;
	std::vector<Column>& columns = columnList->getColumns();
	int64 count = 0;
	if(!readInt(attributes, "ColumnCount", count) || count != int64(columns.size()))
		return kStateMismatch;

	// Everything is read and checked before the first column changes.
	std::vector<StoredColumn> stored;
	attributes.rewindQueue("Columns");
	for(;;)
	{
		bool exhausted = false;
		IPtr<IAttributes> entry = nextEntry(attributes, "Columns", exhausted);
		if(exhausted)
			break;
		if(!entry || stored.size() >= columns.size())
			return kStateMismatch;
		StoredColumn column;
		int64 id = 0, hidden = 0;
		if(!readInt(*entry, "ID", id) || !readFloat(*entry, "width", column.width) || !readInt(*entry, "hidden", hidden))
			return kStateMismatch;
		if(!std::isfinite(column.width))
			return kStateMismatch;
		column.id = uint64(id);
		column.hidden = hidden != 0;
		stored.push_back(column);
	}
	std::vector<uint32> order;
	for(StoredColumn& column : stored)
	{
		std::optional<uint32> index = columnList->indexOfColumn(column.id);
		if(!index)
			return kStateMismatch;
		column.index = *index;
		order.push_back(*index);
	}

	for(Column& column : columns)
		column.flags &= ~uint32(Column::kHidden);
	columnList->reorderVisibleColumns(order);
	for(size_t i = 0; i < stored.size(); ++i)
	{
		Column& column = columns[i];
		if(column.id != stored[i].id)
			return kStateIdMismatch;
		column.width = column.clamp(stored[i].width);
		if(stored[i].hidden)
			column.flags |= Column::kHidden;
	}
	syncSetupColumns();

	int64 unused = 0;
	if(!readInt(attributes, "SelectionCount", unused))
		return kStateMismatch;
	std::vector<uint32> rows;
	std::unordered_set<uint32> seen;
	attributes.rewindQueue("Selection");
	for(;;)
	{
		bool exhausted = false;
		IPtr<IAttributes> entry = nextEntry(attributes, "Selection", exhausted);
		if(exhausted)
			break;
		int64 row = 0;
		if(!entry || !readInt(*entry, "RowIndex", row))
			return kStateMismatch;
		// A row outside the table's index range is dropped, a repeated one kept once.
		if(row < 0 || row > int64(std::numeric_limits<uint32>::max()))
			continue;
		if(seen.insert(uint32(row)).second)
			rows.push_back(uint32(row));
	}
	setRowSelection(rows);

	int64 sortId = 0;
	if(readInt(attributes, "SortedColumn", sortId))
	{
		int64 sortOrder = 0;
		if(!readInt(attributes, "SortedColumnOrder", sortOrder))
			return kStateMismatch;
		columnList->setSortColumn(uint64(sortId), int32(sortOrder));
		sortColumnChanged(uint64(sortId), int32(sortOrder));
	}
	return kStateOk;
}

} // namespace Quillmark::TableView
