/*
 * Keeps the rows of a tree as one flat list in which depth alone expresses the nesting: a row's
 * subtree is the run of deeper rows right after it. Mouse input is mapped to a column by the
 * renderer's hit test and becomes a mark, an expansion or a click event. Marking, expanding and
 * filtering rewrite flags in the rows, then tell the tree through change records and, for marks,
 * the click listeners. Replacing the rows sends no record, so the caller has to announce it.
 * Listeners may replace rows during a call, which is why row numbers are checked again afterwards.
 */
#include "gui/lists/tree/ColumnTreeContext.h"

#include "gui/lists/tree/DefaultColumnRenderer.h"
#include "ui/context/UIEvents.h"

#include <algorithm>
#include <array>
#include <clocale>
#include <cwctype>
#include <locale.h>
#include <wctype.h>
#include <memory>

namespace Quillmark::TreeView {

namespace ColumnTreeContextDetail {

// Every UTF-16 unit lowered with the C library's wide-character mapping under a C.UTF-8 locale,
// whatever the process locale is, so that letters beyond ASCII fold too. Made once.
class LowerCaseTable
{
public:
	static const LowerCaseTable& instance()
	{
		// The table lives in static storage, since its 65536 units take 128 KiB. The language
		// guarantees that it is built once even if several threads ask for it first.
		static const LowerCaseTable table;
		return table;
	}
	char16 operator()(char16 unit) const { return units[unit]; }

private:
	LowerCaseTable()
	{
		locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
		for(uint32 unit = 0; unit < units.size(); unit++)
		{
			// If the locale cannot be made, each unit maps to itself and the filter then
			// distinguishes upper and lower case.
			wint_t lowered = locale ? towlower_l(wint_t(unit), locale) : wint_t(unit);
			// Surrogates and mappings that leave the 16-bit range stay as they are.
			units[unit] = (unit >= 0xD800 && unit < 0xE000) || lowered > 0xFFFF ? char16(unit) : char16(lowered);
		}
		if(locale)
			freelocale(locale);
	}
	std::array<char16, 0x10000> units{};
};

// Searches without making a lowered copy of the text: units are folded as they are compared. The
// needle must already be lowered and must not be empty, which applyFilter ensures by handling an
// empty filter before it gets here.
bool containsFolded(const std::u16string& text, const std::u16string& loweredNeedle, const LowerCaseTable& lower)
{
	const size_t n = loweredNeedle.size();
	if(text.size() < n)
		return false;
	const char16 first = loweredNeedle[0];
	for(size_t start = 0; start + n <= text.size(); start++)
	{
		if(lower(text[start]) != first)
			continue;
		size_t i = 1;
		while(i < n && lower(text[start + i]) == loweredNeedle[i])
			i++;
		if(i == n)
			return true;
	}
	return false;
}

// The end of the row's subtree: the first row after it that is not deeper.
size_t subtreeEnd(const std::vector<ColumnCellData>& cells, size_t row)
{
	// With depths 0, 1, 2, 1, 0 the subtree of row 1 ends at 2 + 1 = 3 and that of row 0 at 4. A
	// row without children gives row + 1.
	size_t end = row + 1;
	while(end < cells.size() && cells[end].depth > cells[row].depth)
		end++;
	return end;
}

// The first row must have depth 0 and each later one may be at most one deeper than the row before
// it, while it may rise by any number of levels. Depths 0, 1, 2, 0 pass; 0, 1, 3 fail because a
// level is skipped. An empty list passes.
bool isWellFormed(const std::vector<ColumnCellData>& cells)
{
	for(size_t i = 0; i < cells.size(); i++)
	{
		// The sum is made in 64 bits, so that the largest 32-bit depth plus one does not wrap to
		// 0.
		const uint64 limit = i == 0 ? 0 : uint64(cells[i - 1].depth) + 1;
		if(cells[i].depth > limit)
			return false;
	}
	return true;
}

} // namespace ColumnTreeContextDetail

struct ColumnTreeContext::State
{
	// The row last marked by a press or a drag; a drag does not mark it a second time while the
	// pointer rests on it.
	uint32 anchorRow = 0;
	// Set by a press on a markable check column in hierarchical mode and cleared on release; while
	// it is set, moving the pointer paints marks over other rows.
	bool dragMarking = false;
	// The mark that the pressed row ended up with, which the drag then gives to the rows it
	// reaches.
	bool dragMarkValue = false;
	Model::ListenerList<IColumnCellClickListener*> clickListeners;
	// The listener and the accessor are plain pointers and not owned: whoever sets them must clear
	// them before they go.
	ITreeContextListener* listener = nullptr;
	ITreeViewAccessor* accessor = nullptr;
	std::vector<ColumnCellData> cells;
	std::shared_ptr<ICellRenderer> renderer;
	Core::ReferencePtr<IFocusHandler> focusHandler;
	Core::ReferencePtr<IKeyHandler> keyHandler;
	bool hierarchicalMarks = true;
	bool hoverTracking = false;
	bool focusTracking = false;
	bool mousePressed = false;
	int32 rowHeight = 20;
	int32 focusColumn = 0;
};

ColumnTreeContext::ColumnTreeContext() : state(std::make_unique<State>())
{
	// An expander and a text column, so that rows can be drawn before another renderer is set.
	const std::vector<Column> columns{{Column::kExpanderColumn, 20, true}, {Column::kTextColumn, 220, true}};
	state->renderer = std::make_shared<DefaultColumnRenderer>(columns, -1);
}

ColumnTreeContext::~ColumnTreeContext() = default;

// ---- ITreeContext ----

uint32 ColumnTreeContext::getCellCount()
{
	return uint32(state->cells.size());
}

const std::shared_ptr<ICellRenderer>& ColumnTreeContext::getCellRenderer(uint32)
{
	return state->renderer;
}

// The result points into the row list, so it must not be kept across a call that replaces the
// rows. A row out of range gives an empty pointer.
TypedCellPointer ColumnTreeContext::getCellData(uint32 row)
{
	if(row >= state->cells.size())
		return {};
	return {ColumnCellData::kTypeName, &state->cells[row]};
}

bool ColumnTreeContext::isCellVisible(uint32 row)
{
	return row < state->cells.size() && state->cells[row].visible;
}

int32 ColumnTreeContext::getCellIndent(uint32 row)
{
	return row < state->cells.size() ? int32(std::min<uint32>(state->cells[row].depth, INT32_MAX)) : 0;
}

int32 ColumnTreeContext::getRowHeight(uint32)
{
	return state->rowHeight;
}

int32 ColumnTreeContext::getFocusColumn()
{
	return state->focusColumn;
}

// Gives null when the renderer is of another class. Tooltips, check marks and clicks depend on its
// column layout, so they do nothing in that case.
DefaultColumnRenderer* ColumnTreeContext::columnRendererOf(uint32 row)
{
	return dynamic_cast<DefaultColumnRenderer*>(getCellRenderer(row).get());
}

std::u16string ColumnTreeContext::getToolTip(uint32 row, const Point& point, const Rect&)
{
	DefaultColumnRenderer* renderer = columnRendererOf(row);
	if(!renderer || row >= state->cells.size())
		return {};
	const ColumnCellData& cell = state->cells[row];
	const int32 height = getRowHeight(row);
	const ColumnHit hit = renderer->hitTest(point, cell.depth, height);
	// Cell entries are numbered per column type, not per column. In the second text column one
	// text column lies before the point, so the index is 1 and the tip is that of texts[1].
	const uint32 index = renderer->countColumnsOfTypeBefore(point, hit.type, height);
	if(hit.type == Column::kIconColumn && index < cell.icons.size())
		return cell.icons[index].toolTip;
	if(hit.type == Column::kTextColumn && index < cell.texts.size())
		return cell.texts[index].second;
	return {};
}

// Marks change on the press, so that a drag can carry the new value onward; the other columns act
// on release. The event is consumed and tracking kept even when no column was hit, so that the row
// goes on to receive the drag and the release.
void ColumnTreeContext::onMouseDown(uint32 row, const Rect&, UI::MouseEvent& event)
{
	if(DefaultColumnRenderer* renderer = columnRendererOf(row); renderer && row < state->cells.size())
	{
		const Point point(int32(event.position.x), int32(event.position.y));
		if(renderer->hitTest(point, state->cells[row].depth, getRowHeight(row)).type == Column::kCheckColumn)
			toggleMarkAt(row);
	}
	state->mousePressed = true;
	event.consumed = 1;
	event.keepTracking = 1;
}

void ColumnTreeContext::onMouseUp(uint32 row, const Rect&, UI::MouseEvent& event)
{
	state->mousePressed = false;
	event.keepTracking = 0;
	event.consumed = 1;
	DefaultColumnRenderer* renderer = columnRendererOf(row);
	if(!renderer || row >= state->cells.size())
		return;
	// Listeners may replace the rows or the renderer: hold it for the call.
	const std::shared_ptr<ICellRenderer> keep = getCellRenderer(row);
	const Point point(int32(event.position.x), int32(event.position.y));
	const int32 height = getRowHeight(row);
	const ColumnHit hit = renderer->hitTest(point, state->cells[row].depth, height);
	// A release that ends a mark drag sends no click. For a plain press this call changes nothing,
	// because the row is still the anchor, and the mark is not toggled twice.
	if(state->hierarchicalMarks && state->dragMarking)
	{
		state->dragMarking = false;
		dragMarkRow(row);
	}
	else
	{
		const ColumnCellData& cell = state->cells[row];
		switch(hit.type)
		{
		case Column::kIconColumn:
		case Column::kTextColumn:
		case Column::kGapColumn:
		case Column::kCustomColumn:
			sendClick({cell.id, int32(row), int32(renderer->countColumnsOfTypeBefore(point, hit.type, height)), hit.type,
			           event.clickCount, false});
			break;
		case Column::kExpanderColumn: toggleExpanded(row); break;
		case Column::kRowButtonColumn:
			sendClick({cell.id, int32(row), 0, hit.type, event.clickCount, false});
			notify(TreeContextChange::kRowChanged, row);
			break;
		default: break;
		}
	}
	// The click may have led a listener to shorten the list, so the row is tested again before the
	// focus moves to it. A negative index means that no column was hit.
	if(hit.index < 0 || row >= state->cells.size())
		return;
	if(state->focusTracking)
		moveFocusRowTo(row);
	if(renderer->isColumnFocusable(hit.index) && hit.index != state->focusColumn)
	{
		state->focusColumn = hit.index;
		notify(TreeContextChange::kScrollToRow, row);
	}
}

void ColumnTreeContext::onMouseMoved(uint32 row, const Rect&, UI::MouseEvent&)
{
	if(state->hoverTracking)
		notify(TreeContextChange::kRowHover, row, true);
}

void ColumnTreeContext::onMouseEntered(uint32 row, const Rect&, UI::MouseEvent& event)
{
	if(state->hoverTracking)
		notify(TreeContextChange::kRowHover, row, true);
	event.consumed = 1;
	event.keepTracking = 1;
}

void ColumnTreeContext::onMouseExited(uint32 row, const Rect&, UI::MouseEvent& event)
{
	// While the button is down the row stays hovered and keeps tracking, so that a drag leaving
	// the row is still followed.
	if(state->mousePressed)
	{
		event.consumed = 1;
		event.keepTracking = 1;
		return;
	}
	if(state->hoverTracking)
		notify(TreeContextChange::kRowHover, row, false);
}

// Events keep coming to the row that was pressed, with y relative to it, so the row under the
// pointer has to be searched for. Positions before the first or past the last row mark nothing.
void ColumnTreeContext::onMouseDragged(uint32 row, const Rect& rowRect, UI::MouseEvent& event)
{
	if(!state->hierarchicalMarks || !state->dragMarking)
		return;
	event.consumed = 1;
	event.keepTracking = 1;
	const double y = event.position.y;
	double top = rowRect.top;
	double bottom = rowRect.bottom;
	uint32 found = row;
	if(y < top || y >= bottom)
	{
		if(!state->accessor)
			return;
		const bool up = y < top;
		int64 next = row;
		// Walks from row to row, shifting the edges by each height. With rows 20 high and y at 45,
		// the first step covers 20 to 40 and the second 40 to 60, so the row two further down is
		// found. Rows of no height are passed over. The counter is signed so that it can step
		// below 0.
		for(;;)
		{
			next += up ? -1 : 1;
			if(next < 0 || next >= int64(state->cells.size()))
				return;
			const Rect rect = state->accessor->getRowRect(uint32(next));
			const double height = rect.getHeight();
			top += up ? -height : height;
			bottom += up ? -height : height;
			if(height > 0 && top <= y && y < bottom)
				break;
		}
		found = uint32(next);
	}
	dragMarkRow(found);
}

// Brings a row to the drag's value instead of toggling it. If the press marked row 3, dragging
// over an unmarked row 4 marks it, while a row 5 that was marked before is left as it is.
void ColumnTreeContext::dragMarkRow(uint32 row)
{
	if(row >= state->cells.size() || row == state->anchorRow || state->cells[row].marked == state->dragMarkValue)
		return;
	state->anchorRow = row;
	setCellMark(row, !state->cells[row].marked);
}

// Does what a single click on the column would do for an expander or a content column, but starts
// from a column index instead of a point. The renderer is held because a listener may replace it
// during the click.
void ColumnTreeContext::activateCell(uint32 row, int32 column)
{
	DefaultColumnRenderer* renderer = columnRendererOf(row);
	if(!renderer || row >= state->cells.size())
		return;
	const std::shared_ptr<ICellRenderer> keep = getCellRenderer(row);
	const int32 type = renderer->getColumnType(column);
	if(type == Column::kExpanderColumn)
	{
		toggleExpanded(row);
		return;
	}
	sendClick({state->cells[row].id, int32(row), int32(renderer->countColumnsOfTypeBeforeIndex(column, type)), type, 1,
	           false});
}

void ColumnTreeContext::setTreeContextListener(ITreeContextListener* listener)
{
	state->listener = listener;
}

void ColumnTreeContext::setTreeViewAccessor(ITreeViewAccessor* accessor)
{
	state->accessor = accessor;
}

ITreeContextListener* ColumnTreeContext::getTreeContextListener() const
{
	return state->listener;
}

ITreeViewAccessor* ColumnTreeContext::getTreeViewAccessor() const
{
	return state->accessor;
}

Core::ReferencePtr<IFocusHandler> ColumnTreeContext::getFocusHandler()
{
	return state->focusHandler;
}

Core::ReferencePtr<IKeyHandler> ColumnTreeContext::getKeyHandler()
{
	return state->keyHandler;
}

// ---- rows ----

bool ColumnTreeContext::setCells(const std::vector<ColumnCellData>& cells)
{
	// A refused list leaves the current rows in place.
	if(!ColumnTreeContextDetail::isWellFormed(cells))
		return false;
	state->cells = cells;
	return true;
}

bool ColumnTreeContext::setCells(std::vector<ColumnCellData>&& cells)
{
	// The check comes before the move, so on refusal the caller still has its rows intact.
	if(!ColumnTreeContextDetail::isWellFormed(cells))
		return false;
	state->cells = std::move(cells);
	return true;
}

const std::vector<ColumnCellData>& ColumnTreeContext::getCells() const
{
	return state->cells;
}

const ColumnCellData* ColumnTreeContext::getCell(uint32 row) const
{
	return row < state->cells.size() ? &state->cells[row] : nullptr;
}

// Lets the caller edit a row in place and then sends the records. A row with children has its
// expansion applied again, since the function may have changed that flag. The depth is not checked
// here, so the function must keep to the rule that setCells enforces.
void ColumnTreeContext::modifyCell(uint32 row, const std::function<void(ColumnCellData&)>& function)
{
	if(!function || row >= state->cells.size())
		return;
	function(state->cells[row]);
	if(row >= state->cells.size())
		return;
	if(state->cells[row].hasChildren)
		applyExpansion(row);
	else
		notify(TreeContextChange::kRowChanged, row);
}

const std::shared_ptr<ICellRenderer>& ColumnTreeContext::getDefaultRenderer() const
{
	return state->renderer;
}

void ColumnTreeContext::setDefaultRenderer(std::shared_ptr<ICellRenderer> renderer)
{
	state->renderer = std::move(renderer);
}

void ColumnTreeContext::setFocusHandler(IFocusHandler* handler)
{
	if(handler != state->focusHandler.get())
		state->focusHandler = Core::ReferencePtr<IFocusHandler>(handler);
}

void ColumnTreeContext::setKeyHandler(IKeyHandler* handler)
{
	if(handler != state->keyHandler.get())
		state->keyHandler = Core::ReferencePtr<IKeyHandler>(handler);
}

void ColumnTreeContext::setRowHeight(int32 height)
{
	state->rowHeight = height;
}

void ColumnTreeContext::setFocusColumn(uint32 row, int32 column)
{
	if(column < 0 || column == state->focusColumn)
		return;
	state->focusColumn = column;
	notify(TreeContextChange::kScrollToRow, row);
}

// ---- change records ----

void ColumnTreeContext::notify(int32 type, uint32 row, bool flag)
{
	if(ITreeContextListener* listener = state->listener)
		listener->onTreeContextChanged({type, int32(row), flag});
}

void ColumnTreeContext::scrollToRow(uint32 row)
{
	notify(TreeContextChange::kScrollToRow, row);
}

void ColumnTreeContext::rowChanged(uint32 row)
{
	notify(TreeContextChange::kRowChanged, row);
}

void ColumnTreeContext::rowRebuilt(uint32 row)
{
	notify(TreeContextChange::kRowRebuilt, row);
}

void ColumnTreeContext::allRowsChanged()
{
	notify(TreeContextChange::kAllRowsChanged, 0);
}

// Focus and hover are not stored here: they exist as records sent to the listener, which is why
// moving the focus first has to clear it on every row.
void ColumnTreeContext::setFocusRow(uint32 row, bool on)
{
	notify(TreeContextChange::kRowFocus, row, on);
}

void ColumnTreeContext::clearFocusRows()
{
	for(size_t row = 0; row < state->cells.size(); row++)
		notify(TreeContextChange::kRowFocus, uint32(row), false);
}

void ColumnTreeContext::setHoverRow(uint32 row, bool on)
{
	notify(TreeContextChange::kRowHover, row, on);
}

void ColumnTreeContext::moveFocusRowTo(uint32 row)
{
	clearFocusRows();
	notify(TreeContextChange::kRowFocus, row, true);
}

// If several rows share an id, the first one is found.
uint32 ColumnTreeContext::findRowById(int32 id) const
{
	for(size_t row = 0; row < state->cells.size(); row++)
		if(state->cells[row].id == id)
			return uint32(row);
	return kNoRow;
}

// ---- marks ----

void ColumnTreeContext::setHierarchicalMarks(bool on)
{
	state->hierarchicalMarks = on;
	if(on)
		makeAllMarkable();
	else
		makeParentsUnmarkable();
}

bool ColumnTreeContext::isHierarchicalMarks() const
{
	return state->hierarchicalMarks;
}

void ColumnTreeContext::makeAllMarkable()
{
	for(ColumnCellData& cell : state->cells)
		cell.markable = true;
}

void ColumnTreeContext::makeParentsUnmarkable()
{
	for(ColumnCellData& cell : state->cells)
		if(cell.hasChildren)
			cell.markable = false;
}

void ColumnTreeContext::enableHoverTracking()
{
	state->hoverTracking = true;
}

bool ColumnTreeContext::isHoverTracking() const
{
	return state->hoverTracking;
}

void ColumnTreeContext::enableFocusTracking()
{
	state->focusTracking = true;
}

bool ColumnTreeContext::isFocusTracking() const
{
	return state->focusTracking;
}

void ColumnTreeContext::sendClick(const ColumnCellClickEvent& event)
{
	state->clickListeners.forEach([&event](IColumnCellClickListener* listener) { listener->onChange(event); });
}

void ColumnTreeContext::sendMarkChange(uint32 row, bool value)
{
	// A mark change travels as a click event with -1 in place of the row and a click count of 0,
	// which sets it apart from a real click. Listeners recognise the row by its id.
	sendClick({state->cells[row].id, -1, 0, Column::kCheckColumn, 0, value});
}

// Sets a mark and, in hierarchical mode, gives the same value to the whole subtree, sending an
// event and a record for each row. With depths 0, 1, 2, 1, 0, marking row 0 also marks rows 1 to
// 3. Rows above keep their marks.
void ColumnTreeContext::setCellMark(uint32 row, bool value)
{
	if(row >= state->cells.size())
		return;
	state->cells[row].marked = value;
	sendMarkChange(row, value);
	notify(TreeContextChange::kRowChanged, row);
	if(row < state->cells.size() && state->cells[row].hasChildren && state->hierarchicalMarks)
	{
		const uint32 depth = state->cells[row].depth;
		// The size is read anew at each step because the listeners called inside the loop may
		// replace the rows.
		for(size_t i = size_t(row) + 1; i < state->cells.size() && state->cells[i].depth > depth; i++)
		{
			state->cells[i].marked = value;
			sendMarkChange(uint32(i), value);
			notify(TreeContextChange::kRowChanged, uint32(i));
		}
	}
	if(state->focusTracking)
		moveFocusRowTo(row);
}

// In hierarchical mode this toggles the row and starts a mark drag. Otherwise it works like a
// group of radio buttons: all marks are cleared, then this row is marked, so pressing a marked row
// leaves it marked. Rows that are not markable ignore the press.
void ColumnTreeContext::toggleMarkAt(uint32 row)
{
	if(row >= state->cells.size() || !state->cells[row].markable)
		return;
	if(state->hierarchicalMarks)
	{
		state->anchorRow = row;
		state->dragMarking = true;
		setCellMark(row, !state->cells[row].marked);
		// Read back after the call, since a listener may have changed the mark or removed the row.
		if(row < state->cells.size())
			state->dragMarkValue = state->cells[row].marked;
		return;
	}
	for(size_t i = 0; i < state->cells.size(); i++)
	{
		state->cells[i].marked = false;
		sendMarkChange(uint32(i), false);
		notify(TreeContextChange::kRowChanged, uint32(i));
	}
	setCellMark(row, true);
}

void ColumnTreeContext::clearCellMarks()
{
	for(size_t i = 0; i < state->cells.size(); i++)
	{
		state->cells[i].marked = false;
		sendMarkChange(uint32(i), false);
		notify(TreeContextChange::kRowChanged, uint32(i));
	}
}

void ColumnTreeContext::markAll()
{
	for(size_t i = 0; i < state->cells.size(); i++)
	{
		state->cells[i].marked = true;
		sendMarkChange(uint32(i), true);
		notify(TreeContextChange::kRowChanged, uint32(i));
	}
}

// ---- expansion and filtering ----

void ColumnTreeContext::toggleExpanded(uint32 row)
{
	if(row >= state->cells.size())
		return;
	ColumnCellData& cell = state->cells[row];
	// Any value other than 1 counts as collapsed and becomes 1.
	cell.expanded = cell.expanded == 1 ? 0 : 1;
	applyExpansion(row);
}

// Hides everything below the row. Deeper parents keep their expanded flag, so opening this row
// again brings back the shape they had; direct children without children of their own are set to
// 0, the reverse of what showing them does. The row must exist.
void ColumnTreeContext::hideSubtree(uint32 row)
{
	std::vector<ColumnCellData>& cells = state->cells;
	const uint32 depth = cells[row].depth;
	for(size_t i = size_t(row) + 1; i < cells.size() && cells[i].depth > depth; i++)
	{
		cells[i].visible = false;
		if(cells[i].depth == depth + 1 && !cells[i].hasChildren)
			cells[i].expanded = 0;
	}
}

void ColumnTreeContext::applyExpansion(uint32 row)
{
	if(row >= state->cells.size())
		return;
	if(state->cells[row].expanded == 1)
		showChildren(row);
	else
		hideSubtree(row);
	notify(TreeContextChange::kRowChanged, row);
	notify(TreeContextChange::kAllRowsChanged, 0);
}

// Works out visibility in one pass, for the whole list or for one row's subtree. In a subtree the
// direct children are shown in any case; deeper rows follow the expansion of the parents between.
void ColumnTreeContext::computeVisibility(uint32 first)
{
	std::vector<ColumnCellData>& cells = state->cells;
	// The visibility remembered for each depth where the walk went one level deeper.
	std::vector<char> remembered;
	size_t begin = 0;
	size_t end = cells.size();
	uint32 childDepth = 0;
	if(first == kNoRow)
	{
		if(cells.empty())
			return;
		cells[0].visible = true;
		remembered.push_back(1);
		begin = 1;
	}
	else
	{
		end = ColumnTreeContextDetail::subtreeEnd(cells, first);
		begin = size_t(first) + 1;
		childDepth = cells[first].depth + 1;
	}
	auto remember = [&remembered](uint32 depth, bool visible) {
		if(remembered.size() <= depth)
			remembered.resize(size_t(depth) + 1, 0);
		remembered[depth] = visible ? 1 : 0;
	};
	for(size_t i = begin; i < end; i++)
	{
		ColumnCellData& cell = cells[i];
		if(first != kNoRow && cell.depth == childDepth)
		{
			cell.visible = true;
			if(!cell.hasChildren)
				cell.expanded = 1;
			remember(cell.depth, true);
			continue;
		}
		const ColumnCellData& before = cells[i - 1];
		// Rows side by side share their visibility, and a first child is visible when its parent
		// is visible and expanded. On the way back up, the value noted at that depth applies. With
		// depths 0, 1, 2, 1 and row 1 collapsed, row 2 is hidden, and row 3 takes the value noted
		// for depth 1 and is visible.
		if(cell.depth == before.depth)
			cell.visible = before.visible;
		else if(cell.depth == before.depth + 1)
		{
			cell.visible = before.visible && before.expanded == 1;
			remember(cell.depth, cell.visible);
		}
		else
			cell.visible = cell.depth < remembered.size() && remembered[cell.depth] != 0;
	}
}

void ColumnTreeContext::showChildren(uint32 row)
{
	if(row >= state->cells.size())
		return;
	computeVisibility(row);
}

// Respects the expanded flags: rows under a collapsed parent stay hidden.
void ColumnTreeContext::showAll()
{
	computeVisibility(kNoRow);
}

// One forward pass is enough: opening a parent makes its children visible before the loop reaches
// them, so nested parents are opened in turn.
void ColumnTreeContext::expandAll()
{
	std::vector<ColumnCellData>& cells = state->cells;
	for(size_t i = 0; i < cells.size(); i++)
	{
		ColumnCellData& cell = cells[i];
		if(cell.hasChildren && cell.visible && cell.expanded == 0)
		{
			cell.expanded = 1;
			notify(TreeContextChange::kRowChanged, uint32(i));
			showChildren(uint32(i));
		}
	}
	notify(TreeContextChange::kAllRowsChanged, 0);
}

void ColumnTreeContext::collapseAll()
{
	std::vector<ColumnCellData>& cells = state->cells;
	if(cells.empty())
		return;
	for(size_t i = 0; i < cells.size(); i++)
	{
		// Hidden parents are collapsed as well, so opening a row later reveals one level and not
		// the whole former shape.
		if(cells[i].hasChildren && cells[i].expanded == 1)
		{
			cells[i].expanded = 0;
			notify(TreeContextChange::kRowChanged, uint32(i));
			hideSubtree(uint32(i));
		}
	}
	notify(TreeContextChange::kAllRowsChanged, 0);
}

void ColumnTreeContext::applyFilter(const char16* text, int64 length)
{
	using namespace ColumnTreeContextDetail;
	std::vector<ColumnCellData>& cells = state->cells;
	// An empty filter works out visibility from the expanded flags again. Parents that an earlier
	// filter collapsed therefore stay collapsed.
	if(!text || length <= 0)
	{
		showAll();
		notify(TreeContextChange::kAllRowsChanged, 0);
		return;
	}
	const LowerCaseTable& lower = LowerCaseTable::instance();
	std::u16string needle(text, size_t(length));
	for(char16& unit : needle)
		unit = lower(unit);
	for(ColumnCellData& cell : cells)
	{
		// Marked rows stay visible whatever the filter says, so that a selection does not drop out
		// of sight.
		if(cell.marked)
		{
			cell.visible = true;
			continue;
		}
		cell.visible = std::any_of(cell.texts.begin(), cell.texts.end(),
		                           [&](const auto& pair) { return containsFolded(pair.first, needle, lower); });
	}
	// Whether a row below each row is visible, from the matches alone: parents that become
	// visible below only ever lie in the subtree of a row that has such a row already.
	std::vector<char> visibleBelow(cells.size(), 0);
	std::vector<size_t> open;
	// The stack holds the chain of ancestors of the current row. A finished row passes "something
	// visible" to its parent, which is the new top. With depths 0, 1, 2, 0 and a match in row 2,
	// reaching row 3 closes 2, 1 and 0, which flags rows 1 and 0.
	auto close = [&]() {
		const size_t done = open.back();
		open.pop_back();
		if(!open.empty() && (visibleBelow[done] || cells[done].visible))
			visibleBelow[open.back()] = 1;
	};
	for(size_t i = 0; i < cells.size(); i++)
	{
		while(!open.empty() && cells[open.back()].depth >= cells[i].depth)
			close();
		open.push_back(i);
	}
	while(!open.empty())
		close();
	for(size_t i = 0; i < cells.size(); i++)
	{
		ColumnCellData& cell = cells[i];
		if(!cell.hasChildren)
			continue;
		// Parents of a match are shown so that the match can be reached. A parent that matched by
		// itself, with nothing visible below, is collapsed, since opening it would have no rows to
		// show.
		if(!cell.visible && visibleBelow[i])
			cell.visible = true;
		if(!visibleBelow[i])
			cell.expanded = 0;
	}
	notify(TreeContextChange::kAllRowsChanged, 0);
}

uint32 ColumnTreeContext::countVisibleRows() const
{
	return uint32(std::count_if(state->cells.begin(), state->cells.end(), [](const ColumnCellData& c) { return c.visible; }));
}

bool ColumnTreeContext::hasHiddenRows() const
{
	return std::any_of(state->cells.begin(), state->cells.end(), [](const ColumnCellData& c) { return !c.visible; });
}

// Looks at the whole subtree and not just at direct children; the row's own visibility does not
// count.
bool ColumnTreeContext::hasVisibleDescendant(uint32 row) const
{
	const std::vector<ColumnCellData>& cells = state->cells;
	if(row >= cells.size())
		return false;
	const size_t end = ColumnTreeContextDetail::subtreeEnd(cells, row);
	for(size_t i = size_t(row) + 1; i < end; i++)
		if(cells[i].visible)
			return true;
	return false;
}

// ---- clicks ----

bool ColumnTreeContext::addClickListener(IColumnCellClickListener* listener)
{
	// A null listener is refused before it reaches the list.
	return listener && state->clickListeners.addListener(listener);
}

bool ColumnTreeContext::removeClickListener(IColumnCellClickListener* listener)
{
	return state->clickListeners.removeListener(listener);
}

void ColumnTreeContext::allowNestedClickNotifications()
{
	state->clickListeners.setNestingPolicy(1);
}

// ---- in-place editing ----

bool ColumnTreeContext::beginTextEdit(const TextEditSession& request)
{
	// The tree view runs the edit; without an accessor none can start and the answer is false.
	return state->accessor && state->accessor->beginTextEditSession(request);
}

void ColumnTreeContext::endTextEdit()
{
	if(state->accessor)
		state->accessor->endTextEditSession();
}

} // namespace Quillmark::TreeView
