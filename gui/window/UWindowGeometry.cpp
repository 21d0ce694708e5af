// Where a window is and how big, how it stays on a monitor, how its frame reaches the platform
// window and comes back, and how it draws its view tree when the platform asks.

#include "gui/window/UWindow.h"
#include "gui/window/WindowDrawVisualizer.h"

#include "base/CmPoint.h"
#include "base/FMessage.h"
#include "base/FMessenger.h"
#include "graphics/gtk/PhysicalDevice.h"
#include "gui/app/IEventHandler.h"
#include "gui/app/UDesktop.h"
#include "gui/view/UViewCore.h"
#include "gui/view/ViewDrawPortFactory.h"
#include "gui/window/IWindow.h"
#include "platform/flatcanvas/IDrawDevice.h"
#include "ui/context/WindowContext.h"
#include "ui/platform/IDirtyRectList.h"
#include "ui/platform/IEventHandler.h"
#include "ui/platform/IFactory.h"
#include "ui/platform/IWindowPeer.h"
#include "ui/platform/PlatformServices.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Quillmark {

namespace WindowGeometryDetail {

// The least width of the top edge, and the least height of the window, that one monitor must show
// for keepOnScreen to leave a position alone.
constexpr int64 kKeepVisible = 50;

// Stops at the int32 limits where a plain cast would wrap: 2147483650 becomes 2147483647.
int32 saturate(int64 value)
{
	return int32(std::clamp<int64>(value, std::numeric_limits<int32>::min(), std::numeric_limits<int32>::max()));
}

// Drops the fraction toward zero, so -3.7 gives -3. NaN needs its own answer because it passes
// through a clamp and its conversion to an integer is undefined; infinities end at the limits.
int32 saturate(double value)
{
	if(std::isnan(value))
		return 0;
	return int32(std::clamp(std::trunc(value), double(std::numeric_limits<int32>::min()),
	                        double(std::numeric_limits<int32>::max())));
}

// Rectangles in 64 bits, so that moving and shrinking int32 edges never wraps.
struct WideRect
{
	int64 left = 0;
	int64 top = 0;
	int64 right = 0;
	int64 bottom = 0;

	int64 width() const { return right - left; }
	int64 height() const { return bottom - top; }
	// Counts when width and height are 0 or more.
	bool valid() const { return width() >= 0 && height() >= 0; }
	// The right and bottom edges are outside, so a point on the border shared by two adjoining
	// monitors belongs to one of them.
	bool containsPoint(int64 x, int64 y) const { return x >= left && x < right && y >= top && y < bottom; }
	// Rectangles that lie apart give a negative width or height, which valid() rejects. Rectangles
	// that merely touch give a zero extent, which still counts as valid.
	WideRect intersect(const WideRect& other) const
	{
		return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
		        std::min(bottom, other.bottom)};
	}
};

// A monitor rectangle of the platform: 0 the whole display, 1 the work area.
bool monitorRect(int32 index, int32 kind, WideRect& rect)
{
	// On failure `rect` keeps what it held; keepOnScreen relies on that when it asks for the
	// display after the work area.
	if(index < 0)
		return false;
	UI::Platform::IMonitorInfo* monitors = UI::Platform::getFactory()->getMonitorInfo();
	Geometry::Rect area;
	if(!monitors || !monitors->getMonitorRect(index, kind, area))
		return false;
	if(!std::isfinite(area.origin.x) || !std::isfinite(area.origin.y) || !std::isfinite(area.size.width) ||
	   !std::isfinite(area.size.height))
		return false;
	rect = {saturate(area.left()), saturate(area.top()), saturate(area.right()), saturate(area.bottom())};
	return true;
}

int32 monitorCount()
{
	UI::Platform::IMonitorInfo* monitors = UI::Platform::getFactory()->getMonitorInfo();
	return monitors ? monitors->getMonitorCount() : 0;
}

bool isFiniteRect(const Geometry::Rect& rect)
{
	return std::isfinite(rect.origin.x) && std::isfinite(rect.origin.y) && std::isfinite(rect.size.width) &&
	       std::isfinite(rect.size.height);
}

// Not held: a window that closes or goes clears it.
UWindow* gExclusiveRedrawWindow = nullptr;

// The integer update rectangle of a dirty rectangle: edges within 1e-13 of a whole number
// count as that number.
Rect updateRectOf(const Geometry::Rect& rect)
{
	// Rounds outward so that partly covered pixels are drawn too: 10.2 to 20.5 becomes 10 to 21.
	// The tolerance keeps rounding noise from adding a pixel, so a far edge at 20.00000000000001
	// stays 20.
	return {saturate(std::floor(rect.origin.x + 1e-13)), saturate(std::floor(rect.origin.y + 1e-13)),
	        saturate(std::ceil(rect.origin.x + rect.size.width - 1e-13)),
	        saturate(std::ceil(rect.origin.y + rect.size.height - 1e-13))};
}

} // namespace WindowGeometryDetail

using namespace WindowGeometryDetail;

// ---- position and size ----

Point UWindow::getPosition() const
{
	return {getFrameRect().left, getFrameRect().top};
}

// Writes the view's own frame and sends no request to the platform window; notifyFrameRequest does
// that. Starting from the precise frame keeps a fractional size.
void UWindow::setFrameOrigin(const Point& where)
{
	Geometry::Rect frame = getPreciseFrameRect();
	frame.origin = {double(where.x), double(where.y)};
	setFrameRect(frame, false);
}

void UWindow::notifyFrameRequest()
{
	UI::Platform::IWindow* window = getPlatformWindow();
	if(!window)
		return;
	// The platform request pairs the origin of the frame with the size of the client area, here
	// and in setPosition and setSize.
	Point origin = getPosition();
	Point size = getClientSize();
	window->setFrame(double(origin.x), double(origin.y), double(size.x), double(size.y));
	changed(kSizedMessage);
}

void UWindow::setPosition(const Point& where)
{
	// A position given before the platform window exists overrides an earlier center(), which left
	// this attribute behind.
	if(!getPlatformWindow())
		FStrIDAttributeList::remove("centerOnCreate");
	Point point = where;
	// While updates are collected the point is just stored. The on-screen check and the platform
	// request follow once, when setCollectUpdates(false) ends the collection.
	if(isCollectingUpdates())
	{
		setFrameOrigin(point);
		return;
	}
	// A window being dragged may be pushed partly off the monitors, so the check would fight the
	// mouse.
	if(!isMovingByMouse())
		keepOnScreen(point);
	if(!getPlatformWindow())
	{
		setFrameOrigin(point);
		return;
	}
	UI::Platform::IWindow* window = getPlatformWindow();
	// The stored frame is not touched on this path; the platform window is asked to move instead.
	Point size = getClientSize();
	window->setFrame(double(point.x), double(point.y), double(size.x), double(size.y));
	changed(kSizedMessage);
}

void UWindow::setSize(const Point& size)
{
	const Point& low = geometry.minimumSize;
	// std::clamp needs low <= high, so a maximum below the minimum is raised to it: with minimum
	// 300 and maximum 200, a request for 250 gives 300.
	const Point high{std::max(low.x, geometry.maximumSize.x), std::max(low.y, geometry.maximumSize.y)};
	Point clamped{std::clamp(size.x, low.x, high.x), std::clamp(size.y, low.y, high.y)};
	Point current = getClientSize();
	if(clamped == current)
		return;
	if(UI::Platform::IWindow* window = getPlatformWindow(); window && !isCollectingUpdates())
	{
		Point origin = getPosition();
		window->setFrame(double(origin.x), double(origin.y), double(clamped.x), double(clamped.y));
		changed(kSizedMessage);
		return;
	}
	// The frame keeps its border around the client. Frames are in the window's own units; the
	// platform window's wrapper applies the render scale on the way out and back.
	const Rect& frame = getFrameRect();
	const Rect& client = getClientRect();
	// Frame and client grow by the same difference. A frame from 0 to 116 around a client from 8
	// to 108, asked for width 150, gets dx 50 and ends at 166 and 158.
	int64 dx = int64(clamped.x) - current.x;
	int64 dy = int64(clamped.y) - current.y;
	Rect newFrame(frame.left, frame.top, saturate(int64(frame.right) + dx), saturate(int64(frame.bottom) + dy));
	Rect newClient(client.left, client.top, saturate(int64(client.right) + dx), saturate(int64(client.bottom) + dy));
	frameChanged(newFrame, newClient);
}

void UWindow::setSizeConstraints(const Rect& limits)
{
	// Left and top carry the minimum size, right and bottom the maximum. An entry of 0 or less
	// leaves that limit as it was.
	if(limits.left > 0)
		geometry.minimumSize.x = limits.left;
	if(limits.top > 0)
		geometry.minimumSize.y = limits.top;
	if(limits.right > 0)
		geometry.maximumSize.x = limits.right;
	if(limits.bottom > 0)
		geometry.maximumSize.y = limits.bottom;
	// Setting the present size again pulls a window that now breaks the limits back inside them.
	setSize(getClientSize());
}

Rect UWindow::getSizeConstraints() const
{
	return {geometry.minimumSize.x, geometry.minimumSize.y, geometry.maximumSize.x, geometry.maximumSize.y};
}

bool UWindow::constrainSize(Rect& frame) const
{
	// The limits apply to the size without the border, so the border comes off before the clamp
	// and goes back on after it. With a border of 16 and a minimum width of 300, a frame from 0 to
	// 200 has 184 inside, is clamped to 300 and ends at 316. Left and top stay, and true means
	// that nothing was changed.
	Point frameSize = getFrameSize();
	int64 extraWidth = int64(frameSize.x) - getWidth();
	int64 extraHeight = int64(frameSize.y) - getHeight();
	int64 width = int64(frame.right) - frame.left - extraWidth;
	int64 height = int64(frame.bottom) - frame.top - extraHeight;
	const Point& low = geometry.minimumSize;
	const Point high{std::max(low.x, geometry.maximumSize.x), std::max(low.y, geometry.maximumSize.y)};
	int64 clampedWidth = std::clamp<int64>(width, low.x, high.x);
	int64 clampedHeight = std::clamp<int64>(height, low.y, high.y);
	if(clampedWidth == width && clampedHeight == height)
		return true;
	frame.right = saturate(int64(frame.left) + clampedWidth + extraWidth);
	frame.bottom = saturate(int64(frame.top) + clampedHeight + extraHeight);
	return false;
}

int32 UWindow::checkSizeRequest(Geometry::Rect& rect, bool)
{
	// The check works on whole numbers, but a corrected size is measured from the untruncated
	// origin, so the far edges land exactly on the clamped ones: origin 10.5 and right edge 310
	// give width 299.5.
	Rect frame = truncatedRect(rect);
	if(!constrainSize(frame))
		rect.size = {double(frame.right) - rect.origin.x, double(frame.bottom) - rect.origin.y};
	// The request goes on with the clamped rectangle.
	return kNotImplemented;
}

void UWindow::applySizeConstraints()
{
	Geometry::Rect frame = getPreciseFrameRect();
	if(checkSizeRequest(frame, true) != kNotImplemented || frame == getPreciseFrameRect())
		return;
	// setSize takes a client size while the checked rectangle is a frame, so the border has to
	// come off first.
	Point border{getFrameSize().x - getWidth(), getFrameSize().y - getHeight()};
	setSize({saturate(int64(saturate(frame.size.width)) - border.x), saturate(int64(saturate(frame.size.height)) - border.y)});
}

void UWindow::center()
{
	if(UI::Platform::IWindow* window = getPlatformWindow())
	{
		window->center();
		return;
	}
	// Without a platform window the wish is kept as an attribute, until a setPosition made before
	// creation removes it.
	FStrIDAttributeList::setInt("centerOnCreate", 1);
}

void UWindow::sizeToFit(int32 extraWidth, int32 extraHeight)
{
	// The content reaches from the client origin to the far corner of the open children.
	bool any = false;
	int64 right = 0;
	int64 bottom = 0;
	for(int32 index = 0; index < getChildCount(); index++)
	{
		UView* child = getChild(index);
		if(!child || !child->hasFlag(kOpen))
			continue;
		// Far edges are compared with a start of 0, so children lying wholly at negative
		// coordinates cannot produce a negative extent.
		right = std::max<int64>(right, child->getFrameRect().right);
		bottom = std::max<int64>(bottom, child->getFrameRect().bottom);
		any = true;
	}
	// With no open child the size stays, where it would otherwise shrink to the extras alone.
	if(!any)
		return;
	Point size = getClientSize();
	// A negative extra leaves its axis at the present size. With the farthest right edge at 200,
	// an extra of 10 gives width 210.
	if(extraWidth >= 0)
		size.x = saturate(right + extraWidth);
	if(extraHeight >= 0)
		size.y = saturate(bottom + extraHeight);
	if(size == getClientSize())
		return;
	requestLayout();
	setSize(size);
}

// ---- monitors ----

bool UWindow::keepOnScreen(Point& where) const
{
	// One walk over the monitors either finds one that shows enough of the window, and returns
	// false, or picks the monitor whose area the origin is then clamped to. True means that
	// `where` was changed.
	if(!shouldKeepOnScreen())
		return false;
	int32 count = monitorCount();
	if(count <= 0)
		return false;
	const bool fullScreen = getWindowType() == kFullScreenWindow;
	const int64 px = where.x;
	const int64 py = where.y;
	Point frameSize = getFrameSize();
	const WideRect w{px, py, px + frameSize.x, py + frameSize.y};
	// The top row of the window stands for its title bar, the part a user needs to reach to drag
	// it back.
	const WideRect title{w.left, w.top, w.right, w.top + 1};
	const double cx = (double(w.left) + double(w.right)) / 2;
	const double cy = (double(w.top) + double(w.bottom)) / 2;

	struct Candidate
	{
		WideRect area;
		bool intersects = false;
		int64 overlap = 0;
		double distance = 0;
	};
	bool haveBest = false;
	Candidate best;
	bool haveTitle = false;
	int64 titleWidth = -1;
	WideRect titleArea;
	bool anyIntersects = false;

	for(int32 index = 0; index < count; index++)
	{
		WideRect area;
		// Full-screen windows are measured against the whole display, others against the work
		// area.
		if(!monitorRect(index, fullScreen ? 0 : 1, area))
			continue;
		// Starts as the work area, so if the display query fails the two agree and the corner test
		// below does not apply.
		WideRect display = area;
		monitorRect(index, 0, display);
		WideRect x = area.intersect(w);
		if(fullScreen)
		{
			if(px == area.left && py == area.top)
				return false;
			// A full-screen origin anywhere on this monitor snaps to the monitor's corner.
			if(area.containsPoint(px, py))
			{
				where = {saturate(area.left), saturate(area.top)};
				return true;
			}
		}
		else
		{
			// A window at the display's corner, where the work area starts elsewhere, moves to the
			// work area's corner: with a bar of 30 along the top, (0, 0) becomes (0, 30).
			if(px == display.left && py == display.top && !(px == area.left && py == area.top))
			{
				where = {saturate(area.left), saturate(area.top)};
				return true;
			}
			WideRect y = area.intersect(title);
			// Both measures must hold on the same monitor. A window narrower or lower than 50
			// cannot pass and goes on to the clamp below.
			if(y.valid() && x.valid() && y.width() >= kKeepVisible && x.height() >= kKeepVisible)
				return false;
			// Remembers the monitor that shows the widest piece of the top edge; it is later
			// preferred to the one with the largest overlap.
			if(y.valid() && y.width() > titleWidth)
			{
				titleWidth = y.width();
				titleArea = area;
				haveTitle = true;
			}
		}
		Candidate candidate;
		candidate.area = area;
		candidate.intersects = x.valid();
		candidate.overlap = x.valid() ? x.width() * x.height() : 0;
		double ax = (double(area.left) + double(area.right)) / 2;
		double ay = (double(area.top) + double(area.bottom)) / 2;
		candidate.distance = std::hypot(ax - cx, ay - cy);
		anyIntersects = anyIntersects || candidate.intersects;
		bool better = !haveBest;
		// Meeting the window beats missing it, then the larger overlap wins, and without overlap
		// the nearer centre does. A tie keeps the monitor found earlier.
		if(haveBest)
		{
			if(candidate.intersects != best.intersects)
				better = candidate.intersects;
			else if(candidate.overlap != best.overlap)
				better = candidate.overlap > best.overlap;
			else if(candidate.overlap == 0)
				better = candidate.distance < best.distance;
		}
		if(better)
		{
			best = candidate;
			haveBest = true;
		}
	}
	if(!haveBest)
		return false;
	if(fullScreen)
	{
		Point origin{saturate(best.area.left), saturate(best.area.top)};
		bool changedPoint = origin != where;
		where = origin;
		return changedPoint;
	}
	// From here `m` turns from the monitor's area into the range allowed for the window's origin.
	WideRect m = haveTitle ? titleArea : best.area;
	if(m.width() <= 0 || m.height() <= 0)
		return false;
	if(anyIntersects)
	{
		// A strip of up to 50 has to stay visible at either side. For a monitor from 0 to 1920 and
		// a window 800 wide the range for x is -750 to 1870, so 1900 becomes 1870.
		int64 keep = std::min<int64>(w.width(), kKeepVisible);
		m.right -= keep;
		m.left -= w.width() - keep;
		// A window with a frame, a title or sizable edges may hang over the bottom down to a strip
		// of 50; one without them has to fit with its whole height. The top limit is not relaxed,
		// which keeps the title reachable.
		bool framed = (getStyle() & (UI::Platform::kWindowSizable | UI::Platform::kWindowTitle |
		                             UI::Platform::kWindowFrame)) != 0;
		m.bottom -= framed ? std::min<int64>(w.height(), kKeepVisible) : w.height();
	}
	else
	{
		// A window that meets no monitor is brought in completely, not just by a strip.
		m.right -= w.width();
		m.bottom -= w.height();
	}
	// The near edge is applied last, so it wins when the window is larger than the monitor: height
	// 1200 on 0 to 1080 makes the bottom limit -120, and y ends at 0.
	int64 y = std::max(std::min(py, m.bottom), m.top);
	int64 x = std::max(std::min(px, m.right), m.left);
	Point moved{saturate(x), saturate(y)};
	if(moved == where)
		return false;
	where = moved;
	return true;
}

namespace WindowGeometryDetail {

// A window's frame before its platform window showed it is not known yet: the borders of the
// windows open on the desktop stand in for it (the window manager draws them all alike), else
// a title bar's and a border's room.
constexpr int32 kAssumedBorderWidth = 8;
constexpr int32 kAssumedBorderHeight = 40;

Point bordersOfOpenWindows(const UWindow& except)
{
	// The largest border per axis, each taken on its own: windows with 16 by 30 and 10 by 40 give
	// 16 by 40. Estimating high leaves the new window too small rather than too large.
	Point most{0, 0};
	bool any = false;
	if(UDesktop* desktop = UDesktop::getInstance())
		for(UWindow* window : desktop->getWindowOrder())
		{
			if(window == &except || !window->getPlatformWindow() || !window->isOpen() ||
			   window->getWindowType() == UWindow::kPopupWindow || window->getWindowType() == UWindow::kChildWindow)
				continue;
			const Point frame = window->getFrameSize();
			most.x = std::max(most.x, frame.x - window->getWidth());
			most.y = std::max(most.y, frame.y - window->getHeight());
			any = true;
		}
	return any ? most : Point{kAssumedBorderWidth, kAssumedBorderHeight};
}

} // namespace WindowGeometryDetail

bool UWindow::fitIntoWorkArea()
{
	// True means that the window fits or that there is nothing to fit it to; a false answer can
	// come only from fitContentInto.
	const int32 type = getWindowType();
	if(!shouldKeepOnScreen() || !(type == kDocumentWindow || type == kPanelWindow || type == kModalWindow))
		return true;
	// The monitor it opens on: its own, else the main window's, else the first.
	int32 monitor = getMonitorIndex();
	if(monitor < 0)
		if(UDesktop* desktop = UDesktop::getInstance())
			if(UWindow* main = desktop->getMainWindow(); main && main != this)
				monitor = main->getMonitorIndex();
	WideRect area;
	// Index 0 serves as the last resort when neither this window nor the main window is on a known
	// monitor.
	if(!monitorRect(std::max(monitor, 0), 1, area) || area.width() <= 0 || area.height() <= 0)
		return true;
	const Point borders = getPlatformWindow() ? Point{getFrameSize().x - getWidth(), getFrameSize().y - getHeight()}
	                                          : bordersOfOpenWindows(*this);
	// Room for the content without the border: a work area of 1920 by 1040 and borders of 16 by 39
	// leave 1904 by 1001.
	const Point room{saturate(area.width() - std::max(borders.x, 0)), saturate(area.height() - std::max(borders.y, 0))};
	const Point size = getSize();
	if(room.x <= 0 || room.y <= 0 || (size.x <= room.x && size.y <= room.y))
		return true;
	// A sizable window shrinks down to its minimum size; what is still too large asks its content.
	if(getStyle() & UI::Platform::kWindowSizable)
	{
		setSize({std::min(size.x, room.x), std::min(size.y, room.y)});
		// Read again because setSize may have stopped at the minimum size, above the room asked
		// for.
		if(getSize().x <= room.x && getSize().y <= room.y)
			return true;
	}
	return fitContentInto(room);
}

int32 UWindow::getMonitorIndex() const
{
	// The middle of the frame decides, so a window across two monitors belongs to the one that
	// holds its centre. The result is -1 when the centre lies on none.
	const Rect& frame = getFrameRect();
	Geometry::Point centre{(double(frame.left) + double(frame.right)) / 2 - frame.left,
	                       (double(frame.top) + double(frame.bottom)) / 2 - frame.top};
	convertToScreen(centre);
	// Floor, not truncation: -0.5 belongs to pixel -1 on the monitor to the left, while a cast
	// would give 0.
	int64 x = int64(std::floor(centre.x));
	int64 y = int64(std::floor(centre.y));
	int32 count = monitorCount();
	for(int32 index = 0; index < count; index++)
	{
		WideRect display;
		if(monitorRect(index, 0, display) && display.containsPoint(x, y))
			return index;
	}
	return -1;
}

bool UWindow::moveToMonitor(int32 index)
{
	WideRect target;
	if(!monitorRect(index, 0, target))
		return false;
	int32 current = getMonitorIndex();
	if(current == index)
		return true;
	WideRect source;
	// Without a monitor to start from there is no offset to carry over, so the move is refused.
	if(current < 0 || !monitorRect(current, 0, source))
		return false;
	Point origin = getPosition();
	// Keeps the distance to the monitor's corner: x 100 on a monitor starting at 0 becomes 2020 on
	// one starting at 1920. setPosition may still correct the point to keep the window reachable.
	setPosition({saturate(int64(origin.x) + target.left - source.left), saturate(int64(origin.y) + target.top - source.top)});
	return true;
}

// ---- collected updates and frames from the platform ----

void UWindow::setCollectUpdates(bool on)
{
	bool was = isCollectingUpdates();
	setWindowFlag(kCollectUpdates, on);
	if(on)
	{
		// Switching on twice must not replace the first snapshot. This is a flag and not a
		// counter, so a single switch off ends the collection however often it was switched on.
		if(!was)
		{
			geometry.collectPosition = getPosition();
			geometry.collectClientSize = getClientSize();
			geometry.collectStored = true;
		}
		return;
	}
	if(!was)
		return;
	bool stored = geometry.collectStored;
	geometry.collectStored = false;
	UI::Platform::IWindow* window = getPlatformWindow();
	if(!window || !stored)
		return;
	// Changes that cancelled each other out cause no platform request.
	if(getPosition() == geometry.collectPosition && getClientSize() == geometry.collectClientSize)
		return;
	Point origin = getPosition();
	// setPosition skipped this check while collecting, so it is made up for here, before position
	// and size go out in one request.
	if(keepOnScreen(origin))
		setFrameOrigin(origin);
	notifyFrameRequest();
}

bool UWindow::onSized(const Rect& oldClient)
{
	// Editing, the controller and the notices below may run code that releases the window.
	IPtr<UWindow> keep(this);
	// The view core calls this for moves too; only a new client size is a size change.
	const Rect& client = getClientRect();
	bool resized = client.getWidth() != oldClient.getWidth() || client.getHeight() != oldClient.getHeight();
	// An edit control open in this window is closed before the view handles its new size.
	if(resized)
		if(UDesktop* desktop = UDesktop::getInstance(); desktop && desktop != this)
			if(UView* edit = desktop->getEditControl(); edit && edit->getWindow() == this)
				desktop->endEditing(this);
	bool answer = UView::onSized(oldClient);
	if(!resized)
		return answer;
	IPtr<FMessage> message = owned(newWindowMessage("MsgWindowSized"));
	// Carries the old client size; receivers can read the new one from the window, which already
	// has it.
	message->setObject("OldSize", new CmPoint(Point(oldClient.getWidth(), oldClient.getHeight())), 1);
	sendToController(message);
	if(IPtr<UI::Platform::IWindowEventNotices> notices = getWindowEventNotices())
		notices->windowSized(getWindowFace());
	return answer;
}

void UWindow::onMoved()
{
	IPtr<UWindow> keep(this);
	if(IPtr<UI::Platform::IWindowEventNotices> notices = getWindowEventNotices())
		notices->windowMoved(getWindowFace());
	UView::onMoved();
}

void UWindow::frameChanged(const Rect& frame, const Rect& client)
{
	IPtr<UWindow> keep(this);
	UI::View* root = getUIView();
	// Each frameChanging is followed by a frameChanged, also when the frame turns out to be the
	// same, so listeners can rely on the pair.
	if(root)
		UI::WindowEvents::frameChanging(*root, this, isSizing());
	if(frame == getFrameRect() && client == getClientRect())
	{
		if(root)
			UI::WindowEvents::frameChanged(*root, this, isSizing());
		return;
	}
	// Read before the setters below, which overwrite the values that the size and move tests
	// compare with.
	Rect oldClient = getClientRect();
	Point oldOrigin = getPosition();
	setFrameRect(frame, false);
	setClientRect(client);
	// A change of the border alone does not count as sizing, since only the client's width and
	// height are compared.
	bool sized = oldClient.getWidth() != client.getWidth() || oldClient.getHeight() != client.getHeight();
	if(sized)
	{
		requestLayout();
		invalidRect(getClientBounds());
		onSized(oldClient);
		notifyAncestorSizeDependents();
	}
	const bool moved = oldOrigin != getPosition();
	if(moved)
		onMoved();
	// Sent for a pure move and for a changed border as well, not just for a new size.
	changed(kSizedMessage);
	// The watchers hear of it once the window has taken its new frame.
	if(sized && gEventHandler)
		gEventHandler->onWindowSized(this);
	if(moved && gEventHandler)
		gEventHandler->onWindowMoved(this);
	if(root)
		UI::WindowEvents::frameChanged(*root, this, isSizing());
}

// ---- coordinates ----

void UWindow::convertToScreen(Geometry::Point& point) const
{
	if(UI::Platform::IWindow* window = getPlatformWindow())
	{
		window->convertToScreen(point);
		return;
	}
	// Without a platform window the stored frame origin stands in for the client's corner, with no
	// border added. At scale 2 and origin 100, point 10 becomes 120.
	double scale = getRenderScaleFactor();
	point.x = point.x * scale + getPreciseFrameRect().origin.x;
	point.y = point.y * scale + getPreciseFrameRect().origin.y;
}

void UWindow::convertFromScreen(Geometry::Point& point) const
{
	if(UI::Platform::IWindow* window = getPlatformWindow())
	{
		window->convertFromScreen(point);
		return;
	}
	double scale = getRenderScaleFactor();
	// The exact reverse of convertToScreen, so the offset goes before the scale: 120 less 100,
	// divided by 2, gives 10 again.
	point.x = (point.x - getPreciseFrameRect().origin.x) / scale;
	point.y = (point.y - getPreciseFrameRect().origin.y) / scale;
}

void UWindow::convertToScreen(Point& point) const
{
	Geometry::Point precise{double(point.x), double(point.y)};
	convertToScreen(precise);
	// The fraction is cut toward zero, so converting there and back in whole numbers may not
	// return the starting point.
	point = {saturate(precise.x), saturate(precise.y)};
}

void UWindow::convertFromScreen(Point& point) const
{
	Geometry::Point precise{double(point.x), double(point.y)};
	convertFromScreen(precise);
	point = {saturate(precise.x), saturate(precise.y)};
}

void UWindow::convertRectToScreen(Rect& rect) const
{
	// Two corners are converted rather than an origin and a size, so any scale in the conversion
	// reaches the size too.
	Geometry::Point a{double(rect.left), double(rect.top)};
	Geometry::Point b{double(rect.right), double(rect.bottom)};
	convertToScreen(a);
	convertToScreen(b);
	rect = {saturate(a.x), saturate(a.y), saturate(b.x), saturate(b.y)};
}

void UWindow::convertRectFromScreen(Rect& rect) const
{
	Geometry::Point a{double(rect.left), double(rect.top)};
	Geometry::Point b{double(rect.right), double(rect.bottom)};
	convertFromScreen(a);
	convertFromScreen(b);
	rect = {saturate(a.x), saturate(a.y), saturate(b.x), saturate(b.y)};
}

Geometry::Rect UWindow::viewRectToWindow(const UView* view, const Geometry::Rect& rect, bool scaled) const
{
	Geometry::Rect result = rect;
	if(view && view != this)
		view->localRectToWindow(result);
	// Scaling applies to origin and size alike; the result is still relative to the window, not to
	// the screen.
	if(scaled)
	{
		double scale = getRenderScaleFactor();
		result = {{result.origin.x * scale, result.origin.y * scale}, {result.size.width * scale, result.size.height * scale}};
	}
	return result;
}

// ---- invalidation ----

bool UWindow::invalidRect(const Rect& rect)
{
	return invalidRect(toPreciseRect(rect));
}

bool UWindow::invalidRect(const Geometry::Rect& rect)
{
	// False means a closed window or a rectangle that is not finite. A rectangle outside the
	// client area still gives true, although nothing is invalidated.
	if(!isOpen() || !isFiniteRect(rect))
		return false;
	const Geometry::Rect& client = getPreciseClientRect();
	double left = std::max(rect.left(), 0.0);
	double top = std::max(rect.top(), 0.0);
	double right = std::min(rect.right(), client.size.width);
	double bottom = std::min(rect.bottom(), client.size.height);
	// The input is relative to the client area; its origin is added here because
	// invalidateWindowRect expects window coordinates.
	if(right > left && bottom > top)
		invalidateWindowRect({{left + client.origin.x, top + client.origin.y}, {right - left, bottom - top}});
	return true;
}

void UWindow::invalidateWindowRect(const Geometry::Rect& rect)
{
	if(!isFiniteRect(rect) || !(rect.size.width > 0 && rect.size.height > 0))
		return;
	// Before there is a native window to hold them, a window that keeps a dirty list gathers the
	// areas itself.
	if(geometry.keepsDirtyList && !getNativeWindow())
	{
		dirtyRects.add(rect);
		return;
	}
	// Requests made during a drawing pass are dropped, so painting cannot keep scheduling further
	// passes.
	if(geometry.drawingNow || !getNativeWindow() || isOpening())
		return;
	// While another window holds the exclusive redraw, areas of this one are dropped, not stored.
	// setExclusiveRedrawWindow(nullptr) makes up for it by invalidating whole windows. Overlay
	// windows are exempt.
	if(gExclusiveRedrawWindow && gExclusiveRedrawWindow != this && getWindowType() != kOverlayWindow)
		return;
	// The platform window keeps the pending areas, in client coordinates.
	invalidatedSincePass = true;
	const Geometry::Rect& client = getPreciseClientRect();
	getPlatformWindow()->invalidateRect({{rect.origin.x - client.origin.x, rect.origin.y - client.origin.y}, rect.size});
}

void UWindow::updateWindow()
{
	// While updates are collected, drawing at once would show a state that is still being changed.
	if(isCollectingUpdates())
		return;
	if(UI::Platform::IWindow* window = getPlatformWindow())
		window->updateNow();
}

UWindow* UWindow::getExclusiveRedrawWindow()
{
	return gExclusiveRedrawWindow;
}

void UWindow::setExclusiveRedrawWindow(UWindow* window)
{
	UWindow* previous = gExclusiveRedrawWindow;
	if(window == previous)
		return;
	gExclusiveRedrawWindow = window;
	// Handing the role to another window redraws nothing; only clearing it brings the held-back
	// windows up to date.
	if(window)
		return;
	UDesktop* desktop = UDesktop::getInstance();
	if(!desktop)
		return;
	// A copy with references, so the loop survives windows that close or change their order during
	// it.
	std::vector<IPtr<UWindow>> windows(desktop->getWindowOrder().begin(), desktop->getWindowOrder().end());
	// The previous holder is left out because its own areas were let through all along.
	for(const IPtr<UWindow>& each : windows)
		if(each != previous)
			each->invalidRect(each->getClientBounds());
	if(FMessenger* messenger = FMessenger::instance())
		messenger->postMessage(static_cast<FUnknown*>(static_cast<IDependent*>(desktop)), new FMessage("redrawWindow"),
		                       true, 0);
}

void UWindow::forgetExclusiveRedraw()
{
	// Unlike clearing through setExclusiveRedrawWindow, this makes no other window redraw.
	if(gExclusiveRedrawWindow == this)
		gExclusiveRedrawWindow = nullptr;
}

// ---- drawing ----

bool UWindow::drawWindow(Graphics::IDrawDevice* device, const Graphics::IDirtyRectList& dirty,
                         Graphics::IDirtyRectList* drawn)
{
	if(!device || !isOpen())
		return false;
	IPtr<UWindow> keep(this);
	setWindowFlag(kDrawn, true);
	// From here until the reset at the end, invalidateWindowRect ignores this window. A return
	// added in between has to clear the flag, or the window stops asking for redraws.
	geometry.drawingNow = true;
	std::vector<Geometry::Rect> rects;
	rects.reserve(dirty.getCount());
	bool first = true;
	for(uint32 index = 0; index < dirty.getCount(); index++)
	{
		Geometry::Rect rect = dirty.getRect(index);
		// Areas that are not finite or empty would clip to nothing or overflow the rounding.
		if(!isFiniteRect(rect) || !(rect.size.width > 0 && rect.size.height > 0))
			continue;
		rects.push_back(rect);
		// One rectangle around all areas: 0 to 10 and 50 to 60 give 0 to 60. If no area is usable
		// the earlier bounds remain.
		geometry.dirtyBounds = first ? rect : Geometry::unite(geometry.dirtyBounds, rect);
		first = false;
	}
	// A pass the window did not ask for while its visualiser's overlay waits to redraw is that
	// overlay's redraw (platforms that compose overlays into the window's pass): flashing it
	// would flash the fading itself for ever.
	if(IPtr<WindowDrawVisualizer> visualizer = drawVisualizer)
		if(invalidatedSincePass || !visualizer->hasOwnRedrawPending())
			visualizer->addRedraw(rects);
	// Cleared after the visualiser has read it, so that the next pass is judged by requests made
	// from now on.
	invalidatedSincePass = false;
	auto physical = Core::ReferencePtr<GTK::PhysicalDevice>::adopt(new GTK::PhysicalDevice(device));
	UI::ViewDrawPortFactory factory(physical.get());
	// Both preparations run once per pass, before the loop over the areas, and willDraw sees the
	// areas that passed the check above.
	willDraw(rects);
	UI::ViewDrawData passData;
	passData.portFactory = &factory;
	preRender(passData);
	for(const Geometry::Rect& rect : rects)
	{
		// Saved and restored through the pass's port: it keeps the colours it sent, and a
		// restore behind its back would leave the next area filled with the device's
		// restored colour where the port believes its own is still set.
		physical->saveState();
		// The clip keeps the exact area while the views get it rounded outward: an area starting
		// at 10.5 is drawn from 10 and cut at 10.5.
		device->setClipRect({rect.origin.x, rect.origin.y, rect.size.width, rect.size.height});
		UI::ViewDrawData data;
		data.updateRect = toPreciseRect(updateRectOf(rect));
		data.portFactory = &factory;
		drawIntoParent(data);
		// Comes after the tree and under the same clip, so the ring lies on top of the views.
		drawFocusFrame(data);
		physical->restoreState();
		// Reports the exact area, and skipped ones do not appear in the list.
		if(drawn)
			drawn->addRect(rect);
	}
	// Runs while drawingNow is still set, so an invalidation of this window from inside it is
	// dropped as well.
	didDraw();
	geometry.drawingNow = false;
	return true;
}

void UWindow::drawWindow(GTK::PhysicalDevice& device, const DirtyRectList& rects)
{
	// This variant draws the given areas as they are: it sets no clip, does no rounding and leaves
	// the window's drawing state alone, so those matters rest with the caller.
	UI::ViewDrawPortFactory factory(&device);
	UI::ViewDrawData passData;
	passData.portFactory = &factory;
	preRender(passData);
	for(uint32 index = 0; index < rects.count(); index++)
	{
		UI::ViewDrawData data;
		data.updateRect = rects.at(index);
		data.portFactory = &factory;
		drawIntoParent(data);
		drawFocusFrame(data);
	}
}

int32 UWindow::draw(const Rect& updateRect)
{
	const Geometry::Rect update = toPreciseRect(updateRect);
	// Works on a copy of the list, since drawing a view may change the registrations.
	for(UView* view : std::vector<UView*>(registeredViews))
	{
		if(!view->isOpen())
			continue;
		Geometry::Rect area{{0, 0}, view->getPreciseFrameRect().size};
		view->frameRectToWindow(area);
		// The first open registered view that meets the area draws its share and ends the call.
		// Views further down the list and the ordinary tree are not drawn then.
		double left = std::max(area.left(), update.left());
		double top = std::max(area.top(), update.top());
		double right = std::min(area.right(), update.right());
		double bottom = std::min(area.bottom(), update.bottom());
		if(!(right > left && bottom > top))
			continue;
		// The remembered view draws the area in place of the tree, through the pass's ports.
		const UI::ViewDrawData* data = getDrawData();
		// Outside a pass there are no ports to hand on, so the view draws directly, with the area
		// in whole numbers relative to itself.
		if(!data)
			return view->draw(truncatedRect({{left - area.left(), top - area.top()}, {right - left, bottom - top}}));
		UI::ViewDrawData viewData;
		// Relative to the view: for a view from 30 to 100 and an update from 20 to 60, the shared
		// part 30 to 60 becomes 0 to 30, and the offset grows by 30 to put it back in place.
		viewData.updateRect = {{left - area.left(), top - area.top()}, {right - left, bottom - top}};
		viewData.offset = {data->offset.x + area.left(), data->offset.y + area.top()};
		viewData.portFactory = data->portFactory;
		view->drawIntoParent(viewData);
		return 0;
	}
	return UView::draw(updateRect);
}

} // namespace Quillmark
