// The row view's input: presses, releases and drags handed to the delegate for the cell under
// the pointer, the cell context menu, the delegate's keys, and focus traversal between cells.

#include "gui/lists/table/RowView.h"

#include "base/FMessage.h"
#include "gui/menus/UMenu.h"
#include "gui/view/UScrollView.h"
#include "gui/views/ViewContextMenu.h"
#include "gui/window/UWindow.h"

namespace Quillmark::TableView {

namespace RowViewInputDetail {

// mouseDown writes the cell into the menu's message under these names and notify reads it back, so
// both sides must go through the same constants.
constexpr const char8* kRowAttribute = "TabelViewRow";
constexpr const char8* kColumnAttribute = "TabelViewColumn";

} // namespace RowViewInputDetail

// Offers the press to the delegate before the children see it. When the delegate consumes it, a
// copy waits in pendingPress, and mouseMoved or mouseUp later drops it or replays it to the
// children, depending on the delegate's next answer.
int32 RowView::mouseDown(UI::MouseEvent& event)
{
	// Delegate callbacks run below and may lead to this view being released; the local reference
	// keeps its members usable until the method returns.
	IPtr<UView> keep(this);
	// A press on a resize handle goes past the delegate, except with the right button, which still
	// reaches the cell and its menu.
	if(event.kind != UI::MouseEvent::kRightButton)
	{
		UView* hit = findLastViewAt(event.position, true);
		if(hit && resizeHandler.isResizeHandle(hit))
			return UView::mouseDown(event);
	}
	std::optional<Cell> cell = hitCell(event.position);
	if(!cell || !delegate)
		return UView::mouseDown(event);
	if(delegate->onCellMouseDown(*cell, event) == kConsumed)
	{
		// The children see this press only if the delegate gives the gesture up.
		if(UWindow* window = getWindow())
			window->setMouseCaptureView(this);
		pendingPress = event;
		event.consumed = 1;
		return kHandled;
	}
	if(event.kind == UI::MouseEvent::kRightButton)
		if(IPtr<UView> view = getCellView(*cell))
		{
			const Cell address = *cell;
			bool shown = popupViewContextMenu(view, true, [address](FMessage& message) {
				message.setInt(RowViewInputDetail::kRowAttribute, address.row);
				message.setInt(RowViewInputDetail::kColumnAttribute, address.column);
			});
			if(shown)
			{
				event.consumed = 1;
				return kHandled;
			}
		}
	return UView::mouseDown(event);
}

int32 RowView::mouseUp(UI::MouseEvent& event)
{
	IPtr<UView> keep(this);
	std::optional<Cell> cell = hitCell(event.position);
	if(!cell || !delegate)
		return UView::mouseUp(event);
	if(delegate->onCellMouseUp(*cell, event) == kConsumed)
	{
		pendingPress.reset();
		event.consumed = 1;
		return kHandled;
	}
	// The delegate gave the gesture up, so the children get the held press first and the release
	// after it. Resetting the member before the replay keeps a nested call from sending the same
	// press twice.
	if(pendingPress)
	{
		UI::MouseEvent press = *pendingPress;
		pendingPress.reset();
		press.consumed = 0;
		UView::mouseDown(press);
	}
	return UView::mouseUp(event);
}

int32 RowView::mouseMoved(UI::MouseEvent& event)
{
	if(event.kind == 0)
		return UView::mouseMoved(event);
	IPtr<UView> keep(this);
	std::optional<Cell> cell = hitCell(event.position);
	if(!cell || !delegate)
		return UView::mouseMoved(event);
	if(delegate->onCellMouseMoved(*cell, event) == kConsumed)
	{
		// Two answers are told apart here. With event.consumed set, the held press is dropped for
		// good; with kConsumed alone it stays pending and can still be replayed by a later move or
		// release.
		if(event.consumed)
			pendingPress.reset();
		event.consumed = 1;
		return kHandled;
	}
	if(pendingPress)
	{
		UI::MouseEvent press = *pendingPress;
		pendingPress.reset();
		press.consumed = 0;
		UView::mouseDown(press);
	}
	return UView::mouseMoved(event);
}

int32 RowView::mouseExited(UI::MouseEvent& event)
{
	pendingPress.reset();
	return UView::mouseExited(event);
}

int32 RowView::notify(FMessage* message)
{
	if(message && message->nameEquals("ContextMenu") && delegate)
		if(UMenu* menu = castTo<UMenu>(message->getObject("Menu")))
		{
			int64 row = 0, column = 0;
			// Both attributes must be present. Otherwise the delegate gets Cell{0, 0} as a mere
			// placeholder, and the false beside it says that the cell means nothing.
			bool known = message->getInt(RowViewInputDetail::kRowAttribute, row) == ResultOk &&
			             message->getInt(RowViewInputDetail::kColumnAttribute, column) == ResultOk;
			IPtr<UView> keep(this);
			if(known)
				delegate->appendContextMenu(menu, Cell{uint32(row), uint32(column)}, true);
			else
				delegate->appendContextMenu(menu, Cell{0, 0}, false);
		}
	return UView::notify(message);
}

Structures::UInt32List RowView::getFocusActions()
{
	Structures::UInt32List keys;
	if(delegate)
		for(uint32 key : delegate->getWantedKeys())
			keys.push_back(key);
	return keys;
}

tresult RowView::handleFocusAction(uint32 action)
{
	if(!delegate)
		return ResultNotImplemented;
	IPtr<UView> keep(this);
	return delegate->onKey(action);
}

// ---- focus traversal ----

UView* RowView::TraversalPolicy::getNextFocusView(UView* current, int32 direction)
{
	return rowView ? rowView->nextFocusView(current, direction) : nullptr;
}

// Finds the current cell, makes one jump chosen by the direction, then walks on by cell or by row
// until a cell offers a view that takes focus. If the walk ends without one, the delegate chooses.
UView* RowView::nextFocusView(UView* current, int32 direction)
{
	const uint32 rowCount = uint32(cells.size());
	if(rowCount == 0)
		return nullptr;
	auto fallback = [this, current, direction]() { return delegate ? delegate->getNextFocusView(current, direction) : nullptr; };
	int64 row = 0;
	int64 column = 0;
	int32 step = direction;
	auto lastCell = [this, rowCount](int64& r, int64& c) {
		r = rowCount - 1;
		c = cells[rowCount - 1].empty() ? 0 : int64(cells[rowCount - 1].size()) - 1;
	};
	// Coming from the row view itself, the start lies one step outside the wanted cell, because
	// the switch below steps first. With 3 rows of 2 columns, direction 1 starts at (2,1) and
	// wraps to (0,0); direction 0 starts at (0,0) and wraps to (2,1).
	if(current == this)
	{
		if(direction == 0)
			row = 0, column = 0;
		else if(direction == 1)
			lastCell(row, column);
		else
			return fallback();
	}
	else
	{
		bool found = false;
		for(uint32 r = 0; r < rowCount && !found; ++r)
			for(uint32 c = 0; c < cells[r].size(); ++c)
			{
				UView* view = cells[r][c].view;
				if(view && (view == current || view->isChild(current)))
				{
					row = r, column = c, found = true;
					break;
				}
			}
		if(!found)
			return fallback();
		if(direction > 9 || direction < 0)
			return nullptr;
	}

	// Goes to the opposite end without carrying a remainder: with 10 rows, 12 becomes 0 and -3
	// becomes 9.
	auto wrapRow = [rowCount](int64 r) { return r >= int64(rowCount) ? 0 : (r < 0 ? int64(rowCount) - 1 : r); };
	auto columnsOf = [this](int64 r) { return int64(cells[size_t(r)].size()); };
	// One step back or forward through the cells, rows wrapping around.
	auto stepColumn = [&](int64& r, int64& c, int64 delta) {
		c += delta;
		if(c >= columnsOf(r))
		{
			r = wrapRow(r + 1);
			c = 0;
		}
		else if(c < 0)
		{
			r = wrapRow(r - 1);
			c = std::max<int64>(columnsOf(r) - 1, 0);
		}
	};
	const int64 startRow = row;
	const int64 startColumn = column;
	int64 r = row, c = column;
	int64 rowDelta = 0, columnDelta = 0;
	const int64 page = visibleRowCount;
	// Each case makes the first jump in r and c and sets the delta for the rest of the walk; jumps
	// by row keep the column.
	switch(step)
	{
		case 0:
		case 2:
			columnDelta = -1;
			stepColumn(r, c, -1);
			break;
		case 1:
		case 3:
			columnDelta = 1;
			stepColumn(r, c, 1);
			break;
		case 4:
			rowDelta = -1;
			r = wrapRow(r - 1);
			break;
		case 5:
			rowDelta = 1;
			r = wrapRow(r + 1);
			break;
		case 6:
			rowDelta = -1;
			// A page jump keeps one row of overlap: with a page of 10, row 12 goes to row 3.
			r = wrapRow(page < r ? r - page + 1 : int64(rowCount) - (page - r) + 1);
			break;
		case 7:
			rowDelta = 1;
			r = wrapRow(r + page - 1);
			break;
		case 8:
			rowDelta = 1;
			r = 0;
			break;
		case 9:
			rowDelta = -1;
			r = int64(rowCount) - 1;
			break;
		default:
			return fallback();
	}
	// Views made only to look for a focus target are dropped again; the walk gives up after
	// a bounded number of candidates.
	for(uint32 tried = 0; tried < TraversalPolicy::kCandidateLimit; ++tried)
	{
		if(r == startRow && c == startColumn)
			break;
		// Rows too short for the column are passed over, and a single-cell row counts at column 0
		// only.
		if(c < columnsOf(r) && !(c > 0 && singleCellRow(uint32(r))))
		{
			const Cell candidate{uint32(r), uint32(c)};
			// Read before realizeCellView can fill the entry, so that a view which was already
			// there is not dropped below.
			const bool hadView = bool(cells[size_t(r)][size_t(c)].view);
			IPtr<UView> view = realizeCellView(candidate, true);
			UView* target = nullptr;
			if(view)
				target = takesFocus(view) ? view.get() : findFocusableDescendant(view);
			if(target)
			{
				scrollToCell(candidate);
				if(delegate)
					delegate->onCellFocused(candidate);
				return target;
			}
			if(view && !hadView)
				cells[size_t(r)][size_t(c)].clear();
		}
		if(columnDelta != 0)
			stepColumn(r, c, columnDelta);
		else
			r = wrapRow(r + rowDelta);
	}
	Rect inParent = getFrameRect();
	if(UView* parent = getParent())
		parent->makeRectVisible(inParent, 0);
	if(UScrollView* scroll = getScrollView())
		scroll->updateScrollbars();
	return fallback();
}

} // namespace Quillmark::TableView
