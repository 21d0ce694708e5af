#include "gui/window/USizeHandle.h"

#include "base/Saturate.h"
#include "gui/app/UController.h"
#include "gui/app/UDesktop.h"
#include "gui/window/UWindow.h"
#include "ui/platform/IEventHandler.h"
#include "ui/platform/IFactory.h"

#include <algorithm>
#include <cmath>

namespace Quillmark {

namespace USizeHandleDetail {

// The mouse on the screen, as the platform last saw it.
bool screenMouse(Point& where)
{
	Geometry::Point point;
	UI::Platform::IEventHandler* handler = UI::Platform::getEventHandler();
	if(handler && handler->getMousePosition(point) && std::isfinite(point.x) && std::isfinite(point.y))
	{
		where = {saturateInt32(std::trunc(point.x)), saturateInt32(std::trunc(point.y))};
		return true;
	}
	UDesktop* desktop = UDesktop::getInstance();
	return desktop && desktop->getMousePosition(where);
}

// One side's new extent within [low, high], moving the near edge (`moveLow`) or the far one.
void limitExtent(int64& low, int64& high, int64 minimum, int64 maximum, bool moveLow)
{
	int64 extent = high - low;
	int64 wanted = std::clamp(extent, minimum, std::max(minimum, maximum));
	if(wanted == extent)
		return;
	if(moveLow)
		low = high - wanted;
	else
		high = low + wanted;
}

// The frame for the mouse: the dragged edges follow it, the others stay; the size stays within
// the limits (minimum width, minimum height, maximum width, maximum height).
Rect sizedFrame(const Rect& start, const Rect& limits, const Point& startMouse, const Point& mouse, int32 dx, int32 dy)
{
	int64 left = start.left, top = start.top, right = start.right, bottom = start.bottom;
	const int64 moveX = int64(mouse.x) - startMouse.x;
	const int64 moveY = int64(mouse.y) - startMouse.y;
	if(dx < 0)
		left += moveX;
	else if(dx > 0)
		right += moveX;
	if(dy < 0)
		top += moveY;
	else if(dy > 0)
		bottom += moveY;
	limitExtent(left, right, limits.left, limits.right, dx < 0);
	limitExtent(top, bottom, limits.top, limits.bottom, dy < 0);
	return {saturateInt32(left), saturateInt32(top), saturateInt32(right), saturateInt32(bottom)};
}

// The loop goes on only while the button is down and there is something to resize.
bool windowStillThere(const UWindow* window)
{
	return window && !window->hasWindowFlag(UWindow::kClosing) && window->getPlatformWindow() &&
	       !UController::instance().isQuitting();
}

// Puts a realised window's frame there as one platform frame.
void setWindowFrame(UWindow& window, const Rect& frame)
{
	const Point frameSize = window.getFrameSize();
	const Point border{frameSize.x - window.getWidth(), frameSize.y - window.getHeight()};
	UWindow::CollectUpdatesGuard collect(window);
	window.setPosition({frame.left, frame.top});
	window.setSize({saturateInt32(int64(frame.getWidth()) - border.x), saturateInt32(int64(frame.getHeight()) - border.y)});
}

// One turn of the platform while the mouse stands still: wait a little for its next event.
void idleStep()
{
	UController& controller = UController::instance();
	controller.waitForEvent(10);
	controller.processPendingEvents();
}

} // namespace USizeHandleDetail

USizeHandle::USizeHandle(const Rect& rect, int32 dx, int32 dy, int32 mode)
: UView(rect, nullptr), mode(mode), dx(dx), dy(dy)
{
}

CmObject* USizeHandle::clone() const
{
	auto* copy = new USizeHandle(getFrameRect(), dx, dy, mode);
	copy->setAttachFlags(getAttachFlags());
	return copy;
}

const char8* USizeHandle::cursorNameFor(int32 dx, int32 dy)
{
	if(dx == 0 && dy == 0)
		return nullptr;
	if(dx == 0)
		return "size-vertical";
	if(dy == 0)
		return "size-horizontal";
	return dx == dy ? "size-nw-se" : "size-sw-ne";
}

int32 USizeHandle::updateCursor()
{
	const char8* name = cursorNameFor(dx, dy);
	if(!name)
		return 0;
	if(mode == kWindowMode)
		if(UWindow* window = getWindow(); window && window->isMaximized())
			return 0;
	setCursor(name);
	return 1;
}

bool USizeHandle::onMouseEnter(const Point& where)
{
	updateCursor();
	return UView::onMouseEnter(where);
}

bool USizeHandle::onMouseDown(const Point& where)
{
	return mode == kViewMode ? trackView(where) : trackWindow(where);
}

bool USizeHandle::trackWindow(const Point& where)
{
	using namespace USizeHandleDetail;
	// The loop runs events in which the window, and this handle with it, may close and go.
	IPtr<USizeHandle> keepHandle(this);
	IPtr<UWindow> window(getWindow());
	if(!window || window->isMaximized() || (dx == 0 && dy == 0))
		return false;
	const Rect start = window->getFrameRect();
	const Rect limits = window->getSizeConstraints();
	Point startMouse = where;
	localToScreen(startMouse);
	UController& controller = UController::instance();
	window->beginSizing();
	Point last = startMouse;
	bool cancelled = false;
	auto step = [&](const Point& mouse) {
		setWindowFrame(*window, sizedFrame(start, limits, startMouse, mouse, dx, dy));
		last = mouse;
	};
	while(controller.getMouseButtons() != 0 && windowStillThere(window))
	{
		if(controller.checkUserCancel())
		{
			setWindowFrame(*window, start);
			cancelled = true;
			break;
		}
		Point mouse;
		if(!screenMouse(mouse) || mouse == last)
		{
			idleStep();
			continue;
		}
		step(mouse);
		controller.processPendingEvents();
		updateCursor();
	}
	// The release may come with the last move: the frame ends where the mouse let go.
	Point mouse;
	if(!cancelled && windowStillThere(window) && screenMouse(mouse) && mouse != last)
		step(mouse);
	window->endSizing();
	return true;
}

bool USizeHandle::trackView(const Point& where)
{
	using namespace USizeHandleDetail;
	IPtr<USizeHandle> keepHandle(this);
	IPtr<UView> target(getParent());
	if(!target)
		return true;
	IPtr<UWindow> window(target->getWindow());
	const Rect orig = target->getFrameRect();
	// The point in the target's coordinates: the handle lies in them.
	const Rect frame = getFrameRect();
	const Point startMouse(saturateInt32(int64(where.x) + frame.left), saturateInt32(int64(where.y) + frame.top));
	const uint32 attach = target->getAttachFlags();
	const bool vertical = (attach & (kAttachTop | kAttachBottom)) == (kAttachTop | kAttachBottom);
	const bool horizontal = (attach & (kAttachLeft | kAttachRight)) == (kAttachLeft | kAttachRight);
	UController& controller = UController::instance();
	Point last = startMouse;
	auto mouseInTarget = [&](Point& mouse) {
		if(!screenMouse(mouse))
			return false;
		target->screenToLocal(mouse);
		return true;
	};
	auto step = [&](const Point& mouse) {
		Rect rect = orig;
		if(vertical)
			rect.bottom = saturateInt32(int64(orig.bottom) + (int64(mouse.y) - startMouse.y));
		if(horizontal)
			rect.right = saturateInt32(int64(orig.right) + (int64(mouse.x) - startMouse.x));
		target->constrainRect(rect);
		if(UView* parent = target->getParent())
			parent->setChildViewRect(target, rect, true);
		last = mouse;
	};
	bool cancelled = false;
	while(controller.getMouseButtons() != 0 && windowStillThere(window) && target->getParent())
	{
		if(controller.checkUserCancel())
		{
			target->setRect(orig, true);
			cancelled = true;
			break;
		}
		Point mouse;
		if(!mouseInTarget(mouse) || mouse == last)
		{
			idleStep();
			continue;
		}
		step(mouse);
	}
	Point mouse;
	if(!cancelled && windowStillThere(window) && target->getParent() && mouseInTarget(mouse) && mouse != last)
		step(mouse);
	return true;
}

} // namespace Quillmark
