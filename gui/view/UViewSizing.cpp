// The life cycle of a view (open, close, attach, remove), invalidation, the rect request
// protocol, autosizing, size limits and constraints, fitting and growing.

#include "gui/app/UDesktop.h"
#include "gui/view/ULayoutCallback.h"
#include "gui/view/UView.h"

#include "gui/controls/UToolTipHandler.h"
#include "gui/view/UViewCore.h"
#include "gui/window/UWindow.h"
#include "ui/context/Context.h"
#include "ui/context/Layouter.h"
#include "ui/context/ViewContext.h"
#include "ui/context/ViewListeners.h"
#include "ui/layout/SizeLimitOps.h"

#include <cmath>
#include <limits>
#include <list>
#include <unordered_map>
#include <vector>

namespace Quillmark {

namespace UViewSizingDetail {

// runConstraint() sets this key to 1 on a view when the corrections taken from its children turn
// the proposed rect inside out. Nothing here sets it back.
constexpr const char8* kConstraintsCorrupted = "ViewSizeContrainsCorrupted";

// The views that follow a view's size or place, in the order they registered. A list of many
// lines has one per line, which registers and leaves as the line opens and closes: each is found
// at once, not by a walk of the others.
class DependentViews : public CmObject
{
public:
	SW_OBJECT_CLASS(DependentViews, CmObject)

	void add(UView* view)
	{
		// A view already listed keeps its first place, so a second registration neither reorders
		// the list nor has the view told twice.
		if(places.count(view) == 0)
			places.emplace(view, order.insert(order.end(), view));
	}
	void remove(UView* view)
	{
		auto found = places.find(view);
		if(found == places.end())
			return;
		// The list node goes first, because its iterator is stored in the map entry that the next
		// line destroys.
		order.erase(found->second);
		places.erase(found);
	}
	bool isEmpty() const { return order.empty(); }
	// Held while they are told: a view told may make others leave.
	std::vector<IPtr<UView>> held() const { return {order.begin(), order.end()}; }

private:
	// Plain pointers, so being listed does not keep a view alive. A view has to leave through
	// remove() before it dies.
	std::list<UView*> order;
	// Iterators into a std::list stay valid while other nodes come and go, which is what lets this
	// map hold them for removal without a search.
	std::unordered_map<UView*, std::list<UView*>::iterator> places;
};

// The dependents a view holds for one chain; null while none registered.
DependentViews* dependents(CmObject* slot)
{
	// The cast is unchecked. It holds because registerInChain(), which fills both kinds of slot,
	// puts nothing but a DependentViews there.
	return static_cast<DependentViews*>(slot);
}

std::vector<IPtr<UView>> heldDependents(CmObject* slot)
{
	DependentViews* list = dependents(slot);
	return list ? list->held() : std::vector<IPtr<UView>>();
}

// The minimum as the constraint reads it: rounded up unless its fraction is below 0.05.
int32 minimumForConstraint(double value)
{
	// For example, 100.03 gives 100, while 100.2 gives 101.
	double whole = std::floor(value);
	return truncateToInt32(value - whole < 0.05 ? whole : std::ceil(value));
}

// The maximum as the constraint reads it: none at 1000000, else rounded down unless within 0.05
// below the next integer.
int64 maximumForConstraint(double value)
{
	if(value >= UI::kNoMaximum)
		return std::numeric_limits<int64>::max();
	// For example, 99.97 gives 100, while 99.9 gives 99. A whole number is its own ceiling and
	// stays as it is.
	double next = std::ceil(value);
	return int64(next - value < 0.05 ? next : std::floor(value));
}

// Children that a measure of the layouter asks about go through the owner's size-limit callback.
class MeasureCallback : public UI::IMeasureCallback
{
public:
	void measure(UI::View& view, UI::SizeLimits& limits) override
	{
		// A core view that has no UView behind it leaves the limits as the layouter passed them.
		if(UView* owner = UView::ofCore(&view))
			owner->updateSizeLimits(limits);
	}
};

MeasureCallback& measureCallback()
{
	static MeasureCallback callback;
	return callback;
}

// Saturating edge arithmetic of the constraint.
int32 addEdge(int32 edge, int64 delta)
{
	// Summed in 64 bits, so that an edge already at the int32 maximum, as in
	// computeLimitsFromAttachedChildren(), stays there when it is pushed further instead of
	// wrapping to a negative value.
	int64 sum = int64(edge) + delta;
	return int32(std::clamp<int64>(sum, std::numeric_limits<int32>::min(), std::numeric_limits<int32>::max()));
}

// Whether the focus, the mouse capture or the pointer lies in the view or below it: a view that
// holds any of them leaves when it closes, so that they are let go as on every removal.
bool holdsInput(const UView& view)
{
	auto inside = [&view](const UView* other) {
		return other && (other == &view || UView::isDescendant(other, &view));
	};
	if(UWindow* window = view.getWindow())
		if(inside(window->getFocusView()) || inside(window->getMouseCaptureView()))
			return true;
	UDesktop* desktop = UDesktop::getInstance();
	return desktop && inside(desktop->getMouseView());
}

} // namespace UViewSizingDetail

// ---- open and close ----

bool UView::open()
{
	// Comes before the early return, so the context is told even when the view already counts as
	// open.
	UI::ViewContext::setShown(*core, true);
	if(hasFlag(kOpen))
		return true;
	// Must be set before attached(): that method attaches only children whose isOpen() is true,
	// and their isOpen() climbs through this flag.
	setFlag(kOpen, true);
	if(!isAttached())
	{
		// Under a parent that is not attached, only the flag is set. The parent's own attached()
		// picks up its open children later.
		if(parent && parent->isAttached())
		{
			attached(parent);
			invalidFrame();
		}
		else if(!parent && isWindowObject())
		{
			attached(nullptr);
			invalidFrame();
		}
	}
	else
	{
		// Closed in place: its native controls come back into sight.
		invalidFrame();
		notifyAncestorSizeDependents();
	}
	if(parent)
		parent->requestLayout();
	notifyViewListeners(&UI::IViewListener::viewOpened);
	return true;
}

bool UView::close()
{
	UToolTipHandler::notifyViewRemoved(this);
	UI::ViewContext::setShown(*core, false);
	if(!hasFlag(kOpen))
		return true;
	// Decided before anything is torn down, as removed() clears the attached state that this
	// reads. A view that stays in place keeps its window registration and its entries in the
	// ancestor chains.
	const bool inPlace = staysAttachedWhenClosed && isAttached() && !UViewSizingDetail::holdsInput(*this);
	if(isAttached())
	{
		if(!inPlace)
			removed(parent);
		invalidFrame();
	}
	if(parent)
		parent->requestLayout();
	setFlag(kOpen, false);
	// Told only after kOpen is cleared, so that a dependent below this view that asks
	// isClosedInPlace() already gets true.
	if(inPlace)
		notifyAncestorSizeDependents();
	notifyViewListeners(&UI::IViewListener::viewClosed);
	return true;
}

// Climbs from the view itself to the root, so one ancestor closed in place is enough to make the
// answer true for everything below it.
bool UView::isClosedInPlace() const
{
	for(const UView* view = this; view; view = view->parent)
		if(view->staysAttachedWhenClosed && !view->hasFlag(kOpen) && view->isAttached())
			return true;
	return false;
}

void UView::setOpen(bool on)
{
	if(on)
		open();
	else
		close();
}

bool UView::isOpen() const
{
	// The flag alone is not enough: each ancestor must be open as well. This implementation
	// answers false for a view without a parent, whatever its flag says.
	return hasFlag(kOpen) && parent && parent->isOpen();
}

// ---- attach and remove ----

bool UView::attached(UView* attachParent)
{
	// A second call changes nothing and returns false, so listeners are not told twice.
	if(isAttached())
		return false;
	setFlag(kAttached, true);
	UI::ViewContext::attached(*core);
	// The children are arranged before they are attached, so each one starts out with its place
	// from the layout.
	if(core->layout)
		layoutNow();
	for(UI::ChildWalker walker(core->children); !walker.done(); walker.advance())
		if(UView* child = ofCore(walker.current()); child && child->isOpen())
			child->attached(this);
	// The children have registered by now. Their climb may have stopped at this view because it
	// wants the notice itself, and the entry made here connects them to the ancestors further up.
	if(attachParent)
	{
		if(hasFlag(kWantsAncestorSize))
			registerInChain(true);
		if(hasFlag(kWantsAncestorMove))
			registerInChain(false);
	}
	notifyViewListeners(&UI::IViewListener::viewAttached);
	// The window is kept in the core, so that removal can address the very window that remembered
	// the view, even if getWindow() answers differently by then.
	if(hasFlag(kRegisteredWithWindow))
		if(UWindow* window = getWindow())
		{
			core->window = window;
			window->rememberView(this);
		}
	return true;
}

bool UView::removed(UView* removeParent)
{
	UToolTipHandler::notifyViewRemoved(this);
	notifyViewListeners(&UI::IViewListener::viewRemoving);
	// Uses the stored window and clears it at once, so a later setRegisteredWithWindow(false) does
	// not make the window forget the view a second time.
	if(hasFlag(kRegisteredWithWindow) && core->window)
	{
		core->window->forgetView(this);
		core->window = nullptr;
	}
	setFlag(kAttached, false);
	UI::ViewContext::removed(*core);
	if(UWindow* window = getWindow())
		window->releaseMouseCapture(this);
	// Chosen by isAttached() and not by isOpen(), unlike in attached(): a child closed in place is
	// not open but is still attached, and would otherwise be left behind.
	for(UI::ChildWalker walker(core->children); !walker.done(); walker.advance())
		if(UView* child = ofCore(walker.current()); child && child->isAttached())
			child->removed(this);
	// Starts from the parent passed in, which is the one whose lists hold this view.
	if(removeParent)
	{
		if(hasFlag(kWantsAncestorSize))
			unregisterFromChain(removeParent, true);
		if(hasFlag(kWantsAncestorMove))
			unregisterFromChain(removeParent, false);
	}
	notifyViewListeners(&UI::IViewListener::viewRemoved);
	return true;
}

void UView::setRegisteredWithWindow(bool on)
{
	// The flag is kept even while there is no window. attached() reads it and makes the
	// registration then.
	setFlag(kRegisteredWithWindow, on);
	UWindow* window = getWindow();
	if(on && window)
	{
		core->window = window;
		window->rememberView(this);
	}
	else if(!on && core->window)
	{
		core->window->forgetView(this);
		core->window = nullptr;
	}
}

void UView::reregisterWithWindow()
{
	if(!hasFlag(kRegisteredWithWindow))
		return;
	// The old window has to forget the view before the pointer is overwritten, as it is the only
	// link to that window kept here.
	if(core->window)
		core->window->forgetView(this);
	core->window = getWindow();
	if(core->window)
		core->window->rememberView(this);
}

// ---- ancestor chains ----

void UView::registerInChain(bool sizeChain)
{
	uint32 wants = sizeChain ? kWantsAncestorSize : kWantsAncestorMove;
	uint32 relays = sizeChain ? kRelaysAncestorSize : kRelaysAncestorMove;
	// Puts each view into its parent's list on the way up. If a line in a panel in a frame
	// registers, the panel lists the line, the frame lists the panel, and both are marked as
	// relays, so a notice from the frame finds its way down.
	for(UView* view = this; UView* chainParent = view->parent; view = chainParent)
	{
		CmObject*& slot = sizeChain ? chainParent->sizeDependents : chainParent->moveDependents;
		UViewSizingDetail::DependentViews* list = UViewSizingDetail::dependents(slot);
		if(!list)
			slot = list = new UViewSizingDetail::DependentViews;
		list->add(view);
		// The climb can end here because such an ancestor already has its own entry further up, or
		// makes one when its attached() reaches the registration step.
		if(chainParent->hasFlag(wants | relays))
			return;
		chainParent->setFlag(relays, true);
	}
}

void UView::unregisterFromChain(UView* chainParent, bool sizeChain)
{
	uint32 wants = sizeChain ? kWantsAncestorSize : kWantsAncestorMove;
	uint32 relays = sizeChain ? kRelaysAncestorSize : kRelaysAncestorMove;
	// Undoes the climb of registerInChain() one level at a time. An ancestor leaves its parent's
	// list only once its own list is empty and it does not want the notice for itself. While a
	// sibling is still listed, the chain above stays.
	for(UView* view = this; chainParent; view = chainParent, chainParent = chainParent->parent)
	{
		UViewSizingDetail::DependentViews* list =
		    UViewSizingDetail::dependents(sizeChain ? chainParent->sizeDependents : chainParent->moveDependents);
		if(!list)
			return;
		list->remove(view);
		if(!list->isEmpty() || !chainParent->hasFlag(relays) || chainParent->hasFlag(wants))
			return;
		chainParent->setFlag(relays, false);
	}
}

void UView::notifyAncestorSizeDependents()
{
	if(!sizeDependents)
		return;
	// Depth first through the dependents of the dependents, with an explicit stack.
	std::vector<UView*> stack{this};
	while(!stack.empty())
	{
		UView* view = stack.back();
		stack.pop_back();
		std::vector<IPtr<UView>> dependents = UViewSizingDetail::heldDependents(view->sizeDependents);
		// All dependents of one view are told before any deeper ones, the last registered first.
		// With A and B registered in that order, B is told, then A. Both are then pushed in that
		// same order, so A is on top and its own dependents come next. A view that merely relays
		// is told too.
		for(auto it = dependents.rbegin(); it != dependents.rend(); ++it)
		{
			(*it)->onAncestorSized();
			UI::ViewContext::notifyVisibleViewSizeChanged(*(*it)->core);
		}
		for(auto it = dependents.rbegin(); it != dependents.rend(); ++it)
			stack.push_back(it->get());
	}
}

void UView::notifyAncestorMoveDependents()
{
	// Tells just the direct dependents. Deeper ones are reached because onMoved() calls this
	// method again on each view told, whereas the size notice walks the whole tree by itself.
	for(const IPtr<UView>& view : UViewSizingDetail::heldDependents(moveDependents))
		view->onMoved();
}

// ---- visibility ----

void UView::setVisible(bool visible)
{
	if(visible == !hasFlag(kHidden))
		return;
	// The same area of the parent needs painting whether the view appears or disappears, so one
	// call serves both directions.
	invalidFrame();
	setFlag(kHidden, !visible);
	notifyViewListeners(visible ? &UI::IViewListener::viewShown : &UI::IViewListener::viewHidden);
}

bool UView::isVisible() const
{
	if(hasFlag(kHidden))
		return false;
	// One hidden ancestor hides everything below it. Unlike isOpen(), the climb ends in true at
	// the root.
	return parent ? parent->isVisible() : true;
}

// ---- invalidation ----

bool UView::invalid()
{
	return invalidRect(Rect(0, 0, getWidth(), getHeight()));
}

bool UView::invalidFrame()
{
	// The frame is in the parent's coordinates, so the parent must do the invalidating. Without a
	// parent there is nothing to mark and the result is false.
	return parent ? parent->invalidRect(getFrameRect()) : false;
}

bool UView::invalidRect(const Rect& rect)
{
	return invalidRect(toPreciseRect(rect));
}

bool UView::invalidRect(const Geometry::Rect& rect)
{
	UWindow* window = getWindow();
	if(!window || !isOpen())
		return false;
	// Clips the request to the visible part, then moves it into window coordinates. If 0 to 100 is
	// visible and 80 to 130 is requested, 80 to 100 remains, and a window offset of 50 makes it
	// 130 to 150.
	Geometry::Rect visible = getPreciseVisibleClientRect();
	double left = std::max(visible.left(), rect.left());
	double top = std::max(visible.top(), rect.top());
	double right = std::min(visible.right(), rect.right());
	double bottom = std::min(visible.bottom(), rect.bottom());
	Geometry::Rect area;
	if(right > left && bottom > top)
		area = {{left, top}, {right - left, bottom - top}};
	Geometry::Point offset;
	getWindowOffset(offset);
	area.origin.x += offset.x;
	area.origin.y += offset.y;
	window->invalidateWindowRect(area);
	// True means that the request went to the window, not that some part of it was visible:
	// without an overlap the area keeps its default size and is passed on all the same.
	return true;
}

bool UView::redrawRect(const Rect& rect)
{
	return isOpen() ? invalidRect(rect) : false;
}

void UView::redraw()
{
	Rect visible = getVisibleClientRect();
	if(!visible.isEmpty())
		redrawRect(visible);
}

// ---- the rect request protocol ----

bool UView::setRect(const Rect& rect, bool invalidate)
{
	return setRect(toPreciseRect(rect), invalidate);
}

bool UView::setRect(const Geometry::Rect& rect, bool invalidate)
{
	// A request takes one of three ways. If checkSizeRequest() handled it, nothing is applied
	// here. If it is not implemented, the integer handler is asked. With any other code the rect
	// is applied directly. Each way ends in a matching done call.
	Geometry::Rect request = rect;
	int32 code = checkSizeRequest(request, invalidate);
	if(code == kHandled)
		return sizeRequestDone(true, request, invalidate);
	if(code == kNotImplemented)
	{
		// The handler sees truncated integers, but when it declines, the precise request is
		// applied, so fractions survive in the frame. The done call gets the integer rect in both
		// cases.
		Rect classic = truncatedRect(request);
		bool ok = handleRectRequest(classic, invalidate);
		if(!ok)
			ok = applyRect(request, invalidate);
		return rectRequestDone(ok, classic, invalidate);
	}
	bool ok = applyRect(request, invalidate);
	return sizeRequestDone(ok, request, invalidate);
}

bool UView::applyRect(const Rect& rect, bool invalidate)
{
	return applyRect(toPreciseRect(rect), invalidate);
}

bool UView::applyRect(const Geometry::Rect& rect, bool invalidate)
{
	// Tested before the comparison, so a locked view answers false even for the rect it already
	// has. resizeWithAncestors() relies on this refusal.
	if(hasFlag(kRectLocked))
		return false;
	const Geometry::Rect old = core->frame;
	// An unchanged rect counts as success but sends no notices. Code that must react regardless
	// has to call onSized() itself, as autosizeChild() does.
	if(rect == old)
		return true;
	bool moved = rect.origin != old.origin;
	if(invalidate && parent)
	{
		// A moved view dirties both its old and its new place, since what lay under the old one
		// comes into view.
		if(moved || (core->flags & UViewCore::kFullRepaint))
		{
			parent->invalidRect(old);
			parent->invalidRect(rect);
		}
		else
		{
			// Same position, new size: only the strips along the right and bottom edges that
			// change, each widened by the border on that side plus one.
			const Geometry::Rect& client = core->client;
			double oldRight = old.right(), newRight = rect.right();
			double oldBottom = old.bottom(), newBottom = rect.bottom();
			// Take a frame from 0 to 100 whose client runs from 2 to 98, widened to 120. The
			// border is 100 - 98 + 1 = 3 and the change is 20, so the strip runs from 97 to 120
			// and repaints the old border along with the new area.
			double rightBorder = old.size.width - (client.origin.x + client.size.width) + 1;
			double bottomBorder = old.size.height - (client.origin.y + client.size.height) + 1;
			double stripWidth = std::abs(oldRight - newRight);
			double stripHeight = std::max(old.size.height, rect.size.height);
			if(stripWidth != 0 && stripHeight != 0)
				parent->invalidRect(Geometry::Rect{{std::min(oldRight, newRight) - rightBorder, old.origin.y},
				                                   {stripWidth + rightBorder, stripHeight}});
			// Ends at the smaller right edge, because the strip on the right is as tall as the
			// taller rect and already covers the corner.
			double barWidth = std::min(oldRight, newRight) - old.origin.x;
			double barHeight = std::abs(oldBottom - newBottom);
			if(barWidth != 0 && barHeight != 0)
				parent->invalidRect(Geometry::Rect{{old.origin.x, std::min(oldBottom, newBottom) - bottomBorder},
				                                   {barWidth, barHeight + bottomBorder}});
		}
	}
	// Must be read before the frame changes. autosizeChildren() works out its deltas from this old
	// client size.
	Rect oldClient = truncatedRect(core->client);
	core->setFrameRect(rect, false);
	updateClientRect();
	// Runs for a pure move too. The client size is then the same, so the deltas for the children
	// are zero.
	onSized(oldClient);
	if(moved)
		onMoved();
	notifyAncestorSizeDependents();
	return true;
}

bool UView::onSized(const Rect& oldClient)
{
	// A listener may drop the last other reference to this view, and changed() still needs it
	// afterwards.
	IPtr<UView> keep(this);
	// Children are placed before listeners and observers hear of the new size, so they find the
	// new arrangement.
	autosizeChildren(oldClient);
	notifyViewListeners(&UI::IViewListener::viewSized);
	changed(kSizedMessage);
	return true;
}

void UView::onMoved()
{
	// The focus view may sit anywhere below the moved view. Its own frame has not changed in that
	// case, so its window has to be told from here.
	if(UDesktop* desktop = UDesktop::getInstance())
		if(UWindow* focusWindow = desktop->getFocusWindow())
			if(UView* focus = focusWindow->getFocusView(); focus && (focus == this || isDescendant(focus, this)))
				focusWindow->onViewMoved(focus);
	notifyAncestorMoveDependents();
	changed(kMovedMessage);
	notifyViewListeners(&UI::IViewListener::viewMoved);
}

void UView::updateClientRect()
{
	core->clientRectUpdated();
}

void UView::updateChildClientRects()
{
	// Only children flagged as needing it are updated.
	for(UI::ChildWalker walker(core->children); !walker.done(); walker.advance())
		if(walker.current()->flags & UViewCore::kClientNeedsUpdate)
			if(UView* child = ofCore(walker.current()))
				child->updateClientRect();
	if(!core->layout)
		return;
	// Limits are refreshed before the arrangement that follows. A view that is not attached stops
	// after that, and attached() arranges it later.
	requestLayout();
	refreshSizeLimits();
	if(isAttached())
		layoutNow();
}

// ---- autosize ----

void UView::autosizeChildren(const Rect& oldClient)
{
	// sizeToFit() and resizeTo() set this flag while they change the frame, so that the children
	// stay where they are.
	if(hasFlag(kNoAutosize))
		return;
	// With a layout the attach flags of the children play no part. Until the window is live, the
	// arrangement is skipped altogether.
	if(core->layout)
	{
		if(isWindowLive())
			layoutNow();
		return;
	}
	// The change in client size. If the width goes from 400 to 460, dw is 60.
	int32 dw = getWidth() - oldClient.getWidth();
	int32 dh = getHeight() - oldClient.getHeight();
	bool onlyOpen = hasFlag(kAutosizeOnlyOpen);
	for(UI::ChildWalker walker(core->children); !walker.done(); walker.advance())
	{
		UView* child = ofCore(walker.current());
		if(!child)
			continue;
		if((!child->getAttachFlags() && !child->hasFlag(kFollowsParentSize)) || (onlyOpen && !child->isOpen()))
			continue;
		autosizeChild(child, dw, dh);
	}
}

void UView::autosizeChild(UView* child, int32 dw, int32 dh)
{
	const uint32 attach = child->getAttachFlags();
	const bool follows = child->hasFlag(kFollowsParentSize);
	if(!attach && !follows)
		return;
	Rect rect = child->getFrameRect();
	// With dw = 20, a child from 10 to 50 attached only on the right moves to 30 to 70. Attached
	// on both sides it grows to 10 to 70, and attached only on the left it stays as it is.
	if(attach & kAttachRight)
	{
		rect.right = UViewSizingDetail::addEdge(rect.right, dw);
		if(!(attach & kAttachLeft))
			rect.left = UViewSizingDetail::addEdge(rect.left, dw);
	}
	if(attach & kAttachBottom)
	{
		rect.bottom = UViewSizingDetail::addEdge(rect.bottom, dh);
		if(!(attach & kAttachTop))
			rect.top = UViewSizingDetail::addEdge(rect.top, dh);
	}
	// A child that follows its parent's size hears of the change even if its own frame stays. It
	// is given its current client rect as the old one, so its children see a delta of zero.
	if(rect == child->getFrameRect())
	{
		if(follows)
			child->onSized(child->getClientRect());
		return;
	}
	child->setRect(rect, child->isOpen());
}

// ---- size limits and constraints ----

void UView::refreshSizeLimits()
{
	// Limits are computed only when they are marked invalid. The layouter comes back through
	// MeasureCallback to updateSizeLimits() for the views it asks about.
	if(core->limitsValid)
		return;
	if(UI::ILayouter* layouter = UI::getLayouter())
		layouter->computeLimits(*core, &UViewSizingDetail::measureCallback());
}

bool UView::constrainRect(Rect& rect)
{
	refreshSizeLimits();
	return runConstraint(rect, true);
}

bool UView::runConstraint(Rect& rect, bool withLimits)
{
	// Returns true when the rect was left alone. A view without children accepts any rect, and its
	// limits are not applied here.
	if(!hasChildren())
		return true;
	bool unchanged = true;
	int64 dx = int64(rect.right) - rect.left - getWidth();
	int64 dy = int64(rect.bottom) - rect.top - getHeight();
	if(withLimits)
	{
		const UI::SizeLimits& limits = core->effectiveLimits;
		auto constrain = [&unchanged](int32& far, int64& delta, int32 frameExtent, double minimum, double maximum) {
			// The delta is relative to getWidth() or getHeight(), the limits to the frame. With a
			// width of 196, a frame of 200 and a proposal of 80, dx is -116 and the extent 84. A
			// minimum of 100.2 reads as 101, so the far edge moves by 17 and dx becomes -99.
			int64 extent = frameExtent + delta;
			int64 low = UViewSizingDetail::minimumForConstraint(minimum);
			int64 high = UViewSizingDetail::maximumForConstraint(maximum);
			if(low > extent)
			{
				far = UViewSizingDetail::addEdge(far, low - extent);
				delta += low - extent;
				unchanged = false;
			}
			else if(extent > high)
			{
				far = UViewSizingDetail::addEdge(far, high - extent);
				delta -= extent - high;
				unchanged = false;
			}
		};
		constrain(rect.right, dx, getFrameSize().x, limits.minSize.width, limits.maxSize.width);
		constrain(rect.bottom, dy, getFrameSize().y, limits.minSize.height, limits.maxSize.height);
	}
	// A layout arranges the children itself, so their attach flags have no say in the size.
	if(core->layout)
		return unchanged;
	for(UI::ChildWalker walker(core->children); !walker.done(); walker.advance())
	{
		UView* child = ofCore(walker.current());
		if(!child)
			continue;
		uint32 attach = child->getAttachFlags();
		bool horizontal = (attach & (kAttachLeft | kAttachRight)) == (kAttachLeft | kAttachRight);
		bool vertical = (attach & (kAttachTop | kAttachBottom)) == (kAttachTop | kAttachBottom);
		// Only a child attached at both ends of an axis stretches with this view. The others move
		// or stay, and so cannot limit its size.
		if(!horizontal && !vertical)
			continue;
		Rect proposal = child->getClientRect();
		if(horizontal)
			proposal.right = UViewSizingDetail::addEdge(proposal.right, dx);
		if(vertical)
			proposal.bottom = UViewSizingDetail::addEdge(proposal.bottom, dy);
		// Kept to measure the child's correction. If the proposal's right edge was 40 and the
		// child moves it to 50, this rect's right edge moves by 10 as well.
		Rect wanted = proposal;
		if(child->constrainRect(proposal))
			continue;
		rect.right = UViewSizingDetail::addEdge(rect.right, int64(proposal.right) - wanted.right);
		rect.bottom = UViewSizingDetail::addEdge(rect.bottom, int64(proposal.bottom) - wanted.bottom);
		// Computed again so that the next child is asked about the corrected size and not the
		// original proposal.
		dx = int64(rect.right) - rect.left - getWidth();
		dy = int64(rect.bottom) - rect.top - getHeight();
		unchanged = false;
		if(rect.right < rect.left || rect.bottom < rect.top)
			setInt(UViewSizingDetail::kConstraintsCorrupted, 1);
	}
	return unchanged;
}

void UView::updateSizeLimits(UI::SizeLimits& limits)
{
	// Under a parent with a layout, the limits come from trial runs of the constraint. Otherwise
	// they are merged from the limits given to the children.
	if(parent && parent->core->layout)
		computeLimitsFromAttachedChildren(limits);
	else
		computeSizeLimits(limits);
}

void UView::computeSizeLimits(UI::SizeLimits& limits)
{
	UI::SizeLimits merged;
	for(UI::ChildWalker walker(core->children); !walker.done(); walker.advance())
	{
		UView* child = ofCore(walker.current());
		if(!child)
			continue;
		uint32 attach = child->getAttachFlags();
		if((attach & (kAttachLeft | kAttachRight)) == (kAttachLeft | kAttachRight))
			UI::Layout::mergeWidths(merged, child->core->givenLimits, merged);
		if((attach & (kAttachTop | kAttachBottom)) == (kAttachTop | kAttachBottom))
			UI::Layout::mergeHeights(merged, child->core->givenLimits, merged);
	}
	// The children lie inside the spacings, so these are added once, after all children have been
	// merged.
	UI::Layout::addSpacings(merged, core->spacings, merged);
	limits = UI::Layout::merge(limits, merged);
}

void UView::computeLimitsFromAttachedChildren(UI::SizeLimits& limits)
{
	if(!hasFlag(kLimitsFromAttachedChildren))
		return;
	// An empty rect is pushed up by the children to the smallest size they accept, and a huge one
	// is pulled down to the largest. Passing false leaves this view's own limits out, as they are
	// what is being computed.
	Rect smallest;
	runConstraint(smallest, false);
	Rect largest(0, 0, std::numeric_limits<int32>::max(), std::numeric_limits<int32>::max());
	runConstraint(largest, false);
	double horizontal = core->spacings.leading.width + core->spacings.trailing.width;
	double vertical = core->spacings.leading.height + core->spacings.trailing.height;
	// The preferred size is lifted to the minimum, then capped by the maximum. Take limits of 50,
	// 60 and 100, children giving 70 and 90, and spacings of 5: the result is a minimum of 75, a
	// preferred size of 75 and a maximum of 95. If minimum and maximum conflict, the preferred
	// size ends at the maximum.
	limits.minSize.width = std::max(limits.minSize.width, smallest.right + horizontal);
	limits.size.width = std::max(limits.size.width, limits.minSize.width);
	limits.maxSize.width = std::min(limits.maxSize.width, largest.right + horizontal);
	limits.size.width = std::min(limits.size.width, limits.maxSize.width);
	limits.minSize.height = std::max(limits.minSize.height, smallest.bottom + vertical);
	limits.size.height = std::max(limits.size.height, limits.minSize.height);
	limits.maxSize.height = std::min(limits.maxSize.height, largest.bottom + vertical);
	limits.size.height = std::min(limits.size.height, limits.maxSize.height);
}

bool UView::layoutNow(bool fitting)
{
	UI::ILayouter* layouter = UI::getLayouter();
	if(!layouter)
		return false;
	UI::ArrangeOptions options;
	options.mode = fitting ? UI::ArrangeOptions::kPreferredSize : UI::ArrangeOptions::kCurrentSize;
	options.callback = &ULayoutCallback::instance();
	return layouter->arrange(*core, options);
}

// ---- fitting and growing ----

void UView::sizeToFit(int32 extraRight, int32 extraBottom)
{
	// The layout first arranges the children at their preferred size, as their frames are what
	// gets measured below.
	if(core->layout)
		layoutNow(true);
	Rect united;
	bool any = false;
	for(UI::ChildWalker walker(core->children); !walker.done(); walker.advance())
	{
		UView* child = ofCore(walker.current());
		// Tests the flag and not isOpen(), so fitting also works while an ancestor is still
		// closed.
		if(!child || !child->hasFlag(kOpen))
			continue;
		united.include(child->getFrameRect());
		any = true;
	}
	if(!any)
		return;
	Rect rect = getFrameRect();
	Point frameSize = getFrameSize();
	// A negative extra leaves that axis alone. The difference between frame and client is added
	// back: children ending at 80, an extra of 10, a frame height of 54 and a client height of 50
	// give a frame height of 94.
	if(extraBottom >= 0)
		rect.bottom = UViewSizingDetail::addEdge(rect.top, int64(united.bottom) + extraBottom + frameSize.y - getHeight());
	if(extraRight >= 0)
		rect.right = UViewSizingDetail::addEdge(rect.left, int64(united.right) + extraRight + frameSize.x - getWidth());
	if(core->layout && getFrameRect().isEmpty())
	{
		rect.right = UViewSizingDetail::addEdge(rect.right, truncateToInt32(core->spacings.leading.width + core->spacings.trailing.width));
		rect.bottom = UViewSizingDetail::addEdge(rect.bottom, truncateToInt32(core->spacings.leading.height + core->spacings.trailing.height));
	}
	if(rect == getFrameRect())
		return;
	requestLayout();
	// The frame is being fitted to the children, so they must not be moved by it in turn. The
	// earlier value is restored because a caller may have set the flag already.
	bool wasNoAutosize = hasFlag(kNoAutosize);
	setFlag(kNoAutosize, true);
	if(parent)
		parent->setChildViewRect(this, rect, isOpen());
	else
		setRect(rect, false);
	setFlag(kNoAutosize, wasNoAutosize);
}

bool UView::finishCreation()
{
	if(!hasChildren())
		return true;
	// A layout places the children itself, so they are not asked one by one. Without one, the
	// first child that fails ends the walk.
	if(core->layout)
		return layoutNow();
	for(UI::ChildWalker walker(core->children); !walker.done(); walker.advance())
		if(UView* child = ofCore(walker.current()); child && !child->finishCreation())
			return false;
	return true;
}

bool UView::setChildViewRect(UView* child, const Rect& rect, bool invalidate)
{
	// The result of setRect() is dropped, so true does not tell the caller that the child took the
	// rect. The same goes for setChildRectForResize().
	child->setRect(rect, invalidate);
	return true;
}

bool UView::setChildRectForResize(UView* child, const Rect& rect, bool invalidate)
{
	child->setRect(rect, invalidate);
	return true;
}

bool UView::resizeBy(UView* requester, int32& dx, int32& dy)
{
	// True ends the request quietly: the views below that asked take it as settled. resizeTo()
	// returns false for the same flag.
	if(hasFlag(kFixedSize))
		return true;
	// The request climbs first, so the view without a parent is the first to try. If it reaches
	// the wanted size, every level below returns true without acting. If not, the next level down
	// asks its parent to set the wanted frame.
	Rect wanted = getFrameRect();
	wanted.right = UViewSizingDetail::addEdge(wanted.right, dx);
	wanted.bottom = UViewSizingDetail::addEdge(wanted.bottom, dy);
	if(parent)
	{
		if(parent->resizeBy(this, dx, dy))
			return true;
		if(wanted == getFrameRect())
			return false;
		return parent->setChildRectForResize(this, wanted, true);
	}
	setRect(wanted, true);
	// Success is judged by the size reached, since the request may be altered or refused on its
	// way through setRect().
	return getFrameRect().getWidth() == wanted.getWidth() && getFrameRect().getHeight() == wanted.getHeight();
}

bool UView::resizeTo(Rect& target)
{
	if(hasFlag(kFixedSize))
		return false;
	int32 dx = target.getWidth() - getFrameRect().getWidth();
	int32 dy = target.getHeight() - getFrameRect().getHeight();
	if(dx == 0 && dy == 0)
		return true;
	bool wasNoAutosize = hasFlag(kNoAutosize);
	setFlag(kNoAutosize, true);
	bool ok = resizeBy(this, dx, dy);
	setFlag(kNoAutosize, wasNoAutosize);
	// Reports the size actually reached, which may differ from the one asked for. The origin of
	// the target is kept.
	target.right = target.left + getFrameRect().getWidth();
	target.bottom = target.top + getFrameRect().getHeight();
	return ok;
}

bool UView::resizeWithAncestors(int32& dx, int32& dy)
{
	if(hasFlag(kFixedSize))
		return false;
	Rect old = getFrameRect();
	if(parent)
	{
		// While the ancestors grow, their autosizing may try to resize this view. The lock makes
		// applyRect() refuse, so the change is not applied twice.
		bool wasLocked = hasFlag(kRectLocked);
		setFlag(kRectLocked, true);
		parent->resizeWithAncestors(dx, dy);
		setFlag(kRectLocked, wasLocked);
	}
	Rect wanted = old;
	wanted.right = UViewSizingDetail::addEdge(wanted.right, dx);
	wanted.bottom = UViewSizingDetail::addEdge(wanted.bottom, dy);
	bool ok = setRect(wanted, true);
	// Hands the change actually achieved to the view below. If 50 was asked for and the frame grew
	// by 30, the view below grows by 30.
	dx = getFrameRect().getWidth() - old.getWidth();
	dy = getFrameRect().getHeight() - old.getHeight();
	return ok;
}

// ---- inserting and removing with room ----

namespace UViewSizingDetail {

struct Axis
{
	bool vertical;
	bool forward; // towards larger coordinates

	// Near and far follow the direction, not the coordinates: when heading left, the near edge is
	// the right one.
	int32 nearEdge(const Rect& r) const { return vertical ? (forward ? r.top : r.bottom) : (forward ? r.left : r.right); }
	int32 farEdge(const Rect& r) const { return vertical ? (forward ? r.bottom : r.top) : (forward ? r.right : r.left); }
	int32 extent(const Rect& r) const { return vertical ? r.getHeight() : r.getWidth(); }
	bool overlapsAcross(const Rect& a, const Rect& b) const
	{
		// The comparisons are strict, so rects that only touch do not count as overlapping.
		return vertical ? a.left < b.right && b.left < a.right : a.top < b.bottom && b.top < a.bottom;
	}
	// `a` lies at or beyond `b` in the direction of the axis.
	bool atOrBeyond(int32 a, int32 b) const { return forward ? a >= b : a <= b; }
	bool beyond(int32 a, int32 b) const { return forward ? a > b : a < b; }
	void moveEdge(Rect& r, bool near, int32 amount) const
	{
		int32 signedAmount = forward ? amount : -amount;
		// The amount counts along the direction, so a positive one moves the edge left or up when
		// the axis runs backward. The comparison of near and forward picks top or left when both
		// agree, otherwise bottom or right.
		int32& edge = vertical ? ((near == forward) ? r.top : r.bottom) : ((near == forward) ? r.left : r.right);
		edge = addEdge(edge, signedAmount);
	}
	uint32 bothEnds() const { return vertical ? UView::kAttachTop | UView::kAttachBottom : UView::kAttachLeft | UView::kAttachRight; }
};

// The children other than `view` that overlap it across the axis and lie at or beyond its near
// edge, ordered by their near edges (ties keep the children's order).
std::vector<UView*> collectTiled(UView& container, UView& view, const Axis& axis)
{
	std::vector<UView*> collected;
	const Rect& frame = view.getFrameRect();
	for(int32 i = 0; i < container.getChildCount(); i++)
	{
		UView* child = container.getChild(i);
		if(child == &view)
			continue;
		const Rect& r = child->getFrameRect();
		if(!axis.overlapsAcross(r, frame) || !axis.atOrBeyond(axis.nearEdge(r), axis.nearEdge(frame)))
			continue;
		auto position = std::find_if(collected.begin(), collected.end(), [&](UView* other) {
			return axis.beyond(axis.nearEdge(other->getFrameRect()), axis.nearEdge(r));
		});
		collected.insert(position, child);
	}
	return collected;
}

// Moves the collected children by the shift (negative moves back); a child attached on both
// ends of the axis only has its near edge moved and absorbs the rest.
void shiftTiled(UView& container, std::vector<UView*>& collected, const Axis& axis, int32 shift)
{
	for(size_t i = 0; i < collected.size(); i++)
	{
		UView* child = collected[i];
		Rect r = child->getFrameRect();
		if((child->getAttachFlags() & axis.bothEnds()) == axis.bothEnds())
		{
			// The far edge stays put, so children at or beyond it need no shift and are dropped
			// from the list. With a shift of 40, a stretching child from 50 to 200 becomes 90 to
			// 200, and one starting at 200 keeps its place.
			axis.moveEdge(r, true, shift);
			int32 far = axis.farEdge(child->getFrameRect());
			collected.erase(std::remove_if(collected.begin() + i + 1, collected.end(),
			                               [&](UView* other) { return axis.atOrBeyond(axis.nearEdge(other->getFrameRect()), far); }),
			                collected.end());
		}
		else
		{
			axis.moveEdge(r, true, shift);
			axis.moveEdge(r, false, shift);
		}
		if(r != child->getFrameRect())
			container.setChildViewRect(child, r, true);
	}
}

} // namespace UViewSizingDetail

void UView::insertViewWithRoom(IPtr<UView> view, int32 extra, uint32 direction)
{
	if(!view)
		return;
	UViewSizingDetail::Axis axis{(direction & 1) != 0, (direction & 2) != 0};
	std::vector<UView*> collected = UViewSizingDetail::collectTiled(*this, *view, axis);
	if(!collected.empty())
	{
		// The view itself is lengthened by the extra, and the others move by its full new extent:
		// a width of 30 with an extra of 5 shifts them by 35. If there is nothing to shift, the
		// extra is not applied.
		Rect frame = view->getFrameRect();
		axis.moveEdge(frame, false, extra);
		view->setFrameRect(frame, true);
		UViewSizingDetail::shiftTiled(*this, collected, axis, axis.extent(frame));
	}
	addView(view);
}

void UView::removeViewWithRoom(UView* view, uint32 direction)
{
	if(!view)
		return;
	UViewSizingDetail::Axis axis{(direction & 1) != 0, (direction & 2) != 0};
	std::vector<UView*> collected = UViewSizingDetail::collectTiled(*this, *view, axis);
	if(!collected.empty())
	{
		// The list is ordered, so its front is the nearest child. With the view starting at 20 and
		// that child at 60, the shift is 40 and the child lands at 20. Going backward the
		// difference is already negative, hence the two signs.
		int32 shift = axis.nearEdge(collected.front()->getFrameRect()) - axis.nearEdge(view->getFrameRect());
		UViewSizingDetail::shiftTiled(*this, collected, axis, axis.forward ? -shift : shift);
	}
	// Comes last, because the view's frame is still needed to work out the shift.
	removeView(view);
}

} // namespace Quillmark
