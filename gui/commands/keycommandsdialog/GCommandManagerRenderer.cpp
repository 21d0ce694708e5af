#include "gui/commands/keycommandsdialog/GCommandManagerRenderer.h"

namespace Quillmark::GCommandManagerRenderer {

TreeView::ColumnRendererFactory& commandRenderer()
{
	static TreeView::ColumnRendererFactory factory = TreeView::makeDefaultRendererFactory();
	return factory;
}

TreeView::ColumnRendererFactory& macroRenderer()
{
	static TreeView::ColumnRendererFactory factory = TreeView::makeDefaultRendererFactory();
	return factory;
}

std::shared_ptr<TreeView::ICellRenderer> make(const TreeView::ColumnRendererFactory& factory,
                                              const std::vector<TreeView::Column>& columns, uint32 stretchColumn)
{
	if(factory)
		if(std::shared_ptr<TreeView::ICellRenderer> renderer = factory(columns, stretchColumn))
			return renderer;
	return std::make_shared<TreeView::DefaultColumnRenderer>(columns, int32(stretchColumn));
}

} // namespace Quillmark::GCommandManagerRenderer
