/*
 * Puts a movable bar between views and shifts the edge they share when the bar moves. arrange()
 * makes the first layout from the two neighbours' frames; later moves go through moveBy(), which
 * changes the first views' far edges, the second views' near edges and the whole moved views by
 * one delta, then the bar itself. A drag asks getLimits() for the range and distributeDelta() for
 * what the neighbours accept. Vertical separators with kMultiple carry those above them along, and
 * a global flag stops the carried ones from starting chains themselves.
 */
#include "gui/controls/USeparatorView.h"

#include "archive/FAttributes.h"
#include "base/CmArray.h"
#include "base/FMessage.h"
#include "base/UpdateHandler.h"
#include "components/TranslatedString.h"
#include "core/ProcessClock.h"
#include "graphics/UBitmap.h"
#include "graphics/gtk/Brush.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/app/UController.h"
#include "gui/app/UDesktop.h"
#include "gui/views/UOverlayView.h"
#include "gui/window/UWindow.h"

#include <algorithm>

namespace Quillmark {

namespace USeparatorViewDetail {

constexpr GTK::StandardColor kShadowColor = GTK::StandardColor(9);

// Set while a chain of separators moves, so that their own moves start no further chains.
bool gChainMoving = false;

// Raises the flag for its lifetime, so it is lowered on each way out of moveChain(). Scopes do not
// nest, since moveBy() starts a chain only while the flag is down.
struct ChainScope
{
	ChainScope() { gChainMoving = true; }
	~ChainScope() { gChainMoving = false; }
	ChainScope(const ChainScope&) = delete;
	ChainScope& operator=(const ChainScope&) = delete;
};

const TranslatedString& resetTip()
{
	static const TranslatedString text{u"Reset Position with a Double-Click", "USeparatorView"};
	return text;
}

// The edges of a rect along the separator's axis (near, far) and across it.
struct Axis
{
	bool vertical;
	int32 nearOf(const Rect& r) const { return vertical ? r.top : r.left; }
	int32 farOf(const Rect& r) const { return vertical ? r.bottom : r.right; }
	int32 crossNearOf(const Rect& r) const { return vertical ? r.left : r.top; }
	int32 crossFarOf(const Rect& r) const { return vertical ? r.right : r.bottom; }
	void setNear(Rect& r, int64 v) const { (vertical ? r.top : r.left) = saturate(v); }
	void setFar(Rect& r, int64 v) const { (vertical ? r.bottom : r.right) = saturate(v); }
	int32 sizeOf(const Rect& r) const { return farOf(r) - nearOf(r); }
	int32 along(const Point& p) const { return vertical ? p.y : p.x; }
	void shift(Rect& r, int64 d) const
	{
		setNear(r, int64(nearOf(r)) + d);
		setFar(r, int64(farOf(r)) + d);
	}
	static int32 saturate(int64 v) { return int32(std::clamp<int64>(v, INT32_MIN, INT32_MAX)); }
};

void applyFrame(UView* view, const Rect& rect, bool update)
{
	// A parent is asked to place its child, so it takes part in the change; a view without one is
	// set directly.
	if(UView* parent = view->getParent())
		parent->setChildViewRect(view, rect, update);
	else
		view->setRect(rect, update);
}

} // namespace USeparatorViewDetail

USeparatorView::USeparatorView() : UView(Rect(), nullptr)
{
	setFlag(kPersistentState, true);
}

// The dragging bit belongs to a running drag, so it is not taken from the caller. Neighbours are
// arranged only when both are given; otherwise the separator starts with an empty frame.
USeparatorView::USeparatorView(UView* first, UView* second, int32 styleBits, UBitmap* picture, int32 thicknessGiven)
: UView(Rect(), nullptr), style(styleBits & ~kDragging), thickness(getThickness(thicknessGiven, styleBits)), bitmap(picture)
{
	if(!(style & kNotPersistent))
		setFlag(kPersistentState, true);
	if(style & kResetDoubleClick)
		setTooltip(USeparatorViewDetail::resetTip().text());
	setFollowsParentSize(true);
	if(first && second)
		arrange(first, second);
}

// The neighbour lists are not copied, because they point to the original's views; the copy needs
// its own through addFirstView(), addSecondView() and addMovedView().
USeparatorView::USeparatorView(const USeparatorView& other)
: UView(other), UI::UserResizingControlBase(other), style(other.style & ~kDragging), minTopLeft(other.minTopLeft),
  minBottomRight(other.minBottomRight), savedPosition(other.savedPosition), thickness(other.thickness),
  bitmap(other.bitmap), drawFunction(other.drawFunction)
{
}

USeparatorView::~USeparatorView() = default;

// kSimple wins over kInvisible, and both ignore the given size; otherwise 0 or less means the
// default.
int32 USeparatorView::getThickness(int32 given, int32 styleBits)
{
	if(styleBits & kSimple)
		return kSimpleThickness;
	if(styleBits & kInvisible)
		return kInvisibleThickness;
	return given < 1 ? kDefaultThickness : given;
}

// Works with 64-bit edges along the axis: aFar is where the first view ends, bNear where the
// second begins. The gap between them is brought to the picture's size if there is a bitmap, or
// opened when it is smaller than the thickness; then the frames are applied and the separator gets
// its place between them.
void USeparatorView::arrange(UView* first, UView* second)
{
	using namespace USeparatorViewDetail;
	const Axis axis{isVertical()};
	firstViews.push_back(first);
	secondViews.push_back(second);
	Rect a = first->getFrameRect();
	Rect b = second->getFrameRect();
	// In these modes the field for the other side's minimum holds the limit that getLimits() uses
	// as a maximum, which is why setMinBottomRight() or setMinTopLeft() then leaves it alone.
	if(style & kTopLeftMax)
		minBottomRight = a.getWidth();
	else if(style & kBottomRightMax)
		minTopLeft = b.getWidth();

	const bool attachTopLeft = (style & kAttachTopLeft) != 0;
	const uint32 attach = isVertical() ? (attachTopLeft ? 0xD00u : 0x700u) : (attachTopLeft ? 0xE00u : 0xB00u);
	(attachTopLeft ? second : first)->setAttachFlags(attach);
	setAttachFlags(attach);

	const bool keepTopLeft = (style & kKeepTopLeft) != 0;
	const bool keepBottomRight = (style & kKeepBottomRight) != 0;
	const bool beneath = (style & kBeneath) != 0;
	const int64 e = beneath ? 0 : thickness;
	const int64 f = e / 2;
	int64 aFar = axis.farOf(a);
	int64 bNear = axis.nearOf(b);
	int64 gap = bNear - aFar;
	const int64 picture = bitmap ? (isVertical() ? bitmap->getHeight() : bitmap->getWidth()) : -1;
	bool gapDone = false;
	if(bitmap && picture != gap)
	{
		if(keepTopLeft)
			bNear = aFar + picture;
		else if(keepBottomRight)
			aFar = bNear - picture;
		else
		{
			// Shares the difference between both views. Edges at 100 and 104 with a picture of 8:
			// half is 2, so they become 98 and 106.
			const int64 half = (picture - gap) / 2;
			const int64 oldFar = aFar;
			aFar -= half;
			bNear = oldFar + picture - half;
		}
		gapDone = true;
	}
	else if(gap < 0)
	{
		if(keepTopLeft)
			bNear = aFar;
		else if(keepBottomRight)
			aFar = bNear;
		else
		{
			aFar -= (-gap) / 2;
			bNear += (-gap) / 2;
		}
		gapDone = beneath;
		gap = 0;
	}
	if(!gapDone && gap >= 0 && gap < e)
	{
		if(keepTopLeft)
			bNear += e;
		else if(keepBottomRight)
			aFar -= e;
		else
		{
			// Opens the gap around its middle: edges 100 and 102 with thickness 6 give the middle
			// 101, so they become 98 and 104.
			const int64 middle = bNear - gap / 2;
			aFar = middle - f;
			bNear = middle + f;
		}
	}
	axis.setFar(a, aFar);
	axis.setNear(b, bNear);

	Rect own;
	const int32 crossNear = std::max(axis.crossNearOf(a), axis.crossNearOf(b));
	const int32 crossFar = std::min(axis.crossFarOf(a), axis.crossFarOf(b));
	if(isVertical())
		own = Rect(crossNear, axis.farOf(a), crossFar, axis.nearOf(b));
	else
		own = Rect(axis.farOf(a), crossNear, axis.nearOf(b), crossFar);
	// Reaches by the thickness into the first view's side with kKeepTopLeft, otherwise into the
	// second's, since no gap was opened for it.
	if(beneath)
	{
		if(keepTopLeft)
			axis.setNear(own, int64(axis.nearOf(own)) - thickness);
		else
			axis.setFar(own, int64(axis.farOf(own)) + thickness);
	}

	// A kept view's new frame is not applied; with both keep bits set neither view moves.
	if(keepTopLeft)
	{
		if(!keepBottomRight)
			applyFrame(second, b, false);
	}
	else
	{
		applyFrame(first, a, false);
		if(!keepBottomRight)
			applyFrame(second, b, false);
	}
	(attachTopLeft ? first : second)->setAttachFlags(kAttachMask);
	setRect(own, false);
}

// ---- the neighbours ----

void USeparatorView::dropDead(ViewList& list)
{
	list.erase(std::remove_if(list.begin(), list.end(), [](const GuardedPtr<UView>& view) { return !view.get(); }),
	           list.end());
}

UView* USeparatorView::at(const ViewList& list, int32 index)
{
	// The index counts live entries only: with a dead one in front of two live ones, index 0 is
	// the first live one.
	int32 live = 0;
	for(const GuardedPtr<UView>& view : list)
		if(UView* alive = view.get())
			if(live++ == index)
				return alive;
	return nullptr;
}

UView* USeparatorView::getFirstView(int32 index) const
{
	return at(firstViews, index);
}

UView* USeparatorView::getSecondView(int32 index) const
{
	return at(secondViews, index);
}

UView* USeparatorView::getMovedView(int32 index) const
{
	return at(movedViews, index);
}

void USeparatorView::addFirstView(UView* view, bool align)
{
	if(!view)
		return;
	const USeparatorViewDetail::Axis axis{isVertical()};
	// The first live view leads: a newcomer takes over its far edge and keeps its own near one, so
	// that one delta later moves them in line.
	if(UView* leader = align ? getFirstView(0) : nullptr)
	{
		Rect frame = view->getFrameRect();
		axis.setFar(frame, axis.farOf(leader->getFrameRect()));
		USeparatorViewDetail::applyFrame(view, frame, true);
	}
	firstViews.push_back(view);
}

void USeparatorView::addSecondView(UView* view, bool align)
{
	if(!view)
		return;
	const USeparatorViewDetail::Axis axis{isVertical()};
	if(UView* leader = align ? getSecondView(0) : nullptr)
	{
		Rect frame = view->getFrameRect();
		axis.setNear(frame, axis.nearOf(leader->getFrameRect()));
		USeparatorViewDetail::applyFrame(view, frame, true);
	}
	secondViews.push_back(view);
}

void USeparatorView::addMovedView(UView* view)
{
	if(view)
		movedViews.push_back(view);
}

bool USeparatorView::removeView(UView* view)
{
	// The address alone is not enough, because a new view may have been given a dead one's; the
	// entry must be alive too. Only the list entry goes, the view stays in its parent.
	for(ViewList* list : {&firstViews, &secondViews, &movedViews})
		for(auto it = list->begin(); it != list->end(); ++it)
			if(it->address() == view && it->get())
			{
				list->erase(it);
				return true;
			}
	// Not a neighbour: a child of the separator, as any view has.
	return UView::removeView(view);
}

bool USeparatorView::containsView(UView* view) const
{
	// Dead entries read as null, so without this check a null argument would match them.
	if(!view)
		return false;
	for(const ViewList* list : {&firstViews, &secondViews, &movedViews})
		for(const GuardedPtr<UView>& entry : *list)
			if(entry.get() == view)
				return true;
	return false;
}

void USeparatorView::setMinTopLeft(int32 size)
{
	// A negative minimum would let the view turn inside out.
	if(!(style & kBottomRightMax))
		minTopLeft = std::max(size, 0);
}

void USeparatorView::setMinBottomRight(int32 size)
{
	if(!(style & kTopLeftMax))
		minBottomRight = std::max(size, 0);
}

int32 USeparatorView::getPosition() const
{
	return USeparatorViewDetail::Axis{isVertical()}.nearOf(getFrameRect());
}

// ---- moving ----

std::vector<USeparatorView*> USeparatorView::collectChain()
{
	std::vector<USeparatorView*> chain;
	UView* parent = getParent();
	// The chain is empty unless this is a vertical kMultiple separator with a parent, so callers
	// can take empty as moving alone.
	if(!parent || !isVertical() || !(style & kMultiple))
		return chain;
	CmArray found;
	parent->collectViewsOfClass(kClassName, found, false);
	const int32 top = getFrameRect().top;
	for(int32 i = 0; i < found.count(); i++)
	{
		auto* other = static_cast<USeparatorView*>(found.at(i));
		if(other != this && other->isVertical() && other->getFrameRect().top < top)
			chain.push_back(other);
	}
	// Topmost first: getLimits() and restoreMinimums() take the front as the upper end of the
	// block.
	std::sort(chain.begin(), chain.end(),
	          [](USeparatorView* x, USeparatorView* y) { return x->getFrameRect().top < y->getFrameRect().top; });
	return chain;
}

void USeparatorView::moveChain(int32 delta, bool update, bool topDown)
{
	std::vector<USeparatorView*> chain = collectChain();
	if(chain.empty())
		return;
	USeparatorViewDetail::ChainScope scope;
	if(!topDown)
		std::reverse(chain.begin(), chain.end());
	std::vector<IPtr<UView>> held(chain.begin(), chain.end());
	for(USeparatorView* other : chain)
		other->moveBy(delta, update);
}

void USeparatorView::moveBy(int32 delta, bool update)
{
	using namespace USeparatorViewDetail;
	if(delta == 0)
		return;
	IPtr<UView> keep(this);
	const Axis axis{isVertical()};
	const bool chained = (style & kMultiple) && !gChainMoving;
	// Upward, the separators above go first, topmost leading, to make room. With separators at 100
	// and 150 and a delta of -60, moving the lower one first would put it at 90, past the one
	// above. Downward this one goes first and the nearest one above follows.
	if(chained && delta < 0)
		moveChain(delta, update, true);
	dropDead(firstViews);
	dropDead(secondViews);
	dropDead(movedViews);
	// Each neighbour is held while it moves: a move may run code that lets go of it.
	std::vector<IPtr<UView>> held;
	for(ViewList* list : {&firstViews, &secondViews, &movedViews})
		for(const GuardedPtr<UView>& view : *list)
			held.emplace_back(view.get());
	for(const GuardedPtr<UView>& view : firstViews)
		if(UView* first = view.get())
		{
			Rect frame = first->getFrameRect();
			axis.setFar(frame, int64(axis.farOf(frame)) + delta);
			applyFrame(first, frame, update);
		}
	for(const GuardedPtr<UView>& view : secondViews)
		if(UView* second = view.get())
		{
			Rect frame = second->getFrameRect();
			axis.setNear(frame, int64(axis.nearOf(frame)) + delta);
			applyFrame(second, frame, update);
		}
	for(const GuardedPtr<UView>& view : movedViews)
		if(UView* moved = view.get())
		{
			Rect frame = moved->getFrameRect();
			axis.shift(frame, delta);
			applyFrame(moved, frame, update);
		}
	Rect own = getFrameRect();
	axis.shift(own, delta);
	applyFrame(this, own, update);
	if(chained && delta > 0)
		moveChain(delta, update, false);
	if(UpdateHandler* handler = UpdateHandler::instance(false))
		handler->triggerDeferredUpdates();
}

void USeparatorView::resetPosition()
{
	if(savedPosition >= 0)
		moveBy(savedPosition - getPosition(), true);
}

// Offers the step to the first, second and moved views in turn without moving any. offer() builds
// the frame the step would give, lets constrainRect() correct it and takes the refused part off.
// Step 10 on a far edge at 100 asks for 110; if 106 comes back, 4 is refused and the step becomes
// 6. The first refusal ends the round with false.
bool USeparatorView::distributeDelta(int32& step)
{
	using namespace USeparatorViewDetail;
	const Axis axis{isVertical()};
	auto offer = [&](UView* view, int32 kind) {
		Rect frame = view->getFrameRect();
		if(kind == 0)
			axis.setFar(frame, int64(axis.farOf(frame)) + step);
		else if(kind == 1)
			axis.setNear(frame, int64(axis.nearOf(frame)) + step);
		else
			axis.shift(frame, step);
		const Rect asked = frame;
		view->constrainRect(frame);
		if(frame == asked)
			return true;
		const int64 refused = kind == 0 ? int64(axis.farOf(asked)) - axis.farOf(frame)
		                                : int64(axis.nearOf(asked)) - axis.nearOf(frame);
		step = Axis::saturate(int64(step) - refused);
		return false;
	};
	const ViewList* lists[] = {&firstViews, &secondViews, &movedViews};
	for(int32 kind = 0; kind < 3; kind++)
		for(const GuardedPtr<UView>& entry : *lists[kind])
			if(UView* view = entry.get(); view && !offer(view, kind))
				return false;
	return true;
}

// Finds the range for the separator's near edge, and answers false when a neighbour is missing or
// the range is empty. A first view starting at 0 with minimum 50 gives lower 50. With the
// separator at 200 and a second view from 206 to 500 without a minimum, the gap is 6 and upper is
// 494, where the second view has shrunk to 0.
bool USeparatorView::getLimits(int64& lower, int64& upper)
{
	using namespace USeparatorViewDetail;
	const Axis axis{isVertical()};
	UView* first = getFirstView(0);
	UView* second = getSecondView(0);
	if(!first || !second)
		return false;
	lower = int64(axis.nearOf(first->getFrameRect())) + minTopLeft;
	if(style & kTopLeftMax)
		upper = lower + minBottomRight;
	else
	{
		// However small the minimum, the second view keeps a size of at least nothing.
		const int64 gap = std::max<int64>(int64(axis.nearOf(second->getFrameRect())) - getPosition(), 0);
		upper = int64(axis.farOf(second->getFrameRect())) - std::max<int64>(minBottomRight, gap);
		if(style & kBottomRightMax)
			lower = upper - minTopLeft;
	}
	// A block of separators moves up until the topmost one's first view is at its minimum.
	std::vector<USeparatorView*> chain = collectChain();
	if(!chain.empty())
		if(UView* topFirst = chain.front()->getFirstView(0))
		{
			// The views between the separators keep their size, so only the topmost first view
			// gives way: size 80 and minimum 30 leave 50, and a separator at 200 may go up to 150.
			// A negative room counts as 0.
			const int64 room = int64(axis.sizeOf(topFirst->getFrameRect())) - chain.front()->minTopLeft;
			lower = int64(getPosition()) - std::max<int64>(room, 0);
		}
	return lower <= upper;
}

// ---- attributes ----

bool USeparatorView::writeAttributes(FAttributes& attributes)
{
	attributes.setInt64("Position", getPosition());
	return true;
}

bool USeparatorView::readAttributes(FAttributes& attributes)
{
	int64 stored = -1;
	if(!attributes.getInt64("Position", stored) || stored == getPosition())
		return true;
	int64 lower = 0, upper = 0;
	// Outside data: only a place the minimum sizes leave room for is taken.
	if(!getLimits(lower, upper))
		return true;
	const int64 target = std::clamp(stored, lower, upper);
	const int64 delta = target - getPosition();
	if(delta != 0)
		moveBy(int32(delta), true);
	return true;
}

// ---- drawing and the mouse ----

void USeparatorView::drawBitmap(GTK::IDevice& device, UBitmap* picture, const Rect& rect)
{
	if(picture)
		device.drawBitmapAt(picture, Point(rect.left, rect.top), 0);
}

int32 USeparatorView::draw(const Rect& updateRect)
{
	// Without a draw function the bitmap still sets the gap in arrange() but is not painted.
	if(!(style & (kInvisible | kBeneath)) && bitmap && drawFunction)
	{
		GTK::PortDevice device(this);
		drawFunction(device, bitmap.get(), getClientBounds());
	}
	return 1;
}

void USeparatorView::setSplitCursor()
{
	setCursor(isVertical() ? "split-vertical" : "split-horizontal");
}

bool USeparatorView::onMouseEnter(const Point& where)
{
	if(style & kNoTouch)
		return false;
	setSplitCursor();
	return true;
}

bool USeparatorView::onMouseExit(const Point& where)
{
	return !isDragging();
}

bool USeparatorView::onMouseMoved(const Point& where)
{
	if(isDragging())
		return false;
	if(!(style & kBeneath))
		return true;
	// Lying beneath the neighbours' edges, the separator yields to a control under the pointer.
	UDesktop* desktop = UDesktop::getInstance();
	UView* found = nullptr;
	Point at;
	if(desktop && desktop->findViewAtMouse(found, at, this))
	{
		resetCursor();
		return false;
	}
	setSplitCursor();
	return true;
}

bool USeparatorView::onMouseDown(const Point& where)
{
	if(style & kNoTouch)
		return false;
	IPtr<USeparatorView> keep(this);
	UWindow* window = getWindow();
	if((style & kResetDoubleClick) && window && window->getClickCount() == 2)
	{
		IPtr<FMessage> message = owned(new FMessage("Reset Position"));
		message->setObject("Separator", this, 0);
		UView* parent = getParent();
		// Only the answer 1 from the parent replaces the separator's own reset.
		if(!parent || parent->notify(message) != 1)
			resetPosition();
		return true;
	}
	if(!window)
		return false;
	runDrag(where);
	return true;
}

// Runs the drag in a loop of its own until the button is released, the program quits, or the
// window or the parent is gone. With kUpdate the neighbours move at each step; otherwise an
// overlay shows the target and one moveBy() follows at the end. notifyUserResizeStarted() is
// matched by notifyUserResizeEnded() even when there is no room and the loop does not run.
void USeparatorView::runDrag(const Point& where)
{
	using namespace USeparatorViewDetail;
	const Axis axis{isVertical()};
	IPtr<USeparatorView> keep(this);
	IPtr<UWindow> window(getWindow());
	GuardedPtr<UWindow> windowAlive(window.get());
	window->notify(owned(new FMessage("Begin Manipulation")));
	// Keeps onSized() from restoring minimum sizes in the middle of the drag, the final move
	// included.
	style |= kDragging;
	notifyUserResizeStarted(window.get(), Time::getSystemMilliseconds());

	int64 lower = 0, upper = 0;
	const bool room = getLimits(lower, upper);
	const int32 grab = axis.along(where);
	int64 accepted = getPosition();
	int64 total = 0;

	IPtr<UOverlayView> shadow;
	Rect shadowRect;
	if(!(style & kUpdate))
	{
		Point origin(0, 0);
		localToWindow(origin);
		shadowRect = Rect(origin.x, origin.y, origin.x + getWidth(), origin.y + getHeight());
		shadow = owned(new UOverlayView(shadowRect));
		shadow->setDrawFunc([](UOverlayView* overlay, GTK::PortDevice& port, const Rect&) {
			port.setBrush(GTK::Brush(GTK::Color(kShadowColor)));
			port.fillRect(overlay->getClientBounds());
		});
		window->addView(IPtr<UView>(shadow.get()));
	}
	const int64 start = accepted;

	UController& controller = UController::instance();
	while(room && windowAlive.get() && controller.getMouseButtons() != 0 && !controller.isQuitting() && getParent())
	{
		controller.processPendingEvents();
		if(!windowAlive.get() || !getParent())
			break;
		Point mouse;
		if(!getMouseLocation(mouse))
			continue;
		// The mouse in the parent: the view's own coordinates move with it.
		const int64 inParent = int64(axis.along(mouse)) + getPosition();
		// Position 200, grabbed at 3, mouse now at 13: 213 in the parent minus 3 gives 210, kept
		// within the limits.
		const int64 wanted = std::clamp(inParent - grab, lower, upper);
		if(wanted == accepted)
			continue;
		int32 step = Axis::saturate(wanted - accepted);
		distributeDelta(step);
		if(step == 0)
			continue;
		// Grows by what was taken, not by what was wanted, so a refused rest is offered again on
		// the next round.
		accepted += step;
		if(style & kUpdate)
			moveBy(step, true);
		else
		{
			total += step;
			Rect moved = shadowRect;
			axis.shift(moved, accepted - start);
			shadow->setRect(moved, true);
		}
	}
	if(shadow)
	{
		if(UWindow* live = windowAlive.get())
			if(live->removeView(shadow.get()))
				shadow->release();
		// Without kUpdate the loop has moved only the overlay, so the whole distance is applied
		// here at once.
		if(total != 0 && getParent())
			moveBy(Axis::saturate(total), true);
	}
	notifyUserResizeEnded(window.get(), Time::getSystemMilliseconds());
	shadow.reset();
	style &= ~kDragging;
	if(windowAlive.get())
		window->notify(owned(new FMessage("End Manipulation")));
}

// ---- sizes ----

bool USeparatorView::attached(UView* parent)
{
	// A negative value means that no place is recorded yet; one already recorded is kept as the
	// reset position when the separator is attached again.
	if(savedPosition < 0)
		savedPosition = getPosition();
	return UView::attached(parent);
}

// Moves the separator when one side is below its minimum and the other has room to spare; with
// both short, nothing moves. First view 20 short and second with 50 to spare: delta 20. First with
// 30 to spare and second 40 short: delta -30, which is all there is.
void USeparatorView::restoreMinimums()
{
	using namespace USeparatorViewDetail;
	const Axis axis{isVertical()};
	UView* first = getFirstView(0);
	UView* second = getSecondView(0);
	if(!first || !second)
		return;
	int64 firstRoom = int64(axis.sizeOf(first->getFrameRect())) - minTopLeft;
	if(std::vector<USeparatorView*> chain = collectChain(); !chain.empty())
		if(UView* topFirst = chain.front()->getFirstView(0))
			firstRoom = std::min<int64>(firstRoom, int64(axis.sizeOf(topFirst->getFrameRect())) - chain.front()->minTopLeft);
	const int64 secondRoom = int64(axis.sizeOf(second->getFrameRect())) - minBottomRight;
	int64 delta = 0;
	if(firstRoom < 0 && secondRoom > 0)
		delta = std::min(secondRoom, -firstRoom);
	else if(firstRoom > 0 && secondRoom < 0)
		delta = std::max(secondRoom, -firstRoom);
	if(delta == 0)
		return;
	// Marks the move as a drag, so that an onSized() it causes on this separator does not come
	// back here.
	style |= kDragging;
	moveBy(Axis::saturate(delta), true);
	style &= ~kDragging;
}

bool USeparatorView::onSized(const Rect& oldClient)
{
	const bool result = UView::onSized(oldClient);
	if(style & kSimple)
		invalid();
	if(!isDragging() && hasFlag(kNoAutosize))
		restoreMinimums();
	if(!(getClientRect() == oldClient) && !(style & (kInvisible | kBeneath)))
		invalid();
	return result;
}

} // namespace Quillmark
