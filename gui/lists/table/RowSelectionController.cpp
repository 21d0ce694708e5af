// Row selection by clicks, navigation keys, focus moves and the Select All / Select None
// actions.

#include "gui/lists/table/RowSelectionController.h"

#include "base/String.h"
#include "components/TranslatedString.h"
#include "core/ProcessClock.h"
#include "gui/commands/GCommand.h"
#include "gui/lists/table/DelegateAdapter.h"
#include "gui/view/UView.h"
#include "gui/view/UViewCore.h"
#include "ui/context/SimpleGenericActionWithEnabledCheck.h"

#include <algorithm>
#include <unordered_set>

namespace Quillmark::TableView {

namespace RowSelectionDetail {

// Key codes that getWantedKeys asks for and the onKey methods translate into row moves.
constexpr uint32 kUpKey = 9;
constexpr uint32 kDownKey = 10;
constexpr uint32 kPageUpKey = 13;
constexpr uint32 kPageDownKey = 14;

// The cast keeps 32 bits, so a later reading can be smaller than an earlier one. Compare two
// readings through elapsedSince, not with less-than.
int32 now()
{
	return int32(Time::getProcessMilliseconds());
}

// The time passed since a press, right across the clock's wrap at 2^32.
int32 elapsedSince(int32 then)
{
	// Unsigned subtraction wraps by definition: a press stored as -10 and a clock now at 20 give
	// 30.
	return int32(uint32(now()) - uint32(then));
}

// Presses and moves lose their fraction in the same way, so a move is tested against pressRect on
// the same integer grid.
Point truncatedPoint(const UI::MouseEvent& event)
{
	return Point(truncateToInt32(event.position.x), truncateToInt32(event.position.y));
}

// Built on first use and then kept, so the pointer from c_str stays valid for the action tables.
const std::string& selectAllId()
{
	static const std::string id = GCommand::makeId("Edit", "Select All");
	return id;
}

const std::string& selectNoneId()
{
	static const std::string id = GCommand::makeId("Edit", "Select None");
	return id;
}

} // namespace RowSelectionDetail

const char8* const kSelectAllActionId = "Edit|Select All";
const char8* const kSelectNoneActionId = "Edit|Select None";

// ---- base ----

BaseSelectionController::BaseSelectionController(AdapterBase* delegate, IsSelectable isSelectable, bool preventEmpty)
: delegate(delegate), isSelectable(std::move(isSelectable)), preventEmpty(preventEmpty)
{
	// Applies preventEmpty to whatever is selected already. An empty table is left alone, because
	// setRowCount(0) would put row 0 into the selection.
	if(uint32 rows = rowCount())
		setRowCount(rows);
}

// A negative stored count and a detached delegate both read as no rows, which makes the callers do
// nothing.
uint32 BaseSelectionController::rowCount() const
{
	return delegate ? uint32(std::max(delegate->getStoredSetup().rowCount, 0)) : 0;
}

// This is the delegate's own list, not a copy: callers edit it in place and then call announce.
// Null once the delegate is detached, so test it each time.
std::vector<uint32>* BaseSelectionController::selection()
{
	return delegate ? &delegate->getSelectedRows() : nullptr;
}

// Hands the delegate its own list back after an edit in place. Call it after the edit, since the
// edit alone tells nobody.
void BaseSelectionController::announce()
{
	if(delegate)
		delegate->setRowSelection(delegate->getSelectedRows());
}

// Switching the rule on takes effect at once: setRowCount selects row 0 if nothing is selected.
// Switching it off changes no selection.
void BaseSelectionController::setPreventEmpty(bool on)
{
	preventEmpty = on;
	if(uint32 rows = rowCount())
		setRowCount(rows);
}

// Starts the two drag conditions, distance and time. With a distance of 20, a press at (100, 50)
// gives a rectangle from (80, 30) to (120, 70) that the pointer has to leave.
void BaseSelectionController::recordPress(const UI::MouseEvent& event)
{
	Point where = RowSelectionDetail::truncatedPoint(event);
	pressRect = Rect(where.x, where.y, where.x, where.y);
	pressRect.inset(-dragDistance);
	pressTime = RowSelectionDetail::now();
}

// Ends a press and clears its state for the next one. If a drag began, its release is marked as
// consumed; otherwise the result follows what the event already says.
int32 BaseSelectionController::endPress(UI::MouseEvent& event)
{
	if(dragStarted)
	{
		dragStarted = false;
		event.consumed = 1;
	}
	pressRect = Rect();
	pressTime = -1;
	dragArmed = false;
	return event.consumed ? kConsumed : kNotConsumed;
}

int32 BaseSelectionController::onRowMouseDown(uint32, UI::MouseEvent& event)
{
	recordPress(event);
	return kNotConsumed;
}

int32 BaseSelectionController::onRowMouseUp(uint32, UI::MouseEvent& event)
{
	return endPress(event);
}

// Turns a held press into a drag. Only a press that left pendingClick set qualifies, and the
// pointer must be outside pressRect with at least 200 ms gone; leaving the rectangle after 150 ms
// does not arm it yet.
int32 BaseSelectionController::onRowMouseMoved(uint32, UI::MouseEvent& event)
{
	if(!pendingClick)
		return kNotConsumed;
	if(!dragArmed)
	{
		if(pressRect.isEmpty() || pressRect.pointInside(RowSelectionDetail::truncatedPoint(event)) ||
		   RowSelectionDetail::elapsedSince(pressTime) < dragDelay)
			return kConsumed;
		// Stays set until the press ends, so if startDrag declines, later moves ask again without
		// repeating the distance and time test.
		dragArmed = true;
	}
	// The drag runs code outside this class, which may drop the last other reference; members are
	// still written afterwards.
	Core::ReferencePtr<IRowSelectionController> keep(this);
	if(delegate && delegate->startDrag(event))
	{
		// The drag takes over the press. Without clearing the pending click, the release would
		// reduce the dragged selection to one row.
		pendingRow = 0;
		pendingClick = false;
		dragStarted = true;
		event.consumed = 1;
	}
	return kConsumed;
}

// Completes a plain click on release. With rows 2, 3 and 5 selected, pressing 3 keeps them
// together for a drag, and releasing on 3 leaves only 3. Releasing on another row changes nothing,
// but the click is forgotten either way.
void BaseSelectionController::applyPendingClick(uint32 row)
{
	if(pendingClick && pendingRow == row)
		if(std::vector<uint32>* rows = selection())
		{
			rows->assign(1, row);
			announce();
		}
	pendingClick = false;
}

std::unordered_set<uint32> BaseSelectionController::getWantedKeys()
{
	using namespace RowSelectionDetail;
	return {kDownKey, kUpKey, kPageDownKey, kPageUpKey};
}

// Acts only under preventEmpty. With rows 1, 4 and 7 selected, a count of 5 leaves 1 and 4, and a
// count of 1 drops them all and selects row 0. Listeners hear of it only if the list changed.
void BaseSelectionController::setRowCount(uint32 count)
{
	if(!preventEmpty)
		return;
	std::vector<uint32>* rows = selection();
	if(!rows)
		return;
	const size_t before = rows->size();
	rows->erase(std::remove_if(rows->begin(), rows->end(), [count](uint32 row) { return row >= count; }), rows->end());
	if(rows->empty())
	{
		rows->push_back(0);
		announce();
	}
	else if(rows->size() != before)
		announce();
}

// Finds the row a move leads to without changing the selection. Directions 4 and 5 are one row up
// and down, 6 and 7 one page up and down, 8 and 9 the first and last row. Rows that may not be
// selected are skipped, and nothing is returned when the search runs off the end.
std::optional<uint32> BaseSelectionController::findTargetRow(int32 direction)
{
	const uint32 n = rowCount();
	if(n == 0)
		return std::nullopt;
	// A selected row at or past the row count is treated as no current row, so the searches below
	// start inside the table.
	std::optional<uint32> current;
	if(std::vector<uint32>* rows = selection(); rows && !rows->empty() && rows->front() < n)
		current = rows->front();
	// Signed 64-bit counters let the downward loop end at -1; an unsigned row would wrap to a huge
	// number instead.
	auto firstUp = [this](int64 from) -> std::optional<uint32> {
		for(int64 row = from; row >= 0; --row)
			if(selectable(uint32(row)))
				return uint32(row);
		return std::nullopt;
	};
	auto firstDown = [this, n](int64 from) -> std::optional<uint32> {
		for(int64 row = from; row < int64(n); ++row)
			if(selectable(uint32(row)))
				return uint32(row);
		return std::nullopt;
	};
	const int64 page = delegate ? int64(delegate->getVisibleRowCount()) : 0;
	switch(direction)
	{
		case 4:
			// With no current row, up and down both begin at the first selectable row.
			if(!current)
				return firstDown(0);
			if(*current == 0)
				return std::nullopt;
			return firstUp(int64(*current) - 1);
		case 5:
			if(!current)
				return firstDown(0);
			return firstDown(int64(*current) + 1);
		case 6:
		{
			int64 start = current ? int64(*current) : int64(n) - 1;
			if(start == 0)
				return std::nullopt;
			// The page is clamped first and the search then continues in the direction of travel.
			// With 100 rows and pages of 10, page up from 30 tries 20, 19, 18 and so on; from 4 it
			// tries only 0.
			return firstUp(std::max<int64>(start - page, 0));
		}
		case 7:
		{
			int64 start = current ? int64(*current) : 0;
			if(start == int64(n) - 1)
				return std::nullopt;
			// Page down from 95 of 100 rows with a page of 10 is clamped to 99 and tries just that
			// row.
			return firstDown(std::min<int64>(start + page, int64(n) - 1));
		}
		case 8:
			return firstDown(0);
		case 9:
			return firstUp(int64(n) - 1);
		default:
			return std::nullopt;
	}
}

// Treats the directions as selection moves and returns the current view, so focus stays where it
// is while the selected row changes. Null means there was no row to move to, or the direction is
// not one of 4 to 9.
UView* BaseSelectionController::getNextFocusView(UView* current, int32 direction)
{
	if(direction < 4 || direction > 9 || rowCount() == 0)
		return nullptr;
	std::optional<uint32> target = findTargetRow(direction);
	if(!target)
		return nullptr;
	Core::ReferencePtr<IRowSelectionController> keep(this);
	if(std::vector<uint32>* rows = selection())
	{
		rows->assign(1, *target);
		announce();
	}
	if(delegate)
		delegate->scrollToCell({*target, 0});
	return current;
}

// ---- single ----

int32 SingleRowSelectionController::onRowMouseDown(uint32 row, UI::MouseEvent& event)
{
	// Recorded before the selectable test, so a press on a row that may not be selected still
	// replaces the previous press position.
	recordPress(event);
	if(!selectable(row))
		return kNotConsumed;
	std::vector<uint32>* rows = selection();
	if(!rows)
		return kNotConsumed;
	Core::ReferencePtr<IRowSelectionController> keep(this);
	const bool isSelected = std::find(rows->begin(), rows->end(), row) != rows->end();
	// The modifiers must be exactly Command. Under preventEmpty the same click takes the other
	// branch and leaves the row selected.
	if(!preventEmpty && event.modifiers == UI::MouseEvent::kCommand && isSelected)
	{
		rows->clear();
		pendingClick = false;
	}
	else
	{
		rows->assign(1, row);
		pendingRow = row;
		pendingClick = true;
	}
	announce();
	event.consumed = 1;
	return kConsumed;
}

int32 SingleRowSelectionController::onRowMouseUp(uint32 row, UI::MouseEvent& event)
{
	Core::ReferencePtr<IRowSelectionController> keep(this);
	applyPendingClick(row);
	return endPress(event);
}

// Keeps the selected row in step with focus, so moving focus between cells of different rows moves
// the selection too.
void SingleRowSelectionController::onCellFocused(Cell cell)
{
	std::vector<uint32>* rows = selection();
	if(!rows)
		return;
	Core::ReferencePtr<IRowSelectionController> keep(this);
	rows->assign(1, cell.row);
	announce();
	if(delegate)
		delegate->scrollToCell(cell);
}

// Maps keys to the directions of findTargetRow and, unlike the multi-row version, stops at the
// ends of the table. A foreign key answers kKeyNotHandled; a known key with nowhere to go answers
// kNotConsumed.
int32 SingleRowSelectionController::onKey(uint32 key)
{
	using namespace RowSelectionDetail;
	int32 direction = 0;
	switch(key)
	{
		case kUpKey:
			direction = 4;
			break;
		case kDownKey:
			direction = 5;
			break;
		case kPageUpKey:
			direction = 6;
			break;
		case kPageDownKey:
			direction = 7;
			break;
		default:
			return kKeyNotHandled;
	}
	std::optional<uint32> target = findTargetRow(direction);
	std::vector<uint32>* rows = selection();
	if(!target || !rows)
		return kNotConsumed;
	Core::ReferencePtr<IRowSelectionController> keep(this);
	rows->assign(1, *target);
	announce();
	if(delegate)
		delegate->scrollToCell({*target, 0});
	return kConsumed;
}

void SingleRowSelectionController::setupActions(UView* view)
{
	if(!view)
		return;
	// The same two tables in which the multi-row controller registers its actions.
	for(int32 table : {0, 1})
	{
		view->removeAction(table, RowSelectionDetail::selectAllId().c_str());
		view->removeAction(table, RowSelectionDetail::selectNoneId().c_str());
	}
}

// ---- multi ----

int32 MultiRowSelectionController::onRowMouseDown(uint32 row, UI::MouseEvent& event)
{
	recordPress(event);
	if(!selectable(row))
		return kNotConsumed;
	std::vector<uint32>* rows = selection();
	if(!rows)
		return kNotConsumed;
	Core::ReferencePtr<IRowSelectionController> keep(this);
	auto position = std::find(rows->begin(), rows->end(), row);
	const bool isSelected = position != rows->end();
	if(event.modifiers == UI::MouseEvent::kShift)
	{
		// The most recently added row is the anchor, which is why the order of the list matters.
		// With rows 5 and 2 selected in that order, Shift-clicking 5 starts at 2, appends 3 and 4
		// and moves 5 to the end, giving 2, 3, 4, 5.
		const uint32 anchor = rows->empty() ? 0 : rows->back();
		if(anchor == row)
		{
			event.consumed = 1;
			return kConsumed;
		}
		// Each row joins once; a row already selected moves to the end, so the clicked row is
		// always the next Shift click's anchor.
		auto append = [rows](uint32 each) {
			auto found = std::find(rows->begin(), rows->end(), each);
			if(found != rows->end())
				rows->erase(found);
			rows->push_back(each);
		};
		// The walk may go upwards too, and the signed counter then counts down. Rows between the
		// ends are left out when they may not be selected.
		const int64 step = row > anchor ? 1 : -1;
		for(int64 each = int64(anchor) + step; each != int64(row); each += step)
			if(selectable(uint32(each)))
				append(uint32(each));
		append(row);
	}
	else if(event.modifiers == UI::MouseEvent::kCommand)
	{
		if(isSelected)
		{
			// Under preventEmpty the last remaining row cannot be toggled off.
			if(!(preventEmpty && rows->size() == 1))
				rows->erase(position);
		}
		else
			rows->push_back(row);
	}
	else
	{
		// A press on a selected row leaves the whole set standing so that it can be dragged;
		// applyPendingClick reduces it on release if no drag came.
		if(!isSelected)
			rows->assign(1, row);
		pendingRow = row;
		pendingClick = true;
	}
	announce();
	event.consumed = 1;
	return kConsumed;
}

int32 MultiRowSelectionController::onRowMouseUp(uint32 row, UI::MouseEvent& event)
{
	Core::ReferencePtr<IRowSelectionController> keep(this);
	applyPendingClick(row);
	return endPress(event);
}

// Moves from the first row in the list to a single new row and wraps at both ends, so the whole
// selection is replaced by one row.
int32 MultiRowSelectionController::onKey(uint32 key)
{
	using namespace RowSelectionDetail;
	std::vector<uint32>* rows = selection();
	const int64 n = rowCount();
	if(!rows || n == 0)
		return kNotConsumed;
	const int64 page = delegate ? int64(delegate->getVisibleRowCount()) : 0;
	int64 step = 0;
	switch(key)
	{
		case kUpKey:
			step = -1;
			break;
		case kDownKey:
			step = 1;
			break;
		case kPageUpKey:
			step = -page;
			break;
		case kPageDownKey:
			step = page;
			break;
		default:
			break;
	}
	const int64 current = rows->empty() ? 0 : int64(rows->front());
	// Any overshoot lands on the far end, not at a remainder: with 10 rows, a page of 5 down from
	// 8 gives row 0, and one step up from 0 gives row 9.
	auto wrap = [n](int64 row) { return row >= n ? 0 : (row < 0 ? n - 1 : row); };
	const int64 sign = step < 0 ? -1 : 1;
	int64 candidate = wrap(current + step);
	bool found = false;
	// At most one try per row, so the search ends even if no row may be selected.
	for(int64 tried = 0; tried < n; ++tried)
	{
		if(selectable(uint32(candidate)))
		{
			found = true;
			break;
		}
		candidate = wrap(candidate + sign);
	}
	// With no row that may be selected the key selects nothing.
	if(!found)
		return kNotConsumed;
	Core::ReferencePtr<IRowSelectionController> keep(this);
	rows->assign(1, uint32(candidate));
	announce();
	if(delegate)
		delegate->scrollToCell({uint32(candidate), 0});
	return kConsumed;
}

std::vector<uint32> MultiRowSelectionController::allSelectableRows() const
{
	std::vector<uint32> rows;
	const uint32 n = rowCount();
	for(uint32 row = 0; row < n; ++row)
		if(selectable(row))
			rows.push_back(row);
	return rows;
}

bool MultiRowSelectionController::canSelectAll()
{
	std::vector<uint32>* rows = selection();
	return rows && *rows != allSelectableRows();
}

void MultiRowSelectionController::selectAll()
{
	if(!delegate)
		return;
	Core::ReferencePtr<IRowSelectionController> keep(this);
	// Passes a fresh list instead of editing in place, so the delegate still holds the old
	// selection when the call arrives.
	delegate->setRowSelection(allSelectableRows());
}

bool MultiRowSelectionController::canSelectNone()
{
	std::vector<uint32>* rows = selection();
	return rows && !rows->empty();
}

void MultiRowSelectionController::selectNone()
{
	if(!delegate)
		return;
	Core::ReferencePtr<IRowSelectionController> keep(this);
	delegate->setRowSelection({});
}

void MultiRowSelectionController::setupActions(UView* view)
{
	if(!view)
		return;
	// The actions hold the controller: they may outlive its time as the table's controller.
	Core::ReferencePtr<MultiRowSelectionController> self(this);
	// adopt takes over the reference from new; the action tables get plain pointers to objects
	// shared by both tables.
	auto all = Core::ReferencePtr<UI::SimpleGenericActionWithEnabledCheck>::adopt(new UI::SimpleGenericActionWithEnabledCheck(
	    "Edit", "Select All", std::u16string(standardText(StandardText::selectAll).text()),
	    [self] { self->selectAll(); }, [self] { return self->canSelectAll(); }));
	auto none = Core::ReferencePtr<UI::SimpleGenericActionWithEnabledCheck>::adopt(new UI::SimpleGenericActionWithEnabledCheck(
	    "Edit", "Select None", std::u16string(standardText(StandardText::selectNone).text()),
	    [self] { self->selectNone(); }, [self] { return self->canSelectNone(); }));
	for(int32 table : {0, 1})
	{
		view->setAction(table, RowSelectionDetail::selectAllId().c_str(), all.get());
		view->setAction(table, RowSelectionDetail::selectNoneId().c_str(), none.get());
	}
}

IRowSelectionController* createRowSelectionController(int32 kind, AdapterBase* delegate,
                                                      BaseSelectionController::IsSelectable isSelectable)
{
	switch(kind)
	{
		case 0:
			return new SingleRowSelectionController(delegate, std::move(isSelectable), false);
		case 1:
			return new MultiRowSelectionController(delegate, std::move(isSelectable), false);
		case 2:
			return new SingleRowSelectionController(delegate, std::move(isSelectable), true);
		case 3:
			return new MultiRowSelectionController(delegate, std::move(isSelectable), true);
		default:
			return nullptr;
	}
}

} // namespace Quillmark::TableView
