#pragma once
// The base of table controllers: reference counting, the interface query, the attached table,
// and keeping the table's state in the settings. The remaining controller operations answer
// neutrally (no value, nothing to drag, every row selectable, every column set accepted).

#include "gui/lists/table/ITableViewController.h"

#include <atomic>

namespace Quillmark::TableView {

class ControllerAdapter : public ITableViewController
{
public:
	ControllerAdapter() = default;
	ControllerAdapter(const ControllerAdapter&) = delete;
	ControllerAdapter& operator=(const ControllerAdapter&) = delete;
	virtual ~ControllerAdapter() = default;

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override;
	uint32 release() override;

	void attach(ITableView* table) override { this->table = table; }
	// Only the table that is attached is let go.
	void detach(ITableView* table) override;
	int32 checkColumns(uint32, const uint64*) override { return ResultOk; }
	int32 getCellValue(uint32, uint64, int32, FUnknown*&) override { return ResultFalse; }
	int32 canSelectRow(uint32) override { return ResultOk; }
	void selectionChanged(RowList) override {}
	void sortColumnChanged(uint64, bool) override {}
	int32 createDragData(RowList, FUnknown*&, int32&) override { return ResultFalse; }
	void dragFinished(RowList, FUnknown*, int32) override {}
	void appendContextMenu(IMenu*, const Cell*, const uint64*) override {}

	ITableView* getTable() const { return table; }

	// The table's state as an attribute set in the entry of the named settings group.
	// 5 without a table, 4 when it cannot be stored, else the table's answer.
	int32 saveTableState(const char8* groupName, const char8* entryName);
	int32 restoreTableState(const char8* groupName, const char8* entryName);

private:
	std::atomic<uint32> referenceCount{1};
	ITableView* table = nullptr;
};

} // namespace Quillmark::TableView
