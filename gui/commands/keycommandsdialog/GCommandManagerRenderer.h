#pragma once
// The factories that make the cell renderers of the Key Commands dialog's command and macro
// trees: the columns and the stretch column in, a shared renderer out.

#include "gui/lists/tree/DefaultColumnRenderer.h"

namespace Quillmark::GCommandManagerRenderer {

// Both make a DefaultColumnRenderer until replaced; an emptied factory makes one all the same.
TreeView::ColumnRendererFactory& commandRenderer();
TreeView::ColumnRendererFactory& macroRenderer();

// The renderer of the factory, or a DefaultColumnRenderer when the factory is empty.
std::shared_ptr<TreeView::ICellRenderer> make(const TreeView::ColumnRendererFactory& factory,
                                              const std::vector<TreeView::Column>& columns, uint32 stretchColumn);

} // namespace Quillmark::GCommandManagerRenderer
