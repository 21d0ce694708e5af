/*
 * Turns the manager's categories and commands into a flat list of rows and a matching list of
 * cells, in which one index addresses both. The constructor collects the rows first, then builds
 * the cells from them, then collapses the tree. Each category row is directly followed by the rows
 * of its commands, and the search for a command's category relies on that order. Filters change
 * the visibility of cells and leave the rows in place, so the selection, kept as a row index,
 * stays valid. Renderers are made on first use and shared by all rows of the same sort.
 */
#include "gui/commands/keycommandsdialog/GCommandEditTreeContext.h"

#include "gui/commands/GCommandManager.h"
#include "gui/commands/keycommandsdialog/GCommandEditControllerDetail.h"
#include "gui/commands/keycommandsdialog/GCommandManagerRenderer.h"

#include <algorithm>

namespace Quillmark {

namespace GCommandEditTreeDetail {

using TreeView::Column;

using GCommandEditDetail::translated;
using GCommandEditDetail::wide;

// Strictly less, as std::sort demands: equal titles must give false both ways round. The order
// among equal titles is left open, since std::sort is not stable.
bool titleBefore(const String& a, const String& b)
{
	return a.compare(b) < 0;
}

// The keys the manager holds for the command now, in the manager's order, in contrast to
// command.getKeys(), the keys it was registered with. Reset and the customized filter rest on
// comparing the two.
std::vector<UKeyCode> currentKeys(GCommandManager& manager, const GCommand& command)
{
	std::vector<GKeyCommand*> found;
	manager.collectKeys(command.getCategory().text8(), command.getName().text8(), found);
	std::vector<UKeyCode> keys;
	for(GKeyCommand* keyCommand : found)
		keys.push_back(keyCommand->getKey());
	return keys;
}

// Two keys give "first; second"; no keys give an empty text.
std::u16string keyText(const std::vector<UKeyCode>& keys)
{
	std::u16string text;
	for(const UKeyCode& key : keys)
	{
		if(!text.empty())
			text += u"; ";
		text += wide(key.makeDisplayString(true));
	}
	return text;
}

} // namespace GCommandEditTreeDetail

using GCommandEditTreeDetail::Column;

const std::vector<Column> GCommandEditTreeContext::kCategoryColumns = {{Column::kExpanderColumn, 20, true},
                                                                       {Column::kTextColumn, 455, true}};
// The check column in front moves the text column from index 1 to index 2; getCellRenderer passes
// a number that follows this shift.
const std::vector<Column> GCommandEditTreeContext::kCategoryColumnsWithCheckBox = {
    {Column::kCheckColumn, 20, false}, {Column::kExpanderColumn, 20, true}, {Column::kTextColumn, 445, true}};
// The two text columns match the title and the keys that buildCells stores, and the three icon
// columns leave room for the actions of setRowActions.
const std::vector<Column> GCommandEditTreeContext::kCommandColumns = {
    {Column::kGapColumn, 20, true},  {Column::kTextColumn, 150, true}, {Column::kTextColumn, 200, true},
    {Column::kIconColumn, 30, true}, {Column::kIconColumn, 30, true},  {Column::kIconColumn, 30, true},
    {Column::kGapColumn, 25, true}};
const std::vector<Column> GCommandEditTreeContext::kCommandColumnsWithCheckBox = {
    {Column::kCheckColumn, 20, false}, {Column::kGapColumn, 20, true},  {Column::kTextColumn, 30, true},
    {Column::kTextColumn, 200, true},  {Column::kIconColumn, 30, true}, {Column::kIconColumn, 30, true},
    {Column::kIconColumn, 30, true},   {Column::kGapColumn, 25, true}};

GCommandEditTreeContext::GCommandEditTreeContext(GCommandManager* manager) : manager(manager)
{
	collectRows();
	// Without a manager there are no rows, so the value passed in that case makes no difference.
	buildCells(!manager || (manager->getFlags() & GCommandManager::kNoRowActions) == 0);
	collapseAll();
	setHierarchicalMarks(false);
}

// Sets the row order the rest of the class depends on. Ids are counted along with the rows, so an
// id equals its row index: categories with two commands and one command give 0 with 1 and 2, then
// 3 with 4.
void GCommandEditTreeContext::collectRows()
{
	if(!manager)
		return;
	std::vector<GCommandCategory*> categories = manager->getCategories();
	// Sorts a local vector of pointers; the manager's own order is not touched, and the same holds
	// for the commands below.
	std::sort(categories.begin(), categories.end(), [](GCommandCategory* a, GCommandCategory* b) {
		return GCommandEditTreeDetail::titleBefore(a->getTitle(), b->getTitle());
	});
	const bool onlyAssigned = (GCommandManager::instance().getFlags() & GCommandManager::kOnlyAssigned) != 0;
	int32 nextId = 0;
	for(GCommandCategory* category : categories)
	{
		std::vector<GCommand*> passing;
		for(GCommand* command : category->getCommands())
			if(!onlyAssigned || manager->hasKeyCommand(command->getCategory().text8(), command->getName().text8()))
				passing.push_back(command);
		// A category with no command left gets no row, so the tree shows no empty headings.
		if(passing.empty())
			continue;
		rows.push_back({IPtr<CmObject>(category), nextId++});
		std::sort(passing.begin(), passing.end(), [](GCommand* a, GCommand* b) {
			return GCommandEditTreeDetail::titleBefore(a->getTitle(), b->getTitle());
		});
		for(GCommand* command : passing)
			rows.push_back({IPtr<CmObject>(command), nextId++});
	}
}

// Makes one cell per row in the same order; skipping a row here would break the shared index.
void GCommandEditTreeContext::buildCells(bool withActions)
{
	using namespace GCommandEditTreeDetail;
	std::vector<TreeView::ColumnCellData> cells;
	cells.reserve(rows.size());
	for(const Row& row : rows)
	{
		TreeView::ColumnCellData cell;
		cell.id = row.id;
		cell.color = UColor(0xFF000000u);
		const std::u16string text = getRowText(row.object).value_or(std::u16string());
		if(auto* command = castTo<GCommand>(row.object.get()))
		{
			// The manager can be dereferenced because collectRows adds no rows without one.
			const std::vector<UKeyCode> keys = currentKeys(*manager, *command);
			const std::u16string keys16 = keyText(keys);
			cell.depth = 1;
			cell.texts = {{text, text}, {keys16, keys16}};
			if(withActions)
			{
				const std::vector<UKeyCode>& registered = command->getKeys();
				// With no registered keys, reset is offered as soon as a key is assigned.
				// Otherwise the first keys decide: registered A and current A gives false, while
				// current B or no key at all gives true.
				bool canReset = !keys.empty();
				if(!registered.empty())
					canReset = keys.empty() || keys.front() != registered.front();
				setRowActions(cell, !keys.empty(), canReset);
			}
		}
		else
		{
			// Also the mark by which getCellRenderer tells category rows from command rows.
			cell.hasChildren = true;
			cell.texts = {{text, text}};
		}
		cells.push_back(std::move(cell));
	}
	setCells(std::move(cells));
}

// Prefers a display name looked up by key and falls back to the object's own title.
std::optional<std::u16string> GCommandEditTreeContext::getRowText(CmObject* object)
{
	using GCommandEditTreeDetail::wide;
	if(auto* command = castTo<GCommand>(object))
	{
		// The key is category and title joined without a separator: "File" and "Open" give
		// "FileOpen". It is built on a copy, so the append leaves the command's category as it is.
		String key(command->getCategory());
		key.append(command->getTitle());
		if(const char16* shown = getDisplayName(key))
			return std::u16string(shown);
		return wide(command->getTitle());
	}
	if(auto* category = castTo<GCommandCategory>(object))
	{
		if(const char16* shown = getDisplayName(category->getTitle()))
			return std::u16string(shown);
		return wide(category->getTitle());
	}
	return std::nullopt;
}

void GCommandEditTreeContext::setRowActions(TreeView::ColumnCellData& cell, bool hasKeys, bool canReset) const
{
	using GCommandEditTreeDetail::translated;
	// Emptied first so that a cell can be given its actions again after its keys change, without
	// the old icons staying in front.
	cell.icons.clear();
	cell.extras.clear();
	// Each action is an icon and, in the extras, its tool tip with whether it is enabled.
	auto add = [&cell](const char8* icon, const std::u16string& tip, bool enabled) {
		// Both lists grow together, so an action has the same index in icons and extras.
		cell.icons.push_back({icon, tip});
		cell.extras.push_back({enabled ? 1 : 0, tip, 0});
	};
	add("trashcanIcon", translated(u"Remove Key Command"), hasKeys);
	add("undoIcon", translated(u"Reset Key Command"), canReset);
	// The third action exists only under this flag and is enabled only if the command has a key to
	// add to.
	if(manager && (manager->getFlags() & GCommandManager::kAdditionalKeysOption) != 0)
		add("plusIcon", translated(u"Assign Additional Key"), hasKeys);
}

// Compares current with registered keys. No current keys gives false, even if registered ones were
// removed; keys without registered ones, or a different number, give true. With equal numbers a
// single shared key is enough for false: registered A and B against C and D is customized, against
// A and C it is not.
bool GCommandEditTreeContext::isCustomized(GCommandManager& manager, GCommand& command)
{
	const std::vector<UKeyCode> keys = GCommandEditTreeDetail::currentKeys(manager, command);
	if(keys.empty())
		return false;
	const std::vector<UKeyCode>& registered = command.getKeys();
	if(registered.empty() || registered.size() != keys.size())
		return true;
	for(const UKeyCode& key : keys)
		for(const UKeyCode& original : registered)
			if(key == original)
				return false;
	return true;
}

// ---- selection ----

void GCommandEditTreeContext::setSelectedRow(uint32 row, bool reveal, bool keepMarks)
{
	// A refused row leaves the earlier selection standing.
	if(row == kNoRow || row >= getCellCount())
		return;
	// Stored before the category is expanded, because expandSelectedCategory starts from this
	// index.
	selectedRow = int32(row);
	if(reveal)
	{
		// Expanding comes before scrolling, as a row in a collapsed category has no place to
		// scroll to. On this path keepMarks has no say; without reveal it decides whether the cell
		// is marked at all.
		setCellMark(row, true);
		expandSelectedCategory();
		scrollToRow(row);
	}
	else if(!keepMarks)
		modifyCell(row, [](TreeView::ColumnCellData& cell) { cell.marked = true; });
}

void GCommandEditTreeContext::selectCommand(const GCommand& command)
{
	// Looks the command up by category and name, so the object passed in need not be the one the
	// row holds.
	const uint32 row = findCommandRow(command.getCategory(), command.getName());
	if(row == kNoRow || row >= getCellCount())
		return;
	selectedRow = int32(row);
	setCellMark(row, true);
	expandSelectedCategory();
	scrollToRow(row);
}

uint32 GCommandEditTreeContext::findCommandRow(const String& category, const String& name) const
{
	for(size_t index = 0; index < rows.size(); ++index)
		if(auto* command = castTo<GCommand>(rows[index].object.get()))
			if(command->getCategory().compare(category) == 0 && command->getName().compare(name) == 0)
				return uint32(index);
	return kNoRow;
}

// Compares identity, not names, and so finds category rows as well, unlike findCommandRow.
uint32 GCommandEditTreeContext::findRow(const CmObject* object) const
{
	for(size_t index = 0; index < rows.size(); ++index)
		if(rows[index].object.get() == object)
			return uint32(index);
	return kNoRow;
}

// Null both when nothing is selected and when the selected row is a category.
GCommand* GCommandEditTreeContext::getSelectedCommand() const
{
	return selectedRow < 0 ? nullptr : getCommandAt(uint32(selectedRow));
}

GCommand* GCommandEditTreeContext::getCommandAt(uint32 row) const
{
	return row < rows.size() ? castTo<GCommand>(rows[row].object.get()) : nullptr;
}

void GCommandEditTreeContext::expandSelectedCategory()
{
	GCommand* selected = getSelectedCommand();
	if(!selected)
		return;
	uint32 category = kNoRow;
	for(size_t index = 0; index < rows.size(); ++index)
	{
		// Remembers the latest category passed; when the selected command turns up, that is its
		// owner, thanks to the row order.
		if(castTo<GCommandCategory>(rows[index].object.get()))
			category = uint32(index);
		else if(rows[index].object.get() == selected)
		{
			// The call toggles, so it is made for a collapsed category only; an open one would be
			// closed by it.
			const TreeView::ColumnCellData* cell = category == kNoRow ? nullptr : getCell(category);
			if(cell && cell->expanded == 0)
				toggleExpanded(category);
			return;
		}
	}
}

// ---- filters ----

template <class Test>
void GCommandEditTreeContext::applyCommandFilter(Test passes)
{
	// Goes over all rows and decides each anew, so one filter replaces the visibility left by the
	// one before.
	uint32 lastCategory = kNoRow;
	for(size_t index = 0; index < rows.size(); ++index)
	{
		CmObject* object = rows[index].object.get();
		bool shown = false;
		bool category = false;
		if(auto* command = castTo<GCommand>(object))
			shown = passes(*command);
		else if(auto* owner = castTo<GCommandCategory>(object))
		{
			category = true;
			lastCategory = uint32(index);
			// The whole category counts, also the commands the tree leaves out.
			for(GCommand* member : owner->getCommands())
				if(passes(*member))
				{
					shown = true;
					break;
				}
		}
		// A shown category is opened too, so that its matching commands are in view; a hidden one
		// keeps its expanded state.
		modifyCell(uint32(index), [shown, category](TreeView::ColumnCellData& cell) {
			cell.visible = shown;
			if(category && shown)
				cell.expanded = 1;
		});
	}
	// Called once, after all cells are changed, with the last category row met, or kNoRow if the
	// tree has none.
	rowRebuilt(lastCategory);
}

void GCommandEditTreeContext::showAllCommands()
{
	showAll();
	allRowsChanged();
}

void GCommandEditTreeContext::showUsedCommands()
{
	applyCommandFilter([this](GCommand& command) {
		return manager->hasKeyCommand(command.getCategory().text8(), command.getName().text8());
	});
}

void GCommandEditTreeContext::showUnusedCommands()
{
	// The exact opposite of the used filter for a command, but not for a category: one holding
	// both sorts of commands is shown by either filter.
	applyCommandFilter([this](GCommand& command) {
		return !manager->hasKeyCommand(command.getCategory().text8(), command.getName().text8());
	});
}

void GCommandEditTreeContext::showCustomizedCommands()
{
	// Commands without any key stay hidden here, including those whose registered keys were
	// removed.
	applyCommandFilter([this](GCommand& command) { return isCustomized(*manager, command); });
}

// ---- renderers ----

const std::shared_ptr<TreeView::ICellRenderer>& GCommandEditTreeContext::getCellRenderer(uint32 row)
{
	// Made at the first call rather than in the constructor, so withCheckBoxes can still be set
	// after construction. Both renderers are then kept: changing the flag later no longer changes
	// the layout.
	if(!categoryRenderer)
		categoryRenderer = GCommandManagerRenderer::make(GCommandManagerRenderer::commandRenderer(),
		                                                 withCheckBoxes ? kCategoryColumnsWithCheckBox : kCategoryColumns,
		                                                 withCheckBoxes ? 2 : 1);
	if(!commandRenderer)
		commandRenderer = GCommandManagerRenderer::make(GCommandManagerRenderer::commandRenderer(),
		                                                withCheckBoxes ? kCommandColumnsWithCheckBox : kCommandColumns,
		                                                withCheckBoxes ? 2 : 1);
	const TreeView::ColumnCellData* cell = getCell(row);
	return cell && cell->hasChildren ? categoryRenderer : commandRenderer;
}

Rect GCommandEditTreeContext::getColumnRect(uint32 row, int32 kind, int32 occurrence, int32 height)
{
	// The column geometry belongs to DefaultColumnRenderer; any other renderer, or a row beyond
	// the cells, gives an empty rectangle.
	auto* renderer = dynamic_cast<TreeView::DefaultColumnRenderer*>(getCellRenderer(row).get());
	if(!renderer || row >= getCellCount())
		return Rect();
	const TreeView::ColumnCellData* cell = getCell(row);
	const Rect column = renderer->getColumnRect(kind, uint32(occurrence), height, cell ? cell->depth : 0);
	// Takes just the horizontal extent from the renderer; top and bottom are relative to the row,
	// from 0 to its height.
	return Rect(column.left, 0, column.right, height);
}

} // namespace Quillmark
