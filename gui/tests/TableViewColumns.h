#pragma once
// A column record for the table view's tests: its default width is its width.

#include "gui/lists/table/ColumnList.h"

namespace Quillmark::TableViewTesting {

inline TableView::Column tableColumn(uint64 id, double width, uint32 flags, double minWidth = 20, double maxWidth = 400)
{
	TableView::Column column;
	column.id = id;
	column.width = width;
	column.defaultWidth = width;
	column.minWidth = minWidth;
	column.maxWidth = maxWidth;
	column.flags = flags;
	return column;
}

} // namespace Quillmark::TableViewTesting
