// A window's input: mouse events from the platform (redirection, capture, frameless resize
// handles, moving by the content, hover), keys (closing on Esc and Return), the focus view,
// and drag and drop through the drag session.

#include "base/CmPoint.h"
#include "base/FMessage.h"
#include "base/FMessenger.h"
#include "base/Saturate.h"
#include "core/JobQueue.h"
#include "graphics/UCursor.h"
#include "gui/app/IDragSession.h"
#include "gui/app/IEventHandler.h"
#include "gui/app/UBaseView.h"
#include "gui/app/UController.h"
#include "gui/app/UDesktop.h"
#include "gui/app/UOnlineHelp.h"
#include "gui/menus/UKeyCode.h"
#include "gui/view/IInnerResizeHandler.h"
#include "gui/view/UViewCore.h"
#include "gui/view/ViewFilters.h"
#include "gui/window/IWindow.h"
#include "gui/views/ViewContextMenu.h"
#include "gui/window/IWindow.h"
#include "gui/window/UWindow.h"
#include "gui/window/WindowBorderHitTest.h"
#include "ui/context/Focusable.h"
#include "ui/platform/IEventHandler.h"
#include "ui/platform/IFactory.h"
#include "ui/platform/IWindowPeer.h"

#include <cmath>

namespace Quillmark {

namespace UWindowInputDetail {

constexpr uint8 kVirtualReturn = 4;
constexpr uint8 kVirtualEscape = 6;
constexpr uint8 kVirtualEnter = 19;
constexpr uint8 kVirtualF1 = 40;
// A click that asks a focusable for the focus.
constexpr uint32 kClickFocusRequest = 4;

// The offset between the window position and the mouse while a window moves with the mouse;
// only one window moves at a time.
Point& clientMoveOffset()
{
	// This one static is shared by all windows. beginClientMove writes it, and handleMouseMove and
	// endClientMove read it, so it means something only while a window has kMovingByMouse set.
	static Point offset;
	return offset;
}

// The edge is a bit mask: 1 left, 2 top, 4 right, 8 bottom, as the drag code in handleMouseHover
// applies it. A corner is the sum of two sides, so 3 is left plus top and 12 is right plus bottom,
// which share one diagonal cursor. Zero and any other sum give the arrow.
const char8* edgeCursorName(int32 edge)
{
	switch(edge)
	{
	case 1:
	case 4: return "size-horizontal";
	case 2:
	case 8: return "size-vertical";
	case 3:
	case 12: return "size-nw-se";
	case 6:
	case 9: return "size-sw-ne";
	default: return "arrow";
	}
}

// The button a press names: left before right before middle.
uint8 pressedButton(uint32 buttons)
{
	if(buttons & UI::MouseEvent::kLeftButton)
		return UI::MouseEvent::kLeftButton;
	if(buttons & UI::MouseEvent::kRightButton)
		return UI::MouseEvent::kRightButton;
	if(buttons & UI::MouseEvent::kMiddleButton)
		return UI::MouseEvent::kMiddleButton;
	return 0;
}

Point truncated(const Geometry::Point& point)
{
	return {truncateToInt32(point.x), truncateToInt32(point.y)};
}

template <class Face>
IPtr<Face> faceOf(UI::Platform::IWindow* window)
{
	// A null window, a failed query and a null result all give an empty pointer, so callers can
	// test the return value alone.
	void* face = nullptr;
	if(!window || window->queryInterface(Face::iid, &face) != ResultOk || !face)
		return {};
	return owned(static_cast<Face*>(face));
}

// The views under a window point that are open and hold it, outermost first.
std::vector<IPtr<UView>> viewsUnder(UView* parent, Geometry::Point point)
{
	// Each matching child is listed before anything inside it. If A and B overlap, with A1 in A
	// and B1 in B, the result is A, B, A1, B1. handleMouseHover walks this backwards, so inner
	// views are asked before the views that hold them.
	std::vector<IPtr<UView>> found;
	struct Level
	{
		UView* parent;
		Geometry::Point point;
	};
	std::vector<Level> stack{{parent, point}};
	while(!stack.empty())
	{
		Level level = stack.back();
		stack.pop_back();
		std::vector<Level> deeper;
		for(int32 index = 0; index < level.parent->getChildCount(); index++)
		{
			UView* child = level.parent->getChild(index);
			if(!child || !child->hasFlag(UView::kOpen))
				continue;
			const Rect& frame = child->getFrameRect();
			// Left and top belong to the view, right and bottom do not, so two views that share a
			// border never both match on it.
			if(!(level.point.x >= frame.left && level.point.x < frame.right && level.point.y >= frame.top &&
			     level.point.y < frame.bottom))
				continue;
			found.emplace_back(child);
			const Rect& client = child->getClientRect();
			// The point is carried into the child's client coordinates, because the frames of its
			// own children are measured from there. With x 50, frame.left 20 and client.left 5,
			// the next level tests x 25.
			deeper.push_back({child, {level.point.x - frame.left - client.left, level.point.y - frame.top - client.top}});
		}
		// Children are searched in child order, each subtree after its parent.
		for(auto it = deeper.rbegin(); it != deeper.rend(); ++it)
			stack.push_back(*it);
	}
	return found;
}

} // namespace UWindowInputDetail

// The resize handles of a sizable window without a platform frame.
struct UWindow::FramelessResize
{
	Point downPoint; // screen coordinates
	// Each step of a resize is computed from this frame and downPoint, not from the previous step.
	Rect frameAtDown;
	Rect dragRect;
	// An edge mask as in edgeCursorName. Nonzero means a resize is under way: handleMouseDown sets
	// it and handleMouseUp clears it.
	int32 dragEdge = 0;
	int32 hoverEdge = 0;
};

// Defined here because destroying the held FramelessResize needs its full type, which is declared
// just above.
UWindow::InputState::InputState() = default;
UWindow::InputState::~InputState() = default;

// ---- mouse entry ----

bool UWindow::dispatchMouse(int32 kind, const Geometry::Point& where, uint32 buttons, int32 modifiers,
                            uint32 clickCount, uint64 time)
{
	// Handlers called below may drop the last other reference to the window; this one keeps it
	// alive until the method returns.
	IPtr<UWindow> keep(this);
	if(modifiers == -1)
		modifiers = 0;
	if(time == 0)
		time = getSystemMilliseconds();
	// A redirected event is converted through screen coordinates to the target's own. A leave is
	// swallowed instead of forwarded, since leaving this window says nothing about the target.
	if(UWindow* target = input.redirectWindow.get(); target && target != this && !input.redirected)
	{
		if(kind == kMouseLeave)
			return true;
		Geometry::Point point = where;
		convertToScreen(point);
		target->convertFromScreen(point);
		IPtr<UWindow> keepTarget(target);
		// What arrives redirected goes no further, even when the target redirects too.
		bool before = target->input.redirected;
		// The earlier value is saved and restored rather than set to false, so a nested dispatch
		// to the same target does not clear the mark for the outer one.
		target->input.redirected = true;
		bool handled = target->dispatchMouse(kind, point, buttons, modifiers, clickCount, time);
		target->input.redirected = before;
		return handled;
	}

	UI::MouseEvent event;
	event.time = int64(time);
	event.position = where;
	event.buttons = uint8(buttons);
	event.modifiers = uint8(modifiers);
	event.clickCount = uint8(std::min<uint32>(clickCount, 255));
	event.buttonDown = buttons != 0 ? 1 : 0;
	// A release that leaves no button down has an empty mask, so the button is taken from the mask
	// remembered from the previous event. This must run before input.mouseButtons is overwritten
	// below. Press left, then release with buttons 0, and kind is still left.
	event.kind = UWindowInputDetail::pressedButton(kind == kMouseUp && buttons == 0 ? input.mouseButtons : buttons);
	UController::instance().setModifiers(uint32(modifiers) & 0xFF);

	// Both values are read before the stored position is replaced, or no press would ever count as
	// moved.
	bool moved = !input.lastMousePositionValid || input.lastMousePosition.x != where.x ||
	             input.lastMousePosition.y != where.y;
	bool hadPosition = input.lastMousePositionValid;
	input.lastMousePosition = where;
	input.lastMousePositionValid = true;
	input.mouseButtons = kind == kMouseUp ? buttons : buttons;
	// A press somewhere else is preceded by a move there.
	if(moved && hadPosition && kind == kMouseDown)
	{
		UI::MouseEvent move = event;
		move.kind = 0;
		// This extra move goes straight to handleMouseMove, so the watchers are not told of it,
		// and its result does not affect the press.
		handleMouseMove(move);
	}
	// The registered watchers see the press, the release and the move before the window does;
	// a press or release they take goes no further, a move always reaches the window.
	if(IEventHandler* watchers = gEventHandler)
	{
		if(kind == kMouseDown && watchers->onMouseDown(this, uint16(buttons)))
			return true;
		if(kind == kMouseUp && watchers->onMouseUp(this, uint16(buttons)))
			return true;
		if(kind == kMouseMove)
			watchers->onMouseMoved(this);
	}
	switch(kind)
	{
	case kMouseMove: return handleMouseMove(event);
	case kMouseLeave: return handleMouseExit(event);
	case kMouseDown: return handleMouseDown(event);
	case kMouseUp: return handleMouseUp(event);
	default: return false;
	}
}

void UWindow::setLastMouse(const Point& position, uint32 buttons)
{
	// Records position and buttons without dispatching anything, so no view hears of the change.
	input.lastMousePosition = {double(position.x), double(position.y)};
	input.lastMousePositionValid = true;
	input.mouseButtons = buttons;
}

bool UWindow::getMouseLocation(Point& where) const
{
	// The position from the last event is preferred. Without one, the controller's screen position
	// is converted, except for a window blocked by a modal one, which gets false. On false, the
	// output is left untouched.
	if(input.lastMousePositionValid)
	{
		where = UWindowInputDetail::truncated(input.lastMousePosition);
		return true;
	}
	UDesktop* desktop = UDesktop::getInstance();
	if(desktop && desktop->getModalBlockedWindow() == this)
		return false;
	Geometry::Point screen;
	if(!UController::instance().getMousePosition(screen))
		return false;
	convertFromScreen(screen);
	where = UWindowInputDetail::truncated(screen);
	return true;
}

UI::MouseClickCountTracker* UWindow::getClickTracker()
{
	// Created on first use and then kept, so the listener is installed once per window.
	if(!input.clickTracker)
	{
		input.clickTracker = Core::ReferencePtr<UI::MouseClickCountTracker>::adopt(UI::MouseClickCountTracker::create());
		// A final single click goes to the capture view, else to the window.
		UWindow* window = this;
		input.clickTracker->setListener([window](const UI::MouseEvent& click) {
			IPtr<UWindow> keep(window);
			UI::MouseEvent event = click;
			if(UView* capture = window->getMouseCaptureView())
			{
				// The listener runs after the press itself, so the capture view is looked up at
				// that time and held while it handles the click.
				IPtr<UView> hold(capture);
				capture->windowToLocal(event.position);
				hold->dispatchMouseClick(event);
			}
			else
				window->dispatchMouseClick(event);
		});
	}
	return input.clickTracker;
}

uint8 UWindow::getTrackedMouseButton() const
{
	// Asking does not create a tracker; without one the answer is 0.
	return input.clickTracker ? input.clickTracker->getButton() : 0;
}

// ---- frameless resize ----

void UWindow::updateFramelessResize()
{
	// The handles are needed when the window is sizable, has no frame style, and its platform
	// window does not offer to resize frameless windows itself. This is checked on every hover and
	// press, so a style change takes effect at the next one. While the answer stays yes, the
	// existing state is kept and a running drag survives.
	bool wanted = hasStyle(kStyleSizable) && !hasStyle(kStyleFrame) && getPlatformWindow() &&
	              !UWindowInputDetail::faceOf<UI::Platform::IWindowResizableWithoutOSFrame>(getPlatformWindow());
	if(!wanted)
		input.frameless.reset();
	else if(!input.frameless)
		input.frameless = std::make_unique<FramelessResize>();
}

int32 UWindow::getHoveredResizeEdge() const
{
	return input.frameless ? input.frameless->hoverEdge : 0;
}

void UWindow::showEdgeCursor(int32 edge)
{
	setCursor(UWindowInputDetail::edgeCursorName(edge));
}

// ---- mouse kinds ----

bool UWindow::handleMouseMove(UI::MouseEvent& event)
{
	getClickTracker();
	UDesktop* desktop = UDesktop::getInstance();
	if(desktop && desktop != this)
	{
		// The desktop remembers which window has the mouse. handleMouseUp and handleMouseExit
		// ignore events for a window that is not the remembered one, so a move must claim that
		// place first.
		UWindow* other = desktop->getMouseWindow();
		if(other && other != this)
		{
			if(other->getWindowType() == kChildWindow)
			{
				Geometry::Point inChild = event.position;
				convertToScreen(inChild);
				other->convertFromScreen(inChild);
				const Geometry::Rect& client = other->getPreciseClientRect();
				// The point is still inside a child window's client area, so the child keeps the
				// mouse and this window reports the move as not handled.
				if(inChild.x >= 0 && inChild.y >= 0 && inChild.x < client.size.width && inChild.y < client.size.height)
					return false;
			}
			// The other window's exit handling can run code that destroys this window, so that is
			// checked before any member is used again.
			GuardedPtr<UWindow> self(this);
			IPtr<UWindow> hold(other);
			UI::MouseEvent exit = event;
			other->handleMouseExit(exit);
			if(!self.get())
				return false;
			desktop->setMouseWindow(this);
		}
		else if(!other)
			desktop->setMouseWindow(this);
	}

	if(hasWindowFlag(kMovingByMouse))
	{
		Geometry::Point screen = event.position;
		convertToScreen(screen);
		const Point& offset = UWindowInputDetail::clientMoveOffset();
		// The sum is made in 64 bits and then clamped, so a position near the integer limits
		// cannot wrap to the other side of the screen.
		setPosition({saturateInt32(int64(truncateToInt32(screen.x)) + offset.x),
		             saturateInt32(int64(truncateToInt32(screen.y)) + offset.y)});
		event.consumed = 1;
		return true;
	}

	// With a button down and a capture view set, the inner resize handler is not asked, so it
	// cannot interrupt a drag that a view is following.
	if((event.buttons == 0 || !input.captureView) && !input.innerResizeDisabled)
		if(IInnerResizeHandler* handler = getInnerResizeHandler(); handler && handler->onMouseMoved(event))
		{
			// The handler took the move, so the capture view gets this one last move in its own
			// coordinates and then loses the capture. The local pointer keeps it alive while the
			// member is cleared.
			if(IPtr<UView> capture = input.captureView)
			{
				UI::MouseEvent converted = event;
				capture->windowToLocal(converted.position);
				capture->dispatchMouseMoved(converted);
				releaseMouseCapture(capture);
			}
			event.consumed = 1;
			return true;
		}

	// While a drag is running, moves are consumed here and views get no hover; they hear of the
	// drag through dispatchDragEvent.
	if(UController::instance().isDragStarted())
	{
		event.consumed = 1;
		return true;
	}
	return handleMouseHover(event);
}

bool UWindow::handleMouseHover(UI::MouseEvent& event)
{
	updateFramelessResize();
	if(FramelessResize* frameless = input.frameless.get())
	{
		if(frameless->dragEdge != 0 && (event.buttons & UI::MouseEvent::kLeftButton))
		{
			Geometry::Point screen = event.position;
			convertToScreen(screen);
			// The distance is measured from the press, so clamping in one step does not add up
			// over the next. With the left edge at 100, a press at x 102 and the mouse now at 82,
			// dx is -20 and the left edge goes to 80.
			int64 dx = int64(truncateToInt32(screen.x)) - frameless->downPoint.x;
			int64 dy = int64(truncateToInt32(screen.y)) - frameless->downPoint.y;
			const Rect& start = frameless->frameAtDown;
			Rect rect = start;
			if(frameless->dragEdge & 1)
				rect.left = saturateInt32(start.left + dx);
			if(frameless->dragEdge & 4)
				rect.right = saturateInt32(start.right + dx);
			if(frameless->dragEdge & 2)
				rect.top = saturateInt32(start.top + dy);
			if(frameless->dragEdge & 8)
				rect.bottom = saturateInt32(start.bottom + dy);
			Geometry::Rect request = toPreciseRect(rect);
			// The size check comes before the rectangle is applied, and what is left after it is
			// what the window gets.
			checkSizeRequest(request, false);
			frameless->dragRect = truncatedRect(request);
			setPosition({frameless->dragRect.left, frameless->dragRect.top});
			Point frameSize = getFrameSize();
			// setSize takes the size without the border, so the difference between frame size and
			// window size is taken off. With a frame 320 wide, a window 300 wide and a dragged
			// width of 340, the new width is 320.
			setSize({frameless->dragRect.getWidth() - (frameSize.x - getWidth()),
			         frameless->dragRect.getHeight() - (frameSize.y - getHeight())});
			showEdgeCursor(frameless->dragEdge);
			event.consumed = 1;
			return true;
		}
		const Rect& frame = getFrameRect();
		Point local = UWindowInputDetail::truncated(event.position);
		int32 edge = windowBorderHitTest(frame.getWidth(), frame.getHeight(), local);
		// The cursor is set only when the edge changes. Leaving the border gives edge 0, which
		// brings the arrow back.
		if(edge != frameless->hoverEdge)
		{
			frameless->hoverEdge = edge;
			showEdgeCursor(edge);
		}
		if(edge != 0)
		{
			event.consumed = 1;
			return true;
		}
	}

	if(IPtr<UView> capture = input.captureView)
	{
		// Each receiver gets its own copy, because windowToLocal rewrites the position and the
		// next receiver needs the window's coordinates again.
		UI::MouseEvent converted = event;
		capture->windowToLocal(converted.position);
		capture->dispatchMouseMoved(converted);
		if(converted.consumed)
		{
			event.consumed = 1;
			return true;
		}
	}
	// A view that took the press and asked to keep the pointer follows the drag wherever it goes.
	IPtr<UView> tracking = event.buttons != 0 ? getTrackingView() : nullptr;
	// The capture view has already had this move above, so it is not offered a second time when it
	// is also the tracking view.
	if(tracking && tracking != input.captureView.get())
	{
		UI::MouseEvent converted = event;
		tracking->windowToLocal(converted.position);
		if(tracking->dispatchMouseMoved(converted))
		{
			event.consumed = 1;
			return true;
		}
	}
	if(IPtr<UI::Platform::IWindowEventNotices> notices = getWindowEventNotices())
		notices->mouseOverWindow(getWindowFace(), event.position);
	// The window sees the move before its views (popups that follow the mouse); one that
	// consumes it keeps it from them.
	if(mouseMoved(event) == kHandled && event.consumed)
		return true;
	UDesktop* desktop = UDesktop::getInstance();
	// The deepest view under the point that takes the move; the hovered view follows it.
	std::vector<IPtr<UView>> views = UWindowInputDetail::viewsUnder(this, event.position);
	for(auto it = views.rbegin(); it != views.rend(); ++it)
	{
		UView* view = it->get();
		// Hidden views are passed over, and so is the capture view, which was asked first.
		if(!view->isVisible() || view == input.captureView.get())
			continue;
		UI::MouseEvent converted = event;
		view->windowToLocal(converted.position);
		if(view->dispatchMouseMoved(converted))
		{
			if(desktop && desktop != this)
				desktop->setMouseView(view);
			event.consumed = 1;
			return true;
		}
	}
	const Geometry::Rect& client = getPreciseClientRect();
	// No view took the move, so the hover state is cleared, except on the last pixel at the right
	// and bottom. With a client width of 200, x 198 clears it and x 199 does not.
	if(desktop && desktop != this && event.position.x >= 0 && event.position.y >= 0 &&
	   event.position.x < client.size.width - 1 && event.position.y < client.size.height - 1)
		desktop->clearHoverState();
	return event.consumed != 0;
}

bool UWindow::handleMouseDown(UI::MouseEvent& event)
{
	IPtr<UWindow> keep(this);
	UI::MouseClickCountTracker* tracker = getClickTracker();
	// The tracker sees the press before anyone can take it, so click counting does not depend on
	// who handles it.
	tracker->mouseDown(event);
	tracker->setPendingValue(event.time);

	UDesktop* desktop = UDesktop::getInstance();
	if(desktop && desktop != this)
	{
		UWindow* other = desktop->getMouseWindow();
		if(other && other != this)
		{
			IPtr<UWindow> hold(other);
			UI::MouseEvent exit = event;
			other->handleMouseExit(exit);
		}
		desktop->setMouseWindow(this);
		// A press with Command held reaches the window without activating it.
		if(!(event.modifiers & UI::MouseEvent::kCommand))
		{
			if(hasWindowFlag(kCanBecomeKey))
				desktop->windowActivationChanged(this, true);
		}
	}

	Geometry::Point screen = event.position;
	convertToScreen(screen);
	UController& controller = UController::instance();
	controller.setMouseDown(screen, event.buttons);

	updateFramelessResize();
	if(FramelessResize* frameless = input.frameless.get(); frameless && event.kind == UI::MouseEvent::kLeftButton)
	{
		const Rect& frame = getFrameRect();
		int32 edge = windowBorderHitTest(frame.getWidth(), frame.getHeight(), UWindowInputDetail::truncated(event.position));
		if(edge != 0)
		{
			frameless->dragEdge = edge;
			frameless->downPoint = UWindowInputDetail::truncated(screen);
			// The start frame and the screen position of the press are what handleMouseHover
			// resizes from. The return comes before the notices and the views, so a press on a
			// handle never reaches them.
			frameless->frameAtDown = getFrameRect();
			frameless->dragRect = frameless->frameAtDown;
			showEdgeCursor(edge);
			event.consumed = 1;
			return true;
		}
	}

	if(IPtr<UI::Platform::IWindowEventNotices> notices = getWindowEventNotices())
		if(notices->takeMouseClick(getWindowFace(), event.position, event.buttons))
		{
			event.consumed = 1;
			return true;
		}

	// The old value is kept and put back after the dispatch, so a press handled inside another one
	// leaves the flag as it was. All the returns that skip the restoring lie above this line.
	bool before = controller.setMouseDownActive(true);
	if(desktop && desktop != this)
		if(UView* edit = desktop->getEditControl())
		{
			UWindow* editWindow = edit->getWindow();
			// A press in the editing window ends the edit unless it lands on the edit control or
			// inside it. A press in another window ends it too, unless that window has
			// kStyleNoActivate.
			if(editWindow == this)
			{
				UView* hit = findLastViewAt(event.position, true);
				if(hit != edit && !(hit && UView::isDescendant(hit, edit)))
					desktop->endEditing(this);
			}
			else if(!hasStyle(kStyleNoActivate))
				desktop->endEditing(nullptr);
		}

	bool handled = false;
	if(event.kind == UI::MouseEvent::kRightButton)
		handled = handleRightMouseDown(event);
	else if(input.innerResizeDisabled)
		handled = UView::mouseDown(event) == kHandled && event.consumed;
	else
		handled = dispatchMouseDown(event);
	controller.setMouseDownActive(before);

	// The window moves by its content only when nothing handled the press and no view other than
	// the window itself lies under it, so controls keep working.
	if(!handled && hasStyle(kStyleClientMovable))
	{
		UView* hit = findLastViewAt(event.position, true);
		if(!hit || hit == this)
		{
			beginClientMove(UWindowInputDetail::truncated(event.position));
			handled = true;
		}
	}
	if(handled)
		event.consumed = 1;
	return handled;
}

bool UWindow::handleMouseUp(UI::MouseEvent& event)
{
	IPtr<UWindow> keep(this);
	// The release ends the resize and stops here; the press that began it was kept from the views
	// as well.
	if(FramelessResize* frameless = input.frameless.get(); frameless && frameless->dragEdge != 0)
	{
		frameless->dragEdge = 0;
		showEdgeCursor(0);
		event.consumed = 1;
		return true;
	}
	UDesktop* desktop = UDesktop::getInstance();
	if(desktop && desktop != this && desktop->getMouseWindow() != this)
		return false;
	if(hasWindowFlag(kMovingByMouse))
	{
		endClientMove(UWindowInputDetail::truncated(event.position));
		event.consumed = 1;
		return true;
	}
	if(input.clickTracker)
	{
		// The tracker's state may be negative, so it is raised to 0 before narrowing, which would
		// otherwise turn -1 into 255.
		event.clickCount = uint8(std::max(input.clickTracker->getClickState(), 0));
		if(!event.kind)
			event.kind = input.clickTracker->getButton();
	}
	UController::instance().setMouseUp(event.buttons);
	bool handled = false;
	if(!input.innerResizeDisabled)
		if(IInnerResizeHandler* handler = getInnerResizeHandler(); handler && handler->onMouseUp(event))
			handled = true;
	if(IPtr<UView> capture = input.captureView; capture && !handled)
	{
		UI::MouseEvent converted = event;
		capture->windowToLocal(converted.position);
		capture->dispatchMouseUp(converted);
		// The capture outlasts the release while another button is still down.
		if(event.buttons == 0)
			releaseMouseCapture(capture);
		handled = converted.consumed != 0;
	}
	if(!handled)
	{
		bool before = UController::instance().setMouseDownActive(true);
		handled = UView::mouseUp(event) == kHandled && event.consumed;
		UController::instance().setMouseDownActive(before);
	}
	const Geometry::Rect& client = getPreciseClientRect();
	if(event.position.x >= 0 && event.position.y >= 0 && event.position.x < client.size.width &&
	   event.position.y < client.size.height)
	{
		// The mouse may rest over a different view once the button is up, so a move without
		// buttons is played to refresh the hover. It is a copy, so whoever consumes it does not
		// change the result of the release.
		UI::MouseEvent hover = event;
		hover.buttons = 0;
		hover.buttonDown = 0;
		hover.consumed = 0;
		handleMouseHover(hover);
	}
	// Whatever took the release, no view keeps the pointer once every button is up.
	if(event.buttons == 0)
		endTracking();
	if(handled)
		event.consumed = 1;
	return handled;
}

bool UWindow::handleMouseExit(UI::MouseEvent& event)
{
	IPtr<UWindow> keep(this);
	UDesktop* desktop = UDesktop::getInstance();
	// Only the window that the desktop holds as the mouse window can be left; otherwise a late
	// exit would clear another window's hover state.
	if(desktop && desktop != this && desktop->getMouseWindow() != this)
		return false;
	if(gEventHandler)
		gEventHandler->onMouseExit(this);
	if(IPtr<UView> capture = input.captureView)
	{
		UI::MouseEvent converted = event;
		capture->windowToLocal(converted.position);
		bool taken = capture->dispatchMouseExited(converted);
		// A view dragging with a button down keeps the mouse while it is outside.
		if(!taken && UController::instance().getMouseButtons() != 0)
			return false;
		if(!taken && event.buttons != 0)
			return false;
		// The view accepted the exit, or no button is down, so the capture ends here.
		releaseMouseCapture(capture);
	}
	if(IPtr<UI::Platform::IWindowEventNotices> notices = getWindowEventNotices())
		notices->mouseLeftWindow(getWindowFace());
	if(!input.innerResizeDisabled)
		if(IInnerResizeHandler* handler = getInnerResizeHandler())
			handler->onMouseMoved(event);
	if(FramelessResize* frameless = input.frameless.get(); frameless && frameless->hoverEdge != 0)
	{
		frameless->hoverEdge = 0;
		showEdgeCursor(0);
	}
	if(desktop && desktop != this)
	{
		desktop->clearHoverState();
		desktop->clearMouseWindow();
	}
	// From now on getMouseLocation asks the controller, and the next press is not preceded by an
	// extra move.
	input.lastMousePositionValid = false;
	return true;
}

bool UWindow::handleRightMouseDown(UI::MouseEvent& event)
{
	IPtr<UWindow> keep(this);
	auto lookup = [this, &event]() -> UView* {
		// A view that wants the right button is preferred, even when another view would be found
		// first; without one, the ordinary lookup decides.
		UView* view = findLastViewAtIf(event.position, ViewFilters::wantsRightMouse(), true);
		return view ? view : findLastViewAt(event.position, true);
	};
	// The target is guarded, not held, because the focus change below may destroy it and the code
	// has to notice that.
	GuardedPtr<UView> target(lookup());
	// The first ancestor that takes the focus by a click gets it.
	for(UView* walk = target.get(); walk && walk != this; walk = walk->getParent())
		if(UI::IFocusable* focusable = walk->getFocusable();
		   focusable && focusable->acceptsFocus(UWindowInputDetail::kClickFocusRequest))
		{
			if(UDesktop* desktop = UDesktop::getInstance(); desktop && desktop != this)
				desktop->chaseFocusFromView(walk);
			break;
		}
	// Whatever the focus change did, the view is looked up again once at most.
	if(target.address() && !target.get())
		target = lookup();

	if(getController())
	{
		// The controller is asked before the context menu and the views, and an answer of 1 ends
		// the press here. MouseView is null when no view was found.
		IPtr<FMessage> message = owned(newWindowMessage("RightMouseClick"));
		message->setObject("MouseView", target.get(), 0);
		message->setObject("Position", new CmPoint(UWindowInputDetail::truncated(event.position)), 1);
		if(notify(message) == 1)
		{
			event.consumed = 1;
			return true;
		}
	}
	// The view's context menu; a view that takes the right button itself still gets the press
	// when no menu was shown.
	if(UView* view = target.get(); view && popupViewContextMenu(view, true))
	{
		event.consumed = 1;
		return true;
	}
	return dispatchMouseDown(event);
}

// ---- capture and redirection ----

void UWindow::setMouseCaptureView(UView* view)
{
	if(view == input.captureView.get())
		return;
	IPtr<UView> old = std::move(input.captureView);
	// The new view is in place before the old one hears of its exit, so code run by that exit
	// already sees the new capture. Passing null ends the capture and still sends the exit, which
	// releaseMouseCapture does not do.
	input.captureView = view;
	if(old)
	{
		UI::MouseEvent exit;
		exit.time = int64(getSystemMilliseconds());
		Point where;
		if(getMouseLocation(where))
			exit.position = {double(where.x), double(where.y)};
		old->windowToLocal(exit.position);
		old->dispatchMouseExited(exit);
	}
}

void UWindow::releaseMouseCapture(UView* view)
{
	if(!view)
		return;
	// Releasing a view also releases a capture held by a view inside it.
	if(input.captureView.get() == view || (input.captureView && isDescendant(input.captureView, view)))
		input.captureView = nullptr;
	UView* focus = input.focusView.get();
	// The focus view is dropped as well when it is this view or lies inside it, together with its
	// anchor and class name.
	if(focus && (focus == view || isDescendant(focus, view)))
	{
		input.focusAnchor = {};
		input.focusView = nullptr;
		input.focusViewClassName.clear();
	}
	if(UDesktop* desktop = UDesktop::getInstance(); desktop && desktop != this && desktop->getMouseView() == view)
		desktop->forgetView(view);
}

bool UWindow::setMouseRedirectWindow(UWindow* window)
{
	// Redirecting to itself means no redirection.
	if(window == this)
		window = nullptr;
	// A window redirecting (directly or through others) to this one would send every event
	// around in a circle.
	for(UWindow* walk = window; walk; walk = walk->input.redirectWindow.get())
		if(walk == this)
			return false;
	UWindow* old = input.redirectWindow.get();
	if(window == old)
		return true;
	input.redirectWindow = window;
	UDesktop* desktop = UDesktop::getInstance();
	if(window)
	{
		input.captureView = nullptr;
		if(desktop && desktop != this)
			desktop->setMouseWindow(window);
	}
	else if(old && old->input.lastMousePositionValid)
	{
		// When redirection ends, the old target's last position is converted through the screen
		// and replayed here as a move, so this window's hover is right before the mouse moves
		// again.
		Geometry::Point point = old->input.lastMousePosition;
		old->convertToScreen(point);
		convertFromScreen(point);
		dispatchMouse(kMouseMove, point, 0, 0, 0, 0);
	}
	return true;
}

void UWindow::onViewMoved(UView* view)
{
	// The mouse can stand still while the capture view moves under it, so the last move is
	// replayed later from the job queue. The flag merges several view moves into one job.
	if(!view || view != input.captureView.get() || UController::instance().isDragStarted() || input.captureMoveQueued)
		return;
	input.captureMoveQueued = true;
	// The window may be gone when the job runs, so the job holds a weak pointer and does nothing
	// in that case.
	GuardedPtr<UWindow> weak(this);
	auto job = Model::makeJob([weak]() {
		UWindow* window = weak.get();
		if(!window)
			return;
		IPtr<UWindow> keep(window);
		if(window->input.lastMousePositionValid)
			window->dispatchMouse(kMouseMove, window->input.lastMousePosition, window->input.mouseButtons, 0, 0, 0);
		// Cleared after the dispatch, so a view that moves itself in answer to the replayed move
		// does not queue another one without end.
		window->input.captureMoveQueued = false;
	});
	Threading::getJobQueue().post(job);
}

// ---- client move ----

void UWindow::beginClientMove(const Point& where)
{
	// If the platform moves the window itself, the flag stays off and the move handling here does
	// not interfere.
	if(auto face = UWindowInputDetail::faceOf<UI::Platform::IWindowMoveByMouseDownOnBackground>(getPlatformWindow());
	   face && face->moveByMouseDown() == ResultOk)
		return;
	Point screen = where;
	convertToScreen(screen);
	Point position = getPosition();
	// The offset is window position minus mouse. With the window at 100, 80 and a press at 130, 95
	// on the screen, it is -30, -15; when the mouse reaches 200, 100, the window goes to 170, 85.
	UWindowInputDetail::clientMoveOffset() = {saturateInt32(int64(position.x) - screen.x),
	                                          saturateInt32(int64(position.y) - screen.y)};
	setWindowFlag(kMovingByMouse, true);
}

void UWindow::endClientMove(const Point& where)
{
	if(!hasWindowFlag(kMovingByMouse))
		return;
	// The flag is cleared before the final setPosition, so a mouse event raised by that call no
	// longer moves the window.
	setWindowFlag(kMovingByMouse, false);
	Point screen = where;
	convertToScreen(screen);
	const Point& offset = UWindowInputDetail::clientMoveOffset();
	setPosition({saturateInt32(int64(screen.x) + offset.x),
	             saturateInt32(int64(screen.y) + offset.y)});
}

// ---- keys ----

bool UWindow::handleCloseKey(const char8* name)
{
	IPtr<UWindow> keep(this);
	if(getController())
	{
		// The controller can prevent the closing by answering 1. Either way the key counts as
		// handled and does not reach the views.
		IPtr<FMessage> message = owned(newWindowMessage(name));
		if(sendToController(message) == 1)
			return true;
	}
	closeDeferred();
	return true;
}

bool UWindow::onKeyDown(const UKeyCode& key)
{
	using namespace UWindowInputDetail;
	// Esc closes only without modifiers, while Return and Enter below close with any.
	if(key.virtualKey == kVirtualEscape && key.modifiers == 0 && hasStyle(kStyleCloseOnEscape))
		return handleCloseKey("MsgCloseEscape");
	if((key.virtualKey == kVirtualReturn || key.virtualKey == kVirtualEnter) && hasStyle(kStyleCloseOnEnter))
		return handleCloseKey("MsgCloseEnter");
	// F1, alone or with Shift + Option + Command (the Help Locator), asks the online help; what
	// it does not show is left to the views.
	if(key.virtualKey == kVirtualF1 && (key.modifiers == 0 || key.modifiers == 7))
		if(UOnlineHelp::showHelpForWindow(this))
			return true;
	if(UBaseView* base = getContentBaseView())
	{
		// The base view is held because a key can make the window replace or close its content
		// while the call is running.
		IPtr<UBaseView> hold(base);
		return hold->onKeyDown(key);
	}
	return UView::onKeyDown(key);
}

bool UWindow::onKeyUp(const UKeyCode& key)
{
	if(UBaseView* base = getContentBaseView())
	{
		IPtr<UBaseView> hold(base);
		return hold->onKeyUp(key);
	}
	return UView::onKeyUp(key);
}

// ---- focus view ----

void UWindow::setFocusView(UView* view)
{
	if(view)
	{
		// A view may hand the focus to a delegate; one that refuses keeps everything as it is.
		UView* delegate = view->getFocusableView();
		if(!delegate)
			return;
		view = delegate;
	}
	UView* old = input.focusView.get();
	// Setting the same view again does nothing, so the highlight does not flicker. The comparison
	// follows the delegate step, so two views with the same delegate count as the same focus.
	if(view == old)
		return;
	// Both views are held, since the highlight and focus calls may run code that removes either of
	// them.
	IPtr<UView> keepOld(old);
	IPtr<UView> keepNew(view);
	if(old)
		old->setKeyboardHilite(false);
	input.focusView = view;
	if(view)
	{
		input.focusViewClassName = view->isA();
		// The anchor lies in the middle of the view, 10 below its top, in window coordinates. A
		// view 120 wide gives 60, 10 before the conversion.
		Point anchor(view->getWidth() / 2, 10);
		view->localToWindow(anchor);
		input.focusAnchor = anchor;
	}
	showFocusFrame(view);
}

// ---- drag and drop ----

int32 UWindow::dispatchDragEvent(int32 kind, IDataSource* data, int32 value, void*, const Geometry::Point& where)
{
	IPtr<UWindow> keep(this);
	// The drag position is stored like a mouse position, so getMouseLocation answers with it
	// during a drag.
	input.lastMousePosition = where;
	input.lastMousePositionValid = true;
	IDragSession* session = IDragSession::get();
	switch(kind)
	{
	case 1: // enter
		if(!session)
			return 3;
		// The session has to be told first, because isAccepted and getFlags are read as its answer
		// to this very event. Without a session, or when the drag is not accepted, the result is
		// 3.
		session->dragEntered(data, this, where.x, where.y);
		if(!session->isAccepted())
			return 3;
		return session->getFlags() & 0x2 ? 2 : 1;
	case 2: // over
		if(!session)
			return 3;
		session->dragOver(this, value, false, where.x, where.y);
		if(session->isAccepted())
			return session->getFlags() & 0x200 ? 2 : 1;
		return session->getFlags() & 0x1000 ? 4 : 3;
	case 3: // drop
	{
		if(!session)
			return 3;
		// The session's result is mapped to the codes this method returns: 1 and 2 pass through, 3
		// becomes 4, and everything else becomes 3.
		int32 result = session->dragDropped(this, value, where.x, where.y);
		switch(result)
		{
		case 1: return 1;
		case 2: return 2;
		case 3: return 4;
		default: return 3;
		}
	}
	default: // leave
		if(session)
			session->dragExited(this, where.x, where.y);
		if(UDesktop* desktop = UDesktop::getInstance(); desktop && desktop != this)
			desktop->clearMouseWindow();
		// The drag has left, so its last position must not be taken for the mouse position any
		// more.
		input.lastMousePositionValid = false;
		return 3;
	}
}

} // namespace Quillmark
