#pragma once
// The data behind the Key Commands dialog's command tree: a row per command category and,
// under it, a row per command with its keys and its actions (remove, reset, assign one more
// key); filters for the used, customized and unused commands; selection and the choice of
// column layout.

#include "base/CmObject.h"
#include "gui/lists/tree/ColumnTreeContext.h"
#include "gui/lists/tree/DefaultColumnRenderer.h"

#include <optional>
#include <string>
#include <vector>

namespace Quillmark {

class GCommand;
class GCommandManager;
class String;

class GCommandEditTreeContext : public TreeView::ColumnTreeContext
{
public:
	struct Row
	{
		// Held while the tree lives: the manager may drop a command (a plug-in's, a macro
		// replaced by a stored one) before the dialog builds the tree anew.
		IPtr<CmObject> object;
		int32 id = 0;
	};

	static const std::vector<TreeView::Column> kCategoryColumns;
	static const std::vector<TreeView::Column> kCategoryColumnsWithCheckBox;
	static const std::vector<TreeView::Column> kCommandColumns;
	static const std::vector<TreeView::Column> kCommandColumnsWithCheckBox;

	explicit GCommandEditTreeContext(GCommandManager* manager);

	// Ignores -1 and rows beyond the cells.
	void setSelectedRow(uint32 row, bool reveal, bool keepMarks);
	void selectCommand(const GCommand& command);
	uint32 findCommandRow(const String& category, const String& name) const;
	uint32 findRow(const CmObject* object) const;
	GCommand* getSelectedCommand() const;
	GCommand* getCommandAt(uint32 row) const;
	// Nothing for an object that is neither a category nor a command.
	static std::optional<std::u16string> getRowText(CmObject* object);
	void setRowActions(TreeView::ColumnCellData& cell, bool hasKeys, bool canReset) const;
	void expandSelectedCategory();

	void showAllCommands();
	void showUsedCommands();
	void showCustomizedCommands();
	void showUnusedCommands();

	const std::shared_ptr<TreeView::ICellRenderer>& getCellRenderer(uint32 row) override;
	// The extent of the occurrence-th column of the kind in the row, as (left, 0, right, height).
	Rect getColumnRect(uint32 row, int32 kind, int32 occurrence, int32 height);

	// Keys other than the registered ones, or a different number of them.
	static bool isCustomized(GCommandManager& manager, GCommand& command);

	const std::vector<Row>& getRows() const { return rows; }
	int32 getSelectedRow() const { return selectedRow; }

	bool withCheckBoxes = false;
	// Kept for the dialog while a key edit adds a further key.
	bool addingKey = false;

private:
	void collectRows();
	void buildCells(bool withActions);
	template <class Test>
	void applyCommandFilter(Test passes);

	GCommandManager* manager;
	std::vector<Row> rows;
	int32 selectedRow = -1;
	std::shared_ptr<TreeView::ICellRenderer> categoryRenderer;
	std::shared_ptr<TreeView::ICellRenderer> commandRenderer;
};

} // namespace Quillmark
