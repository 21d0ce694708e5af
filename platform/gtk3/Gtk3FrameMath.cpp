/*
 * Computes window placement, zooming and pixel sizes from plain numbers, with no call into GTK.
 * sanitizeFrame and the finite checks guard incoming values, keepCornerOnScreen picks a monitor
 * and clamps to it, and the backing conversions share usableScale. The only state is the
 * OwnZoomState that the caller keeps and passes to checkZoomState and toggleZoom.
 */
#include "platform/gtk3/Gtk3FrameMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Quillmark::UI::Platform::Gtk3 {

namespace Gtk3FrameMathDetail {

// Both limits are exact as doubles, so clamping to them loses nothing.
constexpr double kInt32Min = double(std::numeric_limits<int32>::min());
constexpr double kInt32Max = double(std::numeric_limits<int32>::max());

// The right and bottom edges are outside: with monitors at 0 and 1920, each 1920 wide, x = 1920
// belongs to the second only.
bool containsPoint(const Geometry::Rect& rect, double x, double y)
{
	return x >= rect.left() && x < rect.left() + rect.size.width && y >= rect.top() && y < rect.top() + rect.size.height;
}

} // namespace Gtk3FrameMathDetail

double usableScale(double scale)
{
	return std::isfinite(scale) && scale > 0 ? scale : 1.0;
}

using namespace Gtk3FrameMathDetail;

bool isFinitePoint(const Geometry::Point& point)
{
	return std::isfinite(point.x) && std::isfinite(point.y);
}

bool isFiniteRect(const Geometry::Rect& rect)
{
	return isFinitePoint(rect.origin) && std::isfinite(rect.size.width) && std::isfinite(rect.size.height);
}

// Changes its arguments in place, and leaves them untouched when it answers false. Fractions are
// cut towards zero, so -10.7 becomes -10.
bool sanitizeFrame(double& x, double& y, double& width, double& height)
{
	if(!isFiniteRect({{x, y}, {width, height}}))
		return false;
	x = std::clamp(std::trunc(x), kInt32Min, kInt32Max);
	y = std::clamp(std::trunc(y), kInt32Min, kInt32Max);
	// The far edges stay inside the range too.
	width = std::clamp(std::trunc(width), 0.0, kInt32Max - x);
	// The limit depends on the position already clamped above: at y = 2147483000 at most 647
	// remain.
	height = std::clamp(std::trunc(height), 0.0, kInt32Max - y);
	return true;
}

Geometry::Point keepCornerOnScreen(uint8 kind, double x, double y, const std::vector<MonitorArea>& monitors,
                                   int32 ownMonitor)
{
	// Values that are not finite come back unchanged, so a caller that needs finite ones has to
	// test them itself.
	if(kind == 7 || !std::isfinite(x) || !std::isfinite(y))
		return {x, y};
	const bool fullScreen = kind == 5;
	const Geometry::Rect* area = nullptr;
	for(const MonitorArea& monitor : monitors)
	{
		// The search uses the whole frame, not the work area, so a corner under a panel still
		// finds its monitor. With a frame from (0, 0) and a work area starting at y = 30, the
		// corner (100, 10) is found and then moved to (100, 30).
		if(fullScreen ? (monitor.frame.left() == x && monitor.frame.top() == y) : containsPoint(monitor.frame, x, y))
		{
			area = fullScreen ? &monitor.frame : &monitor.workArea;
			break;
		}
	}
	Geometry::Rect fallback;
	if(!area)
	{
		// The index is checked against the table, so a stale or negative one falls through to the
		// empty area.
		if(ownMonitor >= 0 && size_t(ownMonitor) < monitors.size())
			fallback = fullScreen ? monitors[size_t(ownMonitor)].frame : monitors[size_t(ownMonitor)].workArea;
		area = &fallback;
	}
	// A negative size would put the upper bound below the lower one, which std::clamp does not
	// allow.
	const double right = area->left() + std::max(area->size.width, 0.0);
	const double bottom = area->top() + std::max(area->size.height, 0.0);
	if(x >= area->left() && x <= right && y >= area->top() && y <= bottom)
		return {x, y};
	return {std::clamp(x, area->left(), right), std::clamp(y, area->top(), bottom)};
}

// Each axis is decided alone, and a maximum of 0 means no limit. For a default of 1900 x 1000 at
// (0, 0), a current corner of (200, 50) and a maximum of 800 x 0, the result is 800 x 1000 at
// (200, 0).
Geometry::Rect standardFrame(const Geometry::Rect& defaultClient, const Geometry::Point& currentOrigin,
                             bool limitsGiven, const Geometry::Size& maximum)
{
	Geometry::Rect client = defaultClient;
	if(!limitsGiven)
		return client;
	if(maximum.width > 0 && client.size.width > maximum.width)
	{
		client.origin.x = currentOrigin.x;
		client.size.width = maximum.width;
	}
	if(maximum.height > 0 && client.size.height > maximum.height)
	{
		client.origin.y = currentOrigin.y;
		client.size.height = maximum.height;
	}
	return client;
}

void checkZoomState(OwnZoomState& state, const Geometry::Rect& frame, const Geometry::Rect& reference)
{
	// Only the sizes are compared, and exactly; a zoomed window that is merely moved still counts
	// as zoomed.
	state.zoomed = frame.size.width == reference.size.width && frame.size.height == reference.size.height;
	// A width of 0 marks the frame as not yet known. A reference of 1920 x 1050 at (0, 30) gives
	// 1880 x 1010 at (20, 50).
	if(state.preZoom.size.width == 0)
		state.preZoom = {{reference.left() + kZoomInset, reference.top() + kZoomInset},
		                 {std::max(reference.size.width - 2 * kZoomInset, 0.0),
		                  std::max(reference.size.height - 2 * kZoomInset, 0.0)}};
}

// Only the state changes here; moving the window to the returned frame is up to the caller.
Geometry::Rect toggleZoom(OwnZoomState& state, const Geometry::Rect& frame, const Geometry::Rect& reference)
{
	if(state.zoomed)
	{
		state.zoomed = false;
		return state.preZoom;
	}
	// Saved before the reference is returned, since the next toggle comes back to exactly this
	// frame.
	state.preZoom = frame;
	state.zoomed = true;
	return reference;
}

Geometry::Point clientToScreen(const Geometry::Point& point, const Geometry::Point& clientOrigin)
{
	return {point.x + clientOrigin.x, point.y + clientOrigin.y};
}

Geometry::Point screenToClient(const Geometry::Point& point, const Geometry::Point& clientOrigin)
{
	return {point.x - clientOrigin.x, point.y - clientOrigin.y};
}

// Nothing is rounded: 101 points at a scale of 1.5 give 151.5 pixels.
Geometry::Rect toBacking(const Geometry::Rect& rect, double scale)
{
	const double s = usableScale(scale);
	return {{rect.origin.x * s, rect.origin.y * s}, {rect.size.width * s, rect.size.height * s}};
}

// Shares usableScale with toBacking, which also rules out a division by 0.
Geometry::Rect fromBacking(const Geometry::Rect& rect, double scale)
{
	const double s = usableScale(scale);
	return {{rect.origin.x / s, rect.origin.y / s}, {rect.size.width / s, rect.size.height / s}};
}

bool backBufferPixelSize(const Geometry::Size& size, double scale, int32& width, int32& height)
{
	const double s = usableScale(scale);
	// The small amount taken off absorbs floating-point noise: 100 * 1.1 comes out slightly above
	// 110 and would otherwise round up to 111.
	const double w = std::ceil(size.width * s - 1e-9);
	const double h = std::ceil(size.height * s - 1e-9);
	// The bounds are tested as doubles before the casts, because converting a value outside int32
	// is undefined. On false, width and height keep what they held.
	if(!(std::isfinite(w) && std::isfinite(h) && w >= 1 && h >= 1 && w <= 32767 && h <= 32767))
		return false;
	width = int32(w);
	height = int32(h);
	return true;
}

} // namespace Quillmark::UI::Platform::Gtk3
