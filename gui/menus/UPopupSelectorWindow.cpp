/*
 * Tracks the mouse and the keys over a selector's list and remembers the current row and column,
 * -1 meaning none. A press in the list starts trackMouse, which runs the event loop itself until
 * the buttons are up, while followMouse keeps the stored cell and the selector's highlight in
 * step. Choosing and cancelling both end in closeWith, which stores the answer before it
 * deactivates the window, because the selector's close callback reads it together with the row and
 * column.
 */
#include "gui/menus/UPopupSelectorWindow.h"

#include "base/Saturate.h"
#include "core/ProcessClock.h"
#include "gui/app/UController.h"
#include "gui/controls/UControl.h"
#include "gui/menus/UKeyCode.h"
#include "gui/menus/UPopupSelector.h"
#include "gui/view/UScheme.h"
#include "gui/view/UScrollView.h"

#include <cmath>

namespace Quillmark {

namespace PopupSelectorWindowDetail {

constexpr int32 kListRowHeightMetric = 7;

// Rounds down, so -0.5 becomes -1 and stays outside instead of counting as 0. The clamp comes
// before the cast because converting an out-of-range double to an integer is undefined; infinities
// and NaN become 0.
Point wholePoint(const Geometry::Point& point)
{
	auto whole = [](double value) {
		return std::isfinite(value) ? int32(std::clamp(std::floor(value), -2147483648.0, 2147483647.0)) : 0;
	};
	return Point(whole(point.x), whole(point.y));
}

// Depth first, each view before its children: the first that takes the key.
bool offerKey(UView* view, const UKeyCode& key)
{
	if(!view)
		return false;
	IPtr<UView> keep(view);
	if(view->onKeyDown(key))
		return true;
	// The child count is read again on each pass, since a view offered the key may change its
	// children.
	for(int32 index = 0; index < view->getChildCount(); index++)
		if(offerKey(view->getChild(index), key))
			return true;
	return false;
}

} // namespace PopupSelectorWindowDetail

using namespace PopupSelectorWindowDetail;

UPopupSelectorWindow::UPopupSelectorWindow(UPopupSelector* owner, int32 windowStyle, UView* content, const Rect& rect)
: UPopupWindow(rect, uint32(windowStyle), nullptr), selector(owner)
{
	setCanBecomeKey(true);
	if(content)
	{
		// Autoscroll needs one clear target: the only scroll view found, or else the content if it
		// is one itself. With two found inside a plain content, neither is chosen.
		std::vector<IPtr<UView>> scrollViews = content->findViewsOfClass("UScrollView", true);
		if(scrollViews.size() == 1)
			scrollView = scrollViews.front().get();
		else if(content->isTypeOf("UScrollView"))
			scrollView = content;
		addView(content);
	}
	setPopupFlag(kCloseOnDeactivate, true);
	if(selector)
	{
		int32 selectedRow = -1;
		int32 selectedColumn = -1;
		// Starting from the list's selection lets the first followMouse take the highlight off
		// that entry when the mouse is elsewhere.
		if(selector->getSelection(selectedRow, selectedColumn))
		{
			row = selectedRow;
			column = selectedColumn;
		}
	}
}

UPopupSelectorWindow::~UPopupSelectorWindow() = default;

// Milliseconds between autoscroll steps: 15 less for each full 10 pixels outside the list, but at
// least 5. A distance of 9 gives 105, 35 gives 60, 60 gives 15 and 70 gives 5.
int32 UPopupSelectorWindow::scrollDelay(int64 distance)
{
	const int64 delay = 105 - 15 * (std::max<int64>(distance, 0) / 10);
	return delay < 6 ? 5 : int32(delay);
}

bool UPopupSelectorWindow::open()
{
	if(!UPopupWindow::open())
		return false;
	activate();
	return true;
}

// Also true when the list has been destroyed or moved to another window. Anything that has just
// run events must ask again before it touches the list.
bool UPopupSelectorWindow::isGone() const
{
	UView* list = selector ? selector->getListView() : nullptr;
	return hasWindowFlag(kClosing) || !isOpen() || !list || list->getWindow() != this;
}

bool UPopupSelectorWindow::toList(const Geometry::Point& where, Point& local) const
{
	UView* list = selector ? selector->getListView() : nullptr;
	if(!list || list->getWindow() != this)
		return false;
	local = wholePoint(where);
	list->windowToLocal(local);
	const Point size = list->getFrameSize();
	// The far edges are outside: with a width of 100, x 99 is in and 100 is not. A point outside
	// still leaves its converted position in local.
	return local.x >= 0 && local.y >= 0 && local.x < size.x && local.y < size.y;
}

void UPopupSelectorWindow::closeWith(bool accept)
{
	accepted = accept;
	// Every close goes through the deactivation, which closes the popup (deferred).
	onActivate(false);
}

void UPopupSelectorWindow::followMouse(const Geometry::Point& where)
{
	if(!selector)
		return;
	int32 newRow = -1;
	int32 newColumn = -1;
	Point local;
	// Outside the list the new cell stays -1, so leaving the list removes the highlight. A failed
	// hit test resets both values in case it wrote one of them.
	if(toList(where, local) && !selector->hitTest(local, newRow, newColumn))
		newRow = newColumn = -1;
	if(newRow == row && newColumn == column)
		return;
	Core::ReferencePtr<UPopupSelector> keep(selector);
	// The old highlight goes before the new one comes, so two cells are not lit together.
	if(row != -1 || column != -1)
		selector->setHilite(row, column, false);
	row = newRow;
	column = newColumn;
	if(row != -1 || column != -1)
		selector->setHilite(row, column, true);
}

int32 UPopupSelectorWindow::mouseDown(UI::MouseEvent& event)
{
	IPtr<UPopupSelectorWindow> keep(this);
	Point local;
	if(!toList(event.position, local))
	{
		const Point size = getFrameSize();
		const Point where = wholePoint(event.position);
		// Only a press outside the whole window cancels. One inside the window but beside the list
		// is consumed and changes nothing.
		if(where.x < 0 || where.y < 0 || where.x >= size.x || where.y >= size.y)
			closeWith(false);
		event.consumed = 1;
		return kHandled;
	}
	if(selector && selector->handleClick(local))
	{
		event.consumed = 1;
		return kHandled;
	}
	// Controls come before tracking, so that one lying under the mouse gets its ordinary press.
	UView* hit = findLastViewAt(event.position, true);
	if(hit && hit->isTypeOf("UControl"))
		return UPopupWindow::mouseDown(event);
	trackMouse();
	event.consumed = 1;
	return kHandled;
}

void UPopupSelectorWindow::trackMouse()
{
	// The passes below run events in which this window, its list or the owner may close.
	IPtr<UPopupSelectorWindow> keep(this);
	Core::ReferencePtr<UPopupSelector> keepSelector(selector);
	UController& controller = UController::instance();
	bool stepped = false;
	uint32 lastStep = 0;
	while(controller.getMouseButtons() != 0)
	{
		if(isGone())
			return;
		if(controller.isQuitting() || controller.checkUserCancel())
		{
			closeWith(false);
			return;
		}
		Point mouse;
		const bool known = getMouseLocation(mouse);
		UView* list = selector ? selector->getListView() : nullptr;
		if(known && list && scrollView)
		{
			Point local = mouse;
			list->windowToLocal(local);
			const int32 height = list->getFrameSize().y;
			// Pixels beyond the nearer edge: with a height of 200, y 235 gives 35, and y -12 gives
			// 12.
			const int64 distance = local.y < 0 ? -int64(local.y) : int64(local.y) - height;
			if(local.y < 0 || local.y >= height)
			{
				const uint32 now = Time::getProcessMilliseconds();
				// The first step outside the list comes at once, later ones after the delay. The
				// unsigned difference stays right when the millisecond counter wraps.
				if(!stepped || now - lastStep >= uint32(scrollDelay(distance)))
				{
					auto* scroll = objectCast<UScrollView>(scrollView);
					if(scroll)
					{
						const int32 amount = scroll->getVScrollStep() <= 1 ? scroll->getScheme()->getMetric(kListRowHeightMetric) : 1;
						const int64 target = int64(scroll->getVScrollPosition()) + (local.y < 0 ? -int64(amount) : int64(amount));
						scroll->setVScrollPosition(saturateInt32(target));
					}
					stepped = true;
					lastStep = now;
				}
			}
			else
				stepped = false;
		}
		if(known)
		{
			// A move is made up on every pass, even when the mouse rests, so the highlight follows
			// the rows that scroll beneath it.
			UI::MouseEvent moved;
			moved.position = {double(mouse.x), double(mouse.y)};
			moved.time = int64(Time::getProcessMilliseconds());
			moved.buttons = uint8(controller.getMouseButtons());
			moved.buttonDown = 1;
			dispatchMouseMoved(moved);
		}
		if(!controller.hasPendingEvents())
			controller.waitForEvent(1);
		if(!controller.processEventOrMessages())
		{
			if(!isGone())
				closeWith(false);
			return;
		}
	}
	// The last pass ran events after its own check, so the window may have closed since.
	if(isGone())
		return;
	Point mouse;
	if(!getMouseLocation(mouse))
		return;
	const Geometry::Point where{double(mouse.x), double(mouse.y)};
	Point local;
	// A release outside the list keeps the popup open.
	if(!toList(where, local))
		return;
	// Takes the cell at the release point, which may differ from the last move. A release on a
	// part of the list without a cell leaves -1 in both and closes without accepting.
	followMouse(where);
	closeWith(row != -1 || column != -1);
}

int32 UPopupSelectorWindow::mouseUp(UI::MouseEvent& event)
{
	// The choice on release is made at the end of trackMouse, not here.
	return kNotHandled;
}

int32 UPopupSelectorWindow::mouseMoved(UI::MouseEvent& event)
{
	followMouse(event.position);
	return kHandled;
}

int32 UPopupSelectorWindow::mouseEntered(UI::MouseEvent& event)
{
	mouseMoved(event);
	return kNotHandled;
}

int32 UPopupSelectorWindow::mouseExited(UI::MouseEvent& event)
{
	return kHandled;
}

bool UPopupSelectorWindow::onKeyDown(const UKeyCode& key)
{
	IPtr<UPopupSelectorWindow> keep(this);
	Core::ReferencePtr<UPopupSelector> keepSelector(selector);
	if(!selector)
		return true;
	switch(key.virtualKey)
	{
	case UKeyCode::kReturn:
	case UKeyCode::kEnter:
	{
		// Preset from the stored cell because a selector may fill in only one of the two:
		// UMatrixPopupSelector sets the row and leaves the column.
		int32 selectedRow = row;
		int32 selectedColumn = column;
		if(selector->getSelection(selectedRow, selectedColumn))
		{
			row = selectedRow;
			column = selectedColumn;
			// Reached only with a selection; without one, Return leaves the popup open.
			closeWith(row >= 0 || column >= 0);
		}
		return true;
	}
	case UKeyCode::kEscape:
		closeWith(false);
		return true;
	case UKeyCode::kUpArrow:
	case UKeyCode::kDownArrow:
	case UKeyCode::kLeftArrow:
	case UKeyCode::kRightArrow:
	{
		int32 selectedRow = row;
		int32 selectedColumn = column;
		if(!selector->getSelection(selectedRow, selectedColumn))
			return true;
		row = selectedRow;
		column = selectedColumn;
		const int64 rowStep = key.virtualKey == UKeyCode::kUpArrow ? -1 : key.virtualKey == UKeyCode::kDownArrow ? 1 : 0;
		const int64 columnStep = key.virtualKey == UKeyCode::kLeftArrow ? -1 : key.virtualKey == UKeyCode::kRightArrow ? 1 : 0;
		// The stored cell keeps the old position, and the next key asks for the selection again.
		// Up from row 0 asks for row -1, which UMatrixPopupSelector ignores, so the selection
		// stays where it was.
		selector->setHilite(saturateInt32(row + rowStep), saturateInt32(column + columnStep), true);
		return true;
	}
	default:
		// Other keys go to the views in the popup, and the first taker ends the search.
		for(int32 index = 0; index < getChildCount(); index++)
			if(offerKey(getChild(index), key))
				break;
		return true;
	}
}

} // namespace Quillmark
