// The desktop's view of the monitors: the main work area and placing rectangles on the monitor
// under the mouse.

#include "gui/app/UDesktop.h"

#include "base/Saturate.h"
#include "ui/platform/IEventHandler.h"
#include "ui/platform/IFactory.h"
#include "ui/platform/PlatformServices.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Quillmark {

namespace DesktopScreensDetail {

// The margin is taken off each side, so a work area from 0 to 1920 leaves 8 to 1912.
constexpr int64 kPlacementInset = 8;

// Cuts toward zero, so -3.7 becomes -3; NaN and infinities give 0. The clamp keeps the conversion
// to int64 defined and leaves room for later sums and differences.
int64 wholeUnits(double value)
{
	if(!std::isfinite(value))
		return 0;
	return int64(std::clamp(std::trunc(value), -9.0e15, 9.0e15));
}

// Right and bottom are exclusive: with displays meeting at x = 1920, that point belongs to the
// right one only.
struct Area
{
	int64 left = 0, top = 0, right = 0, bottom = 0;
	bool contains(double x, double y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// Kind 0 asks for the whole display and kind 1 for the work area. On failure the area is left
// unchanged.
bool monitorArea(int32 index, int32 kind, Area& area)
{
	UI::Platform::IMonitorInfo* monitors = UI::Platform::getFactory()->getMonitorInfo();
	Geometry::Rect rect;
	if(index < 0 || !monitors || !monitors->getMonitorRect(index, kind, rect))
		return false;
	area = {wholeUnits(rect.left()), wholeUnits(rect.top()), wholeUnits(rect.right()), wholeUnits(rect.bottom())};
	return true;
}

// The monitor whose whole display holds the mouse, else the main one.
int32 mouseMonitor()
{
	UI::Platform::IMonitorInfo* monitors = UI::Platform::getFactory()->getMonitorInfo();
	if(!monitors)
		return 0;
	// A negative index from the platform becomes 0.
	int32 main = std::max(monitors->getMainMonitorIndex(), 0);
	Geometry::Point mouse;
	UI::Platform::IEventHandler* events = UI::Platform::getEventHandler();
	if(!events || !events->getMousePosition(mouse))
		return main;
	int32 count = monitors->getMonitorCount();
	for(int32 index = 0; index < count; index++)
	{
		Area display;
		if(monitorArea(index, 0, display) && display.contains(mouse.x, mouse.y))
			return index;
	}
	return main;
}

// Moves the rectangle by the offset, saturating.
void moveBy(Rect& rect, int64 dx, int64 dy)
{
	// The sums are made in 64 bits and each edge is limited separately, so a rectangle pushed past
	// the int32 range loses size instead of wrapping.
	rect = {saturateInt32(rect.left + dx), saturateInt32(rect.top + dy), saturateInt32(rect.right + dx),
	        saturateInt32(rect.bottom + dy)};
}

} // namespace DesktopScreensDetail

using namespace DesktopScreensDetail;

// ---- desktop rectangle ----

void UDesktop::updateBounds()
{
	UI::Platform::IMonitorInfo* monitors = UI::Platform::getFactory()->getMonitorInfo();
	Geometry::Rect rect;
	if(!monitors || !monitors->getDesktopRect(rect))
		return;
	const int64 left = wholeUnits(rect.left());
	const int64 top = wholeUnits(rect.top());
	const int64 right = wholeUnits(rect.right());
	const int64 bottom = wholeUnits(rect.bottom());
	// An inverted rectangle is dropped and the previous bounds stay; an empty one is accepted.
	if(right < left || bottom < top)
		return;
	Rect frame{saturateInt32(left), saturateInt32(top), saturateInt32(right), saturateInt32(bottom)};
	setFrameRect(frame, false);
	// The client area starts at the origin whatever the frame's position: a desktop from -1920 to
	// 1920 gets a client width of 3840.
	setClientRect(Rect{0, 0, saturateInt32(right - left), saturateInt32(bottom - top)});
}

Rect UDesktop::getBounds() const
{
	// Refreshed on each call, so monitor changes show up; if the platform gives no rectangle, the
	// last frame is returned.
	const_cast<UDesktop*>(this)->updateBounds();
	return getFrameRect();
}

Rect UDesktop::getMainWorkArea() const
{
	Area area;
	if(!monitorArea(0, 1, area))
		return getFrameRect();
	return {saturateInt32(area.left), saturateInt32(area.top), saturateInt32(area.right), saturateInt32(area.bottom)};
}

void UDesktop::centerOnMouseMonitor(Rect& rect) const
{
	UI::Platform::IMonitorInfo* monitors = UI::Platform::getFactory()->getMonitorInfo();
	Area target;
	if(!monitors || monitors->getMonitorCount() < 2 || !monitorArea(mouseMonitor(), 0, target))
	{
		Rect main = getMainWorkArea();
		target = {main.left, main.top, main.right, main.bottom};
	}
	int64 width = int64(rect.right) - rect.left;
	int64 height = int64(rect.bottom) - rect.top;
	// On a target from 1920 to 3840, a width of 400 gives 1920 + 1520 / 2 = 2680. A rectangle
	// wider than the target sticks out on both sides.
	int64 left = target.left + (target.right - target.left - width) / 2;
	int64 top = target.top + (target.bottom - target.top - height) / 2;
	moveBy(rect, left - rect.left, top - rect.top);
}

void UDesktop::placeOnMouseMonitor(Rect& rect) const
{
	Area area;
	if(!monitorArea(mouseMonitor(), 1, area))
		return;
	area = {area.left + kPlacementInset, area.top + kPlacementInset, area.right - kPlacementInset,
	        area.bottom - kPlacementInset};
	int64 dx = 0, dy = 0;
	if(rect.right > area.right)
		dx = area.right - rect.right;
	// The left edge is tested after the right one and wins when both cannot fit. Within 8 to 1912,
	// 1800 to 2100 moves by -188 to 1612; 100 to 2100 is too wide and ends at 8 to 2008. Top and
	// bottom follow the same order.
	if(rect.left + dx < area.left)
		dx = area.left - rect.left;
	if(rect.bottom > area.bottom)
		dy = area.bottom - rect.bottom;
	if(rect.top + dy < area.top)
		dy = area.top - rect.top;
	moveBy(rect, dx, dy);
}

} // namespace Quillmark
