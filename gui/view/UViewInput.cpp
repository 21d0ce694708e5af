// Mouse, wheel and key input of a view and its children, the keyboard focus, the view states
// and the tables of named actions.

#include "base/FMessage.h"
#include "gui/app/UDesktop.h"
#include "gui/commands/GCommand.h"
#include "gui/controls/FocusNavigation.h"
#include "gui/menus/UKeyCode.h"
#include "gui/view/DefaultFocusNavigationProvider.h"
#include "gui/view/IViewHilitePlane.h"
#include "gui/view/UUtil.h"
#include "gui/view/UView.h"
#include "gui/view/UScrollView.h"
#include "gui/view/UViewCore.h"
#include "gui/window/UWindow.h"
#include "ui/context/Focusable.h"
#include "ui/context/IAction.h"
#include "ui/context/IFocusTraversalPolicy.h"
#include "ui/context/ViewContext.h"
#include "ui/context/ViewListeners.h"

#include <cstring>
#include <limits>
#include <utility>

namespace Quillmark {

namespace UViewInputDetail {

// The event kinds the dispatch tells apart.
constexpr uint8 kLeftPress = 1;
constexpr uint8 kRightPress = 4;
// What a click asks of a focusable.
constexpr uint32 kClickFocusRequest = 4;

// The child hit tests and the onMouse handlers take this whole-number point. The event itself
// keeps its own position, and each child's position is worked out from that one, so the truncation
// does not add up from level to level.
Point integerPosition(const UI::MouseEvent& event)
{
	return {truncateToInt32(event.position.x), truncateToInt32(event.position.y)};
}

// The limit is the double epsilon, about 2.2e-16, so only a true zero or arithmetic residue counts
// as no movement. A wheel delta of 0.001 is still sent.
bool nearZero(double value)
{
	return std::abs(value) <= std::numeric_limits<double>::epsilon();
}

// Lets onKeyDown tell a modifier pressed alone from a key that may start focus navigation.
bool isModifierKey(uint8 virtualKey)
{
	return virtualKey == UKeyCode::kShiftKey || virtualKey == UKeyCode::kCommandKey ||
	       virtualKey == UKeyCode::kOptionKey || virtualKey == UKeyCode::kSuperKey;
}

// The entry of the table that holds the name; null when absent.
UViewCore::ActionEntry* findAction(UViewCore& core, int32 table, const char8* name)
{
	// The result points into the table itself, so it must be used before an entry is added or
	// removed. A null name is answered like an absent one.
	UViewCore::ActionTable* actions = core.getActions(table, false);
	if(!actions || !name)
		return nullptr;
	for(UViewCore::ActionEntry& entry : *actions)
		if(entry.name == name)
			return &entry;
	return nullptr;
}

// A window offers its mouse downs, ups and moves to its inner-resize handler first; what the
// handler takes goes no further.
bool takenByInnerResize(UView* view, bool isWindow, UI::MouseEvent& event,
                        bool (IInnerResizeHandler::*operation)(const UI::MouseEvent&))
{
	// The flag guards the cast below: only a view that went through markAsWindow is treated as a
	// UWindow.
	if(!isWindow)
		return false;
	IInnerResizeHandler* handler = static_cast<UWindow*>(view)->getInnerResizeHandler();
	if(!handler || !(handler->*operation)(event))
		return false;
	// The caller returns at once on true, so the event has to be marked here for anyone who reads
	// it afterwards.
	event.consumed = 1;
	return true;
}

// One classic dispatch of a mouse down or up through a view: the copy of the event that the
// classic handler works on, its pending mark, whether the view's listeners heard it already and
// whether the handler sent it to the children belong to this dispatch alone. A handler may run
// a loop of its own that dispatches the next events through the same view (a switch waiting for
// its release takes the mouse-up there): that dispatch keeps the marks of the one it interrupted
// and gives them back when it ends, so the press is not handed to the children a second time
// when the loop's mouse-up cleared its mark.
class ClassicDispatch
{
public:
	// The initializers save the outer marks before the body overwrites them. Clearing
	// kAlreadyDispatched gives this dispatch a fresh answer to whether its own handler reached the
	// children, whatever the outer one had already done.
	ClassicDispatch(UViewCore& core, const UI::MouseEvent& event, bool listenersHeard)
	: core(core), outerEvent(core.storedEvent), outerPending(core.eventPending), outerHeard(core.storedEventHeard),
	  outerDispatched((core.drawMode & UViewCore::kAlreadyDispatched) != 0)
	{
		core.storedEvent = event;
		core.eventPending = true;
		core.storedEventHeard = listenersHeard;
		core.drawMode &= ~uint32(UViewCore::kAlreadyDispatched);
	}
	// Nested dispatches end in reverse order, so each one restores exactly what it found. With a
	// mouse-up run inside a mouse-down, the mouse-up's destructor puts back the press and its
	// pending mark before the press handler continues.
	~ClassicDispatch()
	{
		core.storedEvent = outerEvent;
		core.eventPending = outerPending;
		core.storedEventHeard = outerHeard;
		if(outerDispatched)
			core.drawMode |= UViewCore::kAlreadyDispatched;
		else
			core.drawMode &= ~uint32(UViewCore::kAlreadyDispatched);
	}
	// A copy would restore the same marks a second time, possibly over those of a later dispatch.
	ClassicDispatch(const ClassicDispatch&) = delete;
	ClassicDispatch& operator=(const ClassicDispatch&) = delete;

	// Hands what the classic handler learnt back to the caller's event; answers whether the
	// handler sent the event to the children.
	bool finish(UI::MouseEvent& event) const
	{
		// Must run before the destructor, which replaces storedEvent with the outer event. Only
		// these three results go back; the caller's position and view id stay as they were.
		event.consumed = core.storedEvent.consumed;
		event.delivered = core.storedEvent.delivered;
		event.keepTracking = core.storedEvent.keepTracking;
		return (core.drawMode & UViewCore::kAlreadyDispatched) != 0;
	}

private:
	UViewCore& core;
	UI::MouseEvent outerEvent;
	bool outerPending;
	bool outerHeard;
	bool outerDispatched;
};

} // namespace UViewInputDetail

// ---- mouse ----

bool UView::dispatchMouseDown(UI::MouseEvent& event)
{
	if(!isVisible())
		return false;
	// The order is fixed: the window's resize handler, then the listeners, then the classic
	// handler. Each stage is reached only when the one before it did not take the event.
	if(UViewInputDetail::takenByInnerResize(this, windowObject, event, &IInnerResizeHandler::onMouseDown))
		return true;
	if(UI::ViewContext::dispatchMouse(*core, event, &UI::IMouseListener::mouseDown))
		return true;
	// The classic handler offers the event to the listeners only when they have not heard it.
	IPtr<UView> keep(this);
	// A one-shot message to mouseDown, which reads and clears it on entry. It is cleared again
	// after the call so that an override that never reads it cannot leave it set for the next
	// event.
	core->listenersHeard = true;
	const int32 code = mouseDown(event);
	core->listenersHeard = false;
	// UView's own mouseDown answers kHandled or kNotHandled, so this fallback serves an override
	// that answers kNotImplemented.
	if(code == kNotImplemented && onMouseDown(UViewInputDetail::integerPosition(event)))
		event.consumed = 1;
	return event.consumed != 0;
}

bool UView::dispatchMouseUp(UI::MouseEvent& event)
{
	if(!isVisible())
		return false;
	if(UViewInputDetail::takenByInnerResize(this, windowObject, event, &IInnerResizeHandler::onMouseUp))
		return true;
	if(UI::ViewContext::dispatchMouse(*core, event, &UI::IMouseListener::mouseUp))
		return true;
	// The classic handler offers the event to the listeners only when they have not heard it.
	IPtr<UView> keep(this);
	// Works as in dispatchMouseDown: mouseUp takes the mark on entry, and the reset below covers
	// an override that does not.
	core->listenersHeard = true;
	const int32 code = mouseUp(event);
	core->listenersHeard = false;
	if(code == kNotImplemented && onMouseUp(UViewInputDetail::integerPosition(event)))
		event.consumed = 1;
	return event.consumed != 0;
}

bool UView::dispatchMouseMoved(UI::MouseEvent& event)
{
	if(!isVisible())
		return false;
	if(UViewInputDetail::takenByInnerResize(this, windowObject, event, &IInnerResizeHandler::onMouseMoved))
		return true;
	if(UI::ViewContext::dispatchMouseMotion(*core, event))
		return true;
	if(mouseMoved(event) == kNotImplemented && onMouseMoved(UViewInputDetail::integerPosition(event)))
		event.consumed = 1;
	// A move counts as taken when it was merely delivered, while a press or release has to be
	// consumed.
	return event.consumed != 0 || event.delivered != 0;
}

bool UView::dispatchMouseEntered(UI::MouseEvent& event)
{
	if(!isVisible())
		return false;
	// Once the listeners end the dispatch, the answer depends on delivery and the classic handlers
	// are not asked.
	if(UI::ViewContext::dispatchMouse(*core, event, &UI::IMouseListener::mouseEntered))
		return event.delivered != 0;
	int32 code = mouseEntered(event);
	if(code != kNotImplemented)
		return code == kHandled;
	return onMouseEnter(UViewInputDetail::integerPosition(event));
}

bool UView::dispatchMouseExited(UI::MouseEvent& event)
{
	// There is no visibility test here, unlike in the other dispatchers, so a view that was hidden
	// with the pointer inside it still hears the exit.
	if(UI::ViewContext::dispatchMouse(*core, event, &UI::IMouseListener::mouseExited) && event.delivered)
		return false;
	int32 code = mouseExited(event);
	if(code != kNotImplemented)
		return code == kHandled;
	return onMouseExit(UViewInputDetail::integerPosition(event));
}

bool UView::dispatchMouseClick(UI::MouseEvent& event)
{
	if(!isVisible())
		return false;
	if(UI::ViewContext::dispatchMouse(*core, event, &UI::IMouseListener::mouseClicked))
		return true;
	return onMouseClick(event);
}

bool UView::dispatchMouseWheel(UI::MouseEvent& event)
{
	if(!isVisible())
		return false;
	// Held from the first listener on: any of them may let the view go.
	IPtr<UView> keep(this);
	if(UI::ViewContext::dispatchMouse(*core, event, &UI::IMouseListener::mouseWheelMoved))
		return true;
	// The handler's answer is read from event.consumed. If it leaves that at 0, the movement goes
	// out as "Wheel" messages instead.
	onMouseWheel(event);
	// Builds one message per axis. Distance and Axis are always present, while the other entries
	// appear only when the matching wheel flag is set. An observer takes the movement by making
	// notify return 1.
	auto sendWheel = [this, &event](double distance, double precise, int32 axis) {
		IPtr<FMessage> message = owned(new FMessage("Wheel"));
		message->setFloat("Distance", distance);
		message->setInt("Axis", axis);
		if(event.wheelFlags & UI::MouseEvent::kWheelInverted)
			message->setInt("Inverted", 1);
		if(event.wheelFlags & UI::MouseEvent::kWheelInvertForHorizontal)
			message->setInt("InvertDeltaForHScroll", 1);
		if(event.wheelFlags & UI::MouseEvent::kWheelPrecise)
			message->setFloat("PreciseDistance", precise);
		if(notify(message) == 1)
			event.consumed = 1;
	};
	// Horizontal goes first as axis 2, then vertical as axis 1 unless the first was consumed. With
	// deltaX 0 and deltaY 3, and no precise deltas, a single message with Axis 1 and Distance 3 is
	// sent. A precise delta alone is enough to send one.
	if(!event.consumed && (!UViewInputDetail::nearZero(event.deltaX) || !UViewInputDetail::nearZero(event.preciseDeltaX)))
		sendWheel(event.deltaX, event.preciseDeltaX, 2);
	if(!event.consumed && (!UViewInputDetail::nearZero(event.deltaY) || !UViewInputDetail::nearZero(event.preciseDeltaY)))
		sendWheel(event.deltaY, event.preciseDeltaY, 1);
	return event.consumed != 0;
}

int32 UView::mouseDown(UI::MouseEvent& event)
{
	// Taken and cleared before anything else runs, because a handler may dispatch further events
	// through this same view and those must not inherit the mark.
	const bool heard = std::exchange(core->listenersHeard, false);
	if(!isVisible())
		return kHandled;
	IPtr<UView> keep(this);
	bool handled = false;
	bool dispatched = false;
	{
		// The classic handler works on the stored copy; what it learnt goes back to the caller.
		UViewInputDetail::ClassicDispatch classic(*core, event, heard);
		handled = onMouseDown(UViewInputDetail::integerPosition(event));
		// Has to stay inside the block: leaving it restores the outer stored event and the
		// dispatched mark.
		dispatched = classic.finish(event);
	}
	if(handled)
	{
		event.consumed = 1;
		return kHandled;
	}
	// UView::onMouseDown sets the dispatched mark when it offers the event to the listeners and
	// children. An override that does not call it leaves the mark clear, and then the steps below
	// offer the event in its place.
	if(dispatched || !hasChildren())
		return kNotHandled;
	if(!heard)
		UI::ViewContext::dispatchMouse(*core, event, &UI::IMouseListener::mouseDown);
	// The children are checked again because a listener may have removed the last one.
	if(!event.consumed && hasChildren())
		dispatchMouseDownToChildren(event);
	// This says that the view has dealt with the call, not that anyone wanted the press. Callers
	// read event.consumed for that.
	return kHandled;
}

int32 UView::mouseUp(UI::MouseEvent& event)
{
	// Read and cleared first for the same reason as in mouseDown: a nested dispatch must not see
	// it.
	const bool heard = std::exchange(core->listenersHeard, false);
	if(!isVisible())
		return kHandled;
	IPtr<UView> keep(this);
	bool handled = false;
	bool dispatched = false;
	{
		UViewInputDetail::ClassicDispatch classic(*core, event, heard);
		handled = onMouseUp(UViewInputDetail::integerPosition(event));
		dispatched = classic.finish(event);
	}
	if(handled)
	{
		event.consumed = 1;
		return kHandled;
	}
	// As for the press, a set mark means that UView::onMouseUp already offered the release to the
	// children. Offering it again would make them hear it twice.
	if(dispatched || !hasChildren())
		return kNotHandled;
	if(!heard)
		UI::ViewContext::dispatchMouse(*core, event, &UI::IMouseListener::mouseUp);
	if(!event.consumed && hasChildren())
		dispatchMouseUpToChildren(event);
	// Here the code itself matters: dispatchMouseUpToChildren of the parent stops its walk at
	// kHandled, even when nothing consumed the release.
	return kHandled;
}

bool UView::onMouseDown(const Point&)
{
	// The event is pending only while a ClassicDispatch is alive. A direct call from elsewhere has
	// no stored event to work on and is declined.
	if(!core->eventPending)
		return false;
	// Set before the listeners and children are called, so mouseDown knows not to offer the press
	// again, whatever the outcome.
	core->drawMode |= UViewCore::kAlreadyDispatched;
	UI::MouseEvent& event = core->storedEvent;
	// The listeners are skipped when dispatchMouseDown has already asked them. A call that came
	// straight to mouseDown, as from a parent view, reaches them here.
	if(!core->storedEventHeard && UI::ViewContext::dispatchMouse(*core, event, &UI::IMouseListener::mouseDown))
		return true;
	if(!hasChildren())
		return false;
	dispatchMouseDownToChildren(event);
	return event.consumed != 0;
}

bool UView::onMouseUp(const Point&)
{
	// The same precondition as in onMouseDown: without a running ClassicDispatch there is no
	// release to pass on.
	if(!core->eventPending)
		return false;
	core->drawMode |= UViewCore::kAlreadyDispatched;
	UI::MouseEvent& event = core->storedEvent;
	if(!core->storedEventHeard && UI::ViewContext::dispatchMouse(*core, event, &UI::IMouseListener::mouseUp))
		return true;
	if(!hasChildren())
		return false;
	dispatchMouseUpToChildren(event);
	return event.consumed != 0;
}

void UView::dispatchMouseDownToChildren(UI::MouseEvent& event)
{
	IPtr<UView> keep(this);
	Point where = UViewInputDetail::integerPosition(event);
	// A new press starts without a tracking chain, so a link left from an earlier press cannot
	// draw the coming release to the wrong child.
	endTracking();
	// Topmost first; every child is held while it handles the event, since its handler may
	// remove it from this view or destroy it.
	UUtil::forEachChildReverse(this, [this, &event, where](UView* child) {
		// In this walk true moves on to the next child below and false ends it. The frame test
		// uses this view's coordinates, in which child frames are expressed.
		if(!child->hasFlag(kOpen) || !child->isVisible() || !child->getFrameRect().pointInside(where))
			return true;
		// Focus moves before the child sees the press, so its handler already runs with the new
		// focus.
		if(event.kind == UViewInputDetail::kLeftPress)
			if(UI::IFocusable* focusable = child->getFocusable(); focusable && focusable->acceptsFocus(UViewInputDetail::kClickFocusRequest))
			{
				UDesktop* desktop = UDesktop::getInstance();
				UView* focus = desktop ? desktop->getDesktopFocusView() : nullptr;
				bool keepFocus = false;
				// When the focus is already inside this child, it stays there if the click falls
				// outside the focused view's visible frame. Clicking the bare area of a panel
				// therefore does not take the focus from a field within it.
				if(focus && focus->getWindow() == getWindow() && child->isParentOf(focus))
				{
					// The point is in this view's coordinates. It goes through the window's, the
					// one space both views share, to reach those of the focused view.
					Point inFocus = where;
					localToWindow(inFocus);
					focus->windowToFrame(inFocus);
					keepFocus = !focus->isPointInVisibleFrame(inFocus);
				}
				UView* target = child->getFocusableView();
				if(!keepFocus && target && target != focus)
					target->takeFocus();
			}
		// Two conversions are in play: the frame position decides whether the point lies in the
		// client area, while the position handed to the child's mouseDown is in its local
		// coordinates.
		Point inChild = where;
		child->parentToFrame(inChild);
		const Rect& client = child->getClientRect();
		if(client.pointInside(inChild))
		{
			// Each child works on its own copy, so the view id, position and marks set for one do
			// not reach the siblings below it.
			UI::MouseEvent copy = event;
			copy.viewId = child->core->id;
			Geometry::Point position = event.position;
			child->parentToLocal(position);
			copy.position = position;
			// Cleared so that a value of 1 after the call can only come from this child or a view
			// inside it.
			copy.keepTracking = 0;
			child->mouseDown(copy);
			// The child, or a view inside it, keeps the pointer until the release; the walk
			// from the window finds it through each level's tracking child.
			if(copy.keepTracking)
			{
				// Each level stores only its direct child, and passing keepTracking up makes the
				// parent do the same. For a window, a panel and a knob, the window links to the
				// panel and the panel to the knob.
				core->trackingChild = child;
				event.keepTracking = 1;
			}
			// A consumed press ends the walk. Delivery is reported upwards only together with
			// consumption.
			if(copy.consumed)
			{
				event.consumed = 1;
				if(copy.delivered)
					event.delivered = 1;
				return false;
			}
			// A child that left its window ends the dispatch.
			return child->isWindowLive();
		}
		// From here on the point lies in the child's frame but outside its client area. A right
		// press there is offered only to children that carry kWantsRightMouse.
		if(event.kind == UViewInputDetail::kRightPress && !child->hasFlag(kWantsRightMouse))
			return true;
		UI::MouseEvent copy = event;
		copy.viewId = child->core->id;
		Geometry::Point position = event.position;
		// Unlike mouseDown, mouseDownOutside receives a position in frame coordinates, since the
		// point is not in the client area.
		child->parentToFrame(position);
		copy.position = position;
		if(child->mouseDownOutside(copy) == kHandled && copy.consumed)
		{
			event.consumed = 1;
			return false;
		}
		return true;
	});
}

void UView::dispatchMouseUpToChildren(UI::MouseEvent& event)
{
	IPtr<UView> keep(this);
	// The child that kept the pointer since the press hears the release wherever it is, and
	// alone.
	if(IPtr<UView> tracking = core->trackingChild.get())
	{
		// Cleared before the child runs, so one press gives at most one tracked release, and a
		// dispatch started by the handler does not find the old link.
		core->trackingChild = nullptr;
		// A child that was moved to another parent, closed or hidden since the press no longer
		// qualifies. The release then goes through the ordinary walk by position below.
		if(tracking->parent == this && tracking->hasFlag(kOpen) && tracking->isVisible())
		{
			UI::MouseEvent copy = event;
			copy.viewId = tracking->core->id;
			Geometry::Point position = event.position;
			tracking->parentToLocal(position);
			copy.position = position;
			if(tracking->mouseUp(copy) == kHandled && copy.delivered)
				event.delivered = 1;
			return;
		}
	}
	Point where = UViewInputDetail::integerPosition(event);
	// The frame is not tested up front as it is for a press; the client area comes first and the
	// frame only in the last step.
	UUtil::forEachChildReverse(this, [&event, where](UView* child) {
		if(!child->hasFlag(kOpen) || !child->isVisible())
			return true;
		Point inChild = where;
		child->parentToFrame(inChild);
		UI::MouseEvent copy = event;
		copy.viewId = child->getCore()->id;
		if(child->getClientRect().pointInside(inChild))
		{
			Geometry::Point position = event.position;
			child->parentToLocal(position);
			copy.position = position;
			// Any answer but kHandled lets the next child below try, so overlapping children can
			// pass a release down.
			if(child->mouseUp(copy) != kHandled)
				return true;
			if(copy.delivered)
				event.delivered = 1;
			return false;
		}
		return !(child->getFrameRect().pointInside(where) && child->mouseUpOutside(copy) == kHandled);
	});
}

bool UView::getMouseLocation(Point& where) const
{
	UWindow* window = getWindow();
	if(!window || !window->getMouseLocation(where))
		return false;
	// The window reports the pointer in its own coordinates, so only other views need the
	// conversion. On a false answer the point is not converted.
	if(window != this)
		windowToLocal(where);
	return true;
}

uint32 UView::getMouseButtons() const
{
	UWindow* window = getWindow();
	return window ? window->getMouseButtons() : 0;
}

void UView::setMouseInside(bool on)
{
	// An unchanged state causes no redraw, so this can be called on every move.
	if(on == hasFlag(kMouseInside))
		return;
	setFlag(kMouseInside, on);
	invalidFrame();
}

void UView::setMarked(bool on)
{
	if(on == hasFlag(kMarked))
		return;
	setFlag(kMarked, on);
	invalid();
}

void UView::registerMouseInfo(bool add)
{
	if(UDesktop* desktop = UDesktop::getInstance())
		desktop->registerMouseInfo(this, add);
}

void UView::setCursor(UCursor* cursor)
{
	if(UDesktop* desktop = UDesktop::getInstance(); desktop && desktop->getCursor() != cursor)
		desktop->setViewCursor(cursor, this);
}

void UView::setCursor(const char8* name)
{
	setCursor(UCursor::getNamedCursor(name));
}

void UView::captureMouse(bool on)
{
	// The request becomes a registration with the desktop through registerIdleView, and on is
	// handed through as it is. The desktop does not register itself.
	if(UDesktop* desktop = UDesktop::getInstance(); desktop && desktop != this)
		desktop->registerIdleView(this, on);
}

UView* UView::getTrackingView() const
{
	const UView* view = this;
	while(UView* child = view->core->trackingChild.get())
	{
		// A link can outlive the situation it was made in. The walk stops at a child that was
		// reparented, closed or hidden and answers the last view that still qualified, or null if
		// that is this view.
		if(child->parent != view || !child->hasFlag(kOpen) || !child->isVisible())
			break;
		view = child;
	}
	return view == this ? nullptr : const_cast<UView*>(view);
}

void UView::endTracking()
{
	for(UView* view = this; view;)
	{
		// Read before the link is cleared, otherwise the rest of the chain would be lost. The
		// validity checks of getTrackingView are left out on purpose of reach: stale links are
		// cleared too.
		UView* next = view->core->trackingChild.get();
		view->core->trackingChild = nullptr;
		view = next;
	}
}

void UView::resetCursor()
{
	// Only the view whose cursor is showing may reset it, so a view that is left late does not
	// undo the cursor of its successor.
	if(UDesktop* desktop = UDesktop::getInstance(); desktop && desktop->getCursorView() == this)
		desktop->setViewCursor(nullptr, nullptr);
}

// ---- keys ----

bool UView::onKeyDown(const UKeyCode& key)
{
	UDesktop* desktop = UDesktop::getInstance();
	// Commands are looked up only in the focus view. A key passed on to other views does not run
	// the same command again at each of them.
	if(desktop && desktop->getDesktopFocusView() == this && dispatchKeyCommand(this, key))
		return true;
	// A modifier pressed alone neither looks for a focus nor navigates; it goes straight to the
	// key listeners.
	if(key.character != 0 || !UViewInputDetail::isModifierKey(key.virtualKey))
	{
		UWindow* window = getWindow();
		// The active window may have no focus view yet. One is sought first, so that navigation
		// has a place to start from.
		if(desktop && window && desktop->getActiveWindow() == window && !desktop->getDesktopFocusView())
			desktop->chaseFocus(window);
		if(UI::handleFocusNavigationKey(this, key, nullptr))
			return true;
	}
	bool result = UI::ViewContext::dispatchKey(*core, UI::KeyEvent::kKeyDown, 0, key.getRaw());
	// Paging is a last resort for a key without modifiers that nobody took.
	if(result || key.modifiers != 0)
		return result;
	// Page up scrolls by -2 and page down by 2. The answer of that scroll view is final: if it
	// returns false, no outer one gets a turn.
	if(key.virtualKey == UKeyCode::kPageUp || key.virtualKey == UKeyCode::kPageDown)
	{
		// Only the nearest scroll view is asked.
		for(UView* ancestor = parent; ancestor; ancestor = ancestor->parent)
			if(ancestor->isTypeOf("UScrollView"))
				return static_cast<UScrollView*>(ancestor)->scrollByPage(key.virtualKey == UKeyCode::kPageUp ? -2 : 2);
	}
	return result;
}

bool UView::onKeyUp(const UKeyCode& key)
{
	return UI::ViewContext::dispatchKey(*core, UI::KeyEvent::kKeyUp, 0, key.getRaw());
}

bool UView::dispatchKeyCommand(UView* view, const UKeyCode& key)
{
	// The command manager binds keys to commands; the command's identifier names the action.
	GKeyCommand* keyCommand = getCommandManager()->findKeyCommand(key);
	if(!keyCommand)
		return false;
	// A copy of the text, so the name stays valid while the action runs.
	const std::string name = String(keyCommand->getIdentifier()).text8();
	return performKeyCommandAction(view, name.c_str());
}

bool UView::performKeyCommandAction(UView* view, const char8* name)
{
	if(!view || !name || !*name)
		return false;
	if(view->performAction(1, name))
		return true;
	// The nearest view that has the name decides. If its action fails, the search does not go on
	// to views further up.
	for(UView* walk = view; walk; walk = walk->parent)
		if(walk->hasAction(1, name))
			return walk->performAction(1, name);
	return false;
}

// ---- focus ----

UI::IFocusable* UView::getFocusable()
{
	// A view with a table of actions in slot 1 becomes focusable on first demand. Without that
	// table or a focusable of its own, it stays unfocusable and the result is null.
	if(!core->focusable && core->actions[1])
		core->focusable = new UI::FocusableAdapter;
	return core->focusable;
}

UView* UView::getFocusableView()
{
	return getFocusable() ? this : nullptr;
}

bool UView::canTakeFocus()
{
	UI::IFocusable* focusable = getFocusable();
	return focusable && focusable->acceptsFocus(0) && isVisible();
}

bool UView::isFocusView() const
{
	UDesktop* desktop = UDesktop::getInstance();
	return desktop && desktop->getDesktopFocusView() == this;
}

void UView::takeFocus()
{
	UDesktop* desktop = UDesktop::getInstance();
	// Without a window or a focusable the request is dropped silently, so callers that need the
	// result should ask isFocusView.
	if(!desktop || !getWindow() || !getFocusable())
		return;
	desktop->chaseFocusFromView(this);
}

void UView::setFocusTraversalPolicy(UI::IFocusTraversalPolicy* policy)
{
	// The new policy is retained before the old one is released. Setting the same object again
	// would otherwise drop its last reference. Null simply clears the policy.
	if(policy)
		policy->retain();
	if(core->traversalPolicy)
		core->traversalPolicy->release();
	core->traversalPolicy = policy;
}

UI::IFocusTraversalPolicy* UView::getFocusTraversalPolicy() const
{
	return core->traversalPolicy;
}

void UView::setFocusNavigationProvider(UI::IFocusNavigationProvider* provider)
{
	// Retained first for the same reason as the traversal policy.
	if(provider)
		provider->retain();
	if(core->navigationProvider)
		core->navigationProvider->release();
	core->navigationProvider = provider;
}

UI::IFocusNavigationProvider* UView::getFocusNavigationProvider() const
{
	return core->navigationProvider;
}

void UView::markAsWindow()
{
	windowObject = true;
	// A provider that was set earlier is kept; the shared default only fills the gap.
	if(!core->navigationProvider)
		setFocusNavigationProvider(&DefaultFocusNavigationProvider::instance());
}

void UView::notifyFocusChanged(bool gained)
{
	notifyViewListeners(gained ? &UI::IViewListener::focusGained : &UI::IViewListener::focusLost);
}

void UView::onActivate(bool active)
{
	if(!isVisible() || !hasChildren())
		return;
	// Counting down and fetching each child afresh keeps the walk valid if a child removes itself:
	// after child 2 goes, indexes 1 and 0 still name the same views.
	for(int32 index = getChildCount() - 1; index >= 0; index--)
		if(UView* child = getChild(index))
			child->onActivate(active);
}

void UView::setEnabled(bool enabled)
{
	// A plain view stores no state of its own and only passes the call on. Its isEnabled asks the
	// parents in turn and answers true at the root.
	for(UI::ChildWalker walker(core->children); !walker.done(); walker.advance())
		if(UView* child = ofCore(walker.current()))
			child->setEnabled(enabled);
}

bool UView::isEnabled() const
{
	return parent ? parent->isEnabled() : true;
}

bool UView::makePointVisible(const Point& point, uint32 visibleFlags)
{
	return makeRectVisible(Rect(point.x, point.y, point.x, point.y), visibleFlags);
}

bool UView::makeRectVisible(const Rect& rect, uint32 visibleFlags)
{
	if(!parent)
		return false;
	const Rect& frame = getFrameRect();
	const Rect& client = getClientRect();
	// The rectangle is shifted into the parent's coordinates before it goes up. With frame.left 10
	// and client.left 2, dx is 12, so a rect.left of 5 arrives as 17. The climb ends at an
	// override that can scroll, or with false at the root.
	int32 dx = frame.left + client.left;
	int32 dy = frame.top + client.top;
	return parent->makeRectVisible(Rect(rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy), visibleFlags);
}

// ---- drag and drop ----

bool UView::onDragEnter(UI::IDragInfo* data)
{
	return UI::ViewContext::dispatchDrag(*core, UI::ViewContext::kDragEnter, data);
}

bool UView::onDragLeave(UI::IDragInfo* data)
{
	return UI::ViewContext::dispatchDrag(*core, UI::ViewContext::kDragLeave, data);
}

bool UView::onDragMove(UI::IDragInfo* data)
{
	return UI::ViewContext::dispatchDrag(*core, UI::ViewContext::kDragMove, data);
}

bool UView::canAcceptDrop(UI::IDragInfo* data)
{
	return UI::ViewContext::dispatchDrag(*core, UI::ViewContext::kCanAcceptDrop, data);
}

uint8 UView::onDrop(UI::IDragInfo* data)
{
	return UI::ViewContext::dispatchDrop(*core, data);
}

// ---- listeners ----

void UView::notifyViewListeners(void (UI::IViewListener::*operation)(const UI::ViewEvent&))
{
	UI::ViewContext::notifyViewListeners(*core, operation);
}

bool UView::addViewListener(UI::IViewListener* listener)
{
	return UI::ViewContext::addViewListener(*core, listener);
}

bool UView::removeViewListener(UI::IViewListener* listener)
{
	return UI::ViewContext::removeViewListener(*core, listener);
}

bool UView::addMouseListener(UI::IMouseListener* listener)
{
	return UI::ViewContext::addMouseListener(*core, listener);
}

bool UView::removeMouseListener(UI::IMouseListener* listener)
{
	return UI::ViewContext::removeMouseListener(*core, listener);
}

bool UView::addMouseMotionListener(UI::IMouseMotionListener* listener)
{
	return UI::ViewContext::addMouseMotionListener(*core, listener);
}

bool UView::removeMouseMotionListener(UI::IMouseMotionListener* listener)
{
	return UI::ViewContext::removeMouseMotionListener(*core, listener);
}

bool UView::addKeyListener(UI::IKeyListener* listener)
{
	return UI::ViewContext::addKeyListener(*core, listener);
}

bool UView::removeKeyListener(UI::IKeyListener* listener)
{
	return UI::ViewContext::removeKeyListener(*core, listener);
}

bool UView::addVisibleSizeListener(UI::IVisibleViewSizeListener* listener)
{
	// Must be read before the listener is added, since afterwards the answer would no longer tell
	// whether it was the first.
	bool first = !UI::ViewContext::hasVisibleViewSizeListeners(*core);
	if(!UI::ViewContext::addVisibleViewSizeListener(*core, listener))
		return false;
	if(first && parent)
	{
		// The chain is joined once, for the first listener. A view that carries the flag is left
		// out here and in removeVisibleSizeListener alike, which keeps joining and leaving paired.
		if(!hasFlag(kWantsAncestorSize))
			registerInChain(true);
		if(!hasFlag(kWantsAncestorMove))
			registerInChain(false);
	}
	return true;
}

bool UView::removeVisibleSizeListener(UI::IVisibleViewSizeListener* listener)
{
	if(!UI::ViewContext::removeVisibleViewSizeListener(*core, listener))
		return false;
	// Checked after the removal, so the chain is left only with the last listener.
	if(!UI::ViewContext::hasVisibleViewSizeListeners(*core) && parent)
	{
		if(!hasFlag(kWantsAncestorSize))
			unregisterFromChain(parent, true);
		if(!hasFlag(kWantsAncestorMove))
			unregisterFromChain(parent, false);
	}
	return true;
}

// ---- view states ----

bool UView::isViewState(uint32 state) const
{
	// The limit comes first because shifting a 32-bit value by 32 or more is undefined. State 3
	// tests the mask 8; a state of 16 or more is simply not set.
	return state < 16 && (core->stateBits & (1u << state)) != 0;
}

void UView::changeViewState(uint32 state, bool on, int32 hiliteKind)
{
	if(isViewState(state) == on)
		return;
	// The bit changes before any callback, so a handler that asks isViewState sees the new value.
	UI::ViewContext::setViewFlag(*core, state, on);
	if(state == kSelectHilite)
		onSelectHiliteChanged(on);
	if(hiliteKind == 0)
		return;
	// The nearest plane above the view draws its hilites and tells it; without one the view
	// shows them in its own frame.
	for(UView* ancestor = parent; ancestor; ancestor = ancestor->parent)
	{
		IViewHilitePlane* plane = nullptr;
		// A successful query hands over a reference, which the release below gives back.
		if(ancestor->queryInterface(IViewHilitePlane::iid, reinterpret_cast<void**>(&plane)) == ResultOk && plane)
		{
			IPtr<UView> keep(this);
			plane->hiliteChanged(this, hiliteKind, on);
			plane->release();
			return;
		}
	}
	onHiliteStateChanged(hiliteKind);
	invalidFrame();
}

void UView::setZoneMember(bool on)
{
	// No hilite notice and no redraw follow, since hasHiliteState does not count this state.
	if(isViewState(kZoneMember) != on)
		UI::ViewContext::setViewFlag(*core, kZoneMember, on);
}

void UView::setMouseHilite(bool on)
{
	// The pointer, drag and drop states all report as kind 1; keyboard, remote, edit and select
	// have kinds 2 to 5.
	changeViewState(kMouseHilite, on, 1);
}

void UView::setDragSource(bool on)
{
	changeViewState(kDragSource, on, 1);
}

void UView::setDropCandidate(bool on)
{
	changeViewState(kDropCandidate, on, 1);
}

void UView::setDropTarget(bool on)
{
	changeViewState(kDropTarget, on, 1);
}

void UView::setKeyboardHilite(bool on)
{
	changeViewState(kKeyboardHilite, on, 2);
}

void UView::setRemoteHilite(bool on)
{
	changeViewState(kRemoteHilite, on, 3);
}

void UView::setEditHilite(bool on)
{
	changeViewState(kEditHilite, on, 4);
}

void UView::setSelectHilite(bool on)
{
	changeViewState(kSelectHilite, on, 5);
}

void UView::setFocusPath(bool on)
{
	if(isViewState(kFocusPath) == on)
		return;
	// Called before the bit changes, the reverse of changeViewState: a handler that asks
	// isViewState here still gets the old value.
	onFocusPathChanged(on);
	UI::ViewContext::setViewFlag(*core, kFocusPath, on);
}

bool UView::hasHiliteState(uint32 ignoreMask) const
{
	// Zone membership and the focus path are not hilites and never count. The argument is a mask
	// of bits, not a state number: to ignore the mouse hilite, pass 1u << kMouseHilite.
	uint32 states = core->stateBits & ~((1u << kZoneMember) | (1u << kFocusPath));
	return (states & ~ignoreMask) != 0;
}

void UView::clearDragStates()
{
	uint32 mask = (1u << kDragSource) | (1u << kDropCandidate) | (1u << kDropTarget);
	if(!(core->stateBits & mask))
		return;
	// All three bits are cleared first and reported once, so the view hears one change of kind 1
	// and redraws its frame once.
	for(uint32 state : {kDragSource, kDropCandidate, kDropTarget})
		UI::ViewContext::setViewFlag(*core, state, false);
	onHiliteStateChanged(1);
	invalidFrame();
}

void UView::clearHiliteStates()
{
	// These two go without a notice of their own and before the setters, so handlers called below
	// no longer see them. The mouse and edit hilites are left as they are.
	UI::ViewContext::setViewFlag(*core, kDragSource, false);
	UI::ViewContext::setViewFlag(*core, kDropCandidate, false);
	setDropTarget(false);
	setKeyboardHilite(false);
	setRemoteHilite(false);
	if(isViewState(kSelectHilite))
	{
		UI::ViewContext::setViewFlag(*core, kSelectHilite, false);
		onSelectHiliteChanged(false);
		onHiliteStateChanged(5);
		invalidFrame();
	}
}

// ---- named actions ----

void UView::setAction(int32 table, const char8* name, UI::IAction* action)
{
	UViewCore::ActionTable* actions = core->getActions(table, true);
	if(!actions || !name || !action)
		return;
	// Retained before the old action is released, so setting the same action under its name again
	// cannot destroy it. A name occurs once per table: a second call replaces the action.
	action->retain();
	if(UViewCore::ActionEntry* entry = UViewInputDetail::findAction(*core, table, name))
	{
		entry->action->release();
		entry->action = action;
		return;
	}
	actions->push_back({name, action});
}

bool UView::removeAction(int32 table, const char8* name)
{
	UViewCore::ActionTable* actions = core->getActions(table, false);
	if(!actions || !name)
		return false;
	for(auto it = actions->begin(); it != actions->end(); ++it)
		if(it->name == name)
		{
			// The entry leaves the table before the release, which may destroy the action; nothing
			// can then find it through the table.
			UI::IAction* action = it->action;
			actions->erase(it);
			action->release();
			return true;
		}
	return false;
}

bool UView::hasAction(int32 table, const char8* name) const
{
	return UViewInputDetail::findAction(*core, table, name) != nullptr;
}

bool UView::isActionEnabled(int32 table, const char8* name) const
{
	UViewCore::ActionEntry* entry = UViewInputDetail::findAction(*core, table, name);
	return entry && entry->action->isEnabled();
}

bool UView::performAction(int32 table, const char8* name)
{
	UViewCore::ActionEntry* entry = UViewInputDetail::findAction(*core, table, name);
	if(!entry)
		return false;
	// The action may remove itself or the view while it runs.
	IPtr<UView> keep(this);
	// The entry may be gone once the action runs, so only this pointer is used from here on, with
	// a reference of its own.
	UI::IAction* action = entry->action;
	action->retain();
	bool done = action->perform() == ResultOk;
	action->release();
	return done;
}

void UView::forEachAction(int32 table, const std::function<void(const char8* name, UI::IAction* action)>& function) const
{
	UViewCore::ActionTable* actions = core->getActions(table, false);
	if(!actions)
		return;
	// The callback must not add or remove actions of this table, because the loop is walking over
	// it.
	for(const UViewCore::ActionEntry& entry : *actions)
		function(entry.name.c_str(), entry.action);
}

bool UView::findActionEnabled(int32 table, const char8* name) const
{
	// The nearest view that has the action decides, even when its action is disabled. An enabled
	// action of the same name further up is not considered.
	for(const UView* view = this; view; view = view->parent)
		if(view->hasAction(table, name))
			return view->isActionEnabled(table, name);
	return false;
}

bool UView::performNearestAction(int32 table, const char8* name)
{
	// Follows the same rule as findActionEnabled: a disabled action nearby blocks one further up.
	// performAction itself does not check the enabled state, so it is asked here first.
	for(UView* view = this; view; view = view->parent)
		if(view->hasAction(table, name))
			return view->isActionEnabled(table, name) && view->performAction(table, name);
	return false;
}

} // namespace Quillmark
