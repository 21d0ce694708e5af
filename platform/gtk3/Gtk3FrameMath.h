#pragma once
// The window geometry of the GTK platform as pure functions over doubles and a monitor table,
// so that it can be checked without a display: placing a frame's corner on a monitor, the
// refusal of frames that are not finite and the saturation of their edges, the standard
// (zoomed) frame within size limits, zooming of undecorated windows, and the conversions
// between a window's client points, the screen and its backing pixels.

#include "core/Geometry.h"

#include <vector>

namespace Quillmark::UI::Platform::Gtk3 {

struct MonitorArea
{
	Geometry::Rect frame;
	Geometry::Rect workArea;
};

// False when a value is not finite: such a frame is refused and the previous one stays.
// Otherwise negative sizes become 0 and the edges saturate at the int32 range.
bool sanitizeFrame(double& x, double& y, double& width, double& height);
bool isFiniteRect(const Geometry::Rect& rect);
bool isFinitePoint(const Geometry::Point& point);

// Where a window's outer top-left corner goes so that it stays on a monitor. Full-screen
// windows (kind 5) look for the monitor whose frame has that corner, the others for the work
// area of the first monitor containing the point; without one, the window's own monitor
// (index `ownMonitor`, -1 for none) answers, else an empty area at the origin. A corner
// outside the area is clamped onto it. Overlays (kind 7) are placed where asked.
Geometry::Point keepCornerOnScreen(uint8 kind, double x, double y, const std::vector<MonitorArea>& monitors,
                                   int32 ownMonitor);

// The frame a zoom of the window gives: the default client rectangle, narrowed to the maximum
// client size (anchored at the current corner) on each axis that exceeds it.
Geometry::Rect standardFrame(const Geometry::Rect& defaultClient, const Geometry::Point& currentOrigin,
                             bool limitsGiven, const Geometry::Size& maximum);

// Zooming of a window that the window manager does not zoom for us (an undecorated one): it
// fills the reference area (the work area) and comes back to the frame it had.
struct OwnZoomState
{
	bool zoomed = false;
	Geometry::Rect preZoom; // the frame to come back to; empty until first known
};
constexpr double kZoomInset = 20;
// After a frame change: zoomed while the frame has the reference's size; the first time, the
// frame to come back to is the reference inset by 20 on every side.
void checkZoomState(OwnZoomState& state, const Geometry::Rect& frame, const Geometry::Rect& reference);
// The frame a zoom toggle goes to, and the state after it.
Geometry::Rect toggleZoom(OwnZoomState& state, const Geometry::Rect& frame, const Geometry::Rect& reference);

// A client point to the screen and back, given where the client's top-left lies on it.
Geometry::Point clientToScreen(const Geometry::Point& point, const Geometry::Point& clientOrigin);
Geometry::Point screenToClient(const Geometry::Point& point, const Geometry::Point& clientOrigin);
// Scales that are not finite or not above 0 count as 1.
double usableScale(double scale);
// Points and backing pixels; scales that are not finite or not above 0 count as 1.
Geometry::Rect toBacking(const Geometry::Rect& rect, double scale);
Geometry::Rect fromBacking(const Geometry::Rect& rect, double scale);

// The pixel size of a back buffer for a client size at a scale; false when a side is below 1
// pixel or beyond 32,767 (the view then draws directly).
bool backBufferPixelSize(const Geometry::Size& size, double scale, int32& width, int32& height);

} // namespace Quillmark::UI::Platform::Gtk3
