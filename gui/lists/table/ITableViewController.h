#pragma once
// The two sides of the link between a skin-built table and the controller the skin binds to
// it: what the controller offers (values per cell, decisions on selection, sorting, drags and
// context menus, optionally cell-view notices and drops), and what the table offers back
// (setup changes, reloads, the selection and its stored state).

#include "base/FUnknown.h"
#include "gui/lists/table/ColumnList.h"

namespace Quillmark {
class IAttributes;
class IMenu;
class UView;
} // namespace Quillmark

namespace Quillmark::TableView {

// Row selection modes of a skin-built table.
enum SelectionMode : int32
{
	kSelectNone = 0,
	kSelectSingle = 1,
	kSelectMulti = 2,
	kSelectSinglePreventEmpty = 3,
	kSelectMultiPreventEmpty = 4
};

// Where dropped data goes: onto a row, or in before it.
enum DropOperation : int32
{
	kDropOnto = 0,
	kDropBefore = 1
};

// Rows of a selection; valid only during the call that receives it.
struct RowList
{
	const uint32* rows = nullptr;
	uint32 count = 0;
};

// The look of the table's drop indication; the colour is packed as the drawing toolkit packs.
struct DropIndicatorStyle
{
	bool visible = false;
	bool fullRowWidth = false;
	uint32 colour = 0;
	double lineWidth = 0;
};

// Bits of the drag flags `createDragData` hands back.
enum DragDataFlags : int32
{
	kDragImageFirstColumnOnly = 1,
	kDragWithPlatformFlag = 2
};

class ITableViewSetupAccessor
{
public:
	virtual int32 setRowCount(int32 count) = 0;
	virtual int32 clearRowRanges() = 0;
	// A negative height takes the row height.
	virtual int32 addRowRange(uint32 firstRow, uint64 count, bool singleCell, bool verticalLines, double height) = 0;
	virtual int32 setColumnVisible(uint64 columnId, bool visible) = 0;
	virtual int32 setColumnWidth(uint64 columnId, double width) = 0;
	// Applied once the setup function has returned.
	virtual int32 setSelectionMode(SelectionMode mode) = 0;

protected:
	~ITableViewSetupAccessor() = default;
};

class ITableView
{
public:
	using SetupFunction = void (*)(void* context, ITableViewSetupAccessor& accessor);

	// 0 when the function changed the setup, 1 when it changed nothing.
	virtual int32 changeSetup(void* context, SetupFunction function) = 0;
	virtual int32 reloadData() = 0;
	// 2 (nothing changes) when a row is not below the row count.
	virtual int32 setSelection(RowList rows) = 0;
	virtual int32 saveState(IAttributes& attributes) = 0;
	virtual int32 restoreState(IAttributes& attributes) = 0;

	// Calls a callable object as the setup function.
	template <class Callable>
	int32 changeSetupWith(Callable&& callable)
	{
		using Target = std::remove_reference_t<Callable>;
		return changeSetup(const_cast<void*>(static_cast<const void*>(&callable)),
		                   [](void* context, ITableViewSetupAccessor& accessor) { (*static_cast<Target*>(context))(accessor); });
	}

protected:
	~ITableView() = default;
};

class ITableViewController : public FUnknown
{
public:
	SW_INTERFACE_IID(0x80476E76, 0xD9C9463F, 0x9CCA73CD, 0xC3076BEF)

	// The controller may keep the table (not owned) until `detach`.
	virtual void attach(ITableView* table) = 0;
	virtual void detach(ITableView* table) = 0;
	// 0 accepts the columns; anything else stops the table being built.
	virtual int32 checkColumns(uint32 count, const uint64* columnIds) = 0;
	// The value is borrowed and may stay null; 0 when the value (or its absence) applies.
	virtual int32 getCellValue(uint32 row, uint64 columnId, int32 valueIndex, FUnknown*& value) = 0;
	// 0 allows the row to be selected.
	virtual int32 canSelectRow(uint32 row) = 0;
	virtual void selectionChanged(RowList rows) = 0;
	virtual void sortColumnChanged(uint64 columnId, bool descending) = 0;
	// 0 with a package (borrowed) starts the drag.
	virtual int32 createDragData(RowList rows, FUnknown*& package, int32& flags) = 0;
	// The result is 1, 2 or 3 as the platform drag reported it, else 0.
	virtual void dragFinished(RowList rows, FUnknown* package, int32 result) = 0;
	virtual void appendContextMenu(IMenu* menu, const Cell* cell, const uint64* columnId) = 0;

protected:
	~ITableViewController() = default;
};

class ITableViewCellListener : public FUnknown
{
public:
	SW_INTERFACE_IID(0xC6C0D76C, 0x06A747EF, 0xA17F8867, 0x6F38A349)

	// After the cell view's controls were bound, for new and for reused views.
	virtual void cellViewReady(uint32 row, uint64 columnId, UView* view) = 0;

protected:
	~ITableViewCellListener() = default;
};

class ITableViewDropHandler : public FUnknown
{
public:
	SW_INTERFACE_IID(0x365686F6, 0x19A94626, 0xB2E26A50, 0x406B4A82)

	// 0 accepts the drag.
	virtual int32 dragEntered(FUnknown* package) = 0;
	virtual void dragLeft(FUnknown* package) = 0;
	// 0 allows the drop there; the style may be changed.
	virtual int32 canDrop(FUnknown* package, uint32 row, uint64 columnId, DropOperation operation,
	                      DropIndicatorStyle* style) = 0;
	// The drop effect: 0, 1 or 2.
	virtual int32 drop(FUnknown* package, uint32 row, uint64 columnId, DropOperation operation) = 0;

protected:
	~ITableViewDropHandler() = default;
};

} // namespace Quillmark::TableView
