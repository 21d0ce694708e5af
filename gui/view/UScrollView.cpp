/*
 * Shows a client view through a smaller area by moving the client's frame, driven by one integer
 * value per axis. Wheel, hand drags, bars and requests to show a rect edit these values; update()
 * hears of the change and applyValueChange() moves the client. In the other direction
 * updateScrollbars() compares the client with the scroll client that holds it, sets the ranges and
 * adds or removes auto-hidden bars. Drawn bars sit in overlays whose opacity and thickness follow
 * a small state record and two timers. UScroller scrolls near the mouse: prepare() finds the
 * distance, then scroll() applies it.
 */
#include "gui/view/UScrollView.h"

#include "base/FMessage.h"
#include "core/ProcessClock.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/view/UScheme.h"
#include "gui/skin/IController.h"
#include "gui/views/UOverlayView.h"
#include "platform/host/RunLoop.h"
#include "ui/context/ViewListeners.h"
#include "gui/UAnimator.h"
#include "gui/IValueAnimationTarget.h"
#include "gui/app/UController.h"
#include "base/UpdateHandler.h"
#include "gui/window/UWindow.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <cstring>
#include <functional>
#include <thread>

namespace Quillmark {

namespace UScrollViewDetail {

// Movements up to this size count as none in applyValueChange, so rounding noise does not shift
// the client.
constexpr double kTiny = std::numeric_limits<double>::epsilon();

// Gives the smallest whole-number rect around the given one: 10.4 to 20.2 becomes 10 to 21. The
// 1e-13 absorbs rounding noise, so a right edge computed as 20.00000000000001 stays 20 instead of
// growing to 21.
Rect roundedOut(const Geometry::Rect& rect)
{
	return Rect(int32(std::floor(rect.left() + 1e-13)), int32(std::floor(rect.top() + 1e-13)),
	            int32(std::ceil(rect.right() - 1e-13)), int32(std::ceil(rect.bottom() - 1e-13)));
}

Geometry::Rect precise(const Rect& rect)
{
	return {{double(rect.left), double(rect.top)}, {double(rect.right - rect.left), double(rect.bottom - rect.top)}};
}

// The rect (in the view's local coordinates) on the device pixels of its window: inner edges
// rounded inwards.
Geometry::Rect alignToPixels(const UView& view, const Geometry::Rect& rect)
{
	// Rounding happens in window pixels, so the view's offset is added before scaling and taken
	// off afterwards. At scale 1.5 and offset 0, edges 1 and 11 become 1.333 and 10.667, because
	// 1.5 goes up to 2 and 16.5 down to 16; roundedOut then gives 1 and 11 again. Without a window
	// there is no pixel grid and the rect stays as it is.
	UWindow* window = view.getWindow();
	if(!window)
		return rect;
	const double scale = window->getRenderScaleFactor() > 0 ? window->getRenderScaleFactor() : 1.0;
	Geometry::Point offset{0, 0};
	view.localToWindow(offset);
	const double left = std::ceil((rect.left() + offset.x) * scale) / scale - offset.x;
	const double top = std::ceil((rect.top() + offset.y) * scale) / scale - offset.y;
	const double right = std::floor((rect.right() + offset.x) * scale) / scale - offset.x;
	const double bottom = std::floor((rect.bottom() + offset.y) * scale) / scale - offset.y;
	// Rounding inwards can put the right edge before the left one when the rect is thinner than a
	// pixel; the size then ends at 0.
	return {{left, top}, {std::max(right - left, 0.0), std::max(bottom - top, 0.0)}};
}

int64 systemMilliseconds()
{
	return Time::getNanoseconds() / 1000000;
}

// One setting shared by all scroll views; onWheel reads it.
bool gInvertHorizontalWheel = false;

Rect shifted(Rect rect, int32 dx, int32 dy)
{
	return Rect(rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy);
}

// A missing attribute and a stored 0 both give 0, but only the stored one answers true.
// accumulatePrecise and waitScrollInterval recognise their first call by this.
bool readInt(const FStrIDAttributeList& list, const char8* key, int64& value)
{
	auto* attribute = list.find(key);
	value = attribute ? attribute->getInt() : 0;
	return attribute != nullptr;
}

double readFloat(const FStrIDAttributeList& list, const char8* key)
{
	auto* attribute = list.find(key);
	return attribute ? attribute->getFloat() : 0.0;
}

// Null stands for a missing value as well as for one of another class. Callers then go without
// page size, steps and fractional position and use what Binding::Value offers.
UScrollValue* asScrollValue(Binding::Value* value)
{
	return value && value->isTypeOf("UScrollValue") ? static_cast<UScrollValue*>(value) : nullptr;
}

} // namespace UScrollViewDetail

using namespace UScrollViewDetail;

// ---- UScrollClient ----

UScrollClient::UScrollClient(const Rect& frame, UView* view) : UView(frame, nullptr)
{
	setClientView(view);
}

UScrollClient::UScrollClient(const UScrollClient& other)
: UView(other), background(other.background), backgroundHasColor(other.backgroundHasColor)
{
}

UScrollClient::~UScrollClient()
{
	// Others may still hold the client view, which must not go on calling a listener that has
	// ended.
	if(clientView)
		clientView->removeViewListener(this);
}

void UScrollClient::setClientView(UView* view)
{
	if(clientView)
	{
		// Listener and pointer are cleared before removeView, so nothing that runs during the
		// removal finds the former view as the client. The release gives back the reference the
		// child list held; the new view arrives with one for it.
		clientView->removeViewListener(this);
		UView* former = clientView;
		clientView = nullptr;
		if(removeView(former))
			former->release();
	}
	clientView = view;
	if(clientView)
	{
		insertView(0, clientView);
		clientView->addViewListener(this);
	}
}

UScrollView* UScrollClient::getScrollView() const
{
	UView* parent = getParent();
	return parent && parent->isTypeOf("UScrollView") ? static_cast<UScrollView*>(parent) : nullptr;
}

// Hands a context menu message to the client only when this view itself is named as its base view.
// UScrollView::notify holds these messages back, so they reach the client from here.
int32 UScrollClient::notify(FMessage* message)
{
	if(message && clientView && message->nameEquals("ContextMenu"))
	{
		FUnknown* base = message->getUnknown("BaseView");
		if(base && CmObject::fromUnknown(base) == static_cast<const CmObject*>(this))
			return clientView->notify(message);
	}
	return 0;
}

// Keeps only the brush's colour. hasColor does not affect painting: it decides whether
// getClientBackgroundColor of the scroll view answers this colour or the scroll view's own.
void UScrollClient::setBackground(const GTK::Brush& brush, bool hasColor)
{
	background.setColor(brush.getColor());
	backgroundHasColor = hasColor;
}

GTK::Color UScrollClient::getBackgroundColor() const
{
	return background.getColor();
}

void UScrollClient::drawBackground(const Rect& updateRect)
{
	UScrollView* scrollView = getScrollView();
	const uint64 style = scrollView ? scrollView->getStyle() : 0;
	if(style & UScrollView::kTransparent)
		return;
	GTK::PortDevice port(this);
	port.setBrush(background);
	if(style & UScrollView::kTransparentContent)
	{
		// Only the strips the client view leaves uncovered.
		const Rect area = getClientBounds();
		// For an area of 100 by 100 and a client at 10, 20, 60, 70, the left strip covers x 0 to
		// 10 and the right one 60 to 100 at full height. The strips above and below span only 10
		// to 60, so no pixel is filled twice. Without a client the right strip is the whole area.
		Rect covered = clientView ? clientView->getFrameRect() : Rect();
		const Rect strips[] = {{area.left, area.top, covered.left, area.bottom},
		                       {covered.left, area.top, covered.right, covered.top},
		                       {covered.right, area.top, area.right, area.bottom},
		                       {covered.left, covered.bottom, covered.right, area.bottom}};
		for(const Rect& strip : strips)
			if(!strip.isEmpty())
				port.fillRect(strip);
		return;
	}
	port.fillRect(updateRect);
}

bool UScrollClient::onSized(const Rect& oldClient)
{
	// reposition() sets this view's own frame, which can lead back here. The flag ends such an
	// inner call at once, so the client is told once per size change.
	if(inSizeUpdate)
		return true;
	inSizeUpdate = true;
	reposition();
	inSizeUpdate = false;
	if(clientView)
	{
		IPtr<FMessage> message = owned(new FMessage("UpdateSize"));
		message->setInt("OldSizeX", oldClient.right - oldClient.left);
		message->setInt("OldSizeY", oldClient.bottom - oldClient.top);
		message->setInt("NewSizeX", getWidth());
		message->setInt("NewSizeY", getHeight());
		clientView->notify(message);
		UScrollView* scrollView = getScrollView();
		const uint64 style = scrollView ? scrollView->getStyle() : 0;
		Rect frame = clientView->getFrameRect();
		// The client takes over this view's height or its width. If both bits are set, only the
		// height follows.
		if(style & UScrollView::kAdjustTargetHeight)
		{
			frame.bottom = frame.top + getFrameRect().bottom - getFrameRect().top;
			clientView->setRect(frame, true);
		}
		else if(style & UScrollView::kAdjustTargetWidth)
		{
			frame.right = frame.left + getFrameRect().right - getFrameRect().left;
			clientView->setRect(frame, true);
		}
	}
	return UView::onSized(oldClient);
}

bool UScrollClient::setChildViewRect(UView* child, const Rect& rect, bool invalidate)
{
	if(!child)
		return false;
	child->setRect(rect, invalidate);
	// Ranges and auto-hidden bars depend on the size of the client view, not on that of other
	// children.
	if(child == clientView)
		if(UScrollView* scrollView = getScrollView())
			scrollView->updateScrollbars();
	return true;
}

bool UScrollClient::makeRectVisible(const Rect& rect, uint32 flags)
{
	UScrollView* scrollView = getScrollView();
	if(!scrollView || !clientView)
		return UView::makeRectVisible(rect, flags);
	// The rect arrives in this view's coordinates; the scroll view wants the client view's.
	Point origin(0, 0);
	// The client's origin is negative while it is scrolled: with its left at -100, a rect at x 30
	// here lies at x 130 in the client.
	clientView->localToParent(origin);
	Rect target = rect;
	target = shifted(target, -origin.x, -origin.y);
	return scrollView->scrollRectIntoView(target, int32(flags));
}

bool UScrollClient::attached(UView* parent)
{
	if(parent)
		setZoneMember(parent->isZoneMember());
	reposition();
	return UView::attached(parent);
}

bool UScrollClient::reposition()
{
	// Offset and render scale come from the window, so nothing is aligned before there is one. The
	// answer tells whether a frame was changed.
	UScrollView* scrollView = getScrollView();
	if(!scrollView || !clientView || !getWindow())
		return false;
	bool moved = false;
	const Rect area = roundedOut(scrollView->getClientArea());
	if(area != getFrameRect())
	{
		setFrameRect(area);
		moved = true;
	}
	const Rect aligned = roundedOut(alignToPixels(*this, precise(clientView->getFrameRect())));
	// An empty result is not applied, as it would overwrite the size of a very thin client.
	if(aligned != clientView->getFrameRect() && !aligned.isEmpty())
	{
		clientView->setFrameRect(aligned);
		moved = true;
	}
	return moved;
}

void UScrollClient::viewMoved(const UI::ViewEvent&)
{
	if(!clientView)
		return;
	// Coordinates this large lose precision in the drawing library's floats: drawing goes
	// through an offset layer until the view comes back.
	constexpr int32 kLimit = 1 << 24;
	const Rect& frame = clientView->getFrameRect();
	// Widened to int64 before abs, because the magnitude of the smallest int32 does not fit an
	// int32. Either coordinate reaching 16777216 is enough to switch the flag on.
	viewPortEngaged = std::abs(int64(frame.left)) >= kLimit || std::abs(int64(frame.top)) >= kLimit;
}

void UScrollClient::viewDestroyed(const UI::ViewEvent&)
{
	// The view is ending by itself, so only the pointer is dropped; the destructor then has
	// nothing left to sign off from.
	clientView = nullptr;
}

// ---- UScrollView: construction ----

UScrollView::UScrollView() = default;

UScrollView::UScrollView(const UScrollView& other) : UView(other) {}

UScrollView::UScrollView(const Rect& rect, UView* client, uint64 styleBits, int32 title)
: UView(rect, nullptr), style(styleBits)
{
	UScheme* scheme = getScheme();
	// A title height of -1 asks for the scheme's metric, or 16 without a scheme.
	titleHeight = title == -1 ? (scheme ? scheme->getMetric(kColumnHeaderHeightMetric) : 16) : title;
	clientView = client;
	// Sized to the client: a width or height of -1 takes the client's plus a bar's room.
	if(clientView && (rect.right - rect.left == -1 || rect.bottom - rect.top == -1))
	{
		Rect frame = rect;
		const bool overlay = (style & kOverlayScrollbars) != 0;
		// A client 200 wide with a vertical bar of 15 gives a frame 215 wide. Overlay bars take no
		// room, so there it stays 200.
		if(rect.right - rect.left == -1)
			frame.right = frame.left + clientView->getFrameRect().right - clientView->getFrameRect().left +
			              ((style & kVScroll) && !overlay ? scrollbarWidth() : 0);
		if(rect.bottom - rect.top == -1)
			frame.bottom = frame.top + clientView->getFrameRect().bottom - clientView->getFrameRect().top +
			               ((style & kHScroll) && !overlay ? scrollbarWidth() : 0);
		setFrameRect(frame);
	}
	// The order matters from here on: the bars need the scroll client, the values they are bound
	// to and the overlay opacities, so all of these are set up before the first bar is made.
	updateClientRect();
	scrollClient = new UScrollClient(roundedOut(getClientArea()), clientView);
	scrollClient->setAttachFlags(kAttachMask);
	UView::addView(static_cast<UView*>(scrollClient));
	hScrollValue = owned(new UScrollValue);
	vScrollValue = owned(new UScrollValue);
	hScrollValue->addDependent(static_cast<CmObject*>(this));
	vScrollValue->addDependent(static_cast<CmObject*>(this));
	if(style & kOverlayScrollbars)
		resetOverlayParams();
	if(style & kHScroll)
		createHScrollBar();
	if(style & kVScroll)
		createVScrollBar();
	updateScrollbars();
}

UScrollView::~UScrollView()
{
	// Bars go first, since removeBar stops the timers whose callbacks point at this view. The
	// values may live on elsewhere after setHScrollValue or setVScrollValue, so this view has to
	// sign off as their dependent.
	removeBar(hBar);
	removeBar(vBar);
	if(hScrollValue)
		hScrollValue->removeDependent(static_cast<CmObject*>(this));
	if(vScrollValue)
		vScrollValue->removeDependent(static_cast<CmObject*>(this));
}

tresult UScrollView::queryInterface(const FUID& iid, void** obj)
{
	SW_QUERY_INTERFACE(iid, obj, IScrollView)
	return UView::queryInterface(iid, obj);
}

int32 UScrollView::scrollbarWidth() const
{
	UScheme* scheme = getScheme();
	return scheme ? scheme->getMetric(kScrollbarWidthMetric) : 15;
}

void UScrollView::resetOverlayParams()
{
	// A reduction of 0 switches updateScrollbarThickness off; by default bars only change their
	// opacity, from invisible when idle to full when active.
	barInsetReduction = 0;
	activeOpacity = 1.0f;
	idleOpacity = 0.0f;
	fadeTime = 0.25f;
}

void UScrollView::setOverlayScrollbarParams(int32 reduction, float active, float idle, float fadeSeconds)
{
	barInsetReduction = reduction;
	activeOpacity = active;
	idleOpacity = idle;
	fadeTime = fadeSeconds;
	for(int32 orientation : {0, 1})
		if(auto* overlay = static_cast<UOverlayView*>(barOf(orientation).overlay.get()))
		{
			// The alpha is set before the new duration, so this change still runs with the former
			// one. A hovered or dragged bar stays at the active opacity.
			overlay->setAlpha(barOf(orientation).state == kBarIdle ? idleOpacity : activeOpacity);
			updateScrollbarThickness(orientation);
			overlay->setOpacityAnimationDuration(fadeTime);
		}
}

// ---- geometry ----

Geometry::Rect UScrollView::getClientArea() const
{
	// Goes by the style bits, not by which bars exist. A view of 300 by 200 with a 16 pixel title,
	// the gap and two bars of 15 leaves 285 by 167 at 0, 18. Overlay bars take nothing off, and a
	// view too small for its bars gives a size of 0.
	const bool overlay = (style & kOverlayScrollbars) != 0;
	double y = 0;
	if(style & kTitle)
		y = titleHeight + ((style & kTitleGap) ? 2 : 0);
	double width = getWidth() - ((style & kVScroll) && !overlay ? scrollbarWidth() : 0);
	double height = getHeight() - y - ((style & kHScroll) && !overlay ? scrollbarWidth() : 0);
	Geometry::Rect rect{{0, y}, {std::max(width, 0.0), std::max(height, 0.0)}};
	return alignToPixels(*this, rect);
}

Rect UScrollView::getHScrollBarRect() const
{
	// In a view of 300 by 200 with both bars 15 thick and no insets this gives 0, 185, 285, 200.
	// The corner is kept free for overlay bars too, and an inset of 0 or below counts as none.
	// Without kHScroll the rect has no height.
	const int32 w = getWidth(), h = getHeight(), s = scrollbarWidth();
	if(!(style & kHScroll))
		return Rect(0, h, w, h);
	const int32 x = hBarInsetStart > 0 ? hBarInsetStart : 0;
	int32 width = w - x - ((style & kVScroll) ? s : 0) - (hBarInsetEnd > 0 ? hBarInsetEnd : 0);
	return Rect(x, h - s, x + std::max(width, 0), h);
}

Rect UScrollView::getVScrollBarRect() const
{
	// Starts below the title: with 300 by 200, a 16 pixel title, the gap and both bars of 15, the
	// rect is 285, 18, 300, 185. Without kVScroll it has no width.
	const int32 w = getWidth(), h = getHeight(), s = scrollbarWidth();
	int32 y = (style & kTitle) ? int32(titleHeight) + ((style & kTitleGap) ? 2 : 0) : 0;
	if(vBarInsetStart > 0)
		y += vBarInsetStart;
	const int32 height = h - y - ((style & kHScroll) ? s : 0) - (vBarInsetEnd > 0 ? vBarInsetEnd : 0);
	const int32 width = (style & kVScroll) ? s : 0;
	return Rect(w - s, y, w - s + width, y + std::max(height, 0));
}

void UScrollView::updateClientRect()
{
	const Rect& frame = getFrameRect();
	const int32 width = frame.right - frame.left, height = frame.bottom - frame.top;
	// The border takes 2 pixels on each side. A frame too small for it gives an empty client rect
	// at 2, 2 instead of a reversed one.
	if(style & kBorder)
		setClientRect(Rect(2, 2, std::max(width - 2, 2), std::max(height - 2, 2)));
	else
		setClientRect(Rect(0, 0, width, height));
}

double UScrollView::getVisibleWidth() const
{
	return scrollClient ? scrollClient->getFrameRect().right - scrollClient->getFrameRect().left : 0.0;
}

double UScrollView::getVisibleHeight() const
{
	return scrollClient ? scrollClient->getFrameRect().bottom - scrollClient->getFrameRect().top : 0.0;
}

bool UScrollView::getVisibleRect(Rect& rect) const
{
	if(!scrollClient)
		return false;
	const Rect& frame = scrollClient->getFrameRect();
	rect = Rect(frame.left, frame.top, frame.left + scrollClient->getWidth(), frame.top + scrollClient->getHeight());
	return true;
}

int32 UScrollView::getHScrollBarHeight() const
{
	return (style & kHScroll) && !(style & kOverlayScrollbars) ? scrollbarWidth() : 0;
}

int32 UScrollView::getVScrollBarWidth() const
{
	return (style & kVScroll) && !(style & kOverlayScrollbars) ? scrollbarWidth() : 0;
}

bool UScrollView::hitTestClient(Point& point) const
{
	if(!clientView)
		return false;
	// Down the chain from this view to the client view.
	std::vector<const UView*> chain;
	for(const UView* view = clientView; view && view != this; view = view->getParent())
		chain.push_back(view);
	// The chain was collected from the client outwards but is applied from the outside in, because
	// each parentToLocal expects the coordinates of that view's parent. The caller's point is
	// changed in place and ends in client coordinates, hit or not.
	for(auto it = chain.rbegin(); it != chain.rend(); ++it)
		(*it)->parentToLocal(point);
	return clientView->hitTest(point);
}

// Works as hitTestClient does, but keeps the point's fraction and asks containsLocalPoint instead
// of hitTest.
bool UScrollView::clientContains(Geometry::Point& point) const
{
	if(!clientView)
		return false;
	std::vector<const UView*> chain;
	for(const UView* view = clientView; view && view != this; view = view->getParent())
		chain.push_back(view);
	for(auto it = chain.rbegin(); it != chain.rend(); ++it)
		(*it)->parentToLocal(point);
	return clientView->containsLocalPoint(point);
}

// Converts the point up to the view directly inside the nearest scroll client or window, so it
// ends in the coordinates of the scrolled content. That view's own scrolled position is not added.
// A null view leaves the point as it is.
bool UScrollView::pointToClientView(const UView* view, Point& point)
{
	for(const UView* current = view; current && current->getParent(); current = current->getParent())
	{
		UView* parent = current->getParent();
		if(parent->isTypeOf("UScrollClient") || parent->isTypeOf("UWindow"))
			break;
		current->localToParent(point);
	}
	return true;
}

// ---- structure ----

bool UScrollView::setClientView(UView* view)
{
	if(!scrollClient)
	{
		// The caller's reference is used up even when the view cannot be taken.
		if(view)
			view->release();
		return false;
	}
	// No position or maximum from 0 up equals -1, so the next value change is applied to the new
	// client even if the value stands where it stood.
	hPixelPosition = vPixelPosition = -1;
	hLastMax = vLastMax = -1;
	clientView = view;
	scrollClient->setClientView(view);
	updateScrollbars();
	return true;
}

bool UScrollView::setTitleView(UView* view)
{
	if(!(style & kTitle))
	{
		if(view)
			view->release();
		return false;
	}
	if(titleView)
	{
		removeView(titleView.get());
		titleView->release();
	}
	titleView = owned(view);
	if(titleView)
	{
		// titleView holds one reference and the child list takes a second. The release after
		// removeView above gives that second one back.
		titleView->addRef();
		UView::addView(titleView.get());
	}
	return true;
}

UView* UScrollView::getHScrollBar() const
{
	return hBar.bar.get();
}

UView* UScrollView::getVScrollBar() const
{
	return vBar.bar.get();
}

// Signs off from the former value before taking the new one, as update() accepts changes only from
// the current pair. Null is allowed and leaves the axis without a value. The new value gets its
// range at once.
void UScrollView::setHScrollValue(Binding::Value* value)
{
	if(value == hScrollValue.get())
		return;
	if(hScrollValue)
		hScrollValue->removeDependent(static_cast<CmObject*>(this));
	hScrollValue = value;
	if(hScrollValue)
		hScrollValue->addDependent(static_cast<CmObject*>(this));
	updateScrollbars();
}

void UScrollView::setVScrollValue(Binding::Value* value)
{
	if(value == vScrollValue.get())
		return;
	if(vScrollValue)
		vScrollValue->removeDependent(static_cast<CmObject*>(this));
	vScrollValue = value;
	if(vScrollValue)
		vScrollValue->addDependent(static_cast<CmObject*>(this));
	updateScrollbars();
}

// The position counts scroll steps when hScrollStep is above 0, else pixels: with a step of 20,
// position 3 puts the client's left at -60.
void UScrollView::setHScrollPosition(int32 position)
{
	if(hScrollValue)
		hScrollValue->setValue(position);
}

int32 UScrollView::getHScrollPosition() const
{
	return hScrollValue ? hScrollValue->getValue() : 0;
}

void UScrollView::setVScrollPosition(int32 position)
{
	if(vScrollValue)
		vScrollValue->setValue(position);
}

int32 UScrollView::getVScrollPosition() const
{
	return vScrollValue ? vScrollValue->getValue() : 0;
}

bool UScrollView::setScrollSteps(int32 h, int32 v)
{
	hScrollStep = h;
	vScrollStep = v;
	// The steps define the unit of the values, so the ranges have to be worked out again.
	updateScrollbars();
	return true;
}

// These are pixel amounts; 0 or less lets onWheel derive them from the visible size. They are read
// on each wheel message, so nothing needs refreshing.
void UScrollView::setWheelSteps(int32 h, int32 v)
{
	hWheelStep = h;
	vWheelStep = v;
}

void UScrollView::setScrollClientArea()
{
	if(scrollClient)
		scrollClient->setRect(roundedOut(getClientArea()), true);
}

void UScrollView::setTitleHeight(double height)
{
	titleHeight = height;
	// The area is resized before updateScrollbars compares the client with it.
	setScrollClientArea();
	updateScrollbars();
	placeBar(1);
	if(titleView)
	{
		Rect frame = titleView->getFrameRect();
		frame.bottom = frame.top + int32(height);
		titleView->setRect(frame, true);
	}
}

void UScrollView::setHScrollBarInsets(int32 start, int32 end)
{
	// A number below -1 leaves that end as it was, so one end can be changed alone. Both -1 and 0
	// mean no inset.
	if(start >= -1)
		hBarInsetStart = start;
	if(end >= -1)
		hBarInsetEnd = end;
	placeBar(0);
	updateScrollbars();
}

void UScrollView::setVScrollBarInsets(int32 start, int32 end)
{
	if(start >= -1)
		vBarInsetStart = start;
	if(end >= -1)
		vBarInsetEnd = end;
	placeBar(1);
	updateScrollbars();
}

void UScrollView::setClientBackground(const GTK::Brush& brush, bool hasColor)
{
	if(scrollClient)
		scrollClient->setBackground(brush, hasColor);
}

GTK::Color UScrollView::getClientBackgroundColor() const
{
	if(scrollClient && scrollClient->hasBackgroundColor())
		return scrollClient->getBackgroundColor();
	return getBackgroundColor();
}

void UScrollView::invalidateClient()
{
	if(scrollClient)
		scrollClient->invalid();
	// Makes the next applyValueChange repaint even without movement; draw() clears the flag.
	clientInvalidated = true;
}

// ---- bars ----

namespace UScrollViewDetail {

// Runs a callable on every tick.
class FunctionTimerCallback : public ITimerCallback
{
public:
	explicit FunctionTimerCallback(std::function<void(Timer*)> function) : function(std::move(function)) {}
	void onTimer(Timer* timer) override
	{
		if(function)
			function(timer);
	}

private:
	std::function<void(Timer*)> function;
};

// Nulling the caller's pointer matters as much as stopping the timer: onScrollAction and barExited
// take a pointer that is not null as a timer still pending.
void releaseTimer(Timer*& timer)
{
	if(!timer)
		return;
	timer->stop();
	timer->release();
	timer = nullptr;
}

// The controller of a drawn bar's overlay: hears the bar's messages (through the overlay) and
// the mouse over the bar, and hands both to the scroll view.
class OverlayBarController : public FController, public UI::MouseAdapter<>
{
public:
	OverlayBarController(UScrollView* view, int32 orientation) : view(view), orientation(orientation) {}
	int32 notify(FMessage* message) override
	{
		if(message && view)
			view->barMessage(orientation, message->getName());
		return 1;
	}
	void mouseEntered(UI::MouseEvent&) override
	{
		if(view)
			view->barEntered(orientation);
	}
	void mouseExited(UI::MouseEvent&) override
	{
		if(view)
			view->barExited(orientation);
	}
	// The view pointer is not counted, so removeBar cuts it before the bar is taken apart;
	// messages that still arrive are then ignored.
	void forget() { view = nullptr; }

private:
	UScrollView* view;
	int32 orientation;
};

} // namespace UScrollViewDetail

// Leaves the record empty if there is no scheme or it makes no control. A platform control becomes
// a direct child and record.overlay stays null, which is how the fading and thickness code knows
// to leave it alone.
void UScrollView::makeScrollbar(ScrollBar& record, const Rect& rect, int32 orientation, uint32 attach, int32 initial,
                                Binding::Value* value)
{
	UScheme* scheme = getScheme();
	UView* control = scheme ? scheme->createControl(4, rect, orientation, value, nullptr) : nullptr;
	if(!control)
		return;
	if(value)
		value->setValue(initial);
	record.bar = owned(control);
	record.state = kBarIdle;
	if(control->isTypeOf("UPlatformControl", true))
	{
		control->setAttachFlags(attach);
		// The record keeps one reference and the child list takes another, which removeBar
		// releases after removeView.
		control->addRef();
		UView::addView(control);
		return;
	}
	// A drawn bar floats in an overlay over the content.
	auto* overlay = new UOverlayView(rect);
	overlay->setAttachFlags(attach);
	control->setRect(Rect(0, 0, rect.getWidth(), rect.getHeight()), false);
	// Inside the overlay the bar stretches along its length only; its thickness belongs to
	// updateScrollbarThickness.
	control->setAttachFlags(orientation == 0 ? (kAttachLeft | kAttachRight) : (kAttachTop | kAttachBottom));
	control->addRef();
	overlay->addView(control);
	record.overlay = overlay;
	UView::addView(static_cast<UView*>(overlay));
	overlay->setAlpha(idleOpacity);
	overlay->setOpacityAnimationDuration(0);
	IPtr<UScrollViewDetail::OverlayBarController> controller =
	    owned(new UScrollViewDetail::OverlayBarController(this, orientation));
	overlay->setController(controller.get());
	control->addMouseListener(static_cast<UI::IMouseListener*>(controller.get()));
	updateScrollbarThickness(orientation);
}

void UScrollView::removeBar(ScrollBar& record)
{
	// Timers are stopped before their callbacks are deleted, since a running timer would call into
	// an object that is gone.
	UScrollViewDetail::releaseTimer(record.hideTimer);
	UScrollViewDetail::releaseTimer(record.hoverTimer);
	record.hideCallback.reset();
	record.hoverCallback.reset();
	if(record.overlay)
	{
		UAnimator::stopAnimationsOf(record.overlay.get());
		// The local reference keeps the overlay alive while the record is already cleared, so code
		// running during removeView finds no overlay there.
		IPtr<UView> overlay = record.overlay;
		record.overlay.reset();
		auto* holder = static_cast<UOverlayView*>(overlay.get());
		if(auto* controller = static_cast<UScrollViewDetail::OverlayBarController*>(
		       static_cast<FController*>(holder->getController())))
		{
			controller->forget();
			if(record.bar)
				record.bar->removeMouseListener(static_cast<UI::IMouseListener*>(controller));
		}
		holder->setController(nullptr);
		if(removeView(overlay.get()))
			overlay->release();
		record.bar.reset();
		return;
	}
	if(!record.bar)
		return;
	IPtr<UView> bar = record.bar;
	record.bar.reset();
	if(removeView(bar.get()))
		bar->release();
}

UView* UScrollView::getHScrollOverlay() const
{
	return hBar.overlay.get();
}

UView* UScrollView::getVScrollOverlay() const
{
	return vBar.overlay.get();
}

int32 UScrollView::getBarState(int32 orientation) const
{
	return barOf(orientation).state;
}

// Brings an overlay bar's look in line with its state, so callers set record.state first. An idle
// bar goes to the idle opacity and gets thin. In the other states it is shown, and a timer checks
// after fadeTime, 250 ms for 0.25 s, whether it may hide.
void UScrollView::onScrollAction(int32 orientation)
{
	ScrollBar& record = barOf(orientation);
	auto* overlay = static_cast<UOverlayView*>(record.overlay.get());
	if(!overlay)
		return;
	// With equal opacities and no reduction the states look alike, so no timer is needed.
	if(std::abs(activeOpacity - idleOpacity) <= 1.1920929e-7f && barInsetReduction == 0)
		return;
	if(record.state == kBarIdle)
	{
		overlay->setAlpha(idleOpacity);
		updateScrollbarThickness(orientation);
		return;
	}
	const uint32 period = uint32(std::max(fadeTime, 0.0f) * 1000.0f);
	// Further scrolling only restarts the wait. The callback is kept, since just the timer is new.
	if(record.hideTimer)
	{
		// The hide is postponed.
		UScrollViewDetail::releaseTimer(record.hideTimer);
		record.hideTimer = Timer::create(record.hideCallback.get(), period);
		return;
	}
	record.hideCallback = std::make_unique<UScrollViewDetail::FunctionTimerCallback>([this, orientation](Timer*) {
		ScrollBar& bar = barOf(orientation);
		// During a drag the timer keeps running and asks again on its next tick. A hovered bar
		// stays visible while its timer ends, because barExited calls onScrollAction again.
		if(bar.state == kBarScrolling)
			return;
		if(bar.state == kBarIdle)
			if(auto* hidden = static_cast<UOverlayView*>(bar.overlay.get()))
				hidden->setAlpha(idleOpacity);
		UScrollViewDetail::releaseTimer(bar.hideTimer);
	});
	record.hideTimer = Timer::create(record.hideCallback.get(), period);
	// A duration of 0 shows the bar at once; the fade time is put back so that the later hiding is
	// gradual.
	overlay->setOpacityAnimationDuration(0);
	overlay->setAlpha(activeOpacity);
	overlay->setOpacityAnimationDuration(fadeTime);
}

void UScrollView::barMessage(int32 orientation, const char8* name)
{
	ScrollBar& record = barOf(orientation);
	if(!name)
		return;
	if(std::strcmp(name, "HorizontalScroll") == 0 || std::strcmp(name, "VerticalScroll") == 0)
	{
		// A drag makes the hover delay pointless. After ScrollDone the bar counts as hovered until
		// barExited makes it idle.
		UScrollViewDetail::releaseTimer(record.hoverTimer);
		record.state = kBarScrolling;
		onScrollAction(orientation);
	}
	else if(std::strcmp(name, "ScrollDone") == 0)
		record.state = kBarHovered;
}

void UScrollView::barEntered(int32 orientation)
{
	ScrollBar& record = barOf(orientation);
	// The callback is made once and reused. Each timer releases itself in it and so fires a single
	// time; the mouse has to stay 100 ms, so merely crossing the bar does not widen it.
	if(!record.hoverCallback)
		record.hoverCallback = std::make_unique<UScrollViewDetail::FunctionTimerCallback>([this, orientation](Timer*) {
			ScrollBar& bar = barOf(orientation);
			bar.state = kBarHovered;
			if(auto* shown = static_cast<UOverlayView*>(bar.overlay.get()))
				shown->setAlpha(activeOpacity);
			updateScrollbarThickness(orientation);
			UScrollViewDetail::releaseTimer(bar.hoverTimer);
		});
	UScrollViewDetail::releaseTimer(record.hoverTimer);
	record.hoverTimer = Timer::create(record.hoverCallback.get(), 100);
}

void UScrollView::barExited(int32 orientation)
{
	ScrollBar& record = barOf(orientation);
	// A drag may lead the mouse off the bar, which must not hide it.
	if(record.state == kBarScrolling)
		return;
	// With no timer pending the hover has already taken effect and has to be undone.
	if(!record.hoverTimer)
	{
		record.state = kBarIdle;
		onScrollAction(orientation);
		return;
	}
	// Left within 100 ms: not widened.
	UScrollViewDetail::releaseTimer(record.hoverTimer);
}

void UScrollView::updateScrollbarThickness(int32 orientation)
{
	ScrollBar& record = barOf(orientation);
	UView* overlay = record.overlay.get();
	if(!overlay || barInsetReduction == 0 || !record.bar)
		return;
	UAnimator::stopAnimationsOf(overlay);
	const Rect frame = record.bar->getFrameRect();
	const bool vertical = frame.getHeight() > frame.getWidth();
	// With an overlay 15 wide and a reduction of 6, an idle bar aims at 9: d is 15 - 9 = 6 and its
	// left edge moves right by 6. Once hovered it aims at 15 again, d is 9 - 15 = -6 and the edge
	// moves back.
	int32 target = vertical ? overlay->getWidth() : overlay->getHeight();
	if(record.state == kBarIdle)
		target -= barInsetReduction;
	const int32 d = (vertical ? frame.getWidth() : frame.getHeight()) - target;
	if(d == 0)
		return;
	// The outer edge stays; the bar grows or shrinks towards the content. No platform overlay
	// window exists here, so the final rect is set at once.
	Rect next = frame;
	if(vertical)
		next.left += d;
	else
		next.top += d;
	record.bar->setRect(next, false);
	overlay->invalid();
}

void UScrollView::createHScrollBar()
{
	if(hScrollValue)
		hScrollValue->setMax(10);
	int32 initial = 0;
	if(scrollClient && clientView)
	{
		const int32 left = clientView->getFrameRect().left;
		initial = hScrollStep > 0 ? (hScrollStep - left) / hScrollStep : -left;
	}
	makeScrollbar(hBar, getHScrollBarRect(), 0, kAttachLeft | kAttachRight | kAttachBottom, initial, hScrollValue.get());
}

void UScrollView::createVScrollBar()
{
	if(vScrollValue)
		vScrollValue->setMax(10);
	int32 initial = 0;
	if(scrollClient && clientView)
	{
		const int32 top = clientView->getFrameRect().top;
		initial = vScrollStep > 0 ? (vScrollStep - top) / vScrollStep : -top;
	}
	makeScrollbar(vBar, getVScrollBarRect(), 1, kAttachTop | kAttachBottom | kAttachRight, initial, vScrollValue.get());
}

void UScrollView::displaceNeighbours(Rect& rect, int32 orientation)
{
	// A bar shorter than 60 pixels closes the children standing in its insets and moves or grows
	// into their room; a longer one opens them again. The rect is changed in place for placeBar.
	if(!(style & kDisplaceNeighbours))
		return;
	constexpr int32 kMinimumLength = 60;
	const bool horizontal = orientation == 0;
	const int32 insetStart = horizontal ? hBarInsetStart : vBarInsetStart;
	const int32 insetEnd = horizontal ? hBarInsetEnd : vBarInsetEnd;
	const int32 length = horizontal ? rect.right - rect.left : rect.bottom - rect.top;
	const bool show = length >= kMinimumLength;
	auto visit = [&](int32 from, int32 to) {
		for(int32 index = 0; index < getChildCount(); ++index)
		{
			UView* child = getChild(index);
			// The scroll client and the bars can start in the same range and must not be closed as
			// neighbours.
			if(child == scrollClient || child == hBar.bar.get() || child == vBar.bar.get() || child == hBar.overlay.get() ||
			   child == vBar.overlay.get())
				continue;
			const int32 position = horizontal ? child->getFrameRect().left : child->getFrameRect().top;
			if(position < from || position >= to)
				continue;
			// The horizontal pass changes only what differs; the vertical one calls every time.
			if(horizontal && child->isOpen() == show)
				continue;
			if(show)
				child->open();
			else
				child->close();
		}
	};
	// Read before a closed start zone shifts the rect, so the end zone is still searched where its
	// children lie. A bar from 0 to 50 with an end inset of 40 closes children starting at 50 to
	// 89 and then runs from 0 to 90.
	const int32 end = horizontal ? rect.right : rect.bottom;
	if(insetStart > 0)
	{
		visit(0, insetStart);
		if(!show)
		{
			if(horizontal)
				rect = shifted(rect, -rect.left, 0);
			else
				rect = shifted(rect, 0, -rect.top);
		}
	}
	if(insetEnd > 0)
	{
		visit(end, end + insetEnd);
		if(!show)
		{
			if(horizontal)
				rect.right += insetEnd;
			else
				rect.bottom += insetEnd;
		}
	}
}

void UScrollView::placeBar(int32 orientation)
{
	ScrollBar& record = orientation == 0 ? hBar : vBar;
	if(!record.bar)
		return;
	// The rect goes to the overlay if there is one, since a drawn bar sits inside it and follows
	// its size.
	Rect rect = orientation == 0 ? getHScrollBarRect() : getVScrollBarRect();
	displaceNeighbours(rect, orientation);
	(record.overlay ? record.overlay : record.bar)->setRect(rect, true);
}

void UScrollView::layoutScrollbars()
{
	placeBar(0);
	placeBar(1);
}

void UScrollView::recreateScrollbars(uint64 oldStyle)
{
	if(style & kOverlayScrollbars)
		resetOverlayParams();
	// Rebuilds only bars whose own style bit stayed the same; for the others the caller has just
	// made or removed the bar. Turning overlay bars on also discards earlier
	// setOverlayScrollbarParams settings.
	if(hBar.bar && !((oldStyle ^ style) & kHScroll))
	{
		removeBar(hBar);
		createHScrollBar();
	}
	if(vBar.bar && !((oldStyle ^ style) & kVScroll))
	{
		removeBar(vBar);
		createVScrollBar();
	}
}

bool UScrollView::clientWiderThanArea() const
{
	// A client exactly as wide as the area needs no bar.
	return clientView && scrollClient &&
	       clientView->getFrameRect().right - clientView->getFrameRect().left > scrollClient->getFrameRect().right - scrollClient->getFrameRect().left;
}

bool UScrollView::clientTallerThanArea() const
{
	return clientView && scrollClient &&
	       clientView->getFrameRect().bottom - clientView->getFrameRect().top > scrollClient->getFrameRect().bottom - scrollClient->getFrameRect().top;
}

bool UScrollView::setStyleFlags(uint64 mask)
{
	const uint64 oldStyle = style;
	// Set first, because the client area and the bar rects are computed from the style.
	style |= mask;
	bool changed = style != oldStyle;
	if((mask & kHScroll) && !hBar.bar && (!(style & kAutoHideHorizontal) || clientWiderThanArea()))
	{
		createHScrollBar();
		// The vertical bar gets shorter to leave the corner free.
		placeBar(1);
		changed = true;
	}
	if((mask & kVScroll) && !vBar.bar && (!(style & kAutoHideVertical) || clientTallerThanArea()))
	{
		createVScrollBar();
		placeBar(0);
		changed = true;
		// The new vertical bar narrows the area and can make a horizontal one necessary: a client
		// 290 wide fits an area of 300 but not the 285 left beside a bar of 15. The area is
		// refreshed first, so the comparison sees the new width.
		if((style & kHScroll) && !hBar.bar)
		{
			setScrollClientArea();
			if(clientWiderThanArea())
				createHScrollBar();
		}
	}
	if((oldStyle ^ style) & kOverlayScrollbars)
		recreateScrollbars(oldStyle);
	if(changed)
	{
		// Ranges are measured against the scroll client, so it is resized before them.
		setScrollClientArea();
		updateScrollRanges();
	}
	if(mask == kDisplaceNeighbours)
		layoutScrollbars();
	return changed;
}

bool UScrollView::clearStyleFlags(uint64 mask)
{
	const uint64 oldStyle = style;
	style &= ~mask;
	bool changed = style != oldStyle;
	int32 formerOffset = 0;
	bool hGone = false, vGone = false;
	if((mask & kHScroll) && hBar.bar)
	{
		// Value and client both go back to the start of the axis, so the two agree once the bar is
		// gone.
		if(hScrollValue)
			hScrollValue->setValue(0);
		if(clientView)
		{
			Rect frame = clientView->getFrameRect();
			// Read after the value was reset: if that change has already moved the client, and the
			// title with it, the offset is 0 and the title is not moved a second time below.
			formerOffset = -frame.left;
			frame = shifted(frame, -frame.left, 0);
			clientView->setFrameRect(frame);
		}
		removeBar(hBar);
		placeBar(1);
		hGone = changed = true;
	}
	if((mask & kVScroll) && vBar.bar)
	{
		if(vScrollValue)
			vScrollValue->setValue(0);
		if(clientView)
		{
			Rect frame = clientView->getFrameRect();
			frame = shifted(frame, 0, -frame.top);
			clientView->setFrameRect(frame);
		}
		removeBar(vBar);
		placeBar(0);
		vGone = changed = true;
	}
	if((oldStyle ^ style) & kOverlayScrollbars)
		recreateScrollbars(oldStyle);
	if(changed)
	{
		setScrollClientArea();
		if(clientView && scrollClient)
		{
			Rect frame = clientView->getFrameRect();
			const Rect& area = scrollClient->getFrameRect();
			// The client grows into the room a removed bar gives back: 285 wide in an area that is
			// now 300, it becomes 300. A larger client keeps its size.
			if(vGone && frame.right - frame.left < area.right - area.left)
				frame.right = frame.left + area.right - area.left;
			if(hGone && frame.bottom - frame.top < area.bottom - area.top)
				frame.bottom = frame.top + area.bottom - area.top;
			if(frame != clientView->getFrameRect())
				clientView->setRect(frame, true);
		}
		if(titleView && (style & kMoveTitle) && formerOffset != 0)
		{
			Rect frame = titleView->getFrameRect();
			frame.left += formerOffset;
			titleView->setRect(frame, true);
		}
		updateScrollRanges();
	}
	return changed;
}

void UScrollView::updateScrollbars()
{
	if(suspendCount > 0 || !clientView)
		return;
	// Without auto-hiding the need is whatever exists now, so such a bar is neither added nor
	// removed here.
	bool needH = (hBar.bar != nullptr), needV = (vBar.bar != nullptr);
	if(style & kAutoHideHorizontal)
		needH = clientWiderThanArea();
	if(style & kAutoHideVertical)
		needV = clientTallerThanArea();
	const bool haveH = (style & kHScroll) && hBar.bar;
	const bool haveV = (style & kVScroll) && vBar.bar;
	uint64 add = 0, remove = 0;
	if((style & kAutoHideHorizontal) && needH != bool(haveH))
		(needH ? add : remove) |= kHScroll;
	if((style & kAutoHideVertical) && needV != bool(haveV))
		(needV ? add : remove) |= kVScroll;
	bool changed = false;
	// Adding goes before removing, and only one is done per pass, since either changes the room on
	// the other axis.
	if(add)
		changed = setStyleFlags(add);
	else if(remove)
		changed = clearStyleFlags(remove);
	else
		updateScrollRanges();
	// A bar that comes or goes can change the need for the other one, so the check runs once more
	// on the new sizes. inUpdate ends it there, or two bars depending on each other could
	// alternate without end.
	if(changed && (style & (kAutoHideHorizontal | kAutoHideVertical)) && !inUpdate)
	{
		inUpdate = true;
		updateScrollbars();
		inUpdate = false;
	}
}

void UScrollView::suspendScrollbarUpdates(bool suspend)
{
	if(suspend)
	{
		++suspendCount;
		return;
	}
	// Calls nest, and only the resume that brings the count to 0 updates. A surplus resume is
	// ignored.
	if(suspendCount > 0 && --suspendCount == 0)
		updateScrollbars();
}

void UScrollView::updateScrollRanges()
{
	if(!clientView || !scrollClient)
		return;
	const Rect& client = clientView->getFrameRect();
	const Rect& area = scrollClient->getFrameRect();
	// On a slaved axis the range is left to others, and only the position is followed.
	if(!(style & kSlaveTargetHorizontal) && hScrollValue)
		setScrollRange(hScrollValue.get(), hScrollStep, area.right - area.left, client.right - client.left);
	if(!(style & kSlaveTargetVertical) && vScrollValue)
		setScrollRange(vScrollValue.get(), vScrollStep, area.bottom - area.top, client.bottom - client.top);
}

void UScrollView::setScrollRange(Binding::Value* value, int32 step, int32 visible, int32 total)
{
	IPtr<Binding::Value> keep(value);
	if(step > 0)
	{
		// An empty visible area would divide by zero: it shows one unit.
		const int32 units = std::max(total / step, 1);
		// Converts pixels to scroll steps. With a step of 20, 110 visible of 500 pixels become
		// int(25 * 110 / 500 + 0.3) = 5 of 25 units, so the maximum is 20. The 0.3 makes a partly
		// visible unit count from about seven tenths on.
		visible = total > 0 ? std::max(int32(double(units) * double(visible) / double(total) + 0.3), 1) : 1;
		total = units;
	}
	// The former flag is remembered and put back, so a caller that had raised it keeps it.
	const bool held = (value->getFlags() & Binding::Value::kImmediate) != 0;
	value->setFlags(Binding::Value::kImmediate, true);
	int32 pageSize = std::min(visible, total);
	if(auto* scrollValue = asScrollValue(value))
	{
		// In pixels, 200 visible of 1000 give a line step of 40, a page step of 180 and a maximum
		// of 800, so paging keeps a tenth of the old content in view. setLineStep raises a result
		// of 0 to 1.
		scrollValue->setLineStep(step > 0 ? 1 : visible / 5);
		scrollValue->setPageStep(visible - visible / 10);
		pageSize = std::max(pageSize, 1);
		scrollValue->setPageSize(pageSize);
		value->setMax(std::max(total - pageSize, 0));
	}
	else
		value->setMax(std::max(total - pageSize, 0));
	value->setFlags(Binding::Value::kImmediate, held);
}

// ---- value changes ----

void UScrollView::update(CmObject* changed, int32 message)
{
	if(message == kChanged && changed && (changed == hScrollValue.get() || changed == vScrollValue.get()))
	{
		applyValueChange();
		return;
	}
	UView::update(changed, message);
}

bool UScrollView::isAnyValueEditing() const
{
	return (hScrollValue && hScrollValue->isEditing()) || (vScrollValue && vScrollValue->isEditing());
}

void UScrollView::applyValueChange()
{
	if(!clientView)
		return;
	bool repaint = clientInvalidated || isAnyValueEditing();
	// Takes one axis' new maximum and pixel position; answers the distance to move the client
	// along it, 0 when the position did not change.
	auto followAxis = [&repaint](Binding::Value* value, int32 step, int32& lastMax, double& pixelPosition, int32 origin) {
		if(!value)
			return 0.0;
		if(value->getMax() != lastMax)
		{
			repaint = true;
			lastMax = value->getMax();
		}
		double p = value->getValue();
		if(auto* scrollValue = asScrollValue(value))
			p = scrollValue->getPosition();
		if(step > 0)
			p *= step;
		// Compared with the position last applied, not with the client's frame, so a client moved
		// by other means is not pulled back by an unrelated change.
		if(p == pixelPosition)
			return 0.0;
		pixelPosition = p;
		// The client's left or top is the negative of the scrolled distance, so the sum is what is
		// still to go. At -40 with position 3 and a step of 20 it is -40 + 60 = 20, and the client
		// moves by 20 to -60.
		return origin + p;
	};
	const Rect frame = clientView->getFrameRect();
	const double dx = followAxis(hScrollValue.get(), hScrollStep, hLastMax, hPixelPosition, frame.left);
	const double dy = followAxis(vScrollValue.get(), vScrollStep, vLastMax, vPixelPosition, frame.top);
	const bool moves = std::abs(dx) > kTiny || std::abs(dy) > kTiny;
	if(!repaint && !moves)
		return;
	// The bars show while the content moves.
	for(auto [delta, orientation] : {std::pair{dx, 0}, std::pair{dy, 1}})
		if(std::abs(delta) > kTiny && barOf(orientation).overlay)
		{
			// The state is borrowed for this call only. It makes onScrollAction show the bar and
			// start the hide timer; with the former idle state back in place, the timer then finds
			// an idle bar and hides it.
			const int32 former = barOf(orientation).state;
			barOf(orientation).state = kBarScrolling;
			onScrollAction(orientation);
			barOf(orientation).state = former;
		}
	if(std::abs(dx) > kTiny && titleView && (style & kMoveTitle))
	{
		Rect title = titleView->getFrameRect();
		title = shifted(title, int32(-dx), 0);
		titleView->setFrameRect(title);
		titleView->invalid();
	}
	// No pixel copy is offered by the host: every scroll repaints the client area.
	if(isOpen() && getWindow() && scrollClient)
	{
		scrollClient->invalid();
		clientInvalidated = true;
	}
	if(moves)
	{
		Geometry::Rect moved = precise(frame);
		moved.origin.x -= dx;
		moved.origin.y -= dy;
		if(getWindow() && scrollClient)
			moved = alignToPixels(*scrollClient, moved);
		const Rect next = roundedOut(moved);
		// A small fraction can round to the same frame, in which case the client is not told of a
		// move.
		if(next != frame)
		{
			clientView->setFrameRect(next);
			// The client hears that it moved (and the scroll client with it, which switches
			// to its offset layer for far positions).
			clientView->onMoved();
		}
	}
}

// ---- wheel, keys, scrolling into view ----

int32 UScrollView::notify(FMessage* message)
{
	if(!message)
		return 0;
	if(message->nameEquals("Wheel"))
		return onWheel(*message) ? 1 : 0;
	// Context menu messages are not passed on from here; the scroll client does that when it is
	// itself their base view.
	if(clientView && !message->nameEquals("ContextMenu"))
		return clientView->notify(message);
	return 0;
}

bool UScrollView::editValue(Binding::Value* value, int32 newValue)
{
	if(!value)
		return false;
	// The value may limit what it is given, so the answer comes from comparing before and after.
	const int32 before = value->getValue();
	value->performEdit(newValue);
	return value->getValue() != before;
}

bool UScrollView::invertHorizontalWheel()
{
	return gInvertHorizontalWheel;
}

void UScrollView::setInvertHorizontalWheel(bool on)
{
	gInvertHorizontalWheel = on;
}

bool UScrollView::accumulatePrecise(double& distance, int32 notch, const char8* accumulationKey, const char8* startKey)
{
	const int64 now = systemMilliseconds();
	int64 start = 0;
	const bool known = readInt(*this, startKey, start);
	// The sum starts afresh on the first call, after a pause of 250 ms or more, and when the clock
	// has gone back. The caller takes false as handled but not yet enough to scroll.
	if(!known || start < now - 249 || start > now)
	{
		setFloat(accumulationKey, distance);
		setInt(startKey, now);
		return false;
	}
	const double accumulated = readFloat(*this, accumulationKey) + distance;
	const int32 a = notch == 0 ? 1 : std::abs(notch);
	if(std::abs(accumulated) < a)
	{
		setFloat(accumulationKey, accumulated);
		setInt(startKey, now);
		return false;
	}
	const double whole = std::trunc(accumulated);
	const double clamped = std::max(std::min(whole, 2147483647.0), -2147483648.0);
	// With a notch of 3, distances 2.0 and 2.5 add up to 4.5. The whole part 4 leaves a remainder
	// of 1, so the distance becomes (4.5 - 1) / 3, about 1.17 steps. The clamp above keeps the
	// conversion to int32 defined.
	distance = (accumulated - double(int32(clamped) % a)) / a;
	// The number of steps is taken off, not the distance they cover.
	setFloat(accumulationKey, accumulated - distance);
	return true;
}

bool UScrollView::onWheel(FMessage& message)
{
	const int64 axis = message.getInt("Axis");
	// Shift, command, a message for axis 2, the style or a missing vertical value each turn the
	// wheel to the horizontal axis.
	const bool vertical = !(wheelModifiers & (UI::MouseEvent::kShift | UI::MouseEvent::kCommand)) && axis != 2 &&
	                      !(style & kScrollWheelHorizontal) && vScrollValue;
	// Used once, so a later message that comes without a mouse event is not turned by old
	// modifiers.
	wheelModifiers = 0;
	Binding::Value* value = vertical ? vScrollValue.get() : hScrollValue.get();
	if(!value)
		return true;
	int32 notch = 0;
	if(vertical)
	{
		// The notch is in the value's unit: a wheel step of 60 over a scroll step of 20 gives 3.
		// Without a wheel step a fifth of the height is used, so 400 visible pixels give 80, or 4
		// steps of 20.
		if(vWheelStep > 0)
			notch = vScrollStep > 0 ? vWheelStep / vScrollStep : vWheelStep;
		else
		{
			const int32 h = int32(getVisibleHeight());
			notch = std::max(h / 5, 1);
			if(vScrollStep > 0)
				notch /= vScrollStep;
		}
	}
	else
	{
		if(hWheelStep > 0)
			notch = hScrollStep > 0 ? hWheelStep / hScrollStep : hWheelStep;
		else
		{
			const int32 w = int32(getVisibleWidth());
			// The default is negative, so the subtraction below raises the value for a positive
			// distance: 300 visible pixels give -30.
			notch = std::min(-(w / 10), -1);
			if(hScrollStep > 0)
				notch /= hScrollStep;
		}
		if(message.getInt("InvertDeltaForHScroll") != 0 && !gInvertHorizontalWheel)
			notch = -notch;
	}
	// A configured wheel step below the scroll step would give no notch at all.
	if(notch == 0)
		notch = 1;
	// Nothing to scroll: false makes notify answer 0.
	if(value->getMin() == value->getMax())
		return false;
	auto* scrollValue = asScrollValue(value);
	double precise = 0;
	const bool hasPrecise = message.getFloat("PreciseDistance", precise) == ResultOk;
	double next = 0;
	// A step provider snaps to its own steps, so precise distances are used only without one.
	if(!hasPrecise || (scrollValue && scrollValue->getStepProvider()))
	{
		double d = message.getFloat("Distance");
		if(!std::isfinite(d))
			return false;
		// A fraction of a notch counts as a full one, so that a slow turn still moves the value.
		if(d > 0 && d < 1)
			d = 1;
		else if(d < 0 && d > -1)
			d = -1;
		next = value->getValue() - double(notch) * d;
	}
	else
	{
		double d = precise;
		if(!std::isfinite(d))
			return false;
		if(vertical)
		{
			// With a scroll step of 2 or more a few pixels are less than a step, so they are
			// collected first. Smaller steps take the distance directly.
			if(vScrollStep >= 2 && !accumulatePrecise(d, notch, "APSDv", "APSDTv"))
				return true;
		}
		else
		{
			if(axis == 2)
				d = -d;
			if(hScrollStep >= 2 && !accumulatePrecise(d, notch, "APSDh", "APSDTh"))
				return true;
		}
		next = value->getValue() - d;
	}
	// Converting a double outside int32 would be undefined, so it is clamped first.
	next = std::max(std::min(next, 2147483647.0), -2147483648.0);
	value->performEdit(int32(next));
	return true;
}

void UScrollView::onMouseWheel(UI::MouseEvent& event)
{
	// Must be stored before the base handles the event, because onWheel reads the modifiers from
	// here.
	wheelModifiers = event.modifiers;
	UView::onMouseWheel(event);
}

bool UScrollView::onMouseDown(const Point& where)
{
	UController& controller = UController::instance();
	// The buttons the controller recorded for this press (not the modifier keys).
	if(!(controller.getMouseDownButtons() & kHandScrollButton))
		return UView::onMouseDown(where);
	UWindow* window = getWindow();
	if(!window)
		return false;
	// The innermost scroll view under the press scrolls.
	for(const IPtr<UView>& inner : findViewsOfClass("UScrollView", true))
	{
		if(!inner->isOpen() || !inner->isVisible())
			continue;
		Point point = where;
		localToWindow(point);
		inner->windowToFrame(point);
		if(inner->getBounds().pointInside(point))
			return UView::onMouseDown(where);
	}
	// The loop below handles events that may remove or release this view or its window; both are
	// held until the closing message is sent.
	IPtr<UView> keep(this);
	IPtr<UWindow> heldWindow(window);
	const bool wasOpen = window->isOpen();
	IPtr<FMessage> willScroll = owned(new FMessage("WillScroll"));
	window->notify(willScroll);
	// Each move is measured from the start of the drag, not from the last move. Dragging past an
	// end and back thus returns to the same position.
	const int32 vStart = vScrollValue ? vScrollValue->getValue() : 0;
	const int32 hStart = hScrollValue ? hScrollValue->getValue() : 0;
	setCursor("movehand");
	Point last = where;
	// Ends on release, when the application quits and when the view leaves its window (or the
	// window closes).
	while(!controller.isQuitting() && getWindow() == window && (!wasOpen || window->isOpen()))
	{
		Point mouse;
		if(getMouseLocation(mouse) && mouse != last)
		{
			last = mouse;
			if(vScrollValue)
				vScrollValue->performEdit(vStart + where.y - mouse.y);
			if(hScrollValue)
				hScrollValue->performEdit(hStart + where.x - mouse.x);
		}
		if(getMouseButtons() == 0)
			break;
		// The platform's events first (the release among them), else one round of the main loop:
		// timers, waiting for input and the deferred updates.
		if(controller.hasPendingEvents())
		{
			if(!controller.processEventOrMessages())
				break;
		}
		else if(Host::RunLoop::main().run(std::chrono::milliseconds(10)) == Host::RunLoop::RunResult::stopped)
			break;
	}
	resetCursor();
	// Answers the WillScroll above; each way out of the loop passes here.
	IPtr<FMessage> done = owned(new FMessage("ScrollDone"));
	heldWindow->notify(done);
	return true;
}

namespace {

// Moves the value of the direction's axis (±1 horizontal, ±2 vertical) by one step of the
// given size; false for another direction.
bool scrollBySteps(Binding::Value* horizontal, Binding::Value* vertical, int32 direction, bool page)
{
	if(direction != -2 && direction != -1 && direction != 1 && direction != 2)
		return false;
	Binding::Value* value = (direction == -2 || direction == 2) ? vertical : horizontal;
	auto* scrollValue = value ? asScrollValue(value) : nullptr;
	// A direction that is valid but has no scroll value still counts as handled.
	if(!scrollValue)
		return true;
	const int32 amount = page ? scrollValue->getPageStep() : scrollValue->getLineStep();
	scrollValue->setValue(direction < 0 ? scrollValue->getValue() - amount : scrollValue->getValue() + amount);
	return true;
}

} // namespace

bool UScrollView::scrollByPage(int32 direction)
{
	return scrollBySteps(hScrollValue.get(), vScrollValue.get(), direction, true);
}

bool UScrollView::scrollByLine(int32 direction)
{
	return scrollBySteps(hScrollValue.get(), vScrollValue.get(), direction, false);
}

Rect UScrollView::getVisibleClientPart() const
{
	return clientView ? clientView->getVisibleClientRect() : Rect();
}

bool UScrollView::computeAxisTarget(Binding::Value* value, int32 step, int32 t, int32 b, int32 vt, int32 vb,
                                    int32& out) const
{
	if(!value)
		return false;
	// A rect inside the visible part, or reaching past it on both sides, asks for no move; out is
	// then untouched.
	const bool before = t < vt && b < vb;
	const bool after = t > vt && b > vb;
	if(!before && !after)
		return false;
	const bool taller = (b - t) > (vb - vt);
	// With a step of 20, value 5 and 100 to 200 visible, a target from 230 to 250 gives 100 + (250
	// - 200) = 150, which is 7.5 steps and rounds to 8. A target taller than the visible part is
	// aligned by its top instead, so its beginning shows.
	double position = double(value->getValue()) * std::max(step, 1) + ((before || taller) ? t - vt : b - vb);
	if(step > 0)
		position = std::round(position / step);
	position = std::max(std::min(position, 2147483647.0), -2147483648.0);
	int32 target = int32(position);
	auto* scrollValue = asScrollValue(value);
	if(scrollValue && scrollValue->getStepProvider())
		target = scrollValue->getStepProvider()->snap(target, after && taller ? IScrollStepProvider::kNext : IScrollStepProvider::kPrevious);
	out = value->constrain(target);
	return true;
}

bool UScrollView::scrollRectIntoView(const Geometry::Rect& rect, int32 flags)
{
	return scrollRectIntoView(roundedOut(rect), flags);
}

bool UScrollView::waitScrollInterval(FStrIDAttributeList& list, int32 interval)
{
	if(interval <= 0)
		interval = 40;
	int64 now = systemMilliseconds();
	int64 last = 0;
	bool slept = false;
	// Limits repeated scrolling to one per interval by blocking the calling thread. With the last
	// scroll at 1000, an interval of 40 and the time at 1015, it sleeps 25 ms and stores 1040.
	if(readInt(list, kLastScroll, last) && last + interval - now > 0)
	{
		const int64 wait = last + interval - now;
		std::this_thread::sleep_for(std::chrono::milliseconds(wait));
		now += wait;
		slept = true;
	}
	list.setInt(kLastScroll, now);
	return slept;
}

bool UScrollView::scrollRectIntoView(const Rect& target, int32 flags)
{
	if(!clientView)
		return false;
	const Rect visible = getVisibleClientPart();
	int32 vTarget = 0, hTarget = 0;
	// computeAxisTarget answers false for a missing value, so the value is not touched behind the
	// && in that case.
	const bool vMoves = computeAxisTarget(vScrollValue.get(), vScrollStep, target.top, target.bottom, visible.top,
	                                      visible.bottom, vTarget) && vTarget != vScrollValue->getValue();
	const bool hMoves = computeAxisTarget(hScrollValue.get(), hScrollStep, target.left, target.right, visible.left,
	                                      visible.right, hTarget) && hTarget != hScrollValue->getValue();
	if(!vMoves && !hMoves)
		return true;
	if((flags & kAnimate) && UController::instance().allowsAnimation() && isOpen())
	{
		// Earlier animations of this view are ended first, so that two of them do not drive the
		// same value.
		UAnimator::settleAnimationsOf(this);
		UAnimator::stopAnimationsOf(this);
		if(vMoves)
			animateAxis(0, vScrollValue->getValue(), vTarget);
		if(hMoves)
			animateAxis(1, hScrollValue->getValue(), hTarget);
		return true;
	}
	bool changed = false;
	if(vMoves)
		changed |= editValue(vScrollValue.get(), vTarget);
	if(hMoves)
		changed |= editValue(hScrollValue.get(), hTarget);
	if((flags & kWaitScrollInterval) && changed)
	{
		// The time is kept on the client view, while UScroller keeps its own on the scroll view;
		// the two do not delay each other.
		waitScrollInterval(*clientView, 40);
		return true;
	}
	return changed;
}

// ---- view overrides ----

int32 UScrollView::draw(const Rect& updateRect)
{
	// Cleared before drawing, so a request that arrives during the drawing is not lost.
	clientInvalidated = false;
	return UView::draw(updateRect);
}

void UScrollView::drawBackground(const Rect& updateRect)
{
	// Draws only the border; the area behind the content is the scroll client's work.
	if(!(style & kBorder))
		return;
	UScheme* scheme = getScheme();
	if(!scheme)
		return;
	GTK::PortDevice port(this);
	port.prepareFrame();
	const Rect& frame = getFrameRect();
	scheme->drawEdge(port, Rect(0, 0, frame.right - frame.left, frame.bottom - frame.top), false);
}

void UScrollView::setVisible(bool visible)
{
	UView::setVisible(visible);
	if(hBar.bar)
		hBar.bar->setVisible(visible);
	if(vBar.bar)
		vBar.bar->setVisible(visible);
}

bool UScrollView::onSized(const Rect& oldClient)
{
	UView::onSized(oldClient);
	updateScrollbars();
	if(getWindow())
	{
		if(hBar.bar || vBar.bar)
			layoutScrollbars();
		if(hBar.bar && vBar.bar)
		{
			const int32 w = getWidth(), h = getHeight(), s = scrollbarWidth();
			Rect corner(w - s, h - s, w, h);
			if(style & kBorder)
			{
				corner.right += 2;
				corner.bottom += 2;
			}
			// The corner between the bars is widened by the growth so that it also covers its old
			// place. Growing from 300 to 320 with bars of 15, the left edge goes from 305 to 285,
			// where the old corner began.
			const int32 grewX = w - (oldClient.right - oldClient.left), grewY = h - (oldClient.bottom - oldClient.top);
			if(grewX > 0)
				corner.left -= grewX;
			if(grewY > 0)
				corner.top -= grewY;
			invalidRect(corner);
		}
	}
	return true;
}

bool UScrollView::attached(UView* parent)
{
	// Attaching the children can ask for scrollbar updates; they are held back and done once
	// afterwards, unless someone else still suspends them.
	++suspendCount;
	const bool result = UView::attached(parent);
	if(--suspendCount == 0)
		updateScrollbars();
	if(scrollClient)
		scrollClient->setZoneMember(isZoneMember());
	layoutScrollbars();
	updateScrollbars();
	return result;
}

bool UScrollView::removed(UView* parent)
{
	// The animation target holds a plain pointer to this view, so no animation may run on after
	// the removal.
	UAnimator::stopAnimationsOf(this);
	return UView::removed(parent);
}

// ---- animated scrolling ----

namespace UScrollViewDetail {

// Index 0 edits the vertical value, 1 the horizontal one.
class ScrollAnimationTarget : public FObject, public IValueAnimationTarget
{
public:
	explicit ScrollAnimationTarget(UScrollView* view) : view(view) {}
	tresult queryInterface(const FUID& iid, void** obj) override
	{
		SW_QUERY_INTERFACE(iid, obj, IValueAnimationTarget)
		return FObject::queryInterface(iid, obj);
	}
	uint32 addRef() override { return FObject::addRef(); }
	uint32 release() override { return FObject::release(); }
	void setAnimatedValue(int32 index, double value) override
	{
		Binding::Value* target = index == 0 ? view->getVScrollValue() : index == 1 ? view->getHScrollValue() : nullptr;
		// A value that is not finite is skipped, and the clamp keeps the conversion to int32
		// defined.
		if(target && std::isfinite(value))
			target->performEdit(int32(std::clamp(value, -2147483648.0, 2147483647.0)));
	}

private:
	UScrollView* view;
};

} // namespace UScrollViewDetail

void UScrollView::animateAxis(int32 index, int32 from, int32 to)
{
	IPtr<UScrollViewDetail::ScrollAnimationTarget> target = owned(new UScrollViewDetail::ScrollAnimationTarget(this));
	// Passing this view lets stopAnimationsOf(this) find the animation later.
	UAnimator::animateSigmoid(target.get(), index, 350, this, from, to);
}

// ---- editing guard ----

UScrollView::EditingGuard::EditingGuard(UScrollView& view)
{
	raise(view.getVScrollValue(), 0);
	raise(view.getHScrollValue(), 1);
}

UScrollView::EditingGuard::EditingGuard(Binding::Value* value)
{
	raise(value, 0);
}

void UScrollView::EditingGuard::raise(Binding::Value* value, int32 slot)
{
	if(!value)
		return;
	values[slot] = value;
	// The former flag is kept and put back by the destructor, so an inner guard does not end the
	// editing of an outer one.
	wasEditing[slot] = (value->getFlags() & Binding::Value::kEditing) != 0;
	value->setFlags(Binding::Value::kEditing, true);
}

UScrollView::EditingGuard::~EditingGuard()
{
	for(int32 slot = 0; slot < 2; ++slot)
		if(values[slot])
			values[slot]->setFlags(Binding::Value::kEditing, wasEditing[slot]);
}

// ---- the scroller ----

bool UScroller::prepare(UView* view)
{
	dx = dy = 0;
	scrollView = nullptr;
	if(!view)
		return false;
	// The search climbs until it meets a scroll view and remembers a view on the way as reference.
	// Mouse and visible part are both taken from that view, so their difference is the distance to
	// scroll.
	UView* reference = view;
	UView* p = view->getParent();
	if(!p)
		return false;
	if(p->isTypeOf("UScrollView", true))
		scrollView = static_cast<UScrollView*>(p);
	while(!scrollView)
	{
		UView* g = p->getParent();
		if(!g)
			return false;
		if(g->isTypeOf("UScrollView", true))
		{
			scrollView = static_cast<UScrollView*>(g);
			break;
		}
		UView* h = g->getParent();
		if(!h)
			return false;
		reference = g;
		if(h->isTypeOf("UScrollView", true))
		{
			scrollView = static_cast<UScrollView*>(h);
			break;
		}
		p = h;
	}
	Point mouse;
	if(!reference->getMouseLocation(mouse))
		return false;
	// The square around the mouse is treated like a rect to be shown. With a margin of 10, 0 to
	// 200 visible and the mouse at 195, it reaches to 205, which asks for 5 pixels.
	const Rect target(mouse.x - margin, mouse.y - margin, mouse.x + margin, mouse.y + margin);
	const Rect visible = reference->getVisibleClientRect();
	int32 next = 0;
	if(Binding::Value* value = scrollView->getVScrollValue())
		if(scrollView->computeAxisTarget(value, scrollView->vScrollStep, target.top, target.bottom, visible.top, visible.bottom, next))
			dy = next - value->getValue();
	if(Binding::Value* value = scrollView->getHScrollValue())
		if(scrollView->computeAxisTarget(value, scrollView->hScrollStep, target.left, target.right, visible.left, visible.right, next))
			dx = next - value->getValue();
	return dx != 0 || dy != 0;
}

void UScroller::scroll()
{
	if(!scrollView)
		return;
	UScrollView::EditingGuard guard(*scrollView);
	if(dx != 0)
		if(Binding::Value* value = scrollView->getHScrollValue())
			value->performEdit(value->getValue() + dx);
	if(dy != 0)
		if(Binding::Value* value = scrollView->getVScrollValue())
			value->performEdit(value->getValue() + dy);
	// Deferred changes are delivered while the guard still marks the values as edited, and before
	// the wait below, so the content moves before the thread sleeps.
	if(UpdateHandler* handler = UpdateHandler::instance(true))
		handler->triggerDeferredUpdates();
	UScrollView::waitScrollInterval(*scrollView, margin);
}

} // namespace Quillmark
