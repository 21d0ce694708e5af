// Mouse and key input of a column title: sorting, default width, moves and the column setup
// menu.

#include "gui/lists/table/ColumnTitleView.h"

#include "core/ProcessClock.h"
#include "gui/app/UEventHandlerRegistry.h"
#include "gui/lists/table/BasicTableViewDelegate.h"
#include "gui/lists/table/ColumnList.h"
#include "gui/menus/UKeyCode.h"
#include "gui/menus/UMenu.h"
#include "gui/view/UScrollView.h"
#include "gui/view/UViewCore.h"
#include "gui/window/GuardedPtr.h"
#include "gui/window/UWindow.h"

namespace Quillmark::TableView {

namespace ColumnTitleDetail {

constexpr uint8 kEscapeKey = 6;

// An item of the column setup menu: what choosing it does and whether it may be chosen.
class SetupMenuItem : public UCommandMenuItem
{
public:
	SetupMenuItem(const char16* title, std::function<bool()> action, std::function<bool()> enabled)
	: UCommandMenuItem(title), action(std::move(action)), enabled(std::move(enabled))
	{
	}

	// An item without an enabled function can't be chosen.
	bool canSelect() override { return enabled ? enabled() : false; }
	bool select(const UKeyCode* = nullptr) override { return action ? action() : false; }

private:
	std::function<bool()> action;
	std::function<bool()> enabled;
};

Point truncatedPoint(const Geometry::Point& point)
{
	return Point(truncateToInt32(point.x), truncateToInt32(point.y));
}

int32 now()
{
	return int32(Time::getProcessMilliseconds());
}

} // namespace ColumnTitleDetail

ColumnTitleView::ColumnTitleView(const Rect& frame) : UViewDrawable<UView>(frame, nullptr)
{
	// Right clicks open the column setup menu, so the view has to ask for them.
	setFlag(kWantsRightMouse, true);
}

ColumnTitleView::ColumnTitleView(BasicTableViewDelegate* delegate, std::shared_ptr<ColumnList> columns, uint32 index,
                                 const Rect& frame)
: ColumnTitleView(frame)
{
	bind(delegate, std::move(columns), index);
}

ColumnTitleView::~ColumnTitleView()
{
	// A view that goes during a move must not stay in the registry's list.
	endMoveRegistration();
}

void ColumnTitleView::bind(BasicTableViewDelegate* delegate, std::shared_ptr<ColumnList> columns, uint32 index)
{
	this->delegate = delegate;
	columnList = std::move(columns);
	this->index = index;
}

// May be called at any time and more than once: the flag lets only a registered watcher be
// removed, and it is cleared before the call so that a nested call finds nothing left to do.
void ColumnTitleView::endMoveRegistration()
{
	if(registered)
	{
		registered = false;
		UEventHandler::unregisterHandler(&keyWatcher);
	}
}

// The delegate follows a move in header coordinates, so the position and the view id are changed
// together. A title without a parent passes the event on unconverted.
UI::MouseEvent ColumnTitleView::toHeader(const UI::MouseEvent& event) const
{
	UI::MouseEvent converted = event;
	if(UView* header = getParent())
	{
		localToParent(converted.position);
		converted.viewId = header->getCore()->id;
	}
	return converted;
}

// Publishes the list's geometry through the delegate and then takes the stored widths back. The
// reference held here keeps this view alive if the announcement leads to the titles being
// replaced, since its members are still used afterwards.
void ColumnTitleView::applyColumnChange()
{
	if(!delegate || !columnList)
		return;
	IPtr<UView> keep(this);
	delegate->getMutableSetup().columns = columnList->makeGeometry();
	delegate->setupChanged();
	columnList->applyGeometry(delegate->getStoredSetup().columns);
}

int32 ColumnTitleView::mouseDown(UI::MouseEvent& event)
{
	IPtr<UView> keep(this);
	UView::mouseDown(event);
	if(event.consumed)
		return kHandled;
	if(event.kind == UI::MouseEvent::kRightButton)
	{
		if(noColumnHidingMenu)
			return kNotHandled;
		event.consumed = 1;
		showColumnSetupMenu(ColumnTitleDetail::truncatedPoint(event.position));
		return kHandled;
	}
	if(event.kind == UI::MouseEvent::kLeftButton)
	{
		event.consumed = 1;
		Point where = ColumnTitleDetail::truncatedPoint(event.position);
		pressRect = Rect(where.x, where.y, where.x, where.y);
		// A negative inset grows the empty rectangle around the press point: a threshold of 4 at x
		// = 50 would span 46 to 54. Motion inside it doesn't start a drag.
		pressRect.inset(-dragThreshold);
		pressTime = ColumnTitleDetail::now();
		// A drag that starts here goes on over the other titles.
		if(UWindow* window = getWindow())
			window->setMouseCaptureView(this);
		return kHandled;
	}
	return kNotHandled;
}

int32 ColumnTitleView::mouseMoved(UI::MouseEvent& event)
{
	if(event.kind != UI::MouseEvent::kLeftButton || !delegate)
		return kNotHandled;
	IPtr<UView> keep(this);
	// Once a move runs, motion goes straight to it; the distance and delay tests below apply only
	// to its start.
	if(moving)
	{
		delegate->trackColumnMove(moveId, toHeader(event));
		event.consumed = 1;
		return kHandled;
	}
	if(!dragStarted)
	{
		// An empty rectangle means no press is pending, as mouseUp() resets it.
		if(pressRect.isEmpty() || pressRect.pointInside(ColumnTitleDetail::truncatedPoint(event.position)))
			return kNotHandled;
		// Wrapping 32-bit arithmetic: the process clock may pass 2^31 between press and motion.
		if(int32(uint32(ColumnTitleDetail::now()) - uint32(pressTime)) < dragDelay)
			return kNotHandled;
		dragStarted = true;
	}
	// If the delegate refuses, dragStarted stays set while moving stays false, so the next motion
	// asks again without repeating the distance and delay tests.
	std::optional<uint64> started = delegate->beginColumnMove(index, toHeader(event));
	moving = started.has_value();
	moveId = started.value_or(0);
	if(moving && !registered)
	{
		registered = true;
		// The watcher is registered only for the length of a move, so that Escape can cancel it
		// through the registry as well as through this view's own key handling.
		UEventHandler::registerHandler(&keyWatcher);
	}
	event.consumed = 1;
	return kHandled;
}

// Ends a press in one of three ways: a running move is finished and its order taken over, a double
// click restores the default width, and any other release may change the sort.
int32 ColumnTitleView::mouseUp(UI::MouseEvent& event)
{
	if(event.kind != UI::MouseEvent::kLeftButton)
		return kNotHandled;
	IPtr<UView> keep(this);
	pressRect = Rect();
	pressTime = -1;
	dragStarted = false;
	if(!delegate || !columnList)
		return kNotHandled;
	if(moving)
	{
		std::vector<uint32> order = delegate->endColumnMove(moveId, false);
		moving = false;
		moveId = 0;
		// An empty order means there is nothing to take over, so neither the list nor the setup is
		// touched.
		if(!order.empty())
		{
			columnList->reorderVisibleColumns(order);
			applyColumnChange();
		}
	}
	else if(event.clickCount == 2)
	{
		// The title knows its place among the visible columns, while getColumns() also holds
		// hidden ones: with the second of three columns hidden, visible index 1 is list index 2.
		std::optional<uint32> column = columnList->visibleToColumnIndex(index);
		if(UView* scroll = findParentScrollView(3); scroll && column)
		{
			UView* client = static_cast<UScrollView*>(scroll)->getClientView();
			double available = client ? client->getVisibleClientRect().getWidth() : 0;
			const Column& entry = columnList->getColumns()[*column];
			// The change is passed as a difference: a column 150 wide with a default of 100 is
			// resized by -50. The setup is announced only if the list accepted it.
			if(columnList->resizeVisibleColumn(index, true, entry.defaultWidth - entry.width, available))
				applyColumnChange();
		}
	}
	else if(std::optional<uint32> column = columnList->visibleToColumnIndex(index))
	{
		const Column& entry = columnList->getColumns()[*column];
		auto sort = columnList->getSortColumn();
		// A click changes an existing sort but never starts one in a list that has no sort column.
		if(entry.has(Column::kSortable) && sort)
		{
			// Copied before the change, because the delegate is handed the earlier state. A click
			// on the current sort column switches between 0 and 1; another sortable column starts
			// at 0.
			ColumnList previous = *columnList;
			if(sort->first == entry.id)
				columnList->setSortColumn(entry.id, sort->second == 0 ? 1 : 0);
			else
				columnList->setSortColumn(entry.id, 0);
			delegate->columnsChanged(previous);
		}
	}
	moving = false;
	moveId = 0;
	endMoveRegistration();
	event.consumed = 1;
	return kHandled;
}

int32 ColumnTitleView::mouseEntered(UI::MouseEvent& event)
{
	event.consumed = 1;
	return kHandled;
}

int32 ColumnTitleView::mouseExited(UI::MouseEvent& event)
{
	event.consumed = 1;
	if(moving)
	{
		// The pointer stays with the title, so the move goes on outside it.
		event.keepTracking = 1;
		return kNotHandled;
	}
	return kHandled;
}

// Returns true only if a move was really running, which lets the key handlers pass Escape on when
// there is nothing to cancel. An order returned by the delegate is applied just as in mouseUp().
bool ColumnTitleView::cancelMove()
{
	if(!moving || !delegate || !columnList)
		return false;
	IPtr<UView> keep(this);
	std::vector<uint32> order = delegate->endColumnMove(moveId, true);
	if(!order.empty())
	{
		columnList->reorderVisibleColumns(order);
		applyColumnChange();
	}
	endMoveRegistration();
	moveId = 0;
	moving = false;
	return true;
}

bool ColumnTitleView::cancelMoveForKey(const UKeyCode& key)
{
	return key.virtualKey == ColumnTitleDetail::kEscapeKey && cancelMove();
}

bool ColumnTitleView::onKeyDown(const UKeyCode& key)
{
	return cancelMoveForKey(key) || UView::onKeyDown(key);
}

bool ColumnTitleKeyWatcher::onKeyDown(const UKeyCode& key)
{
	return owner && owner->cancelMoveForKey(key);
}

// Builds one item per titled column, hidden ones included, so that a hidden column can be shown
// again. Columns that can't be hidden are listed but disabled.
void ColumnTitleView::showColumnSetupMenu(const Point& where)
{
	if(!columnList)
		return;
	IPtr<UMenu> menu = owned(new UMenu);
	GuardedPtr<ColumnTitleView> self(this);
	for(const Column& column : columnList->getColumns())
	{
		std::optional<ColumnList::Title> title = columnList->getTitle(column.id);
		if(!title)
			continue;
		// The id and the flag are copied for the menu's functions, since a reference into the
		// column list could be stale by the time they run.
		const uint64 id = column.id;
		const bool hideable = column.has(Column::kHideable);
		// The menu answers later: the title view may be gone by then, and then the choice does
		// nothing.
		auto action = [self, id]() {
			ColumnTitleView* view = self.get();
			if(!view || !view->columnList)
				return true;
			IPtr<UView> keep(view);
			ColumnList& list = *view->columnList;
			// Looked up again by id, because the list may have changed while the menu was open; a
			// column that is gone makes the choice do nothing.
			auto it = list.findColumn(id);
			if(it == list.getColumns().end())
				return true;
			// The total is read before the column is toggled and the list is then fitted back to
			// it. Hiding a column of 100 out of 300 thus leaves the others to fill 300, as far as
			// fitToWidth() can manage.
			const double total = list.getTotalWidth();
			it->flags ^= Column::kHidden;
			list.fitToWidth(total);
			view->applyColumnChange();
			return true;
		};
		auto* item = new ColumnTitleDetail::SetupMenuItem(title->c_str(), action, [hideable] { return hideable; });
		if(hideable)
			item->setChecked(column.isVisible());
		else
			item->setEnabled(false);
		// The tag keeps the low 32 bits of the id. The default tag below is made by the same
		// conversion, so the clicked column's item matches it.
		item->setTag(int32(uint32(id)));
		item->setFlag(UMenuItem::kManualEnable, true);
		menu->addItem(item);
	}
	int32 defaultTag = UMenu::kNoDefaultTag;
	if(std::optional<uint32> column = columnList->visibleToColumnIndex(index))
		defaultTag = int32(uint32(columnList->getColumns()[*column].id));
	menu->popupAsync(this, Rect(where.x, where.y, where.x, where.y), -1, [] {}, defaultTag);
}

} // namespace Quillmark::TableView
