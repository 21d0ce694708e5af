#include "gui/commands/keycommandsdialog/GCommandMacroTreeContext.h"

#include "components/Translator.h"
#include "gui/commands/GCommandManager.h"
#include "gui/commands/keycommandsdialog/GCommandManagerRenderer.h"

#include <algorithm>

namespace Quillmark::Macros {

namespace GCommandMacroTreeDetail {

using TreeView::Column;

std::u16string wide(const String& text)
{
	String copy(text);
	copy.toWideString();
	return copy.text16();
}

} // namespace GCommandMacroTreeDetail

using GCommandMacroTreeDetail::Column;

const std::vector<Column> GCommandMacroTreeContext::kMacroColumns = {{Column::kExpanderColumn, 20, true},
                                                                     {Column::kTextColumn, 150, true},
                                                                     {Column::kTextColumn, 200, true},
                                                                     {Column::kIconColumn, 30, true},
                                                                     {Column::kGapColumn, 85, true}};
const std::vector<Column> GCommandMacroTreeContext::kMacroStepColumns = {{Column::kGapColumn, 20, true},
                                                                         {Column::kTextColumn, 455, true}};

GCommandMacroTreeContext::GCommandMacroTreeContext(GCommandManager* manager) : manager(manager)
{
	collectRows();
	buildCells();
	collapseAll();
	setHierarchicalMarks(false);
}

void GCommandMacroTreeContext::collectRows()
{
	GCommandCategory* category = manager ? manager->findCategory("Macro") : nullptr;
	if(!category)
		return;
	std::vector<GMacroCommand*> macros;
	for(GCommand* command : category->getCommands())
		if(auto* macro = castTo<GMacroCommand>(command))
			macros.push_back(macro);
	std::sort(macros.begin(), macros.end(),
	          [](GMacroCommand* a, GMacroCommand* b) { return a->getName().compare(b->getName()) < 0; });
	int32 nextId = 0;
	for(GMacroCommand* macro : macros)
	{
		rows.push_back({IPtr<CmObject>(macro), nullptr, nextId++});
		for(GCommand* step : macro->getSteps())
			rows.push_back({IPtr<CmObject>(step), IPtr<GMacroCommand>(macro), nextId++});
	}
}

void GCommandMacroTreeContext::buildCells()
{
	using GCommandMacroTreeDetail::wide;
	std::vector<TreeView::ColumnCellData> cells;
	for(const Row& row : rows)
	{
		TreeView::ColumnCellData cell;
		cell.id = row.id;
		cell.color = UColor(0xFF000000u);
		auto* command = castTo<GCommand>(row.object.get());
		if(!row.parent)
		{
			auto* macro = castTo<GMacroCommand>(row.object.get());
			std::vector<GKeyCommand*> keys;
			if(macro)
				manager->collectKeys("Macro", macro->getName().text8(), keys);
			std::u16string keyText;
			for(GKeyCommand* keyCommand : keys)
				keyText += (keyText.empty() ? u"" : u"; ") + wide(keyCommand->getKey().makeDisplayString(true));
			const std::u16string title = command ? wide(command->getTitle()) : std::u16string();
			cell.hasChildren = true;
			cell.texts = {{title, title}, {keyText, keyText}};
			setRowActions(cell, !keys.empty());
		}
		else
		{
			std::u16string text = command ? wide(command->getTitle()) : std::u16string();
			if(GCommandCategory* category = command ? manager->findCategory(command->getCategory().text8()) : nullptr)
				text = wide(category->getTitle()) + u" - " + text;
			cell.depth = 1;
			cell.texts = {{text, text}};
		}
		cells.push_back(std::move(cell));
	}
	setCells(std::move(cells));
}

void GCommandMacroTreeContext::setRowActions(TreeView::ColumnCellData& cell, bool hasKeys) const
{
	std::u16string tip = u"Remove Key Command";
	if(Translator* translator = Translator::instance())
		if(const char16* translated = translator->translate16(tip.c_str()))
			tip = translated;
	cell.icons = {{"trashcanIcon", tip}};
	// The extras hold each action's tool tip with whether it is enabled.
	cell.extras = {{hasKeys ? 1 : 0, tip, 0}};
}

void GCommandMacroTreeContext::setSelectedRow(uint32 row, bool reveal)
{
	if(row == kNoRow || row >= getCellCount() || int32(row) == selectedRow)
		return;
	selectedRow = int32(row);
	if(reveal)
	{
		setCellMark(row, true);
		scrollToRow(row);
	}
	else
		modifyCell(row, [](TreeView::ColumnCellData& cell) { cell.marked = true; });
}

MacroSelection GCommandMacroTreeContext::getSelection() const
{
	if(selectedRow < 0 || size_t(selectedRow) >= rows.size())
		return {};
	const Row& row = rows[size_t(selectedRow)];
	if(!row.parent)
		return {row.object.get(), nullptr, -1};
	const uint32 macroRow = findMacroRow(row.parent);
	return {row.object.get(), row.parent.get(), selectedRow - int32(macroRow) - 1};
}

uint32 GCommandMacroTreeContext::findMacroRow(const GMacroCommand* macro) const
{
	for(size_t index = 0; index < rows.size(); ++index)
		if(!rows[index].parent && rows[index].object.get() == macro)
			return uint32(index);
	return kNoRow;
}

void GCommandMacroTreeContext::selectItem(const MacroSelection& item)
{
	if(!item.object)
		return;
	uint32 macroRow = kNoRow;
	uint32 target = kNoRow;
	if(item.parent)
	{
		macroRow = findMacroRow(item.parent);
		// A position outside the macro's steps would name a neighbouring row.
		if(macroRow == kNoRow || item.stepIndex < 0 || item.stepIndex >= item.parent->getStepCount())
			return;
		target = macroRow + uint32(item.stepIndex) + 1;
	}
	else
	{
		auto* macro = castTo<GMacroCommand>(item.object);
		macroRow = macro ? findMacroRow(macro) : kNoRow;
		target = macroRow;
	}
	if(target == kNoRow || target >= getCellCount())
		return;
	if(int32(target) != selectedRow)
	{
		selectedRow = int32(target);
		setCellMark(target, true);
		scrollToRow(target);
	}
	const TreeView::ColumnCellData* cell = getCell(target);
	openFolder(cell && cell->hasChildren && cell->expanded == 0 ? target : macroRow);
}

void GCommandMacroTreeContext::openFolder(uint32 row)
{
	const TreeView::ColumnCellData* cell = getCell(row);
	if(cell && cell->hasChildren && cell->expanded == 0)
		modifyCell(row, [](TreeView::ColumnCellData& changed) { changed.expanded = 1; });
}

const std::shared_ptr<TreeView::ICellRenderer>& GCommandMacroTreeContext::getCellRenderer(uint32 row)
{
	if(!macroRenderer)
		macroRenderer = GCommandManagerRenderer::make(GCommandManagerRenderer::macroRenderer(), kMacroColumns, 1);
	if(!stepRenderer)
		stepRenderer = GCommandManagerRenderer::make(GCommandManagerRenderer::macroRenderer(), kMacroStepColumns, 1);
	const TreeView::ColumnCellData* cell = getCell(row);
	return cell && cell->hasChildren ? macroRenderer : stepRenderer;
}

Rect GCommandMacroTreeContext::getColumnRect(uint32 row, int32 kind, int32 occurrence, int32 height)
{
	auto* renderer = dynamic_cast<TreeView::DefaultColumnRenderer*>(getCellRenderer(row).get());
	if(!renderer || row >= getCellCount())
		return Rect();
	const TreeView::ColumnCellData* cell = getCell(row);
	const Rect column = renderer->getColumnRect(kind, uint32(occurrence), height, cell ? cell->depth : 0);
	return Rect(column.left, 0, column.right, height);
}

} // namespace Quillmark::Macros
