// The drag over the application's windows: the window's bridge reports entered, moved, left and
// dropped; these turn them into the target view's drag calls, keep the current target, hold the
// drag to one axis when asked, drive the feedback and the auto-scroller, and decide between
// move and copy.

#include "gui/app/UDragPack.h"

#include "base/FMessage.h"
#include "core/NoEventQueue.h"
#include "gui/app/IDragSession.h"
#include "gui/app/UController.h"
#include "gui/app/UDataConverter.h"
#include "gui/app/UDesktop.h"
#include "gui/view/UView.h"
#include "gui/window/GuardedPtr.h"
#include "gui/window/UOverlayWindow.h"
#include "gui/window/UWindow.h"

#include <cstdlib>

namespace Quillmark {

namespace UDragPackTrackingDetail {

// The window a view is seen in: its own, or for an overlay the window of the view it lies over.
UWindow* topWindowOf(const UView* view)
{
	UWindow* window = view ? view->getWindow() : nullptr;
	// Steps from an overlay to the window of its anchor until another type of window is reached,
	// so an overlay over an overlay yields the window below both. An overlay whose anchor has no
	// window is returned itself. The limit of 32 ends a ring of overlays anchored in each other.
	for(int32 depth = 0; window && window->getWindowType() == UWindow::kOverlayWindow && depth < 32; ++depth)
	{
		UView* anchor = static_cast<UOverlayWindow*>(window)->getAnchor();
		UWindow* next = anchor ? anchor->getWindow() : nullptr;
		if(!next || next == window)
			break;
		window = next;
	}
	return window;
}

// What the application's windows call: the pack's tracking, and its state read back for the
// platform.
class Tracking : public IDragSession
{
public:
	void dragEntered(IDataSource* data, UWindow* window, double x, double y) override
	{
		UDragPack::dragEntered(data ? new UDataConverter(data, UDataConverter::kIncoming) : nullptr, window, x, y);
	}
	void dragOver(UWindow* window, int32 modifiers, bool keepTracking, double x, double y) override
	{
		UDragPack::dragOver(window, modifiers, keepTracking, x, y);
	}
	void dragExited(UWindow* window, double x, double y) override { UDragPack::dragExited(window, x, y); }
	int32 dragDropped(UWindow* window, int32 modifiers, double x, double y) override
	{
		return UDragPack::dragDropped(window, modifiers, x, y);
	}
	bool isAccepted() override
	{
		UDragPack* pack = UDragPack::getCurrentDragPack();
		return pack && pack->isAccepted();
	}
	uint32 getFlags() override
	{
		UDragPack* pack = UDragPack::getCurrentDragPack();
		if(!pack)
			return 0;
		// The bridge reads the copy answer of an entering drag as the second operation.
		const uint32 copy = (pack->getFlags() & UDragPack::kCopy) ? (kCopy | kSecondOperation) : 0;
		return copy | (pack->getFlags() & UDragPack::kMayDragOut ? kDragOutAllowed : 0);
	}
};

Tracking gTracking;

} // namespace UDragPackTrackingDetail

using namespace UDragPackTrackingDetail;

void UDragPack::installTracking(bool on)
{
	if(on)
		IDragSession::install(&gTracking);
	else if(IDragSession::get() == &gTracking)
		IDragSession::install(nullptr);
}

// ---- entering and leaving a window ----

void UDragPack::dragEntered(IDataSource* incoming, UWindow* enteredWindow, double x, double y)
{
	// Owned from the start, so the reference is passed on exactly once: by detach to a pack that
	// lives already, or by move to a new one.
	IPtr<IDataSource> taken = owned(incoming);
	UDragPack* pack = getCurrentDragPack();
	if(pack)
	{
		// Our own drag: the reference is given back when the drag leaves the window.
		pack->addRef();
		pack->setDataPackage(taken.detach());
	}
	else
		pack = new UDragPack(std::move(taken));
	pack->window = enteredWindow;
	pack->lastPosition = Point(int32(x), int32(y));
	pack->tellObservers(&IGlobalDragObserver::dragStarted);
	pack->setFlag(kObserversTold, true);
}

void UDragPack::dragExited(UWindow* exited, double x, double y)
{
	// A late leave of a window the drag has left already ends nothing.
	if(UDragPack* pack = getCurrentDragPack(); pack && pack->window && (!exited || pack->window == exited))
		pack->exitWindow(Point(int32(x), int32(y)));
}

void UDragPack::exitWindow(const Point& where)
{
	// The observers hear of the end while target and window are still set, before the target's
	// onDragLeave. A drop ends through here too, so a target that is still set gets onDragLeave
	// after its onDrop.
	tellObservers(&IGlobalDragObserver::dragFinished);
	setFlag(kObserversTold, false);
	if(IPtr<UView> target = targetView)
	{
		lastPosition = where;
		target->onDragLeave(this);
		hideFeedback();
		feedback.reset();
		setFlag(kFeedbackShown, false);
		setTargetView(nullptr);
	}
	// Only plain state is reset from here on. The release at the end may destroy the pack, so no
	// member may be touched after it.
	window = nullptr;
	scroller.prepare(nullptr);
	setFlag(kAccepted, false);
	// The reference taken (or made) on entering; an incoming pack ends here.
	release();
}

// ---- moving ----

void UDragPack::dragOver(UView* windowView, int32 modifiers, bool keepTracking, double x, double y)
{
	UDragPack* pack = getCurrentDragPack();
	if(!pack)
		return;
	// Held for the whole move, because a callback may end the drag and give back the reference
	// taken on entering.
	IPtr<UDragPack> keep(pack);
	pack->moveOver(windowView, modifiers, keepTracking, Point(int32(x), int32(y)));
}

Point UDragPack::toTarget(const Point& windowPoint) const
{
	Point local = windowPoint;
	if(targetView)
		targetView->windowToLocal(local);
	return local;
}

void UDragPack::moveOver(UView* windowView, int32 modifiers, bool keepTracking, const Point& where)
{
	requestedTarget = nullptr;
	UController& controller = UController::instance();
	if(modifiers == -1)
		controller.updateModifiers();
	else
		controller.setModifiers(uint32(modifiers));
	if(windowView)
	{
		tellObservers(&IGlobalDragObserver::dragMoved);
		bool keepIt = false;
		if(targetView)
		{
			const Point local = toTarget(where);
			// While the point stays inside the target's client bounds no search is made, so a
			// smaller view lying within the target does not get the drag by itself. The window is
			// compared too, since the same coordinates can belong to another window.
			keepIt = targetView->getClientBounds().pointInside(local) &&
			         static_cast<UView*>(topWindowOf(targetView)) == windowView;
			if(!keepIt)
				leaveTarget(where);
		}
		if(keepIt)
			keepTarget(where, keepTracking);
		else
			searchTarget(where);
	}
	updateCopyState();
}

bool UDragPack::targetAccepts(const Point& where)
{
	lastPosition = where;
	// Held so that the view outlives its own onDragMove, even if that call takes it out of its
	// window.
	IPtr<UView> target = targetView;
	const bool accepted = target && target->onDragMove(this);
	// A target that left its window meanwhile is forgotten.
	if(targetView && (!window || topWindowOf(targetView) != window.get()))
		setTargetView(nullptr);
	setFlag(kAccepted, accepted && targetView);
	return isAccepted();
}

void UDragPack::keepTarget(const Point& given, bool keepTracking)
{
	UController& controller = UController::instance();
	Point where = given;
	const Point previous = lastPosition;
	IPtr<UView> target = targetView;

	// Holding to one axis.
	if(flags & (kMayHoldX | kMayHoldY))
	{
		// Over its source the drag may be held without asking. Another view is asked by message,
		// and an answer other than 1 leaves the hold flags as they were.
		bool allowed = true;
		if(target.get() != sourceView.get())
		{
			IPtr<FMessage> message = owned(new FMessage("AllowDragConstrain"));
			message->setObject("DragPack", this, 0);
			allowed = target->notify(message) == 1;
		}
		if(allowed)
		{
			const bool on = (flags & kConstrainAlwaysOn) || isConstrainModifier(int32(controller.getModifiers()));
			// Letting go of the modifier clears both holds, so the axis is chosen anew at the next
			// press; while it stays down, a chosen axis is kept.
			if(!on)
				setFlag(kHoldX | kHoldY, false);
			else if(flags & kConstrainAlwaysOn)
			{
				// When the hold is always on and both axes are permitted, the choice is cleared
				// and made again from the distances on each move. With one axis permitted, that
				// one is set directly.
				const bool both = (flags & kMayHoldX) && (flags & kMayHoldY);
				setFlag(kHoldX | kHoldY, false);
				if(!both)
					setFlag((flags & kMayHoldX) ? kHoldX : kHoldY, true);
			}
			Point mouse;
			if(on && !(flags & (kHoldX | kHoldY)) && sourceView && sourceView->getMouseLocation(mouse))
			{
				// The longer way stays free. From a start at (100, 100) to (130, 110) dx is 30 and
				// dy is 10, so kHoldY fixes y and the drag runs horizontally; equal distances give
				// kHoldX.
				const int32 dx = std::abs(mouse.x - startPosition.x);
				const int32 dy = std::abs(mouse.y - startPosition.y);
				setFlag(dx > dy ? kHoldY : kHoldX, true);
			}
		}
	}
	if((flags & (kHoldX | kHoldY)) && sourceView)
	{
		// The start is kept in the source view's coordinates and must be converted to the window's
		// first. If it lies at x 40 in the window, kHoldX reports a mouse at x 75 to the target as
		// 40.
		Point start = startPosition;
		sourceView->localToWindow(start);
		if(flags & kHoldX)
			where.x = start.x;
		if(flags & kHoldY)
			where.y = start.y;
	}

	const bool accepted = targetAccepts(where);
	if(!targetView)
		return;
	if(requestedTarget && requestedTarget != targetView)
	{
		leaveTarget(where);
		searchTarget(where);
		return;
	}

	// Feedback.
	const bool shown = (flags & kFeedbackShown) != 0;
	if(accepted && shown)
	{
		if(where != previous && feedback)
			feedback->move(this, targetView, getScreenPosition());
	}
	else if(accepted)
		showFeedback();
	else if(shown)
		hideFeedback();

	// Auto-scrolling the scroll view around the target while the mouse is near its edge.
	if(targetView->hasFlag(kNoAutoScrollView))
		return;
	while(targetView && scroller.prepare(targetView))
	{
		if(isAccepted() && feedback && feedback->hideWhileScrolling())
			hideFeedback();
		UScrollView* scrolled = scroller.getScrollView();
		IPtr<UView> held(scrolled);
		// A missing scroll value counts as 0 before and after the step, so that axis never looks
		// moved.
		const int32 beforeX = scrolled->getHScrollValue() ? scrolled->getHScrollValue()->getValue() : 0;
		const int32 beforeY = scrolled->getVScrollValue() ? scrolled->getVScrollValue()->getValue() : 0;
		scroller.scroll();
		const int32 afterX = scrolled->getHScrollValue() ? scrolled->getHScrollValue()->getValue() : 0;
		const int32 afterY = scrolled->getVScrollValue() ? scrolled->getVScrollValue()->getValue() : 0;
		if(!targetView)
			break;
		if(isAccepted())
			updateFeedback(true, true);
		else
			hideFeedback();
		// At the end of the range a step moves nothing: resting there must not spin.
		if(!keepTracking || (beforeX == afterX && beforeY == afterY) || controller.isQuitting())
			break;
		// Another step needs a button still down and the mouse on the same pixel as the position
		// handled here; otherwise the loop ends and the next dragOver deals with the new position.
		Geometry::Point mouse;
		if(controller.getMouseButtons() == 0 || !controller.getMousePosition(mouse) || !window)
			break;
		window->convertFromScreen(mouse);
		if(int32(mouse.x) != where.x || int32(mouse.y) != where.y)
			break;
		if(targetAccepts(where))
			showFeedback();
		else
			hideFeedback();
		controller.doIdle(false);
	}
}

// The target is cleared last, so it is still set while it hears of the leave and while the
// feedback is hidden. The feedback is deleted with the visit, and the hold flags go too, so that a
// hold begins afresh over the next target.
void UDragPack::leaveTarget(const Point& where)
{
	if(IPtr<UView> target = targetView)
	{
		lastPosition = where;
		target->onDragLeave(this);
	}
	hideFeedback();
	feedback.reset();
	setFlag(kFeedbackShown | kAccepted | kHoldX | kHoldY, false);
	setTargetView(nullptr);
}

void UDragPack::searchTarget(const Point& where)
{
	lastPosition = where;
	if(!window)
		return;
	IPtr<UWindow> searched = window;
	std::vector<IPtr<UView>> candidates;
	if(IPtr<UView> requested = requestedTarget)
	{
		requestedTarget = nullptr;
		candidates.push_back(requested);
		candidates.emplace_back(searched.get());
	}
	else
	{
		UDesktop::collectViewsAt(searched, Geometry::Point{double(where.x), double(where.y)}, true, candidates);
		// The loop below runs from the back of the list, so putting the window in front makes it
		// the last one asked, after the views collected at the point.
		if(candidates.empty() || candidates.front().get() != static_cast<UView*>(searched.get()))
			candidates.insert(candidates.begin(), IPtr<UView>(searched.get()));
	}
	for(auto it = candidates.rbegin(); it != candidates.rend(); ++it)
	{
		UView* candidate = it->get();
		if(!candidate->isVisible())
			continue;
		setTargetView(candidate);
		// A candidate that left the window during its enter is no target.
		if(candidate->onDragEnter(this) && targetView == candidate && topWindowOf(candidate) == searched.get())
		{
			// The search ends with the first view that takes the enter, even if it then refuses
			// the move. Such a view stays the target without feedback and is asked again on later
			// moves.
			if(targetAccepts(where) && !(flags & kNoFeedbackOnEnter))
				showFeedback();
			return;
		}
		setTargetView(nullptr);
	}
}

void UDragPack::updateCopyState()
{
	if(!isAccepted())
		return;
	if(isExternal() || !targetView)
	{
		setFlag(kCopy, true);
		return;
	}
	const int32 modifiers = int32(UController::instance().getModifiers());
	bool copy = false;
	if(flags & kMayCopy)
	{
		// The callback decides if there is one, otherwise bit 0x2 of the modifiers. The same
		// answer with the same modifiers ends here, so the feedback is told only of a change.
		copy = modifierCallback ? modifierCallback->isCopy(modifiers, this) : (modifiers & 0x2) != 0;
		if(copy == ((flags & kCopy) != 0) && modifiers == lastModifiers)
			return;
	}
	else if(!(flags & kCopy) && modifiers == lastModifiers)
		return;
	setFlag(kCopy, copy);
	lastModifiers = modifiers;
	if(feedback)
		feedback->move(this, targetView, getScreenPosition());
}

// ---- dropping ----

int32 UDragPack::dragDropped(UWindow*, int32 modifiers, double x, double y)
{
	UDragPack* pack = getCurrentDragPack();
	// The pack's own window counts, not the one passed in. A drop that arrives after the drag has
	// left is answered with 0.
	if(!pack || !pack->window)
		return 0;
	IPtr<UDragPack> keep(pack);
	UController& controller = UController::instance();
	if(modifiers == -1)
		controller.updateModifiers();
	else
		controller.setModifiers(uint32(modifiers));
	const Point where{int32(x), int32(y)};
	int32 result = 0;
	if(pack->isAccepted() && pack->targetView)
	{
		IPtr<UView> target = pack->targetView;
		pack->lastPosition = where;
		pack->hideFeedback();
		const bool wasBusy = controller.setBusyFlag(false);
		result = target->onDrop(pack);
		controller.setBusyFlag(wasBusy);
		// Stored before exitWindow, so that observers can read it in dragFinished.
		pack->dropResult = result;
		if(result != 0)
			if(UWindow* targetWindow = target->getWindow())
			{
				// The activation is posted to the event queue instead of being made here. The
				// guard lets the job do nothing if the window is gone by the time it runs.
				GuardedPtr<UWindow> guarded(targetWindow);
				Model::JobPtr job = Model::makeJob([guarded]() {
					if(UWindow* alive = guarded.get())
						alive->activate();
				});
				if(Model::IEventQueue* queue = Model::getEventQueue())
					queue->post(job);
			}
	}
	else
		result = (pack->flags & kMayDragOut) ? 3 : 0;
	pack->exitWindow(where);
	return result;
}

} // namespace Quillmark
