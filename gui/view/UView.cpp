/*
 * Implements the tree, naming and coordinate half of the base view class. Geometry and the child
 * list live in the core, while the parent link, flags and names live in the view, so tree edits
 * must change the core's list and the child's parent pointer together. A parent owns one reference
 * on a child added through insertView; the core-level moves touch no reference counts and send no
 * attach or remove calls. Window offsets, point conversions and visible rects are computed on
 * demand by walking the parent links. Precise rects are doubles; the integer accessors read cached
 * rects or truncate.
 */
#include "gui/view/UView.h"

#include "gui/controls/UToolTipHandler.h"

#include "base/FMessage.h"
#include "gui/app/UDesktop.h"
#include "gui/view/UViewCore.h"
#include "gui/window/UWindow.h"
#include "ui/context/Context.h"
#include "ui/context/Layouter.h"
#include "ui/context/ViewContext.h"

namespace Quillmark {

SW_DEFINE_CLASS(UView, CmObject)

UView::UView() : core(new UViewCore(this))
{
}

UView::UView(const Rect& frame, const char16* text) : name(text ? text : u""), core(new UViewCore(this))
{
	core->setFrameRect(frame, true);
}

// The parent link and the dependents lists are not copied and start as null, so the copy stands
// outside any tree until it is inserted.
UView::UView(const UView& other)
: CmObject(other),
  FStrIDAttributeList(other),
  // A copy is a new object: weak references to the original never lead to it.
  Core::WeakGuard(),
  name(other.name),
  tooltip(other.tooltip),
  core(new UViewCore(*other.core, this))
{
	// Attachment and window registration belong to the original. With the registration bit left
	// set, the copy's destructor could ask a window to forget a view that never registered.
	flags = other.flags & ~uint32(kAttached | kRegisteredWithWindow);
	windowObject = other.windowObject;
}

// The order matters: the window, the children, the desktop and the listeners are all dealt with
// while the core still exists, and it is deleted after the last of them. Virtual calls made from
// here reach UView's own versions, since the derived parts are already gone.
UView::~UView()
{
	UToolTipHandler::notifyViewRemoved(this);
	if(hasFlag(kRegisteredWithWindow) && core->window)
		core->window->forgetView(this);
	destroyChildren();
	// The desktop is a view too, so it must not unregister from itself while it is being
	// destroyed.
	if(UDesktop* desktop = UDesktop::getInstance(); desktop && desktop != this)
	{
		desktop->registerMouseInfo(this, false);
		desktop->forgetView(this);
	}
	// Listeners are reached through the core and dependents may still ask for geometry, so both
	// are told before the core goes.
	notifyViewListeners(&UI::IViewListener::viewDestroyed);
	changed(kDestroyed);
	delete core;
	core = nullptr;
	for(CmObject* dependents : {sizeDependents, moveDependents})
		if(dependents)
			dependents->release();
}

// Unlinks the children without removeView, so no removed() call, repaint or layout request is made
// for them. A child that someone else still references lives on without a parent.
void UView::destroyChildren()
{
	for(UI::ChildWalker walker(core->children); !walker.done(); walker.advance())
	{
		UI::View* childCore = walker.current();
		UView* child = ofCore(childCore);
		// The core is unlinked first and the parent cleared before the release, because the
		// release may delete the child together with its core.
		UI::ViewContext::removeChild(*core, *childCore);
		if(child)
		{
			child->parent = nullptr;
			child->release();
		}
	}
}

int32 UView::notify(FMessage* message)
{
	return CmObject::notify(message);
}

CmObject* UView::clone() const
{
	return new UView(*this);
}

// ---- tree ----

uint32 UView::getDepth() const
{
	uint32 depth = 0;
	for(const UView* walk = parent; walk; walk = walk->parent)
		depth++;
	return depth;
}

// Strict test: a view is not its own descendant, and null on either side gives false. The walk
// costs one step per level above the view.
bool UView::isDescendant(const UView* view, const UView* ancestor)
{
	if(!view || !ancestor)
		return false;
	for(const UView* walk = view->parent; walk; walk = walk->parent)
		if(walk == ancestor)
			return true;
	return false;
}

bool UView::isParentOf(const UView* view) const
{
	return isDescendant(view, this);
}

int32 UView::getChildCount() const
{
	return static_cast<int32>(core->children.count());
}

UView* UView::getChild(int32 index) const
{
	// The range check also serves the neighbour look-ups, which pass -1 or the count at the ends:
	// getLastChild on an empty view asks for -1 and gets null.
	if(index < 0 || index >= getChildCount())
		return nullptr;
	return ofCore(core->children[static_cast<uint32>(index)]);
}

int32 UView::getChildIndex(const UView* child) const
{
	// Comparing the parent first avoids searching the list for strangers. The child is
	// dereferenced, so a pointer to a deleted view must not be passed.
	if(!child || child->parent != this)
		return -1;
	return core->children.indexOf(child->core);
}

UView* UView::getFirstChild() const
{
	return getChild(0);
}

UView* UView::getLastChild() const
{
	return getChild(getChildCount() - 1);
}

UView* UView::getNextChild(const UView* child) const
{
	int32 index = getChildIndex(child);
	// An absent child has to be caught here: -1 + 1 is 0 and would wrongly answer the first child.
	return index < 0 ? nullptr : getChild(index + 1);
}

UView* UView::prevView(const UView* child) const
{
	int32 index = getChildIndex(child);
	return index < 0 ? nullptr : getChild(index - 1);
}

bool UView::addView(IPtr<UView> child)
{
	if(!child)
		return false;
	// The raw-pointer overload keeps one reference on success. This one is added for it, and given
	// back below when the child is refused; the IPtr's own reference is unaffected.
	child->addRef();
	if(addView(child.get()))
		return true;
	child->release();
	return false;
}

bool UView::insertView(int32 index, IPtr<UView> child)
{
	if(!child)
		return false;
	child->addRef();
	if(insertView(index, child.get()))
		return true;
	child->release();
	return false;
}

bool UView::addView(UView* child)
{
	return insertView(getChildCount(), child);
}

// On success the parent takes over the caller's reference; on false the caller still owns it. All
// the other ways of adding a view here come down to this one.
bool UView::insertView(int32 index, UView* child)
{
	if(!child)
		return false;
	// A view that is this one or one of its ancestors would close a loop; one that has a
	// parent already would be listed twice.
	if(child == this || child->parent || isDescendant(this, child))
		return false;
	child->parent = this;
	// The parent link is set before the core insertion and taken back if that fails, so a refused
	// child is left as it came.
	if(!UI::ViewContext::insertChild(*core, index, *child->core))
	{
		child->parent = nullptr;
		return false;
	}
	requestLayout();
	refreshSizeLimits();
	// The child's client rect is brought up to date before attached() runs, so code reacting to
	// the attachment sees current geometry.
	child->updateClientRect();
	if(isAttached())
	{
		child->attached(this);
		invalidRect(child->getFrameRect());
	}
	return true;
}

// Does not release the child: the reference the parent held passes to the caller, who must release
// it or insert the view elsewhere.
bool UView::removeView(UView* child)
{
	if(!child || child->parent != this)
		return false;
	// removed() runs while the child is still linked, so it can still reach its parent and window.
	if(child->isAttached())
		child->removed(this);
	if(isAttached() && isOpen())
		invalidRect(child->getFrameRect());
	UI::ViewContext::removeChild(*core, *child->core);
	child->parent = nullptr;
	// A root or a detached view skips the new layout here, although insertView requests one in
	// every case.
	if(isAttached() && parent)
	{
		requestLayout();
		refreshSizeLimits();
	}
	return true;
}

void UView::removeAllViews()
{
	// Takes out the child the walker stands on, so it relies on ChildWalker coping with a
	// shrinking list.
	for(UI::ChildWalker walker(core->children); !walker.done(); walker.advance())
	{
		UView* child = ofCore(walker.current());
		// removeView is virtual and may refuse; the child then stays listed and its reference must
		// not be released.
		if(child && removeView(child))
			child->release();
	}
}

// The end of the list is the top of the stacking order. Nothing is repainted or laid out here; the
// caller does that if it needs it.
void UView::bringChildToTop(UView* child)
{
	// Without this check the core of a view from elsewhere would be added to the list.
	if(!isChild(child))
		return;
	core->children.remove(child->core);
	core->children.add(child->core);
}

void UView::sendChildToBottom(UView* child)
{
	if(!isChild(child))
		return;
	core->children.remove(child->core);
	core->children.insertAt(0, child->core);
}

void UView::appendChildCore(UView* child)
{
	if(!child || child == this || isDescendant(this, child))
		return;
	child->parent = this;
	UI::ViewContext::addChild(*core, *child->core);
}

void UView::insertChildCoreBefore(UView* child, UView* before)
{
	if(!child || child == this || isDescendant(this, child))
		return;
	// Null or a view from another parent gives -1, which becomes the child count below and so
	// appends.
	int32 index = getChildIndex(before);
	child->parent = this;
	UI::ViewContext::insertChild(*core, index < 0 ? getChildCount() : index, *child->core);
}

void UView::removeChildCore(UView* child)
{
	if(!isChild(child))
		return;
	UI::ViewContext::removeChild(*core, *child->core);
	child->parent = nullptr;
}

void UView::removeAllChildCores()
{
	// The parents are cleared first, as the children can no longer be found once the list is
	// empty. No reference is released.
	for(UI::ChildWalker walker(core->children); !walker.done(); walker.advance())
		if(UView* child = ofCore(walker.current()))
			child->parent = nullptr;
	UI::ViewContext::clearChildren(*core);
}

void UView::requestLayout()
{
	// Without a layouter the request is dropped silently.
	if(UI::ILayouter* layouter = UI::getLayouter())
		layouter->invalidate(*core);
}

void UView::setLayoutSpec(const UI::SizeLimits& spec)
{
	UI::ViewContext::setSizeLimits(*core, spec);
	requestLayout();
}

UI::SizeLimits UView::getLayoutSpec() const
{
	return core->givenLimits;
}

// Replaces just the size in the given limits; the other members of the specification stay as they
// were.
UI::SizeLimits UView::setLayoutSpecToCurrentSize()
{
	UI::SizeLimits spec = core->givenLimits;
	spec.size = core->frame.size;
	setLayoutSpec(spec);
	return spec;
}

bool UView::isLayoutContainer() const
{
	return core->layout != nullptr;
}

// ---- names ----

void UView::setName(const char16* text)
{
	name = text ? text : u"";
}

void UView::setTooltip(const char16* text)
{
	tooltip = text ? text : u"";
}

bool UView::hasTooltip() const
{
	// A view with nothing but a "tipexID" counts as having a tooltip, yet getTooltip answers false
	// for it and hands back an empty text.
	return !tooltip.isEmpty() || find("tipexID") != nullptr;
}

bool UView::getTooltip(String& text) const
{
	text = tooltip;
	return !tooltip.isEmpty();
}

void UView::setTipExID(const char8* id)
{
	if(!id)
		remove("tipexID");
	else
		setString8("tipexID", id);
}

const char8* UView::getTipExID() const
{
	FStringIDAttribute* attribute = find("tipexID");
	return attribute ? attribute->getString8() : nullptr;
}

UI::View* UView::getUIView() const
{
	return core;
}

// The pointer leads into the core's own string, so it must not be kept across a change of the name
// or the end of the view.
const char8* UView::getUIViewName() const
{
	return core->name.c_str();
}

void UView::setUIViewName(const char8* text)
{
	UI::ViewContext::setName(*core, Core::StringView(text ? text : ""));
}

void UView::setNoAutosize(bool on, bool recursive)
{
	setFlag(kNoAutosize, on);
	if(!recursive)
		return;
	// An explicit stack replaces recursion, so a deep tree cannot exhaust the call stack. The
	// order of visits does not matter, as each view just gets the same flag.
	std::vector<UView*> stack{this};
	while(!stack.empty())
	{
		UView* view = stack.back();
		stack.pop_back();
		view->setFlag(kNoAutosize, on);
		for(int32 i = 0; i < view->getChildCount(); i++)
			if(UView* child = view->getChild(i))
				stack.push_back(child);
	}
}

// ---- geometry ----

const Rect& UView::getFrameRect() const
{
	return core->frameCache;
}

const Geometry::Rect& UView::getPreciseFrameRect() const
{
	return core->frame;
}

const Rect& UView::getClientRect() const
{
	return core->clientCache;
}

const Geometry::Rect& UView::getPreciseClientRect() const
{
	return core->client;
}

void UView::setFrameRect(const Rect& rect, bool recomputeClient)
{
	core->setFrameRect(rect, recomputeClient);
}

void UView::setFrameRect(const Geometry::Rect& rect, bool recomputeClient)
{
	core->setFrameRect(rect, recomputeClient);
}

void UView::setClientRect(const Rect& rect)
{
	core->setClientRect(rect, false);
}

void UView::setClientRect(const Geometry::Rect& rect)
{
	core->setClientRect(rect, false);
}

// Width and height are those of the client area, not the frame, and are cut to whole numbers from
// the precise rect.
int32 UView::getWidth() const
{
	return truncateToInt32(core->client.size.width);
}

int32 UView::getHeight() const
{
	return truncateToInt32(core->client.size.height);
}

Point UView::getFrameSize() const
{
	return {truncateToInt32(core->frame.size.width), truncateToInt32(core->frame.size.height)};
}

Rect UView::getFrameBounds() const
{
	Point size = getFrameSize();
	return {0, 0, size.x, size.y};
}

void UView::getInsets(double insets[4]) const
{
	insets[0] = core->spacings.leading.width;
	insets[1] = core->spacings.leading.height;
	insets[2] = core->spacings.trailing.width;
	insets[3] = core->spacings.trailing.height;
}

void UView::setInsets(double left, double top, double right, double bottom)
{
	// Leading holds left and top, trailing holds right and bottom, matching the array order of
	// getInsets. The client rect depends on them and is recomputed right after.
	UI::ViewContext::setSpacings(*core, {{left, top}, {right, bottom}}, false);
	updateClientRect();
}

bool UView::containsLocalPoint(const Geometry::Point& point) const
{
	return point.x >= 0 && point.x < core->client.size.width && point.y >= 0 && point.y < core->client.size.height;
}

// The right and bottom edges are outside. With a precise client width of 99.7 the integer width is
// 99, so x = 98 is the last hit here, while containsLocalPoint still accepts 99.5.
bool UView::hitTest(const Point& point) const
{
	return point.x >= 0 && point.x < getWidth() && point.y >= 0 && point.y < getHeight();
}

namespace UViewGeometryDetail {

// The intersection of two rectangles (origin and size); empty (zero size at the origin of `a`)
// when they do not overlap.
Geometry::Rect intersect(const Geometry::Rect& a, const Geometry::Rect& b)
{
	double left = std::max(a.left(), b.left());
	double top = std::max(a.top(), b.top());
	double right = std::min(a.right(), b.right());
	double bottom = std::min(a.bottom(), b.bottom());
	// Rects that merely touch count as not overlapping, and negative sizes never leave this
	// function.
	if(right <= left || bottom <= top)
		return {a.origin, {0, 0}};
	return {{left, top}, {right - left, bottom - top}};
}

bool isEmpty(const Geometry::Rect& rect)
{
	return rect.size.width <= 0 || rect.size.height <= 0;
}

// The rectangle (in the view's parent's client coordinates) clipped by every ancestor's client
// rectangle, then moved back by the accumulated offset; empty when any level leaves nothing.
Geometry::Rect clipByAncestors(const UView* view, Geometry::Rect rect)
{
	// The offsets record every shift made on the way up, so that the result can return to the
	// coordinates it came in.
	double offsetX = 0, offsetY = 0;
	for(const UView* ancestor = view->getParent(); ancestor; ancestor = ancestor->getParent())
	{
		const Geometry::Rect& client = ancestor->getPreciseClientRect();
		// Adding the client origin moves the rect into the ancestor's frame space, where its
		// client rect is expressed; adding the frame origin further down moves it to the next
		// parent's client space. Example: a 100 x 50 rect at (10, 10) under a 60 x 40 client at
		// (0, 0) is cut to 50 x 30, still at (10, 10).
		rect.origin.x += client.origin.x;
		rect.origin.y += client.origin.y;
		offsetX += client.origin.x;
		offsetY += client.origin.y;
		rect = intersect(rect, client);
		if(isEmpty(rect))
			return {};
		const Geometry::Rect& frame = ancestor->getPreciseFrameRect();
		rect.origin.x += frame.origin.x;
		rect.origin.y += frame.origin.y;
		offsetX += frame.origin.x;
		offsetY += frame.origin.y;
	}
	rect.origin.x -= offsetX;
	rect.origin.y -= offsetY;
	return rect;
}

} // namespace UViewGeometryDetail

Geometry::Rect UView::getPreciseVisibleClientRect() const
{
	// The client rectangle in the parent's coordinates: moved by the frame origin.
	Geometry::Rect rect = core->client;
	rect.origin.x += core->frame.origin.x;
	rect.origin.y += core->frame.origin.y;
	rect = UViewGeometryDetail::clipByAncestors(this, rect);
	// Still needed after the clipping: a root has no ancestors to clip it, so its own zero size
	// shows up here.
	if(UViewGeometryDetail::isEmpty(rect))
		return {};
	// Back to local coordinates. With a frame origin of 10 and a client origin of 2 the rect
	// started at 12, so an unclipped view answers an origin of 0.
	rect.origin.x -= core->frame.origin.x + core->client.origin.x;
	rect.origin.y -= core->frame.origin.y + core->client.origin.y;
	return rect;
}

Rect UView::getVisibleClientRect() const
{
	return truncatedRect(getPreciseVisibleClientRect());
}

bool UView::getVisibleClientRect(Rect& rect) const
{
	// The rect is written even when the answer is false, and emptiness is judged after truncation.
	rect = getVisibleClientRect();
	return !rect.isEmpty();
}

Geometry::Rect UView::getPreciseVisibleFrameRect() const
{
	Geometry::Rect rect = UViewGeometryDetail::clipByAncestors(this, core->frame);
	if(UViewGeometryDetail::isEmpty(rect))
		return {};
	rect.origin.x -= core->frame.origin.x;
	rect.origin.y -= core->frame.origin.y;
	return rect;
}

Rect UView::getVisibleFrameRect() const
{
	return truncatedRect(getPreciseVisibleFrameRect());
}

bool UView::isPointInVisibleFrame(const Point& point) const
{
	return getVisibleFrameRect().pointInside(point);
}

// Sums the client origins of the view and all its ancestors plus their frame origins, leaving out
// the root's frame origin, which is the window's own position rather than an offset inside it.
void UView::getWindowOffset(Geometry::Point& offset) const
{
	offset = {};
	for(const UView* view = this; view; view = view->parent)
	{
		offset.x += view->core->client.origin.x;
		offset.y += view->core->client.origin.y;
		if(view->parent)
		{
			offset.x += view->core->frame.origin.x;
			offset.y += view->core->frame.origin.y;
		}
	}
}

void UView::getWindowOffset(Point& offset) const
{
	Geometry::Point precise;
	getWindowOffset(precise);
	// Truncates the sum once instead of at each level. Frame origins of 10.6 and 20.6 give 31.2
	// and so 31, where truncating each would give 30.
	offset = {truncateToInt32(precise.x), truncateToInt32(precise.y)};
}

Point UView::getWindowOffset() const
{
	Point offset;
	getWindowOffset(offset);
	return offset;
}

namespace UViewGeometryDetail {

Point clientOrigin(const UViewCore& core)
{
	return {core.clientCache.left, core.clientCache.top};
}

Point frameOrigin(const UViewCore& core)
{
	return {core.frameCache.left, core.frameCache.top};
}

} // namespace UViewGeometryDetail

// The integer conversions to and from the parent use the cached integer rects. Chaining them level
// by level can therefore differ by a pixel from localToWindow, which truncates the precise sum.
void UView::localToParent(Point& point) const
{
	point.x += core->frameCache.left + core->clientCache.left;
	point.y += core->frameCache.top + core->clientCache.top;
}

void UView::parentToLocal(Point& point) const
{
	point.x -= core->frameCache.left + core->clientCache.left;
	point.y -= core->frameCache.top + core->clientCache.top;
}

void UView::frameToParent(Point& point) const
{
	point.x += core->frameCache.left;
	point.y += core->frameCache.top;
}

void UView::parentToFrame(Point& point) const
{
	point.x -= core->frameCache.left;
	point.y -= core->frameCache.top;
}

void UView::localToWindow(Point& point) const
{
	Point offset;
	getWindowOffset(offset);
	point.x += offset.x;
	point.y += offset.y;
}

void UView::windowToLocal(Point& point) const
{
	Point offset;
	getWindowOffset(offset);
	point.x -= offset.x;
	point.y -= offset.y;
}

void UView::frameToWindow(Point& point) const
{
	Point offset;
	getWindowOffset(offset);
	// The window offset already includes this view's client origin, which a frame point must not
	// get. With an offset of 34 and a client origin of 4, the frame's corner lands at 30.
	point.x += offset.x - core->clientCache.left;
	point.y += offset.y - core->clientCache.top;
}

void UView::windowToFrame(Point& point) const
{
	Point offset;
	getWindowOffset(offset);
	point.x -= offset.x - core->clientCache.left;
	point.y -= offset.y - core->clientCache.top;
}

// For a view without a window the point stays in the root's local coordinates; the other screen
// conversions skip the window step in the same way.
void UView::localToScreen(Point& point) const
{
	localToWindow(point);
	if(UWindow* window = getWindow())
		window->convertToScreen(point);
}

void UView::screenToLocal(Point& point) const
{
	// Undoes localToScreen in reverse order: screen to window first, then down to the view.
	if(UWindow* window = getWindow())
		window->convertFromScreen(point);
	windowToLocal(point);
}

void UView::frameToScreen(Point& point) const
{
	frameToWindow(point);
	if(UWindow* window = getWindow())
		window->convertToScreen(point);
}

void UView::screenToFrame(Point& point) const
{
	if(UWindow* window = getWindow())
		window->convertFromScreen(point);
	windowToFrame(point);
}

void UView::localToParent(Geometry::Point& point) const
{
	point.x += core->frame.origin.x + core->client.origin.x;
	point.y += core->frame.origin.y + core->client.origin.y;
}

void UView::parentToLocal(Geometry::Point& point) const
{
	point.x -= core->frame.origin.x + core->client.origin.x;
	point.y -= core->frame.origin.y + core->client.origin.y;
}

void UView::frameToParent(Geometry::Point& point) const
{
	point.x += core->frame.origin.x;
	point.y += core->frame.origin.y;
}

void UView::parentToFrame(Geometry::Point& point) const
{
	point.x -= core->frame.origin.x;
	point.y -= core->frame.origin.y;
}

// The precise overloads keep fractions throughout, so a conversion and its inverse cancel out up
// to floating-point rounding.
void UView::localToWindow(Geometry::Point& point) const
{
	Geometry::Point offset;
	getWindowOffset(offset);
	point.x += offset.x;
	point.y += offset.y;
}

void UView::windowToLocal(Geometry::Point& point) const
{
	Geometry::Point offset;
	getWindowOffset(offset);
	point.x -= offset.x;
	point.y -= offset.y;
}

void UView::frameToWindow(Geometry::Point& point) const
{
	Geometry::Point offset;
	getWindowOffset(offset);
	point.x += offset.x - core->client.origin.x;
	point.y += offset.y - core->client.origin.y;
}

void UView::windowToFrame(Geometry::Point& point) const
{
	Geometry::Point offset;
	getWindowOffset(offset);
	point.x -= offset.x - core->client.origin.x;
	point.y -= offset.y - core->client.origin.y;
}

void UView::localToScreen(Geometry::Point& point) const
{
	localToWindow(point);
	if(UWindow* window = getWindow())
		window->convertToScreen(point);
}

void UView::screenToLocal(Geometry::Point& point) const
{
	if(UWindow* window = getWindow())
		window->convertFromScreen(point);
	windowToLocal(point);
}

void UView::frameToScreen(Geometry::Point& point) const
{
	frameToWindow(point);
	if(UWindow* window = getWindow())
		window->convertToScreen(point);
}

void UView::screenToFrame(Geometry::Point& point) const
{
	if(UWindow* window = getWindow())
		window->convertFromScreen(point);
	windowToFrame(point);
}

void UView::localRectToWindow(Geometry::Rect& rect) const
{
	rect.origin.x += core->client.origin.x;
	rect.origin.y += core->client.origin.y;
	frameRectToWindow(rect);
}

// Moves the origin alone; the size is untouched. Each step adds the view's frame origin and its
// parent's client origin, so the root's frame origin is left out as in getWindowOffset. For a root
// nothing changes.
void UView::frameRectToWindow(Geometry::Rect& rect) const
{
	for(const UView* view = this; view->parent && view->parent != view; view = view->parent)
	{
		rect.origin.x += view->core->frame.origin.x + view->parent->core->client.origin.x;
		rect.origin.y += view->core->frame.origin.y + view->parent->core->client.origin.y;
	}
}

// ---- window ----

UWindow* UView::getWindow() const
{
	// Starts at the parent, so a window has to override this to answer itself. The marked ancestor
	// is asked through the virtual call, which lets that override give the result.
	for(const UView* walk = parent; walk; walk = walk->parent)
		if(walk->windowObject)
			return walk->getWindow();
	return nullptr;
}

IController* UView::getController() const
{
	// Climbs by virtual calls, so the nearest ancestor that overrides this decides; isWindowLive
	// works the same way and gives false at a plain root.
	return parent ? parent->getController() : nullptr;
}

bool UView::isWindowLive() const
{
	return parent ? parent->isWindowLive() : false;
}

} // namespace Quillmark
