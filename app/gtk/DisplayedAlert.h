#pragma once
// What a hidden run hands the GTK module for one alert it shows on the display while the run
// itself stays on the headless platform: the alert, the run's own loop, which goes on while the
// alert waits (its timers, posted work and stop handling), and the alert's accessory view, which
// the headless platform draws and whose pixels, size and pointer input the module carries
// across; and what the module tells of the display's screens, against which such an alert is
// sized and drawn.

#include "base/Types.h"

#include <functional>
#include <vector>

namespace Quillmark::UI::Platform::Alert {
struct AlertDescription;
}

namespace Quillmark::WQD {

struct DisplayedAlert
{
	// Its accessory view is ignored: `accessory` stands for it.
	const UI::Platform::Alert::AlertDescription* description = nullptr;
	// Runs the run's loop round by round until `done` answers true.
	std::function<void(const std::function<bool()>& done)> runUntil;
	// True once the run is to stop: the alert then closes as its window's close would.
	std::function<bool()> stopped;

	struct Accessory
	{
		// Points; 0 when the alert has none.
		int32 width = 0;
		int32 height = 0;
		// Copies what the view shows now into premultiplied 32-bit pixels, blue in the lowest
		// byte, rows `stride` bytes apart, the given number of them (the view's size in points
		// times the scale it is shown at); false when it has nothing to show.
		std::function<bool(uint8* pixels, int32 stride, int32 width, int32 height)> draw;
		// The view takes another size (points) so that the alert fits its screen; false when it
		// cannot.
		std::function<bool(int32 width, int32 height)> resize;
		// Pointer input at a point of the view (points): a press (1), release (2) or move (3)
		// with the buttons held (1 the left one), or a wheel turn.
		std::function<void(int32 kind, double x, double y, uint16 buttons)> mouse;
		std::function<void(double x, double y, double deltaX, double deltaY)> wheel;
	} accessory;
};

// The display's screens as GTK sees them, in its points.
struct DisplayScreens
{
	struct Monitor
	{
		int32 x = 0, y = 0, width = 0, height = 0;
		int32 workX = 0, workY = 0, workWidth = 0, workHeight = 0;
		// Pixels per point.
		int32 scale = 1;
	};
	std::vector<Monitor> monitors;
	// Where the pointer is, when it is known.
	bool pointerKnown = false;
	int32 pointerX = 0, pointerY = 0;
};

} // namespace Quillmark::WQD
