// The matrix client's input: presses and drag selection, hover, keys, focus navigation, the
// window confirmation of dialog lists, and drops.

#include "gui/lists/UMatrixClient.h"

#include "base/Saturate.h"
#include "base/values/IntValue.h"
#include "gui/app/UController.h"
#include "gui/commands/GCommandManager.h"
#include "gui/lists/UColumnList.h"
#include "gui/lists/UMatrixDef.h"
#include "gui/lists/UMatrixView.h"
#include "gui/menus/UKeyCode.h"
#include "gui/window/GuardedPtr.h"
#include "gui/window/UWindow.h"

#include <algorithm>

namespace Quillmark {

namespace UMatrixClientInputDetail {

// Virtual keys.
constexpr uint8 kTabKey = 2;
constexpr uint8 kReturnKey = 4;
constexpr uint8 kEscapeKey = 6;
constexpr uint8 kSpaceKey = 7;
constexpr uint8 kEndKey = 9;
constexpr uint8 kHomeKey = 10;
constexpr uint8 kLeftKey = 11;
constexpr uint8 kUpKey = 12;
constexpr uint8 kRightKey = 13;
constexpr uint8 kDownKey = 14;
constexpr uint8 kPageUpKey = 15;
constexpr uint8 kPageDownKey = 16;
constexpr uint8 kEnterKey = 19;

// The press button code that counts like a held-back press.
constexpr uint32 kSecondaryButtons = 4;
constexpr int32 kAutoScrollPause = 100;

} // namespace UMatrixClientInputDetail

// ---- shared pieces ----

int32 UMatrixClient::pageRows() const
{
	// The client is as tall as all its rows, so a page is measured by the parent that shows it. A
	// parent 210 high with rows of 20 gives 10 whole rows. The lower limits of 1 keep the division
	// valid and make a page at least one row.
	const int32 height = owner ? std::max(owner->getRowHeight(), 1) : 1;
	const UView* parent = getParent();
	const int32 visible = parent ? parent->getHeight() : getHeight();
	return std::max(visible / height, 1);
}

int32 UMatrixClient::topRow() const
{
	if(!owner)
		return 0;
	// Scrolling moves the client up within its parent, so its negated top is the first visible y:
	// a top of -60 with rows of 20 gives row 3. A negative result is raised to 0.
	return std::max(owner->getRowAt(-int64(getFrameRect().top)), 0);
}

void UMatrixClient::confirmWindow(int32 value)
{
	UWindow* window = getWindow();
	if(!window)
		return;
	IPtr<UWindow> keep(window);
	if(window->isTypeOf("UModalDialog"))
	{
		// The dialog's own OK (1) or Cancel (-1) path, as its standard buttons take it.
		IPtr<Binding::IntValue> change = owned(new Binding::IntValue(0, 1));
		change->setTag(value);
		change->setValue(1);
		window->update(static_cast<CmObject*>(change.get()), 1);
	}
	else if(window->isTypeOf("UPopupWindow") && value == 1)
		window->closeDeferred();
}

void UMatrixClient::selectRange(int32 from, int32 to)
{
	const int32 low = std::min(from, to), high = std::max(from, to);
	std::vector<int32> outside;
	for(int32 row = 0; row < rowCount(); row++)
	{
		const bool inside = row >= low && row <= high;
		const bool selected = owner->isRowSelected(row);
		if(inside && !selected)
			owner->selectRow(row);
		else if(!inside && selected)
			outside.push_back(row);
	}
	// Rows outside the range are deselected only after those inside are selected, so a range
	// within the list does not pass through an empty selection. Rows already in the right state
	// get no call.
	for(int32 row : outside)
		owner->deselectRow(row);
}

// ---- the mouse ----

bool UMatrixClient::onMouseDown(const Point& where)
{
	using namespace UMatrixClientInputDetail;
	if(UView::onMouseDown(where))
		return true;
	UMatrixDef* def = definition();
	if(!owner || !def)
		return false;
	// Closing the editor, tracking a drag and calling the definition can all run other code, so
	// the client, its view and the definition are held until the press is finished.
	IPtr<UMatrixClient> keep(this);
	IPtr<UMatrixView> keepOwner(owner);
	IPtr<UMatrixDef> keepDefinition(def);
	if(def->onMouseDown(where) || !owner->isVisible())
		return true;

	UController& controller = UController::instance();
	int32 column = -1, row = -1;
	Rect cell;
	if(!findCell(where, column, row, cell))
	{
		// A press beside the cells closes the editor and is reported to the definition with row
		// -1. If the definition does not handle it, a kHoldBackPress list clears its selection,
		// unless kNeverEmpty forbids that.
		removeEditControl();
		def->cellPressed(-1, -1, false);
		const bool handled = def->cellClicked(cell, column, -1, UMatrixDef::kMouseClick);
		if(!handled && styled(UMatrixView::kHoldBackPress) && !styled(UMatrixView::kNeverEmpty))
			owner->deselectAll();
		// The client is the last to see a press on the list: one left unconsumed would be
		// handed to it again by the ancestors and select or toggle twice.
		return true;
	}
	def->cellPressed(row, column, true);
	removeEditControl();
	// Read before the rules below change the selection, because the click at the end depends on
	// whether the row was already selected when the button went down.
	const bool wasSelected = owner->isRowSelected(row);
	const int32 selectionColumn = owner->getSelectionColumn();
	const bool rowSelection = styled(UMatrixView::kSelectable) && (selectionColumn == -1 || selectionColumn == column);
	const uint32 modifiers = controller.getModifiers();
	const bool plain = (modifiers & (UKeyCode::kShift | UKeyCode::kCommand)) == 0;
	bool clickPass = false;
	bool heldBack = false;
	bool skipCellFocus = false;

	if(rowSelection)
	{
		bool rules = true;
		const bool replaces = styled(UMatrixView::kPressReplaces) && plain;
		if(wasSelected && (styled(UMatrixView::kHoldBackPress) || controller.getMouseDownButtons() == kSecondaryButtons))
		{
			// A held-back press keeps a multiple selection for the time being. With rows 2, 3 and
			// 4 selected, pressing 3 leaves all three selected; they are reduced to row 3 only
			// after the button is up and the definition has not handled the click.
			heldBack = styled(UMatrixView::kPressReplaces | UMatrixView::kHoldBackPress) && owner->countSelectedRows() > 1;
			if(replaces)
			{
				clickPass = true;
				rules = false;
				skipCellFocus = true;
			}
		}
		else if(replaces)
		{
			owner->deselectAll();
			owner->selectRow(row);
			clickPass = true;
			rules = false;
		}
		int32 endRow = row;
		// The branches exclude each other in this order: toggling wins over pattern copy, pattern
		// copy over Command, and a drag is tracked only when none of them applies.
		if(rules)
		{
			if(styled(UMatrixView::kToggleSelection))
			{
				if(owner->isRowSelected(row))
					owner->deselectRow(row);
				else
				{
					if(styled(UMatrixView::kSingleSelection) ||
					   (styled(UMatrixView::kToggleReplaces) && !(modifiers & UKeyCode::kCommand)))
						owner->deselectAll();
					owner->selectRow(row);
				}
			}
			else if((modifiers & UKeyCode::kOption) && (modifiers & UKeyCode::kShift) && styled(UMatrixView::kPatternCopy) &&
			        !styled(UMatrixView::kSingleSelection) && owner->getFirstSelectedRow() >= 0 && !owner->isRowSelected(row))
			{
				int32 low = owner->getFirstSelectedRow(), high = low;
				for(int32 r = rowCount() - 1; r >= low; r--)
					if(owner->isRowSelected(r))
					{
						high = r;
						break;
					}
				// The distances are collected before anything is selected, so new rows do not feed
				// back into the pattern. Selected rows 2, 4 and 5 give the offsets 0, 2 and 3; a
				// press on row 10 adds rows 10, 12 and 13. Offsets that lead past the last row are
				// dropped.
				std::vector<int32> pattern;
				for(int32 r = low; r <= high; r++)
					if(owner->isRowSelected(r))
						pattern.push_back(r - low);
				for(int32 offset : pattern)
					if(int64(row) + offset < rowCount())
						owner->selectRow(row + offset);
			}
			else if(modifiers & UKeyCode::kCommand)
			{
				if(!owner->isRowSelected(row))
				{
					if(styled(UMatrixView::kSingleSelection))
						owner->deselectAll();
					owner->selectRow(row);
				}
				else if(!(styled(UMatrixView::kNeverEmpty) && owner->countSelectedRows() == 1))
					owner->deselectRow(row);
			}
			else
				endRow = trackSelection(row, heldBack, modifiers);
			clickPass = plain;
		}
		// A drag that ended on another row is not a click, and neither is a press with Shift or
		// Command. Tracking serves events, so the owner may be gone by now.
		if(!owner || endRow != row || !clickPass)
			return true;
	}

	// Where the press does not select rows, it moves the cell focus instead. The definition may
	// refuse the cell; the press then ends without a click.
	if(!rowSelection && !skipCellFocus && styled(UMatrixView::kCellFocus) && !(column == focusColumn && row == focusRow))
	{
		if(!def->canFocusCell(column, row))
			return true;
		const int32 old = focusRow;
		focusColumn = column;
		focusRow = row;
		invalidateRow(old);
		invalidateRow(row);
	}

	if(styled(UMatrixView::kDialogList))
		if(UWindow* window = getWindow(); window && window->getClickCount() == 2 &&
		                                  (window->isTypeOf("UModalDialog") || window->isTypeOf("UPopupWindow")))
		{
			confirmWindow(1);
			return true;
		}

	if(focusColumn != column)
	{
		focusColumn = column;
		invalidateRow(row);
	}
	focusRow = row;
	// Under kClickSelectedOnly the first press on a row only selects it and a later one reaches
	// the definition as a click; kClickColumnZero exempts column 0. wasSelected is the state
	// before this press.
	if(wasSelected || !styled(UMatrixView::kClickSelectedOnly) || (styled(UMatrixView::kClickColumnZero) && column == 0))
	{
		UView* before = editControl;
		const bool handled = def->cellClicked(cell, column, row, UMatrixDef::kMouseClick);
		if(!handled)
		{
			// The reduction postponed by a held-back press: the click was not used, so only the
			// pressed row stays selected.
			if(heldBack && owner)
			{
				owner->deselectAll();
				owner->selectRow(row);
			}
		}
		else if(editControl && editControl != before)
		{
			// The new editor takes the press (and the mouse) as if it had been there.
			IPtr<UView> editor(editControl);
			if(UWindow* window = getWindow())
				window->setMouseCaptureView(editor);
			Point inEditor = where;
			localToWindow(inEditor);
			editor->windowToLocal(inEditor);
			editor->onMouseDown(inEditor);
		}
		return true;
	}
	return true;
}

int32 UMatrixClient::trackSelection(int32 row, bool heldBack, uint32 modifiers)
{
	using namespace UMatrixClientInputDetail;
	UController& controller = UController::instance();
	// Events are served until the button goes up: they may destroy the client, its view or the
	// definition, so the loop keeps them and ends once the client has left its window.
	IPtr<UMatrixClient> keep(this);
	IPtr<UMatrixView> list(owner);
	IPtr<UMatrixDef> keepDefinition(definition());
	GuardedPtr<UWindow> window(getWindow());
	// Each way out of the loop below leads to the call that resets this flag; a return from inside
	// the loop would leave the view in tracking mode.
	list->setTrackingSelection(true);

	const bool single = styled(UMatrixView::kSingleSelection);
	const bool shift = (modifiers & UKeyCode::kShift) != 0;
	std::vector<int32> keptRows;
	int32 anchor = anchorRow;
	if(single)
	{
		if(!list->isRowSelected(row))
		{
			list->deselectAll();
			list->selectRow(row);
		}
	}
	else if(shift && anchor >= 0)
	{
		// Rows of the range that were selected before the press are remembered, so that shrinking
		// the range during the drag does not deselect them.
		const int32 low = std::min(anchor, row), high = std::max(anchor, row);
		for(int32 r = low; r <= high; r++)
			if(list->isRowSelected(r))
				keptRows.push_back(r);
		selectRange(anchor, row);
		anchorRow = anchor;
	}
	else
	{
		if(!heldBack)
		{
			list->deselectAll();
			list->selectRow(row);
		}
		anchor = anchorRow >= 0 ? anchorRow : row;
	}
	auto kept = [&keptRows](int32 r) { return std::find(keptRows.begin(), keptRows.end(), r) != keptRows.end(); };

	int32 current = row;
	while(controller.getMouseButtons() != 0 && controller.processEventOrMessages())
	{
		// An event may have closed the window or moved the client to another window or owner.
		if(!window || getWindow() != window.get() || !isAttached() || getOwner() != list.get())
			break;
		Point mouse;
		if(!getMouseLocation(mouse))
			continue;
		int32 column = -1, next = -1;
		Rect cell;
		if(!findCell(mouse, column, next, cell) || next == current)
			continue;
		const int32 before = list->getVScrollPosition();
		list->scrollCellIntoView(-1, next);
		if(list->getVScrollPosition() != before)
			controller.sleep(kAutoScrollPause);
		if(single)
		{
			list->deselectRow(current);
			list->selectRow(next);
		}
		else
		{
			// Only the difference between the old and the new range is touched. With anchor 5 and
			// current row 8, moving to 3 deselects 6, 7 and 8, apart from kept rows, and selects 3
			// and 4. The anchor lies in both ranges and stays as it is.
			const int32 oldLow = std::min(anchor, current), oldHigh = std::max(anchor, current);
			const int32 newLow = std::min(anchor, next), newHigh = std::max(anchor, next);
			for(int32 r = oldLow; r <= oldHigh; r++)
				if((r < newLow || r > newHigh) && !kept(r))
					list->deselectRow(r);
			for(int32 r = newLow; r <= newHigh; r++)
				if((r < oldLow || r > oldHigh) && !list->isRowSelected(r))
					list->selectRow(r);
		}
		current = next;
	}
	list->setTrackingSelection(false);
	// The last row reached: onMouseDown() takes any row but the pressed one as a drag. A drag that
	// comes back to its first row therefore still counts as a click.
	return current;
}

// The definition is told -2, -2 when the pointer enters the list and -1, -1 when it leaves;
// neither can be a cell.
bool UMatrixClient::onMouseEnter(const Point&)
{
	if(owner && owner->isVisible())
		if(UMatrixDef* def = definition())
			def->mouseOverCell(-2, -2);
	return true;
}

bool UMatrixClient::onMouseExit(const Point&)
{
	if(owner && owner->isVisible())
		if(UMatrixDef* def = definition())
			def->mouseOverCell(-1, -1);
	return true;
}

bool UMatrixClient::onMouseMoved(const Point& where)
{
	if(!owner || !owner->isVisible())
		return true;
	int32 column = -1, row = -1;
	Rect cell;
	if(!findCell(where, column, row, cell))
		return false;
	if(UMatrixDef* def = definition())
		def->mouseOverCell(column, row);
	return true;
}

bool UMatrixClient::handleCellMouseEvent(UI::MouseEvent& event)
{
	UMatrixDef* def = definition();
	if(!def)
		return false;
	int32 column = -1, row = -1;
	Rect cell;
	// An event outside the cells still goes to the definition, as -1, -1. The reset is needed
	// because findCell() leaves 0, 0 on a miss, which would name a real cell.
	if(!findCell(Point(int32(event.position.x), int32(event.position.y)), column, row, cell))
		column = row = -1;
	if(!def->mouseEventInCell(column, row, event))
		return false;
	event.consumed = 1;
	return true;
}

// ---- keys ----

bool UMatrixClient::onKeyDown(const UKeyCode& key)
{
	using namespace UMatrixClientInputDetail;
	IPtr<UMatrixClient> keep(this);
	IPtr<UMatrixView> keepOwner(owner);
	UMatrixDef* def = definition();
	IPtr<UMatrixDef> keepDefinition(def);
	if(def && def->onKeyDown(key))
		return true;
	if(keySelector && keySelector->handleKey(key) == 1)
		return true;
	const uint8 virtualKey = key.virtualKey;
	const uint8 modifiers = key.modifiers;

	if(virtualKey == kReturnKey || virtualKey == kEnterKey)
	{
		if(styled(UMatrixView::kDialogList))
		{
			confirmWindow(1);
			return true;
		}
		if(styled(UMatrixView::kCellFocus))
			return GCommandManager::instance().handleKey(key) || activateFocusCell();
		return false;
	}
	if(virtualKey == kEscapeKey && styled(UMatrixView::kDialogList))
	{
		confirmWindow(-1);
		return true;
	}
	// The modifiers must match exactly, so Command with Shift does not toggle. In a list without
	// kToggleSelection toggleFocusRow() answers false and the key goes on to the owner.
	if(virtualKey == kSpaceKey && modifiers == UKeyCode::kCommand && toggleFocusRow())
		return true;
	if(virtualKey != kEscapeKey && virtualKey != kSpaceKey && (modifiers == 0 || modifiers == UKeyCode::kShift))
	{
		const bool horizontal = virtualKey == kLeftKey || virtualKey == kRightKey;
		const bool navigation = virtualKey == kTabKey || virtualKey == kEndKey || virtualKey == kHomeKey || virtualKey == kUpKey ||
		                        virtualKey == kDownKey || virtualKey == kPageUpKey || virtualKey == kPageDownKey ||
		                        (horizontal && !editing);
		if(navigation || (editing && horizontal))
		{
			// An empty list swallows navigation keys, except Tab and the horizontal keys that its
			// styles assign to the framework, so the focus can still leave it.
			if(rowCount() == 0)
			{
				if(virtualKey == kTabKey || (virtualKey == kRightKey && styled(UMatrixView::kRightToFramework)) ||
				   (virtualKey == kLeftKey && styled(UMatrixView::kLeftToFramework)))
					return false;
				return true;
			}
			if(editing)
			{
				// While editing, only Tab is acted on here: it moves the edit one cell on, or back
				// with Shift. The result is ignored, so Tab is consumed even in the last cell,
				// where there is nowhere to go.
				if(virtualKey != kTabKey)
					return false;
				performFocusAction(modifiers == UKeyCode::kShift ? kLeft : kRight, 1);
				return true;
			}
			// Left unconsumed although the list does navigate: in these modes the movement is
			// carried out by performFocusAction().
			if((styled(UMatrixView::kSelectable) && !styled(UMatrixView::kToggleSelection)) || styled(UMatrixView::kCellFocus))
				return false;
		}
	}
	return owner ? owner->onKeyDown(key) : false;
}

bool UMatrixClient::onKeyUp(const UKeyCode& key)
{
	return owner ? owner->onKeyUp(key) : UView::onKeyUp(key);
}

bool UMatrixClient::activateFocusCell()
{
	UMatrixDef* def = definition();
	if(!def || focusRow < 0 || focusRow >= rowCount() || focusColumn < 0)
		return false;
	Rect cell = cellRectOf(focusColumn, focusRow);
	cell.right = std::min(cell.right, owner->getVisibleWidth());
	return def->cellClicked(cell, focusColumn, focusRow, UMatrixDef::kFocusActivated);
}

bool UMatrixClient::toggleFocusRow()
{
	if(!styled(UMatrixView::kToggleSelection) || !owner)
		return false;
	clampFocusRow();
	// Clamping gives a toggling list with rows a valid focus row, so a negative one means that the
	// list is empty. The request still counts as handled.
	if(focusRow < 0)
		return true;
	const int32 row = focusRow;
	if(owner->isRowSelected(row))
	{
		owner->deselectRow(row);
		focusRow = row;
		invalidateRow(row);
		owner->deferUpdate(1);
	}
	else
	{
		if(styled(UMatrixView::kSingleSelection | UMatrixView::kToggleReplaces))
		{
			bool any = false;
			for(int32 r = 0; r < rowCount(); r++)
				if(r != row && owner->isRowSelected(r))
				{
					owner->deselectRow(r);
					invalidateRow(r);
					any = true;
				}
			if(any)
				owner->deferUpdate(1);
		}
		owner->selectRow(row);
		focusRow = row;
	}
	owner->scrollCellIntoView(std::max(columnPositionOf(focusColumn), 0), row);
	return true;
}

// ---- focus navigation ----

Structures::UInt32List UMatrixClient::getFocusActions()
{
	const bool rowMode = styled(UMatrixView::kSelectable) && !styled(UMatrixView::kToggleSelection);
	const bool cellMode = styled(UMatrixView::kCellFocus);
	if(!editing && !rowMode && !cellMode)
		return {};
	Structures::UInt32List actions;
	const int32 count = rowCount();
	// Activation needs a real cell: a row within the list and a focus column that is visible now.
	if(focusRow >= 0 && focusRow < count && columnPositionOf(focusColumn) >= 0)
		actions.push_back(kActivate);
	if(count > 0)
	{
		for(uint32 action : {kUp, kDown, kFirst, kLast, kPageUp, kPageDown})
			actions.push_back(action);
		if(count != 1)
		{
			actions.push_back(kExtendUp);
			actions.push_back(kExtendDown);
		}
	}
	if(visibleColumnCount() >= 2)
	{
		if(count > 0)
			for(uint32 action : {kLeft, kRight, kNext, kPrevious})
				actions.push_back(action);
		else
		{
			if(styled(UMatrixView::kLeftToFramework))
				actions.push_back(kLeft);
			if(styled(UMatrixView::kRightToFramework))
				actions.push_back(kRight);
		}
	}
	return actions;
}

int32 UMatrixClient::performFocusAction(int32 action, int32)
{
	switch(action)
	{
	case kNext: case kPrevious: case kLeft: case kRight: case kUp: case kDown: case kFirst: case kLast:
	case kPageUp: case kPageDown: case kExtendUp: case kExtendDown:
		break;
	case kActivate:
		return activateFocusCell() ? 0 : 1;
	default:
		return 1;
	}
	if(!owner)
		return 1;
	IPtr<UMatrixClient> keep(this);
	IPtr<UMatrixView> keepOwner(owner);
	// Editing comes first because it can coincide with either mode. Row selection then takes
	// precedence over cell focus, so a list with both styles moves its selection and not just the
	// marker.
	if(editing)
		return navigateWhileEditing(action);
	if(styled(UMatrixView::kSelectable) && !styled(UMatrixView::kToggleSelection))
		return navigateRows(action);
	if(styled(UMatrixView::kCellFocus))
		return action <= kPageDown ? navigateCells(action) : 1;
	return 1;
}

int32 UMatrixClient::navigateWhileEditing(int32 action)
{
	// The editor is closed even if the action turns out to lead nowhere. Closing it can serve
	// events that change the list, so the counts are read afterwards.
	removeEditControl();
	const int32 count = rowCount();
	const int32 lastRow = count - 1, lastColumn = visibleColumnCount() - 1;
	const int32 page = pageRows(), top = topRow();
	int32 column = std::max(columnPositionOf(focusColumn), 0);
	int32 row = focusRow;
	const int32 oldColumn = column, oldRow = row;
	switch(action)
	{
	case kNext:
	case kRight:
		// Runs on at the end of a row: with 3 visible columns, position 2 of row 4 is followed by
		// position 0 of row 5. In the very last cell nothing moves and the result is 1.
		if(column < lastColumn)
			column++;
		else if(row < lastRow)
		{
			row++;
			column = 0;
		}
		break;
	case kPrevious:
	case kLeft:
		if(column > 0)
			column--;
		else if(row > 0)
		{
			row--;
			column = lastColumn;
		}
		break;
	case kUp: row = std::max(row - 1, 0); break;
	case kDown: row = std::min(row + 1, lastRow); break;
	// Paging counts from the first visible row, not from the focus row: with row 20 on top and 10
	// rows to a page, up leads to row 11 and down to row 30, if it exists.
	case kPageUp: row = top - page < 0 ? 0 : top - page + 1; break;
	case kPageDown: row = top + page < count ? top + page : lastRow; break;
	default: return 1;
	}
	if(row == oldRow && (column == oldColumn || action == kUp || action == kDown || action == kPageUp || action == kPageDown))
		return 1;
	focusColumn = columnNumberAt(column);
	if(row != oldRow)
	{
		if(styled(UMatrixView::kSelectable))
		{
			owner->deselectRow(oldRow);
			owner->selectRow(row);
		}
		if(styled(UMatrixView::kCellFocus))
		{
			invalidateRow(oldRow);
			invalidateRow(row);
		}
	}
	focusRow = row;
	owner->scrollCellIntoView(column, row);
	UMatrixDef* def = definition();
	// kEditMoved lets the definition open an editor in the new cell. If it does not handle the
	// call, the result is 1 although the focus has already moved.
	return def && def->cellClicked(cellRectOf(focusColumn, focusRow), focusColumn, focusRow, UMatrixDef::kEditMoved) ? 0 : 1;
}

int32 UMatrixClient::navigateRows(int32 action)
{
	const int32 count = rowCount();
	const int32 lastRow = count - 1, lastColumn = visibleColumnCount() - 1;
	const int32 page = pageRows(), top = topRow();
	const int32 originalFocus = focusRow;
	int32 column = std::max(columnPositionOf(focusColumn), 0);
	int32 row = focusRow;
	int32 newColumn = column, newRow = row;
	const bool leftToFramework = styled(UMatrixView::kLeftToFramework);
	const bool rightToFramework = styled(UMatrixView::kRightToFramework);
	switch(action)
	{
	// kRight stops at the last column, whereas kNext runs on to the next row and in the last cell
	// answers 1, which leaves the action to others.
	case kRight:
		if(rightToFramework)
			return 1;
		if(column < lastColumn)
			newColumn = column + 1;
		break;
	case kNext:
		if(rightToFramework)
			return 1;
		if(row < 0)
		{
			newRow = 0;
			newColumn = 0;
		}
		else if(column < lastColumn)
			newColumn = column + 1;
		else if(row >= lastRow)
			return 1;
		else
		{
			newRow = row + 1;
			newColumn = 0;
		}
		break;
	case kLeft:
		if(leftToFramework)
			return 1;
		if(column > 0)
			newColumn = column - 1;
		break;
	case kPrevious:
		if(leftToFramework)
			return 1;
		if(column > 0)
			newColumn = column - 1;
		else if(row <= 0)
			return 1;
		else
		{
			newRow = row - 1;
			newColumn = lastColumn;
		}
		break;
	case kUp:
	case kExtendUp:
	case kDown:
	case kExtendDown:
	{
		const bool up = action == kUp || action == kExtendUp;
		if(owner->getFirstSelectedRow() < 0 || row < 0)
			newRow = 0;
		else
			newRow = std::clamp(row + (up ? -1 : 1), 0, lastRow);
		break;
	}
	case kFirst: newRow = 0; break;
	case kLast: newRow = lastRow; break;
	case kPageUp: newRow = top - page < 0 ? 0 : top - page + 1; break;
	case kPageDown: newRow = top + page < lastRow ? top + page + 1 : lastRow; break;
	default: return 1;
	}
	// An empty list has a lastRow of -1, and std::clamp requires that its upper bound is not below
	// the lower one, so the bound is raised to 0.
	newRow = std::clamp(newRow, 0, std::max(lastRow, 0));
	if((action == kFirst || action == kLast) && owner->isRowSelected(newRow) && newRow == row)
		newRow = row;
	UMatrixDef* def = definition();
	bool moved = false;
	if(newColumn != column && (!def || def->canFocusCell(columnNumberAt(newColumn), newRow)))
	{
		focusColumn = columnNumberAt(newColumn);
		invalidateRow(row >= 0 ? row : newRow);
		moved = true;
	}
	// A focus row that is not selected counts as a move too, so kFirst selects row 0 even when the
	// focus is already there.
	const bool rowMoves = newRow != row || !owner->isRowSelected(newRow);
	if(rowMoves && count > 0)
	{
		if(!owner->isRowSelected(newRow) && def)
			def->keyboardSelectsRow(newRow);
		const bool extend = action == kExtendUp || action == kExtendDown;
		// With the anchor at 4 and the focus at 6, kExtendDown selects rows 4 to 7. Without an
		// anchor, or in a single-selection list, the extend actions move like plain Up and Down.
		if(extend && !styled(UMatrixView::kSingleSelection) && anchorRow >= 0)
		{
			selectRange(anchorRow, newRow);
			if(styled(UMatrixView::kCellFocus))
			{
				invalidateRow(row);
				invalidateRow(newRow);
			}
		}
		else
		{
			owner->deselectAll();
			owner->selectRow(newRow);
		}
		focusRow = newRow;
		moved = true;
	}
	if(moved)
	{
		owner->scrollCellIntoView(std::max(columnPositionOf(focusColumn), 0), focusRow);
		return 0;
	}
	if(focusRow != originalFocus && def)
		def->cellPressed(focusRow, -1, false);
	return 0;
}

int32 UMatrixClient::navigateCells(int32 action)
{
	const int32 count = rowCount();
	const int32 lastRow = count - 1, lastColumn = visibleColumnCount() - 1;
	if(count == 0 || lastColumn < 0)
		return 1;
	const int32 page = pageRows(), top = topRow();
	const int32 column = columnPositionOf(focusColumn);
	const int32 row = focusRow;
	int32 newColumn = std::max(column, 0), newRow = std::max(row, 0);
	switch(action)
	{
	case kNext:
	case kRight:
		if(newColumn < lastColumn)
			newColumn++;
		else if(styled(UMatrixView::kRightToFramework))
			return 1;
		else
		{
			newColumn = 0;
			newRow++;
		}
		break;
	case kPrevious:
	case kLeft:
		if(newColumn > 0)
			newColumn--;
		else if(styled(UMatrixView::kLeftToFramework))
			return 1;
		else
		{
			newColumn = lastColumn;
			newRow--;
		}
		break;
	case kUp: newRow--; break;
	case kDown: newRow++; break;
	case kFirst: newRow = 0; break;
	case kLast: newRow = lastRow; break;
	case kPageUp: newRow = top - page < 0 ? 0 : top - page + 1; break;
	case kPageDown: newRow = top + page < count ? top + page : lastRow; break;
	default: return 1;
	}
	newColumn = std::clamp(newColumn, 0, lastColumn);
	newRow = std::clamp(newRow, 0, lastRow);
	// Compared with the original column and row, which may be -1, so a list without a focus cell
	// gets one even from an action that stays at the first cell.
	if(newColumn == column && newRow == row)
		return 1;
	const int32 number = columnNumberAt(newColumn);
	UMatrixDef* def = definition();
	// A refused cell leaves the focus where it is, yet the answer is 0, so the action counts as
	// handled.
	if(def && !def->canFocusCell(number, newRow))
		return 0;
	focusColumn = number;
	focusRow = newRow;
	owner->scrollCellIntoView(newColumn, newRow);
	invalidateRow(row);
	invalidateRow(newRow);
	return 0;
}

// ---- drops ----

bool UMatrixClient::onDragEnter(UI::IDragInfo* data)
{
	// Reset first, so that a drag refused here is also refused by onDragLeave() and onDragMove(),
	// which ask only for the style and the stored answer.
	dropAnswer = 0;
	UMatrixDef* def = definition();
	if(!styled(UMatrixView::kAcceptsDrops) || !def || !data)
		return false;
	UI::DragDetails details;
	data->getDragInfo(details);
	int32 column = -1, row = -1;
	Rect cell;
	if(!findCell(Point(int32(details.position.x), int32(details.position.y)), column, row, cell))
		column = row = -1;
	dropAnswer = def->dragEntered(data, column, row);
	return dropAnswer != 0;
}

bool UMatrixClient::onDragLeave(UI::IDragInfo*)
{
	return styled(UMatrixView::kAcceptsDrops) && dropAnswer != 0;
}

bool UMatrixClient::onDragMove(UI::IDragInfo*)
{
	return styled(UMatrixView::kAcceptsDrops) && dropAnswer != 0;
}

uint8 UMatrixClient::onDrop(UI::IDragInfo* data)
{
	UMatrixDef* def = definition();
	if(!styled(UMatrixView::kAcceptsDrops) || !def || !data)
		return 0;
	IPtr<UMatrixDef> keepDefinition(def);
	UI::DragDetails details;
	data->getDragInfo(details);
	int32 column = -1, row = -1;
	Rect cell;
	if(!findCell(Point(int32(details.position.x), int32(details.position.y)), column, row, cell))
		column = row = -1;
	def->dropped(data, column, row);
	return 2;
}

void UMatrixClient::onMoved()
{
	// Scrolling moves the client and with it the edited cell, so the editor is closed unless the
	// style asks to keep it.
	if(!styled(UMatrixView::kKeepEditOnMove))
		removeEditControl();
	UView::onMoved();
}

} // namespace Quillmark
