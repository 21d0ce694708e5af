#pragma once
// The data behind the Key Commands dialog's macro tree: a folder row per macro with its keys
// and its one action (remove the key), and under it a row per step.

#include "base/CmObject.h"
#include "gui/commands/GCommand.h"
#include "gui/lists/tree/ColumnTreeContext.h"
#include "gui/lists/tree/DefaultColumnRenderer.h"

#include <vector>

namespace Quillmark {

class GCommandManager;

namespace Macros {

// A macro row (object the macro, no parent, step -1), a step row (the step's command, its
// macro, its position), or nothing (null, null, -1).
struct MacroSelection
{
	CmObject* object = nullptr;
	GMacroCommand* parent = nullptr;
	int32 stepIndex = -1;
};

class GCommandMacroTreeContext : public TreeView::ColumnTreeContext
{
public:
	struct Row
	{
		// Held while the tree lives: a stored macro may replace this one in the manager.
		IPtr<CmObject> object;
		IPtr<GMacroCommand> parent;
		int32 id = 0;
	};

	static const std::vector<TreeView::Column> kMacroColumns;
	static const std::vector<TreeView::Column> kMacroStepColumns;

	explicit GCommandMacroTreeContext(GCommandManager* manager);

	// Ignores -1, rows beyond the cells and the selected row.
	void setSelectedRow(uint32 row, bool reveal);
	MacroSelection getSelection() const;
	void selectItem(const MacroSelection& item);
	uint32 findMacroRow(const GMacroCommand* macro) const;
	void setRowActions(TreeView::ColumnCellData& cell, bool hasKeys) const;

	const std::shared_ptr<TreeView::ICellRenderer>& getCellRenderer(uint32 row) override;
	Rect getColumnRect(uint32 row, int32 kind, int32 occurrence, int32 height);

	const std::vector<Row>& getRows() const { return rows; }
	int32 getSelectedRow() const { return selectedRow; }

	// Kept for the dialog around its macro key edits.
	bool keyEditActive = false;

private:
	void collectRows();
	void buildCells();
	void openFolder(uint32 row);

	GCommandManager* manager;
	int32 selectedRow = -1;
	std::vector<Row> rows;
	std::shared_ptr<TreeView::ICellRenderer> macroRenderer;
	std::shared_ptr<TreeView::ICellRenderer> stepRenderer;
};

} // namespace Macros
} // namespace Quillmark
